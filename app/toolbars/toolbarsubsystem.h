// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_TOOLBARSUBSYSTEM_H
#define APP_TOOLBARS_TOOLBARSUBSYSTEM_H

// The toolbars and customisation of one run: the bars and their sets, the
// recent files, the background-colour button, the right-button menu's
// editor and the game pad with its sounds, made with the program's ports
// and answering the main window through ToolbarsFace.  UI thread only.

#include <memory>
#include <string>

#include "app/toolbars/backcolor.h"
#include "app/toolbars/directinput.h"
#include "app/toolbars/quickpicks.h"
#include "app/toolbars/toolbars.h"
#include "app/toolbars/toolbarsface.h"

namespace zt::gamepad {
class EventSoundPlayer;
class GamePad;
}  // namespace zt::gamepad

namespace Toolbars {

class ToolbarSubsystem final : public ToolbarsFace {
 public:
  // Every reference outlives this object; the game pads and their event
  // sounds are its own.
  ToolbarSubsystem(ToolbarPorts ports, DirectInputModule::GamePadCommands& padCommands,
                   DirectInputModule::GamePadPage& padPage,
                   std::unique_ptr<zt::gamepad::GamePad> pad,
                   std::unique_ptr<zt::gamepad::EventSoundPlayer> sounds, zt::EventLoop& loop);
  ~ToolbarSubsystem() override;

  ToolbarModule& Module() { return module_; }
  QuickPicks::QuickPickList& RecentFiles() { return quickPicks_; }
  BackColorModule::BackColorButton& BackColor() { return backColor_; }
  DirectInputModule::GamePadInput& PadInput() { return padInput_; }

  // ToolbarsFace
  void InitToolbars() override;
  void ApplyToolbarLayout(bool save) override { module_.ApplyToolbarLayout(save); }
  void SetTBDirty(int bar) override { module_.Layout().SetTBDirty(bar); }
  void ToggleMainMenu() override { module_.ToggleMainMenu(); }
  std::string ToolbarName(int bar) override;
  void CustomizeToolbars() override;
  void CustomizeRightMouseButton() override;
  void ApplyToolbarSet(const std::string& name) override { module_.ApplyToolbarSet(name); }
  void OpenQuickPick(int n) override { quickPicks_.OpenQuickPick(n); }
  void CycleBackColor() override;
  void TweakBackColorButton() override { backColor_.TweakBackColorButton(); }
  bool RightMouseButtonEnabled() override;

 private:
  // Before the parts that play and listen, so that they go after them.
  std::unique_ptr<zt::gamepad::EventSoundPlayer> sounds_;
  std::unique_ptr<zt::gamepad::GamePad> pad_;
  ToolbarModule module_;
  QuickPicks::QuickPickList quickPicks_;
  BackColorModule::BackColorButton backColor_;
  DirectInputModule::EventSounds eventSounds_;
  DirectInputModule::GamePadInput padInput_;
};

}  // namespace Toolbars

#endif  // APP_TOOLBARS_TOOLBARSUBSYSTEM_H
