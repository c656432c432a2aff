// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/guards.h"

#include "app/docwindow/data/annotationtables.h"
#include <algorithm>

#include "platform/core/errors.h"

namespace Highlight {

bool PageHasNotes(const app::AnnotationTables& t) {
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
  if (!PageHasAnnotations(t, facts) && !facts.hasFileBookmarks) return false;
  if (tell) tell(kRefuseAnnotated, false);
  return true;
}

bool RefuseIfPageMarked(const app::AnnotationTables& t, const PageFacts& facts, const Tell& tell) {
  if (t.GetNumHighlights() <= 0 && t.GetNumFootnotes() <= 0 && !facts.hasSounds &&
      !facts.hasFileBookmarks)
    return false;
  if (tell) tell(kRefuseMarked, false);
  return true;
}

bool ConfirmLoseLangTags(const app::AnnotationTables& t, const Tell& tell) {
  if (!PageHasLangTags(t)) return true;
  return tell && tell(kLoseLangTags, true);
}

namespace {

template <class Test>
int32_t NextPageWith(const char* name, StoredPages& pages, int32_t firstPage, Test&& test) {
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
