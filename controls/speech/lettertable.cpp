// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/lettertable.h"

#include <fstream>
#include <map>
#include <mutex>

#include "platform/core/text.h"

namespace vocalon {
namespace {

// Loads character-to-text tables from files, shares them through a process-wide cache and spells
// texts with them. One mutex covers both the cache lookup and the file reading, so threads asking
// for the same path get one table. Callers hold shared pointers, so clearing the cache leaves
// tables in use alive.
std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<const LetterTable>>& Cache() {
  static std::map<std::string, std::shared_ptr<const LetterTable>> cache;
  return cache;
}

}  // namespace

void LetterTable::AddLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string decoded =
      zt::text::IsValidUtf8(line) ? std::string(line) : zt::text::FromCp1252(line);
  const std::u32string chars = zt::text::Decode(decoded);
  // "a:" is too short to count, "a:b" maps a to b, and a later line for the same character
  // replaces the earlier one.
  if (chars.size() <= 2 || chars[1] != ':') return;
  map_[chars[0]] = zt::text::Encode(std::u32string_view(chars).substr(2));
}

const std::string* LetterTable::Find(char32_t c) const {
  const auto it = map_.find(c);
  return it == map_.end() ? nullptr : &it->second;
}

std::shared_ptr<const LetterTable> LoadLetterTable(const std::string& path) {
  if (path.empty()) return nullptr;
  std::lock_guard<std::mutex> lock(cacheMutex);
  auto& cache = Cache();
  if (const auto it = cache.find(path); it != cache.end()) return it->second;
  auto table = std::make_shared<LetterTable>();
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (in && std::getline(in, line)) table->AddLine(line);
  // A missing file is cached as an empty table too, so a file created later is not seen until the
  // cache is cleared.
  cache[path] = table;
  return table;
}

void ClearLetterTableCache() {
  std::lock_guard<std::mutex> lock(cacheMutex);
  Cache().clear();
}

std::string BuildLetterText(std::string_view text, const LetterTable* table, LetterTextKind kind) {
  std::string out;
  for (char32_t c : zt::text::Decode(text)) {
    const std::string* entry = table != nullptr ? table->Find(zt::text::ToLower(c)) : nullptr;
    if (entry != nullptr) {
      out += *entry;
      out += ", ";
    } else {
      zt::text::AppendUtf8(out, c);
      if (kind != LetterTextKind::Proofread) out += ", ";
    }
  }
  return out;
}

}  // namespace vocalon
