// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_COMMANDSETS_H
#define APP_MODES_COMMANDSETS_H

// The command sets: for each state of the program, the ordered steps that
// enable, show or check commands, frame toolbar buttons and frame controls,
// or call another procedure, each under a condition over the facts of the
// state.  The sets are data (one row a step, see commandsettables.cpp); a
// small interpreter runs them through the primitives of statemodule.h, so
// every enable still meets the no-text and feature-lock refusals.
//
// Conditions are written with the labels of the facts and "not", "and",
// "or" and parentheses; "On" and "Off" are the constants.  "Arg" is the
// boolean a procedure was called with.  A row's target is a list of words:
// an id beginning with "mnu" is a command, a number a toolbar button, any
// other word a frame control.  A call names its procedure by its Proc and
// gives it the numbers of its target.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/frameface/commandids.h"

namespace app::sets {

enum class Verb : uint8_t {
  kEnable,
  kShow,
  kCheck,
  kCall,   // a procedure, given the condition's value
  kName,   // a command's caption; the condition column holds the text
  kIf,     // the rows up to the matching else/end run when the condition holds
  kElse,
  kEnd,
  kStopIf  // the set ends here when the condition holds
};

// The procedures a call step may name; the interpreter's procedure table
// (commandsets.cpp) holds one row for each, in this order.
enum class Proc : uint8_t {
  kEnableFormatCombos,
  kEnableLanguageCombos,
  kSetImageFillUI,
  kBuildZoomCombos,
  kEnablePageThumbnail,
  kEnableThumbnailView,
  kAppBar,
  kEnableQuickPicks,
  kSetScanButtons,
  kUpdateNoteTools,
  kEnableCutMenus,
  kEnableCopyMenus,
  kEnablePasteMenus,
  kEnablePageNavigation,
  kEnablePageControls,
  kEnableRightButtonZoom,
  kSetSilentReadingTools,
  kEnableBookmarkTools,
  kEnableHighlighterButtons,
  kUpdateAnnotationTools,
  kSetStateEditable,
  kSetStateReadOnly,
  kSetEditableBit,
  kClearNoTextState,
  kTextLayerCheck,
  kUpdateThumbnail,
  kTurnOffWordPrediction,
  kEnableBackColorButton,
  kLockTextBoxes,
  kUnlockTextBoxes,
  kShowEnabledRuler,
  kShowDisabledRuler,
  kHideRuler,
  kCheckNoteEditingEnabled,
  kRestorePendingSelection,
  kUpdateEditCommands,
  kFocusDocument,
  kSendBrowserReading,
  kSendBrowserNotReading,
  kCloseFootnote,
  kNoDocumentState,
  kSetDocumentActive,
  kSetStateForDocument,
  kEnableReadTheWeb,
  kStatusEditUnderlyingText,
  kVLEnableHighlightMenu,
};
inline constexpr std::size_t kProcCount =
    static_cast<std::size_t>(Proc::kVLEnableHighlightMenu) + 1;

struct Step {
  // Checked as the tables compile: a word of the target that names a
  // command ("mnu...") must be a command of the catalogue, so a misspelt
  // command does not compile.
  consteval Step(Verb v, const char* t, const char* c) : verb(v), target(t), cond(c) {
    if (v == Verb::kCall) throw "a call names its procedure by its Proc";
    if (t && !NamesOnlyCommands(t)) throw "a command set names an unknown command";
  }
  // A call of p with the numbers of args ("1 12"), given the value of c.
  consteval Step(Proc p, const char* args, const char* c)
      : verb(Verb::kCall), proc(p), target(args), cond(c) {
    if (args && !NumbersOnly(args)) throw "a call's arguments are numbers";
  }

  Verb verb;
  Proc proc{};  // a call's procedure
  const char* target;
  const char* cond;

 private:
  static consteval bool NumbersOnly(std::string_view words) {
    bool digitSeen = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const char ch = words[i];
      if (ch == ' ') {
        digitSeen = false;
      } else if (ch == '-') {
        if (digitSeen || i + 1 == words.size() || words[i + 1] < '0' || words[i + 1] > '9')
          return false;
      } else if (ch >= '0' && ch <= '9') {
        digitSeen = true;
      } else {
        return false;
      }
    }
    return true;
  }
  static consteval bool NamesOnlyCommands(std::string_view words) {
    std::size_t i = 0;
    while (i < words.size()) {
      while (i < words.size() && words[i] == ' ') ++i;
      const std::size_t start = i;
      while (i < words.size() && words[i] != ' ') ++i;
      const std::string_view w = words.substr(start, i - start);
      if (w.starts_with("mnu") && !app::IsCommandName(w)) return false;
    }
    return true;
  }
};

// What a failing step does to its set.
enum class OnFailure : uint8_t { kSkip, kSkipAndReport, kStop };

struct CommandSet {
  std::string_view name;
  std::span<const Step> steps;
  OnFailure onFailure = OnFailure::kSkip;
};

// Every set, for the table tests.
std::span<const CommandSet> AllSets();
const CommandSet* FindSet(std::string_view name);
// The labels a condition may use.
std::vector<std::string_view> Labels();
// The frame controls a row may name.
std::span<const std::string_view> FrameControlNames();
// Empty when cond compiles; else what is wrong.
std::string CheckCondition(std::string_view cond);

// A set runs through app::Modes::RunSet (statemodule.h).

}  // namespace app::sets

namespace StateModule {

// The read units' places in the combo bars' unit box.
int16_t ReadUnitToComboIndex(int16_t unit);
int16_t ComboIndexToReadUnit(int16_t index);

}  // namespace StateModule

namespace GUIModule {

void NoOperation(int32_t value);

}  // namespace GUIModule

namespace app {
// The document tag the pop-up menu and many procedures work on.
extern int16_t WorkingDocTag;
extern bool ReadingTestMode;
extern bool ListenAndReadMode;
}  // namespace app

#endif  // APP_MODES_COMMANDSETS_H
