// Zandrel Tessaly - GPL-3.0-or-later
// The pool of OCR pages, the OCR streams and the statistics tags, over a
// control with a scripted engine and pages built by hand.
#include "app/scanocr/ocrpagepool.h"

#include "app/documents/wordlayer/virlayer.h"
#include "app/scanocr/tests/poolfixture.h"
#include "outside/ocr/ocrerrors.h"
#include "outside/ocr/tests/recordingsink.h"
#include "outside/ocr/tests/scriptedbackend.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/testing/testroots.h"

namespace OCR::testing {
namespace {

using zt::ocr::testing::ScriptedBackend;
using zt::ocr::testing::TextBlock;

// One engine for the whole file, created on first use and shared by the controls of successive
// tests. What a test scripts into it stays for the next one, so a test that runs a recognition
// sets the blocks first, and one that holds the engine must release it.
std::shared_ptr<ScriptedBackend> Engine() {
  static auto engine = std::make_shared<ScriptedBackend>();
  return engine;
}

// Builds one region per rectangle, with one line and one word "w" of the same bounds. The word
// count therefore equals the number of rectangles: two rectangles give a WordCount of 2.
zt::ocr::PageContent Regions(std::vector<zt::ocr::OcrRect> rects) {
  zt::ocr::PageContent c;
  for (const auto& r : rects) {
    zt::ocr::RegionData region{r, 0, {}};
    region.lines.push_back(zt::ocr::LineData{r, {zt::ocr::WordData{"w", r}}});
    c.regions.push_back(region);
  }
  return c;
}

// Hands the shared scripted engine to the control as its sole backend, so that recognition results
// are known beforehand. Each test gets a new fixture object, and with it a new control, but the
// same engine.
class Pool : public PoolTest {
 protected:
  Pool()
      : PoolTest(std::make_unique<zt::ocr::Glyphor>(
            std::vector<std::shared_ptr<zt::ocr::RecognitionBackend>>{Engine()})) {}

  // A recognised background page for a store page: the scripted engine's
  // words "Hello world again!" with two suspect characters.
  void RecogniseBackground() {
    auto& engine = *Engine();
    // The words hold 5 + 5 + 6 = 16 characters. With the two suspect ones in "again!" the
    // confidence becomes 100 * (16 - 2) / 16 = 87.5, which the statistics test relies on. Changing
    // a word here changes those expected tags.
    engine.blocks = {TextBlock({10, 10, 200, 60}, {{"Hello", "world"}, {"again!"}})};
    engine.blocks[0].lines[1].words[0].suspect = 2;
    const std::string picture = zt::testing::MakeTempDir("pool") + "/p.tif";
    zt::ocr::testing::WriteTiff(picture, 300, 200);
    pool_->BkgdNumOcrPage = pool_->CreateOCRPage();
    auto page = pool_->PoolPage(pool_->BkgdNumOcrPage);
    page->Image().LoadImage(picture, 1, 0);
    zt::ocr::testing::RecordingSink sink;
    // The control runs the tasks asynchronously and tells a sink when they end. This sink lives on
    // the stack, so the wait has to come before the detaching, and the detaching before the
    // function returns.
    control_->SetEventSink(&sink);
    int16_t tasks = 8;
    page->AsyncMultipleTasks(tasks, false);
    ASSERT_TRUE(sink.WaitDone());
    control_->SetEventSink(nullptr);
  }
};

// Slots count from 1: the table has two entries after the first page because entry 0 holds no
// page.
TEST_F(Pool, SlotsAreTakenLowestFirstAndTheTableOnlyGrows) {
  EXPECT_EQ(pool_->CreateOCRPage(), 1);
  EXPECT_EQ(pool_->OCRPagePool.size(), 2u);
  // ReleaseOCRPage takes a document tag, not a slot, so window 1 must be bound to slot 1 before
  // the call can find the page. Slot 1 is then free again and is the next to be given out, before
  // slot 2.
  host_.windows[1].numOcrPage = 1;
  pool_->ReleaseOCRPage(1);
  EXPECT_EQ(pool_->CreateOCRPage(), 1);
  EXPECT_EQ(pool_->CreateOCRPage(), 2);
  EXPECT_EQ(control_->Pages().Count(), 2);
  // GetOCRPageIndex turns a slot into the page's position in the control, and GetOCRPageNum turns
  // it back. A slot with no page, such as 9, has position 0.
  EXPECT_EQ(pool_->GetOCRPageIndex(2), 2);
  EXPECT_EQ(pool_->GetOCRPageNum(2), 2);
  EXPECT_EQ(pool_->GetOCRPageIndex(9), 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Pool, ReleasingAWindowsPageRemovesItsPositionAndLaterPagesKeepTheirSlots) {
  for (int i = 0; i < 4; ++i) pool_->CreateOCRPage();
  // Slots 1 to 4 sit at positions 1 to 4. Releasing slot 3 moves the last page from position 4 to
  // 3 while it keeps slot 4. Windows store slots, so a removal elsewhere does not disturb them;
  // positions must be looked up afresh.
  host_.windows[1].numOcrPage = 3;
  layer_.layer.VirLayer.Valid = true;
  pool_->ReleaseOCRPage(1);
  EXPECT_FALSE(layer_.layer.VirLayer.Valid);
  EXPECT_EQ(host_.windows[1].numOcrPage, 0);
  EXPECT_EQ(control_->Pages().Count(), 3);
  EXPECT_EQ(pool_->GetOCRPageNum(3), 4);
  EXPECT_EQ(pool_->GetOCRPageIndex(4), 3);
  EXPECT_EQ(pool_->GetOCRPageIndex(3), 0);
  // A window with no page whose document is not the queue's head: nothing.
  pool_->ReleaseOCRPage(2);
  EXPECT_EQ(control_->Pages().Count(), 3);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Pool, TheBackgroundPageIsReleasedLaterWhileItIsRecognised) {
  pool_->BkgdNumOcrPage = pool_->CreateOCRPage();
  // Document 2 is the queue's head, so the background page is taken as its page although no window
  // is bound to it. With bDoingOCR set, the release is merely noted by its tag in nRemoveOCRPage.
  host_.queueHead = 2;
  pool_->bDoingOCR = true;
  pool_->ReleaseOCRPage(2);
  EXPECT_EQ(pool_->nRemoveOCRPage, 2);
  EXPECT_TRUE(reports.empty());
  // There is room for one postponed release. A second one while the first is waiting is reported
  // and takes its place, so the noted tag goes from 2 to 3; the page itself is still there.
  host_.queueHead = 3;
  pool_->ReleaseOCRPage(3);
  EXPECT_TRUE(Reported("ReleaseOCRPage nRemoveOCRPage <> 0"));
  EXPECT_EQ(pool_->nRemoveOCRPage, 3);
  EXPECT_EQ(control_->Pages().Count(), 1);
  // The queue carries it out once the recognition has ended.
  pool_->bDoingOCR = false;
  // Tag 0 addresses the background page without any window. It removes the page and clears
  // BkgdNumOcrPage as well, so that the number does not point at an empty slot.
  pool_->ReleaseOCRPage(0);
  EXPECT_EQ(pool_->BkgdNumOcrPage, 0);
  EXPECT_EQ(control_->Pages().Count(), 0);
}

TEST_F(Pool, ABusyPageThatCannotBeRemovedIsReleasedLater) {
  auto& engine = *Engine();
  engine.blocks = {};
  const std::string picture = zt::testing::MakeTempDir("pool") + "/p.tif";
  zt::ocr::testing::WriteTiff(picture, 100, 100);
  const int16_t n = pool_->CreateOCRPage();
  pool_->PoolPage(n)->Image().LoadImage(picture, 1, 0);
  zt::ocr::testing::RecordingSink sink;
  control_->SetEventSink(&sink);
  // The engine is held before the tasks start, and WaitEntered confirms that it is inside the
  // page. Without both steps the recognition could end before the release is tried, and the
  // refusal would depend on timing.
  engine.Hold();
  int16_t tasks = 8;
  pool_->PoolPage(n)->AsyncMultipleTasks(tasks, false);
  ASSERT_TRUE(engine.WaitEntered());
  // The page is bound to a window and is not the background page, and the test does not set
  // bDoingOCR. So it is the control's refusal to remove a busy page that leads to the report and
  // the noted tag 4.
  host_.windows[4].numOcrPage = n;
  pool_->ReleaseOCRPage(4);
  EXPECT_TRUE(Reported("ReleaseOCRPage"));
  EXPECT_EQ(pool_->nRemoveOCRPage, 4);
  EXPECT_EQ(control_->Pages().Count(), 1);
  // Let the engine go and wait for its end before the sink leaves the scope. The engine is shared
  // as well: left held, it would block the next test that recognises something.
  engine.Release();
  ASSERT_TRUE(sink.WaitDone());
  control_->SetEventSink(nullptr);
}

TEST_F(Pool, AWindowsPageGoesIntoItsStreamAndComesBack) {
  const int16_t n = pool_->CreateOCRPage();
  zt::ocr::PageContent content = Regions({{10, 20, 300, 60}, {400, 20, 600, 90}});
  content.zones = {zt::ocr::ZoneData{zt::ocr::zonekind::kPicture, {1, 2, 3, 4}}};
  pool_->PoolPage(n)->SetContent(content);
  auto storePage = NewStorePage();
  // The window starts dirty; saving must write its pool page into the store page's stream, mark
  // the page as recognised and clear the flag.
  host_.windows[1] = FakeWindow{n, storePage, true, false};
  pool_->SaveCurrentOCRPage(1);
  EXPECT_TRUE(storePage->ContainsOCRInfo());
  EXPECT_FALSE(host_.windows[1].dirty);

  host_.windows[2].numOcrPage = 0;
  pool_->LoadDocumentOCRPage(2, storePage);
  // Slot 1 is still taken by window 1's page, so the loaded copy gets slot 2.
  const int16_t loaded = host_.windows[2].numOcrPage;
  ASSERT_EQ(loaded, 2);
  // The page's size is not among what comes back from the stream: the loaded content has width and
  // height 0, and the rest, zones included, must be equal.
  content.width = 0;
  content.height = 0;
  EXPECT_EQ(pool_->PoolPage(loaded)->Content(), content);
  EXPECT_EQ(pool_->GetOCRPageIndex(loaded), 2);

  // The zone-edited stream is read the same way.
  storePage->OCRStream2()->Write(pool_->PoolPage(n)->SaveToStream());
  pool_->LoadDocumentOCRPage2(3, storePage);
  EXPECT_EQ(pool_->PoolPage(host_.windows[3].numOcrPage)->WordCount(), 2);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Pool, ADamagedStreamLeavesTheSlotEmptyAndBound) {
  auto storePage = NewStorePage();
  storePage->OCRStream()->Write("not an OCR page");
  pool_->LoadDocumentOCRPage(1, storePage);
  EXPECT_TRUE(Reported("LoadDocumentOCRPage"));
  // The window keeps number 1 although nothing is behind it. A non-zero number is thus no proof of
  // a page: test the result of PoolPage for null before using it.
  EXPECT_EQ(host_.windows[1].numOcrPage, 1);
  EXPECT_EQ(pool_->PoolPage(1), nullptr);
  EXPECT_EQ(control_->Pages().Count(), 0);
  // Saving a window without a page in its slot changes nothing.
  host_.windows[1].currentPage = storePage;
  pool_->SaveCurrentOCRPage(1);
  EXPECT_TRUE(Reported("SaveCurrentOCRPage"));
  // A save that finds no pool page must not overwrite the stream, damaged or not.
  EXPECT_EQ(storePage->OCRStream()->Read(), "not an OCR page");
}

TEST_F(Pool, TheBackgroundPageIsCorrectedStoredAndRated) {
  RecogniseBackground();
  auto storePage = NewStorePage();
  // OCRBroken stands for a value left by an earlier recognition and must go; Other belongs to
  // somebody else and must survive the rewriting of the tag.
  storePage->SetTag("OCRBroken=5;Other=kept");
  pool_->SaveBkgdOCRPage(storePage);
  EXPECT_EQ(host_.corrected, (std::vector<int16_t>{pool_->BkgdNumOcrPage}));
  EXPECT_TRUE(storePage->ContainsOCRInfo());
  EXPECT_EQ(host_.GetPropValueFromObjTag(storePage, "OCRChars"), "16");
  EXPECT_EQ(host_.GetPropValueFromObjTag(storePage, "OCRIllegible"), "0");
  EXPECT_EQ(host_.GetPropValueFromObjTag(storePage, "OCRSuspect"), "2");
  EXPECT_EQ(host_.GetPropValueFromObjTag(storePage, "OCREngine"), "1");
  EXPECT_EQ(host_.GetPropValueFromObjTag(storePage, "ZTConf"), "87.5");
  // Broken and touched are not measured: not written, an old value gone.
  EXPECT_EQ(host_.GetPropValueFromObjTag(storePage, "OCRBroken"), "");
  // Searches the raw tag text, because a lookup that gives an empty string could not tell a
  // missing entry from an empty one.
  EXPECT_EQ(storePage->Tag().find("OCRTouched"), std::string::npos);
  EXPECT_EQ(host_.GetPropValueFromObjTag(storePage, "Other"), "kept");
  // Reads the stored stream back as a second page, behind the background page, which saving leaves
  // in the pool. Three words prove that the stream is complete.
  auto back = control_->Pages().AddFromStream(2, storePage->OCRStream()->Read());
  EXPECT_EQ(back->WordCount(), 3);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Pool, APageWithoutStatisticsLosesTheOldTagsButKeepsItsStream) {
  pool_->BkgdNumOcrPage = pool_->CreateOCRPage();
  // The content is set by hand and no engine ran, so the page has no statistics. The old figures
  // describe another recognition and are removed, but the new stream is still written.
  pool_->PoolPage(pool_->BkgdNumOcrPage)->SetContent(Regions({{1, 1, 5, 5}}));
  auto storePage = NewStorePage();
  storePage->SetTag("OCRChars=900;ZTConf=99;OCREngine=1;Other=kept");
  pool_->SaveBkgdOCRPage(storePage);
  EXPECT_TRUE(Reported("SaveBkgdOCRPage: no stats"));
  EXPECT_TRUE(storePage->ContainsOCRInfo());
  EXPECT_EQ(host_.GetPropValueFromObjTag(storePage, "OCRChars"), "");
  EXPECT_EQ(host_.GetPropValueFromObjTag(storePage, "ZTConf"), "");
  EXPECT_EQ(host_.GetPropValueFromObjTag(storePage, "OCREngine"), "");
  EXPECT_EQ(host_.GetPropValueFromObjTag(storePage, "Other"), "kept");
  // Without a background page nothing happens.
  pool_->BkgdNumOcrPage = 0;
  reports.clear();
  pool_->SaveBkgdOCRPage(storePage);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Pool, TextDimensionsBoundEveryRegionAndHalveForTheColourDisplay) {
  host_.windows[1].numOcrPage = 0;
  EXPECT_EQ(pool_->GetTextDimensions(1), (TextDimensions{0, 0, 0, 0}));
  const int16_t n = pool_->CreateOCRPage();
  host_.windows[1].numOcrPage = n;
  EXPECT_EQ(pool_->GetTextDimensions(1), (TextDimensions{0, 0, 0, 0}));  // no regions
  pool_->PoolPage(n)->SetContent(Regions({{101, 51, 200, 400}, {150, 60, 300, 300}}));
  // The result takes the smallest start and the largest end over both regions, in another order
  // than the rectangles: min(51, 60) = 51, min(101, 150) = 101, max(400, 300) = 400, max(200, 300)
  // = 300.
  EXPECT_EQ(pool_->GetTextDimensions(1), (TextDimensions{51, 101, 400, 300}));
  host_.windows[1].colour150 = true;
  // Each value is halved and a half goes to the even neighbour: 25.5 becomes 26, but 50.5 becomes
  // 50. Rounding halves upwards would give 51 for the second.
  EXPECT_EQ(pool_->GetTextDimensions(1), (TextDimensions{26, 50, 200, 150}));
}

// The fixture starts with an active document and a visible window, so the page is the first thing
// missing. The conditions are then taken away one at a time, to show that none is enough without
// the others.
TEST_F(Pool, AnyPagesInUseNeedsAnActiveDocumentAVisibleWindowAndAPage) {
  EXPECT_FALSE(pool_->AnyOCRPagesInUse());
  pool_->CreateOCRPage();
  EXPECT_TRUE(pool_->AnyOCRPagesInUse());
  host_.visibleWindow = false;
  EXPECT_FALSE(pool_->AnyOCRPagesInUse());
  host_.visibleWindow = true;
  host_.activeDoc = 0;
  EXPECT_FALSE(pool_->AnyOCRPagesInUse());
}

// The counts of a page with the level and the text expected from them. The rows fit 100 * (chars -
// suspect - 2 * illegible) / chars: for 1000, 10 and 50 that is 100 * 930 / 1000 = 93.
struct ConfidenceCase {
  int32_t chars, illegible, suspect;
  float confidence;
  const char* text;
};

class Confidence : public ::testing::TestWithParam<ConfidenceCase> {};
TEST_P(Confidence, FollowsTheFormulaAndIsWrittenWithAFullStop) {
  const auto& c = GetParam();
  const float level = GetConfidenceLevel(c.chars, c.illegible, c.suspect);
  EXPECT_FLOAT_EQ(level, c.confidence);
  EXPECT_EQ(FormatConfidence(level), c.text);
  // The text must lead back to the same level. The comparison allows the few last digits that the
  // text drops: "66.66666" against 66.666664.
  EXPECT_FLOAT_EQ(*ParseConfidence(c.text), c.confidence);
}
// Without characters, or with a negative count, the level is 100, which also avoids a division by
// zero. In the last row twice 2000000000 exceeds the 32-bit range, and the level must still come
// out as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Confidence,
    ::testing::Values(ConfidenceCase{1000, 10, 50, 93.0f, "93"},
                      ConfidenceCase{16, 0, 2, 87.5f, "87.5"},
                      ConfidenceCase{3, 0, 1, 66.666664f, "66.66666"},
                      ConfidenceCase{0, 5, 5, 100.0f, "100"},
                      ConfidenceCase{-3, 0, 0, 100.0f, "100"},
                      ConfidenceCase{10, 3, 4, 0.0f, "0"},   // suspect + 2 illegible = chars
                      ConfidenceCase{10, 2000000000, 0, 0.0f, "0"}));  // overflow

TEST(ConfidenceText, IsReadWithAFullStopOrAComma) {
  EXPECT_FLOAT_EQ(*ParseConfidence("87,5"), 87.5f);
  EXPECT_FLOAT_EQ(*ParseConfidence("93"), 93.0f);
  EXPECT_FALSE(ParseConfidence("").has_value());
  // The whole text has to be a number: the leading 87.5 is not accepted when something follows it.
  // A caller gets an empty optional and must check it before dereferencing.
  EXPECT_FALSE(ParseConfidence("87.5%").has_value());
}

// The first two fields are the arguments of GetTasksToDo, the next four are settings of the host,
// and the last is the expected sum of task bits.
struct TasksCase {
  bool withZones, autoRotate, twoPage, deskew, despeckle, whiteOnBlack;
  uint16_t tasks;
};

// Builds on Pool, so each row runs with a new host and no setting carries over from the row
// before.
class TaskSet : public Pool, public ::testing::WithParamInterface<TasksCase> {};
TEST_P(TaskSet, IsComposedFromTheItemAndTheSettings) {
  const auto& c = GetParam();
  host_.twoPage = c.twoPage;
  host_.deskew = c.deskew;
  host_.despeckle = c.despeckle;
  host_.whiteOnBlack = c.whiteOnBlack;
  EXPECT_EQ(pool_->GetTasksToDo(c.withZones, c.autoRotate), c.tasks);
}
// Without zones the rows share 8 + 4 = 12; deskew adds 2 (14) and automatic rotation adds 1 (13).
// With zones that base is gone and deskew is ignored, hence 0; two-page mode then brings 4.
// Despeckle and white on black together add 48: 1 + 48 = 49 with zones, 12 + 2 + 48 = 62 without.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskSet,
    ::testing::Values(TasksCase{false, false, false, true, false, false, 14},
                      TasksCase{false, true, false, false, false, false, 13},
                      TasksCase{true, false, false, true, false, false, 0},
                      TasksCase{true, false, true, true, false, false, 4},
                      TasksCase{true, true, false, false, true, true, 49},
                      TasksCase{false, false, true, true, true, true, 62}));

}  // namespace
}  // namespace OCR::testing
