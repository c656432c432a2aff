// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/picture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <vector>

#include "controls/scanner/tests/tiffcheck.h"
#include "platform/testing/testroots.h"

namespace capturon {
namespace {

using zt::testing::MakeTempDir;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// Reads four bytes, lowest first. The casts to uint8_t keep a signed char of 0x80 or more from
// spreading ones into the higher bits, and the last byte is widened before its shift so that it
// cannot run into the sign bit of an int. The caller must make sure that at + 3 lies inside s.
uint32_t Le32(const std::string& s, std::size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
         static_cast<uint8_t>(s[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

// A line is rounded up to whole bytes and then to the alignment: 100 bilevel pixels need 13 bytes,
// which become 14 at alignment 2 and 16 at 4. Five RGB pixels need 15 bytes and become 16. An
// alignment of 3 gives 0, which marks it as unusable.
TEST(Picture, LineLengthsFollowKindWidthAndAlignment) {
  struct Case {
    PictureKind kind;
    int32_t width, alignment, bytes;
  } cases[] = {
      {PictureKind::kBilevel, 1, 4, 4},    {PictureKind::kBilevel, 1, 3, 0},
      {PictureKind::kBilevel, 100, 1, 13}, {PictureKind::kBilevel, 100, 2, 14},
      {PictureKind::kBilevel, 100, 4, 16}, {PictureKind::kGrey, 101, 4, 104},
      {PictureKind::kGrey, 101, 1, 101},   {PictureKind::kRgb, 5, 4, 16},
      {PictureKind::kBgr, 5, 2, 16},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureLineBytes(c.kind, c.width, c.alignment), c.bytes)
        << int(c.kind) << " " << c.width << " " << c.alignment;
  // Blank() still hands out a picture with the unusable alignment; it is the save that refuses it.
  auto bad = CPicture::Blank(1, 1, 3, PictureKind::kBilevel, 0);
  ASSERT_TRUE(bad);
  EXPECT_FALSE(bad->SaveAsTIFF(MakeTempDir("pic") + "/bad.tif"));
}

TEST(Picture, AppendingLinesGrowsAndCopiesShorterLines) {
  auto a = CPicture::Blank(10, 2, 1, PictureKind::kGrey, 7);
  auto b = CPicture::Blank(10, 3, 4, PictureKind::kGrey, 9);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->AppendPictureLines(*b, 1, INT32_MAX));
  EXPECT_EQ(a->Lines(), 4);
  EXPECT_EQ(a->Line(3)[9], 9);
  EXPECT_EQ(a->Line(1)[0], 7);
  EXPECT_TRUE(a->AppendPictureLines(*b, 5, 1));  // past the end: nothing
  EXPECT_EQ(a->Lines(), 4);
  auto other = CPicture::Blank(11, 1, 1, PictureKind::kGrey, 0);
  // Lines of another width are refused.
  EXPECT_FALSE(a->AppendPictureLines(*other, 0, 1));
  // MakeRoom() sets the number of lines and does not add to it: 4 become 1.
  ASSERT_TRUE(a->MakeRoom(1));
  EXPECT_EQ(a->Lines(), 1);
}

TEST(Picture, BottomUpColourBitmapIsTurnedAndReordered) {
  // Three lines of one 24-bit pixel each (4 bytes a line), bottom line first.
  std::vector<uint8_t> dib(40 + 12);
  BitmapInfoHeader h{};
  h.biSize = 40;
  h.biWidth = 1;
  h.biHeight = 3;
  h.biPlanes = 1;
  h.biBitCount = 24;
  // 7874 pixels per metre times 0.0254 is 199.9996, which has to be rounded to 200 and not cut to
  // 199.
  h.biXPelsPerMeter = 7874;
  std::memcpy(dib.data(), &h, 40);
  const uint8_t bgr[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};  // file order: bottom first
  // A bitmap line is padded to 4 bytes, so each 3-byte pixel starts 4 bytes after the one before.
  for (int i = 0; i < 3; ++i) std::memcpy(dib.data() + 40 + 4 * i, bgr[i], 3);
  bool released = false;
  auto p = CPicture::FromBitmap(dib.data(), dib.size(), nullptr,
                                [&](uint8_t*) { released = true; }, true);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Resolution(), 200);
  EXPECT_EQ(p->Kind(), PictureKind::kRgb);
  const uint8_t expect[3][3] = {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}};
  for (int y = 0; y < 3; ++y)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(p->Line(y)[c], expect[y][c]) << y << " " << c;
  // The picture may go on using the caller's buffer, so the release callback is only checked once
  // the picture is gone.
  p.reset();
  EXPECT_TRUE(released);

  // A bitmap that claims more pixels than it holds is refused.
  h.biHeight = 100;
  std::memcpy(dib.data(), &h, 40);
  // 100 lines of 4 bytes would need 400 bytes, and only 12 follow the header.
  EXPECT_FALSE(CPicture::FromBitmap(dib.data(), dib.size(), nullptr, nullptr, true));
  // A width whose lines cannot be counted (found by the fuzz body).
  h.biHeight = -1;
  // At 24 bits a pixel this width overflows a 32-bit count of bits. The height of -1 means one
  // line stored top down.
  h.biWidth = 0x7FFFFFF0;
  std::memcpy(dib.data(), &h, 40);
  EXPECT_FALSE(CPicture::FromBitmap(dib.data(), dib.size(), nullptr, nullptr, true));
  h.biWidth = 1;
  // One pixel of 32 bits would fit into the 12 bytes, so it is the depth that is refused here and
  // not the size.
  h.biBitCount = 32;
  h.biHeight = 1;
  std::memcpy(dib.data(), &h, 40);
  EXPECT_FALSE(CPicture::FromBitmap(dib.data(), dib.size(), nullptr, nullptr, true));
}

TEST(Picture, GreyBitmapWithWhiteAtZeroIsInverted) {
  // Header, palette of 256 entries of 4 bytes, and one line of two pixels padded to 4 bytes.
  std::vector<uint8_t> dib(40 + 1024 + 4);
  BitmapInfoHeader h{};
  h.biSize = 40;
  h.biWidth = 2;
  h.biHeight = -1;
  h.biBitCount = 8;
  std::memcpy(dib.data(), &h, 40);
  // Entry i is the grey 255 - i, so index 0 is white. The pixels must come out through this
  // palette: 10 becomes 245 and 200 becomes 55.
  for (int i = 0; i < 256; ++i) std::memset(dib.data() + 40 + 4 * i, 255 - i, 3);
  dib[40 + 1024] = 10;
  dib[40 + 1025] = 200;
  auto p = CPicture::FromBitmap(dib.data(), dib.size(), nullptr, nullptr, false);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->WhiteIsZero());
  EXPECT_EQ(p->Line(0)[0], 245);
  EXPECT_EQ(p->Line(0)[1], 55);
  // The header gives no resolution, so the default of 300 applies.
  EXPECT_EQ(p->Resolution(), 300);
}

TEST(Picture, TiffPagesOfEveryKind) {
  const std::string dir = MakeTempDir("tiff");
  struct Case {
    // The last two numbers are the TIFF tag values: compression 4 is CCITT Group 4 and 1 is none;
    // photometric 1 means that zero is black, and 2 is RGB.
    PictureKind kind;
    uint16_t bits, samples, compression, photometric;
  } cases[] = {{PictureKind::kBilevel, 1, 1, 4, 1},
               {PictureKind::kGrey, 8, 1, 1, 1},
               {PictureKind::kRgb, 8, 3, 1, 2}};
  for (const Case& c : cases) {
    // At a width of 33 and alignment 4 every kind has padding at the end of its lines: 5 bytes
    // become 8, 33 become 36 and 99 become 100. The file must still say 33.
    auto p = CPicture::Blank(33, 5, 4, c.kind, 0x00FF00);
    ASSERT_TRUE(p);
    p->SetResolution(150);
    const std::string path = dir + "/k" + std::to_string(int(c.kind)) + ".tif";
    ASSERT_TRUE(p->SaveAsTIFF(path)) << p->SaveError();
    const auto f = testing::ReadTiff(path);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.width, 33u);
    EXPECT_EQ(f.length, 5u);
    EXPECT_EQ(f.bitsPerSample, c.bits);
    EXPECT_EQ(f.samplesPerPixel, c.samples);
    EXPECT_EQ(f.compression, c.compression);
    EXPECT_EQ(f.photometric, c.photometric);
    EXPECT_FLOAT_EQ(f.xResolution, 150);
    if (c.kind == PictureKind::kRgb) {
      EXPECT_EQ(f.rows[4][0], 0x00);
      EXPECT_EQ(f.rows[4][1], 0xFF);
    }
  }
  auto bgr = CPicture::Blank(3, 3, 1, PictureKind::kBgr, 0);
  EXPECT_FALSE(bgr->SaveAsTIFF(dir + "/bgr.tif"));
  EXPECT_NE(bgr->SaveError().find("BGR"), std::string::npos);
}

// The page has a width but no lines. The check has to come before the target is touched, or "keep"
// would be lost.
TEST(Picture, AnEmptyPageIsNoSuccessAndLeavesTheFileAlone) {
  const std::string path = MakeTempDir("empty") + "/page.tif";
  WriteFile(path, "keep");
  auto p = CPicture::Blank(10, 0, 1, PictureKind::kGrey, 0);
  EXPECT_FALSE(p->SaveAsTIFF(path));
  EXPECT_FALSE(p->SaveAsBMP(path));
  EXPECT_EQ(ReadFile(path), "keep");
}

TEST(Picture, APageReplacesItsFileWholeOrNotAtAll) {
  const std::string dir = MakeTempDir("replace");
  const std::string path = dir + "/page.tif";
  WriteFile(path, "old page");
  ::chmod(path.c_str(), 0640);
  auto p = CPicture::Blank(40, 30, 1, PictureKind::kGrey, 9);
  ASSERT_TRUE(p->SaveAsTIFF(path));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // a replaced file keeps its permissions
  EXPECT_TRUE(testing::ReadTiff(path).ok);
  // Nothing is left beside it.
  int entries = 0;
  // A temporary file left in the folder would be counted as a second entry.
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
  const std::string before = ReadFile(path);
  zt::testing::WithoutWriteAccess(dir, [&] {
    // This page is of another kind than the saved one, so even a partial replacement would change
    // the bytes compared below.
    auto q = CPicture::Blank(40, 30, 1, PictureKind::kBilevel, 0);
    EXPECT_FALSE(q->SaveAsTIFF(path));
  });
  EXPECT_EQ(ReadFile(path), before);
}

TEST(Picture, BitmapFiles) {
  const std::string dir = MakeTempDir("bmp");
  auto grey = CPicture::Blank(3, 2, 1, PictureKind::kGrey, 0);
  grey->Line(0)[0] = 11;  // the top line is written last
  ASSERT_TRUE(grey->SaveAsBMP(dir + "/g.bmp"));
  const std::string g = ReadFile(dir + "/g.bmp");
  // 54 bytes of headers, a palette of 256 entries of 4 bytes, and two lines of 3 pixels padded to
  // 4 bytes.
  ASSERT_EQ(g.size(), 54u + 1024 + 2 * 4);
  EXPECT_EQ(g.substr(0, 2), "BM");
  EXPECT_EQ(Le32(g, 2), g.size());
  EXPECT_EQ(Le32(g, 10), 54u + 1024);
  EXPECT_EQ(Le32(g, 38), 11811u);  // 300 dpi
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(Le32(g, 54 + 4 * i), i * 0x010101u);
  // Lines are stored bottom first, so the top line starts one line of 4 bytes after the start of
  // the pixels.
  EXPECT_EQ(static_cast<uint8_t>(g[54 + 1024 + 4]), 11);

  // The lowest byte of the fill colour is red and the highest blue, so 0x030201 is red 1, green 2,
  // blue 3.
  auto rgb = CPicture::Blank(1, 1, 1, PictureKind::kRgb, 0x030201);
  ASSERT_TRUE(rgb->SaveAsBMP(dir + "/c.bmp"));
  const std::string c = ReadFile(dir + "/c.bmp");
  ASSERT_EQ(c.size(), 58u);
  EXPECT_EQ(c.substr(54, 3), std::string("\x03\x02\x01", 3));  // blue, green, red

  auto bw = CPicture::Blank(8, 1, 1, PictureKind::kBilevel, 0);
  bw->SetWhiteIsZero(true);
  ASSERT_TRUE(bw->SaveAsBMP(dir + "/b.bmp"));
  const std::string b = ReadFile(dir + "/b.bmp");
  // The palette carries the meaning of the bits: with white at zero, entry 0 is white and entry 1
  // black.
  EXPECT_EQ(Le32(b, 54), 0x00FFFFFFu);  // white first
  EXPECT_EQ(Le32(b, 58), 0u);
}

}  // namespace
}  // namespace capturon
