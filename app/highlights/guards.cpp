// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/guards.h"

#include "app/docwindow/data/annotationtables.h"
#include "app/highlights/positions.h"
#include <algorithm>

#include "platform/core/errors.h"

namespace Highlight {

// Answers whether annotations stand in the way of a page operation. The page predicates and the
// guards read the live tables they are given, while NextPageWith walks the stored pages, loading
// one at a time into the Temp tables and testing it there. The two refusing guards return true
// when the caller must stop; ConfirmLoseLangTags returns true when it may go on, so the results
// cannot be handled alike.
bool PageHasNotes(const app::AnnotationTables& t) {
  // Entries count from 1, and one with a negative ident is passed over, so a table that is not
  // empty can still give false.
  for (int32_t n = 1; n <= t.GetNumNotes(); ++n)
    if (t.GetNoteIdent(n) >= 0) return true;
  return false;
}

bool PageHasHiddenNotes(const app::AnnotationTables& t) {
  for (int32_t n = 1; n <= t.GetNumNotes(); ++n)
    if (t.GetNoteType(n) == app::notetype::kInvisible) return true;
  return false;
}

bool PageHasHighlights(const app::AnnotationTables& t) { return t.GetNumHighlights() > 0; }
bool PageHasLangTags(const app::AnnotationTables& t) { return t.GetNumLangTags() > 0; }

bool PageHasAnnotations(const app::AnnotationTables& t, const PageFacts& facts) {
  return facts.hasSounds || PageHasHighlights(t) || PageHasNotes(t);
}

bool RefuseIfPageAnnotated(const app::AnnotationTables& t, const PageFacts& facts, const Tell& tell) {
  // PageHasAnnotations leaves file bookmarks out, so they are tested here; a page with nothing but
  // a bookmark is refused too.
  if (!PageHasAnnotations(t, facts) && !facts.hasFileBookmarks) return false;
  tell(kRefuseAnnotated, false);
  return true;
}

bool RefuseIfPageMarked(const app::AnnotationTables& t, const PageFacts& facts, const Tell& tell) {
  // Goes by the footnote count, not by PageHasNotes, so a page whose notes add nothing to that
  // count can pass here and still be stopped by RefuseIfPageAnnotated.
  if (t.GetNumHighlights() <= 0 && t.GetNumFootnotes() <= 0 && !facts.hasSounds &&
      !facts.hasFileBookmarks)
    return false;
  tell(kRefuseMarked, false);
  return true;
}

bool ConfirmLoseLangTags(const app::AnnotationTables& t, const Tell& tell) {
  if (!PageHasLangTags(t)) return true;
  return tell(kLoseLangTags, true);
}

std::string AnchorBlockedMessage(ImagePositions& positions, TextPositions* text, const app::AnnotationTables& t,
                                 WordNumbering& words, int32_t position, bool pageImage, int32_t wordId) {
  if (positions.PopupNoteAnchorAtPosition(position)) return "There is already a bubble note at this position.";
  if (positions.NoteAnchorAtPosition(position)) return "There is already a footnote at this position.";
  // Voice notes are compared by word number, so the virtual index is converted first; the bookmark
  // and note tests take the position as it came.
  const int32_t w = words.ToWordNumber(position);
  for (int32_t i = 1; i <= t.GetNumSounds(); ++i)
    if (t.GetSoundIdent(i) >= 1 && t.GetSoundPosition(i) == w) return "There is already a voice note at this position.";
  if (text ? text->BookmarkAtPosition(position) : positions.BookmarkAtPosition(position))
    return "There is already a bookmark at this position.";
  // With no word there, positions 0 and 1 are refused but 2 is not.
  if (pageImage && wordId == 0 && position <= 1)
    return "There must be some scanned text on the page to anchor the object.";
  if (pageImage && wordId < 0) return "There is a text note or sticky note at this position.";
  return {};
}

namespace {

template <class Test>
int32_t NextPageWith(const char* name, StoredPages& pages, int32_t firstPage, Test&& test) {
  // Declared outside the lambda because the return below leaves just the lambda; it stays -1 when
  // firstPage is past the last page, such as 5 of 3.
  int32_t found = -1;
  zt::Guard(name, [&] {
    const int32_t n = pages.PageCount();
    for (int32_t p = std::max(firstPage, 1); p <= n; ++p) {
      pages.LoadTemp(p);
      if (test()) {
        found = p;
        return;
      }
    }
  });
  return found;
}

}  // namespace

int32_t NextPageWithHighlights(app::AnnotationTables& t, StoredPages& pages, int32_t firstPage) {
  return NextPageWith("NextPageWithHighlights", pages, firstPage,
                      [&] { return t.GetNumHighlightsTemp() > 0; });
}
int32_t NextPageWithNotes(app::AnnotationTables& t, StoredPages& pages, int32_t firstPage) {
  return NextPageWith("NextPageWithNotes", pages, firstPage, [&] { return t.GetNumNotesTemp() > 0; });
}
int32_t NextPageWithSounds(app::AnnotationTables& t, StoredPages& pages, int32_t firstPage) {
  return NextPageWith("NextPageWithSounds", pages, firstPage, [&] { return t.GetNumSoundsTemp() > 0; });
}
bool DocumentHasHighlights(app::AnnotationTables& t, StoredPages& pages) {
  return NextPageWithHighlights(t, pages, 1) > 0;
}

}  // namespace Highlight
