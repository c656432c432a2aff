// Zandrel Tessaly - GPL-3.0-or-later
// How To: the how-to page in its own web page window, reused while open.
#include "app/frame/helpcommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/usersettings.h"
#include "app/frame/tests/framefixture.h"
#include "platform/testing/testroots.h"

namespace mainframe {
namespace {

class HelpCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    ShowFrame();
    saved_ = app::HelpPaths.HelpFolder;
    app::HelpPaths.HelpFolder = zt::testing::MakeTempDir("help");
  }
  void TearDown() override {
    app::HelpPaths.HelpFolder = saved_;
    FrameFixture::TearDown();
  }
  std::vector<std::string> Run() {
    ran.clear();
    frame->Dispatcher().HandleMenuItem("mnuHelpTutorial", "", 0, false);
    std::vector<std::string> asked;
    for (const std::string& line : ran)
      if (line.rfind("NewWebPageWindow", 0) == 0 || line.rfind("DisplayFileInIEControl", 0) == 0 ||
          line.rfind("focus ", 0) == 0)
        asked.push_back(line);
    return asked;
  }
  std::string saved_;
};

TEST_F(HelpCommandTest, HowToOpensOneWindowAndReusesItWhileOpen) {
  const std::string help = app::HelpPaths.HelpFolder;
  // An empty help folder: nothing to show.
  EXPECT_TRUE(Run().empty());
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text, "Could not access HowTo.");

  zt::testing::WriteFile(help + "/141_maintopics.htm", "<html></html>");
  docs.newWebPage = 4;
  EXPECT_EQ(Run(), (std::vector<std::string>{"NewWebPageWindow How To Videos: Table of Contents",
                                             "DisplayFileInIEControl 4 " + help + "/HowTo/HowTo.html"}));
  // Open: brought to the front, not made again.
  EXPECT_EQ(Run(), std::vector<std::string>{"focus 4"});
  // Closed: a new one.
  docs.webPages.clear();
  docs.newWebPage = 5;
  EXPECT_EQ(Run().at(0), "NewWebPageWindow How To Videos: Table of Contents");
}

TEST_F(HelpCommandTest, TheHiddenDiagnosticShowsTheFreeSlotCount) {
  frame->Dispatcher().HandleMenuItem("mnuCreateHyperlink", "", 0, false);
  ASSERT_EQ(notices.texts.size(), 1u);
  const std::string& text = notices.texts[0];
  EXPECT_EQ(text.rfind("Free TLS slots: ", 0), 0u) << text;
  EXPECT_GT(std::stoi(text.substr(16)), 0);
}

}  // namespace
}  // namespace mainframe
