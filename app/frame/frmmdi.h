// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRMMDI_H
#define APP_FRAME_FRMMDI_H

// The main frame: the MDI parent of every document window, with the
// command bar as its menu, the bar area (button-bar and combo-bar holders
// with their separators), the find bar, the status bar and the thumbnail
// holder.  Its Load brings the program's services up in numbered steps,
// its first Activate opens what the command line named, its close saves
// the window placement and ends the run.  What it calls in other
// subsystems goes through the faces of its neighbours (frameports.h);
// its commands run through its dispatcher.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/frame/commanddispatch.h"
#include "app/frame/framelayout.h"
#include "platform/forms/mdiform.h"

namespace zt::forms {
class Frame;
class PictureBox;
class StatusBar;
class Timer;
class ToolBar;
}  // namespace zt::forms

class frmInvisibleControls;
class frmStartUpControls;
namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class CommandBarPorts;
}  // namespace app

namespace mainframe {

class ComboBars;
class FrameBars;
class FrameCommandBar;
class FrameRun;
struct FramePorts;
class NavigatorPane;

// The placement saved in the user's view settings (twips).
struct WindowPlacement {
  int32_t top = 0, left = 0, height = 0, width = 0;
  bool maximized = false, minimized = false;
  bool operator==(const WindowPlacement&) const = default;
};
WindowPlacement LoadPlacement(PrefFileModule::PrefFiles& prefs);
void SavePlacement(PrefFileModule::PrefFiles& prefs, const WindowPlacement& placement,
                   bool withRectangle);

class frmMDI : public zt::forms::MdiForm, public DispatchFrame {
 public:
  // The neighbours and the run outlive the frame.  The catalogue and icon
  // folder of the command bar; empty: those of the program data folder.
  frmMDI(FramePorts& neighbours, FrameRun& run, std::string cataloguePath = "",
         std::string iconFolder = "");
  ~frmMDI() override;

  FramePorts& Ports();
  CommandDispatcher& Dispatcher();
  // The navigator pane in pctThumbHolder.
  NavigatorPane& Navigator();
  // The combo bars placed on this frame; null until they are.
  ComboBars* Combos() const;
  void AttachComboBars(ComboBars* bars);
  // The hidden hosts of the program-wide controls; null before their loads.
  frmStartUpControls* StartUpControls() const;
  frmInvisibleControls* InvisibleControls() const;

  // ---- DispatchFrame
  void ShowHourglass() override;
  void StartShutdownTimer(int32_t intervalMs) override;
  void ShowToolbarPopup(int16_t button) override;
  // Before a command on the active document: highlighter mode left, the
  // page image's passing states ended, the frame repainted.  Nothing
  // without an active document.
  void PrepareForCommand() override;

  void OnLoad() override;
  void OnActivate() override;
  // The window watch and the hints, to the hidden host form.
  void OnApplicationActivate() override;
  void OnApplicationDeactivate() override;
  void OnHintShown(const std::string& text) override;
  void OnQueryUnload(bool& cancel, int unloadMode) override;
  void OnUnload() override;
  // The frame changed size or window state.
  void FrameResize();

  // Sizes for document windows, twips.
  int32_t CalcClientHeight() const;
  int32_t CalcClientWidth() const;
  int32_t CalcToolbarHeight() const;
  // From the frame's outer top to its document area: its caption, menu
  // and frame, and each toolbar strip that is shown.
  int32_t GetToolbarAreaHeight() const;
  // The caption, menu and frame alone.
  int32_t NonClientTopHeight() const;
  FrameSizes Sizes() const;
  // Lays the bar area out as the bar state says and stores the view
  // settings: through the toolbars subsystem when the frame has one.
  void ApplyToolbarLayout();
  // The frame's bars and command bar as the toolbars and command states
  // reach them.
  FrameBars& BarParts();
  // The folder of the program's own pictures.
  const std::string& IconFolder() const;

  void PositionWindow();
  void DoNextCommandLineOperation();
  void ExitProc();
  void ShowMainMenuBar();
  void SetMDICaption();
  void HideFindBar();
  // "Open With" offers only the editors this system has.
  void EnableOpenWithCommands();
  void ShowFindBar();
  bool FindBarVisible() const;
  void CheckTextConverters();
  void SetUpLibraryCommands();
  // Paints the toggles active (their bar's colour) or inactive.
  void EnableToolbarToggles(bool enabled);
  void StartScanEndTimer(int32_t intervalMs);
  void StopScanEndTimer();
  void SetStatusText(const std::string& text);
  std::string StatusText() const;
  // The voice-command panel "asr" of the status bar; the status panel
  // takes its room while it is hidden.
  void ShowVoiceCommandPanel(bool visible);

  // False when the command bar could not be built (the start stops).
  bool HasCommandBar() const;
  FrameCommandBar* CommandBar() const;
  // The command bar's menus for the settings and the run-time menus; null
  // when it could not be built.
  app::CommandBarPorts* Menus() const;

  zt::forms::Frame& pctToolbars;
  zt::forms::Frame& pctTB0Large;
  zt::forms::Frame& pctTB0Small;
  zt::forms::Frame& pctTB1Large;
  zt::forms::Frame& pctTB1Small;
  zt::forms::Frame& pctTB2;
  zt::forms::Frame& pctTB3;
  zt::forms::Frame& fraHideTB2;
  zt::forms::Frame& fraHideTB3;
  zt::forms::Frame* fraTBSep[4];
  // The toggle pictures at the left of the holders, in the order
  // TB0Large, TB0Small, TB1Large, TB1Small, TB2, TB3.
  zt::forms::PictureBox* toggles[6];
  zt::forms::ToolBar& tlbTB0Large;
  zt::forms::ToolBar& tlbTB0Small;
  zt::forms::ToolBar& tlbTB1Large;
  zt::forms::ToolBar& tlbTB1Small;
  zt::forms::Frame& pctFind;
  zt::forms::StatusBar& sbrStatusBar;
  zt::forms::Frame& pctThumbHolder;
  zt::forms::Timer& fileTimer;
  zt::forms::Timer& tmrShutdown;
  // Ends the scanning state a moment after the last page came in.
  zt::forms::Timer& tmrScanEnd;

  // The first paint, for the start-up benchmark (empty: nobody asks).
  std::function<void()> FirstPaint;

 private:
  void LoadInvisibleControls();
  // The state the last resize saw, so a minimise is acted on once.
  bool minimized_ = false;
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace mainframe

#endif  // APP_FRAME_FRMMDI_H
