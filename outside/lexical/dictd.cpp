// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/dictd.h"

#include <algorithm>
#include <utility>

#include "outside/lexical/wildcard.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace zt::lexical {
namespace {

// Looks words up in a dictd database: an index of lines with headword, offset and length, and a
// data file the entries are cut from. Open and OpenBytes put the data in place first, because
// ParseIndex checks each line against its size. ParseIndex files each accepted line under its
// folded headword and, where that differs, under a looser key. Filed gathers the matching lists
// and Entries reads their texts.
int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Entries longer than this are taken for damage.
constexpr uint32_t kMaxEntryLength = 1u << 20;

}  // namespace

bool DecodeDictdNumber(std::string_view text, uint64_t& value) {
  // Ten digits of 6 bits make 60, so the value cannot overflow.
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    const int d = Base64Digit(c);
    if (d < 0) return false;
    // The most significant digit comes first: "Bk" is 1 * 64 + 36 = 100.
    value = value * 64 + static_cast<uint64_t>(d);
  }
  return true;
}

// The base name or the name of one of its files leads to the same database: "x.index" and
// "x.dict.dz" both give "x".
std::string DictdDatabase::BasePath(const std::string& path) {
  for (std::string_view ext : {".index", ".dict.dz", ".dict"}) {
    if (EndsWith(path, ext)) return path.substr(0, path.size() - ext.size());
  }
  return path;
}

bool DictdDatabase::Open(const std::string& base) {
  const std::string b = BasePath(base);
  int error = 0;
  auto index = zt::files::ReadFile(b + ".index", &error);
  if (!index) {
    problem_ = "\"" + b + ".index\" cannot be read: " + zt::files::ErrorText(error);
    return false;
  }
  // Opened apart from data_, so that a failure up to here leaves a database opened earlier usable.
  DictzipFile data;
  // The compressed file is preferred when both are there.
  const std::string dataPath = zt::files::IsRegularFile(b + ".dict.dz") ? b + ".dict.dz" : b + ".dict";
  if (!data.Open(dataPath)) {
    problem_ = data.Problem();
    return false;
  }
  data_ = std::move(data);
  if (!ParseIndex(*index)) {
    // ParseIndex has emptied the tables by now, so the data goes as well and the database is left
    // empty.
    data_ = DictzipFile();
    return false;
  }
  return true;
}

bool DictdDatabase::OpenBytes(std::string index, std::string data) {
  DictzipFile file;
  if (!file.OpenBytes(std::move(data))) {
    problem_ = file.Problem();
    return false;
  }
  data_ = std::move(file);
  if (!ParseIndex(index)) {
    data_ = DictzipFile();
    return false;
  }
  return true;
}

bool DictdDatabase::ParseIndex(std::string_view index) {
  locations_.clear();
  byWord_.clear();
  byLooseKey_.clear();
  headwords_.clear();
  problem_.clear();
  std::size_t pos = 0;
  std::size_t damaged = 0;
  while (pos < index.size()) {
    std::size_t end = index.find('\n', pos);
    if (end == std::string_view::npos) end = index.size();
    std::string_view line = index.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t t1 = line.find('\t');
    // A missing first tab makes t2 npos too, so the one test below catches both cases.
    const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
    uint64_t offset = 0, length = 0;
    if (t2 == std::string_view::npos) {
      ++damaged;
      continue;
    }
    std::size_t t3 = line.find('\t', t2 + 1);
    // The length ends at a third tab or at the line's end; further columns are ignored.
    if (t3 == std::string_view::npos) t3 = line.size();
    // The offset is tested before it is subtracted, so nothing wraps around. With 100 bytes of
    // data, offset 90 allows a length of 10 but not 11. The length limit also makes the cast to 32
    // bits below exact.
    if (!DecodeDictdNumber(line.substr(t1 + 1, t2 - t1 - 1), offset) ||
        !DecodeDictdNumber(line.substr(t2 + 1, t3 - t2 - 1), length) ||
        length > kMaxEntryLength || offset > data_.Size() || length > data_.Size() - offset) {
      ++damaged;
      continue;
    }
    std::string word(line.substr(0, t1));
    if (!zt::text::IsValidUtf8(word)) word = zt::text::FromCp1252(word);
    const std::string folded = zt::text::Fold(word);
    auto& list = byWord_[folded];
    // Headwords that fold alike are listed once, in the spelling met first. The database's own
    // information entries can be looked up but stay out of the list.
    if (list.empty() && word.rfind("00-database", 0) != 0 && word.rfind("00database", 0) != 0)
      headwords_.push_back(word);
    // This is the index the location gets at the end of the loop body; no line may be skipped
    // between here and there.
    list.push_back(static_cast<uint32_t>(locations_.size()));
    if (MayLoosen(folded)) {
      std::string loose = LooseHeadwordKey(folded);
      if (!loose.empty() && loose != folded)
        byLooseKey_[std::move(loose)].push_back(static_cast<uint32_t>(locations_.size()));
    }
    locations_.push_back({offset, static_cast<uint32_t>(length)});
  }
  // Damaged lines alone do not fail the index, as long as one good line remains.
  if (locations_.empty()) {
    problem_ = damaged > 0 ? "the index is damaged" : "the index is empty";
    return false;
  }
  return true;
}

std::string DictdDatabase::Decode(const std::string& bytes) const {
  return zt::text::IsValidUtf8(bytes) ? bytes : zt::text::FromCp1252(bytes);
}

// Exact matches come first, then headwords equal to the loose key, then those that share it. An
// entry can be in two of the lists. The pointers lead into the tables and end with the next
// ParseIndex.
std::vector<const std::vector<uint32_t>*> DictdDatabase::Filed(std::string_view word) const {
  std::vector<const std::vector<uint32_t>*> out;
  const std::string folded = zt::text::Fold(word);
  if (auto it = byWord_.find(folded); it != byWord_.end()) out.push_back(&it->second);
  const std::string loose = LooseHeadwordKey(folded);
  if (loose.empty()) return out;
  if (loose != folded)
    if (auto it = byWord_.find(loose); it != byWord_.end()) out.push_back(&it->second);
  if (auto it = byLooseKey_.find(loose); it != byLooseKey_.end()) out.push_back(&it->second);
  return out;
}

std::vector<std::string> DictdDatabase::Entries(std::string_view word) const {
  std::vector<std::string> out;
  std::vector<uint64_t> seen;
  for (const std::vector<uint32_t>* list : Filed(word)) {
    for (uint32_t i : *list) {
      const Location& at = locations_[i];
      // Drops an entry filed in several lists, and also a text that several headwords share.
      if (std::find(seen.begin(), seen.end(), at.offset) != seen.end()) continue;
      seen.push_back(at.offset);
      auto text = data_.Read(at.offset, at.length);
      // An entry that cannot be read is left out, so the result can be empty although Contains,
      // which reads no data, says true.
      if (text) out.push_back(Decode(*text));
    }
  }
  return out;
}

bool DictdDatabase::Contains(std::string_view word) const { return !Filed(word).empty(); }

}  // namespace zt::lexical
