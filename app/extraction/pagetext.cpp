// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/pagetext.h"

#include <cstdlib>  // std::abs

#include "platform/core/text.h"

namespace Extraction {
namespace {

constexpr const char* kLineBreak = "\r\n";
constexpr int32_t kNoMoreBreaks = 100000000;
// Lines whose bottoms differ by no more stand side by side on the page.
constexpr int32_t kSameRow = 10;

// A word as text: blanks as spaces, a NUL (which would cut the text off
// in the box) as a middle dot.
std::string WordText(const std::string& word) {
  std::string out;
  out.reserve(word.size());
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word.compare(i, 2, "\xC2\xA0") == 0) {
      out += ' ';
      ++i;
    } else if (word[i] == '\0') {
      out += "\xC2\xB7";
    } else {
      out += word[i];
    }
  }
  return out;
}

bool EndsWith(const std::string& text, const char* tail) {
  const std::string t(tail);
  return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// The page's paragraph ends as the walk meets them.
class ParagraphWalk {
 public:
  explicit ParagraphWalk(const PageTextLayer& page) : page_(page) {
    next_ = page.paragraphEnds.empty() ? kNoMoreBreaks : page.paragraphEnds[0] + 1;
  }
  // True when the word at index (from 1) opens a new paragraph; the walk
  // then looks at the next end.
  bool BreaksBefore(int32_t index) {
    if (next_ >= kNoMoreBreaks) return false;
    if (Offset(index) < next_) return false;
    ++paragraph_;
    next_ = paragraph_ < page_.paragraphEnds.size() ? page_.paragraphEnds[paragraph_] + 1 : kNoMoreBreaks;
    return true;
  }

 private:
  int32_t Offset(int32_t index) const {
    if (index < 1) return 1;
    if (index > static_cast<int32_t>(page_.wordStarts.size())) return page_.readingLength + 1;
    return page_.wordStarts[static_cast<std::size_t>(index - 1)];
  }
  const PageTextLayer& page_;
  std::size_t paragraph_ = 0;
  int32_t next_ = kNoMoreBreaks;
};

}  // namespace

void JoinBrokenWord(std::string& text) {
  if (EndsWith(text, "\xC2\xAD ")) {
    text.resize(text.size() - 3);
    return;
  }
  if (text.size() <= 2 || !EndsWith(text, "- ")) return;
  const std::u32string before = zt::text::Decode(text.substr(0, text.size() - 2));
  if (!before.empty() && zt::text::IsLower(before.back()))
    text.resize(text.size() - 2);
  else
    text.resize(text.size() - 1);
}

std::string TextFromPage(const PageTextLayer& page, const PageTextChoice& c) {
  std::string text;
  const int32_t numLines = static_cast<int32_t>(page.lines.size());
  const int32_t numWords = static_cast<int32_t>(page.words.size());
  const bool paragraphs = !c.copyLineBreaks && c.firstWord != c.lastWord;
  ParagraphWalk walk(page);
  // The line range: the primary run, the secondary run or both.
  int32_t first = 1, after = numLines + 1;
  if (!c.includePrimary || !c.includeSecondary) {
    int32_t secondary = page.firstSecondaryLine > 0 ? page.firstSecondaryLine : numLines + 1;
    if (!c.includePrimary) first = secondary;
    if (!c.includeSecondary) after = secondary;
  }
  auto inRange = [&](int32_t n) { return n >= c.firstWord && n <= c.lastWord; };
  int32_t count = 0;
  bool lineEnded = false;
  for (int32_t n = first; n < after && n <= numLines; ++n) {
    const PageTextLine& line = page.lines[static_cast<std::size_t>(n - 1)];
    int32_t taken = 0;
    bool finished = false;
    const int32_t end = line.firstWord + line.numWords;
    for (int32_t i = line.firstWord; i < end; ++i) {
      ++count;
      if (!inRange(count)) continue;
      if (i >= 1 && i <= numWords) {
        const PageTextWord& w = page.words[static_cast<std::size_t>(i - 1)];
        if (!w.note || c.includeNotes || w.hiddenNote) {
          text += WordText(w.text);
          text += ' ';
          ++taken;
        }
      }
      if (count == c.lastWord) {
        finished = true;
        if (i != end - 1 || !lineEnded) return text;
        break;
      }
    }
    if (c.copyLineBreaks) {
      if (taken > 0) {
        const bool lastLine = n == numLines;
        const bool besideNext =
            !lastLine && std::abs(line.bottom - page.lines[static_cast<std::size_t>(n)].bottom) <= kSameRow;
        if (!besideNext) {
          text.pop_back();
          text += kLineBreak;
        }
        lineEnded = true;
      } else if (inRange(count)) {
        text += kLineBreak;
      }
    } else if (paragraphs && walk.BreaksBefore(end)) {
      // A word broken here cannot meet its other half: its hyphen stays.
      if (inRange(count)) text += kLineBreak;
    } else {
      JoinBrokenWord(text);
    }
    if (finished) return text;
  }
  return text;
}

}  // namespace Extraction
