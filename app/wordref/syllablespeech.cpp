// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/syllablespeech.h"

#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/text.h"

namespace LexicalModule {
namespace {

// Turns a dictionary pronunciation into tagged speech text for one voice. FamilyOf picks the
// engine family, and SyllableSpeechText runs that family's translator and then its mark-up. The
// translators take sounds from the shared Table through Symbol and place the stress where the
// family's notation has it. The mark-ups read back the separators and stress signs the translators
// wrote, so the two must change together. The espeak path has one pass and its own IPA list.
constexpr char32_t kMain = 8220, kSecond = 8221;
constexpr char32_t Q = U'"';
const std::u32string kEsc = U"\x1b/+";

// The values index Row::out and Row::secondAlone, so they must keep the order of the five strings
// in each row of Table.
enum Column { kFlex = 0, kScan = 1, kPho = 2, kBrit = 3, kVia = 4 };

// One row of the phoneme table: the dictionary's symbol (one character, or
// two read as one sound) and what each family writes for it; nullptr:
// copied.  secondAlone: the family reads the second character on its own.
struct Row {
  char32_t first;
  char32_t second;  // 0: a single character
  std::array<const char32_t*, 5> out;
  std::array<bool, 5> secondAlone{};
};

// Symbol takes the first row that fits, so a two-character row must stand above the
// single-character row with the same first symbol. With "c" above "ch", the pair would never be
// found.
const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      {U'c', U'h', {U"C", U"t&S", U"ch", U"t + sh", U"C"}},
      {U'c', 0, {nullptr, nullptr, U"k", U"k", nullptr}},
      {U'h', U'w', {U"w", U"w", U"w", U"w", U"w"}},
      {U'j', 0, {U"J", U"d&Z", U"jh", U"d + zh", U"J"}},
      {U'K', U'H', {nullptr, U"k", U"k", U"k", U"k"}},
      {U'n', U'g', {U"N", U"nK", U"ng", U"ng", U"G"}},
      {U'o', U'i', {U"Y", U"O&I", U"oy", U"ao + ih", U"O"}},
      {U'o', U'u', {U"W", U"a&U", U"aw", U"au", U"W"}},
      {U'o', U'e', {U"R", U"E0R+", U"er", U"er", U"R"}},
      {U'r', 0, {nullptr, U"R+", nullptr, nullptr, U"r"}},
      {U's', U'h', {U"S", U"S", U"sh", U"sh", U"S"}},
      {U't', U'h', {U"T", U"T", U"th", U"th", U"T"}},
      {U'y', 0, {nullptr, U"j", nullptr, U"j", U"y"}},
      {U'z', U'h', {U"Z", U"Z", U"zh", U"zh", U"Z"}},
      {129, 0, {U"D", U"D", U"dh", U"dh", U"D"}},
      {178, 0, {U"a", U"@", U"ae", U"ae", U"A"}},
      {179, 0, {U"A", U"e&I", U"ey", U"e + ih", U"e"}},
      {181, 0, {U"e", U"E", U"eh", U"eh", U"E"}},
      {182, 0, {U"E", U"i", U"iy", U"i", U"i"}},
      {185, 0, {U"i", U"I", U"ih", U"ih", U"I"}},
      {186, 0, {U"I", U"a&I", U"ay", U"a + ih", U"Y"}},
      {188, 0, {U"o", U"A", U"ao", U"q", U"c"}},
      {189, 0, {U"O", U"o&U", U"ow", U"o", U"o"}},
      {190, 0, {U"^", U"^", U"ah", U"ah", U"H"}},
      {226, 0, {U"e", U"E", U"eh", U"eh", U"E"}},
      {228, 0, {U"@", U"A", U"aa", U"aa", U"a"}},
      {238, U'r', {U"Er", U"iR+", U"iy r", U"i + ax", U"ir"}},
      {244, 0, {U">", U"O", U"ao", U"ao", U"c"}},
      {251, U'r', {U"R", U"E0R+", U"er", U"er", U"R"}},
      {252, 0, {nullptr, U"u", U"uw", U"uw", U"u"}},
      {8230, U'r', {U"R", U"E0R+", U"ax", U"ax", U"R"}, {false, false, true, true, false}},
      {8230, 0, {U"&", U"$", U"ax", U"ax", U"x"}},
      {8249, 0, {U"u", U"U", U"uh", U"uh", U"U"}},
      {8250, 0, {U"U", U"u", U"uw", U"u", U"u"}},
      {U' ', 0, {nullptr, nullptr, U"-", U".", nullptr}},
  };
  return rows;
}

// The symbol at position i of the pronunciation for a family, and how
// many characters it takes; a break or a stress mark gives nothing.
std::pair<std::u32string, std::size_t> Symbol(const std::u32string& p, std::size_t i, Column col) {
  const char32_t c = p[i];
  const char32_t next = i + 1 < p.size() ? p[i + 1] : 0;
  for (const Row& r : Table()) {
    if (r.first != c) continue;
    if (r.second != 0 && r.second != next) continue;
    // For the pair 8230 and r, the two PhoTag columns write "ax" and use up one character, so the
    // caller comes back for the r and gets "ax r". The other columns use up both.
    const std::size_t used = r.second != 0 && !r.secondAlone[col] ? 2 : 1;
    if (!r.out[col]) return {p.substr(i, used), used};
    return {r.out[col], used};
  }
  return {std::u32string(1, c), 1};
}

bool IsMark(char32_t c) { return c == U'-' || c == kMain || c == kSecond; }

std::u32string Utf32(std::string_view s) { return zt::text::Decode(s); }
std::string Utf8(const std::u32string& s) { return zt::text::Encode(s); }

void TrimRight(std::u32string& s) {
  while (!s.empty() && s.back() == U' ') s.pop_back();
}

// Matching of product names: "*" any text, case significant.
bool Like(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    // The star tries every length from nothing to the whole rest, so "*ViaVoice*" also fits the
    // bare name "ViaVoice".
    for (std::size_t i = 0; i <= name.size(); ++i)
      if (Like(name.substr(i), pattern.substr(1))) return true;
    return false;
  }
  return !name.empty() && name.front() == pattern.front() && Like(name.substr(1), pattern.substr(1));
}

// espeak-ng's mnemonics of the IPA its own IPA output uses (en-us).
const std::vector<std::pair<std::u32string, std::string>>& EspeakTable() {
  // EspeakMnemonics takes the first key that fits, so the keys run from three code points down to
  // one. With ɔː above ɔːɹ, the longer key would never be reached and ɔːɹ would give "O:r" instead
  // of "O@".
  static const std::vector<std::pair<std::u32string, std::string>> rows = [] {
    std::vector<std::pair<std::u32string, std::string>> r = {
        {U"aɪə", "aI@"}, {U"aɪɚ", "aI3"}, {U"ɑːɹ", "A@"}, {U"ɔːɹ", "O@"}, {U"oːɹ", "o@"},
        {U"aɪ", "aI"},   {U"aʊ", "aU"},   {U"dʒ", "dZ"},  {U"eɪ", "eI"},  {U"iə", "i@"},
        {U"iː", "i:"},   {U"n̩", "n-"},    {U"oʊ", "oU"},  {U"oː", "o@"},  {U"tʃ", "tS"},
        {U"uː", "u:"},   {U"ɑː", "0"},    {U"ɑ̃", "A~"},   {U"ɔɪ", "OI"},  {U"ɔː", "O:"},
        {U"əl", "@L"},   {U"ɛɹ", "e@"},   {U"ɜː", "3:"},  {U"ɪɹ", "i@3"}, {U"ʊɹ", "U@"},
        {U"b", "b"},     {U"d", "d"},     {U"f", "f"},    {U"h", "h"},    {U"i", "i"},
        {U"j", "j"},     {U"k", "k"},     {U"l", "l"},    {U"m", "m"},    {U"n", "n"},
        {U"p", "p"},     {U"r", "r"},     {U"s", "s"},    {U"t", "t"},    {U"v", "v"},
        {U"w", "w"},     {U"x", "x"},     {U"z", "z"},    {U"a", "a"},    {U"e", "e"},
        {U"o", "o"},     {U"u", "u"},     {U"æ", "a"},    {U"ð", "D"},    {U"ŋ", "N"},
        {U"ɐ", "a#"},    {U"ɑ", "A"},     {U"ɒ", "0"},    {U"ɔ", "O2"},   {U"ə", "@"},
        {U"ɚ", "3"},     {U"ɛ", "E"},     {U"ɜ", "3"},    {U"ɡ", "g"},    {U"g", "g"},
        {U"ɪ", "I"},     {U"ɬ", "l#"},    {U"ɹ", "r"},    {U"ɾ", "t#"},   {U"ʃ", "S"},
        {U"ʊ", "U"},     {U"ʌ", "V"},     {U"ʒ", "Z"},    {U"ʔ", "?"},    {U"θ", "T"},
        {U"ᵻ", "I#"},    {U"ː", ":"},
    };
    return r;
  }();
  return rows;
}

bool IsEspeakVowel(const std::string& mnemonic) {
  const char c = mnemonic.empty() ? 0 : mnemonic[0];
  return std::string_view("aeiouAEIOUV@03").find(c) != std::string_view::npos;
}

}  // namespace

SyllableEngineFamily FamilyOf(const VoiceFacts& v) {
  const std::string& n = v.productName;
  // A voice without a product name gets no family, even when it supports the Pho tag.
  if (n.empty()) return SyllableEngineFamily::kNone;
  if (Like(n, "FlexTalk*")) return SyllableEngineFamily::kFlexTalk;
  if (Like(n, "*Scansoft*") || Like(n, "L&H*")) return SyllableEngineFamily::kScanSoft;
  if (Like(n, "*Eloquence*") || Like(n, "*ViaVoice*")) return SyllableEngineFamily::kViaVoice;
  if (Like(n, "eSpeak*")) return SyllableEngineFamily::kEspeak;
  // Must come before the general Pho test, which would take these voices too. Case counts, so a
  // name with "ScanSoft" does not fit "*Scansoft*" above and can still arrive here.
  if (v.supportsPhoTag && v.language == 2057 && Like(n, "*ScanSoft*"))
    return SyllableEngineFamily::kBritishPhoTag;
  if (v.supportsPhoTag) return SyllableEngineFamily::kPhoTag;
  return SyllableEngineFamily::kNone;
}

// A stress mark is read only after its syllable, so lastBreak remembers where the break that opens
// the syllable stands in out. For "ab-cd“" out is "ab-cd" and lastBreak 3 when the mark is read;
// the "-" there is overwritten and the result is ab"cd.
std::string FlexTalkPhonemes(std::string_view pronunciation) {
  const std::u32string p = Utf32(pronunciation);
  std::u32string out;
  std::size_t lastBreak = 0;  // 1-based; 0 none
  for (std::size_t i = 0; i < p.size();) {
    const char32_t c = p[i];
    if (c == U'-') {
      out.push_back(U'-');
      lastBreak = out.size();
      ++i;
    } else if (c == kMain || c == kSecond) {
      const char32_t mark = c == kMain ? Q : U'.';
      // Without an earlier break the stress belongs to the first syllable and goes in front of the
      // text.
      if (lastBreak > 0 && lastBreak <= out.size()) out[lastBreak - 1] = mark;
      else out.insert(out.begin(), mark);
      if (i + 1 < p.size()) {
        out.push_back(U'-');
        lastBreak = out.size();
      } else {
        // Nothing follows, so no break is written, but lastBreak must not stay 0 or the end of the
        // function would add a main stress.
        lastBreak = out.size() + 1;
      }
      ++i;
    } else {
      auto [s, used] = Symbol(p, i, kFlex);
      out += s;
      i += used;
    }
  }
  if (lastBreak == 0) out.insert(out.begin(), Q);
  return Utf8(out);
}

// The stress is inserted after the break instead of replacing it: "ab-cd“" becomes "ab.'cd". A
// second stress is written as a plain ".", so it cannot be told from a syllable break afterwards.
std::string ScansoftPhonemes(std::string_view pronunciation) {
  const std::u32string p = Utf32(pronunciation);
  std::u32string out;
  std::size_t lastBreak = 0;
  for (std::size_t i = 0; i < p.size();) {
    const char32_t c = p[i];
    if (c == U'-' || c == kSecond) {
      out.push_back(U'.');
      lastBreak = out.size();
      ++i;
    } else if (c == kMain) {
      // lastBreak counts the characters up to and including the last ".", so as an index it points
      // at the start of the current syllable.
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(std::min(lastBreak, out.size())), U'\'');
      if (i + 1 < p.size()) {
        out.push_back(U'.');
        lastBreak = out.size();
      } else {
        lastBreak = out.size() + 1;
      }
      ++i;
    } else {
      auto [s, used] = Symbol(p, i, kScan);
      out += s;
      i += used;
    }
  }
  if (lastBreak == 0) out.insert(out.begin(), U'\'');
  return Utf8(out);
}

// Puts blanks between the phonemes and leaves the stress behind its syllable: "ab“d" becomes "a b
// 1 d". A syllable break is joined to the phoneme before it, as in "a b- d", while a word break
// gives a "-" with a blank before it too.
std::string PhoTagPhonemes(std::string_view pronunciation) {
  const std::u32string p = Utf32(pronunciation);
  std::u32string out;
  for (std::size_t i = 0; i < p.size();) {
    std::u32string s;
    std::size_t used = 1;
    const bool dash = p[i] == U'-';
    if (dash) s = U"-";
    else if (p[i] == kMain) s = U"1";
    else if (p[i] == kSecond) s = U"2";
    else std::tie(s, used) = Symbol(p, i, kPho);
    if (!out.empty() && !dash) out.push_back(U' ');
    out += s;
    i += used;
  }
  return Utf8(out);
}

// Puts S1 or S2 in place of the break before the stressed syllable. For "ab-cd“" out is "a b . k
// d" and lastBreak 5 when the mark is read; the "." and the blanks around it give way to " S1 ",
// which makes "a b S1 k d" plus a closing blank.
std::string BritishPhoTagPhonemes(std::string_view pronunciation) {
  const std::u32string p = Utf32(pronunciation);
  std::u32string out;
  std::size_t lastBreak = 0;
  auto add = [&](const std::u32string& s) {
    if (!out.empty()) out.push_back(U' ');
    out += s;
  };
  for (std::size_t i = 0; i < p.size();) {
    const char32_t c = p[i];
    if (c == U'-') {
      add(U".");
      lastBreak = out.size();
      ++i;
    } else if (c == kMain || c == kSecond) {
      const std::u32string mark = c == kMain ? U"S1 " : U"S2 ";
      if (lastBreak > 0 && lastBreak <= out.size()) {
        // The "." with the blank before it and the blanks after it.
        std::size_t from = lastBreak - 1, to = lastBreak;
        if (from > 0 && out[from - 1] == U' ') --from;
        while (to < out.size() && out[to] == U' ') ++to;
        out.replace(from, to - from, U" " + mark);
      } else {
        out.insert(0, mark);
      }
      if (i + 1 < p.size()) {
        add(U".");
        lastBreak = out.size();
      } else {
        out.push_back(U' ');
        lastBreak = out.size();
      }
      ++i;
    } else {
      auto [s, used] = Symbol(p, i, kBrit);
      if (!out.empty() && out.back() != U' ') out.push_back(U' ');
      out += s;
      i += used;
    }
  }
  if (lastBreak == 0) out.insert(0, U"S1 ");
  return Utf8(out);
}

// The digit of a syllable comes from the mark that ends it (0 for a plain break) and is inserted
// at lastBreak, where the syllable starts: "ab-cd“" becomes "0ab.1cd".
std::string ViaVoicePhonemes(std::string_view pronunciation) {
  const std::u32string p = Utf32(pronunciation);
  std::u32string out;
  std::size_t lastBreak = 0;
  for (std::size_t i = 0; i < p.size();) {
    const char32_t c = p[i];
    if (IsMark(c)) {
      const char32_t digit = c == U'-' ? U'0' : c == kMain ? U'1' : U'2';
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(std::min(lastBreak, out.size())), digit);
      if (i + 1 < p.size()) {
        out.push_back(U'.');
        lastBreak = out.size();
      } else {
        lastBreak = out.size() + 1;
      }
      ++i;
    } else {
      auto [s, used] = Symbol(p, i, kVia);
      out += s;
      i += used;
    }
  }
  if (lastBreak < p.size() && lastBreak < out.size()) {
    if (lastBreak == 0) out.insert(out.begin(), U'1');
    else out.insert(out.begin() + static_cast<std::ptrdiff_t>(lastBreak), U'0');
  }
  return Utf8(out);
}

// In the notation of FlexTalkPhonemes "-", a quote and "." each open a syllable. Past position 0
// they close the phoneme group, add the bookmark and pause and open the next group. The stress
// signs are kept for the syllable they open, and only the "-" is dropped.
std::string FlexTalkMarkup(std::string_view phonemes) {
  const std::u32string p = Utf32(phonemes);
  std::u32string out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char32_t c = p[i];
    if ((c == U'-' || c == Q || c == U'.') && i > 0) out += U" \\) \\mrk=2\\ \\Pau=350\\ \\!br \\( ";
    if (c != U'-') out.push_back(c);
  }
  return Utf8(out);
}

// The caller puts kEsc around the whole text, and it stands on both sides of each bookmark here,
// so the bookmarks fall between the phoneme passages. A word break, which ScansoftPhonemes copies
// as a blank, counts as a syllable break.
std::string ScansoftMarkup(std::string_view phonemes) {
  std::u32string out;
  for (char32_t c : Utf32(phonemes)) {
    if (c == U' ' || c == U'.') out += kEsc + U" \\mrk=2\\ " + kEsc + std::u32string(15, U'#');
    else out.push_back(c);
  }
  return Utf8(out);
}

namespace {

// Opens the first block and closes the last. kPhonemeSeparator closes one block and opens the
// next, so the quotes of a body built with it stay paired.
std::string PhonemeBlocks(const std::u32string& body) {
  return "\\mrk=2\\ \\Pho=\"" + Utf8(body) + "\"\\";
}

const std::u32string kPhonemeSeparator = U"\"\\ \\mrk=2\\ \\Pau=350\\ \\Pho=\"";

}  // namespace

// The stress digit stays in the block of the syllable before it: "a b 1 d" gives the blocks "a b
// 1" and "d".
std::string PhoTagMarkup(std::string_view phonemes) {
  const std::u32string p = Utf32(phonemes);
  std::u32string body;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char32_t c = p[i];
    if (c == U'-') {
      // A word break arrives as "b - d", and its leading blank must not end up in the block.
      TrimRight(body);
      body += kPhonemeSeparator;
      ++i;  // the blank after it
    } else if (c == U'1' || c == U'2') {
      body.push_back(c);
      TrimRight(body);
      body += kPhonemeSeparator;
      ++i;
    } else {
      body.push_back(c);
    }
  }
  return PhonemeBlocks(body);
}

// S1 and S2 open a syllable, so the split comes before them: "a b S1 k d" gives the blocks "a b"
// and "S1 k d".
std::string BritishPhoTagMarkup(std::string_view phonemes) {
  const std::u32string p = Utf32(phonemes);
  std::u32string body;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char32_t c = p[i];
    if (c == U'.') {
      TrimRight(body);
      body += kPhonemeSeparator;
      ++i;
    } else if ((c == U'1' || c == U'2') && i >= 2) {
      // The S was copied before its digit was seen, so it is taken back and written again behind
      // the separator. A stress that starts the text has its digit at index 1 and stays in the
      // first block.
      if (!body.empty()) body.pop_back();  // the "S"
      TrimRight(body);
      body += kPhonemeSeparator + U"S";
      body.push_back(c);
    } else {
      body.push_back(c);
    }
  }
  return PhonemeBlocks(body);
}

// The whole syllable is compared, stress digit included, so "0dn" changes while "1dn" does not.
std::string ViaVoiceSyllable(std::string_view syllable) {
  if (syllable == "n") return "N";
  if (syllable == "l") return "xl";
  if (syllable == "0dn") return "0dN";
  if (syllable == "dn") return "dN";
  return std::string(syllable);
}

// Bytes are enough here, since neither separator can occur inside a longer UTF-8 character.
// "0ab.1cd" is cut into "0ab" and "1cd", each in an xSPR tag of its own.
std::string ViaVoiceMarkup(std::string_view phonemes) {
  std::string out = "\\mrk=2\\\\xSPR=`[";
  std::string syllable;
  for (std::size_t i = 0; i < phonemes.size(); ++i) {
    const char c = phonemes[i];
    if ((c == ' ' || c == '.') && i >= 1) {
      out += ViaVoiceSyllable(syllable) + "]\\\\mrk=2\\\\Pau=350\\\\xSPR=`[";
      syllable.clear();
    } else {
      syllable += c;
    }
  }
  return out + ViaVoiceSyllable(syllable) + "]\\";
}

std::string EspeakMnemonics(std::string_view ipa) {
  const std::u32string s = Utf32(ipa);
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    bool hit = false;
    for (const auto& [key, mnemonic] : EspeakTable()) {
      if (s.compare(i, key.size(), key) == 0) {
        out += mnemonic;
        i += key.size();
        hit = true;
        break;
      }
    }
    if (!hit) ++i;  // a symbol espeak-ng has no name for is left out
  }
  return out;
}

std::string EspeakMarkup(std::string_view pronunciation) {
  // Syllables with their stress: the mark that ends each.
  const std::u32string p = Utf32(pronunciation);
  // The first empty syllable keeps back() valid. A mark closes one syllable and opens another, so
  // a mark at the end leaves an empty one, which is skipped below.
  std::vector<std::pair<std::u32string, int>> syllables(1);
  for (char32_t c : p) {
    if (IsMark(c) || c == U' ') {
      syllables.back().second = c == kMain ? 1 : c == kSecond ? 2 : 0;
      syllables.emplace_back();
    } else {
      syllables.back().first.push_back(c);
    }
  }
  std::string out;
  for (const auto& [ipa, stress] : syllables) {
    std::string m = EspeakMnemonics(Utf8(ipa));
    if (m.empty()) continue;
    if (stress != 0) {
      // espeak-ng puts the stress in front of the syllable's vowel.
      std::size_t at = 0;
      while (at < m.size() && !IsEspeakVowel(m.substr(at, 1))) ++at;
      // A syllable without a vowel, such as n̩ ("n-"), takes the stress at its start.
      m.insert(at < m.size() ? at : 0, stress == 1 ? "'" : ",");
    }
    // Each piece stops at its closing quote; the backslash that ends its tag comes with the next
    // piece or from the return.
    out += out.empty() ? "\\mrk=2\\ \\Pho=\"" : "\\ \\mrk=2\\ \\Pau=350\\ \\Pho=\"";
    out += m + "\"";
  }
  return out.empty() ? out : out + "\\";
}

std::string SyllableSpeechText(std::string_view pronunciation, SyllableEngineFamily family) {
  // The notation never holds a quote or a backslash; one in a dictionary's
  // text could end a phoneme block or open a tag of its own.
  std::string p;
  // This must run before the translation, because FlexTalkPhonemes adds quotes of its own as
  // stress signs.
  for (char c : pronunciation)
    if (c != '"' && c != '\\') p += c;
  const std::string esc = Utf8(kEsc);
  switch (family) {
    case SyllableEngineFamily::kFlexTalk:
      // FlexTalk and ScanSoft get a first bookmark numbered 1 here, and their mark-ups number the
      // later ones 2. The other families' mark-ups write a 2 before the first syllable as well.
      return "\\!r1.5 \\mrk=1\\ \\( " + FlexTalkMarkup(FlexTalkPhonemes(p)) + " \\). \\mrk=3\\";
    case SyllableEngineFamily::kScanSoft:
      return "\\Mrk=1\\ " + esc + ScansoftMarkup(ScansoftPhonemes(p)) + esc;
    case SyllableEngineFamily::kViaVoice: return ViaVoiceMarkup(ViaVoicePhonemes(p));
    case SyllableEngineFamily::kBritishPhoTag: return BritishPhoTagMarkup(BritishPhoTagPhonemes(p));
    case SyllableEngineFamily::kPhoTag: return PhoTagMarkup(PhoTagPhonemes(p));
    case SyllableEngineFamily::kEspeak: return EspeakMarkup(p);
    case SyllableEngineFamily::kNone: break;
  }
  return {};
}

}  // namespace LexicalModule
