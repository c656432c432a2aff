// Zandrel Tessaly - GPL-3.0-or-later
// A rendered page recognised by tesseract inside the zones of a zone
// table reads in the zones' order; the words of a header mark are the
// ones reading leaves out.  A recognition takes about a second.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/zones/hfstore.h"
#include "app/zones/tests/nullports.h"
#include "app/zones/zonetable.h"
#include "outside/ocr/glyphor.h"
#include "outside/ocr/tests/recordingsink.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/testing/testroots.h"

namespace {

using zt::ocr::OcrRect;

// The two halves of each line stand as two columns.
const std::vector<std::string> kLines = {"Rivers flow south      Lakes stay calm",
                                         "toward the ocean.      under thin ice.",
                                         "Boats carry grain      Children skate"};

// The box around some of the rendered words, widened by margin.
OcrRect Around(const zt::ocr::testing::RenderedPage& page, std::initializer_list<size_t> words, int margin) {
  OcrRect r = page.words[*words.begin()].ink;
  for (size_t i : words) {
    const OcrRect& w = page.words[i].ink;
    r = {std::min(r.left, w.left), std::min(r.top, w.top), std::max(r.right, w.right), std::max(r.bottom, w.bottom)};
  }
  return {r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
}

std::vector<std::string> Recognise(zt::ocr::Glyphor& control, const std::string& picture,
                                   ZoneEditor::ZoneTable* zones) {
  zt::ocr::testing::RecordingSink sink;
  control.SetEventSink(&sink);
  auto page = control.Pages().Add(control.Pages().Count() + 1);
  page->Image().LoadImage(picture, 1, 1);
  int16_t tasks = static_cast<int16_t>(page->TasksToDo());
  if (zones) {
    ZoneEditor::PutZones(*zones, page->Template(), false);
    tasks = zt::ocr::task::kRecognize;
  }
  page->AsyncMultipleTasks(tasks, false);
  EXPECT_TRUE(sink.WaitDone());
  control.SetEventSink(nullptr);
  // The words without their full stops, which a stray speck can add.
  std::vector<std::string> words;
  for (int32_t n = 1; n <= page->WordCount(); ++n) {
    std::string w = page->GetWordN(n)->Text();
    std::erase(w, '.');
    words.push_back(w);
  }
  return words;
}

TEST(ZoneRecognitionTest, TwoColumnsAreReadInZoneOrder) {
  const std::string dir = zt::testing::MakeTempDir("zones");
  const auto rendered = zt::ocr::testing::RenderTextPage(dir + "/columns.png", kLines, 2400, 900);
  ASSERT_EQ(rendered.words.size(), 17u);
  OcrRect left = Around(rendered, {0, 1, 2, 6, 7, 8, 12, 13, 14}, 15);
  OcrRect right = Around(rendered, {3, 4, 5, 9, 10, 11, 15, 16}, 15);
  // The columns meet in the middle of the gap between them.
  const int32_t middle = (left.right + right.left) / 2;
  left.right = middle;
  right.left = middle + 1;
  ZoneEditor::ZoneTable zones;
  zones.Append({right.left, right.top, right.right, right.bottom, ZoneEditor::kPrimaryText, "", false});
  zones.Append({left.left, left.top, left.right, left.bottom, ZoneEditor::kPrimaryText, "", false});
  // Renumbered as the editor's 1 key does: the left column reads first.
  ASSERT_TRUE(zones.MoveZone(2, 1));

  zt::ocr::Glyphor control;
  const std::vector<std::string> leftWords = {"Rivers", "flow", "south", "toward", "the", "ocean",
                                              "Boats", "carry", "grain"};
  const std::vector<std::string> rightWords = {"Lakes", "stay", "calm", "under", "thin", "ice",
                                               "Children", "skate"};
  std::vector<std::string> expected = leftWords;
  expected.insert(expected.end(), rightWords.begin(), rightWords.end());
  EXPECT_EQ(Recognise(control, rendered.path, &zones), expected);

  // The right column made secondary: it reads after the primary text, and
  // the template keeps that order.
  ASSERT_TRUE(zones.MoveZone(1, 2));
  ASSERT_TRUE(zones.ZoneTypeChange(1, ZoneEditor::kSecondaryText));
  EXPECT_EQ(Recognise(control, rendered.path, &zones), expected);
  EXPECT_EQ(ZoneEditor::MakeZoneTags(zones).minorText, "2");
}

// The page's tags and its document's, held in maps.
class MapDocument final : public HFEditor::testing::NullHFDocument {
 public:
  int16_t DocTag() override { return 1; }
  int32_t CurrentPage() override { return 1; }
  int32_t PageCount() override { return 1; }
  std::string PageValue(int32_t, const std::string& key) override { return page[key]; }
  void SetPageValue(int32_t, const std::string& key, const std::string& value) override { page[key] = value; }
  std::string DocValue(const std::string& key) override { return doc[key]; }
  void SetDocValue(const std::string& key, const std::string& value) override { doc[key] = value; }
  std::map<std::string, std::string> page, doc;
};

TEST(ZoneRecognitionTest, ReadingLeavesOutTheWordsOfAHeaderMark) {
  const std::string dir = zt::testing::MakeTempDir("header");
  const auto rendered = zt::ocr::testing::RenderTextPage(
      dir + "/header.png", {"Chapter Three page 41", "", "The river rises in the hills."}, 2000, 900);
  zt::ocr::Glyphor control;
  zt::ocr::testing::RecordingSink sink;
  control.SetEventSink(&sink);
  auto page = control.Pages().Add(1);
  page->Image().LoadImage(rendered.path, 1, 1);
  int16_t tasks = static_cast<int16_t>(page->TasksToDo());
  page->AsyncMultipleTasks(tasks, false);
  ASSERT_TRUE(sink.WaitDone());
  control.SetEventSink(nullptr);

  // The header applied to all pages as a group, the page naming it.
  const OcrRect header = Around(rendered, {0, 1, 2, 3}, 20);
  MapDocument doc;
  doc.doc["HFGroup"] = "1," + std::to_string(header.left) + "," + std::to_string(header.top) + "," +
                       std::to_string(header.right) + "," + std::to_string(header.bottom);
  doc.page["HFGroupID"] = "1";
  HFEditor::HFStore marks;
  marks.GetHFs(doc);
  std::vector<std::string> read;
  for (int32_t n = 1; n <= page->WordCount(); ++n) {
    const auto& w = page->GetWordN(n);
    const OcrRect& r = w->Rect();
    if (!marks.RectInHeaderFooter(r.left, r.top, r.right, r.bottom, false)) read.push_back(w->Text());
  }
  ASSERT_EQ(read.size(), 6u);
  EXPECT_EQ(read.front(), "The");
  EXPECT_EQ(read[2], "rises");
}

}  // namespace
