// Zandrel Tessaly - GPL-3.0-or-later
#include "app/prediction/wordscan.h"

#include "app/common/charcodes.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/text.h"

namespace WPModule {

bool IsWordLetter(char32_t c) { return Reading::IsLetterChar(c); }
bool IsWordJoiner(char32_t c) { return c == U'\'' || c == U'-' || c == 0xAC; }

// Letters are put in front as the scan goes back. In "the cat" with caret 7 it reads 6, 5 and 4,
// sets wordStart to 4, stops on the blank and leaves caret at 3.
std::string WPWord(const PositionReader& read, int32_t& caret, int32_t& wordStart) {
  std::u32string word;
  int32_t p = caret;
  while (p > 0) {
    --p;
    const ReadResult r = read(p);
    // The reader couldn't stand on p, so the scan ends with the letters it has and leaves caret
    // before that position, where a following scan won't try it again.
    if (r.kind == ReadResult::kMoved) {
      caret = p - 1;
      return zt::text::Encode(word);
    }
    if (r.kind == ReadResult::kNotOne || r.c <= 32) break;
    if (IsWordLetter(r.c)) {
      word.insert(word.begin(), r.c);
      wordStart = p;
      continue;
    }
    // A joiner counts only with a letter before it: "don't" stays whole, while "'tis" is cut to
    // "tis". wordStart needs no update here, since the letter read next sets it.
    if (IsWordJoiner(r.c) && p > 0) {
      const ReadResult before = read(p - 1);
      if (before.kind == ReadResult::kChar && IsWordLetter(before.c)) {
        word.insert(word.begin(), r.c);
        continue;
      }
    }
    break;
  }
  caret = p;
  return zt::text::Encode(word);
}

void WPSkip(const PositionReader& read, int32_t& caret) {
  int32_t p = caret;
  // Position 0 is not read here. When nothing else is a letter, caret ends at 1 and the next
  // WPWord reads position 0 itself.
  while (p > 1) {
    --p;
    const ReadResult r = read(p);
    if (r.kind == ReadResult::kChar && IsWordLetter(r.c)) {
      caret = p + 1;
      return;
    }
  }
  caret = p;
}

// Each read moves the box's real selection, so the caller has to save and restore it. The box is
// held by reference and must outlive the reader.
PositionReader BoxReader(ATX45Lib::TextDocument& box) {
  return [&box](int32_t p) {
    box.SetSelect(false);
    box.SetSelStart(p);
    if (box.SelStart() != p) return ReadResult{ReadResult::kMoved, 0};
    box.SetSelLength(1);
    const std::u32string text = zt::text::Decode(box.SelText());
    if (text.size() != 1) return ReadResult{ReadResult::kNotOne, 0};
    return ReadResult{ReadResult::kChar, text[0]};
  };
}

// Holds a reference to the text, so the string must outlive the reader. A position outside it ends
// a word, as kNotOne does in WPWord.
PositionReader StringReader(const std::u32string& text) {
  return [&text](int32_t p) {
    if (p < 0 || static_cast<std::size_t>(p) >= text.size())
      return ReadResult{ReadResult::kNotOne, 0};
    return ReadResult{ReadResult::kChar, text[static_cast<std::size_t>(p)]};
  };
}

// position comes in one past the first character to read and goes out at the character that
// stopped the scan. Counted from 1, that is also the word's start counted from 0: "the cat" from 8
// returns "cat" and leaves 4.
std::string WPNoteWord(const std::u32string& text, int32_t& position) {
  std::u32string word;
  auto at = [&](int32_t n) { return text[static_cast<std::size_t>(n - 1)]; };
  if (position > static_cast<int32_t>(text.size()) + 1)
    position = static_cast<int32_t>(text.size()) + 1;
  while (true) {
    --position;
    if (position <= 0) {
      position = 0;
      break;
    }
    const char32_t c = at(position);
    if (c <= 32) break;
    if (IsWordLetter(c)) {
      word.insert(word.begin(), c);
      continue;
    }
    if (IsWordJoiner(c) && position > 1 && IsWordLetter(at(position - 1))) {
      word.insert(word.begin(), c);
      continue;
    }
    break;
  }
  return zt::text::Encode(word);
}

void WPNoteSkip(const std::u32string& text, int32_t& position) {
  if (position > static_cast<int32_t>(text.size())) position = static_cast<int32_t>(text.size());
  while (position > 1 && !IsWordLetter(text[static_cast<std::size_t>(position - 1)])) --position;
  // One past the letter, because WPNoteWord steps back before it reads. Without a letter, position
  // stays at 1 or below and the next word comes out empty or ends at once.
  if (position >= 1 && IsWordLetter(text[static_cast<std::size_t>(position - 1)])) ++position;
}

}  // namespace WPModule
