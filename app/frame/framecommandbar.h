// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRAMECOMMANDBAR_H
#define APP_FRAME_FRAMECOMMANDBAR_H

// The main frame's command bar as the frame holds it: the control built
// from its catalogue, drawn on the frame, its events going to the frame's
// handlers.  The frame's side answers it to the mode state for as long as
// it lives (FrameSide::ModeCommandBar).

#include <memory>
#include <string>

namespace zt::commandbar {
class CommandBarView;
class Tavrix;
}  // namespace zt::commandbar

namespace zt::forms {
class MdiForm;
}

namespace mainframe {

class CommandDispatcher;
}  // namespace mainframe

namespace app {
class CommandBarPorts;
}

namespace mainframe {

class FrameCommandBar {
 public:
  // Null when the catalogue is missing or damaged: the user has been told
  // which file and line, the log has it, and the start must stop - the
  // program never runs with half a menu.
  // The bar's events go to dispatcher, which outlives the bar.
  static std::unique_ptr<FrameCommandBar> Load(zt::forms::MdiForm& frame,
                                               const std::string& cataloguePath,
                                               const std::string& iconFolder,
                                               CommandDispatcher& dispatcher);
  ~FrameCommandBar();
  FrameCommandBar(const FrameCommandBar&) = delete;
  FrameCommandBar& operator=(const FrameCommandBar&) = delete;

  zt::commandbar::Tavrix& Bar() const;
  zt::commandbar::CommandBarView& View() const;
  // The bar as the settings and the dictionary and language menus meet it.
  app::CommandBarPorts& Menus() const;

 private:
  explicit FrameCommandBar(CommandDispatcher& dispatcher);
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace mainframe

#endif  // APP_FRAME_FRAMECOMMANDBAR_H
