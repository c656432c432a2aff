// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/controlerrors.h"
#include "controls/pageimage/masterslave.h"
#include "controls/pageimage/tests/controlfixture.h"
#include "controls/pageimage/wordinfo.h"

namespace Docuvant::testing {
namespace {

// The fixture's control is the master; a second control on the form
// mirrors it.
class MasterSlave : public ControlTest {
 protected:
  // The slave is only prepared here, not attached: each test calls SetMaster itself, so that it
  // can check the moment of joining. The master already has its picture and both words by then, so
  // a slave that joins must be given what was set before it came.
  void SetUp() override {
    ControlTest::SetUp();
    master = ctl.get();
    master->SetPictureFromZNDImage(GrayPage(40, 20, {{5, 5, 15, 15}}).get());
    OneToOne();
    master->SetOCRRTF(TextLayer({{"Cats", {5, 5, 15, 15}}, {"sit.", {20, 5, 30, 15}}}));
    slave = std::make_unique<CDocuvantCtrl>(kinds);
    slave->SetUserMode(true);
    slave->CreateControlWindow(*form, "ImageControlPrint");
    slave->put_BorderStyle(0);
    // Move takes twips, hence the conversion: the window is 80 x 60 pixels.
    slave->Window()->Move(0, 0, zt::forms::PixelsToTwipsX(80), zt::forms::PixelsToTwipsY(60));
    const int dpi = slave->Window()->LogicalDpiY();
    // With the text's resolution equal to the window's, one unit of a word box is one pixel on
    // screen, so the tests can look for the box {20, 5, 30, 15} at pixel (22, 7).
    slave->put_OCRDPI(static_cast<int16_t>(dpi));
  }
  // The slave goes before the base class tears down, as its window sits on the fixture's form.
  void TearDown() override {
    slave.reset();
    ControlTest::TearDown();
  }
  // Borrowed from ctl and dangling once ctl is reset; a test that does so must not use it
  // afterwards.
  CDocuvantCtrl* master = nullptr;
  std::unique_ptr<CDocuvantCtrl> slave;
};

TEST_F(MasterSlave, ASlaveShowsTheMastersPictureAndWords) {
  ASSERT_EQ(slave->SetMaster(master), S_OK);
  EXPECT_EQ(slave->WordLayer().GetWordCount(), 2);
  // Words count from 1, so 2 is "sit." with the box given in SetUp.
  EXPECT_EQ(slave->WordLayer().GetWordRects(2).front(), (Docuvant::Rect{20, 5, 30, 15}));
  ASSERT_TRUE(slave->PageImage());
  EXPECT_NE(slave->PageImage(), master->PageImage()) << "a picture of its own";
  const gdi::Bitmap shot = slave->Window()->Paint();
  // (7, 7) lies in the ink square from 5 to 15, (2, 2) on the white paper.
  EXPECT_EQ(shot.Pixel(7, 7), 0u);
  EXPECT_EQ(shot.Pixel(2, 2), 0xFFFFFFu);
  // New words on the master reach the slave.
  master->SetOCRRTF(TextLayer({{"Dogs", {1, 1, 2, 2}}}));
  EXPECT_EQ(slave->WordLayer().GetWordText(1), "Dogs");
}

TEST_F(MasterSlave, TheSlaveFollowsTheMastersHighlight) {
  slave->SetMaster(master);
  ReadUntilHighlight(2);
  EXPECT_EQ(slave->HighlightedWord(), 2);
  const gdi::Bitmap shot = slave->Window()->Paint();
  // The pixel is inside the box of "sit."; colours hold red in the lowest byte, so 0xFFFF00 is
  // blue and green.
  EXPECT_EQ(shot.Pixel(22, 7), 0xFFFF00u);  // aqua
}

TEST_F(MasterSlave, RegisteringPushesColoursThenCursorAndHighlight) {
  // Logs the calls in order, with the slot or word number but not the colour or position values.
  // Cursor phases are left out, so a blink can not upset the comparison.
  struct Recorder : IDocumentSlave {
    std::vector<std::string> log;
    void SetHighlightWord(int32_t w) override { log.push_back("h" + std::to_string(w)); }
    void SetCursorWord(int32_t w) override { log.push_back("c" + std::to_string(w)); }
    void SetColorSlot(int32_t s, uint32_t) override { log.push_back("s" + std::to_string(s)); }
    void SetPosition(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { log.push_back("p"); }
    void SetCursorPhase(bool) override {}
    void OnMasterGone() override { log.push_back("gone"); }
  };
  auto r = std::make_shared<Recorder>();
  // A new slave gets the whole state within AddSlave, without waiting for a change.
  master->DocumentMaster().AddSlave(r);
  const std::vector<std::string> want = {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7",
                                         "s8", "s9", "s10", "p", "c-1", "h-1"};
  EXPECT_EQ(r->log, want);
  r->log.clear();
  master->put_HighlightWordBackground("aqua");  // the same colour: nothing new
  EXPECT_TRUE(r->log.empty());
  master->put_HighlightWordBackground("navy");
  // One property feeds two slots; the other nine are not sent again.
  EXPECT_EQ(r->log, (std::vector<std::string>{"s2", "s3"}));
  r->log.clear();
  // The test's own shared pointer keeps the recorder alive, so its log can be read after the
  // master is destroyed.
  ctl.reset();  // the master goes: its slaves are let go, no message
  EXPECT_EQ(r->log, (std::vector<std::string>{"gone"}));
  EXPECT_TRUE(notices->texts.empty());
}

TEST_F(MasterSlave, AMasterGoingFirstLeavesTheSlaveWithWhatItShows) {
  slave->SetMaster(master);
  ctl.reset();
  master = nullptr;
  EXPECT_EQ(slave->WordLayer().GetWordCount(), 2);
  EXPECT_TRUE(slave->PageImage());
  // Detaching still succeeds when the master has already gone.
  EXPECT_EQ(slave->SetMaster(nullptr), S_OK);
}

TEST_F(MasterSlave, ASecondMasterTakesTheSlaveFromTheFirst) {
  // Being local, this master is destroyed at the end of the test while still attached; the slave
  // lives on until TearDown.
  CDocuvantCtrl other(kinds);
  other.SetOCRRTF(TextLayer({{"x", {0, 0, 1, 1}}}));
  slave->SetMaster(master);
  EXPECT_EQ(master->DocumentMaster().SlaveCount(), 1u);
  slave->SetMaster(&other);
  EXPECT_EQ(master->DocumentMaster().SlaveCount(), 0u);
  // Leaving has to undo both ties, the entry in the slave list and the advise connection on the
  // data object.
  EXPECT_EQ(master->DocumentMaster().GetDataObject().AdviseCount(), 0u);
  EXPECT_EQ(slave->WordLayer().GetWordText(1), "x");
}

TEST_F(MasterSlave, SlavesAndMastersRefuseWhatTheyMayNotDo) {
  slave->SetMaster(master);
  EXPECT_EQ(slave->Clear(), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description,
            "This Docuvant Control is a slave; it can not clear its contents.");
  // The role is checked before the argument: a null page gives the slave's message, not the one
  // about an object that is no OCR page.
  EXPECT_EQ(slave->LoadOCRPage(nullptr, true), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description,
            "This Docuvant Control is a slave; it can not accept an OCR page.");
  Vistrel::CMemoryStream unused;
  CDocuvantCtrl loaded(kinds);
  loaded.LoadOCRPage(nullptr, true);  // fails, but the control is a master now
  EXPECT_EQ(loaded.SetMaster(master), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description,
            "This Docuvant Control is a master; it can not accept a different master");
  StgMedium medium;
  auto& data = master->DocumentMaster().GetDataObject();
  EXPECT_EQ(data.GetData({DataFormat::kHtml, kTymedHGlobal}, &medium), DV_E_FORMATETC);
  // The format is known here and only the medium is wrong, which gives a different code from the
  // unknown format above.
  EXPECT_EQ(data.GetData({DataFormat::kText, kTymedGdi}, &medium), DV_E_TYMED);
  EXPECT_EQ(data.GetData({DataFormat::kRtfText, kTymedHGlobal}, &medium), S_OK);
  // The terminating zero is part of the bytes handed over.
  EXPECT_EQ(medium.bytes.back(), '\0');
  EXPECT_EQ(data.GetData({DataFormat::kText, kTymedHGlobal}, nullptr), E_POINTER);
}

}  // namespace
}  // namespace Docuvant::testing
