// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/spelling/orthane.h"

#include <algorithm>

namespace OrthaneLib {

// The number comes first and never contains the separator, so two different pairs of language and
// word cannot share a key.
std::string Orthane::KeyOf(const std::string& word, int32_t language) {
  return std::to_string(language) + '\x1F' + word;
}

int32_t Orthane::CountOf(const Entry& e) const {
  int32_t n = 0;
  // Weights are summed, not entries: occurrences of weight 1 and 2 count as 3.
  for (const Occurrence& o : e.occurrences) n += o.weight;
  return n;
}

void Orthane::AddMisspellingLang(const std::string& word, int32_t page, int32_t position,
                                 int16_t weight, int32_t language) {
  if (weight < 1) return;
  const std::string key = KeyOf(word, language);
  auto it = index_.find(key);
  if (it == index_.end()) {
    // The index holds positions in entries_, so entries are marked dead but never erased; erasing
    // one would shift those behind it.
    it = index_.emplace(key, entries_.size()).first;
    entries_.push_back({word, language, {}, false});
  }
  // A word forgotten and found again keeps its first place.
  Entry& e = entries_[it->second];
  e.live = true;
  e.occurrences.push_back({page, position, weight});
}

void Orthane::DeleteMisspellingLang(const std::string& word, int32_t language) {
  auto it = index_.find(KeyOf(word, language));
  if (it == index_.end()) return;
  entries_[it->second].live = false;
  entries_[it->second].occurrences.clear();
}

int32_t Orthane::Count() const {
  return static_cast<int32_t>(std::count_if(entries_.begin(), entries_.end(),
                                            [](const Entry& e) { return e.live; }));
}

std::optional<MisspellingItem> Orthane::ItemAt(std::size_t from) {
  // The member itself is the loop variable, so it stays on the item returned and NextItem goes on
  // from there.
  for (cursor_ = from; cursor_ < entries_.size(); ++cursor_) {
    const Entry& e = entries_[cursor_];
    if (!e.live) continue;
    return MisspellingItem{e.word, CountOf(e), e.language};
  }
  return std::nullopt;
}

std::optional<MisspellingItem> Orthane::FirstItem() { return ItemAt(0); }
// Call FirstItem before this: cursor_ starts at 0, so NextItem alone would skip the first entry.
std::optional<MisspellingItem> Orthane::NextItem() { return ItemAt(cursor_ + 1); }

// Call this before recording a page again, since AddMisspellingLang appends without looking for
// duplicates.
void Orthane::ForgetPage(int32_t page) {
  pageWords_.erase(page);
  for (Entry& e : entries_) {
    if (!e.live) continue;
    std::erase_if(e.occurrences, [page](const Occurrence& o) { return o.page == page; });
    if (e.occurrences.empty()) e.live = false;
  }
}

int32_t Orthane::MisspelledWords() const {
  int32_t n = 0;
  for (const Entry& e : entries_)
    if (e.live) n += CountOf(e);
  return n;
}

int32_t Orthane::WordsChecked() const {
  int32_t n = 0;
  for (const auto& [page, words] : pageWords_) n += words;
  return n;
}

// Assigns rather than adds: 200 words, then 180 for the same page, leave 180.
void Orthane::PageChecked(int32_t page, int32_t words) { pageWords_[page] = words; }

}  // namespace OrthaneLib
