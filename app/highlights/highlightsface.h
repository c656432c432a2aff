// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_HIGHLIGHTSFACE_H
#define APP_HIGHLIGHTS_HIGHLIGHTSFACE_H

// What the main frame asks of the highlights: the highlighter pens, the
// language of the selection, the Find Object window, and the guards of
// the page commands.  DocumentHighlights implements it over the
// document windows.  UI thread only.

#include <cstdint>

namespace Highlight {

// Whether the highlighter pen is on, and letting it go over a window: what
// a tool that takes the mouse from it asks (the image selector).
class HighlighterPen {
 public:
  virtual ~HighlighterPen() = default;
  virtual bool HighlighterActive() = 0;
  virtual void CancelHighlighter(int16_t doc) = 0;
};

class FrameHighlights : public HighlighterPen {
 public:
  // The pen of the colour and circle flag is the one chosen now.
  virtual bool PenChosen(int32_t colour, bool circle) = 0;
  virtual void SelectHighlighter(int16_t doc, int32_t colour, bool circle) = 0;
  // Tags the window's selection with a language; false (with the status
  // text said) when nothing is selected.
  virtual bool SetSelectionLanguage(int16_t doc, int32_t language) = 0;
  virtual void ShowFindObject() = 0;
  // True, after the message, when the page may not be deleted.
  virtual bool RefuseIfPageAnnotated(int16_t doc) = 0;
};

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_HIGHLIGHTSFACE_H
