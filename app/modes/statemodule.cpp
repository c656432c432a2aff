// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/statemodule.h"

#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "app/modes/commandsets.h"
#include "app/modes/commandstate.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statefacts.h"
#include "outside/commandbar/tavrix.h"
#include "platform/core/errors.h"

namespace StateModule {
namespace {

uint16_t gModeFlags = 0;
bool gDocumentActive = false;
int gSuspendHolds = 0;
int gResumeHolds = 0;
// The edit-underlying-text mode holds the suspension for its whole length,
// tied to the window it edits.
std::optional<ScopedStateUpdatesSuspended> gEditOcrHold;
int16_t gEditOcrDoc = 0;

zt::commandbar::Tool& Lookup(const std::string& id) {
  zt::commandbar::Tavrix* bar = app::ActiveTB();
  if (!bar) zt::Raise(zt::errnum::kComponentMissing, "The command bar is not loaded");
  return *bar->Tools(id);
}

// The echo flag is up for exactly as long as a check write runs.
class EchoSuppressed {
 public:
  EchoSuppressed() { app::CommandEchoSuppressed = true; }
  ~EchoSuppressed() { app::CommandEchoSuppressed = false; }
  EchoSuppressed(const EchoSuppressed&) = delete;
  EchoSuppressed& operator=(const EchoSuppressed&) = delete;
};

using Cmd = app::CommandId;

// The command a tool id names, matched exactly as the stored ids are
// written; none for an id the catalogue lacks.
std::optional<Cmd> ExactCommand(std::string_view id) {
  const std::optional<Cmd> c = app::FindCommand(id);
  if (c && app::CommandName(*c) == id) return c;
  return std::nullopt;
}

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

bool NoTextRefused(std::string_view id) {
  static const std::array<bool, app::kCommandCount> refused = [] {
    std::array<bool, app::kCommandCount> r{};
    for (Cmd c : kNeedText) r[static_cast<std::size_t>(c)] = true;
    return r;
  }();
  const std::optional<Cmd> c = ExactCommand(id);
  return c && refused[static_cast<std::size_t>(*c)];
}

// Read waits for the text of a page being recognised, so it stays on.
bool ReadsOnceRecognised(std::string_view id, int16_t button) {
  if (id != app::CommandName(Cmd::mnuReadStartReading) && button != 7) return false;
  try {
    app::StateFacts& f = app::Facts();
    return f.PageBeingRecognised(f.ActiveDocTag());
  } catch (...) {
    return false;
  }
}

bool NoTextRefusedButton(int16_t n) {
  switch (n) {
    case 6: case 7: case 8: case 10: case 12: case 11: case 39: case 15: case 18:
    case 17: case 19: case 16: case 26: case 13: case 29: case 37:
      return true;
    default:
      return false;
  }
}

using app::FeatureLockFlags;
// The lock gates of commands: what must be true for the command to be
// enabled.  Ids are matched exactly.
enum class Gate : uint8_t { kFlag, kNoScannerDialog };
struct GateRow {
  Gate gate;
  bool FeatureLockFlags::*flag;
};

using Gates = std::array<std::optional<GateRow>, app::kCommandCount>;
const Gates& CommandGates() {
  static const Gates gates = [] {
    Gates m;
    auto add = [&m](std::initializer_list<Cmd> ids, bool FeatureLockFlags::*flag) {
      for (Cmd id : ids) m[static_cast<std::size_t>(id)] = GateRow{Gate::kFlag, flag};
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
    add({Cmd::mnuSelectDict}, &FeatureLockFlags::DictionaryEnabled);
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
    m[static_cast<std::size_t>(Cmd::mnuBatchMode)] = GateRow{Gate::kNoScannerDialog, nullptr};
    return m;
  }();
  return gates;
}

bool CommandAllowed(const std::string& id) {
  if (const std::optional<Cmd> c = ExactCommand(id)) {
    if (const std::optional<GateRow>& row = CommandGates()[static_cast<std::size_t>(*c)]) {
      if (row->gate == Gate::kNoScannerDialog) return !app::Facts().ScannerOwnDialogInUse();
      return app::FeatureLocks.*(row->flag);
    }
  }
  std::string_view v = id;
  if (v.starts_with("mnuToolbarPopup")) return app::FeatureLocks.CustomizableToolbarsEnabled;
  if (v.starts_with("mnuUseADF")) return !app::Facts().ScannerOwnDialogInUse();
  return true;
}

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
constexpr std::string_view kAlternateKeys[6] = {
    "tlbScanCancelScanning", "tlbScanNewColor",  "tlbScanCancelScanningColor",
    "tlbPauseReading",       "tlbSilentReading", "tlbEditTeacherNote"};

template <typename F>
void ForEachButton(int16_t number, bool fontStyle, size_t toolbars, F&& f) {
  const std::string_view key = ToolbarButtonKey(number, fontStyle);
  app::FrameToolbars* bars = app::Toolbars();
  if (key.empty() || !bars) return;
  for (size_t i = 0; i < toolbars; ++i) {
    try {
      if (app::FrameButton* b = bars->Button(kFrameToolbars[i], key)) f(*b);
    } catch (...) {
      // A toolbar whose lookup fails is skipped; the others still follow.
    }
  }
}

}  // namespace

ScopedStateUpdatesSuspended::ScopedStateUpdatesSuspended() { ++gSuspendHolds; }
ScopedStateUpdatesSuspended::~ScopedStateUpdatesSuspended() { --gSuspendHolds; }
ScopedStateUpdatesResumed::ScopedStateUpdatesResumed() { ++gResumeHolds; }
ScopedStateUpdatesResumed::~ScopedStateUpdatesResumed() { --gResumeHolds; }

bool StateUpdatesSuspended() { return gSuspendHolds > 0 && gResumeHolds == 0; }

void DocumentWindowClosed(int16_t doc) {
  if (gEditOcrHold && gEditOcrDoc == doc) {
    gEditOcrHold.reset();
    gEditOcrDoc = 0;
  }
}

uint16_t AppModeFlags() { return gModeFlags; }
bool DocumentActive() { return gDocumentActive; }

void SetModeFlag(uint16_t mask, bool on) {
  if (on) {
    gModeFlags |= mask;
  } else {
    gModeFlags &= static_cast<uint16_t>(~mask);
  }
}

void SetImageDocumentBits() {
  SetModeFlag(kImageDocument, true);
  SetModeFlag(kTextDocument, false);
  gDocumentActive = true;
}
void SetTextDocumentBits() {
  SetModeFlag(kTextDocument, true);
  SetModeFlag(kImageDocument, false);
  gDocumentActive = true;
}
void ClearDocumentBits() {
  SetModeFlag(kImageDocument | kTextDocument, false);
  gDocumentActive = false;
}
void SetDocumentActiveFlag(bool active) { gDocumentActive = active; }

int16_t GetDocumentState() {
  if (gModeFlags & kImageDocument) return 1;
  if (gModeFlags & kTextDocument) return 2;
  return 0;
}
bool IsScanningState() { return gModeFlags & kScanning; }
bool IsReadingState() { return gModeFlags & kReading; }
bool IsNoTextState() { return gModeFlags & kNoText; }
bool IsZoneEditorState() { return gModeFlags & kZoneEditor; }
bool IsHFEditorState() { return gModeFlags & kHFEditor; }

void SetDocumentState(int16_t doc, int16_t kind, bool force) {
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

void SetReadingState(bool on) {
  if (StateUpdatesSuspended()) return;
  if (on == IsReadingState()) return;
  SetModeFlag(kReading, on);
  if (on) {
    SetStateReading();
  } else {
    SetStateNotReading();
  }
}

void SetScanningState(bool on) {
  if (StateUpdatesSuspended()) return;
  if (app::Facts().TwoPageScanPending()) on = true;
  app::TheModeHost().StopScanEndTimer();
  if (on == IsScanningState()) return;
  SetModeFlag(kScanning, on);
  if (on) {
    SetStateScanning();
  } else {
    RefreshState();
  }
  EnableReadTheWeb(!on);
}

void EnableScanTimer() { app::TheModeHost().StartScanEndTimer(2000); }

void ScanEndTimerFired() {
  app::TheModeHost().StopScanEndTimer();
  SetScanningState(false);
}

void EnableReadTheWeb(bool enable) {
  EnableTool(Cmd::mnuReadTheWeb, enable);
  EnableToolbarButton(33, enable);
}

void SetZoneEditorState(bool on) {
  if (StateUpdatesSuspended()) return;
  SetModeFlag(kZoneEditor, on);
  if (on) {
    SetStateZoneEditor();
  } else {
    SetStateNoEditor();
  }
}

void SetHFEditorState(bool on) {
  if (StateUpdatesSuspended()) return;
  SetModeFlag(kHFEditor, on);
  if (on) {
    SetStateHFEditor();
  } else {
    SetStateNoEditor();
  }
}

void SetNoTextState() {
  if (IsNoTextState() || StateUpdatesSuspended()) return;
  SetModeFlag(kNoText, true);
  SetStateNoText(true);
}

void ClearNoTextState() {
  if (!IsNoTextState() || StateUpdatesSuspended()) return;
  SetModeFlag(kNoText, false);
  SetStateNoText(false);
}

void RefreshState() {
  if (StateUpdatesSuspended()) return;
  const int16_t doc = app::Facts().ActiveDocTag();
  if (gModeFlags & kImageDocument) {
    SetStateImageFile(doc);
  } else if (gModeFlags & kTextDocument) {
    SetStateTextFile(doc);
  } else {
    SetStateNoFile();
  }
  if (gModeFlags & kScanning) SetStateScanning();
  if (gModeFlags & kReading) SetStateReading();
  if (gModeFlags & kEditable) {
    SetStateEditable(doc);
  } else {
    SetStateReadOnly(doc);
  }
  // The no-text set goes last, over the sets above.
  if (gModeFlags & kNoText) {
    SetModeFlag(kNoText, false);
    SetNoTextState();
  }
}

void ResetState() {
  gModeFlags = 0;
  RefreshState();
  for (Cmd id : {Cmd::mnuSpecificLexical, Cmd::mnuLexiqua, Cmd::mnuOnlMagSearch, Cmd::mnuSelectDict,
                 Cmd::mnuCustomizeToolbars, Cmd::mnuToolbarPopupCustomize, Cmd::mnuButtonSet,
                 Cmd::mnuToolbarPopupApplySet, Cmd::mnuCustomizeRMB, Cmd::mnuVocabularyLists,
                 Cmd::mnuUsageLogOptions}) {
    EnableTool(id, true);
  }
  EnableTool(Cmd::mnuLexiquaHistory, false);
  EnableTool(Cmd::mnuLookupInEncarta, app::Facts().EncartaInstalled());
  EnableTool(Cmd::mnuChangeUser, app::Facts().ChangeUserAllowed());
  EnableReadTheWeb(true);
}

void SetStateForDocument(int16_t doc, bool force) {
  if (StateUpdatesSuspended()) return;
  zt::Guard("SetStateForDocument", [] { app::Actions().TweakBackColorButton(); });
  if (doc < 1) {
    SetDocumentState(doc, 0, force);
    return;
  }
  app::StateFacts& facts = app::Facts();
  bool thumb = false;
  zt::Guard("SetStateForDocument", [&] { thumb = facts.ThumbView(doc); });
  if (thumb) {
    SetDocumentState(doc, 0, force);
    for (Cmd id : {Cmd::mnuEnableEditing, Cmd::mnuScanNew, Cmd::mnuScanNewColor, Cmd::mnuBatchMode,
                   Cmd::mnuUseColor, Cmd::mnuUseADF, Cmd::mnuUseADFSingle, Cmd::mnuUseADFDouble}) {
      EnableTool(id, false);
    }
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

void EnableEditingCommand(int16_t) {
  if (StateUpdatesSuspended()) return;
  EnableTool(Cmd::mnuEnableEditing, true);
}

void ChangeGUIEditUnderlyingTextMode(bool on) {
  zt::Guard("ChangeGUIEditUnderlyingTextMode", [on] {
    SetModeFlag(kEditUnderlyingText, on);
    SetEditUnderlyingTextState(on);
  });
}

void SetEditUnderlyingTextState(bool on) {
  const int16_t doc = app::Facts().ActiveDocTag();
  auto step = [](auto&& body) { zt::Guard("SetEditUnderlyingTextState", body); };
  if (on) {
    app::sets::Run("EditUnderlyingTextOn", doc);
    // Also when a step above failed: the mode holds the command state.
    if (!gEditOcrHold) gEditOcrHold.emplace();
    gEditOcrDoc = doc;
    return;
  }
  step([] { app::Actions().ClearStatusText(); });
  gEditOcrHold.reset();
  gEditOcrDoc = 0;
  step([doc] { SetStateForDocument(doc, false); });
  step([] { EnableReadTheWeb(true); });
  step([] { EnableTool(Cmd::mnuSpecificLexical, true); });
  step([doc] {
    const bool copy = GUIModule::DocCopyAllowed(doc);
    EnableTool(Cmd::mnuMailRecipText, copy);
    EnableTool(Cmd::mnuMailRecipAttach, copy);
  });
}

// --- The primitives --------------------------------------------------------

// The report's text is built only when there is a failure: these run
// thousands of times while the command sets are applied.
void EnableTool(const std::string& id, bool enabled) {
  if (StateUpdatesSuspended()) return;
  try {
    if (enabled && (gModeFlags & kNoText) && NoTextRefused(id) && !ReadsOnceRecognised(id, 0)) {
      enabled = false;
    }
    if (enabled && !CommandAllowed(id)) enabled = false;
    Lookup(id).SetEnabled(enabled);
  } catch (...) {
    zt::ReportCurrentException("EnableTool: " + id);
  }
}

void ShowTool(const std::string& id, bool visible) {
  try {
    Lookup(id).SetVisible(visible);
  } catch (...) {
    zt::ReportCurrentException("ShowTool: " + id);
  }
}

void CheckTool(const std::string& id, bool checked) {
  try {
    EchoSuppressed echo;
    Lookup(id).SetState(checked ? 1 : 0);
  } catch (...) {
    zt::ReportCurrentException("CheckTool: " + id);
  }
}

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

void EnableTool(app::CommandId id, bool enabled) {
  EnableTool(std::string(app::CommandName(id)), enabled);
}
void ShowTool(app::CommandId id, bool visible) {
  ShowTool(std::string(app::CommandName(id)), visible);
}
void CheckTool(app::CommandId id, bool checked) {
  CheckTool(std::string(app::CommandName(id)), checked);
}

void EnableToolbarButton(int16_t number, bool enabled) {
  if (StateUpdatesSuspended()) return;
  if (number == 33 && !app::FeatureLocks.OnlineEnabled) enabled = false;
  if (enabled && (gModeFlags & kNoText) && NoTextRefusedButton(number) && !ReadsOnceRecognised({}, number)) {
    enabled = false;
  }
  ForEachButton(number, true, 10, [enabled](app::FrameButton& b) { EnableButtonObject(b, enabled); });
}

void ShowToolbarButton(int16_t number, bool visible) {
  ForEachButton(number, false, 8, [visible](app::FrameButton& b) { ShowButtonObject(b, visible); });
}

void CheckToolbarButton(int16_t number, bool pressed) {
  ForEachButton(number, true, 10, [pressed](app::FrameButton& b) { CheckButtonObject(b, pressed); });
}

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

void CheckButtonObject(app::FrameButton& button, bool pressed) {
  try {
    EchoSuppressed echo;
    button.SetValue(pressed ? 1 : 0);
  } catch (...) {
    // Skipped, as every toolbar step is.
  }
}

// --- Tests of the sets -----------------------------------------------------

bool ReadingAllowed() { return app::FeatureLocks.ReadingEnabled; }

bool CanScan() {
  return zt::GuardValue("CanScan", false, [] {
    app::StateFacts& f = app::Facts();
    if (!f.ScannerInitialized()) return true;
    return !f.ScannerInitFailed() && !f.TwoPageScanPending();
  });
}

bool ScannerSetupAllowed() { return !app::Facts().TwoPageScanPending(); }

bool ImageOperationInProgress(int16_t doc) {
  return app::Facts().ImageControlVisible(doc) && app::Facts().RubberBandState() > 1;
}

}  // namespace StateModule
