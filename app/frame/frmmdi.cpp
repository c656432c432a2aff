// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/frmmdi.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "app/core/usagelog.h"
#include "app/frame/commandbarevents.h"
#include "app/core/help.h"
#include "app/core/language.h"
#include "app/core/programstate.h"
#include "app/core/usersettings.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/docwindowports.h"
#include "app/documents/formats/formatsface.h"
#include "app/highlights/highlightsface.h"
#include "app/wordref/wordrefface.h"
#include "app/frame/combobars.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/findbar.h"
#include "app/frame/framebars.h"
#include "app/frame/framecommands.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frameports.h"
#include "platform/core/convert.h"
#include "app/frame/handoverpoll.h"
#include "app/frame/webload.h"
#include "app/frame/hostforms.h"
#include "app/frame/keylayer.h"
#include "app/frame/navigatorpane.h"
#include "app/modes/featurelocks.h"
#include "app/pageview/pageviewface.h"
#include "app/prediction/predictionface.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/readmenus.h"
#include "app/reading/voices/voicesface.h"
#include "app/spelling/spellingface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/toolbars/layoutplan.h"
#include "app/toolbars/toolbarsface.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"
#include "platform/shell/office.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/timer.h"
#include "platform/forms/toolbar.h"

namespace mainframe {
namespace {

using zt::forms::Dock;
using zt::forms::Frame;
using zt::forms::WindowState;

// These sizes are in twips, the unit of Move and of the screen sizes used below; at 15 twips to
// the pixel a height of 495 is 33 pixels.
constexpr int32_t kSeparatorHeight = 25;
// Serves both as the width of the toggles and as the left edge of the bars beside them.
// FrameResize takes it off the frame's width, so the three uses must stay on this one constant.
constexpr int32_t kToggleWidth = 120;
constexpr int32_t kFindBarHeight = 495;
constexpr int32_t kStatusBarHeight = 375;
constexpr int32_t kThumbHolderWidth = 2040;

std::string ViewKey() { return varModule::SettingsKey("View"); }

// The form makes and keeps the control; the reference returned is only a way to reach it. A null
// container puts the holder on the form itself, otherwise it sits inside the given frame.
Frame& MakeHolder(zt::forms::Form& form, const char* name, Frame* container) {
  Frame& f = form.Add<Frame>(name, container);
  f.SetBorderStyle(0);
  return f;
}

}  // namespace


// Reads the names SavePlacement writes. A missing number comes back as 0 and a missing flag as
// false, and PositionWindow takes a width or height of 0 as a sign that no rectangle was saved.
WindowPlacement LoadPlacement(PrefFileModule::PrefFiles& prefs) {
  WindowPlacement p;
  const std::string key = ViewKey();
  auto number = [&](const char* name) {
    const std::string t = prefs.GetFromPrefFile(key, name, "0");
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    // The whole text has to be a number: "-150" gives -150, while "12px" gives 0 and not 12,
    // because strtol stops at the p and *end is then not the terminator.
    return end && *end == '\0' ? static_cast<int32_t>(v) : 0;
  };
  p.top = number("MainWindowTop");
  p.left = number("MainWindowLeft");
  p.height = number("MainWindowHeight");
  p.width = number("MainWindowWidth");
  p.maximized = prefs.GetBoolFromPrefFile(key, "MainWindowMaximized", false);
  p.minimized = prefs.GetBoolFromPrefFile(key, "MainWindowMinimized", false);
  return p;
}

// The bars' View settings, read and written by the frame's own layout.
struct BarFlag {
  const char* name;
  // A pointer to member lets one loop read and write any flag of the shared Bars object, so a flag
  // added to kBarFlags is loaded and saved without further code.
  bool mainframe::BarState::*flag;
  // Taken when the preferences lack the name: the first button bar and the first combo bar show,
  // the second ones do not.
  bool byDefault;
};
constexpr BarFlag kBarFlags[] = {
    {"ButtonBarOneVisible", &mainframe::BarState::buttonBarOneVisible, true},
    {"ButtonBarTwoVisible", &mainframe::BarState::buttonBarTwoVisible, false},
    {"ComboBarOneVisible", &mainframe::BarState::comboBarOneVisible, true},
    {"ComboBarTwoVisible", &mainframe::BarState::comboBarTwoVisible, false},
};
// Has no default of its own, unlike BarFlag: LoadBarState takes 0 for a size that was never saved.
struct BarSize {
  const char* name;
  int16_t mainframe::BarState::*size;
};
constexpr BarSize kBarSizes[] = {
    {"ButtonBarOneButtonSize", &mainframe::BarState::buttonBarOneButtonSize},
    {"ButtonBarTwoButtonSize", &mainframe::BarState::buttonBarTwoButtonSize},
};

// Fills the shared Bars for a frame without the toolbars subsystem. It has to run before the first
// ApplyToolbarLayout, which in such a frame writes Bars back and would put unread values over the
// saved ones.
static void LoadBarState(PrefFileModule::PrefFiles& prefs) {
  const std::string key = ViewKey();
  for (const BarFlag& f : kBarFlags)
    Bars.*f.flag = prefs.GetBoolFromPrefFile(key, f.name, f.byDefault);
  for (const BarSize& b : kBarSizes) Bars.*b.size = prefs.GetIntFromPrefFile(key, b.name, 0);
}

// Writes under the same key and names that LoadBarState reads, the flags as the words True and
// False. Both loops run over the same tables, so the two cannot drift apart.
static void SaveBarState(PrefFileModule::PrefFiles& prefs) {
  const std::string key = ViewKey();
  for (const BarFlag& f : kBarFlags)
    prefs.SaveToPrefFile(key, f.name, Bars.*f.flag ? "True" : "False");
  for (const BarSize& b : kBarSizes)
    prefs.SaveToPrefFile(key, b.name, std::to_string(Bars.*b.size));
}

void SavePlacement(PrefFileModule::PrefFiles& prefs, const WindowPlacement& p,
                   bool withRectangle) {
  const std::string key = ViewKey();
  // A caller without a rectangle leaves the four saved numbers as they were. So a window closed
  // while maximised keeps its last normal size in the preferences, for the day it is saved as not
  // maximised.
  if (withRectangle) {
    prefs.SaveToPrefFile(key, "MainWindowTop", std::to_string(p.top));
    prefs.SaveToPrefFile(key, "MainWindowLeft", std::to_string(p.left));
    prefs.SaveToPrefFile(key, "MainWindowHeight", std::to_string(p.height));
    prefs.SaveToPrefFile(key, "MainWindowWidth", std::to_string(p.width));
  }
  prefs.SaveToPrefFile(key, "MainWindowMaximized", p.maximized ? "True" : "False");
  prefs.SaveToPrefFile(key, "MainWindowMinimized", p.minimized ? "True" : "False");
}

// What the hidden host form hands the frame.  The floating windows stay
// over the program only: another program in front has them out of its
// way; each acts only while its window is on.
class FrameHost final : public app::HostPorts {
 public:
  FrameHost(FramePorts& n, CommandDispatcher& dispatcher) : n_(n), dispatcher_(dispatcher) {}
  void ShowFloatingWindows() override {
    // The host and prediction ports may each be absent; the magnifier and the prediction window
    // are therefore tested apart, and one works without the other.
    if (n_.host) n_.host->magnifier.ShowMagnifier();
    if (n_.prediction) n_.prediction->ShowWindowWhileOn();
  }
  void HideFloatingWindows() override {
    if (n_.host) n_.host->magnifier.HideMagnifier();
    if (n_.prediction) n_.prediction->HideWindowWhileOn();
  }
  void SpeakHint(const std::string& text) override {
    n_.speech.SpeakButtonName(dispatcher_.SpeakKeyName(text));
  }

 private:
  FramePorts& n_;
  CommandDispatcher& dispatcher_;
};

struct frmMDI::Impl {
  // Members are initialised in the order they are declared: dispatcher before host, which keeps a
  // reference to it, and self before bars, which is built from it. Moving self below bars would
  // hand bars an unset pointer.
  Impl(FramePorts& n, frmMDI& frame, FrameRun& r)
      : neighbours(n), run(r), dispatcher(n, frame), host(n, dispatcher), self(&frame), bars(self) {}
  FramePorts& neighbours;
  FrameRun& run;
  CommandDispatcher dispatcher;
  FrameHost host;
  std::string cataloguePath;
  std::string iconFolder;
  std::unique_ptr<FrameCommandBar> commandBar;
  // Declared before invisible, which holds a plain pointer to it. Members are destroyed in
  // reverse, so the hidden form goes first even without the explicit resets in the destructor.
  std::unique_ptr<frmStartUpControls> startUp;
  std::unique_ptr<frmInvisibleControls> invisible;
  // The keyboard layer of the key capture control, with the start-up
  // controls; none without a control.
  std::unique_ptr<KeyLayer> keys;
  std::unique_ptr<NavigatorPane> navigator;
  std::unique_ptr<FindBar> findBar;
  // Not owned: AttachComboBars sets it, and it is null until then, so users of Combos() test it
  // each time.
  ComboBars* combos = nullptr;
  frmMDI* self;
  // The bars of a frame that has no toolbars subsystem.
  FrameBars bars;
  // Set by the first OnUnload, so that the shutdown steps run once.
  bool unloaded = false;
};

// Members are initialised in the order the class declares them, whatever the order written here. A
// holder must therefore be declared ahead of the bars, toggles and separators that name it as
// their container, or they would be given a reference that is not yet bound.
frmMDI::frmMDI(FramePorts& neighbours, FrameRun& run, std::string cataloguePath, std::string iconFolder)
    : MdiForm("frmMDI"),
      pctToolbars(MakeHolder(*this, "pctToolbars", nullptr)),
      pctTB0Large(MakeHolder(*this, "pctTB0Large", &pctToolbars)),
      pctTB0Small(MakeHolder(*this, "pctTB0Small", &pctToolbars)),
      pctTB1Large(MakeHolder(*this, "pctTB1Large", &pctToolbars)),
      pctTB1Small(MakeHolder(*this, "pctTB1Small", &pctToolbars)),
      pctTB2(MakeHolder(*this, "pctTB2", &pctToolbars)),
      pctTB3(MakeHolder(*this, "pctTB3", &pctToolbars)),
      fraHideTB2(MakeHolder(*this, "fraHideTB2", &pctTB2)),
      fraHideTB3(MakeHolder(*this, "fraHideTB3", &pctTB3)),
      fraTBSep{&MakeHolder(*this, "fraTBSep1", &pctToolbars), &MakeHolder(*this, "fraTBSep2", &pctToolbars),
               &MakeHolder(*this, "fraTBSep3", &pctToolbars), &MakeHolder(*this, "fraTBSep4", &pctToolbars)},
      toggles{&Add<zt::forms::PictureBox>("pctTB0LargeToggle", &pctTB0Large),
              &Add<zt::forms::PictureBox>("pctTB0SmallToggle", &pctTB0Small),
              &Add<zt::forms::PictureBox>("pctTB1LargeToggle", &pctTB1Large),
              &Add<zt::forms::PictureBox>("pctTB1SmallToggle", &pctTB1Small),
              &Add<zt::forms::PictureBox>("pctTB2Toggle", &pctTB2),
              &Add<zt::forms::PictureBox>("pctTB3Toggle", &pctTB3)},
      tlbTB0Large(Add<zt::forms::ToolBar>("tlbTB0Large", &pctTB0Large)),
      tlbTB0Small(Add<zt::forms::ToolBar>("tlbTB0Small", &pctTB0Small)),
      tlbTB1Large(Add<zt::forms::ToolBar>("tlbTB1Large", &pctTB1Large)),
      tlbTB1Small(Add<zt::forms::ToolBar>("tlbTB1Small", &pctTB1Small)),
      pctFind(MakeHolder(*this, "pctFind", nullptr)),
      sbrStatusBar(Add<zt::forms::StatusBar>("sbrStatusBar")),
      pctThumbHolder(MakeHolder(*this, "pctThumbHolder", nullptr)),
      fileTimer(Add<zt::forms::Timer>("fileTimer")),
      tmrShutdown(Add<zt::forms::Timer>("tmrShutdown")),
      tmrScanEnd(Add<zt::forms::Timer>("tmrScanEnd")),
      d_(std::make_unique<Impl>(neighbours, *this, run)) {
  d_->cataloguePath = std::move(cataloguePath);
  d_->iconFolder = std::move(iconFolder);
  // An empty catalogue path or icon folder falls back to the program's data folder, so app::Paths
  // has to be filled before a frame is made without them.
  if (d_->cataloguePath.empty()) {
    d_->cataloguePath = app::Paths.ProgramDataFolder + "/commandbars/catalogue.tsv";
  }
  if (d_->iconFolder.empty()) d_->iconFolder = app::Paths.ProgramDataFolder + "/icons";
  // The program's own icon beside the toolbar icons, for the frame, the
  // document windows and the dialogs (no toolkit logo).
  zt::forms::Runtime::SetApplicationIcon(
      std::filesystem::path(d_->iconFolder).parent_path().append("desktop/zandrel-tessaly.svg").string());

  SetCaption(app::AppProductName);
  DockControl(*this, pctToolbars, Dock::Top, 0);
  DockControl(*this, pctFind, Dock::Bottom, kFindBarHeight);
  DockControl(*this, sbrStatusBar, Dock::Bottom, kStatusBarHeight);
  DockControl(*this, pctThumbHolder, Dock::Right, kThumbHolderWidth);
  pctFind.SetVisible(false);
  // While hidden, the holder counts as width 0 in Sizes(), which leaves the whole client width to
  // the documents.
  pctThumbHolder.SetVisible(false);
  d_->navigator = std::make_unique<NavigatorPane>(*this, pctThumbHolder, neighbours);
  d_->findBar = std::make_unique<FindBar>(*this);
  // The keys given here are the ones used later: "status" by SetStatusText and FrameResize, "asr"
  // by ShowVoiceCommandPanel. That call below has to follow AddPanel for this reason.
  sbrStatusBar.AddPanel("status", zt::forms::PanelAutoSize::Spring);
  sbrStatusBar.AddPanel("page", zt::forms::PanelAutoSize::Contents);
  sbrStatusBar.AddPanel("asr", zt::forms::PanelAutoSize::Contents);
  ShowVoiceCommandPanel(asrModule::VoiceCommandsAvailable());
  for (Frame* sep : fraTBSep) sep->SetBorderStyle(1);
  // The heights are settled here, the widths start at 0: FrameResize gives each strip the frame's
  // width and each toolbar what is left beside its toggle.
  pctTB0Large.Move(0, 0, 0, 780);
  pctTB0Small.Move(0, 0, 0, 330);
  pctTB1Large.Move(0, 0, 0, 780);
  pctTB1Small.Move(0, 0, 0, 330);
  pctTB2.Move(0, 0, 0, 1215);
  pctTB3.Move(0, 0, 0, 1215);
  // The toolbars start right of their holder's toggle.
  tlbTB0Large.Move(kToggleWidth, 0, 0, 780);
  tlbTB0Small.Move(kToggleWidth, 0, 0, 330);
  tlbTB1Large.Move(kToggleWidth, 0, 0, 780);
  tlbTB1Small.Move(kToggleWidth, 0, 0, 330);
  fraHideTB2.Move(kToggleWidth, 0, 0, 1215);
  fraHideTB3.Move(kToggleWidth, 0, 0, 1215);
  tlbTB0Large.SetIconSize(24);
  tlbTB1Large.SetIconSize(24);
  tlbTB0Small.SetIconSize(16);
  tlbTB1Small.SetIconSize(16);
  tlbTB0Small.SetShowCaptions(false);
  tlbTB1Small.SetShowCaptions(false);
  for (zt::forms::ToolBar* bar : {&tlbTB0Large, &tlbTB0Small, &tlbTB1Large, &tlbTB1Small}) {
    bar->ButtonClick = [this](zt::forms::ToolButton& button) {
      // The command may rebuild the bar, and the button with it.
      const std::string key = button.Key();
      d_->dispatcher.HandleToolbarButton(button.Command(), key);
    };
    // Answers the right button alone, since a left click on a toolbar button already arrives as
    // ButtonClick.
    bar->MouseUp = [this](int button, int, int32_t, int32_t) {
      if (button == 2) ShowToolbarPopup(2);
    };
  }

  // Both arrays run parallel to toggles. The large and small copies of a button bar share a bar
  // number but not a height: toggles[3], the small copy of the second bar, gets bar 1 and 330.
  const int16_t toggleBar[6] = {0, 0, 1, 1, 2, 3};
  const int32_t toggleHeight[6] = {780, 330, 780, 330, 1215, 1215};
  for (int i = 0; i < 6; ++i) {
    toggles[i]->Move(0, 0, kToggleWidth, toggleHeight[i]);
    // A copy for the closure to hold by value; the loop and its arrays are long gone when the
    // click comes.
    const int16_t bar = toggleBar[i];
    toggles[i]->Click = [this, bar] { ToolbarToggleClicked(*this, bar); };
  }
  // A left click on a collapsed bar's holder opens the bar again; the right
  // button opens the toolbar pop-up.  (A collapsed combo bar's hiding frame
  // goes with its controls: its strip is the holder.)
  zt::forms::Frame* const holders[6] = {&pctTB0Large, &pctTB0Small, &pctTB1Large,
                                        &pctTB1Small, &pctTB2,      &pctTB3};
  for (int i = 0; i < 6; ++i) {
    // Halving gives 0, 0, 1, 1 for the four button bar holders, and taking off 2 gives 2 and 3 for
    // the combo bars: holder 3 is bar 1, holder 5 is bar 3.
    const int16_t bar = static_cast<int16_t>(i < 4 ? i / 2 : i - 2);
    holders[i]->MouseUp = [this, bar](int button) {
      // The pointers lead into the shared Bars and are read at the click, so the test sees the bar
      // as it is then and not as it was when the frame was built.
      const bool* shown[4] = {&Bars.buttonBarOneVisible, &Bars.buttonBarTwoVisible,
                              &Bars.comboBarOneVisible, &Bars.comboBarTwoVisible};
      if (button == 1 && !*shown[bar]) {
        ToolbarToggleClicked(*this, bar);
        return;
      }
      // Clicks that did not reopen a bar pass on their button number, a left click on an open bar
      // included.
      ShowToolbarPopup(static_cast<int16_t>(button));
    };
  }
  fraHideTB2.MouseUp = [this](int button) {
    if (button == 1 && !Bars.comboBarOneVisible) ToolbarToggleClicked(*this, 2);
  };
  fraHideTB3.MouseUp = [this](int button) {
    if (button == 1 && !Bars.comboBarTwoVisible) ToolbarToggleClicked(*this, 3);
  };
  // Gives the toggles their Paint handlers, so they have a look before the first activation;
  // OnActivate calls it again with the answer of the feature locks.
  EnableToolbarToggles(true);

  sbrStatusBar.MouseUp = [this](int button) { ShowToolbarPopup(static_cast<int16_t>(button)); };

  // Stays off until OnLoad has been through its steps, so that a hand-over cannot reach a
  // half-loaded frame; a start-up that fails early never turns it on. From then on it polls every
  // 5000 ms.
  fileTimer.SetEnabled(false);
  fileTimer.SetInterval(5000);
  fileTimer.Tick = [this] { PollHandOvers(*this); };
  tmrShutdown.SetEnabled(false);
  tmrShutdown.SetInterval(500);
  tmrShutdown.Tick = [this] {
    // Turned off before ExitProc: closing can put a question on the screen, and while that waits
    // for an answer further ticks would start the exit again.
    tmrShutdown.SetEnabled(false);
    ExitProc();
  };
  tmrScanEnd.SetEnabled(false);
  // The interval comes from StartScanEndTimer. This handler does not turn the timer off; that is
  // left to StopScanEndTimer.
  tmrScanEnd.Tick = [this] { d_->neighbours.modes.ScanEndTimerFired(); };
  // The first callback follows the frame's size and state, the second its painting. FirstPaint is
  // tested when the paint comes, so it can be set at any time after construction.
  zt::forms::WatchFrame(*this, [this] { FrameResize(); }, [this] {
    if (FirstPaint) FirstPaint();
  });
}

frmMDI::~frmMDI() {
  // Both callbacks hold this, so they are cut off first; a resize arriving during the resets below
  // would otherwise run FrameResize on a frame that is being taken apart.
  zt::forms::WatchFrame(*this, nullptr, nullptr);
  d_->keys.reset();
  d_->commandBar.reset();
  // The hidden form goes before startUp, because it was given a plain pointer to those controls.
  d_->invisible.reset();
  d_->startUp.reset();
}

FramePorts& frmMDI::Ports() { return d_->neighbours; }
CommandDispatcher& frmMDI::Dispatcher() { return d_->dispatcher; }
NavigatorPane& frmMDI::Navigator() { return *d_->navigator; }
ComboBars* frmMDI::Combos() const { return d_->combos; }
// Takes no ownership: the bars have to live as long as the frame may use them, or be detached by
// passing nullptr.
void frmMDI::AttachComboBars(ComboBars* bars) { d_->combos = bars; }
FrameBars& frmMDI::BarParts() { return d_->bars; }
const std::string& frmMDI::IconFolder() const { return d_->iconFolder; }
frmStartUpControls* frmMDI::StartUpControls() const { return d_->startUp.get(); }
frmInvisibleControls* frmMDI::InvisibleControls() const { return d_->invisible.get(); }

void frmMDI::ShowHourglass() { SetMousePointer(zt::forms::MousePointer::Hourglass); }
// The interval is set before the timer is enabled, so the first tick already keeps to it. That
// tick runs the exit once, since the handler turns the timer off again.
void frmMDI::StartShutdownTimer(int32_t intervalMs) {
  tmrShutdown.SetInterval(intervalMs);
  tmrShutdown.SetEnabled(true);
}
void frmMDI::StartScanEndTimer(int32_t intervalMs) {
  tmrScanEnd.SetInterval(intervalMs);
  tmrScanEnd.SetEnabled(true);
}
void frmMDI::StopScanEndTimer() { tmrScanEnd.SetEnabled(false); }
void frmMDI::ShowToolbarPopup(int16_t button) {
  mainframe::ShowToolbarPopup(d_->neighbours.prefs, d_->neighbours.modes.ActiveTB(), button);
}

bool frmMDI::HasCommandBar() const { return d_->commandBar != nullptr; }
FrameCommandBar* frmMDI::CommandBar() const { return d_->commandBar.get(); }
// Null until OnLoad has made the command bar, so callers test it at each use instead of keeping an
// early answer.
app::CommandBarPorts* frmMDI::Menus() const { return d_->commandBar ? &d_->commandBar->Menus() : nullptr; }

// --- Load ------------------------------------------------------------------

void frmMDI::OnLoad() {
  // The hidden host of the start-up controls: without it nothing can run.
  try {
    // Both tests let a repeated load keep what the first one made. The key layer also needs a
    // capture control and the key ports; without either the frame runs with no layer, and later
    // uses test keys for null.
    if (!d_->startUp) {
      d_->startUp = std::make_unique<frmStartUpControls>();
      d_->startUp->Load();
    }
    if (!d_->keys && d_->neighbours.keyCapture && d_->neighbours.keys) {
      d_->keys =
          std::make_unique<KeyLayer>(*this, *d_->neighbours.keyCapture, *d_->neighbours.keys);
    }
  } catch (const zt::Error& e) {
    app::ShowCoreMessage("Start-Up Failure: " + std::to_string(e.Number()) + " - " + e.Description(),
                         app::kMbOk | app::kMbCritical);
    // EndRun does not stop this function by itself as far as the code here relies on it, so the
    // return keeps the later steps from running without the start-up controls.
    d_->run.EndRun(1);
    return;
  } catch (const std::exception& e) {
    app::ShowCoreMessage(std::string("Start-Up Failure: 0 - ") + e.what(), app::kMbOk | app::kMbCritical);
    d_->run.EndRun(1);
    return;
  }
  d_->commandBar = FrameCommandBar::Load(*this, d_->cataloguePath, d_->iconFolder, d_->dispatcher);
  // Without a command bar the load stops short of its steps and of the file timer, and OnActivate
  // turns back at once through HasCommandBar, so the frame does no further start-up work while the
  // run ends.
  if (!d_->commandBar) {
    d_->run.EndRun(1);
    return;
  }
  try {
    SetMDICaption();
    HideFindBar();
  } catch (...) {
    // The caption and the find bar are cosmetic; the load goes on.
  }

  FramePorts& n = d_->neighbours;
  // The steps run in the order written, and the numbers serve only as labels: 360 stands before
  // 350, and 405 after both. Place a new step by what it needs to be done already, not by its
  // number.
  const std::vector<std::pair<int, std::function<void()>>> steps = {
      {10, [&n] {
         n.documents.InitDocWindows();
         ScannerWarningShown = false;
       }},
      {24, [this] { CheckTextConverters(); }},
      {25, [this] { SetUpLibraryCommands(); }},
      {30, [&n] { n.modes.ShowTool(app::CommandId::mnuLesson, false); }},
      {40, [this] {
         if (ComboBars* bars = Combos()) bars->ResetSpinRepeat();
       }},
      {41, [this] { ShowMainMenuBar(); }},
      {70, [&n] {
         // Stays true until step 350 lowers it again, so the steps between, and whatever they
         // call, can tell that the program is still starting.
         app::StartupInProgress = true;
         varModule::InitGlobals(n.languages, n.reset);
       }},
      {80, [&n] { varModule::InitStrings(n.settings.voices); }},
      {130, [&n] { n.voices.ResetVoiceIndexes(); }},
      {140, [this, &n] {
         // Steps that read app::Settings, such as 170 and 405, stand below this one and have to
         // stay there. Menus() is not null by now, as the load returned earlier without a command
         // bar.
         varModule::LoadSettings(Menus(), n.settings, n.prefs);
       }},
      {150, [this] { EnableOpenWithCommands(); }},
      {160, [&n] {
         if (n.toolbars) {
           n.toolbars->InitToolbars();
         } else {
           // Stands in for the subsystem's own start, so that the layout in the first activation
           // finds the saved bars and not bare defaults.
           LoadBarState(n.prefs);
         }
       }},
      {170, [&n] { n.view.SetShowThumbnail(app::Settings.ShowThumbnail); }},
      {178, [&n] { n.voices.BuildAvailableVocalonLangList(); }},
      {180, [this] {
         if (ComboBars* bars = Combos()) bars->BuildMDICombos();
       }},
      {190, [this] { PositionWindow(); }},
      {200, [&n] { n.voices.ActivateReadingVoice(); }},
      {210, [&n] { n.voices.SetReadingSpeed(true); }},
      {220, [&n] { n.voices.SetUserVolume(); }},
      // The command line's file opens once the window is up; with the
      // settings known and the voices loaded, its first page can be read
      // meanwhile.
      {225, [&n] {
         if (!app::CommandLine.InFile.empty()) n.documents.PrepareToOpen(app::CommandLine.InFile);
       }},
      // Without a way to write a message there is no Send To: asked as the
      // first menu opens (CommandDispatcher::InitSendToOnce), not here.
      {240, [&n] { n.voices.UpdateReadMenus(); }},
      {250, [&n] { n.view.DisableZoomControls(); }},
      {260, [&n] { n.documents.InitDocWindows(); }},
      {340, [&n] { n.voices.RefreshSpeedOnToolbar(); }},
      // Asking the accessibility bus may start it, which takes a second:
      // after the window is on the screen.
      {360, [this, &n] { AfterFirstPaint([&n] { HideReadTheWebWhereImpossible(n); }); }},
      {350, [this] {
         app::StartupInProgress = false;
         // False here makes the next OnActivate do its once-only work. Hot keys are registered in
         // this late step, when the commands they lead to have been set up.
         app::MainFrameActivated = false;
         if (d_->keys) d_->keys->RegisterHotKeys();
       }},
      {405, [&n] { n.modes.ShowTool(app::CommandId::mnuWordSpacing, app::Settings.EnableOldWordSpacingUI); }},
      // The lists' menu entries; word prediction loads the lists themselves.
      {470, [&n] {
         if (n.vocabulary) n.vocabulary->LoadListMenus();
       }},
      {500, [&n] {
         if (app::CommandLine.BrowserStart) StartBrowserLink(n);
       }},
  };
  for (const auto& [step, body] : steps) {
    // Each step has a guard of its own, so one that fails does not keep the later ones from
    // running, and the label names the step, as in "MDIForm.Load step: 130".
    zt::Guard("MDIForm.Load step: " + std::to_string(step), body);
  }
  fileTimer.SetEnabled(true);
}

// --- Activate ----------------------------------------------------------------

void frmMDI::OnActivate() {
  if (!HasCommandBar()) return;
  FramePorts& n = d_->neighbours;
  // The once-only work comes in two halves around RefreshASRCommandSet, which runs at every
  // activation. This half lays out the bars, makes the hidden form and fills the menus; the second
  // opens the files. The flag has to stay false until the second half begins.
  if (!app::MainFrameActivated) {
    try {
      ApplyToolbarLayout();
      if (n.toolbars) n.toolbars->TweakBackColorButton();
      EnableToolbarToggles(app::FeatureLocks.CustomizableToolbarsEnabled);
      n.modes.ResetState();
    } catch (...) {
      // The first layout is redone by every later resize; nothing is lost.
    }
    try {
      // A hidden form that fails to load ends the run, while a frame without host ports simply
      // makes none and goes on.
      LoadInvisibleControls();
    } catch (const zt::Error& e) {
      app::ShowCoreMessage("Start-Up Failure: " + std::to_string(e.Number()) + " - " +
                               e.Description(),
                           app::kMbOk | app::kMbCritical);
      d_->run.EndRun(1);
      return;
    }
    zt::Guard("MDIForm_Activate", [this] {
      if (app::CommandBarPorts* menus = Menus()) {
        varModule::BuildDictMenus(*menus);
        // Nothing else builds the Language menu.
        varModule::BuildLanguageMenu(*menus);
      }
      d_->neighbours.modes.CheckReadLanguageMenu();
    });
  }
  zt::Guard("MDIForm_Activate", [&n] { n.voices.RefreshASRCommandSet(); });
  if (!app::MainFrameActivated) {
    // Raised before the files open, so that an activation arriving meanwhile, as after a message
    // box, does not start the once-only work again.
    app::MainFrameActivated = true;
    auto& o = app::CommandLine;
    bool showTip = false;
    zt::Guard("MDIForm_Activate", [&] {
      // Crash backups, old temporary images and kept printouts are seen to only when no output
      // file was named; a run that saves under a given name goes straight to its input file.
      if (o.OutFile.empty()) {
        n.documents.RestoreCrashBackups();
        n.documents.DeleteTempImageFiles();
        TellKeptPrintouts(n.dialogs);
      }
      SetStatusText("");
      n.voices.SetReadingSpeed(false);
      // Worked out before the command line's files open, when no document may yet be there, and
      // taken back below once a file has been opened.
      showTip = n.documents.NoActiveDoc() && app::Settings.TipOfTheDay;
      if (!o.InFile.empty()) {
        const int16_t result = n.documents.OpenFile(o.InFile);
        if (result != 0) showTip = false;
        // With 0 the output name is dropped first, so DoNextCommandLineOperation skips the save
        // and sees only to a requested exit. With 5 or 6 neither happens here. Other results save
        // and then exit, as far as each was asked for.
        if (result == 0) {
          o.OutFile.clear();
          DoNextCommandLineOperation();
        } else if (result != 5 && result != 6) {
          DoNextCommandLineOperation();
        }
      } else if (o.ExitAfterCommands) {
        DoNextCommandLineOperation();
      } else if (n.formats) {
        // Reached with neither an input file nor a requested exit: the welcome page does not open
        // in a run that is about to end.
        n.formats->OpenWelcomeFile(app::Settings.HomepageFileName);
      }
    });
    // The further files of the command line, after the first.
    for (const std::string& file : std::exchange(o.MoreFiles, {})) {
      // Guarded inside the loop, so a file that fails to open does not keep the next ones from
      // their turn.
      zt::Guard("MDIForm_Activate", [&] { n.documents.OpenFile(file); });
      showTip = false;
    }
    zt::Guard("MDIForm_Activate", [&n] {
      if (n.wordRef) n.wordRef->SelectReadingDictionary();
    });
    if (showTip && n.formats) {
      zt::Guard("MDIForm_Activate", [&n] {
        zt::forms::Runtime::DoEvents();
        TipOfTheDayShowing = true;
        n.formats->ShowTipOfTheDay(1);
        zt::forms::Runtime::DoEvents();
      });
      // Stands outside the guard, so the flag falls even when showing the tip fails.
      TipOfTheDayShowing = false;
    }
    // Returns at once when the form is there already, since LoadInvisibleControls tests for that
    // first.
    zt::Guard("MDIForm_Activate", [this] { LoadInvisibleControls(); });
    zt::Guard("MDIForm_Activate", [&n] {
      if (n.network) n.network->GetServerRequests();
    });
  }
  zt::Guard("MDIForm_Activate", [&n] {
    if (!Language::LangIsEnglish(app::ReadingLanguage())) Language::ShowLanguageStatus(n.languages);
  });
}

void frmMDI::OnApplicationActivate() {
  // Null before the first activation and again after OnUnload has reset it, so the program coming
  // to the front at either end is passed over. The same holds for the two handlers below.
  if (d_->invisible) d_->invisible->AppActivated();
}

void frmMDI::OnApplicationDeactivate() {
  if (d_->invisible) d_->invisible->AppDeactivated();
}

void frmMDI::OnHintShown(const std::string& text) {
  if (d_->invisible) d_->invisible->HintShown(text);
}

void frmMDI::LoadInvisibleControls() {
  // A frame without the program's host ports has no hidden host form.
  if (d_->invisible || !d_->neighbours.host) return;
  // Loaded by the frame's first activation: this is the intended load.
  app::ScanRun.InvisibleControlsLoadAllowed = true;
  d_->invisible = std::make_unique<frmInvisibleControls>(*d_->neighbours.host, d_->host);
  // Handed over before Load, so the form has the start-up controls while it loads. The pointer
  // owns nothing; d_->startUp has to outlive the form.
  d_->invisible->startUp = d_->startUp.get();
  d_->invisible->Load();
}

// --- Close -------------------------------------------------------------------

void frmMDI::OnQueryUnload(bool& cancel, int) {
  auto step = [](auto&& body) { zt::Guard("MDIForm_QueryUnload", body); };
  FramePorts& n = d_->neighbours;
  // A running download is ended only when the user says so.
  bool keepRunning = false;
  // keepRunning turns true only on an answer other than Yes, so a question that fails to show does
  // not hold the program open. The downloads are cancelled after a Yes and not before.
  step([&n, &keepRunning] {
    if (!n.online || !n.online->IsFetching()) return;
    std::string prompt = "Press Enter to exit";
    constexpr int kYesNoCancel = 3, kCritical = 16, kYes = 6;
    if (n.dialogs.ZNDLBox("A download is in progress. Are you sure you want to exit now?", &prompt,
                          kYesNoCancel, kCritical) != kYes) {
      keepRunning = true;
      return;
    }
    n.online->CancelAllFetches();
  });
  if (keepRunning) {
    cancel = true;
    return;
  }
  // A window lent to Read the Web: its session ends with the program.
  step([&n, &keepRunning] {
    // A document tag of 0 or less means that no window is lent, and the question is left out.
    if (!n.web || n.web->ActiveApplicationDocumentTag() <= 0) return;
    constexpr int kYesNo = 4, kExclamation = 48, kYes = 6;
    std::string prompt;
    const char* question;
    if (app::ReadTheWebSessionEnded) {
      // Cleared as soon as it has chosen the wording, so that if the user stays, a later exit asks
      // the ordinary question.
      app::ReadTheWebSessionEnded = false;
      prompt = "Press Enter to exit Zandrel Tessaly";
      question = "Your Read the Web session has ended. Do you also want to exit Zandrel Tessaly?";
    } else {
      prompt = "Press Enter to exit";
      question =
          "Exiting Zandrel Tessaly will end your Read the Web session. Are you sure you want to "
          "exit?";
    }
    keepRunning = n.dialogs.ZNDLBox(question, &prompt, kYesNo, kExclamation) != kYes;
  });
  if (keepRunning) {
    cancel = true;
    return;
  }
  step([this] {
    if (ComboBars* bars = Combos()) bars->ApplyTypedSpeed(true);
  });
  // The user leaves: written while the usage log still takes events.
  step([&n] {
    UserLog::logUserEventError(kUsageLoggedOut, app::CurrentUserName, "");
    n.users.LogServerEvent(kUsageLoggedOut, app::CurrentUserName);
  });
  // Raised before the voices and windows close: FrameResize reads it to leave the voice commands
  // alone, and ReadTheWebSessionEnded to start no second exit. It is lowered again below if a
  // window refuses.
  app::ProgramClosing = true;
  step([&n] {
    n.voices.ShutUpAll();
    n.voices.DeactivateCommandSet();
  });
  // Each document window answers for its unsaved changes; a Cancel keeps
  // the program running, unless the classroom server was lost: then the
  // program is on its way out whatever the window said.
  bool kept = false;
  step([&] {
    // The open documents are all asked before the first child form is closed, and the first
    // refusal leaves the whole step. So a Cancel at the second of three documents means the third
    // is not asked and no child is closed here.
    for (const docwindow::WindowEntry& doc : n.documents.OpenWindows()) {
      if (!n.documents.QueryUnload(doc.docTag)) {
        kept = true;
        return;
      }
    }
    for (zt::forms::Form* child : Children()) {
      if (!child->Close()) {
        kept = true;
        return;
      }
    }
  });
  if (kept) {
    cancel = true;
    // A test that fails counts as a server that is not lost, so ProgramClosing falls and the
    // program goes on as before. With the server lost it stays true although this close was
    // cancelled.
    const bool serverLost = zt::GuardValue("MDIForm_QueryUnload", false,
                                           [&n] { return n.network && n.network->IsServerLost(); });
    if (!serverLost) app::ProgramClosing = false;
  }
}

void frmMDI::OnUnload() {
  if (d_->unloaded) return;
  // Set before the first step, because the event handling near the end can bring in another close,
  // which then finds the work taken.
  d_->unloaded = true;
  auto step = [](auto&& body) { zt::Guard("Unloading frmMDI", body); };
  FramePorts& n = d_->neighbours;
  app::ProgramClosing = true;
  step([this, &n] {
    WindowPlacement p = LoadPlacement(n.prefs);
    bool withRectangle = false;
    const WindowState state = zt::forms::GetWindowState(*this);
    // A 2 kept from before a Read the Web session outranks the window's present state: a frame
    // that was maximised and then made way for the browser is saved as maximised.
    if (WindowStateBeforeReadTheWeb == 2) {
      p.maximized = true;
      p.minimized = false;
    } else if (state == WindowState::Normal) {
      p.top = Top();
      p.left = Left();
      p.height = zt::forms::OuterHeight(*this);
      p.width = zt::forms::OuterWidth(*this);
      withRectangle = true;
      p.maximized = p.minimized = false;
    } else if (state == WindowState::Minimized) {
      // A window closed while minimised is saved as neither, so the next start opens it in its
      // last normal rectangle and not out of sight.
      p.maximized = p.minimized = false;
    } else {
      p.maximized = true;
      p.minimized = false;
    }
    SavePlacement(n.prefs, p, withRectangle);
  });
  // From here each part is ended under its own guard, so one that fails does not stop the others
  // from saving or letting go of what they hold. Optional parts are tested for null first.
  step([] { varModule::PostHelpCompanionExit(); });
  step([&n] {
    if (n.spelling) n.spelling->SpellCheckTerminate();
  });
  step([&n] {
    if (n.prediction) n.prediction->UnloadWordPrediction();
  });
  step([&n] {
    if (n.network) n.network->LogOffOfServer(false);
  });
  step([&n] { n.voices.ReleaseVoices(); });
  step([this] {
    if (d_->keys) d_->keys->UnregisterHotKeys();
  });
  step([this] {
    SetStatusText("Shutting down...");
    // Draws the new text at once, ahead of the file deletions that follow.
    sbrStatusBar.Refresh();
    SetMousePointer(zt::forms::MousePointer::Hourglass);
  });
  step([&n] { n.documents.DeleteTempFilesAtExit(); });
  // A developer's debug run keeps them to look at.
  step([&n] {
    if (!app::DebugMessagesOn) n.documents.DeleteTempSoundAndScanFiles();
  });
  // An update downloaded this run is installed once the program has gone.
  step([&n] {
    if (n.online) n.online->InstallPendingPatch();
  });
  // Resetting the hidden form before DoEvents takes its timers away, so the events let through
  // next cannot fire them into a program that is ending.
  step([this] { d_->invisible.reset(); });
  step([] { zt::forms::Runtime::DoEvents(); });
  // Comes last, with 0 for an ordinary end; the failed starts above pass 1.
  d_->run.EndRun(0);
}

void frmMDI::ExitProc() { Unload(); }

// --- Layout ------------------------------------------------------------------

FrameSizes frmMDI::Sizes() const {
  const zt::forms::FrameMetrics m = zt::forms::MeasureFrame(*this);
  const double tx = zt::forms::Runtime::TwipsPerPixelX();
  const double ty = zt::forms::Runtime::TwipsPerPixelY();
  FrameSizes s;
  s.frameWidth = zt::forms::OuterWidth(*this);
  s.frameHeight = zt::forms::OuterHeight(*this);
  s.borderX = MetricTwips(tx, m.borderX);
  s.borderY = MetricTwips(ty, m.borderY);
  s.captionHeight = MetricTwips(ty, m.caption);
  s.statusBarHeight = sbrStatusBar.Height();
  // A hidden holder keeps its width, so its visibility is tested and 0 stands for hidden. The
  // strips below are given at their full heights, with Bars telling the calculations which of them
  // count.
  s.thumbHolderWidth = pctThumbHolder.Visible() ? pctThumbHolder.Width() : 0;
  docwindow::FrameDocuments& docs = d_->neighbours.documents;
  // The document test comes first, because only with an active document is there a tag to ask the
  // ruler's height for; otherwise rulerHeight stays at its default.
  if (Bars.showRuler && !docs.NoActiveDoc()) s.rulerHeight = docs.RulerHeight(docs.ActiveDocTag());
  s.tb0Large = pctTB0Large.Height();
  s.tb0Small = pctTB0Small.Height();
  s.tb1Large = pctTB1Large.Height();
  s.tb1Small = pctTB1Small.Height();
  s.tb2 = pctTB2.Height();
  s.tb3 = pctTB3.Height();
  return s;
}

int32_t frmMDI::CalcClientHeight() const { return mainframe::CalcClientHeight(Bars, Sizes()); }
int32_t frmMDI::CalcClientWidth() const { return mainframe::CalcClientWidth(Sizes()); }
int32_t frmMDI::CalcToolbarHeight() const {
  return zt::GuardValue("frmMDI::CalcToolbarHeight()", 0,
                        [this] { return mainframe::CalcToolbarHeight(Bars, Sizes()); });
}

// The measured frame holds the border line as well.
int32_t frmMDI::NonClientTopHeight() const {
  const zt::forms::FrameMetrics m = zt::forms::MeasureFrame(*this);
  // Adds in pixels and converts once, so rounding happens once: a caption of 30, a menu of 22 and
  // a border of 4 make 56 pixels, or 840 twips at 15 to the pixel.
  return zt::vb::CInt((m.caption + m.menu + m.borderY) * zt::forms::Runtime::TwipsPerPixelY());
}

int32_t frmMDI::GetToolbarAreaHeight() const {
  return zt::GuardValue("StateModule.GetToolbarAreaHeight", 0, [this] {
    int32_t h = NonClientTopHeight();
    for (const zt::forms::Frame* strip : {&pctTB0Small, &pctTB0Large, &pctTB2, &pctTB1Small, &pctTB1Large, &pctTB3}) {
      // Counts the strips by what is visible now, not by the Bars flags: from a top of 840, one
      // large button strip of 780 and one combo strip of 1215 lead to 2835.
      if (strip->Visible()) h = zt::vb::CInt(static_cast<double>(h) + strip->Height());
    }
    return h;
  });
}

void frmMDI::ApplyToolbarLayout() {
  if (Toolbars::ToolbarsFace* toolbars = d_->neighbours.toolbars) {
    // The subsystem does the whole layout when there is one; the lines below, and the saving of
    // Bars with them, belong to a frame without it.
    toolbars->ApplyToolbarLayout(true);
    return;
  }
  // A frame without the toolbars subsystem lays out what its bars hold.
  const std::array<std::string, 4> names{"Main Toolbar", "Study Skills", "Reading", "Writing"};
  d_->bars.ApplyLayout(Toolbars::PlanToolbarLayout(mainframe::Bars, names, {780, 390, 780, 390}, kSeparatorHeight));
  SaveBarState(d_->neighbours.prefs);
}

void frmMDI::FrameResize() {
  auto step = [](auto&& body) { zt::Guard("frmMDI::MDIForm_Resize()", body); };
  const bool minimized = zt::forms::GetWindowState(*this) == WindowState::Minimized;
  if (minimized != minimized_) {
    // Said once as the state changes: the runtime reports a minimised
    // window's size changes too.
    minimized_ = minimized;
    FramePorts& n = Ports();
    if (minimized) {
      step([&n] {
        if (app::Settings.SilentWhenMinimized) n.reading.ResetReading();
      });
      step([&n] { n.dialogs.HideMagnifier(); });
      step([&n] {
        // During an exit OnQueryUnload has already taken the command set down, so it is not
        // touched here; the restoring branch has the same test, which keeps commands from coming
        // back while the program closes.
        if (app::Settings.VoiceCommandsOn && !app::ProgramClosing) n.voices.DeactivateCommandSet();
      });
      // The magnifier and the find, replace, import and export dialogs go
      // out of sight with the frame, and come back with it.
      step([] { zt::forms::Runtime::MainWindowMinimised(true); });
    } else {
      // The hidden dialogs come back first and the magnifier is raised after them, so it ends up
      // on top.
      step([] { zt::forms::Runtime::MainWindowMinimised(false); });
      step([&n] {
        if (n.magnifier) n.magnifier->BringToTop();
      });
      step([&n] {
        if (app::Settings.VoiceCommandsOn && !app::ProgramClosing) n.voices.RefreshASRCommandSet();
      });
    }
  }
  // A minimised window's size says nothing about the layout, so strips and bars keep their last
  // widths until the frame is restored.
  if (!minimized) {
    step([this] {
      const int32_t w = Width();
      for (Frame* sep : fraTBSep) sep->Move(sep->Left(), sep->Top(), w, sep->Height());
      for (zt::forms::Control* c :
           std::initializer_list<zt::forms::Control*>{&pctTB0Large, &pctTB0Small, &pctTB1Large,
                                                     &pctTB1Small, &pctTB2, &pctTB3}) {
        c->Move(c->Left(), c->Top(), w, c->Height());
      }
      for (Frame* f : {&fraHideTB2, &fraHideTB3}) {
        // The floor of 0 covers a frame narrower than the toggle: a width of 100 less 120 would be
        // -20.
        f->Move(f->Left(), f->Top(), std::max(w - kToggleWidth, 0), f->Height());
      }
      for (zt::forms::ToolBar* t : {&tlbTB0Large, &tlbTB0Small, &tlbTB1Large, &tlbTB1Small}) {
        t->Move(t->Left(), t->Top(), std::max(w - kToggleWidth, 0), t->Height());
      }
    });
    step([this] {
      // A maximised window is placed by the desktop and a hidden one is still being set up, so
      // only a visible window in its normal state is held on the screen.
      if (zt::forms::GetWindowState(*this) != WindowState::Normal || !Visible()) return;
      const Rect now{Left(), Top(), zt::forms::OuterWidth(*this), zt::forms::OuterHeight(*this)};
      const Rect held = HoldOnScreen(now, zt::forms::Runtime::ScreenWidthTwips(),
                                     zt::forms::Runtime::ScreenHeightTwips());
      // Moves and resizes only when the held rectangle differs. A resize made here comes back
      // through FrameResize, and without the tests a frame that already fits would keep setting
      // itself off.
      if (held.left != now.left || held.top != now.top) Move(held.left, held.top);
      if (held.width != now.width || held.height != now.height) {
        // The floor of 1500 twips, 100 pixels at 15 to the pixel, keeps the frame large enough to
        // take hold of, however small the held rectangle turns out.
        zt::forms::SetOuterSize(*this, std::max(held.width, 1500), std::max(held.height, 1500));
      }
      sbrStatusBar.Refresh();
    });
  }
  step([this] {
    if (pctFind.Visible()) d_->findBar->Layout();
  });
  step([this] {
    // The panel was added as Spring, so setting Spring alone would change nothing; going through
    // Contents makes the second call a real change and the panel is fitted to the new width.
    sbrStatusBar.SetPanelAutoSize("status", zt::forms::PanelAutoSize::Contents);
    sbrStatusBar.SetPanelAutoSize("status", zt::forms::PanelAutoSize::Spring);
  });
}

void frmMDI::PrepareForCommand() {
  FramePorts& n = Ports();
  const int16_t doc = n.documents.ActiveDocTag();
  if (doc <= 0) return;
  zt::Guard("frmMDI::PrepareForCommand()", [&] {
    // Ends an active highlighter before the command runs, so that the command does not meet a
    // document still in highlighting mode. With no document open the method has already returned.
    if (n.highlights && n.highlights->HighlighterActive()) n.highlights->CancelHighlighter(doc);
    n.view.ImageViewChanged(doc);
    Refresh();
  });
}

void frmMDI::PositionWindow() {
  const WindowPlacement p = LoadPlacement(d_->neighbours.prefs);
  // Maximised is tested before minimised, so it wins if both flags are set. Either way the saved
  // rectangle is not applied on this path.
  if (p.maximized) {
    zt::forms::SetWindowState(*this, WindowState::Maximized);
    return;
  }
  if (p.minimized) {
    zt::forms::SetWindowState(*this, WindowState::Minimized);
    return;
  }
  zt::forms::SetWindowState(*this, WindowState::Normal);
  const int32_t sw = zt::forms::Runtime::ScreenWidthTwips();
  const int32_t sh = zt::forms::Runtime::ScreenHeightTwips();
  Rect r{p.left, p.top, p.width, p.height};
  // With no usable size saved, the frame takes seven eighths of the screen, set in by a sixteenth:
  // on 28800 by 16200 twips that is 1800, 1012, 25200, 14175.
  if (r.width <= 0 || r.height <= 0) r = {sw / 16, sh / 16, sw * 7 / 8, sh * 7 / 8};
  // A saved rectangle may come from another screen, so it is fitted to this one before it is
  // applied.
  r = BringOnScreen(r, sw, sh);
  Move(r.left, r.top);
  zt::forms::SetOuterSize(*this, r.width, r.height);
}

// --- Small frame procedures --------------------------------------------------

void frmMDI::DoNextCommandLineOperation() {
  auto& o = app::CommandLine;
  if (!o.OutFile.empty()) {
    // The name is copied and cleared before the save, so that a call coming back here while the
    // file is written does not save a second time.
    const std::string name = o.OutFile;
    o.OutFile.clear();
    // A failed save is reported; the exit below still runs.
    zt::Guard("DoNextCommandLineOperation",
              [&] {
                docwindow::FrameDocuments& docs = d_->neighbours.documents;
                docs.SaveFileAs(docs.ActiveDocTag(), name);
              });
  }
  if (o.ExitAfterCommands) {
    // Cleared before the exit starts, for the same reason as the file name: an exit the user
    // cancels is not asked for again by the next call.
    o.ExitAfterCommands = false;
    d_->dispatcher.ExitCommand();
  }
}

void frmMDI::ShowMainMenuBar() {
  // Marks the menu as visible below even when there is no active toolbar control to set it on, so
  // the layout counts it either way.
  if (auto* bar = d_->neighbours.modes.ActiveTB()) bar->SetMenuBar("Main Menu");
  Bars.mainMenuVisible = true;
}

void frmMDI::SetMDICaption() {
  // Logged on to the classroom server, the server decides whether the name
  // shows, whatever this machine says; a failing test leaves the name out.
  bool show = false, connected = false;
  zt::Guard("frmMDI::SetMDICaption()", [&] {
    NetworkModule::FrameNetwork* network = d_->neighbours.network;
    connected = network && network->IsConnectedToServer();
    // Not connected, the name shows unless the registry test below says otherwise; connected, the
    // server's option decides and the registry is not read. If this test fails, show stays false
    // and the next block is skipped too.
    show = !connected || network->GetNetworkAccountListOption();
  });
  if (show && !connected) {
    zt::Guard("frmMDI::SetMDICaption()", [&] {
      if (zt::text::EqualsNoCase(varModule::GetRegistrySettingQuiet(
                                     varModule::SettingsKey("User"), "SuppressUserNameList",
                                     "False", false),
                                 "True")) {
        show = false;
      }
    });
  }
  std::string caption = "Zandrel Tessaly";
  // With the name user1 the title reads "Zandrel Tessaly (user1)"; an empty name adds no empty
  // brackets.
  if (show && !app::CurrentUserName.empty()) caption += " (" + app::CurrentUserName + ")";
  SetCaption(caption);
}

void frmMDI::EnableOpenWithCommands() {
  FramePorts& n = Ports();
  // Without the formats neither editor can be started.
  const bool word = n.formats && n.formats->WordIsAvailable();
  const bool editor = n.formats && n.formats->WordPadIsAvailable();
  // The commands stay in the menus and are only greyed out, unlike the library commands, which are
  // hidden when they cannot work.
  n.modes.EnableTool(app::CommandId::mnuOpenWithWord, word);
  n.modes.EnableTool(app::CommandId::mnuOpenWithWordPad, editor);
}

void frmMDI::HideFindBar() { pctFind.SetVisible(false); }
void frmMDI::ShowFindBar() {
  pctFind.SetVisible(true);
  // Follows the showing, because FrameResize lays the bar out only while it is visible: resizes
  // that came while it was hidden are made good here, before the bar is told that it is shown.
  d_->findBar->Layout();
  d_->findBar->Shown();
}
bool frmMDI::FindBarVisible() const { return pctFind.Visible(); }

void frmMDI::CheckTextConverters() {
  TextConvertersPresent = false;
  // The office suite converts the word-processor files.
  if (zt::shell::OfficeAvailable()) TextConvertersPresent = true;
}

void frmMDI::SetUpLibraryCommands() {
  const std::string lib = varModule::GetRegistrySettingQuiet(
      varModule::SettingsKey("Installed"), "UniversalLibPath", "", false);
  app::Modes& modes = d_->neighbours.modes;
  // Opening and saving need the library's path and are hidden without one. The configure command
  // below always shows, since it is the way to set a library up.
  modes.ShowTool(app::CommandId::mnuOpenFromLibrary, !lib.empty());
  modes.ShowTool(app::CommandId::mnuSaveToLibrary, !lib.empty());
  modes.ShowTool(app::CommandId::mnuConfigureLibrary, true);
}

void frmMDI::EnableToolbarToggles(bool enabled) {
  zt::Guard("frmMDI::EnableToolbarToggles()", [&] {
    // One colour per bar while the toggles work, grey when they are locked.
    const zt::forms::Colour active[4] = {0x00C08040, 0x004080C0, 0x0040A040, 0x00A04080};
    // The same order as toggles, so both copies of a button bar share a colour: toggles 2 and 3
    // both take active[1].
    const int bar[6] = {0, 0, 1, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
      const zt::forms::Colour colour = enabled ? active[bar[i]] : 0x00A0A0A0;
      // The colour is held by value, because the handler runs at later repaints, when the loop's
      // variable is gone. Only the look changes here; the Click handlers from the constructor stay
      // in place.
      toggles[i]->Paint = [colour](zt::forms::Canvas& c) {
        c.FillRect(0, 0, c.Width(), c.Height(), colour);
      };
      // Asks for a repaint, as a new Paint handler alone does not change what is already on the
      // screen.
      toggles[i]->Refresh();
    }
  });
}

// Writes the text to the "status" panel, which the constructor must have added; an empty text
// clears it.
void frmMDI::SetStatusText(const std::string& text) { sbrStatusBar.SetPanelText("status", text); }
std::string frmMDI::StatusText() const { return sbrStatusBar.PanelText("status"); }
void frmMDI::ShowVoiceCommandPanel(bool visible) { sbrStatusBar.SetPanelVisible("asr", visible); }

}  // namespace mainframe
