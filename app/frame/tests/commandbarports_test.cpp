// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/commandbarports.h"

#include <gtest/gtest.h>

#include "app/core/programstate.h"
#include "outside/commandbar/bar.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/testing/treepaths.h"

namespace {

// Checks the command bar port against a real bar built from the catalogue: the dictionary menu is
// filled, one dictionary is chosen, and captions set through the port are read back from the
// tools.
TEST(CommandBarSeamTest, DictionaryMenuIsBuiltOnceOnTheRealBarAndCaptionsReachTheTools) {
  zt::commandbar::Tavrix bar(zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv")));
  mainframe::TavrixCommandBarPorts seam(bar);
  app::State = {};
  auto& list = app::State.AvailableDictionaries;
  list.names = {"Collaborative International Dictionary of English", "German-English"};
  list.folders = {"/a", "/b"};
  list.numbers = {1, 36};
  varModule::BuildDictMenus(seam);
  // The second call must not add entries again; the count below stays at 2.
  varModule::BuildDictMenus(seam);
  auto& menu = bar.Bars("Select Dictionary Menu");
  ASSERT_EQ(menu.Tools().Count(), 2);
  EXPECT_EQ(menu.Tools().Item(2)->Name(), "&2 German-English");
  // Number 36 is second in the list. Ids count from 0 and captions from 1, so it is mnuDictChoice1
  // with caption "&2".
  varModule::EnableDictMenus(seam, 36, 1031);
  EXPECT_FALSE(bar.Tools("mnuDictChoice0")->Visible());
  EXPECT_TRUE(bar.Tools("mnuDictChoice1")->Visible());
  EXPECT_EQ(bar.Tools("mnuDictChoice1")->State(), 1);

  seam.SetCaption("mnuHighlightYellow", "&1 Sunflower");
  EXPECT_EQ(bar.Tools("mnuHighlightYellow")->Name(), "&1 Sunflower");
  seam.SetCaption("mnuNoSuchTool", "x");  // ignored
}

}  // namespace
