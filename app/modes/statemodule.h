// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_STATEMODULE_H
#define APP_MODES_STATEMODULE_H

// The application mode word, its transitions, and the primitives through
// which every change to a command's or a frame toolbar button's enabled,
// visible or checked state goes.
//
// Commands are looked up in the main frame's command bar by id (without
// regard to case); an id the bar does not hold, or no bar yet, is reported
// as "EnableTool: ", "ShowTool: " or "CheckTool: " followed by the id.
// Nothing is shown to the user.  The two enabling primitives refuse to
// enable what needs recognised words while the shown page has none, and
// what a feature lock bars; disabling, showing, hiding and checking always
// pass.  CheckTool raises app::CommandEchoSuppressed for the time it
// writes and lowers it on every way out.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/frameface/commandids.h"

namespace app {
class FrameButton;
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

// The mode word; written only by the transitions below.
uint16_t AppModeFlags();
// True while a document window is active.
bool DocumentActive();
void SetDocumentActiveFlag(bool active);

// Freezes the command state: the transitions and most enabling procedures
// return at once.  It is held by guards, so no error can leave it raised:
// a multi-step operation holds a ScopedStateUpdatesSuspended for its
// length; a ScopedStateUpdatesResumed lets one step through inside it.
bool StateUpdatesSuspended();

class ScopedStateUpdatesSuspended {
 public:
  ScopedStateUpdatesSuspended();
  ~ScopedStateUpdatesSuspended();
  ScopedStateUpdatesSuspended(const ScopedStateUpdatesSuspended&) = delete;
  ScopedStateUpdatesSuspended& operator=(const ScopedStateUpdatesSuspended&) = delete;
};

class ScopedStateUpdatesResumed {
 public:
  ScopedStateUpdatesResumed();
  ~ScopedStateUpdatesResumed();
  ScopedStateUpdatesResumed(const ScopedStateUpdatesResumed&) = delete;
  ScopedStateUpdatesResumed& operator=(const ScopedStateUpdatesResumed&) = delete;
};

// A document window goes away: a suspension it held (the edit-underlying-
// text mode) ends with it.
void DocumentWindowClosed(int16_t doc);

// The mode word.
void SetModeFlag(uint16_t mask, bool on);
void SetImageDocumentBits();
void SetTextDocumentBits();
void ClearDocumentBits();
int16_t GetDocumentState();
bool IsScanningState();
bool IsReadingState();
bool IsNoTextState();
bool IsZoneEditorState();
bool IsHFEditorState();

// The transitions.
void SetDocumentState(int16_t doc, int16_t kind, bool force);
void SetReadingState(bool on);
void SetScanningState(bool on);
void SetZoneEditorState(bool on);
void SetHFEditorState(bool on);
void SetNoTextState();
void ClearNoTextState();
void RefreshState();
void ResetState();
void SetStateForDocument(int16_t doc, bool force);
void EnableEditingCommand(int16_t doc);
void EnableReadTheWeb(bool enable);
// Starts the scan-end timer; ScanEndTimerFired is its tick.
void EnableScanTimer();
void ScanEndTimerFired();
void ChangeGUIEditUnderlyingTextMode(bool on);
void SetEditUnderlyingTextState(bool on);

// The primitives.  A tool is named by its typed command id, or by the
// catalogue's id where the id comes from a stored file or a tool.
void EnableTool(const std::string& id, bool enabled);
void ShowTool(const std::string& id, bool visible);
void CheckTool(const std::string& id, bool checked);
void EnableTool(app::CommandId id, bool enabled);
void ShowTool(app::CommandId id, bool visible);
void CheckTool(app::CommandId id, bool checked);
void EnableToolbarButton(int16_t number, bool enabled);
void ShowToolbarButton(int16_t number, bool visible);
void CheckToolbarButton(int16_t number, bool pressed);
void EnableButtonObject(app::FrameButton& button, bool enabled);
void ShowButtonObject(app::FrameButton& button, bool visible);
void CheckButtonObject(app::FrameButton& button, bool pressed);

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
bool CanScan();
bool ScannerSetupAllowed();
bool ImageOperationInProgress(int16_t doc);

}  // namespace StateModule

#endif  // APP_MODES_STATEMODULE_H
