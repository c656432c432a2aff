// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_WORDREFPORTS_H
#define APP_WORDREF_WORDREFPORTS_H

// What the word reference (look-ups, syllables, picture dictionaries)
// asks of the rest of the program.  The program's composition root gives
// the real ones; corestore.h gives a store over the application core, and
// the tests' null objects answer "none".
//
// Positions in text boxes are 0-based characters.  A DocTag is the number
// of a document window, 0 for none.

#include <cstdint>
#include <string>
#include <vector>

#include "app/frameface/bartools.h"
#include "app/frameface/commandids.h"
#include "app/frameface/documentstate.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/statusline.h"
#include "app/frameface/voice.h"
#include "app/frameface/wordreflocks.h"
#include "app/frameface/wordspelling.h"

namespace PrefFileModule {
class PendingWrites;
class PrefFiles;
}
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
  virtual DocTag ActiveDocTag() = 0;
  // The window document procedures work on (CurrentDocumentTag).
  virtual DocTag CurrentDocTag() = 0;
  virtual bool IsDisplayingText(DocTag) = 0;
  virtual bool IsDisplayingPicture(DocTag) = 0;
  // The text box of a text document: its reading text (made on the first
  // ask), selection and selected text.
  virtual std::string ReadingText(DocTag) = 0;
  virtual int32_t SelStart(DocTag) = 0;
  virtual int32_t SelLength(DocTag) = 0;
  // Selects in the text box, lifting its write protection meanwhile.
  virtual void Select(DocTag, int32_t start, int32_t length) = 0;
  virtual std::string SelText(DocTag) = 0;
  // The window's word or words to look up (frmChildDoc.GetSelWord).
  virtual std::string SelectedWord(DocTag, bool selectionRequired) = 0;
  // The socket of the browser add-on that lends the window its text; 0 none.
  virtual int32_t BrowserSocket(DocTag) = 0;
  // The language tag in force at the caret (the reading language when none).
  virtual int32_t LanguageAtCaret(DocTag, int32_t readingLanguage) = 0;
  virtual void SavePosition(DocTag) = 0;
  virtual void EndNoteEditing(DocTag) = 0;
  virtual void RemoveTemporaryMarks(DocTag) = 0;
  virtual void Refresh(DocTag) = 0;
  virtual void Focus(DocTag) = 0;
  // May another document window open?  Asks to close the dictionary
  // windows at the limit (Reading.AllowAnotherDoc).
  virtual bool AllowAnotherDoc() = 0;
  // A new read-only dictionary window, made the active one; 0 when none
  // could be made.
  virtual DocTag NewDictionaryWindow(const std::string& caption) = 0;
  virtual bool ShowDictionaryPage(DocTag, const DictionaryPage&) = 0;
  virtual void CloseWindow(DocTag) = 0;
  // The document (a read-only file of the shared data) in a new window.
  virtual DocTag OpenReadOnlyDocument(const std::string& path, const std::string& title) = 0;
  // Places a result window beside its master (captureModule.TileDocs, type 1).
  virtual void TileDocs(DocTag master, DocTag sub) = 0;
  // Hands a page to the browser add-on (frmAppIntegration.OpenMozillaDict).
  virtual void OpenInBrowserAddOn(int32_t socket, const std::string& path) = 0;
  virtual bool IsHourglass() = 0;
  // The hourglass on the main window and the document windows, or the
  // default pointer back.
  virtual void SetHourglass(bool on) = 0;
};

// The main frame: messages, help and the rest (its status bar is the
// frame's app::StatusLine, the teacher's locks the mode state's
// app::WordRefLocks).
class LookupFrame {
 public:
  virtual ~LookupFrame() = default;
  // The program's message box (app::Dialogs::ZNDLBox): style is buttons plus
  // icon; returns 1 OK, 2 Cancel, 6 Yes, 7 No.  owner: the dialog it
  // belongs to, or null.
  virtual int MessageBox(const std::string& text, const std::string& spokenPrompt, int style,
                         zt::forms::Form* owner) = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // One pass of the window events, so Escape can reach a long search;
  // guarded against re-entry by the frame.
  virtual void LetEventsRun() = 0;
  // Opens an address in the user's browser (xdg-open); false when that
  // could not start.
  virtual bool OpenAddress(const std::string& url) = 0;
};

// Voice commands ("VoiceCommandsOn"), off while a dialog speaks: the
// voices' command set answers.
class LookupVoiceCommands {
 public:
  virtual ~LookupVoiceCommands() = default;
  virtual bool VoiceCommandsOn() = 0;
  virtual void DeactivateCommandSet() = 0;
  virtual void RefreshASRCommandSet() = 0;
};

// The documents' reading aloud, stopped before the word reference speaks
// or reads a page.  The reading engine implements it.
class LookupReading {
 public:
  virtual ~LookupReading() = default;
  virtual void StopReadingIfActive() = 0;
};

// Speech as the look-up sees it: the reading and interface languages and
// the speech settings.
class LookupSpeech {
 public:
  virtual ~LookupSpeech() = default;
  virtual int32_t ReadingLanguage() = 0;
  virtual int32_t InterfaceLanguage() = 0;
  virtual bool SilentReading() = 0;
  virtual int32_t VolumeSetting() = 0;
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
  virtual std::vector<AvailableDictionary> Dictionaries() = 0;
  // The chosen dictionary of a language (by primary language) and its
  // store ("Dictionary" group; "DictionaryInUse" of "User").
  virtual int16_t LanguageDictionary(int32_t primaryLanguage) = 0;
  virtual void SaveLanguageDictionary(int32_t primaryLanguage, int16_t number) = 0;
  virtual void SaveDictionaryInUse(int16_t number) = 0;
  // "FontName" and "FontSize" of the "Fonts" group.
  virtual std::string FontName() = 0;
  virtual int16_t FontSize() = 0;
  // The "Colors" group and the colour of a colour number (0x00BBGGRR).
  virtual int16_t TextColorNumber() = 0;
  virtual int16_t BackgroundColorNumber() = 0;
  virtual int16_t WordColorNumber() = 0;
  virtual int16_t TextHighlightMode() = 0;
  virtual uint32_t ColorRgb(int16_t number) = 0;
  // "EncartaLanguage_v8" of the "User" group: the encyclopedia's language.
  virtual int32_t EncyclopediaLanguage() = 0;
  // The user's machine-local preference file; the default written back
  // gathers in pending when handed it (a settings load's writes).
  virtual std::string LocalValue(const std::string& group, const std::string& key,
                                 const std::string& defaultValue, PrefFileModule::PendingWrites* pending) = 0;
  virtual void SaveLocalValue(const std::string& group, const std::string& key,
                              const std::string& value) = 0;
  virtual void DeleteLocalValue(const std::string& group, const std::string& key) = 0;
  // The shared data folder and the private temp folder (no final "/").
  virtual std::string SharedDataFolder() = 0;
  virtual std::string TempFolder() = 0;
  // RecentWords: newest first.
  virtual std::vector<std::string> RecentWords() = 0;
  virtual void AddRecentWord(const std::string&) = 0;
  // The usage log and the classroom server.
  virtual void UsageEvent(int16_t code, const std::string& text1, const std::string& text2) = 0;
  virtual void ServerEvent(int16_t code, const std::string& text) = 0;
  // The program log, for what the user is not shown.
  virtual void Log(const std::string& text) = 0;
};

// The word reference's neighbours.
struct WordRefPorts {
  LookupWindows& windows;
  LookupFrame& frame;
  // The status bar while a dictionary or a picture opens.
  app::StatusLine& status;
  // The spoken-word magnifier, out of the way (no longer on top) while a
  // dialog or a look-up window stands over it.
  app::DialogMagnifier& magnifier;
  // The command bar's tools and menu bands: the catalogue's (the picture
  // dictionaries' sub-menu, its separators and Setup) and the entries of
  // the dictionaries, which are added as the lists are read
  // ("mnuDictChoice" and "mnuPictDictChoice_" with a position).
  app::BarTools& bar;
  LookupSpeech& speech;
  LookupReading& reading;
  // The voice the dialogs speak with: the syllables dialog's texts as
  // app::Speaker::Syllables, whose marks and end come back to the dialog
  // (Lookup::SyllabBookmark), a dictionary page's pieces as
  // app::Speaker::DictionaryPage, whose marks and end come back to the
  // page's reading; neither to reading.
  app::Voice& voice;
  LookupStore& store;
  LookupVoiceCommands& voiceCommands;
  // The command state set again for a window (0: none) after a dialog or
  // for a window a look-up opened.
  app::DocumentCommandState& commandState;
  // The Word Spelling dialog that Spell Word shows modally.
  app::WordSpelling& spelling;
  // The teacher's locks of the dictionary and of the synonyms.
  app::WordRefLocks& locks;
  // The dictionary control (dictionaries 0 to 9) and the lexical control
  // (10 and above); null: those look-ups find no data.
  GLOSSANELib::GlossaneCtrl* dictionary = nullptr;
  WORDANELib::Wordane* lexical = nullptr;
};

}  // namespace LexicalModule

#endif  // APP_WORDREF_WORDREFPORTS_H
