// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_DISPATCHTABLE_H
#define APP_FRAME_DISPATCHTABLE_H

// The table of the main window's commands.  Every command (by its typed
// id), run-time family and toolbar key is a row naming its procedure in
// the command registry (the target: a command's own, shared by the ids of
// the same work, or a run-time one), whether it leaves reading aloud alone,
// and whether it runs only while edit-underlying-text is off.  The
// subsystems fill the procedures the program has; a row whose procedure
// the program does not have is marked unbuilt, and its command tells the
// user "<caption>: not available yet" and does nothing else.  A test holds
// the marks and the procedures filled to each other.
//
// A command id is read once, where it is made (a tool of the command bar
// as it is added, a typed id, an id the browser add-on sends): it comes to
// a binding, the procedure place of its row and the number a run-time
// family's entry carries, and the dispatcher finds the row from the
// binding in one step.  Ids and keys are compared without regard to case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frameface/commandregistry.h"

namespace mainframe {

using app::CommandCall;
using app::CommandTarget;
using Cmd = app::CommandId;

enum class EditRule : uint8_t {
  kAny,
  // Runs only while edit-underlying-text is off, and is then reading-safe;
  // while it is on the command does nothing and reading stops.
  kOnlyWhileEditingOff,
};

// The run-time families, in the order they are tried.
enum class Family : uint8_t {
  kDictChoice,        // "mnuDictChoice" + position
  kPictDictChoice,    // "mnuPictDictChoice_" + number
  kLangChoice,        // "mnuLangChoice" + language id
  kQuickPick,         // "mnuQuickPick" + number
  kToolbarSet,        // "mnuButtonSet" / "mnuToolbarPopupApplySet" + number
  kWindow,            // the Window menu's entries (app::numbered::mnuWindow)
  kVocabularySearch,  // "VLSearch_" + list
  kVocabularyHighlight,  // "VLHighlight_" + list
};

struct CommandRow {
  std::string key;  // a command's catalogue id, a family's pattern ("VLSearch_*") or a toolbar key
  std::optional<app::Procedure> target;  // none: the dispatcher's own (the Window family)
  bool readingSafe = false;
  EditRule edit = EditRule::kAny;
  int32_t argument = 0;  // a fixed argument the procedure takes
  bool exits = false;    // the command ends the program: no stop-reading step
  std::string menuId;    // toolbar rows: the catalogue id of the menu command of the same procedure
  bool built = true;     // false: the program has no procedure for the target
  std::optional<app::CommandId> command;  // menu rows: the command
  std::optional<Family> family;      // family rows: the family
  bool prepares = false;             // TargetPrepares(target), read once
};

// What an id comes to.  The procedure is the id's own command (a catalogue
// command, a window-list entry) or a run-time family's procedure; none for
// an id that names neither.
struct CommandBinding {
  std::optional<app::Procedure> procedure;
  int32_t number = 0;  // a family entry's number; kNoNumber when it has none
};
// A family's entry that carries no number (the "<empty>" placeholders, a
// stale entry): it runs nothing.
inline constexpr int32_t kNoNumber = -1;

// The families are tried first, in their order, then the catalogue.
CommandBinding BindCommand(std::string_view id);
CommandBinding BindCommand(app::CommandId id);
// The binding as the command bar's tool carries it (Tool::SetCommand), and
// back; an index that names no procedure is none.
inline int32_t ProcedureIndex(const CommandBinding& binding) {
  return binding.procedure ? static_cast<int32_t>(binding.procedure->Index()) : -1;
}
inline CommandBinding BindingOf(int32_t procedureIndex, int32_t number) {
  if (procedureIndex < 0 || static_cast<std::size_t>(procedureIndex) >= app::kProcedureCount) return {};
  const auto i = static_cast<std::size_t>(procedureIndex);
  if (i < app::kCommandCount) return {static_cast<app::CommandId>(i), number};
  return {static_cast<app::RunTimeCommand>(i - app::kCommandCount), number};
}
// The row a binding's procedure runs: a fixed command's, or its family's
// (the Window family for the window list's entries); null for a command
// that runs nothing.
const CommandRow* FindRow(app::Procedure procedure);

// The row of a fixed command id; null for an id that runs nothing.
const CommandRow* FindMenuRow(std::string_view id);
const CommandRow* FindMenuRow(app::CommandId id);
// The row of a toolbar key; null for an unknown key.
const CommandRow* FindToolbarRow(std::string_view key);
// The same as a button carries it, read once as the button is made
// (ToolButton::SetCommand): the row's place, -1 for an unknown key; and
// back, null for a place that holds no row.
int32_t ToolbarRowIndex(std::string_view key);
const CommandRow* ToolbarRowAt(int32_t index);
// The rows of a family (two for the toolbar sets).
std::vector<const CommandRow*> FamilyRows(Family family);
// Every row, for walking the table.
const std::vector<CommandRow>& MenuRows();
const std::vector<CommandRow>& ToolbarRows();
const std::vector<CommandRow>& FamilyRowTable();

// Whether the program has the target's procedure.
bool TargetBuilt(app::Procedure target);
// Whether the dispatcher readies the active document (the frame's
// PrepareForCommand) before the target runs, on every road to it.
bool TargetPrepares(app::Procedure target);
// The exit command's target, which the dispatcher fills with its own.
inline constexpr app::Procedure kExitCommand = app::CommandId::mnuExit;

}  // namespace mainframe

#endif  // APP_FRAME_DISPATCHTABLE_H
