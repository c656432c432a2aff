// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_FRMAPPINTEGRATION_H
#define APP_ONLINE_BROWSERLINK_FRMAPPINTEGRATION_H

// The hidden form of the browser add-on link and the application
// integration: the add-on's listener on 127.0.0.1 and its connections,
// each lending its page to one document window (the "Mozilla Firefox
// Document"), the add-on's commands, the texts sent back, and the events
// of the integration control.  The windows of attached applications, the
// extracted-text window and the app bar are AttachedDocuments', which the
// form owns.
//
// Everything runs on one loop (the UI loop unless a test gives its own):
// while the listener is open a 50 ms timer accepts connections and takes
// what has arrived, as the socket events of the original form did.  Only
// peers of the same user are accepted; a peer whose command never ends
// loses its connection alone.
//
// The form is "loaded" from its first use until Unload (the end of web
// reading), which closes the listener and every connection without
// sending anything.  Socket numbers are the indexes of MozSockets; a
// window keeps its socket in its nMozillaSocket.
//
//   frmAppIntegration form(ports);
//   form.StartMozillaListener();        // the "-firefox" start
//   form.AcknowledgeZTessalyStartup();  // tells a waiting add-on

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/online/browserlink/browserlinkports.h"
#include "platform/core/eventloop.h"

class AttachedDocuments;

namespace browserlink {
struct MozChunk;
}
namespace zt::ipc {
class LocalConnection;
}

class frmAppIntegration final : public browserlink::MozLink, public browserlink::IntegrationEvents {
 public:
  // MozSocketState.
  enum : int16_t { kFree = 0, kOpening = 1, kConnected = 2, kLoading = 3, kNewPage = 4, kTextReceived = 5 };
  struct MozSocketRecord {
    bool closedByPeer = false;
    int64_t textBytesExpected = 0;
    int16_t state = kFree;
  };

  // How often arrivals are looked at while the listener is open.
  static constexpr int64_t kPollMs = 50;
  // The wait after "p" before the page is asked for.
  static constexpr int64_t kNewPageDelayMs = 1000;

  // loop: the loop the form runs on (null: the UI loop).
  explicit frmAppIntegration(browserlink::BrowserLinkPorts ports, zt::EventLoop* loop = nullptr);
  ~frmAppIntegration() override;
  frmAppIntegration(const frmAppIntegration&) = delete;
  frmAppIntegration& operator=(const frmAppIntegration&) = delete;

  // ---- the add-on link
  bool StartMozillaListener();
  void AcknowledgeZTessalyStartup();
  void mozSendData(int16_t socket, const std::string& text) override;
  int16_t OpenMozillaDict(int16_t socket, const std::string& path);
  void CloseMozSocket(int16_t socket) override;
  int16_t MozDocumentTag(int16_t socket);
  void MozNewPage(int16_t socket);
  void MozRefreshPages();

  bool Loaded() const;
  void Unload();
  bool Listening() const;
  // The socket the listener is bound to ("" while closed).
  const std::string& ListenerPath() const;
  // Why the listener could not be opened the last time it was started.
  const std::string& ListenerError() const;
  int16_t MozSocketCount() const;
  // Element 0 is the listener's; null past MozSocketCount.
  const MozSocketRecord* MozSockets(int16_t socket) const;
  bool PageTextPending(int16_t socket) const;

  // Accepts waiting connections and takes what has arrived (the poll
  // timer's work, run at once).
  void PollSockets();

  // ---- the integration control's events
  void NewPageEvent(int32_t appId) override;
  void ApplicationStartedEvent(std::shared_ptr<browserlink::AttachedApp> app) override;
  void SelectionPageEvent(int32_t appId, int32_t start, int32_t length) override;
  void ReadingResetEvent() override;
  void ChangedPageEvent(int32_t appId) override;
  void ApplicationActivatedEvent(int32_t appId) override;
  void ApplicationEndedEvent(int32_t appId) override;
  // The application reported while no window was active, waiting for the
  // next connection.
  bool HasPendingApp() const;

  // The windows of attached applications and of extracted text, the app
  // bar, the hidden controls' timers.
  AttachedDocuments& Documents();

 private:
  struct Impl;
  struct Conn;
  void EnsureLoaded();
  void ConnectionRequest(std::unique_ptr<zt::ipc::LocalConnection> socket);
  void DataArrival(int16_t socket, const std::string& bytes);
  void MozDoCommand(int16_t socket, const browserlink::MozChunk& chunk);
  void TextCompleted(int16_t socket);
  void Handshake(int16_t socket);
  void SetSpeed(const std::string& number);
  void MozSelection(int16_t socket, int32_t start, int32_t length);
  void MozFocus(int16_t socket);
  void DisplayMozillaText(int16_t socket, const std::string& bytes);
  void ClearMozillaText(int16_t socket);
  void PeerClosed(int16_t socket);
  void CheckLastMozSocket();
  Conn* Find(int16_t socket) const;

  std::unique_ptr<Impl> d_;
};

#endif  // APP_ONLINE_BROWSERLINK_FRMAPPINTEGRATION_H
