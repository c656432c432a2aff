// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_COMMANDIDS_H
#define APP_FRAMEFACE_COMMANDIDS_H

// The typed command ids.  app::CommandId (commandid.h, written at build time
// from the command catalogue) has one enumerator for every tool id of the
// catalogue, so code names a command by its enumerator and a misspelt one
// does not compile.  The catalogue's string id is what the stored files
// (the catalogue, the toolbar sets, the locks) and the command bar's tools
// carry; these functions go between the two.  A submenu's numbered entries
// (the Window menu's windows, the thumbnail sizes) are also tables by
// position, app::numbered::mnuWindow and its kin, so code that names an
// entry by its number names a typed id.

#include <optional>
#include <string_view>

#include "app/frameface/commandid.h"

namespace app {

// The catalogue's id of a command.
constexpr std::string_view CommandName(CommandId id) {
  return kCommandNames[static_cast<std::size_t>(id)];
}

// The command of a catalogue id, compared without regard to case as the
// command bar compares its ids; none for an id the catalogue lacks.
std::optional<CommandId> FindCommand(std::string_view name);

// Whether a catalogue id names a command: for tables checked while they
// compile (a consteval constructor that refuses an unknown id).
constexpr bool IsCommandName(std::string_view name) {
  for (std::string_view n : kCommandNames) {
    if (n == name) return true;
  }
  return false;
}

// The number of a numbered entry in its table (1 for the first); 0 when
// the command is not in it.
template <std::size_t N>
constexpr int NumberIn(const std::array<CommandId, N>& numbered, CommandId id) {
  for (std::size_t i = 0; i < N; ++i) {
    if (numbered[i] == id) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace app

#endif  // APP_FRAMEFACE_COMMANDIDS_H
