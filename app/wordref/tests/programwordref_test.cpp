// Zandrel Tessaly - GPL-3.0-or-later
// The word reference as the program makes it, on the offscreen display:
// the look-up's messages are the program's message box with the
// look-up's buttons and icon, and Escape pressed in the main window while
// a picture look-up lets the window events run stops the look-up.
#include "app/wordref/programwordref.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/wordref/dictionarypagereading.h"
#include "app/wordref/lexicallookup.h"
#include "app/wordref/picturedictionary.h"
#include "app/wordref/tests/nullwordrefports.h"
#include "app/wordref/tests/wordreffakes.h"
#include "app/wordref/wordreference.h"
#include "platform/core/eventloop.h"
#include "platform/core/files.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/mdiform.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace LexicalModule {
namespace {

constexpr int kYesNo = 4, kQuestion = 32, kNo = 7, kEscape = 27;

// The main window the frame stands for.
struct MainFrame : app::FrameFace {
  explicit MainFrame(zt::forms::MdiForm& form) : main(form) {}
  void SetStatusText(const std::string&) override {}
  std::string StatusText() override { return {}; }
  zt::forms::MdiForm* MdiParent() override { return &main; }
  int32_t ClientWidth() override { return 12000; }
  int32_t ClientHeight() override { return 9000; }
  zt::forms::MdiForm& main;
};

struct NoPage : PageReadingPorts {
  DictionaryPageView* ActivePage() override { return nullptr; }
};

class ProgramWordRefTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zt::forms::Runtime::Start(); }
  void SetUp() override { main.Show(); }
  // A picture dictionary over a tree of folders with no picture of the
  // words looked up, searched folder by folder.
  void DeepPictureDictionary() {
    const std::string root = zt::testing::TestRootDir() + "/deep";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/a/b/c/d");
    zt::files::ReplaceFile(root + "/a/b/c/d/apple.wmf", "picture");
    b.store.local = {{"PictureDictionaryCount", "1"},
                     {"PictureDictionaryFlags", "3"},
                     {"PictDictName1", "Deep"},
                     {"PictDictPath1", root},
                     {"PictDictOptions1", std::to_string(pictureDictionary::kOptionEnabled |
                                                         pictureDictionary::kOptionSubfolders)}};
    wordRef.Face().LoadPictureDictionaries(true, nullptr);
  }

  // A message as the box showed it, without the line ends it wrapped at.
  std::string Shown(std::size_t n) const {
    std::string text = script.Messages()[n].text;
    std::erase(text, '\r');
    return text;
  }

  zt::forms::DialogScript script;
  wordreftest::Bench b{false};
  zt::forms::MdiForm main{"frmMDI"};
  MainFrame frame{main};
  NoPage pages;
  wordreftest::NullWordRefCommandPorts documents;
  app::Dialogs dialogs;
  ProgramWordRef wordRef{{b.windows, pages, documents, dialogs, frame, b.speech, b.speech, b.frame,
                          b.speech, b.frame, b.frame, b.frame, b.frame, b.frame, b.store}};
};

TEST_F(ProgramWordRefTest, ALookUpsMessageIsTheProgramsBoxWithItsButtonsAndIcon) {
  script.AnswerMessage(kNo);
  EXPECT_EQ(
      wordRef.Face().Lookup().Frame().MessageBox("Set one up?", "", kYesNo | kQuestion, nullptr),
      kNo);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "Set one up?");
  EXPECT_EQ(script.Messages()[0].style, kYesNo | kQuestion);
}

TEST_F(ProgramWordRefTest, EscapeInTheMainWindowStopsAPictureLookUp) {
  DeepPictureDictionary();
  wordRef.Face().Lookup().Pictures().LookUpWordPicture("nowhere", false);
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(Shown(0), "No picture for \"nowhere.\"");
  // Escape, pressed while the search lets the window events run.
  zt::EventLoop::Ui().Post([this] { zt::forms::user::Keystroke(main, kEscape); });
  wordRef.Face().Lookup().Pictures().LookUpWordPicture("nowhere", false);
  ASSERT_EQ(script.Messages().size(), 2u);
  EXPECT_EQ(Shown(1), "No picture for \"nowhere\" (search interrupted).");
  // Escape outside a look-up stops nothing.
  zt::forms::user::Keystroke(main, kEscape);
  EXPECT_FALSE(wordRef.Face().InterruptPictureLookup());
}

}  // namespace
}  // namespace LexicalModule
