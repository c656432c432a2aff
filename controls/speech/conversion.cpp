// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/conversion.h"

#include <cctype>
#include <unordered_map>

#include "controls/speech/lettertable.h"
#include "controls/speech/voice.h"
#include "platform/core/charclass.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace vocalon {
namespace {

// Rewrites text in two stages before it is spoken. The punctuation pass walks the text by code
// point and drops, names or copies each character according to a class table built once. The
// replacement pass then searches that result, so a match text meets the names the first pass put
// in, not the marks it took out. Rules run in array order on one string, and the collection edits
// the shared array in place.
std::unordered_map<char32_t, int32_t> BuildClasses() {
  std::unordered_map<char32_t, int32_t> map;
  auto add = [&](int32_t bit, std::string_view ascii, std::initializer_list<unsigned> high) {
    for (char ch : ascii) map[static_cast<unsigned char>(ch)] |= bit;
    for (unsigned b : high) map[zt::text::Cp1252Char(static_cast<unsigned char>(b))] |= bit;
  };
  std::vector<unsigned> highBit;
  // The ranges step round 0xA1, 0xAB, 0xBB and 0xBF, which are sentence marks or quotes and so
  // stay out of the high-bit class.
  for (auto [from, to] : {std::pair{0x85u, 0x89u}, {0x95u, 0x99u}, {0xA2u, 0xAAu},
                          {0xACu, 0xBAu}, {0xBCu, 0xBEu}, {0xD7u, 0xD7u}, {0xF7u, 0xF7u}})
    for (unsigned b = from; b <= to; ++b) highBit.push_back(b);
  add(pnDigits, "1234567890", {});
  add(pnSentence, "!:;,.?", {0xA1, 0xBF});
  add(pnQuotes, "\"", {0x82, 0x84, 0x8B, 0x91, 0x92, 0x93, 0x94, 0x9B, 0xAB, 0xBB});
  add(pnBrackets, "{}[]()", {});
  add(pnSpecial, "#$%^&*-_=+~<>/@\\|'`", {});
  for (unsigned b : highBit) {
    const char32_t c = zt::text::Cp1252Char(static_cast<unsigned char>(b));
    // Both bits are set, so either flag alone picks the character: 0xA9 gets 16 | 32 = 48.
    map[c] |= pnSpecial | pnHighBitChars;
  }
  return map;
}

bool IsWhite(char32_t c) { return zt::chars::IsWhiteSpace(c); }

// The C library's punctuation test, widened to every script: a visible
// character that is neither a letter nor a digit.
bool IsPunct(char32_t c) {
  if (c < 128) return std::ispunct(static_cast<int>(c)) != 0;
  return !IsWhite(c) && !zt::text::IsLetter(c) && !zt::text::IsDigit(c);
}

bool IsAlnum(char32_t c) { return zt::text::IsLetter(c) || zt::text::IsDigit(c); }

bool StartsTag(const std::u32string& s, std::size_t i) {
  static const char* const kTags[] = {"\\MRK=", "\\ENG:", "\\ENG;", "\\EMP="};
  if (i + 5 > s.size()) return false;
  for (const char* tag : kTags) {
    bool same = true;
    for (std::size_t k = 0; k < 5 && same; ++k)
      same = zt::text::ToUpper(s[i + k]) == static_cast<char32_t>(tag[k]);
    if (same) return true;
  }
  return false;
}

}  // namespace

int32_t PunctuationClasses(char32_t c) {
  static const std::unordered_map<char32_t, int32_t> classes = BuildClasses();
  const auto it = classes.find(c);
  return it == classes.end() ? 0 : it->second;
}

std::string ConvertPunctuation(std::string_view text, int32_t expandFlags,
                               int32_t eliminateFlags, const LetterTable* table) {
  const std::u32string s = zt::text::Decode(text);
  std::string out;
  bool lastWhite = true;
  auto blank = [&]() {
    out += ' ';
    lastWhite = true;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && StartsTag(s, i)) {
      // The search starts past the five-character opening, whose own backslash would otherwise
      // count as the close. A tag that is never closed is treated as ordinary text.
      const std::size_t close = s.find(U'\\', i + 5);
      if (close != std::u32string::npos) {
        out += zt::text::Encode(std::u32string_view(s).substr(i, close + 1 - i));
        i = close + 1;
        if (i >= s.size()) break;
        // The character after a tag is always an ordinary one.
      }
    }
    const char32_t c = s[i];
    const int32_t k = PunctuationClasses(c);
    const bool hasNext = i + 1 < s.size();
    if ((k & eliminateFlags) != 0 && c != '\'') {
      // In a run of punctuation only the last mark can leave a blank: with sentence marks
      // eliminated, "wait...go" becomes "wait go".
      if (!lastWhite && !(hasNext && IsPunct(s[i + 1]))) blank();
    } else if ((k & eliminateFlags) != 0) {
      // An apostrophe between two letters survives, so "don't" stays whole while the one ending
      // "dogs'" becomes a blank.
      if (i > 0 && zt::text::IsLetter(s[i - 1]) && hasNext && zt::text::IsLetter(s[i + 1])) {
        out += '\'';
        lastWhite = false;
      } else if (!lastWhite) {
        blank();
      }
    } else if (const std::string* name = (k & expandFlags) != 0 && table ? table->Find(c) : nullptr) {
      out += ' ';
      out += *name;
      // A sentence mark is repeated after its name only where its run of punctuation ends at white
      // space or the end of the text. If the table names it "comma", "a, b" gives "a comma, b" but
      // "a,b" gives "a comma b".
      if ((k & pnSentence) == 0) {
        blank();
      } else {
        std::size_t j = i + 1;
        while (j < s.size() && IsPunct(s[j])) ++j;
        if (j == s.size() || IsWhite(s[j])) {
          zt::text::AppendUtf8(out, c);
          lastWhite = false;
        } else {
          blank();
        }
      }
    } else {
      zt::text::AppendUtf8(out, c);
      lastWhite = IsWhite(c);
    }
  }
  return out;
}

void CConversion::Apply(std::string& text, const LetterTable* pronunciation) const {
  if (ExpandPunctuation != 0 || EliminatePunctuation != 0)
    text = ConvertPunctuation(text, ExpandPunctuation, EliminatePunctuation, pronunciation);
  // An empty match would fit at every position and the loop below would never end.
  if (Match.empty()) return;
  std::u32string s = zt::text::Decode(text);
  const std::u32string match = zt::text::Decode(Match);
  const std::u32string with = zt::text::Decode(ReplaceWith);
  auto matchesAt = [&](std::size_t p) {
    for (std::size_t k = 0; k < match.size(); ++k) {
      const char32_t a = s[p + k], b = match[k];
      if (CaseSensitive ? a != b : zt::text::ToLower(a) != zt::text::ToLower(b)) return false;
    }
    return true;
  };
  std::size_t pos = 0;
  bool changed = false;
  // The size test comes first because the subtraction is unsigned: removing "aa" from "aaa" leaves
  // one character, and 1 - 2 would wrap to a huge bound.
  while (s.size() >= match.size() && pos <= s.size() - match.size()) {
    std::size_t p = pos;
    while (p <= s.size() - match.size() && !matchesAt(p)) ++p;
    if (p > s.size() - match.size()) break;
    if (WholeWordOnly) {
      const bool before = p > 0 && IsAlnum(s[p - 1]);
      const bool after = p + match.size() < s.size() && IsAlnum(s[p + match.size()]);
      if (before || after) {
        pos = p + 1;
        continue;
      }
    }
    s.replace(p, match.size(), with);
    pos = p + with.size();  // a replacement is never searched again
    changed = true;
  }
  if (changed) text = zt::text::Encode(s);
}

// Each rule works on what the earlier ones left: "cat" to "dog" followed by "dog" to "fox" turns
// "cat" into "fox".
void ApplyConversions(const ConversionArray& rules, std::string& text,
                      const LetterTable* pronunciation) {
  for (const auto& rule : rules)
    if (rule) rule->Apply(text, pronunciation);
}

// A null array is replaced by an empty one, so the methods can use rules_ unchecked.
CConversionCollection::CConversionCollection(std::shared_ptr<ConversionArray> rules)
    : rules_(rules ? std::move(rules) : std::make_shared<ConversionArray>()) {}

int32_t CConversionCollection::Count() const { return static_cast<int32_t>(rules_->size()); }

std::shared_ptr<CConversion> CConversionCollection::Item(int32_t index) const {
  if (index < 1 || index > Count()) return nullptr;
  return (*rules_)[static_cast<std::size_t>(index - 1)];
}

// The caller gets the stored object itself, so what it sets afterwards takes effect in the array;
// until then the rule changes nothing.
std::shared_ptr<CConversion> CConversionCollection::Add() {
  auto rule = std::make_shared<CConversion>();
  rules_->push_back(rule);
  return rule;
}

bool CConversionCollection::Remove(int32_t index) {
  if (index < 1 || index > Count()) return false;
  rules_->erase(rules_->begin() + (index - 1));
  return true;
}

void CConversionCollection::Append(const CConversionCollection* other) {
  if (other == nullptr) RaiseVoiceError(kErrNotACollection);
  // Works from a snapshot because other may share this very array, and push_back could invalidate
  // the iterators of a live loop.
  const ConversionArray source = *other->rules_;  // appending to itself doubles once
  for (const auto& rule : source)
    if (rule) rules_->push_back(std::make_shared<CConversion>(*rule));
}

}  // namespace vocalon
