// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/definitionview.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/core/files.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/testing/metafiles.h"
#include "platform/testing/testroots.h"

namespace zt::lexical {
namespace {

class DefinitionViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zt::forms::Runtime::Start(); }
  zt::forms::Form form_{"frmTest"};
  DefinitionView& view_ = form_.Add<DefinitionView>("view");
};

TEST_F(DefinitionViewTest, TextAndPositionsOfAPage) {
  view_.SetPage("<html><body><p><b>pony</b> /ˈpoʊni/</p><ol><li>a small horse</li></ol>"
                "<p>𝔸 wide</p></body></html>");
  EXPECT_EQ(view_.Text(), "pony /ˈpoʊni/\na small horse\n𝔸 wide");
  EXPECT_EQ(view_.TextLength(), 34);
  // A character beyond the BMP counts one.
  view_.MarkRange(29, 6, 0x00FFFF, true);
  EXPECT_EQ(view_.MarkStart(), 29);
  EXPECT_EQ(view_.MarkLength(), 5);  // cut at the end of the text
  view_.MarkRange(100, 3, 0x00FFFF, true);
  EXPECT_EQ(view_.MarkLength(), 0);
  view_.ClearMark();
  EXPECT_EQ(view_.MarkLength(), 0);
}

TEST_F(DefinitionViewTest, LanguageRunsComeFromTheirAnchors) {
  view_.SetPage("<p>chat <a href=\"lang:9\" style=\"text-decoration:none\">cat, tomcat</a> m.</p>");
  const auto runs = view_.Runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].start, 5);
  EXPECT_EQ(runs[1].length, 11);
  EXPECT_EQ(runs[1].language, 9);
  EXPECT_EQ(runs[2].language, 0);
}

TEST_F(DefinitionViewTest, TheSelectionCountsInPositionsOfTheText) {
  // Past a paragraph end and a character beyond the BMP, the selection's
  // positions are those of Text(), not of the document underneath.
  view_.SetPage("<p>pony</p><p>𝔸 small horse</p>");
  view_.Select(7, 5);
  EXPECT_EQ(view_.SelStart(), 7);
  EXPECT_EQ(view_.SelLength(), 5);
  EXPECT_EQ(view_.SelText(), "small");
  view_.Select(40, 3);  // beyond the end: a caret at the end
  EXPECT_EQ(view_.SelStart(), view_.TextLength());
  EXPECT_EQ(view_.SelLength(), 0);
  EXPECT_EQ(view_.SelText(), "");
}

TEST_F(DefinitionViewTest, PlainTextStandsAsWritten) {
  view_.SetPlainText("Sorry!!\nThere is no entry for '<b>x</b>'.");
  EXPECT_EQ(view_.Text(), "Sorry!!\nThere is no entry for '<b>x</b>'.");
}

// A picture dictionary's Windows metafile shows on its page as drawn.
TEST(DefinitionViewPictures, AWindowsMetafileIsShown) {
  zt::forms::Runtime::Start();
  struct Peek : DefinitionView {
    using DefinitionView::DefinitionView;
    QWidget* Widget() const { return OwnWidget(); }
  };
  const std::string path = zt::testing::TestRootDir() + "/apple.wmf";
  ASSERT_EQ(zt::files::ReplaceFile(path, zt::testing::RectangleMetafile(120, 80, 0x0000FF)),
            zt::files::ReplaceResult::kOk);
  zt::forms::Form form("frmTest");
  Peek& view = form.Add<Peek>("view");
  view.Move(0, 0, 6000, 4500);
  view.SetPage("<html><body><p><img src=\"file://" + path +
               "\"></p><p><b>apple</b></p></body></html>");
  const QImage shot = view.Widget()->grab().toImage();
  int red = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) == qRgb(255, 0, 0)) ++red;
  EXPECT_GT(red, 100 * 60);  // the rectangle inside its black frame
}

}  // namespace
}  // namespace zt::lexical
