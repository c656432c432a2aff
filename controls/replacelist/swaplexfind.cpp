// Zandrel Tessaly - GPL-3.0-or-later
// The search half of the control: the word lookup, MultiFind, SingleFind,
// the case of replacements, and the string helpers.
#include <algorithm>
#include <limits>

#include "controls/replacelist/cswaplexctrl.h"
#include "controls/replacelist/punctuation.h"
#include "controls/replacelist/stringhelpers.h"
#include "controls/replacelist/swaplexstate.h"
#include "controls/replacelist/tokenreader.h"
#include "platform/core/text.h"

namespace swaplex {
namespace {

// Finds the first word of a text that has a replacement, either from the whole list (MultiFind) or
// for one given pair (SingleFind). Both read the text token by token, match on the undoubled form
// of a token and translate the matched range back to offsets in the searched text. LookupWord
// tries a word with more and more of its outer punctuation removed. The replacement then takes on
// the capitals of the match if the entry ignores case, and is escaped when speech tags are on.
bool HasUpper(std::u32string_view s) {
  return std::any_of(s.begin(), s.end(), [](char32_t c) { return zt::text::IsUpper(c); });
}
bool HasLower(std::u32string_view s) {
  return std::any_of(s.begin(), s.end(), [](char32_t c) { return zt::text::IsLower(c); });
}

// The replacement of a case-insensitive entry follows the capitals of the
// matched word, unless it has capitals of its own.
std::u32string AdaptCase(std::u32string r, std::u32string_view matched) {
  if (HasUpper(r) || !HasUpper(matched)) return r;
  // For the replacement "the", "TEH" gives "THE" and "Teh" gives "The", while "tEH" leaves it
  // alone. A match of one capital has no lower case either, so "U" with "you" gives "YOU". The
  // test above has already found a capital in matched, so front() has a character to read.
  if (!HasLower(matched)) {
    for (char32_t& c : r) c = zt::text::ToUpper(c);
  } else if (zt::text::IsUpper(matched.front()) && !r.empty()) {
    r[0] = zt::text::ToUpper(r[0]);
  }
  return r;
}

// The result text; in the tag language a stored backslash is doubled, so a
// replacement is always read as text and never opens a tag.
std::string ResultText(std::u32string_view r, bool speechTags) {
  std::string out;
  out.reserve(r.size() + 8);
  for (char32_t c : r) {
    zt::text::AppendUtf8(out, c);
    if (speechTags && c == U'\\') out.push_back('\\');
  }
  return out;
}

// Offsets are 32-bit in the result, so a larger one is held at the maximum instead of wrapping.
int32_t ToOffset(std::size_t n) {
  return static_cast<int32_t>(std::min<std::size_t>(n, std::numeric_limits<int32_t>::max()));
}

// Compares character by character after the length check, so no character can match a sequence of
// two.
bool EqualNoCase(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k] && zt::text::ToLower(a[k]) != zt::text::ToLower(b[k])) return false;
  return true;
}

}  // namespace

std::optional<WordMatch> CSwaplexCtrl::Impl::LookupWord(std::u32string_view word) const {
  if (list.entries.empty()) return std::nullopt;
  const PunctuationCounts counts = CountPunctuation(word);
  // Removing punctuation never shortens the core, so a word whose core is longer than the list's
  // maximum cannot match.
  if (counts.core > list.maxCoreLength) return std::nullopt;

  // Punctuation beyond what any entry carries cannot be part of a match.
  const auto maxLead = static_cast<std::size_t>(std::max(0, list.maxLeadingPunctuation));
  const auto maxTrail = static_cast<std::size_t>(std::max(0, list.maxTrailingPunctuation));
  std::size_t f = static_cast<std::size_t>(counts.leading);
  std::size_t g = static_cast<std::size_t>(counts.trailing);
  std::size_t dropFront = 0, dropBack = 0;
  // With a maximum of 1, the three leading marks of (("teh lose two: dropFront is 2, f becomes 1
  // and "teh with its quote is left.
  if (f > maxLead) {
    dropFront = f - maxLead;
    f = maxLead;
  }
  if (g > maxTrail) {
    dropBack = g - maxTrail;
    g = maxTrail;
  }
  // In a word made only of punctuation both counts cover the same characters. "---" with both
  // maxima 0 would drop 3 + 3 of 3, and the unsigned length below would wrap.
  if (dropFront + dropBack > word.size()) return std::nullopt;
  const std::u32string_view trimmed = word.substr(dropFront, word.size() - dropFront - dropBack);
  const std::size_t length = trimmed.size();

  // Lowered one character at a time, so it has the length of trimmed and the same positions apply
  // to both.
  std::u32string lowered(trimmed);
  for (char32_t& c : lowered) c = zt::text::ToLower(c);
  std::u32string key;
  key.reserve(length + 1);

  // The longest part first; leading punctuation before trailing; an entry
  // of the same case before one that ignores case.
  for (std::size_t i = 0; i <= f; ++i) {
    for (std::size_t j = 0; j <= g; ++j) {
      // Overlapping counts can ask for more than there is: for "--" with f and g both 2, i = 2 and
      // j = 1 would make partLength wrap.
      if (i + j > length) continue;
      const std::size_t partLength = length - i - j;
      for (const bool caseSensitive : {true, false}) {
        key.assign(1, caseSensitive ? U'Y' : U'N');
        key.append((caseSensitive ? trimmed : std::u32string_view(lowered)).substr(i, partLength));
        // Keys carry the case flag in front, so "Teh" is looked up as "YTeh" and then as "Nteh".
        auto it = list.entries.find(key);
        if (it != list.entries.end())
          return WordMatch{dropFront + i, partLength, &it->second, caseSensitive};
      }
    }
  }
  return std::nullopt;
}

std::optional<ReplMatch> CSwaplexCtrl::MultiFind(std::string_view strToSearch) const {
  const Impl& s = *impl_;
  // A closed list is treated like an empty one: no match, and no error.
  if (!s.IsOpen() || s.list.entries.empty()) return std::nullopt;
  TokenReader reader(strToSearch, s.sapiString);
  while (reader.Next()) {
    const UndoubledToken word(reader.Chars(), s.sapiString);
    const std::optional<WordMatch> m = s.LookupWord(word.Text());
    if (!m) continue;
    // Positions in the undoubled word can differ from those in the searched text, so both ends are
    // mapped back and the length is taken from their difference.
    const std::size_t begin = word.Position(m->start);
    const std::size_t end = word.Position(m->start + m->length);
    // A copy, since AdaptCase changes its text and the entry in the list must keep its own.
    std::u32string replacement = *m->replacement;
    if (!m->caseSensitive)
      replacement = AdaptCase(std::move(replacement), word.Text().substr(m->start, m->length));
    return ReplMatch{ToOffset(reader.Offset() + begin), static_cast<int16_t>(end - begin),
                     ResultText(replacement, s.sapiString)};
  }
  return std::nullopt;
}

std::optional<ReplMatch> CSwaplexCtrl::SingleFind(std::string_view strToSearch,
                                                  std::string_view strToFind,
                                                  std::string_view replacement,
                                                  bool caseSensitive) const {
  // The pair comes from the caller, so this works without an open list; only the speech tag
  // setting is taken from the control.
  const std::u32string find = zt::text::Decode(strToFind);
  if (find.size() >= TokenReader::kMaxToken) return std::nullopt;
  const PunctuationCounts want = CountPunctuation(find);
  const bool tags = impl_->sapiString;
  TokenReader reader(strToSearch, tags);
  while (reader.Next()) {
    const UndoubledToken word(reader.Chars(), tags);
    const std::u32string_view w = word.Text();
    const PunctuationCounts have = CountPunctuation(w);
    // The word may carry more punctuation than the find text, but not less. For the find text
    // "teh," a word teh, inside double quotes counts 1 leading and 2 trailing against 0 and 1, so
    // one mark is cut at each end.
    if (have.core != want.core || have.leading < want.leading || have.trailing < want.trailing)
      continue;
    const auto cutFront = static_cast<std::size_t>(have.leading - want.leading);
    const auto cutBack = static_cast<std::size_t>(have.trailing - want.trailing);
    if (cutFront + cutBack > w.size()) continue;
    // Equal cores make this part exactly as long as find, so only the characters remain to be
    // compared.
    const std::u32string_view part = w.substr(cutFront, w.size() - cutFront - cutBack);
    if (caseSensitive ? part != std::u32string_view(find) : !EqualNoCase(part, find)) continue;
    std::u32string r = zt::text::Decode(replacement);
    if (!caseSensitive) r = AdaptCase(std::move(r), part);
    const std::size_t begin = word.Position(cutFront);
    const std::size_t end = word.Position(cutFront + part.size());
    return ReplMatch{ToOffset(reader.Offset() + begin), static_cast<int16_t>(end - begin),
                     ResultText(r, tags)};
  }
  return std::nullopt;
}

std::string CSwaplexCtrl::StripPunctuation(std::string_view wordToStrip) const {
  // The namespace must be named: without it the call would find this member and recurse. The same
  // holds for the three wrappers below.
  return swaplex::StripPunctuation(wordToStrip);
}

std::string CSwaplexCtrl::MassageString(std::string_view stringToMassage) const {
  return swaplex::MassageString(stringToMassage);
}

int16_t CSwaplexCtrl::GetStringDistance(std::string_view string1, std::string_view string2) const {
  return swaplex::GetStringDistance(string1, string2);
}

std::string CSwaplexCtrl::SeparateMixedCase(std::string_view stringToChange) const {
  // Uses the control's tag setting, so the text is cut into tokens the same way as in the
  // searches.
  return swaplex::SeparateMixedCase(stringToChange, impl_->sapiString);
}

}  // namespace swaplex
