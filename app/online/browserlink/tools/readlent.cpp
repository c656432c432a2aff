// Zandrel Tessaly - GPL-3.0-or-later
//
// zt-readlent: another program's text read into a document window, its
// selection following the reading, as a user would see it.  A small GTK
// window lends a text on the accessibility bus; the integration control
// attaches to it, the window fills, the app bar docks at the top, and a
// word after word highlight is mirrored into the lending window.  With an
// output path the screen is saved there (ImageMagick's "import").
//
//   outside/atspi/tests/with-desktop.sh env QT_QPA_PLATFORM=xcb
//       build/app/online/browserlink/zt-readlent outside/atspi/tests/lender.py shot.png

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/online/browserlink/appselection.h"
#include "app/online/browserlink/atspiintegration.h"
#include "app/online/browserlink/attacheddocuments.h"
#include "app/online/browserlink/desktopcontrols.h"
#include "app/online/browserlink/frmappintegration.h"
#include "platform/core/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"
#include "platform/shell/child.h"
#include "platform/shell/process.h"

namespace {

// Drives the integration code from end to end with one real text window and small fixed-answer
// classes for the reading, the voices and the main frame. main starts the lending script, ties
// these objects together through one BrowserLinkPorts, and tries to attach by window title while
// the event loop keeps running. Once attached, it has the document made and steps a highlight over
// the first words of the text. The exit status is 0 only when the window was found and a requested
// screenshot succeeded; wrong usage gives 2.
constexpr const char* kTitle = "Lending program";
constexpr const char* kText =
    "Reading support helps students follow a text: each word is shown as it is spoken, "
    "in this window and in the program that lent the text.";

// One document window: a form with a text box.
class ToolWindows final : public browserlink::LinkedWindows {
 public:
  // box_ refers to a control that form_ makes, so form_ has to stay declared before box_: members
  // are initialised in the order of their declaration.
  ToolWindows() : form_("frmChildDoc"), box_(form_.Add<zt::forms::TextBox>("TextBox1", nullptr, true)) {}
  // Call this before a text window is asked for, because NewTextWindow dereferences link_. The
  // ports are taken by value, so pointers filled in afterwards would not reach this object.
  void Ports(browserlink::BrowserLinkPorts p, browserlink::MozLink& link) {
    ports_ = p;
    link_ = &link;
  }
  // There is one window, and its tag is 1. A tag of 0 stands for no open document, and the upper
  // bound follows the same rule.
  int16_t ActiveDocTag() override { return open_ ? 1 : 0; }
  int16_t UpperBound() override { return open_ ? 1 : 0; }
  bool IsOpen(int16_t tag) override { return open_ && tag == 1; }
  int16_t MozillaSocket(int16_t) override { return socket_; }
  void SetMozillaSocket(int16_t, int16_t socket) override { socket_ = socket; }
  int32_t AttachedAppID(int16_t) override { return appId_; }
  std::shared_ptr<browserlink::AttachedApp> AttachedAppObject(int16_t) override { return app_; }
  // The tag is ignored here and in the getters, since the single window has room for one attached
  // program.
  void SetAttachedApp(int16_t, std::shared_ptr<browserlink::AttachedApp> app, int32_t id) override {
    app_ = std::move(app);
    appId_ = id;
  }
  bool IsExtractedTextDocument(int16_t) override { return false; }
  AppSelection* Selection(int16_t) override { return selection_.get(); }
  int16_t NewTextWindow(const browserlink::TextWindowSetup& setup) override {
    form_.SetCaption(setup.caption);
    // Beside the lending window (at 40, 300 pixels), below the app bar.
    form_.Move(8700, 1200);
    form_.Resize(6300, 4800);
    box_.Move(120, 120, 5900, 4000);
    box_.SetLocked(setup.readOnly);
    form_.Show();
    open_ = true;
    // The selection object is made for tag 1, the same tag that is returned. A second call shows
    // the same form again and replaces the earlier selection object.
    selection_ = std::make_unique<AppSelection>(ports_, *link_, 1);
    return 1;
  }
  void SetCaption(int16_t, const std::string& caption) override { form_.SetCaption(caption); }
  void Activate(int16_t) override {}
  void Unload(int16_t) override {
    // The selection object goes first, and from then on Selection returns null. The form is only
    // hidden, so a later NewTextWindow can show it again.
    selection_.reset();
    form_.Hide();
    open_ = false;
  }
  std::string Text(int16_t) override { return box_.Text(); }
  void SetText(int16_t, const std::string& text) override { box_.SetText(text); }
  void ClearText(int16_t) override { box_.SetText(""); }
  void AppendPageText(int16_t, const std::string& text) override { box_.SetText(box_.Text() + text); }
  // start0 counts from 0. Both values are cast to an unsigned type, so a negative one would turn
  // into a huge position.
  void SelectText(int16_t, int32_t start0, int32_t length) override {
    box_.SetSelection(static_cast<std::size_t>(start0), static_cast<std::size_t>(length));
  }
  void PasteClipboard(int16_t) override {}
  void ColourAllText(int16_t, uint32_t, uint32_t) override {}
  zt::forms::TextBox& Box() { return box_; }

 private:
  zt::forms::Form form_;
  zt::forms::TextBox& box_;
  browserlink::BrowserLinkPorts ports_;
  browserlink::MozLink* link_ = nullptr;
  std::unique_ptr<AppSelection> selection_;
  std::shared_ptr<browserlink::AttachedApp> app_;
  int32_t appId_ = 0;
  int16_t socket_ = -1;
  bool open_ = false;
};

// Answers for the reading and the voices in one object, which main enters under both ports.
// Starting and stopping do nothing; the speeds are fixed, with the language speed of 160 inside
// the range 80 to 350.
class ToolReading final : public browserlink::LinkReading, public browserlink::LinkVoices {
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
  int32_t LanguageSpeed() override { return 160; }
  void SetAppBarSpeedRange() override {}
  bool VoiceCommandsAvailable() override { return false; }
};

// Plays both the frame and the main window. The active program's id is the only thing it
// remembers; the other setters and window actions do nothing, so Minimized stays true even after
// ShowNormal.
class ToolFrame final : public browserlink::LinkFrame, public browserlink::LinkMainWindow {
 public:
  bool BrowserAddOnMode() override { return false; }
  void SetBrowserAddOnMode(bool) override {}
  bool ShuttingDown() override { return false; }
  int32_t ActiveAppID() override { return activeAppId_; }
  void SetActiveAppID(int32_t id) override { activeAppId_ = id; }
  std::string ReadModeText() override { return "Continuous"; }
  int32_t ReadModeIndex() override { return 0; }
  std::string ReadByText() override { return "Word"; }
  int32_t ReadUnit() override { return 0; }
  void RunBrowserCommand(const std::string&, int16_t) override {}
  bool Minimized() override { return true; }
  void Minimize() override {}
  void ShowNormal() override {}
  void RestoreWindowStateBeforeReadTheWeb() override {}
  // Prints the message and answers OK at once, so the run never stops to wait for a user.
  int16_t MessageBox(const std::string& text, int16_t, int16_t) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return browserlink::kAnswerOk;
  }
  void WriteLogLine(const std::string&) override {}
  std::string UserName() override { return "Student"; }
  int32_t UILanguage() override { return 9; }
  uint32_t ColorNumberToRGB(int16_t) override { return 0x00FFFFu; }
  bool ReadAltText() override { return false; }
  bool AppBarOn() override { return true; }
  std::string Browser() override { return "IE"; }
  // A name of its own, beside a program that may be running.
  std::string ReaderLink() override { return "ZndlReader-readlent-" + std::to_string(::getpid()); }
  uint16_t ReaderStartPort() override { return 0; }
  int16_t TextColorNumber() override { return 0; }
  int16_t BackgroundColorNumber() override { return 15; }
  int16_t SelectionColorNumber() override { return 14; }
  int16_t ScrollModeCode() override { return 0; }
  std::string FirefoxProfilePath() override { return {}; }
  std::string BrowserPathSetting() override { return {}; }
  std::string ProgramFolder() override { return {}; }
  std::string CommonFilesFolder() override { return {}; }

 private:
  int32_t activeAppId_ = 0;
};

// Lets the loop and the other programs run for ms.
void RunFor(int ms) {
  // Works in steps of 20 ms, so the time is rounded up: 50 gives three rounds (0, 20, 40), about
  // 60 ms. The time spent handling events comes on top.
  for (int waited = 0; waited < ms; waited += 20) {
    zt::forms::Runtime::DoEvents();
    ::poll(nullptr, 0, 20);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zt-readlent <lender.py> [screenshot.png]\n");
    return 2;
  }
  zt::forms::Runtime::Start(argc, argv);
  zt::shell::Child lender;
  // The script gets the title as its first argument and the text as its second. The same title is
  // used below to find the window, so the two uses must stay equal.
  if (!lender.Start({.args = {"/usr/bin/python3", argv[1], kTitle, kText}})) {
    std::fprintf(stderr, "zt-readlent: %s\n", lender.Error().c_str());
    return 1;
  }

  ToolWindows windows;
  ToolReading reading;
  ToolFrame frame;
  AtspiIntegration integration;
  zt::appbar::AppBarWindow bar;
  AppBarControl barPort(bar);
  // The ports hold plain pointers to the locals above. They are all set before the form is built
  // and before windows takes its copy.
  browserlink::BrowserLinkPorts ports;
  ports.windows = &windows;
  ports.reading = &reading;
  ports.voices = &reading;
  ports.mainWindow = &frame;
  ports.frame = &frame;
  ports.integration = &integration;
  ports.appBar = &barPort;
  frmAppIntegration form(ports);
  windows.Ports(ports, form);
  integration.Advise(&form);

  int status = 1;
  std::string why;
  std::shared_ptr<browserlink::AttachedApp> app;
  if (!integration.Available(&why)) {
    std::fprintf(stderr, "zt-readlent: %s\n", why.c_str());
  } else {
    // The lending window needs time to appear, so this tries up to 200 times with about 60 ms
    // between tries, at least 12 seconds in all. The count is tested first and the loop ends as
    // soon as a program is returned.
    for (int i = 0; i < 200 && !(app = integration.AttachToWindow(kTitle)); ++i) RunFor(50);
  }
  if (app) {
    form.Documents().SwitchToAppBar();
    form.Documents().CreateAppIntegrationDocument(app, app->AppID());
    // Word after word, as the reading engine highlights the spoken word.
    const std::string text = windows.Box().Text();
    std::size_t at = 0;
    for (int word = 0; word < 9 && at < text.size(); ++word) {
      // With no further space find returns npos, and min cuts that to the end of the text. For
      // "Reading support" the first word has at 0 and end 7, and the next one starts at 8. After
      // the last word, at lies beyond the size and the loop ends.
      const std::size_t end = std::min(text.find(' ', at), text.size());
      windows.SelectText(1, static_cast<int32_t>(at), static_cast<int32_t>(end - at));
      // BrowserHighlight is given the start counted from 1, while SelectText counts from 0:
      // "Reading" goes out as 1 and 7 here, and as 0 and 7 above.
      windows.Selection(1)->BrowserHighlight(static_cast<int32_t>(at) + 1, static_cast<int32_t>(end - at), 14,
                                             false);
      RunFor(300);
      at = end + 1;
    }
    RunFor(500);
    // Reading the words is success in itself; only a failed screenshot sets this back to 1.
    status = 0;
    if (argc > 2) {
      std::string out = argv[2];
      // A relative name is joined to the current folder, so import gets a full path: "shot.png" in
      // /tmp becomes "/tmp/shot.png". If getcwd fails, the name is passed on as it is.
      if (out.front() != '/') {
        char here[4096];
        if (::getcwd(here, sizeof here)) out = std::string(here) + "/" + out;
      }
      zt::shell::ProcessOptions shot;
      shot.args = {"import", "-window", "root", out};
      shot.timeoutMs = 20000;
      const auto r = zt::shell::RunProcess(shot);
      if (!r.Succeeded()) {
        std::fprintf(stderr, "zt-readlent: no screenshot: %s%s\n", r.error.c_str(), r.output.c_str());
        status = 1;
      }
    }
  } else {
    std::fprintf(stderr, "zt-readlent: the lending window was not found\n");
  }
  // Reached from each outcome after the script has started, including a missing accessibility bus
  // and a failed screenshot, so the script is told to end in those cases too.
  lender.Terminate();
  return status;
}
