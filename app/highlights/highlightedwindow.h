// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_HIGHLIGHTEDWINDOW_H
#define APP_HIGHLIGHTS_HIGHLIGHTEDWINDOW_H

// A document window as the highlights meet it, split by who answers: the
// window itself and its text boxes, and the neighbours the windows share
// (the page view, the recognition of the pages, the notes), each asked by
// the window's document tag; the windows by tag, and the frame's status
// line and colours.  UI thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/docwindow/data/annotationtables.h"
#include "app/highlights/shapes.h"

namespace ATX45Lib {
class TextDocument;
}
namespace app {
class ChildDocData;
class DocModel;
}  // namespace app
namespace OCR {
class WordLayer;
}
namespace zt::docstore {
class Page;
}

namespace Highlight {

// The window's text boxes: the main box, and the footnote pane below it.
class HighlightedText {
 public:
  virtual ~HighlightedText() = default;
  // The box in use, and the footnote pane's box and whether it is shown.
  virtual ATX45Lib::TextDocument& TextBox() = 0;
  virtual ATX45Lib::TextDocument& TextBox2() = 0;
  virtual bool TextBox2Visible() const = 0;
  // The mouse pointer of the main box, and the pointer set on both boxes.
  virtual int16_t MousePointerCode() = 0;
  virtual void SetBoxesPointer(int16_t code) = 0;
  virtual void RemoveImageSelection() = 0;
};

// The window itself.
class HighlightedWindow {
 public:
  virtual ~HighlightedWindow() = default;
  // The window's data and document; null when it has none.
  virtual app::ChildDocData* Data() const = 0;
  virtual app::DocModel* Model() const = 0;
  virtual bool IsDisplayingPicture() const = 0;
  virtual bool IsDisplayingText() const = 0;
  virtual void TakeFocus() = 0;
  virtual void MarkDirty() = 0;
  virtual HighlightedText& Text() = 0;
  // The note the footnote pane shows (-1 none).
  virtual int32_t ShownFootnote() const = 0;
  // The user shows highlights and circles on the page.
  virtual bool ShowsHighlights() const = 0;
  virtual bool ShowsCircles() const = 0;
  // The user edited the page's zones in this window.
  virtual bool ZonesEditedHere() const = 0;
};

// The document windows by tag: a document's window (null: none open, a
// tag of 0 or below included).  The windows' tag lookup answers it.
class HighlightedWindows {
 public:
  virtual ~HighlightedWindows() = default;
  virtual HighlightedWindow* HighlightedWindowOf(int16_t doc) = 0;
};

// The frame as the highlights meet it: its status line (nothing while it
// is held) and the colour of a colour number.  The page view's side of
// the frame answers it.
class HighlightsFrame {
 public:
  virtual ~HighlightsFrame() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual uint32_t Rgb(int16_t colourNumber) = 0;
};

// The page view of the windows.
class HighlightPages {
 public:
  virtual ~HighlightPages() = default;
  // The word selection of the shown page (virtual word indexes).
  virtual int32_t SelectStartWord(int16_t doc) = 0;
  virtual int32_t SelectLength(int16_t doc) = 0;
  virtual void SetImageSelection(int16_t doc, int32_t start, int32_t length) = 0;
  virtual void CollapseImageSelection(int16_t doc) = 0;
  // The word selected and scrolled into view.
  virtual void SelectImageWordsAndScroll(int16_t doc, int32_t word) = 0;
  // The selected footnote and voice note are no longer selected.
  virtual void RestorePendingSelection(int16_t doc) = 0;
  // The page image can be drawn on; DrawShape draws one box (null when
  // the image keeps no annotation of it).
  virtual bool HasPageImage(int16_t doc) = 0;
  virtual app::AnnotationRef DrawShape(int16_t doc, const Box& box, uint32_t rgb, bool circle) = 0;
  // Shows the page of the window's document (from 1).
  virtual void GoToPage(int16_t doc, int32_t page) = 0;
};

// The recognition of the windows' pages.
class RecognisedPages {
 public:
  virtual ~RecognisedPages() = default;
  // The window's recognised page let go of, and a stored page's
  // recognition loaded as the window's page instead.
  virtual void ReleaseOCRPage(int16_t doc) = 0;
  virtual void LoadDocumentOCRPage(int16_t doc,
                                   const std::shared_ptr<zt::docstore::Page>& page) = 0;
  // The zone editor changed the zones of the window's page.
  virtual bool ZonesChangedOnPage(int16_t doc) = 0;
  // The word layer of the shown page.
  virtual OCR::WordLayer& Layer() = 0;
  // The boxes of the page's recognised words as read now; nullopt when
  // the page holds no recognised text.
  virtual std::optional<PageBoxes> RecognisedBoxes(int16_t doc) = 0;
  // Where the selection is on the screen, twips: the caret of a text, the
  // first selected word of a page; false when it is not in view.
  virtual bool SelectionOnScreen(int16_t doc, int32_t& x, int32_t& y) = 0;
};

// The notes of the windows.
class HighlightedNotes {
 public:
  virtual ~HighlightedNotes() = default;
  // The page's notes drawn again from the note table.
  virtual void AnnotateNotes(int16_t doc) = 0;
  // The footnote of the ident selected (flag) in the window.
  virtual void SelectFootnote(int16_t doc, int32_t id, bool flag) = 0;
};

// The neighbours the document windows share, which the highlights ask
// too.
class HighlightNeighbours {
 public:
  virtual ~HighlightNeighbours() = default;
  virtual HighlightPages& PageView() const = 0;
  virtual RecognisedPages& Ocr() const = 0;
  virtual HighlightedNotes& Notes() const = 0;
};

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_HIGHLIGHTEDWINDOW_H
