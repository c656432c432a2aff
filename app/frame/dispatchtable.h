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
// Keys are compared without regard to case.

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

// The row of a fixed command id; null for an id that runs nothing.
const CommandRow* FindMenuRow(std::string_view id);
const CommandRow* FindMenuRow(app::CommandId id);
// The row of a toolbar key; null for an unknown key.
const CommandRow* FindToolbarRow(std::string_view key);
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
