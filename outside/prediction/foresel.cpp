// Zandrel Tessaly - GPL-3.0-or-later
// The prediction engine's database: learning, predictions, files.

#include "outside/prediction/foresel.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "outside/prediction/foresel_p.h"

namespace FORESELLibCtl {

namespace {

// Implements the engine's word and pair database on top of WordStore, along with its predictions,
// its file format and the loading of the phonetic map. Learning checks each word, folds it to a
// key and works on the entry id the store gives back. Completions are gathered once into a heap
// and popped one per call, while followers and word listings are copied whole into cursors, so a
// First call must come before its Next. Frequency 0 marks an entry that stands only in pairs, and
// the listing, predicting, loading and saving code all rely on that.
constexpr std::string_view kDatabaseKind = "Zandrel Tessaly word prediction database";

// Raises anything below 1 to 1, so -5 becomes 1: a stored 0 would turn an added word into one that
// stands only in pairs.
uint32_t ClampFrequency(int32_t frequency) {
  return frequency < 1 ? 1u : static_cast<uint32_t>(frequency);
}

// The whole field must be digits: "12x" stops early and fails the pointer test, and a number too
// big for 32 bits sets an error. The upper bound keeps every loaded value within the int32_t that
// WordFrequency and PairFrequency return.
bool ParseFrequency(std::string_view text, uint32_t& value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && value > 0 &&
         value <= static_cast<uint32_t>(INT32_MAX);
}

// Unlike a frequency, 0 is allowed here, as it numbers the first entry. The caller checks the
// upper bound against the entries read so far.
bool ParseIndex(std::string_view text, uint32_t& value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Splits a line at tabs into at most n fields; false when it has another
// number of fields.
bool Fields(std::string_view line, std::string_view* out, std::size_t n) {
  // With n = 3, "w\t12\tthe" gives "w", "12" and "the". The fields are views into the line's
  // bytes, not copies.
  for (std::size_t i = 0; i < n; ++i) {
    const auto tab = line.find('\t');
    if (i + 1 == n) {
      if (tab != std::string_view::npos) return false;
      out[i] = line;
    } else {
      if (tab == std::string_view::npos) return false;
      out[i] = line.substr(0, tab);
      line.remove_prefix(tab + 1);
    }
  }
  return true;
}

}  // namespace

Predictor::Predictor() : d_(std::make_unique<Impl>()) {}
Predictor::~Predictor() = default;

const std::string& Predictor::LastProblem() const { return d_->problem; }

// --- learning ---------------------------------------------------------------

void Predictor::LearnWord(const std::string& word) {
  if (!ValidWord(word)) return;
  d_->store.RaiseWord(d_->store.FindOrAdd(word, KeyOf(word)), 1);
}

void Predictor::LearnPair(const std::string& first, const std::string& second) {
  // Both words are checked before either is added, so a bad second word leaves no stray entry for
  // the first.
  if (!ValidWord(first) || !ValidWord(second)) return;
  const uint32_t a = d_->store.FindOrAdd(first, KeyOf(first));
  const uint32_t b = d_->store.FindOrAdd(second, KeyOf(second));
  d_->store.RaisePair(a, b, 1);
}

void Predictor::AddWord(const std::string& word, int32_t frequency) {
  if (!ValidWord(word)) return;
  d_->store.SetWordAtLeast(d_->store.FindOrAdd(word, KeyOf(word)), ClampFrequency(frequency));
}

void Predictor::AddPair(const std::string& first, const std::string& second, int32_t frequency) {
  if (!ValidWord(first) || !ValidWord(second)) return;
  const uint32_t a = d_->store.FindOrAdd(first, KeyOf(first));
  const uint32_t b = d_->store.FindOrAdd(second, KeyOf(second));
  d_->store.SetPairAtLeast(a, b, ClampFrequency(frequency));
}

int32_t Predictor::WordFrequency(const std::string& word) const {
  // The id is 64 bits wide so that -1 can mean "none" beside the full uint32_t range. An entry
  // that stands only in pairs also answers 0.
  const int64_t id = d_->store.Find(KeyOf(word));
  return id < 0 ? 0 : static_cast<int32_t>(d_->store.At(static_cast<uint32_t>(id)).frequency);
}

int32_t Predictor::PairFrequency(const std::string& first, const std::string& second) const {
  const int64_t a = d_->store.Find(KeyOf(first));
  const int64_t b = d_->store.Find(KeyOf(second));
  if (a < 0 || b < 0) return 0;
  return static_cast<int32_t>(
      d_->store.PairFrequency(static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
}

void Predictor::Clear() {
  d_->store.Clear();
  // Candidates refer to store entries by id, so they must go together with the store's contents.
  d_->completions.clear();
  d_->followers.Reset({});
}

int32_t Predictor::DeleteWord(const std::string& word) {
  const int64_t id = d_->store.Find(KeyOf(word));
  if (id < 0) return 0;
  return d_->store.Delete(static_cast<uint32_t>(id)) ? 1 : 0;
}

int32_t Predictor::WordCount() const { return static_cast<int32_t>(d_->store.WordCount()); }
int32_t Predictor::PairCount() const { return static_cast<int32_t>(d_->store.PairCount()); }

// --- predictions ------------------------------------------------------------

const std::string& Predictor::Impl::KeyOfCandidate(const Candidate& c) const {
  // A list candidate carries its own key, since its id is just a filler 0; a database candidate's
  // key is looked up in the store.
  return c.fromList ? c.key : store.At(c.id).key;
}

// Completion order: true when a is offered before b.  The words of the spelling typed
// come before those of its sound-alike spellings: "sch" offers "school"
// before "she" and "sky".
bool Predictor::Impl::Before(const Candidate& a, const Candidate& b) const {
  // Where exactly one is a sound-alike, a goes first if that one is b, whatever the frequencies.
  if (a.soundAlike != b.soundAlike) return b.soundAlike;
  // List words carry frequency 0 and database candidates at least 1, so among words of the same
  // spelling group the database ones come first.
  if (a.frequency != b.frequency) return a.frequency > b.frequency;
  if (a.fromList != b.fromList) return !a.fromList;
  return KeyOfCandidate(a) < KeyOfCandidate(b);
}

// The folded typed spelling stays at the front of the result; callers compare with front() to tell
// typed matches from sound-alike ones.
std::vector<std::string> Predictor::Impl::PrefixesOf(const std::string& prefix) const {
  const std::string key = KeyOf(prefix);
  if (phonetic) return phonetic->Variants(key);
  return {key};
}

std::string Predictor::FirstCompletion(const std::string& prefix) {
  Impl& d = *d_;
  d.completions.clear();
  // An empty prefix would match every key. The old candidates are already cleared, so
  // NextCompletion has nothing to give after a refusal.
  if (prefix.empty() || prefix.size() > kMaxWordBytes) return {};
  const auto prefixes = d.PrefixesOf(prefix);
  const auto& order = d.store.Order();
  // Variants may overlap ("c" and "ca"): each entry is taken once.
  std::unordered_set<uint32_t> seen;
  // A single prefix range holds each id once, so the set is needed only when there are several
  // prefixes.
  const bool several = prefixes.size() > 1;
  for (const auto& p : prefixes) {
    const auto [first, last] = d.store.PrefixRange(p);
    for (std::size_t i = first; i < last; ++i) {
      const uint32_t id = order[i];
      const auto& e = d.store.At(id);
      if (e.frequency == 0) continue;
      // The first prefix to reach an entry decides its group. With prefixes "ca" and "c", "cake"
      // is taken under "ca" and counts as typed.
      if (several && !seen.insert(id).second) continue;
      d.completions.push_back({e.frequency, false, p != prefixes.front(), id, {}, {}});
    }
  }
  if (d.listsPredict) {
    std::unordered_set<std::string> listSeen;
    for (const auto& [name, list] : d.lists) {
      if (!list.predicts) continue;
      for (const auto& p : prefixes) {
        // The entries are sorted by key, so those beginning with p stand together from this point
        // and the loop can stop at the first mismatch.
        auto it =
            std::lower_bound(list.entries.begin(), list.entries.end(), p,
                             [](const ListEntry& e, const std::string& k) { return e.key < k; });
        for (; it != list.entries.end() && it->key.compare(0, p.size(), p) == 0; ++it) {
          const int64_t id = d.store.Find(it->key);
          // A database word was already gathered above; one that stands only in pairs was skipped
          // there and may still come from a list. If several lists hold a key, the first list in
          // name order supplies it.
          if (id >= 0 && d.store.At(static_cast<uint32_t>(id)).frequency > 0) continue;
          if (!listSeen.insert(it->key).second) continue;
          d.completions.push_back({0, true, p != prefixes.front(), 0, it->word, it->key});
        }
      }
    }
  }
  // The standard heap keeps its greatest element on top, so the arguments are swapped to put the
  // candidate offered first there. NextCompletion must use the same order.
  auto after = [&d](const Impl::Candidate& a, const Impl::Candidate& b) { return d.Before(b, a); };
  std::make_heap(d.completions.begin(), d.completions.end(), after);
  return NextCompletion();
}

std::string Predictor::NextCompletion() {
  Impl& d = *d_;
  auto after = [&d](const Impl::Candidate& a, const Impl::Candidate& b) { return d.Before(b, a); };
  while (!d.completions.empty()) {
    // Moves the top candidate to the back, where it can be taken off, and restores the heap among
    // the rest.
    std::pop_heap(d.completions.begin(), d.completions.end(), after);
    Impl::Candidate c = std::move(d.completions.back());
    d.completions.pop_back();
    if (c.fromList) return c.text;
    // An entry deleted since First is passed over.
    if (d.store.Valid(c.id) && d.store.At(c.id).frequency > 0) return d.store.At(c.id).text;
  }
  return {};
}

std::string Predictor::FirstFollower(const std::string& previous, const std::string& prefix) {
  Impl& d = *d_;
  std::vector<std::string> found;
  // An invalid or unknown previous word gives -1, and the cursor is then reset to nothing below.
  const int64_t id = ValidWord(previous) ? d.store.Find(KeyOf(previous)) : -1;
  const auto* list = id < 0 ? nullptr : d.store.FollowersOf(static_cast<uint32_t>(id));
  if (list && prefix.size() <= kMaxWordBytes) {
    // The empty text compares equal at the start of every key, so an empty prefix lets all
    // followers through without asking the phonetic map.
    const auto prefixes =
        prefix.empty() ? std::vector<std::string>{std::string()} : d.PrefixesOf(prefix);
    // The followers of the spelling typed first, then those of its
    // sound-alike spellings, each in the list's order.
    std::vector<std::string> soundAlike;
    for (const auto& f : *list) {
      const auto& key = d.store.At(f.id).key;
      for (const auto& p : prefixes) {
        if (key.compare(0, p.size(), p) == 0) {
          (&p == &prefixes.front() ? found : soundAlike).push_back(d.store.At(f.id).text);
          break;
        }
      }
    }
    found.insert(found.end(), std::make_move_iterator(soundAlike.begin()),
                 std::make_move_iterator(soundAlike.end()));
  }
  d.followers.Reset(std::move(found));
  return d.followers.Next();
}

std::string Predictor::NextFollower() { return d_->followers.Next(); }

std::string Predictor::FirstWord() {
  // The texts are copied in key order, so learning or deleting between NextWord calls does not
  // disturb the listing.
  std::vector<std::string> found;
  for (uint32_t id : d_->store.Order()) {
    if (d_->store.At(id).frequency > 0) found.push_back(d_->store.At(id).text);
  }
  d_->words.Reset(std::move(found));
  return d_->words.Next();
}

std::string Predictor::NextWord() { return d_->words.Next(); }

std::string Predictor::FirstPairWord() {
  std::vector<std::string> found;
  for (uint32_t id : d_->store.Order()) {
    if (d_->store.At(id).frequency == 0) found.push_back(d_->store.At(id).text);
  }
  d_->pairWords.Reset(std::move(found));
  return d_->pairWords.Next();
}

std::string Predictor::NextPairWord() { return d_->pairWords.Next(); }

// --- files ------------------------------------------------------------------

int32_t Predictor::LoadDatabase(const std::string& path) {
  Impl& d = *d_;
  // The lines, and the entry texts cut from them, are views into these bytes, which must therefore
  // live until Build has run.
  auto bytes = ReadEngineFile(path, d.problem);
  if (!bytes) return 0;
  auto lines = UnwrapChecked(kDatabaseKind, *bytes, d.problem);
  if (!lines) {
    d.problem = path + ": " + d.problem;
    return 0;
  }
  std::vector<WordStore::NewEntry> entries;
  std::vector<WordStore::NewPair> pairs;
  entries.reserve(lines->size());
  std::size_t number = 2;
  for (std::string_view line : *lines) {
    ++number;
    std::string_view f[4];
    uint32_t frequency = 0, first = 0, second = 0;
    bool ok = false;
    if (line.substr(0, 2) == "w\t" && Fields(line, f, 3)) {
      ok = ParseFrequency(f[1], frequency) && ValidWord(f[2]);
      if (ok) entries.push_back({f[2], frequency});
    } else if (line.substr(0, 2) == "o\t" && Fields(line, f, 2)) {
      ok = ValidWord(f[1]);
      // Entries of both kinds share one numbering, the one the pair lines refer to.
      if (ok) entries.push_back({f[1], 0});
    } else if (line.substr(0, 2) == "p\t" && Fields(line, f, 4)) {
      // Pairs name entries given before them.
      ok = ParseFrequency(f[1], frequency) && ParseIndex(f[2], first) && ParseIndex(f[3], second) &&
           first < entries.size() && second < entries.size();
      if (ok) pairs.push_back({first, second, frequency});
    }
    if (!ok) {
      d.problem = path + ": damaged (line " + std::to_string(number) + ")";
      return 0;
    }
  }
  // Every refusal returns before this point, so a damaged file leaves the current store and
  // cursors untouched.
  WordStore store;
  store.Build(entries, pairs);
  d.store = std::move(store);
  d.completions.clear();
  d.followers.Reset({});
  d.problem.clear();
  return 1;
}

int32_t Predictor::SaveDatabase(const std::string& path) {
  Impl& d = *d_;
  const auto& order = d.store.Order();
  // Pairs are written by place in key order, the order in which the entries are written, not by
  // store id. With ids 5 and 2 in that order, the pair 5 to 2 at frequency 3 becomes "p\t3\t0\t1".
  const auto rank = d.store.Ranks();
  std::vector<std::string> lines;
  lines.reserve(order.size() + d.store.PairCount());
  for (uint32_t id : order) {
    const auto& e = d.store.At(id);
    // The text needs no escaping: ValidWord refuses control characters, so a word holds no tab or
    // line feed.
    lines.push_back(e.frequency > 0 ? "w\t" + std::to_string(e.frequency) + "\t" + e.text
                                    : "o\t" + e.text);
  }
  for (uint32_t id : order) {
    const auto* followers = d.store.FollowersOf(id);
    if (!followers) continue;
    const std::string first = "\t" + std::to_string(rank[id]) + "\t";
    for (const auto& f : *followers)
      lines.push_back("p\t" + std::to_string(f.frequency) + first + std::to_string(rank[f.id]));
  }
  if (!WriteEngineFile(path, WrapChecked(kDatabaseKind, lines), d.problem)) return 0;
  d.problem.clear();
  return 1;
}

// --- the phonetic map ---------------------------------------------------------

void Predictor::LoadPhoneticMap(const std::string& path) {
  Impl& d = *d_;
  auto bytes = ReadEngineFile(path, d.problem);
  if (!bytes) return;
  // Parsed apart and moved in after success, so a refused map leaves the one in use. There is no
  // return value; callers learn of a failure through LastProblem.
  PhoneticMap map;
  if (!map.Parse(*bytes, d.problem)) {
    d.problem = path + ": " + d.problem;
    return;
  }
  d.phonetic = std::move(map);
  d.problem.clear();
}

// From the next First call on, a prefix matches by its own folded spelling alone; completions
// already gathered stay as they are.
void Predictor::DropPhoneticMap() { d_->phonetic.reset(); }
bool Predictor::PhoneticMapLoaded() const { return d_->phonetic.has_value(); }

}  // namespace FORESELLibCtl
