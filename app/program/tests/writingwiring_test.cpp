// Zandrel Tessaly - GPL-3.0-or-later
// Spelling and word prediction as the program wires them, over real
// document windows on the offscreen display: a text document's
// misspellings marked once its text box has the focus, the interactive
// check changing every occurrence through its dialog, and typing with word
// prediction on, where a number inserts a prediction.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/tests/nullspeech.h"
#include "app/core/tests/nullcore.h"
#include "app/core/apppaths.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/predictionwindows.h"
#include "app/docwindow/spellingwindows.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frame/frameside.h"
#include "app/frameface/frameface.h"
#include "app/ocrglue/correctionlist.h"
#include "app/ocrglue/windowwords.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/prediction/frmwordprediction.h"
#include "app/prediction/predictionface.h"
#include "app/prediction/predictionwindows.h"
#include "app/prediction/tests/nullports.h"
#include "app/prediction/wpmodule.h"
#include "app/docwindow/underlyingwindows.h"
#include "app/underlying/editocr.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/spelling/autospell.h"
#include "app/spelling/frmcorrectspell.h"
#include "app/spelling/programspelling.h"
#include "app/spelling/spellcheck.h"
#include "app/spelling/spellingdialogs.h"
#include "app/spelling/tests/nullports.h"
#include "app/textedit/textboxmodule.h"
#include "outside/prediction/foresel.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace program {
namespace {

// Stands in for the frame in the rig. It keeps each status text in order, and StatusText gives the
// newest, or an empty string before the first. MdiParent is null, so nothing in these tests may
// count on a main window.
class StatusBar final : public app::FrameFace {
 public:
  void SetStatusText(const std::string& text) override { texts.push_back(text); }
  std::string StatusText() override { return texts.empty() ? std::string() : texts.back(); }
  zt::forms::MdiForm* MdiParent() override { return nullptr; }
  int32_t ClientWidth() override { return 12000; }
  int32_t ClientHeight() override { return 9000; }
  std::vector<std::string> texts;
};

// The parts in the program's order: spelling and prediction before the
// windows' neighbours that carry their ports; no language tags, no
// vocabulary lists.
struct Rig {
  // The windows need ports from spelling and prediction, and those two in turn work on the
  // windows. The ring is closed here: neighbours gets the addresses of parts already built,
  // because members are built in the order of their declaration and not in that of this list.
  // Moving neighbours above reading or spelling would call WindowReadingPorts or AutoSpell on an
  // object that does not exist yet.
  explicit Rig(app::Documents& table)
      : docs(table),
        neighbours(docs,
                   docwindow::DocWindowPortSet{.reading = &reading.WindowReadingPorts(),
                                               .spelling = &spelling.AutoSpell(),
                                               .prediction = &module,
                                               .noteBoxes = &predictionDocuments},
                   noPageView.windows),
        windows(neighbours, nullptr) {}
  // Borrowed, not owned: the fixture's document table must outlive the rig.
  app::Documents& docs;
  app::StoredDocAnswers answers{docs};
  app::testing::NullUserPorts noServer;
  PrefFileModule::PrefFiles prefs;
  app::testing::SpeechRecorder speech;
  pageview::testing::NoPageView noPageView;
  Reading::testing::NullReadingParts noReading;
  Reading::ProgramReading reading{docs,      noReading,        noReading, noReading,
                                  noReading, noReading.voices, noReading.modes, noReading, nullptr, nullptr};
  // Spelling and prediction both write their status here, so a test reads the last message of
  // either through StatusText.
  StatusBar frame;
  // The frame's side, with no frame: the screen, help, the window events.
  mainframe::FrameSide side;
  Spelling::testing::NullSpellingLanguageTags noTags;
  WPModule::testing::NullPredictionVocabulary noLists;
  docwindow::TagWindows tags{docs};
  // From here on members are handed neighbours, and some textWindows, module or
  // windowsOfPrediction, all of which are declared further down. At this point such a reference
  // may only be stored; a constructor that called through it would use an object not yet built.
  ocrglue::WindowWords words{neighbours, docs, tags};
  docwindow::UnderlyingEditWindows underlyingWindows{neighbours, tags, noReading.voices};
  EditOCR::Editor underlying{underlyingWindows, speech};
  ocrglue::CorrectionList corrections;
  docwindow::SpellingWindows spellingWindows{neighbours, tags,   words,
                                             underlying, noTags, textWindows};
  // The addresses of module, windowsOfPrediction and textWindows are taken before those members
  // are built, which is allowed as long as nobody follows them until the rig is complete. The
  // result of reading.SpellingReading() is needed at once, so reading has to stay above.
  Spelling::ProgramSpelling spelling{{.frame = &side,
                                      .boxes = &docs.Dialogs(),
                                      .locks = &noReading.modes,
                                      .documents = &spellingWindows,
                                      .reading = &reading.SpellingReading(),
                                      .tags = &noTags,
                                      .words = &spellingWindows,
                                      .speech = &noReading.voices,
                                      .search = &spellingWindows,
                                      .predictionWords = &module,
                                      .corrections = &corrections,
                                      .voice = &noReading.voices,
                                      .status = &frame,
                                      .pointer = &textWindows,
                                      .prediction = &windowsOfPrediction,
                                      .serverLog = &noServer},
                                     prefs};
  docwindow::PredictionDocWindows predictionDocuments{neighbours, tags, words};
  // Must follow spelling, because spelling.Check() is called while this set is filled. Module and
  // windowsOfPrediction below are both given this one set, so they share the same documents,
  // settings and status bar.
  const WPModule::PredictionPorts predictionPorts{.documents = &predictionDocuments,
                                                  .frame = &side,
                                                  .speech = &noReading.voices,
                                                  .vocabulary = &noLists,
                                                  .bar = &noReading.modes,
                                                  .check = &spelling.Check(),
                                                  .status = &frame,
                                                  .pointer = &textWindows,
                                                  .serverLog = &noServer,
                                                  .boxes = &docs.Dialogs(),
                                                  .settings = &prefs,
                                                  .files = &answers};
  WPModule::WordPrediction module{predictionPorts};
  WPModule::PredictionWindows windowsOfPrediction{module, predictionPorts};
  docwindow::TestDocWindowPorts neighbours;
  // Declared after neighbours, so it is destroyed before the ports it was given.
  docwindow::DocumentWindows windows;
  docwindow::NullTextPorts noMainWindow;
  TextBoxModule::TextWindows textWindows{windows, noMainWindow};
};

// Google Test makes a new fixture for each test, so each one starts with its own folders, document
// table and rig, and no text or setting is carried over by the members.
class WritingWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    // The reporter holds this fixture's address, which is why TearDown takes it away again before
    // the fixture goes.
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
    app::InitDefaultPaths();
    // The folders are set after InitDefaultPaths so that the test's own values are the ones that
    // stand. Settings and user data share one folder, so the three directories made below cover
    // all four paths.
    const std::string base = roots.Base();
    app::Paths.UserDataFolder = base + "/user";
    app::Paths.SettingsFolder = base + "/user";
    app::Paths.CommonFilesFolder = base + "/common";
    app::Paths.TempFolder = base + "/temp";
    for (const std::string& f : {app::Paths.UserDataFolder, app::Paths.CommonFilesFolder, app::Paths.TempFolder})
      std::filesystem::create_directories(f);
    // Written before the rig is made and LoadAutoSpellSetting runs at the end of SetUp; the tests
    // of misspelling marks rely on automatic checking being on.
    zt::testing::WriteFile(app::Paths.SettingsFolder + "/ZTessalySettings.zqs",
                           "[SpellCheck]\nAutoSpellCheck=True\n");
    // A database of three words with falling weights makes the order of predictions known: "th"
    // gives "the" (90), then "then" (40), while "ther" fits only "there". A word added here can
    // change which digit picks which word in the tests below.
    FORESELLibCtl::Predictor factory;
    factory.AddWord("the", 90);
    factory.AddWord("then", 40);
    factory.AddWord("there", 30);
    ASSERT_EQ(factory.SaveDatabase(app::Paths.CommonFilesFolder + "/PredictionEnglish.zwp"), 1);
    // The table comes before the rig, which keeps a reference to it.
    docs = std::make_unique<app::ScopedDocuments>(docPorts, app::Paths.UserDataFolder, app::Paths.TempFolder);
    rig = std::make_unique<Rig>(**docs);
    // The start-up reset and the settings load, as the frame's load runs them.
    rig->spelling.InitEnglishDialect();
    rig->spelling.AutoSpell().LoadAutoSpellSetting();
  }
  void TearDown() override {
    // The order matters: the prediction window is unloaded while the rig's parts still exist, the
    // rig goes before the table it refers to, and events still waiting run before the reporter is
    // removed.
    rig->windowsOfPrediction.UnloadWordPrediction();
    rig.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();
    zt::SetReporter(nullptr);
  }
  // Opens a document holding the text and gives its box the focus, then lets waiting events run,
  // so that the marking which the focus sets off is done on return. The text goes into RTF as it
  // is: a backslash or brace in it would be read as markup. The reference is good only until the
  // document is closed.
  frmChildDoc& Open(const std::string& name, const std::string& text) {
    const std::string path = app::Paths.UserDataFolder + "/" + name;
    zt::testing::WriteFile(path, "{\\rtf1\\ansi " + text + "}");
    EXPECT_GT(rig->windows.OpenDocument(path), 0);
    frmChildDoc* w = docwindow::Window(**docs, (*docs)->ActiveDocTag());
    EXPECT_NE(w, nullptr);
    w->Activate();
    w->Text().TextBox1().SetFocus();
    zt::forms::Runtime::DoEvents();
    return *w;
  }
  // Tells whether a range carries the misspelling mark by selecting it and reading the mark of the
  // selection. Start counts characters from zero. The caret is not put back, so a test that goes
  // on typing must set it again.
  static bool Marked(ATX45Lib::ATX45& box, int32_t start, int32_t length) {
    box.SetSelect(false);
    box.SetSelStart(start);
    box.SetSelLength(length);
    const bool marked = box.FontUserMark1() == ATX45Lib::kTrue;
    box.SetSelect(false);
    return marked;
  }
  // Sends text as key presses, not characters. A small letter's key code is its character code
  // less 32, as 'a' (97) gives 65, so only small letters and blanks may be passed: a digit or
  // capital would become some other key. Events run after each key so that checking and prediction
  // see every step.
  void Keys(ATX45Lib::ATX45& box, const std::string& letters) {
    for (char c : letters) {
      box.SendKey(c == ' ' ? 32 : c - 32, 0);
      zt::forms::Runtime::DoEvents();
    }
  }

  zt::testing::ScopedRoots roots;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
  // Declared before docs, which is built on it, and docs before rig: should the members be
  // destroyed without TearDown's resets, they still go in the right order.
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs;
  std::unique_ptr<Rig> rig;
};

TEST_F(WritingWiring, AnOpenedTextIsMarkedOnceItsBoxHasTheFocus) {
  frmChildDoc& w = Open("essay.rtf", "I saw teh cat and a dgo.");
  ASSERT_TRUE(w.Text().autoSpellEnabled);
  // Open has already run the events, so the check that was queued for the new text must be
  // finished by now.
  EXPECT_FALSE(w.Text().autoSpellSpellCheckQueued);
  ATX45Lib::ATX45& box = w.Text().TextBox1();
  EXPECT_TRUE(Marked(box, 6, 3));    // teh
  EXPECT_FALSE(Marked(box, 10, 3));  // cat
  EXPECT_TRUE(Marked(box, 20, 3));   // dgo
  // Typing a correct word and a blank leaves it unmarked, a wrong one is marked.
  box.SetSelStart(box.TextLength());
  // The last blank is needed as well: it ends "dog", so that both words have had their check.
  Keys(box, " wrod dog ");
  const int32_t end = box.TextLength();
  // Counted back from the end, the ten typed characters " wrod dog " start at end - 10, which puts
  // "wrod" at end - 9 and "dog" at end - 4.
  EXPECT_TRUE(Marked(box, end - 9, 4));
  EXPECT_FALSE(Marked(box, end - 4, 3));
}

// A word being typed is checked at its separator, not at each letter; a
// letter that mends a marked word takes the mark away at that key.
TEST_F(WritingWiring, AWordBeingTypedIsMarkedAtItsSeparator) {
  frmChildDoc& w = Open("story.rtf", "Once");
  ATX45Lib::ATX45& box = w.Text().TextBox1();
  box.SetSelStart(box.TextLength());
  Keys(box, " ");
  const std::string word = "frend";
  // Looks at the growing word after each letter, from "f" to "frend". It starts at 5, behind
  // "Once" and the blank.
  for (std::size_t i = 0; i < word.size(); ++i) {
    Keys(box, word.substr(i, 1));
    // Marked moves the selection, so the caret is kept and put back; otherwise the next letter
    // would land in the wrong place.
    const int32_t caret = box.SelStart();
    EXPECT_FALSE(Marked(box, 5, static_cast<int32_t>(i + 1))) << word.substr(0, i + 1);
    box.SetSelLength(0);
    box.SetSelStart(caret);
  }
  Keys(box, " ");
  EXPECT_TRUE(Marked(box, 5, 5));
  box.SetSelStart(7);  // after "fr"
  // No separator follows this letter, so the mark can only go by the check made at the key itself.
  Keys(box, "i");
  EXPECT_NE(box.Text().find("Once friend "), std::string::npos) << box.Text();
  EXPECT_FALSE(Marked(box, 5, 6));
}

TEST_F(WritingWiring, TheSpellCheckChangesEveryOccurrenceThroughItsDialog) {
  frmChildDoc& w = Open("letter.rtf", "I saw tehh cat and tehh dog.");
  // The first "tehh" covers 6 to 9; three of its letters are enough to show the mark.
  ASSERT_TRUE(Marked(w.Text().TextBox1(), 6, 3));
  w.Text().TextBox1().SetSelStart(0);
  zt::forms::DialogScript script;
  std::string shown;
  // The handler is set before the check starts, because the dialog opens and closes inside
  // CheckDocument. The cast to a reference throws if another form comes up, so a wrong dialog
  // cannot pass unnoticed.
  script.OnModal([&](zt::forms::Form& form) {
    auto& dialog = dynamic_cast<frmCorrectSpell&>(form);
    shown = dialog.TextOrig.Text();
    dialog.TextReplace.SetText("the");
    zt::forms::user::Press(dialog.ChangeAllButton);
  });
  rig->spelling.Face().CheckDocument(w.DocTag());
  EXPECT_EQ(shown, "tehh");
  // One form in the list means the dialog came up once: Change All dealt with the second "tehh"
  // without asking again.
  EXPECT_EQ(script.ModalForms(), (std::vector<std::string>{"frmCorrectSpell"}));
  EXPECT_NE(w.Text().TextBox1().Text().find("I saw the cat and the dog."), std::string::npos);
  // The new, shorter words lose the misspelling marks of the old ones.
  EXPECT_FALSE(Marked(w.Text().TextBox1(), 6, 3));
  // The second word stood at 19 and now starts at 18, since the first one lost a letter.
  EXPECT_FALSE(Marked(w.Text().TextBox1(), 18, 3));
  EXPECT_TRUE(w.IsDirty());
  // The seven words are those of the whole sentence; both places where "tehh" stood count as
  // changed.
  EXPECT_EQ(rig->frame.StatusText(), "7 words were checked and 2 were changed.");
}

TEST_F(WritingWiring, TypingShowsPredictionsAndANumberInsertsOne) {
  frmChildDoc& w = Open("notes.rtf", "Once");
  ATX45Lib::ATX45& box = w.Text().TextBox1();
  box.SetSelStart(box.TextLength());
  WPModule::FramePrediction& face = rig->windowsOfPrediction;
  face.ToggleWordPrediction();
  ASSERT_TRUE(face.WordPredictionOn());
  ASSERT_NE(rig->windowsOfPrediction.Window(), nullptr);
  // Prediction has just opened its own window, so the document is made active and its box focused
  // again before typing goes on.
  w.Activate();
  box.SetFocus();
  Keys(box, " th");
  WPModule::frmWordPrediction& window = *rig->windowsOfPrediction.Window();
  EXPECT_EQ(window.BoxWord(0), "the");
  EXPECT_EQ(window.BoxWord(1), "then");
  // The digits count from one and the boxes from zero, so Ctrl+2 takes BoxWord(1). "then" and a
  // blank replace the typed "th" and are not added after it.
  box.SendKey('2', 2);  // Ctrl+2
  zt::forms::Runtime::DoEvents();
  EXPECT_NE(box.Text().find("Once then "), std::string::npos);
  // Closing the document (its changes not saved) switches prediction off.
  zt::forms::DialogScript script;
  // The answer is set beforehand, as the question about saving comes up inside CloseDocument.
  // After the close w must not be used; face belongs to the rig and can still be asked.
  script.AnswerMessage(7);
  ASSERT_TRUE(rig->windows.CloseDocument(w.DocTag()));
  EXPECT_FALSE(face.WordPredictionOn());
}

// The word prediction writes is checked again as a typed one: the
// misspelling mark of the letters typed does not stay on it.
TEST_F(WritingWiring, AChosenPredictionLosesTheMarkOfTheLettersItReplaces) {
  frmChildDoc& w = Open("notes.rtf", "Once");
  ATX45Lib::ATX45& box = w.Text().TextBox1();
  box.SetSelStart(box.TextLength());
  rig->windowsOfPrediction.ToggleWordPrediction();
  w.Activate();
  box.SetFocus();
  // The blank marks the word; taking it back leaves the word marked.
  Keys(box, " ther ");
  // Backspace removes the blank that ended the word. The text is then "Once ther", nine characters
  // long, with the marked word at 5 to 8.
  box.SendKey(8, 0);
  zt::forms::Runtime::DoEvents();
  ASSERT_TRUE(Marked(box, 5, 4)) << "ther";
  // Marked has moved the selection, so the caret goes back to 9, right behind "ther", for the
  // prediction to replace those letters.
  box.SetSelStart(9);
  rig->module.WPCaretMoved();  // as the box's caret notice
  box.SendKey('1', 2);  // Ctrl+1: "there"
  zt::forms::Runtime::DoEvents();
  ASSERT_NE(box.Text().find("Once there "), std::string::npos) << box.Text();
  // Covers all five letters of "there", so a mark left on the old four would be inside the range
  // looked at.
  EXPECT_FALSE(Marked(box, 5, 5));
}

}  // namespace
}  // namespace program
