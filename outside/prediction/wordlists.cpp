// Zandrel Tessaly - GPL-3.0-or-later
// Word lists: named lists of words, each with a help text (definition) and
// related words, kept in memory sorted without regard to case and in
// checked files of one entry a line: word, definition, related words,
// separated by tabs (the definition escaped).

#include <algorithm>

#include "outside/prediction/foresel.h"
#include "outside/prediction/foresel_p.h"
#include "platform/core/text.h"

namespace FORESELLibCtl {

namespace {

// Names the kind of file. SaveList writes it and LoadList asks for the same text, so a checked
// file of another kind is refused.
constexpr std::string_view kListKind = "Zandrel Tessaly word list";
// A help text may be long, but not without bound.
constexpr std::size_t kMaxDefinitionBytes = 64 * 1024;
// LoadList refuses a line with more related words than this, while RelatedOf keeps the first 200
// and drops the rest.
constexpr std::size_t kMaxRelated = 200;

bool ValidName(const std::string& name) { return ValidWord(name); }

// Takes one word a line and leaves out those that ValidWord refuses, so a blank line costs nothing
// and does not fail the whole entry.
std::vector<std::string> RelatedOf(const std::string& text) {
  std::vector<std::string> out;
  for (std::string word : zt::text::Split(text, "\n")) {
    // Text with CR LF line ends leaves a CR on each piece, which would otherwise become part of
    // the word.
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (ValidWord(word) && out.size() < kMaxRelated) out.push_back(word);
  }
  return out;
}

// Keeps the entries sorted by key with each key once, which the binary search in WordList::Find
// needs. An entry with a known key is replaced whole: "ATOM" over "atom" changes spelling,
// definition and related words.
void Insert(WordList& list, ListEntry entry) {
  auto it = std::lower_bound(list.entries.begin(), list.entries.end(), entry.key,
                             [](const ListEntry& e, const std::string& k) { return e.key < k; });
  if (it != list.entries.end() && it->key == entry.key)
    *it = std::move(entry);
  else
    list.entries.insert(it, std::move(entry));
}

}  // namespace

// Expects a key made by KeyOf, not a word as typed. The pointer leads into the entries and holds
// only until they change.
const ListEntry* WordList::Find(std::string_view key) const {
  auto it = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const ListEntry& e, std::string_view k) { return e.key < k; });
  return it != entries.end() && it->key == key ? &*it : nullptr;
}

// Builds the list aside and puts it in place only once every line has passed, so a damaged file
// leaves a list already loaded under this name as it was.
int32_t Predictor::LoadList(const std::string& name, const std::string& path, int32_t flags) {
  Impl& d = *d_;
  if (!ValidName(name)) return 0;
  auto bytes = ReadEngineFile(path, d.problem);
  if (!bytes) return 0;
  auto lines = UnwrapChecked(kListKind, *bytes, d.problem);
  if (!lines) {
    d.problem = path + ": " + d.problem;
    return 0;
  }
  WordList list;
  list.name = name;
  list.predicts = (flags & kListPredicts) != 0;
  std::size_t number = 2;
  for (std::string_view line : *lines) {
    ++number;
    auto fields = zt::text::Split(line, "\t");
    std::optional<std::string> definition;
    // The test for two fields must come first: sizes are unsigned, and 1 - 2 would wrap to a huge
    // number. A line of five fields has three related words.
    if (fields.size() >= 2 && fields.size() - 2 <= kMaxRelated && ValidWord(fields[0]) &&
        fields[1].size() <= kMaxDefinitionBytes)
      definition = UnescapeField(fields[1]);
    bool ok = definition.has_value();
    ListEntry entry{KeyOf(fields[0]), fields[0], definition.value_or(""), {}};
    for (std::size_t i = 2; ok && i < fields.size(); ++i) {
      ok = ValidWord(fields[i]);
      entry.related.push_back(fields[i]);
    }
    if (!ok) {
      d.problem = path + ": damaged (line " + std::to_string(number) + ")";
      return 0;
    }
    // If a key occurs twice in the file, the later line wins.
    Insert(list, std::move(entry));
  }
  d.lists[KeyOf(name)] = std::move(list);
  // Lifts an earlier StopListPredictions for all lists. Whether this list takes part is still up
  // to its own predicts flag.
  d.listsPredict = true;
  d.problem.clear();
  return 1;
}

int32_t Predictor::SaveList(const std::string& name, const std::string& path) {
  Impl& d = *d_;
  auto it = d.lists.find(KeyOf(name));
  if (it == d.lists.end()) return 0;
  std::vector<std::string> lines;
  lines.reserve(it->second.entries.size());
  for (const auto& e : it->second.entries) {
    // Only the definition is escaped. The words passed ValidWord on their way into the list, so
    // they are written as they are.
    std::string line = e.word + "\t" + EscapeField(e.definition);
    // The predicts flag is not written; each load sets it anew from its flags.
    for (const auto& r : e.related) line += "\t" + r;
    lines.push_back(std::move(line));
  }
  if (!WriteEngineFile(path, WrapChecked(kListKind, lines), d.problem)) return 0;
  d.problem.clear();
  return 1;
}

// A list already there under the same key is replaced by an empty one.
int32_t Predictor::CreateList(const std::string& name) {
  if (!ValidName(name)) return 0;
  WordList list;
  list.name = name;
  d_->lists[KeyOf(name)] = std::move(list);
  d_->listsPredict = true;
  return 1;
}

void Predictor::CloseList(const std::string& name) { d_->lists.erase(KeyOf(name)); }

int32_t Predictor::IsListLoaded(const std::string& name) const {
  return d_->lists.count(KeyOf(name)) ? 1 : 0;
}

void Predictor::StopListPredictions() { d_->listsPredict = false; }

// Clears both walks as well, so the Next calls cannot go on giving words of lists that are gone.
// Predictions are switched on again for lists loaded later.
void Predictor::DropAllLists() {
  d_->lists.clear();
  d_->listsPredict = true;
  d_->listWords.Reset({});
  d_->related.Reset({});
}

// A result of 1 with an empty text means the word is there without a definition. On 0 the caller's
// text is left unchanged.
int32_t Predictor::ListHelpText(const std::string& name, const std::string& word,
                                std::string& text) const {
  auto it = d_->lists.find(KeyOf(name));
  const ListEntry* e = it == d_->lists.end() ? nullptr : it->second.Find(KeyOf(word));
  if (!e) return 0;
  text = e->definition;
  return 1;
}

int32_t Predictor::IsInList(const std::string& name, const std::string& word) const {
  auto it = d_->lists.find(KeyOf(name));
  return it != d_->lists.end() && it->second.Find(KeyOf(word)) ? 1 : 0;
}

// The walk runs over a copy of the words, so entries may be added or deleted while it goes on. An
// unknown list gives an empty walk.
std::string Predictor::FirstListWord(const std::string& name) {
  std::vector<std::string> found;
  if (auto it = d_->lists.find(KeyOf(name)); it != d_->lists.end()) {
    for (const auto& e : it->second.entries) found.push_back(e.word);
  }
  d_->listWords.Reset(std::move(found));
  return d_->listWords.Next();
}

std::string Predictor::NextListWord() { return d_->listWords.Next(); }

std::string Predictor::FirstRelatedWord(const std::string& name, const std::string& word) {
  std::vector<std::string> found;
  if (auto it = d_->lists.find(KeyOf(name)); it != d_->lists.end()) {
    if (const ListEntry* e = it->second.Find(KeyOf(word))) found = e->related;
  }
  // This walk has its own position, so a caller can go through the related words of each word in
  // the middle of a list walk.
  d_->related.Reset(std::move(found));
  return d_->related.Next();
}

std::string Predictor::NextRelatedWord() { return d_->related.Next(); }

int32_t Predictor::AddListEntry(const std::string& name, const std::string& word,
                                const std::string& definition, const std::string& related,
                                int32_t) {
  auto it = d_->lists.find(KeyOf(name));
  // The definition must be valid UTF-8 and within the same size limit that LoadList applies, so a
  // list built here does not fail that limit when read back.
  if (it == d_->lists.end() || !ValidWord(word) || definition.size() > kMaxDefinitionBytes ||
      !zt::text::IsValidUtf8(definition))
    return 0;
  Insert(it->second, ListEntry{KeyOf(word), word, definition, RelatedOf(related)});
  return 1;
}

void Predictor::DeleteListEntry(const std::string& name, const std::string& word) {
  auto it = d_->lists.find(KeyOf(name));
  if (it == d_->lists.end()) return;
  auto& entries = it->second.entries;
  const std::string key = KeyOf(word);
  // remove_if keeps the remaining entries in order, so the list stays sorted for Find.
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const ListEntry& e) { return e.key == key; }),
                entries.end());
}

}  // namespace FORESELLibCtl
