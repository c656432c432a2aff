// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_TESTS_FIXTURE_H
#define APP_READING_TEXT_TESTS_FIXTURE_H

// Fakes of the finders' neighbours and a reading text built from a UTF-8
// string, with "|" marking no character: tests write offsets by counting.

#include <string>
#include <utility>
#include <vector>

#include "app/reading/text/readingtext.h"
#include "app/reading/text/tests/nulltext.h"
#include "app/reading/text/units.h"
#include "platform/core/text.h"

namespace Reading::testing {

class FakeWindow : public NullReadingWindow {
 public:
  bool picture = false;
  bool helpFile = false;
  bool browserPage = false;
  bool HasDocument() override { return true; }
  bool IsDisplayingPicture() override { return picture; }
  bool FormFileIsHelpFile() override { return helpFile; }
  bool HoldsBrowserPage() override { return browserPage; }
};

// Visual lines laid out from a list of line lengths in positions.
class FakeLines : public TextLines {
 public:
  std::vector<int32_t> starts{0};
  std::vector<double> sizes;  // per position; 12 when missing
  int32_t length = 0;
  int32_t TextLength() override { return length; }
  int32_t LineNumberAtPos(int32_t pos) override {
    int32_t line = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      if (starts[i] <= pos) line = static_cast<int32_t>(i);
    }
    return line;
  }
  int32_t LineStartPos(int32_t line) override { return starts.at(static_cast<std::size_t>(line)); }
  double FontSizeAt(int32_t pos) override {
    return pos >= 0 && pos < static_cast<int32_t>(sizes.size()) ? sizes[static_cast<std::size_t>(pos)] : 12.0;
  }
};

// A page of words: each line a list of words with boxes.
class FakeLayer : public WordLayer {
 public:
  std::vector<LayerWord> words{LayerWord{}};  // 1-based
  std::vector<LayerLine> lines{LayerLine{}};
  int32_t ocrPage = 1;
  int32_t NumOcrPage() override { return ocrPage; }
  int32_t NumWords() override { return static_cast<int32_t>(words.size()) - 1; }
  LayerWord Word(int32_t n) override { return words.at(static_cast<std::size_t>(n)); }
  LayerLine Line(int32_t n) override { return lines.at(static_cast<std::size_t>(n)); }

  // Adds a line at (left, top) of the given height; words 10 pixels per
  // character with a 10-pixel space.
  void AddLine(const std::vector<std::string>& texts, int32_t left, int32_t top, int32_t height,
               int16_t region = 1) {
    LayerLine line;
    line.Left = left;
    line.Top = top;
    line.Bottom = top + height;
    line.FirstWord = static_cast<int32_t>(words.size());
    const auto number = static_cast<int32_t>(lines.size());
    int32_t x = left;
    for (const auto& t : texts) {
      LayerWord w;
      w.Text = t;
      w.Left = x;
      w.Right = x + 10 * static_cast<int32_t>(t.size());
      w.Top = top;
      w.Bottom = top + height;
      w.Line = number;
      w.Region = region;
      x = w.Right + 10;
      words.push_back(w);
    }
    line.Right = x - 10;
    lines.push_back(line);
  }

  // The image reading string: words joined by spaces, lines by CR LF.
  std::string ReadingString() const {
    std::string s;
    for (std::size_t l = 1; l < lines.size(); ++l) {
      if (l > 1) s += "\r\n";
      for (std::size_t w = 1; w < words.size(); ++w) {
        if (words[w].Line != static_cast<int32_t>(l)) continue;
        if (!s.empty() && s.back() != '\n') s += ' ';
        s += words[w].Text;
      }
    }
    return s;
  }
};

class FakeHighlights : public HighlighterRuns {
 public:
  // Runs as (0-based start, length) in text or (first word, count) on an image.
  std::vector<std::pair<int32_t, int32_t>> runs;
  int32_t NextHighlightPosInText(int32_t pos, int32_t& length, bool includeCurrent) override {
    for (auto [s, l] : runs) {
      if (s > pos || (includeCurrent && s + l > pos && s <= pos)) return length = l, s;
    }
    return -1;
  }
  int32_t PrevHighlightPosInText(int32_t pos, int32_t& length) override {
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
      if (it->first < pos) return length = it->second, it->first;
    }
    return -1;
  }
  int32_t NextHighlightPosInImage(int32_t word, int32_t& count, bool includeCurrent) override {
    return NextHighlightPosInText(word, count, includeCurrent);
  }
  int32_t PrevHighlightPosInImage(int32_t word, int32_t& count) override {
    return PrevHighlightPosInText(word, count);
  }
};

class FakeLanguages : public LanguageTags {
 public:
  std::vector<int32_t> changes;  // 0-based positions or word numbers
  int32_t Next(int32_t pos) {
    for (int32_t c : changes) {
      if (c > pos) return c;
    }
    return kNoPosition;
  }
  int32_t NextLangChangePosInText(int32_t pos) override { return Next(pos); }
  int32_t NextLangChangePosInImage(int32_t word) override { return Next(word); }
};

struct Reader {
  FakeWindow window;
  FakeLines lines;
  FakeLayer layer;
  FakeHighlights highlights;
  FakeLanguages languages;
  ReadingText rt;

  explicit Reader(const std::string& text = std::string()) {
    rt.Near.Window = &window;
    rt.Near.Words = &layer;
    rt.Near.Highlights = &highlights;
    rt.Near.Languages = &languages;
    SetText(text);
  }
  void SetText(const std::string& text) { SetReadingStringUtf8(rt, text); }
  // An image page: the reading string of the fake layer.
  void UsePage() {
    window.picture = true;
    rt.ReadingFromImage = true;
    SetText(layer.ReadingString());
  }
};

// The text of [begin, end) with its outer blanks trimmed.
inline std::string Slice(const ReadingText& rt, int32_t begin, int32_t end) {
  std::u32string_view all(rt.ReadingString);
  if (begin < 1 || end <= begin) return std::string();
  auto s = all.substr(static_cast<std::size_t>(begin - 1), static_cast<std::size_t>(end - begin));
  while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
  return zt::text::Encode(s);
}

// The units of a text as reading cuts them: each from the first non-blank
// after the previous end.
inline std::vector<std::string> Units(ReadingText& rt, int16_t unit) {
  std::vector<std::string> out;
  int32_t p = SkipWhitespace(rt, 1);
  while (p > 0 && p < rt.ReadEnd && out.size() < 100) {
    const int32_t e = FindEndOfUnit(rt, p, unit, true);
    if (e <= p) break;
    out.push_back(Slice(rt, p, e));
    p = SkipWhitespace(rt, e);
  }
  return out;
}

}  // namespace Reading::testing

#endif  // APP_READING_TEXT_TESTS_FIXTURE_H
