// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/textunits.h"

#include <algorithm>

#include "app/reading/engine/reading.h"
#include "app/reading/text/boundaries.h"
#include "app/reading/text/headings.h"
#include "app/reading/text/paragraph.h"
#include "app/reading/text/readingtext.h"
#include "app/reading/text/units.h"

namespace Reading {
namespace {

// The page being read, as the finders' word layer.
struct PageWords : WordLayer {
  // Borrowed from the caller's ReadingState, which Sync points it at again before a finder runs.
  // It is not owned and must not be read after that state is gone.
  const ReadingPage* page = nullptr;
  int32_t NumOcrPage() override { return page && page->recognised ? 1 : 0; }
  int32_t NumWords() override { return page ? static_cast<int32_t>(page->words.size()) : 0; }
  // Words are numbered from 1 as the finders count them, so word 1 is words[0]. With no page, or
  // for a number outside 1 to NumWords(), the default LayerWord comes back.
  LayerWord Word(int32_t n) override {
    LayerWord out;
    if (!page || n < 1 || n > NumWords()) return out;
    const PageWord& w = page->words[n - 1];
    out.Text = w.text;
    out.Left = w.left, out.Top = w.top, out.Right = w.right, out.Bottom = w.bottom;
    out.Line = w.line;
    // A word whose line number is outside the page's lines keeps the default Region.
    if (w.line >= 1 && w.line <= static_cast<int32_t>(page->lines.size()))
      out.Region = page->lines[w.line - 1].region;
    return out;
  }
  // Numbered from 1 like Word, with the same default answer for a line that is not there.
  LayerLine Line(int32_t n) override {
    LayerLine out;
    if (!page || n < 1 || n > static_cast<int32_t>(page->lines.size())) return out;
    const PageLine& l = page->lines[n - 1];
    out.Left = l.left, out.Top = l.top, out.Right = l.right, out.Bottom = l.bottom;
    out.FirstWord = l.firstWord;
    return out;
  }
};

// The window of the document read: its kind from the documents, the
// source of the reading string from the engine's state.
struct Window : ReadingWindow {
  explicit Window(ReadingDocuments& d) : documents(d) {}
  ReadingDocuments& documents;
  // Sync fills this and picture from the state; until then 0 means no document.
  int16_t doc = 0;
  bool picture = false;
  bool HasDocument() override { return doc > 0; }
  bool IsDisplayingPicture() override { return picture; }
  bool IsDisplayingText() override { return !picture; }
  bool ImageControlVisible() override { return picture; }
  bool FormFileIsHelpFile() override { return documents.IsHelpFile(doc); }
  bool IsDictionaryWindow() override { return documents.IsDictionaryWindow(doc); }
  bool HoldsBrowserPage() override { return documents.BrowserDoc(doc); }
  bool HasAttachedApp() override { return documents.HasAttachedApp(doc); }
};

}  // namespace

struct TextUnitFinder::Impl {
  explicit Impl(ReadingDocuments& documents) : window(documents) {}
  ReadingText rt;
  // Starts at the largest 64-bit value, so that the first Sync sees a different version, 0
  // included, and loads the whole string.
  uint64_t version = ~uint64_t{0};
  PageWords words;
  Window window;
};

// The ReadingText keeps plain pointers to the word layer and window that sit beside it in Impl.
// Impl lives on the heap and is never replaced, so those addresses hold as long as the finder
// does.
TextUnitFinder::TextUnitFinder(ReadingDocuments& documents, HighlighterRuns* highlights,
                               LanguageTags* languages)
    : d_(std::make_unique<Impl>(documents)) {
  d_->rt.Near.Words = &d_->words;
  d_->rt.Near.Window = &d_->window;
  d_->rt.Near.Highlights = highlights;
  d_->rt.Near.Languages = languages;
}

// Defined here because the unique_ptr can destroy Impl only where its full type is known.
TextUnitFinder::~TextUnitFinder() = default;

// Brings the kept ReadingText up to the caller's state; the methods that search the text call it
// first. The string is touched only when its version moved, while the page, window and positions
// are copied every time, since they can change under the same string.
void TextUnitFinder::Sync(const ReadingState& s) {
  ReadingText& rt = d_->rt;
  if (d_->version != s.StringVersion) {
    const ReadingState::StringEdit& e = s.Edit;
    // The recorded edit is replayed only if it leads from exactly the version held to the current
    // one. Holding 7 with an edit from 7 to 8 replaces just that stretch; holding 6 loads the
    // string whole.
    if (e.To == s.StringVersion && e.From == d_->version) {
      ReplaceInReadingString(rt, e.At, e.Removed,
                             std::u32string_view(s.ReadingString).substr(e.At, e.Inserted));
    } else {
      SetReadingString(rt, s.ReadingString);
    }
    d_->version = s.StringVersion;
  }
  rt.ReadingStringBuilt = true;
  d_->words.page = &s.Page;
  d_->window.doc = s.ReadingDoc;
  d_->window.picture = s.ReadingFromImage;
  // A text document's lines are its box's visual lines.
  rt.Near.Lines =
      s.ReadingFromImage || s.ReadingDoc <= 0 ? nullptr : d_->window.documents.LinesOf(s.ReadingDoc);
  rt.ReadingFromImage = s.ReadingFromImage;
  rt.ReadPos = s.ReadPos;
  rt.ReadEnd = s.ReadEnd;
  rt.MajorTextEnd = s.MajorTextEnd;
  rt.SavedSelLength = s.SavedSelLength;
  rt.LastInPlaceNotePos = s.LastInPlaceNotePos;
  rt.LastAfterNotePos = s.LastAfterNotePos;
  rt.ReadingUnitCode = s.ReadingUnitCode;
  rt.HighlightUnitCode = s.HighlightUnitCode;
  rt.SpeakingUnitCode = s.SpeakingUnitCode;
  rt.SteppingUnitCode = s.SteppingUnitCode;
  rt.FoundUnitBegin = s.FoundUnitBegin;
  rt.FoundUnitEnd = s.FoundUnitEnd;
}

int32_t TextUnitFinder::FindEndOfUnit(const ReadingState& s, int32_t offset, int16_t unit,
                                      bool useSelectionLimit) {
  Sync(s);
  // The Reading:: prefix is needed here and in the methods below: without it the name would find
  // the member itself, not the free function.
  return Reading::FindEndOfUnit(d_->rt, offset, unit, useSelectionLimit);
}

int32_t TextUnitFinder::FindBeginOfUnit(const ReadingState& s, int32_t offset, int16_t unit) {
  Sync(s);
  return Reading::FindBeginOfUnit(d_->rt, offset, unit);
}

int32_t TextUnitFinder::FindEndOfWord(const ReadingState& s, int32_t offset, bool join) {
  Sync(s);
  return Reading::FindEndOfWord(d_->rt, offset, join);
}

int32_t TextUnitFinder::SkipWhitespace(const ReadingState& s, int32_t offset) {
  Sync(s);
  return Reading::SkipWhitespace(d_->rt, offset);
}

int32_t TextUnitFinder::SkipWhitespaceBack(const ReadingState& s, int32_t offset) {
  Sync(s);
  return Reading::SkipWhitespaceBack(d_->rt, offset);
}

bool TextUnitFinder::IsBlankFrom(const ReadingState& s, int32_t offset) {
  Sync(s);
  return Reading::IsBlankFrom(d_->rt, offset);
}

int32_t TextUnitFinder::ReadLimit(const ReadingState& s, int32_t offset) {
  Sync(s);
  return Reading::ReadLimit(d_->rt, offset);
}

void TextUnitFinder::AdvanceHeadingOrHighlight(ReadingState& s, bool first) {
  Sync(s);
  Reading::AdvanceHeadingOrHighlight(d_->rt, first);
  // The search moves the found unit in the kept copy, so both ends go back to the caller;
  // otherwise the next Sync would overwrite them with the old ones.
  s.FoundUnitBegin = d_->rt.FoundUnitBegin;
  s.FoundUnitEnd = d_->rt.FoundUnitEnd;
}

// Needs WordStarts in ascending order, and no Sync, as it uses the state alone. With starts 1, 5,
// 9, offset 6 finds the 9 at index 2 and answers word 2; offset 5 also gives 2. An offset before
// the first start, or an empty list, gives 1.
int32_t TextUnitFinder::VirWordFromChar(const ReadingState& s, int32_t offset) {
  const auto& w = s.WordStarts;
  if (w.empty()) return 1;
  auto it = std::upper_bound(w.begin(), w.end(), offset);
  return it == w.begin() ? 1 : static_cast<int32_t>(it - w.begin());
}

int32_t TextUnitFinder::CharFromVirWord(const ReadingState& s, int32_t word) {
  const auto& w = s.WordStarts;
  if (word < 1) return 1;
  // A word past the last answers the place just after the string: with three words and length 12,
  // word 4 gives 13.
  if (word > static_cast<int32_t>(w.size())) return s.ReadingStringLength + 1;
  return w[word - 1];
}

std::vector<int32_t> TextUnitFinder::ParagraphEnds(const ReadingState& s) {
  Sync(s);
  paragraph::EnsureParagraphs(d_->rt);
  const ParagraphTable& t = d_->rt.Paragraphs;
  // Up to one entry more than the count is copied, so a count of 3 gives at most 4; the vector's
  // own size caps it.
  const std::size_t n = std::min(t.ParagraphEnds.size(), static_cast<std::size_t>(t.ParagraphCount) + 1);
  return std::vector<int32_t>(t.ParagraphEnds.begin(), t.ParagraphEnds.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace Reading
