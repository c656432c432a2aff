// Zandrel Tessaly - GPL-3.0-or-later
// A document's own toolbar set in its tag: written, read back, damaged,
// and applied in memory only.
#include <gtest/gtest.h>

#include "app/common/tagproplist.h"
#include "app/modes/featurelocks.h"
#include "app/toolbars/tests/toolbarsfixture.h"

namespace Toolbars::testing {
namespace {

using mainframe::Bars;

// Document 2 is the active one and already has an entry in its tag, so the tests can see whether
// writing a toolbar set leaves foreign entries alone.
class DocToolbarTest : public ToolbarsFixture {
 protected:
  void SetUp() override {
    ToolbarsFixture::SetUp();
    toolbars.InitToolbars();
    docs.tags[2] = "PageNumberOffset=0";
    docs.active = 2;
  }
  // Puts exactly these items on a bar, at places 1, 2, 3 and so on. All items are taken off first,
  // because one left over from the defaults would share a place with a new one. An empty list
  // empties the bar.
  void Place(int bar, std::vector<int> ids) {
    for (int id = 1; id <= ItemCount(bar); ++id) toolbars.Layout().SetButtonPosition(bar, id, -1);
    int16_t p = 1;
    for (int id : ids) toolbars.Layout().SetButtonPosition(bar, id, p++);
  }
  std::string Value() { return fileModule::GetPropValueFromTag(docs.tags[2], kDocToolbarKey); }
};

TEST_F(DocToolbarTest, TheValueHasTheDocumentedForm) {
  Place(0, {1, 2, 3});
  toolbars.Layout().separators[0].fill(false);
  toolbars.Layout().SetSeparator(0, 2, true);
  const std::string value = toolbars.EncodeDocToolbar();
  // Only the first bar's section is compared, up to and including its two-byte end mark. It holds
  // name, size and visibility, then the ids in bar order, then the separator places. The literal
  // is split after the escapes because a digit directly behind a hex escape would be read as part
  // of it.
  EXPECT_EQ(value.substr(0, value.find("\xC2\xB0") + 2),
            "Main Toolbar\xC2\xA7" "0\xC2\xA7True\xC2\xA6" "1\xC2\xA7" "2\xC2\xA7" "3\xC2\xA7\xC2\xA6" "2\xC2\xA7\xC2\xB0");
}

TEST_F(DocToolbarTest, WrittenAndReadBackTheLayoutComesBack) {
  // readName differs from nameOne where the name holds a character that the tag or the value uses
  // itself. Each such character becomes one underscore, even if it takes two bytes. The first case
  // also keeps a separator behind its last button.
  struct Case {
    const char* what;
    std::vector<int> barOne;
    std::vector<int> separatorsOne;
    std::vector<int> comboTwo;
    const char* nameOne;
    const char* readName;
  } cases[] = {
      {"an ordinary layout", {5, 1, 47}, {1, 3}, {13, 7}, "Big buttons", "Big buttons"},
      {"an empty bar", {}, {}, {}, "Empty", "Empty"},
      {"the tag's separator in a name", {2}, {}, {1}, "A;B", "A_B"},
      {"the value's own characters in a name", {2}, {}, {1}, "x\xC2\xA7y\xC2\xB0z", "x_y_z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(0, c.barOne);
    Place(3, c.comboTwo);
    toolbars.Layout().separators[0].fill(false);
    for (int p : c.separatorsOne) toolbars.Layout().SetSeparator(0, p, true);
    toolbars.Layout().names[0] = c.nameOne;
    Bars.buttonBarOneButtonSize = 2;
    Bars.comboBarTwoVisible = true;
    // The tag is not reset between the cases, so from the second one on this replaces the set
    // written before.
    toolbars.SaveTBToDoc(2, true);
    EXPECT_EQ(docs.tags[2].rfind("PageNumberOffset=0;", 0), 0u);  // the tag's other entries stay
    // Another layout meanwhile, then the document's comes back.
    toolbars.ApplyToolbarSet("Classic");
    // Classic has just overwritten the layout, so whatever matches from here on must have come
    // from the tag.
    toolbars.ApplyDocToolbar(2);
    EXPECT_EQ(toolbars.Layout().names[0], c.readName);
    EXPECT_EQ(Bars.buttonBarOneButtonSize, 2);
    EXPECT_TRUE(Bars.comboBarTwoVisible);
    std::vector<int> one, seps, combo;
    // Walking over the places gives the ids in bar order. A place without a button answers -1 and
    // is skipped.
    for (int p = 1; p <= kButtonCount; ++p) {
      if (toolbars.Layout().ButtonAtPosition(0, p) > 0) one.push_back(toolbars.Layout().ButtonAtPosition(0, p));
      if (toolbars.Layout().GetSeparator(0, p)) seps.push_back(p);
    }
    for (int p = 1; p <= kComboItemCount; ++p) {
      if (toolbars.Layout().ButtonAtPosition(3, p) > 0) combo.push_back(toolbars.Layout().ButtonAtPosition(3, p));
    }
    EXPECT_EQ(one, c.barOne);
    EXPECT_EQ(seps, c.separatorsOne);
    EXPECT_EQ(combo, c.comboTwo);
    EXPECT_EQ(Messages().back(), "This document contains a custom toolbar set.  Your personal toolbar preferences "
                                 "will be restored next time you start Zandrel Tessaly.");
    // In memory only: the user's file keeps the layout last stored.
    EXPECT_EQ(Pref("ButtonBarOneCustomization", "ToolbarName"), "Main Toolbar");
  }
}

TEST_F(DocToolbarTest, ADamagedValueIsReadAsFarAsItGoes) {
  // The size is set to 1 because the default is 0: if the unreadable "wide" reset the size instead
  // of leaving it, the check would notice.
  Bars.buttonBarOneButtonSize = 1;
  std::string tag = kDocToolbarKey;
  tag += "=Mine\xC2\xA7wide\xC2\xA7True\xC2\xA6" "99\xC2\xA7" "4\xC2\xA7\xC2\xA6" "x\xC2\xA7\xC2\xB0";
  docs.tags[2] = tag;
  toolbars.ApplyDocToolbar(2);
  EXPECT_EQ(toolbars.Layout().names[0], "Mine");
  EXPECT_EQ(Bars.buttonBarOneButtonSize, 1);  // the size that is not one stays as it was
  // The unknown id 99 is dropped but still uses up its place. Id 4 therefore stands at place 2,
  // and place 1 stays empty.
  EXPECT_EQ(toolbars.Layout().ButtonAtPosition(0, 2), 4);
  EXPECT_EQ(toolbars.Layout().ButtonAtPosition(0, 1), -1);
  // The sections that are missing: empty names, no items.
  EXPECT_EQ(toolbars.Layout().names[1], "");
  EXPECT_FALSE(toolbars.Layout().HasItems(1));
  EXPECT_GE(std::count(reports.begin(), reports.end(), "Toolbars::ApplyDocToolbar()"), 2);
}

TEST_F(DocToolbarTest, OnlyPageDocumentsCarryASetAndTheLockStopsWriting) {
  // A document without a tag cannot take a set: nothing is written and it is not marked as
  // changed.
  docs.tags.erase(5);
  toolbars.SaveTBToDoc(5, true);
  EXPECT_FALSE(toolbars.DocContainsToolbarInfo(5));
  EXPECT_TRUE(docs.dirty.empty());

  app::FeatureLocks.CustomizableToolbarsEnabled = false;
  toolbars.SaveTBToDoc(2, true);
  // The lock is shared with other tests, so it is released before anything is checked.
  app::FeatureLocks.CustomizableToolbarsEnabled = true;
  EXPECT_EQ(docs.tags[2], "PageNumberOffset=0");

  toolbars.SaveTBToDoc(2, true);
  EXPECT_TRUE(toolbars.DocContainsToolbarInfo(2));
  toolbars.SaveTBToDoc(2, false);
  // The key stays, empty: no set, and the document changed.
  EXPECT_NE(docs.tags[2].find(std::string(kDocToolbarKey) + "="), std::string::npos);
  EXPECT_FALSE(toolbars.DocContainsToolbarInfo(2));
  // One mark is for writing the set and one for emptying it. The attempts on document 5 and under
  // the lock added none.
  EXPECT_EQ(docs.dirty, (std::vector<int16_t>{2, 2}));
  const std::size_t shown = script.Messages().size();
  toolbars.ApplyDocToolbar(2);
  // An empty set is not applied, so the notice about a custom toolbar set does not appear either.
  EXPECT_EQ(script.Messages().size(), shown);
}

}  // namespace
}  // namespace Toolbars::testing
