// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/frmmdi.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "app/core/usagelog.h"
#include "app/mainframe/commandbarevents.h"
#include "app/mainframe/commanddispatch.h"
#include "app/mainframe/dispatchseam.h"
#include "app/mainframe/framecommands.h"
#include "app/mainframe/framecommandbar.h"
#include "app/mainframe/frameworkers.h"
#include "app/mainframe/handoverpoll.h"
#include "app/mainframe/messagebox.h"
#include "app/modes/commandstate.h"
#include "app/modes/statemodule.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/timer.h"
#include "platform/forms/toolbar.h"

namespace mainframe {
namespace {

using zt::forms::Dock;
using zt::forms::Frame;
using zt::forms::WindowState;

// Builds the main frame window and drives its life: load, activation, toolbar layout, tip of the
// day and close. The constructor creates and docks the controls and wires their events; OnLoad
// then runs a list of guarded steps, OnActivate does its one-time work on the first activation,
// and OnQueryUnload may refuse a close before OnUnload saves the placement and ends the run. Other
// subsystems are reached by name, mostly through CallWorkerQuietly, so an absent one just yields
// its fallback. Bars holds the state the layout reads, while app::MainFrameActivated and
// app::ProgramClosing tell the handlers which phase the program is in.
frmMDI* gCurrent = nullptr;

// These sizes are in twips, 1440 to the inch, like the positions below: at 96 dpi a twip-to-pixel
// ratio of 15 makes the 120-twip toggle 8 pixels wide.
constexpr int32_t kSeparatorHeight = 25;
constexpr int32_t kToggleWidth = 120;
constexpr int32_t kFindBarHeight = 495;
constexpr int32_t kStatusBarHeight = 375;
constexpr int32_t kThumbHolderWidth = 2040;
constexpr int32_t kHiddenStripHeight = 120;

std::string ViewKey() { return varModule::SettingsKey("View"); }
std::string UserKey() { return varModule::SettingsKey("User"); }

// The constructor passes a null container for the holders it docks to the form itself, and another
// holder for those nested in it.
Frame& MakeHolder(zt::forms::Form& form, const char* name, Frame* container) {
  Frame& f = form.Add<Frame>(name, container);
  f.SetBorderStyle(0);
  return f;
}


// "soffice" on the search path: the converter of word-processor files.
bool ConverterOnPath() {
  const char* path = std::getenv("PATH");
  // With no PATH set there is nowhere to look, which counts as no converter.
  if (!path) return false;
  std::string rest = path;
  std::size_t start = 0;
  // The "<=" lets an empty last entry be seen, and stepping past the end stops the loop. For
  // "/usr/bin:/bin", 13 characters long, the entries end at 8 and 13; start then becomes 14 and
  // the loop is over.
  while (start <= rest.size()) {
    std::size_t end = rest.find(':', start);
    if (end == std::string::npos) end = rest.size();
    const std::string dir = rest.substr(start, end - start);
    // POSIX reads an empty entry as the current directory; it is skipped, so a file that happens
    // to lie in the working folder does not count.
    if (!dir.empty()) {
      std::error_code ec;
      const std::filesystem::path candidate = std::filesystem::path(dir) / "soffice";
      // The error_code form makes an unreadable or missing directory a plain "no" instead of an
      // exception. Symbolic links are followed, so a linked converter is found too.
      if (std::filesystem::is_regular_file(candidate, ec)) return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace


// Settings that were never written come back as zero or false. PositionWindow takes a zero width
// or height as the sign to use a default rectangle.
WindowPlacement LoadPlacement() {
  using PrefFileModule::GetFromPrefFile;
  WindowPlacement p;
  const std::string key = ViewKey();
  auto number = [&](const char* name) {
    const std::string t = GetFromPrefFile(key, name, "0");
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    // The whole text must be a number: "120" gives 120, while "120px" stops at the "p" and gives
    // 0. Empty text gives 0 as well.
    return end && *end == '\0' ? static_cast<int32_t>(v) : 0;
  };
  p.top = number("MainWindowTop");
  p.left = number("MainWindowLeft");
  p.height = number("MainWindowHeight");
  p.width = number("MainWindowWidth");
  p.maximized = PrefFileModule::GetBoolFromPrefFile(key, "MainWindowMaximized", false);
  p.minimized = PrefFileModule::GetBoolFromPrefFile(key, "MainWindowMinimized", false);
  return p;
}

// The bars' View settings, read and written here while no toolbar
// customisation takes them over (its "Toolbars.InitToolbars" and
// "viewerModule.ApplyToolbarLayout" workers).
struct BarFlag {
  const char* name;
  // A pointer to a BarState member lets one loop read or write different flags, as Bars.*f.flag.
  bool mainframe::BarState::*flag;
  bool byDefault;
};
// LoadBarState and SaveBarState both walk this table, so a flag added here is loaded and saved
// alike. The last column is the value used while the setting is absent.
constexpr BarFlag kBarFlags[] = {
    {"ButtonBarOneVisible", &mainframe::BarState::buttonBarOneVisible, true},
    {"ButtonBarTwoVisible", &mainframe::BarState::buttonBarTwoVisible, false},
    {"ComboBarOneVisible", &mainframe::BarState::comboBarOneVisible, true},
    {"ComboBarTwoVisible", &mainframe::BarState::comboBarTwoVisible, false},
};
struct BarSize {
  const char* name;
  int16_t mainframe::BarState::*size;
};
constexpr BarSize kBarSizes[] = {
    {"ButtonBarOneButtonSize", &mainframe::BarState::buttonBarOneButtonSize},
    {"ButtonBarTwoButtonSize", &mainframe::BarState::buttonBarTwoButtonSize},
};

// Step 160 of the load calls this only while no "Toolbars.InitToolbars" worker is set.
static void LoadBarState() {
  const std::string key = ViewKey();
  for (const BarFlag& f : kBarFlags)
    Bars.*f.flag = PrefFileModule::GetBoolFromPrefFile(key, f.name, f.byDefault);
  // An absent size gives 0. ApplyToolbarLayout takes only 1 as small, so 0 means large buttons.
  for (const BarSize& b : kBarSizes) Bars.*b.size = PrefFileModule::GetIntFromPrefFile(key, b.name, 0);
}

// Runs at the end of the frame's own ApplyToolbarLayout, so the settings follow each such layout
// rather than waiting for the close.
static void SaveBarState() {
  const std::string key = ViewKey();
  for (const BarFlag& f : kBarFlags)
    PrefFileModule::SaveToPrefFile(key, f.name, Bars.*f.flag ? "True" : "False");
  for (const BarSize& b : kBarSizes)
    PrefFileModule::SaveToPrefFile(key, b.name, std::to_string(Bars.*b.size));
}

void SavePlacement(const WindowPlacement& p, bool withRectangle) {
  using PrefFileModule::SaveToPrefFile;
  const std::string key = ViewKey();
  // Without the rectangle the four stored numbers stay as they are. A window closed while
  // maximized thus keeps its last normal rectangle for a later start.
  if (withRectangle) {
    SaveToPrefFile(key, "MainWindowTop", std::to_string(p.top));
    SaveToPrefFile(key, "MainWindowLeft", std::to_string(p.left));
    SaveToPrefFile(key, "MainWindowHeight", std::to_string(p.height));
    SaveToPrefFile(key, "MainWindowWidth", std::to_string(p.width));
  }
  SaveToPrefFile(key, "MainWindowMaximized", p.maximized ? "True" : "False");
  SaveToPrefFile(key, "MainWindowMinimized", p.minimized ? "True" : "False");
}

struct frmMDI::Impl {
  std::string cataloguePath;
  std::string iconFolder;
  // Null until OnLoad has built it. OnActivate takes null as a sign that the load failed.
  std::unique_ptr<FrameCommandBar> commandBar;
  // Set on the first OnUnload, so that a second one does nothing.
  bool unloaded = false;
};

// Members are initialised in the order the class declares them, not the order written here. A
// container such as pctToolbars must therefore be declared before the holders and controls that
// take its address.
frmMDI::frmMDI(std::string cataloguePath, std::string iconFolder)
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
      d_(std::make_unique<Impl>()) {
  d_->cataloguePath = std::move(cataloguePath);
  d_->iconFolder = std::move(iconFolder);
  // An empty argument selects the file under the program's data folder; a given path is used
  // unchanged.
  if (d_->cataloguePath.empty()) {
    d_->cataloguePath = app::Paths.ProgramDataFolder + "/commandbars/catalogue.tsv";
  }
  if (d_->iconFolder.empty()) d_->iconFolder = app::Paths.ProgramDataFolder + "/icons";
  // Both global pointers are set before any load step runs, so code called from those steps can
  // already reach the frame. The destructor clears them.
  gCurrent = this;
  app::MainFrameWindow = this;
  // Each end of the run in this class goes through this callable: OnLoad and OnActivate pass 1
  // after a failed start, OnUnload passes 0. It can be replaced after construction to stop the run
  // from ending.
  EndRun = [](int code) { zt::forms::Runtime::Quit(code); };

  SetCaption(app::AppProductName);
  // The docked height starts at 0; ApplyToolbarLayout sets the real one once it has stacked the
  // bars.
  DockControl(*this, pctToolbars, Dock::Top, 0);
  DockControl(*this, pctFind, Dock::Bottom, kFindBarHeight);
  DockControl(*this, sbrStatusBar, Dock::Bottom, kStatusBarHeight);
  DockControl(*this, pctThumbHolder, Dock::Right, kThumbHolderWidth);
  // Both start hidden: ShowFindBar brings up the first, and load step 170 shows the second if
  // Bars.showThumbnail is set.
  pctFind.SetVisible(false);
  pctThumbHolder.SetVisible(false);
  // The panel names are keys. SetStatusText, StatusText and FrameResize look up "status", so a
  // rename must reach them too.
  sbrStatusBar.AddPanel("status", zt::forms::PanelAutoSize::Spring);
  sbrStatusBar.AddPanel("page", zt::forms::PanelAutoSize::Contents);
  sbrStatusBar.AddPanel("asr", zt::forms::PanelAutoSize::Contents);
  for (Frame* sep : fraTBSep) sep->SetBorderStyle(1);
  // The widths are 0 here because ApplyToolbarLayout and FrameResize set them later. The heights
  // must agree with those ApplyToolbarLayout passes to place: 780 for large buttons, 330 for small
  // ones, 1215 for the combo bars.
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
  for (zt::forms::ToolBar* bar : {&tlbTB0Large, &tlbTB0Small, &tlbTB1Large, &tlbTB1Small}) {
    bar->ButtonClick = [](zt::forms::ToolButton& button) { HandleToolbarButton(button.Key()); };
    bar->MouseUp = [](int button, int, int32_t, int32_t) {
      // The popup opens for button 2 only; other buttons are left to ButtonClick.
      if (button == 2) Seam().ShowToolbarPopup(2);
    };
  }

  // Both arrays run parallel to toggles. A button bar has a large and a small holder, each with
  // its own toggle, so two entries share a bar: toggles[1] sits on the small holder of bar 0 and
  // is 330 high.
  const int16_t toggleBar[6] = {0, 0, 1, 1, 2, 3};
  const int32_t toggleHeight[6] = {780, 330, 780, 330, 1215, 1215};
  for (int i = 0; i < 6; ++i) {
    toggles[i]->Move(0, 0, kToggleWidth, toggleHeight[i]);
    // Copied for the lambda to capture by value, since toggleBar is gone once the constructor
    // returns.
    const int16_t bar = toggleBar[i];
    toggles[i]->Click = [bar] { ToolbarToggleClicked(bar); };
  }
  EnableToolbarToggles(true);

  // The real button number is passed on here, whereas the toolbars test for button 2 themselves.
  sbrStatusBar.MouseUp = [](int button) { Seam().ShowToolbarPopup(static_cast<int16_t>(button)); };

  // Stays off until the last line of OnLoad, so no hand-over is polled while the frame is half
  // loaded.
  fileTimer.SetEnabled(false);
  fileTimer.SetInterval(5000);
  fileTimer.Tick = [this] { PollHandOvers(*this); };
  // Enabling this timer asks for a deferred close: its tick comes from the event loop, after the
  // code that enabled it has returned.
  tmrShutdown.SetEnabled(false);
  tmrShutdown.SetInterval(500);
  tmrShutdown.Tick = [this] {
    // Switched off before the unload starts. OnUnload runs DoEvents, and a timer still running
    // could tick again in the middle of the close.
    tmrShutdown.SetEnabled(false);
    ExitProc();
  };
  // FirstPaint is tested at the moment of the call, so it may be set at any time after
  // construction or left empty.
  zt::forms::WatchFrame(*this, [this] { FrameResize(); }, [this] {
    if (FirstPaint) FirstPaint();
  });
}

frmMDI::~frmMDI() {
  // The callbacks capture this frame, so they are taken off before anything they use is torn down.
  zt::forms::WatchFrame(*this, nullptr, nullptr);
  // The command bar was loaded on this form and is released while the form's controls still exist.
  d_->commandBar.reset();
  // A newer frame may have put itself in these pointers; only the frame they point to may clear
  // them.
  if (gCurrent == this) gCurrent = nullptr;
  if (app::MainFrameWindow == this) app::MainFrameWindow = nullptr;
}

frmMDI* frmMDI::Current() { return gCurrent; }

bool frmMDI::HasCommandBar() const { return d_->commandBar != nullptr; }
FrameCommandBar* frmMDI::CommandBar() const { return d_->commandBar.get(); }

// --- Load ------------------------------------------------------------------

void frmMDI::OnLoad() {
  // The hidden host of the start-up controls: without it nothing can run.
  try {
    // A missing worker is accepted and the load goes on. Only an exception from the worker ends
    // the run.
    CallWorkerQuietly("frmStartUpControls.Load");
  } catch (const zt::Error& e) {
    // zt::Error is caught first because it carries a number for the message; other exceptions are
    // shown with 0 in its place.
    app::ShowCoreMessage("Start-Up Failure: " + std::to_string(e.Number()) + " - " + e.Description(),
                         app::kMbOk | app::kMbCritical);
    EndRun(1);
    return;
  } catch (const std::exception& e) {
    app::ShowCoreMessage(std::string("Start-Up Failure: 0 - ") + e.what(), app::kMbOk | app::kMbCritical);
    EndRun(1);
    return;
  }
  d_->commandBar = FrameCommandBar::Load(*this, d_->cataloguePath, d_->iconFolder);
  // A null result ends the load before any step runs. HasCommandBar then stays false, which makes
  // OnActivate return at once, and fileTimer stays off.
  if (!d_->commandBar) {
    EndRun(1);
    return;
  }
  try {
    SetMDICaption();
    HideFindBar();
  } catch (...) {
    // The caption and the find bar are cosmetic; the load goes on.
  }

  // Makes a step that only calls one worker. The lambda keeps the bare pointer, so the name must
  // be a string literal or otherwise outlive the steps.
  auto quietly = [](const char* worker) { return [worker] { CallWorkerQuietly(worker); }; };
  // The steps run in the order of this list; the number only labels the step in its Guard and
  // sorts nothing. A new step must be put where its inputs are ready: the settings load in step
  // 140, for example, before the bars in 160 and the window position in 190.
  const std::vector<std::pair<int, std::function<void()>>> steps = {
      {10, [] {
         CallWorkerQuietly("Reading.InitDocWindows");
         // Lets ShowTipOfTheDay give its scanner warning once more in this run.
         ScannerWarningShown = false;
       }},
      {20, quietly("frmMDI.SetUpScanStation")},
      {24, [this] { CheckTextConverters(); }},
      {25, [this] { SetUpLibraryCommands(); }},
      {30, [] { StateModule::ShowTool("mnuLesson", false); }},
      {40, quietly("frmMDI.ResetSpinRepeat")},
      {41, [this] {
         ShowMainMenuBar();
         CallWorkerQuietly("varModule.WriteVersionStamps");
         CallWorkerQuietly("frmMDI.SetMessageBoxDefaults");
       }},
      {70, [] {
         // Stays true until step 350, so the code called in between can tell start-up from a later
         // change.
         app::StartupInProgress = true;
         CallWorkerQuietly("varModule.InitGlobals");
       }},
      {80, quietly("varModule.InitStrings")},
      {100, quietly("Reading.InitPhraseWordLists")},
      {110, [] {
         try {
           CallWorkerQuietly("frmDirectInput.Load");
         } catch (...) {
           // The game-pad input is optional; a missing one is no fault.
         }
       }},
      {120, quietly("frmMDI.SetUserFolderCurrent")},
      {130, quietly("vocalonModule.ResetVoiceIndexes")},
      {140, quietly("varModule.LoadSettings")},
      {150, [this] { EnableOpenWithCommands(); }},
      {160, [] {
         // The worker is looked for first because its absence needs action: the frame must then
         // read the bar settings itself.
         if (HasWorker("Toolbars.InitToolbars"))
           CallWorkerQuietly("Toolbars.InitToolbars");
         else
           LoadBarState();
       }},
      {170, [this] {
         // Sizes() counts this holder's width only while it is visible, so this also decides what
         // the client width calculation subtracts.
         pctThumbHolder.SetVisible(Bars.showThumbnail);
         CallWorkerQuietly("Imaging.UpdateThumbnail");
       }},
      {178, quietly("Language.BuildAvailableVocalonLangList")},
      {180, quietly("frmMDI.BuildMDICombos")},
      {190, [this] { PositionWindow(); }},
      {200, quietly("vocalonModule.ActivateVoiceForLanguage")},
      {210, [] { CallWorkerQuietly("vocalonModule.SetVoiceSpeed", {"", 0, true}); }},
      {220, quietly("vocalonModule.SetVolume")},
      {240, quietly("viewerModule.UpdateReadMenus")},
      {250, quietly("viewerModule.DisableZoomControls")},
      {260, quietly("Reading.InitDocWindows")},
      {340, quietly("viewerModule.RefreshSpeedOnToolbar")},
      {350, [] {
         CallWorkerQuietly("frmStartUpControls.RegisterHotKeys");
         app::StartupInProgress = false;
         // Arms the one-time part of OnActivate for the next activation.
         app::MainFrameActivated = false;
       }},
      {360, [] {
         // The fallback of 1 keeps the menu when no worker answers. Only an explicit 0 hides the
         // tool, its separator and the toolbar button.
         if (CallWorkerQuietly("fileModule.CheckReadTheWeb", {}, 1) == 0) {
           StateModule::ShowTool("mnuReadTheWeb", false);
           StateModule::ShowTool("mnuReadTheWebSeparator", false);
           CallWorkerQuietly("StateModule.ShowToolbarButton", {"", 33, false});
         }
       }},
      {375, [] { CallWorkerQuietly("Online.EnableOnlineMenus", {"", 0, true}); }},
      {405, [] {
         // Here the fallback is the default 0, so the tool stays hidden until a worker answers
         // with something else.
         StateModule::ShowTool("mnuWordSpacing",
                               CallWorkerQuietly("varModule.EnableOldWordSpacingUI") != 0);
       }},
      {420, [] {}},  // the languages need no change of the frame
      {430, quietly("OCR.InitOCRLanguage")},
      {440, quietly("StateModule.InitSendTo")},
      {455, quietly("captureModule.LoadOCREngineCode")},
      {460, quietly("OCR.VirAllocate")},
      {470, [] { CallWorkerQuietly("frmVocabularyLists.VLLoadLists", {"", 0, true}); }},
      {500, [] {
         // Applies only to a start from the browser. BrowserAddOnMode is raised before the calls,
         // so the listener is not started twice.
         if (!app::CommandLine.BrowserStart || BrowserAddOnMode) return;
         BrowserAddOnMode = true;
         CallWorkerQuietly("frmAppIntegration.StartMozillaListener");
         CallWorkerQuietly("frmAppIntegration.AcknowledgeZTessalyStartup");
       }},
  };
  for (const auto& [step, body] : steps) {
    // Each step has a Guard of its own, so a fault is tied to its step number and the steps after
    // it still run.
    zt::Guard("MDIForm.Load step: " + std::to_string(step), body);
  }
  fileTimer.SetEnabled(true);
}

// --- Activate ----------------------------------------------------------------

void frmMDI::OnActivate() {
  if (!HasCommandBar()) return;
  // This part and the one further down belong to the first activation; what stands outside both
  // runs each time the frame is activated.
  if (!app::MainFrameActivated) {
    try {
      ApplyToolbarLayout();
      // With no customisation worker the fallback of 1 leaves the toggles enabled.
      EnableToolbarToggles(CallWorkerQuietly("varModule.CustomizableToolbarsEnabled", {}, 1) != 0);
      CallWorkerQuietly("StateModule.ResetState");
    } catch (...) {
      // The first layout is redone by every later resize; nothing is lost.
    }
    try {
      CallWorkerQuietly("frmInvisibleControls.Load");
    } catch (const zt::Error& e) {
      app::ShowCoreMessage("Start-Up Failure: " + std::to_string(e.Number()) + " - " +
                               e.Description(),
                           app::kMbOk | app::kMbCritical);
      // The return leaves MainFrameActivated false, so none of the command-line work below is
      // started.
      EndRun(1);
      return;
    }
    zt::Guard("MDIForm_Activate", [] {
      CallWorkerQuietly("frmMDI.ClearFindText");
      CallWorkerQuietly("varModule.BuildDictMenus");
      // Nothing else builds the Language menu.
      CallWorkerQuietly("varModule.BuildLanguageMenu");
      CallWorkerQuietly("StateModule.CheckReadLanguageMenu");
      CallWorkerQuietly("NetworkModule.GetServerToolbarSetRequests");
      CallWorkerQuietly("NetworkModule.GetServerMessages");
      CallWorkerQuietly("BackColorModule.TweakBackColorButton");
    });
  }
  zt::Guard("MDIForm_Activate", [] { CallWorkerQuietly("asrModule.RefreshASRCommandSet"); });
  if (!app::MainFrameActivated) {
    // Set before the work, not after it. Opening files and running DoEvents can activate the frame
    // again, and that nested activation must not repeat the command line or the tip.
    app::MainFrameActivated = true;
    auto& o = app::CommandLine;
    bool showTip = false;
    zt::Guard("MDIForm_Activate", [&] {
      // A pending OutFile means a save was asked for on the command line; such a run leaves
      // backups and temporary images alone.
      if (o.OutFile.empty()) {
        CallWorkerQuietly("fileModule.RestoreCrashBackups");
        CallWorkerQuietly("fileModule.DeleteTempImageFiles");
      }
      SetStatusText("");
      CallWorkerQuietly("vocalonModule.SetVoiceSpeed", {"", 0, false});
      // Decided before any file is opened, while "no active document" still describes the start.
      // Opening a file below can withdraw it.
      showTip = Seam().NoActiveDoc() &&
                PrefFileModule::GetBoolFromPrefFile(UserKey(), "TipOfTheDay", true);
      if (!o.InFile.empty()) {
        WorkerCall open{o.InFile, 0, true};
        const int32_t result = CallWorkerQuietly("fileModule.OpenFile", open);
        // Zero, which an absent worker gives too, means nothing was opened. The pending save is
        // dropped, so the next operation can only carry out a requested exit.
        if (result == 0) {
          o.OutFile.clear();
          DoNextCommandLineOperation();
        } else {
          showTip = false;
          // Results 5 and 6 hold back the pending save and exit; the tip is withdrawn for each
          // nonzero result.
          if (result != 5 && result != 6) DoNextCommandLineOperation();
        }
      } else if (o.ExitAfterCommands) {
        DoNextCommandLineOperation();
      } else {
        CallWorkerQuietly("fileModule.OpenWelcomeFile");
      }
      CallWorkerQuietly("LexicalModule.SelectDictionary");
    });
    // A command-line exit may have begun the close above, and then no tip may open.
    if (showTip && !app::ProgramClosing) {
      zt::forms::Runtime::DoEvents();
      // Stays raised through the second DoEvents, so events set off by opening the tip are still
      // handled with the flag on.
      TipOfTheDayShowing = true;
      ShowTipOfTheDay(1);
      zt::forms::Runtime::DoEvents();
      TipOfTheDayShowing = false;
    }
    zt::Guard("MDIForm_Activate", [] { CallWorkerQuietly("frmInvisibleControls.Load"); });
  }
  zt::Guard("MDIForm_Activate", [] {
    // The fallback of 1 means English: without a worker no language status is shown.
    if (CallWorkerQuietly("Language.LangIsEnglish", {}, 1) == 0) {
      CallWorkerQuietly("Language.ShowLanguageStatus");
    }
  });
}

// --- Tip of the day ----------------------------------------------------------

int16_t frmMDI::ShowTipOfTheDay(int16_t direction) {
  // The direction is 1 for the next tip and -1 for the one before. The result is the tag of the
  // document opened, or 0 when no tip is shown.
  const std::string key = UserKey();
  // Kept so that both the normal path and the handler can put the ruler back.
  const bool ruler = Bars.showRuler;
  try {
    const int16_t previous = LastTipDirection;
    LastTipDirection = direction;
    // The stored number is that of the last tip shown. On the first step back with no tip document
    // open, that tip itself is shown again: with 7 stored, the first -1 gives 7 and the second
    // gives 6.
    if (direction == -1 && previous != -1 && CallWorkerQuietly("fileModule.FindTipFileDoc") <= 0) {
      direction = 0;
    }
    int32_t n = PrefFileModule::GetIntFromPrefFile(key, "LastTipOfTheDay", 0);
    if (n < 0) n = 0;
    n += direction;
    // Tips count from 1, so going back from 1 gives 0 and lands on 1 again.
    if (n <= 0) n = 1;
    PrefFileModule::SaveToPrefFile(key, "LastTipOfTheDay", std::to_string(n));
    WorkerCall tip{"", n};
    // The tip comes back in tip.text. CallWorkerQuietly works on a copy and would lose it, hence
    // the explicit test and CallWorkerInto.
    if (HasWorker("fileModule.GetTipOfTheDay")) CallWorkerInto("fileModule.GetTipOfTheDay", tip);
    // Empty text means there is no tip with that number, and the count wraps to 1. With 50 tips,
    // number 51 comes back empty, tip 1 is shown and 1 is stored. If tip 1 is empty too, nothing
    // is opened.
    if (tip.text.empty()) {
      tip = {"", 1};
      if (HasWorker("fileModule.GetTipOfTheDay")) CallWorkerInto("fileModule.GetTipOfTheDay", tip);
      if (tip.text.empty()) return 0;
      PrefFileModule::SaveToPrefFile(key, "LastTipOfTheDay", "1");
    }
    // Switched off only while the tip opens; the user's own setting returns right after.
    Bars.showRuler = false;
    WorkerCall open{tip.text, 0, false, "Tip of the Day"};
    CallWorkerQuietly("fileModule.OpenFile", open);
    // Must follow the open, since both calls work on the path in tip.text.
    CallWorkerQuietly("fileModule.SafeKill", {tip.text});
    Bars.showRuler = ruler;
    const int16_t doc = Seam().CurrentDocTag();
    CallWorkerQuietly("frmMDI.FitTipWindow", {"", doc});
    // The fallback of 1 means an absent worker raises no warning. The flag keeps the message to
    // one showing.
    if (CallWorkerQuietly("StateModule.CanScan", {}, 1) == 0 && !ScannerWarningShown) {
      SetStatusText("*** The scanner is not turned on or not connected properly! ***");
      ScannerWarningShown = true;
    }
    return doc;
  } catch (...) {
    // No tip is shown, and nothing is reported: the tip is a courtesy.
    Bars.showRuler = ruler;
    return 0;
  }
}

// --- Close -------------------------------------------------------------------

void frmMDI::OnQueryUnload(bool& cancel, int) {
  auto step = [](auto&& body) { zt::Guard("MDIForm_QueryUnload", body); };
  // A return inside a step leaves only its lambda, so a refusal is carried out in this flag and
  // tested after the step.
  bool refused = false;
  step([&] {
    if (CallWorkerQuietly("Online.IsFetching") == 0) return;
    std::string prompt = "Press Enter to exit";
    const int16_t answer = varModule::ZNDLBox(
        "A download is in progress. Are you sure you want to exit now?", &prompt,
        app::kMbYesNoCancel, app::kMbCritical);
    // Anything but Yes keeps the program running, so No and Cancel have the same effect.
    if (answer != zt::mb::kAnswerYes) {
      refused = true;
      return;
    }
    CallWorkerQuietly("Online.CancelAllFetches");
  });
  if (refused) {
    cancel = true;
    return;
  }
  step([&] {
    // A tag of 0 or less means no such document is open, and no question is asked.
    if (CallWorkerQuietly("frmMDI.ActiveApplicationDocumentTag") <= 0) return;
    int16_t answer;
    if (app::ReadTheWebSessionEnded) {
      // Cleared as it is used, so if this close is refused the next one asks the ordinary
      // question.
      app::ReadTheWebSessionEnded = false;
      std::string prompt = "Press Enter to exit Zandrel Tessaly";
      answer = varModule::ZNDLBox(
          "Your Read the Web session has ended. Do you also want to exit Zandrel Tessaly?", &prompt,
          app::kMbYesNo, app::kMbExclamation);
    } else {
      std::string prompt = "Press Enter to exit";
      answer = varModule::ZNDLBox(
          "Exiting Zandrel Tessaly will end your Read the Web session. Are you sure you want to exit?",
          &prompt, app::kMbYesNo, app::kMbExclamation);
    }
    if (answer == zt::mb::kAnswerNo) refused = true;
  });
  if (refused) {
    cancel = true;
    return;
  }
  step([] { CallWorkerQuietly("frmMDI.WPMTextEntered", {"", 0, true}); });
  // Raised before the documents are asked, so that what they call already sees a closing program.
  // It is lowered again below if one of them refuses.
  app::ProgramClosing = true;
  step([] {
    CallWorkerQuietly("vocalonModule.ShutUpAll");
    CallWorkerQuietly("asrModule.DeactivateCommandSet");
  });
  // Each document window answers for its unsaved changes; a Cancel keeps
  // the program running.
  bool kept = false;
  step([&] {
    for (const DocWindowEntry& doc : Seam().DocumentWindows()) {
      // The fallback of 1 lets a window go when no worker is there to ask. The first 0 stops the
      // loop, and the remaining windows are not asked.
      if (CallWorkerQuietly("frmChildDoc.QueryUnload", {"", doc.docTag}, 1) == 0) {
        kept = true;
        return;
      }
    }
    // The child forms are closed only after every document window has agreed, so a refusal above
    // leaves them all open.
    for (zt::forms::Form* child : Children()) {
      if (!child->Close()) {
        kept = true;
        return;
      }
    }
  });
  if (kept) {
    cancel = true;
    // After a refusal the program is running again, unless the server has stopped: then the flag
    // stays raised.
    if (CallWorkerQuietly("NetworkModule.ServerStopped") == 0) app::ProgramClosing = false;
  }
}

void frmMDI::OnUnload() {
  // The DoEvents and EndRun calls below can lead back here; the second pass must not save or
  // release anything again.
  if (d_->unloaded) return;
  d_->unloaded = true;
  auto step = [](auto&& body) { zt::Guard("Unloading frmMDI", body); };
  // Set here as well, so the flag holds even for an unload that did not come through
  // OnQueryUnload.
  app::ProgramClosing = true;
  // The close is certain only now, past every document's Cancel.
  step([] {
    UserLog::logUserEventError(319, app::CurrentUserName, "");
    CallWorkerQuietly("NetworkModule.LogServerEvent", {app::CurrentUserName, 319});
  });
  step([this] {
    // Starts from the stored placement, so the branches below need to set only what changes.
    WindowPlacement p = LoadPlacement();
    bool withRectangle = false;
    const WindowState state = zt::forms::GetWindowState(*this);
    // This takes precedence over the present window state: the next start is maximized even if the
    // window is now normal.
    if (WindowStateBeforeReadTheWeb == 2) {
      p.maximized = true;
      p.minimized = false;
    } else if (state == WindowState::Normal) {
      p.top = Top();
      p.left = Left();
      p.height = zt::forms::OuterHeight(*this);
      p.width = zt::forms::OuterWidth(*this);
      // Only a normal window has a rectangle worth keeping; a maximized or minimized one would
      // store sizes that do not fit its restored form.
      withRectangle = true;
      p.maximized = p.minimized = false;
    } else if (state == WindowState::Minimized) {
      // A minimized window is stored as neither state, so the next start opens at the last saved
      // rectangle and not as an icon.
      p.maximized = p.minimized = false;
    } else {
      p.maximized = true;
      p.minimized = false;
    }
    SavePlacement(p, withRectangle);
  });
  for (const char* worker :
       {"NetworkModule.LogOffOfServer", "varModule.PostHelpCompanionExit",
        "vocalonModule.ReleaseVoices", "Toolbars.UnloadWordPrediction", "frmMDI.UnloadDialogs"}) {
    // One Guard for each worker, so a failing release does not keep the following ones from
    // running.
    step([worker] { CallWorkerQuietly(worker); });
  }
  step([this] {
    SetStatusText("Shutting down...");
    // Drawn at once, because the releases that follow run without returning to the event loop.
    sbrStatusBar.Refresh();
    SetMousePointer(zt::forms::MousePointer::Hourglass);
  });
  for (const char* worker :
       {"frmHighlightDisplay.Unload", "Reading.DeleteTempFilesAtExit", "frmOptions.Unload",
        "frmStartUpControls.ReleaseHotKeys", "Reading.DeleteTempSoundAndScanFiles",
        "SpellCheck.SpellCheckTerminate", "frmInvisibleControls.Unload"}) {
    step([worker] { CallWorkerQuietly(worker); });
  }
  // An update program would start here once downloaded packages carry a
  // checked signature; until then nothing is started.
  step([] { zt::forms::Runtime::DoEvents(); });
  // Must stay last: the placement is saved and the workers have released their resources before
  // the run is ended.
  EndRun(0);
}

void frmMDI::ExitProc() { Unload(); }

// --- Layout ------------------------------------------------------------------

FrameSizes frmMDI::Sizes() const {
  // The measured metrics are converted to twips with separate horizontal and vertical factors, so
  // they can be added to the control sizes below.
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
  // A hidden holder keeps its width but takes no room, so it counts as 0.
  s.thumbHolderWidth = pctThumbHolder.Visible() ? pctThumbHolder.Width() : 0;
  // The ruler belongs to a document window. With no active document its height keeps the default
  // of FrameSizes.
  if (Bars.showRuler && !Seam().NoActiveDoc()) {
    s.rulerHeight = CallWorkerQuietly("frmChildDoc.RulerHeight", {"", Seam().CurrentDocTag()});
  }
  s.tb0Large = pctTB0Large.Height();
  s.tb0Small = pctTB0Small.Height();
  s.tb1Large = pctTB1Large.Height();
  s.tb1Small = pctTB1Small.Height();
  s.tb2 = pctTB2.Height();
  s.tb3 = pctTB3.Height();
  return s;
}

// The namespace is spelled out because the member hides the free function of the same name;
// without it the call would not reach that function.
int32_t frmMDI::CalcClientHeight() const { return mainframe::CalcClientHeight(Bars, Sizes()); }
int32_t frmMDI::CalcClientWidth() const { return mainframe::CalcClientWidth(Sizes()); }
int32_t frmMDI::CalcToolbarHeight() const {
  return zt::GuardValue("frmMDI::CalcToolbarHeight()", 0,
                        [this] { return mainframe::CalcToolbarHeight(Bars, Sizes()); });
}

void frmMDI::ApplyToolbarLayout() {
  // A worker takes over the layout completely: the return also skips SaveBarState, leaving the bar
  // settings to it.
  if (HasWorker("viewerModule.ApplyToolbarLayout")) {
    CallWorker("viewerModule.ApplyToolbarLayout", {"", 0, true});
    return;
  }
  // The bars in their order, each with a separator above it; a hidden
  // bar keeps a strip that shows its toggle.
  const int32_t width = Width();
  // The running top edge of the next bar. With the default settings the total grows to 805 (25 +
  // 780), 950 (a hidden bar, 25 + 120), 2190 (25 + 1215) and 2335 (25 + 120).
  int32_t y = 0;
  int sep = 0;
  auto place = [&](Frame& holder, bool shown, int32_t height) {
    // There are four separators for four bars; a fifth bar would be placed without one.
    if (sep < 4) {
      fraTBSep[sep]->Move(0, y, width, kSeparatorHeight);
      fraTBSep[sep]->SetVisible(true);
      ++sep;
      y += kSeparatorHeight;
    }
    const int32_t h = shown ? height : kHiddenStripHeight;
    holder.Move(0, y, width, h);
    holder.SetVisible(true);
    y += h;
  };
  const bool oneSmall = Bars.buttonBarOneButtonSize == 1;
  const bool twoSmall = Bars.buttonBarTwoButtonSize == 1;
  // All four holders are hidden first because place shows only the one of the chosen size. After a
  // change of size the other holder would otherwise stay on screen.
  pctTB0Large.SetVisible(false);
  pctTB0Small.SetVisible(false);
  pctTB1Large.SetVisible(false);
  pctTB1Small.SetVisible(false);
  place(oneSmall ? pctTB0Small : pctTB0Large, Bars.buttonBarOneVisible, oneSmall ? 330 : 780);
  place(twoSmall ? pctTB1Small : pctTB1Large, Bars.buttonBarTwoVisible, twoSmall ? 330 : 780);
  place(pctTB2, Bars.comboBarOneVisible, 1215);
  place(pctTB3, Bars.comboBarTwoVisible, 1215);
  // The holder itself stays visible for its toggle, so a hidden combo bar has its contents hidden
  // through this inner frame.
  fraHideTB2.SetVisible(Bars.comboBarOneVisible);
  fraHideTB3.SetVisible(Bars.comboBarTwoVisible);
  // The sum of all strips becomes the docked height, which was 0 since construction.
  zt::forms::SetDockedExtent(pctToolbars, Dock::Top, y);
  sbrStatusBar.SetVisible(Bars.statusBarOn);
  SaveBarState();
}

void frmMDI::FrameResize() {
  auto step = [](auto&& body) { zt::Guard("frmMDI::MDIForm_Resize()", body); };
  step([] { CallWorkerQuietly("Ruler.SetUpRuler"); });
  if (zt::forms::GetWindowState(*this) == WindowState::Minimized) {
    step([] { CallWorkerQuietly("frmMDI.FrameMinimized"); });
  } else {
    step([this] {
      const int32_t w = Width();
      // Only pctToolbars is docked; what lies inside it must be widened by hand. Positions and
      // heights are left as ApplyToolbarLayout set them.
      for (Frame* sep : fraTBSep) sep->Move(sep->Left(), sep->Top(), w, sep->Height());
      for (zt::forms::Control* c :
           std::initializer_list<zt::forms::Control*>{&pctTB0Large, &pctTB0Small, &pctTB1Large,
                                                     &pctTB1Small, &pctTB2, &pctTB3}) {
        c->Move(c->Left(), c->Top(), w, c->Height());
      }
      for (Frame* f : {&fraHideTB2, &fraHideTB3}) {
        // These start right of the toggle, so they are 120 narrower than the frame. The lower
        // bound of 0 avoids a negative width in a very narrow window.
        f->Move(f->Left(), f->Top(), std::max(w - kToggleWidth, 0), f->Height());
      }
      for (zt::forms::ToolBar* t : {&tlbTB0Large, &tlbTB0Small, &tlbTB1Large, &tlbTB1Small}) {
        t->Move(t->Left(), t->Top(), std::max(w - kToggleWidth, 0), t->Height());
      }
    });
    step([this] {
      // A maximized or hidden window must not be moved or resized by the correction below.
      if (zt::forms::GetWindowState(*this) != WindowState::Normal || !Visible()) return;
      const Rect now{Left(), Top(), zt::forms::OuterWidth(*this), zt::forms::OuterHeight(*this)};
      const Rect held = HoldOnScreen(now, zt::forms::Runtime::ScreenWidthTwips(),
                                     zt::forms::Runtime::ScreenHeightTwips());
      // Moved or resized only on a real difference, since each change can raise another resize and
      // bring control back here.
      if (held.left != now.left || held.top != now.top) Move(held.left, held.top);
      if (held.width != now.width || held.height != now.height) {
        // Neither side is set below 1500 twips, whatever remains of the rectangle on a small
        // screen.
        zt::forms::SetOuterSize(*this, std::max(held.width, 1500), std::max(held.height, 1500));
      }
      sbrStatusBar.Refresh();
    });
    step([] { CallWorkerQuietly("frmMDI.FrameRestored"); });
  }
  step([this] {
    sbrStatusBar.SetPanelAutoSize("status", zt::forms::PanelAutoSize::Contents);
    // Spring must be the last of the two, so that the panel ends in the mode the constructor gave
    // it.
    sbrStatusBar.SetPanelAutoSize("status", zt::forms::PanelAutoSize::Spring);
    CallWorkerQuietly("frmMDI.ResizeFindBar");
  });
}

void frmMDI::PositionWindow() {
  const WindowPlacement p = LoadPlacement();
  // Maximized wins if both flags are stored. In either case the stored rectangle is not applied.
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
  // Used on a first start or when the stored size is unusable. On a screen of 28800 by 16200 twips
  // this gives left 1800, top 1012, width 25200 and height 14175, a centred window of seven
  // eighths.
  if (r.width <= 0 || r.height <= 0) r = {sw / 16, sh / 16, sw * 7 / 8, sh * 7 / 8};
  // The rectangle may have been saved on a larger screen, so it is fitted to the present one
  // before use.
  r = BringOnScreen(r, sw, sh);
  Move(r.left, r.top);
  zt::forms::SetOuterSize(*this, r.width, r.height);
}

// --- Small frame procedures --------------------------------------------------

void frmMDI::DoNextCommandLineOperation() {
  auto& o = app::CommandLine;
  if (!o.OutFile.empty()) {
    const std::string name = o.OutFile;
    // Cleared before the save runs, so a nested or later call cannot save the same file twice. The
    // name lives on in the copy.
    o.OutFile.clear();
    // A failed save is reported; the exit below still runs.
    zt::Guard("DoNextCommandLineOperation",
              [&] { CallWorker("fileModule.SaveFileAs", {name, Seam().CurrentDocTag(), true}); });
  }
  if (o.ExitAfterCommands) {
    // Cleared first for the same reason: ExitCommand may be refused, and the request must not come
    // up again.
    o.ExitAfterCommands = false;
    ExitCommand();
  }
}

void frmMDI::ShowMainMenuBar() {
  // There may be no active toolbar control yet; the visible flag is set in either case.
  if (auto* bar = app::ActiveTB()) bar->SetMenuBar("Main Menu");
  Bars.mainMenuVisible = true;
}

void frmMDI::SetMDICaption() {
  // Starts as true, so the name is still shown if the lookup below fails.
  bool show = true;
  zt::Guard("frmMDI::SetMDICaption()", [&] {
    // While connected, the server's option alone decides. The local "SuppressUserNameList" setting
    // counts only without a connection.
    if (CallWorkerQuietly("NetworkModule.IsConnectedToServer") != 0) {
      show = CallWorkerQuietly("NetworkModule.GetNetworkAccountListOption") != 0;
    } else if (zt::text::EqualsNoCase(varModule::GetRegistrySettingQuiet(
                                          varModule::SettingsKey("User"),
                                          "SuppressUserNameList", "False", false),
                                      "True")) {
      show = false;
    }
  });
  std::string caption = "Zandrel Tessaly";
  // An empty user name adds nothing, so the caption never ends in empty brackets.
  if (show && !app::CurrentUserName.empty()) caption += " (" + app::CurrentUserName + ")";
  SetCaption(caption);
}

void frmMDI::HideFindBar() { pctFind.SetVisible(false); }
void frmMDI::ShowFindBar() { pctFind.SetVisible(true); }
bool frmMDI::FindBarVisible() const { return pctFind.Visible(); }

void frmMDI::CheckTextConverters() {
  // Reset first, so a repeated check cannot keep an earlier yes.
  TextConvertersPresent = false;
  if (ConverterOnPath()) TextConvertersPresent = true;
}

void frmMDI::EnableOpenWithCommands() {
  // An absent worker gives 0, which leaves the command disabled.
  StateModule::EnableTool("mnuOpenWithWord", CallWorkerQuietly("fileModule.WordIsAvailable") != 0);
  StateModule::EnableTool("mnuOpenWithWordPad",
                          CallWorkerQuietly("fileModule.WordPadIsAvailable") != 0);
}

void frmMDI::SetUpLibraryCommands() {
  const std::string lib = varModule::GetRegistrySettingQuiet(
      varModule::SettingsKey("Installed"), "UniversalLibPath", "", false);
  // An empty or absent library path hides both commands. The configure command stays visible, as
  // it does not depend on the path.
  StateModule::ShowTool("mnuOpenFromLibrary", !lib.empty());
  StateModule::ShowTool("mnuSaveToLibrary", !lib.empty());
  StateModule::ShowTool("mnuConfigureLibrary", true);
}

void frmMDI::EnableToolbarToggles(bool enabled) {
  zt::Guard("frmMDI::EnableToolbarToggles()", [&] {
    // One colour per bar while the toggles work, grey when they are locked.
    const zt::forms::Colour active[4] = {0x00C08040, 0x004080C0, 0x0040A040, 0x00A04080};
    // Maps each of the six toggles to its bar, in the same order as toggleBar in the constructor,
    // so the large and small toggles of one bar share a colour.
    const int bar[6] = {0, 0, 1, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
      const zt::forms::Colour colour = enabled ? active[bar[i]] : 0x00A0A0A0;
      // The colour is captured by value, so a change of state replaces the whole paint handler,
      // and the Refresh after it makes the new colour appear.
      toggles[i]->Paint = [colour](zt::forms::Canvas& c) {
        c.FillRect(0, 0, c.Width(), c.Height(), colour);
      };
      toggles[i]->Refresh();
    }
  });
}

void frmMDI::SetStatusText(const std::string& text) { sbrStatusBar.SetPanelText("status", text); }
std::string frmMDI::StatusText() const { return sbrStatusBar.PanelText("status"); }

}  // namespace mainframe
