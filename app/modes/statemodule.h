// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_STATEMODULE_H
#define APP_MODES_STATEMODULE_H

// The application mode word, its transitions, and the primitives through
// which every change to a command's or a frame toolbar button's enabled,
// visible or checked state goes.
//
// Commands are named by their typed ids and looked up in the main frame's
// command bar by their catalogue ids; a tool the program adds to the bar as
// it runs, which the catalogue does not hold, is named by the bar's own id
// (the *AddedTool primitives).  An id the bar does not hold, or no bar yet,
// is reported as "EnableTool: ", "ShowTool: " or "CheckTool: " followed by
// the id.
// Nothing is shown to the user.  The two enabling primitives refuse to
// enable what needs recognised words while the shown page has none, and
// what a feature lock bars; disabling, showing, hiding and checking always
// pass.  CheckTool raises app::CommandEchoSuppressed for the time it
// writes and lowers it on every way out.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/settingsowners.h"
#include "app/frameface/bartools.h"
#include "app/frameface/commandids.h"
#include "app/frameface/spellinglocks.h"
#include "app/frameface/wordreflocks.h"
#include "app/modes/documentmodes.h"
#include "app/modes/printingmodes.h"
#include "app/modes/readmenus.h"
#include "app/modes/scanningmodes.h"
#include "app/modes/statefacts.h"
#include "app/modes/toolchecks.h"

namespace varModule {
class PendingMachineWrites;
}
namespace zt::commandbar {
class Tool;
}  // namespace zt::commandbar

namespace app {
class Modes;
}
namespace app::sets {
struct CommandSet;
}

namespace StateModule {

// Bits of the mode word.
inline constexpr uint16_t kImageDocument = 0x0001;
inline constexpr uint16_t kTextDocument = 0x0002;
inline constexpr uint16_t kScanning = 0x0010;
inline constexpr uint16_t kReading = 0x0020;
inline constexpr uint16_t kEditable = 0x0040;
inline constexpr uint16_t kNoText = 0x0080;
inline constexpr uint16_t kZoneEditor = 0x0100;
inline constexpr uint16_t kEditUnderlyingText = 0x0400;
inline constexpr uint16_t kHFEditor = 0x0800;

// Freezes the command state: the transitions and most enabling procedures
// return at once.  It is held by guards, so no error can leave it raised:
// a multi-step operation holds a ScopedStateUpdatesSuspended for its
// length; a ScopedStateUpdatesResumed lets one step through inside it.
class ScopedStateUpdatesSuspended {
 public:
  explicit ScopedStateUpdatesSuspended(app::Modes& modes);
  ~ScopedStateUpdatesSuspended();
  ScopedStateUpdatesSuspended(const ScopedStateUpdatesSuspended&) = delete;
  ScopedStateUpdatesSuspended& operator=(const ScopedStateUpdatesSuspended&) = delete;

 private:
  app::Modes& modes_;
};

class ScopedStateUpdatesResumed {
 public:
  explicit ScopedStateUpdatesResumed(app::Modes& modes);
  ~ScopedStateUpdatesResumed();
  ScopedStateUpdatesResumed(const ScopedStateUpdatesResumed&) = delete;
  ScopedStateUpdatesResumed& operator=(const ScopedStateUpdatesResumed&) = delete;

 private:
  app::Modes& modes_;
};

// The button table: the key of a button number (1-47, 1001-1006 the
// alternates, 101-103 the font-style buttons when fontStyle is true);
// empty when the number has none.
std::string_view ToolbarButtonKey(int16_t number, bool fontStyle = true);
// The frame's toolbars, in the order they are searched.
inline constexpr std::string_view kFrameToolbars[10] = {
    "tlbTB0Large", "tlbTB0Small", "tlbTB1Large",   "tlbTB1Small",         "tlbReading",
    "tlbReading2", "tlbWriting",  "tlbWriting2",   "tlbWritingFontStyle", "tlbWritingFontStyle2"};

// Tests of the command sets.
bool ReadingAllowed();

}  // namespace StateModule

namespace app {

// The mode state: the mode word, the suspension holds, and every procedure
// that reads or changes a command's or a frame button's state, over the
// neighbours it is made with.  The program makes one and hands it to whoever
// changes or reads tool states; a test makes its own.  UI thread only.
class Modes final : public ToolStates,
                    public HighlighterButtons,
                    public ReadMenus,
                    public BarTools,
                    public DocumentModes,
                    public ScanningModes,
                    public PrintingModes,
                    public LockSettings,
                    public SpellingLocks,
                    public WordRefLocks {
 public:
  explicit Modes(ModePorts neighbours);
  ~Modes() override;
  Modes(const Modes&) = delete;
  Modes& operator=(const Modes&) = delete;

  // The neighbours.  Null frame parts: a program without them.
  StateFacts& Facts() { return n_.facts; }
  StateActions& Actions() { return n_.actions; }
  // The parts beside the document windows whose facts the sets read,
  // handed on once the program is made.
  StateOwners owners;
  ModeProgramPorts& TheModeProgramPorts() override { return n_.host; }
  // The settings load: every lock read from the machine, the windows
  // following through the host.
  void LoadLockSettingsFromMachine(varModule::PendingMachineWrites* pending) override;
  // The teacher's locks spelling asks.
  bool AutoSpellAllowed() override;
  bool SpellCheckAllowed() override;
  bool UnderlyingTextEditingEnabled() override;
  // The teacher's locks the word reference asks.
  bool DictionaryEnabled() override;
  bool SynonymsEnabled() override;
  FrameToolbars* Toolbars() { return n_.toolbars; }
  FrameControls* Controls() { return n_.controls; }
  AppBar* TheAppBar() { return n_.appBar; }
  // The main frame's command bar; null until the frame has loaded it, and
  // in a program without one.
  zt::commandbar::Tavrix* ActiveTB() { return n_.commandBar ? n_.commandBar->ActiveTB() : nullptr; }
  // The command's tool on the active command bar; null without a bar or
  // without such a tool.
  zt::commandbar::Tool* CommandTool(CommandId id);

  // The mode word; written only by the transitions below.
  uint16_t AppModeFlags() const { return flags_; }
  // True while a document window is active.
  bool DocumentActive() const { return documentActive_; }
  void SetDocumentActiveFlag(bool active) { documentActive_ = active; }
  // Frozen while a hold is up and no resumption lets a step through.
  bool StateUpdatesSuspended() const { return (suspendHolds_ > 0 || editOcrHeld_) && resumeHolds_ == 0; }
  void DocumentWindowClosed(int16_t doc);

  void SetModeFlag(uint16_t mask, bool on);
  void SetImageDocumentBits();
  void SetTextDocumentBits();
  void ClearDocumentBits();
  int16_t GetDocumentState() const;
  bool IsScanningState() const { return flags_ & StateModule::kScanning; }
  bool IsReadingState() const { return flags_ & StateModule::kReading; }
  bool IsNoTextState() const { return flags_ & StateModule::kNoText; }
  bool IsZoneEditorState() const { return flags_ & StateModule::kZoneEditor; }
  bool IsHFEditorState() const { return flags_ & StateModule::kHFEditor; }

  // The transitions.
  void SetDocumentState(int16_t doc, int16_t kind, bool force);
  void SetReadingState(bool on);
  void SetScanningState(bool on) override;
  void SetZoneEditorState(bool on);
  void SetHFEditorState(bool on);
  void SetNoTextState();
  void ClearNoTextState();
  void RefreshState() override;
  void ResetState();
  void SetStateForDocument(int16_t doc, bool force) override;
  void EnableEditingCommand(int16_t doc);
  void EnableReadTheWeb(bool enable);
  void EnableScanTimer();
  void ScanEndTimerFired();
  void ChangeGUIEditUnderlyingTextMode(bool on);
  void SetEditUnderlyingTextState(bool on);

  // The primitives.
  void EnableTool(CommandId id, bool enabled) override;
  void ShowTool(CommandId id, bool visible) override;
  void CheckTool(CommandId id, bool checked) override;
  // The same for a tool the program adds to the bar as it runs (a
  // dictionary, language or picture dictionary entry, a recent file, a
  // toolbar set): no command of the catalogue, so the bar's id names it.
  void EnableAddedTool(std::string_view id, bool enabled) override;
  void ShowAddedTool(std::string_view id, bool visible) override;
  void CheckAddedTool(std::string_view id, bool checked) override;
  void EnableToolbarButton(int16_t number, bool enabled) override;
  void ShowToolbarButton(int16_t number, bool visible) override;
  void CheckToolbarButton(int16_t number, bool pressed) override;

  // Tests of the command sets.
  bool CanScan() override;
  bool ScannerSetupAllowed();
  bool ImageOperationInProgress(int16_t doc);

  // The command sets (commandsets.h), run for a document tag with the
  // procedure's argument.
  void RunSet(const sets::CommandSet& set, int16_t doc, bool arg = true);
  void RunSet(std::string_view name, int16_t doc, bool arg = true);

  // The document sets.
  void SetStateImageFile(int16_t doc);
  void SetStateTextFile(int16_t doc);
  void SetStateNoFile();
  void EnableRightButtonZoom(bool enable);
  // The activity sets.
  void SetStateScanning();
  void SetStateReading();
  void SetStateNotReading();
  void SetStateZoneEditor();
  void SetStateHFEditor();
  void SetStateNoEditor();
  void UpdateAnnotationTools(bool enable);
  void EnableBookmarkTools(bool enable);
  // Editability.
  void SetStateEditable(int16_t doc);
  void SetStateReadOnly(int16_t doc);
  // A page without a text layer.
  void SetStateNoText(bool noText);

  // Reading, writing format, scanning, pages and views.
  void SetReadByMenu(int16_t unit) override;
  void SetReadModeMenu(std::string_view caption) override;
  void SetSilentReadingTools();
  // The Language menu's check mark on the reading language's entry; the
  // reading language changed (voice, speed, setting) and checked.
  void CheckReadLanguageMenu();
  void SetReadLanguage(int32_t language) override;
  void EnableReadingSpeed(bool enable);
  void EnableFormatCombos(bool enable);
  void EnableLanguageCombos(bool enable);
  void SetScanButtons(bool scanning) override;
  void EnableScanCancel(bool enable);
  void EnablePageControls(bool enable);
  void EnablePageNavigation(bool enable);
  void EnablePageThumbnail(bool enable);
  void EnableThumbnailView(bool enable);
  void EnableToolbarPopups();
  // Hides "mnuSendTo", and its two commands with it, when mail cannot be
  // sent.
  void InitSendTo(bool mailAvailable);

  // Notes, selection and highlighting.
  void UpdateNoteTools(int16_t doc) override;
  void RestorePendingSelection(int16_t doc, bool force);
  void SetDocumentStateAndNotes(int16_t doc, int16_t kind, bool notesState);
  void EnableHighlighterButtons(bool enable) override;
  void SetCutCopyEnabled(int16_t doc);
  void UpdateSelectionTools(int16_t doc);
  void SetImageFillUI();

  // Cut, copy and paste, the current document.
  void EnableCutMenus(bool enable);
  void EnableCopyMenus(bool enable);
  void EnablePasteMenus(bool enable);
  void SetPasteEnabled(bool enable);
  bool DocCopyAllowed(int16_t doc);
  bool DocPrintAllowed(int16_t doc) override;
  int16_t UpdateCurrentDocTag();
  int16_t ApplyActiveDocumentState();
  void ApplyNoDocumentState();
  void UpdateEditCommands(int16_t doc);

  // The commands parts put on the command bar's bands while it runs
  // (barentries.cpp): a vocabulary list's entry, named by the id the list
  // gives it, and the separator above the entries; the word reference's
  // picture dictionaries.  Without an active bar each leaves everything
  // alone.
  void AddListEntry(const std::string& id, const std::string& caption,
                    const std::string& band) override;
  void RemoveListEntry(const std::string& id) override;
  void ShowBarTool(CommandId separator, bool visible) override;
  void EnableBarTool(std::string_view id, bool enabled) override;
  // The command with its caption (kept when empty) on the band: a tool of
  // the bar's stored layout keeps its kind (the sub-menu, the separators),
  // one the program adds is a check item.
  void AddMenuTool(const std::string& band, const std::string& id,
                   const std::string& caption) override;
  void RemoveMenuTool(const std::string& band, const std::string& id) override;

  // The feature locks (featurelocks.h); persisted through pending when
  // handed it.
  void UnpackLockFeatures(std::string_view text, bool persist, bool keepLocks,
                          varModule::PendingMachineWrites* pending = nullptr);

 private:
  friend class StateModule::ScopedStateUpdatesSuspended;
  friend class StateModule::ScopedStateUpdatesResumed;

  bool ReadsOnceRecognised(std::optional<CommandId> id, int16_t button);
  bool PrefixAllowed(std::string_view id);
  bool CommandAllowed(CommandId id);
  void SendToBrowser(int16_t doc, std::string_view code);
  void SetBothLists(const char* control, int32_t index);

  ModePorts n_;
  // The tools CommandTool found, by command, all of one bar: a window's
  // activation asks for some three hundred, each by its name.  A tool
  // removed (its bar gone with it) is looked up anew.
  zt::commandbar::Tavrix* toolsOf_ = nullptr;
  std::vector<std::shared_ptr<zt::commandbar::Tool>> toolsByCommand_;
  uint16_t flags_ = 0;
  bool documentActive_ = false;
  int suspendHolds_ = 0;
  int resumeHolds_ = 0;
  // The edit-underlying-text mode holds the suspension for its whole
  // length, tied to the window it edits.
  bool editOcrHeld_ = false;
  int16_t editOcrDoc_ = 0;
};

}  // namespace app

#endif  // APP_MODES_STATEMODULE_H
