// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_EXTRACTION_H
#define APP_EXTRACTION_EXTRACTION_H

// Extraction of a document's notes, highlights and bookmarks into a rich-
// text box: the new text document of an extraction, made on the first
// thing found, or a box the caller hands in (printing).  The procedures
// read the source through ExtractionSource and write the box through its
// own members only, so they run the same on a window's box and on a
// windowless one.  UI thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/extraction/outline.h"
#include "app/notes/notequeries.h"

namespace ATX45Lib {
class TextDocument;
}
namespace TeacherNotes {
class TeacherNoteText;
}

namespace Extraction {

// Font name, size, bold, italic and colour number of a kind of text.
struct TextLook {
  std::string font = "Arial";
  int32_t size = 12;
  bool bold = false, italic = false;
  int16_t colour = 0;
};

// One highlight of an image page in its table order: its colour number
// and the recognised text of its words.
struct PageHighlight {
  int16_t colourNumber = 14;
  std::string text;
};

// A bookmark of the document store, in collection order.
struct BookmarkEntry {
  std::string description;
  int32_t page = 0;      // PageNumber of its page
  int32_t position = 0;  // image: the anchored word; text: -id
};

// What the procedures read of the source document.
class ExtractionSource {
 public:
  virtual ~ExtractionSource() = default;
  // The stored page numbers of the current section in collection order
  // (empty: no section).
  virtual std::vector<int32_t> PageNumbers() = 0;
  virtual int32_t PageOffset() = 0;
  // The notes stored with the page at collection index (from 1), in note
  // order.
  virtual std::vector<Notes::NoteInfo> PageNotes(int32_t index) = 0;
  // A footnote's own page as rich text; "" when it has none.
  virtual std::string FootnoteRtf(int32_t ident) = 0;
  // The highlights of the page at index with recognised text, in table
  // order; empty for a page without a text picture, recognised text or
  // highlights.
  virtual std::vector<PageHighlight> PageHighlights(int32_t index) = 0;
  virtual TextLook DocumentFont() = 0;  // the colour is the text colour
  virtual TextLook TextNoteLook() = 0;
  virtual TextLook StickyNoteLook() = 0;
  virtual uint32_t Rgb(int16_t colourNumber) = 0;
  // The box's background set to the document background (its control's
  // own colour, not a text format).
  virtual void SetBackground(ATX45Lib::TextDocument& box) = 0;
  // Lets window events run: a stop request arrives this way.
  virtual void Yield() = 0;
};

// Makes the new text document beside the source; its box, or null when
// none could be made.
using TargetMaker = std::function<ATX45Lib::TextDocument*()>;

// --- notes ---------------------------------------------------------------

struct NoteKinds {
  bool bubble = true, foot = true, sticky = true, text = true;
};
struct NoteCounts {
  int32_t seen = 0, extracted = 0;
};
// The notes of pages fromPage..toPage (stored numbers); target null: the
// box is made on the first extracted note and handed back in target.
NoteCounts ExtractNotesTextbox(ExtractionSource& source, TeacherNotes::TeacherNoteText& codec,
                               ATX45Lib::TextDocument*& target, const TargetMaker& make,
                               int32_t fromPage, int32_t toPage, NoteKinds kinds);

// --- highlights ----------------------------------------------------------

struct HighlightRun {
  bool* running = nullptr;  // cleared by a stop request; null: never stopped
};
// The highlights of an image document's pages fromPage..toPage, one
// paragraph each; returns how many.  textHighlightMode non-zero: the
// highlight colour as background, else as text colour.
int32_t ExtractImageHighlightsTextbox(ExtractionSource& source, OutlineNumbering& numbering,
                                      ATX45Lib::TextDocument*& target, const TargetMaker& make,
                                      int32_t fromPage, int32_t toPage, bool withInsertText,
                                      int16_t textHighlightMode, const HighlightRun& run = {});
// The pages of a text document as its box shows them, one at a time (a
// stored document's rich-text pages).
class TextPages {
 public:
  virtual ~TextPages() = default;
  virtual int32_t Count() = 0;  // pages of the section
  virtual int32_t Shown() = 0;  // the page shown now, shown again at the end
  virtual void Show(int32_t index) = 0;
};
// The highlighted runs of a text document's pages, page by page in text
// order, with their own formatting ("%p" the page's index); pages null:
// the box's text is the one page.  The page shown and the source box's
// selection are as they were after.
int32_t ExtractTextHighlightsTextbox(ATX45Lib::TextDocument& sourceBox, ExtractionSource& source,
                                     OutlineNumbering& numbering, ATX45Lib::TextDocument*& target,
                                     const TargetMaker& make, bool withInsertText,
                                     int16_t textHighlightMode, const HighlightRun& run = {},
                                     TextPages* pages = nullptr);

// --- bookmarks -----------------------------------------------------------

// The descriptions in document order: image documents by page, then word
// (stable); alphabetical: case-insensitive, stable.
std::vector<std::string> ImageBookmarkOrder(const std::vector<BookmarkEntry>& marks);
std::vector<std::string> AlphaBookmarkOrder(const std::vector<BookmarkEntry>& marks);
// Text documents: the bookmark of each anchor tag in text order (a tag of
// no bookmark adds nothing).
std::vector<std::string> TextBookmarkOrder(const std::vector<BookmarkEntry>& marks,
                                           const std::vector<int32_t>& anchorTags);
// The descriptions in the order the user chose: alphabetical, else an
// image document's page and word order, else the text's anchor order
// (anchorTags is asked only then).
std::vector<std::string> BookmarkLines(const std::vector<BookmarkEntry>& marks, bool alphabetical, bool image,
                                       const std::function<std::vector<int32_t>()>& anchorTags);
// One description per line at the end of the box.
void WriteBookmarkLines(ATX45Lib::TextDocument& box, const std::vector<std::string>& lines);

// Case-insensitive, locale-independent order of two texts: <0, 0, >0.
int CompareTextNoCase(const std::string& a, const std::string& b);

// Insertion sort of elements 1..upper bound by character code; element 0
// stays where it is.  Stable.
void SortStrings(std::vector<std::string>& a);

}  // namespace Extraction

#endif  // APP_EXTRACTION_EXTRACTION_H
