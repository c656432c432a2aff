// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/lookupword.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "app/common/charcodes.h"
#include "app/core/lexicalmodule.h"
#include "platform/core/text.h"

namespace LexicalModule {
namespace {

// These are code points, so they can be compared only with decoded text: in UTF-8 each of them
// takes two or three bytes.
constexpr char32_t kMiddleDot = 183, kOpenQuote = 8220, kCloseQuote = 8221;
constexpr char32_t kNotSign = 172;  // the line-end hyphen mark

bool IsLineBreak(char32_t c) { return c == 10 || c == 11 || c == 13; }
bool IsHyphen(char32_t c) { return c == U'-' || c == kNotSign; }
// Every control character counts as blank, 0 included, but a no-break space (160) does not, so it
// holds a word together in WordAtCaret.
bool IsBlank(char32_t c) { return c <= 32; }

std::string AttributeEscaped(std::string_view text) {
  // One pass over the input, so the "&" of an entity just written is never escaped a second time.
  std::string out;
  for (char c : text) {
    if (c == '"') out += "&quot;";
    else if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

}  // namespace

std::string StripQuoteChars(std::string_view text) {
  std::u32string out;
  for (char32_t c : zt::text::Decode(text))
    if (c != kMiddleDot && c != kOpenQuote && c != kCloseQuote) out.push_back(c);
  return zt::text::Encode(out);
}

std::string QuotesToMiddleDots(std::string_view text) {
  std::u32string out = zt::text::Decode(text);
  for (char32_t& c : out)
    if (c == kOpenQuote || c == kCloseQuote) c = kMiddleDot;
  return zt::text::Encode(out);
}

bool IsClosingPunctuation(int code) {
  switch (code) {
    case 33: case 41: case 44: case 46: case 58: case 59: case 62: case 63: case 93: case 125:
      return true;
    default:
      return false;
  }
}

bool HasWildcards(std::string_view word) {
  return word.find('?') != std::string_view::npos || word.find('*') != std::string_view::npos;
}

std::string CleanLookupWord(std::string_view text, bool allowWildcards) {
  std::u32string t = zt::text::Decode(text);
  // The cut comes before anything is skipped, so leading blanks and marks use up part of the 40
  // characters and the result can be shorter.
  if (t.size() > kMaxLookupWord) t.resize(kMaxLookupWord);
  for (char32_t& c : t)
    if (c == 160) c = U' ';
  // For example, " (re-", a line feed and "read)!" come out as "reread": the blank and the bracket
  // come before the first letter, the hyphen and the line feed are dropped, and the closing marks
  // are trimmed at the end.
  std::u32string out;
  bool started = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (!started) {
      if (!Reading::IsLetterChar(c)) continue;
      started = true;
    }
    // This is reached only after the first letter, so tabs before the word are skipped and do not
    // end it.
    if (c == U'\t') break;
    if (IsLineBreak(c) || c == 0) continue;
    // Must look at t, not at out, because the break itself never reaches out. With a CR LF pair
    // the hyphen sees only the CR; the LF is dropped on its own turn.
    if (IsHyphen(c) && i + 1 < t.size() && IsLineBreak(t[i + 1])) continue;
    out.push_back(c);
  }
  // Only the tail is tested; blanks and marks inside the text stay, so a selected phrase survives
  // as a phrase.
  auto endsWell = [&](char32_t c) {
    return Reading::IsLetterChar(c) || IsHyphen(c) || (allowWildcards && (c == U'*' || c == U'?'));
  };
  while (!out.empty() && !endsWell(out.back())) out.pop_back();
  return zt::text::Encode(out);
}

std::string JoinPageWords(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    // The text joined so far decides what goes before the next word: "look" and "up" give "look
    // up", "exam-" and "ple" give "example", and "X-" and "ray" give "X-ray", because the hyphen
    // goes only after a small letter.
    if (!joined.empty() && !EndsWithHyphen(joined)) {
      joined += ' ';
    } else if (!joined.empty() && LowerCaseBeforeHyphen(joined)) {
      // A word broken at a line end reads as one.
      joined = zt::text::Left(joined, zt::text::Length(joined) - 1);
    }
    joined += word;
  }
  return joined;
}

// For "one two" with the caret at 3, the blank after "one", the caret steps to 2, walks back to 0,
// and the range is start 0, length 3. A caret at 0 skips these steps, having nothing before it.
TextRange WordAtCaret(std::u32string_view text, int32_t caret) {
  const int32_t n = static_cast<int32_t>(text.size());
  auto at = [&](int32_t i) -> char32_t { return i >= 0 && i < n ? text[static_cast<std::size_t>(i)] : 0; };
  // Positions outside the text count as blank, so the tests at caret - 1 need no bounds checks of
  // their own.
  auto blankAt = [&](int32_t i) { return i < 0 || i >= n || IsBlank(text[static_cast<std::size_t>(i)]); };
  caret = std::clamp(caret, 0, n);
  if (caret != 0) {
    // A caret behind the last character is moved onto it; otherwise a caret at the end of the text
    // would find no word.
    if (n > 0 && caret >= n) caret = n - 1;
    // A caret just after a word moves into it.
    if (blankAt(caret) && !blankAt(caret - 1)) --caret;
    // Inside a word: back to its start.
    if (!blankAt(caret - 1) && !blankAt(caret)) {
      while (caret > 0 && !blankAt(caret - 1)) --caret;
    }
  }
  // On a blank: on to the next word, if there is one.
  if (caret < n && blankAt(caret)) {
    // A separate index is used so that the caret stays where it was when only blanks follow: "one"
    // and three blanks with the caret at 5 give start 5, length 0.
    int32_t next = caret;
    while (next < n && blankAt(next)) ++next;
    if (next < n) caret = next;
  }
  const int32_t start = caret;
  // Stays at n when no blank ends the word, so the last word runs to the end of the text.
  int32_t end = n;
  for (int32_t i = caret; i < n; ++i) {
    const char32_t c = at(i);
    if (!IsBlank(c)) continue;
    if (IsLineBreak(c)) {
      // A line break after a hyphen does not end the word.
      int32_t before = i - 1;
      while (before >= 0 && (at(before) == 10 || at(before) == 13)) --before;
      // Both halves of a CR LF pair get here, the LF by stepping back over the CR. "exam-", CR LF,
      // "ple" is thus one range of 10 characters, still holding the hyphen and the break, which
      // CleanLookupWord takes out.
      if (before >= 0 && IsHyphen(at(before))) continue;
    }
    end = i;
    break;
  }
  return {start, std::max(0, end - start)};
}

std::string DictionaryFontTag(std::string_view fontName, int fontSize) {
  // Each value carries the ">" that closes the tag. Sizes outside the bands below, such as 9, 12
  // or 80, keep size 3.
  const char* size = "3>";
  if (fontSize == 8) size = "1>";
  else if (fontSize == 10) size = "2>";
  else if (fontSize >= 14 && fontSize <= 16) size = "4>";
  else if (fontSize >= 18 && fontSize <= 22) size = "5>";
  else if (fontSize >= 24 && fontSize <= 34) size = "6>";
  else if (fontSize >= 36 && fontSize <= 72) size = "7>";
  return "<font face = \"" + AttributeEscaped(fontName) + "\" size=" + size;
}

bool IsPunctuationToken(std::string_view text) {
  for (char32_t c : zt::text::Decode(text)) {
    if (Reading::IsLetterChar(c) || (c >= U'0' && c <= U'9') || c == U'(') return false;
  }
  return true;
}

bool IsLetterWithPeriod(std::string_view text) {
  // Decoded first, so that an accented letter of two bytes still counts as one character.
  const std::u32string t = zt::text::Decode(text);
  return t.size() == 2 && Reading::IsLetterChar(t[0]) && t[1] == U'.';
}

std::string PartOfSpeechWord(std::string_view label) {
  // The whole label must match, case aside: "Adj." gives "adjective", but "adj" without its period
  // comes back unchanged.
  static const std::pair<const char*, const char*> kWords[] = {
      {"n.", "noun"},          {"v.", "verb"},
      {"intr.", "intransitive"}, {"tr.", "transitive"},
      {"adj.", "adjective"},   {"adv.", "adverb"},
      {"prep.", "preposition"}, {"pron.", "pronoun"},
      {"conj.", "conjunction"}, {"interj.", "interjection"},
      {"abbr.", "abbreviation"}, {"def.art.", "definite article"},
      {"indef.art.", "indefinite article"}, {"aux.", "auxiliary"},
      {"pref.", "prefix"},     {"suff.", "suffix"},
      {"pl.n.", "plural noun"}, {"NONE", ""},
  };
  for (const auto& [l, w] : kWords)
    if (zt::text::EqualsNoCase(label, l)) return w;
  return std::string(label);
}

int EnlargedSize(int fontSize) {
  // With the default rounding mode, 10 gives 12.5 and so 12, while 14 gives 17.5 and so 18.
  return static_cast<int>(std::nearbyint(fontSize * 5.0 / 4.0));  // rounds halves to even
}

std::string SynonymsPageText(std::string_view word, const std::vector<Meaning>& meanings) {
  // The page is plain text with line feeds, and nothing in it is escaped for HTML. An empty list
  // takes the plural sentence with a 0.
  std::string page = meanings.size() == 1
                         ? "There are entries for one definition of the word '" + std::string(word) + "'."
                         : "There are entries for " + std::to_string(meanings.size()) +
                               " definitions of the word '" + std::string(word) + "'.";
  for (std::size_t i = 0; i < meanings.size(); ++i) {
    page += "\n\nDefinition " + std::to_string(i + 1) + ":  " + meanings[i].text;
    for (const std::string& s : meanings[i].synonyms) page += "\n        " + s;
  }
  return page;
}

DictionaryLanguages LanguagesOf(int16_t n) {
  constexpr int32_t E = 9, F = 12, S = 10, D = 19, G = 7, I = 16;
  // Negative numbers end here too, so the -1 a CurrentDictionaryState starts with counts as a
  // listed English dictionary.
  if (n <= 9) return {E, E, true};
  struct Row {
    int16_t first, last;
    int32_t entry, definition;
  };
  // The ranges do not overlap, so the order of rows does not matter. Number 27 falls in 25 to 29:
  // English entries (9) with Spanish definitions (10). 48 and 49 are in no row and come back with
  // listed false.
  static const Row kRows[] = {
      {10, 14, F, E}, {15, 19, E, F}, {20, 24, S, E}, {25, 29, E, S}, {30, 32, D, E},
      {33, 35, E, D}, {36, 38, G, E}, {39, 41, E, G}, {42, 44, I, E}, {45, 47, E, I},
      {50, 51, D, D}, {52, 52, D, E}, {53, 53, D, F}, {54, 54, D, G}, {55, 55, E, D},
      {56, 56, F, D}, {57, 57, G, D}, {58, 58, F, F}, {59, 59, F, G}, {60, 60, F, E},
      {61, 61, F, I}, {62, 62, F, S}, {63, 63, G, F}, {64, 64, E, F}, {65, 65, I, F},
      {66, 66, S, F},
  };
  for (const Row& r : kRows)
    if (n >= r.first && n <= r.last) return {r.entry, r.definition, true};
  return {E, E, false};
}

int32_t DictionaryLanguageSlot(int32_t language) {
  // The low ten bits of a Windows language id are the primary language, the rest the regional
  // variant: 3082 (0x0C0A) gives 10. A language of -1 gives 1023 and so falls to 9.
  const int32_t primary = language & 0x3FF;
  switch (primary) {
    case 7: case 10: case 12: case 16: case 19: return primary;
    default: return 9;
  }
}

std::string LexicalDataFile(std::string_view sharedFolder, int32_t language) {
  const char* code = "en";
  switch (DictionaryLanguageSlot(language)) {
    case 7: code = "de"; break;
    case 10: code = "es"; break;
    case 12: code = "fr"; break;
    case 16: code = "it"; break;
    case 19: code = "nl"; break;
    default: break;
  }
  std::string folder(sharedFolder);
  // An empty folder gets no slash, which would turn the name into a path at the root; "/data" with
  // language 1031 gives "/data/lexical-de".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "lexical-" + code;
}

std::string DictionaryKeyOf(std::string_view path) {
  std::string p(path);
  // Both kinds of separator are accepted: "/dicts/wordnet/" gives "wordnet". Only one is removed,
  // so a path ending in two of them yields an empty key.
  if (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  const std::size_t slash = p.find_last_of("/\\");
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string ThesaurusKeyFor(std::string_view /*dictionaryKey*/) {
  // Every dictionary here shares WordNet's thesaurus.
  return "Thesaurus";
}

bool IsDefinitionProgram(const std::string& path) {
  struct stat st {};
  // The regular-file test is needed beside X_OK, because on a folder the execute permission means
  // it may be searched, and an ordinary dictionary folder would pass as a program.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace LexicalModule
