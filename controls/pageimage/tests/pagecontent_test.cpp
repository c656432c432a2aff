// Zandrel Tessaly - GPL-3.0-or-later
#include <cstring>
#include <filesystem>

#include "controls/pageimage/controlerrors.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/tiffio.h"
#include "controls/pageimage/ocrpage.h"
#include "controls/pageimage/tests/controlfixture.h"
#include "controls/pageimage/wordinfo.h"
#include "platform/core/roots.h"
#include "platform/gdi/clipboard.h"

namespace Docuvant::testing {
namespace {

// A 1-bit image with every bit set.
ZNDImage::ImageRef AllSetBits(int w, int h, int dpi = 0) {
  // The fill goes by the image's own byte size, since w * h / 8 would miss any padding at the ends
  // of the rows.
  void* pixels = nullptr;
  ZNDImage::ImageRef image(ZNDImage::CreateImage(1, w, h, &pixels));
  auto* ipl = static_cast<ZNDImage::CIplImage*>(image.get());
  std::memset(pixels, 0xFF, ipl->Kit().imageSize);
  // With 0 the image is left without a resolution set by the test.
  if (dpi) image->SetResolution(dpi);
  return image;
}

// An OCR page whose image is 1-bit with every bit set.
class FakeOcrPage : public IOcrPage {
 public:
  class PageImage : public IOcrPageImage {
   public:
    int32_t Width() const override { return 16; }
    int32_t Height() const override { return 4; }
    int16_t BitsPerPixel() const override { return bits; }
    int32_t Resolution() const override { return 200; }
    // Takes only the layout of its own 16 x 4 pixels at its own depth, with a buffer of exactly
    // four rows; otherwise it returns false and leaves the buffer untouched.
    bool CopyPixels(uint8_t* buffer, std::size_t size, const OcrPixelLayout& l) const override {
      if (l.width != 16 || l.height != 4 || l.bitsPerPixel != bits || size != l.rowBytes * 4 ||
          lie)
        return false;
      std::memset(buffer, 0xFF, size);
      return true;
    }
    int16_t bits = 1;
    // Makes CopyPixels refuse even a correct layout, to play a copy that fails halfway through a
    // load.
    bool lie = false;
  };
  // Differs from the image's 200, so a control that mixed up the two resolutions would be caught.
  int32_t TextResolution() const override { return 400; }
  std::string RtfText() const override { return TextLayer({{"Hi", {0, 0, 8, 8}}, {"there.", {10, 0, 20, 8}}}); }
  std::shared_ptr<const IOcrPageImage> Image() const override { return image; }
  // Shared with whoever asked for Image(), so a test can change bits or lie between two loads of
  // the same page.
  std::shared_ptr<PageImage> image = std::make_shared<PageImage>();
};

class Content : public ControlTest {
 protected:
  // Reads any int32_t property through a pointer to its getter; -99 comes back if the getter wrote
  // nothing.
  int32_t Value(HRESULT (CDocuvantCtrl::*get)(int32_t&) const) {
    int32_t v = -99;
    (ctl.get()->*get)(v);
    return v;
  }
  int32_t Pixel(int x, int y) {
    // No colour is -1, so a call that leaves c alone can not pass for black.
    int32_t c = -1;
    ctl->GetPixelColor(x, y, c);
    return c;
  }
  std::string Dir() {
    const std::string d = zt::roots::TempDir() + "/content";
    std::filesystem::create_directories(d);
    return d;
  }
};

TEST_F(Content, OneBitPicturesAndOcrPagesHaveOppositePolarities) {
  ctl->SetPictureFromZNDImage(AllSetBits(16, 4).get());
  EXPECT_EQ(Pixel(3, 3), 0xFFFFFF);  // set bits are white
  int32_t bpp = 0;
  ctl->GetImageBitsPerPixel(bpp);
  EXPECT_EQ(bpp, 1);
  FakeOcrPage page;
  // The page's buffer is filled with 0xFF just like the picture above, so only the way of loading
  // can account for the other colour.
  ASSERT_EQ(ctl->LoadOCRPage(&page, true), S_OK);
  EXPECT_EQ(Pixel(3, 3), 0);  // set bits are black
  int16_t dpi = 0, ocr = 0;
  ctl->get_PictureOriginalDPI(dpi), ctl->get_OCRDPI(ocr);
  EXPECT_EQ(std::tie(dpi, ocr), std::make_tuple(int16_t{200}, int16_t{400}));
  int32_t cursor = 0;
  ctl->get_CursorPos(cursor);
  EXPECT_EQ(cursor, 1);  // the first word

  // A 1-bit page is written back as 1 bit.
  const std::string path = Dir() + "/page.tif";
  ASSERT_EQ(ctl->SaveToTIFF(path), S_OK);
  ZNDImage::CDiskFile file(path, ZNDImage::CDiskFile::Mode::Read);
  // The depth is read from the file itself, since the control's own answer would not show what was
  // written.
  EXPECT_EQ(ZNDImage::GetTIFFBitsPerPixel(&file, 0), 1);
}

TEST_F(Content, AnOcrImageIsCopiedOnlyIntoABufferOfItsOwnLayout) {
  ctl->SetPictureFromZNDImage(GrayPage(5, 5).get());
  FakeOcrPage page;
  page.image->lie = true;  // refuses the layout it is given
  // The copy fails after the page has been accepted as one; the 5 pixel wide picture must survive,
  // so it may be replaced only once the new pixels are complete.
  EXPECT_EQ(ctl->LoadOCRPage(&page, true), DISP_E_EXCEPTION);
  int32_t w = 0;
  ctl->get_width(w);
  EXPECT_EQ(w, 5) << "the old picture stays";
  page.image->lie = false;
  page.image->bits = 4;  // a depth the library does not hold
  EXPECT_NE(ctl->LoadOCRPage(&page, true), S_OK);
  EXPECT_EQ(ctl->LoadOCRPage(nullptr, true), DISP_E_EXCEPTION);
  EXPECT_EQ(GetErrorInfo().description, "Object passed to LoadOCRPage is not an OCR Page");
}

// With annotations of the fake kinds.
class ContentAnnotations : public Content {
 protected:
  // Members are initialised before the constructor's body, so kinds receives a live factory, and
  // does so before SetUp runs.
  ContentAnnotations() { kinds = factory; }
  std::shared_ptr<FakeFactory> factory = std::make_shared<FakeFactory>();
};

TEST_F(ContentAnnotations, KeepingThePictureOfAnOcrPageStillReplacesWordsAndAnnotations) {
  ctl->SetPictureFromZNDImage(GrayPage(30, 10).get());
  AnnotationPtr a;
  ctl->CreateRectangleAnnotation(a);
  FakeOcrPage page;
  ASSERT_EQ(ctl->LoadOCRPage(&page, false), S_OK);
  int32_t w = 0, modified = 0;
  ctl->get_width(w), ctl->get_IsModified(modified);
  // Passing false keeps the 30 pixel wide picture instead of the page's 16, yet the words "Hi" and
  // "there." come in and the rectangle goes.
  EXPECT_EQ(w, 30);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(ctl->AnnotationCount(), 0u);
  EXPECT_EQ(ctl->WordLayer().GetWordCount(), 2);
}

TEST_F(Content, ResolutionOfAPictureComesFromItOrStays) {
  ctl->put_PictureOriginalDPI(150);
  ctl->SetPictureFromZNDImage(GrayPage(4, 4).get());
  int16_t dpi = 0;
  ctl->get_PictureOriginalDPI(dpi);
  // This GrayPage is given no resolution, so the 150 set beforehand stays.
  EXPECT_EQ(dpi, 150);
  ctl->put_PictureOriginalDPI(0);
  ctl->SetPictureFromZNDImage(GrayPage(4, 4).get());
  ctl->get_PictureOriginalDPI(dpi);
  // With neither the picture nor the control knowing a resolution, 300 is assumed.
  EXPECT_EQ(dpi, 300);
  ctl->SetPictureFromZNDImage(GrayPage(4, 4, {}, 72).get());
  ctl->get_PictureOriginalDPI(dpi);
  // A resolution carried by the picture wins over the one in place.
  EXPECT_EQ(dpi, 72);
}

TEST_F(Content, ClearLeavesNothingButAChange) {
  ctl->SetPictureFromZNDImage(GrayPage(4, 4).get());
  ctl->SetOCRRTF(TextLayer({{"a", {0, 0, 1, 1}}}));
  ASSERT_EQ(ctl->Clear(), S_OK);
  EXPECT_EQ(Value(&CDocuvantCtrl::get_HasImage), 0);
  // Clearing counts as an unsaved change, not as a fresh start.
  EXPECT_EQ(Value(&CDocuvantCtrl::get_IsModified), 1);
  EXPECT_EQ(ctl->WordLayer().GetWordCount(), 0);
  // Starts at a value other than the expected 0, to show that HitType writes its result even
  // without a picture.
  int32_t hit = -1;
  ctl->HitType(0, 0, hit);
  EXPECT_EQ(hit, 0);
}

TEST_F(Content, RotateTurnsThePictureAndKeepsTheWords) {
  ctl->SetPictureFromZNDImage(GrayPage(100, 200).get());
  ctl->SetOCRRTF(TextLayer({{"a", {1, 2, 3, 4}}}));
  ASSERT_EQ(ctl->Rotate(90), S_OK);
  EXPECT_EQ(Value(&CDocuvantCtrl::get_width), 200);
  EXPECT_EQ(Value(&CDocuvantCtrl::get_height), 100);
  // The word boxes are not turned with the picture: they keep the coordinates they had before.
  EXPECT_EQ(ctl->WordLayer().GetWordRects(1).front(), (Docuvant::Rect{1, 2, 3, 4}));
  CDocuvantCtrl empty(nullptr);
  EXPECT_EQ(empty.Rotate(90), S_OK);  // nothing to turn
}

TEST_F(Content, PixelsAreFilledAndReadInsideTheImageOnly) {
  void* pixels = nullptr;
  ZNDImage::ImageRef colour(ZNDImage::CreateImage(24, 30, 30, &pixels));
  colour->SetPixel(0, 0, 0x030201);  // red 1, green 2, blue 3
  ctl->SetPictureFromZNDImage(colour.get());
  EXPECT_EQ(Pixel(0, 0), 0x030201);
  ctl->SetBitmapRectangle(10, 10, 20, 20, 0x0000FF);
  int filled = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) filled += Pixel(x, y) == 0x0000FF;
  // From 10 to 20 with both ends is 11 pixels each way, and 11 * 11 = 121.
  EXPECT_EQ(filled, 121);  // both edges included
  // Although edges are included, equal left and right count as empty, so a one pixel wide column
  // can not be filled this way.
  ctl->SetBitmapRectangle(10, 10, 10, 20, 0x00FF00);  // empty: nothing
  EXPECT_EQ(Pixel(10, 15), 0x0000FF);
  ctl->SetBitmapRectangle(-100, -100, 5000, 2, 0x00FF00);  // clipped
  // The clipped fill covers columns 0 to 29 and rows 0 to 2; this is its far corner.
  EXPECT_EQ(Pixel(29, 2), 0x00FF00);
  // Outside the image the answer is 0, the same as for black, so callers can not tell the two
  // apart by colour.
  EXPECT_EQ(Pixel(-1, 0), 0);
  EXPECT_EQ(Pixel(30, 30), 0);
}

TEST_F(Content, RectanglesBecomePicturesAndTheClipboardsBitmap) {
  ctl->SetPictureFromZNDImage(GrayPage(20, 20, {{5, 5, 10, 10}}).get());
  PicturePtr picture;
  ASSERT_EQ(ctl->GetImageRectangle(4, 4, 8, 8, picture), S_OK);
  ASSERT_TRUE(picture);
  // Here right and bottom are excluded, unlike in SetBitmapRectangle: 4 to 8 gives 4 pixels. Pixel
  // (1, 1) of the result is (5, 5) of the page, the first of the ink.
  EXPECT_EQ(picture->Bitmap().Width(), 4);
  EXPECT_EQ(picture->Bitmap().Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(picture->Bitmap().Pixel(1, 1), 0u);
  ctl->GetImageRectangle(4, 4, 4, 8, picture);
  // An empty rectangle resets the picture left from the call before.
  EXPECT_FALSE(picture);
  int32_t result = 0;
  ctl->CopyRectangleToClipboard(4, 4, 8, 8, result);
  EXPECT_EQ(result, 1);
  ASSERT_TRUE(gdi::ClipboardBitmap());
  ctl->CopyRectangleToClipboard(0, 0, 0, 0, result);
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(gdi::ClipboardBitmap()) << "emptied, nothing placed";
}

// Each pixel of the scaled picture is the average of the block of the full
// picture it covers: checked against get_Picture's pixels, block by block.
TEST_F(Content, AScaledPictureAveragesThePictureAndFitsTheLongerSide) {
  // longest is the limit asked for. The sizes divide evenly, as in 96 / 24 = 4 and 64 / 4 = 16, so
  // each scaled pixel covers a whole block and the average can be worked out exactly.
  struct Case {
    const char* what;
    int bits, w, h, longest, scaledW, scaledH;
  };
  const Case cases[] = {
      {"bilevel, tall", 1, 64, 96, 24, 16, 24},
      {"bilevel, wide", 1, 96, 64, 48, 48, 32},
      {"colour", 24, 40, 80, 20, 10, 20},
      {"small enough", 1, 16, 8, 24, 16, 8},  // never enlarged
  };
  for (const Case& c : cases) {
    void* pixels = nullptr;
    ZNDImage::ImageRef page(ZNDImage::CreateImage(c.bits, c.w, c.h, &pixels));
    // A checkerboard of 2 x 2 cells on the left, ink in a band, white
    // elsewhere: blocks come out black, white and grey.
    page->FillRect(0, 0, c.w - 1, c.h - 1, c.bits == 1 ? 1 : 0xFFFFFF);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w / 2; ++x)
        if ((x / 2 + y / 2) % 2 == 0) page->SetPixel(x, y, 0);
    // FillRect includes its far edges, hence the - 1. On the 64 x 96 page the band is columns 32
    // to 63 and rows 24 to 47.
    page->FillRect(c.w / 2, c.h / 4, c.w - 1, c.h / 2 - 1, 0);
    ctl->SetPictureFromZNDImage(page.get());
    PicturePtr full, scaled;
    ASSERT_EQ(ctl->get_Picture(full), S_OK);
    ASSERT_EQ(ctl->GetScaledPicture(c.longest, scaled), S_OK);
    ASSERT_TRUE(full && scaled) << c.what;
    const auto& f = full->Bitmap();
    const auto& sc = scaled->Bitmap();
    ASSERT_EQ(sc.Width(), c.scaledW) << c.what;
    ASSERT_EQ(sc.Height(), c.scaledH) << c.what;
    const int bw = c.w / c.scaledW, bh = c.h / c.scaledH;
    for (int y = 0; y < sc.Height(); ++y)
      for (int x = 0; x < sc.Width(); ++x) {
        int sum = 0;
        for (int j = 0; j < bh; ++j)
          for (int i = 0; i < bw; ++i) sum += f.Pixel(x * bw + i, y * bh + j) & 0xFF;
        // Adding half the block's area rounds to nearest: a 4 x 4 block with 8 white pixels sums
        // to 2040, and (2040 + 8) / 16 = 128. The check below allows 1 either way for a scaler
        // that rounds differently.
        const int expected = (sum + bw * bh / 2) / (bw * bh);
        ASSERT_NEAR(static_cast<int>(sc.Pixel(x, y) & 0xFF), expected, 1)
            << c.what << " at " << x << "," << y;
        // The sums use the lowest byte alone, which is enough only if the result is grey; this
        // compares red with blue.
        ASSERT_EQ(sc.Pixel(x, y) & 0xFF, (sc.Pixel(x, y) >> 16) & 0xFF) << c.what;
      }
  }
  // A two-colour page whose pixels were changed is scaled from what it
  // shows now.
  ctl->SetPictureFromZNDImage(AllSetBits(64, 64).get());
  // Blackens the left 32 of 64 columns. At 16 pixels each block is 4 wide, so scaled columns 0 to
  // 7 must be black and 8 to 15 white; a scaler working from the picture as first set would give
  // white throughout.
  ctl->SetBitmapRectangle(0, 0, 31, 63, 0);
  PicturePtr scaled;
  ASSERT_EQ(ctl->GetScaledPicture(16, scaled), S_OK);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->Bitmap().Pixel(0, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(scaled->Bitmap().Pixel(15, 15) & 0xFFFFFF, 0xFFFFFFu);
  CDocuvantCtrl empty(nullptr);
  // scaled still holds the last result, so a control without a picture has to reset it as well as
  // succeed.
  EXPECT_EQ(empty.GetScaledPicture(16, scaled), S_OK);
  EXPECT_FALSE(scaled);
}

TEST_F(Content, FilesThatCannotBeReadLeaveThePictureAsItWas) {
  ctl->SetPictureFromZNDImage(GrayPage(7, 7).get());
  EXPECT_EQ(ctl->SetPictureFromFile(Dir() + "/missing.tif"), DISP_E_EXCEPTION);
  EXPECT_EQ(Value(&CDocuvantCtrl::get_width), 7);
  int32_t pages = -1;
  ctl->NumPagesInTIFFFile(Dir() + "/missing.tif", pages);
  // A file that can not be read has 0 pages; the -1 beforehand shows that the value was written.
  EXPECT_EQ(pages, 0);
  EXPECT_EQ(ctl->SaveToTIFF(Dir() + "/no/such/folder/x.tif"), DISP_E_EXCEPTION);

  // A TIFF written and read back.
  const std::string path = Dir() + "/gray.tif";
  ASSERT_EQ(ctl->SaveToTIFF(path), S_OK);
  // Without this the width of 7 checked below could be that of the old picture instead of the
  // file's.
  ctl->Clear();
  ASSERT_EQ(ctl->SetPictureFromFilePage(path, 0), S_OK);
  EXPECT_EQ(Value(&CDocuvantCtrl::get_width), 7);
  ctl->NumPagesInTIFFFile(path, pages);
  EXPECT_EQ(pages, 1);
}

}  // namespace
}  // namespace Docuvant::testing
