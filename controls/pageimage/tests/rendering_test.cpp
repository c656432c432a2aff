// Zandrel Tessaly - GPL-3.0-or-later
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "controls/pageimage/controlerrors.h"
#include "controls/pageimage/printerbehavior.h"
#include "controls/pageimage/tests/controlfixture.h"
#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/core/thread.h"
#include "platform/gdi/printer.h"
#include "platform/testing/clocks.h"
#include "platform/testing/runloop.h"

namespace Docuvant::testing {
namespace {

// A memory context that counts how the picture reaches it.
class CountingDC final : public gdi::DeviceContext {
 public:
  // One resolution serves both axes. The tests pass 300 or 600 to play printers of different
  // fineness without changing the bitmap's size.
  CountingDC(gdi::Bitmap& b, int dpi) : inner_(b, dpi, dpi) {}
  int blits = 0, stretches = 0;
  std::mutex mutex;
  std::condition_variable cv;
  bool hold = false;  // a Blit waits until released

  // The flag is cleared under the mutex, so a Blit between its test and its sleep can't miss the
  // change. The notice goes out after the lock is dropped, so the woken thread can take it at
  // once.
  void Release() {
    {
      std::lock_guard lock(mutex);
      hold = false;
    }
    cv.notify_all();
  }
  int LogPixelsX() const override { return inner_.LogPixelsX(); }
  int LogPixelsY() const override { return inner_.LogPixelsY(); }
  int BitsPerPixel() const override { return 24; }
  gdi::Rect Bounds() const override { return inner_.Bounds(); }
  void FillRect(const gdi::Rect& a, gdi::Colour c) override { inner_.FillRect(a, c); }
  void InvertRect(const gdi::Rect& a) override { inner_.InvertRect(a); }
  // Keeps a render busy for as long as hold is set. The wait has a limit, after which the blit
  // goes on anyway, so a test that never releases it can't hang for good. The count and the inner
  // blit happen under the same lock.
  void Blit(gdi::Point d, const gdi::Bitmap& s, const gdi::Rect& a, uint32_t rop,
            gdi::Colour brush) override {
    std::unique_lock lock(mutex);
    // The test releases it; real time, whatever clock the test moves.
    zt::RealClock().WaitFor(lock, cv, 20000, [this] { return !hold; });
    ++blits;
    inner_.Blit(d, s, a, rop, brush);
  }
  // Counts without waiting: hold has no effect on stretched output.
  void StretchBlit(const gdi::Rect& t, const gdi::Bitmap& s, const gdi::Rect& a) override {
    ++stretches;
    inner_.StretchBlit(t, s, a);
  }
  void DrawLine(gdi::Point f, gdi::Point t, const gdi::Pen& p) override { inner_.DrawLine(f, t, p); }
  void DrawPolyline(const std::vector<gdi::Point>& p, const gdi::Pen& pen) override {
    inner_.DrawPolyline(p, pen);
  }
  void DrawRectangle(const gdi::Rect& a, const gdi::Pen& p, const gdi::Brush& b) override {
    inner_.DrawRectangle(a, p, b);
  }
  void DrawRoundRect(const gdi::Rect& a, int w, int h, const gdi::Pen& p, const gdi::Brush& b) override {
    inner_.DrawRoundRect(a, w, h, p, b);
  }
  void DrawEllipse(const gdi::Rect& a, const gdi::Pen& p, const gdi::Brush& b) override {
    inner_.DrawEllipse(a, p, b);
  }
  void DrawText(const gdi::Rect& a, std::string_view t, const gdi::Font& f, gdi::Colour c,
                int flags) override {
    inner_.DrawText(a, t, f, c, flags);
  }
  gdi::TextMetrics GetTextMetrics(const gdi::Font& f) const override { return inner_.GetTextMetrics(f); }
  gdi::Size TextExtent(std::string_view t, const gdi::Font& f) const override {
    return inner_.TextExtent(t, f);
  }

 private:
  gdi::MemoryDC inner_;
};

bool InRect(const gdi::Rect& r, int x, int y) { return r.Contains({x, y}); }

class Rendering : public ControlTest {
 protected:
  // The factory is set before the base class sets up, so that it is in place for whatever the base
  // creates. The test keeps its own pointer to look at the annotations made.
  void SetUp() override {
    kinds = factory;
    ControlTest::SetUp();
    ctl->SetPictureFromZNDImage(GrayPage(40, 20, {ink}).get());
    ctl->put_ImageQuality(0);
    // Decisions about printers are kept in this file. One left by an earlier test would be read
    // back instead of being worked out anew.
    std::filesystem::remove(PrinterBehaviorPath());
  }
  // The page at twice its size: ink at (20, 8)-(40, 24) of 80 x 40.
  ::testing::AssertionResult DoubledPage(const gdi::Bitmap& b, uint32_t beyond = 0xFFFFFF) {
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        // The area outside the page is tested first, then the ink. On a target 120 wide, x = 80
        // must show the beyond colour, (20, 8) black and (19, 8) white.
        const uint32_t want =
            x >= 80 || y >= 40 ? beyond : InRect({20, 8, 40, 24}, x, y) ? 0 : 0xFFFFFF;
        if (b.Pixel(x, y) != want)
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex
                                               << b.Pixel(x, y);
      }
    return ::testing::AssertionSuccess();
  }
  // In page pixels, with right and bottom outside the ink: columns 10 to 19 and rows 4 to 11.
  const gdi::Rect ink{10, 4, 20, 12};
  std::shared_ptr<FakeFactory> factory = std::make_shared<FakeFactory>();
};

// The view is zoomed and scrolled beforehand, so a render that used or changed its state would
// give another picture or other scroll values.
TEST_F(Rendering, ThePageFillsTheTargetFromItsTopLeftWithoutTouchingTheView) {
  ctl->put_Zoom(400);
  ctl->put_HorizontalScrollPos(30);
  int32_t maxBefore = 0, posBefore = 0;
  ctl->get_MaxXScroll(maxBefore), ctl->get_HorizontalScrollPos(posBefore);
  gdi::Bitmap target(120, 40);
  target.Fill(0x123456);
  gdi::MemoryDC dc(target);
  // The width would allow a scale of 120 / 40 = 3, the height only 40 / 20 = 2. The smaller one
  // wins, the page takes 80 columns from the left, and the last 40 keep the fill colour.
  ASSERT_EQ(ctl->Render(dc, 0, 0, 120, 40), S_OK);  // wider than the page: not centred
  EXPECT_TRUE(DoubledPage(target, 0x123456));
  int32_t maxAfter = 0, posAfter = 0;
  ctl->get_MaxXScroll(maxAfter), ctl->get_HorizontalScrollPos(posAfter);
  EXPECT_EQ(std::tie(maxBefore, posBefore), std::tie(maxAfter, posAfter));
}

// The page of 40 x 20 is drawn on 80 x 40, so the scale handed to the annotation is 200 percent
// and its corner (2, 2) lands on (4, 4). Pixel (3, 5) is just left of it, where only the frame can
// have drawn.
TEST_F(Rendering, AnnotationsAreDrawnAtTheTargetsScaleWithTheirFrames) {
  AnnotationPtr a;
  ctl->CreateRectangleAnnotation(a);
  a->put_BackColor(0x0000FF);
  a->Move(2, 2, 6, 6);
  ctl->SetAnnotationFrame(*a, true, false, false, false);
  gdi::Bitmap target(80, 40);
  gdi::MemoryDC dc(target);
  ctl->Render(dc, 0, 0, 80, 40);
  EXPECT_EQ(target.Pixel(5, 5), 0x0000FFu);  // (4, 4)-(12, 12)
  EXPECT_EQ(target.Pixel(3, 5), 0u) << "frame";
  EXPECT_EQ(factory->made[0]->lastScale, 200);
  EXPECT_TRUE(factory->made[0]->lastRendering);
}

// At 600 dots the memory bitmap reaches the printer by StretchBlit, at 300 dots by plain Blit, in
// five bands both times. The pixel check shows that the bands join without gaps or shifts.
TEST_F(Rendering, ThroughMemoryAPrinterOf600DotsGetsFiveStretchedBands) {
  AnnotationPtr a;
  ctl->CreateRectangleAnnotation(a);  // annotated: memory is used
  gdi::Bitmap target(80, 40);
  CountingDC dc(target, 600);
  ASSERT_EQ(ctl->RenderViaMemDC(dc, 0, 0, 80, 40), S_OK);
  EXPECT_EQ(dc.stretches, 5);
  EXPECT_TRUE(DoubledPage(target));
  gdi::Bitmap plain(40, 20);
  CountingDC at300(plain, 300);
  ctl->RenderViaMemDC(at300, 0, 0, 40, 20);
  EXPECT_EQ(at300.stretches, 0);
  EXPECT_EQ(at300.blits, 5);
}

// The page has no annotation and the named printer has no stored setting, so the memory bitmap is
// skipped.
TEST_F(Rendering, APrinterOnlyForAnnotatedPagesGetsAPlainPageDirectly) {
  gdi::Bitmap target(80, 40);
  CountingDC dc(target, 600);
  ctl->RenderViaMemDCEx(dc, 0, 0, 80, 40, "Office Laser");
  EXPECT_EQ(dc.stretches, 0);
  EXPECT_TRUE(DoubledPage(target));
  // With an empty printer name memory is always used.
  CountingDC again(target, 600);
  ctl->RenderViaMemDCEx(again, 0, 0, 80, 40, "");
  EXPECT_EQ(again.stretches, 5);
}

TEST_F(Rendering, TheColourDepthOfAPrinterIsWhatTheBitmapKeeps) {
  void* pixels = nullptr;
  ZNDImage::ImageRef grey(ZNDImage::CreateImage(8, 10, 10, &pixels));
  // The edges are inclusive here: 0 to 9 covers all ten columns and rows.
  grey->FillRect(0, 0, 9, 9, 100);
  ctl->SetPictureFromZNDImage(grey.get());
  ASSERT_EQ(ctl->put_MemDCColorDepth("Mono", 1), S_OK);
  // This page has no annotation. Without this setting it would be drawn directly and the colour
  // depth would have no effect.
  ASSERT_EQ(ctl->put_UseMemDCOnlyForAnnotatedImages("Mono", 0), S_OK);
  gdi::Bitmap target(10, 10);
  CountingDC dc(target, 300);
  ctl->RenderViaMemDCEx(dc, 0, 0, 10, 10, "Mono");
  EXPECT_EQ(target.Pixel(5, 5), 0u) << "grey 100 is black in one bit";
  ctl->put_MemDCColorDepth("Mono", 8);
  ctl->RenderViaMemDCEx(dc, 0, 0, 10, 10, "Mono");
  // Eight bits keep the grey: 100 is 0x64 in each channel.
  EXPECT_EQ(target.Pixel(5, 5), 0x646464u);
  int16_t depth = 0;
  ctl->get_MemDCColorDepth("Mono", depth);
  EXPECT_EQ(depth, 8);
}

// The counter tells a driver lookup from a stored answer. Three names cost three lookups, and
// repeating the two known ones adds none.
TEST_F(Rendering, PrinterBehaviourIsDecidedFromTheDriverOnceAndKept) {
  int asked = 0;
  auto drivers = [&](const std::string& p) -> std::optional<std::string> {
    ++asked;
    if (p == "Laser]\nA") return "HP LaserJet pscript5.dll";
    if (p == "Inkjet") return "Epson Foomatic";
    return std::nullopt;
  };
  EXPECT_EQ(UseMemDCFor("Laser]\nA", drivers), 1);
  EXPECT_EQ(UseMemDCFor("Inkjet", drivers), 0);
  // A printer without a driver name gets 1 as a fallback. That answer is not stored, as the
  // ReadPrinterSetting check below shows, so a later call can still find the driver.
  EXPECT_EQ(UseMemDCFor("Nowhere", drivers), 1);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(UseMemDCFor("Laser]\nA", drivers), 1);
  EXPECT_EQ(UseMemDCFor("Inkjet", drivers), 0);
  EXPECT_EQ(asked, 3) << "stored after the first read";
  EXPECT_FALSE(ReadPrinterSetting("Nowhere", "UseMemDC"));
  const std::string file = zt::files::ReadFile(PrinterBehaviorPath()).value_or("");
  // The name contains a bracket and a line break. Both are written with a backslash, or the
  // section header would end early or spread over two lines.
  EXPECT_NE(file.find("[Laser\\]\\nA]\nUseMemDC=1\n"), std::string::npos) << file;
  int32_t value = -1;
  // The control answers from the same stored settings, without the lookup function of this test.
  EXPECT_EQ(ctl->get_UseMemDCForRendering("Inkjet", value), S_OK);
  EXPECT_EQ(value, 0);
}

TEST_F(Rendering, AnAsynchronousRenderEndsThroughTheLoop) {
  AnnotationPtr a;
  ctl->CreateRectangleAnnotation(a);
  a->put_BackColor(0x0000FF);
  a->Move(2, 2, 6, 6);
  gdi::Bitmap target(80, 40);
  gdi::MemoryDC dc(target);
  ASSERT_EQ(ctl->RenderAsync(dc, 0, 0, 80, 40), S_OK);
  // The target may be read only after RenderDone, which arrives through the loop.
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return events->Count("RenderDone") == 1; }));
  EXPECT_EQ(target.Pixel(5, 5), 0x0000FFu) << "the annotation drawn before, played after";
  // (25, 10) lies in the doubled ink, (20, 8)-(40, 24), and outside the annotation.
  EXPECT_EQ(target.Pixel(25, 10), 0u);
}

// A two-colour page prints from its bits, here and on the render's thread.
TEST_F(Rendering, ATwoColourPageRendersAsItsGreyCopyDid) {
  void* pixels = nullptr;
  ZNDImage::ImageRef bits(ZNDImage::CreateImage(1, 40, 20, &pixels));
  // In this one-bit image 1 is white and 0 is ink. FillRect includes its last column and row,
  // hence the -1 on the ink's edges.
  bits->FillRect(0, 0, 39, 19, 1);
  bits->FillRect(ink.left, ink.top, ink.right - 1, ink.bottom - 1, 0);
  ctl->SetPictureFromZNDImage(bits.get());
  for (const bool async : {false, true}) {
    gdi::Bitmap target(80, 40);
    gdi::MemoryDC dc(target);
    if (async) {
      ASSERT_EQ(ctl->RenderAsync(dc, 0, 0, 80, 40), S_OK);
      // A count of exactly 1 is right because only the second pass is asynchronous.
      ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return events->Count("RenderDone") == 1; }));
    } else {
      ASSERT_EQ(ctl->Render(dc, 0, 0, 80, 40), S_OK);
    }
    EXPECT_TRUE(DoubledPage(target)) << (async ? "async" : "here");
  }
}

TEST_F(Rendering, WaitingForARenderThatDoesNotEndIsBounded) {
  gdi::Bitmap target(80, 40);
  CountingDC dc(target, 96);
  // Set before the render starts, so that its first Blit is sure to block.
  dc.hold = true;
  ASSERT_EQ(ctl->RenderAsync(dc, 0, 0, 80, 40), S_OK);
  {
    // The control's wait runs on this clock, which another thread moves on by 60000 once somebody
    // waits, so the limit passes at once. The blocked Blit uses the real clock and stays blocked.
    // The thread is joined before the clock goes out of scope.
    zt::ManualClock clock2;
    zt::testing::ScopedProcessClock use(&clock2);
    zt::Thread advance = zt::testing::AdvanceOnceWaiting(clock2, 60000);
    EXPECT_EQ(ctl->SetOCRRTF("{\\rtf1 x}"), DISP_E_EXCEPTION);
    advance.Join();
  }
  EXPECT_NE(GetErrorInfo().description.find("still being written or rendered"), std::string::npos);
  // Released before the loop runs, since RenderDone can't come while the Blit waits. The same call
  // then succeeds, so the earlier failure left nothing locked.
  dc.Release();
  ASSERT_TRUE(zt::testing::RunLoopUntil(loop, [&] { return events->Count("RenderDone") == 1; }));
  EXPECT_EQ(ctl->SetOCRRTF("{\\rtf1 x}"), S_OK);
}

TEST_F(Rendering, APrintToPdfShowsThePage) {
  const std::string dir = zt::roots::TempDir() + "/print";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/page.pdf";
  std::string error;
  // Paper of 4 by 2 inches at 100 dots gives 400 x 200 dots, ten times the page. Reading the PDF
  // back at 100 dots per inch keeps the same coordinates.
  auto pdf = gdi::PrinterDC::OpenPdf(path, gdi::PaperSetup{4.0, 2.0, 100}, &error);
  ASSERT_TRUE(pdf) << error;
  ASSERT_EQ(ctl->RenderViaMemDC(*pdf, 0, 0, 400, 200), S_OK);
  // The document must be ended before the file is opened for reading.
  ASSERT_TRUE(pdf->EndDoc(&error)) << error;
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
  ASSERT_TRUE(doc);
  std::unique_ptr<poppler::page> page(doc->create_page(0));
  const poppler::image image = poppler::page_renderer().render_page(page.get(), 100, 100);
  // Takes the second of four bytes per pixel, which is green whether red or blue comes first. Rows
  // are found by the image's own row length, since they may be padded.
  auto green = [&](int x, int y) {
    const auto* row = reinterpret_cast<const uint8_t*>(image.const_data()) +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(image.bytes_per_row());
    return row[x * 4 + 1];
  };
  // Limits instead of exact values leave room for small changes made by the PDF renderer.
  EXPECT_LT(green(150, 80), 60) << "ink at 10x: (100, 40)-(200, 120)";
  EXPECT_GT(green(50, 20), 200);
  EXPECT_GT(green(250, 150), 200);
}

TEST_F(Rendering, TheViewAsAPictureHoldsThePageOnly) {
  OneToOne();
  PicturePtr picture;
  ASSERT_EQ(ctl->GetViewAsPicture(picture), S_OK);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Bitmap().Width(), width + 1);
  EXPECT_EQ(picture->Bitmap().Pixel(12, 6), 0u);
  CDocuvantCtrl empty(nullptr);
  // The call succeeds without a page, and the picture left from the first call is cleared.
  ASSERT_EQ(empty.GetViewAsPicture(picture), S_OK);
  EXPECT_FALSE(picture);
}

}  // namespace
}  // namespace Docuvant::testing
