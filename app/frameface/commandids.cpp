// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frameface/commandids.h"

#include <string>
#include <unordered_map>

#include "platform/core/text.h"

namespace app {

// Finds a command through a hash index of folded names, built once on the first call; a name's
// position in kCommandNames is its CommandId.
std::optional<CommandId> FindCommand(std::string_view name) {
  static const std::unordered_map<std::string, CommandId> index = [] {
    std::unordered_map<std::string, CommandId> m;
    for (std::size_t i = 0; i < kCommandCount; ++i) {
      // Should two names fold alike, emplace keeps the first, lower id.
      m.emplace(zt::text::Fold(kCommandNames[i]), static_cast<CommandId>(i));
    }
    return m;
  }();
  auto it = index.find(zt::text::Fold(name));
  if (it == index.end()) return std::nullopt;
  return it->second;
}

}  // namespace app
