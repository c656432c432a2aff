// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/zonecommands.h"

#include <gtest/gtest.h>

#include "app/frame/tests/framefixture.h"

namespace mainframe {
namespace {

// Checks that each listed zone, header and footer editor or image fill entry in the menus leads to
// the right operation. A recording fake logs the operation's name, and for the fills also the
// document and colour, so one text comparison covers both the target and its arguments. The
// fixture links the fake before it shows the frame and fills the commands.
struct FakeZones final : FrameZones {
  std::vector<std::string> log;
  void ZoneEditorToggle() override { log.push_back("ZoneEditorToggle"); }
  void ZoneShowHelp() override { log.push_back("ZoneShowHelp"); }
  void ZoneRestoreAll() override { log.push_back("ZoneRestoreAll"); }
  void ZoneDelete() override { log.push_back("ZoneDelete"); }
  void ZoneDeleteAll() override { log.push_back("ZoneDeleteAll"); }
  void ZoneProps() override { log.push_back("ZoneProps"); }
  void ZoneNew() override { log.push_back("ZoneNew"); }
  void ZoneAdjustStart() override { log.push_back("ZoneAdjustStart"); }
  void HFEditorToggle() override { log.push_back("HFEditorToggle"); }
  void HFShowHelp() override { log.push_back("HFShowHelp"); }
  void HFNew() override { log.push_back("HFNew"); }
  void HFAdjustStart() override { log.push_back("HFAdjustStart"); }
  void HFApplyAll() override { log.push_back("HFApplyAll"); }
  void HFDelete() override { log.push_back("HFDelete"); }
  void HFDeleteAll() override { log.push_back("HFDeleteAll"); }
  void ImageFill(int16_t doc, int32_t colour) override {
    log.push_back("ImageFill " + std::to_string(doc) + " " + std::to_string(colour));
  }
  void ImageFillPick(int16_t doc) override { log.push_back("ImageFillPick " + std::to_string(doc)); }
};

class ZoneCommandTest : public testing::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    fakes.neighbours.zones = &zones;
    ShowFrame();
    FillZoneCommands(*frame);
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  FakeZones zones;
};

TEST_F(ZoneCommandTest, EveryMenuEntryReachesItsEditorOperation) {
  // Set before the loop because the fill entries pass the active document on.
  docs.activeDoc = 3;
  // Several ids may share an operation: the editor's menu, popup and exit entries all call the
  // same toggle. In "ImageFill 3 4" the 3 is the document and the 4 the colour that belongs to the
  // dark red entry.
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"mnuZoneEditor", "ZoneEditorToggle"},   {"mnuZoneEditorPopup", "ZoneEditorToggle"},
      {"mnuZoneEditorExit", "ZoneEditorToggle"}, {"mnuZoneEditorHelp", "ZoneShowHelp"},
      {"mnuZoneResetPage", "ZoneRestoreAll"},  {"mnuDeleteZone", "ZoneDelete"},
      {"mnuDeleteZoneAll", "ZoneDeleteAll"},   {"mnuZoneProps", "ZoneProps"},
      {"mnuZoneAdd", "ZoneNew"},               {"mnuZoneAdjust", "ZoneAdjustStart"},
      {"mnuHFEditor", "HFEditorToggle"},       {"mnuHFEditorExit", "HFEditorToggle"},
      {"mnuHFEditorHelp", "HFShowHelp"},       {"mnuHFAdd", "HFNew"},
      {"mnuHFAdjust", "HFAdjustStart"},        {"mnuHFApplyAll", "HFApplyAll"},
      {"mnuHFDelete", "HFDelete"},             {"mnuHFDeleteAll", "HFDeleteAll"},
      {"mnuImageFillDarkRedPopup", "ImageFill 3 4"}, {"mnuImageFillWhite", "ImageFill 3 15"},
      {"mnuImageFillPick", "ImageFillPick 3"},
  };
  for (const auto& [id, operation] : rows) {
    // Emptied for each row, so an entry that calls two operations, or none, fails under its own
    // id.
    zones.log.clear();
    Run(id);
    EXPECT_EQ(zones.log, std::vector<std::string>{operation}) << id;
  }
  // Without a document the fills do nothing.
  docs.activeDoc = 0;
  // Drops the entry left by the last row, which would otherwise make the final check fail.
  zones.log.clear();
  Run("mnuImageFillBlack");
  Run("mnuImageFillPickPopup");
  EXPECT_TRUE(zones.log.empty());
}

}  // namespace
}  // namespace mainframe
