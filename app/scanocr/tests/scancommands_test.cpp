// Zandrel Tessaly - GPL-3.0-or-later
#include "app/scanocr/scancommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/programstate.h"
#include "app/frameface/tests/commandtest.h"
#include "app/modes/tests/nullmodes.h"
#include "app/scanocr/tests/nullscancommands.h"
#include "platform/core/notices.h"
#include "platform/forms/dialogscript.h"

namespace captureModule {
namespace {

using Cmd = app::CommandId;

// What scanning was asked, with the modal depth of its dialogs, and the
// modes it holds.
class RecordingScanning final : public testing::NullFrameScanning,
                                public testing::NullScanTwoPage,
                                public testing::NullScanOptimization,
                                public testing::NullScanPageWindows {
 public:
  // The log is the fixture's own list, held by reference: requests made here and the expectations
  // of the tests meet in one place, and the list has to outlive this object.
  explicit RecordingScanning(std::vector<std::string>& log) : log_(log) {}
  void ScanCommand(int16_t insert, int16_t replace) override {
    // The insert position is logged before the replaced page, and -1 stands for neither, so
    // "ScanCommand 4 -1" inserts at page 4 and "ScanCommand -1 4" replaces page 4.
    log_.push_back("ScanCommand " + std::to_string(insert) + " " + std::to_string(replace));
  }
  void CancelScanCommand() override { log_.push_back("CancelScanCommand"); }
  // A true answer holds back the replacement: the table's case with keepPage set expects no
  // ScanCommand at all.
  bool PreserveInfoRescan(int16_t) override { return keepPage; }
  bool ColorScanning() const override { return colour; }
  void SetColorScanning(bool on) override { colour = on; }
  bool TwoPageMode() const override { return twoPage; }
  bool SetTwoPageMode(bool on) override {
    twoPage = on;
    return true;
  }
  bool DuplexMode() const override { return duplex; }
  void SetDuplexMode(bool on) override { duplex = on; }
  bool GetScannerTWAINUISetting() const override { return ownDialog; }
  bool BatchMode() const override { return batch; }
  void SetBatchMode(bool on) override { batch = on; }
  void ShowScannerSelection() override { Modal("frmScannerSelection"); }
  void ShowScanArea() override { Modal("frmScanArea"); }
  void ShowScanOptimization() override { Modal("frmScanOptimization"); }
  void ReRecognizeCurrentPage(int16_t doc) override {
    log_.push_back("ReRecognizeCurrentPage " + std::to_string(doc));
  }
  void InsertImageFile(int16_t doc) override {
    log_.push_back("InsertTiff " + std::to_string(doc));
  }
  void DeleteCurrentPage() override { log_.push_back("DeleteCurrentPage"); }
  bool keepPage = false, colour = false, twoPage = false, duplex = false, ownDialog = false,
       batch = false;

 private:
  // The depth is read at the moment the form would be on screen, so a logged 1 proves that the
  // command raised it before the call; a form shown outside a modal scope would log 0.
  void Modal(const std::string& form) {
    log_.push_back(form + " " + std::to_string(app::ModalDialogDepth()));
  }
  std::vector<std::string>& log_;
};

class PageDocuments final : public testing::NullScanCommandDocuments {
 public:
  int16_t ActiveDocTag() override { return doc; }
  int32_t CurrentPageNumber(int16_t) override { return page; }
  bool IsDisplayingPicture(int16_t) override { return picture; }
  // The document tag and the page number differ from each other and from -1, so a swapped or
  // forgotten argument shows in the log.
  int16_t doc = 2;
  int32_t page = 4;
  bool picture = false;
};

class ScanCommandsTest : public app::testing::CommandTest {
 protected:
  ScanCommandsTest() {
    // One recorder fills four of the five places because it implements all four interfaces, so its
    // flags and its log are shared between them. The mode state is passed in as well, which lets a
    // test change it after the commands are registered.
    AddScanCommands(commands, {scanning, scanning, scanning, documents, scanning}, modeState.modes);
  }
  // The shift state is global to the program, so a test that leaves Shift held would change what
  // Insert Scan does in the tests after it.
  ~ScanCommandsTest() override { app::State.LastKeyShiftState = 0; }

  zt::forms::DialogScript script;
  modes_test::NullModes modeState;
  // The log lives in the base class, which is constructed before the members here, so the
  // reference is good from the start.
  RecordingScanning scanning{log};
  PageDocuments documents;
};

TEST_F(ScanCommandsTest, ScansGoToTheActivePageOrANewDocument) {
  const struct Case {
    Cmd id;
    bool keepPage;
    std::vector<std::string> asked;
  } cases[] = {
      {Cmd::mnuScanNew, false, {"ScanCommand -1 -1"}},
      {Cmd::mnuScanReplacePage, false, {"ScanCommand -1 4"}},
      {Cmd::mnuScanReplacePage, true, {}},  // a warning was answered No
      {Cmd::mnuScanInsertScan, false, {"ScanCommand 4 -1"}},
      {Cmd::mnuInsertTiff, false, {"InsertTiff 2"}},
      {Cmd::mnuScanCancelScanning, false, {"CancelScanCommand"}},
      // The dialogs count as modal while they show.
      {Cmd::mnuSelectScanner, false, {"frmScannerSelection 1"}},
      {Cmd::mnuSetScanArea, false, {"frmScanArea 1"}},
      {Cmd::mnuScanOptimization, false, {"frmScanOptimization 1"}},
      {Cmd::mnuEditDeletePage, false, {"DeleteCurrentPage"}},
  };
  // The cases share one fixture, so keepPage is set anew and the log is cleared before each
  // command; otherwise entries would pile up from case to case.
  for (const Case& c : cases) {
    scanning.keepPage = c.keepPage;
    Clear();
    Run(c.id);
    EXPECT_EQ(log, c.asked) << app::CommandName(c.id);
  }
  // Each form logged depth 1, so a 0 here shows that the depth was taken down again after every
  // dialog.
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  // With Shift held, Insert Scan inserts an image file in place of a scan.
  Clear();
  app::State.LastKeyShiftState = 2;
  Run(Cmd::mnuScanInsertScan);
  EXPECT_EQ(log, std::vector<std::string>{"InsertTiff 2"});
  // Without a document none of the page's commands runs.
  Clear();
  // Tag 0 means that no document is active. The commands must then do nothing and say nothing,
  // which the empty speech list checks.
  documents.doc = 0;
  for (Cmd id :
       {Cmd::mnuScanReplacePage, Cmd::mnuScanInsertScan, Cmd::mnuInsertTiff, Cmd::mnuReRecognize})
    Run(id);
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
  EXPECT_TRUE(speech.said.empty());
  // While the mode state it is handed says a scan runs, none starts another.
  documents.doc = 2;
  // The flag is set on the mode state given to AddScanCommands, so the commands have to look it up
  // when they run and not when they are registered.
  modeState.modes.SetModeFlag(StateModule::kScanning, true);
  for (Cmd id : {Cmd::mnuScanReplacePage, Cmd::mnuScanInsertScan, Cmd::mnuInsertTiff}) Run(id);
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

TEST_F(ScanCommandsTest, ColourAndRepeatedScanningRefuseWhatCannotBe) {
  scanning.twoPage = true;
  Run(Cmd::mnuUseColor);
  EXPECT_FALSE(scanning.colour);
  scanning.twoPage = false;
  Run(Cmd::mnuUseColor);
  EXPECT_TRUE(scanning.colour);
  // The two obstacles to repeated scanning are raised one at a time, so each refusal has its own
  // cause and its own message.
  scanning.ownDialog = true;
  Run(Cmd::mnuBatchMode);
  scanning.ownDialog = false;
  scanning.duplex = true;
  Run(Cmd::mnuBatchMode);
  // One check covers both refused attempts, since either of them would have left the flag on.
  EXPECT_FALSE(scanning.batch);
  scanning.duplex = false;
  Run(Cmd::mnuBatchMode);
  EXPECT_TRUE(scanning.batch);
  // The refusals are absent from the spoken list: they go to message boxes, and speech reports the
  // two switches that succeeded.
  EXPECT_EQ(speech.said,
            (std::vector<std::string>{"Scanning in color", "Repeated scanning mode enabled"}));
  // The box wraps its lines: the words are compared without the breaks.
  auto words = [](std::string t) {
    std::erase_if(t, [](char c) { return c == ' ' || c == '\r' || c == '\n'; });
    return t;
  };
  std::vector<std::string> texts;
  for (const auto& m : script.Messages()) texts.push_back(words(m.text));
  // This stops the test when a message is missing, before the indexing below could run past the
  // end of the list.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], words("Color scanning is not available when using two-page mode."));
  EXPECT_NE(texts[1].find(words("TWAIN UI is enabled")), std::string::npos);
  EXPECT_EQ(texts[2], words("Cannot scan repeatedly while Double Sided is enabled."));
}

TEST_F(ScanCommandsTest, ReRecognitionAsksFirst) {
  documents.doc = 3;
  Run(Cmd::mnuReRecognize);  // not a page image: not asked
  EXPECT_TRUE(script.Messages().empty());
  documents.picture = true;
  // The answer is queued before the command runs, because the box is answered from the script
  // while the command is still inside it.
  script.AnswerMessage(zt::mb::kAnswerNo);
  Run(Cmd::mnuReRecognize);
  EXPECT_TRUE(log.empty());
  script.AnswerMessage(zt::mb::kAnswerYes);
  Run(Cmd::mnuReRecognize);
  EXPECT_EQ(log, std::vector<std::string>{"ReRecognizeCurrentPage 3"});
  // Two questions for three runs: the first run, without a page image, added none.
  EXPECT_EQ(script.Messages().size(), 2u);
}

}  // namespace
}  // namespace captureModule
