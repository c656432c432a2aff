// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/pagemarkcache.h"

#include <cstdlib>
#include <limits>

#include "app/common/tagproplist.h"
#include "app/docwindow/data/annotationtables.h"
#include "platform/core/errors.h"

namespace app {

namespace {

// Carries notes, highlights, voice-note anchors and language tags between the annotation tables
// and a page's stored marks. For writing, CacheHSN has MarksFromTables flatten the tables into one
// list and swaps it for the page's collection. For reading, UncacheHSN and UncachePageHSN walk the
// collection, let KindOf sort each item and append it to the shown page's tables or to the Temp
// tables. A mark's kind is coded in TagType, the sign of Length and HeightWidth together, so the
// writer and both readers must change together. HSNChangeCount links the two directions: edits
// raise it, and a finished write or load sets it back.
constexpr char kEllipseTag[] = "Ellipse=True;";
constexpr char kInvisibleTag[] = "Invis=True;";

// Stored lengths carry idents and word counts negated; a damaged item may
// hold the one value whose negation does not fit.
int32_t Negated(int32_t v) { return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -v; }
// Accepts either sign, so a language tag gets a positive length however it was stored: -12 and 12
// both give 12.
int32_t Magnitude(int32_t v) { return v < 0 ? Negated(v) : v; }

// Only the presence of a value counts, not what it says; the writer therefore leaves the tag out
// altogether when the property is false.
bool HasTagValue(const std::string& tag, std::string_view name) {
  return !fileModule::GetPropValueFromTag(tag, name).empty();
}

// The writing half of the note coding, undone by ShapeOf. A sticky note of height 100 and width
// 300 keeps its packed size 3277100 (100 * 32768 + 300). A type not named in the switch is written
// like a sticky note.
int32_t NoteKindHeightWidth(int16_t type, int32_t heightWidth) {
  switch (type) {
    case notetype::kFootnote: return 0;
    case notetype::kText:
    case notetype::kInvisible: return -1;
    default:
      return heightWidth == 0 || heightWidth == -1 ? kStickyMark : heightWidth;
  }
}

enum class MarkKind { kLanguage, kHighlight, kVoiceNote, kNote, kSkip };

// The order of the tests matters. Language goes first, so the sign of its Length plays no part.
// Highlights and notes share TagType 0 and differ only by sign: Length 50 is a highlight of 50,
// Length -3 is the note with ident 3.
MarkKind KindOf(const PageMarkValues& v) {
  if (v.TagType == pagemarktag::kLanguage) return MarkKind::kLanguage;
  if (v.Length > 0) return MarkKind::kHighlight;
  if (v.TagType == pagemarktag::kVoiceNote) return MarkKind::kVoiceNote;
  if (v.TagType == pagemarktag::kNote) return MarkKind::kNote;
  return MarkKind::kSkip;
}

// Type and size of a stored note; sticky is the HeightWidth of a sticky
// note stored with a second size (the two readers differ there).
struct NoteShape {
  int32_t type;
  int32_t heightWidth;
};

// The reading half of the note coding. HeightWidth is compared with its three reserved values
// first; whatever is left is the size of a sticky note. A second size of 0 also means that none
// was stored.
NoteShape ShapeOf(const PageMarkValues& v, bool oldStickyAutoWidth, bool preferSecond) {
  const int32_t h = v.HeightWidth, h2 = v.HeightWidth2;
  if (h == 0) return {notetype::kFootnote, h2};
  if (h == -1)
    return {HasTagValue(v.tag, "Invis") ? notetype::kInvisible : notetype::kText, h2 == 0 ? -1 : h2};
  // Must come before the test for a missing second size: here an h2 of 0 is the note's real size
  // and has to come back as 0.
  if (h == kStickyMark) return {notetype::kSticky, h2};
  if (h2 == 0) return {notetype::kSticky, oldStickyAutoWidth ? -1 : h};
  // Marks written by MarksFromTables hold the same size twice here, so the choice matters only
  // when the two stored sizes differ.
  return {notetype::kSticky, preferSecond ? h2 : h};
}

}  // namespace

std::vector<PageMarkValues> MarksFromTables(const AnnotationTables& t) {
  std::vector<PageMarkValues> items;
  // An upper bound, since rows without a length or an ident are left out below.
  items.reserve(static_cast<size_t>(t.GetNumHighlights() + t.GetNumNotes() + t.GetNumSounds() +
                                    t.GetNumLangTags()));
  for (int32_t i = 1; i <= t.GetNumHighlights(); ++i) {
    const int32_t length = t.GetHighlightLength(i);
    // The sign of Length tells a highlight from a note, so a row of length 0 or less would read
    // back as a note.
    if (length <= 0) continue;
    PageMarkValues& v = items.emplace_back();
    v.Start = t.GetHighlightStart(i);
    v.Length = length;
    v.color = t.GetHighlightColor(i);
    if (t.GetHighlightEllipse(i)) v.tag = kEllipseTag;
  }
  for (int32_t i = 1; i <= t.GetNumNotes(); ++i) {
    const int32_t ident = t.GetNoteIdent(i);
    // Emptied slots carry ident -1. A positive ident also makes the negation below fit and keeps
    // Length negative, which KindOf relies on.
    if (ident <= 0) continue;
    const int16_t type = t.GetNoteType(i);
    const int32_t heightWidth = t.GetNoteHeightWidth(i);
    PageMarkValues& v = items.emplace_back();
    v.Start = t.GetNotePosition(i);
    v.Length = -ident;
    v.TagType = pagemarktag::kNote;
    v.TopLeft = t.GetNoteTopLeft(i);
    v.HeightWidth = NoteKindHeightWidth(type, heightWidth);
    if (type == notetype::kInvisible) v.tag = kInvisibleTag;
    // The plain size goes here for every kind, because HeightWidth may hold only a kind code. A
    // footnote of size 3277100 is stored as 0 and 3277100, and ShapeOf returns both its type and
    // its size.
    v.HeightWidth2 = heightWidth;
    v.Description = t.GetNoteText(i);
  }
  for (int32_t i = 1; i <= t.GetNumSounds(); ++i) {
    const int32_t ident = t.GetSoundIdent(i);
    if (ident <= 0) continue;
    PageMarkValues& v = items.emplace_back();
    v.Start = t.GetSoundPosition(i);
    v.Length = -ident;
    v.TagType = pagemarktag::kVoiceNote;
    v.TopLeft = t.GetSoundTopLeft(i);
  }
  for (int32_t i = 1; i <= t.GetNumLangTags(); ++i) {
    const int32_t length = t.GetLangTagLength(i);
    if (length <= 0) continue;
    PageMarkValues& v = items.emplace_back();
    v.TagType = pagemarktag::kLanguage;
    v.Start = t.GetLangTagStart(i);
    v.Length = -length;
    v.color = t.GetLangTagLanguage(i);
  }
  return items;
}

bool CacheHSN(AnnotationTables& tables, PageMarks* page, bool forced) {
  if (!forced && tables.HSNChangeCount() == 0) return true;
  if (!page) {
    tables.ResetHSNChangeCount();
    return true;
  }
  try {
    // The new list and the copy of the old marks are both complete before the page is touched, so
    // a failure in either leaves the page as it was.
    const std::vector<PageMarkValues> items = MarksFromTables(tables);
    const std::vector<PageMarkValues> before = ReadAllMarks(*page);
    try {
      page->Replace(items);
    } catch (...) {
      // Half-written marks would lose the rest of the page's marks at the
      // next save: the page gets back what it held.
      try {
        page->Replace(before);
      } catch (...) {
        // Swallowed after the report, so that the rethrow below still passes on the first error,
        // the one that stopped the write.
        zt::ReportCurrentException("CacheHSN: the page's marks could not be put back");
      }
      throw;
    }
  } catch (...) {
    zt::ReportCurrentException("CacheHSN");
    return false;
  }
  tables.ResetHSNChangeCount();
  return true;
}

bool UncacheHSN(AnnotationTables& t, PageMarks* page, const MarkCacheSettings& settings, NoteOrder& order) {
  // Runs while the old note count still stands; setting the count to 0 first would leave this loop
  // nothing to blank.
  for (int32_t i = 1; i <= t.GetNumNotes(); ++i) {
    t.SetNoteIdent(i, -1);
    t.SetNotePosition(i, -1);
    t.SetNoteTopLeft(i, -1);
    t.SetNoteHeightWidth(i, -1);
    t.SetNoteText(i, "");
    t.SetNoteType(i, notetype::kEmpty);
  }
  // The object array can be longer than the note count, so it is emptied over its own length.
  for (int32_t i = 1; i <= t.GetNumNoteObjects(); ++i) t.SetNoteObject(i, nullptr);
  t.SetNumNotes(0);
  t.SetNumHighlights(0);
  t.SetNumLangTags(0);
  t.SetNumSounds(0);
  if (page) {
    try {
      const int32_t count = page->Count();
      for (int32_t n = 1; n <= count; ++n) {
        const PageMarkValues v = page->Item(n);
        switch (KindOf(v)) {
          case MarkKind::kLanguage: {
            const int32_t k = t.GetNumLangTags() + 1;
            // Room is made before the count is raised, and the count before the fields are set, so
            // slot k exists when it is written.
            if (t.GetUboundLangTags() < k) t.RedimLangTags(k);
            t.SetNumLangTags(k);
            t.SetLangTagStart(k, v.Start);
            t.SetLangTagLength(k, Magnitude(v.Length));
            t.SetLangTagLanguage(k, v.color <= 0 ? 9 : v.color);
            break;
          }
          case MarkKind::kHighlight: {
            const int32_t k = t.GetNumHighlights() + 1;
            if (t.GetUboundHighlights() < k) t.RedimHighlights(k);
            t.SetNumHighlights(k);
            const bool ellipse = HasTagValue(v.tag, "Ellipse");
            t.SetHighlightStart(k, v.Start);
            t.SetHighlightLength(k, v.Length);
            // An ellipse keeps its stored colour even when that is 0 or less; only a plain
            // highlight takes the current one.
            t.SetHighlightColor(k, !ellipse && v.color <= 0 ? settings.CurrentHighlighterColor : v.color);
            t.SetHighlightEllipse(k, ellipse);
            break;
          }
          case MarkKind::kVoiceNote: {
            const int32_t k = t.GetNumSounds() + 1;
            t.SetNumSounds(k);
            t.SetSoundPosition(k, v.Start);
            t.SetSoundIdent(k, Negated(v.Length));
            t.SetSoundTopLeft(k, v.TopLeft);
            break;
          }
          case MarkKind::kNote: {
            const int32_t k = t.GetNumNotes() + 1;
            t.SetNumNotes(k);
            const NoteShape shape = ShapeOf(v, settings.OldStickyNotesAutoWidth, false);
            t.SetNoteIdent(k, Negated(v.Length));
            t.SetNoteTopLeft(k, v.TopLeft);
            t.SetNoteType(k, static_cast<int16_t>(shape.type));
            t.SetNotePosition(k, v.Start);
            t.SetNoteHeightWidth(k, shape.heightWidth);
            t.SetNoteText(k, v.Description);
            t.SetNoteObject(k, nullptr);
            break;
          }
          case MarkKind::kSkip: break;
        }
      }
    } catch (...) {
      zt::ReportCurrentException("UncacheHSN");
      return false;
    }
  }
  // Has its own guard, so a failing sort does not turn a finished load into false.
  zt::Guard("UncacheHSN", [&] { order.SortNotes(); });
  // Has to stay last: the setters above count as changes, and a counter left above 0 would make
  // the next CacheHSN write the page again.
  t.ResetHSNChangeCount();
  return true;
}

// Follows the same steps as UncacheHSN with three differences: voice notes are only counted, a
// differing second size of a sticky note wins, and the change counter is left alone. One guard
// spans the whole loop, so the first failing item ends the reading; the marks filed before it stay
// and are still sorted.
void UncachePageHSN(AnnotationTables& t, PageMarks& page, const MarkCacheSettings& settings, NoteOrder& order) {
  t.SetNumNotesTemp(0);
  t.SetNumHighlightsTemp(0);
  t.SetNumLangTagsTemp(0);
  t.SetNumSoundsTemp(0);
  zt::Guard("UncachePageHSN", [&] {
    const int32_t count = page.Count();
    for (int32_t n = 1; n <= count; ++n) {
      const PageMarkValues v = page.Item(n);
      switch (KindOf(v)) {
        case MarkKind::kLanguage: {
          const int32_t k = t.GetNumLangTagsTemp() + 1;
          if (t.GetUboundLangTagsTemp() < k) t.RedimLangTagsTemp(k);
          t.SetNumLangTagsTemp(k);
          t.SetLangTagStartTemp(k, v.Start);
          t.SetLangTagLengthTemp(k, Magnitude(v.Length));
          t.SetLangTagLanguageTemp(k, v.color <= 0 ? 9 : v.color);
          break;
        }
        case MarkKind::kHighlight: {
          const int32_t k = t.GetNumHighlightsTemp() + 1;
          if (t.GetUboundHighlightsTemp() < k) t.RedimHighlightsTemp(k);
          t.SetNumHighlightsTemp(k);
          const bool ellipse = HasTagValue(v.tag, "Ellipse");
          t.SetHighlightStartTemp(k, v.Start);
          t.SetHighlightLengthTemp(k, v.Length);
          t.SetHighlightColorTemp(k, !ellipse && v.color < 1 ? settings.CurrentHighlighterColor : v.color);
          t.SetHighlightEllipseTemp(k, ellipse);
          break;
        }
        case MarkKind::kVoiceNote: t.SetNumSoundsTemp(t.GetNumSoundsTemp() + 1); break;
        case MarkKind::kNote: {
          const int32_t k = t.GetNumNotesTemp() + 1;
          if (t.GetUboundNotesTemp() < k) t.RedimNotesTemp(k);
          t.SetNumNotesTemp(k);
          const NoteShape shape = ShapeOf(v, settings.OldStickyNotesAutoWidth, true);
          t.SetNotePositionTemp(k, v.Start);
          t.SetNoteIdentTemp(k, Negated(v.Length));
          t.SetNoteTopLeftTemp(k, v.TopLeft);
          t.SetNoteTypeTemp(k, shape.type);
          t.SetNoteHeightWidthTemp(k, shape.heightWidth);
          t.SetNoteTextTemp(k, v.Description);
          break;
        }
        case MarkKind::kSkip: break;
      }
    }
  });
  zt::Guard("UncachePageHSN", [&] { order.SortNotesTemp(); });
}

}  // namespace app
