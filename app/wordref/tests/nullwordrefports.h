// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_TESTS_NULLWORDREFPORTS_H
#define APP_WORDREF_TESTS_NULLWORDREFPORTS_H

// The word reference's neighbours that answer "none": no window, no
// voice, nothing stored, every message box answered OK.  A test's fake
// derives from one and overrides what it watches.

#include <cstdint>
#include <string>
#include <vector>

#include "app/wordref/wordrefcommands.h"
#include "app/wordref/wordrefface.h"
#include "app/wordref/wordrefports.h"

namespace wordreftest {

// Gives the word reference's ports bodies that hold no state: a query returns a fixed value and a
// command does nothing, so no call can be seen by a later one. The tag 0 stands for "no window" or
// "no document" throughout. A few answers are chosen to let a look-up go on instead of ending it
// early, such as the open locks and the leave to open another document. NullWordRefCommandPorts
// builds on NullLookupReading, and CurrentDocTag asks ActiveDocTag; the other answers stand alone.
class NullLookupWindows : public LexicalModule::LookupWindows {
 public:
  using DocTag = LexicalModule::DocTag;
  DocTag ActiveDocTag() override { return 0; }
  // Goes through the virtual ActiveDocTag, so a fake that overrides only that one gets the same
  // tag from both. Override this too where the two should differ.
  DocTag CurrentDocTag() override { return ActiveDocTag(); }
  bool IsDisplayingText(DocTag) override { return false; }
  bool IsDisplayingPicture(DocTag) override { return false; }
  std::string ReadingText(DocTag) override { return {}; }
  int32_t SelStart(DocTag) override { return 0; }
  int32_t SelLength(DocTag) override { return 0; }
  void Select(DocTag, int32_t, int32_t) override {}
  std::string SelText(DocTag) override { return {}; }
  std::string SelectedWord(DocTag, bool) override { return {}; }
  int32_t BrowserSocket(DocTag) override { return 0; }
  // Hands the reading language straight back: 9 in gives 9 out, so the caret never changes the
  // language of a look-up.
  int32_t LanguageAtCaret(DocTag, int32_t readingLanguage) override { return readingLanguage; }
  void SavePosition(DocTag) override {}
  void EndNoteEditing(DocTag) override {}
  void RemoveTemporaryMarks(DocTag) override {}
  void Refresh(DocTag) override {}
  void Focus(DocTag) override {}
  // Permits a window although NewDictionaryWindow then returns 0 and ShowDictionaryPage returns
  // false. A test that wants a page on show overrides those two as well.
  bool AllowAnotherDoc() override { return true; }
  DocTag NewDictionaryWindow(const std::string&) override { return 0; }
  bool ShowDictionaryPage(DocTag, const LexicalModule::DictionaryPage&) override { return false; }
  void CloseWindow(DocTag) override {}
  DocTag OpenReadOnlyDocument(const std::string&, const std::string&) override { return 0; }
  void TileDocs(DocTag, DocTag) override {}
  void OpenInBrowserAddOn(int32_t, const std::string&) override {}
  // Stays false even after SetHourglass(true), since nothing is remembered.
  bool IsHourglass() override { return false; }
  void SetHourglass(bool) override {}
};

// The frame, its status bar, the magnifier, the command state, the Word
// Spelling dialog and the teacher's locks.
class NullLookupFrame : public LexicalModule::LookupFrame,
                        public app::WordRefLocks,
                        public app::StatusLine,
                        public app::DialogMagnifier,
                        public app::DocumentCommandState,
                        public app::WordSpelling {
 public:
  // Returns 1 whatever buttons were asked for. A Yes/No box is answered with 6 or 7, so a test
  // that follows such a question has to override this.
  int MessageBox(const std::string&, const std::string&, int, zt::forms::Form*) override {
    return 1;
  }
  void SetStatusText(const std::string&) override {}
  // Empty even after SetStatusText, so code that keeps the old text to put it back later puts back
  // an empty one.
  std::string StatusText() override { return {}; }
  void HideMagnifier() override {}
  void ShowHelpTopic(const std::string&) override {}
  // True means not locked. A test of a barred look-up overrides this or SynonymsEnabled to return
  // false.
  bool DictionaryEnabled() override { return true; }
  bool SynonymsEnabled() override { return true; }
  void SetStateForDocument(LexicalModule::DocTag, bool) override {}
  // Returns at once, so nothing can interrupt a search from here. A test of an interruption
  // overrides this to act in the middle of the search.
  void LetEventsRun() override {}
  void ShowWordSpelling() override {}
  bool OpenAddress(const std::string&) override { return false; }
};

class NullLookupVoiceCommands : public LexicalModule::LookupVoiceCommands {
 public:
  bool VoiceCommandsOn() override { return false; }
  void DeactivateCommandSet() override {}
  void RefreshASRCommandSet() override {}
};

class NullLookupSpeech : public LexicalModule::LookupSpeech {
 public:
  // The same number as InterfaceLanguage, so code that compares the two finds no difference. The
  // picture dictionary tests use 9 for a language with plural rules.
  int32_t ReadingLanguage() override { return 9; }
  int32_t InterfaceLanguage() override { return 9; }
  bool SilentReading() override { return false; }
  int32_t VolumeSetting() override { return 100; }
};

// The user's settings as a new user has them; the sixteen standard
// colours (0x00BBGGRR), anything else white.
class NullLookupStore : public LexicalModule::LookupStore {
 public:
  std::vector<LexicalModule::AvailableDictionary> Dictionaries() override { return {}; }
  // Returns 0 for each language, also after SaveLanguageDictionary, whose value is dropped.
  int16_t LanguageDictionary(int32_t) override { return 0; }
  void SaveLanguageDictionary(int32_t, int16_t) override {}
  void SaveDictionaryInUse(int16_t) override {}
  std::string FontName() override { return "Arial"; }
  int16_t FontSize() override { return 18; }
  int16_t TextColorNumber() override { return 0; }
  int16_t BackgroundColorNumber() override { return 15; }
  int16_t WordColorNumber() override { return 10; }
  int16_t TextHighlightMode() override { return 1; }
  // The range is tested before the table is read because the number is signed and comes from the
  // caller: 10 gives 0x00FF00, while -1 and 16 give white.
  uint32_t ColorRgb(int16_t number) override {
    static const uint32_t kStandard[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return number >= 0 && number < 16 ? kStandard[number] : 0xFFFFFF;
  }
  int32_t EncyclopediaLanguage() override { return 9; }
  // Returns the caller's own default, whatever was saved before or waits in the PendingWrites.
  std::string LocalValue(const std::string&, const std::string&, const std::string& defaultValue,
                         PrefFileModule::PendingWrites*) override {
    return defaultValue;
  }
  void SaveLocalValue(const std::string&, const std::string&, const std::string&) override {}
  void DeleteLocalValue(const std::string&, const std::string&) override {}
  // Empty, so a caller that appends "/x" gets "/x" at the root of the file system. A test that
  // touches files needs a folder of its own here and in TempFolder.
  std::string SharedDataFolder() override { return {}; }
  std::string TempFolder() override { return {}; }
  std::vector<std::string> RecentWords() override { return {}; }
  void AddRecentWord(const std::string&) override {}
  void UsageEvent(int16_t, const std::string&, const std::string&) override {}
  void ServerEvent(int16_t, const std::string&) override {}
  void Log(const std::string&) override {}
};

class NullFrameWordRef : public LexicalModule::FrameWordRef {
 public:
  void LexicalCommand(const std::string&) override {}
  void LookUpTypedWord() override {}
  void SpellWord() override {}
  void DictionaryChoice(int) override {}
  void LookupInEncyclopedia() override {}
  void TogglePictureDictionary(const std::string&) override {}
  void PictureDictionarySetup() override {}
  // False says that no picture search was running to be stopped.
  bool InterruptPictureLookup() override { return false; }
  void SelectReadingDictionary() override {}
};

class NullLookupReading : public LexicalModule::LookupReading {
 public:
  void StopReadingIfActive() override {}
};

// Nothing locked, nothing read, no document: the commands' neighbours.
class NullWordRefCommandPorts : public app::WordRefLocks,
                                public LexicalModule::WordRefCommandDocuments,
                                public NullLookupReading {
 public:
  bool DictionaryEnabled() override { return true; }
  bool SynonymsEnabled() override { return true; }
  // With 0 for "no document" the syllables command runs its look-up but neither moves the focus
  // nor sets a caret.
  int16_t ActiveDocTag() override { return 0; }
  // Length 0 is a caret without a selection.
  int32_t TextSelLength(int16_t) override { return 0; }
  void SetTextSelLength(int16_t, int32_t) override {}
  int16_t MozillaSocket(int16_t) override { return 0; }
  void FocusDocument(int16_t) override {}
};

}  // namespace wordreftest

#endif  // APP_WORDREF_TESTS_NULLWORDREFPORTS_H
