// Zandrel Tessaly - GPL-3.0-or-later
// The word reference in the program's document windows: a look-up from a
// text document opens a read-only dictionary window whose page stands in
// its text box's place; reading aloud reads that page and hears only its
// own events; the syllables dialog's speech is routed to it; the settings
// load's follow-ups reach their owners.

#include "app/wordref/programwordref.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/core/tests/nullspeech.h"
#include "app/core/tests/nullcore.h"
#include "app/core/apppaths.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/wordrefwindows.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frame/speechroute.h"
#include "app/frame/tests/dispatchfakes.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/frame/frameside.h"
#include "app/pageview/windowmagnifiersource.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/wordref/tests/nullwordrefports.h"
#include "app/wordref/corestore.h"
#include "app/wordref/dictionarypagereading.h"
#include "app/wordref/lexicallookup.h"
#include "app/wordref/picturedictionary.h"
#include "app/wordref/wordreference.h"
#include "outside/lexical/definitionview.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace program {
namespace {

struct NoFrame : app::FrameFace {
  void SetStatusText(const std::string&) override {}
  std::string StatusText() override { return {}; }
  zt::forms::MdiForm* MdiParent() override { return nullptr; }
  int32_t ClientWidth() override { return 12000; }
  int32_t ClientHeight() override { return 9000; }
};

bool HaveWordData() { return zt::files::IsRegularFile("/usr/share/wordnet/index.noun"); }

class WordRefWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    const std::string user = roots.Base() + "/user", temp = roots.Base() + "/temp";
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(temp);
    std::filesystem::create_directories(roots.Base() + "/shared/WordNet");
    app::Paths.CommonFilesFolder = roots.Base() + "/shared/";
    app::Paths.TempFolder = temp;
    // The settings the tests write go into the test's own folder, never
    // the file system's root.
    app::Paths.SettingsFolder = roots.Base() + "/settings";
    app::Paths.MasterSettingsFolder = roots.Base() + "/master";
    std::filesystem::create_directories(app::Paths.SettingsFolder);
    app::State.AvailableDictionaries = {};
    app::State.AvailableDictionaries.names = {"WordNet English Dictionary"};
    app::State.AvailableDictionaries.folders = {roots.Base() + "/shared/WordNet"};
    app::State.AvailableDictionaries.numbers = {0};
    app::Settings.EnglishDictionary = 0;
    document = user + "/doc.txt";
    zt::testing::WriteFile(document, "The ponies ran across the meadow.");
    // The reports of a run without a command bar or a user are not this test's.
    zt::SetReporter([](bool, std::string_view) {});
    windows = std::make_unique<docwindow::DocumentWindows>(neighbours, nullptr);
    dictionaryWindows = std::make_unique<docwindow::WordRefWindows>(*windows, neighbours, store);
    wordRef = std::make_unique<LexicalModule::ProgramWordRef>(LexicalModule::ProgramWordRefPorts{
        *dictionaryWindows, *dictionaryWindows, *windows, (*docs)->Dialogs(), frame, reading,
        noVoices.voices, voiceCommands, lookupSpeech, magnifier, modes, modes, modes, spelling,
        store});
  }
  void TearDown() override {
    wordRef.reset();
    dictionaryWindows.reset();
    windows.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();  // the windows go on a later turn
    app::State.AvailableDictionaries = {};
    zt::SetReporter(nullptr);
  }
  // The document with the caret inside its second word, as the active window.
  frmChildDoc& OpenDocument() {
    EXPECT_GT(windows->OpenDocument(document), 0);
    frmChildDoc* w = docwindow::Window(**docs, (*docs)->ActiveDocTag());
    w->Text().TextBox1().SetSelStart(6);
    return *w;
  }
  zt::lexical::DefinitionView* PageOf(int16_t tag) {
    frmChildDoc* w = docwindow::Window(**docs, tag);
    return w ? dynamic_cast<zt::lexical::DefinitionView*>(w->DictionaryPage()) : nullptr;
  }

  zt::testing::ScopedRoots roots;
  zt::forms::DialogScript script;
  app::testing::NullUserPorts noServer;
  app::testing::SpeechRecorder speech;
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs = std::make_unique<app::ScopedDocuments>(
      docPorts, roots.Base() + "/user", roots.Base() + "/temp");
  // The command states, over a program with nothing else in it.
  modes_test::NullStateFacts modeFacts;
  modes_test::NullStateActions modeActions;
  modes_test::NullModeProgramPorts modeHost;
  app::Modes modes{{modeFacts, modeActions, modeHost}};
  docwindow::TestDocWindowPorts neighbours{**docs, {}, modes};
  std::unique_ptr<docwindow::DocumentWindows> windows;
  mainframe::testing::Log log;
  mainframe::testing::FakeReading reading{log};
  wordreftest::NullLookupVoiceCommands voiceCommands;
  wordreftest::NullLookupSpeech lookupSpeech;
  Reading::testing::NullReadingVoices noVoices;
  mainframe::testing::FakeSpelling spelling{log};
  pageview::testing::NoPageView noPageView;
  mainframe::FrameSide noFrame;  // no frame attached
  pageview::WindowMagnifierSource magnifierSource{noPageView.site, noFrame};
  pageview::MagnifierWindow magnifier{magnifierSource};
  NoFrame frame;
  LexicalModule::CoreStore store{noServer, (*docs)->Prefs()};
  std::unique_ptr<docwindow::WordRefWindows> dictionaryWindows;
  std::unique_ptr<LexicalModule::ProgramWordRef> wordRef;
  std::string document;
};

TEST_F(WordRefWiringTest, ADefinitionOpensAReadOnlyDictionaryWindowShowingItsPage) {
  if (!HaveWordData()) GTEST_SKIP() << "WordNet's data is not installed";
  frmChildDoc& source = OpenDocument();
  const int16_t sourceTag = source.DocTag();
  wordRef->Face().LexicalCommand("Definition");
  EXPECT_TRUE(script.Messages().empty()) << script.Messages().front().text;
  // The word at the caret was selected and looked up.
  EXPECT_EQ(source.Text().TextBox1().SelText(), "ponies");
  const int16_t tag = (*docs)->ActiveDocTag();
  ASSERT_NE(tag, sourceTag);
  frmChildDoc* w = docwindow::Window(**docs, tag);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Model()->IsDictionaryWindow);
  EXPECT_TRUE(w->Model()->FileReadOnly());
  EXPECT_EQ(w->GetMyCaptionName(), "Definition of 'ponies' from WordNet English Dictionary");
  zt::lexical::DefinitionView* page = PageOf(tag);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Text().rfind("ponies\n", 0), 0u) << page->Text();
  EXPECT_NE(page->Text().find("horse"), std::string::npos);
  EXPECT_TRUE(page->Visible());
  EXPECT_FALSE(w->Text().TextBox1().Visible());

  // A word of the page is looked up in its turn: the word at its caret.
  // Positions count characters: the pronunciation before it has letters
  // of more than one byte.
  page->Select(static_cast<int32_t>(zt::text::Decode(page->Text()).find(U"horse")) + 2, 0);
  wordRef->Face().LexicalCommand("Definition");
  EXPECT_EQ(page->SelText(), "horse");
  EXPECT_EQ(docwindow::Window(**docs, (*docs)->ActiveDocTag())->GetMyCaptionName(),
            "Definition of 'horse' from WordNet English Dictionary");
  EXPECT_TRUE(windows->CloseAllDocuments(true));
  EXPECT_EQ((*docs)->CountOpenDocs(), 1);
}

TEST_F(WordRefWiringTest, ReadingAPageHearsItsOwnMarksAndStopsWhenTheWindowGoes) {
  if (!HaveWordData()) GTEST_SKIP() << "WordNet's data is not installed";
  OpenDocument();
  wordRef->Face().LexicalCommand("Definition");
  const int16_t tag = (*docs)->ActiveDocTag();
  zt::lexical::DefinitionView* page = PageOf(tag);
  ASSERT_NE(page, nullptr);
  // Read as the frame runs it, reading's own but in a dictionary window;
  // the speech control's events as the frame routes them.
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  commands.Add(app::CommandId::mnuReadStartReading,
               [this](const app::CommandCall&) { reading.PauseOrResumeReadingCommand(); });
  wordRef->AddCommands(commands);
  const auto read = [&] { (*commands.Find(app::CommandId::mnuReadStartReading))(app::CommandCall{}); };
  mainframe::SpeechRoutePorts receivers{reading, *windows};
  receivers.dictionaryPage = &wordRef->PageReading();
  LexicalModule::DictionaryPageReading& face = wordRef->PageReading();
  log.clear();
  read();
  EXPECT_TRUE(face.ReadsPage());
  mainframe::RouteBookMark(receivers, app::Speaker::DictionaryPage, 1);  // the first word of the page
  EXPECT_EQ(page->MarkStart(), 0);
  EXPECT_EQ(page->MarkLength(), 6);
  EXPECT_EQ(log, (mainframe::testing::Log{"Reading.StopReadingIfActive"}));

  // The window goes while its page is read: its events end the reading.
  ASSERT_TRUE(windows->CloseDocument(tag));
  zt::forms::Runtime::DoEvents();
  mainframe::RouteBookMark(receivers, app::Speaker::DictionaryPage, 8);
  EXPECT_FALSE(face.ReadsPage());
  mainframe::RouteBookMark(receivers, app::Speaker::Reading, 9);
  EXPECT_EQ(log.back(), "Reading.BookmarkEvent 9");
  // Read on a document is reading's own.
  read();
  EXPECT_EQ(log.back(), "Reading.PauseOrResumeReadingCommand");
}

TEST_F(WordRefWiringTest, TheSyllablesDialogsSpeechIsRoutedToItAndReadingsToReading) {
  mainframe::SpeechRoutePorts receivers{reading, *windows};
  receivers.syllables = &wordRef->Face();
  wordRef->Face().Lookup().SetSyllablesSpeaking(true);
  mainframe::RouteBookMark(receivers, app::Speaker::Syllables, 2);  // no dialog open: nobody
  EXPECT_TRUE(log.empty());
  mainframe::RouteBookMark(receivers, app::Speaker::Reading,
                           2);  // reading's, while syllables speak
  EXPECT_EQ(log, (mainframe::testing::Log{"Reading.BookmarkEvent 2"}));
}

TEST_F(WordRefWiringTest, APictureWindowIsNamedAfterTheWordFormItShows) {
  const std::string pictures = roots.Base() + "/pictures";
  std::filesystem::create_directories(pictures);
  zt::testing::WriteFile(pictures + "/pony.bmp", "BM");
  const char* group = pictureDictionary::kGroup;
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"PictureDictionaryCount", "1"},
                                   {"PictDictName1", "Animals"},
                                   {"PictDictPath1", pictures},
                                   {"PictDictOptions1", "1"}})
    PrefFileModule::SaveToLocalPrefFile(group, key, value);
  wordRef->Face().LoadPictureDictionaries(true, nullptr);
  const int16_t sourceTag = OpenDocument().DocTag();
  wordRef->Face().LexicalCommand("Picture");
  const int16_t tag = (*docs)->ActiveDocTag();
  ASSERT_NE(tag, sourceTag);
  frmChildDoc* w = docwindow::Window(**docs, tag);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Model()->IsDictionaryWindow);
  EXPECT_EQ(w->GetMyCaptionName(), "pony");
}

TEST_F(WordRefWiringTest, TheSettingsLoadsFollowUpsReachTheLookUp) {
  wordRef->Face().LoadPictureDictionaries(true, nullptr);
  EXPECT_TRUE(wordRef->Face().Lookup().Pictures().MenuBuilt());
  wordRef->Face().Lookup().State().current.number = 0;
  wordRef->Face().SetCurrentDictionary(-1);
  EXPECT_EQ(wordRef->Face().Lookup().State().current.number, -1);
}

}  // namespace
}  // namespace program
