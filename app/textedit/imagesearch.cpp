// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/imagesearch.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace search {
namespace {

// Finds a phrase in a page's text and replaces it word by word. FindTextInImageDoc takes its start
// from the page's word selection, FindInPageText returns the offset of a match, and
// SelectFoundWords turns that offset into selected words. The selection is the shared state: the
// next search starts from it and ReplaceImageSelection rewrites it, so a search has to come before
// a replacement. The edits returned there are what UndoWordEdits needs.
constexpr char32_t kNoBreak = 0xA0;

// Digits, apostrophes and accented letters end a word here, so "cat" in "cat5" passes as a whole
// word.
bool Letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

bool Same(char32_t a, char32_t b, bool matchCase) {
  return a == b || (!matchCase && zt::text::ToLower(a) == zt::text::ToLower(b));
}

// The phrase matches the string at 0-based index i.
bool MatchAt(const std::u32string& s, std::size_t i, const std::u32string& p, bool matchCase) {
  if (i + p.size() > s.size()) return false;
  for (std::size_t k = 0; k < p.size(); ++k)
    if (!Same(s[i + k], p[k], matchCase)) return false;
  return true;
}

}  // namespace

int32_t FindInPageText(const std::u32string& readingString, int32_t start, const std::string& phrase,
                       bool matchCase, bool forward) {
  const std::u32string p = zt::text::Decode(phrase);
  // Besides rejecting an empty phrase, this keeps the unsigned subtraction for last from wrapping
  // around.
  if (p.empty() || p.size() > readingString.size()) return 0;
  std::u32string joined;
  const std::u32string* s = &readingString;
  // The copy is made only for a phrase with a space. Each character is swapped one for one, so
  // offsets in the copy are valid in the reading string too.
  if (p.find(U' ') != std::u32string::npos) {
    joined = readingString;
    for (char32_t& c : joined)
      if (c == kNoBreak) c = U' ';
    s = &joined;
  }
  const std::size_t last = s->size() - p.size();  // 0-based
  if (forward) {
    for (std::size_t i = start > 1 ? static_cast<std::size_t>(start - 1) : 0; i <= last; ++i)
      if (MatchAt(*s, i, p, matchCase)) return static_cast<int32_t>(i + 1);
    return 0;
  }
  int32_t found = 0;
  // Scans from the front and keeps the latest hit, which is the one nearest to start. With start
  // 10 the last offset tried is 8.
  for (std::size_t i = 0; i <= last && static_cast<int32_t>(i + 1) < start - 1; ++i)
    if (MatchAt(*s, i, p, matchCase)) found = static_cast<int32_t>(i + 1);
  return found;
}

void SelectFoundWords(ImagePage& page, int32_t d, const std::string& phrase) {
  const std::u32string& s = page.ReadingString();
  const int32_t length = static_cast<int32_t>(s.size());
  auto at = [&](int32_t p) { return p >= 1 && p <= length ? s[static_cast<std::size_t>(p - 1)] : U'\0'; };
  auto next = [&](int32_t from, char32_t c) {
    for (int32_t p = std::max(from, 1); p <= length; ++p)
      if (at(p) == c) return p;
    return 0;
  };
  const int32_t first = page.VirWordFromChar(d);
  int32_t count = 1;
  int32_t position = d;
  std::u32string rest = zt::text::Decode(phrase);
  // Each space of the phrase is paired with the nearer of the next space and no-break space in the
  // page. For "a b" at offset 1, page text "a b" gives two words, while "a", no-break space, "b"
  // stays at one because both parts lie in the same virtual word.
  while (rest.find(U' ') != std::u32string::npos) {
    const int32_t space = next(position, U' ');
    const int32_t noBreak = next(position, kNoBreak);
    if (noBreak > 0 && (space == 0 || noBreak < space)) {
      position = noBreak + 1;  // joined inside one virtual word
    } else {
      if (space == 0) break;
      position = space;
      ++count;
    }
    while (position <= length && at(position) <= 32) ++position;
    rest.erase(0, rest.find(U' ') + 1);
    while (!rest.empty() && rest[0] == U' ') rest.erase(0, 1);
  }
  page.SelectImageWords(first, count);
}

bool FindTextInImageDoc(ImagePage& page, const FindRequest& request) {
  return zt::GuardValue("search.FindTextInImageDoc", false, [&] {
    const std::u32string& s = page.ReadingString();
    const int32_t length = static_cast<int32_t>(s.size());
    auto at = [&](int32_t p) { return p >= 1 && p <= length ? s[static_cast<std::size_t>(p - 1)] : U'\0'; };
    const int32_t phraseLength = static_cast<int32_t>(zt::text::Length(request.phrase));
    const int32_t words = page.WordCount();
    const bool selected = page.SelectLength() >= 1;
    // Forward, an existing selection is the previous match, so the search starts one word later; a
    // bare position is searched itself. Backward, the search looks before the start word, so a
    // bare position is raised by one instead.
    int32_t startWord = request.forward ? page.SelectStartWord() + (selected ? 1 : 0)
                                        : page.SelectStartWord() + (selected ? 0 : 1);
    // The walk ends once the start word has left the page.
    for (int steps = 0; steps <= words + 1; ++steps) {
      if (startWord < 1 || startWord > words + 1) return false;
      int32_t d = FindInPageText(s, page.CharFromVirWord(startWord), request.phrase, request.matchCase,
                                 request.forward);
      if (d < 1) return false;
      if (!request.wholeWord) {
        // A match inside a word selects the whole word.
        while (d > 2 && at(d - 1) > 32) --d;
        if (d == 2 && at(1) > 32) d = 1;
        SelectFoundWords(page, d, request.phrase);
        return true;
      }
      // Past either end at() yields 0, which is no letter, so a match touching the start or end of
      // the page can still be whole.
      const bool whole = !(d > 1 && Letter(at(d - 1))) && !Letter(at(d + phraseLength));
      if (whole) {
        SelectFoundWords(page, d, request.phrase);
        if (request.language == kAnyLanguage ||
            page.LanguageAtWord(page.VirWordFromChar(d + 1)) == request.language)
          return true;
      }
      // The start moves by one word, not to the rejected match, so the same match may be found
      // again until the start has passed it. The empty selection also replaces one made for a
      // match in another language.
      startWord += request.forward ? 1 : -1;
      page.SetSelection(startWord, 0);
    }
    return false;
  });
}

std::vector<WordEdit> ReplaceImageSelection(ImagePage& page, const std::string& findText,
                                            const std::string& newText) {
  std::vector<WordEdit> edits;
  const int32_t n = page.SelectLength();
  const int32_t first = page.SelectStartWord();
  if (n <= 0 || first < 1) return edits;
  static const std::string kNoBreakUtf8 = "\xC2\xA0";
  std::vector<std::string> old;
  bool note = false;
  for (int32_t i = 0; i < n; ++i) {
    old.push_back(page.WordText(first + i));
    note = note || page.IsNoteWord(first + i);
  }
  // One note word in the selection makes the filler a plain space for all the selected words.
  const std::string separator = note ? std::string(" ") : kNoBreakUtf8;
  std::vector<std::string> pieces;
  {
    const std::string text = newText.empty() ? separator : newText;
    std::size_t from = 0;
    for (;;) {
      const std::size_t space = text.find(' ', from);
      pieces.push_back(text.substr(from, space == std::string::npos ? std::string::npos : space - from));
      if (space == std::string::npos) break;
      from = space + 1;
    }
  }
  // A phrase replaces whole words; a single word only its found part.
  const bool phrase = findText.find(' ') != std::string::npos;
  auto write = [&](int32_t word, const std::string& text) {
    // The text is read just before each write, so a word written twice is recorded twice, each
    // time with the text it had then.
    edits.push_back({word, page.WordText(word)});
    page.SetWordText(word, text);
  };
  for (int32_t i = 0; i < n; ++i) {
    const std::string piece = i < static_cast<int32_t>(pieces.size()) ? pieces[static_cast<std::size_t>(i)]
                                                                      : separator;
    const std::string& o = old[static_cast<std::size_t>(i)];
    write(first + i, ReplaceWordText(o, phrase ? o : findText, piece));
  }
  const int32_t last = first + n - 1;
  // With one word selected and "a b" as new text, the word first becomes "a" and is then extended
  // to "a", joint, "b". No word is added, so the numbers of the others hold.
  for (std::size_t i = static_cast<std::size_t>(n); i < pieces.size(); ++i) {
    const std::string joint = page.IsNoteWord(last) ? std::string(" ") : kNoBreakUtf8;
    write(last, page.WordText(last) + joint + pieces[i]);
  }
  page.PageEdited();
  return edits;
}

void UndoWordEdits(ImagePage& page, const std::vector<WordEdit>& edits) {
  if (edits.empty()) return;
  // Going backwards matters for a word with several edits: its oldest text is written last and
  // stays.
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) page.SetWordText(e->word, e->before);
  page.PageEdited();
}

}  // namespace search
