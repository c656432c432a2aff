// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_LOOKUPWORD_H
#define APP_WORDREF_LOOKUPWORD_H

// The text procedures of the look-ups: cleaning a selected or typed text
// into the word that is looked up, finding the word at a caret, the
// dictionary's languages and keys, the font tag of the dictionary pages
// and the layout of the thesaurus page.  Pure functions; positions and lengths count characters.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace LexicalModule {

// Look-up words are cut to this many characters.
inline constexpr std::size_t kMaxLookupWord = 40;

// Without the middle dot (183) and the curly double quotes (8220, 8221).
std::string StripQuoteChars(std::string_view text);
// Each curly double quote becomes a middle dot.
std::string QuotesToMiddleDots(std::string_view text);
// ! ) , . : ; > ? ] }
bool IsClosingPunctuation(int code);
// The word holds "?" or "*".
bool HasWildcards(std::string_view word);

// The look-up word of a text: at most 40 characters, from its first letter
// to its last letter or hyphen ("*" and "?" too when allowed), a tab ending
// it, a hyphen before a line break joining the two lines; "" when the
// text holds no letter.  Letters are those of the Western code page and of
// other scripts.
std::string CleanLookupWord(std::string_view text, bool allowWildcards);

// The word at a caret in a text box's text (CheckForSelectedWord): the
// caret moves into the word it touches or to the next word, and the word
// runs to the next blank, on across a line break that follows a hyphen.
struct TextRange {
  int32_t start = 0;
  int32_t length = 0;
};
TextRange WordAtCaret(std::u32string_view text, int32_t caret);

// The selected words of a page as they read: apart by a blank, except that
// a word broken at a line end joins its rest (without its hyphen after a
// small letter); empty words are passed over.
std::string JoinPageWords(const std::vector<std::string>& words);

// The opening font tag of the dictionary pages: the user's font face
// (escaped) and the HTML size of the user's font size.
std::string DictionaryFontTag(std::string_view fontName, int fontSize);

// No letter, no digit and no "("; true for "".
bool IsPunctuationToken(std::string_view text);
// Two characters: a letter and ".".
bool IsLetterWithPeriod(std::string_view text);
// The written-out word of an English part-of-speech label ("adj." ->
// "adjective", "NONE" -> ""), or the label itself.
std::string PartOfSpeechWord(std::string_view label);
// The size of a headword: 5/4 of the font size, halves to the even one.
int EnlargedSize(int fontSize);

// The thesaurus page of a word: its header, then each meaning with its
// synonyms indented, lines joined by line feeds.
struct Meaning {
  std::string text;
  std::vector<std::string> synonyms;
};
std::string SynonymsPageText(std::string_view word, const std::vector<Meaning>& meanings);

// The languages a dictionary number fixes (primary language ids).
struct DictionaryLanguages {
  int32_t entry = 9;
  int32_t definition = 9;
  bool listed = true;  // false: a number the table does not know
};
DictionaryLanguages LanguagesOf(int16_t number);
// 7, 10, 12, 16 or 19 for those languages, else 9 (English).
int32_t DictionaryLanguageSlot(int32_t language);
// The language data file of the lexical control: the shared data folder
// + "lexical-" + the language's code.
std::string LexicalDataFile(std::string_view sharedFolder, int32_t language);

// The last folder name of a dictionary's path, after one trailing
// separator is removed: it picks the dictionary object.
std::string DictionaryKeyOf(std::string_view path);
// The thesaurus of a dictionary key.
std::string ThesaurusKeyFor(std::string_view dictionaryKey);
// The path is a program (an executable file): an outside definition program.
bool IsDefinitionProgram(const std::string& path);

}  // namespace LexicalModule

#endif  // APP_WORDREF_LOOKUPWORD_H
