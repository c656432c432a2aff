// Zandrel Tessaly - GPL-3.0-or-later
// The bitmap file headers every writer puts in front of its rows, the file
// of a device-independent bitmap, and the numbered colours.
#include "platform/gdi/bmpfile.h"

#include <gtest/gtest.h>

#include "platform/gdi/palette.h"

namespace zt::gdi {
namespace {

// Checks the bytes of bitmap headers, the file made from a bitmap in memory, and the table of
// numbered colours. Le32 and Le16 read little-endian fields at fixed offsets, going through
// unsigned char so that bytes above 0x7F are not sign-extended. They do not check the length, so
// the tests assert the size of a string before reading from it. A refusal by either builder shows
// as an empty string.
uint32_t Le32(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint32_t Le16(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

TEST(BmpFile, HeadersPlaceThePaletteAndTheRows) {
  const std::string h = BmpHeaders({.width = 3, .height = 2, .bitCount = 8, .imageBytes = 8,
                                    .xPelsPerMeter = 11811, .yPelsPerMeter = 5906,
                                    .paletteEntries = 256, .colorsUsed = 7});
  // 14 bytes of file header and 40 of bitmap header. The 256 palette entries of 4 bytes count in
  // the offsets below but are not part of the string.
  ASSERT_EQ(h.size(), 54u);
  EXPECT_EQ(h.substr(0, 2), "BM");
  EXPECT_EQ(Le32(h, 2), 54u + 1024 + 8);  // the file's size
  EXPECT_EQ(Le32(h, 10), 54u + 1024);     // where the rows start
  EXPECT_EQ(Le32(h, 14), 40u);
  EXPECT_EQ(Le32(h, 18), 3u);
  EXPECT_EQ(Le32(h, 22), 2u);
  EXPECT_EQ(Le16(h, 26), 1u);
  EXPECT_EQ(Le16(h, 28), 8u);
  EXPECT_EQ(Le32(h, 30), 0u);
  EXPECT_EQ(Le32(h, 34), 8u);
  EXPECT_EQ(Le32(h, 38), 11811u);
  EXPECT_EQ(Le32(h, 42), 5906u);
  // The 7 colours in use are just recorded; the room for the palette follows from its 256 entries.
  EXPECT_EQ(Le32(h, 46), 7u);
  // Sizes beyond the format's 32 bits are refused, never wrapped.
  EXPECT_EQ(BmpHeaders({.width = 70000, .height = 70000, .imageBytes = 14700000000ull}), "");
}

TEST(BmpFile, ADeviceIndependentBitmapGetsItsFileHeaderOnlyWhenItFits) {
  // A 2x1 8-bit bitmap with the default palette of 256 entries.
  std::string dib = BmpHeaders({.width = 2, .height = 1, .bitCount = 8, .imageBytes = 4}).substr(14);
  // The palette is 256 * 4 bytes, and the row of 2 one-byte pixels is padded to 4.
  dib += std::string(1024, '\x10') + std::string(4, '\x01');
  const std::string file = BmpFileOfDib(dib);
  ASSERT_EQ(file.size(), 14 + dib.size());
  EXPECT_EQ(Le32(file, 2), file.size());
  EXPECT_EQ(Le32(file, 10), 14u + 40 + 1024);
  EXPECT_EQ(file.substr(14), dib);

  // The cases break one length each: 30 bytes cannot hold the 40-byte header, 500 leave 460 for a
  // palette of 1024, and a header size of 255 stands in only 64 bytes.
  struct Case {
    const char* why;
    std::string dib;
  } bad[] = {
      {"shorter than its header", dib.substr(0, 30)},
      {"a palette beyond its bytes", dib.substr(0, 500)},
      {"a header larger than itself", std::string("\xff\x00\x00\x00", 4) + dib.substr(4, 60)},
  };
  for (const Case& c : bad) EXPECT_EQ(BmpFileOfDib(c.dib), "") << c.why;
}

TEST(Palette, TheNumberedColoursAndWhiteBeyondThem) {
  struct Case {
    // Signed, so that -1 can test the lower end; 24 and 25 lie on either side of the upper one.
    int32_t number;
    Colour colour;
  } cases[] = {{0, Rgb(0, 0, 0)},       {1, Rgb(0, 0, 128)},     {12, Rgb(255, 0, 0)},
               {15, Rgb(255, 255, 255)}, {16, Rgb(255, 146, 134)}, {24, Rgb(255, 127, 127)},
               {25, kWhite},            {-1, kWhite}};
  for (const Case& c : cases) EXPECT_EQ(ColourOfNumber(c.number), c.colour) << c.number;
}

}  // namespace
}  // namespace zt::gdi
