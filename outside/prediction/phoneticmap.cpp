// Zandrel Tessaly - GPL-3.0-or-later
// The phonetic map: a text file whose first line names it, then one group
// of sound-alike spellings a line, separated by blanks ("f ph gh");
// "#" starts a comment.  A prefix is matched also with each group member
// put in place of another at any position, up to kMaxVariants spellings.

#include <algorithm>
#include <set>

#include "outside/prediction/foresel_p.h"
#include "platform/core/text.h"

namespace FORESELLibCtl {

namespace {

constexpr std::string_view kMapKind = "Zandrel Tessaly phonetic map";
constexpr std::size_t kMaxVariants = 24;
constexpr std::size_t kMaxGroups = 500;

}  // namespace

bool PhoneticMap::Parse(std::string_view bytes, std::string& problem) {
  if (!zt::text::IsValidUtf8(bytes)) {
    problem = "not UTF-8 text";
    return false;
  }
  std::vector<std::vector<std::string>> groups;
  bool first = true;
  for (const std::string& raw : zt::text::Split(bytes, "\n")) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      if (line != kMapKind) {
        problem = "not a phonetic map";
        return false;
      }
      first = false;
      continue;
    }
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::vector<std::string> group;
    for (const std::string& part : zt::text::Split(line, " ")) {
      const std::string spelling = KeyOf(zt::text::Trim(part));
      if (!spelling.empty() && ValidWord(spelling) &&
          std::find(group.begin(), group.end(), spelling) == group.end())
        group.push_back(spelling);
    }
    if (group.size() >= 2) groups.push_back(std::move(group));
    if (groups.size() > kMaxGroups) {
      problem = "too many groups";
      return false;
    }
  }
  if (first) {
    problem = "not a phonetic map";
    return false;
  }
  groups_ = std::move(groups);
  return true;
}

std::vector<std::string> PhoneticMap::Variants(const std::string& key) const {
  std::vector<std::string> out{key};
  std::set<std::string> seen{key};
  // Breadth first over single replacements of what was found so far, so
  // the nearest spellings come first and the count stays bounded.
  for (std::size_t next = 0; next < out.size() && out.size() < kMaxVariants; ++next) {
    const std::string base = out[next];
    for (std::size_t at = 0; at < base.size(); ++at) {
      for (const auto& group : groups_) {
        for (const auto& from : group) {
          if (base.compare(at, from.size(), from) != 0) continue;
          for (const auto& to : group) {
            if (to == from) continue;
            std::string variant = base.substr(0, at) + to + base.substr(at + from.size());
            if (seen.insert(variant).second) out.push_back(std::move(variant));
            if (out.size() >= kMaxVariants) return out;
          }
        }
      }
    }
  }
  return out;
}

}  // namespace FORESELLibCtl
