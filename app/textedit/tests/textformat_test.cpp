// Zandrel Tessaly - GPL-3.0-or-later
// Line spacing and alignment as the writing row sets and reads them, and
// the formats a text keeps through an RTF save and reopen.
#include "app/textedit/textformat.h"

#include <gtest/gtest.h>

#include <string>

#include "app/textedit/textboxmodule.h"
#include "app/textedit/textcolours.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace TextBoxModule {
namespace {

// Tests the spacing and alignment conversions as plain functions, then sets formats on a box in a
// form and compares them with a reopened copy. Reopened saves the fixture's box and loads the file
// into a new document, and Select moves the selection in either of the two. The format getters
// answer for the current selection, so each check selects its range first. Reopened replaces the
// copy of an earlier call, which ends the life of the reference that call returned.
TEST(TextFormatTest, LineSpacingIsSetAndReadOnOneScale) {
  // Double spacing of a 12-point text at 15 twips per pixel.
  EXPECT_EQ(LineSpacingTwips(2, 12, 15), 540);
  // The expected values are (2 * mode - 1) * size * twips per pixel: 1 * 12 * 15 = 180, 3 * 180 =
  // 540 and 5 * 180 = 900.
  EXPECT_EQ(LineSpacingTwips(1, 12, 15), 180);
  EXPECT_EQ(LineSpacingTwips(3, 12, 15), 900);
  EXPECT_EQ(LineSpacingTwips(2, ATX45Lib::kMixed, 15), 450);  // a mixed size counts as 10
  // A mode outside 1 to 3 gives 0, which the reading side below takes for single spacing.
  for (int bad : {0, 4, -1}) EXPECT_EQ(LineSpacingTwips(bad, 12, 15), 0) << bad;

  // For 12 points one unit is 12 * 15 = 180. Below two units (359) reads as mode 1, from 360 to
  // 719 as mode 2, and from 720 on as mode 3; a negative spacing is mixed. With a mixed size the
  // unit is 10 * 15 = 150, so 450 is three units and mode 2.
  struct Case {
    int32_t spacing, size;
    int mode;
  } cases[] = {
      {0, 12, 1},     {180, 12, 1},  {359, 12, 1}, {360, 12, 2},  {540, 12, 2},
      {719, 12, 2},   {720, 12, 3},  {900, 12, 3}, {-1, 12, kSpacingMixed},
      {450, ATX45Lib::kMixed, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(LineSpacingMode(c.spacing, c.size, 15), c.mode) << c.spacing;
  // Setting gives 1, 3 or 5 units, each inside its own reading band, so every size comes back to
  // its mode. Mode 2 at 8 points is 360, between 240 and 480.
  for (int mode = 1; mode <= 3; ++mode)
    for (int32_t size : {8, 12, 18, 72}) EXPECT_EQ(LineSpacingMode(LineSpacingTwips(mode, size, 15), size, 15), mode);
}

TEST(TextFormatTest, AlignmentCodesOfTheLists) {
  EXPECT_EQ(AlignmentCode(0), kAlignLeft);
  EXPECT_EQ(AlignmentCode(1), kAlignRight);
  EXPECT_EQ(AlignmentCode(2), kAlignCentre);
  // A value outside 0 to 2 must come out as mixed and not fall back to left.
  for (int32_t other : {3, ATX45Lib::kMixed, -1, 7}) EXPECT_EQ(AlignmentCode(other), kAlignMixed);
}

class TextFormatBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runtime is started before the form is made.
    zt::forms::Runtime::Start();
    form = std::make_unique<zt::forms::Form>("frmFormats");
    box = &form->Add<ATX45Lib::ATX45>("TextBox1");
    form->Resize(9000, 6000);
    box->Move(0, 0, 9000, 6000);
  }
  // Saved as RTF and loaded into a fresh box.
  ATX45Lib::TextDocument& Reopened() {
    const std::string path = roots.Base() + "/formats.rtf";
    // EXPECT is used because ASSERT returns without a value, which a function returning a
    // reference cannot do.
    EXPECT_TRUE(SaveTextBoxToFile(*box, path, kFormatRtf));
    // A new document holds no formats of its own making, so what the checks find there came from
    // the file.
    again = std::make_unique<ATX45Lib::TextDocument>();
    EXPECT_TRUE(TextBoxLoadFile(*again, path, kFormatRtf));
    return *again;
  }
  static void Select(ATX45Lib::TextDocument& b, int32_t start, int32_t length) {
    b.SetSelect(false);
    b.SetSelStart(start);
    b.SetSelLength(length);
  }

  // Members are destroyed in reverse order, so the folder roots outlast the form and the reopened
  // document.
  zt::testing::ScopedRoots roots;
  std::unique_ptr<zt::forms::Form> form;
  // Points into the form, which holds the box; it is valid only while form is.
  ATX45Lib::ATX45* box = nullptr;
  std::unique_ptr<ATX45Lib::TextDocument> again;
};

TEST_F(TextFormatBoxTest, FormatsSurviveAnRtfSaveAndReopen) {
  // CR and LF take one position each, so the paragraphs start at 0, 12 (10 + 2) and 25 (12 + 11 +
  // 2).
  box->SetText("First line\r\nSecond line\r\nThird line");
  // Paragraph 1 centred, double spaced, Times 20 bold; 2 right aligned and
  // triple spaced with indents; 3 italic underlined 14 points.
  Select(*box, 0, 10);
  box->SetFontName("Times New Roman");
  box->SetFontSize(20);
  box->SetFontBold(ATX45Lib::kTrue);
  box->SetAlignment(kAlignCentre);
  box->SetLineSpacing(LineSpacingTwips(2, 20, 15));
  Select(*box, 12, 11);
  box->SetAlignment(kAlignRight);
  box->SetLineSpacing(LineSpacingTwips(3, 12, 15));
  box->SetLeftIndent(720);
  box->SetRightIndent(360);
  Select(*box, 25, 10);
  box->SetFontItalic(ATX45Lib::kTrue);
  box->SetFontUnder(ATX45Lib::kTrue);
  box->SetFontSize(14);

  ATX45Lib::TextDocument& b = Reopened();
  EXPECT_EQ(b.Text(), box->Text());
  Select(b, 0, 10);
  EXPECT_EQ(b.FontName(), "Times New Roman");
  EXPECT_EQ(b.FontSize(), 20);
  EXPECT_EQ(b.FontBold(), ATX45Lib::kTrue);
  EXPECT_EQ(AlignmentCode(b.Alignment()), kAlignCentre);
  // The spacing written was 3 * 20 * 15 = 900. Read with size 12 it would pass for triple, so the
  // size given here must be that of paragraph 1.
  EXPECT_EQ(LineSpacingMode(b.LineSpacing(), 20, 15), 2);
  Select(b, 12, 11);
  EXPECT_EQ(AlignmentCode(b.Alignment()), kAlignRight);
  EXPECT_EQ(LineSpacingMode(b.LineSpacing(), 12, 15), 3);
  EXPECT_EQ(b.LeftIndent(), 720);
  EXPECT_EQ(b.RightIndent(), 360);
  Select(b, 25, 10);
  EXPECT_EQ(b.FontItalic(), ATX45Lib::kTrue);
  EXPECT_NE(b.FontUnder(), 0);
  EXPECT_EQ(b.FontSize(), 14);
  // Bold was set on paragraph 1 only and must not run on into the third.
  EXPECT_EQ(b.FontBold(), ATX45Lib::kFalse);
  // The whole text holds three alignments: mixed.
  Select(b, 0, b.TextLength());
  EXPECT_EQ(AlignmentCode(b.Alignment()), kAlignMixed);
  EXPECT_EQ(LineSpacingMode(b.LineSpacing(), 12, 15), kSpacingMixed);
}

TEST_F(TextFormatBoxTest, ColoursAndMarkersSurviveAnRtfSaveAndReopen) {
  // "red" is at 0 to 2, "marked" at 4 to 9, "note" at 11 to 14, the marker at 16 and "plain" at 18
  // to 22.
  box->SetText("red marked note 1 plain");
  auto rgb = [](int16_t n) { return static_cast<int32_t>(ATX45Lib::ColourOfNumber(n)); };
  Select(*box, 0, 3);
  box->SetFontColor(rgb(12));  // a text colour
  Select(*box, 4, 6);
  box->SetFontBackColor(rgb(14));  // the yellow highlighter
  Select(*box, 11, 4);
  box->SetFontColor(rgb(9));  // a note's blue anchor with its tag
  box->SetHTag(7);
  Select(*box, 16, 1);
  box->SetFontSubSup(6);  // its raised marker

  ATX45Lib::TextDocument& b = Reopened();
  // The positions below mean nothing in a different text, so the test stops here if it changed.
  ASSERT_EQ(b.Text(), box->Text());
  // Each row also says which colours must be absent, so a highlighter that came back as a text
  // colour would fail.
  struct Case {
    const char* what;
    int32_t start, length;
    bool red, yellow, blue;
  } cases[] = {
      {"red", 0, 3, true, false, false},
      {"marked", 4, 6, false, true, false},
      {"note", 11, 4, false, false, true},
      {"plain", 18, 5, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextColorIsUsed(b, c.start, c.length, rgb(12)), c.red) << c.what;
    EXPECT_EQ(BackColorIsUsed(b, c.start, c.length, rgb(14)), c.yellow) << c.what;
    EXPECT_EQ(TextColorIsUsed(b, c.start, c.length, rgb(9)), c.blue) << c.what;
  }
  // The runs end where they ended.
  EXPECT_EQ(TextFontColorChangePos(b, 0, rgb(12)), 3);
  // The highlighter covers 4 to 9, so the first position past it is 10.
  EXPECT_EQ(TextFontBackColorChangePos(b, 4, rgb(14)), 10);
  Select(b, 12, 1);
  EXPECT_TRUE(HTagWithinSelection(b));
  Select(b, 19, 2);
  EXPECT_FALSE(HTagWithinSelection(b));
  Select(b, 16, 1);
  // Only the sign is checked: a positive value is raised text.
  EXPECT_GT(b.FontSubSup(), 0);
}

TEST_F(TextFormatBoxTest, APageBreakStartsTheNextParagraphOnANewPageAndIsKept) {
  box->SetText("Before after");
  box->SetFocus();
  // "Before " is 7 characters long, so the blank stays with the first paragraph and "after" begins
  // the second.
  box->SetSelStart(7);
  InsertPageBreak(*box);
  EXPECT_EQ(box->Text(), "Before \r\nafter");
  EXPECT_EQ(box->NumParagraphs(), 2);
  ATX45Lib::TextDocument& b = Reopened();
  EXPECT_EQ(b.Text(), "Before \r\nafter");
  // The break is not a character in the text but a property of the paragraph, the RTF word
  // \pagebb, so it has to be looked for in the formatted text.
  EXPECT_NE(box->FText().find("\\pagebb"), std::string::npos);
  EXPECT_NE(b.FText().find("\\pagebb"), std::string::npos);
  // A read-only box takes no page break.
  box->SetWriteProtect(ATX45Lib::kReadOnly);
  box->SetSelStart(2);
  InsertPageBreak(*box);
  EXPECT_EQ(box->Text(), "Before \r\nafter");
}

TEST_F(TextFormatBoxTest, TheFormatKeysChangeTheSelection) {
  box->SetText("small Big");
  Select(*box, 0, 5);
  // Bold, italic and underline go on, and off again.
  for (int round = 0; round < 2; ++round) {
    // The first round finds plain text and switches the three on; the second finds them on and
    // switches them off.
    const int32_t want = round == 0 ? ATX45Lib::kTrue : ATX45Lib::kFalse;
    ASSERT_TRUE(ChangeFont(*box, FontChange::kBold));
    ASSERT_TRUE(ChangeFont(*box, FontChange::kItalic));
    ASSERT_TRUE(ChangeFont(*box, FontChange::kUnderline));
    EXPECT_EQ(box->FontBold(), want) << round;
    EXPECT_EQ(box->FontItalic(), want) << round;
    EXPECT_EQ(box->FontUnder() != 0, round == 0) << round;
  }
  // Part of the selection bold: all of it becomes bold.
  Select(*box, 6, 3);
  box->SetFontBold(ATX45Lib::kTrue);
  Select(*box, 0, 9);
  ASSERT_TRUE(ChangeFont(*box, FontChange::kBold));
  EXPECT_EQ(box->FontBold(), ATX45Lib::kTrue);
  Select(*box, 0, 5);
  // The raise equals the font size, so fixing the size at 12 gives the 12 and -12 expected below.
  box->SetFontSize(12);
  ASSERT_TRUE(ChangeFont(*box, FontChange::kSuperscript));
  EXPECT_EQ(box->FontSubSup(), 12);
  ASSERT_TRUE(ChangeFont(*box, FontChange::kSuperscript));
  EXPECT_EQ(box->FontSubSup(), 0);
  ASSERT_TRUE(ChangeFont(*box, FontChange::kSubscript));
  EXPECT_EQ(box->FontSubSup(), -12);
  ASSERT_TRUE(ChangeFont(*box, FontChange::kSuperscript));  // lowered text is raised
  EXPECT_EQ(box->FontSubSup(), 12);
  ASSERT_TRUE(ChangeFont(*box, FontChange::kLarger));
  EXPECT_EQ(box->FontSize(), 13);
  box->SetFontSize(1);
  // Size 1 is the lower limit: the change is refused and the size stays.
  EXPECT_FALSE(ChangeFont(*box, FontChange::kSmaller));
  EXPECT_EQ(box->FontSize(), 1);
  // Two sizes in the selection: what goes by the size changes nothing.
  Select(*box, 6, 3);
  box->SetFontSize(20);
  Select(*box, 0, 9);
  ASSERT_EQ(box->FontSize(), ATX45Lib::kMixed);
  for (FontChange sized : {FontChange::kSuperscript, FontChange::kSubscript, FontChange::kLarger,
                           FontChange::kSmaller})
    EXPECT_FALSE(ChangeFont(*box, sized)) << static_cast<int>(sized);
  // "Big" is read alone to show that none of the four refused changes touched it; the whole
  // selection would only answer mixed.
  Select(*box, 6, 3);
  EXPECT_EQ(box->FontSize(), 20);
  EXPECT_EQ(box->FontSubSup(), 0);
}

}  // namespace
}  // namespace TextBoxModule
