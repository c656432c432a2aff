// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_WRITINGWIRING_H
#define APP_PROGRAM_WRITINGWIRING_H

// The writing row in the program: its font, size and style choices
// applied to the active text window's selection (as one step of undo),
// and the row brought in step with the selection as it moves.
// UI thread only.

#include <cstdint>
#include <string>

#include "app/docwindow/docwindowseams.h"
#include "app/frame/frameneighbours.h"

namespace mainframe {
class FrameSide;
}

namespace program {

class ProgramWriting final : public mainframe::FrameWriting, public docwindow::WritingSeam {
 public:
  // side outlives this object; its frame may come and go.
  explicit ProgramWriting(mainframe::FrameSide& side) : side_(side) {}

  bool IsEditable(int16_t doc) override;
  void ApplyFontName(int16_t doc, const std::string& name) override;
  void ApplyFontSize(int16_t doc, int32_t points) override;
  void ApplyFontStyle(int16_t doc, bool bold, bool italic, bool underline) override;
  void FocusDocumentText(int16_t doc) override;

  void SetLeftMargin(int16_t doc, int32_t twips) override;
  void SetRightMargin(int16_t doc, int32_t twips) override;
  void UpdateWritingControls(int16_t doc) override;

 private:
  mainframe::FrameSide& side_;
};

}  // namespace program

#endif  // APP_PROGRAM_WRITINGWIRING_H
