// Zandrel Tessaly - GPL-3.0-or-later
// OCR pages built by hand: word identity and look-ups, the template, the
// RTF and the text layer's form.
#include "outside/ocr/ocrpage.h"

#include <gtest/gtest.h>

#include "outside/ocr/ocrerrors.h"

namespace zt::ocr {
namespace {

// Two regions: "The quick" / "brown fox" and "jumps".
PageContent TwoRegions() {
  PageContent c;
  c.width = 1000;
  c.height = 800;
  c.zones = {ZoneData{zonekind::kText, {0, 0, 500, 200}}, ZoneData{zonekind::kPicture, {0, 300, 500, 600}}};
  RegionData r1{{10, 10, 300, 90}, 1, {}};
  r1.lines.push_back(LineData{{10, 10, 300, 40}, {{"The", {10, 10, 80, 40}}, {"quick", {100, 10, 300, 40}}}});
  r1.lines.push_back(LineData{{10, 50, 250, 90}, {{"brown", {10, 50, 150, 90}}, {"fox", {170, 50, 250, 90}}}});
  // The second number names the zone a region came from, counted from 1. The first region lies in
  // zone 1; this one, from 600 to 800 across, lies in neither zone and carries 0.
  RegionData r2{{600, 10, 800, 40}, 0, {}};
  r2.lines.push_back(LineData{{600, 10, 800, 40}, {{"jumps", {600, 10, 800, 40}}}});
  c.regions = {r1, r2};
  return c;
}

TEST(OcrPage, AWordIsTheSameObjectByEveryRoad) {
  OcrPage page{std::weak_ptr<detail::ControlCore>()};
  page.SetContent(TwoRegions());
  ASSERT_EQ(page.WordCount(), 5);
  int32_t n = 0;
  for (const auto& region : page.Regions()) {
    for (const auto& line : region->Lines()) {
      for (const auto& word : line->Words()) {
        ++n;
        EXPECT_EQ(page.GetWordN(n), word);
        EXPECT_EQ(page.GetIndexOfWord(word), n);
        const OcrRect& r = word->Rect();
        EXPECT_EQ(page.GetWordXY(r.left, r.bottom), word);  // edges inside
        EXPECT_EQ(page.Error(), 0);
      }
    }
  }
  EXPECT_EQ(page.GetWordXY(90, 20), nullptr);  // between "The" and "quick"
  // A missed look-up returns null and sets Error, while an index past the last of the five words
  // throws.
  EXPECT_NE(page.Error(), 0);
  EXPECT_THROW(page.GetWordN(6), Error);

  // Words of another page, or of this page's earlier content, are foreign.
  OcrPage other{std::weak_ptr<detail::ControlCore>()};
  other.SetContent(TwoRegions());
  EXPECT_EQ(page.GetIndexOfWord(other.GetWordN(1)), 0);
  EXPECT_NE(page.Error(), 0);
  // SetContent makes new word objects even from equal content, so the word held here loses its
  // index but keeps its text.
  const auto old = page.GetWordN(2);
  page.SetContent(TwoRegions());
  EXPECT_EQ(page.GetIndexOfWord(old), 0);
  EXPECT_EQ(old->Text(), "quick");
  EXPECT_EQ(page.GetIndexOfWord(nullptr), 0);
}

TEST(OcrPage, ContentRoundTripsAndKeepsEditedTexts) {
  OcrPage page{std::weak_ptr<detail::ControlCore>()};
  page.SetContent(TwoRegions());
  // The literal is split because "c" is a hex digit and would otherwise be read as part of the
  // \xA0 escape. Word 4 is the second word of the first region's second line.
  page.GetWordN(4)->SetText("fox\xC2\xA0" "cub");
  PageContent expected = TwoRegions();
  expected.regions[0].lines[1].words[1].text = "fox\xC2\xA0" "cub";
  EXPECT_EQ(page.Content(), expected);
  EXPECT_EQ(page.Width(), 1000);
  EXPECT_EQ(page.TextLayerResolution(), 300);
}

TEST(OcrPage, TemplateRectanglesShiftOnAddAndRemove) {
  OcrPage page{std::weak_ptr<detail::ControlCore>()};
  ZoneTemplate& t = page.Template();
  t.Add(1, 1, 1, 10, 10);
  t.Add(2, 2, 2, 20, 20);
  t.Add(1, 0, 0, 5, 5);  // in front
  // The right edges now run 5, 10, 20, and Remove(1) brings 10 back to the front. With two
  // rectangles left, Add takes positions 1 to 3 and Remove 1 to 2, so 4 and 3 throw.
  ASSERT_EQ(t.Count(), 3);
  EXPECT_EQ(t.Item(1)->Right(), 5);
  EXPECT_EQ(t.Item(1)->Kind(), zonekind::kText);
  t.Remove(1);
  EXPECT_EQ(t.Item(1)->Right(), 10);
  EXPECT_EQ(t.Count(), 2);
  EXPECT_THROW(t.Add(4, 0, 0, 1, 1), Error);
  EXPECT_THROW(t.Remove(3), Error);
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
}

TEST(OcrPage, RtfHoldsTheWordsInReadingOrderWithBoxesInTheLayer) {
  OcrPage page{std::weak_ptr<detail::ControlCore>()};
  PageContent c = TwoRegions();
  // RTF writes a character beyond ASCII as signed 16-bit UTF-16 units. The last one here, U+1F600,
  // is the pair D83D DE00: 55357 - 65536 = -10179 and 56832 - 65536 = -8704.
  c.regions[1].lines[0].words[0].text = "{caf\xC3\xA9\\} 2\xF0\x9F\x98\x80";
  page.SetContent(c);
  const std::string layer = page.TextLayer();
  EXPECT_EQ(layer.rfind("{\\rtf1", 0), 0u);
  // Each box follows its word as left, top, right, bottom. Lines of one region are joined by a
  // space, as "quick" and "brown" are; \par comes after the region's last word.
  EXPECT_NE(layer.find("The{\\*\\zndr 10,10,80,40} quick{\\*\\zndr 100,10,300,40} brown"),
            std::string::npos)
      << layer;
  EXPECT_NE(layer.find("fox{\\*\\zndr 170,50,250,90}\\par\n"), std::string::npos);
  // Braces and backslashes escaped, the space kept inside the word, the
  // rest as Unicode escapes.
  EXPECT_NE(layer.find("\\{caf\\u233?\\\\\\}\\u160?2\\u-10179?\\u-8704?{\\*\\zndr"),
            std::string::npos)
      << layer;
  const std::string rtf = page.RTFText();
  EXPECT_EQ(rtf.find("zndr"), std::string::npos);
  EXPECT_NE(rtf.find("The quick brown fox\\par\n"), std::string::npos);
  for (char ch : layer) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
}

TEST(OcrPage, AHandBuiltPageRunsNoTasks) {
  OcrPage page{std::weak_ptr<detail::ControlCore>()};
  // The call takes the tasks from a variable, as the loops that run a page to its end rely on.
  // Here the page's weak pointer to its control is empty, so it must throw.
  int16_t tasks = 12;
  try {
    page.AsyncMultipleTasks(tasks, false);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kErrControlGone);
  }
}

}  // namespace
}  // namespace zt::ocr
