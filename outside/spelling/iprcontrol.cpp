// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/spelling/iprcontrol.h"

#include <hunspell/hunspell.hxx>
#include <iconv.h>  // dictionaries in 8-bit encodings

#include <algorithm>
#include <cstdint>
#include <cstdlib>  // strtod
#include <filesystem>
#include <fstream>
#include <map>
#include <new>  // std::bad_alloc from hunspell
#include <string_view>
#include <unordered_map>

#include "outside/spelling/suggestionrank.h"
#include "outside/spelling/userdictionary.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace IPRLib {

namespace {

bool IsWordChar(char32_t c) { return zt::text::IsLetter(c) || zt::text::IsDigit(c); }

// One converter direction; empty for UTF-8 dictionaries.
class Converter {
 public:
  Converter() = default;
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // False when the text cannot be written in the target encoding.
  bool Convert(const std::string& in, std::string& out) const {
    out.clear();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string buffer(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
    out.assign(buffer.data(), buffer.size() - dstLeft);
    return true;
  }

 private:
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

std::string AffixPath(const std::string& dicPath) {
  std::string base = dicPath;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".dic") == 0) base.resize(base.size() - 4);
  return base + ".aff";
}

// The word count a dictionary's first line announces is the size of the
// table hunspell makes before it reads a word: a count the file cannot
// hold (each word takes a line of its own) marks the file as damaged.
bool CountFitsTheFile(const std::string& dicPath) {
  std::ifstream in(dicPath, std::ios::binary);
  std::string first;
  std::getline(in, first);
  if (first.size() >= 3 && first.compare(0, 3, "\xEF\xBB\xBF") == 0) first.erase(0, 3);
  uint64_t count = 0;
  for (char c : first) {
    if (c < '0' || c > '9') break;
    count = count * 10 + static_cast<uint64_t>(c - '0');
    if (count > (1ull << 40)) break;
  }
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(dicPath, ec);
  return !ec && count <= size;
}

// The longest group of letters of a dotted abbreviation ("Ph.D.").
constexpr std::size_t kAbbreviationPart = 3;

// The longest list the engine offers.
constexpr std::size_t kMaxSuggestions = 15;
// The most sound-alike words added to hunspell's, and the most near words.
constexpr std::size_t kMaxSoundAlikes = 8;
constexpr std::size_t kMaxNearWords = 6;

// How a word is written in capitals, so that its suggestions can be
// written the same way ("Thay": "They", "THAY": "THEY").
enum class Capitals { kNone, kFirst, kAll };

Capitals CapitalsOf(std::string_view word) {
  int letters = 0, upper = 0;
  bool first = false;
  for (char32_t c : zt::text::Decode(word)) {
    if (!zt::text::IsLetter(c)) continue;
    if (zt::text::IsUpper(c)) {
      ++upper;
      if (letters == 0) first = true;
    }
    ++letters;
  }
  if (letters >= 2 && upper == letters) return Capitals::kAll;
  return first ? Capitals::kFirst : Capitals::kNone;
}

std::string InCapitals(const std::string& word, Capitals capitals) {
  if (capitals == Capitals::kNone) return word;
  std::u32string chars = zt::text::Decode(word);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (capitals == Capitals::kAll || i == 0) chars[i] = zt::text::ToUpper(chars[i]);
  }
  return zt::text::Encode(chars);
}

// How common words are.
class WordFrequencies {
 public:
  bool Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
      if (line.size() < 5 || line[0] != 'w' || line[1] != '\t') continue;
      const std::size_t tab = line.find('\t', 2);
      if (tab == std::string::npos || tab + 1 >= line.size()) continue;
      char* end = nullptr;
      const double weight = std::strtod(line.c_str() + 2, &end);
      if (end != line.c_str() + tab || !(weight > 0)) continue;
      std::string word = line.substr(tab + 1);
      if (weights_.emplace(word, weight).second) {
        soundAlikes_.Add(word, weight);
        nearWords_.Add(word, weight);
      }
    }
    return !weights_.empty();
  }
  const SoundAlikes& Sounds() const { return soundAlikes_; }
  const NearWords& Near() const { return nearWords_; }
  // A word the list lacks counts as rarer than any it holds; two words
  // count as the rarer of them.
  double Of(const std::string& words) const {
    double weight = 0;
    std::size_t from = 0;
    while (from <= words.size()) {
      const std::size_t blank = std::min(words.find(' ', from), words.size());
      const std::string one = words.substr(from, blank - from);
      auto it = weights_.find(one);
      // A word written with a capital at a sentence's start is the list's word.
      if (it == weights_.end()) it = weights_.find(zt::text::LCase(one));
      const double w = it == weights_.end() ? kUnknownWeight : it->second;
      weight = from == 0 ? w : std::min(weight, w);
      from = blank + 1;
    }
    return weight;
  }

 private:
  static constexpr double kUnknownWeight = 0.5;
  std::unordered_map<std::string, double> weights_;
  SoundAlikes soundAlikes_;
  NearWords nearWords_;
};

}  // namespace

// A loaded hunspell dictionary with the words of the user dictionary put
// into it.
struct Dictionary {
  std::unique_ptr<Hunspell> engine;
  bool english = false;
  bool utf8 = true;
  std::unique_ptr<Converter> toDict, fromDict;
  std::vector<std::string> added;  // user words given to the engine

  bool ToDict(const std::string& word, std::string& out) const {
    if (utf8) {
      out = word;
      return true;
    }
    return toDict->Convert(word, out);
  }
  std::string FromDict(const std::string& word) const {
    if (utf8) return zt::text::IsValidUtf8(word) ? word : std::string();
    std::string out;
    return fromDict->Convert(word, out) ? out : std::string();
  }
  void AddUserWord(const std::string& word) {
    std::string w;
    if (!ToDict(word, w)) return;
    engine->add(w);
    added.push_back(w);
  }
  // hunspell's suggestions and, for English, the listed words that sound
  // alike which hunspell accepts, in the ranking's order.
  std::vector<std::string> Suggest(const std::string& utf8Word, const WordFrequencies* weights) const {
    std::string w;
    if (!ToDict(utf8Word, w)) return {};
    std::vector<Candidate> candidates;
    int rank = 0;
    for (const std::string& s : engine->suggest(w)) {
      std::string u = FromDict(s);
      if (!u.empty()) candidates.push_back({std::move(u), rank++, -1, 0});
    }
    rank = 0;
    if (weights && english)
      for (std::string& s : weights->Sounds().Find(utf8Word, kMaxSoundAlikes)) {
        const int place = rank++;
        auto same = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const Candidate& c) { return c.word == s; });
        if (same != candidates.end()) {
          same->soundRank = place;
          continue;
        }
        std::string d;
        if (ToDict(s, d) && engine->spell(d)) candidates.push_back({std::move(s), -1, place, 0});
      }
    rank = 0;
    if (weights && english)
      for (std::string& s : weights->Near().Find(utf8Word, kMaxNearWords)) {
        const int place = rank++;
        auto same = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const Candidate& c) { return c.word == s; });
        if (same != candidates.end()) {
          same->nearRank = place;
          continue;
        }
        std::string d;
        if (ToDict(s, d) && engine->spell(d)) candidates.push_back({std::move(s), -1, -1, 0, place});
      }
    // Every candidate in the typed word's capitals: "Thay" is offered
    // "They", and hunspell's "They" and the list's "they" are one candidate.
    const Capitals capitals = CapitalsOf(utf8Word);
    if (capitals != Capitals::kNone) {
      std::vector<Candidate> merged;
      for (Candidate& c : candidates) {
        c.word = InCapitals(c.word, capitals);
        auto same = std::find_if(merged.begin(), merged.end(),
                                 [&](const Candidate& m) { return m.word == c.word; });
        if (same == merged.end()) {
          merged.push_back(std::move(c));
          continue;
        }
        auto better = [](int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); };
        same->hunspellRank = better(same->hunspellRank, c.hunspellRank);
        same->soundRank = better(same->soundRank, c.soundRank);
        same->nearRank = better(same->nearRank, c.nearRank);
      }
      candidates = std::move(merged);
    }
    if (weights)
      for (Candidate& c : candidates) c.frequency = weights->Of(c.word);
    std::vector<std::string> ranked = RankSuggestions(utf8Word, candidates, english);
    if (ranked.size() > kMaxSuggestions) ranked.resize(kMaxSuggestions);
    return ranked;
  }
  // A dotted abbreviation ("U.S.", "e.g.", "Ph.D."): short groups of
  // letters joined by single full stops, each group a word.  hunspell's
  // own tools take these as their parts.
  bool Abbreviation(const std::string& cleaned) const {
    std::string core = cleaned;
    if (!core.empty() && core.back() == '.') core.pop_back();
    const std::vector<std::string> parts = zt::text::Split(core, ".");
    if (parts.size() < 2) return false;
    for (const std::string& part : parts) {
      const std::u32string letters = zt::text::Decode(part);
      if (letters.empty() || letters.size() > kAbbreviationPart) return false;
      for (char32_t c : letters)
        if (!zt::text::IsLetter(c)) return false;
      std::string w;
      if (!ToDict(part, w) || !engine->spell(w)) return false;
    }
    return true;
  }
  void DropUserWords() {
    for (const std::string& w : added) engine->remove(w);
    added.clear();
  }
};

struct IPRControl::Impl {
  std::map<std::string, std::unique_ptr<Dictionary>> loaded;
  std::map<std::string, std::unique_ptr<WordFrequencies>> frequencyLists;  // nullptr: unreadable
  std::string frequencyPath;  // read at the first suggestions that need it
  Dictionary* open = nullptr;
  std::string lexiconPath;  // the path asked for (dialects are its siblings)
  int32_t language = 0;
  UserDictionary user;
  bool userOpen = false;
  std::string lastCleaned;
  int32_t lastResult = kCorrect;
  bool haveSuggestions = false;
  std::vector<std::string> suggestions;

  // Reading the list takes a quarter of a second: the first misspelling
  // waits for it, not the opening of the lexicon.
  const WordFrequencies* Frequencies() {
    if (frequencyPath.empty()) return nullptr;
    auto it = frequencyLists.find(frequencyPath);
    if (it == frequencyLists.end()) {
      auto list = std::make_unique<WordFrequencies>();
      if (!list->Load(frequencyPath)) list.reset();
      it = frequencyLists.emplace(frequencyPath, std::move(list)).first;
    }
    return it->second.get();
  }

  Dictionary& Load(const std::string& path) {
    auto it = loaded.find(path);
    if (it != loaded.end()) return *it->second;
    const std::string aff = AffixPath(path);
    if (!zt::files::IsRegularFile(path) || !zt::files::IsRegularFile(aff))
      zt::Raise(zt::errnum::kFileNotFound, "No spelling dictionary at " + path);
    const std::string damaged = "The spelling dictionary " + path + " could not be opened: it is damaged.";
    if (!CountFitsTheFile(path)) zt::Raise(zt::errnum::kFileNotFound, damaged);
    auto dict = std::make_unique<Dictionary>();
    try {
      dict->engine = std::make_unique<Hunspell>(aff.c_str(), path.c_str());
    } catch (const std::bad_alloc&) {
      zt::Raise(zt::errnum::kOutOfMemory, damaged);
    }
    const std::string encoding = dict->engine->get_dict_encoding();
    dict->utf8 = encoding.empty() || zt::text::EqualsNoCase(encoding, "UTF-8");
    if (!dict->utf8) {
      dict->toDict = std::make_unique<Converter>(encoding.c_str(), "UTF-8");
      dict->fromDict = std::make_unique<Converter>("UTF-8", encoding.c_str());
      if (!dict->toDict->Valid() || !dict->fromDict->Valid())
        zt::Raise(zt::errnum::kFileNotFound, "The dictionary " + path + " is in the unknown encoding " + encoding);
    }
    dict->english = std::filesystem::path(path).stem().string().rfind("en", 0) == 0;
    Dictionary& ref = *dict;
    loaded.emplace(path, std::move(dict));
    return ref;
  }

  void Use(Dictionary& dict) {
    if (open == &dict) return;
    if (open) open->DropUserWords();
    open = &dict;
    if (userOpen)
      for (const std::string& w : user.Words()) open->AddUserWord(w);
  }

  void RequireOpen() const {
    if (!open) zt::Raise(zt::errnum::kInvalidCall, "No lexicon is open");
  }
};

bool IsAddressOrTime(std::string_view text) {
  // Without the brackets, quotes and punctuation around it.
  auto outer = [](char c) { return std::string_view("<>()[]{}\"'`,;.!?").find(c) != std::string_view::npos; };
  std::size_t from = 0, to = text.size();
  while (from < to && outer(text[from])) ++from;
  while (to > from && (outer(text[to - 1]) || text[to - 1] == ':')) --to;
  const std::string_view t = text.substr(from, to - from);
  if (t.empty()) return false;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto isAlnum = [&](char c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); };
  // A web address, or a path of the file system.
  if (t.find("://") != std::string_view::npos) return true;
  if (t.size() > 4 && zt::text::EqualsNoCase(t.substr(0, 4), "www.") && isAlnum(t[4])) return true;
  if ((t[0] == '/' || t.rfind("~/", 0) == 0) && t.find('/', 1) != std::string_view::npos) return true;
  // A mail address: letters before the @, a dotted domain after it.
  const std::size_t at = t.find('@');
  if (at != std::string_view::npos && at > 0 && isAlnum(t[at - 1]) && at + 1 < t.size() &&
      t.find('.', at + 2) != std::string_view::npos && t.find('.', at + 2) + 1 < t.size())
    return true;
  // A time: hours, then minutes (and seconds) after colons ("9:05", "11:30:15").
  std::size_t i = 0, digits = 0, groups = 0;
  for (; i < t.size(); ++i) {
    if (isDigit(t[i])) {
      if (++digits > 2) return false;
    } else if (t[i] == ':' && digits > 0 && (groups == 0 || digits == 2)) {
      ++groups;
      digits = 0;
    } else {
      return false;
    }
  }
  return groups > 0 && digits == 2;
}

IPRControl::IPRControl() : d_(std::make_unique<Impl>()) {}
IPRControl::~IPRControl() = default;

void IPRControl::OpenLexicon(int32_t language, const std::string& lexiconPath) {
  Close();
  Dictionary& dict = d_->Load(lexiconPath);
  d_->Use(dict);
  d_->lexiconPath = lexiconPath;
  d_->language = language;
}

void IPRControl::Close() {
  if (d_->open) d_->open->DropUserWords();
  d_->open = nullptr;
  d_->frequencyPath.clear();
  d_->language = 0;
  d_->userOpen = false;
  d_->user = UserDictionary();
  d_->lastResult = kCorrect;
  d_->haveSuggestions = false;
  d_->suggestions.clear();
}

bool IPRControl::IsOpen() const { return d_->open != nullptr; }
int32_t IPRControl::Language() const { return d_->language; }

void IPRControl::CheckWord(const std::string& word) {
  d_->RequireOpen();
  d_->haveSuggestions = false;
  d_->suggestions.clear();
  if (IsAddressOrTime(word)) {
    d_->lastCleaned.clear();
    d_->lastResult = kCorrect;
    return;
  }
  const std::u32string chars = zt::text::Decode(word);
  std::size_t first = 0;
  while (first < chars.size() && !IsWordChar(chars[first])) ++first;
  std::size_t last = chars.size();
  while (last > first && !IsWordChar(chars[last - 1])) --last;
  if (first >= last) {
    d_->lastCleaned.clear();
    d_->lastResult = kCorrect;
    return;
  }
  std::u32string core = chars.substr(first, last - first);
  if (last < chars.size() && chars[last] == U'.') core += U'.';
  d_->lastCleaned = zt::text::Encode(core);
  std::string w;
  if (!d_->open->ToDict(d_->lastCleaned, w)) {
    d_->lastResult = kMisspelled;
    return;
  }
  bool correct = d_->open->engine->spell(w) || d_->open->Abbreviation(d_->lastCleaned);
  // Words joined by a slash ("and/or", "I/O") are checked each on its own,
  // as hunspell's own tokenizer cuts them.
  if (!correct && d_->lastCleaned.find('/') != std::string::npos) {
    correct = true;
    for (const std::string& part : zt::text::Split(d_->lastCleaned, "/")) {
      std::string p;
      if (!part.empty() && !(d_->open->ToDict(part, p) && (d_->open->engine->spell(p) || d_->open->Abbreviation(part))))
        correct = false;
    }
  }
  d_->lastResult = correct ? kCorrect : kMisspelled;
}

int32_t IPRControl::CheckResult() const { return d_->lastResult; }

std::vector<std::string> IPRControl::Suggestions() {
  d_->RequireOpen();
  if (!d_->haveSuggestions) {
    d_->haveSuggestions = true;
    d_->suggestions.clear();
    if (!d_->lastCleaned.empty() && d_->lastResult != kCorrect) {
      // A word checked with the full stop after it ("bisunes.") is offered
      // the word's own suggestions: the stop is the sentence's, and the
      // text keeps it when the word is replaced.
      std::string word = d_->lastCleaned;
      if (word.size() > 1 && word.back() == '.') word.pop_back();
      d_->suggestions = d_->open->Suggest(word, d_->Frequencies());
    }
  }
  return d_->suggestions;
}

bool IPRControl::OpenWordFrequencies(const std::string& path) {
  d_->RequireOpen();
  d_->frequencyPath = path;
  d_->haveSuggestions = false;
  return zt::files::IsRegularFile(path);
}

void IPRControl::OpenUserDictionary(const std::string& path) {
  d_->RequireOpen();
  d_->open->DropUserWords();
  d_->userOpen = false;
  if (!d_->user.Load(path)) {
    d_->userOpen = true;
    zt::Raise(zt::errnum::kPathFileAccess, "The user dictionary " + path + " could not be read");
  }
  d_->userOpen = true;
  for (const std::string& w : d_->user.Words()) d_->open->AddUserWord(w);
}

void IPRControl::AddWord(const std::string& word) {
  d_->RequireOpen();
  if (!UserDictionary::Acceptable(word))
    zt::Raise(zt::errnum::kInvalidCall, "\"" + word + "\" cannot go into the dictionary");
  if (!d_->user.Contains(word)) d_->open->AddUserWord(word);
  d_->user.Add(word);
}

void IPRControl::RemoveWord(const std::string& word) {
  d_->RequireOpen();
  std::string w;
  if (d_->open->ToDict(word, w)) {
    d_->open->engine->remove(w);
    std::erase(d_->open->added, w);
  }
  d_->user.Remove(word);
}

std::vector<std::string> IPRControl::UserWords() const { return d_->user.Words(); }

std::string IPRControl::DialectPath(const std::string& lexiconPath, int32_t dialect) {
  const std::size_t slash = lexiconPath.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : lexiconPath.substr(0, slash + 1);
  return folder + (dialect == kDialectBritish ? "en_GB.dic" : "en_US.dic");
}

int32_t IPRControl::SetDialect(int32_t dialect) {
  if (!d_->open || (d_->language & 0x3FF) != 9) return 0;
  if (dialect != kDialectAmerican && dialect != kDialectBritish) return 0;
  const std::string path = DialectPath(d_->lexiconPath, dialect);
  Dictionary* dict = nullptr;
  try {
    dict = &d_->Load(path);
  } catch (const zt::Error&) {
    return 0;  // that dialect's dictionary is not installed
  }
  d_->Use(*dict);
  d_->lastResult = kCorrect;
  d_->haveSuggestions = false;
  return 1;
}

}  // namespace IPRLib
