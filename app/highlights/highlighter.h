// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_HIGHLIGHTER_H
#define APP_HIGHLIGHTS_HIGHLIGHTER_H

// The highlighter tool: one program-wide state (on or off, colour,
// circle), the highlighter buttons and command checks that show it, and
// the stroke that colours, circles or erases the selection a document
// window completed.  On an image page the stroke changes the window's
// highlight table, stores it into the page's marks and redraws it; in a
// text document it colours the text's background (or, in text-colour
// mode, its characters).  The window and the frame are reached through
// the two small interfaces below.  UI thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/frameface/commandids.h"
#include "app/highlights/highlightports.h"
#include "app/highlights/imagehighlights.h"
#include "app/modes/toolchecks.h"

namespace app {
class AnnotationTables;
}
namespace ATX45Lib {
class TextDocument;
}

namespace Highlight {

struct HighlighterState {
  bool Active = false;
  int32_t Color = colour::kYellow;
  bool Circle = false;
  int16_t ImageMousePointer = 0;
};

// The settings of the "Colors" group the highlighter reads.
struct HighlighterSettings {
  int32_t HighlightColorNumber = colour::kYellow;  // a stored 12 is taken as 14
  int32_t TextHighlightMode = 1;                   // 0: text colour
  int32_t TextColorNumber = 0;
  int32_t BackgroundColorNumber = 15;
};

// One document window as the highlighter uses it.
class HighlightWindow {
 public:
  virtual ~HighlightWindow() = default;
  virtual bool IsDisplayingText() = 0;
  // The window's tables and word numbering; null when it has none.
  virtual app::AnnotationTables* Tables() = 0;
  virtual WordNumbering& Words() = 0;
  // The text box in use; null when none.
  virtual ATX45Lib::TextDocument* TextBox() = 0;
  virtual int32_t SelectStartWord() = 0;
  virtual int32_t SelectLength() = 0;
  virtual void RemoveImageSelection() = 0;
  virtual void CollapseImageSelection() = 0;
  virtual void CacheHSN() = 0;
  // Takes the drawn highlights off and draws the table again (with the
  // notes over them).
  virtual void RedrawHighlights() = 0;
  virtual void MarkDirty() = 0;
  virtual void SetContainsComplexText() = 0;
  // Pointers: the highlighter (or circle) pointer, or the I-beam back.
  virtual void HighlightPointers(bool circle) = 0;
  virtual void NormalPointers() = 0;
};

// The frame's highlighter buttons and command checks: the modes'.
using HighlighterBar = app::ToolChecks;

// A highlighter choice: its button and command (0 and none for none).
struct HighlighterChoice {
  int16_t button = 0;
  std::optional<app::CommandId> command;
  const char* name = "";
};
// The choice of a colour and circle flag.
HighlighterChoice ChoiceOf(int32_t colour, bool circle);

class Highlighter {
 public:
  Highlighter(HighlighterSettings settings, std::function<uint32_t(int16_t)> toRgb, Confirm confirm);

  const HighlighterState& State() const { return state_; }
  const HighlighterSettings& Settings() const { return settings_; }
  // The text mode and the text and background colours as set now (the
  // pen keeps its colour).
  void UpdateTextColours(const HighlighterSettings& s) {
    settings_.TextHighlightMode = s.TextHighlightMode;
    settings_.TextColorNumber = s.TextColorNumber;
    settings_.BackgroundColorNumber = s.BackgroundColorNumber;
  }

  // Colour -1 leaves the mode.  window may be null (no document).
  void SelectHighlighter(HighlightWindow* window, HighlighterBar& bar, int32_t colour, bool circle);
  void CancelHighlighter(HighlightWindow* window, HighlighterBar& bar) {
    SelectHighlighter(window, bar, colour::kLeave, false);
  }
  // The stroke over the window's selection.
  void DoHighlight(HighlightWindow& window, int32_t colour, bool circle);

 private:
  void TextStroke(HighlightWindow& window, ATX45Lib::TextDocument& box, int32_t colour);
  void ImageStroke(HighlightWindow& window, int32_t colour, bool circle);

  HighlighterSettings settings_;
  std::function<uint32_t(int16_t)> toRgb_;
  Confirm confirm_;
  HighlighterState state_;
};

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_HIGHLIGHTER_H
