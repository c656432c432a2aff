// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_LEXICALLOOKUP_H
#define APP_WORDREF_LEXICALLOOKUP_H

// The road of every word look-up: a command names what is wanted
// ("Definition", "DefinitionNoDialog", "Synonyms", "Syllables",
// "Picture"); the look-up takes the selected word of the active document
// (or the word at the caret, or asks for one), makes the dictionary of the
// word's language current, asks the dictionary control (dictionaries 0 to
// 9: an HTML page) or the lexical control (10 and above: a page the
// program lays out from tokens), and shows the answer in a new read-only
// dictionary window beside the document, or hands the page to the browser
// add-on when the document came from a web page.  Wildcards lead to the
// match list, "Syllables" to the syllables dialog, "Picture" to the
// picture dictionaries, definitions of dictionary 95 and above to the
// encyclopedia (the user's browser).
//
// Everything runs on the UI thread; the dialogs are modal.
//
//   LexicalModule::Lookup lookup(ports);
//   lookup.LexicalCommand("Definition");       // a menu command
//   lookup.SyllabBookmark(mark);               // the frame's speech routing

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/wordref/wordrefports.h"

namespace pictureDictionary {
class PictureDictionaries;
}
class frmSyllables;

namespace LexicalModule {

// Usage events.
inline constexpr int16_t kEventDefinition = 307, kEventSynonyms = 308, kEventSyllablesAsked = 309,
                         kEventNoDefinition = 326, kEventEncyclopedia = 327, kEventNoSynonyms = 328,
                         kEventSyllables = 341, kEventNoSyllables = 342;

struct CurrentDictionaryState {
  int16_t number = -1;
  std::string path;
  std::string name;
  bool program = false;  // the path is an outside definition program
  int32_t entryLanguage = 9;
  int32_t definitionLanguage = 9;
};

struct LookupState {
  CurrentDictionaryState current;
  bool matchListForSynonyms = false;
  bool lookupHasWildcards = false;
  std::vector<std::string> matchList;
  // The pronunciations of the last pronunciation look-up.
  std::vector<std::string> pronunciationList;
  // The text exchanged with the word prompt and the syllables dialog.
  std::string wordPromptText;
  bool syllablesSpeaking = false;
  // The pronunciation key was shown when the syllables dialog closed.
  int keyShown = 0;
};

class Lookup {
 public:
  explicit Lookup(WordRefPorts ports);
  ~Lookup();
  Lookup(const Lookup&) = delete;
  Lookup& operator=(const Lookup&) = delete;

  LookupState& State() { return s_; }
  const WordRefPorts& Ports() const { return ports_; }
  pictureDictionary::PictureDictionaries& Pictures();

  // --- the road -------------------------------------------------------------
  void LexicalCommand(const std::string& command);
  void DispatchLexicalCommand(const std::string& command, int32_t language,
                              std::optional<std::string> word = std::nullopt);
  void LookupCommandWord(DocTag doc, const std::string& command, int32_t language,
                         std::optional<std::string> word = std::nullopt);
  // fromDialog: 0 for a command on the document, -1 from a look-up dialog
  // (no tiling); language -1: the reading language.
  void LookupWord(const std::string& word, const std::string& command, int16_t fromDialog,
                  int32_t language, zt::forms::Form* owner);
  void newDictionaryLookup(const std::string& word, const std::string& command, int16_t fromDialog,
                           zt::forms::Form* owner);
  // A dictionary window showing the page file: its DocTag, 0 when none
  // opened.
  DocTag OpenDictFile(const std::string& path, const std::string& caption);

  // --- dictionaries ---------------------------------------------------------
  int16_t GetLanguageDictionary(int32_t language);
  void SetLanguageDictionary(int32_t language, int16_t number);
  void SelectDictionary(int16_t number, int32_t language);
  // The Select Dictionary command for the menu item of that index.
  void DictionaryChoiceCommand(int index);
  int DictionaryIndexOf(int16_t number);
  std::string CurrentDictionaryPath();
  std::string CurrentDictionaryName();

  // --- words and pages ------------------------------------------------------
  std::string PromptForLookupWord(const std::string& caption);
  // The thesaurus page of the lexical control, or "" when neither the word
  // nor its first word has an entry.
  std::string DisplaySynonyms(const std::string& word);
  // The definition page of the lexical control, or "" when none.
  std::string DisplayDefinition(const std::string& word);
  // The page an outside definition program writes (RTF, shown as HTML),
  // or "" with a log line.
  std::string DisplayDefinitionExternal(const std::string& word, const std::string& program,
                                        const std::string& dictionaryName);
  void GetMatchList(const std::string& pattern, const std::string& key, zt::forms::Form* owner);
  // The encyclopedia (kind 0) or its dictionary (kind 1) in the browser.
  void LookupInEncarta(int16_t kind, const std::string& word);
  // The encyclopedia command: the active document's selected word.
  void LookupInEncartaCommand();
  bool EncartaInstalled();
  void SpellWordCommand();
  // Look Up Word I Type: the look-up dialog asks for the word, the voice
  // commands off and the magnifier back while it is open.
  void LookUpTypedWordCommand();

  // --- pronunciations -------------------------------------------------------
  // Fill pronunciationList; syllabified gets the word with syllable marks.
  void PronunciationLookup(const std::string& word, std::string& syllabified);
  void LexicalPronunciationLookup(const std::string& word, std::string& syllabified);
  // Why the last pronunciation look-up found nothing when it was not the
  // word ("" when the word is simply not in the dictionary).
  const std::string& PronunciationProblem() const { return pronunciationProblem_; }

  // --- the syllables dialog's speech, routed here by the frame ---------------
  bool SyllablesSpeaking() const { return s_.syllablesSpeaking; }
  void SetSyllablesSpeaking(bool on) { s_.syllablesSpeaking = on; }
  void SyllabBookmark(int32_t markNum);
  // The open dialog (while it is shown).
  void SetOpenSyllablesDialog(frmSyllables* dialog) { syllables_ = dialog; }
  frmSyllables* OpenSyllablesDialog() const { return syllables_; }

  LookupWindows& Windows() const { return ports_.windows; }
  LookupFrame& Frame() const { return ports_.frame; }
  app::StatusLine& Status() const { return ports_.status; }
  app::DialogMagnifier& Magnifier() const { return ports_.magnifier; }
  app::BarTools& Bar() const { return ports_.bar; }
  LookupSpeech& Speech() const { return ports_.speech; }
  LookupReading& DocumentsReading() const { return ports_.reading; }
  app::Voice& Voice() const { return ports_.voice; }
  LookupStore& Store() const { return ports_.store; }
  LookupVoiceCommands& VoiceCommands() const { return ports_.voiceCommands; }
  app::DocumentCommandState& CommandState() const { return ports_.commandState; }
  app::WordSpelling& Spelling() const { return ports_.spelling; }
  app::WordRefLocks& Locks() const { return ports_.locks; }

 private:
  void ShowSyllablesDialog();

  WordRefPorts ports_;
  LookupState s_;
  std::unique_ptr<pictureDictionary::PictureDictionaries> pictures_;
  frmSyllables* syllables_ = nullptr;
  std::string pronunciationProblem_;
};

}  // namespace LexicalModule

#endif  // APP_WORDREF_LEXICALLOOKUP_H
