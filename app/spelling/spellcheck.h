// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_SPELLCHECK_H
#define APP_SPELLING_SPELLCHECK_H

// The SpellCheck module: the program's one road to the spelling engine.
// It opens the engine for a language with the matching lexicon and user
// dictionary, keeps the skip-all and change-all lists, runs the document
// check in its two kinds (interactive, with the correction dialog; the
// marking run of spell-as-you-type), hands misspellings to the dialog and
// writes replacements back, and sweeps pages into ranked spelling's base.
//
// One check at a time, on the UI thread.  The interactive check is
// re-entrant through its modal dialog: the first misspelling shows the
// dialog, and every button of it continues the check from inside that
// modal wait until the next misspelling (the handler then returns) or the
// end (which closes the dialog and so ends the wait):
//
//   DoSpellCheck(doc, true)
//     ContinueSpellCheck -> "teh" not accepted -> IncorrectWord -> ShowModal
//        Skip pressed -> SkipWord -> ContinueSpellCheck -> "recieve"
//            -> IncorrectWord fills the open dialog, returns
//        Change pressed -> SpellCheckReplaceWord -> ... -> end of document
//            -> Finish unloads the dialog -> ShowModal returns
//
// Words the user chose to change everywhere are replaced inside the check
// loop itself, so a long run of them never deepens the stack.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/frameface/wordcheck.h"
#include "app/spelling/spellingface.h"
#include "app/spelling/spellingports.h"
#include "app/spelling/spellingsettings.h"
#include "app/spelling/wordscanner.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace IPRLib {
class IPRControl;
}
namespace OrthaneLib {
class Orthane;
}

namespace Spelling {

// Usage events of the spell checker.
inline constexpr int16_t kEventCheckStarted = 311;
inline constexpr int16_t kEventWordChanged = 329;
inline constexpr int16_t kEventWordSkipped = 330;
inline constexpr int16_t kEventNoSuggestions = 331;
inline constexpr int16_t kEventSummary = 332;

inline constexpr const char* kNoSuggestionsEntry = "<no suggestions>";
inline constexpr const char* kChildListName = "tmp/ahdchild";
inline constexpr const char* kChildListFile = "childDict.zwl";
// The English words with how common each is, in the common-files folder.
inline constexpr const char* kEnglishFrequencies = "PredictionEnglishLarge.zwp";
inline constexpr const char* kChildListUnreadable =
    "The children's word list could not be read: all suggestions are shown.";

// One row of the language table.
struct LexiconChoice {
  std::string lexiconFile;     // hunspell dictionary file
  std::string userDictionary;  // file name in the user folder
  int16_t engineId = 1033;     // the id handed to the engine
};
// The row of a language; languages without their own lexicon get English.
LexiconChoice LexiconFor(int32_t language);

// The correction dialog as the check drives it.
class CorrectionView {
 public:
  virtual ~CorrectionView() = default;
  // Loads the dialog when needed; empties the suggestion list, shows the
  // word, empties the replacement, sets the caption by the language.
  virtual void Prepare(const std::string& word) = 0;
  // Moves the dialog off the word's screen rectangle.
  virtual void DontCoverError(const TwipsRect& word) = 0;
  virtual void AddSuggestion(const std::string& suggestion) = 0;
  virtual void SetReplacement(const std::string& text) = 0;
  // The pointer of the dialog and of each of its controls.
  virtual void SetSpellMousePointer(int pointer) = 0;
  virtual void MakeSkipDefault() = 0;
  // Shows the dialog modally; returns when it closes.
  virtual void ShowModal() = 0;
  virtual void Unload() = 0;
  // The misspelled word shown (TextOrig).
  virtual std::string MisspelledText() = 0;
  virtual zt::forms::Form* Window() = 0;
};

struct SkipEntry {
  std::string word;
  int32_t language = 0;
};
struct ChangeEntry {
  std::string misspelled;
  std::string replacement;
  int32_t language = 0;
};

// The state of the one document check.
struct SpellCheckRun {
  int16_t document = 0;
  bool interactive = true;
  bool imageWords = false;
  int32_t startPosition = -1;
  int32_t startPage = -1;
  int32_t currentPosition = 0;
  int32_t currentLength = 0;
  std::string currentWord;
  int32_t currentLanguage = 0;
  int32_t wordsChecked = 0;
  int32_t wordsChanged = 0;
  int32_t wordsNotInLexicon = 0;
  bool dialogShown = false;
  bool wrapped = false;
  bool dialogNotYetUsed = true;
  bool running = false;
  bool cancel = false;
  bool hyphenJoined = false;
  std::u32string head, tail;
  bool followedByFullStop = false;
};

// The parts that check words on their own are handed it as app::WordCheck.
class SpellCheck : public EnglishDialect, public app::WordCheck, public RunningCheck {
 public:
  // Every port is needed: a missing one is error 5 (kInvalidCall).  prefs,
  // the user's preference files, outlives this object.
  SpellCheck(SpellingPorts ports, PrefFileModule::PrefFiles& prefs);
  ~SpellCheck() override;
  SpellCheck(const SpellCheck&) = delete;
  SpellCheck& operator=(const SpellCheck&) = delete;

  // The folders searched for a lexicon file, first to last (by default the
  // common-files folder, then the system's hunspell folder).
  void SetLexiconFolders(std::vector<std::string> folders);
  // The correction dialog (not owned); null: misspellings of an
  // interactive check are counted only.
  void SetCorrectionView(CorrectionView* view);

  // --- set-up and word services --------------------------------------------
  // Opens the lexicon and user dictionary of a language (default: the
  // reading language).
  void SpellCheckInit() override;
  void SpellCheckInit(int32_t language);
  void SpellCheckTerminate();
  void LoadSpellCheckSettings(int32_t language);
  bool SetEnglishSpellCheckDialect(int16_t dialect) override;
  int16_t GetEnglishSpellCheckDialect() const override;
  void InitSpellCheckEnglishDialect();
  bool IsWordCorrect(const std::string& word) override;
  static bool LegalWord(const std::string& word);
  bool VerifyAddWord(const std::string& word, zt::forms::Form* owner);
  void AddWordToDictionary(const std::string& word, zt::forms::Form* owner);
  void AddWordToDictionaryOnly(const std::string& word) override;
  void AddWordToSkipAllList(const std::string& word, int32_t language);
  bool IsOnSkipAllList(const std::string& word, int32_t language) const;
  void ClearChangeAllList();
  void AddWordToChangeAllList(const std::string& replacement, const std::string& misspelled,
                              int32_t language);
  int16_t IsOnReplaceAllList(const std::string& word, int32_t language) const;
  void LogSpellEvent(int16_t code, const std::string& text, const std::string& extra);

  // The open language (0 when none), the language code, the paths.
  int16_t OpenLanguage() const { return openLanguage_; }
  int16_t LanguageCode() const { return languageCode_; }
  const std::string& LexiconPath() const { return lexiconPath_; }
  const std::string& UserDictionaryPath() const { return userDictionaryPath_; }
  IPRLib::IPRControl& Engine();

  // --- the document check ------------------------------------------------------
  void DoSpellCheck(int16_t document, bool interactive);
  void ContinueSpellCheck(int32_t position, bool recheck);
  void ContinueAfter(int32_t position);
  void RecheckCurrentWord();
  bool IsSpellCheckRunning(bool stop) override;
  void MarkMisspelledWord(int32_t position, int32_t length);
  void SetSpellMousePointer(int pointer);
  void ShowSpellCheckSummary();
  const SpellCheckRun& Run() const { return run_; }

  // --- the word scanner over the current reading text --------------------------
  CutWord WordAt(int32_t position) const;
  int32_t NextWordPosition(int32_t position) const;
  int32_t SpellCheckFirstWordPosition();
  std::u32string JoinHyphenatedWord(const std::u32string& cut);

  // --- correction hand-off -----------------------------------------------------
  void IncorrectWord(int16_t document, const std::string& word, int32_t position,
                     int32_t length, int32_t language);
  void ShowCurrentWordAgain();
  void SkipWord();
  void SpellCheckReplaceWord(const std::string& newWord, const std::string& misspelled);
  void SpellCheckReplaceText(const std::string& newWord);
  void SpellCheckReplaceImage(const std::string& newWord, const std::string& misspelled);
  void AdjustStartPosition(int32_t position, int32_t oldLength, int32_t newLength);

  // The engine's suggestions for the word last checked, limited to the
  // children's word list while the limit is on (all when that list cannot
  // be loaded, which the status bar says).  pointer shows the hourglass
  // (11) on the asking dialog while the list loads, and the default
  // pointer (0) after.
  std::vector<std::string> LimitedSuggestions(const std::function<void(int)>& pointer);
  bool NoSuggestions() const { return noSuggestions_; }
  void SetNoSuggestions(bool none) { noSuggestions_ = none; }

  // --- the page sweep of ranked spelling -----------------------------------------
  void AddOrthanePage(int16_t page, OrthaneLib::Orthane& base);

  const SpellingPorts& Ports() const { return ports_; }
  // Where the dialect, the limit on suggestions and spell-as-you-type are
  // kept.
  PrefFileModule::PrefFiles& Prefs() const { return prefs_; }

  // The correction dialog has closed (by its Exit button or otherwise):
  // the word it showed in a text is left unselected, the caret before it,
  // so that the next key typed does not replace it; the prediction window
  // the check put aside shows again while prediction is on.
  void CorrectionDialogClosed();

  // Top and left of the last closed spelling dialog, in twips; top -1
  // until one has closed (the next opens centred).
  struct DialogPosition {
    int32_t top = -1;
    int32_t left = 0;
  };
  DialogPosition& SpellDialogPosition() { return dialogPosition_; }

 private:
  enum class Step { kNext, kReturn, kFinish };
  void Finish();
  bool EndOfPage(int32_t& position);
  void RefreshText();
  int32_t ReadingLanguage() const;
  int32_t LanguageAt(int32_t position) const;
  // The word cut at position (length characters of the reading text).
  bool Accepted(const std::string& word, bool followedByFullStop, int32_t language, int32_t position,
                int32_t length);
  // IncorrectWord's work; true when the word was on the change-all list
  // and was replaced (the check goes on from run_.currentPosition...).
  bool HandOver(int16_t document, const std::string& word, int32_t position, int32_t length,
                int32_t language, int32_t& resume);
  // Writes the replacement; false when nothing was written.  resume is
  // where the check goes on.
  bool ReplaceCurrent(const std::string& newWord, const std::string& misspelled, int32_t& resume);
  void BusyPointer();
  void PointerBack();
  // Writes the marks the marking run has found so far into the text box.
  void FlushMarks();

  SpellingPorts ports_;
  PrefFileModule::PrefFiles& prefs_;
  std::unique_ptr<IPRLib::IPRControl> engine_;
  CorrectionView* view_ = nullptr;
  std::vector<std::string> lexiconFolders_;

  int16_t openLanguage_ = 0;
  int16_t languageCode_ = 0;
  std::string lexiconPath_;
  std::string userDictionaryPath_;
  int16_t dialect_ = 128;
  int16_t lastEventCode_ = 0;
  std::string lastEventText_;

  std::vector<SkipEntry> skipAll_;
  std::vector<ChangeEntry> changeAll_;
  bool noSuggestions_ = false;

  SpellCheckRun run_;
  std::u32string text_;  // the reading text of the checked page
  // Misspellings of the marking run not yet marked: marked together, the
  // box lays its text out once instead of once per word.
  std::vector<std::pair<int32_t, int32_t>> pendingMarks_;
  DialogPosition dialogPosition_;
};

}  // namespace Spelling

#endif  // APP_SPELLING_SPELLCHECK_H
