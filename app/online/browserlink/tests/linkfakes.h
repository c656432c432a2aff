// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_TESTS_LINKFAKES_H
#define APP_ONLINE_BROWSERLINK_TESTS_LINKFAKES_H

// Fakes of the browser link's neighbours.  What matters to the tests goes
// into one event log, in order: "text 1 [hello]", "select 1 6,5",
// "read", "menu mnuGetDefinition 1", "activate 2", "unload 1", ...

#include <unistd.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/online/browserlink/appselection.h"
#include "app/online/browserlink/browserlinkports.h"
#include "platform/core/errors.h"

namespace browserlink::testing {

using Log = std::vector<std::string>;

// Entries before from are left out, and a from at or past the end gives an empty string. The
// separator goes in only once out holds something: "read" and "unload 1" give "read | unload 1".
inline std::string Joined(const Log& log, std::size_t from = 0) {
  std::string out;
  for (std::size_t i = from; i < log.size(); ++i) out += (out.empty() ? "" : " | ") + log[i];
  return out;
}

// The log is held by reference and must outlive the app. A test sets chunks and the failure
// switches directly, before or between the calls of the code under test.
class FakeApp final : public AttachedApp {
 public:
  FakeApp(Log& log, int32_t id, std::string name) : log_(log), id_(id), name_(std::move(name)) {}
  int32_t AppID() override { return id_; }
  std::string AppName() override { return name_; }
  // Fails as many times as checkFailures says and then succeeds: with 2, the first and second
  // calls raise 3077 and the third returns. The count drops before the error is raised, so a retry
  // sees one fewer.
  void CheckTextDatabase() override {
    if (checkFailures > 0) {
      --checkFailures;
      zt::Raise(3077, "the text is not ready");
    }
  }
  // The only method that looks at gone; the others go on answering after it is set.
  int16_t NumTextChunks() override {
    if (gone) zt::Raise(440, "The application no longer exists");
    return static_cast<int16_t>(chunks.size());
  }
  // Chunks are numbered from 1, so index 1 reads chunks[0]. Index 0 or one past the last makes
  // at() throw std::out_of_range, which is not the error 440 that a chunk of just "!" raises.
  std::string GetTextChunk(int16_t index) override {
    const std::string& c = chunks.at(static_cast<std::size_t>(index - 1));
    if (c == "!") zt::Raise(440, "the chunk cannot be read");
    return c;
  }
  void ActivateApplication() override { log_.push_back("app activate " + std::to_string(id_)); }
  void HighlightText(int32_t start, int32_t length, uint32_t colour) override {
    log_.push_back("app highlight " + std::to_string(start) + "," + std::to_string(length) + " " +
                   std::to_string(colour));
  }
  void UnhighlightText(int32_t start, int32_t length) override {
    log_.push_back("app unhighlight " + std::to_string(start) + "," + std::to_string(length));
  }
  void ScrollWindow(int32_t start, int32_t length, int16_t mode) override {
    // Raised before the log line is written, so a failed scroll leaves no entry.
    if (scrollFails) zt::Raise(440, "gone");
    log_.push_back("app scroll " + std::to_string(start) + "," + std::to_string(length) + " " +
                   std::to_string(mode));
  }
  void ReloadTextDatabase() override { log_.push_back("app reload"); }
  void DisconnectApplication() override {}

  std::vector<std::string> chunks;
  int checkFailures = 0;
  bool scrollFails = false, gone = false;

 private:
  Log& log_;
  int32_t id_;
  std::string name_;
};

// A window's tag is its place in the windows vector counted from 1. Unload marks a window closed
// but keeps its entry, so tags stay stable and are not used again. A closed window's caption and
// text can still be looked at through W.
class FakeWindows final : public LinkedWindows {
 public:
  struct Window {
    bool open = true;
    std::string caption;
    bool readOnly = true, extracted = false;
    // -1 means no connection. Unload says goodbye and closes only for a socket above 0.
    int16_t socket = -1;
    int32_t appId = 0;
    std::shared_ptr<AttachedApp> app;
    std::string text;
    int32_t selStart = 0, selLength = 0;
    // Null when the window was made without a link, and again after Unload.
    std::unique_ptr<AppSelection> selection;
  };

  explicit FakeWindows(Log& log) : log_(log) {}

  // The ports the windows' selection mirrors are made with, and the form
  // a closing window says goodbye through (frmChildDoc's unload).
  BrowserLinkPorts ports;
  // Has to be set before NewTextWindow for the window to get a selection mirror. While it is null,
  // Unload sends no goodbye either.
  MozLink* link = nullptr;
  // Optional: while it is empty, Unload only forgets the socket number.
  std::function<void(int16_t)> closeSocket;
  zt::EventLoop* loop = nullptr;
  // Separate from FakeFrame's field of the same name; setting one leaves the other as it was. This
  // one only changes the second goodbye text in Unload.
  bool shuttingDown = false;
  bool tableBroken = false;

  int16_t ActiveDocTag() override { return active; }
  // Closed windows are counted too, so a walk from 1 to this bound has to ask IsOpen for each tag.
  int16_t UpperBound() override {
    if (tableBroken) zt::Raise(9, "the table cannot be read");
    return static_cast<int16_t>(windows.size());
  }
  bool IsOpen(int16_t tag) override { return W(tag) && W(tag)->open; }
  // An unknown tag gives 0, while a window that exists without a connection gives -1. Neither
  // counts as a socket in Unload.
  int16_t MozillaSocket(int16_t tag) override { return W(tag) ? W(tag)->socket : 0; }
  void SetMozillaSocket(int16_t tag, int16_t socket) override { W(tag)->socket = socket; }
  int32_t AttachedAppID(int16_t tag) override { return W(tag) ? W(tag)->appId : 0; }
  std::shared_ptr<AttachedApp> AttachedAppObject(int16_t tag) override {
    return W(tag) ? W(tag)->app : nullptr;
  }
  // The window shares ownership of the app. Passing a null app with id 0 detaches it, and that is
  // logged as "attach 1 0" for window 1.
  void SetAttachedApp(int16_t tag, std::shared_ptr<AttachedApp> app, int32_t appId) override {
    W(tag)->app = std::move(app);
    W(tag)->appId = appId;
    log_.push_back("attach " + std::to_string(tag) + " " + std::to_string(appId));
  }
  bool IsExtractedTextDocument(int16_t tag) override { return W(tag) && W(tag)->extracted; }
  AppSelection* Selection(int16_t tag) override { return W(tag) ? W(tag)->selection.get() : nullptr; }

  int16_t NewTextWindow(const TextWindowSetup& setup) override {
    auto w = std::make_unique<Window>();
    w->caption = setup.caption;
    w->readOnly = setup.readOnly;
    w->extracted = setup.extractedText;
    // The window goes into the vector before its tag is worked out, so the new size is the tag:
    // the first window gets 1. The selection mirror needs that tag and is therefore made last.
    windows.push_back(std::move(w));
    const int16_t tag = static_cast<int16_t>(windows.size());
    if (link) windows.back()->selection = std::make_unique<AppSelection>(ports, *link, tag, loop);
    // A new window takes the front without an "activate" entry; the "open" entry stands for both.
    active = tag;
    log_.push_back("open " + std::to_string(tag) + " " + setup.caption);
    return tag;
  }
  void SetCaption(int16_t tag, const std::string& caption) override { W(tag)->caption = caption; }
  void Activate(int16_t tag) override {
    active = tag;
    log_.push_back("activate " + std::to_string(tag));
  }
  // The order matters: the selection is reset and the goodbye sent while the window still has its
  // socket, then the socket is closed, and only then are the fields cleared. An unknown or already
  // closed tag returns at once, so a second unload adds no entry.
  void Unload(int16_t tag) override {
    Window* w = W(tag);
    if (!w || !w->open) return;
    log_.push_back("unload " + std::to_string(tag));
    if (w->selection) w->selection->ResetAppSelection();
    // Two messages go out each time. The first is "W ;" in either case, and the second becomes "W
    // ;X" when shuttingDown is set.
    if (w->socket > 0 && link) {
      link->mozSendData(w->socket, "W ;");
      link->mozSendData(w->socket, shuttingDown ? "W ;X" : "W ;");
    }
    // Called before the field is set to -1, since the callback needs the number.
    if (w->socket > 0 && closeSocket) closeSocket(w->socket);
    w->socket = -1;
    w->open = false;
    w->selection.reset();
    // Closing the window in front brings the open window with the lowest tag forward: with 1
    // closed and 2 and 3 open, unloading 3 makes 2 active. If none is open, active stays 0. No
    // "activate" entry is written for this.
    if (active == tag) active = 0;
    for (int16_t t = 1; t <= static_cast<int16_t>(windows.size()) && active == 0; ++t)
      if (windows[static_cast<std::size_t>(t - 1)]->open) active = t;
  }

  std::string Text(int16_t tag) override { return W(tag)->text; }
  // Setting an empty text changes the window but is not logged, unlike ClearText, which leaves a
  // "clear" entry.
  void SetText(int16_t tag, const std::string& text) override {
    W(tag)->text = text;
    if (!text.empty()) log_.push_back("set " + std::to_string(tag) + " [" + text + "]");
  }
  void ClearText(int16_t tag) override {
    W(tag)->text.clear();
    log_.push_back("clear " + std::to_string(tag));
  }
  // The log gets only the new piece, while the window keeps the whole text. A test can so check
  // both how the text arrived and what it added up to.
  void AppendPageText(int16_t tag, const std::string& text) override {
    W(tag)->text += text;
    log_.push_back("text " + std::to_string(tag) + " [" + text + "]");
  }
  // start0 counts from 0. The range is recorded as given and not checked against the text's
  // length.
  void SelectText(int16_t tag, int32_t start0, int32_t length) override {
    W(tag)->selStart = start0;
    W(tag)->selLength = length;
    log_.push_back("select " + std::to_string(tag) + " " + std::to_string(start0) + "," +
                   std::to_string(length));
  }
  // Replaces the window's whole text instead of inserting, and makes the window writable.
  void PasteClipboard(int16_t tag) override {
    W(tag)->text = clipboard;
    W(tag)->readOnly = false;
    log_.push_back("paste " + std::to_string(tag) + " [" + clipboard + "]");
  }
  void ColourAllText(int16_t tag, uint32_t text, uint32_t back) override {
    log_.push_back("colour " + std::to_string(tag) + " " + std::to_string(text) + " on " +
                   std::to_string(back));
  }

  // Gives null for 0, negative tags and tags past the last window, which the query methods turn
  // into false, 0 or null. The methods that change a window use the result directly and so need a
  // tag that NewTextWindow has returned.
  Window* W(int16_t tag) {
    return tag >= 1 && tag <= static_cast<int16_t>(windows.size())
               ? windows[static_cast<std::size_t>(tag - 1)].get()
               : nullptr;
  }

  // Each window is held by pointer, so a Window* from W stays good when a later NewTextWindow
  // makes the vector grow.
  std::vector<std::unique_ptr<Window>> windows;
  // The tag of the window in front, or 0 for none.
  int16_t active = 0;
  std::string clipboard;

 private:
  Log& log_;
};

// Reading and voices that do nothing and allow everything, for the fakes
// below.
class NullLinkReading : public LinkReading, public LinkVoices {
 public:
  void StopReading() override {}
  void StartReading() override {}
  void ResetReading() override {}
  void ResetReadingString(bool) override {}
  bool ReadingAllowed() override { return true; }
  int32_t ActiveVoiceMinSpeed() override { return 80; }
  int32_t ActiveVoiceMaxSpeed() override { return 350; }
  void SetSpeedOnToolbar(int32_t) override {}
  void ChangeSpeedInternational(int32_t) override {}
  int32_t LanguageSpeed() override { return 180; }
  void SetAppBarSpeedRange() override {}
  bool VoiceCommandsAvailable() override { return false; }
};

// Stops and resets are only counted, and a stored speed is only kept, so none of them shows up
// between the entries of the event log. Starting to read and moving the toolbar speed are logged.
class FakeReading final : public NullLinkReading {
 public:
  explicit FakeReading(Log& log) : log_(log) {}
  void StopReading() override { ++stops; }
  void StartReading() override { log_.push_back("read"); }
  void ResetReading() override { ++resets; }
  void ResetReadingString(bool) override {}
  bool ReadingAllowed() override { return allowed; }
  int32_t ActiveVoiceMinSpeed() override { return 80; }
  int32_t ActiveVoiceMaxSpeed() override { return 350; }
  void SetSpeedOnToolbar(int32_t wpm) override { log_.push_back("toolbar speed " + std::to_string(wpm)); }
  void ChangeSpeedInternational(int32_t wpm) override { storedSpeed = wpm; }
  int32_t LanguageSpeed() override { return 180; }
  void SetAppBarSpeedRange() override {}

  bool allowed = true;
  int stops = 0, resets = 0;
  int32_t storedSpeed = 0;

 private:
  Log& log_;
};

// One object plays both the frame and the main window, and Fakes::Ports hands it out for both. A
// flag changed through one port is therefore seen through the other.
class FakeFrame final : public LinkFrame, public LinkMainWindow {
 public:
  explicit FakeFrame(Log& log) : log_(log) {}
  bool BrowserAddOnMode() override { return mozillaMode; }
  void SetBrowserAddOnMode(bool on) override { mozillaMode = on; }
  bool ShuttingDown() override { return shuttingDown; }
  int32_t ActiveAppID() override { return activeAppId; }
  void SetActiveAppID(int32_t id) override { activeAppId = id; }
  std::string ReadModeText() override { return readMode; }
  int32_t ReadModeIndex() override { return 0; }
  std::string ReadByText() override { return readBy; }
  int32_t ReadUnit() override { return 4; }
  void RunBrowserCommand(const std::string& id, int16_t tag) override {
    log_.push_back("menu " + id + " " + std::to_string(tag));
  }
  bool Minimized() override { return minimized; }
  void Minimize() override { minimized = true; }
  void ShowNormal() override { minimized = false; }
  void RestoreWindowStateBeforeReadTheWeb() override { log_.push_back("main window restored"); }
  // The box is logged before it is answered, as "box [text] buttons/icon". Answers are taken from
  // the front of the queue, and once it is empty each box gets kAnswerOk: with one kAnswerNo
  // queued, the first box gets No and the second OK.
  int16_t MessageBox(const std::string& text, int16_t buttons, int16_t icon) override {
    log_.push_back("box [" + text + "] " + std::to_string(buttons) + "/" + std::to_string(icon));
    if (answers.empty()) return kAnswerOk;
    const int16_t a = answers.front();
    answers.pop_front();
    return a;
  }
  // These lines go into logLines and not into the event log.
  void WriteLogLine(const std::string& text) override { logLines.push_back(text); }
  std::string UserName() override { return "ann"; }
  int32_t UILanguage() override { return language; }
  // Colours are 0x00BBGGRR, so 12 is red, 10 green and 15 white; any other number is black. With
  // the colour numbers returned further down, text is black on white and the selection is red.
  uint32_t ColorNumberToRGB(int16_t n) override {
    return n == 12 ? 0x0000FFu : n == 10 ? 0x00FF00u : n == 15 ? 0xFFFFFFu : 0u;
  }
  bool ReadAltText() override { return readAltText; }
  bool AppBarOn() override { return appBarOn; }
  std::string Browser() override { return browser; }
  std::string ReaderLink() override { return link; }
  uint16_t ReaderStartPort() override { return startPort; }
  int16_t TextColorNumber() override { return 0; }
  int16_t BackgroundColorNumber() override { return 15; }
  int16_t SelectionColorNumber() override { return 12; }
  int16_t ScrollModeCode() override { return 2; }
  std::string FirefoxProfilePath() override { return profilePath; }
  std::string BrowserPathSetting() override { return browserPath; }
  std::string ProgramFolder() override { return programFolder; }
  std::string CommonFilesFolder() override { return commonFiles; }

  // minimized follows Minimize and ShowNormal, and mozillaMode follows SetBrowserAddOnMode; a test
  // may also set them beforehand.
  bool mozillaMode = false, shuttingDown = false, minimized = false;
  bool readAltText = false, appBarOn = false;
  int32_t activeAppId = 0, language = 9;
  std::string readMode = "Continuous", readBy = "Sentence", browser;
  // A name of this process alone, so that test programs run side by side.
  std::string link = "ZndlReader-test-" + std::to_string(::getpid());
  uint16_t startPort = 0;
  std::string profilePath, browserPath, programFolder, commonFiles;
  // Answers not used by one step of a test stay queued for the next, unless the test assigns a new
  // list.
  std::deque<int16_t> answers;
  std::vector<std::string> logLines;

 private:
  Log& log_;
};

// Calls are kept in their own list, each starting with a number, so that they can be compared
// apart from the event log. Close is the exception and goes into the log, where its order among
// the other events shows.
class FakeAppBar final : public AppBar {
 public:
  explicit FakeAppBar(Log& log) : log_(log) {}
  void SetUser(const std::string& text, const std::string& key) override { calls.push_back("1 " + text + " " + key); }
  void SetReadMode(int32_t i) override { calls.push_back("3 " + std::to_string(i)); }
  void SetReadUnit(int32_t u) override { calls.push_back("4 " + std::to_string(u)); }
  void SetSpeed(int32_t wpm) override { calls.push_back("5 " + std::to_string(wpm)); }
  void Close() override { log_.push_back("app bar closed"); }
  // The caller's member number leads the entry, where the other methods write a fixed one.
  void SetLabel(int32_t member, const std::string& text) override {
    calls.push_back(std::to_string(member) + " " + text);
  }
  void SetEnglish(bool english) override { calls.push_back(std::string("19 ") + (english ? "1" : "0")); }
  void SetLanguage(int32_t id) override { calls.push_back("20 " + std::to_string(id)); }
  void EnableVoiceCommands() override { calls.push_back("22"); }
  std::vector<std::string> calls;

 private:
  Log& log_;
};

// The three switches are independent of each other and of Begin and End: a test can have
// TakeSelection succeed and HasText still say no.
class FakeExtraction final : public ClipboardExtraction {
 public:
  explicit FakeExtraction(Log& log) : log_(log) {}
  void Begin() override { log_.push_back("extract begin"); }
  bool ReadSettings(const std::string& key) override {
    log_.push_back("extract settings " + key);
    return settingsFlag;
  }
  // The flag is logged with the value it comes in with and is left unchanged.
  bool TakeSelection(bool& flag) override {
    log_.push_back(std::string("extract take ") + (flag ? "1" : "0"));
    return takes;
  }
  bool HasText() override { return hasText; }
  void End() override { log_.push_back("extract end"); }
  bool settingsFlag = false, takes = true, hasText = true;

 private:
  Log& log_;
};

class FakeStarter final : public ProgramStarter {
 public:
  explicit FakeStarter(Log& log) : log_(log) {}
  bool Start(const std::vector<std::string>& args) override {
    std::string line = "start";
    for (const auto& a : args) line += " [" + a + "]";
    log_.push_back(line);
    return starts;
  }
  bool starts = true;

 private:
  Log& log_;
};

// Has no event log: a test looks at kinds and language instead.
class FakeIntegration final : public IntegrationControl {
 public:
  // The reason is written only when the answer is no and the caller passed a string; otherwise the
  // caller's string is left alone.
  bool Available(std::string* reason) override {
    if (!available && reason) *reason = "no accessibility bus";
    return available;
  }
  std::shared_ptr<AttachedApp> AttachToApp(const std::string&, int16_t kind) override {
    // Noted before the check for a running browser, so a failed attempt is in kinds as well.
    kinds.push_back(kind);
    if (browserRunning) zt::Raise(105, "the browser runs");
    // The same object is returned on each call. Left null, it stands for a program in which no
    // text was found.
    return next;
  }
  void SetLanguage(int32_t id) override { language = id; }
  bool available = true, browserRunning = false;
  std::shared_ptr<AttachedApp> next;
  std::vector<int16_t> kinds;
  int32_t language = 0;
};

// Every fake, wired.
struct Fakes {
  // Has to stay the first member: the fakes below take a reference to it when they are built, and
  // members are built in the order they are declared and destroyed in reverse.
  Log log;
  FakeWindows windows{log};
  FakeReading reading{log};
  FakeFrame frame{log};
  FakeAppBar appBar{log};
  FakeExtraction extraction{log};
  FakeStarter starter{log};
  FakeIntegration integration;

  // The ports are plain pointers into this object, which must outlive whatever uses them and must
  // not be moved. FakeWindows has its own ports and link fields, which are not filled here; a test
  // that wants selection mirrors sets them itself.
  BrowserLinkPorts Ports() {
    BrowserLinkPorts p;
    p.windows = &windows;
    p.reading = &reading;
    p.voices = &reading;
    p.mainWindow = &frame;
    p.frame = &frame;
    p.integration = &integration;
    p.appBar = &appBar;
    p.extraction = &extraction;
    p.starter = &starter;
    return p;
  }
};

}  // namespace browserlink::testing

#endif  // APP_ONLINE_BROWSERLINK_TESTS_LINKFAKES_H
