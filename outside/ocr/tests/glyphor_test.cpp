// Zandrel Tessaly - GPL-3.0-or-later
// The control's pages, tasks and events, on a scripted engine.
#include "outside/ocr/glyphor.h"

#include <gtest/gtest.h>

#include "outside/ocr/ocrerrors.h"
#include "outside/ocr/tests/recordingsink.h"
#include "outside/ocr/tests/scriptedbackend.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/ocr/workahead.h"
#include "platform/core/files.h"
#include "platform/testing/clocks.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace zt::ocr {
namespace {

using testing::RecordingSink;
using testing::ScriptedBackend;
using testing::TextBlock;
using Events = std::vector<std::string>;

int32_t ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.Number();
  }
  return 0;
}

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture_ = zt::testing::MakeTempDir("ocr") + "/page.tif";
    testing::WriteTiff(picture_, 400, 300);
    backend_ = std::make_shared<ScriptedBackend>();
    backend_->blocks = {TextBlock({10, 10, 200, 60}, {{"Hello", "world"}, {"again"}})};
    control_ =
        std::make_unique<Glyphor>(std::vector<std::shared_ptr<RecognitionBackend>>{backend_});
    control_->SetEventSink(&sink_);
  }
  void TearDown() override { backend_->Release(); }

  std::shared_ptr<OcrPage> NewPage(bool withImage = true) {
    auto page = control_->Pages().Add(control_->Pages().Count() + 1);
    if (withImage) page->Image().LoadImage(picture_, 1, 0);
    return page;
  }
  static void Start(OcrPage& page, int16_t tasks, bool noColumns = false) {
    page.AsyncMultipleTasks(tasks, noColumns);
  }

  std::string picture_;
  std::shared_ptr<ScriptedBackend> backend_;
  RecordingSink sink_;
  std::unique_ptr<Glyphor> control_;
};

TEST_F(ControlTest, PagesKeepTheirIdentityWhilePositionsShift) {
  PageCollection& pages = control_->Pages();
  auto a = NewPage(false), b = NewPage(false), c = NewPage(false);
  EXPECT_EQ(pages.Count(), 3);
  EXPECT_EQ(pages.Item(2), b);
  EXPECT_EQ(pages.Item(2), pages.Item(2));
  pages.Remove(2);
  EXPECT_EQ(pages.Count(), 2);
  EXPECT_EQ(pages.Item(2), c);
  EXPECT_EQ(pages.PositionOf(c.get()), 2);
  EXPECT_EQ(pages.PositionOf(b.get()), 0);
  EXPECT_EQ(ErrorOf([&] { pages.Item(0); }), errnum::kSubscriptOutOfRange);
  EXPECT_EQ(ErrorOf([&] { pages.Item(3); }), errnum::kSubscriptOutOfRange);
  EXPECT_EQ(ErrorOf([&] { pages.Add(4); }), errnum::kSubscriptOutOfRange);
  EXPECT_EQ(ErrorOf([&] { pages.Remove(3); }), errnum::kSubscriptOutOfRange);
  // A new page starts with layout and recognition to do.
  EXPECT_EQ(a->TasksToDo(), task::kLayout | task::kRecognize);
}

TEST_F(ControlTest, BusyPageIsRefusedUntilItsTasksAreDoneAndDoneNamesItsNewPosition) {
  auto first = NewPage(), busy = NewPage(), last = NewPage();
  backend_->Hold();
  Start(*busy, task::kRecognize);
  ASSERT_TRUE(backend_->WaitEntered());
  EXPECT_TRUE(busy->IsBusy());
  EXPECT_EQ(ErrorOf([&] { control_->Pages().Remove(2); }), kErrPageBusy);
  EXPECT_EQ(ErrorOf([&] { Start(*busy, task::kRecognize); }), kErrPageBusy);
  EXPECT_EQ(control_->Pages().Item(2), busy);
  // The others stay usable meanwhile.
  control_->Pages().Remove(1);
  last->Template().Add(1, 1, 1, 5, 5);
  EXPECT_EQ(busy->Regions().Count(), 0);
  backend_->Release();
  ASSERT_TRUE(sink_.WaitDone());
  EXPECT_EQ(sink_.events, (Events{"done 1"}));
  EXPECT_FALSE(busy->IsBusy());
  EXPECT_EQ(busy->Regions().Count(), 1);
  control_->Pages().Remove(1);
  EXPECT_EQ(control_->Pages().Item(1), last);
}

struct EventCase {
  const char* name;
  int16_t tasks;
  int32_t orientation;
  bool fail;
  Events events;
  uint16_t tasksLeft;
};

class EventOrder : public ControlTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventOrder, OneDoneEventEndsEveryCall) {
  const EventCase& c = GetParam();
  auto page = NewPage();
  page->SetTasksToDo(static_cast<uint16_t>(c.tasks));
  backend_->orientation = c.orientation;
  backend_->fail = c.fail;
  int16_t tasks = c.tasks;
  page->AsyncMultipleTasks(tasks, false);
  EXPECT_EQ(tasks, static_cast<int16_t>(c.tasksLeft));
  EXPECT_TRUE(sink_.events.empty());  // posted, never inside the call
  ASSERT_TRUE(sink_.WaitDone());
  EXPECT_EQ(sink_.events, c.events);
  EXPECT_EQ(page->TasksToDo(), c.tasksLeft);
  EXPECT_EQ(page->ErrorText().empty(), !c.fail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventOrder,
    ::testing::Values(
        EventCase{"LayoutAndRecognition", 12, 0, false, {"done 1"}, 0},
        EventCase{"PreparationFirst", 1 | 2 | 4 | 8, 90, false, {"angle 1 90", "done 1"}, 12},
        EventCase{"PreparationWithoutOrientation", 2 | 32 | 8, 0, false, {"done 1"}, 8},
        EventCase{"FailureBeforeDone", 8, 0, true, {"failed 1 0", "done 1"}, 0},
        EventCase{"FailedOrientation", 1 | 8, 0, true, {"failed 1 0", "done 1"}, 8},
        EventCase{"NothingToDo", 0, 0, false, {"done 1"}, 0}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(ControlTest, ProgressComesBeforeTheEndAndOrientationTurnsTheImage) {
  sink_.keepProgress = true;
  backend_->orientation = 90;
  auto page = NewPage();
  Start(*page, task::kOrientation | task::kDeskew);
  ASSERT_TRUE(sink_.WaitDone());
  EXPECT_EQ(sink_.events, (Events{"rotate 1 0", "rotate 1 100", "angle 1 90", "done 1"}));
  EXPECT_EQ(page->Width(), 300);
  EXPECT_EQ(page->Image().Height(), 400);
  EXPECT_DOUBLE_EQ(page->RotationAngle(), 90);
  sink_.events.clear();
  Start(*page, task::kRecognize);
  ASSERT_TRUE(sink_.WaitDone(2));
  EXPECT_EQ(sink_.events, (Events{"progress 1 0", "progress 1 50", "progress 1 100", "done 1"}));
}

TEST_F(ControlTest, ZonedRecognitionGivesRegionKFromRectangleK) {
  auto page = NewPage();
  ZoneTemplate& zones = page->Template();
  zones.Add(1, 10, 10, 100, 50);
  zones.Add(2, 5000, 5000, 5100, 5100);  // outside the image: an empty region
  zones.Add(3, zonekind::kPicture, OcrRect{0, 100, 50, 150});
  zones.Add(4, 300, 60, 200, 10);  // inverted edges, read as given
  backend_->answer = [](const RecognizeRequest& r) {
    return std::vector<EngineBlock>{
        TextBlock(*r.area, {{"at" + std::to_string(r.area->left)}})};
  };
  Start(*page, task::kRecognize);
  ASSERT_TRUE(sink_.WaitDone());
  ASSERT_EQ(page->Regions().Count(), 3);
  const auto& regions = page->Regions();
  EXPECT_EQ(regions.Item(1)->FromArea(), 1);
  EXPECT_EQ(regions.Item(1)->Lines().Item(1)->Words().Item(1)->Text(), "at10");
  EXPECT_EQ(regions.Item(2)->FromArea(), 2);
  EXPECT_EQ(regions.Item(2)->Lines().Count(), 0);
  EXPECT_EQ(regions.Item(2)->Rect(), (OcrRect{5000, 5000, 5100, 5100}));
  EXPECT_EQ(regions.Item(3)->FromArea(), 4);
  const auto requests = backend_->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(*requests[0].area, (OcrRect{10, 10, 100, 50}));
  EXPECT_EQ(*requests[1].area, (OcrRect{200, 10, 300, 60}));
  EXPECT_EQ(page->Template().Count(), 4);  // the template stays
}

TEST_F(ControlTest, LayoutFillsTheTemplateAndTextBlocksPointBackToIt) {
  backend_->blocks = {TextBlock({10, 10, 100, 40}, {{"one"}}),
                      TextBlock({10, 50, 100, 90}, {}, zonekind::kPicture),
                      TextBlock({10, 100, 100, 140}, {{"two", "three"}}, zonekind::kHeading)};
  auto page = NewPage();
  Start(*page, task::kLayout | task::kRecognize, true);
  ASSERT_TRUE(sink_.WaitDone());
  ASSERT_EQ(page->Template().Count(), 3);
  EXPECT_EQ(page->Template().Item(2)->Kind(), zonekind::kPicture);
  EXPECT_EQ(page->Template().Item(3)->Rect(), (OcrRect{10, 100, 100, 140}));
  ASSERT_EQ(page->Regions().Count(), 2);
  EXPECT_EQ(page->Regions().Item(1)->FromArea(), 1);
  EXPECT_EQ(page->Regions().Item(2)->FromArea(), 3);
  EXPECT_TRUE(backend_->Requests().at(0).singleColumn);

  // Layout alone fills the template and leaves the text.
  auto other = NewPage();
  Start(*other, task::kLayout);
  ASSERT_TRUE(sink_.WaitDone(2));
  EXPECT_EQ(other->Template().Count(), 3);
  EXPECT_EQ(other->Regions().Count(), 0);
  EXPECT_TRUE(backend_->Requests().at(1).layoutOnly);
}

TEST_F(ControlTest, StatisticsFollowTheLastRecognition) {
  auto page = NewPage();
  int32_t chars = 0, illegible = 0, suspect = 0, broken = 0, touched = 0;
  EXPECT_EQ(ErrorOf([&] { page->GetStatistics(chars, illegible, suspect, broken, touched); }),
            kErrNoStatistics);
  backend_->blocks[0].lines[0].words[0].illegible = 2;
  backend_->blocks[0].lines[1].words[0].suspect = 3;
  Start(*page, task::kRecognize);
  ASSERT_TRUE(sink_.WaitDone());
  page->GetStatistics(chars, illegible, suspect, broken, touched);
  EXPECT_EQ(chars, 15);  // Hello world again
  EXPECT_EQ(illegible, 2);
  EXPECT_EQ(suspect, 3);
  EXPECT_EQ(broken, -1);
  EXPECT_EQ(touched, -1);
  // A failed recognition leaves the page as it was.
  backend_->fail = true;
  Start(*page, task::kRecognize);
  ASSERT_TRUE(sink_.WaitDone(2));
  page->GetStatistics(chars, illegible, suspect, broken, touched);
  EXPECT_EQ(chars, 15);
  EXPECT_EQ(page->WordCount(), 3);
}

TEST_F(ControlTest, CancelledTasksReportWithAFlagAndChangeNothing) {
  auto page = NewPage();
  backend_->Hold();
  Start(*page, task::kRecognize);
  ASSERT_TRUE(backend_->WaitEntered());
  page->CancelTasks();
  ASSERT_TRUE(sink_.WaitDone());
  EXPECT_EQ(sink_.events, (Events{"failed 1 1", "done 1"}));
  EXPECT_EQ(page->Regions().Count(), 0);
  EXPECT_EQ(page->ErrorText(), ErrorMessage(kErrCancelled));
}

TEST_F(ControlTest, ShutdownCancelsWaitsAndFiresNothingAfterwards) {
  auto page = NewPage();
  backend_->Hold();
  Start(*page, task::kRecognize);
  ASSERT_TRUE(backend_->WaitEntered());
  control_->Shutdown();
  for (int i = 0; i < 20; ++i) EventLoop::Ui().RunPending();
  EXPECT_TRUE(sink_.events.empty());
  EXPECT_EQ(ErrorOf([&] { Start(*page, task::kRecognize); }), kErrControlGone);
  control_.reset();
  // The page outlives the control, readable.
  EXPECT_EQ(page->Width(), 400);
}

TEST_F(ControlTest, RecognitionUsesExactlyTheEnabledLanguages) {
  ASSERT_EQ(control_->Engines().Count(), 1);
  EXPECT_EQ(control_->Engines().Item(1)->Name(), "Scripted FineEngine");
  EXPECT_EQ(ErrorOf([&] { control_->Engines().SetSelected(2); }), errnum::kInvalidCall);
  const auto& languages = control_->Languages();
  ASSERT_EQ(languages.Count(), 2);
  EXPECT_EQ(languages.Item(2)->EnglishName(), "French");
  EXPECT_TRUE(languages.Item(1)->Enabled());
  languages.Item(2)->SetEnabled(true);
  auto page = NewPage();
  Start(*page, task::kRecognize);
  ASSERT_TRUE(sink_.WaitDone());
  EXPECT_EQ(backend_->Requests().at(0).languages, (std::vector<std::string>{"eng", "fra"}));

  for (const auto& l : languages) l->SetEnabled(false);
  Start(*page, task::kRecognize);
  ASSERT_TRUE(sink_.WaitDone(2));
  EXPECT_EQ(sink_.events.back(), "done 1");
  EXPECT_EQ(page->ErrorText(), ErrorMessage(kErrNoLanguage));
}

TEST_F(ControlTest, APageWithoutImageFailsThroughTheEvents) {
  auto page = NewPage(false);
  Start(*page, task::kRecognize);
  ASSERT_TRUE(sink_.WaitDone());
  EXPECT_EQ(sink_.events, (Events{"failed 1 0", "done 1"}));
  EXPECT_EQ(page->ErrorText(), ErrorMessage(kErrNoImage));
}

TEST_F(ControlTest, TheDoneHandlerMayRemoveThePage) {
  auto page = NewPage();
  sink_.onDone = [&](int32_t position) { control_->Pages().Remove(position); };
  Start(*page, task::kRecognize);
  ASSERT_TRUE(sink_.WaitDone());
  EXPECT_EQ(control_->Pages().Count(), 0);
}

// Work ahead: the engines read the next pages of a file on threads of their
// own, and an OCR page that asks for the same tasks on the same picture
// gets that result in its turn.
class WorkAheadTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    book_ = zt::testing::MakeTempDir("ocr") + "/book.tif";
    testing::WriteTiff(book_, 400, 300, 7);  // page n is 399 + n wide
    backend_->wordOfWidth = true;
    control_->SetWorkAheadEngines(2);
  }
  // Page n of the book through both calls of a new page's tasks.
  std::shared_ptr<OcrPage> Read(int n, bool noColumns = false) {
    auto page = NewPage(false);
    page->Image().LoadImage(book_, 1, n);
    page->SetTasksToDo(kTasks);
    int16_t tasks = kTasks;
    page->AsyncMultipleTasks(tasks, noColumns);
    if (!sink_.WaitDone(++done_)) return nullptr;
    page->AsyncMultipleTasks(tasks, noColumns);
    if (!sink_.WaitDone(++done_)) return nullptr;
    return page;
  }
  static std::string FirstWord(const OcrPage& page) {
    if (page.Regions().Count() == 0) return "";
    return page.Regions().Item(1)->Lines().Item(1)->Words().Item(1)->Text();
  }
  bool RecognisedTimes(std::size_t n) {
    return zt::testing::RunLoopUntil(EventLoop::Ui(),
                                     [&] { return backend_->Requests().size() >= n; });
  }

  static constexpr int16_t kTasks = task::kDeskew | task::kLayout | task::kRecognize;
  std::string book_;
  int done_ = 0;
};

TEST_F(WorkAheadTest, TheNextPagesAreReadOnTheOtherEnginesAndTakenInTheirTurn) {
  backend_->Hold();
  control_->WorkAhead(book_, 1, 7, kTasks, false);
  // Two pages for each engine are asked for; two at once, each on an
  // engine of its own.
  ASSERT_TRUE(backend_->WaitEntered(2));
  EXPECT_EQ(backend_->RecognitionThreads(), 2u);
  EXPECT_EQ(control_->PagesWorkedAhead(), 4);
  backend_->Release();
  ASSERT_TRUE(RecognisedTimes(4));

  // Each page gets its own words, and the engine does not read it again.
  auto second = Read(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(FirstWord(*second), "w401");
  EXPECT_EQ(second->TasksToDo(), 0);
  EXPECT_EQ(backend_->Requests().size(), 4u);
  control_->WorkAhead(book_, 2, 7, kTasks, false);
  ASSERT_TRUE(RecognisedTimes(5));  // page 6 joins
  auto third = Read(3);
  ASSERT_TRUE(third);
  EXPECT_EQ(FirstWord(*third), "w402");
  EXPECT_EQ(backend_->Requests().size(), 5u);
  EXPECT_EQ(sink_.events, (Events{"done 1", "done 1", "done 2", "done 2"}));
  EXPECT_EQ(control_->PagesWorkedAhead(), 3);  // pages 4 to 6; 2 and 3 are taken

  // Another setting than the one worked ahead is recognised as always.
  auto fourth = Read(4, true);
  ASSERT_TRUE(fourth);
  EXPECT_EQ(FirstWord(*fourth), "w403");
  EXPECT_EQ(backend_->Requests().size(), 6u);
  EXPECT_TRUE(backend_->Requests().back().singleColumn);
}

TEST_F(WorkAheadTest, APageWaitingForItsResultIsCancelledAtOnceAndStopEndsTheEngines) {
  backend_->Hold();
  control_->WorkAhead(book_, 1, 5, task::kRecognize, false);
  ASSERT_TRUE(backend_->WaitEntered(2));
  auto page = NewPage(false);
  page->Image().LoadImage(book_, 1, 2);
  Start(*page, task::kRecognize);
  EXPECT_EQ(backend_->Requests().size(), 2u);  // it waits for the page ahead
  page->CancelTasks();
  // Ended while the engine is still held.
  ASSERT_TRUE(sink_.WaitDone());
  EXPECT_EQ(sink_.events, (Events{"failed 1 1", "done 1"}));
  EXPECT_FALSE(page->IsBusy());
  EXPECT_EQ(control_->PagesWorkedAhead(), 3);
  control_->StopWorkAhead();
  EXPECT_EQ(control_->PagesWorkedAhead(), 0);
  // A page read now is read anew.
  backend_->Release();
  Start(*page, task::kRecognize);
  ASSERT_TRUE(sink_.WaitDone(2));
  EXPECT_EQ(FirstWord(*page), "w401");
}

TEST_F(WorkAheadTest, ShutdownStopsTheWorkAheadAndFiresNothing) {
  backend_->Hold();
  control_->WorkAhead(book_, 1, 5, kTasks, false);
  ASSERT_TRUE(backend_->WaitEntered(2));
  auto page = NewPage(false);
  page->Image().LoadImage(book_, 1, 2);
  page->SetTasksToDo(kTasks);
  Start(*page, task::kDeskew);
  control_.reset();  // returns without the engine being let go
  for (int i = 0; i < 20; ++i) EventLoop::Ui().RunPending();
  EXPECT_TRUE(sink_.events.empty());
}

// The engines ahead are given back as soon as no page is left for them,
// and the next pages asked for start them again.
TEST_F(WorkAheadTest, TheEnginesAheadGoOnceTheirPagesAreTakenAndComeBackForMore) {
  control_->WorkAhead(book_, 1, 3, kTasks, false);
  ASSERT_TRUE(RecognisedTimes(2));
  ASSERT_TRUE(Read(2));
  ASSERT_TRUE(Read(3));
  ASSERT_TRUE(
      zt::testing::RunLoopUntil(EventLoop::Ui(), [&] { return backend_->instances == 0; }));
  control_->WorkAhead(book_, 3, 7, kTasks, false);
  ASSERT_TRUE(RecognisedTimes(6));
  auto fourth = Read(4);
  ASSERT_TRUE(fourth);
  EXPECT_EQ(FirstWord(*fourth), "w403");
  EXPECT_EQ(backend_->Requests().size(), 6u);  // read ahead, not again
}

// Pages worked ahead that nobody takes keep their results, but their
// engines and threads end once no work has come for the idle limit.
TEST_F(WorkAheadTest, IdleEnginesEndWhilePagesDoneAheadKeepTheirResults) {
  ManualClock clock;
  zt::testing::ScopedProcessClock use(&clock);
  // The control ends before the clock its threads wait on, even on a failure.
  struct EndFirst {
    std::unique_ptr<Glyphor>& control;
    ~EndFirst() { control.reset(); }
  } endFirst{control_};
  const int threadsBefore = RunningThreads();
  backend_->Hold();
  control_->WorkAhead(book_, 1, 5, kTasks, false);
  ASSERT_TRUE(backend_->WaitEntered(2));  // an engine on each thread
  backend_->Release();
  ASSERT_TRUE(RecognisedTimes(4));
  ASSERT_TRUE(zt::testing::PollUntil([&] { return clock.Waiters() >= 2; }));
  EXPECT_EQ(backend_->instances, 2);
  clock.Advance(detail::WorkAhead::kIdleLimitMs);
  ASSERT_TRUE(zt::testing::RunLoopUntil(EventLoop::Ui(), [&] {
    return backend_->instances == 0 && RunningThreads() == threadsBefore;
  }));
  EXPECT_EQ(control_->PagesWorkedAhead(), 4);
  auto second = Read(2);
  ASSERT_TRUE(second);
  EXPECT_EQ(FirstWord(*second), "w401");
  EXPECT_EQ(backend_->Requests().size(), 4u);
}

// How many engines work ahead: one a core, as far as half the memory the
// machine has free holds them, and one however little it has.
TEST_F(WorkAheadTest, TheEnginesAheadAreBoundByTheMachinesMemoryAsWellAsItsCores) {
  struct FixedMemory : MachineMemory {
    explicit FixedMemory(int64_t b) : bytes(b) {}
    int64_t AvailableBytes() override { return bytes; }
    int64_t bytes;
  };
  constexpr int64_t kCost = 100 << 20;
  const struct {
    int64_t available;
    std::size_t engines;
  } cases[] = {
      {-1, 3},                           // the machine cannot tell: the cores alone
      {int64_t{64} << 30, 3},            // plenty
      {4 * kCost + kCost / 2, 2},        // half of it holds two
      {kCost, 1},                        // not even one: one all the same
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.available);
    auto backend = std::make_shared<ScriptedBackend>();
    backend->wordOfWidth = true;
    backend->instanceBytes = kCost;
    Glyphor control({backend}, std::make_shared<FixedMemory>(c.available));
    control.SetWorkAheadEngines(3);
    backend->Hold();
    control.WorkAhead(book_, 1, 7, kTasks, false);  // six pages
    ASSERT_TRUE(backend->WaitEntered(static_cast<int>(c.engines)));
    backend->Release();
    ASSERT_TRUE(zt::testing::RunLoopUntil(EventLoop::Ui(),
                                          [&] { return backend->Requests().size() >= 6; }));
    EXPECT_EQ(backend->RecognitionThreads(), c.engines);
  }
}

// A PDF's next pages are rendered ahead, words and all: LoadImage takes the
// same picture and words it would decode itself, each word's box on its ink;
// a file changed since is decoded anew.
TEST_F(WorkAheadTest, APdfsNextPagesAreRenderedAheadWithTheirWords) {
  const std::string pdf = zt::testing::MakeTempDir("ocr") + "/text.pdf";
  testing::WritePdf(pdf, 3);
  control_->WorkAhead(pdf, 1, 3, kTasks, false);
  ASSERT_TRUE(zt::testing::RunLoopUntil(EventLoop::Ui(),
                                        [&] { return control_->PicturesDecodedAhead() == 2; }));
  auto ahead = NewPage(false);
  ahead->Image().LoadImage(pdf, 1, 2);
  EXPECT_EQ(control_->PicturesDecodedAhead(), 1);
  Glyphor alone({backend_});
  auto own = alone.Pages().Add(1);
  own->Image().LoadImage(pdf, 1, 2);
  const PagePicture picture = ahead->Image().Picture();
  EXPECT_EQ(picture.pixels, own->Image().Picture().pixels);
  EXPECT_EQ(picture.dpi, 300);

  int16_t tasks = kTasks;
  while (tasks != 0) {
    ahead->AsyncMultipleTasks(tasks, false);
    ASSERT_TRUE(sink_.WaitDone(++done_));
  }
  ASSERT_EQ(ahead->WordCount(), 6);
  EXPECT_EQ(ahead->GetWordN(2)->Text(), "2");
  EXPECT_TRUE(backend_->Requests().empty());  // the text layer's words
  const auto ink = [&](const OcrRect& r) {
    int n = 0;
    const std::size_t stride = ((static_cast<std::size_t>(picture.width) + 31) / 32) * 4;
    for (int y = r.top; y <= r.bottom; ++y) {
      for (int x = r.left; x <= r.right; ++x) {
        n += (picture.pixels[y * stride + x / 8] >> (7 - x % 8)) & 1;
      }
    }
    return n;
  };
  ASSERT_EQ(picture.bitsPerPixel, 1);
  for (int32_t n = 1; n <= ahead->WordCount(); ++n) {
    const OcrRect r = ahead->GetWordN(n)->Rect();
    EXPECT_GT(ink(r), 20) << n;
    // Nothing drawn just above the word.
    EXPECT_EQ(ink(OcrRect{r.left, r.top - 12, r.right, r.top - 8}), 0) << n;
  }

  testing::WritePdf(pdf, 3, true);  // now in colour
  auto changed = NewPage(false);
  changed->Image().LoadImage(pdf, 1, 3);
  EXPECT_EQ(changed->Image().BitsPerPixel(), 24);
}

// A PDF page asked for while it is drawn ahead is waited for and taken, one
// not yet begun is drawn by its taker alone: either way none is left to be
// drawn a second time, and the page is the one its taker would draw.
TEST_F(WorkAheadTest, APdfPageAskedForAtOnceIsTakenFromTheWorkAheadAndNotLeftBehind) {
  const std::string pdf = zt::testing::MakeTempDir("ocr") + "/text.pdf";
  testing::WritePdf(pdf, 4);
  Glyphor alone({backend_});
  for (int n = 2; n <= 3; ++n) {
    control_->WorkAhead(pdf, n - 1, 4, kTasks, false);
    auto page = NewPage(false);
    page->Image().LoadImage(pdf, 1, n);
    // Only the pages after it are still ahead.
    EXPECT_EQ(control_->PagesWorkedAhead(), 4 - n) << n;
    auto own = alone.Pages().Add(1);
    own->Image().LoadImage(pdf, 1, n);
    EXPECT_EQ(page->Image().Picture().pixels, own->Image().Picture().pixels) << n;
    int16_t tasks = kTasks;
    while (tasks != 0) {
      page->AsyncMultipleTasks(tasks, false);
      ASSERT_TRUE(sink_.WaitDone(++done_));
    }
    ASSERT_GE(page->WordCount(), 2);
    EXPECT_EQ(page->GetWordN(2)->Text(), std::to_string(n)) << n;
  }
  EXPECT_TRUE(backend_->Requests().empty());
}

// A PDF page drawn ahead can be waited for without blocking: the call comes
// once the page is drawn and encoded, and its LoadImage then takes it at
// once; work that is dropped calls too, so that no taker waits for ever.
TEST_F(WorkAheadTest, APdfPageDrawnAheadCallsItsTakerBackWhenReady) {
  const std::string pdf = zt::testing::MakeTempDir("ocr") + "/text.pdf";
  testing::WritePdf(pdf, 4);
  // Pages 2 to 4, drawn one at a time in page order.
  control_->WorkAhead(pdf, 1, 4, kTasks, false);
  int calls = 0;
  ASSERT_TRUE(control_->WhenPageDrawn(pdf, 3, [&] { ++calls; }));
  ASSERT_TRUE(zt::testing::RunLoopUntil(EventLoop::Ui(), [&] { return calls == 1; }));
  EXPECT_GE(control_->PicturesDecodedAhead(), 2);
  EXPECT_FALSE(control_->WhenPageDrawn(pdf, 3, [&] { ++calls; }));
  auto page = NewPage(false);
  page->Image().LoadImage(pdf, 1, 3);
  Glyphor alone({backend_});
  auto own = alone.Pages().Add(1);
  own->Image().LoadImage(pdf, 1, 3);
  EXPECT_EQ(page->Image().Picture().pixels, own->Image().Picture().pixels);

  control_->StopWorkAhead();
  control_->WorkAhead(pdf, 1, 4, kTasks, false);
  ASSERT_TRUE(control_->WhenPageDrawn(pdf, 4, [&] { ++calls; }));
  control_->StopWorkAhead();
  ASSERT_TRUE(zt::testing::RunLoopUntil(EventLoop::Ui(), [&] { return calls == 2; }));
  EXPECT_FALSE(control_->WhenPageDrawn(pdf, 4, [&] { ++calls; }));
}

// The first page of a file about to be opened, decoded ahead on its own:
// its LoadImage takes it, and the page is what that LoadImage would decode,
// picture, words and saved file; a page of a file changed since is decoded
// anew, and asking ahead for another file drops the one before.
TEST_F(WorkAheadTest, APageDecodedAheadOfItsOpenIsTakenAndSavedAsItsOwnWouldBe) {
  const std::string dir = zt::testing::MakeTempDir("ocr");
  const std::string pdf = dir + "/text.pdf";
  testing::WritePdf(pdf, 2);
  const auto decodedAhead = [&](int32_t n) {
    return zt::testing::RunLoopUntil(EventLoop::Ui(),
                                     [&] { return control_->PicturesDecodedAhead() == n; });
  };
  control_->DecodePageAhead(pdf, 1);
  ASSERT_TRUE(decodedAhead(1));
  auto ahead = NewPage(false);
  ahead->Image().LoadImage(pdf, 1, 1);
  EXPECT_EQ(control_->PagesWorkedAhead(), 0);
  Glyphor alone({backend_});
  auto own = alone.Pages().Add(1);
  own->Image().LoadImage(pdf, 1, 1);
  EXPECT_EQ(ahead->Image().Picture().pixels, own->Image().Picture().pixels);
  ahead->Image().SaveImage(dir + "/ahead.tif");
  own->Image().SaveImage(dir + "/own.tif");
  const auto saved = zt::files::ReadFile(dir + "/ahead.tif");
  ASSERT_TRUE(saved && !saved->empty());
  EXPECT_EQ(saved, zt::files::ReadFile(dir + "/own.tif"));
  int16_t tasks = WorkAheadTest::kTasks;
  while (tasks != 0) {
    ahead->AsyncMultipleTasks(tasks, false);
    ASSERT_TRUE(sink_.WaitDone(++done_));
  }
  ASSERT_GE(ahead->WordCount(), 2);
  EXPECT_EQ(ahead->GetWordN(2)->Text(), "1");
  EXPECT_TRUE(backend_->Requests().empty());

  control_->DecodePageAhead(pdf, 2);
  ASSERT_TRUE(decodedAhead(1));
  testing::WritePdf(pdf, 2, true);  // now in colour
  auto changed = NewPage(false);
  changed->Image().LoadImage(pdf, 1, 2);
  EXPECT_EQ(changed->Image().BitsPerPixel(), 24);

  const std::string other = dir + "/other.pdf";
  testing::WritePdf(other, 1);
  control_->DecodePageAhead(other, 1);
  EXPECT_EQ(control_->PagesWorkedAhead(), 1);  // the other file's page alone
  control_->StopWorkAhead();
  EXPECT_EQ(control_->PagesWorkedAhead(), 0);
}

// A PDF page whose drawing is given up (it took too long) is not drawn
// again by its LoadImage, which says why at once; its taker is called.
TEST_F(WorkAheadTest, APdfPageGivenUpIsNotDrawnAgainByItsTaker) {
  const std::string pdf = zt::testing::MakeTempDir("ocr") + "/heavy.pdf";
  // A page of a few million lines: seconds of drawing.
  std::string content;
  while (content.size() < (6u << 20)) content += "0 0 m 1 1 l S\n";
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  const std::vector<std::string> objects = {
      "<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
      "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents 4 0 R>>",
      "<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream"};
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 5\n0000000000 65535 f \n";
  for (std::size_t at : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    out += line;
  }
  out += "trailer<</Size 5/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  zt::testing::WriteFile(pdf, out);
  control_->DecodePageAhead(pdf, 1);
  int calls = 0;
  ASSERT_TRUE(control_->WhenPageDrawn(pdf, 1, [&] { ++calls; }));
  ASSERT_TRUE(control_->GiveUpPageAhead(pdf, 1, "Page 1 takes too long."));
  ASSERT_TRUE(zt::testing::RunLoopUntil(EventLoop::Ui(), [&] { return calls == 1; }));
  EXPECT_FALSE(control_->WhenPageDrawn(pdf, 1, [&] { ++calls; }));
  auto page = NewPage(false);
  try {
    page->Image().LoadImage(pdf, 1, 1);
    ADD_FAILURE() << "drawn";
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), kErrTooLongToDraw);
    EXPECT_STREQ(e.what(), "Page 1 takes too long.");
  }
  EXPECT_FALSE(control_->GiveUpPageAhead(pdf, 1, "again"));
}

}  // namespace
}  // namespace zt::ocr
