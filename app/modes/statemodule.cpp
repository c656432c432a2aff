// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/statemodule.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/frameface/frameface.h"
#include "app/frameface/modeactions.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

namespace app {
namespace {

using StateModule::kEditable;
using StateModule::kEditUnderlyingText;
using StateModule::kHFEditor;
using StateModule::kImageDocument;
using StateModule::kNoText;
using StateModule::kReading;
using StateModule::kScanning;
using StateModule::kTextDocument;
using StateModule::kZoneEditor;

// Keeps the commands and toolbar buttons in step with what the program is doing. A change of state
// sets bits of the mode word flags_ and then applies a command set, whose changes go through
// primitives such as EnableTool, ShowTool and CheckTool. The enabling primitives turn a request to
// enable into a disable when a feature lock or the no-text state forbids it. RefreshState applies
// the sets again from the mode word, later sets overriding earlier ones. Suspended updates hold
// back state changes and enabling, but not showing or checking.
zt::commandbar::Tool& Lookup(zt::commandbar::Tavrix* bar, std::string_view id) {
  if (!bar) zt::Raise(zt::errnum::kComponentMissing, "The command bar is not loaded");
  return *bar->Tools(id);
}

// The echo flag is up for exactly as long as a check write runs.
class EchoSuppressed {
 public:
  // The flag is a plain bool, not a count: the end of an inner scope clears it for an outer one
  // too, so keep these scopes short and unnested.
  EchoSuppressed() { app::CommandEchoSuppressed = true; }
  ~EchoSuppressed() { app::CommandEchoSuppressed = false; }
  EchoSuppressed(const EchoSuppressed&) = delete;
  EchoSuppressed& operator=(const EchoSuppressed&) = delete;
};

using Cmd = app::CommandId;

// Commands that need recognised words.  Saving is not among them: a page
// without a text layer must never keep its document from being saved.
constexpr Cmd kNeedText[] = {
    Cmd::mnuEditDeletePage,
    Cmd::mnuReadBack,
    Cmd::mnuReadStartReading,
    Cmd::mnuReadForward,
    Cmd::mnuSelectAll,
    Cmd::mnuSearch,
    Cmd::mnuSearchObject,
    Cmd::mnuEditReplaceWord,
    Cmd::mnuRMBEditReplaceWord,
    Cmd::mnuEditUnderlyingText,
    Cmd::mnuEditUnderlyingTextPopup,
    Cmd::mnuRMBWPTrain,
    Cmd::mnuReplace,
    Cmd::mnuViewFitToTextWidth,
    Cmd::mnuViewFitToTextHeight,
    Cmd::mnuRotateRight,
    Cmd::mnuRotateLeft,
    Cmd::mnuRotate180,
    Cmd::mnuGetDefinition,
    Cmd::mnuGetWordPicture,
    Cmd::mnuGetSynonyms,
    Cmd::mnuGetSyllables,
    Cmd::mnuReadPausePopup,
    Cmd::mnuGetDefinitionPopUp,
    Cmd::mnuGetSynonymsPopup,
    Cmd::mnuReRecognize,
    Cmd::mnuHighlightRemove,
    Cmd::mnuHighlightCyan,
    Cmd::mnuHighlightGreen,
    Cmd::mnuHighlightMagenta,
    Cmd::mnuHighlightYellow,
    Cmd::mnuHighlightColorX,
    Cmd::mnuHighlightColorY,
    Cmd::mnuHighlightCircleBlue,
    Cmd::mnuHighlightCircleRed,
    Cmd::mnuBookmarks,
    Cmd::mnuSpellWords,
    Cmd::mnuSpellWordsPopup,
    Cmd::mnuSpellCheck,
    Cmd::mnuSpellCheckPopup,
    Cmd::mnuRankedSpelling,
    Cmd::mnuZoneEditor,
    Cmd::mnuZoneEditorPopup,
    Cmd::mnuHFEditor,
    Cmd::mnuHFEditorPopup,
};

// The list is spread once, on the first call, into a table indexed by command, so that
// EnableTool's test is a single array read. A command added to kNeedText needs no other change
// here.
bool NoTextRefused(Cmd id) {
  static const std::array<bool, app::kCommandCount> refused = [] {
    std::array<bool, app::kCommandCount> r{};
    for (Cmd c : kNeedText) r[static_cast<std::size_t>(c)] = true;
    return r;
  }();
  return refused[static_cast<std::size_t>(id)];
}

// The numbers are those of ToolbarButtonKey, counted from 1: 7 is tlbReadStartReading, 37 is
// tlbZoneEditor. Save, number 3, is left out for the same reason as its command.
bool NoTextRefusedButton(int16_t n) {
  switch (n) {
    case 6: case 7: case 8: case 10: case 12: case 11: case 39: case 15: case 18:
    case 17: case 19: case 16: case 26: case 13: case 29: case 37:
      return true;
    default:
      return false;
  }
}

// The families of commands gated by their prefix (Modes::PrefixAllowed).
constexpr std::string_view kToolbarPopupPrefix = "mnuToolbarPopup";
constexpr std::string_view kFeederPrefix = "mnuUseADF";

// The lock gates of commands: what must be true for the command to be
// enabled.
enum class Gate : uint8_t { kFlag, kNoScannerDialog };
// flag is read only for Gate::kFlag; rows of the other gate carry a null member pointer, so the
// gate has to be tested before the flag is used.
struct GateRow {
  Gate gate;
  bool FeatureLockFlags::*flag;
  bool operator==(const GateRow&) const = default;
};

// Each command's gate as a byte (0: none, else one past its row), so that
// the gates of the hundreds of commands a set enables are a small table.
struct Gates {
  std::vector<GateRow> rows;
  std::array<uint8_t, app::kCommandCount> of{};

  // Equal rows are shared. The first dictionary command adds row 0 and stores 1, the synonym
  // commands add row 1 and store 2, and mnuSelectDict, added later, finds row 0 again and stores
  // 1. A second Set for the same command replaces its gate. The byte leaves room for 255 different
  // rows.
  void Set(std::size_t id, GateRow row) {
    auto at = std::find(rows.begin(), rows.end(), row);
    if (at == rows.end()) at = rows.insert(rows.end(), row);
    of[id] = static_cast<uint8_t>(at - rows.begin() + 1);
  }
  // The pointer goes into rows, so it stays valid only while no row is added; CommandGates hands
  // the table out as const once it is filled.
  const GateRow* Of(CommandId id) const {
    const uint8_t row = of[static_cast<std::size_t>(id)];
    return row ? &rows[row - 1] : nullptr;
  }
};
// Built on the first call and kept. The rows hold pointers to members of FeatureLockFlags, not
// their values, so a lock changed later takes effect at the next test without building the table
// again.
const Gates& CommandGates() {
  static const Gates gates = [] {
    Gates m;
    auto add = [&m](std::initializer_list<Cmd> ids, bool FeatureLockFlags::*flag) {
      for (Cmd id : ids) m.Set(static_cast<std::size_t>(id), GateRow{Gate::kFlag, flag});
    };
    add({Cmd::mnuGetDefinition, Cmd::mnuGetWordPicture, Cmd::mnuGetDefinitionPopUp},
        &FeatureLockFlags::DictionaryEnabled);
    add({Cmd::mnuGetSynonyms, Cmd::mnuGetSynonymsPopup}, &FeatureLockFlags::SynonymsEnabled);
    add({Cmd::mnuLexiqua, Cmd::mnuOnlMagSearch, Cmd::mnuReadTheWeb},
        &FeatureLockFlags::OnlineEnabled);
    add({Cmd::mnuSpellCheck, Cmd::mnuRankedSpelling}, &FeatureLockFlags::SpellCheckEnabled);
    add({Cmd::mnuWordPrediction}, &FeatureLockFlags::WordPredictionEnabled);
    add({Cmd::mnuZoneEditor, Cmd::mnuZoneEditorPopup}, &FeatureLockFlags::ZoneEditorEnabled);
    add({Cmd::mnuHFEditor, Cmd::mnuHFEditorPopup}, &FeatureLockFlags::HFEditorEnabled);
    // Look Up Word I Type asks for a word to look up: locked with the
    // dictionary, as its Definition is.
    add({Cmd::mnuSelectDict, Cmd::mnuSpecificLexical}, &FeatureLockFlags::DictionaryEnabled);
    add({Cmd::mnuEditUnderlyingText, Cmd::mnuEditUnderlyingTextPopup, Cmd::mnuEditReplaceWord,
         Cmd::mnuRMBEditReplaceWord},
        &FeatureLockFlags::UnderlyingTextEditingEnabled);
    add({Cmd::mnuButtonSet, Cmd::mnuCustomizeToolbars, Cmd::mnuCustomizeRMB},
        &FeatureLockFlags::CustomizableToolbarsEnabled);
    add({Cmd::mnuVocabularyLists}, &FeatureLockFlags::VocabularyListsEnabled);
    add({Cmd::mnuUsageLogOptions}, &FeatureLockFlags::UsageLogAccess);
    add({Cmd::mnuOpenFromLibrary}, &FeatureLockFlags::OpenFromLibraryEnabled);
    add({Cmd::mnuSaveToLibrary}, &FeatureLockFlags::SaveToLibraryEnabled);
    add({Cmd::mnuConfigureLibrary}, &FeatureLockFlags::ConfigureLibraryEnabled);
    m.Set(static_cast<std::size_t>(Cmd::mnuBatchMode), GateRow{Gate::kNoScannerDialog, nullptr});
    // The prefix families (Modes::PrefixAllowed) of the catalogue's own
    // commands, so that a typed command's gate is one look-up, its name
    // unread.
    for (std::size_t i = 0; i < m.of.size(); ++i) {
      // A gate given by name above wins over the one its prefix would bring.
      if (m.of[i]) continue;
      const std::string_view name = kCommandNames[i];
      if (name.starts_with(kToolbarPopupPrefix))
        m.Set(i, GateRow{Gate::kFlag, &FeatureLockFlags::CustomizableToolbarsEnabled});
      else if (name.starts_with(kFeederPrefix))
        m.Set(i, GateRow{Gate::kNoScannerDialog, nullptr});
    }
    return m;
  }();
  return gates;
}

// Calls f for the button on each of the first `toolbars` entries of kFrameToolbars that holds it.
// A number without a key, or a program without toolbars, does nothing. The try stands inside the
// loop so that an exception from f, too, costs only that one toolbar.
template <typename F>
void ForEachButton(app::FrameToolbars* bars, int16_t number, bool fontStyle, size_t toolbars,
                   F&& f) {
  const std::string_view key = StateModule::ToolbarButtonKey(number, fontStyle);
  if (key.empty() || !bars) return;
  for (size_t i = 0; i < toolbars; ++i) {
    try {
      if (app::FrameButton* b = bars->Button(StateModule::kFrameToolbars[i], key)) f(*b);
    } catch (...) {
      // A toolbar whose lookup fails is skipped; the others still follow.
    }
  }
}

}  // namespace
}  // namespace app

namespace StateModule {
namespace {

// The order is the numbering: a button's number is its place here plus one. Inserting a key in the
// middle would shift the numbers used in calls such as EnableToolbarButton(33, ...), which means
// tlbReadTheWeb.
constexpr std::string_view kButtonKeys[47] = {
    "tlbNewTextFile",     "tlbOpen",           "tlbSave",
    "tlbPrint",           "tlbScanNew",        "tlbReadBack",
    "tlbReadStartReading", "tlbReadForward",   "tlbAudibleReading",
    "tlbGetDefinition",   "tlbGetSynonyms",    "tlbGetSyllables",
    "tlbSpellWords",      "tlbHelpTopics",     "tlbHighlightRemove",
    "tlbHighlightYellow", "tlbHighlightGreen", "tlbHighlightCyan",
    "tlbHighlightMagenta", "tlbNote",          "tlbStickyNote",
    "tlbTransNote",       "tlbRemoveNote",     "tlbAddSound",
    "tlbDeleteNote",      "tlbBookmarks",      "tlbPageThumbnail",
    "tlbThumbnailView",   "tlbSpellCheck",     "tlbWordPrediction",
    "tlbOptions",         "tlbMagnify",        "tlbReadTheWeb",
    "tlbFillInTheBlanks", "tlbNoteOptions",    "tlbEditUnderlyingText",
    "tlbZoneEditor",      "tlbBackColor",      "tlbGetWordPicture",
    "tlbTeacherNote",     "tlbHighlightPeach", "tlbHighlightGray",
    "tlbCircleRed",       "tlbCircleBlue",     "tlbExtractText",
    "tlbExtractAnns",     "tlbHeaderFooter"};
// Numbered from 1001: 1002 is tlbScanNewColor, which SetStateForDocument turns off in thumbnail
// view.
constexpr std::string_view kAlternateKeys[6] = {
    "tlbScanCancelScanning", "tlbScanNewColor",  "tlbScanCancelScanningColor",
    "tlbPauseReading",       "tlbSilentReading", "tlbEditTeacherNote"};

}  // namespace

// Gives an empty view for a number without a key, which ForEachButton takes as nothing to do. The
// numbers 101 to 103 count only when the caller asks for the font style buttons; ShowToolbarButton
// does not, so it leaves bold, italic and underline alone.
std::string_view ToolbarButtonKey(int16_t number, bool fontStyle) {
  if (number >= 1 && number <= 47) return kButtonKeys[number - 1];
  if (number >= 1001 && number <= 1006) return kAlternateKeys[number - 1001];
  if (fontStyle) {
    if (number == 101) return "tlbBold";
    if (number == 102) return "tlbItalic";
    if (number == 103) return "tlbUnderline";
  }
  return {};
}

// Works on a single button whose number is no longer known, so the locks are matched by key. Only
// a request to enable is tested; disabling goes straight through. The online lock is not among the
// keys here, since EnableToolbarButton applies it by number.
void EnableButtonObject(app::FrameButton& button, bool enabled) {
  const app::FeatureLockFlags& f = app::FeatureLocks;
  try {
    if (enabled) {
      const std::string& key = button.Key();
      if ((key == "tlbGetDefinition" && !f.DictionaryEnabled) ||
          (key == "tlbGetSynonyms" && !f.SynonymsEnabled) ||
          (key == "tlbSpellCheck" && !f.SpellCheckEnabled) ||
          (key == "tlbWordPrediction" && !f.WordPredictionEnabled) ||
          (key == "tlbEditUnderlyingText" && !f.UnderlyingTextEditingEnabled) ||
          (key == "tlbZoneEditor" && !f.ZoneEditorEnabled)) {
        enabled = false;
      }
    }
    button.SetEnabled(enabled);
  } catch (...) {
    // A button that cannot be set is skipped, as every toolbar step is.
  }
  // Reached after a failure as well. It ends any echo suppression in force, so a caller inside an
  // EchoSuppressed scope loses it here.
  app::CommandEchoSuppressed = false;
}

void ShowButtonObject(app::FrameButton& button, bool visible) {
  try {
    button.SetVisible(visible);
  } catch (...) {
    // Skipped, as every toolbar step is.
  }
  app::CommandEchoSuppressed = false;
}

// Unlike the two functions above, this one raises the echo flag itself while it sets the value,
// and the scope lowers it again even when SetValue throws.
void CheckButtonObject(app::FrameButton& button, bool pressed) {
  try {
    app::EchoSuppressed echo;
    button.SetValue(pressed ? 1 : 0);
  } catch (...) {
    // Skipped, as every toolbar step is.
  }
}

bool ReadingAllowed() { return app::FeatureLocks.ReadingEnabled; }

// A count rather than a switch, so scopes can nest: two of them take suspendHolds_ from 0 to 2,
// and the end of the inner one leaves 1, with the outer hold still standing. modes must outlive
// the scope.
ScopedStateUpdatesSuspended::ScopedStateUpdatesSuspended(app::Modes& modes) : modes_(modes) {
  ++modes_.suspendHolds_;
}
ScopedStateUpdatesSuspended::~ScopedStateUpdatesSuspended() { --modes_.suspendHolds_; }
// Counted apart from the suspending holds, so that ending this scope leaves those as they were.
ScopedStateUpdatesResumed::ScopedStateUpdatesResumed(app::Modes& modes) : modes_(modes) {
  ++modes_.resumeHolds_;
}
ScopedStateUpdatesResumed::~ScopedStateUpdatesResumed() { --modes_.resumeHolds_; }

}  // namespace StateModule

namespace app {

void Modes::LoadLockSettingsFromMachine(varModule::PendingMachineWrites* pending) {
  varModule::LoadLockSettingsFromMachine(n_.host, pending);
}

bool Modes::AutoSpellAllowed() { return FeatureLocks.AutoSpellEnabled; }
bool Modes::SpellCheckAllowed() { return FeatureLocks.SpellCheckEnabled; }
bool Modes::UnderlyingTextEditingEnabled() { return FeatureLocks.UnderlyingTextEditingEnabled; }
bool Modes::DictionaryEnabled() { return FeatureLocks.DictionaryEnabled; }
bool Modes::SynonymsEnabled() { return FeatureLocks.SynonymsEnabled; }

// The underlying-text mode holds the command state for the document it was turned on for. When
// that window closes the hold goes with it; the closing of another document's window leaves it
// standing.
void Modes::DocumentWindowClosed(int16_t doc) {
  if (editOcrHeld_ && editOcrDoc_ == doc) {
    editOcrHeld_ = false;
    editOcrDoc_ = 0;
  }
}

// mask may name several bits at once, as in ClearDocumentBits. The cast is needed because ~ widens
// the mask to int.
void Modes::SetModeFlag(uint16_t mask, bool on) {
  if (on) {
    flags_ |= mask;
  } else {
    flags_ &= static_cast<uint16_t>(~mask);
  }
}

// The image and text bits exclude each other: each setter clears the other's bit, and
// GetDocumentState relies on that. documentActive_ is kept in step in the same three functions.
void Modes::SetImageDocumentBits() {
  SetModeFlag(kImageDocument, true);
  SetModeFlag(kTextDocument, false);
  documentActive_ = true;
}
void Modes::SetTextDocumentBits() {
  SetModeFlag(kTextDocument, true);
  SetModeFlag(kImageDocument, false);
  documentActive_ = true;
}
void Modes::ClearDocumentBits() {
  SetModeFlag(kImageDocument | kTextDocument, false);
  documentActive_ = false;
}

// The numbers are the kinds SetDocumentState takes: 0 no document, 1 image, 2 text.
int16_t Modes::GetDocumentState() const {
  if (flags_ & kImageDocument) return 1;
  if (flags_ & kTextDocument) return 2;
  return 0;
}

// force passes the suspension test of this function alone; EnableTool and EnableToolbarButton
// still make their own. The bits are changed before the set is applied, so that whatever the set
// asks of the mode word has the new answer. Another kind than 0, 1 or 2 changes nothing.
void Modes::SetDocumentState(int16_t doc, int16_t kind, bool force) {
  if (!force && StateUpdatesSuspended()) return;
  switch (kind) {
    case 0:
      ClearDocumentBits();
      SetStateNoFile();
      break;
    case 1:
      SetImageDocumentBits();
      SetStateImageFile(doc);
      break;
    case 2:
      SetTextDocumentBits();
      SetStateTextFile(doc);
      break;
    default:
      break;
  }
}

void Modes::SetReadingState(bool on) {
  if (StateUpdatesSuspended()) return;
  // Asking for the state already held does not run the set again.
  if (on == IsReadingState()) return;
  SetModeFlag(kReading, on);
  if (on) {
    SetStateReading();
  } else {
    SetStateNotReading();
  }
}

void Modes::SetScanningState(bool on) {
  if (StateUpdatesSuspended()) return;
  // While a two-page scan waits for its split, scanning cannot be turned off: a call with false is
  // taken as true.
  if (owners.scanning && owners.scanning->TwoPageScanPending()) on = true;
  // Before the test for no change, so that a timer started earlier is stopped even when the state
  // stays as it is.
  TheModeProgramPorts().Frame().StopScanEndTimer();
  if (on == IsScanningState()) return;
  SetModeFlag(kScanning, on);
  if (on) {
    SetStateScanning();
  } else {
    // Leaving the scan has no set of its own. The bit is already clear, so the refresh builds the
    // commands from the other bits alone.
    RefreshState();
  }
  // After the sets, so that its answer is the one that stands.
  EnableReadTheWeb(!on);
}

// Two seconds, in milliseconds. Scanning ends when the timer fires, unless a call of
// SetScanningState stops it first.
void Modes::EnableScanTimer() { TheModeProgramPorts().Frame().StartScanEndTimer(2000); }

void Modes::ScanEndTimerFired() {
  // Stopped here as well, because SetScanningState returns before its own stop while updates are
  // suspended, and the timer would go on firing.
  TheModeProgramPorts().Frame().StopScanEndTimer();
  SetScanningState(false);
}

// The command and its button 33 are set together. Both pass the online lock on their way, so
// enable = true leaves them off while OnlineEnabled is false.
void Modes::EnableReadTheWeb(bool enable) {
  EnableTool(Cmd::mnuReadTheWeb, enable);
  EnableToolbarButton(33, enable);
}

void Modes::SetZoneEditorState(bool on) {
  if (StateUpdatesSuspended()) return;
  SetModeFlag(kZoneEditor, on);
  if (on) {
    SetStateZoneEditor();
  } else {
    // Both editors leave through the same set; the bit has been cleared by then.
    SetStateNoEditor();
  }
}

void Modes::SetHFEditorState(bool on) {
  if (StateUpdatesSuspended()) return;
  SetModeFlag(kHFEditor, on);
  if (on) {
    SetStateHFEditor();
  } else {
    SetStateNoEditor();
  }
}

// The flag goes up before the set is applied, because EnableTool and EnableToolbarButton read it
// to refuse what needs words. ClearNoTextState lowers it first for the same reason: otherwise the
// commands it gives back would be refused again.
void Modes::SetNoTextState() {
  if (IsNoTextState() || StateUpdatesSuspended()) return;
  SetModeFlag(kNoText, true);
  SetStateNoText(true);
}

void Modes::ClearNoTextState() {
  if (!IsNoTextState() || StateUpdatesSuspended()) return;
  SetModeFlag(kNoText, false);
  SetStateNoText(false);
}

// Applies the sets from the widest to the most particular; changing the order changes which one
// wins. With the text, reading and no-text bits up, the calls are SetStateTextFile,
// SetStateReading, SetStateReadOnly and then SetNoTextState. The document's tag is asked afresh,
// but whether it is text or image comes from the mode word.
void Modes::RefreshState() {
  if (StateUpdatesSuspended()) return;
  const int16_t doc = Facts().ActiveDocTag();
  if (flags_ & kImageDocument) {
    SetStateImageFile(doc);
  } else if (flags_ & kTextDocument) {
    SetStateTextFile(doc);
  } else {
    SetStateNoFile();
  }
  if (flags_ & kScanning) SetStateScanning();
  if (flags_ & kReading) SetStateReading();
  if (flags_ & kEditable) {
    SetStateEditable(doc);
  } else {
    SetStateReadOnly(doc);
  }
  // The no-text set goes last, over the sets above.
  if (flags_ & kNoText) {
    // SetNoTextState returns at once when the bit is up, so the bit is lowered for a moment to
    // make it run.
    SetModeFlag(kNoText, false);
    SetNoTextState();
  }
}

// With every bit cleared, the refresh applies the no-file and read-only sets. The commands below
// are set after it, so that their state here is the one that stands; those with a lock still go
// through it.
void Modes::ResetState() {
  flags_ = 0;
  RefreshState();
  for (Cmd id : {Cmd::mnuSpecificLexical, Cmd::mnuLexiqua, Cmd::mnuOnlMagSearch, Cmd::mnuSelectDict,
                 Cmd::mnuCustomizeToolbars, Cmd::mnuToolbarPopupCustomize, Cmd::mnuButtonSet,
                 Cmd::mnuToolbarPopupApplySet, Cmd::mnuCustomizeRMB, Cmd::mnuVocabularyLists,
                 Cmd::mnuUsageLogOptions}) {
    EnableTool(id, true);
  }
  EnableTool(Cmd::mnuLexiquaHistory, false);
  EnableTool(Cmd::mnuLookupInEncarta, Facts().EncartaInstalled());
  EnableTool(Cmd::mnuChangeUser, Facts().ChangeUserAllowed());
  EnableReadTheWeb(true);
}

// Chooses the command state from what the document's window shows now: nothing open, thumbnails,
// text or image. A tag below 1 means no document.
void Modes::SetStateForDocument(int16_t doc, bool force) {
  if (StateUpdatesSuspended()) return;
  zt::Guard("SetStateForDocument", [this] {
    if (BackColorSwitch* button = Actions().backColor) button->TweakBackColorButton();
  });
  if (doc < 1) {
    SetDocumentState(doc, 0, force);
    return;
  }
  StateFacts& facts = Facts();
  // Starts as false, so a query that fails inside the guard leaves the document treated as not
  // showing thumbnails.
  bool thumb = false;
  zt::Guard("SetStateForDocument", [&] { thumb = facts.ThumbView(doc); });
  if (thumb) {
    // Thumbnails get the no-document state although a document is open, and GetDocumentState then
    // answers 0. The scan and editing commands are turned off on top of that, which is why they
    // come after it.
    SetDocumentState(doc, 0, force);
    for (Cmd id : {Cmd::mnuEnableEditing, Cmd::mnuScanNew, Cmd::mnuScanNewColor, Cmd::mnuBatchMode,
                   Cmd::mnuUseColor, Cmd::mnuUseADF, Cmd::mnuUseADFSingle, Cmd::mnuUseADFDouble}) {
      EnableTool(id, false);
    }
    // The two scan buttons that go with the commands above: 5 is tlbScanNew, 1002 tlbScanNewColor.
    EnableToolbarButton(5, false);
    EnableToolbarButton(1002, false);
    UpdateNoteTools(doc);
    return;
  }
  bool text = false;
  zt::Guard("SetStateForDocument", [&] { text = facts.IsDisplayingText(doc); });
  SetDocumentState(doc, text ? 2 : 1, force);
  EnableEditingCommand(doc);
}

void Modes::EnableEditingCommand(int16_t) {
  if (StateUpdatesSuspended()) return;
  EnableTool(Cmd::mnuEnableEditing, true);
}

// The bit is set before the commands change, so that the steps below find the mode word already
// right.
void Modes::ChangeGUIEditUnderlyingTextMode(bool on) {
  zt::Guard("ChangeGUIEditUnderlyingTextMode", [this, on] {
    SetModeFlag(kEditUnderlyingText, on);
    SetEditUnderlyingTextState(on);
  });
}

void Modes::SetEditUnderlyingTextState(bool on) {
  const int16_t doc = Facts().ActiveDocTag();
  // Each step of the way out has its own guard, so that one failure does not keep the rest from
  // being done.
  auto step = [](auto&& body) { zt::Guard("SetEditUnderlyingTextState", body); };
  if (on) {
    RunSet("EditUnderlyingTextOn", doc);
    // Also when a step above failed: the mode holds the command state.
    editOcrHeld_ = true;
    editOcrDoc_ = doc;
    return;
  }
  step([this] {
    if (FrameFace* status = Actions().status) status->SetStatusText("");
  });
  // The hold is given up before the steps that follow, since they set the very commands it was
  // holding.
  editOcrHeld_ = false;
  editOcrDoc_ = 0;
  // First of the command steps: it sets the whole state for the document, and the ones after it
  // then adjust single commands.
  step([this, doc] { SetStateForDocument(doc, false); });
  step([this] { EnableReadTheWeb(true); });
  step([this] { EnableTool(Cmd::mnuSpecificLexical, true); });
  step([this, doc] {
    const bool copy = DocCopyAllowed(doc);
    EnableTool(Cmd::mnuMailRecipText, copy);
    EnableTool(Cmd::mnuMailRecipAttach, copy);
  });
}

// --- The primitives --------------------------------------------------------

// Read waits for the text of a page being recognised, so it stays on.
bool Modes::ReadsOnceRecognised(std::optional<CommandId> id, int16_t button) {
  // Callers know either the command or the button and pass an empty id or 0 for the other. An
  // empty id is unequal to every command, so button 7 alone can pass this test.
  if (id != Cmd::mnuReadStartReading && button != 7) return false;
  try {
    StateFacts& f = Facts();
    return f.PageBeingRecognised(f.ActiveDocTag());
  } catch (...) {
    // A document that cannot be asked counts as not being recognised, so Read is refused like the
    // others.
    return false;
  }
}

// The families of the pop-up's toolbar entries and the feeder's entries
// are gated by their prefix, so the toolbar sets the program adds to the
// pop-up are gated as the catalogue's entries are.
bool Modes::PrefixAllowed(std::string_view id) {
  // For commands known only by their string, which have no row in CommandGates. The two prefixes
  // must be given the same conditions there and here.
  if (id.starts_with(kToolbarPopupPrefix)) return FeatureLocks.CustomizableToolbarsEnabled;
  if (id.starts_with(kFeederPrefix)) return !(owners.scanning && owners.scanning->ScannerOwnDialogInUse());
  return true;
}

bool Modes::CommandAllowed(CommandId id) {
  if (const GateRow* row = CommandGates().Of(id)) {
    // Tested first, because such a row has no flag to read. Without a scanning part no scanner
    // dialog can be in use, and the command is allowed.
    if (row->gate == Gate::kNoScannerDialog) {
      return !(owners.scanning && owners.scanning->ScannerOwnDialogInUse());
    }
    return FeatureLocks.*(row->flag);
  }
  return true;  // the prefix families are rows of the table
}

// Keeps the tools found, by command, so that the name is looked up only once per bar. The pointer
// belongs to the cache: use it at once and do not store it. Null means no bar or no such tool, and
// the callers then go through Lookup for the error.
zt::commandbar::Tool* Modes::CommandTool(CommandId id) {
  zt::commandbar::Tavrix* bar = ActiveTB();
  if (!bar) return nullptr;
  // Tools of another bar would be the wrong objects, so the whole cache goes when the bar changes.
  if (bar != toolsOf_) {
    toolsByCommand_.clear();
    toolsOf_ = bar;
  }
  const auto at = static_cast<std::size_t>(id);
  if (at >= toolsByCommand_.size()) toolsByCommand_.resize(at + 1);
  std::shared_ptr<zt::commandbar::Tool>& kept = toolsByCommand_[at];
  // A tool not found before, or removed from the bar since, is looked for again at each call.
  if (!kept || kept->Removed()) kept = bar->Tools().Find(CommandName(id));
  return kept.get();
}

// The report's text is built only when there is a failure: these run
// thousands of times while the command sets are applied.
void Modes::EnableTool(CommandId id, bool enabled) {
  if (StateUpdatesSuspended()) return;
  try {
    // With no text on the page, EnableTool(mnuSearch, true) ends as a disable, while
    // mnuReadStartReading stays enabled if the page is still being recognised.
    if (enabled && (flags_ & kNoText) && NoTextRefused(id) && !ReadsOnceRecognised(id, 0)) {
      enabled = false;
    }
    // Applied after the no-text test and only to a request to enable; a lock can turn a command
    // off but never on.
    if (enabled && !CommandAllowed(id)) enabled = false;
    if (zt::commandbar::Tool* tool = CommandTool(id))
      tool->SetEnabled(enabled);
    else
      Lookup(ActiveTB(), CommandName(id)).SetEnabled(enabled);  // says what is missing
  } catch (...) {
    zt::ReportCurrentException("EnableTool: " + std::string(CommandName(id)));
  }
}

// A command's tool as EnableTool reaches it, kept by its command: the
// command sets show and check hundreds of them at each activation.
void Modes::ShowTool(CommandId id, bool visible) {
  // No test for suspended updates, as in CheckTool: showing and checking go through while enabling
  // is held back.
  try {
    if (zt::commandbar::Tool* tool = CommandTool(id))
      tool->SetVisible(visible);
    else
      Lookup(ActiveTB(), CommandName(id)).SetVisible(visible);  // says what is missing
  } catch (...) {
    zt::ReportCurrentException("ShowTool: " + std::string(CommandName(id)));
  }
}

void Modes::CheckTool(CommandId id, bool checked) {
  try {
    // Up before the state is written, so that the change is not taken for the user's own click,
    // and down again on either way out.
    EchoSuppressed echo;
    if (zt::commandbar::Tool* tool = CommandTool(id))
      tool->SetState(checked ? 1 : 0);
    else
      Lookup(ActiveTB(), CommandName(id)).SetState(checked ? 1 : 0);  // says what is missing
  } catch (...) {
    zt::ReportCurrentException("CheckTool: " + std::string(CommandName(id)));
  }
}

// For tools the program adds under names outside the catalogue. Their gate comes from the prefix,
// the no-text state is not asked, and the tool is looked up by name each time, without the cache.
void Modes::EnableAddedTool(std::string_view id, bool enabled) {
  if (StateUpdatesSuspended()) return;
  try {
    if (enabled && !PrefixAllowed(id)) enabled = false;
    Lookup(ActiveTB(), id).SetEnabled(enabled);
  } catch (...) {
    zt::ReportCurrentException("EnableTool: " + std::string(id));
  }
}

void Modes::ShowAddedTool(std::string_view id, bool visible) {
  try {
    Lookup(ActiveTB(), id).SetVisible(visible);
  } catch (...) {
    zt::ReportCurrentException("ShowTool: " + std::string(id));
  }
}

void Modes::CheckAddedTool(std::string_view id, bool checked) {
  try {
    EchoSuppressed echo;
    Lookup(ActiveTB(), id).SetState(checked ? 1 : 0);
  } catch (...) {
    zt::ReportCurrentException("CheckTool: " + std::string(id));
  }
}

void Modes::EnableToolbarButton(int16_t number, bool enabled) {
  if (StateUpdatesSuspended()) return;
  // Here because EnableButtonObject has no test for this lock.
  if (number == 33 && !FeatureLocks.OnlineEnabled) enabled = false;
  // Button 10 asked on with no text goes off here. Button 7 stays on while its page is being
  // recognised, the same exception its command has in EnableTool.
  if (enabled && (flags_ & kNoText) && NoTextRefusedButton(number) &&
      !ReadsOnceRecognised({}, number)) {
    enabled = false;
  }
  // Ten toolbars with the font style buttons, against eight without them in ShowToolbarButton. The
  // remaining locks are applied button by button, by key.
  ForEachButton(Toolbars(), number, true, 10,
                [enabled](FrameButton& b) { StateModule::EnableButtonObject(b, enabled); });
}

void Modes::ShowToolbarButton(int16_t number, bool visible) {
  ForEachButton(Toolbars(), number, false, 8,
                [visible](FrameButton& b) { StateModule::ShowButtonObject(b, visible); });
}

void Modes::CheckToolbarButton(int16_t number, bool pressed) {
  ForEachButton(Toolbars(), number, true, 10,
                [pressed](FrameButton& b) { StateModule::CheckButtonObject(b, pressed); });
}

// --- Tests of the sets -----------------------------------------------------

bool Modes::CanScan() {
  return zt::GuardValue("CanScan", false, [this] {
    ScanningFacts* f = owners.scanning;
    // A scanner not started yet counts as able to scan: whether it works is known only after its
    // start-up has run. A query that fails gives false.
    if (!f || !f->ScannerInitialized()) return true;
    return !f->ScannerInitFailed() && !f->TwoPageScanPending();
  });
}

// Looks only at the pending split, so the set-up stays open after a failed start-up, when CanScan
// says no.
bool Modes::ScannerSetupAllowed() { return !owners.scanning || !owners.scanning->TwoPageScanPending(); }

bool Modes::ImageOperationInProgress(int16_t doc) {
  // A state of 0 or 1 does not count as an operation. The state is asked without a tag, so the
  // first test ties the answer to a document whose image is visible.
  return Facts().ImageControlVisible(doc) && Facts().RubberBandState() > 1;
}

}  // namespace app
