// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_GUARDS_H
#define APP_HIGHLIGHTS_GUARDS_H

// Whether annotations are in the way of an operation or would be lost by
// it: questions about the shown page (its live tables), about the whole
// document and the pages after one (each page's stored marks, read into
// the Temp tables one page at a time, so changes to the shown page not
// yet stored do not count), and the guards that refuse or confirm a page
// operation.  UI thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "app/highlights/highlightports.h"

namespace app {
class AnnotationTables;
}

namespace Highlight {

inline constexpr const char* kRefuseAnnotated =
    "The page has user highlighting, footnotes, bubble notes, sticky notes, text notes, voice notes "
    "or bookmarks. You must delete them before this operation can be done.";
inline constexpr const char* kRefuseMarked =
    "The page has user highlighting, footnotes, bubble notes, voice notes or bookmarks. You must "
    "delete them before this operation can be done.";
inline constexpr const char* kLoseLangTags =
    "Some words on the page have had their language property set. They will be lost if this "
    "operation is done. Do you want to continue?";

// The document's pages as the whole-document queries read them.
class StoredPages {
 public:
  virtual ~StoredPages() = default;
  virtual int32_t PageCount() = 0;
  // Fills the Temp tables from page n's stored marks (from 1).
  virtual void LoadTemp(int32_t page) = 0;
};

// The message box: a message with OK (ask false) or a Yes/No question;
// true for Yes.
using Tell = std::function<bool(const std::string& text, bool ask)>;

struct PageFacts {
  bool hasSounds = false;         // the page has voice-note anchors
  bool hasFileBookmarks = false;  // a bookmark of the document is on the page
};

bool PageHasNotes(const app::AnnotationTables& t);
bool PageHasHiddenNotes(const app::AnnotationTables& t);
bool PageHasHighlights(const app::AnnotationTables& t);
bool PageHasLangTags(const app::AnnotationTables& t);
bool PageHasAnnotations(const app::AnnotationTables& t, const PageFacts& facts);

bool RefuseIfPageAnnotated(const app::AnnotationTables& t, const PageFacts& facts, const Tell& tell);
bool RefuseIfPageMarked(const app::AnnotationTables& t, const PageFacts& facts, const Tell& tell);
bool ConfirmLoseLangTags(const app::AnnotationTables& t, const Tell& tell);

// Why a new anchor cannot go at a position of an image page (a virtual
// word index) or of a text (a caret position): the message, or "" when it
// can.  wordId is the word layer's id of the word there (above 0 a
// recognised word, below 0 a note's word, 0 none); text documents pass
// anchor tests only, and their bookmarks are the tagged runs of the text
// (text non-null).
class ImagePositions;
class TextPositions;
std::string AnchorBlockedMessage(ImagePositions& positions, TextPositions* text, const app::AnnotationTables& t,
                                 WordNumbering& words, int32_t position, bool pageImage, int32_t wordId);

// The first page from firstPage on whose stored marks hold highlights
// (notes, voice notes); -1 when none.
int32_t NextPageWithHighlights(app::AnnotationTables& t, StoredPages& pages, int32_t firstPage);
int32_t NextPageWithNotes(app::AnnotationTables& t, StoredPages& pages, int32_t firstPage);
int32_t NextPageWithSounds(app::AnnotationTables& t, StoredPages& pages, int32_t firstPage);
bool DocumentHasHighlights(app::AnnotationTables& t, StoredPages& pages);

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_GUARDS_H
