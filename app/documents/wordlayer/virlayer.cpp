// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/wordlayer/virlayer.h"

#include <cmath>
#include <stdexcept>

#include "app/core/errorlog.h"
#include "app/documents/wordlayer/noteplacement.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace OCR {
namespace {

// The bound is the highest usable index, one less than the size because slot 0 is unused. An empty
// table gives -1, so WordAt and LineAt refuse each index on it.
int32_t WordBound(const VirLayerState& s) { return static_cast<int32_t>(s.Words.size()) - 1; }
int32_t LineBound(const VirLayerState& s) { return static_cast<int32_t>(s.Lines.size()) - 1; }

// Growing only enlarges, and new entries are default ones. A resize may move the table, so a
// reference to an entry must be taken after the last growth.
void GrowWords(VirLayerState& s, int32_t bound) {
  if (bound > WordBound(s)) s.Words.resize(static_cast<std::size_t>(bound) + 1);
}
void GrowLines(VirLayerState& s, int32_t bound) {
  if (bound > LineBound(s)) s.Lines.resize(static_cast<std::size_t>(bound) + 1);
}

// The check is against the allocated bound, not NumWords, because VirInsertWord and VirBuild work
// with slots beyond what was last counted.
VirWord& WordAt(VirLayerState& s, int32_t n) {
  if (n < 1 || n > WordBound(s)) throw std::out_of_range("word index outside the layer");
  return s.Words[static_cast<std::size_t>(n)];
}
VirLine& LineAt(VirLayerState& s, int32_t n) {
  if (n < 1 || n > LineBound(s)) throw std::out_of_range("line index outside the layer");
  return s.Lines[static_cast<std::size_t>(n)];
}

// Both directions are filled in one pass. For IDs -7, 1, 2, -9, -9, 3 the counts for indexes 0 to
// 6 are 0, 0, 1, 2, 2, 2, 3, and the OCR word positions are 2, 3, 6 behind an unused 0. Any code
// that adds, moves or renumbers words must set PrefixStale.
void EnsurePrefix(VirLayerState& s) {
  if (!s.PrefixStale) return;
  s.OcrWordsUpTo.assign(static_cast<std::size_t>(s.NumWords) + 1, 0);
  s.IndexOfOcrWord.assign(1, 0);
  int32_t count = 0;
  for (int32_t i = 1; i <= s.NumWords; ++i) {
    if (s.Words[static_cast<std::size_t>(i)].WordID > 0) {
      ++count;
      s.IndexOfOcrWord.push_back(i);
    }
    s.OcrWordsUpTo[static_cast<std::size_t>(i)] = count;
  }
  s.PrefixStale = false;
}

void Assert(bool condition, std::string_view text) {
  LexicalModule::ErrorReporter(condition, text);
}

// The note's text with piece `place` (0-based) replaced, separators kept.
std::string ReplacePiece(const std::string& noteText, int32_t place, const std::string& replacement) {
  // Decoding first lets the scan compare whole characters. Everything up to the space character,
  // tabs and line breaks included, separates pieces.
  const std::u32string text = zt::text::Decode(noteText);
  int32_t index = -1;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] < 33) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] >= 33) ++end;
    if (++index == place) {
      return zt::text::Encode(text.substr(0, i)) + replacement + zt::text::Encode(text.substr(end));
    }
    i = end;
  }
  // A place past the last piece, or a negative one, leaves the text unchanged.
  return noteText;
}

}  // namespace

int32_t RoundHalfEven(double value) {
  // The default rounding mode takes halves to the even neighbour.
  return static_cast<int32_t>(std::nearbyint(value));
}

// Dividing by 2.0 keeps the half that integer division would drop: 51 gives 25.5 and then 26,
// where 51 / 2 would give 25.
int16_t HalveToEven(int32_t value) { return static_cast<int16_t>(RoundHalfEven(value / 2.0)); }

// Sets both tables to their initial size with default entries, so growth and content from earlier
// builds are lost. The extra element is the unused slot 0.
void WordLayer::VirAllocate() {
  VirLayerState& s = VirLayer;
  s.Words.assign(static_cast<std::size_t>(kVirInitialWords) + 1, VirWord{});
  s.Lines.assign(static_cast<std::size_t>(kVirInitialLines) + 1, VirLine{});
  s.NumWords = 0;
  s.NumLines = 0;
  s.Valid = false;
  s.OCRPage.reset();
  s.PrefixStale = true;
}

// Keeps the tables at the size they have grown to and clears only the IDs of the counted words;
// their texts and boxes stay as left-overs. The loop needs the old NumWords, so the count is
// zeroed after it.
void WordLayer::VirReset() {
  VirLayerState& s = VirLayer;
  for (int32_t i = 1; i <= s.NumWords && i <= WordBound(VirLayer); ++i) {
    s.Words[static_cast<std::size_t>(i)].WordID = 0;
  }
  s.NumWords = 0;
  s.NumLines = 0;
  s.Valid = false;
  s.OCRPage.reset();
  s.PrefixStale = true;
}

// Words, counts and page stay in place and can still be read. The prefix table still matches them,
// so it is not marked stale.
void WordLayer::VirInvalidate() { VirLayer.Valid = false; }

void WordLayer::VirValidate(const std::shared_ptr<zt::ocr::OcrPage>& ocrPage, int16_t doc,
                 const std::shared_ptr<zt::docstore::Page>& page) {
  if (VirLayer.Valid) return;
  if (doc <= 0) {
    doc = host_.ActiveDocTag();
    if (doc <= 0) {
      Assert(false, "VirValidate: no active doc");
      return;
    }
  }
  // This copy keeps the page alive through the build, and it also allows the caller to pass the
  // layer's own OCRPage, which VirReset clears.
  std::shared_ptr<zt::ocr::OcrPage> ocr = ocrPage;
  if (!ocr) {
    const int16_t n = host_.NumOcrPage(doc);
    if (n < 1) {
      Assert(false, "VirValidate: no page");
      return;
    }
    ocr = host_.PoolPage(n);
  }
  VirBuild(ocr, doc, false, page ? page : host_.CurrentPage(doc));
}

// The build runs as separately guarded steps, so an error in one is reported and the next still
// runs on whatever words are there. ocrPage must not refer to this layer's own OCRPage member,
// because VirReset empties that before it is read.
void WordLayer::VirBuild(const std::shared_ptr<zt::ocr::OcrPage>& ocrPage, int16_t doc, bool useTemp,
              const std::shared_ptr<zt::docstore::Page>& page) {
  VirReset();
  VirLayerState& s = VirLayer;
  // VirAllocate clears OCRPage, so it has to come before the assignment below.
  if (s.Words.empty()) VirAllocate();
  s.OCRPage = ocrPage;
  zt::Guard("VirBuild", [&] {
    if (!ocrPage) zt::Raise(zt::errnum::kInvalidCall, "no OCR page");
    const auto& regions = ocrPage->Regions();
    for (int32_t r = 1; r <= regions.Count(); ++r) {
      const auto& region = regions.Item(r);
      for (const auto& line : region->Lines()) {
        // The line table grows before the reference to the new entry is taken; growing afterwards
        // could leave that reference dangling.
        if (s.NumLines + 1 > LineBound(VirLayer)) GrowLines(VirLayer, s.NumLines + 32);
        ++s.NumLines;
        const auto& words = line->Words();
        VirLine& l = s.Lines[static_cast<std::size_t>(s.NumLines)];
        // FirstWord is the index the next word will get: after a first line of two words, the
        // second line starts at 3. A line without words points one past the last word so far.
        l = VirLine{s.NumWords + 1, words.Count(), static_cast<int16_t>(r), line->Rect().left,
                    line->Rect().top, line->Rect().right, line->Rect().bottom};
        if (s.NumWords + words.Count() > WordBound(VirLayer)) {
          GrowWords(VirLayer, s.NumWords + words.Count() + 128);
        }
        for (const auto& word : words) {
          ++s.NumWords;
          const auto& rect = word->Rect();
          // The running count serves as both index and OCR word number at this stage.
          // VirSetWordNText later passes the number to the page's GetWordN, so this walk must
          // follow the page's own numbering.
          s.Words[static_cast<std::size_t>(s.NumWords)] =
              VirWord{s.NumWords, word->Text(), rect.left, rect.top, rect.right, rect.bottom,
                      s.NumLines};
        }
      }
    }
  });
  s.PrefixStale = true;
  NoteTable& notes = host_.Notes(doc);
  if (!useTemp) {
    JoinCodes join;
    zt::Guard("VirBuild", [&] {
      // Sorting comes before the placement steps because they address notes by number, and the
      // join codes are kept by that same number.
      notes.Sort();
      join.assign(static_cast<std::size_t>(notes.Count()) + 1, 0);
    });
    zt::Guard("VirBuild", [&] {
      VirComputeNotePositions(doc, join, page ? page : host_.CurrentPage(doc));
    });
    zt::Guard("VirBuild", [&] { VirMergeNotes(doc, join); });
  } else {
    JoinCodes join;
    zt::Guard("VirBuild", [&] {
      join.assign(static_cast<std::size_t>(notes.TempCount()) + 1, 0);
      notes.SortTemp();
    });
    zt::Guard("VirBuild", [&] { VirMergeNotesTemp(doc, join); });
  }
  // Merged notes change which words a line covers, so the rectangles are computed after the merge.
  VirRecomputeLineRects();
  // Set even when a guarded step failed. Otherwise each later count query would start another
  // build and report the same error again.
  s.Valid = true;
}

void WordLayer::VirRecomputeLineRects() {
  zt::Guard("VirRecomputeLineRects", [this] {
    VirLayerState& s = VirLayer;
    for (int32_t n = 1; n <= s.NumLines; ++n) {
      VirLine& line = LineAt(VirLayer, n);
      // The start values lose against ordinary coordinates, so the first word with a box sets all
      // four edges. Boxes from 110 to 210 and from 230 to 330 give a line from 110 to 330.
      int32_t top = 10000000, left = 10000000, bottom = 0, right = 0;
      for (int32_t w = line.FirstWord; w < line.FirstWord + line.NumWords; ++w) {
        const VirWord& word = WordAt(VirLayer, w);
        if (word.Right <= 0) continue;
        top = std::min(top, word.Top);
        left = std::min(left, word.Left);
        bottom = std::max(bottom, word.Bottom);
        right = std::max(right, word.Right);
      }
      if (right <= 0) continue;  // no word with a box: the line keeps its own
      if (top == 10000000) top = bottom;
      if (left == 10000000) left = right;
      line.Left = left;
      line.Top = top;
      line.Right = right;
      line.Bottom = bottom;
    }
  });
}

// Makes room at index a + 1 and adjusts the lines around it. The caller must then set the new
// entry's ID, text, box and LineIndex, since the slot still holds what was there before.
void WordLayer::VirInsertWord(int32_t a, int16_t joinCode) {
  VirLayerState& s = VirLayer;
  ++s.NumWords;
  if (s.NumWords >= WordBound(VirLayer)) GrowWords(VirLayer, s.NumWords + 128);
  if (a + 1 < s.NumWords) {
    // Copying runs from the end downwards; going upwards would overwrite each word before it had
    // been moved.
    for (int32_t k = s.NumWords - 1; k >= a + 1; --k) {
      s.Words[static_cast<std::size_t>(k + 1)] = s.Words[static_cast<std::size_t>(k)];
    }
    s.Words[static_cast<std::size_t>(a + 1)].WordID = 0;
  }
  s.PrefixStale = true;
  if (s.NumLines > 0) {
    int32_t receiving = 1;
    if (a > 0) {
      receiving = WordAt(VirLayer, a).LineIndex;
      if (joinCode == 1 && receiving < s.NumLines) ++receiving;
    }
    LineAt(VirLayer, receiving).NumWords += 1;
    for (int32_t n = receiving + 1; n <= s.NumLines; ++n) LineAt(VirLayer, n).FirstWord += 1;
  }
}

// Word a and the rest of its line move to a new line directly below. The new entry has an empty
// rectangle until VirRecomputeLineRects runs.
void WordLayer::VirCreateLine(int32_t a, int16_t region) {
  VirLayerState& s = VirLayer;
  ++s.NumLines;
  if (s.NumLines >= LineBound(VirLayer)) GrowLines(VirLayer, s.NumLines + 32);
  if (s.NumLines == 1) {
    // With no earlier line to take a region from, 0 becomes -1, which VirGetWordContainerLeft
    // treats as having no page region.
    s.Lines[1] = VirLine{1, s.NumWords, static_cast<int16_t>(region != 0 ? region : -1)};
    WordAt(VirLayer, a).LineIndex = 1;
    return;
  }
  const int32_t d = a <= 1 ? 1 : WordAt(VirLayer, a).LineIndex;
  for (int32_t k = s.NumLines - 1; k >= d + 1; --k) {
    s.Lines[static_cast<std::size_t>(k + 1)] = s.Lines[static_cast<std::size_t>(k)];
  }
  VirLine& split = LineAt(VirLayer, d);
  const int32_t had = split.NumWords;
  // Splitting a line that starts at word 3 and has four words at a = 5 leaves 5 - 3 = 2 in the old
  // line and 4 - 2 = 2 in the new one. A negative result means that a lies before the line its
  // LineIndex names.
  split.NumWords = a - split.FirstWord;
  Assert(split.NumWords >= 0, "VirCreateLine nwords < 0");
  LineAt(VirLayer, d + 1) = VirLine{a, had - split.NumWords,
                          static_cast<int16_t>(region != 0 ? region : split.Region)};
  // Words of all later lines are included, because those lines have moved up by one as well.
  for (int32_t w = a; w <= s.NumWords; ++w) WordAt(VirLayer, w).LineIndex += 1;
}

// A stale layer is rebuilt on demand. If no document or page can be found, the count from the
// previous build is returned.
int32_t WordLayer::VirGetNumWords(int16_t doc, const std::shared_ptr<zt::ocr::OcrPage>& ocrPage) {
  if (!VirLayer.Valid) VirValidate(ocrPage, doc, nullptr);
  return VirLayer.NumWords;
}

int32_t WordLayer::VirGetNumLines(int16_t doc, const std::shared_ptr<zt::ocr::OcrPage>& ocrPage) {
  if (!VirLayer.Valid) VirValidate(ocrPage, doc, nullptr);
  return VirLayer.NumLines;
}

// Unlike the count queries, this reports a stale layer before rebuilding it. The index n is then
// applied to the new table, whatever table it was counted on.
VirWord WordLayer::VirGetWordN(int16_t doc, const std::shared_ptr<zt::ocr::OcrPage>& ocrPage, int32_t n) {
  if (!VirLayer.Valid) {
    Assert(false, "VirGetWordN");
    VirValidate(ocrPage, doc, nullptr);
  }
  return WordAt(VirLayer, n);
}

// Staleness is only reported here: without a document or page argument there is no rebuild, and
// the value comes from the old table.
int32_t WordLayer::VirGetWordID(int32_t n) {
  Assert(VirLayer.Valid, "VirGetWordID");
  return WordAt(VirLayer, n).WordID;
}

VirLine WordLayer::VirGetLineN(int32_t n) {
  Assert(VirLayer.Valid, "VirGetLineN");
  return LineAt(VirLayer, n);
}

VirRect WordLayer::VirGetLineNRect(int32_t n) {
  Assert(VirLayer.Valid, "VirGetLineNRect");
  const VirLine& l = LineAt(VirLayer, n);
  return VirRect{l.Left, l.Top, l.Right, l.Bottom};
}

// The number comes from the caller's copy of the word, so it is outdated once lines have been
// inserted above it. The rectangle and region queries below use the same field, and a LineIndex of
// 0 makes them raise out_of_range.
int32_t WordLayer::VirGetLineNumberOfWord(const VirWord& word) {
  Assert(VirLayer.Valid, "VirGetLineNumberOfWord");
  return word.LineIndex;
}

VirRect WordLayer::VirGetLineRectOfWord(const VirWord& word) {
  Assert(VirLayer.Valid, "VirGetLineRectOfWord");
  const VirLine& l = LineAt(VirLayer, word.LineIndex);
  return VirRect{l.Left, l.Top, l.Right, l.Bottom};
}

int16_t WordLayer::VirGetRegionNumberOfWord(const VirWord& word) {
  Assert(VirLayer.Valid, "VirGetRegionNumberOfWord");
  return LineAt(VirLayer, word.LineIndex).Region;
}

int16_t WordLayer::VirGetWordContainerLeft(int16_t doc, const VirWord& word) {
  Assert(VirLayer.Valid, "VirGetWordContainerLeft");
  const VirLine& line = LineAt(VirLayer, word.LineIndex);
  int32_t left = line.Left;
  // Only regions from 1 up exist on the page, so other lines fall back to their own left edge.
  if (line.Region >= 1 && VirLayer.OCRPage) {
    left = VirLayer.OCRPage->Regions().Item(line.Region)->Rect().left;
  }
  if (host_.Displaying150DPIColor(doc)) return HalveToEven(left);
  return static_cast<int16_t>(left);
}

int32_t WordLayer::VirGetFirstLineOfRegion(int16_t region) {
  if (region == 0) return 0;
  for (int32_t n = 1; n <= VirLayer.NumLines; ++n) {
    if (LineAt(VirLayer, n).Region == region) return n;
  }
  if (region > 0) Assert(false, "VirGetFirstLineOfRegion");
  return 0;
}

int32_t WordLayer::VirGetIndexOfWord(int16_t doc, const std::shared_ptr<zt::ocr::OcrPage>& ocrPage,
                          const std::shared_ptr<zt::ocr::Word>& word) {
  if (!VirLayer.Valid) VirValidate(ocrPage, doc, nullptr);
  const auto& page = ocrPage ? ocrPage : VirLayer.OCRPage;
  const int32_t number = page ? page->GetIndexOfWord(word) : 0;
  EnsurePrefix(VirLayer);
  const auto& index = VirLayer.IndexOfOcrWord;
  // The prefix table gives the position directly, and comparing the ID confirms it. The scan below
  // covers tables whose IDs do not run in order.
  if (number >= 1 && number < static_cast<int32_t>(index.size()) &&
      WordAt(VirLayer, index[static_cast<std::size_t>(number)]).WordID == number) {
    return index[static_cast<std::size_t>(number)];
  }
  for (int32_t i = 1; i <= VirLayer.NumWords; ++i) {
    // Number 0 is excluded because it would match a slot an insertion has just opened.
    if (number != 0 && WordAt(VirLayer, i).WordID == number) return i;
  }
  Assert(false, "VirGetIndexOfWord");
  return 1;
}

int32_t WordLayer::VirIndexToWordNumber(int32_t n) {
  VirLayerState& s = VirLayer;
  if (!s.Valid) return n;
  EnsurePrefix(VirLayer);
  if (n < 1) return 0;
  // Limiting n to the count keeps the lookup inside the prefix table. With three OCR words in six
  // entries, 6 gives 3, and both 7 and 100 give 4.
  const int32_t upTo = std::min(n, s.NumWords);
  return s.OcrWordsUpTo[static_cast<std::size_t>(upTo)] + (n > s.NumWords ? 1 : 0);
}

// May trigger a build, unlike VirIndexToWordNumber, which hands a stale layer's argument back.
// Numbers beyond the last OCR word give the index just past the table's words.
int32_t WordLayer::WordNumberToVirIndex(int32_t n, int16_t doc) {
  if (n == 0) return 0;
  if (n < 0) n = -n;
  VirValidate(nullptr, doc, nullptr);
  EnsurePrefix(VirLayer);
  const auto& index = VirLayer.IndexOfOcrWord;
  if (n < static_cast<int32_t>(index.size())) return index[static_cast<std::size_t>(n)];
  return VirLayer.NumWords + 1;
}

// Updates the layer's copy and its source together: the page for a positive ID, the note for a
// negative one. IDs do not change, so the layer stays valid and the prefix table stays usable.
void WordLayer::VirSetWordNText(int16_t doc, int32_t n, const std::string& text) {
  VirLayerState& s = VirLayer;
  if (!s.Valid || n < 1) {
    Assert(false, "VirSetWordNText");
    return;
  }
  zt::Guard("VirSetWordNText", [&] {
    VirWord& word = WordAt(VirLayer, n);
    word.Text = text;
    if (word.WordID > 0) {
      if (!s.OCRPage) zt::Raise(zt::errnum::kInvalidCall, "no OCR page");
      s.OCRPage->GetWordN(word.WordID)->SetText(text);
      return;
    }
    if (word.WordID == 0) {
      Assert(false, "VirSetWordNText: WordID");
      return;
    }
    NoteTable& notes = host_.Notes(doc);
    const int32_t note = notes.IndexFromIdent(-word.WordID);
    // A note's words sit next to each other under one ID, so stepping back to the first gives the
    // piece number: with note words at 3 to 5 and n = 4, first is 3 and the piece is 1. This
    // relies on the layer splitting the note at the same separators as ReplacePiece.
    int32_t first = n;
    while (first > 1 && WordAt(VirLayer, first - 1).WordID == word.WordID) --first;
    notes.SetAnnotationText(note, ReplacePiece(notes.Text(note), n - first, text));
  });
}

void WordLayer::VirEditWordNText(int16_t doc, int32_t n, const std::string& text) {
  // The write has to come first, because marking the page modified makes the layer stale and a
  // stale layer refuses writes.
  VirSetWordNText(doc, n, text);
  MarkOCRPageModified(doc);
}

void WordLayer::MarkOCRPageModified(int16_t doc) {
  // Done outside the guard, so the layer is stale even if one of the host calls raises.
  VirInvalidate();
  zt::Guard("MarkOCRPageModified", [&] {
    host_.InvalidatePageCaches();
    host_.MarkDirty(doc);
    host_.SetOCRPageDirty(doc);
    host_.SetContainsModifiedOCRInfo(doc);
  });
}

// Neither this nor IndexOfOcrWord checks Valid, because note placement runs inside VirBuild while
// it is still false; validating there would start a nested build. Slot 0 is subtracted from the
// size.
int32_t WordLayer::OcrWordCount() {
  EnsurePrefix(VirLayer);
  return static_cast<int32_t>(VirLayer.IndexOfOcrWord.size()) - 1;
}
// A number out of range gives 0 here, where WordNumberToVirIndex would give NumWords + 1.
int32_t WordLayer::IndexOfOcrWord(int32_t n) {
  EnsurePrefix(VirLayer);
  const auto& index = VirLayer.IndexOfOcrWord;
  return n >= 1 && n < static_cast<int32_t>(index.size()) ? index[static_cast<std::size_t>(n)] : 0;
}

}  // namespace OCR
