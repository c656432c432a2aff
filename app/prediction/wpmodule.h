// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_WPMODULE_H
#define APP_PREDICTION_WPMODULE_H

// Word prediction: the two engines in use (the life list, which holds the
// user's prediction database, and the day list, the words learned since
// the program started), the switch, the databases and their files, the
// word context at the caret, the predictions shown in the prediction
// window, training from a document, learning while the user types, and
// choosing and inserting a prediction.
//
//   WPModule::WordPrediction wp(ports);
//   frmWordPrediction window(wp, windowPorts);
//   wp.AttachWindow(&window);
//   wp.ToggleWordPrediction();            // the command
//   // the document window, while WordPredictionOn():
//   if (wp.WPKeyDown(key, shift)) key = 0;
//   wp.WPKeyPressed(character);           // may set it to 0
//   wp.WPCaretMoved();                    // every change of the text box
//
// Every entry point catches its own failures, reports them under its name
// and goes on; nothing reaches the caller.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/frameface/modeactions.h"
#include "app/frameface/predictionwords.h"
#include "app/prediction/listengine.h"
#include "app/prediction/predictionface.h"
#include "app/prediction/predictionports.h"
#include "app/prediction/typingprediction.h"

namespace FORESELLibCtl {
class Predictor;
}

namespace WPModule {

// Usage events.
inline constexpr int16_t kEventPredictionOn = 312;
inline constexpr int16_t kEventPredictionOff = 313;
inline constexpr int16_t kEventPredictionChosen = 337;
inline constexpr int16_t kEventListWordChosen = 338;

// The day list stops taking new words and pairs at these sizes.
inline constexpr int32_t kDayListMaxWords = 20000;
inline constexpr int32_t kDayListMaxPairs = 60000;

// The command and the toolbar button of the switch.
inline constexpr app::CommandId kCommandWordPrediction = app::CommandId::mnuWordPrediction;
inline constexpr int kToolbarButtonWordPrediction = 30;

// The words are spoken in the reading language, however it is set (the
// top bit of a language id).
inline constexpr int32_t kReadingLanguage = 0x8000;

// TrainingMode: unknown words skipped silently, or asked about.
inline constexpr int16_t kTrainSilently = 0;
inline constexpr int16_t kTrainAsking = 2;

// The prediction window as the module drives it.
class PredictionWindow {
 public:
  virtual ~PredictionWindow() = default;
  virtual int32_t BoxCount() const = 0;     // WPBoxCount
  virtual int32_t FilledCount() const = 0;  // WPFilledCount
  // Shows a word in box index and advances index when it was placed.
  virtual void AddWordToDialog(const std::string& word, int32_t& index) = 0;
  virtual void ClearDialog(int32_t first) = 0;
  virtual std::string BoxWord(int32_t index) const = 0;
  virtual void SetFocusToWP() = 0;
  virtual void TrackCursor() = 0;
  virtual void TrackCursorNote(NoteBox* note) = 0;
  // Shown without activation and kept above other windows; hidden.
  virtual void ShowTopmost() = 0;
  virtual void HideWindow() = 0;
};

// The files of the interface language.
struct PredictionFileSet {
  std::string userDatabase;
  std::string legacyDatabase;
  std::string userPhoneticMap;
  std::string factoryDatabase;
  std::string factoryMedium;  // "" when missing
  std::string factoryLarge;   // "" when missing
  std::string factoryPhoneticMap;
};

// The previous and current word at the caret.
struct WordContext {
  std::string previous;
  std::string current;
  int32_t wordStart = 0;
  int32_t caretPosition = 0;  // 0 inside a word or with a selection
  NoteBox* note = nullptr;
  bool fresh = false;
};

// Reads the legacy database (two tables) for the conversion.
class LegacyDatabaseReader {
 public:
  virtual ~LegacyDatabaseReader() = default;
  struct Word {
    std::string word;
    int32_t probability = 0;
  };
  struct Pair {
    std::string word1, word2;
    int32_t probability = 0;
  };
  // False when the file cannot be read.
  virtual bool Read(const std::string& path, std::vector<Word>& words,
                    std::vector<Pair>& pairs) = 0;
};

// It answers the document windows' typing itself, the command sets'
// switch-off, the spelling check's questions of its words and the Options
// dialog's phonetic map.
class WordPrediction final : public TypingPrediction,
                             public app::PredictionOff,
                             public ListEngine,
                             public app::PredictionWords,
                             public PhoneticSpelling {
 public:
  // Every port is needed (a missing one is error 5); legacy: the reader of
  // the legacy database, null: none is converted.
  explicit WordPrediction(PredictionPorts ports, LegacyDatabaseReader* legacy = nullptr);
  ~WordPrediction() override;
  WordPrediction(const WordPrediction&) = delete;
  WordPrediction& operator=(const WordPrediction&) = delete;

  // The window is made with the module and given to it once.
  void AttachWindow(PredictionWindow* window);

  FORESELLibCtl::Predictor& WordPredictor() override;  // the life list
  FORESELLibCtl::Predictor& WordPredictor2();  // the day list
  bool WordPredictionOn() const override { return on_; }
  bool DatabaseLoaded() const { return loaded_; }
  bool DatabaseChanged() const { return changed_; }
  const WordContext& Context() const { return ctx_; }
  bool TrainingRunning() const { return training_; }
  // Set when the window speaks a word (as app::Speaker::WordPrediction),
  // cleared when a typed word is spoken as reading's.
  bool WPIsSpeaking = false;

  // --- set-up and databases --------------------------------------------
  void InitWordPrediction() override;
  void SaveWordPrediction();
  void WPReloadWordPrediction();
  void WPSetFileNames();
  const PredictionFileSet& Files() const { return files_; }
  std::string WPUserDatabasePath();
  void WPFactoryDatabasePaths(std::string& standard, std::string& medium, std::string& large);
  void WPCopyDB();
  void WPCopyPhoneticMap();
  bool WPConvertDB(const std::string& legacyPath, const std::string& userPath);
  void WPLoadPhoneticMap();
  void WPUnloadPhoneticMap();
  // The Options dialog's phonetic spelling: the map loaded or dropped, and
  // while prediction is on the words offered afresh for the active
  // document (none: nothing), a page image's note or a text.
  void SetPhoneticSpelling(bool on) override;
  void ToggleWordPrediction();
  void TurnOffWordPrediction() override;
  void UnloadWordPrediction();

  // --- word context and predictions ------------------------------------
  void WPCaretMoved() override;
  void WPNoteCaretMoved(NoteBox* note) override;
  // The window's boxes from first on are emptied while prediction is on.
  void WPClearDialog(int16_t first) override;
  void WPClearWordContext() override;
  void WPWordsChanged();

  // --- training ----------------------------------------------------------
  void WPBuildDatabase(bool selectionOnly);
  void RMBTrain();
  bool WPInterruptTraining() override;
  // Walks text backwards from caret to start; the words walked, and those
  // not added.
  int32_t bldWPDatabase(const std::u32string& text, int32_t start, int32_t caret, int16_t mode,
                        int32_t& notAdded);

  // --- learning ------------------------------------------------------------
  bool WPAddWords(int16_t mode, const std::string& previous, const std::string& current);
  bool WPIsWordCorrect(const std::string& word, int16_t mode);
  void AddWord(const std::string& word, bool always);
  void AddWordPair(const std::string& first, const std::string& second);
  bool IsOnSkipList(const std::string& word) const;
  void AddToSkipList(const std::string& word);
  void ClearSkipList();
  void WPAddDictionaryWord(const std::string& word) override;
  // The word lists the life list holds (the children's word list).
  bool IsListLoaded(const std::string& list) override;
  bool LoadList(const std::string& list, const std::string& path, int flags) override;
  bool IsWordInList(const std::string& list, const std::string& word) override;

  // --- choosing and inserting ----------------------------------------------
  bool WPKeyDown(int keyCode, int shift) override;
  bool WPNoteKeyDown(int keyCode, int shift, NoteBox* note) override;
  void WPKeyPressed(int& character) override;
  void WPNoteKeyPressed(int& character, NoteBox* note) override;
  bool WPReplace(const std::string& word);
  void WPSetFocusToDoc();
  int32_t InsertPosition() const { return insertPosition_; }

 private:
  bool WPChoiceKey(int keyCode, int shift);
  bool WPReplaceTextBox(const std::string& word);
  bool WPReplaceNoteText(const std::string& word);
  bool WPAddPunctuation(int character);
  bool WPNoteAddPunctuation(int character);
  void NoteWordContext(const std::u32string& text, int32_t position, bool skipFirst);
  bool Setting(const char* name, bool fallback);
  void Remember(const std::string& previous, const std::string& current);

  PredictionDocuments& Docs();
  PredictionFrame& Frame();
  app::StatusLine& Status();
  app::Voice& Speech();
  app::WordCheck& Check();
  PredictionVocabulary& Vocabulary();

  PredictionPorts ports_;
  LegacyDatabaseReader* legacy_;
  PredictionWindow* window_ = nullptr;
  std::unique_ptr<FORESELLibCtl::Predictor> life_, day_;
  PredictionFileSet files_;
  bool on_ = false;
  bool loaded_ = false;
  bool changed_ = false;
  WordContext ctx_;
  // The words the window shows were asked for.
  std::string shownPrevious_, shownCurrent_;
  bool shownValid_ = false;
  int32_t pendingDigit_ = 0;
  int32_t insertPosition_ = 0;
  bool training_ = false;
  bool interrupt_ = false;
  int16_t trainingMode_ = kTrainSilently;
  std::vector<std::string> skipList_;
};

}  // namespace WPModule

#endif  // APP_PREDICTION_WPMODULE_H
