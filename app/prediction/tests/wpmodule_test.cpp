// Zandrel Tessaly - GPL-3.0-or-later
// Word prediction's module on fakes of its neighbours: the word context,
// the predictions, learning, training, choosing and inserting, and the
// databases with their files.
#include "app/prediction/wpmodule.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/prediction/tests/predictionfakes.h"
#include "outside/prediction/foresel.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"
#include "platform/testing/testroots.h"

namespace WPModule {
namespace {

using testing::FakeDocuments;
using testing::FakeFrame;
using testing::FakeSpelling;
using testing::FakeWindow;

// Drives the word prediction module through fakes of the documents, frame, spelling check and
// window, and checks what it learns, shows, writes and saves. Text is given with a bar for the
// caret or two bars around a selection, and the result is read back from the fakes or from the
// module's two predictors, the life list and the day list. The life list is loaded from and saved
// to files under a scratch root, while most tests fill the lists directly. Tests that need exact
// counts or a fresh load build further modules on the same fakes. The value here is the shift
// state passed with a key to mean Ctrl.
constexpr int kCtrl = 2;

// Gives each test its own scratch folders, fakes and module. The module starts switched off with
// no database loaded, so a test that needs one calls Factory first and then ToggleWordPrediction
// or InitWordPrediction.
struct Module : ::testing::Test {
  Module() {
    // Keeps the text of failed conditions only, so an empty list means nothing was reported and
    // the last entry can explain a failed load.
    zt::SetReporter([this](bool condition, std::string_view text) {
      if (!condition) reports.emplace_back(text);
    });
    frame.folders.userFolder = roots.Base() + "/user";
    frame.folders.commonFilesFolder = roots.Base() + "/common/";
    frame.folders.tempFolder = roots.Base() + "/temp";
    for (const char* f : {"/user", "/common", "/temp"})
      std::filesystem::create_directories(roots.Base() + f);
    // These are the words the spelling fake accepts. Others, such as "cta" or "zorp", count as
    // misspelled unless a test answers that they are right.
    spelling.words = {"am", "the", "cat", "sat", "on", "mat", "hello", "world", "phone", "them"};
    wp.AttachWindow(&window);
  }
  // The reporter holds a pointer to this fixture and has to be taken out before the fixture goes.
  ~Module() override { zt::SetReporter(nullptr); }

  // Types text as the document window hands it on: each character to the
  // key-press hook, then into the box, then the caret notice.
  void Type(const std::string& text) {
    for (char c : text) {
      int ch = static_cast<unsigned char>(c);
      wp.WPKeyPressed(ch);
      // The hook sets the character to 0 when it has used it up. Neither the insertion nor the
      // caret notice follows then, as with a keypad digit that has just chosen a word.
      if (ch == 0) continue;
      docs.box.SetSelText(std::string(1, static_cast<char>(ch)));
      docs.box.SetSelect(false);
      docs.box.SetSelStart(docs.box.SelStart() + 1);
      wp.WPCaretMoved();
    }
  }
  // Saves a database where the module looks for the factory one. A failed ASSERT here marks the
  // test as failed but returns from this helper only, so the caller runs on.
  void Factory(const std::vector<std::pair<std::string, int>>& words,
               const std::string& name = "PredictionEnglish.zwp") {
    FORESELLibCtl::Predictor p;
    for (const auto& [w, f] : words) p.AddWord(w, f);
    ASSERT_EQ(p.SaveDatabase(frame.folders.commonFilesFolder + name), 1);
  }

  zt::testing::ScopedRoots roots;
  FakeDocuments docs;
  FakeFrame frame;
  FakeSpelling spelling;
  FakeWindow window;
  testing::NullPredictionPorts nulls;
  // Declared after the fakes because it is given pointers to them; members are destroyed in
  // reverse, so the fakes outlive it.
  WordPrediction wp{nulls.Fill({.documents = &docs, .frame = &frame, .check = &spelling, .status = &frame,
                                .boxes = &frame, .settings = &frame, .files = &frame})};
  std::vector<std::string> reports;
};

// --- the word context --------------------------------------------------------

TEST_F(Module, TheContextIsCutAtTheCaret) {
  struct Case {
    const char* text;
    const char* previous;
    const char* current;
  } cases[] = {
      {"Hello, wor|", "Hello", "wor"},  // punctuation between the words skipped
      {"Hello wor|ld", "", ""},         // inside a word
      {"Hello |wor|ld", "", ""},        // a selected range
      {"it's|", "", "it's"},            // an apostrophe inside a word belongs to it
      {"a well-known|", "a", "well-known"},
      {"say 'tis|", "say", "tis"},  // not at a word's start
      {"x -ish|", "x", "ish"},
      {"abc1|", "abc", ""},    // a digit ends a word
      {"word |", "word", ""},  // after a finished word
      {"I am|", "I", "am"},    // a one-letter word at the start
      {"|", "", ""},
      {"one\r\ntwo|", "one", "two"},  // across a paragraph end
      {"καλή μέρ|", "καλή", "μέρ"},   // letters of other scripts
  };
  for (const auto& c : cases) {
    docs.Put(c.text);
    // Reading the context must leave the document as it was, so the text is kept here and compared
    // after the call, along with the caret.
    const std::string before = docs.box.Text();
    wp.WPCaretMoved();
    EXPECT_EQ(wp.Context().previous, c.previous) << c.text;
    EXPECT_EQ(wp.Context().current, c.current) << c.text;
    const std::string text = c.text;
    // The expected place is the number of characters before the first bar. In "Hello |wor|ld" that
    // is 6, the start of the selection, and a Greek letter counts once although it takes two
    // bytes.
    EXPECT_EQ(docs.box.SelStart(),
              static_cast<int32_t>(zt::text::Length(text.substr(0, text.find('|')))))
        << "caret kept: " << c.text;
    EXPECT_EQ(docs.box.Text(), before);
  }
}

TEST_F(Module, PredictionsComeFollowersFirstDayListFirstWithoutRepeats) {
  // The two lists are filled so that each rule of order shows. For "of th" the day list's follower
  // "then" leads, the life list's followers come by frequency, "the" with 9 before "this" with 3,
  // and "theatre" is left as a completion. "then" is in both lists but shown once.
  auto& life = wp.WordPredictor();
  auto& day = wp.WordPredictor2();
  life.AddWord("the", 50);
  life.AddWord("then", 20);
  life.AddWord("this", 30);
  life.AddPair("of", "this", 3);
  life.AddPair("of", "the", 9);
  day.AddWord("theatre", 1);
  day.AddPair("of", "then", 1);
  struct Case {
    const char* text;
    std::vector<std::string> shown;
  } cases[] = {
      {"of th|", {"then", "the", "this", "theatre"}},  // day's follower, life's, then completions
      {"th|", {"theatre", "the", "this", "then"}},
      {"of |", {"then", "the", "this"}},
      {"|", {}},
  };
  for (const auto& c : cases) {
    docs.Put(c.text);
    wp.WPCaretMoved();
    EXPECT_EQ(window.Shown(), c.shown) << c.text;
  }
  // The same context again asks nothing.
  docs.Put("th|");
  wp.WPCaretMoved();
  const int asked = window.asked;
  // The text differs but the context does not: a digit is no word, so there is still no previous
  // word and "th" is current. The count of requests must stand still.
  docs.Put("1 th|");
  wp.WPCaretMoved();
  EXPECT_EQ(window.asked, asked);
  // No more words than boxes.
  window.boxes.resize(2);
  // The context is unchanged since the last notice and would be passed over, so it is cleared to
  // make the module fill the two remaining boxes.
  wp.WPClearWordContext();
  wp.WPCaretMoved();
  EXPECT_EQ(window.Shown(), (std::vector<std::string>{"theatre", "the"}));
}

// --- learning ------------------------------------------------------------------

TEST_F(Module, TypingLearnsFinishedWordsAndPairs) {
  docs.Put("|");
  Type("I ");
  // The blank ends the word, so "I" is learned before any other word follows it.
  EXPECT_EQ(wp.WordPredictor().WordFrequency("I"), 1);  // at the blank
  Type("am");
  // Still 0, because more letters could follow "am"; the full stop below finishes it.
  EXPECT_EQ(wp.WordPredictor().WordFrequency("am"), 0);
  Type(".");
  EXPECT_EQ(wp.WordPredictor().WordFrequency("am"), 1);
  EXPECT_EQ(wp.WordPredictor().PairFrequency("I", "am"), 1);
  // What is typed goes into the day list as well as the life list, the pair included.
  EXPECT_EQ(wp.WordPredictor2().PairFrequency("I", "am"), 1);
  EXPECT_TRUE(wp.DatabaseChanged());
}

// The spelling check's children's word list is one of the life list's, and
// a word added to the user dictionary is learned unless that is turned off.
TEST_F(Module, SpellingFindsItsWordListInTheLifeListAndAddsDictionaryWords) {
  const std::string list = roots.Base() + "/common/child.zwl";
  FORESELLibCtl::Predictor maker;
  // A separate predictor writes the list file, so the words found later can have come only through
  // LoadList.
  ASSERT_NE(maker.CreateList("child"), 0);
  ASSERT_NE(maker.AddListEntry("child", "receive", "", "", 0), 0);
  ASSERT_NE(maker.SaveList("child", list), 0);
  app::PredictionWords& words = wp;
  // A missing file must fail without leaving an empty list behind under that name, which the next
  // line checks.
  EXPECT_FALSE(words.LoadList("tmp/ahdchild", roots.Base() + "/common/missing.zwl", 0));
  EXPECT_FALSE(words.IsListLoaded("tmp/ahdchild"));
  ASSERT_TRUE(words.LoadList("tmp/ahdchild", list, 0));
  EXPECT_TRUE(words.IsListLoaded("tmp/ahdchild"));
  EXPECT_TRUE(words.IsWordInList("tmp/ahdchild", "receive"));
  EXPECT_FALSE(words.IsWordInList("tmp/ahdchild", "recieve"));

  Factory({{"the", 5}});
  words.WPAddDictionaryWord("Zorblat");
  EXPECT_EQ(wp.WordPredictor().WordFrequency("Zorblat"), 1);
  // Settings are held as text, so the switch is the word "False". It is read at the time of the
  // call: the same module learned "Zorblat" just before.
  frame.settings["WPAutoDictionary"] = "False";
  words.WPAddDictionaryWord("Quexel");
  EXPECT_EQ(wp.WordPredictor().WordFrequency("Quexel"), 0);
}

TEST_F(Module, WordsAreCheckedBeforeTheyAreLearned) {
  struct Case {
    const char* previous;
    const char* current;
    bool result;
    std::vector<std::string> learned;
    bool pair;
  } cases[] = {
      {"", "", false, {}, false},
      {"", "cat", true, {"cat"}, false},
      {"cat", "", true, {"cat"}, false},
      {"the", "cta", false, {}, false},       // misspelled current: nothing
      {"teh", "cat", false, {"cat"}, false},  // misspelled previous: no pair
      {"the", "cat", true, {"the", "cat"}, true},
      {"", "x", false, {}, false},  // one letter: only a, A and I
      {"", "A", true, {"A"}, false},
      {"", "abc1", false, {}, false},  // never a word with a digit
  };
  for (const auto& c : cases) {
    // A new module for each case, since words learned in one case would upset the counts of the
    // next.
    WordPrediction m(nulls.Fill({.documents = &docs, .frame = &frame, .check = &spelling, .status = &frame,
                                 .boxes = &frame, .settings = &frame, .files = &frame}));
    EXPECT_EQ(m.WPAddWords(kTrainSilently, c.previous, c.current), c.result)
        << c.previous << "/" << c.current;
    // The exact count also shows that nothing else got in. For "teh" and "cat" it must be 1: the
    // current word is kept although the call returns false.
    EXPECT_EQ(m.WordPredictor().WordCount(), static_cast<int32_t>(c.learned.size())) << c.current;
    for (const auto& w : c.learned) EXPECT_GT(m.WordPredictor().WordFrequency(w), 0) << w;
    EXPECT_EQ(m.WordPredictor().PairFrequency(c.previous, c.current) > 0, c.pair) << c.current;
  }
  // Known words are raised only when always is asked for.
  wp.AddWord("cat", true);
  // The word is known by now, so this call leaves its frequency at 1; the next one, with true,
  // raises it to 2.
  wp.AddWord("cat", false);
  EXPECT_EQ(wp.WordPredictor().WordFrequency("cat"), 1);
  wp.AddWord("cat", true);
  EXPECT_EQ(wp.WordPredictor().WordFrequency("cat"), 2);
  // A word with a tab inside is refused even though the call asks for it to be added.
  wp.AddWord("tab\tword", true);
  EXPECT_EQ(wp.WordPredictor().WordFrequency("tab\tword"), 0);
}

TEST_F(Module, AskingAboutUnknownWordsKeepsTheAnswers) {
  // The answers are used up in order: yes for "zorp", no for "blim", cancel for "quux". The second
  // question about "blim" takes none, which is why three messages are expected for four calls.
  frame.answers = {zt::mb::kAnswerYes, zt::mb::kAnswerNo, zt::mb::kAnswerCancel};
  EXPECT_TRUE(wp.WPIsWordCorrect("zorp", kTrainAsking));
  // A yes also puts the word into the spelling dictionary, so it will count as correct from then
  // on.
  EXPECT_EQ(spelling.added, std::vector<std::string>{"zorp"});
  EXPECT_FALSE(wp.WPIsWordCorrect("blim", kTrainAsking));
  EXPECT_FALSE(wp.WPIsWordCorrect("blim", kTrainAsking));  // not asked again
  EXPECT_FALSE(wp.WPIsWordCorrect("quux", kTrainAsking));
  EXPECT_EQ(frame.messages.size(), 3u);
  EXPECT_EQ(frame.messages[0],
            "The word \"zorp\" is not in the spelling dictionary. Is it spelled correctly?");
  EXPECT_TRUE(wp.IsOnSkipList("quux"));
  // Silent training takes an unknown word as wrong instead of asking about it.
  EXPECT_FALSE(wp.WPIsWordCorrect("zorp2", kTrainSilently));
}

TEST_F(Module, TheDayListStopsGrowingWhenFull) {
  for (int i = 0; i < kDayListMaxWords + 10; ++i) {
    std::string w = "w";
    // Spells the number in letters, lowest place first, so that each word is different and free of
    // digits: 0 gives "w", 26 gives "wab" and 27 gives "wbb".
    for (int n = i; n > 0; n /= 26) w += static_cast<char>('a' + n % 26);
    wp.WordPredictor2().LearnWord(w);  // filled directly: quicker than checking each
  }
  const int32_t before = wp.WordPredictor2().WordCount();
  ASSERT_GE(before, kDayListMaxWords);
  wp.AddWord("cat", true);
  // The full day list takes no new word, while the life list still learns it.
  EXPECT_EQ(wp.WordPredictor2().WordCount(), before);
  EXPECT_EQ(wp.WordPredictor().WordFrequency("cat"), 1);
}

// --- training --------------------------------------------------------------------

TEST_F(Module, TrainingWalksTheTextBackwards) {
  struct Case {
    const char* text;
    bool selectionOnly;
    const char* report;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::pair<std::string, std::string>> notPairs;
  } cases[] = {
      {"|the cat sat on the mat",
       false,
       "Total words trained: 6",
       {{"the", "cat"}, {"on", "the"}, {"the", "mat"}},
       {}},
      {"the cat |sat on| the mat",
       false,
       "Total words trained: 2",
       {{"sat", "on"}},
       {{"cat", "sat"}}},
      {"the c|at sat", true, "Trained: cat", {}, {{"the", "cat"}}},
      {"|", false, "No words trained.", {}, {}},
  };
  for (const auto& c : cases) {
    WordPrediction m(nulls.Fill({.documents = &docs, .frame = &frame, .check = &spelling, .status = &frame,
                                 .boxes = &frame, .settings = &frame, .files = &frame}));
    docs.Put(c.text);
    // Training moves the selection as it reads, so the marks are kept here to check that they are
    // put back.
    const std::string marked = docs.Marked();
    m.WPBuildDatabase(c.selectionOnly);
    EXPECT_EQ(frame.status.back(), c.report) << c.text;
    for (const auto& [a, b] : c.pairs)
      EXPECT_GT(m.WordPredictor().PairFrequency(a, b), 0) << a << " " << b;
    for (const auto& [a, b] : c.notPairs)
      EXPECT_EQ(m.WordPredictor().PairFrequency(a, b), 0) << a << " " << b;
    // The running mark must be cleared even when there was nothing to train, or a later Escape
    // would be taken as meant for the training.
    EXPECT_FALSE(m.TrainingRunning());
    if (!c.selectionOnly) {
      EXPECT_EQ(docs.Marked(), marked) << "caret and selection back";
    }
  }
}

TEST_F(Module, TrainingSkipsUnknownWordsOnceAndSays) {
  docs.Put("|the cta sat");
  wp.WPBuildDatabase(false);
  EXPECT_EQ(wp.WordPredictor().WordFrequency("cta"), 0);
  // The whole list of messages is compared, so this one summary must be the only message shown;
  // the words themselves are not asked about.
  EXPECT_EQ(frame.messages, std::vector<std::string>{
                                "Some words were not added because they were not in the spelling "
                                "dictionary. Run the spell checker."});
}

TEST_F(Module, EscapeStopsTrainingAfterTheNextTenWordsAndKeepsWhatWasLearned) {
  // A user database to save into.
  Factory({{"the", 1}});
  std::string text = "|";
  // A hundred words in all, so a report of 10 shows that the training really stopped early.
  for (int i = 0; i < 50; ++i) text += "the cat ";
  docs.Put(text);
  // Escape is played from inside the event loop that training runs between words. The hook returns
  // true while a training runs to be stopped, and false afterwards, as checked below.
  frame.onDoEvents = [&] { EXPECT_TRUE(wp.WPInterruptTraining()); };
  wp.WPBuildDatabase(false);
  EXPECT_EQ(frame.status.back(),
            "Training was interrupted before all words were trained. Total words trained: 10");
  EXPECT_FALSE(wp.WPInterruptTraining());
  // Reads the file back with a predictor of its own, which proves that the interrupted training
  // was saved and not merely kept in memory.
  FORESELLibCtl::Predictor saved;
  ASSERT_EQ(saved.LoadDatabase(wp.Files().userDatabase), 1);
  EXPECT_GT(saved.PairFrequency("the", "cat"), 0);
}

TEST_F(Module, TrainingAnImageDocumentReadsEveryRecognisedPage) {
  docs.picture = true;
  // Two words, none and four make the six reported. The empty page does not break the chain, so
  // "cat" on the first page and "sat" on the third still form a pair.
  docs.pages = {"the cat", "", "sat on the mat"};
  wp.WPBuildDatabase(false);
  EXPECT_EQ(frame.status.back(), "Total words trained: 6");
  EXPECT_GT(wp.WordPredictor().PairFrequency("cat", "sat"), 0);  // pages run on
  EXPECT_TRUE(docs.restored);
  // A selection in an image arrives as plain text. The quotation marks and the exclamation mark
  // must fall away for the pair to be learned.
  docs.selectedWords = "\"hello world!\"";
  docs.imageSelection = 2;
  wp.WPBuildDatabase(false);
  EXPECT_GT(wp.WordPredictor().PairFrequency("hello", "world"), 0);
}

// --- choosing and inserting --------------------------------------------------------

TEST_F(Module, AChosenPredictionGoesIntoTheText) {
  wp.WordPredictor().AddWord("the", 9);
  wp.WordPredictor().AddWord("phone", 5);
  // Five words begin with "se", so five boxes are filled and the key for a seventh prediction
  // finds none.
  wp.WordPredictor().AddWord("seven", 5);
  wp.WordPredictor().AddWord("several", 4);
  wp.WordPredictor().AddWord("set", 3);
  wp.WordPredictor().AddWord("settle", 2);
  wp.WordPredictor().AddWord("sea", 1);
  const std::string map = roots.Base() + "/map.zpm";
  zt::testing::WriteFile(map, "Zandrel Tessaly phonetic map\nf ph\n");
  // With the rule that "f" sounds like "ph", "fone" can find "phone", whose letters do not begin
  // with the ones typed.
  wp.WordPredictor().LoadPhoneticMap(map);
  struct Case {
    const char* text;
    int key;
    int shift;
    const char* after;
    bool used;
  } cases[] = {
      {"Th|", '1', kCtrl, "The |", true},                     // the typed part stays as typed
      {"fone|", '1', kCtrl, "phone |", true},                 // not the typed letters: replaced
      {"see fone| now", '1', kCtrl, "see phone |now", true},  // mid-line: no blank of its own
      {"Th|", 97, 0, "The |", true},                          // keypad 1
      {"se|", 103, 0, "se|", true},                           // keypad 7, five shown: swallowed
      {"se|", '7', kCtrl, "se|", false},                      // Ctrl+7, five shown: not used
      {"se|", '7', 0, "se|", false},                          // a plain digit is typed
      {"|", '1', kCtrl, "|", false},                          // at the very start
  };
  for (const auto& c : cases) {
    docs.Put(c.text);
    // Several cases in a row have "se" as their context, and an unchanged context is not looked up
    // again. Clearing it makes each case start from a fresh set of predictions.
    wp.WPClearWordContext();
    wp.WPCaretMoved();
    // The result says whether the key was used up. Keypad 7 is taken although no such prediction
    // exists, while Ctrl+7 is passed on; the text stays the same both times.
    EXPECT_EQ(wp.WPKeyDown(c.key, c.shift), c.used) << c.text << " " << c.key;
    EXPECT_EQ(docs.Marked(), c.after) << c.text << " " << c.key;
  }
  // The event carries the prediction as the list holds it, "the", not "The" as it ended up in the
  // text.
  EXPECT_EQ(frame.events.front(), (std::pair<int16_t, std::string>{kEventPredictionChosen, "the"}));
}

// Spell-as-you-type hears of the word written, as of a word typed.
TEST_F(Module, AChosenPredictionTellsTheWindowWhichCharactersItWrote) {
  wp.WordPredictor().AddWord("the", 9);
  docs.Put("see th|");
  wp.WPCaretMoved();
  ASSERT_TRUE(wp.WPKeyDown('1', kCtrl));
  ASSERT_EQ(docs.Marked(), "see the |");
  // The range starts at 4, where the word starts, although "th" was already there, and ends at 7,
  // where the blank stands. The spelling check so gets the whole word, not just the letters added.
  EXPECT_EQ(docs.replaced, std::vector<std::string>{"4-7"});
}

TEST_F(Module, AKeypadChoiceTypesNoDigitAndAFullStopMovesBeforeTheBlank) {
  wp.WordPredictor().AddWord("cat", 9);
  docs.Put("the ca|");
  wp.WPCaretMoved();
  ASSERT_TRUE(wp.WPKeyDown(97, 0));
  // A keypad key is followed by its character. The choice has been made by the key, so the
  // character must be dropped once or a "1" would land after "cat ".
  Type("1");  // the keypad's character after its key
  EXPECT_EQ(docs.Marked(), "the cat |");
  // The blank came with the prediction, so a full stop typed straight after it goes in front of it
  // and the caret stays behind the blank.
  Type(".");
  EXPECT_EQ(docs.Marked(), "the cat. |");
  Type("x.");  // not right after an insertion: typed as it is
  EXPECT_EQ(docs.Marked(), "the cat. x.|");
}

// A note box: text and selection, characters inserted before they are
// reported.
struct FakeNote : NoteBox {
  // Held as whole characters so that start and end count characters, as the module's positions do;
  // Text gives it out encoded.
  std::u32string text;
  int32_t start = 0, end = 0;
  std::string Text() override { return zt::text::Encode(text); }
  void GetSel(int32_t& s, int32_t& e) override { s = start, e = end; }
  void SetSel(int32_t s, int32_t e) override { start = s, end = e; }
  // Leaves the inserted text selected: start stays put and end moves behind it. Whoever calls this
  // has to set the caret afterwards.
  void SetSelText(const std::string& t) override {
    const std::u32string in = zt::text::Decode(t);
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), in);
    end = start + static_cast<int32_t>(in.size());
  }
  void SetFocus() override {}
  double FontSize() override { return 12; }
  // The character is in the text before the hook hears of it, unlike in the document's Type above.
  // Setting it to 0 would come too late, so the module has to correct the note through the NoteBox
  // methods. It expects a caret, not a range.
  void Type(WordPrediction& wp, char c) {
    text.insert(static_cast<std::size_t>(start), 1, static_cast<char32_t>(c));
    end = ++start;
    int ch = c;
    wp.WPNoteKeyPressed(ch, this);
    wp.WPNoteCaretMoved(this);
  }
};

TEST_F(Module, ANoteTakesPredictionsAndItsPunctuationToo) {
  docs.picture = true;
  wp.WordPredictor().AddWord("world", 5);
  FakeNote note;
  for (char c : std::string("hello wor")) note.Type(wp, c);
  EXPECT_EQ(wp.Context().previous, "hello");
  EXPECT_EQ(wp.Context().current, "wor");
  ASSERT_EQ(window.Shown(), std::vector<std::string>{"world"});
  EXPECT_TRUE(wp.WPNoteKeyDown('1', kCtrl, &note));
  EXPECT_EQ(note.Text(), "hello world ");
  // "hello" and "world" with a blank each make 12, so the caret is behind the blank that came with
  // the prediction.
  EXPECT_EQ(note.start, 12);
  // Choosing a word counts as typing it, so the pair with the word before is learned at once.
  EXPECT_EQ(wp.WordPredictor().PairFrequency("hello", "world"), 1);
  note.Type(wp, '.');
  // The full stop was first put after the blank, as "hello world .", and the module then changed
  // the two round. The caret ends at 13, behind the blank.
  EXPECT_EQ(note.Text(), "hello world. ");
  EXPECT_EQ(note.start, 13);
}

// A press on the page empties the words shown, from the box it names on;
// while prediction is off the window is left alone.
TEST_F(Module, ClearingTheWindowEmptiesTheShownWordsOnlyWhileOn) {
  Factory({{"world", 5}, {"word", 3}});
  wp.ToggleWordPrediction();
  ASSERT_TRUE(wp.WordPredictionOn()) << (reports.empty() ? "" : reports.back());
  Type("wor");
  ASSERT_EQ(window.Shown(), (std::vector<std::string>{"world", "word"}));
  // Boxes count from 0, so this keeps the first word and empties the rest.
  wp.WPClearDialog(1);
  EXPECT_EQ(window.Shown(), std::vector<std::string>{"world"});
  wp.WPClearDialog(0);
  EXPECT_TRUE(window.Shown().empty());
  // Typing fills the window again after it was emptied: "worl" leaves "world" as the one match.
  Type("l");
  ASSERT_EQ(window.Shown(), std::vector<std::string>{"world"});
  wp.ToggleWordPrediction();
  // The word in the window is still there afterwards, which shows that the call does nothing while
  // prediction is off.
  wp.WPClearDialog(0);
  EXPECT_EQ(window.Shown(), std::vector<std::string>{"world"});
}

TEST_F(Module, CtrlBacktickGivesTheWindowTheFocusAndIsNotUsedUp) {
  // The window gets the focus, yet the result is false, so the caller still handles the key as it
  // otherwise would.
  EXPECT_FALSE(wp.WPKeyDown(192, kCtrl));
  EXPECT_TRUE(window.focused);
}

// --- set-up and databases --------------------------------------------------------------

TEST_F(Module, TheFirstStartCopiesTheFactoryDatabaseAndSwitchingLoadsItOnce) {
  Factory({{"factory", 3}});
  zt::testing::WriteFile(frame.folders.commonFilesFolder + "PhoneticMapEnglish.zpm",
                         "Zandrel Tessaly phonetic map\nf ph\n");
  wp.ToggleWordPrediction();
  ASSERT_TRUE(wp.DatabaseLoaded()) << (reports.empty() ? "" : reports.back());
  EXPECT_TRUE(wp.WordPredictionOn());
  EXPECT_TRUE(window.shown);
  EXPECT_EQ(wp.WordPredictor().WordFrequency("factory"), 3);
  EXPECT_TRUE(std::filesystem::exists(frame.folders.userFolder + "/Foresel.zwp"));
  EXPECT_TRUE(std::filesystem::exists(frame.folders.userFolder + "/PhoneticMap.zpm"));
  // Off without learning saves nothing; on again does not load again.
  const auto stamp = std::filesystem::last_write_time(frame.folders.userFolder + "/Foresel.zwp");
  // Added to the predictor directly, past the module, so it does not count as a change to save. It
  // serves as a marker: it is in memory only, and a second load from the file would lose it.
  wp.WordPredictor().AddWord("unsaved", 1);
  wp.ToggleWordPrediction();
  EXPECT_FALSE(window.shown);
  EXPECT_EQ(std::filesystem::last_write_time(frame.folders.userFolder + "/Foresel.zwp"), stamp);
  wp.ToggleWordPrediction();
  EXPECT_EQ(wp.WordPredictor().WordFrequency("unsaved"), 1);
  // Something learned is saved when switched off.
  wp.AddWord("cat", true);
  wp.ToggleWordPrediction();
  FORESELLibCtl::Predictor saved;
  ASSERT_EQ(saved.LoadDatabase(frame.folders.userFolder + "/Foresel.zwp"), 1);
  EXPECT_EQ(saved.WordFrequency("cat"), 1);
}

TEST_F(Module, TheInterfaceLanguageChoosesTheFiles) {
  struct Case {
    int32_t language;
    const char* user;
    const char* factory;
    const char* map;
  } cases[] = {
      {1036, "/ForeselFrench.zwp", "PredictionFrench.zwp", "/PhoneticMapFrench.zpm"},
      {0x0813, "/ForeselDutch.zwp", "PredictionDutch.zwp", "/PhoneticMapDutch.zpm"},
      {1031, "/Foresel.zwp", "PredictionEnglish.zwp", "/PhoneticMap.zpm"},
  };
  for (const auto& c : cases) {
    frame.folders.uiLanguage = c.language;
    wp.WPSetFileNames();
    EXPECT_EQ(wp.Files().userDatabase, frame.folders.userFolder + c.user);
    EXPECT_EQ(wp.Files().factoryDatabase, frame.folders.commonFilesFolder + c.factory);
    EXPECT_EQ(wp.Files().userPhoneticMap, frame.folders.userFolder + c.map);
  }
  Factory({{"bonjour", 1}}, "PredictionFrench.zwp");
  // The loop left the English names in place. InitWordPrediction has to work the names out again
  // from the language set here, or it would not find "bonjour".
  frame.folders.uiLanguage = 1036;
  wp.InitWordPrediction();
  EXPECT_EQ(wp.WordPredictor().WordFrequency("bonjour"), 1);
}

TEST_F(Module, LoadingTheDatabaseShowsTheHourglassUnlessSomeoneElsesShows) {
  Factory({{"word", 1}});
  const struct {
    bool busy;
    std::vector<int> pointers;
  } cases[] = {{false, {11, -1}}, {true, {}}};
  for (const auto& c : cases) {
    // Both cases share one frame, so the pointers recorded by the first are dropped before the
    // second.
    frame.pointers.clear();
    frame.busy = c.busy;
    WordPrediction m(nulls.Fill({.documents = &docs, .frame = &frame,
                                 .check = &spelling, .status = &frame, .pointer = &frame,
                                 .boxes = &frame, .settings = &frame, .files = &frame}));
    // Loading sets pointer 11 and afterwards -1 when nobody else is busy. When someone is, the
    // pointer must not be touched at all, or their hourglass would end with this load.
    m.InitWordPrediction();
    ASSERT_TRUE(m.DatabaseLoaded());
    EXPECT_EQ(frame.pointers, c.pointers) << "busy " << c.busy;
  }
}

TEST_F(Module, AReadOnlyUserDatabaseIsMadeWritableAndSaved) {
  Factory({{"word", 1}});
  // The first module is there to put the user's copy of the database in place, which is then made
  // read-only for the second.
  wp.InitWordPrediction();
  const std::string user = wp.Files().userDatabase;
  WordPrediction again(nulls.Fill({.documents = &docs, .frame = &frame, .check = &spelling, .status = &frame,
                                   .boxes = &frame, .settings = &frame, .files = &frame}));
  ::chmod(user.c_str(), 0444);
  again.InitWordPrediction();
  ASSERT_TRUE(again.DatabaseLoaded());
  again.AddWord("cat", true);
  again.SaveWordPrediction();
  // The changed mark is cleared by a save that worked, so false here shows that the read-only file
  // was written.
  EXPECT_FALSE(again.DatabaseChanged());
}

TEST_F(Module, ADamagedUserDatabaseIsRefusedAndNeverOverwritten) {
  const std::string user = frame.folders.userFolder + "/Foresel.zwp";
  // The heading is the usual one, but the contents do not pass the check made on loading. The
  // checksum text also serves later to recognise the untouched file.
  zt::testing::WriteFile(
      user, "Zandrel Tessaly word prediction database\nformat 1 lines 1 crc 00000000\nw\t1\tx\n");
  wp.ToggleWordPrediction();
  EXPECT_FALSE(wp.DatabaseLoaded());
  ASSERT_FALSE(reports.empty());
  // The report names the method that failed, so the refusal can be traced.
  EXPECT_NE(reports.back().find("InitWordPrediction"), std::string::npos);
  // Prediction still runs on what the day list learns; nothing is saved.
  docs.Put("|");
  Type("the cat ");
  EXPECT_GT(wp.WordPredictor2().WordFrequency("cat"), 0);
  wp.ToggleWordPrediction();
  // Words were learned and prediction was switched off, which would save a loaded database. The
  // old start and checksum text must still be there.
  EXPECT_EQ(zt::testing::ReadFile(user).substr(0, 20), "Zandrel Tessaly word");
  EXPECT_NE(zt::testing::ReadFile(user).find("crc 00000000"), std::string::npos);
}

TEST_F(Module, ALegacyDatabaseIsConvertedOnce) {
  struct Reader : LegacyDatabaseReader {
    // Counts the conversions, so that a second one by a later module would show.
    int reads = 0;
    bool Read(const std::string&, std::vector<Word>& words, std::vector<Pair>& pairs) override {
      ++reads;
      // "gone" has frequency 0 and must not come across as a known word; "old" keeps its 4.
      words = {{"old", 4}, {"gone", 0}};
      pairs = {{"old", "days", 2}, {"lonely", "", 3}};
      return true;
    }
  } reader;
  // The reader above ignores the path and makes up its own records, so this file only has to exist
  // for a conversion to be tried.
  zt::testing::WriteFile(frame.folders.userFolder + "/Foresel.mdb", "legacy");
  WordPrediction m(nulls.Fill({.documents = &docs, .frame = &frame, .check = &spelling, .status = &frame,
                               .boxes = &frame, .settings = &frame, .files = &frame}), &reader);
  m.InitWordPrediction();
  EXPECT_EQ(m.WordPredictor().WordFrequency("old"), 4);
  EXPECT_EQ(m.WordPredictor().WordFrequency("gone"), 0);
  EXPECT_EQ(m.WordPredictor().PairFrequency("old", "days"), 2);
  WordPrediction later(nulls.Fill({.documents = &docs, .frame = &frame, .check = &spelling, .status = &frame,
                                   .boxes = &frame, .settings = &frame, .files = &frame}), &reader);
  // Finds the database that the first module converted and loads that, so the count of reads stays
  // at 1 and "old" is still known.
  later.InitWordPrediction();
  EXPECT_EQ(reader.reads, 1);
  EXPECT_EQ(later.WordPredictor().WordFrequency("old"), 4);
}

}  // namespace
}  // namespace WPModule
