// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_PAGEWARNINGS_H
#define APP_SCANOCR_PAGEWARNINGS_H

// The questions before a page is rotated or scanned again: each thing the
// user attached to the page's words that the new page loses is named in a
// question of its own, in a fixed order; a No keeps the page as it is.

#include <functional>
#include <string>

namespace zt::docstore {
class Document;
class Page;
}  // namespace zt::docstore

namespace OCR {

// What the shown page carries.
struct PageMarks {
  bool modifiedOCR = false;  // edited recognised text
  bool zoneEdited = false;   // zones changed in the zone editor
  bool hiddenNotes = false;  // the zone editor's override zones
  bool notes = false;
  bool voiceNotes = false;
  bool highlights = false;
  bool languageMarks = false;
  bool bookmarks = false;
};

// What a stored page carries, from its marks as the store holds them and
// from its document's bookmarks (document null: none): edited recognition,
// language runs, highlighted ranges, voice notes, notes, and the zone
// editor's override zones (notes without a place, tagged invisible).
PageMarks StoredPageMarks(zt::docstore::Page& page, zt::docstore::Document* document);

// Shows a Yes/No question with its spoken hint; true for Yes.
using AskYesNo = std::function<bool(const std::string& text, const std::string& hint)>;

// True when one of the questions was not answered Yes (the rotation must
// not happen).  zoneEditsDropped is set after a Yes to the zone question.
bool PreserveInfoRotate(const PageMarks& marks, const AskYesNo& ask, bool* zoneEditsDropped = nullptr);
bool PreserveInfoRescan(const PageMarks& marks, const AskYesNo& ask);

}  // namespace OCR

#endif  // APP_SCANOCR_PAGEWARNINGS_H
