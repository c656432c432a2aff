// Zandrel Tessaly - GPL-3.0-or-later
// The speech service client over libspeechd.
#include <libspeechd.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "controls/speech/engines/dispatcher/speechserviceclient.h"

namespace vocalon {
namespace {

// Wraps a libspeechd connection as a CSpeechServiceClient and finds the service along a route.
// Requests go straight from the caller's thread to the connection, while events come back on
// libspeechd's thread through static callbacks, which look the client up by number and hand the
// event to its handler. That lookup table is shared by all clients of the process, so a client
// enters it before its callbacks are set and leaves it before its connection closes. The Open
// functions at the end choose the connector and whether a service may be started.
class SpdClient;

// libspeechd's callbacks carry no user data, only the client's number.
std::mutex& ClientsMutex() {
  static std::mutex m;
  return m;
}
// The pointers are borrowed: an entry stands from its client's constructor to its destructor.
std::map<size_t, SpdClient*>& Clients() {
  static std::map<size_t, SpdClient*> clients;
  return clients;
}

class SpdClient final : public CSpeechServiceClient {
 public:
  // Takes over an open connection, which the destructor closes.
  explicit SpdClient(SPDConnection* connection) : connection_(connection) {
    id_ = static_cast<size_t>(spd_get_client_id(connection_));
    {
      std::lock_guard lock(ClientsMutex());
      Clients()[id_] = this;
    }
    // The callbacks are in place before notifications are switched on, so the first event already
    // finds them.
    connection_->callback_begin = &SpdClient::OnEvent;
    connection_->callback_end = &SpdClient::OnEvent;
    connection_->callback_cancel = &SpdClient::OnEvent;
    connection_->callback_pause = &SpdClient::OnEvent;
    connection_->callback_resume = &SpdClient::OnEvent;
    connection_->callback_im = &SpdClient::OnMark;
    spd_set_notification_on(connection_, SPD_ALL);
    spd_set_data_mode(connection_, SPD_DATA_SSML);
  }
  ~SpdClient() override {
    {
      // The lock waits out a handler call in progress and is let go before the close: the event
      // thread may need this mutex to finish, and the close joins that thread.
      std::lock_guard lock(ClientsMutex());
      Clients().erase(id_);
    }
    // Closing joins libspeechd's event thread: no callback comes after it.
    spd_close(connection_);
  }

  std::vector<std::string> Modules() override {
    std::vector<std::string> modules;
    // The array and its strings are the caller's to free. A failed listing gives an empty vector,
    // which ListVoices takes as a service that names no modules.
    if (char** list = spd_list_modules(connection_)) {
      for (char** p = list; *p != nullptr; ++p) {
        modules.emplace_back(*p);
        std::free(*p);
      }
      std::free(list);
    }
    return modules;
  }

  std::vector<ServiceVoice> Voices() override {
    std::vector<ServiceVoice> voices;
    if (SPDVoice** list = spd_list_synthesis_voices(connection_)) {
      for (SPDVoice** p = list; *p != nullptr; ++p)
        voices.push_back({(*p)->name ? (*p)->name : "", (*p)->language ? (*p)->language : "",
                          (*p)->variant ? (*p)->variant : ""});
      free_spd_voices(list);
    }
    return voices;
  }

  bool SetModule(const std::string& module) override {
    return spd_set_output_module(connection_, module.c_str()) == 0;
  }
  bool SetVoice(const std::string& voice) override {
    return spd_set_synthesis_voice(connection_, voice.c_str()) == 0;
  }
  bool SetRate(int rate) override { return spd_set_voice_rate(connection_, rate) == 0; }
  bool SetPitch(int pitch) override { return spd_set_voice_pitch(connection_, pitch) == 0; }
  bool SetVolume(int volume) override { return spd_set_volume(connection_, volume) == 0; }
  uint64_t SaySsml(const std::string& ssml) override {
    // A failure is negative and must not reach the cast: -1 would become a huge message number and
    // pass for a queued message, where Speak raises an error on 0.
    const int id = spd_say(connection_, SPD_TEXT, ssml.c_str());
    return id > 0 ? static_cast<uint64_t>(id) : 0;
  }
  bool Cancel() override { return spd_cancel(connection_) == 0; }
  bool Pause() override { return spd_pause(connection_) == 0; }
  bool Resume() override { return spd_resume(connection_) == 0; }
  void SetEventHandler(EventHandler handler) override {
    std::lock_guard lock(handlerMutex_);
    handler_ = std::move(handler);
  }

 private:
  // Runs the handler with both mutexes held, so the client cannot go away during the call. The
  // handler must therefore neither destroy a client nor set a handler, as either would wait on a
  // lock its own thread holds; the engine's only posts to its loop.
  static void Dispatch(size_t clientId, Event event, size_t message, const std::string& mark) {
    std::lock_guard lock(ClientsMutex());
    auto it = Clients().find(clientId);
    if (it == Clients().end()) return;
    std::lock_guard handlerLock(it->second->handlerMutex_);
    if (it->second->handler_) it->second->handler_(event, message, mark);
  }
  static void OnEvent(size_t message, size_t clientId, SPDNotificationType type) {
    Event e = Event::kEnd;
    switch (type) {
      case SPD_EVENT_BEGIN: e = Event::kBegin; break;
      case SPD_EVENT_END: e = Event::kEnd; break;
      case SPD_EVENT_CANCEL: e = Event::kCancel; break;
      case SPD_EVENT_PAUSE: e = Event::kPause; break;
      case SPD_EVENT_RESUME: e = Event::kResume; break;
      // Other types are dropped, so the initial kEnd is never sent for them; index marks come
      // through OnMark.
      default: return;
    }
    Dispatch(clientId, e, message, {});
  }
  static void OnMark(size_t message, size_t clientId, SPDNotificationType, char* mark) {
    Dispatch(clientId, Event::kIndexMark, message, mark != nullptr ? mark : "");
  }

  SPDConnection* connection_;
  size_t id_ = 0;
  std::mutex handlerMutex_;
  // Guarded by handlerMutex_; events that come while it is empty are dropped.
  EventHandler handler_;
};

}  // namespace

// An empty address stays null, which leaves the choice to libspeechd. Otherwise the prefix, 12
// characters in both forms, picks the method.
std::unique_ptr<CSpeechServiceClient> ConnectSpeechService(const SpeechServiceOptions& options,
                                                           std::string* why) {
  char* error = nullptr;
  SPDConnectionAddress* address = nullptr;
  if (!options.address.empty()) {
    const std::string& a = options.address;
    // Allocated with calloc and strdup because SPDConnectionAddress__free releases it with free;
    // the zeroed fields keep the unused name null.
    address = static_cast<SPDConnectionAddress*>(std::calloc(1, sizeof(SPDConnectionAddress)));
    if (a.rfind("unix_socket:", 0) == 0) {
      address->method = SPD_METHOD_UNIX_SOCKET;
      address->unix_socket_name = strdup(a.substr(12).c_str());
    } else if (a.rfind("inet_socket:", 0) == 0) {
      const std::string rest = a.substr(12);
      const std::size_t colon = rest.rfind(':');
      address->method = SPD_METHOD_INET_SOCKET;
      address->inet_socket_host = strdup(rest.substr(0, colon).c_str());
      // The last colon splits host from port: "inet_socket:host:7000" gives "host" and 7000, while
      // "inet_socket:host" gives "host" and 6560.
      address->inet_socket_port = colon == std::string::npos ? 6560 : std::atoi(rest.substr(colon + 1).c_str());
    } else {
      std::free(address);
      if (why != nullptr) *why = "the address \"" + a + "\" is not one of the speech service";
      return nullptr;
    }
  }
  // Without autospawn a socket that is not there means no service: said
  // here, since libspeechd's own failure path loses memory.
  if (!options.autospawn && address != nullptr && address->method == SPD_METHOD_UNIX_SOCKET) {
    struct stat st;
    if (::stat(address->unix_socket_name, &st) != 0 || !S_ISSOCK(st.st_mode)) {
      if (why != nullptr) *why = std::string("no speech service listens at ") + address->unix_socket_name;
      SPDConnectionAddress__free(address);
      return nullptr;
    }
  }
  // Threaded mode gives the connection the event thread that the callbacks run on.
  SPDConnection* connection = spd_open2("zandrel-tessaly", "speech", nullptr, SPD_MODE_THREADED, address,
                                        options.autospawn ? 1 : 0, &error);
  if (address != nullptr) SPDConnectionAddress__free(address);
  if (connection == nullptr) {
    if (why != nullptr) *why = error != nullptr ? error : "it does not answer";
    std::free(error);
    return nullptr;
  }
  std::free(error);
  return std::make_unique<SpdClient>(connection);
}

namespace {

std::unique_ptr<CSpeechServiceClient> Open(const SpeechServiceRoute& route, bool mayStart,
                                           std::string* why) {
  SpeechServiceOptions options = route.options;
  // mayStart can only take the permission away: a route without autospawn stays without it, and a
  // connector of the route's own gets the reduced options too.
  options.autospawn = options.autospawn && mayStart;
  return route.connector ? route.connector(options, why) : ConnectSpeechService(options, why);
}

}  // namespace

std::unique_ptr<CSpeechServiceClient> OpenSpeechService(const SpeechServiceRoute& route,
                                                        std::string* why) {
  return Open(route, true, why);
}

std::unique_ptr<CSpeechServiceClient> OpenRunningSpeechService(const SpeechServiceRoute& route,
                                                               std::string* why) {
  return Open(route, false, why);
}

}  // namespace vocalon
