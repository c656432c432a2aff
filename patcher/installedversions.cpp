// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/installedversions.h"

#include <sys/stat.h>

#include <charconv>
#include <sstream>
#include <utility>

#include "patcher/fileio.h"
#include "platform/core/atomicfile.h"

namespace patcher {
namespace {

// Remembers a version for each installed file, keyed by the file's full path. The constructor
// fills a map from tab-separated text, and Lookup answers from that map only after comparing the
// file on disk with what was recorded. Record changes the map alone, so nothing reaches the list
// until Save writes it. Reading and writing use the same field order.
constexpr std::size_t kMaxListBytes = 16 * 1024 * 1024;

template <typename T>
bool Number(std::string_view s, T& value) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character that is no digit, so the end test is what refuses
  // "12x"; a leading blank or plus sign is refused too.
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

InstalledVersions::InstalledVersions(std::string listPath) : path_(std::move(listPath)) {
  std::string bytes;
  try {
    bytes = ReadSmallFile(path_, kMaxListBytes);
  } catch (const std::exception&) {
    return;  // no list yet: no file has a known version
  }
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    std::string_view rest = line;
    std::string_view fields[3];
    bool ok = true;
    for (auto& field : fields) {
      const std::size_t tab = rest.find('\t');
      if (tab == std::string_view::npos) {
        ok = false;
        break;
      }
      field = rest.substr(0, tab);
      rest.remove_prefix(tab + 1);
    }
    // The path is what is left after three tabs, so it may hold tabs itself; a relative one is
    // dropped.
    if (!ok || rest.empty() || rest[0] != '/') continue;
    Item item;
    const auto version = ParseVersion(fields[0]);
    if (!version || !Number(fields[1], item.length) || !Number(fields[2], item.modified)) continue;
    item.version = *version;
    // A path met again replaces the earlier item, so the last line counts.
    items_[std::string(rest)] = item;
  }
}

std::optional<FileVersion> InstalledVersions::Lookup(const std::string& path) const {
  const auto it = items_.find(path);
  if (it == items_.end()) return std::nullopt;
  struct stat st {};
  // Times compare in whole seconds, as recorded.
  if (::stat(path.c_str(), &st) != 0 || static_cast<uint64_t>(st.st_size) != it->second.length ||
      static_cast<int64_t>(st.st_mtim.tv_sec) != it->second.modified) {
    return std::nullopt;
  }
  return it->second.version;
}

void InstalledVersions::Record(const std::string& path, const std::optional<FileVersion>& version,
                               uint64_t length, int64_t modified) {
  if (!version) {
    items_.erase(path);
    return;
  }
  items_[path] = Item{*version, length, modified};
}

bool InstalledVersions::Save(int* error) const {
  std::string out;
  for (const auto& [path, item] : items_) {
    if (path.find('\n') != std::string::npos) continue;  // cannot stand on one line
    out += VersionText(item.version) + "\t" + std::to_string(item.length) + "\t" +
           std::to_string(item.modified) + "\t" + path + "\n";
  }
  return zt::files::ReplaceFile(path_, out, error, 0644) == zt::files::ReplaceResult::kOk;
}

}  // namespace patcher
