// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/wordnet.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <unordered_map>
#include <utility>

#include "outside/lexical/wildcard.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace zt::lexical {
namespace {

// Reads a WordNet folder and answers questions about lemmas, base forms and senses. Open loads
// each index file into memory, sorts its lines by key, and notes loose spellings and irregular
// forms; the data files stay open and are read one record at a time. A word becomes a key through
// WordNetKey, Line finds its index line, SenseOffsets takes the offsets from it, and ReadData and
// ParseSynset turn each offset into a synset. Damaged lines and records are skipped, so they give
// fewer results rather than an error.
constexpr std::array<const char*, kPartsOfSpeech> kFileNames = {"noun", "verb", "adj", "adv"};
// Both tables are indexed by the value of PartOfSpeech, so their order must follow the enum.
constexpr std::array<const char*, kPartsOfSpeech> kPosNames = {"noun", "verb", "adjective", "adverb"};
// A sense record longer than this is taken for damage.
constexpr std::size_t kMaxLine = 64 * 1024;

// If a word ends in suffix, that suffix is replaced by ending. The result is only a guess until it
// is found in the index.
struct Rule {
  std::string_view suffix, ending;
};
// WordNet's detachment rules (morph.c), in its order.
constexpr Rule kNounRules[] = {{"s", ""},    {"ses", "s"},  {"xes", "x"}, {"zes", "z"},
                               {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
// Both "e" and "" are tried because the spelling doesn't tell which is right: "baking" needs
// "bake", "walking" needs "walk".
constexpr Rule kVerbRules[] = {{"s", ""},  {"ies", "y"}, {"es", "e"},  {"es", ""},
                               {"ed", "e"}, {"ed", ""},   {"ing", "e"}, {"ing", ""}};
constexpr Rule kAdjRules[] = {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};

// The views point into line, so the text behind it must outlive them. Runs of blanks give no empty
// tokens.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
    if (pos > start) out.push_back(line.substr(start, pos - start));
  }
  return out;
}

// The whole text must be a number that fits 32 bits. On false the value may still have changed:
// "12x" leaves 12 in it.
bool Number(std::string_view text, uint32_t& value, int base = 10) {
  if (text.empty()) return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return ec == std::errc() && p == text.data() + text.size();
}

// "galore(ip)" -> "galore"; "fast_food" -> "fast food".
std::string ShownWord(std::string_view word) {
  std::string w(word);
  if (!w.empty() && w.back() == ')') {
    const std::size_t open = w.rfind('(');
    // A bracket at the very start is kept, since cutting there would leave an empty word.
    if (open != std::string::npos && open > 0) w.resize(open);
  }
  std::replace(w.begin(), w.end(), '_', ' ');
  return w;
}

void SplitGloss(std::string_view gloss, Synset& s) {
  std::string g = zt::text::Trim(std::string(gloss));
  const std::size_t quote = g.find('"');
  std::string head = quote == std::string::npos ? g : g.substr(0, quote);
  head = zt::text::Trim(head);
  // Quotes count as examples only after a definition that ends in ";". In: a small horse; "he rode
  // a pony" the definition is "a small horse" and the quoted text an example. Any other quotes
  // belong to the definition, which then keeps the whole gloss.
  if (quote != std::string::npos && !head.empty() && head.back() == ';') {
    head.pop_back();
    std::size_t pos = quote;
    while (pos < g.size()) {
      const std::size_t open = g.find('"', pos);
      if (open == std::string::npos) break;
      const std::size_t close = g.find('"', open + 1);
      // An unclosed quote ends the search; the examples found before it stay.
      if (close == std::string::npos) break;
      s.examples.push_back(g.substr(open + 1, close - open - 1));
      pos = close + 1;
    }
    s.definition = zt::text::Trim(head);
  } else {
    s.definition = quote == std::string::npos ? g : zt::text::Trim(g);
  }
}

// The synset offsets of an index line.
std::vector<uint32_t> SenseOffsets(std::string_view line) {
  const auto t = Tokens(line);
  uint32_t synsets = 0, pointers = 0;
  if (t.size() < 4 || !Number(t[2], synsets) || !Number(t[3], pointers)) return {};
  // Four fields come before the pointer symbols and two counts after them. For "cat n 9 1 @ 9 0
  // 00000000 00000052 99999999" first is 4 + 1 + 2 = 7, and the claimed nine offsets are cut to
  // the three present. With a pointer count beyond the line, first passes end and nothing is
  // returned.
  const std::size_t first = 4 + pointers + 2;
  // A count beyond the line takes what the line holds.
  const std::size_t end = std::min<std::size_t>(first + synsets, t.size());
  std::vector<uint32_t> offsets;
  for (std::size_t i = first; i < end; ++i) {
    uint32_t offset = 0;
    if (Number(t[i], offset)) offsets.push_back(offset);
  }
  return offsets;
}

}  // namespace

const char* PartOfSpeechName(PartOfSpeech pos) { return kPosNames[static_cast<int>(pos)]; }

// Index keys are lower-case with underscores, so "Fast Food" must become "fast_food" before a
// lookup. ShownWord turns the underscores back.
std::string WordNetKey(std::string_view word) {
  std::string key = zt::text::LCase(zt::text::Trim(std::string(word)));
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

struct WordNetDatabase::Impl {
  struct Index {
    // Owns the bytes that lines and byLooseKey point into, so it must not change once they are
    // filled.
    std::string text;
    std::vector<std::pair<std::string_view, std::string_view>> lines;  // key, whole line
    // Irregular forms from the .exc file, each with its base forms in file order.
    std::unordered_map<std::string, std::vector<std::string>> exceptions;
    // The keys whose loose key is not themselves ("world-wide" under "worldwide").
    std::unordered_map<std::string, std::vector<std::string_view>> byLooseKey;
    int dataFd = -1;
  };
  std::array<Index, kPartsOfSpeech> index;
  std::string problem;
  bool open = false;
  mutable std::vector<std::string> lemmas;
  // Set by the const method Lemmas without a lock, so first calls must not overlap.
  mutable bool lemmasBuilt = false;

  ~Impl() {
    for (auto& i : index)
      if (i.dataFd >= 0) ::close(i.dataFd);
  }

  std::string_view Line(std::string_view key, PartOfSpeech pos) const {
    const auto& lines = index[static_cast<int>(pos)].lines;
    // The binary search relies on Open having left the lines in key order.
    auto it = std::lower_bound(lines.begin(), lines.end(), key,
                               [](const auto& entry, std::string_view k) { return entry.first < k; });
    if (it == lines.end() || it->first != key) return {};
    return it->second;
  }

  std::string ReadData(uint32_t offset, PartOfSpeech pos) const {
    const int fd = index[static_cast<int>(pos)].dataFd;
    if (fd < 0) return {};
    std::string line;
    char buffer[4096];
    off_t at = offset;
    while (line.size() < kMaxLine) {
      // pread takes its own offset, so reads share no file position.
      const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
      if (got <= 0) break;
      std::string_view chunk(buffer, static_cast<std::size_t>(got));
      const std::size_t nl = chunk.find('\n');
      line.append(chunk.substr(0, nl));
      if (nl != std::string_view::npos) return line;
      at += got;
    }
    // A last record without a newline is still returned; one that reaches the limit is dropped
    // whole.
    return line.size() < kMaxLine ? line : std::string();
  }

  bool ParseSynset(std::string_view line, uint32_t offset, PartOfSpeech pos, Synset& s) const {
    const std::size_t bar = line.find(" | ");
    const auto t = Tokens(line.substr(0, bar == std::string_view::npos ? line.size() : bar));
    uint32_t value = 0, words = 0, pointers = 0;
    // A record begins with its own offset, so an offset into the middle of a record is rejected
    // here. The word count is hexadecimal: "0a" means ten words.
    if (t.size() < 4 || !Number(t[0], value) || value != offset || !Number(t[3], words, 16)) return false;
    std::size_t at = 4;
    // Each word takes two fields and each pointer four; both counts are checked against the line
    // before the loops index into it.
    if (at + 2 * static_cast<std::size_t>(words) > t.size()) return false;
    s.offset = offset;
    s.pos = pos;
    for (uint32_t i = 0; i < words; ++i, at += 2) s.words.push_back(ShownWord(t[at]));
    if (at >= t.size() || !Number(t[at], pointers)) return false;
    ++at;
    if (at + 4 * static_cast<std::size_t>(pointers) > t.size()) return false;
    for (uint32_t i = 0; i < pointers; ++i, at += 4) {
      uint32_t target = 0;
      // Only pointers marked "&" (similar to) are kept, as offsets that SynsetsAt can resolve.
      if (t[at] == "&" && Number(t[at + 1], target)) s.similar.push_back(target);
    }
    if (bar != std::string_view::npos) SplitGloss(line.substr(bar + 3), s);
    return true;
  }
};

WordNetDatabase::WordNetDatabase() : d_(std::make_unique<Impl>()) {}
WordNetDatabase::~WordNetDatabase() = default;
// Moving hands over the Impl pointer, so the views into its text stay valid. A moved-from object
// has no Impl and may only be destroyed, assigned to or opened again.
WordNetDatabase::WordNetDatabase(WordNetDatabase&&) noexcept = default;
WordNetDatabase& WordNetDatabase::operator=(WordNetDatabase&&) noexcept = default;

bool WordNetDatabase::Open(const std::string& folder) {
  // A fresh Impl closes the old data files and clears the old problem and lemma list, so
  // references from Problem() and Lemmas() end here.
  d_ = std::make_unique<Impl>();
  int found = 0;
  for (int p = 0; p < kPartsOfSpeech; ++p) {
    auto& ix = d_->index[p];
    auto text = zt::files::ReadFile(folder + "/index." + kFileNames[p], nullptr, 64u << 20);
    if (!text) continue;
    ix.text = std::move(*text);
    std::string_view all(ix.text);
    std::size_t pos = 0;
    while (pos < all.size()) {
      std::size_t end = all.find('\n', pos);
      if (end == std::string_view::npos) end = all.size();
      std::string_view line = all.substr(pos, end - pos);
      pos = end + 1;
      if (line.empty() || line[0] == ' ') continue;  // the licence lines
      const std::size_t blank = line.find(' ');
      if (blank == std::string_view::npos || blank == 0) continue;
      ix.lines.emplace_back(line.substr(0, blank), line);
    }
    // The order must be that of string_view comparison, which Line searches by; a file already in
    // that order costs only the check.
    if (!std::is_sorted(ix.lines.begin(), ix.lines.end()))
      std::sort(ix.lines.begin(), ix.lines.end());
    for (const auto& [key, line] : ix.lines) {
      if (!MayLoosen(key)) continue;
      std::string loose = LooseHeadwordKey(key);
      // Only spellings that differ from their loose key are listed. BaseForms looks up the loose
      // key itself separately.
      if (!loose.empty() && loose != key) ix.byLooseKey[std::move(loose)].push_back(key);
    }
    ix.dataFd = zt::files::OpenRegular(folder + "/data." + kFileNames[p]);
    if (auto exc = zt::files::ReadFile(folder + "/" + kFileNames[p] + ".exc", nullptr, 16u << 20)) {
      for (const std::string& line : zt::text::Split(*exc, "\n")) {
        const auto t = Tokens(line);
        if (t.size() < 2) continue;
        auto& bases = ix.exceptions[std::string(t[0])];
        for (std::size_t i = 1; i < t.size(); ++i) bases.emplace_back(t[i]);
      }
    }
    // A part of speech counts only with both index lines and a data file. One is enough to open;
    // the others simply find nothing.
    if (!ix.lines.empty() && ix.dataFd >= 0) ++found;
  }
  if (found == 0) {
    d_->problem = "no WordNet database in \"" + folder + "\"";
    return false;
  }
  d_->open = true;
  return true;
}

bool WordNetDatabase::IsOpen() const { return d_->open; }
const std::string& WordNetDatabase::Problem() const { return d_->problem; }

bool WordNetDatabase::HasLemma(std::string_view word, PartOfSpeech pos) const {
  return !d_->Line(WordNetKey(word), pos).empty();
}

bool WordNetDatabase::HasAnyLemma(std::string_view word) const {
  for (int p = 0; p < kPartsOfSpeech; ++p)
    if (HasLemma(word, static_cast<PartOfSpeech>(p))) return true;
  return false;
}

// Every candidate is checked against the index, and exact matches come before loose ones. For
// "cafés" the candidates are "cafés" and, by the "s" rule, "café"; if neither is a lemma, the
// loose key "cafe" is tried.
std::vector<std::string> WordNetDatabase::BaseForms(std::string_view word, PartOfSpeech pos) const {
  std::vector<std::string> out;
  const std::string key = WordNetKey(word);
  if (key.empty()) return out;
  std::vector<uint32_t> senses;  // of the lemmas in out
  auto add = [&](const std::string& form, bool loose) {
    const std::string_view line = d_->Line(form, pos);
    if (line.empty()) return;
    std::string shown = ShownWord(form);
    // Several routes can lead to one lemma, as when a rule and the exception list agree; it is
    // listed once.
    if (std::find(out.begin(), out.end(), shown) != out.end()) return;
    const std::vector<uint32_t> offsets = SenseOffsets(line);
    // Another spelling of a lemma already found ("world-wide" beside
    // "worldwide") would only repeat its senses.
    if (loose && std::all_of(offsets.begin(), offsets.end(), [&](uint32_t o) {
          return std::find(senses.begin(), senses.end(), o) != senses.end();
        }))
      return;
    senses.insert(senses.end(), offsets.begin(), offsets.end());
    out.push_back(std::move(shown));
  };
  // The word itself, its exceptions and its detached forms as written;
  // then the lemmas that differ from them in hyphens, apostrophes, accents.
  std::vector<std::string> forms{key};
  const auto& ix = d_->index[static_cast<int>(pos)];
  if (auto it = ix.exceptions.find(key); it != ix.exceptions.end())
    forms.insert(forms.end(), it->second.begin(), it->second.end());
  std::span<const Rule> rules;
  if (pos == PartOfSpeech::kNoun) rules = kNounRules;
  if (pos == PartOfSpeech::kVerb) rules = kVerbRules;
  if (pos == PartOfSpeech::kAdjective) rules = kAdjRules;
  // Without this "glass" would also be tried as "glas".
  const bool nounEndsInSs = pos == PartOfSpeech::kNoun && key.size() > 2 &&
                            key.compare(key.size() - 2, 2, "ss") == 0;
  for (const Rule& r : rules) {
    // A word no longer than the suffix would leave no stem.
    if (nounEndsInSs || key.size() <= r.suffix.size()) continue;
    if (key.compare(key.size() - r.suffix.size(), r.suffix.size(), r.suffix) != 0) continue;
    forms.push_back(key.substr(0, key.size() - r.suffix.size()) + std::string(r.ending));
  }
  for (const std::string& form : forms) add(form, false);
  for (const std::string& form : forms) {
    const std::string loose = LooseHeadwordKey(form);
    if (loose.empty()) continue;
    if (loose != form) add(loose, true);
    // This finds the marked spellings: "coop" leads to "co-op", which the index lists under
    // another key.
    if (auto it = ix.byLooseKey.find(loose); it != ix.byLooseKey.end())
      for (std::string_view spelled : it->second) add(std::string(spelled), true);
  }
  return out;
}

bool WordNetDatabase::IsIrregularForm(std::string_view word, PartOfSpeech pos,
                                      std::string_view lemma) const {
  const auto& ix = d_->index[static_cast<int>(pos)];
  const auto it = ix.exceptions.find(WordNetKey(word));
  if (it == ix.exceptions.end()) return false;
  const std::string base = WordNetKey(lemma);
  return std::find(it->second.begin(), it->second.end(), base) != it->second.end();
}

std::vector<Synset> WordNetDatabase::Senses(std::string_view lemma, PartOfSpeech pos) const {
  const std::string_view line = d_->Line(WordNetKey(lemma), pos);
  if (line.empty()) return {};
  return SynsetsAt(SenseOffsets(line), pos);
}

std::vector<Synset> WordNetDatabase::SynsetsAt(const std::vector<uint32_t>& offsets,
                                               PartOfSpeech pos) const {
  std::vector<Synset> out;
  for (uint32_t offset : offsets) {
    Synset s;
    // An unreadable or rejected record is left out, so the result may be shorter than offsets and
    // positions need not correspond.
    if (d_->ParseSynset(d_->ReadData(offset, pos), offset, pos, s)) out.push_back(std::move(s));
  }
  return out;
}

const std::vector<std::string>& WordNetDatabase::Lemmas() const {
  if (!d_->lemmasBuilt) {
    d_->lemmasBuilt = true;
    std::vector<std::string_view> keys;
    for (const auto& ix : d_->index)
      for (const auto& [key, line] : ix.lines) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    // A lemma such as "run" occurs in several index files; unique removes only neighbours, hence
    // the sort before it.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    d_->lemmas.reserve(keys.size());
    for (std::string_view k : keys) d_->lemmas.push_back(ShownWord(k));
  }
  return d_->lemmas;
}

}  // namespace zt::lexical
