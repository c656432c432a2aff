// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/pronunciations.h"

#include <algorithm>

#include "app/wordref/lexicallookup.h"
#include "app/wordref/lookupword.h"
#include "outside/lexical/wordane.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace LexicalModule {
namespace {

// Code points, compared with decoded text; either mark ends a part of a pronunciation just as a
// hyphen does.
constexpr char32_t kMain = 8220, kSecond = 8221;

bool StrippedEquals(std::string_view dictionaryText, std::string_view word) {
  return zt::text::EqualsNoCase(StripQuoteChars(dictionaryText), word);
}

bool EndsPart(char32_t c) { return c == U'-' || c == kMain || c == kSecond; }

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += p;
  return out;
}

}  // namespace

// Each part keeps the mark that ends it, so joining the parts gives the text back: "ab-cd-ef"
// becomes "ab-", "cd-", "ef". A mark in first position does not end a part, so "-ab-cd" gives
// "-ab-" and "cd".
std::vector<std::string> SplitPronunciationParts(std::string_view text) {
  std::vector<std::string> parts;
  std::u32string part;
  const std::u32string t = zt::text::Decode(text);
  for (std::size_t i = 0; i < t.size(); ++i) {
    part.push_back(t[i]);
    if (i > 0 && EndsPart(t[i]) && !part.empty()) {
      parts.push_back(zt::text::Encode(part));
      part.clear();
    }
  }
  if (!part.empty()) parts.push_back(zt::text::Encode(part));
  return parts;
}

// Fills in a shortened pronunciation from the last one in the list, part by part. A hyphen at the
// start means earlier parts are left out, one at the end that later parts are.
std::string CompleteAbbreviatedPronunciation(std::string_view piece, bool leading, bool trailing,
                                             const std::vector<std::string>& list) {
  std::u32string p = zt::text::Decode(piece);
  if (leading && !p.empty() && p.front() == U'-') p.erase(0, 1);
  if (trailing && !p.empty() && p.back() == U'-') {
    p.pop_back();
    // The final hyphen both signals the omission and separates parts, so it is put back unless a
    // mark already ends the part.
    if (p.empty() || (p.back() != kMain && p.back() != kSecond)) p.push_back(U'-');
  }
  const std::string completed = zt::text::Encode(p);
  if (list.empty()) return completed;
  const std::vector<std::string> P = SplitPronunciationParts(completed);
  std::vector<std::string> Q = SplitPronunciationParts(list.back());
  const std::size_t np = P.size(), nq = Q.size();
  if (np == 0 || nq == 0) return completed;
  std::vector<std::string> out;
  if (leading && !trailing) {
    // The new parts replace as many at the end: "-gh" after "ab-cd-ef" gives "ab-cd-gh". When
    // there are at least as many new parts as old, just the first old part is kept in front.
    if (nq > np) {
      out.assign(Q.begin(), Q.end() - static_cast<std::ptrdiff_t>(np));
      out.insert(out.end(), P.begin(), P.end());
    } else {
      out.push_back(Q.front());
      out.insert(out.end(), P.begin(), P.end());
    }
  } else if (trailing && !leading) {
    out = Q;
    // Here the parts are replaced from the start: "gh-" after "ab-cd-ef" gives "gh-cd-ef".
    for (std::size_t i = 0; i < std::min(np, nq); ++i) out[i] = P[i];
  } else {
    // A middle piece goes between the first and last old parts: "-gh-" after "ab-cd-ef" gives
    // "ab-gh-ef". Where the counts do not fit, the previous pronunciation is returned unchanged.
    if (np + 2 == nq || nq == 3) {
      out.push_back(Q.front());
      out.insert(out.end(), P.begin(), P.end());
      out.push_back(Q.back());
    } else {
      out = Q;
    }
  }
  return Join(out);
}

// Works in two passes: the tokens are first gathered into one string, in which "$" marks the point
// where the wanted form begins, and that string is then cut into pronunciations. form receives the
// first head, or the inner form that equals the word.
std::vector<std::string> PronunciationsFromEntries(const std::vector<WORDANELib::LexEntry>& entries,
                                                   std::string_view word, std::string& form) {
  std::vector<std::string> list;
  if (word.empty() || entries.empty()) return list;
  std::string collected;
  bool found = false, take = true;
  std::string previousHead;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& tokens = entries[i].Tokens;
    if (tokens.empty()) continue;
    const std::string head = tokens.front().text;
    bool match = StrippedEquals(head, word);
    std::string pending;
    // Entries are read as long as they repeat the first head; a different head ends the pass.
    if (i == 0) form = head;
    else if (!zt::text::EqualsNoCase(head, previousHead)) break;
    previousHead = head;
    for (const WORDANELib::LexToken& t : tokens) {
      // A form may be spread over several tokens of this style, so they are joined and compared
      // once another style follows.
      if (t.style == 3) {
        pending += t.text;
        continue;
      }
      if (!pending.empty()) {
        if (pending.find('.') == std::string::npos) {
          const bool equal = StrippedEquals(pending, word);
          // A form other than the word switches collecting off, until a matching form or a style 1
          // token switches it on again.
          match = take = equal;
          if (equal && !found) {
            collected += "$";
            form = pending;
            found = true;
          }
        }
        pending.clear();
      }
      if (t.style == 2) {
        if (take) collected += t.text;
      } else if (t.style == 1) {
        take = true;
      } else if (!collected.empty() && match) {
        found = true;
      }
    }
  }
  // Cut the collected text into pronunciations.
  std::size_t start = 0;
  std::string_view rest = collected;
  auto isSeparator = [](char c) { return c == ',' || c == '(' || c == ')' || c == ' '; };
  while (!rest.empty()) {
    const char c = rest.front();
    if (c == ')') {
      const std::size_t open = rest.find('(');
      if (open == std::string_view::npos) break;
      // The jump to the next "(" would pass over a "$" right behind the ")", so it is handled
      // first. In "(ab-cd)$(ef)" this sets start to 1, and "ef" alone remains at the end.
      if (rest.size() > 1 && rest[1] == '$') start = list.size();
      rest.remove_prefix(open + 1);
    } else if (c == '$') {
      start = list.size();
      rest.remove_prefix(1);
    } else if (c == ',' || c == '(' || c == ' ') {
      rest.remove_prefix(1);
    } else {
      std::size_t end = 0;
      while (end < rest.size() && !isSeparator(rest[end])) ++end;
      const std::string piece(rest.substr(0, end));
      rest.remove_prefix(end);
      const bool leading = piece.front() == '-', trailing = piece.back() == '-';
      const std::string p =
          leading || trailing ? CompleteAbbreviatedPronunciation(piece, leading, trailing, list) : piece;
      // Compares from start onwards, because earlier items are erased below and must not suppress
      // an equal one that belongs to the wanted form.
      const bool repeat = std::any_of(list.begin() + static_cast<std::ptrdiff_t>(std::min(start, list.size())),
                                      list.end(),
                                      [&](const std::string& e) { return zt::text::EqualsNoCase(e, p); });
      if (!repeat && !p.empty()) list.push_back(p);
    }
  }
  if (start > 0) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(start, list.size())));
  return list;
}

void Lookup::LexicalPronunciationLookup(const std::string& word, std::string& syllabified) {
  // Cleared before anything can fail, so an empty word or a missing lexical port leaves an empty
  // list and not the previous word's. In those cases syllabified is left as the caller set it.
  s_.pronunciationList.clear();
  pronunciationProblem_.clear();
  zt::Guard("LexicalPronunciationLookup", [&] {
    if (word.empty() || !ports_.lexical) return;
    s_.pronunciationList = PronunciationsFromEntries(ports_.lexical->LookUp(word), word, syllabified);
  });
}

}  // namespace LexicalModule
