// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/frmappintegration.h"

#include <algorithm>

#include "app/online/browserlink/appselection.h"
#include "app/online/browserlink/attacheddocuments.h"
#include "app/online/browserlink/mozwire.h"
#include "platform/core/errors.h"
#include "platform/ipc/localsocket.h"
#include "platform/ipc/loopback.h"

using browserlink::MozArrival;
using browserlink::MozChunk;
using browserlink::MozCommand;
using zt::ipc::LocalConnection;

namespace {

// What one poll takes of one connection before the others get their turn.
constexpr std::size_t kReadBytes = 65536;
// Together with kReadBytes this caps one connection at 16 x 65536 bytes, 1 MiB, in a poll; what is
// left waits for the next one.
constexpr int kReadsPerPoll = 16;
// Sends block the loop's own thread, so this bounds how long an add-on that stops reading can hold
// it up.
constexpr int kSendWaitMs = 1000;
constexpr int kNoticeWaitMs = 500;

void Report(const std::string& text) { zt::Report(false, text); }

// A report with the failure's own words.
void ReportWhy(const std::string& text, const std::string& why) {
  // The failure's words are pending only around the report; left set, they could turn up in a
  // later, unrelated one.
  zt::SetPendingError(zt::errnum::kPermissionDenied, why);
  zt::Report(false, text);
  zt::ClearPendingError();
}

template <typename F>
void Quietly(F&& body) {
  try {
    body();
  } catch (...) {
    // These steps ignore their failures: a window that cannot take the
    // focus changes nothing else.
  }
}

}  // namespace

// One element of the socket array. rec.state == kFree marks it as reusable; the element itself
// stays in place, so the numbers of the other sockets do not shift.
struct frmAppIntegration::Conn {
  MozSocketRecord rec;
  std::unique_ptr<LocalConnection> socket;
  browserlink::MozFramer framer;
  std::string carry;  // page text cut inside a character
  // A selection that came before its page text; TextCompleted applies it. A deferredStart of -1
  // means none is held.
  int32_t deferredStart = -1, deferredLength = 0;
  // Set when MozNewPage asks for a page and cleared when the text has come in full.
  bool pageTextPending = false;
  zt::TimerId newPageTimer = 0;
  bool busy = false;  // its arrival is being handled
};

struct frmAppIntegration::Impl {
  browserlink::BrowserLinkPorts p;
  zt::EventLoop* loop = nullptr;
  std::unique_ptr<AttachedDocuments> docs;
  bool loaded = false;
  zt::ipc::LocalListener listener;  // the add-on's helper, a peer of this user only
  MozSocketRecord listenerRecord;
  std::vector<std::unique_ptr<Conn>> conns;  // index = socket number - 1
  zt::TimerId pollTimer = 0;
  // Set while PollSockets accepts connections, so that a poll entered from inside that work does
  // not accept as well.
  bool accepting = false;
  // Filled by ApplicationStartedEvent in add-on mode when no window is active; the next
  // ConnectionRequest takes it and empties it.
  std::shared_ptr<browserlink::AttachedApp> pendingApp;
  int32_t pendingAppId = -1;
};

frmAppIntegration::frmAppIntegration(browserlink::BrowserLinkPorts ports, zt::EventLoop* loop)
    : d_(std::make_unique<Impl>()) {
  d_->p = ports;
  d_->loop = loop ? loop : &zt::EventLoop::Ui();
  d_->docs = std::make_unique<AttachedDocuments>(ports, *this, *d_->loop);
}

frmAppIntegration::~frmAppIntegration() {
  // Unload stops the form's own timers, whose callbacks hold this; the timers of the attached
  // documents are separate and are stopped after it.
  Unload();
  d_->docs->StopTimers();
}

AttachedDocuments& frmAppIntegration::Documents() { return *d_->docs; }

frmAppIntegration::Conn* frmAppIntegration::Find(int16_t socket) const {
  // Numbers start at 1; 0 is the listener and has no Conn. Callers look a socket up again after
  // calling out, because the handling may have unloaded the form and destroyed the Conn.
  if (socket < 1 || socket > static_cast<int16_t>(d_->conns.size())) return nullptr;
  return d_->conns[static_cast<std::size_t>(socket - 1)].get();
}

void frmAppIntegration::EnsureLoaded() {
  if (d_->loaded) return;
  // Set before the language call, so a call that comes back in here returns at once and a failure
  // there is not retried on every event.
  d_->loaded = true;
  d_->pendingApp.reset();
  d_->pendingAppId = -1;
  zt::Guard("Form_Load", [&] {
    if (d_->p.integration) d_->p.integration->SetLanguage(d_->p.frame->UILanguage());
  });
}

bool frmAppIntegration::Loaded() const { return d_->loaded; }
bool frmAppIntegration::Listening() const { return d_->listener.IsListening(); }
const std::string& frmAppIntegration::ListenerPath() const { return d_->listener.Path(); }
const std::string& frmAppIntegration::ListenerError() const { return d_->listener.Error(); }
int16_t frmAppIntegration::MozSocketCount() const { return static_cast<int16_t>(d_->conns.size()); }

const frmAppIntegration::MozSocketRecord* frmAppIntegration::MozSockets(int16_t socket) const {
  if (socket == 0) return &d_->listenerRecord;
  Conn* c = Find(socket);
  return c ? &c->rec : nullptr;
}

bool frmAppIntegration::PageTextPending(int16_t socket) const {
  Conn* c = Find(socket);
  return c && c->pageTextPending;
}

bool frmAppIntegration::HasPendingApp() const { return d_->pendingApp != nullptr; }

void frmAppIntegration::Unload() {
  // The timers go first: their ids are kept in the Conns, and a callback must not run against
  // connections that are gone.
  if (d_->pollTimer != 0) d_->loop->StopTimer(d_->pollTimer);
  d_->pollTimer = 0;
  for (auto& c : d_->conns) {
    if (c->newPageTimer != 0) d_->loop->StopTimer(c->newPageTimer);
  }
  d_->conns.clear();
  d_->listener.Close();
  d_->listenerRecord = {};
  d_->pendingApp.reset();
  d_->pendingAppId = -1;
  d_->loaded = false;
}

// ---------------------------------------------------------------------------
// Listening and the start-up notice.

bool frmAppIntegration::StartMozillaListener() {
  EnsureLoaded();
  if (d_->listener.IsListening()) return true;
  for (auto& c : d_->conns) {
    if (c->newPageTimer != 0) d_->loop->StopTimer(c->newPageTimer);
  }
  d_->conns.clear();
  d_->listenerRecord = {};
  d_->listenerRecord.state = kOpening;
  // On failure the listener's record goes back to kFree and no poll timer is started, so a later
  // call can try again from the beginning.
  if (d_->listener.Listen(d_->p.frame->ReaderLink(), zt::ipc::PeerPolicy::SameUser()) !=
      zt::ipc::LocalListener::Result::kListening) {
    ReportWhy("StartMozillaListener", d_->listener.Error());
    d_->listenerRecord.state = kFree;
    return false;
  }
  d_->listenerRecord.state = kConnected;
  d_->pollTimer = d_->loop->StartTimer(kPollMs, true, [this] { PollSockets(); },
                                      "frmAppIntegration::PollSockets");
  return true;
}

void frmAppIntegration::AcknowledgeZTessalyStartup() {
  // Connecting is the whole notice: the add-on's helper waits for it and
  // then connects to the listener.  Nothing is sent.
  std::string why;
  // The connection lives only in this local and is dropped on return. A failure is reported and
  // changes nothing in the listener.
  auto notice = zt::ipc::ConnectLoopback(d_->p.frame->ReaderStartPort(), kNoticeWaitMs,
                                         zt::ipc::PeerPolicy::SameUser(), &why);
  if (!notice) ReportWhy("Winsock2_Error", why);
}

// ---------------------------------------------------------------------------
// Connections.

void frmAppIntegration::PollSockets() {
  if (!d_->listener.IsListening()) return;
  if (!d_->accepting) {
    d_->accepting = true;
    while (auto socket = d_->listener.Accept(0)) ConnectionRequest(std::move(socket));
    d_->accepting = false;
  }
  // The count is read afresh on every pass, so the loop ends properly if the handling of an
  // arrival unloads the form.
  for (int16_t s = 1; s <= MozSocketCount(); ++s) {
    for (int round = 0; round < kReadsPerPoll; ++round) {
      Conn* c = Find(s);
      // The socket is looked up each round because the previous arrival may have closed it. The
      // busy test keeps a nested poll from reading later bytes while earlier ones are still being
      // handled, which would put them out of order.
      if (!c || !c->socket || c->busy || c->rec.closedByPeer) break;
      std::string bytes;
      const auto status = c->socket->ReceiveSome(bytes, kReadBytes, 0);
      if (status == LocalConnection::Status::kOk) {
        c->busy = true;
        zt::Guard("Winsock1_DataArrival", [&] { DataArrival(s, bytes); });
        if (Conn* again = Find(s)) again->busy = false;
        continue;
      }
      // Bytes received before the close have been handled by now, as they came back as kOk in
      // earlier rounds. Any other status only ends this socket's turn.
      if (status == LocalConnection::Status::kClosed) PeerClosed(s);
      break;
    }
  }
}

void frmAppIntegration::ConnectionRequest(std::unique_ptr<LocalConnection> socket) {
  // The first free element, else one more.
  int16_t s = 0;
  // With sockets 1 and 3 in use and 2 free, the new connection becomes 2; with all three in use it
  // becomes 4.
  for (int16_t i = 1; i <= MozSocketCount(); ++i) {
    if (Find(i)->rec.state == kFree) {
      s = i;
      break;
    }
  }
  if (s == 0) {
    if (MozSocketCount() == INT16_MAX) {
      Report("Winsock1_ConnectionRequest: no free socket");
      return;
    }
    d_->conns.push_back(std::make_unique<Conn>());
    s = MozSocketCount();
  }
  *Find(s) = Conn{};
  int16_t tag = 0;
  zt::Guard("Winsock1_ConnectionRequest: " + std::to_string(s), [&] {
    // If no window can be made, tag stays 0 and the connection is still kept; commands that need a
    // window then find no document.
    tag = d_->docs->CreateMozillaDocument(s);
  });
  zt::Guard("Winsock1_ConnectionRequest: " + std::to_string(s), [&] {
    if (!d_->pendingApp) return;
    if (tag > 0) d_->p.windows->SetAttachedApp(tag, d_->pendingApp, d_->pendingAppId);
    // The waiting application is let go even when there was no window to give it to, so it cannot
    // end up on some later connection.
    d_->pendingApp.reset();
    d_->pendingAppId = -1;
  });
  Conn* c = Find(s);
  c->rec.state = kOpening;
  // The socket is handed over only after the window has been made. Until then PollSockets passes
  // this element by and mozSendData sends nothing.
  c->socket = std::move(socket);
  c->rec.state = kConnected;
}

void frmAppIntegration::DataArrival(int16_t socket, const std::string& bytes) {
  Conn* c = Find(socket);
  if (!c) return;
  MozArrival a = c->framer.Feed(bytes);
  // Text that continues an earlier 't' command precedes the commands found in the same bytes, so
  // it is shown, and its completion handled, before they run.
  if (a.hadText) {
    DisplayMozillaText(socket, a.text);
    if (a.textCompletes) TextCompleted(socket);
  }
  if (a.hadCommands) MozDoCommand(socket, a.parsed);
  if (Conn* again = Find(socket)) again->rec.textBytesExpected = a.parsed.textExpected;
  if (!a.parsed.broken.empty()) {
    // A command that never ends: this connection alone is closed.
    Report(a.parsed.broken);
    PeerClosed(socket);
  }
}

void frmAppIntegration::TextCompleted(int16_t socket) {
  Conn* c = Find(socket);
  if (!c) return;
  c->pageTextPending = false;
  if (c->deferredStart >= 0) {
    const int32_t start = c->deferredStart, length = c->deferredLength;
    // Cleared before the call so the selection is applied once. The add-on counts from 0 and
    // MozSelection from 1, hence the + 1.
    c->deferredStart = -1;
    MozSelection(socket, start + 1, length);
  }
}

// Runs the commands of one chunk in order. 'c', 'r', 'f', 'p' and 'b' mostly set flags that are
// acted on after the loop, so repeated ones collapse: a 'c' at 5 and then a 'c' at 20 select only
// at 20. The other letters act at once. The socket is looked up anew through state and setState
// because a command may close it.
void frmAppIntegration::MozDoCommand(int16_t socket, const MozChunk& chunk) {
  bool selection = false, read = false, focus = false, newPage = false, refresh = false;
  int32_t start = 0, length = 0;
  auto state = [&]() -> int16_t {
    Conn* c = Find(socket);
    return c ? c->rec.state : static_cast<int16_t>(kFree);
  };
  auto setState = [&](int16_t value) {
    if (Conn* c = Find(socket)) c->rec.state = value;
  };
  for (const MozCommand& m : chunk.commands) {
    // The try is inside the loop, so a command that fails is reported and the ones after it still
    // run.
    try {
      if (!m.report.empty()) Report(m.report);
      switch (m.letter) {
        case 'c':
          if (!m.numbersOk) break;
          selection = true;
          // 'c' and 'r' cancel each other, so the later of the two in a chunk decides between
          // selecting and reading.
          read = false;
          start = m.start;
          length = m.length;
          // When new page text is on its way, a selection made now would be lost as the text is
          // cleared. A copy is kept for TextCompleted, besides the attempt at the end of the
          // chunk.
          if (Conn* c = Find(socket); c && (refresh || newPage || c->pageTextPending)) {
            c->deferredStart = start;
            c->deferredLength = length;
          }
          break;
        case 'r':
          if (!m.numbersOk) break;
          read = true;
          selection = false;
          break;
        case 'f':
          focus = true;
          break;
        case 'L':
          setState(kLoading);
          break;
        case 'p':
          // A repeated 'p' in state kNewPage is ignored, so it does not push the pending request
          // back. Once 'L' or 't' has changed the state, a 'p' counts again.
          if (state() != kNewPage) {
            newPage = true;
            setState(kNewPage);
          }
          break;
        case 'b':
          refresh = true;
          break;
        case 't':
          // A 't' may carry only the first part of the text. The old text is cleared here once,
          // and DataArrival appends the remainder as it comes.
          setState(kTextReceived);
          ClearMozillaText(socket);
          DisplayMozillaText(socket, m.text);
          if (m.textComplete) TextCompleted(socket);
          break;
        case 'd': {
          // The add-on's words go to the log as one printable line.
          std::string line;
          // A carry of its own keeps a character cut off in the log text from being joined to the
          // page text.
          std::string carry;
          for (char ch : browserlink::DecodePageText(carry, m.text))
            line += static_cast<unsigned char>(ch) < 0x20 ? ' ' : ch;
          Quietly([&] { d_->p.frame->WriteLogLine("Firefox DEBUG " + line); });
          break;
        }
        case 'm':
          // A selection waiting from earlier in the chunk is applied first, so the browser command
          // finds it in place. Clearing the flags keeps the end of the chunk from doing it again.
          if (selection) {
            if (start >= 0) MozSelection(socket, start + 1, length);
            selection = false;
          } else if (focus) {
            MozFocus(socket);
          }
          focus = false;
          d_->p.mainWindow->RunBrowserCommand(m.text, MozDocumentTag(socket));
          break;
        case 'a':
          Handshake(socket);
          break;
        case 'W':
          SetSpeed(m.text);
          break;
        default:
          break;
      }
    } catch (...) {
      zt::CaptureCurrentException();
      Report("MozDoCommand: " + chunk.excerpt);
      zt::ClearPendingError();
    }
  }

  // The end of the chunk.
  zt::Guard("MozDoCommand", [&] {
    // A selection makes focus unnecessary, since MozSelection activates the window itself. This
    // step and the two below are guarded apart, so a failure in one does not stop the next.
    if (selection) {
      if (start >= 0) MozSelection(socket, start + 1, length);
    } else if (focus) {
      MozFocus(socket);
    }
  });
  zt::Guard("MozDoCommand", [&] {
    if (newPage) {
      // The add-on asks once the page has settled; the loop goes on
      // meanwhile.
      Conn* c = Find(socket);
      if (!c) return;
      // A later 'p' restarts the wait: with 'p' at 0 ms, 'L', and 'p' again at 400 ms, the page is
      // asked for once, at about 1400 ms.
      if (c->newPageTimer != 0) d_->loop->StopTimer(c->newPageTimer);
      // The callback keeps the socket number, not the Conn, which may be destroyed by then.
      // CloseMozSocket stops the timer, so it cannot fire for a later connection that has the same
      // number.
      c->newPageTimer = d_->loop->StartTimer(
          kNewPageDelayMs, false,
          [this, socket] {
            if (Conn* k = Find(socket)) k->newPageTimer = 0;
            MozNewPage(socket);
          },
          "MozNewPage");
    } else if (refresh && state() != kLoading) {
      // A 'b' is dropped when the chunk also has a 'p', whose timer will ask anyway, or while the
      // page is loading.
      MozNewPage(socket);
    }
  });
  zt::Guard("MozDoCommand", [&] {
    // Checked last, after the page steps. A request to read that comes before the text has begun
    // to arrive is dropped, not remembered.
    if (read && d_->p.reading->ReadingAllowed() && state() == kTextReceived)
      d_->p.reading->StartReading();
  });
}

// Answers the add-on's 'a' with "I" and then the current read mode, read unit and speed. A mode or
// unit text that is not in the lists sends nothing for that setting.
void frmAppIntegration::Handshake(int16_t socket) {
  mozSendData(socket, "I");
  if (d_->p.frame->AppBarOn()) d_->docs->SwitchToAppBar();
  const std::string mode = d_->p.mainWindow->ReadModeText();
  if (mode == "Continuous") mozSendData(socket, "z11");
  else if (mode == "Self-paced") mozSendData(socket, "z12");
  else if (mode == "Word by word") mozSendData(socket, "z13");
  // The position in this list is part of the protocol: "Line" has index 2 and goes out as "z23".
  // Reordering the names would change what the add-on is told.
  static const char* const kUnits[] = {"Word", "Phrase", "Line", "Sentence", "Paragraph",
                                       "Heading", "Highlight"};
  const std::string unit = d_->p.mainWindow->ReadByText();
  for (int i = 0; i < 7; ++i) {
    if (unit == kUnits[i]) mozSendData(socket, "z2" + std::to_string(i + 1));
  }
  mozSendData(socket, "W" + std::to_string(d_->p.voices->LanguageSpeed()) + ";");
}

void frmAppIntegration::SetSpeed(const std::string& number) {
  int16_t speed = 0;
  if (!browserlink::ParseMozSpeed(number, &speed)) return;
  // The add-on's number is held to the active voice's range: with limits of 80 and 400, 500
  // becomes 400. The toolbar, the voices and the app bar all get the limited value.
  int32_t wpm = std::clamp<int32_t>(speed, d_->p.voices->ActiveVoiceMinSpeed(), d_->p.voices->ActiveVoiceMaxSpeed());
  d_->p.voices->SetSpeedOnToolbar(wpm);
  d_->p.voices->ChangeSpeedInternational(wpm);
  if (d_->p.appBar) d_->p.appBar->SetSpeed(wpm);
}

// ---------------------------------------------------------------------------
// The linked window.

int16_t frmAppIntegration::MozDocumentTag(int16_t socket) {
  auto& w = *d_->p.windows;
  // With no active document the search is skipped and 0, meaning no window, is returned.
  if (w.ActiveDocTag() == 0) return 0;
  const int16_t last = w.UpperBound();
  for (int16_t t = 1; t <= last; ++t) {
    if (w.IsOpen(t) && w.MozillaSocket(t) == socket) return t;
  }
  return 0;
}

// start counts from 1 here. A window with an AppSelection gets it unchanged, while SelectText
// takes an offset from 0: an add-on start of 10 arrives as 11 and goes to SelectText as 10.
void frmAppIntegration::MozSelection(int16_t socket, int32_t start, int32_t length) {
  zt::Guard("MozSelection", [&] {
    if (d_->p.frame->ShuttingDown()) return;
    const int16_t tag = MozDocumentTag(socket);
    if (tag == 0) {
      Report("MozSelection: no document");
      return;
    }
    if (d_->p.windows->ActiveDocTag() != tag) Quietly([&] { d_->p.windows->Activate(tag); });
    if (AppSelection* sel = d_->p.windows->Selection(tag)) {
      sel->SetAppSelection(start, length, false);
    } else {
      d_->p.reading->StopReading();
      d_->p.windows->SelectText(tag, start - 1, length);
    }
  });
}

void frmAppIntegration::MozFocus(int16_t socket) {
  zt::Guard("MozFocus", [&] {
    if (d_->p.frame->ShuttingDown()) return;
    const int16_t tag = MozDocumentTag(socket);
    if (tag == 0) {
      Report("MozFocus: no document");
      return;
    }
    // Returning here keeps the focus command from stopping the reading of a window that is already
    // active.
    if (d_->p.windows->ActiveDocTag() == tag) return;
    d_->p.reading->StopReading();
    Quietly([&] { d_->p.windows->Activate(tag); });
  });
}

void frmAppIntegration::ClearMozillaText(int16_t socket) {
  zt::Guard("ClearMozillaText", [&] {
    // Half a character left from the old page would otherwise be joined to the first bytes of the
    // new one.
    if (Conn* c = Find(socket)) c->carry.clear();
    const int16_t tag = MozDocumentTag(socket);
    if (tag == 0) return;
    d_->p.windows->ClearText(tag);
    if (!d_->p.windows->Text(tag).empty()) Report("ClearMozillaText: not empty");
  });
}

void frmAppIntegration::DisplayMozillaText(int16_t socket, const std::string& bytes) {
  zt::Guard("DisplayMozillaText", [&] {
    if (d_->p.frame->ShuttingDown()) return;
    Conn* c = Find(socket);
    if (!c) return;
    // Decoding comes before the window is looked for, so the carry stays in step with the bytes
    // even when there is no window to show them. A character cut by the end of one arrival is
    // completed by the next.
    const std::string text = browserlink::DecodePageText(c->carry, bytes);
    const int16_t tag = MozDocumentTag(socket);
    if (tag >= 1 && !text.empty()) d_->p.windows->AppendPageText(tag, text);
  });
}

// Empties the window and asks the add-on for the page. Reading is stopped before the text under it
// goes, and the steps are guarded one by one so that a failure does not keep the request from
// being sent.
void frmAppIntegration::MozNewPage(int16_t socket) {
  if (socket <= 0 || d_->p.frame->ShuttingDown()) return;
  auto step = [](auto&& body) { zt::Guard("MozNewPage", body); };
  step([&] { d_->p.reading->StopReading(); });
  step([&] { d_->p.reading->ResetReadingString(true); });
  int16_t tag = 0;
  step([&] { tag = MozDocumentTag(socket); });
  if (tag == 0) {
    Report("MozNewPage: no document");
    return;
  }
  if (d_->p.windows->ActiveDocTag() != tag) Quietly([&] { d_->p.windows->Activate(tag); });
  step([&] { d_->p.windows->ClearText(tag); });
  if (Conn* c = Find(socket)) {
    // Set before the request goes out, so a selection that arrives ahead of the text is held back
    // for TextCompleted.
    c->pageTextPending = true;
    c->carry.clear();
  }
  step([&] { mozSendData(socket, d_->p.frame->ReadAltText() ? "AG" : "aG"); });
  step([&] { d_->docs->StartAppActivateTimer(tag); });
}

void frmAppIntegration::MozRefreshPages() {
  for (int16_t s = 1; s <= MozSocketCount(); ++s) {
    Conn* c = Find(s);
    // The states are ordered: kConnected and above can send, while free and opening elements are
    // passed over.
    if (c && c->rec.state >= kConnected) MozNewPage(s);
  }
}

// ---------------------------------------------------------------------------
// Sending and closing.

void frmAppIntegration::mozSendData(int16_t socket, const std::string& text) {
  // Sending on a socket that is not connected, or whose peer has closed, is silently skipped, so
  // callers need not check first. A failed send is reported but does not close the connection.
  Conn* c = Find(socket);
  if (!c || c->rec.state < kConnected || c->rec.closedByPeer || !c->socket) return;
  const auto status = c->socket->SendRaw(text, kSendWaitMs);
  if (status != LocalConnection::Status::kOk)
    ReportWhy("mozSendData", status == LocalConnection::Status::kTimedOut
                                 ? "the add-on takes nothing"
                                 : "the add-on's connection has gone");
}

int16_t frmAppIntegration::OpenMozillaDict(int16_t socket, const std::string& path) {
  mozSendData(socket, browserlink::ShowFileCommand(path));
  // The result is 1 even when nothing was sent, so it says nothing about success.
  return 1;
}

void frmAppIntegration::PeerClosed(int16_t socket) {
  Conn* c = Find(socket);
  if (!c || c->rec.state == kFree) return;
  // Set before the window is unloaded: PollSockets and mozSendData both test it and leave the
  // socket alone from here on.
  c->rec.closedByPeer = true;
  zt::Guard("Winsock1_Close", [&] {
    const int16_t tag = MozDocumentTag(socket);
    if (tag > 0) {
      // Its unload says goodbye (nothing goes out now) and closes the
      // connection.
      d_->p.windows->Unload(tag);
    } else {
      Report("Winsock1_Close: no document");
    }
  });
  // A connection without a window, or one whose window kept it, ends here.
  if (Conn* again = Find(socket); again && again->rec.state != kFree) CloseMozSocket(socket);
}

void frmAppIntegration::CloseMozSocket(int16_t socket) {
  zt::Guard("CloseMozSocket", [&] {
    Conn* c = Find(socket);
    if (!c) return;
    // A second close finds the element free and skips the clean-up, so closing from both the
    // window's unload and PeerClosed does no harm.
    if (c->rec.state != kFree) {
      if (c->newPageTimer != 0) d_->loop->StopTimer(c->newPageTimer);
      c->socket.reset();
      // Puts the state back to kFree, which lets ConnectionRequest give the number out again.
      c->rec = {};
      c->framer = browserlink::MozFramer();
      c->carry.clear();
      c->deferredStart = -1;
      c->pageTextPending = false;
      c->newPageTimer = 0;
    }
    CheckLastMozSocket();
  });
}

// Starts the closing timer only once no connection is in use; a single element that is not free
// holds it off.
void frmAppIntegration::CheckLastMozSocket() {
  for (int16_t s = 1; s <= MozSocketCount(); ++s) {
    if (Find(s)->rec.state != kFree) return;
  }
  d_->docs->StartCloseIntegrationTimer(0);
}

// ---------------------------------------------------------------------------
// The integration control's events.

void frmAppIntegration::NewPageEvent(int32_t appId) {
  EnsureLoaded();
  zt::Guard("AppIntegration1_NewPageEvent", [&] {
    auto& p = d_->p;
    if (p.mainWindow->BrowserAddOnMode()) Report("AppIntegration1_NewPageEvent");
    if (p.frame->ShuttingDown()) return;
    p.reading->StopReading();
    p.reading->ResetReadingString(true);
    const int16_t tag = d_->docs->ApplicationDocumentTag(appId);
    if (tag > 0) {
      d_->docs->GetApplicationText(tag);
      d_->docs->StartAppActivateTimer(tag);
    }
  });
}

void frmAppIntegration::ApplicationStartedEvent(std::shared_ptr<browserlink::AttachedApp> app) {
  EnsureLoaded();
  zt::Guard("AppIntegration1_ApplicationStartedEvent", [&] {
    auto& p = d_->p;
    // A null application counts as id 0, the same value ApplicationEndedEvent sets when no
    // application is active.
    const int32_t id = app ? app->AppID() : 0;
    p.frame->SetActiveAppID(id);
    if (p.frame->ShuttingDown()) return;
    if (p.mainWindow->BrowserAddOnMode()) {
      const int16_t active = p.windows->ActiveDocTag();
      if (active > 0) {
        // In add-on mode the browser's window already exists through its socket, so the
        // application is only attached to it, and only if none is attached yet.
        if (p.windows->MozillaSocket(active) > 0 && p.windows->AttachedAppID(active) == 0)
          p.windows->SetAttachedApp(active, app, id);
      } else {
        // A further application reported before a connection comes replaces the one that is
        // waiting.
        d_->pendingApp = app;
        d_->pendingAppId = id;
      }
      return;
    }
    d_->docs->SwitchToAppBar();
    if (!app) Report("AppIntegration1_ApplicationStartedEvent: null pAppObject");
    d_->docs->CreateAppIntegrationDocument(app, id);
  });
}

void frmAppIntegration::SelectionPageEvent(int32_t appId, int32_t start, int32_t length) {
  EnsureLoaded();
  zt::Guard("AppIntegration1_SelectionPageEvent", [&] {
    auto& p = d_->p;
    if (p.mainWindow->BrowserAddOnMode()) Report("AppIntegration1_SelectionPageEvent");
    if (p.frame->ShuttingDown()) return;
    const int16_t tag = d_->docs->ApplicationDocumentTag(appId);
    if (tag <= 0) return;
    if (p.windows->ActiveDocTag() != tag) p.windows->Activate(tag);
    // The control's start is passed on as it comes, without the + 1 the add-on's 'c' needs. A
    // window without an AppSelection is left unchanged.
    if (AppSelection* sel = p.windows->Selection(tag)) sel->SetAppSelection(start, length, false);
  });
}

void frmAppIntegration::ReadingResetEvent() {
  EnsureLoaded();
  zt::Guard("AppIntegration1_ReadingResetEvent", [&] {
    if (!d_->p.frame->ShuttingDown()) d_->p.reading->ResetReading();
  });
}

void frmAppIntegration::ChangedPageEvent(int32_t appId) {
  EnsureLoaded();
  zt::Guard("AppIntegration1_ChangedPageEvent", [&] {
    if (d_->p.mainWindow->BrowserAddOnMode()) Report("AppIntegration1_ChangedPageEvent");
    if (d_->p.frame->ShuttingDown()) return;
    const int16_t tag = d_->docs->ApplicationDocumentTag(appId);
    // Unlike NewPageEvent, this fetches the text again without stopping the reading or starting
    // the activation timer.
    if (tag > 0) d_->docs->GetApplicationText(tag);
  });
}

void frmAppIntegration::ApplicationActivatedEvent(int32_t appId) {
  EnsureLoaded();
  Quietly([&] {
    auto& p = d_->p;
    if (p.mainWindow->BrowserAddOnMode() || p.frame->ShuttingDown()) return;
    p.frame->SetActiveAppID(appId);
    const int16_t tag = d_->docs->ApplicationDocumentTag(appId);
    // An activation of the window that is already active ends here, so the timer is not started
    // again.
    if (tag <= 0 || p.windows->ActiveDocTag() == tag) return;
    p.windows->Activate(tag);
    d_->docs->StartAppActivateTimer(tag);
  });
}

void frmAppIntegration::ApplicationEndedEvent(int32_t appId) {
  EnsureLoaded();
  Quietly([&] {
    auto& p = d_->p;
    if (p.mainWindow->BrowserAddOnMode()) return;
    const int16_t tag = d_->docs->ApplicationDocumentTag(appId);
    // Only the application that is ending clears the active id; another one that became active
    // meanwhile keeps its own. This is done even during shutdown.
    if (appId == p.frame->ActiveAppID()) p.frame->SetActiveAppID(0);
    if (p.frame->ShuttingDown()) return;
    d_->docs->StartCloseIntegrationTimer(tag);
  });
}
