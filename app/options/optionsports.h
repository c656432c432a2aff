// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_OPTIONSPORTS_H
#define APP_OPTIONS_OPTIONSPORTS_H

// What the Options dialog asks of the rest of the program while it loads,
// announces and applies the user's choices: each neighbour that knows the
// answer (the frame and its bars, the toolbars, the recent files, the
// voices, the web link, the document windows, the extraction) answers its
// own port; the program's help, preference files and browser answer the
// rest (programoptionsports.h).

#include <cstdint>
#include <string>
#include <vector>

#include "app/frameface/commandids.h"
#include "app/frameface/modalneighbours.h"
#include "app/frameface/speaker.h"
#include "app/modes/readmenus.h"
#include "app/modes/toolchecks.h"

namespace app {
class Dialogs;
class SpeechPorts;
class TypingSettings;
class UserPorts;
}
namespace PrefFileModule {
class PrefFiles;
}
namespace Spelling {
class AutoSpellSwitch;
class EnglishDialect;
class PrivateDictionaryEditor;
}  // namespace Spelling
namespace WPModule {
class PhoneticSpelling;
class PredictionListManager;
}

namespace Options {

class OptionsPorts {
 public:
  virtual ~OptionsPorts() = default;

  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // The user's preference files, where the choices are saved.
  virtual PrefFileModule::PrefFiles& Prefs() = 0;
  // The hourglass (true) or the default pointer on the active document
  // window, while the dialog loads or saves.
  virtual void SetDocumentBusy(bool busy) = 0;

  // The Reading pane: the browser maker's download page; false when no browser could be
  // started.
  virtual bool OpenWebPage(const std::string& address) = 0;
};

// The Highlighters pane: the extraction set-up of highlights where the
// program has one (the extraction answers it).
class OptionsExtraction {
 public:
  virtual ~OptionsExtraction() = default;
  virtual bool ExtractSetupAvailable() = 0;
  virtual void ShowExtractSetup() = 0;
};

// Reading aloud, as the Text pane asks it: the reading highlight taken
// off.
class OptionsReadingHighlight {
 public:
  virtual ~OptionsReadingHighlight() = default;
  virtual void UnHighlightAll() = 0;
};

// The text backup: the setting on every open text window's timer.
class OptionsTextBackup {
 public:
  virtual ~OptionsTextBackup() = default;
  virtual void UpdateAutoBackupTextOptions() = 0;
};

// The spoken-word magnifier: its window and the active document window
// given the stored colours and font.
class OptionsMagnifier {
 public:
  virtual ~OptionsMagnifier() = default;
  virtual void ApplyChangedSettings() = 0;
};

// Voice commands: whether the program offers them, and the stored
// setting applied (listening, or the command set emptied).
class OptionsVoiceCommands {
 public:
  virtual ~OptionsVoiceCommands() = default;
  virtual bool VoiceCommandsAvailable() = 0;
  virtual void ApplyVoiceCommandsSetting() = 0;
};

// Two-page scanning on, as the Scanning pane warns of it.
class OptionsTwoPage {
 public:
  virtual ~OptionsTwoPage() = default;
  virtual bool TwoPageMode() const = 0;
};

// The scanner, as the Scanning pane sets it: dynamic thresholding, read
// again from and stored to the settings; its own options dialog shown
// when scanning (noSave: not stored); its default brightness and the
// control's brightness, -1000..1000.
class OptionsScanner {
 public:
  virtual ~OptionsScanner() = default;
  virtual bool LoadBlockThreshold() = 0;
  virtual void SetBlockThreshold(bool on) = 0;
  virtual bool GetScannerTWAINUISetting() const = 0;
  virtual void ShowScannerTWAINUI(bool show, bool noSave) = 0;
  virtual int16_t ScannerDefaultBrightness() const = 0;
  virtual void SetScannerBrightness(int16_t brightness) = 0;
};

// The open document windows: every one takes the drag-and-drop setting;
// the font of the active text document's text pane (a member is -4096
// where its selection mixes values; false when no text document is
// active); the stored text settings applied to the open documents; the
// highlights and notes of the active page drawn again.
class OptionsWindows {
 public:
  struct TextFont {
    std::string name;
    int32_t size = -4096, bold = -4096, italic = -4096, underline = -4096;
  };
  virtual ~OptionsWindows() = default;
  virtual void CheckDragDropEnabled() = 0;
  virtual bool ActiveTextFont(TextFont& font) = 0;
  virtual void ApplyTextOptions() = 0;
  virtual void RefreshImageHighlightsAndNotes() = 0;
  // The Scanning pane: each new scan shown in its window as it comes in.
  virtual bool ShowNewScans() = 0;
  virtual void SetShowNewScans(bool on) = 0;
};

// The page images: colour numbers as RGB (0x00BBGGRR); the page
// background colour (stored and shown on the open black-and-white pages);
// the note-marker size, with every window's markers drawn again at it;
// while frozen (not stored) the program scrolls no page image itself.
class OptionsPages {
 public:
  virtual ~OptionsPages() = default;
  virtual uint32_t ColorNumberToRGB(int16_t number) = 0;
  virtual void SetImageBackgroundColor(int16_t number) = 0;
  virtual int16_t AnchorSize() = 0;
  virtual void SetAnchorSize(int16_t size) = 0;
  virtual bool ImageScrollFrozen() = 0;
  virtual void SetImageScrollFrozen(bool frozen) = 0;
};

// Recognition: engines by their code 0-3 (available, by name, the one in
// force, one selected; save: stored as the user's choice); the languages
// are the English names the engine in force offers, in its order; whether
// a document window holds a recognised page.
class OptionsOcr {
 public:
  virtual ~OptionsOcr() = default;
  virtual bool OcrEngineAvailable(int16_t code) = 0;
  virtual std::string OcrEngineName(int16_t code) = 0;
  virtual int16_t OcrEngineInForce() = 0;
  virtual void SelectOcrEngine(int16_t code, bool save) = 0;
  virtual std::vector<std::string> ScanLanguageNames() = 0;
  virtual void ChangeScanLanguage(const std::string& name) = 0;
  virtual bool AnyOcrPagesInUse() = 0;
};

// The main window itself: its status panel; around the saves, its
// handlers ignore the values being applied (true on entry, false on
// exit); its status bar; the writing row showing the stored writing font;
// the tip of the button with that key on every toolbar; the writing font
// names and sizes as the writing row's copy (0 or 1) lists them; the voice
// lists rebuilt for a language.
class OptionsFrame {
 public:
  virtual ~OptionsFrame() = default;
  virtual void SetStatusText(const std::string& text) = 0;
  virtual void ClearStatusText() = 0;
  virtual void ProgramUpdates(bool begin) = 0;
  virtual void SetStatusBarVisible(bool visible) = 0;
  virtual void ShowStoredWritingFont() = 0;
  virtual void SetToolbarButtonTip(const std::string& key, const std::string& tip) = 0;
  virtual std::vector<std::string> WritingFontNames(int copy) = 0;
  virtual std::vector<std::string> WritingFontSizes(int copy) = 0;
  virtual void BuildVoiceCombos(int16_t language) = 0;
};

// The main window's bar area: the rulers shown again as stored, and the
// command bar's tool names by command name ("&1 Yellow highlight").
class OptionsBars {
 public:
  virtual ~OptionsBars() = default;
  virtual void UpdateRulers() = 0;
  virtual std::string Name(const std::string& id) = 0;
  virtual void SetName(const std::string& id, const std::string& name) = 0;
};

// The toolbars: the user's names of bars 0-3, a bar to build again, and
// the layout of the bars applied again (save: stored).
class OptionsToolbars {
 public:
  virtual ~OptionsToolbars() = default;
  virtual std::string ToolbarName(int bar) = 0;
  virtual void SetTBDirty(int bar) = 0;
  virtual void ApplyToolbarLayout(bool save) = 0;
};

// The background-colour button: it takes the stored colour of text
// documents (true) or of page images (false) as its own and shows it.
class OptionsBackColor {
 public:
  virtual ~OptionsBackColor() = default;
  virtual void ShowBackColorOnButton(bool textDocument) = 0;
};

// The recent-files list: how many names it keeps (stores and trims).
class OptionsRecentFiles {
 public:
  virtual ~OptionsRecentFiles() = default;
  virtual int16_t NumberToSave() const = 0;
  virtual void SetNumberToSave(int16_t count) = 0;
};

// The Reading pane's speech test on the active voice (the one the last
// activation started): its description and product name, its speed at
// once (log: told to the usage log), and the sample spoken as text.
class OptionsVoiceTest {
 public:
  virtual ~OptionsVoiceTest() = default;
  virtual bool ActivateVoiceWithSpeed(int16_t voice, int32_t language, int32_t speed) = 0;
  virtual std::string GetActiveVoiceDescription() = 0;
  virtual std::string GetActiveVoiceProductName() = 0;
  virtual void SetVoiceSpeed(int32_t speed, bool log) = 0;
  virtual void SpeakText(const std::string& text, app::Speaker who) = 0;
};

// The voices: the speech control's voices count from 1; the active voice
// is the one the last activation started.
class OptionsVoices {
 public:
  virtual ~OptionsVoices() = default;
  virtual void ShutUpAll() = 0;
  virtual int16_t GetVoiceCount() = 0;
  virtual std::string VocalonSpeakerName(int16_t voice) = 0;
  virtual int32_t VocalonSpeakerLanguage(int16_t voice) = 0;
  // False (after its own message) when the voice did not start.
  virtual bool ActivateVoiceForLanguage(int16_t voice, int32_t language) = 0;
  virtual int32_t ActiveVoiceMinSpeed() = 0;
  virtual int32_t ActiveVoiceMaxSpeed() = 0;
  // A voice and speed stored as the choice of the voice's language.
  virtual void SetVoiceInfo(int16_t voice, int32_t speed) = 0;
  virtual void ChangeSpeedInternational(int32_t wordsPerMinute) = 0;
  virtual void SetSpeedOnToolbar(int32_t wordsPerMinute) = 0;
  // The voice chosen for a language; the reading language.
  virtual int16_t LanguageVoice(int32_t language) = 0;
  virtual int32_t ReadingLanguage() = 0;
  // Cancel: the voice and speed of the reading language become active
  // again, undoing what a pane tried.
  virtual void RestoreReadingVoice() = 0;
};

// Read the Web, as the browser link knows it: Firefox's program ("" none);
// the reader add-on checked and offered (false: not there and not
// installed); whether the program works with the add-on now; the linked
// pages sent again; the desktop toolbar up or down.
class OptionsWeb {
 public:
  virtual ~OptionsWeb() = default;
  virtual std::string FirefoxPath() = 0;
  virtual bool InstallFirefoxExtension() = 0;
  virtual bool BrowserLinkActive() = 0;
  virtual void MozRefreshPages() = 0;
  virtual void SwitchToAppBar() = 0;
  virtual void CloseAppBar() = 0;
};

// The dialog's neighbours, each asked through its own port; the spoken
// buttons through the program's spoken feedback, which speaks only while
// "Speak Buttons" is on and nothing is read aloud.  Below the dialog:
// spelling's check (the English dialect), spell-as-you-type and dialogs
// (the private dictionary), prediction's list manager, and the modes
// (Change User enabled, the reading language's menu).
struct OptionsPortSet {
  OptionsPorts& program;
  // The message box the dialog's messages and questions show in.
  app::Dialogs& dialogs;
  OptionsVoices& voices;
  OptionsWeb& web;
  OptionsFrame& frame;
  OptionsBars& bars;
  OptionsToolbars& toolbars;
  OptionsRecentFiles& recentFiles;
  OptionsBackColor& backColor;
  OptionsVoiceTest& voiceTest;
  app::SpeechPorts& speech;
  OptionsWindows& windows;
  OptionsPages& pages;
  OptionsOcr& ocr;
  OptionsScanner& scanner;
  Spelling::EnglishDialect& dialect;
  Spelling::AutoSpellSwitch& autoSpell;
  Spelling::PrivateDictionaryEditor& dictionary;
  WPModule::PredictionListManager& listManager;
  app::ToolSwitch& tools;
  app::ReadMenus& readMenus;
  // Above the dialog: reading, the text backup, speak-as-you-type, the
  // magnifier, the voice commands and two-page scanning.
  OptionsReadingHighlight& readingHighlight;
  OptionsTextBackup& textBackup;
  // Speak-as-you-type, which reads its three settings again.
  app::TypingSettings& typing;
  OptionsMagnifier& magnifier;
  OptionsVoiceCommands& voiceCommands;
  OptionsTwoPage& twoPage;
  // Word prediction's phonetic map, and the program users (the server's
  // while connected), whose names the General pane counts.
  WPModule::PhoneticSpelling& phonetic;
  app::UserPorts& users;
  OptionsExtraction& extraction;
};

// The Reading pane's speech test as the speech events see it: whether it
// speaks, and its end when the speech stops.
class SpeechTest {
 public:
  virtual ~SpeechTest() = default;
  virtual bool SpeechTestRunning() = 0;
  virtual void SpeechTestReset() = 0;
};

// The frame's way to the dialog: the Options command, and its panes as
// the keyboard turns them.
class FrameOptions : public SpeechTest, public app::PanedWindow {
 public:
  virtual ~FrameOptions() = default;
  // Shows the dialog modally; returns when it has closed.
  virtual void ShowOptions() = 0;
};

}  // namespace Options

#endif  // APP_OPTIONS_OPTIONSPORTS_H
