// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRAMEBARS_H
#define APP_FRAME_FRAMEBARS_H

// The main frame's bar area and command bar as the toolbars subsystem and
// the command states reach them: its four button-bar toolbars, the item
// controls of its two combo strips, the layout of the bar area, the tools
// of its command bar by id, and every toolbar's buttons by key.  Made by
// the frame side before the frame exists; while no frame is attached it
// answers "none" and does nothing.  UI thread only.

#include <memory>
#include <string>
#include <string_view>

#include "app/modes/statefacts.h"
#include "app/options/optionsports.h"
#include "app/toolbars/toolbarports.h"

namespace mainframe {

class frmMDI;

class FrameBars final : public Toolbars::ToolbarFrame,
                        public Toolbars::CommandTools,
                        public app::FrameToolbars,
                        public Options::OptionsBars {
 public:
  // frame: the frame side's slot of the attached frame.
  explicit FrameBars(frmMDI*& frame);
  ~FrameBars() override;

  // ToolbarFrame
  Toolbars::BarControl* ButtonBarControl(int bar, bool small) override;
  int32_t ComboItemWidth(int bar, int item) override;
  void HideComboItem(int bar, int item) override;
  void PlaceComboItem(int bar, int item, int32_t left, int32_t top) override;
  void SetComboStripHeight(int bar, int32_t height) override;
  void ApplyLayout(const Toolbars::ToolbarLayoutPlan& plan) override;
  void SetMainMenu(bool visible, PrefFileModule::PendingWrites* pending) override;
  void UpdateRulers() override;
  void LetEventsRun() override;
  void SetBusy(bool busy) override;
  zt::forms::Form* Window() override;

  // CommandTools (Name, SetName and UpdateRulers also Options::OptionsBars)
  bool Exists(const std::string& id) override;
  std::string Name(const std::string& id) override;
  void SetName(const std::string& id, const std::string& name) override;
  bool Enabled(const std::string& id) override;
  void AddTool(const std::string& id, const std::string& caption, const std::string& band) override;
  void RemoveTool(const std::string& id) override;

  // app::FrameToolbars
  app::FrameButton* Button(std::string_view toolbar, std::string_view key) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace mainframe

#endif  // APP_FRAME_FRAMEBARS_H
