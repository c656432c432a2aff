// Zandrel Tessaly - GPL-3.0-or-later
// The zone properties dialog on a zone editor's table, the key-help
// windows and the colour-pick confirmation.

#include <gtest/gtest.h>

#include "app/zones/tests/nullports.h"
#include "app/zones/zonedialogs.h"
#include "app/zones/zoneeditor.h"
#include "outside/ocr/ocrpage.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"

namespace {

namespace user = zt::forms::user;
using ZoneEditor::ZoneRecord;

// A zone editor on a page of the given zone types, in the mode.
class ZonePropsTest : public ::testing::Test {
 protected:
  struct Ports final : zones::testing::NullEditorPorts {
    int16_t ActiveDocTag() override { return 1; }
  };
  // Row n spans 0 to 50 across and n * 100 to n * 100 + 50 down, so the third zone is 300 to 350
  // and the tops tell the zones apart. A failed ASSERT_TRUE leaves only this helper; the calling
  // test runs on.
  void Zones(std::initializer_list<int16_t> types) {
    ASSERT_TRUE(editor.ZoneEditorOn());
    int32_t n = 0;
    for (int16_t t : types) {
      ++n;
      editor.Table().Append(ZoneRecord{0, n * 100, 50, n * 100 + 50, t, "", false});
    }
  }
  // The dialog on the selected zone; the action runs on it while it shows.
  void Show(const std::function<void(frmZoneProps&)>& action) {
    // Set before Show(true), which blocks until the dialog closes and runs the action meanwhile.
    // The cast is unchecked, so the next form shown must be a frmZoneProps.
    script.OnModal([action](zt::forms::Form& f) { action(static_cast<frmZoneProps&>(f)); });
    frmZoneProps dialog(editor);
    dialog.Show(true);
  }

  // Declared before the editor, which uses the ports for its whole life: members are built in this
  // order and destroyed in reverse.
  Ports ports;
  ZoneEditor::Editor editor{ports};
  zt::forms::DialogScript script;
};

TEST_F(ZonePropsTest, AReadingOrderOfOneMovesTheThirdZoneFirst) {
  Zones({1, 1, 1});
  // Copies, since the dialog reorders the rows. The tops 100, 200, 300 become 300, 100, 200, and
  // the selection follows the moved zone to place 1.
  const ZoneRecord first = editor.Table().Zone(1), third = editor.Table().Zone(3);
  editor.Table().SelectedZone = 3;
  Show([](frmZoneProps& d) {
    EXPECT_TRUE(d.MajorButton.Value());
    EXPECT_EQ(d.ZoneNumber.Text(), "3");
    EXPECT_EQ(d.chkWarn.Value(), 1);
    d.ZoneNumber.SetText("1");
    user::Press(d.OKButton);
  });
  EXPECT_EQ(editor.Table().Zone(1), (ZoneRecord{third.Left, third.Top, third.Right, third.Bottom, 1, "", false}));
  EXPECT_EQ(editor.Table().Zone(2), first);
  EXPECT_EQ(editor.Table().SelectedZone, 1);
}

TEST_F(ZonePropsTest, ABadReadingOrderIsRefusedAndChangesNothing) {
  // Zero lies below the first place, "2x" has a valid start but a bad tail, and 40000 is beyond
  // both the two zones and the int16_t limit of 32767.
  for (const char* typed : {"0", "abc", "", "2x", "40000"}) {
    Zones({1, 1});
    editor.Table().SelectedZone = 2;
    // Cleared after the rows are appended, so that a set flag could only come from the dialog.
    editor.Table().ZonesChanged = false;
    Show([typed](frmZoneProps& d) {
      // Choosing another type first lets the type check below catch an OK that applies part of the
      // input.
      user::Press(d.MinorButton);
      d.ZoneNumber.SetText(typed);
      user::Press(d.OKButton);
      EXPECT_TRUE(d.Loaded()) << typed;
    });
    // back() on an empty list is undefined, hence the fatal check first.
    ASSERT_FALSE(script.Messages().empty());
    EXPECT_EQ(script.Messages().back().text, "Enter a valid reading order.") << typed;
    EXPECT_EQ(editor.Table().Zone(2).Type, ZoneEditor::kPrimaryText) << typed;
    EXPECT_FALSE(editor.Table().ZonesChanged) << typed;
    // Empties the table and ends the mode, so the next round can enter it afresh.
    editor.ZoneEditorCleanup();
  }
}

TEST_F(ZonePropsTest, PrimaryOnASecondaryZoneProposesTheFirstNonPrimaryPlace) {
  Zones({1, 2, 2, 3});
  editor.Table().SelectedZone = 3;
  Show([](frmZoneProps& d) {
    EXPECT_TRUE(d.MinorButton.Value());
    user::Press(d.MajorButton);
    // The types are 1, 2, 2, 3, so the first place after the only primary zone is 2, not the
    // zone's own place 3.
    EXPECT_EQ(d.ZoneNumber.Text(), "2");
    user::Press(d.GraphicButton);
    // A graphic zone takes no reading order; going back to primary below makes the field count
    // again.
    EXPECT_FALSE(d.ZoneNumber.Enabled());
    user::Press(d.MajorButton);
    // The box is the inverse of ZoneSaveWithoutWarning: it starts ticked, and clearing it sets the
    // flag on OK.
    user::Press(d.chkWarn);
    user::Press(d.OKButton);
  });
  EXPECT_EQ(editor.Table().Zone(2).Type, ZoneEditor::kPrimaryText);
  // The zone that stood at place 2 has been pushed down to 3 by the insertion.
  EXPECT_EQ(editor.Table().Zone(3).Type, ZoneEditor::kSecondaryText);
  EXPECT_TRUE(editor.ZoneSaveWithoutWarning);
  EXPECT_EQ(editor.Table().LastZoneType, ZoneEditor::kPrimaryText);
}

TEST_F(ZonePropsTest, OverrideWithAnEmptyTextAsksFirst) {
  for (int answer : {2, 1}) {
    Zones({1});
    editor.Table().SelectedZone = 1;
    // Queued before the dialog shows, because the question comes up inside the press of OK. Answer
    // 2 keeps the zone as it was, 1 goes ahead with the empty text.
    script.AnswerMessage(answer);
    Show([](frmZoneProps& d) {
      user::Press(d.VirButton);
      EXPECT_FALSE(d.ZoneNumber.Enabled());
      user::Press(d.OKButton);
    });
    EXPECT_EQ(script.Messages().back().text, "There is no text for Override OCR.");
    EXPECT_EQ(editor.Table().Zone(1).Type, answer == 1 ? ZoneEditor::kOverrideOCR : ZoneEditor::kPrimaryText);
    editor.ZoneEditorCleanup();
  }
}

// A click into the override text chooses Override OCR; the focus passing
// through it on the way to Reading Order (Tab) changes nothing.
TEST_F(ZonePropsTest, AClickIntoTheOverrideTextChoosesOverrideButTabbingPastItDoesNot) {
  Zones({1});
  editor.Table().SelectedZone = 1;
  Show([](frmZoneProps& d) {
    user::Focus(d.txtAltText);
    EXPECT_TRUE(d.MajorButton.Value());
    EXPECT_TRUE(d.ZoneNumber.Enabled());
    // A drag that ends where it began is a plain click at 60, 60.
    user::Drag(d.txtAltText, 60, 60, 60, 60);
    EXPECT_TRUE(d.VirButton.Value());
    EXPECT_FALSE(d.ZoneNumber.Enabled());
    // Cancel throws away the Override OCR choice, so the zone is still primary afterwards.
    user::Press(d.CancelButton);
  });
  EXPECT_EQ(editor.Table().Zone(1).Type, ZoneEditor::kPrimaryText);
}

TEST(KeyHelpTest, EntriesStandApartUntilTheFurtherKeys) {
  // Blank lines separate the entries up to the "also useful" line; from that line on a single line
  // break is used.
  EXPECT_EQ(KeyHelpText({"A", "B", "These keys are also useful while X:", "C", "D"}),
            "A\r\n\r\nB\r\n\r\nThese keys are also useful while X:\r\nC\r\nD");
  zt::forms::DialogScript script;
  // Enter and Esc both close the window, and it is already unloaded when PressKey returns.
  for (int key : {13, 27}) {
    script.OnModal([key](zt::forms::Form& f) {
      auto& help = static_cast<frmZoneHelp&>(f);
      EXPECT_NE(help.Label1.Caption().find("H - Help."), std::string::npos);
      // Caption() gives the stored text, in which the ampersand is doubled.
      EXPECT_NE(help.Label1.Caption().find("F7 && F8 - Zoom in or out"), std::string::npos);
      user::PressKey(help, key);
      EXPECT_FALSE(help.Loaded());
    });
    frmZoneHelp help;
    help.Show(true);
  }
  frmHFHelp hf;
  hf.Load();
  EXPECT_EQ(hf.Caption(), "Header/Footer Editor Keyboard Commands");
  EXPECT_NE(hf.Label1.Caption().find("P - Apply to all pages."), std::string::npos);
}

TEST(ConfirmColorPickTest, EnterAnswersYesAndEscNo) {
  zt::forms::DialogScript script;
  for (auto [key, yes] : {std::pair{13, true}, std::pair{27, false}}) {
    // The init capture makes a copy under the same name, as C++17 does not let a lambda capture a
    // structured binding directly.
    script.OnModal([key = key](zt::forms::Form& f) { user::PressKey(f, key); });
    frmConfirmColorPick pick;
    // ValidateSelection shows the form itself, so the key press has to be scripted beforehand;
    // Result() still holds the answer after the form has closed.
    EXPECT_EQ(pick.ValidateSelection(0x3366CC), yes) << key;
    EXPECT_EQ(pick.Result(), yes);
  }
}

}  // namespace
