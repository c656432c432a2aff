// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_WORDREFPORTS_H
#define APP_WORDREF_WORDREFPORTS_H

// What the word reference (look-ups, syllables, picture dictionaries)
// asks of the rest of the program.  Each is an interface whose defaults
// answer "none" (no window, no voice, nothing stored), so a test fills
// only what it watches; the program's composition root gives the real
// ones.  corestore.h gives a store over the application core.
//
// Positions in text boxes are 0-based characters.  A DocTag is the number
// of a document window, 0 for none.

#include <cstdint>
#include <string>
#include <vector>

namespace GLOSSANELib {
class GlossaneCtrl;
}
namespace WORDANELib {
class Wordane;
}
namespace zt::forms {
class Form;
}

namespace LexicalModule {

using DocTag = int16_t;

// A page for a dictionary window: the program's own HTML (or plain text),
// with the folder its pictures are taken from.
struct DictionaryPage {
  std::string caption;
  std::string html;       // "" when the page is plain text
  std::string plainText;  // used when html is ""
  std::string pictureFolder;
};

// The document windows and the dictionary windows among them.
class LookupWindows {
 public:
  virtual ~LookupWindows() = default;
  virtual DocTag ActiveDocTag() { return 0; }
  // The window document procedures work on (CurrentDocumentTag).
  virtual DocTag CurrentDocTag() { return ActiveDocTag(); }
  virtual bool IsDisplayingText(DocTag) { return false; }
  virtual bool IsDisplayingPicture(DocTag) { return false; }
  // The text box of a text document: its reading text (made on the first
  // ask), selection and selected text.
  virtual std::string ReadingText(DocTag) { return {}; }
  virtual int32_t SelStart(DocTag) { return 0; }
  virtual int32_t SelLength(DocTag) { return 0; }
  // Selects in the text box, lifting its write protection meanwhile.
  virtual void Select(DocTag, int32_t /*start*/, int32_t /*length*/) {}
  virtual std::string SelText(DocTag) { return {}; }
  // The window's word or words to look up (frmChildDoc.GetSelWord).
  virtual std::string SelectedWord(DocTag, bool /*selectionRequired*/) { return {}; }
  // The socket of the browser add-on that lends the window its text; 0 none.
  virtual int32_t BrowserSocket(DocTag) { return 0; }
  // The language tag in force at the caret (the reading language when none).
  virtual int32_t LanguageAtCaret(DocTag, int32_t readingLanguage) { return readingLanguage; }
  virtual void SavePosition(DocTag) {}
  virtual void EndNoteEditing(DocTag) {}
  virtual void RemoveTemporaryMarks(DocTag) {}
  virtual void Refresh(DocTag) {}
  virtual void Focus(DocTag) {}
  // May another document window open?  Asks to close the dictionary
  // windows at the limit (Reading.AllowAnotherDoc).
  virtual bool AllowAnotherDoc() { return true; }
  // A new read-only dictionary window, made the active one; 0 when none
  // could be made.
  virtual DocTag NewDictionaryWindow(const std::string& /*caption*/) { return 0; }
  virtual bool ShowDictionaryPage(DocTag, const DictionaryPage&) { return false; }
  virtual void CloseWindow(DocTag) {}
  // The document (a read-only file of the shared data) in a new window.
  virtual DocTag OpenReadOnlyDocument(const std::string& /*path*/, const std::string& /*title*/) {
    return 0;
  }
  // Places a result window beside its master (captureModule.TileDocs, type 1).
  virtual void TileDocs(DocTag /*master*/, DocTag /*sub*/) {}
  // Hands a page to the browser add-on (frmAppIntegration.OpenMozillaDict).
  virtual void OpenInBrowserAddOn(int32_t /*socket*/, const std::string& /*path*/) {}
};

// The main frame: messages, status bar, pointer, menus and the rest.
class LookupFrame {
 public:
  virtual ~LookupFrame() = default;
  // The program's message box (varModule.ZNDLBox): style is buttons plus
  // icon; returns 1 OK, 2 Cancel, 6 Yes, 7 No.  owner: the dialog it
  // belongs to, or null.
  virtual int MessageBox(const std::string& /*text*/, const std::string& /*spokenPrompt*/,
                         int /*style*/, zt::forms::Form* /*owner*/) {
    return 1;
  }
  virtual void SetStatusText(const std::string&) {}
  virtual void ClearStatusText() { SetStatusText({}); }
  virtual bool IsHourglass() { return false; }
  // The hourglass on the main window and the document windows, or the
  // default pointer back.
  virtual void SetHourglass(bool /*on*/) {}
  // ModalDialogCount around a modal dialog.
  virtual void ModalDialogOpened() {}
  virtual void ModalDialogClosed() {}
  virtual void HideMagnifier() {}
  virtual void MagnifierNotTopmost() {}
  virtual void ShowHelpTopic(const std::string& /*topic*/) {}
  // The teacher's feature locks.
  virtual bool DictionaryEnabled() { return true; }
  virtual bool SynonymsEnabled() { return true; }
  // Voice commands ("VoiceCommandsOn"): off while a dialog speaks.
  virtual bool VoiceCommandsOn() { return false; }
  virtual void DeactivateVoiceCommands() {}
  virtual void RefreshVoiceCommands() {}
  // Re-applies the command state for a window (0: none) after a dialog.
  virtual void ApplyCommandState(DocTag) {}
  // The command bar's tools and menu bands.
  virtual void AddMenuTool(const std::string& /*band*/, const std::string& /*id*/,
                           const std::string& /*caption*/) {}
  virtual void RemoveMenuTool(const std::string& /*band*/, const std::string& /*id*/) {}
  virtual void ShowTool(const std::string& /*id*/, bool /*visible*/) {}
  virtual void EnableTool(const std::string& /*id*/, bool /*enabled*/) {}
  virtual void CheckTool(const std::string& /*id*/, bool /*checked*/) {}
  // One pass of the window events, so Escape can reach a long search;
  // guarded against re-entry by the frame.
  virtual void LetEventsRun() {}
  // Shows the word spelling dialog modally (frmSpelling).
  virtual void ShowSpellingDialog() {}
  // Opens an address in the user's browser (xdg-open); false when that
  // could not start.
  virtual bool OpenAddress(const std::string& /*url*/) { return false; }
};

// The speaking voice and the reading engine.
class LookupSpeech {
 public:
  virtual ~LookupSpeech() = default;
  virtual void StopReadingIfActive() {}
  virtual int32_t ReadingLanguage() { return 9; }
  virtual int32_t InterfaceLanguage() { return 9; }
  virtual void ShutUpAll() {}
  // Text in the speech tag language, as it stands (callers escape).
  virtual void Speak(const std::string& /*text*/) {}
  virtual void SpeakButtonName(const std::string& /*text*/) {}
  virtual void SwitchSpeakerLanguage(int32_t /*language*/) {}
  virtual bool SilentReading() { return false; }
  virtual int32_t VolumeSetting() { return 100; }
  virtual void SetVolume(int32_t /*percent*/) {}
  virtual std::string ActiveVoiceProductName() { return {}; }
  virtual int32_t ActiveVoiceLanguage() { return -1; }
  virtual bool VoiceSupportsPhoTag() { return false; }
  // The program-wide flag by which the frame sends the voice's events to
  // the syllables dialog: up from the dialog's first speech until it
  // unloads.
  virtual void SetSyllablesSpeaking(bool /*on*/) {}
};

struct AvailableDictionary {
  std::string name;
  std::string path;
  int16_t number = 0;
};

// Settings, folders, the usage log and the lists the core keeps.
class LookupStore {
 public:
  virtual ~LookupStore() = default;
  // AvailableDictionaryList, sorted by name.
  virtual std::vector<AvailableDictionary> Dictionaries() { return {}; }
  // The chosen dictionary of a language (by primary language) and its
  // store ("Dictionary" group; "DictionaryInUse" of "User").
  virtual int16_t LanguageDictionary(int32_t /*primaryLanguage*/) { return 0; }
  virtual void SaveLanguageDictionary(int32_t /*primaryLanguage*/, int16_t /*number*/) {}
  virtual void SaveDictionaryInUse(int16_t /*number*/) {}
  // "FontName" and "FontSize" of the "Fonts" group.
  virtual std::string FontName() { return "Arial"; }
  virtual int16_t FontSize() { return 18; }
  // The "Colors" group and the colour of a colour number (0x00BBGGRR).
  virtual int16_t TextColorNumber() { return 0; }
  virtual int16_t BackgroundColorNumber() { return 15; }
  virtual int16_t WordColorNumber() { return 10; }
  virtual int16_t TextHighlightMode() { return 1; }
  virtual uint32_t ColorRgb(int16_t number);
  // "EncartaLanguage_v8" of the "User" group: the encyclopedia's language.
  virtual int32_t EncyclopediaLanguage() { return 9; }
  // The user's machine-local preference file.
  virtual std::string LocalValue(const std::string& /*group*/, const std::string& /*key*/,
                                 const std::string& defaultValue) {
    return defaultValue;
  }
  virtual void SaveLocalValue(const std::string& /*group*/, const std::string& /*key*/,
                              const std::string& /*value*/) {}
  virtual void DeleteLocalValue(const std::string& /*group*/, const std::string& /*key*/) {}
  // The shared data folder and the private temp folder (no final "/").
  virtual std::string SharedDataFolder() { return {}; }
  virtual std::string TempFolder() { return {}; }
  // RecentWords: newest first.
  virtual std::vector<std::string> RecentWords() { return {}; }
  virtual void AddRecentWord(const std::string&) {}
  // The usage log and the classroom server.
  virtual void UsageEvent(int16_t /*code*/, const std::string& /*text1*/, const std::string& /*text2*/) {}
  virtual void ServerEvent(int16_t /*code*/, const std::string& /*text*/) {}
  // The program log, for what the user is not shown.
  virtual void Log(const std::string& /*text*/) {}
};

// The word reference's neighbours; null members take the defaults.
struct WordRefPorts {
  LookupWindows* windows = nullptr;
  LookupFrame* frame = nullptr;
  LookupSpeech* speech = nullptr;
  LookupStore* store = nullptr;
  // The dictionary control (dictionaries 0 to 9) and the lexical control
  // (10 and above); null: those look-ups find no data.
  GLOSSANELib::GlossaneCtrl* dictionary = nullptr;
  WORDANELib::Wordane* lexical = nullptr;
};

}  // namespace LexicalModule

#endif  // APP_WORDREF_WORDREFPORTS_H
