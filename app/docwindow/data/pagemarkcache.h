// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_PAGEMARKCACHE_H
#define APP_DOCWINDOW_DATA_PAGEMARKCACHE_H

// The page mark cache: moves the annotation tables of the shown page into
// and out of the page's stored marks, and reads any page's marks into the
// Temp tables.  Write order: highlights, notes, voice-note anchors,
// language tags.  Every note kind keeps its kind: "HeightWidth" carries
// the kind (0 footnote, -1 text or invisible note, the size of a sticky
// note) and "HeightWidth2" the size.  A sticky note whose size is 0 or -1
// would read back as a footnote or a text note: it is written with
// kStickyMark in "HeightWidth", a value no size packs to, and read back
// with the size of "HeightWidth2".
//
// A write replaces the page's marks whole or leaves them as they were; a
// failure is reported under "CacheHSN", keeps HSNChangeCount so that the
// next call writes again, and is answered false.

#include <cstdint>
#include <vector>

#include "app/docwindow/data/pagemarks.h"

namespace app {

class AnnotationTables;

// "HeightWidth" of a sticky note whose size is 0 or -1 (height -1).
inline constexpr int32_t kStickyMark = -32768;

// The settings the cache reads.
struct MarkCacheSettings {
  // Sticky notes stored without a second size read as automatic width.
  bool OldStickyNotesAutoWidth = true;
  // Stored highlights without a colour take the highlighter in use.
  int32_t CurrentHighlighterColor = 14;
};

// The highlighter model's sorting of the note table (or the Temp note
// table) into note order, after the marks were read.
class NoteOrder {
 public:
  virtual ~NoteOrder() = default;
  virtual void SortNotes() = 0;
  virtual void SortNotesTemp() = 0;
};

// The marks CacheHSN writes for the tables, in order.
std::vector<PageMarkValues> MarksFromTables(const AnnotationTables& tables);

// Writes when forced or HSNChangeCount is not 0.  With no page (null) the
// counter is reset and nothing is written.  True when the marks are as the
// tables say (written, or nothing to write).
bool CacheHSN(AnnotationTables& tables, PageMarks* page, bool forced);
// Replaces the shown page's tables with the page's marks (a null page
// empties them).  False after a failure, reported under "UncacheHSN": the
// tables keep what was read, and the counter is not reset.
bool UncacheHSN(AnnotationTables& tables, PageMarks* page, const MarkCacheSettings& settings,
                NoteOrder& order);
// Replaces the Temp tables with the page's marks.  A failure is reported
// under "UncachePageHSN" and reading goes on.
void UncachePageHSN(AnnotationTables& tables, PageMarks& page, const MarkCacheSettings& settings,
                    NoteOrder& order);

}  // namespace app

#endif  // APP_DOCWINDOW_DATA_PAGEMARKCACHE_H
