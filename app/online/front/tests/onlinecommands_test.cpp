// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/front/onlinecommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frameface/tests/commandtest.h"
#include "app/online/front/tests/nullonlinecommands.h"

namespace Online {
namespace {

using Cmd = app::CommandId;

// The books and the reference, whose windows open in one log.
class RecordingOnline final : public testing::NullFrameOnline, public testing::NullFrameReference {
 public:
  explicit RecordingOnline(std::vector<std::string>& log) : log_(log) {}
  void OnlineSearch() override { log_.push_back("frmOnlSearch"); }
  void MagazineSearch() override { log_.push_back("frmOnlMagSearch"); }
  void News() override { log_.push_back("Online.News"); }
  void Updates() override { log_.push_back("Online.Updates"); }
  void ReferenceLookup() override { log_.push_back("frmLexiqua"); }
  void ReferenceHistory() override { log_.push_back("frmLexiquaHistory"); }

 private:
  std::vector<std::string>& log_;
};

// The frame and the open documents, as the commands ask them.
class RecordingPorts final : public testing::NullOnlineCommandFrame,
                             public testing::NullOnlineCommandDocuments {
 public:
  explicit RecordingPorts(std::vector<std::string>& log) : log_(log) {}
  int16_t ActiveDocTag() override { return doc; }
  void PrepareForCommand() override { log_.push_back("prepare"); }
  int16_t doc = 2;

 private:
  std::vector<std::string>& log_;
};

class OnlineCommandsTest : public app::testing::CommandTest {
 protected:
  OnlineCommandsTest() { AddOnlineCommands(commands, online, online, ports, ports); }

  RecordingOnline online{log};
  RecordingPorts ports{log};
};

TEST_F(OnlineCommandsTest, EachCommandOpensItsWindow) {
  const struct Case {
    Cmd id;
    std::vector<std::string> ran;
    std::vector<std::string> said;
  } cases[] = {
      // Every window comes after the page is prepared (a highlighter pen
      // put down); the reference's say what they show.
      {Cmd::mnuOnlSearch, {"prepare", "frmOnlSearch"}, {}},
      {Cmd::mnuOnlMagSearch, {"prepare", "frmOnlMagSearch"}, {}},
      {Cmd::mnuOnlNews, {"prepare", "Online.News"}, {}},
      {Cmd::mnuOnlUpdates, {"prepare", "Online.Updates"}, {}},
      {Cmd::mnuLexiqua, {"prepare", "frmLexiqua"}, {"Showing Lexiqua lookup dialog"}},
      {Cmd::mnuLexiquaHistory,
       {"prepare", "frmLexiquaHistory"},
       {"Showing Lexiqua history"}},
  };
  for (const Case& c : cases) {
    Clear();
    Run(c.id);
    EXPECT_EQ(log, c.ran) << app::CommandName(c.id);
    EXPECT_EQ(speech.said, c.said) << app::CommandName(c.id);
  }
}

// The history is the active document's: without one it neither speaks nor
// opens; the look-up opens all the same.
TEST_F(OnlineCommandsTest, TheHistoryNeedsADocument) {
  ports.doc = 0;
  Run(Cmd::mnuLexiquaHistory);
  EXPECT_EQ(log, std::vector<std::string>{"prepare"});
  EXPECT_TRUE(speech.said.empty());
  Clear();
  Run(Cmd::mnuLexiqua);
  EXPECT_EQ(log, (std::vector<std::string>{"prepare", "frmLexiqua"}));
}

}  // namespace
}  // namespace Online
