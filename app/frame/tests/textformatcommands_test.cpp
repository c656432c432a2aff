// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/textformatcommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame/combobars.h"
#include "app/frame/tests/readfixture.h"
#include "app/frame/writingcommands.h"
#include "app/modes/commandstate.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/forms/lists.h"
#include "platform/testing/treepaths.h"

namespace mainframe {
namespace {

// Checks that the two copies of the alignment and spacing lists, the menu checks and the text stay
// in step. A test drives a command or a list, then reads the display through Shown and the calls
// that reached the writing fakes through Writing. Writing empties the log, so its result covers
// just what ran since the last call or since SetUp. The depth counter and the activated flag are
// globals of the program, so a test that changes them sets them back.
class TextFormatCommandsTest : public testing::ReadFixture {
 protected:
  void SetUp() override {
    ReadFixture::SetUp();
    bar.SetView(nullptr);
    // The fake frame bar is given this catalogue-built bar, so the checks that the commands set
    // can be read back in Shown.
    fakes.commandBar.bar = &bar;
    fakes.neighbours.writing = &fakes.writing.row;
    ran.clear();
  }
  void TearDown() override {
    // The bar is a member of this class and is destroyed before the base fixture, so the fakes let
    // go of it first.
    fakes.commandBar.bar = nullptr;
    ReadFixture::TearDown();
  }
  std::vector<std::string> Writing() {
    std::vector<std::string> out;
    // Focus calls are left out, because a finished list choice also moves the focus to the text
    // and the expected lines name the format work alone.
    for (const std::string& r : ran)
      if (r.rfind("writing.", 0) == 0 && r.rfind("writing.Focus", 0) != 0) out.push_back(r);
    // The whole log goes, including the entries that were filtered out above.
    ran.clear();
    return out;
  }
  // Both lists' index, and which of the menu commands is checked.
  std::string Shown(bool spacing) {
    std::string out;
    for (int copy = 0; copy < 2; ++copy) {
      ComboBarControls& b = Bars().Bar(copy);
      out += std::to_string((spacing ? b.comboLineSpacing : b.comboTextAlignment)->ListIndex()) + " ";
    }
    const char* const ids[2][3] = {{"mnuAlignmentLeft", "mnuAlignmentRight", "mnuAlignmentCenter"},
                                   {"mnuLineSpacingSingle", "mnuLineSpacingDouble", "mnuLineSpacingTriple"}};
    // Each checked id is appended, so two checks at once would give a longer string and fail the
    // comparison. Right alignment alone gives "1 1 mnuAlignmentRight".
    for (const char* id : ids[spacing ? 1 : 0])
      if (bar.Tools(id)->State() == 1) out += id;
    return out;
  }

  zt::commandbar::Tavrix bar{zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))};
};

using Lines = std::vector<std::string>;

TEST_F(TextFormatCommandsTest, TheListsHoldTheirEntriesAndStartAtLeftAndSingle) {
  for (int copy = 0; copy < 2; ++copy) {
    ComboBarControls& b = Bars().Bar(copy);
    ASSERT_EQ(b.comboTextAlignment->ListCount(), 4);
    EXPECT_EQ(b.comboTextAlignment->List(1), "Right Aligned");
    EXPECT_EQ(b.comboTextAlignment->List(2), "Center Aligned");
    EXPECT_EQ(b.comboTextAlignment->List(3), "");
    ASSERT_EQ(b.comboLineSpacing->ListCount(), 4);
    EXPECT_EQ(b.comboLineSpacing->List(2), "Triple Spaced");
  }
  Bars().BuildMDICombos();
  EXPECT_EQ(Shown(false), "0 0 mnuAlignmentLeft");
  EXPECT_EQ(Shown(true), "0 0 mnuLineSpacingSingle");
}

TEST_F(TextFormatCommandsTest, AChangeIsShownAndAppliedToTheText) {
  struct Case {
    // Picks the command to call. An alignment value equals its list index, while a spacing value
    // is one more: spacing 2 shows "1 1" and is applied as 2.
    bool spacing;
    int value;
    const char* shown;
    // The first number is the document's tag, the second the value handed to the text.
    const char* applied;
  } cases[] = {
      {false, 1, "1 1 mnuAlignmentRight", "writing.Alignment 1 1"},
      {false, 2, "2 2 mnuAlignmentCenter", "writing.Alignment 1 2"},
      {false, 0, "0 0 mnuAlignmentLeft", "writing.Alignment 1 0"},
      {true, 2, "1 1 mnuLineSpacingDouble", "writing.LineSpacing 1 2"},
      {true, 3, "2 2 mnuLineSpacingTriple", "writing.LineSpacing 1 3"},
      {true, 1, "0 0 mnuLineSpacingSingle", "writing.LineSpacing 1 1"},
  };
  Open(true);
  for (const Case& c : cases) {
    if (c.spacing)
      ChangeLineSpacing(*frame, c.value);
    else
      ChangeTextAlignment(*frame, c.value);
    EXPECT_EQ(Shown(c.spacing), c.shown) << c.shown;
    EXPECT_EQ(Writing(), Lines{c.applied}) << c.shown;
  }
  // A page image and no document: the lists and checks follow, the text
  // is not there to change.
  Open(false);
  ChangeTextAlignment(*frame, 2);
  EXPECT_EQ(Shown(false), "2 2 mnuAlignmentCenter");
  // With tag 0 there is no active window, so ActiveTextWindow gives 0 and the apply step is
  // skipped.
  docs.activeDoc = 0;
  ChangeLineSpacing(*frame, 2);
  EXPECT_EQ(Shown(true), "1 1 mnuLineSpacingDouble");
  // The log was not emptied between the two changes, so this one check covers both.
  EXPECT_TRUE(Writing().empty());
}

TEST_F(TextFormatCommandsTest, WhileTheProgramSetsTheListsNothingReachesTheText) {
  Open(true);
  // Raised by hand, as ListDepth does it. The display functions for the lists and checks run at
  // any depth; the apply step is what stops.
  ++app::ComboUpdateDepth;
  ChangeLineSpacing(*frame, 3);
  ChangeTextAlignment(*frame, 1);
  --app::ComboUpdateDepth;
  EXPECT_EQ(Shown(true), "2 2 mnuLineSpacingTriple");
  EXPECT_EQ(Shown(false), "1 1 mnuAlignmentRight");
  EXPECT_TRUE(Writing().empty());
  // Values out of range change nothing, not even the lists.
  ChangeLineSpacing(*frame, 0);
  // 4 is a value ShowLineSpacingUI accepts for the blank entry, but a change takes 1 to 3 only.
  ChangeLineSpacing(*frame, 4);
  // 3 would show the blank entry if it got as far as SetTextAlignmentUI; the range check returns
  // first.
  ChangeTextAlignment(*frame, 3);
  EXPECT_EQ(Shown(true), "2 2 mnuLineSpacingTriple");
  EXPECT_EQ(Shown(false), "1 1 mnuAlignmentRight");
  EXPECT_TRUE(Writing().empty());
}

TEST_F(TextFormatCommandsTest, TheListsChooseInOneCopyAndAnnounce) {
  Open(true);
  // The spoken announcement is made only while this flag is set.
  app::MainFrameActivated = true;
  // Setting the index runs the click procedure as a user's choice would. It is made in copy 1, and
  // copy 0 has to follow.
  Bars().Bar(1).comboTextAlignment->SetListIndex(2);  // Center Aligned
  EXPECT_EQ(Shown(false), "2 2 mnuAlignmentCenter");
  // Index 1 becomes spacing mode 2, which is the 2 in the logged line below.
  Bars().Bar(0).comboLineSpacing->SetListIndex(1);
  EXPECT_EQ(Shown(true), "1 1 mnuLineSpacingDouble");
  EXPECT_EQ(Writing(), (Lines{"writing.Alignment 1 2", "writing.LineSpacing 1 2"}));
  EXPECT_EQ(speech.said, (Lines{"Text alignment set to Center Aligned", "Line spacing set to Double Spaced"}));
  // The blank entry shows the selection's formats again.
  Bars().Bar(0).comboTextAlignment->SetListIndex(3);
  EXPECT_EQ(Writing(), Lines{"writing.UpdateWritingControls 1"});
  // A window that cannot be edited takes no choice.
  fakes.writing.editable = false;
  // The refusal comes after the twin list has followed, so what is tested here is that the text
  // gets no call.
  Bars().Bar(0).comboTextAlignment->SetListIndex(1);
  EXPECT_TRUE(Writing().empty());
  app::MainFrameActivated = false;
}

TEST_F(TextFormatCommandsTest, TheSelectionsFormatsShowMixedAsTheBlankEntry) {
  WritingFormat f;
  // 3 and 4 are the values for a mixed selection. Both lead to list index 3, as spacing is counted
  // from 1.
  f.alignment = 3;
  f.lineSpacing = 4;
  ShowWritingFormat(*frame, f);
  EXPECT_EQ(Shown(false), "3 3 mnuAlignmentLeft");
  EXPECT_EQ(Shown(true), "3 3 mnuLineSpacingSingle");
  f.alignment = 1;
  f.lineSpacing = 3;
  ShowWritingFormat(*frame, f);
  EXPECT_EQ(Shown(false), "1 1 mnuAlignmentRight");
  EXPECT_EQ(Shown(true), "2 2 mnuLineSpacingTriple");
  EXPECT_TRUE(Writing().empty());  // shown under the depth: no choice ran
}

TEST_F(TextFormatCommandsTest, TheLanguageListsShowTheLanguageAtTheCaret) {
  ComboBarControls& a = Bars().Bar(0);
  ComboBarControls& b = Bars().Bar(1);
  // Taken before the new language is shown, so the test does not depend on how many languages the
  // list starts with.
  const int count = a.comboLanguage->ListCount();
  Bars().ShowLanguage(1049, "Klingonese");
  ASSERT_EQ(a.comboLanguage->ListCount(), count + 1);
  EXPECT_EQ(b.comboLanguage->ListCount(), count + 1);
  EXPECT_EQ(a.comboLanguage->Text(), "Klingonese");
  EXPECT_EQ(b.comboLanguage->Text(), "Klingonese");
  // Known again without regard to case: selected, not added twice.
  Bars().ShowLanguage(1049, "KLINGONESE");
  EXPECT_EQ(a.comboLanguage->ListCount(), count + 1);
  // Indexes start at 0, so the entry added to a list of count entries sits at index count.
  EXPECT_EQ(a.comboLanguage->ListIndex(), count);
  // Shown under the depth: the text's language is not changed.
  EXPECT_EQ(std::count_if(ran.begin(), ran.end(),
                          [](const std::string& r) { return r.rfind("Highlight.SetSelectionLanguage", 0) == 0; }),
            0);
}

// A writing font or size chosen for a text puts the highlighter pen down
// before the text takes it; alignment leaves the pen as it is.
TEST_F(TextFormatCommandsTest, AFontOrSizeChoicePutsTheHighlighterPenDown) {
  fakes.neighbours.highlights = &fakes.highlights;
  docs.activeDoc = 1;
  docs.picture = false;  // a text
  zt::forms::ComboBox& sizes = *Bars().Bar(0).comboWritingFontSize;
  // The size is added here and chosen as the last entry, so the sizes already in the list do not
  // matter.
  sizes.AddItem("24");
  fakes.highlights.active = true;
  ComboWritingFontSizeClicked(*frame, sizes.ListCount() - 1);
  EXPECT_EQ(Writing(), (Lines{"writing.FontSize 1 24"}));
  EXPECT_FALSE(fakes.highlights.active);

  zt::forms::ComboBox& fonts = *Bars().Bar(0).comboWritingFont;
  fonts.AddItem("Riverside Sans");
  // The size choice has put the pen down, so it is taken up again; otherwise the check below would
  // pass without the font choice doing anything.
  fakes.highlights.active = true;
  ComboWritingFontClicked(*frame, fonts.ListCount() - 1);
  EXPECT_EQ(Writing(), (Lines{"writing.FontName 1 Riverside Sans"}));
  EXPECT_FALSE(fakes.highlights.active);

  fakes.highlights.active = true;
  ComboTextAlignmentClicked(*frame, 1);
  EXPECT_TRUE(fakes.highlights.active);
  // Unhooked again, as the pen's fake is attached for this test alone.
  fakes.neighbours.highlights = nullptr;
}

}  // namespace
}  // namespace mainframe
