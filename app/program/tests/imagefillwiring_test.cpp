// Zandrel Tessaly - GPL-3.0-or-later
// The image-area selector and Image Fill over a real document window on
// the offscreen display: the selector is switched on as its command does,
// a drag on the page draws the rectangle and keeps it, and a standard
// colour and a picked colour fill that rectangle and nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/core/tests/nullspeech.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/docstatefacts.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/docwindow/tests/windowfacts.h"
#include "app/docwindow/windowstate.h"
#include "app/frameface/frameface.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/pageviewinstall.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/program/tests/wiringfakes.h"
#include "app/docwindow/documentwindows.h"
#include "app/ocrglue/zoneeditors.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/thumbnails/thumbnailsface.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/core/eventloop.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/testing/notices.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace program::imagefill {
namespace {

// Builds the page view, reading, text recognition, zone editors and document windows around one
// document table and one window state, so that a drag in a window and a fill command act on the
// same rectangle. Members are constructed in the order they stand and destroyed in reverse.
// Several constructors are handed references to members further down, which they may keep but not
// call through until the whole rig is built.
struct FillRig {
  explicit FillRig(app::Documents& table) : docs(table) {}
  app::Documents& docs;
  // The page view first: its site is handed to the parts below.
  pageview::testing::NullFrameControls pageViewFrame;
  // The window state the page view and the windows share.
  docwindow::WindowState windowState;
  // The neighbours, thumbnails and programNeighbours passed here are constructed only later in
  // this struct.
  pageview::ProgramPageView pageView{docs,          neighbours,  thumbnails,
                                     pageViewFrame, windowState, programNeighbours};
  testing::StatusFrame frame;
  Reading::testing::NullReadingParts noReading;
  ocrglue::WindowReadingPage readingPage{pageView.Site()};
  Reading::ProgramReading reading{docs,      noReading,        noReading, noReading,
                                  noReading, noReading.voices, noReading.modes, readingPage, nullptr, nullptr};
  testing::NoThumbnails thumbnails;
  app::testing::SpeechRecorder speech;
  docwindow::TagWindows windowTags{docs};
  // The zone editors and the recognition refer to each other: zones binds ocr before it is
  // constructed, and ocr then takes the address of the finished zones.
  ocrglue::ZoneEditors zones{docs, neighbours, windowTags, frame, pageView.Site(), ocr, speech};
  ocrglue::ProgramOcr ocr{docs, neighbours, pageView.Site(), nullptr, nullptr, &zones};
  // Must stand before neighbours, which receives the bare pointer from get() while this member
  // keeps the ownership.
  std::unique_ptr<docwindow::WindowPageViewPorts> pageViewSeam =
      pageview::MakeWindowPageViewPorts(pageView.Site(), docs);
  docwindow::TestDocWindowPorts neighbours{
      docs,
      testing::WithAnnotationKinds(
          docwindow::DocWindowPortSet{pageViewSeam.get(), &reading.WindowReadingPorts(), nullptr,
                                      nullptr, &ocr.WindowReadingPorts()}),
      windowState};
  docwindow::DocumentWindows windows{neighbours, nullptr};
  pageview::testing::NullPageViewProgramParts programNeighbours;
};

// Every pixel of the shown picture, 0x00BBGGRR.
std::vector<int32_t> Pixels(Docuvant::CDocuvantCtrl& c, int32_t width, int32_t height) {
  // The product is formed in 32 bits before the cast; 600 by 400 gives 240000, well within range.
  std::vector<int32_t> out(static_cast<std::size_t>(width * height));
  // Row by row, so pixel (20, 15) of a picture 600 wide lands at 15 * 600 + 20 = 9020.
  // ExpectFilledOnlyInside computes the same index.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) c.GetPixelColor(x, y, out[static_cast<std::size_t>(y * width + x)]);
  return out;
}

class ImageFillWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    user_ = roots_.Base() + "/user";
    temp_ = roots_.Base() + "/temp";
    std::filesystem::create_directories(user_);
    std::filesystem::create_directories(temp_);
    // The two folders exist by now, and the table must be made before the rig, which keeps a
    // reference to it.
    docs_ = std::make_unique<app::ScopedDocuments>(docPorts, user_, temp_);
    rig_ = std::make_unique<FillRig>(**docs_);
  }
  // Reverse of SetUp: the rig refers to the document table and goes first. The events still queued
  // run once both are gone.
  void TearDown() override {
    rig_.reset();
    docs_.reset();
    zt::forms::Runtime::DoEvents();
  }
  frmChildDoc& OpenBlankPage() {
    const std::string path = user_ + "/blank.tif";
    zt::ocr::testing::WriteTiff(path, kWidth, kHeight, 1, 1);
    EXPECT_GT(rig_->windows.OpenDocument(path), 0);
    frmChildDoc* w = docwindow::Window(**docs_, (*docs_)->ActiveDocTag());
    EXPECT_NE(w, nullptr);
    w->Resize(9000, 9000);
    w->SizeDocControls();
    zt::forms::Runtime::DoEvents();
    // The page's recognition ends before the page is painted on.
    EXPECT_TRUE(zt::testing::RunLoopUntil(
        zt::EventLoop::Ui(), [this] { return !rig_->ocr.ImageQueueBusy(); }, 60000));
    return *w;
  }
  // A left-button drag on the page image, in the control's client pixels.
  static void Drag(frmChildDoc& w, int x0, int y0, int x1, int y1) {
    // A failed ASSERT here leaves only Drag, not the calling test, which goes on to its own
    // checks.
    zt::forms::HostedControl* c = w.ImageControl().Window();
    ASSERT_NE(c, nullptr);
    c->SimulateMouse(zt::forms::MouseAction::LeftDown, x0, y0);
    // One move halfway and one at the end point, before the button is let go: a drag from (10, 10)
    // to (40, 30) passes (25, 20).
    c->SimulateMouse(zt::forms::MouseAction::Move, (x0 + x1) / 2, (y0 + y1) / 2);
    c->SimulateMouse(zt::forms::MouseAction::Move, x1, y1);
    c->SimulateMouse(zt::forms::MouseAction::LeftUp, x1, y1);
  }
  // Each pixel inside r (both edges) is colour, each outside as it was.
  static void ExpectFilledOnlyInside(const std::vector<int32_t>& before, const std::vector<int32_t>& after,
                                     const docwindow::Rect& r, int32_t colour) {
    // Wrong pixels are counted and checked once at the end, so a bad fill gives at most two
    // failures instead of one for each pixel.
    int wrongInside = 0, wrongOutside = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
        // Needs an ordered rectangle: with left greater than right no pixel would count as inside,
        // and a missing fill would go unnoticed.
        const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
        if (inside && after[i] != colour) ++wrongInside;
        if (!inside && after[i] != before[i]) ++wrongOutside;
      }
    }
    EXPECT_EQ(wrongInside, 0);
    EXPECT_EQ(wrongOutside, 0);
  }

  // The size of the written picture and also the row length in the index arithmetic, so both must
  // use these constants.
  static constexpr int32_t kWidth = 600, kHeight = 400;
  zt::testing::ScopedRoots roots_;
  zt::testing::RecordedNotices notices_;
  std::string user_, temp_;
  // Declared before docs_, which is built on it, so that it is destroyed after it.
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs_;
  std::unique_ptr<FillRig> rig_;
};

// Puts the smaller edge first whichever way the drag went: {40, 30, 10, 10} becomes {10, 10, 40,
// 30}.
docwindow::Rect Ordered(const docwindow::Rect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

TEST_F(ImageFillWiring, ADragWithTheSelectorDrawsTheRectangleThatTheFillsPaint) {
  frmChildDoc& w = OpenBlankPage();
  const int16_t doc = w.DocTag();
  rig_->windowState.currentDocumentTag = doc;
  Docuvant::CDocuvantCtrl& control = w.ImageControl();
  const std::vector<int32_t> blank = Pixels(control, kWidth, kHeight);

  // Without the selector a drag selects words and draws no rectangle.
  Drag(w, 10, 10, 40, 30);
  EXPECT_FALSE(w.Page().HasRubberBand());

  Imaging::SetImageSelectorMode(rig_->pageView.Site(), true);
  Drag(w, 10, 10, 40, 30);
  ASSERT_TRUE(w.Page().HasRubberBand());
  EXPECT_EQ(docwindow_test::WindowFactsOnly(rig_->windowState, **docs_).RubberBandState(),
            docwindow::kInteractionRectDrawn)
      << "the commands see the rectangle: Copy is offered for it";
  // Copied before the fill, which removes the rubber band the rectangle is read from.
  const docwindow::Rect first = Ordered(w.PageEvents().RubberBandRect());
  // An empty rectangle would make the check of the filled pixels prove nothing.
  EXPECT_LT(first.left, first.right);
  EXPECT_LT(first.top, first.bottom);
  // The right and bottom edges belong to the rectangle, so they may reach 599 and 399 at most.
  EXPECT_LT(first.right, kWidth);
  EXPECT_LT(first.bottom, kHeight);

  rig_->zones.ImageFill(doc, 0);  // black
  const std::vector<int32_t> black = Pixels(control, kWidth, kHeight);
  ExpectFilledOnlyInside(blank, black, first, 0x000000);
  EXPECT_TRUE(w.IsDirty());
  // The fill ends the selector and takes its rectangle away.
  EXPECT_FALSE(w.Page().HasRubberBand());
  // Back at idle, the selector has to be switched on again before the next drag can draw.
  EXPECT_EQ(rig_->windowState.imageInteractionState, docwindow::kInteractionIdle);

  // A second rectangle below the first takes the colour picked inside it.
  Imaging::SetImageSelectorMode(rig_->pageView.Site(), true);
  Drag(w, 60, 50, 90, 70);
  ASSERT_TRUE(w.Page().HasRubberBand());
  const docwindow::Rect second = Ordered(w.PageEvents().RubberBandRect());
  // The rectangles must not overlap, or pixels already black from the first fill could pass for
  // the second.
  EXPECT_GT(second.top, first.bottom);
  zt::forms::DialogScript script;
  // Queued before the pick starts, so the answer is waiting when the modal form opens.
  script.OnModal([](zt::forms::Form& f) { zt::forms::user::PressKey(f, 13); });  // Enter: Yes
  rig_->zones.ImageFillPick(doc);
  EXPECT_TRUE(rig_->windowState.colorPickMode);
  zt::forms::HostedControl* c = control.Window();
  // Press and release at one point, which lies within the first drag's span of 10 to 40 across and
  // 10 to 30 down.
  c->SimulateMouse(zt::forms::MouseAction::LeftDown, 20, 15);  // inside the black one
  c->SimulateMouse(zt::forms::MouseAction::LeftUp, 20, 15);
  EXPECT_FALSE(rig_->windowState.colorPickMode);
  // Nothing left pending means that a modal form did open and used the queued Enter.
  EXPECT_EQ(script.PendingModalActions(), 0);
  // Compared with the picture after the first fill, not the blank one, so the first rectangle must
  // also have stayed black.
  ExpectFilledOnlyInside(black, Pixels(control, kWidth, kHeight), second, 0x000000);
}

}  // namespace
}  // namespace program::imagefill
