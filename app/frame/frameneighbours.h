// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRAMENEIGHBOURS_H
#define APP_FRAME_FRAMENEIGHBOURS_H

// The parts of the program the main frame calls, each through the face its
// provider offers: the document windows and file procedures, the page view,
// reading aloud and the voices.  The program makes them before the frame
// and keeps them after it.  The notes' answers for the note pop-up and the
// host forms' events are optional: without them the pop-up does not open
// and the host forms' handlers do nothing.

#include <cstdint>

namespace app {
class HostEvents;
}
namespace docwindow {
class FrameDocuments;
}
namespace pageview {
class FramePageView;
}
namespace Reading {
class FrameReading;
}
namespace vocalonModule {
class FrameVoices;
}
namespace Toolbars {
class ToolbarsFace;
}

namespace mainframe {

// What the note pop-up asks of the notes of the active window (n: the
// note whose pop-up was asked for).
class FrameNotes {
 public:
  virtual ~FrameNotes() = default;
  virtual int32_t GetNoteIndexNumber(int16_t doc) = 0;
  // > 0 a fixed width, < 0 an automatic one.
  virtual int32_t GetNoteWidth(int16_t doc, int32_t note) = 0;
  virtual bool IsStickyNoteAnnotation(int16_t doc, int32_t note) = 0;
  virtual bool IsTextNoteAnnotation(int16_t doc, int32_t note) = 0;
  virtual void ClearPropsAnn(int16_t doc) = 0;
};

struct FrameNeighbours {
  docwindow::FrameDocuments& documents;
  pageview::FramePageView& view;
  Reading::FrameReading& reading;
  vocalonModule::FrameVoices& voices;
  FrameNotes* notes = nullptr;
  // What the hidden host forms' handlers forward to; null: nothing.
  app::HostEvents* host = nullptr;
  // The toolbars subsystem; null: the bars keep what they hold.
  Toolbars::ToolbarsFace* toolbars = nullptr;
};

}  // namespace mainframe

#endif  // APP_FRAME_FRAMENEIGHBOURS_H
