// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_TEXTSEARCH_H
#define APP_TEXTEDIT_TEXTSEARCH_H

// Finding and replacing a phrase in a rich-text box.  A find searches from
// the box's selection in one direction and selects what it finds; callers
// move from page to page themselves.  Whole words: only the ASCII letters
// count as word characters, so "cat9" and "caté" hold the whole word
// "cat".  A find reports nothing: a failure ends it as not found.
// UI thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace ATX45Lib {
class TextDocument;
}

namespace search {

// Any language (no language test).
inline constexpr int32_t kAnyLanguage = -1;

// The language that the text carries at a position (a foreign-language
// highlight), -1 where none.
using LanguageAt = std::function<int32_t(int32_t position)>;

struct FindRequest {
  std::string phrase;
  bool matchCase = false;
  bool wholeWord = false;
  bool forward = true;
  int32_t language = kAnyLanguage;
};

bool IsWordLetter(char c);

// No letter touches [position, position + length) on either side.  The
// selection, scroll position and protection of the box stay as they were.
bool IsWholeWordMatch(ATX45Lib::TextDocument& box, int32_t position, int32_t length);

// Finds the phrase from the box's selection and selects it; false (caret,
// nothing selected) when there is none.  Backward, a match already
// selected is not found again.  Once a match inside a word has been
// skipped, later matches are accepted in any language.
bool FindTextInTextDoc(ATX45Lib::TextDocument& box, const FindRequest& request,
                       const LanguageAt& languageAt = {});

// Replaces the box's selection with the text, keeping the hidden tag
// around it; nothing without a selection.
void ReplaceTextSelection(ATX45Lib::TextDocument& box, const std::string& newText);

// A recognised word's text after replacing find in it: the replacement
// when the word equals find ignoring case, else every exact occurrence
// replaced left to right (a replacement holding find is not replaced
// again); a word shorter than find stays.
std::string ReplaceWordText(const std::string& word, const std::string& find,
                            const std::string& replacement);

// Replaces every match after the caret, then every match before it, as
// one step of undo; the caret and scroll position come back.  stop is
// asked after each replacement: true ends the replacing, and what was
// replaced stays.  The number replaced.
int32_t ReplaceAllInText(ATX45Lib::TextDocument& box, FindRequest request,
                         const std::string& replacement, const LanguageAt& languageAt = {},
                         const std::function<bool()>& stop = {});

}  // namespace search

#endif  // APP_TEXTEDIT_TEXTSEARCH_H
