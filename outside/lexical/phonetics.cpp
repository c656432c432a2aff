// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/phonetics.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/text.h"

namespace zt::lexical {
namespace {

constexpr std::string_view kMain = "ˈ", kSecond = "ˌ";
constexpr std::string_view kMainMark = "“", kSecondMark = "”";

bool IsVowelChar(char32_t c) {
  static const std::u32string kVowels =
      U"aeiouyæɐɑɒɔəɚɛɜɝɞɘɤɨɪɯɵɶʉʊʌʏøœᵻᵿ";
  return kVowels.find(c) != std::u32string::npos || c == U'\u0329';  // syllabic mark
}

bool IsNucleus(std::string_view phoneme) {
  for (char32_t c : zt::text::Decode(phoneme))
    if (IsVowelChar(c)) return true;
  return false;
}

// The consonant sequences an English syllable may begin with.
const std::set<std::string>& Onsets() {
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
  int stress = 0;
};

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
          stress = stress ? stress : 2;
          p.erase(0, kSecond.size());
        } else {
          break;
        }
      }
      // espeak-ng writes a stress mark inside a phoneme now and then.
      p = zt::text::ReplaceAll(zt::text::ReplaceAll(p, kMain, ""), kSecond, "");
      p = zt::text::Trim(p);
      if (!p.empty()) phones.push_back({p, stress});
    }
    if (!phones.empty()) words.push_back(std::move(phones));
  }
  return words;
}

}  // namespace

std::vector<Syllable> SyllabifyIpa(std::string_view separatedIpa) {
  std::vector<Syllable> out;
  for (const auto& phones : ParseWords(separatedIpa)) {
    std::vector<std::size_t> nuclei;
    for (std::size_t i = 0; i < phones.size(); ++i)
      if (IsNucleus(phones[i].text)) nuclei.push_back(i);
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
    if (s.wordEnd) spokenWords.emplace_back();
  }
  std::string out;
  for (std::size_t k = 0; k < writtenWords.size(); ++k) {
    const auto& w = writtenWords[k];
    if (w.empty()) continue;
    std::vector<int> stress(w.size(), 0);
    if (k < spokenWords.size() && w.size() > 1) {
      const auto& sp = spokenWords[k];
      for (std::size_t j = 0; j < sp.size(); ++j) {
        if (sp[j] == 0) continue;
        std::size_t at = j;
        if (sp.size() != w.size()) {
          at = sp.size() > 1 ? static_cast<std::size_t>(std::lround(
                                   static_cast<double>(j) * (w.size() - 1) / (sp.size() - 1)))
                             : 0;
        }
        at = std::min(at, w.size() - 1);
        if (stress[at] == 0 || sp[j] == 1) stress[at] = sp[j];
      }
    }
    if (!out.empty()) out += ' ';
    for (std::size_t i = 0; i < w.size(); ++i) {
      out += w[i];
      if (stress[i] == 1) out += kMainMark;
      else if (stress[i] == 2) out += kSecondMark;
      else if (i + 1 < w.size()) out += "·";
    }
  }
  return out;
}

}  // namespace zt::lexical
