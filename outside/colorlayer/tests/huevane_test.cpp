// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/colorlayer/huevane.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/core/errors.h"
#include "platform/core/roots.h"
#include "platform/testing/testroots.h"

namespace zt::colorlayer {
namespace {

using zt::gdi::Bitmap;
using zt::gdi::Colour;

// A small page: a text picture with a black bar and a colour picture of
// the same size, red on the left, blue on the right, a soft gradient down,
// with the bar in dark grey as a scan shows it.
struct Page {
  // A new 1-bit picture starts white, which GivesATwentyFourBitCopy also relies on, so only the
  // bar has to be drawn.
  Bitmap text{240, 180, 1};
  Bitmap colour{240, 180, 24};
  Page() {
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 240; ++x) {
        // y stops at 179, so the gradient fits a byte without wrapping.
        const uint8_t g = static_cast<uint8_t>(y);
        colour.SetPixel(x, y, x < 120 ? zt::gdi::Rgb(220, g, 30) : zt::gdi::Rgb(30, g, 200));
      }
    // The bar is 200 pixels wide but only 20 high. A quarter inch at 300 DPI is 75 pixels, so its
    // short side makes it a stroke. At half size it covers columns 10 to 109 and rows 20 to 29.
    for (int y = 40; y < 60; ++y)
      for (int x = 20; x < 220; ++x) {
        text.SetPixel(x, y, zt::gdi::Rgb(0, 0, 0));
        colour.SetPixel(x, y, zt::gdi::Rgb(20, 20, 20));
      }
  }
};

// CompressImage takes the quality by reference, so the by-value parameter gives it a variable to
// bind to while callers pass plain numbers. The expectation is not fatal: after a failure the
// caller goes on with an empty stream.
std::string Compressed(const Page& page, int32_t quality = 75) {
  std::string stream;
  EXPECT_TRUE(Huevane().CompressImage(page.text, page.colour, stream, quality));
  return stream;
}

// Answers the number of the zt::Error that fn throws, or 0 when it throws nothing, so a stream
// wrongly accepted shows up as 0. Other exception types pass through and fail the test. The
// description is compared with the table as well, so each refusal checks number and text together.
int32_t ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Description(), ErrorMessage(e.Number()));
    return e.Number();
  }
  return 0;
}

// Writes v little-endian over four existing bytes; s must already reach at + 4, as indexing does
// not grow it. For example 121 at offset 16 stores 79 00 00 00.
void Put32(std::string& s, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Makes the header's CRC fit a changed payload, so the damage reaches the
// JPEG reader.
void FixCrc(std::string& s) {
  // s must be at least kHeaderSize long, or the length below wraps round. The CRC covers the
  // payload only, so writing it at offset 32 does not change what was summed.
  const auto* p = reinterpret_cast<const Bytef*>(s.data() + kHeaderSize);
  Put32(s, 32, static_cast<uint32_t>(crc32(crc32(0, Z_NULL, 0), p, static_cast<uInt>(s.size() - kHeaderSize))));
}

int Near(int a, int b) { return std::abs(a - b) <= 12; }

TEST(ColourStream, DecodesAtHalfSizeWithTheTextLaidOver) {
  const Page page;
  const std::string stream = Compressed(page);
  const StreamHeader h = ReadHeader(stream);
  EXPECT_EQ(h.textWidth, 240u);
  EXPECT_EQ(h.colourWidth, 120u);
  EXPECT_EQ(h.colourHeight, 90u);
  EXPECT_EQ(h.colourResolution, 150);
  EXPECT_EQ(h.payloadLength, stream.size() - kHeaderSize);
  // FF D8 is the marker that opens a JPEG, so the payload starts right behind the header.
  EXPECT_EQ(stream.substr(kHeaderSize, 2), "\xFF\xD8");

  const Bitmap shown = Huevane().DecompressImage(page.text, stream, 1);
  ASSERT_EQ(shown.Width(), 120);
  ASSERT_EQ(shown.Height(), 90);
  EXPECT_EQ(shown.BitsPerPixel(), 24);
  // These are half-size positions. (20, 80) stands for text pixel (40, 160), in the red half with
  // green 160; (100, 80) for (200, 160), in the blue half; (60, 25) for (120, 50), inside the bar.
  const Colour red = shown.Pixel(20, 80), blue = shown.Pixel(100, 80), text = shown.Pixel(60, 25);
  using zt::gdi::BlueOf, zt::gdi::GreenOf, zt::gdi::RedOf;
  EXPECT_TRUE(Near(RedOf(red), 220) && Near(GreenOf(red), 160) && Near(BlueOf(red), 30));
  EXPECT_TRUE(Near(RedOf(blue), 30) && Near(BlueOf(blue), 200));
  // Exact, unlike the colours above: the stroke is laid after decoding, so the bar's grey of 20
  // and the JPEG's losses do not show.
  EXPECT_EQ(text, zt::gdi::Rgb(0, 0, 0));
}

// A photograph opened as a page: its text picture is the photograph
// thresholded.  The dark area and the speckle along its edge keep their
// colours; a dark stroke on the light part is laid black.
TEST(ColourStream, PhotographKeepsItsDarkAreasAndSpeckle) {
  Bitmap colour(240, 180, 24), text(240, 180, 1);
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 240; ++x) {
      // The sums decide what is black in the text picture: 430 here stays white, the foliage gives
      // 140 and the speckle 364, both below 384. The foliage is over 75 pixels on both sides, too
      // large for a stroke. The speckle is small enough but hardly darker than its surroundings.
      zt::gdi::Colour c = zt::gdi::Rgb(140, 150, 140);           // mid green, just white
      if (y < 90) c = zt::gdi::Rgb(20, 90, 30);                  // dark foliage
      else if (y < 120 && x % 6 == 0 && y % 6 == 0) c = zt::gdi::Rgb(118, 128, 118);  // speckle
      else if (y >= 140 && x >= 100 && x < 104) c = zt::gdi::Rgb(30, 30, 30);  // a stroke
      colour.SetPixel(x, y, c);
      const bool black = zt::gdi::RedOf(c) + zt::gdi::GreenOf(c) + zt::gdi::BlueOf(c) < 384;
      text.SetPixel(x, y, black ? zt::gdi::Rgb(0, 0, 0) : zt::gdi::Rgb(255, 255, 255));
    }
  std::string stream;
  int32_t quality = 90;
  ASSERT_TRUE(Huevane().CompressImage(text, colour, stream, quality));
  const Bitmap shown = Huevane().DecompressImage(text, stream, 1);
  using zt::gdi::BlueOf, zt::gdi::GreenOf, zt::gdi::RedOf;
  const Colour foliage = shown.Pixel(60, 20);
  EXPECT_TRUE(Near(RedOf(foliage), 20) && Near(GreenOf(foliage), 90) && Near(BlueOf(foliage), 30));
  // Half-size rows 45 to 59 are text rows 90 to 119, the speckle band. A speck laid black would
  // have green 0, while the kept colours lie well above 100.
  for (int y = 45; y < 60; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_GT(GreenOf(shown.Pixel(x, y)), 100) << x << "," << y;
  // Text pixel (102, 160), inside the four-pixel stroke.
  EXPECT_EQ(shown.Pixel(51, 80), zt::gdi::Rgb(0, 0, 0));
}

// Words printed in a colour on white: their strokes are laid in that
// colour, not black; dark grey print is still laid black.
TEST(ColourStream, ColouredWordsKeepTheirInk) {
  struct Case {
    const char* name;
    zt::gdi::Colour ink;
    zt::gdi::Colour shown;
  };
  // Each ink adds up to less than 384 (255, 255 and 90), so all three are black in the text
  // picture and only the colour picture can tell them apart.
  const Case cases[] = {
      {"red", zt::gdi::Rgb(255, 0, 0), zt::gdi::Rgb(255, 0, 0)},
      {"blue", zt::gdi::Rgb(0, 0, 255), zt::gdi::Rgb(0, 0, 255)},
      {"dark grey", zt::gdi::Rgb(30, 30, 30), zt::gdi::Rgb(0, 0, 0)},
  };
  using zt::gdi::BlueOf, zt::gdi::GreenOf, zt::gdi::RedOf;
  for (const Case& c : cases) {
    Bitmap colour(240, 180, 24), text(240, 180, 1);
    colour.Fill(zt::gdi::Rgb(255, 255, 255));
    text.Fill(zt::gdi::Rgb(255, 255, 255));
    // The 16-pixel square becomes columns 20 to 27 and rows 30 to 37 at half size. The sample at
    // (24, 34) lies well inside, away from edges where JPEG mixes ink and paper.
    for (int y = 60; y < 76; ++y)
      for (int x = 40; x < 56; ++x) {
        colour.SetPixel(x, y, c.ink);
        text.SetPixel(x, y, zt::gdi::Rgb(0, 0, 0));
      }
    std::string stream;
    int32_t quality = 90;
    ASSERT_TRUE(Huevane().CompressImage(text, colour, stream, quality));
    // The ink comes through the JPEG: near its colour, not exact.
    const Colour stroke = Huevane().DecompressImage(text, stream, 1).Pixel(24, 34);
    const auto close = [](int a, int b) { return std::abs(a - b) <= 40; };
    EXPECT_TRUE(close(RedOf(stroke), RedOf(c.shown)) && close(GreenOf(stroke), GreenOf(c.shown)) &&
                close(BlueOf(stroke), BlueOf(c.shown)))
        << c.name << ": " << RedOf(stroke) << "," << GreenOf(stroke) << "," << BlueOf(stroke);
  }
}

TEST(ColourStream, RoundTripsByteExactThroughTheDocument) {
  const Page page;
  const std::string stream = Compressed(page);
  const std::string path = zt::testing::MakeTempDir("colour") + "/page.znd";
  {
    // The block ends the first store and its document before the file is opened again, so the
    // bytes compared below come from the saved file.
    zt::docstore::Pagivane store;
    auto doc = store.CreateDocument();
    auto p = doc->RootSection()->Pages()->Add();
    p->ColorInfoStream()->Write(stream);
    p->SetContainsColorJPEG(true);
    doc->SetFileName(path);
    doc->SaveFile();
  }
  zt::docstore::Pagivane store;
  auto doc = store.OpenDocument(path);
  ASSERT_TRUE(doc);
  const std::string back = doc->RootSection()->Pages()->Item(1)->ColorInfoStream()->Read();
  EXPECT_EQ(back, stream);
  EXPECT_EQ(Huevane().DecompressImage(page.text, back, 1),
            Huevane().DecompressImage(page.text, stream, 1));
}

TEST(ColourStream, SamePictureGivesTheSameBytes) {
  const Page page;
  EXPECT_EQ(Compressed(page), Compressed(page));
  // Only the low 8 bits of the quality count: 300 is 44.
  EXPECT_EQ(Compressed(page, 300), Compressed(page, 44));
  // Different qualities must differ in bytes, or the equalities above would also hold for a codec
  // that ignores quality.
  EXPECT_NE(Compressed(page, 30), Compressed(page, 90));
  // A colour picture already at half size is taken as it is.
  Page half;
  half.colour = Bitmap(120, 90, 24);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) half.colour.SetPixel(x, y, page.colour.Pixel(2 * x, 2 * y));
  // 120 and not 60: the colour size follows from the text picture's 240, not from the size of the
  // colour picture given.
  EXPECT_EQ(ReadHeader(Compressed(half)).colourWidth, 120u);
}

TEST(ColourStream, RefusesPicturesItCannotCompress) {
  const Page page;
  // Filled beforehand, so that a failed call which clears or partly writes the stream is noticed.
  std::string stream = "kept";
  int32_t quality = 75;
  EXPECT_FALSE(Huevane().CompressImage(Bitmap(), page.colour, stream, quality));
  EXPECT_FALSE(Huevane().CompressImage(page.text, Bitmap(), stream, quality));
  EXPECT_EQ(stream, "kept");
}

TEST(ColourStream, DamagedStreamsGiveTheMessage) {
  const Page page;
  const std::string good = Compressed(page);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"empty", [](std::string& s) { s.clear(); }},
      {"header cut", [](std::string& s) { s.resize(20); }},
      {"payload cut", [](std::string& s) { s.resize(s.size() - 100); }},
      {"payload cut, length and CRC fitted",
       [](std::string& s) {
         s.resize(s.size() - 100);
         // With length and CRC both fitted the header passes its checks, and the refusal has to
         // come from reading the shortened JPEG.
         Put32(s, 28, static_cast<uint32_t>(s.size() - kHeaderSize));
         FixCrc(s);
       }},
      {"byte flipped", [](std::string& s) { s[s.size() / 2] ^= 0x55; }},
      {"bytes added", [](std::string& s) { s += "xx"; }},
      {"magic", [](std::string& s) { s[0] = 'X'; }},
      {"version", [](std::string& s) { s[4] = 2; }},
      {"kind", [](std::string& s) { s[6] = 0; }},
      {"colour width off", [](std::string& s) { Put32(s, 16, 121); }},
      {"text size huge", [](std::string& s) {
         // 0x40000000 is half of 0x7FFFFFFF rounded up, so the two widths agree with each other
         // and their ratio alone does not give the damage away.
         Put32(s, 8, 0x7FFFFFFF);
         Put32(s, 16, 0x40000000);
       }},
      {"zero sizes", [](std::string& s) {
         Put32(s, 8, 0);
         Put32(s, 16, 0);
       }},
      {"resolution zero", [](std::string& s) { s[26] = 0, s[27] = 0; }},
      {"length too long", [](std::string& s) { Put32(s, 28, 0xFFFFFFF0u); }},
      {"JPEG size differs, CRC fitted",
       [](std::string& s) {
         // the frame header's height (SOF0 at its usual place)
         const std::size_t sof = s.find("\xFF\xC0", kHeaderSize);
         ASSERT_NE(sof, std::string::npos);
         // After the two marker bytes come two of length and one of precision, then the height,
         // high byte first. Offset 6 is its low byte: 90 becomes 127 and no longer matches the
         // stream header.
         s[sof + 6] = 0x7F;
         FixCrc(s);
       }},
      {"JPEG entropy data damaged, CRC fitted",
       [](std::string& s) {
         for (std::size_t i = s.size() - 300; i < s.size() - 200; ++i) s[i] = '\0';
         FixCrc(s);
       }},
      {"JPEG end cut, CRC fitted",
       [](std::string& s) {
         // The last two bytes of a JPEG are its end marker, FF D9. The picture data before it is
         // whole, yet the stream must still be refused.
         s.resize(s.size() - 2);
         Put32(s, 28, static_cast<uint32_t>(s.size() - kHeaderSize));
         FixCrc(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages its own copy, so no damage carries over to the next.
    std::string s = good;
    c.damage(s);
    EXPECT_EQ(ErrorOf([&] { (void)Huevane().DecompressImage(page.text, s, 1); }), kErrUndecodable);
  }
  // A stream made for another text picture.
  const Bitmap other(242, 180, 1);
  // The stream itself is intact; only the width of 242 against the recorded 240 is wrong.
  EXPECT_EQ(ErrorOf([&] { (void)Huevane().DecompressImage(other, good, 1); }), kErrUndecodable);
  EXPECT_EQ(ErrorMessage(kErrUndecodable),
            "Unable to decode color information, page will be displayed as black and white.");
}

TEST(ColourStream, ThroughAFileGivesTheSamePictureAndLeavesNoFile) {
  const Page page;
  const std::string good = Compressed(page);
  const std::string temp = zt::roots::TempDir();
  auto count = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(temp)) (void)e, ++n;
    return n;
  };
  // Counted before MakeTempDir is called further down, so only what DecompressThroughFile leaves
  // behind can change the number, provided nothing else writes to the folder meanwhile.
  const int before = count();
  // The flag is 0 although the stream's header says kind 1; both ways must go by the header.
  EXPECT_EQ(Huevane().DecompressThroughFile(page.text, good, 0),
            Huevane().DecompressImage(page.text, good, 0));
  std::string bad = good;
  bad[bad.size() / 2] ^= 1;
  EXPECT_EQ(ErrorOf([&] { (void)Huevane().DecompressThroughFile(page.text, bad, 0); }),
            kErrUndecodable);
  EXPECT_EQ(ErrorOf([&] { (void)Huevane().DecompressThroughFile(Bitmap(8, 8, 1), good, 0); }),
            kErrUndecodable);
  EXPECT_EQ(count(), before);

  const std::string path = zt::testing::MakeTempDir("bmp") + "/out.bmp";
  // The damaged stream goes first, while nothing exists at path, so the check after it shows that
  // the failure created no file.
  EXPECT_EQ(Huevane().DecompressImageToFile(page.text, bad, 1, path), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Huevane().DecompressImageToFile(page.text, good, 1, path), 1);
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(ReadBmp(zt::testing::ReadFile(path)), Huevane().DecompressImage(page.text, good, 1));
}

TEST(ColourStream, BitmapReaderTakesOnlyWhatTheWriterWrites) {
  const std::string bmp = WriteBmp(Page().colour);
  EXPECT_EQ(ReadBmp(bmp), Page().colour);
  // Nothing at all, a cut inside the 54 bytes of headers, and a file one byte short of its last
  // row.
  for (std::size_t cut : {std::size_t{0}, std::size_t{30}, bmp.size() - 1}) {
    EXPECT_EQ(ErrorOf([&] { (void)ReadBmp(bmp.substr(0, cut)); }), kErrUndecodable);
  }
  std::string huge = bmp;
  // Offset 18 holds the width in a BMP header. At three bytes a pixel this value no longer fits a
  // 32-bit row size.
  Put32(huge, 18, 0x7FFFFFFF);
  EXPECT_EQ(ErrorOf([&] { (void)ReadBmp(huge); }), kErrUndecodable);
}

TEST(RawColourFile, ReadsRgbRowsOfTheStatedSizeOnly) {
  const std::string dir = zt::testing::MakeTempDir("raw");
  std::string rgb;
  for (int i = 0; i < 6; ++i) rgb += std::string{static_cast<char>(10 * i), static_cast<char>(100), static_cast<char>(200)};
  zt::testing::WriteFile(dir + "/ok.raw", rgb);
  const Bitmap b = Huevane().ReadRaw(dir + "/ok.raw", 3, 2);
  EXPECT_EQ(b.Pixel(0, 0), zt::gdi::Rgb(0, 100, 200));
  // Row 1, column 2 of a three-wide picture is pixel 1 * 3 + 2 = 5, whose red is 50. This pins
  // both the row order and the red, green, blue order.
  EXPECT_EQ(b.Pixel(2, 1), zt::gdi::Rgb(50, 100, 200));
  struct Case {
    const char* what;
    std::string file;
    int32_t width, height;
  } cases[] = {
      {"short", rgb.substr(1), 3, 2},    {"long", rgb + "x", 3, 2},   {"zero width", rgb, 0, 2},
      {"negative", rgb, -3, -2},         {"huge", rgb, 40000, 40000}, {"missing", "", 3, 2},
  };
  // The negative case multiplies to 6 pixels, just what the file holds, so the sides must be
  // checked one by one. The huge case needs 4.8 billion bytes, beyond 32 bits. An empty file text
  // means that no file is written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/" + c.what;
    if (!c.file.empty()) zt::testing::WriteFile(path, c.file);
    EXPECT_EQ(ErrorOf([&] { (void)Huevane().ReadRaw(path, c.width, c.height); }), kErrRawFile);
  }
}

TEST(Deskew, FindsTheAngleOfSkewedLines) {
  // Lines of "words" with a slope of 2 degrees, and the same lines level.
  auto lines = [](double degrees) {
    Bitmap b(1200, 1200, 24);
    const double slope = std::tan(degrees * M_PI / 180);
    for (int line = 0; line < 30; ++line)
      for (int x = 100; x < 1100; ++x) {
        // Leaves a 40-pixel gap after every 80 pixels of black, like spaces between words.
        if ((x / 40) % 3 == 2) continue;
        // At 2 degrees the slope is about 0.035, so a line drops some 35 pixels over its length.
        // The last one ends near row 1106, still inside the picture.
        const int y0 = 100 + line * 33 + static_cast<int>(std::lround(x * slope));
        for (int y = y0; y < y0 + 12; ++y) b.SetPixel(x, y, zt::gdi::Rgb(0, 0, 0));
      }
    return b;
  };
  int32_t hint = 0;
  // Only the size of the angle is checked here, not its sign.
  EXPECT_NEAR(std::abs(Huevane().DeskewAngle(lines(2), hint)), 2.0, 0.3);
  EXPECT_NEAR(Huevane().DeskewAngle(lines(0), hint), 0.0, 0.2);
  EXPECT_EQ(Huevane().DeskewAngle(Bitmap(), hint), 0.0);
}

TEST(Reprocess, GivesATwentyFourBitCopy) {
  const Page page;
  const Bitmap again = Huevane().ReprocessImage(page.text);
  EXPECT_EQ(again.BitsPerPixel(), 24);
  // The source is the 1-bit text picture, so black inside the bar and white outside show that both
  // values survive the change of depth.
  EXPECT_EQ(again.Pixel(30, 50), zt::gdi::Rgb(0, 0, 0));
  EXPECT_EQ(again.Pixel(0, 0), zt::gdi::Rgb(255, 255, 255));
}

}  // namespace
}  // namespace zt::colorlayer
