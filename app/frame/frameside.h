// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_FRAMESIDE_H
#define APP_FRAME_FRAMESIDE_H

// The main frame as the parts below it see it: the document windows' frame
// face, the page view's frame controls, the modes' and the toolbars' bars,
// over the frame of this run.  The program makes it before the frame and
// hands it to those parts; while no frame is attached every call does
// nothing (or answers "none"), so they may run before the frame and
// outlive it.  The voices' share of it is framevoices.h.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/programstate.h"
#include "app/core/settingsowners.h"
#include "app/docprops/docpropscommands.h"
#include "app/docwindow/docwindowports.h"
#include "app/documents/model/docwindows.h"
#include "app/extraction/extractionframe.h"
#include "app/extraction/extractioncommands.h"
#include "app/frameface/commandids.h"
#include "app/notes/notecommands.h"
#include "app/voicenotes/voicenotecommands.h"
#include "app/online/browserlink/browserlinkports.h"
#include "app/online/browserlink/webcommands.h"
#include "app/online/front/onlinecommands.h"
#include "app/options/optionsports.h"
#include "app/modes/statefacts.h"
#include "app/pageview/magnifiercommands.h"
#include "app/pageview/windowmagnifiersource.h"
#include "app/prediction/predictionports.h"
#include "app/reading/audioexport/audioexportports.h"
#include "app/reading/engine/readingcommands.h"
#include "app/reading/listeditors/listeditorports.h"
#include "app/scanocr/capture.h"
#include "app/spelling/spellingports.h"
#include "app/textedit/paragraphcommands.h"
#include "app/textedit/searchcommands.h"
#include "app/toolbars/directinput.h"
#include "app/toolbars/toolbarcommands.h"

namespace app {
class ActiveCommandBar;
class CommandBarPorts;
class FrameControls;
class FrameFace;
class FrameToolbars;
}  // namespace app
namespace pageview {
class FrameControls;
}
namespace TextBoxModule {
class TextFrame;
}
namespace Toolbars {
class CommandTools;
class ToolbarFrame;
}  // namespace Toolbars

namespace mainframe {

class frmMDI;

// It is also what the magnifier's command and window, scanning, the online
// commands, Read the Web's command and link, the Options dialog, applying a
// toolbar set, the paragraph formats, the usage-log reports, Lock
// Features, the message box, the document properties, the game pad's
// buttons, the document windows, spelling and word prediction ask of the
// frame.
class FrameSide final : public pageview::MagnifierCommandFrame,
                        public pageview::MagnifierMainWindow,
                        public Online::OnlineCommandFrame,
                        public browserlink::WebCommandFrame,
                        public browserlink::LinkMainWindow,
                        public Options::OptionsFrame,
                        public Reading::ReadingCommandPorts,
                        public app::DocFrame,
                        public Notes::NoteCommandFrame,
                        public SoundModule::VoiceNoteCommandFrame,
                        public Toolbars::ToolbarCommandFrame,
                        public docwindow::WindowFramePorts,
                        public TextBoxModule::ParagraphFrame,
                        public app::UsageLogStatus,
                        public Extraction::ExtractionCommandFrame,
                        public Extraction::ExtractionFrame,
                        public app::ModeFrame,
                        public captureModule::CaptureFrame,
                        public TextBoxModule::SearchFindBar,
                        public app::FrameSettings,
                        public app::ScreenFacts,
                        public audioexport::ExportWindow,
                        public listeditors::EditorWindow,
                        public DocProps::DocPropsCommandFrame,
                        public Spelling::SpellingFrame,
                        public WPModule::PredictionFrame,
                        public DirectInputModule::GamePadCommands {
 public:
  FrameSide();
  ~FrameSide() override;
  FrameSide(const FrameSide&) = delete;
  FrameSide& operator=(const FrameSide&) = delete;

  // The frame of this run (null: none any more).
  void Attach(frmMDI* frame);
  frmMDI* Frame() const;
  zt::forms::Form* MainWindow() override;
  // The frame's command-bar menus, and the bar itself; null without a
  // frame or a bar.
  app::CommandBarPorts* Menus() const;
  zt::commandbar::Tavrix* CommandBar() override;

  app::FrameFace& Face();
  pageview::FrameControls& PageViewControls();
  // The same controls as the text box operations reach them.
  TextBoxModule::TextFrame& TextControls();
  // The combo bars' controls as the modes reach them.
  app::FrameControls& ModeControls();
  // The bar area and the command bar's tools, for the toolbars.
  Toolbars::ToolbarFrame& ToolbarFrame();
  Toolbars::CommandTools& CommandTools();
  // The bar area as the Options dialog asks it.
  Options::OptionsBars& Bars();
  // The buttons of the bars as the modes reach them.
  app::FrameToolbars& ModeToolbars();
  // The frame's command bar as the modes reach it: null without a frame or
  // before its load has built the bar.
  app::ActiveCommandBar& ModeCommandBar();
  // Before a command on the active document: highlighter mode left, the
  // page image's passing states ended, the frame repainted.
  void PrepareForCommand() override;
  // One step of the reading speed as the combo bars' spin button takes it;
  // false when the frame has no combo bars.
  bool StepReadingSpeedOnBars(bool up) override;

  // ---- the frame's own controls, as the Options dialog
  // (Options::OptionsFrame) and the browser link reach them
  // (framesidecontrols.cpp)
  void SetStatusText(const std::string& text) override;
  void ClearStatusText() override;

  // ---- captureModule::CaptureFrame (SetStatusText above): the hidden host
  // form's scan timers and batch count-down, and the run they read
  // (framesidescan.cpp)
  void FocusFrame() override;
  void ArmFeederTimer(const FeederRun& run, int32_t ms) override;
  void ArmBatchTimer() override;
  bool ShowBatchCountdown(bool on) override;
  void SetScanRun(int16_t doc, bool cancelled) override;
  void ArmMarathonTimer() override;
  // ---- app::DocFrame: the status text painted at once; the command
  // line's next operation once its pictures are recognised; the window
  // back from the task bar before a save question (RestoreIfMinimized
  // below).
  void PaintStatusText() override;
  void DoNextCommandLineOperation() override;
  // Around the Options dialog's saves the combo bars' handlers ignore the
  // values being applied (app::ComboUpdateDepth).
  void ProgramUpdates(bool begin) override;
  void SetStatusBarVisible(bool visible) override;
  // The writing row shows the stored writing font and its style.
  void ShowStoredWritingFont() override;
  // The tip of the button with that key on every bar, large and small.
  void SetToolbarButtonTip(const std::string& key, const std::string& tip) override;
  // The writing controls' font names and sizes as the copy on combo bar
  // copy (0 or 1) lists them.
  std::vector<std::string> WritingFontNames(int copy) override;
  std::vector<std::string> WritingFontSizes(int copy) override;
  void BuildVoiceCombos(int16_t language) override;
  // Both copies of the writing row's alignment (0 left, 1 right, 2
  // centre) or line spacing (1 single, 2 double, 3 triple) list and the
  // Edit menu's check marks show the value.
  void ShowTextAlignment(int32_t alignment) override;
  void ShowLineSpacing(int mode) override;
  // The reading bar's mode and unit boxes ("" and 0 without a frame); a
  // choice set runs the box's own procedure.
  std::string ReadModeText() override;
  int32_t ReadModeIndex() override;
  std::string ReadByText() override;
  int32_t ReadByIndex();
  // The reading unit of the read-by box's index.
  int32_t ReadUnit() override;
  void SetReadModeIndex(int32_t index);
  void SetReadByIndex(int32_t index);
  // The main window's state: minimised, normal, or a state kept as its
  // number (1 minimised, 2 maximised; anything else normal).
  bool Minimized() override;
  void Minimize() override;
  void ShowNormal() override;
  // Back from the task bar to the normal state; nothing otherwise.
  void RestoreIfMinimized() override;
  void ShowInState(int16_t state);
  // Read the Web's command: the window's state as its number, whether the
  // browser add-on started the program, the state its end gives back.
  int16_t WindowState() override;
  bool BrowserAddOnMode() override;
  void SetBrowserAddOnMode(bool on) override;
  void KeepWindowStateBeforeReadTheWeb(int16_t state) override;
  // The screen the frame shows on and its caret's blink, for the start-up
  // reset.
  void ScreenTwips(int32_t& width, int32_t& height) override;
  int CaretBlinkMs() override;
  // The state kept, given back once (normal when none was kept).
  void RestoreWindowStateBeforeReadTheWeb() override;
  // A command of the frame's dispatch on the document with that tag, as
  // the menu (giving the focus back to the document, or not) or the
  // browser add-on (by the id that came over its connection) asks it.
  void RunMenuCommand(app::CommandId id, int16_t tag, bool setFocus);
  void RunBrowserCommand(const std::string& id, int16_t tag) override;
  // Read the Web's command on an address: the browser shows it and the
  // program reads it (an article's link to another site among them).
  void ReadTheWeb(const std::string& address) override;
  // The app bar's Exit ended a Read the Web session: unless the program
  // already closes or the browser add-on drives it, the frame closes once
  // the event has returned, and its close asks whether to exit as well.
  void ReadTheWebSessionEnded();
  // app::ModeFrame
  void EnableToolbarToggles(bool enabled) override;
  void StartScanEndTimer(int32_t intervalMs) override;
  void StopScanEndTimer() override;
  // The hidden host form's caret blink.
  void StartCaretBlink() override;
  // The find bar goes (nothing when the frame is not made); it shows
  // (false when the frame is not made).
  void HideFindBar() override;
  bool LastPageButtonShowsNumber() override;
  bool FindBarVisible() override;
  // The main window's hourglass (11) and back, for audio export and the
  // list editors.
  void SetMousePointer(int pointer) override;
  void RestoreMousePointer() override;
  // The frame's title with its document named in brackets, also when the
  // document's window is not maximised: an audio file is named for the
  // document, never for the program.
  std::string MainCaption() override;

  // ---- spelling's and word prediction's frame: the screen as their
  // dialogs place themselves in it, the program's folders, the usage log,
  // help and the window events that a long run lets through
  // (framesidecontrols.cpp)
  Spelling::WorkArea ScreenWorkArea() override;
  WPModule::WorkArea DesktopWorkArea() override;
  WPModule::PredictionFolders Folders() override;
  void LogUserEvent(int16_t code, const std::string& text1, const std::string& text2) override;
  void ShowHelpTopic(const std::string& topic) override;
  void DoEvents() override;

  // ---- DirectInputModule::GamePadCommands: the game pad's buttons
  // (framesidepad.cpp)
  bool CommandEnabled(app::CommandId id) override;
  bool ReadingAllowed() override;
  bool DictionaryAllowed() override;
  void PauseOrResumeReading() override;
  void ScanNew() override;
  void CancelScan() override;
  void ToggleThumbnailView(int16_t doc) override;
  void LookUpDefinition() override;

 private:
  void RunPadCommand(app::CommandId id);
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace mainframe

#endif  // APP_FRAME_FRAMESIDE_H
