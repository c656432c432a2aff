// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_DISPATCHTABLE_H
#define APP_FRAME_DISPATCHTABLE_H

// The table of the main window's commands.  Every command id, run-time
// family and toolbar key is a row naming its command procedure (the
// target), whether it leaves reading aloud alone, and whether it runs only
// while edit-underlying-text is off.  The frame fills the procedures of
// the targets the program has (CommandDispatcher); a row whose procedure
// the program does not have is marked unbuilt, and its command tells the
// user "<caption>: not available yet" and does nothing else.  A test holds
// the marks and the procedures the frame fills to each other.
//
// Keys are compared without regard to case; target names as written.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mainframe {

// What a command procedure is given.
struct CommandCall {
  std::string id;       // the command id or toolbar key dispatched
  std::string caption;  // the tool's caption ("" from toolbars and the add-on)
  int16_t tag = 0;
  int32_t number = 0;   // the family's number, or the row's fixed argument
  std::string text;     // the set name (toolbar sets), or the id (lists)
};

using CommandTarget = std::function<void(const CommandCall&)>;

enum class EditRule : uint8_t {
  kAny,
  // Runs only while edit-underlying-text is off, and is then reading-safe;
  // while it is on the command does nothing and reading stops.
  kOnlyWhileEditingOff,
};

struct CommandRow {
  std::string key;     // a fixed id, a family's pattern ("VLSearch_*") or a toolbar key
  std::string target;  // the command procedure
  bool readingSafe = false;
  EditRule edit = EditRule::kAny;
  int32_t argument = 0;  // a fixed argument the procedure takes
  bool exits = false;    // the command ends the program: no stop-reading step
  std::string menuId;    // toolbar rows: the menu command of the same procedure
  bool built = true;     // false: the program has no procedure for the target
};

// The run-time families, in the order they are tried.
enum class Family : uint8_t {
  kDictChoice,        // "mnuDictChoice" + position
  kPictDictChoice,    // "mnuPictDictChoice_" + number
  kLangChoice,        // "mnuLangChoice" + language id
  kQuickPick,         // "mnuQuickPick" + number
  kToolbarSet,        // "mnuButtonSet" / "mnuToolbarPopupApplySet" + number
  kWindow,            // "mnuWindow" + number
  kVocabularySearch,  // "VLSearch_" + list
  kVocabularyHighlight,  // "VLHighlight_" + list
};

// The row of a fixed command id; null for an id that runs nothing.
const CommandRow* FindMenuRow(std::string_view id);
// The row of a toolbar key; null for an unknown key.
const CommandRow* FindToolbarRow(std::string_view key);
// The rows of a family (two for the toolbar sets).
std::vector<const CommandRow*> FamilyRows(Family family);
// Every row, for walking the table.
const std::vector<CommandRow>& MenuRows();
const std::vector<CommandRow>& ToolbarRows();
const std::vector<CommandRow>& FamilyRowTable();

// Whether the program has the target's procedure.
bool TargetBuilt(std::string_view target);
// The exit command's target, the dispatcher's own.
inline constexpr const char* kExitCommand = "frmMDI.ExitCommand";

}  // namespace mainframe

#endif  // APP_FRAME_DISPATCHTABLE_H
