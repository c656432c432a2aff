// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/attacheddocuments.h"

#include "app/online/browserlink/frmappintegration.h"
#include "platform/core/errors.h"

using browserlink::AttachedApp;
using namespace browserlink;

namespace {

constexpr const char* kUserKey = "SOFTWARE\\ZNDL\\Zandrel Tessaly\\User";
constexpr const char* kClipboardReaderKey = "SOFTWARE\\ZNDL\\Zandrel Tessaly\\Clipboard Reader";
constexpr const char* kMozillaCaption = "Mozilla Firefox Document";
constexpr const char* kExtractedCaption = "Extracted Text Document";
constexpr const char* kLenderGone =
    "The program that lent this text cannot be reached any more. The window keeps the text it "
    "showed.";

// Raised when a window has no application object. The guard around it reports the error, and no
// message box follows, because app is still null.
constexpr int32_t kObjectVariableNotSet = 91;

void Report(const std::string& text) { zt::Report(false, text); }

// The low ten bits of a Windows language id are the primary language, and 9 is English: 1033
// (0x409) and 2057 (0x809) both give 9, while 1031 (0x407) gives 7.
bool LangIsEnglish(int32_t languageId) { return (languageId & 0x3FF) == 9; }

}  // namespace

AttachedDocuments::AttachedDocuments(browserlink::BrowserLinkPorts ports, frmAppIntegration& form,
                                     zt::EventLoop& loop)
    : p_(ports), form_(form), loop_(loop) {}

// The timer callbacks capture this, so none may still be pending when the object goes.
AttachedDocuments::~AttachedDocuments() { StopTimers(); }

void AttachedDocuments::StopTimers() {
  for (zt::TimerId* t : {&activateTimer_, &closeTimer_, &extractTimer_}) {
    if (*t != 0) loop_.StopTimer(*t);
    *t = 0;
  }
  // A stopped extraction never reaches the step that clears this flag. Left set, it would make
  // ExtractAndReadCommand refuse every later call.
  extracting_ = false;
}

// ---------------------------------------------------------------------------
// Finding the windows.  A table that cannot be read has none.

int16_t AttachedDocuments::ExtractedTextDocumentTag() {
  return zt::GuardValue<int16_t>("ExtractedTextDocumentTag", 0, [&]() -> int16_t {
    const int16_t last = p_.windows->UpperBound();
    // Slots are searched from 1, which leaves 0 free to mean none; the lowest match wins.
    for (int16_t t = 1; t <= last; ++t) {
      if (p_.windows->IsOpen(t) && p_.windows->IsExtractedTextDocument(t)) return t;
    }
    return 0;
  });
}

int16_t AttachedDocuments::ApplicationDocumentTag(int32_t appId) {
  return zt::GuardValue<int16_t>("ApplicationDocumentTag", 0, [&]() -> int16_t {
    if (p_.mainWindow->BrowserAddOnMode() || p_.windows->ActiveDocTag() <= 0) return 0;
    const int16_t last = p_.windows->UpperBound();
    for (int16_t t = 1; t <= last; ++t) {
      if (p_.windows->IsOpen(t) && p_.windows->AttachedAppID(t) == appId) return t;
    }
    return 0;
  });
}

// An attached application wins over a browser connection wherever it stands in the table. With
// sockets at slots 2 and 5 and an application at 4 the answer is 4; without the application it is
// 5, the last browser window seen.
int16_t AttachedDocuments::ActiveApplicationDocumentTag() {
  return zt::GuardValue<int16_t>("ActiveApplicationDocumentTag", 0, [&]() -> int16_t {
    if (p_.windows->ActiveDocTag() <= 0) return 0;
    int16_t browserTag = 0;
    const int16_t last = p_.windows->UpperBound();
    for (int16_t t = 1; t <= last; ++t) {
      if (!p_.windows->IsOpen(t)) continue;
      if (p_.windows->AttachedAppID(t) > 0) return t;
      if (p_.windows->MozillaSocket(t) > 0) browserTag = t;
    }
    return browserTag;
  });
}

void AttachedDocuments::GetApplicationText(int16_t tag) {
  auto step = [](auto&& body) { zt::Guard("GetApplicationText", body); };
  if (p_.mainWindow->BrowserAddOnMode()) {
    // The window is emptied at once here, because the add-on's text is only requested now and does
    // not come back from this call.
    step([&] { p_.windows->SetText(tag, ""); });
    Report("GetApplicationText: called for Mozilla");
    step([&] { form_.mozSendData(p_.windows->MozillaSocket(tag), "G"); });
    return;
  }
  // The text is asked for before the window is emptied: a program that
  // cannot answer any more leaves the window its text.
  std::shared_ptr<AttachedApp> app;
  int16_t chunks = 0;
  bool answered = false;
  // app is set before the chunks are counted, so the two failures can be told apart afterwards: a
  // null app means the window never had one, a set app with answered false means the program did
  // not answer. Only the second shows the message.
  step([&] {
    app = p_.windows->AttachedAppObject(tag);
    if (!app) zt::Raise(kObjectVariableNotSet, "the window has no application");
    chunks = app->NumTextChunks();
    answered = true;
  });
  if (!answered) {
    if (app) step([&] { p_.frame->MessageBox(kLenderGone, kOkOnly, kIconExclamation); });
    return;
  }
  // Built in one piece and set once; a chunk that cannot be read adds
  // nothing.
  std::string text;
  // The test i > 0 ends the loop when the 16-bit index wraps: with 32767 chunks, the step after
  // the last one would make i negative, and i <= chunks would stay true for ever.
  for (int16_t i = 1; i <= chunks && i > 0; ++i) {
    std::string c;
    bool got = false;
    step([&] {
      c = app->GetTextChunk(i);
      got = true;
    });
    if (!got || c.empty()) continue;
    // One space joins two chunks unless the seam already has one: "one" and "two" give "one two",
    // while "one " and "two" are joined as they are.
    if (text.empty()) text = c;
    else if (c.front() == ' ' || text.back() == ' ') text += c;
    else text += " " + c;
  }
  // Reached with no chunks too, in which case the window is emptied.
  step([&] { p_.windows->SetText(tag, text); });
}

// ---------------------------------------------------------------------------
// Making the windows.

int16_t AttachedDocuments::CreateMozillaDocument(int16_t socket) {
  auto step = [](auto&& body) { zt::Guard("CreateMozillaDocument", body); };
  int16_t tag = 0;
  step([&] { p_.reading->StopReading(); });
  step([&] {
    if (!p_.mainWindow->Minimized()) p_.mainWindow->Minimize();
  });
  step([&] {
    browserlink::TextWindowSetup setup;
    setup.caption = kMozillaCaption;
    tag = p_.windows->NewTextWindow(setup);
  });
  if (tag > 0) step([&] { p_.windows->SetMozillaSocket(tag, socket); });
  return tag;
}

// Makes the window, ties the application to it, then has the application prepare its text, with
// one retry, before GetApplicationText fills the window. The text comes last because
// GetApplicationText finds the application through the window's tag.
void AttachedDocuments::CreateAppIntegrationDocument(std::shared_ptr<AttachedApp> app,
                                                     int32_t appId) {
  auto step = [](auto&& body) { zt::Guard("CreateAppIntegrationDocument", body); };
  if (p_.mainWindow->BrowserAddOnMode()) Report("CreateAppIntegrationDocument called for mozilla");
  step([&] { p_.reading->StopReading(); });
  step([&] { p_.mainWindow->ShowNormal(); });
  std::string name;
  step([&] {
    if (app) name = app->AppName();
  });
  int16_t tag = 0;
  step([&] {
    browserlink::TextWindowSetup setup;
    setup.caption = name + " Document";
    tag = p_.windows->NewTextWindow(setup);
  });
  if (tag <= 0) return;
  if (!app) Report("CreateAppIntegrationDocument: null AppObject");
  step([&] {
    p_.windows->SetAttachedApp(tag, app, appId);
    // ActiveApplicationDocumentTag takes only sockets above 0 for browser windows, so -1 keeps
    // this one from counting as such.
    p_.windows->SetMozillaSocket(tag, -1);
  });
  step([&] { p_.mainWindow->Minimize(); });
  if (!p_.windows->AttachedAppObject(tag)) {
    Report("CreateAppIntegrationDocument: null AttachedAppObject");
    return;
  }
  bool ready = false;
  // Caught by hand instead of by a guard, because a first failure is expected to be possible and
  // leads to a second try.
  try {
    app->CheckTextDatabase();
    ready = true;
  } catch (...) {
    zt::CaptureCurrentException();
    Report("CreateAppIntegrationDocument: 3077");
    zt::ClearPendingError();
  }
  if (!ready) {
    // The app parameter holds its own reference, so the object outlives whatever these events do
    // to the window.
    loop_.DoEvents(this);  // the application may answer meanwhile
    // A second failure does not stop the fill: GetApplicationText still runs, and shows its
    // message if the chunks cannot be counted.
    step([&] { app->CheckTextDatabase(); });
  }
  GetApplicationText(tag);
}

int16_t AttachedDocuments::CreateTextExtractionDocument() {
  auto step = [](auto&& body) { zt::Guard("CreateTextExtractionDocument", body); };
  int16_t tag = 0;
  step([&] { p_.reading->StopReading(); });
  step([&] {
    browserlink::TextWindowSetup setup;
    setup.caption = kExtractedCaption;
    setup.readOnly = false;
    setup.extractedText = true;
    tag = p_.windows->NewTextWindow(setup);
  });
  return tag;
}

// ---------------------------------------------------------------------------
// The app bar.

void AttachedDocuments::SwitchToAppBar() {
  if (!p_.appBar) return;
  auto step = [](auto&& body) { zt::Guard("SwitchToAppBar", body); };
  browserlink::AppBar& bar = *p_.appBar;
  std::string user;
  step([&] { user = p_.frame->UserName(); });
  if (user.empty()) Report("SwitchToAppBar: no user name");
  step([&] { bar.SetUser("AppBar|" + user, kUserKey); });
  const int32_t language = p_.frame->UILanguage();
  const bool english = LangIsEnglish(language);
  step([&] { bar.SetEnglish(english); });
  step([&] {
    const bool web = p_.mainWindow->BrowserAddOnMode();
    // The order is the order of the bar's label members. A label that does not apply keeps its
    // place, so those after it still reach their own member.
    const char* labels[] = {"Read Mode", "Continuous", "Self-Paced", "Word by Word", "Read By",
                            "Word", english ? "Phrase" : "", web ? "" : "Line", "Sentence",
                            "Paragraph", "Heading", "WPM"};
    // Twelve labels go to members 7 to 18: index 0 is member 7, "Read Mode", and index 11 is
    // member 18, "WPM".
    for (int i = 0; i < 12; ++i) bar.SetLabel(7 + i, labels[i]);
  });
  step([&] { bar.SetLanguage(language); });
  step([&] {
    bar.SetReadMode(p_.mainWindow->ReadModeIndex());
    bar.SetReadUnit(p_.mainWindow->ReadUnit());
  });
  step([&] {
    p_.voices->SetAppBarSpeedRange();
    bar.SetSpeed(p_.voices->LanguageSpeed());
  });
  step([&] {
    if (p_.voices->VoiceCommandsAvailable()) bar.EnableVoiceCommands();
  });
}

// ---------------------------------------------------------------------------
// Extract and read.

bool AttachedDocuments::Extracting() const { return extracting_; }

// The first of three steps chained by one-shot timers: this one prepares the window,
// ExtractTakeSelection takes the selection and ExtractFill pastes and reads it. The tag and the
// flag travel between them in members, which is why a second run must wait.
void AttachedDocuments::ExtractAndReadCommand(bool flag) {
  if (extracting_) return;
  auto step = [](auto&& body) { zt::Guard("ExtractAndReadCommand", body); };
  step([&] { p_.reading->StopReading(); });
  step([&] {
    if (p_.extraction) p_.extraction->Begin();
  });
  extractTag_ = 0;
  step([&] {
    // An open extracted-text window is used again. After making a new one the table is asked once
    // more, so the tag stays 0 if no window came of it.
    extractTag_ = ExtractedTextDocumentTag();
    if (extractTag_ == 0) {
      CreateTextExtractionDocument();
      extractTag_ = ExtractedTextDocumentTag();
    }
  });
  extractFlag_ = flag;
  step([&] {
    // Only a true flag is checked against the settings; a false one stays false. If reading them
    // throws, the flag stays true.
    if (extractFlag_ && p_.extraction) extractFlag_ = p_.extraction->ReadSettings(kClipboardReaderKey);
  });
  extracting_ = true;
  extractTimer_ = loop_.StartTimer(kExtractStepMs, false, [this] { ExtractTakeSelection(); },
                                   "ExtractAndReadCommand");
}

void AttachedDocuments::ExtractTakeSelection() {
  // The one-shot timer has fired, so its id is dropped before StopTimers could use it.
  extractTimer_ = 0;
  bool taken = false;
  zt::Guard("ExtractAndReadCommand", [&] {
    // The flag goes by reference, so the control may change extractFlag_ itself.
    taken = p_.extraction && p_.extraction->TakeSelection(extractFlag_);
  });
  if (!taken) {
    extracting_ = false;
    return;
  }
  extractTimer_ = loop_.StartTimer(kExtractStepMs, false, [this] { ExtractFill(); },
                                   "ExtractAndReadCommand");
}

void AttachedDocuments::ExtractFill() {
  extractTimer_ = 0;
  // Cleared before the work, so that no early return or failed step below can block the next
  // command.
  extracting_ = false;
  auto step = [](auto&& body) { zt::Guard("ExtractAndReadCommand", body); };
  bool hasText = false;
  step([&] { hasText = p_.extraction && p_.extraction->HasText(); });
  if (!hasText) return;
  // Copied because extracting_ is already clear: a new command started during these steps would
  // overwrite extractTag_.
  const int16_t tag = extractTag_;
  step([&] {
    p_.windows->PasteClipboard(tag);
    p_.windows->SetCaption(tag, kExtractedCaption);
  });
  step([&] {
    p_.windows->ColourAllText(tag, p_.frame->ColorNumberToRGB(p_.frame->TextColorNumber()),
                              p_.frame->ColorNumberToRGB(p_.frame->BackgroundColorNumber()));
  });
  step([&] { p_.reading->ResetReadingString(true); });
  step([&] { p_.extraction->End(); });
  // Extract and read: the taken text is read aloud at once.
  step([&] {
    if (p_.reading->ReadingAllowed()) p_.reading->StartReading();
  });
}

// ---------------------------------------------------------------------------
// The hidden controls' timers: they run after the current event is done.

void AttachedDocuments::StartAppActivateTimer(int16_t tag) {
  // A new call replaces a pending one, so only the last tag asked for is brought to the front.
  activateTag_ = tag;
  if (activateTimer_ != 0) loop_.StopTimer(activateTimer_);
  activateTimer_ = loop_.StartTimer(1, false, [this] { AppActivateTimer(); }, "AppActivateTimer_Timer");
}

void AttachedDocuments::AppActivateTimer() {
  activateTimer_ = 0;
  // The window may have closed between the request and this event.
  if (activateTag_ <= 0 || !p_.windows->IsOpen(activateTag_)) return;
  if (auto app = p_.windows->AttachedAppObject(activateTag_)) app->ActivateApplication();
}

void AttachedDocuments::StartCloseIntegrationTimer(int16_t tag) {
  closeTag_ = tag;
  if (closeTimer_ != 0) loop_.StopTimer(closeTimer_);
  closeTimer_ = loop_.StartTimer(kCloseIntegrationMs, false, [this] { CloseIntegrationTimer(); },
                                 "TimerCloseIntegrationApp_Timer");
}

void AttachedDocuments::CloseIntegrationTimer() {
  closeTimer_ = 0;
  auto step = [](auto&& body) { zt::Guard("TimerCloseIntegrationApp_Timer", body); };
  step([&] { p_.reading->ResetReading(); });
  // Unloaded before the search below, which would otherwise find this window and keep the
  // integration going.
  if (closeTag_ > 0) step([&] {
      if (p_.windows->IsOpen(closeTag_)) p_.windows->Unload(closeTag_);
    });
  // Any attached application or connected browser window still open keeps the form and the app
  // bar.
  if (ActiveApplicationDocumentTag() > 0) return;
  form_.Unload();
  step([&] {
    if (p_.appBar) p_.appBar->Close();
  });
  step([&] { p_.mainWindow->RestoreWindowStateBeforeReadTheWeb(); });
}
