// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/phonetics.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/text.h"

namespace zt::lexical {
namespace {

// Turns separated IPA phonemes into spoken syllables and fits the letters of a word to them.
// SyllabifyIpa makes the syllable list that PronunciationNotation prints, FitWrittenToSpoken
// compares with the written pieces and MarkWrittenSyllables takes its stress from. Where the
// counts of a word differ, FitWrittenToSpoken has CutWordBySound cut the word anew. Words must
// stay in step on both sides: wordEnd closes a spoken word, and a piece " " parts written ones.
// NotationToIpa leads from the printed notation back to IPA.
constexpr std::string_view kMain = "ˈ", kSecond = "ˌ";
// These follow their syllable, while the IPA marks above stand before the sound they stress.
constexpr std::string_view kMainMark = "“", kSecondMark = "”";

bool IsVowelChar(char32_t c) {
  static const std::u32string kVowels =
      U"aeiouyæɐɑɒɔəɚɛɜɝɞɘɤɨɪɯɵɶʉʊʌʏøœᵻᵿ";
  return kVowels.find(c) != std::u32string::npos || c == U'\u0329';  // syllabic mark
}

// One vowel character is enough, so a diphthong held in a single phoneme counts as one nucleus and
// makes one syllable.
bool IsNucleus(std::string_view phoneme) {
  for (char32_t c : zt::text::Decode(phoneme))
    if (IsVowelChar(c)) return true;
  return false;
}

// The consonant sequences an English syllable may begin with.
const std::set<std::string>& Onsets() {
  // Built on the first call and then shared. The IPA "ɡ" and the plain "g" are different
  // characters, so both are listed; "ŋ" is absent and therefore closes the syllable before it.
  static const std::set<std::string> onsets = [] {
    std::set<std::string> s;
    for (const char* c : {"p", "b", "t", "d", "k", "ɡ", "g", "f", "v", "θ", "ð", "s", "z", "ʃ",
                          "ʒ", "tʃ", "dʒ", "h", "m", "n", "l", "ɹ", "r", "w", "j", "ɾ"})
      s.insert(c);
    for (const char* c : {"p", "b", "t", "d", "k", "ɡ", "g", "f", "θ", "ʃ"}) s.insert(std::string(c) + "ɹ");
    for (const char* c : {"p", "b", "k", "ɡ", "g", "f", "s"}) s.insert(std::string(c) + "l");
    for (const char* c : {"p", "b", "k", "ɡ", "g", "f", "v", "m", "n", "h", "s"}) s.insert(std::string(c) + "j");
    for (const char* c : {"t", "d", "k", "ɡ", "g", "s", "θ"}) s.insert(std::string(c) + "w");
    for (const char* c : {"p", "t", "k", "m", "n", "f"}) s.insert(std::string("s") + c);
    for (const char* c : {"spɹ", "stɹ", "skɹ", "spl", "skw", "skj", "spj"}) s.insert(c);
    return s;
  }();
  return onsets;
}

struct Phone {
  std::string text;  // without its stress mark
  // 0 none, 1 main, 2 second.
  int stress = 0;
};

// Blanks part words and "_" parts phones. A word left without phones is dropped, so SyllabifyIpa
// gets no empty word.
std::vector<std::vector<Phone>> ParseWords(std::string_view separated) {
  std::vector<std::vector<Phone>> words;
  for (const std::string& w : zt::text::Split(separated, " ")) {
    std::vector<Phone> phones;
    for (std::string p : zt::text::Split(w, "_")) {
      int stress = 0;
      for (;;) {
        if (p.compare(0, kMain.size(), kMain) == 0) {
          stress = 1;
          p.erase(0, kMain.size());
        } else if (p.compare(0, kSecond.size(), kSecond) == 0) {
          // The main stress wins when a phone carries both marks, in either order.
          stress = stress ? stress : 2;
          p.erase(0, kSecond.size());
        } else {
          break;
        }
      }
      // espeak-ng writes a stress mark inside a phoneme now and then.
      p = zt::text::ReplaceAll(zt::text::ReplaceAll(p, kMain, ""), kSecond, "");
      p = zt::text::Trim(p);
      // A piece that held only a stress mark is empty by now and is dropped together with its
      // stress.
      if (!p.empty()) phones.push_back({p, stress});
    }
    if (!phones.empty()) words.push_back(std::move(phones));
  }
  return words;
}

// --- written syllables by sound ---------------------------------------------

bool IsVowelLetter(char32_t c) {
  static const std::u32string kVowels = U"aeiouyàáâãäåæèéêëìíîïòóôõöøùúûüýÿœ";
  return kVowels.find(c) != std::u32string::npos;
}

// A run of neighbouring vowel letters, counted as one syllable while heard is true. The groups
// stay in word order and never overlap, which the cutting in CutWordBySound relies on.
struct VowelGroup {
  std::size_t begin, end;  // letters [begin, end)
  bool heard = true;
};

bool IsIn(std::u32string_view s, std::initializer_list<std::u32string_view> list) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// How likely a vowel group is silent (lower is likelier); 9: never taken.
int SilenceScore(const std::u32string& w, const std::vector<VowelGroup>& groups, std::size_t g,
                 bool firstHeard) {
  const VowelGroup& v = groups[g];
  if (firstHeard) return 9;
  // A group that is not a lone e scores 8, so it goes quiet only when no e scores lower.
  if (v.end - v.begin != 1 || w[v.begin] != U'e') return 8;
  std::size_t next = g + 1;
  while (next < groups.size() && !groups[next].heard) ++next;
  // In "whale" a vowel stands before the l, so the final e scores 0; in "table" the b before the l
  // makes it 5.
  if (v.end == w.size()) {
    // "table": a final "le" after a consonant is heard.
    const bool syllabicL = v.begin >= 2 && w[v.begin - 1] == U'l' && !IsVowelLetter(w[v.begin - 2]);
    return syllabicL ? 5 : 0;
  }
  // Groups already silenced were skipped above, so an e counts as the last vowel when only silent
  // ones follow it.
  if (next == groups.size()) {
    const std::u32string_view tail = std::u32string_view(w).substr(v.end);
    return IsIn(tail, {U"s", U"d"}) ? 1 : 4;  // "makes", "moved"; "-en", "-er" mostly heard
  }
  return 2;  // "statement", "lately", "every"
}

// How likely two neighbouring vowel letters belong to two syllables
// (lower is likelier); 9: never.
int HiatusScore(const std::u32string& w, std::size_t at) {
  // The argument at is the index of the pair's second letter and must be at least 1. The rule for
  // a softening i needs a letter after the pair: "ratio" ends with its "io", which can therefore
  // still be split.
  const std::u32string_view pair = std::u32string_view(w).substr(at - 1, 2);
  // "nation", "special", "religion": the i only softens the consonant.
  if (pair[0] == U'i' && at >= 2 &&
      std::u32string_view(U"tscxg").find(w[at - 2]) != std::u32string_view::npos &&
      at + 1 < w.size())
    return 9;
  if (IsIn(pair, {U"io", U"ia", U"iu", U"eo", U"ua", U"uo", U"ii", U"yi", U"ye"})) return 1;
  if (IsIn(pair, {U"ie", U"ue", U"ea", U"oe", U"ui", U"ei", U"ya", U"yo", U"eu", U"oi"})) return 3;
  if (IsIn(pair, {U"ee", U"oo", U"ai", U"ay", U"au", U"ou", U"ey", U"oy", U"uy"})) return 9;
  return 5;
}

// Where the consonants w[a, b) between two heard vowels are cut (the
// index of the first letter of the second syllable).
std::size_t CutBetween(const std::u32string& w, std::size_t a, std::size_t b,
                       const std::set<std::size_t>& patternCuts) {
  // a is the end of the first vowel group and b the start of the next; the result is an index into
  // the whole word. No consonants between them means that one group was split, and the cut falls
  // right there.
  const std::size_t m = b - a;
  if (m == 0) return b;
  // A place the hyphenation patterns allow goes before the letter rules below; the leftmost in the
  // range is taken.
  for (std::size_t p = a; p <= b; ++p)
    if (patternCuts.count(p)) return p;
  const std::u32string_view between = std::u32string_view(w).substr(a, m);
  const bool doubled = m >= 2 && w[b - 1] == w[b - 2];
  // "install·ing", "pass·es", "need·ed": the ending keeps to itself, unless
  // it doubled the consonant before it ("run·ning"; a word's own ll, ss, ff
  // and zz stay).
  const std::u32string_view ending = std::u32string_view(w).substr(b);
  // "running" has nn before "ing", so the cut goes on to the rule for doubled letters and gives
  // "run·ning"; the ss of "passing" belongs to the word and gives "pass·ing".
  const bool doubledByEnding =
      doubled && std::u32string_view(U"lsfz").find(w[b - 1]) == std::u32string_view::npos;
  if ((ending == U"ing" || ((m == 1 || doubled) && (ending == U"ed" || ending == U"es"))) &&
      !doubledByEnding)
    return b;
  static const std::initializer_list<std::u32string_view> kDigraphs = {U"ch", U"sh", U"th",
                                                                       U"ph", U"wh", U"qu"};
  static const std::initializer_list<std::u32string_view> kOnsets = {
      U"bl", U"br", U"cl", U"cr", U"dr", U"fl", U"fr", U"gl", U"gr", U"pl", U"pr", U"tr", U"wr"};
  // A single consonant opens the next syllable, but x closes the one before: "exam" becomes
  // "ex·am".
  if (m == 1) return w[a] == U'x' ? b : a;
  if (m == 2) {
    if (doubled) return a + 1;
    // These pairs close a syllable, as in "pock·et"; digraphs and onsets open the next one, and
    // other pairs are parted, as in "pic·ture".
    if (IsIn(between, {U"ck", U"ng", U"gh"})) return b;
    if (IsIn(between, kDigraphs) || IsIn(between, kOnsets)) return a;
    return a + 1;
  }
  // At least three consonants remain here, so both offsets are within the string.
  const std::u32string_view last3 = between.substr(m - 3), last2 = between.substr(m - 2);
  if (IsIn(last3, {U"str", U"spr", U"scr", U"spl", U"squ", U"thr", U"chr", U"shr", U"sch"}))
    return b - 3;
  if (IsIn(last2, kDigraphs) || IsIn(last2, kOnsets) ||
      IsIn(last2, {U"st", U"sp", U"sc", U"sk", U"sl", U"sm", U"sn", U"sw", U"tw"}))
    return IsIn(between.substr(m - 3, 2), {U"ck", U"ng"}) && !IsIn(last2, kOnsets) ? b - 1 : b - 2;
  // With no known cluster at the end, only the last consonant moves on: "mpt" in "empty" gives
  // "emp·ty".
  return b - 1;
}

}  // namespace

// Cuts a word into count pieces by matching its vowel groups to the spoken syllables; joined
// again, the pieces give the word as written. It returns fewer when no vowel pair can be split:
// "rhythm" has the one group y and stays whole even for a count of 2.
std::vector<std::string> CutWordBySound(std::string_view word, std::size_t count,
                                        const std::vector<std::string>& patternPieces) {
  const std::u32string chars = zt::text::Decode(word);
  // The lower-case copy has one character for each of the original, so places found in w also cut
  // chars.
  std::u32string w;
  for (char32_t c : chars) w.push_back(zt::text::ToLower(c));
  if (count <= 1 || w.size() < 2) return {std::string(word)};
  // The places the patterns allow, as the index of the letter after them.
  std::set<std::size_t> patternCuts;
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < patternPieces.size(); ++i) {
    // Lengths count characters, not bytes, to match the indexes of w: "pic" and "ture" give the
    // cut 3. The end of the last piece is the end of the word and is left out.
    at += zt::text::Length(patternPieces[i]);
    patternCuts.insert(at);
  }
  std::vector<bool> vowel(w.size());
  // The order matters, because the rule for y reads the flag of the letter before it, already
  // corrected.
  for (std::size_t i = 0; i < w.size(); ++i) {
    vowel[i] = IsVowelLetter(w[i]);
    // "yes", "beyond": a y first or between vowels is a consonant ("denying":
    // not after a consonant); so is the u of "qu".
    if (w[i] == U'y' && (i == 0 || (vowel[i - 1] && i + 1 < w.size() && IsVowelLetter(w[i + 1]))))
      vowel[i] = false;
    if (w[i] == U'u' && i > 0 && w[i - 1] == U'q') vowel[i] = false;
  }
  std::vector<VowelGroup> groups;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!vowel[i]) continue;
    if (!groups.empty() && groups.back().end == i)
      ++groups.back().end;
    else
      groups.push_back({i, i + 1});
  }
  auto heard = [&] {
    return static_cast<std::size_t>(
        std::count_if(groups.begin(), groups.end(), [](const VowelGroup& g) { return g.heard; }));
  };
  // More vowel groups than syllables: the likeliest silent ones go quiet.
  while (heard() > count) {
    std::size_t best = groups.size();
    int bestScore = 9;
    bool firstHeard = true;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (!groups[g].heard) continue;
      const int score = SilenceScore(w, groups, g, firstHeard);
      firstHeard = false;
      // Strictly lower, so a tie silences the earlier group and a score of 9 is not taken. For
      // "every" in two syllables the middle e scores 2 and the y 8; the e goes quiet and the word
      // is cut "eve·ry".
      if (score < bestScore) {
        bestScore = score;
        best = g;
      }
    }
    if (best == groups.size()) {
      // No silent-looking e: the last two heard groups run together.
      for (std::size_t g = groups.size(); g-- > 0;)
        if (groups[g].heard) {
          best = g;
          break;
        }
    }
    groups[best].heard = false;
  }
  // Fewer: a group of two vowel letters that are two syllables is split.
  while (heard() < count) {
    std::size_t bestGroup = groups.size(), bestAt = 0;
    int bestScore = 9;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (!groups[g].heard) continue;
      for (std::size_t i = groups[g].begin + 1; i < groups[g].end; ++i) {
        // On a tie the later pair: endings ("earl·i·er") split more often.
        const int score = HiatusScore(w, i);
        if (score < 9 && score <= bestScore) {
          bestScore = score;
          bestGroup = g;
          bestAt = i;
        }
      }
    }
    // No pair is left to split, so the word keeps fewer pieces than asked for.
    if (bestGroup == groups.size()) break;
    // The old end is copied before the next line moves it. For "earlier" in three syllables "ea"
    // and "ie" both score 3, the later one is split at 5, and without pattern cuts the pieces are
    // "ear", "li", "er".
    const VowelGroup second{bestAt, groups[bestGroup].end};
    groups[bestGroup].end = bestAt;
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(bestGroup) + 1, second);
  }
  // Cut between each two heard groups: after a silent e between them, else
  // within their consonants.
  std::vector<std::size_t> cuts;
  // npos means that no heard group has been met yet; in silentEnd, that no silent one lies since
  // the last heard group.
  std::size_t previousEnd = std::string::npos;
  std::size_t silentEnd = std::string::npos;
  for (const VowelGroup& g : groups) {
    if (!g.heard) {
      if (previousEnd != std::string::npos) silentEnd = g.end;
      continue;
    }
    if (previousEnd != std::string::npos) {
      // In "statement" the silent e ends at 5, which gives "state·ment". A silent e after the last
      // heard group makes no cut and stays with the last piece.
      std::size_t cut = silentEnd != std::string::npos
                            ? silentEnd
                            : CutBetween(w, previousEnd, g.begin, patternCuts);
      // Cuts must rise and lie inside the word, or a piece would be empty.
      if (cut > (cuts.empty() ? 0 : cuts.back()) && cut < w.size()) cuts.push_back(cut);
    }
    previousEnd = g.end;
    silentEnd = std::string::npos;
  }
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    out.push_back(zt::text::Encode(std::u32string_view(chars).substr(from, cut - from)));
    from = cut;
  }
  out.push_back(zt::text::Encode(std::u32string_view(chars).substr(from)));
  return out;
}

// Keeps the pieces of a word whose count agrees with the sound and cuts the others anew. Patterns
// leave "about" whole; with two spoken syllables it becomes "a", "bout".
std::vector<std::string> FitWrittenToSpoken(const std::vector<std::string>& written,
                                            const std::vector<Syllable>& spoken) {
  std::vector<std::vector<std::string>> words(1);
  for (const std::string& w : written) {
    if (w == " ") {
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back().push_back(w);
    }
  }
  if (words.back().empty()) words.pop_back();
  std::vector<std::size_t> counts(1, 0);
  for (const Syllable& s : spoken) {
    ++counts.back();
    if (s.wordEnd) counts.push_back(0);
  }
  // The last wordEnd opened a count for a word that does not follow. With no spoken syllables at
  // all, counts ends up empty.
  if (counts.back() == 0) counts.pop_back();
  // When the numbers of words differ, they cannot be paired, so the pieces go back unchanged; this
  // also covers an empty spoken list.
  if (counts.size() != words.size()) return written;
  std::vector<std::string> out;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k > 0) out.emplace_back(" ");
    std::vector<std::string> pieces = words[k];
    if (pieces.size() != counts[k]) {
      std::string whole;
      for (const std::string& p : pieces) whole += p;
      pieces = CutWordBySound(whole, counts[k], pieces);
    }
    out.insert(out.end(), pieces.begin(), pieces.end());
  }
  return out;
}

// Makes one syllable around each vowel phone and gives the consonants between two vowels to the
// later one as far as Onsets allows.
std::vector<Syllable> SyllabifyIpa(std::string_view separatedIpa) {
  std::vector<Syllable> out;
  for (const auto& phones : ParseWords(separatedIpa)) {
    std::vector<std::size_t> nuclei;
    for (std::size_t i = 0; i < phones.size(); ++i)
      if (IsNucleus(phones[i].text)) nuclei.push_back(i);
    // A word without a vowel phone becomes one unstressed syllable, so it still counts as a word.
    if (nuclei.empty()) {
      Syllable s;
      for (const Phone& p : phones) s.text += p.text;
      s.wordEnd = true;
      out.push_back(std::move(s));
      continue;
    }
    // The first phone of each syllable.
    std::vector<std::size_t> starts{0};
    for (std::size_t k = 0; k + 1 < nuclei.size(); ++k) {
      const std::size_t a = nuclei[k] + 1, b = nuclei[k + 1];
      std::size_t start = b;  // no consonant goes along: onset empty
      // Trying from the left finds the longest onset first: of "ksp" before a vowel, "ksp" is
      // refused and "sp" accepted, so k closes the syllable before. If nothing fits, all the
      // consonants stay behind.
      for (std::size_t s = a; s < b; ++s) {
        std::string cluster;
        for (std::size_t i = s; i < b; ++i) cluster += phones[i].text;
        if (Onsets().count(cluster)) {
          start = s;
          break;
        }
      }
      starts.push_back(start);
    }
    for (std::size_t k = 0; k < starts.size(); ++k) {
      const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : phones.size();
      Syllable s;
      for (std::size_t i = starts[k]; i < end; ++i) s.text += phones[i].text;
      // The stress is read from the vowel phone alone; a mark on a consonant has no effect.
      s.stress = phones[nuclei[k]].stress;
      s.wordEnd = k + 1 == starts.size();
      out.push_back(std::move(s));
    }
  }
  return out;
}

std::string PronunciationNotation(const std::vector<Syllable>& syllables) {
  std::string out;
  std::size_t wordStart = 0;
  for (std::size_t i = 0; i < syllables.size(); ++i) {
    const Syllable& s = syllables[i];
    if (i == wordStart && i > 0) out += ' ';
    out += s.text;
    // A word of one syllable gets no stress mark, having nothing to contrast with. Elsewhere the
    // mark also does the work of the hyphen: "ɛk", stressed "spɛɹ", "ɪ", "mənt" print as
    // "ɛk-spɛɹ“ɪ-mənt".
    const bool single = s.wordEnd && i == wordStart;
    if (!single && s.stress == 1) out += kMainMark;
    else if (!single && s.stress == 2) out += kSecondMark;
    else if (!s.wordEnd) out += '-';
    if (s.wordEnd) wordStart = i + 1;
  }
  return out;
}

std::string NotationToIpa(std::string_view notation) {
  std::string out, syllable;
  // The notation puts stress after a syllable and IPA before it, so the letters are held back
  // until the mark or separator is known. "ɛk-spɛɹ“ɪ-mənt" gives "ɛkˈspɛɹɪmənt"; hyphens are not
  // carried over.
  auto flush = [&](int stress) {
    if (stress == 1) out += kMain;
    if (stress == 2) out += kSecond;
    out += syllable;
    syllable.clear();
  };
  std::size_t i = 0;
  while (i < notation.size()) {
    if (notation.compare(i, kMainMark.size(), kMainMark) == 0) {
      flush(1);
      i += kMainMark.size();
    } else if (notation.compare(i, kSecondMark.size(), kSecondMark) == 0) {
      flush(2);
      i += kSecondMark.size();
    } else if (notation[i] == '-') {
      flush(0);
      ++i;
    } else if (notation[i] == ' ') {
      flush(0);
      out += ' ';
      ++i;
    } else {
      syllable += notation[i++];
    }
  }
  // The last syllable may have no mark after it and would otherwise be lost.
  flush(0);
  return out;
}

std::string MarkWrittenSyllables(const std::vector<std::string>& written,
                                 const std::vector<Syllable>& spoken) {
  // Word by word: the spoken syllables of word k mark the written ones of
  // word k.
  std::vector<std::vector<std::string>> writtenWords(1);
  for (const std::string& w : written) {
    if (w == " ") {
      if (!writtenWords.back().empty()) writtenWords.emplace_back();
    } else {
      writtenWords.back().push_back(w);
    }
  }
  std::vector<std::vector<int>> spokenWords(1);
  for (const Syllable& s : spoken) {
    spokenWords.back().push_back(s.stress);
    // Leaves an empty list after the last word, which does no harm because the loop below runs
    // over the written words.
    if (s.wordEnd) spokenWords.emplace_back();
  }
  std::string out;
  for (std::size_t k = 0; k < writtenWords.size(); ++k) {
    const auto& w = writtenWords[k];
    if (w.empty()) continue;
    std::vector<int> stress(w.size(), 0);
    // Words of one piece, or without a spoken partner, get no stress.
    if (k < spokenWords.size() && w.size() > 1) {
      const auto& sp = spokenWords[k];
      for (std::size_t j = 0; j < sp.size(); ++j) {
        if (sp[j] == 0) continue;
        std::size_t at = j;
        if (sp.size() != w.size()) {
          // With differing counts the place is scaled, first to first and last to last: the second
          // of four spoken syllables (j = 1) falls on round(1 * 2 / 3) = 1 of three written ones.
          // A lone spoken syllable takes the first, which also avoids dividing by zero.
          at = sp.size() > 1 ? static_cast<std::size_t>(std::lround(
                                   static_cast<double>(j) * (w.size() - 1) / (sp.size() - 1)))
                             : 0;
        }
        at = std::min(at, w.size() - 1);
        // Scaling can bring two stresses to one piece; the main one then wins.
        if (stress[at] == 0 || sp[j] == 1) stress[at] = sp[j];
      }
    }
    if (!out.empty()) out += ' ';
    for (std::size_t i = 0; i < w.size(); ++i) {
      out += w[i];
      // A stress mark stands in place of the dot and may also end the word; a dot is written only
      // between pieces.
      if (stress[i] == 1) out += kMainMark;
      else if (stress[i] == 2) out += kSecondMark;
      else if (i + 1 < w.size()) out += "·";
    }
  }
  return out;
}

}  // namespace zt::lexical
