// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRAMESIDE_H
#define APP_FRAME_FRAMESIDE_H

// The main frame as the parts below it see it: the document windows' frame
// face, the page view's frame controls and the voices' neighbours, over
// the frame of this run.  The program makes it before the frame and hands
// it to those parts; while no frame is attached every call does nothing
// (or answers "none"), so they may run before the frame and outlive it.
// UI thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace app {
class FrameControls;
class FrameFace;
class FrameToolbars;
}
namespace pageview {
class FrameControls;
}
namespace Reading {
class FrameReading;
}
namespace vocalonModule {
class VoiceNeighbours;
}
namespace Toolbars {
class CommandTools;
class ToolbarFrame;
}  // namespace Toolbars

namespace mainframe {

class frmMDI;

class FrameSide {
 public:
  // reading outlives this object.
  explicit FrameSide(Reading::FrameReading& reading);
  ~FrameSide();
  FrameSide(const FrameSide&) = delete;
  FrameSide& operator=(const FrameSide&) = delete;

  // The frame of this run (null: none any more).
  void Attach(frmMDI* frame);
  frmMDI* Frame() const;

  app::FrameFace& Face();
  pageview::FrameControls& PageViewControls();
  vocalonModule::VoiceNeighbours& VoiceNeighbours();
  // The combo bars' controls as the modes reach them.
  app::FrameControls& ModeControls();
  // The bar area and the command bar's tools, for the toolbars.
  Toolbars::ToolbarFrame& ToolbarFrame();
  Toolbars::CommandTools& CommandTools();
  // The buttons of the bars as the modes reach them.
  app::FrameToolbars& ModeToolbars();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace mainframe

#endif  // APP_FRAME_FRAMESIDE_H
