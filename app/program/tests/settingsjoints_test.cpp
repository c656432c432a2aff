// Zandrel Tessaly - GPL-3.0-or-later
// The settings load as the whole program joins it: each follow-up reaches
// the part that keeps the value.
#include <gtest/gtest.h>

#include <string>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/framestate.h"
#include "app/highlights/highlightsface.h"
#include "app/modes/featurelocks.h"
#include "app/program/tests/wholeprogram.h"
#include "platform/registry/registry.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A teacher's locks kept on the machine are in force from the start.
TEST(SettingsJoints, TheMachinesFeatureLocksHoldFromTheStart) {
  program::testing::ProgramStart start;
  start.beforeStart = [] {
    zt::registry::RegistryControl::Reset();
    varModule::SaveRegistrySetting(varModule::SettingsKey("TestTaking"), "DictionaryEnabled", "False");
  };
  InWholeProgram(
      [](ProgramRun&) {
        EXPECT_FALSE(app::FeatureLocks.DictionaryEnabled);
        EXPECT_TRUE(app::FeatureLocks.SynonymsEnabled);
      },
      start);
}

// A load of the user's settings (as a change of user runs it) hands the
// page view its anchor and thumbnail sizes, puts the illegible character
// in force, and ends the highlighter and a kept Read the Web state.
TEST(SettingsJoints, ALoadHandsItsValuesToTheirOwners) {
  InWholeProgram([](ProgramRun& run) {
    PrefFileModule::SaveToPrefFile(varModule::SettingsKey("StudySkills"), "AnchorSize", "1");
    PrefFileModule::SaveToPrefFile(varModule::SettingsKey("View"), "ThumbnailSize", "5");
    PrefFileModule::SaveToPrefFile(varModule::SettingsKey("Scan"), "IllegibleCharacter", "~");
    run.Menu("mnuHighlightYellow");
    Highlight::FrameHighlights& highlights = *run.Frame().Ports().highlights;
    ASSERT_TRUE(highlights.HighlighterActive());
    mainframe::WindowStateBeforeReadTheWeb = 2;

    varModule::LoadSettings(run.Frame().Menus());
    run.Settle();
    // The page view's values, as a document window reads them.
    frmChildDoc* window = docwindow::Window(run.Open(run.Write("Marks.txt", "marks")));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Ports().PageView().AnchorSize(), 1);
    EXPECT_TRUE(run.Checked("mnuThumbnailSize5"));
    EXPECT_FALSE(highlights.HighlighterActive());
    EXPECT_EQ(mainframe::WindowStateBeforeReadTheWeb, -1);
    EXPECT_EQ(app::Settings.IllegibleCharacter, "~");
  });
}

}  // namespace
