// Zandrel Tessaly - GPL-3.0-or-later
// The Scan menu's commands over a scanning face that logs what it is asked.
#include "app/frame/scancommands.h"

#include <gtest/gtest.h>

#include "app/frame/tests/framefixture.h"
#include "platform/core/notices.h"

namespace mainframe {
namespace {

// Checks which scanning calls each command makes, and when a command is refused or asks first. The
// fake keeps the scanner's modes in plain fields that tests set directly and commands change
// through the setters, while actions are written to the log shared with the frame's other fakes. A
// test sets the modes and the active document, sends a command through the fixture's helper, and
// compares the returned lines or the resulting mode. Refusals are read from the recorded message
// boxes.
struct FakeScanning : FrameScanning {
  explicit FakeScanning(std::vector<std::string>& log) : log_(log) {}
  void ScanCommand(int16_t insert, int16_t replace) override {
    log_.push_back("ScanCommand " + std::to_string(insert) + " " + std::to_string(replace));
  }
  void NewScanCommand() override { log_.push_back("NewScanCommand"); }
  void CancelScanCommand() override { log_.push_back("CancelScanCommand"); }
  // Answering true makes the replace command give up before it scans.
  bool PreserveInfoRescan(int16_t) override { return keepPage; }
  bool ColorScanning() override { return colour; }
  void SetColorScanning(bool on) override { colour = on; }
  bool TwoPageMode() override { return twoPage; }
  // The new mode is accepted in every case, so the tests never meet a scanner that turns it down.
  bool SetTwoPageMode(bool on) override {
    twoPage = on;
    return true;
  }
  bool DuplexMode() override { return duplex; }
  bool SetDuplexMode(bool on) override {
    duplex = on;
    return true;
  }
  bool FeederSwitchScanner() override { return false; }
  bool GetScannerTWAINUISetting() override { return ownDialog; }
  void ShowScannerTWAINUI(bool, bool) override {}
  bool BatchMode() override { return batch; }
  void SetBatchMode(bool on) override { batch = on; }
  void ShowScannerSelection() override { log_.push_back("frmScannerSelection"); }
  void ShowScanArea() override { log_.push_back("frmScanArea"); }
  void ShowScanOptimization() override { log_.push_back("frmScanOptimization"); }
  void ReRecognizeCurrentPage(int16_t doc) override {
    log_.push_back("ReRecognizeCurrentPage " + std::to_string(doc));
  }
  void InsertImageFile(int16_t doc) override { log_.push_back("InsertTiff " + std::to_string(doc)); }
  void DeleteCurrentPage() override { log_.push_back("DeleteCurrentPage"); }

  std::vector<std::string>& log_;
  bool keepPage = false, colour = false, twoPage = false, duplex = false, ownDialog = false,
       batch = false;
};

class ScanCommandTest : public testing::FrameFixture {
 protected:
  // The fake is attached before the frame is shown, and the commands are filled in once the frame
  // exists. The last step drops whatever the start-up logged.
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.scanning = &scanning;
    ShowFrame();
    FillScanCommands(*frame);
    ran.clear();
  }
  // Returns only what this one command asked for. The log is emptied first, and the "stop reading"
  // lines are left out so that the cases can list the scanning calls alone.
  std::vector<std::string> Run(const std::string& id) {
    ran.clear();
    frame->Dispatcher().HandleMenuItem(id, "", 0, false);
    std::vector<std::string> asked;
    for (const std::string& line : ran)
      if (line != "stop reading") asked.push_back(line);
    return asked;
  }
  FakeScanning scanning{fakes.log};
};

TEST_F(ScanCommandTest, ScansGoToTheActivePageOrANewDocument) {
  docs.activeDoc = 2;
  docs.currentPage = 4;
  // The two numbers are the page to insert at and the page to replace, with -1 for the one not
  // wanted. With page 4 current, replacing gives "-1 4" and inserting gives "4 -1".
  struct Case {
    const char* id;
    bool keepPage;
    std::vector<std::string> asked;
  } cases[] = {
      {"mnuScanNew", false, {"NewScanCommand"}},
      {"mnuScanNewColor", false, {"NewScanCommand"}},
      {"mnuScanReplacePage", false, {"ScanCommand -1 4"}},
      {"mnuScanReplacePage", true, {}},  // a warning was answered No
      {"mnuScanInsertScan", false, {"ScanCommand 4 -1"}},
      {"mnuScanCancelScanning", false, {"CancelScanCommand"}},
      {"mnuSelectScanner", false, {"frmScannerSelection"}},
      {"mnuSetScanArea", false, {"frmScanArea"}},
      {"mnuScanOptimization", false, {"frmScanOptimization"}},
      {"mnuEditDeletePage", false, {"DeleteCurrentPage"}},
  };
  for (const Case& c : cases) {
    scanning.keepPage = c.keepPage;
    EXPECT_EQ(Run(c.id), c.asked) << c.id;
  }
  // Replacing and inserting both need a page to work on, so without an active document neither may
  // reach the scanner.
  docs.activeDoc = 0;
  EXPECT_TRUE(Run("mnuScanReplacePage").empty());
  EXPECT_TRUE(Run("mnuScanInsertScan").empty());
}

TEST_F(ScanCommandTest, ColourAndRepeatedScanningRefuseWhatCannotBe) {
  // Two-page mode blocks colour. The same command works once the mode is off, so the refusal comes
  // from the mode and not from the command.
  scanning.twoPage = true;
  Run("mnuUseColor");
  EXPECT_FALSE(scanning.colour);
  scanning.twoPage = false;
  Run("mnuUseColor");
  EXPECT_TRUE(scanning.colour);
  // Repeated scanning is refused for two separate reasons, the scanner's own dialog and then
  // double-sided mode. Each is set alone so that each has to produce its own message.
  scanning.ownDialog = true;
  Run("mnuBatchMode");
  scanning.ownDialog = false;
  scanning.duplex = true;
  Run("mnuBatchMode");
  EXPECT_FALSE(scanning.batch);
  scanning.duplex = false;
  Run("mnuBatchMode");
  EXPECT_TRUE(scanning.batch);
  // The box wraps its lines: the words are compared without the breaks.
  auto words = [](std::string t) {
    // Spaces are removed along with the breaks, and the expected text goes through the same
    // filter, so it does not matter where the box wrapped a line.
    std::erase_if(t, [](char c) { return c == ' ' || c == '\r' || c == '\n'; });
    return t;
  };
  std::vector<std::string> texts;
  for (const auto& m : script.Messages()) texts.push_back(words(m.text));
  // Three refusals give three boxes, so the two commands that succeeded showed none.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], words("Color scanning is not available when using two-page mode."));
  EXPECT_NE(texts[1].find(words("TWAIN UI is enabled")), std::string::npos);
  EXPECT_EQ(texts[2], words("Cannot scan repeatedly while Double Sided is enabled."));
}

TEST_F(ScanCommandTest, ReRecognitionAsksFirst) {
  docs.activeDoc = 3;
  docs.picture = true;
  // The answer has to be in place before the command runs, because the question is asked while it
  // runs. No leaves the page alone, and Yes recognizes the page of document 3.
  script.AnswerMessage(zt::mb::kAnswerNo);
  EXPECT_TRUE(Run("mnuReRecognize").empty());
  script.AnswerMessage(zt::mb::kAnswerYes);
  EXPECT_EQ(Run("mnuReRecognize"), std::vector<std::string>{"ReRecognizeCurrentPage 3"});
}

}  // namespace
}  // namespace mainframe
