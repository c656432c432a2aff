// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINKPORTS_H
#define APP_ONLINE_BROWSERLINKPORTS_H

// What the browser link and the application integration ask of the rest
// of the program, one interface per neighbour, and the outside controls
// they drive.  The program's composition root fills BrowserLinkPorts and
// hands it to frmAppIntegration, ReadTheWeb and each window's AppSelection
// (app/online/browserlink); tests fill it with fakes.
//
// Positions: a "start" is 1-based and counts characters (code points) of
// the window's text as it was lent, a line break "\r\n" counting two;
// start0 is the same position 0-based.  Texts are UTF-8.
//
// Failures: a member that cannot do its work throws (zt::Error or a
// standard exception), as a late-bound call of the original controls
// raised an error; the callers report it under their own procedure's name
// and go on with the next step.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AppSelection;

namespace browserlink {

// ---------------------------------------------------------------------------
// An outside application attached to a document window: it lends the text
// of its current page in chunks and highlights and scrolls it.
class AttachedApp {
 public:
  virtual ~AttachedApp() = default;
  virtual int32_t AppID() = 0;
  virtual std::string AppName() = 0;
  // Prepares the application's text; throws when it cannot (3077).
  virtual void CheckTextDatabase() = 0;
  virtual int16_t NumTextChunks() = 0;
  // Chunk index, from 1.
  virtual std::string GetTextChunk(int16_t index) = 0;
  virtual void ActivateApplication() = 0;
  // colour is 0x00BBGGRR.
  virtual void HighlightText(int32_t start, int32_t length, uint32_t colour) = 0;
  virtual void UnhighlightText(int32_t start, int32_t length) = 0;
  virtual void ScrollWindow(int32_t start, int32_t length, int16_t scrollMode) = 0;
  virtual void ReloadTextDatabase() = 0;
  virtual void DisconnectApplication() = 0;
};

// What the integration control reports; frmAppIntegration implements it.
class IntegrationEvents {
 public:
  virtual ~IntegrationEvents() = default;
  virtual void NewPageEvent(int32_t appId) = 0;
  virtual void ApplicationStartedEvent(std::shared_ptr<AttachedApp> app) = 0;
  virtual void SelectionPageEvent(int32_t appId, int32_t start, int32_t length) = 0;
  virtual void ReadingResetEvent() = 0;
  virtual void ChangedPageEvent(int32_t appId) = 0;
  virtual void ApplicationActivatedEvent(int32_t appId) = 0;
  virtual void ApplicationEndedEvent(int32_t appId) = 0;
};

// The application-integration control: it watches the applications of the
// desktop and hands out their application objects.
class IntegrationControl {
 public:
  virtual ~IntegrationControl() = default;
  // False when the control cannot watch anything here (no accessibility
  // bus); why goes to *reason.
  virtual bool Available(std::string* reason) = 0;
  // Member 6: attaches to the web browser (or the application whose
  // document had the focus); null when there is none.  Throws zt::Error
  // 105 when the browser must be closed first.
  virtual std::shared_ptr<AttachedApp> AttachToApp(const std::string& programFolder,
                                                   int16_t browserKind) = 0;
  // Member 7: the user-interface language.
  virtual void SetLanguage(int32_t languageId) = 0;
};

// The floating app bar of the start-up controls.  Members by their
// dispatch ids.
class AppBar {
 public:
  virtual ~AppBar() = default;
  virtual void SetUser(const std::string& text, const std::string& settingsKey) = 0;  // 1
  virtual void SetReadMode(int32_t index) = 0;                                         // 3
  virtual void SetReadUnit(int32_t unit) = 0;                                          // 4
  virtual void SetSpeed(int32_t wordsPerMinute) = 0;                                   // 5
  virtual void Close() = 0;                                                            // 6
  virtual void SetLabel(int32_t member, const std::string& text) = 0;                  // 7-18
  virtual void SetEnglish(bool english) = 0;                                           // 19
  virtual void SetLanguage(int32_t languageId) = 0;                                    // 20
  virtual void EnableVoiceCommands() = 0;                                              // 22
};

// The clipboard extraction control: takes the text selected in another
// application onto the clipboard.  Members by their dispatch ids.
class ClipboardExtraction {
 public:
  virtual ~ClipboardExtraction() = default;
  virtual void Begin() = 0;                                  // 3
  virtual bool ReadSettings(const std::string& key) = 0;     // 5
  virtual bool TakeSelection(bool& flag) = 0;                // 6
  virtual bool HasText() = 0;                                // 1
  virtual void End() = 0;                                    // 4
};

// ---------------------------------------------------------------------------
// How a new document window is made.
struct TextWindowSetup {
  std::string caption;
  bool readOnly = true;
  // The extracted-text window: not read-only, a top and bottom page margin
  // of 1440 twips, marked as the extracted-text document.
  bool extractedText = false;
};

// The document windows and the open-documents table.
class LinkedWindows {
 public:
  virtual ~LinkedWindows() = default;
  virtual int16_t ActiveDocTag() = 0;
  // The table's last slot; throws when the table cannot be read.
  virtual int16_t UpperBound() = 0;
  // A window is open at this slot.
  virtual bool IsOpen(int16_t tag) = 0;

  // The window's marks (frmChildDoc's public fields).
  virtual int16_t MozillaSocket(int16_t tag) = 0;
  virtual void SetMozillaSocket(int16_t tag, int16_t socket) = 0;
  virtual int32_t AttachedAppID(int16_t tag) = 0;
  virtual std::shared_ptr<AttachedApp> AttachedAppObject(int16_t tag) = 0;
  virtual void SetAttachedApp(int16_t tag, std::shared_ptr<AttachedApp> app, int32_t appId) = 0;
  virtual bool IsExtractedTextDocument(int16_t tag) = 0;
  // The window's selection mirror; null when it has none.
  virtual AppSelection* Selection(int16_t tag) = 0;

  // A new text window: an empty text page in a visible text box, not a
  // file of the program's own format, left and right ruler margins 0
  // (without marking it changed, except for the extracted-text window),
  // the command state of a text window applied and its editable state
  // set, no complex text.  Its tag, 0 when it could not be made.
  virtual int16_t NewTextWindow(const TextWindowSetup& setup) = 0;
  virtual void SetCaption(int16_t tag, const std::string& caption) = 0;
  // Gives the window the focus (activates it).
  virtual void Activate(int16_t tag) = 0;
  virtual void Unload(int16_t tag) = 0;

  // The text box.  Page text is plain text: it is never read as RTF,
  // markup or speech tags.
  virtual std::string Text(int16_t tag) = 0;
  virtual void SetText(int16_t tag, const std::string& text) = 0;
  virtual void ClearText(int16_t tag) = 0;
  // Adds text at the end (selection mode off), then puts the caret back at
  // the start and clears the undo history.
  virtual void AppendPageText(int16_t tag, const std::string& text) = 0;
  // Selection mode off; the caret to start0 and, when length is not 0,
  // that many characters selected.
  virtual void SelectText(int16_t tag, int32_t start0, int32_t length) = 0;
  // Extract and read: pastes the clipboard into the emptied text box and
  // makes it editable, untitled; then the colours (0x00BBGGRR) over the
  // whole text (highlighter colours kept), the caret to the start and the
  // keyboard focus to the text.
  virtual void PasteClipboard(int16_t tag) = 0;
  virtual void ColourAllText(int16_t tag, uint32_t textColour, uint32_t backColour) = 0;
};

// The read-aloud engine.
class LinkReading {
 public:
  virtual ~LinkReading() = default;
  virtual void StopReading() = 0;
  virtual void StartReading() = 0;
  virtual void ResetReading() = 0;
  virtual void ResetReadingString(bool clearImageSelection) = 0;
  // The teacher's reading lock allows reading.
  virtual bool ReadingAllowed() = 0;
};

// The voices: the active voice's speed range, the speed boxes, the voice
// commands.
class LinkVoices {
 public:
  virtual ~LinkVoices() = default;
  virtual int32_t ActiveVoiceMinSpeed() = 0;
  virtual int32_t ActiveVoiceMaxSpeed() = 0;
  // Shows the speed in both speed boxes (and, in browser mode, sends it to
  // the active linked window).
  virtual void SetSpeedOnToolbar(int32_t wordsPerMinute) = 0;
  virtual void ChangeSpeedInternational(int32_t wordsPerMinute) = 0;
  // The reading speed of the reading language.
  virtual int32_t LanguageSpeed() = 0;
  // Gives the app bar the active voice's speed range.
  virtual void SetAppBarSpeedRange() = 0;
  virtual bool VoiceCommandsAvailable() = 0;
};

// Message box buttons and icons, as the program's message box takes them.
inline constexpr int16_t kOkOnly = 0, kOkCancel = 1, kYesNoCancel = 3, kYesNo = 4;
inline constexpr int16_t kIconStop = 16, kIconQuestion = 32, kIconExclamation = 48,
                         kIconInformation = 64;
inline constexpr int16_t kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7;

// The main frame's window: whether the browser add-on drives the program,
// the read-mode combos, commands, the window's state.
class LinkMainWindow {
 public:
  virtual ~LinkMainWindow() = default;
  // The browser add-on started the program or took it over.
  virtual bool BrowserAddOnMode() = 0;
  virtual void SetBrowserAddOnMode(bool on) = 0;

  // The read-mode and read-by combos of the main frame.
  virtual std::string ReadModeText() = 0;
  virtual int32_t ReadModeIndex() = 0;
  virtual std::string ReadByText() = 0;
  // The reading unit of the read-by combo's index.
  virtual int32_t ReadUnit() = 0;

  // Runs a command as if it had been chosen from the menu, for the window
  // of tag, without a focus change.
  virtual void RunBrowserCommand(const std::string& commandId, int16_t tag) = 0;

  // The main window.
  virtual bool Minimized() = 0;
  virtual void Minimize() = 0;
  virtual void ShowNormal() = 0;
  // Back to the state saved when web reading began (normal when none).
  virtual void RestoreWindowStateBeforeReadTheWeb() = 0;
};

// The rest of the program: program-wide flags, messages, the program log,
// settings.
class LinkFrame {
 public:
  virtual ~LinkFrame() = default;
  // Program-wide flags.
  virtual bool ShuttingDown() = 0;
  virtual int32_t ActiveAppID() = 0;
  virtual void SetActiveAppID(int32_t appId) = 0;

  // The program's message box; the number of the button pressed.
  virtual int16_t MessageBox(const std::string& text, int16_t buttons, int16_t icon) = 0;
  // One line of the program log.
  virtual void WriteLogLine(const std::string& text) = 0;

  // The user and the user-interface language.
  virtual std::string UserName() = 0;
  virtual int32_t UILanguage() = 0;
  // 0x00BBGGRR of a colour number.
  virtual uint32_t ColorNumberToRGB(int16_t colourNumber) = 0;

  // Settings.
  virtual bool ReadAltText() = 0;
  virtual bool AppBarOn() = 0;
  virtual std::string Browser() = 0;  // "IE", "Firefox" or ""
  // The add-on's listener: a local socket's name in the user's runtime
  // folder, or a full path.
  virtual std::string ReaderLink() = 0;
  virtual uint16_t ReaderStartPort() = 0;  // "ZndlReaderStartPort"
  virtual int16_t TextColorNumber() = 0;
  virtual int16_t BackgroundColorNumber() = 0;
  virtual int16_t SelectionColorNumber() = 0;
  virtual int16_t ScrollModeCode() = 0;
  // The machine setting "FirefoxProfilePath" of group Installed.
  virtual std::string FirefoxProfilePath() = 0;
  // The browser program named by the machine registry, "" when none.
  virtual std::string BrowserPathSetting() = 0;
  virtual std::string ProgramFolder() = 0;
  virtual std::string CommonFilesFolder() = 0;
};

// What reading mirrors into the program or web page that lent a window
// its text; a window no one lent answers none and mirrors nothing.  The
// linked windows answer it.
class LendingPorts {
 public:
  virtual ~LendingPorts() = default;
  // An application lends the window its text.
  virtual bool AttachedApp(int16_t doc) = 0;
  virtual void LentHighlight(int16_t doc, int32_t start, int32_t length, int16_t colourNumber,
                             bool unit) = 0;
  virtual void LentUnHighlight(int16_t doc, int32_t start, int32_t length, bool unit) = 0;
  // A message shown in the lending page's own box; false: none took it.
  virtual bool LentMessage(int16_t doc, const std::string& text) = 0;
  virtual void ResetLentSelection(int16_t doc) = 0;
  virtual void ReplaceLentSelection(int16_t doc, int32_t start, int32_t length) = 0;
};

// Sends one text on an add-on connection (frmAppIntegration.mozSendData),
// and closes one without sending anything more.
class MozLink {
 public:
  virtual ~MozLink() = default;
  virtual void mozSendData(int16_t socket, const std::string& text) = 0;
  virtual void CloseMozSocket(int16_t socket) = 0;
};

// Starts a program by its argument list, not waiting for it; false when it
// could not be started.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  virtual bool Start(const std::vector<std::string>& args) = 0;
};

// Null members are faults of the composition root, except the outside
// controls: without an integration control, an app bar or a clipboard
// extraction control their steps do nothing.
struct BrowserLinkPorts {
  LinkedWindows* windows = nullptr;
  LinkReading* reading = nullptr;
  LinkVoices* voices = nullptr;
  LinkMainWindow* mainWindow = nullptr;
  LinkFrame* frame = nullptr;
  IntegrationControl* integration = nullptr;
  AppBar* appBar = nullptr;
  ClipboardExtraction* extraction = nullptr;
  ProgramStarter* starter = nullptr;
};

}  // namespace browserlink

#endif  // APP_ONLINE_BROWSERLINKPORTS_H
