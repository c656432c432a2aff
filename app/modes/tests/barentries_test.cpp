// Zandrel Tessaly - GPL-3.0-or-later
// The commands the program puts on the command bar's bands while it runs,
// on the shipped bar: a list entry stands enabled as the yellow
// highlighter, a menu tool the bar stores keeps its kind and a new one is
// a check item, and without a bar nothing is touched or reported.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modes/statemodule.h"
#include "app/modes/tests/nullmodes.h"
#include "outside/commandbar/bar.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/core/errors.h"
#include "platform/testing/treepaths.h"

namespace {

using zt::commandbar::Tavrix;

// Each test gets a fresh bar read from the catalogue and its own Modes over it. Members are built
// in declaration order, so modes comes last, after the facts, actions, host and command bar it is
// made with.
class BarEntriesTest : public ::testing::Test {
 protected:
  // Collects the text of every report in reports, whatever its bool argument, so a test can assert
  // that an operation stayed silent.
  BarEntriesTest() : bar(zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))) {
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
  }
  // The reporter holds this fixture's address, so it is taken off here, before the members it
  // writes to are destroyed.
  ~BarEntriesTest() override {
    zt::SetReporter(nullptr);
  }
  // Searches one band by exact id, whereas Tools().Find asks the bar as a whole; a tool can be
  // known to the bar and not stand on the band.
  bool OnBand(const std::string& band, const std::string& id) {
    for (const auto& tool : bar.Bars(band).Entries())
      if (tool->ID() == id) return true;
    return false;
  }
  Tavrix bar;
  std::vector<std::string> reports;
  // A program with nothing open around the command bar.
  modes_test::NullStateFacts facts;
  modes_test::NullStateActions actions;
  modes_test::NullModeProgramPorts host;
  modes_test::GivenCommandBar commandBar{&bar};
  app::Modes modes{{.facts = facts, .actions = actions, .host = host, .commandBar = &commandBar}};
};

TEST_F(BarEntriesTest, AListEntryStandsEnabledAsTheYellowHighlighter) {
  // The second pass adds an id that is already there, so it also shows that adding again takes the
  // highlighter's present state: the entry goes from enabled to disabled.
  for (const bool yellow : {true, false}) {
    SCOPED_TRACE(yellow ? "yellow enabled" : "yellow disabled");
    bar.Tools("mnuHighlightYellow")->SetEnabled(yellow);
    modes.AddListEntry("mnuVocabList1", "Science words", "Highlight Menu");
    ASSERT_TRUE(bar.Tools().Find("mnuVocabList1"));
    const auto tool = bar.Tools("mnuVocabList1");
    EXPECT_EQ(tool->Name(), "Science words");
    EXPECT_EQ(tool->Type(), 0);
    EXPECT_TRUE(tool->Visible());
    EXPECT_EQ(tool->Enabled(), yellow);
    EXPECT_EQ(tool->State(), 0);
    EXPECT_TRUE(OnBand("Highlight Menu", "mnuVocabList1"));
  }
  modes.RemoveListEntry("mnuVocabList1");
  // The entry is already gone, and removing it again must neither fail nor report.
  modes.RemoveListEntry("mnuVocabList1");
  EXPECT_FALSE(bar.Tools().Find("mnuVocabList1"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(BarEntriesTest, AStoredMenuToolKeepsItsKindAndANewOneIsACheckItem) {
  struct Case {
    const char* what;
    std::string band, id, caption;
    bool stored;
  };
  const std::vector<Case> cases = {
      {"a new picture dictionary", "Select Picture Dictionary Menu", "mnuPictDictAnimals",
       "Animals", false},
      {"the stored sub-menu, its caption kept", "Select Dictionary Menu", "mnuSelectPictDict", "",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stored tool's kind and name are read before AddMenuTool runs, so the comparison is with
    // the bar's own layout. The empty caption must leave that name alone.
    const int16_t kind = c.stored ? bar.Tools(c.id)->Type() : zt::commandbar::kTypeCheck;
    const std::string name = c.stored ? bar.Tools(c.id)->Name() : c.caption;
    modes.AddMenuTool(c.band, c.id, c.caption);
    EXPECT_EQ(bar.Tools(c.id)->Type(), kind);
    EXPECT_EQ(bar.Tools(c.id)->Name(), name);
    EXPECT_TRUE(OnBand(c.band, c.id));
    modes.RemoveMenuTool(c.band, c.id);
    EXPECT_FALSE(OnBand(c.band, c.id));
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(BarEntriesTest, WithoutABarNothingIsTouchedOrReported) {
  // The port itself stays in place and only the bar behind it goes. The fixture's own bar still
  // exists and is inspected below for any change that got through.
  commandBar.bar = nullptr;
  modes.AddListEntry("mnuVocabList1", "Science words", "Highlight Menu");
  // mnuSave is a command the bar does hold, so a removal or hiding that went ahead would show in
  // the checks at the end.
  modes.RemoveListEntry("mnuSave");
  modes.AddMenuTool("Select Picture Dictionary Menu", "mnuPictDictAnimals", "Animals");
  modes.RemoveMenuTool("Select Picture Dictionary Menu", "mnuSelectPictDict");
  modes.ShowBarTool(app::CommandId::mnuSave, false);
  modes.EnableBarTool("mnuSave", false);
  EXPECT_FALSE(bar.Tools().Find("mnuVocabList1"));
  EXPECT_TRUE(bar.Tools().Find("mnuSave"));
  EXPECT_TRUE(bar.Tools("mnuSave")->Visible());
  EXPECT_TRUE(reports.empty());
}

}  // namespace
