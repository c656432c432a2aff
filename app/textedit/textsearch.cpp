// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/textsearch.h"

#include <vector>

#include "app/textedit/textboxmodule.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/text.h"

namespace search {
namespace {

using ATX45Lib::TextDocument;

// Puts the box's protection back on every path.
class Protect {
 public:
  // Scopes may nest: ReplaceAllInText holds one while ReplaceTextSelection makes another. The
  // inner one reads and puts back kProgramWrites, so the box's own value returns only when the
  // outer one ends.
  explicit Protect(TextDocument& box) : box_(box), kept_(box.WriteProtect()) {
    box_.SetWriteProtect(ATX45Lib::kProgramWrites);
  }
  ~Protect() { box_.SetWriteProtect(kept_); }
  Protect(const Protect&) = delete;
  Protect& operator=(const Protect&) = delete;

 private:
  TextDocument& box_;
  int16_t kept_;
};

// The range test comes before the cast because a cast to char keeps just the low byte: U+0161
// would otherwise pass for 'a' (0x61).
bool IsWordLetter32(char32_t c) { return c < 128 && IsWordLetter(static_cast<char>(c)); }

// Works character by character, so the length stays the same and a position found in the lowered
// copy is also valid in the box.
std::u32string Lowered(std::u32string s) {
  for (char32_t& c : s) c = zt::text::ToLower(c);
  return s;
}

// Both ends of the text count as boundaries. In "concat", "cat" at 3 fails on the 'n' at 2; in
// "cat9", "cat" at 0 passes because '9' is no letter. The caller must keep at within the text,
// since text[at - 1] is read unchecked.
bool WholeAt(const std::u32string& text, std::size_t at, std::size_t length) {
  if (at > 0 && IsWordLetter32(text[at - 1])) return false;
  return at + length >= text.size() || !IsWordLetter32(text[at + length]);
}

// The box's find from its selection, and a match right at a bare caret,
// which the box's own find (it starts after the caret) passes over.
int32_t FindOnce(TextDocument& box, const std::string& phrase, bool forward, bool matchCase) {
  Protect keep(box);
  // Just a bare caret gets this test. With a selection, the match may be the one already selected,
  // and returning it again would stop a repeated find from moving on.
  if (forward && box.SelLength() == 0) {
    const std::u32string find = zt::text::Decode(phrase);
    const std::u32string text = zt::text::Decode(box.Text());
    const auto caret = static_cast<std::size_t>(box.SelStart());
    if (caret + find.size() <= text.size()) {
      std::u32string here = text.substr(caret, find.size());
      // Returns the position without selecting anything; FindTextInTextDoc makes the selection.
      if (matchCase ? here == find : Lowered(here) == Lowered(find))
        return static_cast<int32_t>(caret);
    }
  }
  return box.FindPhrase(phrase, forward, matchCase);
}

}  // namespace

bool IsWordLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsWholeWordMatch(TextDocument& box, int32_t position, int32_t length) {
  const std::u32string text = zt::text::Decode(box.Text());
  // A position equal to the text's size is allowed, being the caret place after the last
  // character. The whole text is decoded on each call, so ReplaceAllInText calls WholeAt on its
  // own copy instead.
  if (position < 0 || length < 0 || static_cast<std::size_t>(position) > text.size()) return false;
  return WholeAt(text, static_cast<std::size_t>(position), static_cast<std::size_t>(length));
}

bool FindTextInTextDoc(TextDocument& box, const FindRequest& request,
                       const LanguageAt& languageAt) {
  try {
    if (request.phrase.empty()) return false;
    // Counted in decoded characters, the unit of the box's positions, not in the bytes of phrase.
    const auto length = static_cast<int32_t>(zt::text::Decode(request.phrase).size());
    int32_t language = request.language;
    // Each step moves the selection on, so the walk ends at the text's end.
    for (int32_t guard = box.TextLength() + 2; guard > 0; --guard) {
      // Going backward, a selection that already is the phrase, ignoring case, becomes a caret one
      // character before its start: selected at 5, the search goes on from 4.
      if (!request.forward && box.SelStart() < box.TextLength() &&
          zt::text::Fold(box.SelText()) == zt::text::Fold(request.phrase)) {
        TextBoxModule::TextBoxSelectTextBox(box, std::max(0, box.SelStart() - 1), 0);
      }
      const int32_t at = FindOnce(box, request.phrase, request.forward, request.matchCase);
      if (at < 0) {
        box.SetSelect(false);
        return false;
      }
      if (request.wholeWord && !IsWholeWordMatch(box, at, length)) {
        TextBoxModule::TextBoxSelectTextBox(
            box, request.forward ? at + length : std::max(0, at - length), 0);
        language = kAnyLanguage;
        continue;
      }
      TextBoxModule::TextBoxSelectTextBox(box, at, length);
      // A match in another language stays selected and the loop goes round again, so the next
      // search starts from it. Without languageAt the first match that gets here is accepted.
      if (language == kAnyLanguage || !languageAt || languageAt(at) == language) return true;
    }
    box.SetSelect(false);
    return false;
  } catch (...) {
    // A failed find ends as not found and reports nothing.
    return false;
  }
}

void ReplaceTextSelection(TextDocument& box, const std::string& newText) {
  if (box.SelLength() == 0) return;
  Protect keep(box);
  const int32_t readSelect = box.TagReadSelect();
  box.SetTagReadSelect(0);
  // The tag is read before the new text goes in and set again afterwards, while tag read-select is
  // still 0; the box's own setting returns last.
  const int32_t tag = box.NTag();
  box.SetSelText(newText);
  box.SetNTag(tag);
  box.SetTagReadSelect(readSelect);
}

std::string ReplaceWordText(const std::string& word, const std::string& find,
                            const std::string& replacement) {
  // An empty find must leave here: it would match without moving from forward, and the loop below
  // would never end.
  if (word.size() < find.size() || find.empty()) return word;
  if (zt::text::Fold(word) == zt::text::Fold(find)) return replacement;
  std::string out;
  std::size_t from = 0;
  // The search goes on in word, not in out, so inserted text is never searched. Replacing "an" by
  // "and" in "banana" finds 1 and 3 and gives "bandanda".
  for (std::size_t at = word.find(find); at != std::string::npos; at = word.find(find, from)) {
    out.append(word, from, at - from);
    out += replacement;
    from = at + find.size();
  }
  out.append(word, from, std::string::npos);
  return out;
}

int32_t ReplaceAllInText(TextDocument& box, FindRequest request, const std::string& replacement,
                         const LanguageAt& languageAt, const std::function<bool()>& stop) {
  if (request.phrase.empty()) return 0;
  // One scan of the text finds every match; replacing from the end keeps
  // the earlier positions valid.
  std::u32string text = zt::text::Decode(box.Text());
  std::u32string find = zt::text::Decode(request.phrase);
  if (find.size() > text.size()) return 0;
  if (!request.matchCase) {
    text = Lowered(std::move(text));
    find = Lowered(std::move(find));
  }
  std::vector<int32_t> matches;
  for (std::size_t at = text.find(find); at != std::u32string::npos;
       at = text.find(find, at + 1)) {
    if (request.wholeWord && !WholeAt(text, at, find.size())) continue;
    // Asked while the text is still unchanged, so the positions given to languageAt are those of
    // the original text.
    if (request.language != kAnyLanguage && languageAt &&
        languageAt(static_cast<int32_t>(at)) != request.language)
      continue;
    matches.push_back(static_cast<int32_t>(at));
    // With the loop's own + 1 the next search starts right after the match: "aa" in "aaaa" is
    // taken at 0 and 2. A match refused above moves on by one character only.
    at += find.size() - 1;  // matches do not overlap
  }
  if (matches.empty()) return 0;

  Protect keep(box);
  const int32_t caret = box.SelStart();
  const int32_t scroll = box.ScrollVert();
  const auto length = static_cast<int32_t>(find.size());
  const auto added = static_cast<int32_t>(zt::text::Decode(replacement).size()) - length;
  int32_t before = 0;  // matches wholly before the caret move it
  box.BeginEditBlock();
  int32_t replaced = 0;
  for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
    box.SetSelStart(*it);
    box.SetSelLength(length);
    ReplaceTextSelection(box, replacement);
    ++replaced;
    // Counted per replacement made, so an early stop shifts the caret only for what was really
    // replaced. Caret 10 after two "cat" turned into "horse" becomes 10 + 2 * 2 = 14; a caret
    // inside a match does not move for it.
    if (*it + length <= caret) ++before;
    if (stop && stop()) break;
  }
  box.EndEditBlock();
  box.SetSelStart(std::max(0, caret + before * added));
  box.SetSelect(false);
  box.SetScrollVert(scroll);
  return replaced;
}

}  // namespace search
