// Zandrel Tessaly - GPL-3.0-or-later
// The word store: entries in a table with stable ids, an index of the ids
// sorted by key for prefix ranges, and the pairs as follower lists kept
// most frequent first.

#include <algorithm>
#include <limits>

#include "outside/prediction/foresel_p.h"

namespace FORESELLibCtl {

namespace {

// Adds without passing the largest int32_t, 2147483647. With a = 2147483646 and b = 5 the limit
// for a is 2147483642, so the cap is returned. Taking the smaller of b and cap keeps the
// subtraction from wrapping below zero.
uint32_t SaturatingAdd(uint32_t a, uint32_t b) {
  const uint32_t cap = std::numeric_limits<int32_t>::max();
  return a >= cap - std::min(b, cap) ? cap : a + b;
}

}  // namespace

// Ids start again from 0 afterwards, so an id kept from before must not be used any more.
void WordStore::Clear() {
  entries_.clear();
  freeIds_.clear();
  order_.clear();
  followers_.clear();
  leaders_.clear();
  words_ = pairs_ = 0;
}

// Replaces the whole store in one pass instead of inserting entry by entry. The pairs name their
// words by position in newEntries, so both numbers must be below its size.
void WordStore::Build(const std::vector<NewEntry>& newEntries, const std::vector<NewPair>& pairs) {
  Clear();
  struct Item {
    std::string key;
    std::string_view text;
    uint32_t frequency;
    uint32_t number;  // in the file
  };
  std::vector<Item> items;
  items.reserve(newEntries.size());
  for (std::size_t i = 0; i < newEntries.size(); ++i)
    items.push_back({KeyOf(newEntries[i].text), newEntries[i].text, newEntries[i].frequency,
                     static_cast<uint32_t>(i)});
  // A saved database lists its entries in key order, each once.
  auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };
  bool ordered = true;
  for (std::size_t i = 1; i < items.size() && ordered; ++i)
    ordered = items[i - 1].key < items[i].key;
  // The sort must be stable: among equal keys the first in the file stays in front and gives the
  // spelling.
  if (!ordered) std::stable_sort(items.begin(), items.end(), byKey);
  std::vector<uint32_t> idOf(items.size());
  entries_.reserve(items.size());
  for (const Item& it : items) {
    // Equal keys are now neighbours and become one entry. "Zoo" with 2 followed by "zoo" with 9
    // gives "Zoo" with 9, counted as one word.
    if (entries_.empty() || entries_.back().key != it.key)
      entries_.push_back(Entry{std::string(it.text), it.key, 0, true});
    Entry& e = entries_.back();
    if (it.frequency > e.frequency) {
      // Counts the entry once, when it first rises above 0. An entry given with 0 exists but is
      // not a word.
      if (e.frequency == 0) ++words_;
      e.frequency = it.frequency;
    }
    // Remembers which id each position in the file became, also for merged repeats, so that pairs
    // naming either spelling reach the same entry.
    idOf[it.number] = static_cast<uint32_t>(entries_.size() - 1);
  }
  order_.resize(entries_.size());
  // Ids equal positions in key order only right after this. Later additions get ids out of order,
  // and then order_ alone holds the sorting.
  for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  followers_.assign(entries_.size(), {});
  leaders_.assign(entries_.size(), {});
  std::vector<NewPair> links;
  links.reserve(pairs.size());
  for (const auto& p : pairs) links.push_back({idOf[p.first], idOf[p.second], p.frequency});
  // Brings repeats of a pair together with the highest frequency first, so the loop below can keep
  // the first and skip the others. The links 0 to 1 with 4 and with 6 leave one pair with 6.
  std::sort(links.begin(), links.end(), [](const NewPair& a, const NewPair& b) {
    return a.first != b.first     ? a.first < b.first
           : a.second != b.second ? a.second < b.second
                                  : a.frequency > b.frequency;
  });
  for (std::size_t i = 0; i < links.size();) {
    const uint32_t first = links[i].first;
    auto& list = followers_[first];
    for (; i < links.size() && links[i].first == first; ++i) {
      if (!list.empty() && list.back().id == links[i].second) continue;  // a repeat, lower
      list.push_back({links[i].second, links[i].frequency});
      // leaders_ is the reverse of followers_: for each word, the words it follows. The two must
      // change together, as Delete finds the pairs of a word through both.
      leaders_[links[i].second].push_back(first);
      ++pairs_;
    }
    // Ids follow key order: ties stay alphabetical.
    std::stable_sort(list.begin(), list.end(), [](const Follower& a, const Follower& b) {
      return a.frequency > b.frequency;
    });
  }
  // Entries only in pairs that were never given are dropped, at once.
  std::vector<uint32_t> kept;
  kept.reserve(order_.size());
  for (uint32_t id : order_) {
    Entry& e = entries_[id];
    // An entry stays if it has a frequency or stands on either side of a pair. DropIfUnused
    // applies the same rule later.
    if (e.frequency > 0 || !followers_[id].empty() || !leaders_[id].empty()) {
      kept.push_back(id);
    } else {
      e = Entry{};
      freeIds_.push_back(id);
    }
  }
  order_ = std::move(kept);
}

// Gives the alphabetical position of each id, so ids can be compared without comparing keys. Freed
// ids show 0 as well, and the table is out of date once an entry is added or dropped.
std::vector<uint32_t> WordStore::Ranks() const {
  std::vector<uint32_t> rank(entries_.size(), 0);
  for (uint32_t i = 0; i < order_.size(); ++i) rank[order_[i]] = i;
  return rank;
}

// Searches order_, since entries_ is not sorted. The wider return type holds every uint32_t id and
// still leaves room for -1.
int64_t WordStore::Find(std::string_view key) const {
  auto it = std::lower_bound(order_.begin(), order_.end(), key,
                             [&](uint32_t id, std::string_view k) { return entries_[id].key < k; });
  if (it == order_.end() || entries_[*it].key != key) return -1;
  return *it;
}

// A new entry starts with frequency 0 and is not yet counted as a word; raising it or pairing it
// is up to the caller. An entry already there keeps its spelling.
uint32_t WordStore::FindOrAdd(const std::string& text, const std::string& key) {
  auto it =
      std::lower_bound(order_.begin(), order_.end(), key,
                       [&](uint32_t id, const std::string& k) { return entries_[id].key < k; });
  if (it != order_.end() && entries_[*it].key == key) return *it;
  uint32_t id;
  // A freed id can be used again because it was freed only with both pair lists empty, so no pair
  // still points to it.
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  entries_[id] = Entry{text, key, 0, true};
  if (followers_.size() < entries_.size()) {
    followers_.resize(entries_.size());
    leaders_.resize(entries_.size());
  }
  // The position found at the top still holds, as only the other tables have changed since then.
  order_.insert(it, id);
  return id;
}

void WordStore::RaiseWord(uint32_t id, uint32_t by) {
  Entry& e = entries_[id];
  if (e.frequency == 0) ++words_;
  e.frequency = SaturatingAdd(e.frequency, by);
}

// A frequency of 0 returns at once, so an entry known only from pairs does not become a word here.
void WordStore::SetWordAtLeast(uint32_t id, uint32_t frequency) {
  Entry& e = entries_[id];
  if (e.frequency >= frequency) return;
  if (e.frequency == 0) ++words_;
  e.frequency = frequency;
}

// The pointer leads into the follower list and holds only until that list grows or is reordered.
WordStore::Follower* WordStore::FindFollower(uint32_t first, uint32_t second) {
  for (Follower& f : followers_[first]) {
    if (f.id == second) return &f;
  }
  return nullptr;
}

// Moves a follower whose frequency rose towards the front, past those it
// now outranks (ties in key order).
void WordStore::Reorder(std::vector<Follower>& list, std::size_t i) {
  while (i > 0) {
    const Follower& a = list[i];
    const Follower& b = list[i - 1];
    const bool before = a.frequency > b.frequency ||
                        (a.frequency == b.frequency && entries_[a.id].key < entries_[b.id].key);
    if (!before) break;
    std::swap(list[i], list[i - 1]);
    --i;
  }
}

void WordStore::RaisePair(uint32_t first, uint32_t second, uint32_t by) {
  if (Follower* f = FindFollower(first, second)) {
    f->frequency = SaturatingAdd(f->frequency, by);
    auto& list = followers_[first];
    // Turns the pointer into an index, because the swaps change what the pointer shows.
    Reorder(list, static_cast<std::size_t>(f - list.data()));
    return;
  }
  auto& list = followers_[first];
  // A new pair starts with at least 1, so a pair in the list never has the 0 that PairFrequency
  // gives for no pair.
  list.push_back({second, std::max<uint32_t>(by, 1)});
  leaders_[second].push_back(first);
  ++pairs_;
  Reorder(list, list.size() - 1);
}

// Raises by the difference, so RaisePair does the sorting and the bookkeeping: from 2 to at least
// 5 is a raise by 3. A pair that does not exist counts as 0, and asking for 0 creates none.
void WordStore::SetPairAtLeast(uint32_t first, uint32_t second, uint32_t frequency) {
  const uint32_t now = PairFrequency(first, second);
  if (now >= frequency) return;
  RaisePair(first, second, frequency - now);
}

uint32_t WordStore::PairFrequency(uint32_t first, uint32_t second) const {
  if (first >= followers_.size()) return 0;
  for (const Follower& f : followers_[first]) {
    if (f.id == second) return f.frequency;
  }
  return 0;
}

// Null stands both for an id out of range and for a word without followers, so a list that is
// returned has at least one element.
const std::vector<WordStore::Follower>* WordStore::FollowersOf(uint32_t id) const {
  return id < followers_.size() && !followers_[id].empty() ? &followers_[id] : nullptr;
}

// Returns positions in order_, not ids, with the end left out. For the keys apple, the, then, zoo
// and the prefix "the" it gives 1 and 3. An empty prefix covers everything, and no match gives two
// equal positions.
std::pair<std::size_t, std::size_t> WordStore::PrefixRange(std::string_view prefix) const {
  auto first =
      std::lower_bound(order_.begin(), order_.end(), prefix,
                       [&](uint32_t id, std::string_view k) { return entries_[id].key < k; });
  auto last = first;
  while (last != order_.end() &&
         std::string_view(entries_[*last].key).substr(0, prefix.size()) == prefix)
    ++last;
  return {static_cast<std::size_t>(first - order_.begin()),
          static_cast<std::size_t>(last - order_.begin())};
}

// Takes an entry out once it has neither frequency nor pairs. The alive test makes a second call
// for the same id harmless; an id listed twice in freeIds_ would later be given to two words.
void WordStore::DropIfUnused(uint32_t id) {
  Entry& e = entries_[id];
  if (!e.alive || e.frequency > 0 || !followers_[id].empty() || !leaders_[id].empty()) return;
  // The search compares keys, so the entry must leave order_ before its key is cleared.
  auto it = std::lower_bound(order_.begin(), order_.end(), e.key,
                             [&](uint32_t i, const std::string& k) { return entries_[i].key < k; });
  if (it != order_.end() && *it == id) order_.erase(it);
  e = Entry{};
  freeIds_.push_back(id);
}

// Removes a word with every pair it stands in and returns true if there was anything to remove. A
// word known only from pairs counts too.
bool WordStore::Delete(uint32_t id) {
  if (!Valid(id)) return false;
  Entry& e = entries_[id];
  bool deleted = false;
  if (e.frequency > 0) {
    e.frequency = 0;
    --words_;
    deleted = true;
  }
  std::vector<uint32_t> touched;
  // The list is moved out first, so the loop does not depend on followers_[id] while it changes
  // the other tables.
  std::vector<Follower> followers = std::move(followers_[id]);
  followers_[id].clear();
  for (const Follower& f : followers) {
    auto& leaders = leaders_[f.id];
    // Takes the word out of the reverse lists. If it follows itself, this also removes it from its
    // own leaders, so the second loop does not count that pair again.
    leaders.erase(std::remove(leaders.begin(), leaders.end(), id), leaders.end());
    touched.push_back(f.id);
    --pairs_;
    deleted = true;
  }
  std::vector<uint32_t> leaders = std::move(leaders_[id]);
  leaders_[id].clear();
  for (uint32_t leader : leaders) {
    auto& list = followers_[leader];
    // remove_if keeps the others in order, so the list stays sorted by frequency without a
    // Reorder.
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Follower& f) { return f.id == id; }),
        list.end());
    touched.push_back(leader);
    --pairs_;
    deleted = true;
  }
  DropIfUnused(id);
  // The neighbours come last, when all links are gone. After "of" is deleted, a "course" that was
  // only its follower has nothing left to hold it and is dropped too.
  for (uint32_t other : touched) DropIfUnused(other);
  return deleted;
}

}  // namespace FORESELLibCtl
