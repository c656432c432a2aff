// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_DISPATCHER_SPEECHSERVICECLIENT_H
#define CONTROLS_SPEECH_ENGINES_DISPATCHER_SPEECHSERVICECLIENT_H

// One connection to the desktop speech service (speech-dispatcher), as the
// engine needs it: the output modules and their voices, settings of the
// connection, messages in SSML, and the events of those messages.  The
// libspeechd client (ConnectSpeechService) stands behind it in the
// program; a test hands the engine a connector of its own.
//
// Events come on the client's own thread, tagged with the message they
// belong to.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vocalon {

struct ServiceVoice {
  std::string name;      // the module's own name of the voice
  std::string language;  // "en", "en-GB", ...
  std::string variant;
};

class CSpeechServiceClient {
 public:
  enum class Event { kBegin, kEnd, kCancel, kPause, kResume, kIndexMark };
  // mark: the mark's name (kIndexMark).
  using EventHandler = std::function<void(Event event, uint64_t message, const std::string& mark)>;

  virtual ~CSpeechServiceClient() = default;

  virtual std::vector<std::string> Modules() = 0;
  // The voices of the module now chosen.
  virtual std::vector<ServiceVoice> Voices() = 0;
  virtual bool SetModule(const std::string& module) = 0;
  virtual bool SetVoice(const std::string& voice) = 0;
  // -100..100 each.
  virtual bool SetRate(int rate) = 0;
  virtual bool SetPitch(int pitch) = 0;
  virtual bool SetVolume(int volume) = 0;
  // Queues a message; its number, or 0 when the service refused it.
  virtual uint64_t SaySsml(const std::string& ssml) = 0;
  // Ends the message sounding and those queued on this connection.
  virtual bool Cancel() = 0;
  virtual bool Pause() = 0;
  virtual bool Resume() = 0;
  // Set before the first message; called on the client's thread.
  virtual void SetEventHandler(EventHandler handler) = 0;
};

// Where the service is found.  address: "unix_socket:/path" or
// "inet_socket:host:port"; empty: the session's own (SPEECHD_ADDRESS or
// the user's default socket).  autospawn: start the user's service when
// none runs, as desktop programs do.
struct SpeechServiceOptions {
  std::string address;
  bool autospawn = true;
};

// A libspeechd connection where the options say; null, with the reason in
// why, when no service answers (with autospawn, once starting one failed).
std::unique_ptr<CSpeechServiceClient> ConnectSpeechService(const SpeechServiceOptions& options,
                                                           std::string* why = nullptr);

// Makes the clients the engine and its probe use.
using SpeechServiceConnector = std::function<std::unique_ptr<CSpeechServiceClient>(
    const SpeechServiceOptions& options, std::string* why)>;

// How the engine reaches the service: where, and through which connector
// (empty: the libspeechd client, ConnectSpeechService).  The program's is
// the default.
struct SpeechServiceRoute {
  SpeechServiceOptions options;
  SpeechServiceConnector connector;
};
// A client along the route.
std::unique_ptr<CSpeechServiceClient> OpenSpeechService(const SpeechServiceRoute& route,
                                                        std::string* why);
// The same, but never starting a service: a service that runs answers,
// else null at once.
std::unique_ptr<CSpeechServiceClient> OpenRunningSpeechService(const SpeechServiceRoute& route,
                                                               std::string* why);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_DISPATCHER_SPEECHSERVICECLIENT_H
