// Zandrel Tessaly - GPL-3.0-or-later
// The background page queue and its tasks over a control with a scripted
// engine: what gets queued, the task sets, the angle split, and the
// completion paths (shown page, other page, closed window, deferred
// release, failures).
#include "app/scanocr/ocrqueue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/scanocr/tests/queuefixture.h"
#include "outside/ocr/tests/scriptedbackend.h"

namespace OCR::testing {
namespace {

using zt::ocr::testing::ScriptedBackend;
using zt::ocr::testing::TextBlock;

// One engine for the tests of this file, kept alive by the static pointer. Its state outlives a
// test, which is why SetUp puts it back to a known script.
std::shared_ptr<ScriptedBackend> QueueEngine() {
  static auto engine = std::make_shared<ScriptedBackend>();
  return engine;
}

// A page with a single word, used as a marker: when the word turns up again in a pool page, the
// test knows which stream that page was loaded from.
zt::ocr::PageContent Words(const std::string& text) {
  zt::ocr::PageContent c;
  const zt::ocr::OcrRect r{10, 10, 100, 40};
  zt::ocr::RegionData region{r, 0, {}};
  region.lines.push_back(zt::ocr::LineData{r, {zt::ocr::WordData{text, r}}});
  c.regions.push_back(region);
  return c;
}

// Joins the queue of the base fixture to a control whose one backend is the scripted engine.
// Queueing may start a page in the engine, but its end is worked off in RunUntilIdle; tests use
// the time between the two to change windows and documents.
class Queue : public QueueTest {
 protected:
  Queue()
      : QueueTest(std::make_unique<zt::ocr::Glyphor>(
            std::vector<std::shared_ptr<zt::ocr::RecognitionBackend>>{QueueEngine()})) {}

  // Undoes what an earlier test may have left in the shared engine: a hold, a failure, an answer
  // of its own. The two words have 5 + 5 = 10 characters, the count that the statistics test
  // expects.
  void SetUp() override {
    QueueTest::SetUp();
    auto& engine = *QueueEngine();
    engine.Release();
    engine.fail = false;
    engine.answer = nullptr;
    engine.blocks = {TextBlock({10, 10, 200, 60}, {{"Hello", "world"}})};
  }
  // Releases the engine before the base fixture takes the control down. A test that stopped at a
  // failed ASSERT may have left it held, with a recognition still waiting inside.
  void TearDown() override {
    QueueEngine()->Release();
    QueueTest::TearDown();
  }

  // Gives "(none)" for an empty slot as well as for a page without words, so that a wrong slot
  // number shows up as a failed comparison and not as a null dereference.
  std::string FirstWord(int16_t poolPage) {
    const auto ocr = pool_->PoolPage(poolPage);
    return ocr && ocr->WordCount() > 0 ? ocr->GetWordN(1)->Text() : std::string("(none)");
  }

  // Writes a recognition result into the page's stream.
  void Store(const std::shared_ptr<zt::docstore::Page>& page, const std::string& word,
             bool second) {
    // Borrows a page at the end of the control to produce the stream and removes it again, looking
    // its position up by pointer. The tests count the control's pages afterwards, so none may stay
    // behind.
    auto ocr = control_->Pages().Add(control_->Pages().Count() + 1);
    ocr->SetContent(Words(word));
    (second ? page->OCRStream2() : page->OCRStream())->Write(ocr->SaveToStream());
    control_->Pages().Remove(control_->Pages().PositionOf(ocr.get()));
    // The stream has its own flag on the page. Both have to be set here, since a page with a
    // written stream is to pass for one that was recognised, or zone-edited, earlier.
    if (second) {
      page->SetContainsOCRInfo2(true);
    } else {
      page->SetContainsOCRInfo(true);
    }
  }
};

TEST_F(Queue, AShownPageWithStoredRecognitionQueuesNothingAndLoadsItsStream) {
  auto page = ScannedPage();
  Store(page, "stored", false);
  Show(1, page);
  // There is no RunUntilIdle here: the stored stream is loaded within the call, and bDoingOCR
  // stays off because no item was queued.
  EXPECT_TRUE(queue_->ReadCurrentPage(1, page, true, ""));
  EXPECT_EQ(queue_->NumQueueItems(), 0);
  EXPECT_FALSE(pool_->bDoingOCR);
  EXPECT_EQ(FirstWord(scan_.windows[1].numOcrPage), "stored");
  EXPECT_TRUE(host_.CallsStarting("LoadCompressedColor").empty());
  EXPECT_FALSE(host_.Called("SetNoTextState"));
}

TEST_F(Queue, AColourZoneEditedPageShowsItsColourWithTheSecondStreamThenKeepsTheFirst) {
  auto page = ScannedPage();
  Store(page, "plain", false);
  Store(page, "zoned", true);
  page->SetContainsColorInfo(true);
  Show(1, page);
  std::string seenByColour;
  // Looks at the window's pool page at the moment the colour picture is loaded. Afterwards the
  // first stream has taken its place, so a check at the end could not see that the second was
  // used.
  host_.onLoadCompressed = [&](int16_t n) { seenByColour = FirstWord(n); };
  EXPECT_TRUE(queue_->ReadCurrentPage(1, page, false, ""));
  EXPECT_EQ(seenByColour, "zoned");
  EXPECT_EQ(host_.CallsStarting("LoadCompressedColor"),
            std::vector<std::string>{"LoadCompressedColor 1 keep"});
  EXPECT_EQ(FirstWord(scan_.windows[1].numOcrPage), "plain");
  // The second stream's pool page went back.
  EXPECT_EQ(control_->Pages().Count(), 1);
  EXPECT_EQ(queue_->NumQueueItems(), 0);
}

TEST_F(Queue, AColourPageShownAsBlackAndWhiteLoadsOnlyTheFirstStream) {
  auto page = ScannedPage();
  Store(page, "plain", false);
  Store(page, "zoned", true);
  page->SetContainsColorInfo(true);
  host_.colorAsBlackAndWhite = true;
  Show(1, page);
  EXPECT_TRUE(queue_->ReadCurrentPage(1, page, true, ""));
  EXPECT_TRUE(host_.CallsStarting("LoadCompressedColor").empty());
  EXPECT_EQ(FirstWord(scan_.windows[1].numOcrPage), "plain");
}

TEST_F(Queue, TheSamePageShownTwiceWhileTheEngineIsBusyIsQueuedOnce) {
  // With the engine held, the first page stays at the head of the queue, and what follows can be
  // counted without racing its end.
  QueueEngine()->Hold();
  auto first = ScannedPage();
  auto second = ScannedPage();
  Show(1, first);
  EXPECT_TRUE(queue_->ReadCurrentPage(1, first, true, ""));
  ASSERT_TRUE(pool_->bDoingOCR);
  Show(1, second);
  EXPECT_TRUE(queue_->ReadCurrentPage(1, second, true, ""));
  EXPECT_TRUE(queue_->ReadCurrentPage(1, second, true, ""));
  // The page in work remains in the queue until it is finished, so the count is first plus second;
  // the repeated request for second added nothing.
  EXPECT_EQ(queue_->NumQueueItems(), 2);
  // The same number in another document is another page.
  EXPECT_TRUE(queue_->ReadAddedPage(2, second, ""));
  EXPECT_EQ(queue_->NumQueueItems(), 3);
  EXPECT_TRUE(queue_->IsQueued(1, second));
  EXPECT_FALSE(queue_->IsQueued(3, second));
  QueueEngine()->Release();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(queue_->NumQueueItems(), 0);
  EXPECT_TRUE(second->ContainsOCRInfo());
}

// What ReadPage queues, with the processing held back by a busy flag.
struct KindCase {
  const char* name;
  // Chooses the queue method under test. The switch in the test has one branch per value, so a new
  // kind of request needs a new branch as well.
  enum Call { Added, Current, Rotated, Zones, ReRecognize } call;
  bool pagePresent;
  bool colour;      // the page holds colour
  bool recognised;  // the page holds recognition
  const char* fileName;
  bool blackAndWhite;  // LoadColorAsBlackAndWhite
  int16_t orientationCode;
  // Indexed by task number, like the item's own array with which it is compared whole.
  std::array<bool, 5> tasks;
  bool force, autoRotate, zones;
  int32_t rotation;
  bool fit;  // the default fit was applied at queueing
};

// A row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
class TaskSets : public Queue, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TaskSets, EachKindOfItemGetsItsTasks) {
  const KindCase& c = GetParam();
  // 180 differs from the 90 passed for a rotated page and from the 0 of the zone requests, so the
  // item's rotation tells where it was taken from.
  host_.rotationSetting = 180;
  host_.colorAsBlackAndWhite = c.blackAndWhite;
  host_.orientationCode = c.orientationCode;
  std::shared_ptr<zt::docstore::Page> page;
  if (c.pagePresent) {
    page = ScannedPage();
    page->SetContainsColorInfo(c.colour);
    page->SetContainsOCRInfo(c.recognised);
  }
  // An added page is not put into the window; the other kinds act on the page in view, and for
  // them the default fit is expected at queueing.
  if (c.call != KindCase::Added) Show(1, page);
  pool_->bDoingOCR = true;  // only append
  bool ok = false;
  switch (c.call) {
    case KindCase::Added:
      ok = queue_->ReadAddedPage(1, page, c.fileName);
      break;
    case KindCase::Current:
      ok = queue_->ReadCurrentPage(1, page, true, c.fileName);
      break;
    case KindCase::Rotated:
      ok = queue_->ReadRotatedPage(1, page, 90, c.fileName);
      break;
    case KindCase::Zones:
      ok = queue_->ReadPageWithZones(1, page);
      break;
    case KindCase::ReRecognize:
      ok = queue_->ReadPageForReRecognize(1, page);
      break;
  }
  EXPECT_TRUE(ok);
  ASSERT_EQ(queue_->NumQueueItems(), 1);
  // A reference into the queue, valid until the queue is cleared below; the checks have to come
  // before that.
  const OCRQueueItem& item = queue_->OCRQueue.front();
  EXPECT_EQ(item.tasks, c.tasks);
  EXPECT_EQ(item.force, c.force);
  EXPECT_EQ(item.autoRotate, c.autoRotate);
  EXPECT_EQ(item.zones, c.zones);
  EXPECT_EQ(item.rotation, c.rotation);
  EXPECT_EQ(item.fileName, c.fileName);
  EXPECT_EQ(host_.Called("ApplyDefaultFit 1 notext"), c.fit);
  // The item goes before the busy flag is lowered, so that nothing is left that could still be
  // started once the test has finished looking.
  queue_->OCRQueue.clear();
  pool_->bDoingOCR = false;
}

// The task sets the rows expect, by position: 1 and 3 for this one, 1 to 4 for a page treated as
// colour, and 3 alone when there is no page object. Position 0 is off in the three of them.
constexpr std::array<bool, 5> kDR{false, true, false, true, false};
constexpr std::array<bool, 5> kAll{false, true, true, true, true};
constexpr std::array<bool, 5> kR{false, false, false, true, false};

// The full set comes from a raw file name, or from a colour page shown or recognised again; with
// zones, or shown as black and white, the same page gets the short one. Orientation code 5 gives
// autoRotate for an added page, but not without a page object or for a rotated one. Rotated, zones
// and re-recognise requests are forced, and they do not take the host's rotation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TaskSets,
    ::testing::Values(KindCase{"BlackAndWhiteScan", KindCase::Added, true, false, false, "", false,
                               0, kDR, false, false, false, 180, false},
                      KindCase{"ColourScanWithRawFile", KindCase::Added, true, false, false,
                               "c.raw", false, 0, kAll, false, false, false, 180, false},
                      KindCase{"ColourPageShownInColour", KindCase::Current, true, true, false, "",
                               false, 0, kAll, false, false, false, 180, true},
                      KindCase{"ColourPageShownAsBlackAndWhite", KindCase::Current, true, true,
                               false, "", true, 0, kDR, false, false, false, 180, true},
                      KindCase{"NoPageObject", KindCase::Added, false, false, false, "", false, 5,
                               kR, false, false, false, 180, false},
                      KindCase{"AutomaticOrientation", KindCase::Added, true, false, false, "",
                               false, 5, kDR, false, true, false, 180, false},
                      KindCase{"RotatedRecognisedPage", KindCase::Rotated, true, false, true, "",
                               false, 5, kDR, true, false, false, 90, true},
                      KindCase{"ColourPageWithZones", KindCase::Zones, true, true, true, "", false,
                               0, kDR, true, false, true, 0, true},
                      KindCase{"ReRecognisedColourPage", KindCase::ReRecognize, true, true, true,
                               "", false, 0, kAll, true, false, false, 0, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The skew lies between -45 and 44 and the orientation is a multiple of 90; together they give the
// angle back in whole degrees.
TEST(SplitDeskewAngle, TurnsAndSkewRoundHalvesToEven) {
  struct Case {
    double angle;
    int32_t skew, orientation;
  };
  // The rows fit this reckoning: add 45, round halves to even, then divide by 90; the quotient
  // gives the turns, and the remainder less 45 the skew. 180.5 gives 225.5, rounded 226, so two
  // turns and 46 - 45 = 1. 44.6 gives 89.6, rounded 90, so one turn and 0 - 45 = -45. Rounding
  // before adding would change the first of these.
  for (const Case& c : {Case{92.4, 2, 90}, Case{-30, -30, 0}, Case{0, 0, 0}, Case{44.6, -45, 90},
                        Case{-45, -45, 0}, Case{180.5, 1, 180}, Case{270.2, 0, 270}}) {
    const SkewSplit s = SplitDeskewAngle(c.angle);
    EXPECT_EQ(s.skew, c.skew) << c.angle;
    EXPECT_EQ(s.orientation, c.orientation) << c.angle;
  }
}

// The rotations of the text picture and of the colour image for a colour
// scan, by the deskew angle and whether the orientation counts.
struct RotationCase {
  const char* name;
  double angle;
  int16_t orientationCode;
  std::vector<std::string> background, colour;
};

// Each row queues one colour scan and lets it run to the end, then compares the recorded rotations
// of both pictures.
class ColourRotations : public Queue, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(ColourRotations, FollowTheDeskewAngle) {
  const RotationCase& c = GetParam();
  host_.deskewAngle = c.angle;
  host_.orientationCode = c.orientationCode;
  const std::string raw = dir_ + "/scan.raw";
  // The content does not matter to the test, but the file must exist: its disappearance is checked
  // at the end, and a missing file would make that check pass for nothing.
  std::ofstream(raw) << "raw";
  auto page = ScannedPage();
  ASSERT_TRUE(queue_->ReadAddedPage(1, page, raw));
  ASSERT_TRUE(RunUntilIdle());
  // The lists are compared in order, so the quarter turn has to come before the skew, and a
  // rotation too many fails the test as much as a missing one.
  EXPECT_EQ(host_.CallsStarting("Rotate Background"), c.background);
  EXPECT_EQ(host_.CallsStarting("Rotate Color"), c.colour);
  EXPECT_TRUE(page->ContainsColorJPEG());
  // After the run the colour counts as a finished JPEG layer; the flag for colour information is
  // not set with it.
  EXPECT_FALSE(page->ContainsColorInfo());
  EXPECT_TRUE(page->ContainsOCRInfo());
  EXPECT_FALSE(std::filesystem::exists(raw));
}

// 92.4 splits into a turn of 90 and a skew of 2, made as two rotations. A skew of -30 is passed on
// as 360 - 30 = 330. At 0 neither picture is rotated.
INSTANTIATE_TEST_SUITE_P(
    Angles, ColourRotations,
    ::testing::Values(RotationCase{"TurnedAndSkewedAutomatic",
                                   92.4,
                                   5,
                                   {"Rotate Background 90", "Rotate Background 2"},
                                   {"Rotate Color 90", "Rotate Color 2"}},
                      // Without automatic orientation the text picture keeps its turn;
                      // the colour image always follows the whole angle.
                      RotationCase{"TurnedAndSkewedManual",
                                   92.4,
                                   0,
                                   {"Rotate Background 2"},
                                   {"Rotate Color 90", "Rotate Color 2"}},
                      RotationCase{
                          "NegativeSkew", -30, 5, {"Rotate Background 330"}, {"Rotate Color 330"}},
                      RotationCase{"Straight", 0, 5, {}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Queue, AFailedColourCompressionLeavesThePageWithoutAColourLayer) {
  // Like the usual fake, except that the compression reports failure, so the colour task runs up
  // to that step.
  struct FailingQueuePorts : FakeQueuePorts {
    bool HuevaneCompressImage(int16_t, int16_t, const PagePtr&) override { return false; }
  };
  FailingQueuePorts failing;
  // This fake serves a second queue on the same pool, so it needs the fixture's directory and
  // picture, and pointers to the queue and pool it now stands for.
  failing.tmpDir = host_.tmpDir;
  failing.picture = host_.picture;
  PageQueue failingQueue(failing, *pool_);
  failing.queue = &failingQueue;
  failing.pool = &*pool_;
  // The control has one event sink. Unless it is turned to the second queue, the ends of the tasks
  // would go to the fixture's queue and this one would wait in vain.
  control_->SetEventSink(&failingQueue.Events());
  const std::string raw = dir_ + "/scan.raw";
  std::ofstream(raw) << "raw";
  auto page = ScannedPage();
  ASSERT_TRUE(failingQueue.ReadAddedPage(1, page, raw));
  ASSERT_TRUE(RunUntilIdle(failingQueue));
  EXPECT_EQ(failingQueue.NumQueueItems(), 0);
  // Put back while the second queue still exists: it is destroyed at the end of the test, and the
  // control must not keep its sink.
  control_->SetEventSink(&queue_->Events());
  EXPECT_TRUE(Reported("ProcessQueue 15"));
  EXPECT_FALSE(page->ContainsColorJPEG());
  // The failure costs the page its colour layer but not its text, as recognition is stored all the
  // same.
  EXPECT_TRUE(page->ContainsOCRInfo());
  EXPECT_EQ(queue_->NumQueueItems(), 0);
}

TEST_F(Queue, ARawColourFileIsReadAtTheSizeOfItsTurn) {
  const std::string raw = dir_ + "/scan.raw";
  std::ofstream(raw) << "raw";
  host_.deskewAngle = 90;
  ASSERT_TRUE(queue_->ReadAddedPage(1, ScannedPage(), raw));
  ASSERT_TRUE(RunUntilIdle());
  host_.deskewAngle = 0;
  // Written a second time because the first item deleted its raw file when it ended.
  std::ofstream(raw) << "raw";
  ASSERT_TRUE(queue_->ReadAddedPage(1, ScannedPage(), raw));
  ASSERT_TRUE(RunUntilIdle());
  // The quarter turn has the file read with the long side across, 1600x1200; the straight page is
  // read upright, 600x800. The calls are compared in the order of the two runs.
  EXPECT_EQ(host_.CallsStarting("ReadRaw"),
            (std::vector<std::string>{"ReadRaw 1600x1200", "ReadRaw 600x800"}));
}

TEST_F(Queue, EveryTemporaryPictureOfAColourItemIsDeleted) {
  const std::string raw = dir_ + "/scan.raw";
  std::ofstream(raw) << "raw";
  // An angle other than zero makes the deskew write a picture of its own, so there is one more
  // temporary file to clear away.
  host_.deskewAngle = 1.5;
  auto page = ScannedPage();
  Show(1, page);
  ASSERT_TRUE(queue_->ReadCurrentPage(1, page, true, raw));
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_FALSE(host_.deskewTemp.empty());
  EXPECT_FALSE(std::filesystem::exists(host_.deskewTemp));
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(host_.temps.empty());
  for (const auto& t : host_.temps) EXPECT_FALSE(std::filesystem::exists(t)) << t;
  EXPECT_FALSE(std::filesystem::exists(raw));
  EXPECT_TRUE(queue_->TempTextPicture.empty());
  // The text picture went into the page from the background control.
  EXPECT_TRUE(page->ContainsTextPicture());
  EXPECT_TRUE(host_.Called("CompressImage"));
}

TEST_F(Queue, AShownPageGoesToItsWindowAndIsAnnounced) {
  auto page = ScannedPage();
  Show(1, page);
  ASSERT_TRUE(queue_->ReadCurrentPage(1, page, true, ""));
  EXPECT_TRUE(host_.Called("SetNoTextState"));
  // The list records each command with the state asked for, so this pair means a request to switch
  // rotation off. It is looked for before the queue runs, while the page is still waiting for its
  // recognition.
  const std::pair<app::CommandId, bool> rotateLeftOff{app::CommandId::mnuRotateLeft, false};
  EXPECT_NE(std::find(host_.enabledTools.begin(), host_.enabledTools.end(), rotateLeftOff),
            host_.enabledTools.end());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(FirstWord(scan_.windows[1].numOcrPage), "Hello");
  // The pool page changes hands and is not copied: the window takes over its slot and the
  // background number goes back to 0, so a later release of the background cannot remove the
  // window's page.
  EXPECT_EQ(pool_->BkgdNumOcrPage, 0);
  EXPECT_TRUE(page->ContainsOCRInfo());
  EXPECT_FALSE(page->OCRStream()->Read().empty());
  EXPECT_EQ(host_.spoken, std::vector<std::string>{"Recognition completed."});
  EXPECT_TRUE(host_.Called("ApplyDefaultFit 1 text"));
  EXPECT_TRUE(host_.Called("ClearNoTextState"));
  EXPECT_TRUE(host_.Called("Thumbnail 1"));
  EXPECT_TRUE(host_.Called("BeginNextQueuedPage"));
  EXPECT_EQ(queue_->NumQueueItems(), 0);
}

TEST_F(Queue, APageProcessedWhileAnotherIsShownReleasesItsPoolPageSilently) {
  auto shown = ScannedPage();
  auto added = ScannedPage();
  Show(1, shown);
  ASSERT_TRUE(queue_->ReadAddedPage(1, added, ""));
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(added->ContainsOCRInfo());
  // No window takes the page over, so once its stream is written the pool page is removed;
  // otherwise each page scanned behind the one in view would leave a page in the control.
  EXPECT_EQ(scan_.windows[1].numOcrPage, 0);
  EXPECT_EQ(pool_->BkgdNumOcrPage, 0);
  EXPECT_EQ(control_->Pages().Count(), 0);
  EXPECT_TRUE(host_.spoken.empty());
  EXPECT_FALSE(host_.Called("Thumbnail 1"));
  EXPECT_FALSE(host_.Called("ApplyDefaultFit 1 text"));
}

// With "Show New Scans" on, a new page shows its deskewed picture as it
// comes; a page added behind the page in view, or one the user turned away
// from before its deskew ended, keeps the window's picture: it showed the
// first page's picture over the page turned to.
TEST_F(Queue, OnlyAShownNewPageShowsItsDeskewedPicture) {
  // Three runs with the same angle: a page added behind the one in view, the page in view itself,
  // and a page left before its deskew was worked off. The second alone may open the picture.
  host_.showNewScans = true;
  host_.deskewAngle = 1.2;
  auto shown = ScannedPage();
  Show(1, shown);
  ASSERT_TRUE(queue_->ReadAddedPage(1, ScannedPage(), ""));
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(host_.CallsStarting("OpenTiff").empty());
  ASSERT_TRUE(queue_->ReadCurrentPage(1, shown, true, ""));
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(host_.CallsStarting("OpenTiff"), std::vector<std::string>{"OpenTiff 1 deskewed"});
  // Forgets the opening of the second run, which the last check would otherwise find.
  host_.calls.clear();
  auto left = ScannedPage();
  Show(1, left);
  ASSERT_TRUE(queue_->ReadCurrentPage(1, left, true, ""));
  // The window turns to another page after the item was queued, so which page is shown has to be
  // asked when the deskew ends, not when the item is made.
  Show(1, ScannedPage());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(host_.CallsStarting("OpenTiff").empty());
  host_.showNewScans = false;
}

// The page in view is opened again only when the deskew changed its
// picture: the same picture would be painted whole a second time.
TEST_F(Queue, AShownPageIsOpenedAgainOnlyWhenItsDeskewChangedIt) {
  // 0.0 leaves the picture as it is; 1.2 comes out as a skew of 1 and is turned. The calls are
  // cleared for each angle so that the runs do not mix.
  for (const double angle : {0.0, 1.2}) {
    host_.calls.clear();
    host_.deskewAngle = angle;
    auto shown = ScannedPage();
    Show(1, shown);
    ASSERT_TRUE(queue_->ReadCurrentPage(1, shown, true, ""));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(host_.CallsStarting("OpenTiff").size(), angle != 0 ? 1u : 0u) << angle;
  }
}

TEST_F(Queue, ADeskewedPictureReplacesTheTextPictureOnlyWhenTurned) {
  for (const double angle : {0.0, 1.2}) {
    host_.calls.clear();
    host_.deskewAngle = angle;
    ASSERT_TRUE(queue_->ReadAddedPage(1, ScannedPage(), ""));
    ASSERT_TRUE(RunUntilIdle());
    // A straight page keeps the text picture it has; saving it anew would gain nothing. A turned
    // one must be saved, or the stored words would not lie over the picture.
    EXPECT_EQ(host_.Called("SaveTextPictureViaBkgd"), angle != 0) << angle;
  }
}

TEST_F(Queue, AnItemWithoutAPageRecognisesTheNoImagesPictureAndKeepsIt) {
  Show(1, nullptr);
  ASSERT_TRUE(queue_->ReadCurrentPage(1, nullptr, true, ""));
  ASSERT_TRUE(RunUntilIdle());
  // The picture belongs to the program and serves further pages, so it must escape the deletion
  // that an item's temporary text picture gets at its end.
  EXPECT_TRUE(std::filesystem::exists(host_.noImages));
  EXPECT_TRUE(host_.CallsStarting("DeskewAngle").empty());
  EXPECT_EQ(FirstWord(scan_.windows[1].numOcrPage), "Hello");
}

TEST_F(Queue, AZonesItemRecognisesWithItsZonesAndMakesNoThumbnail) {
  auto page = ScannedPage();
  Store(page, "old", false);
  Show(1, page);
  ASSERT_TRUE(queue_->ReadPageWithZones(1, page));
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(host_.Called("PutZones 1"));
  EXPECT_TRUE(host_.Called("ZoneEditorCleanup"));
  EXPECT_FALSE(host_.Called("Thumbnail 1"));
  // The stored word "old" is replaced, which shows that a zones request recognises a page again
  // although it already has a result.
  EXPECT_EQ(FirstWord(scan_.windows[1].numOcrPage), "Hello");
}

TEST_F(Queue, TheStatisticsFileGetsOneLinePerRecognisedPage) {
  host_.statFile = dir_ + "/stat.txt";
  ASSERT_TRUE(queue_->ReadAddedPage(1, ScannedPage(), ""));
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_TRUE(queue_->ReadAddedPage(1, ScannedPage(), ""));
  ASSERT_TRUE(RunUntilIdle());
  // Read as binary so that the carriage returns stay visible; the lines must end in the pair on
  // every platform.
  std::ifstream in(host_.statFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The 10 is the characters of "Hello" and "world", followed by two zeros. The last two numbers
  // vary from run to run, so the pattern asks just for whole numbers, and the whole file must
  // consist of two such lines.
  EXPECT_TRUE(std::regex_match(text.str(), std::regex("(10, 0, 0, -?[0-9]+, -?[0-9]+\r\n){2}")))
      << text.str();
}

TEST_F(Queue, ADocumentClosedMidItemDropsTheFollowingItemsWhileItsSlotStaysFree) {
  // Held so that the first item is still at the head when its window closes, with the other two
  // waiting behind it.
  QueueEngine()->Hold();
  auto a = ScannedPage(), b = ScannedPage(), c = ScannedPage();
  host_.open = {1, 2};
  const std::string raw = dir_ + "/c.raw";
  std::ofstream(raw) << "raw";
  ASSERT_TRUE(queue_->ReadAddedPage(1, a, ""));
  ASSERT_TRUE(queue_->ReadAddedPage(2, b, ""));
  ASSERT_TRUE(queue_->ReadAddedPage(2, c, raw));
  ASSERT_EQ(queue_->NumQueueItems(), 3);
  host_.open = {2};  // window 1 closes; its slot stays free
  QueueEngine()->Release();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(queue_->NumQueueItems(), 0);
  // The item in work is finished and stored in its page although the window is gone. The two
  // behind it are dropped, even though their own document is open, and the raw file of the dropped
  // one is deleted with it.
  EXPECT_TRUE(a->ContainsOCRInfo());
  EXPECT_FALSE(b->ContainsOCRInfo());
  EXPECT_FALSE(c->ContainsOCRInfo());
  EXPECT_EQ(control_->Pages().Count(), 0);
  EXPECT_FALSE(std::filesystem::exists(raw));
  EXPECT_FALSE(host_.Called("UpdatePageSelection 1"));
}

TEST_F(Queue, ItemsAfterAClosedWindowRunOnceItsSlotIsTakenAgain) {
  QueueEngine()->Hold();
  auto a = ScannedPage(), b = ScannedPage();
  host_.open = {1, 2};
  ASSERT_TRUE(queue_->ReadAddedPage(1, a, ""));
  ASSERT_TRUE(queue_->ReadAddedPage(2, b, ""));
  host_.open = {2};
  // The tag is back in the set before the end of the item is worked off. The queue looks at that
  // moment, finds the slot in use and goes on with the next item.
  host_.open.insert(1);  // closed and opened again before the item ends
  QueueEngine()->Release();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(b->ContainsOCRInfo());
}

TEST_F(Queue, APagelessItemOfAClosedWindowDoesNotBindItsPoolPageToTheFreeSlot) {
  QueueEngine()->Hold();
  Show(1, nullptr);
  ASSERT_TRUE(queue_->ReadCurrentPage(1, nullptr, true, ""));
  host_.open.clear();
  QueueEngine()->Release();
  ASSERT_TRUE(RunUntilIdle());
  // With no page to store into, the result could go nowhere but the window. As the window has
  // closed, the pool page is removed and its number is not written to the slot, where the next
  // document would find it.
  EXPECT_EQ(scan_.windows[1].numOcrPage, 0);
  EXPECT_EQ(control_->Pages().Count(), 0);
  EXPECT_TRUE(host_.spoken.empty());
}

TEST_F(Queue, AReleaseRefusedWhileBusyDropsTheHeadItemAtTheTaskEnd) {
  auto a = ScannedPage(), b = ScannedPage();
  host_.open = {1, 2};
  ASSERT_TRUE(queue_->ReadAddedPage(1, a, ""));
  // Keep the path now: the queue clears its own copy when it drops the item, and the test still
  // has to see that the file is gone.
  const std::string picture = queue_->TempTextPicture;
  ASSERT_TRUE(queue_->ReadAddedPage(2, b, ""));
  // The window's page is released while the engine has its page.
  pool_->ReleaseOCRPage(1);
  EXPECT_EQ(pool_->nRemoveOCRPage, 1);
  ASSERT_TRUE(RunUntilIdle());
  // The end of the task carries out the noted release: the background page is removed, page a
  // stays without a result, and the note is cleared so that it does not hit the next item.
  EXPECT_EQ(pool_->nRemoveOCRPage, 0);
  EXPECT_EQ(pool_->BkgdNumOcrPage, 0);
  EXPECT_EQ(control_->Pages().Count(), 0);
  EXPECT_FALSE(a->ContainsOCRInfo());
  EXPECT_TRUE(queue_->TempTextPicture.empty());
  ASSERT_FALSE(picture.empty());
  EXPECT_FALSE(std::filesystem::exists(picture));
  // The rest goes on by itself, then the file queue is asked for more.
  EXPECT_TRUE(b->ContainsOCRInfo());
  EXPECT_EQ(queue_->NumQueueItems(), 0);
  EXPECT_TRUE(host_.Called("BeginNextQueuedPage"));
}

TEST_F(Queue, AWindowsOwnPageSurvivesTheDeferredReleaseOfItsBackgroundPage) {
  QueueEngine()->Hold();
  auto a = ScannedPage();
  host_.open = {1};
  ASSERT_TRUE(queue_->ReadAddedPage(1, a, ""));
  pool_->ReleaseOCRPage(1);
  ASSERT_EQ(pool_->nRemoveOCRPage, 1);
  // The window (or a document opened again under its tag) shows a
  // recognised page of its own before the engine ends.
  const int16_t own = pool_->CreateOCRPage();
  scan_.windows[1].numOcrPage = own;
  // Held as a pointer, so that the check below compares the page itself; the slot number alone
  // would also match if another page had been put there.
  const auto ownPage = pool_->PoolPage(own);
  QueueEngine()->Release();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(scan_.windows[1].numOcrPage, own);
  EXPECT_EQ(pool_->PoolPage(own), ownPage);
  // Two pages were in the control and one is left: the postponed release takes the background
  // page, not whatever the window with the same tag is bound to by then.
  EXPECT_EQ(control_->Pages().Count(), 1);
  EXPECT_EQ(pool_->BkgdNumOcrPage, 0);
}

TEST_F(Queue, AWindowClosedWhileItsPageIsInTheEngineDropsAllItsItems) {
  auto a = ScannedPage(), a2 = ScannedPage(), b = ScannedPage();
  host_.open = {1, 2};
  const std::string raw = dir_ + "/c.raw";
  std::ofstream(raw) << "raw";
  ASSERT_TRUE(queue_->ReadAddedPage(1, a, ""));
  ASSERT_TRUE(queue_->ReadAddedPage(2, b, ""));
  ASSERT_TRUE(queue_->ReadAddedPage(1, a2, raw));
  host_.open = {2};
  // Unlike a window that merely disappears from the open ones, this one also releases its page
  // while the engine has it. The items of its document are then dropped, the later a2 with its raw
  // file included, and b of the other document still runs.
  pool_->ReleaseOCRPage(1);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_FALSE(a->ContainsOCRInfo());
  EXPECT_FALSE(a2->ContainsOCRInfo());
  EXPECT_FALSE(std::filesystem::exists(raw));
  EXPECT_TRUE(b->ContainsOCRInfo());
  EXPECT_EQ(queue_->NumQueueItems(), 0);
  EXPECT_EQ(control_->Pages().Count(), 0);
}

TEST_F(Queue, AFailingPageNeverLeavesTheQueueStalled) {
  // No text picture: the copy fails, the engine has nothing to read.
  auto broken = document_->RootSection()->Pages()->Add();
  auto good = ScannedPage();
  QueueEngine()->Hold();
  ASSERT_TRUE(queue_->ReadAddedPage(1, broken, ""));
  ASSERT_TRUE(queue_->ReadAddedPage(1, good, ""));
  QueueEngine()->Release();
  ASSERT_TRUE(RunUntilIdle());
  // The report names the task and the step where the copying of the picture broke off. The item is
  // then ended like any other, so the next page starts and no pool page is left over.
  EXPECT_TRUE(Reported("ProcessQueue Error. Task: 1 Step: 230"));
  EXPECT_EQ(queue_->NumQueueItems(), 0);
  EXPECT_TRUE(good->ContainsOCRInfo());
  EXPECT_EQ(control_->Pages().Count(), 0);
}

TEST_F(Queue, AFailingEngineEndsTheItemAndTheQueueGoesOn) {
  QueueEngine()->fail = true;
  auto page = ScannedPage();
  ASSERT_TRUE(queue_->ReadAddedPage(1, page, ""));
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(queue_->NumQueueItems(), 0);
  QueueEngine()->fail = false;
  // A second page after the failure shows that the busy flag and the head item were cleared;
  // counting the items alone would not show whether the queue can still start.
  auto next = ScannedPage();
  ASSERT_TRUE(queue_->ReadAddedPage(1, next, ""));
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(next->ContainsOCRInfo());
}

TEST_F(Queue, AControlThatCannotTakeThePageNeverLeavesTheQueueBusy) {
  control_->Shutdown();
  // Queueing reports success all the same, as it says that the page was taken up, not that it can
  // be recognised. The failure appears in the report, and the item is removed.
  ASSERT_TRUE(queue_->ReadAddedPage(1, ScannedPage(), ""));
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(queue_->NumQueueItems(), 0);
  EXPECT_TRUE(Reported("ProcessQueue Error. Task: 1 Step: 265"))
      << ::testing::PrintToString(reports);
}

TEST_F(Queue, AnEmptyQueueNeverStaysBusy) {
  // The flag is raised by hand with nothing in the queue. No engine event would come to lower it,
  // so ProcessQueue has to do it, or later pages would just be appended and wait.
  pool_->bDoingOCR = true;
  queue_->ProcessQueue(0, 0);
  EXPECT_FALSE(pool_->bDoingOCR);
  EXPECT_TRUE(Reported("ProcessQueue 2"));
}

TEST_F(Queue, TheTimerStartsTheTwoPageSplitOnceForAWindowWithItsPage) {
  struct Case {
    bool twoPage, splitDone;
    int16_t tag, windowPage;
    bool split;
  };
  // The first row meets every condition; each of the others breaks one: two-page mode off, split
  // already done, window without a page, no document tag.
  for (const Case& c : {Case{true, false, 1, 1, true}, Case{false, false, 1, 1, false},
                        Case{true, true, 1, 1, false}, Case{true, false, 1, 0, false},
                        Case{true, false, 0, 1, false}}) {
    host_.calls.clear();
    reports.clear();
    scan_.twoPage = c.twoPage;
    host_.splitDone = c.splitDone;
    scan_.windows[1].numOcrPage = c.windowPage;
    queue_->OCRDocTag = c.tag;
    queue_->OCRTimerDone();
    EXPECT_TRUE(host_.Called("ClearKeepZoom"));
    EXPECT_EQ(host_.Called("StartTwoPageSplitTimer"), c.split) << c.twoPage << c.splitDone << c.tag;
    // Starting the split also marks it as done, so the next end of a page does not start it again.
    EXPECT_EQ(host_.splitDone, c.splitDone || c.split);
    EXPECT_EQ(Reported("OCRTimerDone: no tag"), c.tag == 0);
  }
  // The window was given number 1 without a page behind it. The number is taken back before the
  // fixture is torn down.
  scan_.windows[1].numOcrPage = 0;
}

TEST_F(Queue, TheEngineEventsReportThePoolPageAndTheAngle) {
  pool_->CreateOCRPage();
  const int16_t second = pool_->CreateOCRPage();
  queue_->Events().Angle(2, 270);
  EXPECT_EQ(queue_->OrientationAngle, 270);
  // The event carries the page's position in the control, and the queue keeps the pool's slot
  // number for the timer to work with. Here both are 2.
  queue_->Events().TasksDone(2);
  EXPECT_EQ(queue_->OcrDonePageNumber, second);
  EXPECT_TRUE(queue_->TimerOCRDoneEnabled());
  // A second end before the timer ran is logged.
  queue_->Events().TasksDone(1);
  EXPECT_TRUE(Reported("ocrControl_AsyncMultipleTasksDone: OcrDonePageNumber"));
  ASSERT_TRUE(RunUntilIdle());
  // The timer uses the number up: -1 says that no finished page is waiting.
  EXPECT_EQ(queue_->OcrDonePageNumber, -1);
}

// The end of a page's tasks makes saving possible again, from the toolbar's
// Save button as from the menu; mailing only a document that may be copied.
TEST_F(Queue, TheEndOfAPagesTasksEnablesSavingAndMailingWhereCopyingIsAllowed) {
  for (const bool forbidden : {false, true}) {
    // Names the round in a failure message, as the same checks run for both states of the
    // document.
    SCOPED_TRACE(forbidden ? "copying forbidden" : "copying allowed");
    host_.copyForbidden.clear();
    if (forbidden) host_.copyForbidden.insert(1);
    host_.enabledTools.clear();
    host_.calls.clear();
    auto page = ScannedPage();
    Show(1, page);
    ASSERT_TRUE(queue_->ReadCurrentPage(1, page, true, ""));
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(page->ContainsOCRInfo());
    // Looks for the command together with the state true, since the same list also records the
    // requests to switch commands off while the page was waiting.
    const auto enabled = [&](app::CommandId id) {
      return std::find(host_.enabledTools.begin(), host_.enabledTools.end(), std::pair{id, true}) !=
             host_.enabledTools.end();
    };
    EXPECT_TRUE(enabled(app::CommandId::mnuSave));
    // The toolbar button is asked for separately from the menu command; enabling one does not show
    // that the other was enabled.
    EXPECT_TRUE(host_.Called("EnableToolbarButton 3 on"));
    EXPECT_EQ(enabled(app::CommandId::mnuMailRecipText), !forbidden);
    EXPECT_EQ(enabled(app::CommandId::mnuMailRecipAttach), !forbidden);
  }
}

}  // namespace
}  // namespace OCR::testing
