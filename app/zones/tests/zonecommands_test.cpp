// Zandrel Tessaly - GPL-3.0-or-later
#include "app/zones/zonecommands.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/messagebox.h"
#include "app/zones/framezones.h"
#include "app/zones/tests/nullports.h"

namespace zones {
namespace {

using Cmd = app::CommandId;

// Runs the zone and header/footer menu commands through a real command registry and checks which
// editor operation each one reaches. The fixture registers the handlers once, bound to a fake that
// logs its calls and to a document tag that the tests set. Run looks a command up and calls its
// handler, after which a test compares the log and the recorded speech. Handlers read the tag when
// they run, so a test may change it after registration. Both records grow until cleared, so a test
// that runs several commands clears them in between.
class RecordingZones final : public testing::NullFrameZones {
 public:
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
  // The arguments become part of the entry, so one string comparison checks operation, document
  // and colour together: ImageFill(3, 4) logs "ImageFill 3 4".
  void ImageFill(int16_t doc, int32_t colour) override {
    log.push_back("ImageFill " + std::to_string(doc) + " " + std::to_string(colour));
  }
  void ImageFillPick(int16_t doc) override {
    log.push_back("ImageFillPick " + std::to_string(doc));
  }
  std::vector<std::string> log;
};

class ActiveDocument final : public testing::NullZoneCommandDocuments {
 public:
  int16_t ActiveDocTag() override { return doc; }
  // Starts with no document open; a test that expects a fill sets a positive tag first.
  int16_t doc = 0;
};

class ZoneCommandsTest : public ::testing::Test {
 protected:
  // The speech switch is a global, so the destructor turns it off again to keep it from leaking
  // into other tests of the same program. The handlers keep references to zones and documents,
  // which are fully built by the time this body runs.
  ZoneCommandsTest() {
    app::SpeakButtonsOn = true;
    AddZoneCommands(commands, zones, documents);
  }
  ~ZoneCommandsTest() override { app::SpeakButtonsOn = false; }

  void Run(Cmd id, int32_t number = 0) {
    // ASSERT_NE leaves only Run when a command is not registered, not the test that called it; the
    // caller then fails on its own log comparison too.
    const app::CommandTarget* run = commands.Find(id);
    ASSERT_NE(run, nullptr) << app::CommandName(id);
    (*run)(app::CommandCall{std::string(app::CommandName(id)), "", 0, number, ""});
  }

  // speech and dialogs must stay declared before commands, whose initialiser takes them: members
  // are built in the order of declaration.
  app::testing::SpeechRecorder speech;
  app::Dialogs dialogs;
  app::CommandRegistry commands{speech, dialogs};
  RecordingZones zones;
  ActiveDocument documents;
};

TEST_F(ZoneCommandsTest, EveryEntryReachesItsEditorOperation) {
  // Needed for the last row alone: without a positive tag ImageFillPick would return early and log
  // nothing.
  documents.doc = 3;
  const std::vector<std::pair<Cmd, const char*>> rows = {
      {Cmd::mnuZoneEditor, "ZoneEditorToggle"},
      {Cmd::mnuZoneEditorHelp, "ZoneShowHelp"},
      {Cmd::mnuZoneResetPage, "ZoneRestoreAll"},
      {Cmd::mnuDeleteZone, "ZoneDelete"},
      {Cmd::mnuDeleteZoneAll, "ZoneDeleteAll"},
      {Cmd::mnuZoneProps, "ZoneProps"},
      {Cmd::mnuZoneAdd, "ZoneNew"},
      {Cmd::mnuZoneAdjust, "ZoneAdjustStart"},
      {Cmd::mnuHFEditor, "HFEditorToggle"},
      {Cmd::mnuHFEditorHelp, "HFShowHelp"},
      {Cmd::mnuHFAdd, "HFNew"},
      {Cmd::mnuHFAdjust, "HFAdjustStart"},
      {Cmd::mnuHFApplyAll, "HFApplyAll"},
      {Cmd::mnuHFDelete, "HFDelete"},
      {Cmd::mnuHFDeleteAll, "HFDeleteAll"},
      {Cmd::mnuImageFillPick, "ImageFillPick 3"},
  };
  for (const auto& [id, operation] : rows) {
    // Starting each row from an empty log makes the comparison with a one-entry list prove that
    // exactly one operation ran, not merely that the right one was among them.
    zones.log.clear();
    Run(id);
    EXPECT_EQ(zones.log, std::vector<std::string>{operation}) << app::CommandName(id);
  }
  // mnuImageFill is the command that speaks, and it is left out of the rows; the next test covers
  // it.
  EXPECT_TRUE(speech.said.empty());
}

TEST_F(ZoneCommandsTest, TheFillTakesTheRowsColourAndNeedsADocument) {
  documents.doc = 3;
  Run(Cmd::mnuImageFill, 4);
  EXPECT_EQ(zones.log, std::vector<std::string>{"ImageFill 3 4"});
  EXPECT_EQ(speech.said, std::vector<std::string>{"Setting rectangle color"});
  documents.doc = 0;
  zones.log.clear();
  speech.said.clear();
  // Colour 0 is passed with no document open, so it is the tag and not the colour that stops the
  // fill.
  Run(Cmd::mnuImageFill, 0);
  Run(Cmd::mnuImageFillPick);
  EXPECT_TRUE(zones.log.empty());
  EXPECT_TRUE(speech.said.empty());
}

}  // namespace
}  // namespace zones
