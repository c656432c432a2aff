// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_WORDLAYER_TESTS_FAKEWORDLAYERPORTS_H
#define APP_DOCUMENTS_WORDLAYER_TESTS_FAKEWORDLAYERPORTS_H

// A document window with a note table, filled by hand, and the services
// note placement calls, answered by the test.  Also the layer written as
// text: lines joined by " | ", words by spaces.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/documents/wordlayer/noteplacement.h"
#include "app/documents/wordlayer/virlayer.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/errors.h"

namespace OCR::testing {

// Position, text and words are independent fields, so a test can make them disagree, for instance
// by moving one word's box to another row.
struct FakeAnnotation : NoteAnnotation {
  zt::ocr::OcrRect position;
  std::string text;
  std::vector<LaidOutWord> words;
  zt::ocr::OcrRect GetImagePosition() override { return position; }
  std::string Text() override { return text; }
  std::vector<LaidOutWord> Words() override { return words; }
};

struct FakeNote {
  // Starts as not placed, so the reading order decides unless a test sets a code.
  int32_t position = kNoteNotPlaced;
  int32_t ident = 0;
  int16_t type = kStickyNote;
  std::string text;
  int32_t top = 0, left = 0, height = 0, width = 0;
  std::shared_ptr<FakeAnnotation> annotation;
};

// A note whose annotation lays its words out side by side on one line at
// (left, top), 40 pixels a word.
inline FakeNote LaidOutNote(int32_t ident, const std::string& text, int32_t left = 0,
                            int32_t top = 0) {
  FakeNote n;
  n.ident = ident;
  n.text = text;
  n.annotation = std::make_shared<FakeAnnotation>();
  n.annotation->text = text;
  std::istringstream in(text);
  std::string w;
  int32_t x = left;
  while (in >> w) {
    // Boxes are 30 wide and 20 high with a gap of 10. They share one top, so VirAddNote sees a
    // single row.
    n.annotation->words.push_back(LaidOutWord{w, {x, top, x + 30, top + 20}});
    x += 40;
  }
  // The rectangle is at least 40 wide, even for empty text. Two words from left 0 end at 80.
  n.annotation->position = {left, top, std::max(x, left + 40), top + 20};
  return n;
}

// Host and note table in one object: Notes() hands out the object itself for any document, and the
// answers come from the public fields that a test fills in before it builds the layer. The dirty
// and sort calls just count, so a test can check that they were made.
class FakeWordLayerPorts : public WordLayerPorts, public NoteTable {
 public:
  // Window facts.
  int16_t ActiveDocTag() override { return activeDoc; }
  int16_t NumOcrPage(int16_t) override { return numOcrPage; }
  std::shared_ptr<zt::ocr::OcrPage> PoolPage(int16_t) override { return poolPage; }
  std::shared_ptr<zt::docstore::Page> CurrentPage(int16_t) override { return nullptr; }
  bool Displaying150DPIColor(int16_t) override { return colour150; }
  void MarkDirty(int16_t) override { ++dirty; }
  void SetOCRPageDirty(int16_t) override { ++ocrDirty; }
  void SetContainsModifiedOCRInfo(int16_t) override { ++modified; }
  void InvalidatePageCaches() override { ++invalidated; }
  int32_t GetPictureOriginalDPI(int16_t) override { return dpi; }
  NoteTable& Notes(int16_t) override { return *this; }
  ClosestWord FindClosestOCRWord(int16_t, const std::shared_ptr<zt::ocr::OcrPage>&, int32_t x,
                                 int32_t y) override {
    // An unset function answers with an empty ClosestWord, as calling an empty std::function would
    // throw. With no word from here, placement goes on to the line search.
    return closestWord ? closestWord(x, y) : ClosestWord{};
  }
  ClosestWord FindClosestOCRLineWord(int16_t, const std::shared_ptr<zt::ocr::OcrPage>&, int32_t x,
                                     int32_t y) override {
    return closestLineWord ? closestLineWord(x, y) : ClosestWord{};
  }
  int16_t FirstMinorRegion(int16_t, const std::shared_ptr<zt::docstore::Page>&) override {
    return firstMinorRegion;
  }
  std::string AddOCRSpaces(const std::string& text) override {
    // VirAddNote drops one trailing no-break space, so empty text ends up as no word at all.
    if (text.empty()) return "\xC2\xA0";
    std::string out;
    for (char c : text) {
      // The cast keeps bytes above 127 from turning negative where char is signed; they would
      // otherwise count as spaces and break UTF-8 characters apart. "two words" comes back with a
      // two-byte no-break space in the middle.
      if (static_cast<unsigned char>(c) <= 32) {
        out += "\xC2\xA0";
      } else {
        out += c;
      }
    }
    return out;
  }

  // The note table.
  int32_t Count() override { return static_cast<int32_t>(notes.size()); }
  int32_t Position(int32_t i) override { return At(notes, i).position; }
  void SetPosition(int32_t i, int32_t p) override { At(notes, i).position = p; }
  int32_t Ident(int32_t i) override { return At(notes, i).ident; }
  int16_t Type(int32_t i) override { return At(notes, i).type; }
  std::string Text(int32_t i) override { return At(notes, i).text; }
  int32_t Top(int32_t i) override { return At(notes, i).top; }
  int32_t Left(int32_t i) override { return At(notes, i).left; }
  int32_t Height(int32_t i) override { return At(notes, i).height; }
  int32_t Width(int32_t i) override { return At(notes, i).width; }
  std::shared_ptr<NoteAnnotation> Annotation(int32_t i) override { return At(notes, i).annotation; }
  // Writes the table and the annotation together, since placement reads the annotation's text and
  // merging reads the table's.
  void SetAnnotationText(int32_t i, const std::string& text) override {
    At(notes, i).text = text;
    if (At(notes, i).annotation) At(notes, i).annotation->text = text;
  }
  // Gives the 1-based index the other calls expect, with 0 for an unknown ident.
  int32_t IndexFromIdent(int32_t ident) override {
    for (std::size_t i = 0; i < notes.size(); ++i) {
      if (notes[i].ident == ident) return static_cast<int32_t>(i + 1);
    }
    return 0;
  }
  // Counts the call but leaves the order alone, so indexes in a test stay as listed.
  void Sort() override { ++sorted; }
  // Stored notes live in a list of their own, with separate indexes from 1.
  int32_t TempCount() override { return static_cast<int32_t>(tempNotes.size()); }
  int32_t TempPosition(int32_t i) override { return At(tempNotes, i).position; }
  int32_t TempIdent(int32_t i) override { return At(tempNotes, i).ident; }
  int16_t TempType(int32_t i) override { return At(tempNotes, i).type; }
  std::string TempText(int32_t i) override { return At(tempNotes, i).text; }
  void SortTemp() override { ++sortedTemp; }
  std::string StickyReadingOrder() override { return stickyOrder; }
  std::string TextReadingOrder() override { return textOrder; }

  int16_t activeDoc = 1;
  int16_t numOcrPage = 1;
  std::shared_ptr<zt::ocr::OcrPage> poolPage;
  bool colour150 = false;
  // At 300 note boxes are stored unscaled; a test sets 150 to see them doubled.
  int32_t dpi = 300;
  // 0 means no secondary text, which sends notes around it to the end of the layer.
  int16_t firstMinorRegion = 0;
  std::string stickyOrder = "In Place";
  std::string textOrder = "In Place";
  std::vector<FakeNote> notes;
  std::vector<FakeNote> tempNotes;
  std::function<ClosestWord(int32_t, int32_t)> closestWord;
  std::function<ClosestWord(int32_t, int32_t)> closestLineWord;
  int dirty = 0, ocrDirty = 0, modified = 0, invalidated = 0, sorted = 0, sortedTemp = 0;

 private:
  // Turns the 1-based index into a vector position. The check comes first because 0 - 1 cast to
  // size_t would be a huge subscript.
  static FakeNote& At(std::vector<FakeNote>& v, int32_t i) {
    if (i < 1 || static_cast<std::size_t>(i) > v.size()) {
      zt::Raise(zt::errnum::kSubscriptOutOfRange, "no such note");
    }
    return v[static_cast<std::size_t>(i - 1)];
  }
};

// A layer over the fake host that nothing builds: what the null neighbours
// of other subsystems hand out (its word numbers are its indexes).
struct UnbuiltLayer {
  // Declared before the layer, which takes it in its initialiser: members are built in the order
  // of declaration.
  FakeWordLayerPorts host;
  WordLayer layer{host};
};

// The layer's words by line: "The quick | brown fox".
inline std::string LayerText(const WordLayer& layer) {
  // Goes by each line's FirstWord and NumWords and not by the words' LineIndex, so the text shows
  // how the lines divide the words. Slot 0 of both arrays is skipped.
  const VirLayerState& s = layer.VirLayer;
  std::string out;
  for (int32_t l = 1; l <= s.NumLines; ++l) {
    if (l > 1) out += " | ";
    const VirLine& line = s.Lines[static_cast<std::size_t>(l)];
    for (int32_t w = line.FirstWord; w < line.FirstWord + line.NumWords; ++w) {
      if (w > line.FirstWord) out += ' ';
      out += s.Words[static_cast<std::size_t>(w)].Text;
    }
  }
  return out;
}

// Lines of OCR words per region: {{"The quick", "brown fox"}, {"jumps"}},
// each word 100 pixels wide with 20 between, lines 50 apart.
inline std::shared_ptr<zt::ocr::OcrPage> HandBuiltPage(
    const std::vector<std::vector<std::string>>& regions) {
  zt::ocr::PageContent c;
  c.width = 2550;
  c.height = 3300;
  // Runs on through all regions, so later ones lie lower. Two lines and then a region of one stand
  // at 100, 150 and 250.
  int32_t y = 100;
  int32_t regionLeft = 100;
  for (const auto& lines : regions) {
    zt::ocr::RegionData r;
    // Starts without any extent and grows with the lines: right takes the widest one, bottom the
    // latest.
    r.rect = {regionLeft, y, regionLeft, y};
    for (const std::string& text : lines) {
      zt::ocr::LineData l;
      std::istringstream in(text);
      std::string w;
      int32_t x = regionLeft + 10;
      while (in >> w) {
        l.words.push_back(zt::ocr::WordData{w, {x, y, x + 100, y + 40}});
        x += 120;
      }
      // x has already moved past the gap, so 20 comes off again. Two words in the first region
      // span 110 to 210 and 230 to 330; x is then 350 and the line ends at 330.
      l.rect = {regionLeft + 10, y, x - 20, y + 40};
      r.rect.right = std::max(r.rect.right, l.rect.right);
      r.rect.bottom = y + 40;
      r.lines.push_back(std::move(l));
      y += 50;
    }
    c.regions.push_back(std::move(r));
    regionLeft += 1;
    // Adds a blank line's height between regions, on top of the step after the last line.
    y += 50;
  }
  // The empty weak_ptr leaves the page without a control behind it; its content comes solely from
  // SetContent below.
  auto page = std::make_shared<zt::ocr::OcrPage>(std::weak_ptr<zt::ocr::detail::ControlCore>());
  page->SetContent(c);
  return page;
}

}  // namespace OCR::testing

#endif  // APP_DOCUMENTS_WORDLAYER_TESTS_FAKEWORDLAYERPORTS_H
