// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/helpcommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/usersettings.h"
#include "app/frame/tests/framefixture.h"
#include "app/frameface/framestate.h"
#include "platform/testing/testroots.h"

namespace mainframe {
namespace {

class HelpCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    savedHelp_ = app::HelpPaths.HelpFolder;
    help = zt::testing::MakeTempDir("help");
    std::filesystem::create_directories(help + "/HowTo");
    std::ofstream(help + "/HowTo/HowTo.html") << "<html><body>How To</body></html>";
    ShowFrame();  // its load sets the program's own help folder
    app::HelpPaths.HelpFolder = help;
  }
  void TearDown() override {
    app::HelpPaths.HelpFolder = savedHelp_;
    FrameFixture::TearDown();
  }
  void Run(const char* id) {
    fakes.log.clear();
    frame->Dispatcher().HandleMenuItem(id, "", 0, false);
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& m : script.Messages()) texts.push_back(m.text);
    return texts;
  }
  std::string help;

 private:
  std::string savedHelp_;
};

TEST_F(HelpCommandTest, HowToOpensOneProtectedWindowAndBringsItBack) {
  fakes.wordRef.nextWindow = 4;
  docs.activeDoc = 4;
  Run("mnuHelpTutorial");
  EXPECT_EQ(fakes.log, (std::vector<std::string>{
                           "stop reading",
                           "pictureDictionary.NewPictureResultWindow How To Videos: Table of Contents",
                           "ProtectDocument 4",
                           "frmChildDoc.DisplayFileInIEControl 4 " + help + "/HowTo/HowTo.html"}));
  EXPECT_EQ(TutorialDocTag, 4);
  EXPECT_TRUE(Shown().empty());
  // While it is open the command brings it forward.
  Run("mnuHelpTutorial");
  EXPECT_EQ(fakes.log, (std::vector<std::string>{"stop reading", "focus 4"}));
}

TEST_F(HelpCommandTest, HowToSaysSoWhenItCannotBeShown) {
  struct Case {
    const char* what;
    bool folder;
    int16_t window;
    bool displays;
  } cases[] = {
      {"no help folder", false, 4, true},
      {"no window", true, 0, true},
      {"the file does not show", true, 4, false},
  };
  for (const Case& c : cases) {
    TutorialDocTag = 0;
    app::HelpPaths.HelpFolder = c.folder ? help : help + "/missing";
    fakes.wordRef.nextWindow = c.window;
    fakes.wordRef.displays = c.displays;
    docs.activeDoc = c.window;
    script.AnswerMessage(1);
    Run("mnuHelpTutorial");
    ASSERT_FALSE(Shown().empty()) << c.what;
    EXPECT_EQ(Shown().back(), "Could not access HowTo.") << c.what;
    if (!c.folder) {
      EXPECT_EQ(fakes.log, std::vector<std::string>{"stop reading"}) << c.what;
    }
  }
}

TEST_F(HelpCommandTest, TheHiddenDiagnosticShowsTheFreeSlotCount) {
  Run("mnuCreateHyperlink");
  ASSERT_EQ(notices.texts.size(), 1u);
  const std::string& text = notices.texts[0];
  EXPECT_EQ(text.rfind("Free TLS slots: ", 0), 0u) << text;
  EXPECT_GT(std::stoi(text.substr(16)), 0);
}

}  // namespace
}  // namespace mainframe
