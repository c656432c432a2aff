// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_READINGFACE_H
#define APP_READING_ENGINE_READINGFACE_H

// What the main frame asks of reading aloud: its state, the read commands,
// and the speech control's events it routes to the reading loop.
// Implemented over the program's reading engine; the frame is given it by
// the program.  UI thread only.

#include <cstdint>
#include <string>

#include "app/frameface/modalneighbours.h"

namespace Reading {

// Whether reading runs and its stop come from app::ReadingStop, the
// reading text made again from app::ReadingReset.
class FrameReading : public app::ReadingStop, public app::ReadingReset {
 public:
  // A document is being read aloud, also while paused.
  virtual bool DocumentReading() = 0;
  virtual void StopReadingIfActive() = 0;
  virtual void StopReadingNoSelect() = 0;
  virtual void ResetReading() = 0;
  // The Read command: starts, pauses or resumes.
  virtual void PauseOrResumeReadingCommand() = 0;
  // Back and Forward: one reading unit.
  virtual void ReadPreviousUnit() = 0;
  virtual void ReadNextUnit() = 0;
  // The speech control's events of a reading request.
  virtual void BookmarkEvent(int32_t mark) = 0;
  virtual void SpeechStoppedEvent() = 0;
};

}  // namespace Reading

#endif  // APP_READING_ENGINE_READINGFACE_H
