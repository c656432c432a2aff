// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/bytepacking.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/tiffio.h"
#include "controls/pageimage/image/tests/imagetesting.h"
#include "platform/testing/testroots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace ZNDImage {
namespace {

using testing::FromRows;
using testing::ToRows;

// Gives one small picture for each bit depth the round trip runs through; a depth other than 24 or
// 8 gets the bilevel one. The widths (5, 10 and 11 pixels) leave rows that don't end on a
// four-byte boundary, so row padding is exercised too. The caller owns the image and puts it in an
// ImageRef.
CIplImage* Sample(int bits) {
  if (bits == 24) {
    // The 300 here is the resolution RoundTrip expects back after saving and loading.
    CIplImage* image = MakeImage(24, 5, 3, 300);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        // Each colour byte changes with a different product, so swapped channels, rows or columns
        // show up. Pixel (4, 2) gets 200 in the low byte, 160 in the middle and 4 * 2 * 20 = 160
        // in the high one; no term exceeds 255, so none carries into the next byte.
        image->SetPixel(x, y, static_cast<uint32_t>(x * 50 + (y * 80 << 8) + (x * y * 20 << 16)));
      }
    }
    return image;
  }
  // One hex digit stands for one pixel.
  if (bits == 8) return FromRows(8, {"0123456789", "abcdef0f0f", "fedcba9876"});
  return FromRows(1, {"#.#..#...##", "...........", "###########"});
}

// Sizes and depth are asserted first, so the loops read inside both images. A failed ASSERT leaves
// this function only; the calling test carries on with its next line.
void ExpectSamePixels(CImage* a, CImage* b) {
  ASSERT_EQ(a->GetWidth(), b->GetWidth());
  ASSERT_EQ(a->GetHeight(), b->GetHeight());
  ASSERT_EQ(a->GetBitsPerPixel(), b->GetBitsPerPixel());
  for (int y = 0; y < a->GetHeight(); ++y) {
    for (int x = 0; x < a->GetWidth(); ++x) {
      ASSERT_EQ(a->GetPixel(x, y), b->GetPixel(x, y)) << x << "," << y;
    }
  }
}

// The parameter is a bit depth, handed to Sample.
class RoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(RoundTrip, ThroughTiffAndBmp) {
  ImageRef original(Sample(GetParam()));
  // 1 saves as TIFF and 2 as BMP. Both are loaded with 0 as the kind, so the reader has to tell
  // the formats apart by their bytes.
  for (int type : {1, 2}) {
    CMemFile file;
    const std::string lead = "lead";  // images inside a larger stream
    // Writing the lead moves the position to 4, and the save goes on from there. Offsets inside
    // the picture must therefore count from its own first byte, not from the start of the stream.
    file.Write(lead.data(), lead.size());
    if (type == 1) original->SaveAsTIFF(file);
    else original->SaveAsBMP(file);
    // Saving leaves the position behind the picture, and the loader starts at the current
    // position, so it has to go back to the byte after the lead.
    file.Seek(4, CFile::SeekFrom::Begin);
    std::string error;
    ImageRef back(CreateImageFromFile(file, 0, 0, &error));
    ASSERT_TRUE(back) << error;
    ExpectSamePixels(original.get(), back.get());
    // BMP stores pixels per metre, so 300 survives only when the conversions there and back round
    // properly.
    EXPECT_EQ(back->GetResolution(), 300);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoundTrip, ::testing::Values(1, 8, 24));

// A little-endian TIFF of one 1x1 page whose sample sizes are what a
// crafted file says.
std::string TiffWithSamples(uint16_t bitsPerSample, uint16_t samplesPerPixel) {
  // The length 4 is needed: without it the string would end at the NUL and the signature would
  // lose its last byte.
  std::string f = std::string("II*\0", 4);
  // Low byte first. The cast to char keeps eight bits, so callers may pass a wider value as long
  // as the part that matters is in the low 16 bits.
  auto u16 = [&](uint32_t v) { f.push_back(char(v & 0xff)); f.push_back(char(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xffff); u16(v >> 16); };
  // The first directory follows directly on the 8-byte header.
  u32(8);
  // The entries are in ascending tag order, as TIFF requires. The 0 for tag 273 is replaced in the
  // loop by the offset of the pixel data.
  const uint16_t tags[][2] = {{256, 1}, {257, 1}, {258, bitsPerSample}, {259, 1},
                              {262, 1}, {273, 0}, {277, samplesPerPixel}, {278, 1}, {279, 1}};
  // The directory's entry count, which has to match the number of rows in tags.
  u16(9);
  // Header, entry count, nine 12-byte entries and the link to the next directory: 8 + 2 + 108 + 4
  // = 122, where the single pixel byte lands.
  const uint32_t data = 8 + 2 + 9 * 12 + 4;
  for (const auto& t : tags) {
    u16(t[0]);
    u16(t[0] == 273 || t[0] == 279 ? 4 : 3);  // LONG for the strip, else SHORT
    u32(1);
    // The value field is four bytes wide. In little-endian order a SHORT written as 32 bits has
    // its value in the first two, which is where a reader looks for it.
    u32(t[0] == 273 ? data : t[1]);
  }
  // A zero link ends the chain, so the file has one page.
  u32(0);
  f.push_back('\0');
  return f;
}

// The first pair multiplies to 4294836225, which as a 32-bit int would wrap to -131071. The others
// give 120000, 960000 and the ordinary 8.
TEST(TiffFiles, SampleSizesOfACraftedFileNeverOverflow) {
  for (auto [bits, samples] : std::initializer_list<std::pair<uint16_t, uint16_t>>{
           {65535, 65535}, {40000, 3}, {16, 60000}, {8, 1}}) {
    CMemFile file(TiffWithSamples(bits, samples));
    const int got = GetTIFFBitsPerPixel(&file, 0);
    // One factor is widened before multiplying; two uint16_t values would otherwise be multiplied
    // as int and overflow.
    const int64_t product = int64_t{bits} * samples;
    // Up to 64 bits per pixel the product itself is expected, above that 0.
    EXPECT_EQ(got, product <= 64 ? product : 0) << bits << " x " << samples;
  }
}

// The header takes 8 bytes and the entry count 2, so entry n begins at 10 + (n - 1) * 12. Within
// an entry the tag is at +0, the count at +4 and the value or offset at +8.
TEST(TiffFiles, GrayLayoutAndStrips) {
  void* pixels = nullptr;
  ImageRef small(CreateImage(8, 100, 50, &pixels));
  small->SetResolution(300);
  CMemFile one;
  small->SaveAsTIFF(one);
  const auto* b = reinterpret_cast<const unsigned char*>(one.Bytes().data());
  // Entry 6 is StripOffsets, entry 8 StripByteCounts.
  EXPECT_EQ(Get16(b + 10 + 5 * 12), 273u);
  // With a single strip the offset and the byte count stand in the entry itself. The pixels begin
  // at 162 and take 100 * 50 = 5000 bytes.
  EXPECT_EQ(Get32(b + 10 + 5 * 12 + 8), 162u);
  EXPECT_EQ(Get32(b + 10 + 7 * 12 + 8), 5000u);
  // The file ends with the last pixel; nothing is appended after the data.
  EXPECT_EQ(one.Bytes().size(), 162u + 5000u);

  ImageRef tall(CreateImage(8, 100, 300, &pixels));
  CMemFile four;
  tall->SaveAsTIFF(four);
  four.Seek(0, CFile::SeekFrom::Begin);
  const auto* f = reinterpret_cast<const unsigned char*>(four.Bytes().data());
  // 81 rows of 100 bytes make 8100 bytes, while 82 would pass 8192.
  EXPECT_EQ(Get32(f + 10 + 6 * 12 + 8), 81u);  // rows per strip
  // 300 rows at 81 a strip need four strips, the last one partly filled.
  EXPECT_EQ(Get32(f + 10 + 5 * 12 + 4), 4u);   // strips
  // Four LONG values don't fit in the entry's four bytes, so the value field holds the offset of
  // the array instead.
  const uint32_t counts = Get32(f + 10 + 7 * 12 + 8);
  // The fourth count sits 3 * 4 = 12 bytes into the array: 300 - 3 * 81 = 57 rows are left, or
  // 5700 bytes.
  EXPECT_EQ(Get32(f + counts + 12), 5700u);
  TiffPage page;
  ASSERT_TRUE(ReadGrayTIFF(&four, 0, page, 4, [](std::size_t n) { return std::malloc(n); }));
  EXPECT_EQ(page.height, 300u);
  // The pixels come from the malloc lambda passed in, so the test releases them.
  std::free(page.pixels);
}

TEST(TiffFiles, BilevelIsGroup4WithPhotometricFromTheTable) {
  ImageRef page(Sample(1));
  CMemFile file;
  page->SaveAsTIFF(file);
  // libtiff opens by path here, so the bytes go to disk and are judged by the library instead of
  // by the project's own reader.
  const std::string path = zt::testing::MakeTempDir("tiff") + "/page.tif";
  zt::testing::WriteFile(path, file.Bytes());
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(tif, nullptr);
  // 9 is neither of the two bilevel values, so a tag that isn't found can't pass for a match.
  uint16_t compression = 0, photometric = 9;
  TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFClose(tif);
  EXPECT_EQ(compression, COMPRESSION_CCITTFAX4);
  // 1 is PHOTOMETRIC_MINISBLACK: zero bits are black.
  EXPECT_EQ(photometric, 1);
}

TEST(TiffFiles, PagesAreCountedAndChosen) {
  const std::string path = zt::testing::MakeTempDir("pages") + "/three.tif";
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  for (int p = 0; p < 3; ++p) {
    // The pages are 4, 5 and 6 pixels wide, so the width alone tells which one was loaded.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4 + p);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    // 118.11 pixels a centimetre times 2.54 is 299.9994 per inch, which has to come back as 300
    // and not be cut to 299.
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 118.11f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 118.11f);
    // Eight bytes cover the widest row, which is 6; libtiff takes only as many as the page's
    // width.
    uint8_t row[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    TIFFWriteScanline(tif, row, 0, 0);
    TIFFWriteScanline(tif, row, 1, 0);
    // Ends the page and starts the next with fresh tags, which is why the loop sets every tag
    // again.
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
  EXPECT_EQ(CountTIFFPages(path.c_str()), 3);
  EXPECT_EQ(ProbeTIFFFile(path.c_str()).pages, 3);
  EXPECT_EQ(ProbeTIFFFile(path.c_str()).firstPageBits, 8);
  const std::string other = path + ".txt";
  zt::testing::WriteFile(other, "not a tiff");
  // A file that is no TIFF counts as zero pages and zero bits; neither call throws.
  EXPECT_EQ(CountTIFFPages(other.c_str()), 0);
  EXPECT_EQ(ProbeTIFFFile(other.c_str()).firstPageBits, 0);
  // A FIFO under a picture's name is no picture, and nothing waits on it.
  const std::string fifo = path + ".fifo.tif";
  // Opening a FIFO for reading normally waits until someone opens it for writing, and here nobody
  // does. Counting has to give 0 and opening has to throw, both without that wait.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::alarm(60);  // a blocked open ends the test instead of hanging it
  EXPECT_EQ(CountTIFFPages(fifo.c_str()), 0);
  EXPECT_THROW(CDiskFile(fifo, CDiskFile::Mode::Read), CFileException);
  ::alarm(0);
  ImageRef third(CreateImageFromFileName(path.c_str(), 1, 2));
  ASSERT_TRUE(third);
  // Pages are numbered from 0, so page 2 is the third, 4 + 2 = 6 pixels wide.
  EXPECT_EQ(third->GetWidth(), 6);
  EXPECT_EQ(third->GetResolution(), 300);
  // A page past the last gives null, not an exception.
  EXPECT_EQ(CreateImageFromFileName(path.c_str(), 1, 3), nullptr);
}

// A file of pages each as wide as its number plus widthFrom, bilevel G4
// and 8-bit gray by turns (BigTIFF when asked).
void WriteNumberedPages(const std::string& path, int pages, int widthFrom, bool big = false) {
  TIFF* tif = TIFFOpen(path.c_str(), big ? "w8" : "w");
  ASSERT_NE(tif, nullptr);
  for (int p = 0; p < pages; ++p) {
    // Even pages are bilevel and odd ones gray; EveryReaderFindsItsPageInAnyOrder works out its
    // expected depths from the same rule.
    const bool bilevel = p % 2 == 0;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, widthFrom + p);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bilevel ? 1 : 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    // Both rows go into one strip, since ReadG4StripTIFF gives nothing for a page of several
    // strips.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, bilevel ? COMPRESSION_CCITTFAX4 : COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 bilevel ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
    // One byte a pixel is what a gray row needs, and more than enough for a bilevel one.
    std::vector<uint8_t> row(static_cast<std::size_t>(widthFrom + p), 0);
    TIFFWriteScanline(tif, row.data(), 0, 0);
    TIFFWriteScanline(tif, row.data(), 1, 0);
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
}

// A Group 4 page of a many-page file, copied out as its code is, reads as
// the page reads, pixel for pixel, whatever its photometric and bit order.
TEST(TiffFiles, AGroup4PageCopiedAsItsCodeReadsAsThePage) {
  const std::string dir = zt::testing::MakeTempDir("g4copy");
  const std::string path = dir + "/book.tif";
  // Neither size is a multiple of eight. Widths of 37 to 39 all take five bytes a row, with one to
  // three padding bits at the end.
  constexpr uint32_t kWidth = 37, kHeight = 23;
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  for (int p = 0; p < 3; ++p) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth + p);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kHeight);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    // Page 0 is the plain case, page 1 has the other photometric and page 2 the other bit order,
    // so a failing page number points to its cause.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, p == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_FILLORDER, p == 2 ? FILLORDER_LSB2MSB : FILLORDER_MSB2LSB);
    // The horizontal resolution differs from page to page and from the vertical one, so a copy
    // that loses or mixes up the values can be noticed.
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 200.0f + p);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 300.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    std::vector<uint8_t> row((kWidth + p + 7) / 8);
    for (uint32_t y = 0; y < kHeight; ++y) {
      // Repeatable noise: the product is taken first and its bits 24 to 31 are kept. With y and b
      // at 0, page 1 gets 0x9E, the top byte of the multiplier.
      for (std::size_t b = 0; b < row.size(); ++b)
        row[b] = static_cast<uint8_t>((y * 37 + b * 11 + p) * 2654435761u >> 24);
      TIFFWriteScanline(tif, row.data(), y, 0);
    }
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
  for (uint32_t page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    TiffG4Strip strip;
    {
      // The inner blocks close each file before the next step; the copy in particular must be
      // closed before it is opened again by name.
      CDiskFile in(path, CDiskFile::Mode::Read);
      ASSERT_TRUE(ReadG4StripTIFF(&in, page, strip));
    }
    const std::string copy = dir + "/copy" + std::to_string(page) + ".tif";
    {
      CDiskFile out(copy, CDiskFile::Mode::Create);
      ASSERT_TRUE(WriteG4StripTIFF(&out, strip));
    }
    // The same loader decodes both files, so a difference comes from the copied code or from the
    // tags written with it. The copy holds a single page, hence page 0.
    ImageRef original(CreateImageFromFileName(path.c_str(), 1, page));
    ImageRef copied(CreateImageFromFileName(copy.c_str(), 1, 0));
    ASSERT_TRUE(original);
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->GetWidth(), original->GetWidth());
    ASSERT_EQ(copied->GetHeight(), original->GetHeight());
    EXPECT_EQ(copied->GetResolution(), original->GetResolution());
    for (int y = 0; y < original->GetHeight(); ++y)
      for (int x = 0; x < original->GetWidth(); ++x)
        ASSERT_EQ(copied->GetPixel(x, y), original->GetPixel(x, y)) << x << "," << y;
  }
}

// A page's Group 4 code comes out as libtiff reads it, whatever the
// page's byte order, bit order, photometric and resolution, and from a
// file inside a larger stream; a page of several strips or another code
// gives none.
TEST(TiffFiles, AGroup4PagesCodeComesOutAsLibtiffReadsIt) {
  struct Case {
    const char* what;
    const char* mode;  // libtiff's: "w" little-endian, "wb" big-endian
    uint16_t fill, photometric, compression, unit;
    float resolution;  // 0: none written
    uint32_t rowsPerStrip;
    int dpi;  // 0: no strip comes out
  };
  // The last two rows expect no strip: 64 rows at 16 a strip make four strips, and LZW isn't Group
  // 4. The row without a resolution expects 300 as the default, and 118.11 per centimetre rounds
  // to 300 per inch.
  const Case cases[] = {
      {"plain", "w", FILLORDER_MSB2LSB, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, RESUNIT_INCH, 300, 64, 300},
      {"least bit first", "w", FILLORDER_LSB2MSB, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, RESUNIT_INCH, 200, 64, 200},
      {"min-is-black", "w", FILLORDER_MSB2LSB, PHOTOMETRIC_MINISBLACK, COMPRESSION_CCITTFAX4, RESUNIT_INCH, 300, 64, 300},
      {"big-endian", "wb", FILLORDER_MSB2LSB, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, RESUNIT_INCH, 400, 64, 400},
      {"centimetres", "w", FILLORDER_MSB2LSB, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, RESUNIT_CENTIMETER, 118.11f, 64, 300},
      {"no resolution", "w", FILLORDER_MSB2LSB, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, RESUNIT_INCH, 0, 64, 300},
      {"strips", "w", FILLORDER_MSB2LSB, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, RESUNIT_INCH, 300, 16, 0},
      {"LZW", "w", FILLORDER_MSB2LSB, PHOTOMETRIC_MINISWHITE, COMPRESSION_LZW, RESUNIT_INCH, 300, 64, 0},
  };
  const std::string dir = zt::testing::MakeTempDir("g4strip");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/page.tif";
    TIFF* tif = TIFFOpen(path.c_str(), c.mode);
    ASSERT_NE(tif, nullptr);
    // 75 pixels take ten bytes, the last with five padding bits.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 75);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 64);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, c.compression);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, c.photometric);
    TIFFSetField(tif, TIFFTAG_FILLORDER, c.fill);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, c.rowsPerStrip);
    // With 0 the resolution tags are left out altogether, which is not the same as writing a zero.
    if (c.resolution > 0) {
      TIFFSetField(tif, TIFFTAG_XRESOLUTION, c.resolution);
      TIFFSetField(tif, TIFFTAG_YRESOLUTION, c.resolution);
      TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, c.unit);
    }
    std::vector<uint8_t> row(10);
    for (uint32_t y = 0; y < 64; ++y) {
      for (std::size_t b = 0; b < row.size(); ++b)
        row[b] = static_cast<uint8_t>((y * 37 + b * 11) * 2654435761u >> 24);
      TIFFWriteScanline(tif, row.data(), y, 0);
    }
    TIFFClose(tif);
    // libtiff's own reading of the strip, in the order of its bits.
    std::string code;
    tif = TIFFOpen(path.c_str(), "r");
    code.resize(static_cast<std::size_t>(TIFFRawStripSize(tif, 0)));
    TIFFReadRawStrip(tif, 0, code.data(), static_cast<tmsize_t>(code.size()));
    // A raw read returns the bytes as stored. Reversing them puts the expected code most
    // significant bit first, the order strip.data is compared in whatever the file's own.
    if (c.fill == FILLORDER_LSB2MSB)
      TIFFReverseBits(reinterpret_cast<uint8_t*>(code.data()), static_cast<tmsize_t>(code.size()));
    TIFFClose(tif);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each file is read once on its own and once behind four foreign bytes, with the position set
    // to where the TIFF begins.
    for (const std::string& before : {std::string(), std::string("junk")}) {
      CMemFile file(before + bytes);
      file.Seek(static_cast<int64_t>(before.size()), CFile::SeekFrom::Begin);
      TiffG4Strip strip;
      // Success is itself part of the expectation: the call must return false exactly where dpi is
      // 0.
      ASSERT_EQ(ReadG4StripTIFF(&file, 0, strip), c.dpi > 0) << before;
      if (c.dpi == 0) continue;
      EXPECT_EQ(strip.data, code);
      EXPECT_EQ(strip.width, 75u);
      EXPECT_EQ(strip.height, 64u);
      EXPECT_EQ(strip.xResolution, c.dpi);
      EXPECT_EQ(strip.yResolution, c.dpi);
      EXPECT_EQ(strip.blackIsZero, c.photometric == PHOTOMETRIC_MINISBLACK);
    }
  }
}

// Pixel memory as a reused block may come: every byte a reader leaves
// unwritten shows.
void* StaleMemory(std::size_t bytes) {
  // The block comes from malloc, so whoever receives the pixels releases them with free. A failed
  // allocation is passed on as null.
  void* block = std::malloc(bytes);
  if (block != nullptr) std::memset(block, 0xA5, bytes);
  return block;
}

// A bilevel page as rows of bytes, set bits black.
struct BitRows {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> bytes;
  // Rows are packed to whole bytes without further alignment, as libtiff packs its scanlines, so
  // the two can be compared byte for byte: 301 pixels take 38 bytes.
  std::size_t Stride() const { return (width + 7) / 8; }
};

// A one-strip bilevel file opened for writing, its tags set.
TIFF* NewBilevelTiff(const std::string& path, uint32_t width, uint32_t height, uint16_t compression,
                     uint16_t photometric, uint16_t fill = FILLORDER_MSB2LSB) {
  // Null when the file can't be opened. Otherwise the caller owns the handle, may add tags until
  // the first row is written, and must close it.
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (tif == nullptr) return nullptr;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  // One strip holds the whole page, so a raw strip written as strip 0 is the complete page.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(tif, TIFFTAG_FILLORDER, fill);
  return tif;
}

// A one-strip Group 4 file of the page, or of code as given.
void WriteGroup4(const std::string& path, uint32_t width, uint32_t height, uint16_t fill,
                 const BitRows* page, const std::vector<uint8_t>* code = nullptr) {
  TIFF* tif = NewBilevelTiff(path, width, height, COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, fill);
  ASSERT_NE(tif, nullptr);
  // Given code is stored as it stands, past the encoder, which is how damaged data gets into a
  // file that is otherwise well formed. page isn't touched then and may be null.
  if (code != nullptr) {
    ASSERT_GE(TIFFWriteRawStrip(tif, 0, const_cast<uint8_t*>(code->data()), static_cast<tmsize_t>(code->size())), 0);
  } else {
    for (uint32_t y = 0; y < height; ++y)
      ASSERT_EQ(TIFFWriteScanline(tif, const_cast<uint8_t*>(page->bytes.data()) + page->Stride() * y, y, 0), 1);
  }
  TIFFClose(tif);
}

// What libtiff decodes of a file's page: its rows, or none when a row fails.
std::optional<std::vector<uint8_t>> LibtiffRows(const std::string& path) {
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return std::nullopt;
  const auto stride = static_cast<std::size_t>(TIFFScanlineSize(tif));
  uint32_t height = 0;
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  std::vector<uint8_t> rows(stride * height);
  // Reading stops at the first row libtiff reports as failed, but the file is still closed before
  // the result is decided. Only the return value counts, so a row libtiff complains about yet
  // delivers is taken as read.
  bool read = true;
  for (uint32_t y = 0; y < height && read; ++y) read = TIFFReadScanline(tif, rows.data() + stride * y, y, 0) == 1;
  TIFFClose(tif);
  if (!read) return std::nullopt;
  return rows;
}

// The page reader against libtiff's decode: read or refused alike, the
// same rows when read, and the rows passed on as they come, ever more,
// the last the whole page.
void ExpectReadAsLibtiffDoes(const std::string& path) {
  const std::optional<std::vector<uint8_t>> want = LibtiffRows(path);
  std::vector<uint32_t> passedOn;
  BilevelReading reading;
  // The callback writes into a local through a reference, so reading must not be used after this
  // function returns.
  reading.rowsRead = [&](const TiffPage&, uint32_t rows) { passedOn.push_back(rows); };
  TiffPage page;
  int bits = 0;
  CDiskFile in(path, CDiskFile::Mode::Read);
  // The 1 asks for rows aligned to single bytes, which packs them as LibtiffRows does; the bilevel
  // test passes 4 and finds rows rounded up to four bytes. StaleMemory makes any byte the reader
  // forgets differ from libtiff's rows.
  const bool read = ReadTIFFPage(&in, 0, page, bits, 1, &StaleMemory, &StaleMemory, &reading);
  ASSERT_EQ(read, want.has_value()) << page.error;
  if (read) {
    ASSERT_TRUE(std::equal(want->begin(), want->end(), page.pixels));
    ASSERT_FALSE(passedOn.empty());
    // Sorted with no equal neighbours means strictly growing: 8, 16, 40 passes, 8, 8, 40 does not.
    EXPECT_TRUE(std::is_sorted(passedOn.begin(), passedOn.end()) &&
                std::adjacent_find(passedOn.begin(), passedOn.end()) == passedOn.end());
    EXPECT_EQ(passedOn.back(), page.height);
  } else {
    // The exact wording is checked, so a change to the reader's message has to be made here as
    // well.
    EXPECT_EQ(page.error, "The file is damaged: the page's picture is cut short or missing.");
  }
  // Reached after a refused page too; free accepts null, so it doesn't matter whether pixels were
  // allocated by then.
  std::free(page.pixels);
}

// A bilevel page reads as libtiff decodes it, row by row, in every coding,
// sense and width: set bits white where the reader asks for that, else as
// the file holds them (a fax-coded row's bits past the width white), and
// every byte of the row's padding written.  Rows of many short runs, runs across whole
// words, black and white rows.
TEST(TiffFiles, BilevelPagesReadAsTheirDecodeInEveryCodingAndWidth) {
  const std::string dir = zt::testing::MakeTempDir("bilevelread");
  struct Coding {
    const char* name;
    uint16_t compression;
    uint32_t group3;
  };
  const Coding codings[] = {{"G4", COMPRESSION_CCITTFAX4, 0},
                            {"G3 1D", COMPRESSION_CCITTFAX3, 0},
                            {"G3 2D", COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING},
                            {"PackBits", COMPRESSION_PACKBITS, 0}};
  // 40 rows run through the eight-row pattern below five times.
  constexpr uint32_t kHeight = 40;
  // The widths lie around byte and 64-bit word borders: 63, 64 and 65 end just before, on and just
  // after a word, and 1 and 7 stay inside the first byte.
  for (const Coding& coding : codings)
    for (uint16_t photometric : {PHOTOMETRIC_MINISWHITE, PHOTOMETRIC_MINISBLACK})
      for (uint32_t width : {1u, 7u, 63u, 64u, 65u, 130u, 301u}) {
        SCOPED_TRACE(std::string(coding.name) + " photometric " + std::to_string(photometric) +
                     " width " + std::to_string(width));
        const std::string path = dir + "/page.tif";
        TIFF* tif = NewBilevelTiff(path, width, kHeight, coding.compression, photometric);
        ASSERT_NE(tif, nullptr);
        // The options tag belongs to the Group 3 codec, so it can be set only after the
        // compression has been chosen, which NewBilevelTiff has done.
        if (coding.compression == COMPRESSION_CCITTFAX3)
          TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, coding.group3);
        std::vector<uint8_t> row((width + 7) / 8);
        for (uint32_t y = 0; y < kHeight; ++y) {
          for (std::size_t b = 0; b < row.size(); ++b) {
            const auto noise = static_cast<uint8_t>((y * 131 + b * 29) * 2654435761u >> 24);
            // Noise, long runs of either colour across words, whole rows.
            row[b] = y % 8 == 1 ? 0xFF : y % 8 == 2 ? 0x00 : y % 8 == 3 ? (b / 9 % 2 ? 0xFF : 0) : noise;
          }
          ASSERT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
        }
        TIFFClose(tif);
        // What libtiff decodes, each row into cleared memory.
        tif = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tif, nullptr);
        // Zeroed buffers, one to a row, so nothing of an earlier row can show through in the
        // expected bytes.
        std::vector<std::vector<uint8_t>> decoded(kHeight, std::vector<uint8_t>(row.size()));
        for (uint32_t y = 0; y < kHeight; ++y) ASSERT_EQ(TIFFReadScanline(tif, decoded[y].data(), y, 0), 1);
        TIFFClose(tif);
        for (bool whiteIsOne : {false, true}) {
          SCOPED_TRACE(whiteIsOne ? "set bits white" : "as the file holds them");
          BilevelReading reading;
          reading.whiteIsOne = whiteIsOne;
          TiffPage page;
          int bits = 0;
          CDiskFile in(path, CDiskFile::Mode::Read);
          ASSERT_TRUE(ReadTIFFPage(&in, 0, page, bits, 4, &StaleMemory, &StaleMemory, &reading)) << page.error;
          const bool blackIsZero = photometric == PHOTOMETRIC_MINISBLACK;
          // Set bits are already white in a min-is-black file, so only a min-is-white one needs
          // its bits turned over.
          const bool invert = whiteIsOne && !blackIsZero;
          // The flag describes the rows as delivered: once they are inverted, a zero bit is black
          // even though the file says the opposite.
          EXPECT_EQ(page.blackIsZero, blackIsZero || invert);
          // Rounded up to a multiple of four: width 65 takes 9 bytes and a stride of 12, width 301
          // takes 38 and a stride of 40.
          const std::size_t stride = (row.size() + 3) / 4 * 4;
          for (uint32_t y = 0; y < kHeight; ++y) {
            const uint8_t* got = page.pixels + stride * y;
            for (std::size_t b = 0; b < stride; ++b) {
              // Bytes after the row's own are expected to be white in whichever sense the page is
              // delivered, so the stale 0xA5 must have been overwritten.
              uint8_t want = blackIsZero || invert ? 0xFF : 0x00;  // padding
              // The complement is computed as an int, and the cast brings it back to one byte
              // before comparing.
              if (b < row.size()) want = invert ? static_cast<uint8_t>(~decoded[y][b]) : decoded[y][b];
              ASSERT_EQ(got[b], want) << "row " << y << " byte " << b;
            }
          }
          std::free(page.pixels);
        }
      }
}

// A Group 4 page reads as libtiff decodes it whatever its runs: single
// pixels, runs of every make-up code up to the longest (2560, pages wider
// than that), rows like the row above, rows starting black, either bit
// order.
TEST(TiffFiles, AGroup4PageReadsAsLibtiffDecodesItWhateverItsRuns) {
  const std::string dir = zt::testing::MakeTempDir("group4read");
  struct Case {
    const char* name;
    uint32_t width, height, longestRun;
    bool likeAbove;
    uint16_t fill;
  };
  const Case cases[] = {{"single pixels", 301, 40, 3, false, FILLORDER_MSB2LSB},
                        {"short runs, rows alike", 2550, 60, 40, true, FILLORDER_MSB2LSB},
                        {"every make-up code", 7000, 30, 6000, false, FILLORDER_MSB2LSB},
                        {"one pixel wide", 1, 20, 2, false, FILLORDER_MSB2LSB},
                        {"bits lowest first", 1000, 40, 300, true, FILLORDER_LSB2MSB}};
  // A fixed seed gives the same pages on every run, so a failure can be repeated.
  std::mt19937 random(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitRows page{c.width, c.height, {}};
    page.bytes.assign(page.Stride() * c.height, 0);
    for (uint32_t y = 0; y < c.height; ++y) {
      uint8_t* row = page.bytes.data() + page.Stride() * y;
      // The first row has none above it, so y is tested before anything is copied. About half of
      // the later rows take this way.
      if (c.likeAbove && y > 0 && random() % 2 == 0) {
        std::memcpy(row, row - page.Stride(), page.Stride());
        // Flips the two middle pixels of one byte: 0x00 becomes 0x18 and 0xFF becomes 0xE7. The
        // row then differs from the one above by a short run.
        row[random() % page.Stride()] ^= 0x18;  // a little off the row above
        continue;
      }
      bool black = random() % 2 == 0;
      // The outer loop only switches colour; x is moved on by the inner loop. A run is at least
      // one pixel long, so the loop comes to an end.
      for (uint32_t x = 0; x < c.width; black = !black) {
        const uint32_t run = 1 + random() % c.longestRun;
        // The run is clipped at the page's width. Pixel x is bit 0x80 >> x % 8 of byte x / 8, so
        // pixel 10 is 0x20 in byte 1.
        for (uint32_t end = std::min(c.width, x + run); x < end; ++x)
          if (black) row[x / 8] |= static_cast<uint8_t>(0x80 >> x % 8);
      }
    }
    // Clears the bits past the width, which the flip above may have set and which the byte-wise
    // comparison below would trip over. Width 301 leaves five pixels in the last byte and the mask
    // 0xF8. A width divisible by eight skips the loop, as its mask would wipe out eight real
    // pixels.
    for (uint32_t y = 0; y < c.height && c.width % 8; ++y)
      page.bytes[page.Stride() * (y + 1) - 1] &= static_cast<uint8_t>(0xFF << (8 - c.width % 8));
    const std::string path = dir + "/page.tif";
    WriteGroup4(path, c.width, c.height, c.fill, &page);
    // First makes sure that libtiff gives back the page as drawn, so that the comparison after it
    // rests on a sound file.
    ASSERT_EQ(LibtiffRows(path), page.bytes);
    ExpectReadAsLibtiffDoes(path);
  }
}

// A damaged Group 4 page reads as libtiff reads it, wherever the damage
// lies: its code cut short, bytes spoilt, an end of block too early, an
// extension code, noise.
TEST(TiffFiles, ADamagedGroup4PageReadsAsLibtiffReadsIt) {
  const std::string dir = zt::testing::MakeTempDir("group4damaged");
  // 640 pixels fill 80 bytes exactly, so no padding bits play a part.
  constexpr uint32_t kWidth = 640, kHeight = 96;
  BitRows page{kWidth, kHeight, {}};
  page.bytes.assign(page.Stride() * kHeight, 0);
  for (uint32_t y = 0; y < kHeight; ++y)
    for (std::size_t b = 0; b < page.Stride(); ++b)
      page.bytes[page.Stride() * y + b] = (y / 12 + b / 5) % 3 ? 0 : static_cast<uint8_t>(0xF0 >> y % 4);
  const std::string good = dir + "/good.tif";
  WriteGroup4(good, kWidth, kHeight, FILLORDER_MSB2LSB, &page);
  std::vector<uint8_t> code;
  {
    TIFF* tif = TIFFOpen(good.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    code.resize(static_cast<std::size_t>(TIFFRawStripSize(tif, 0)));
    ASSERT_GT(TIFFReadRawStrip(tif, 0, code.data(), static_cast<tmsize_t>(code.size())), 0);
    TIFFClose(tif);
  }
  // Long enough for the lengths and positions worked out below to be in range and apart from each
  // other.
  ASSERT_GT(code.size(), 64u);
  struct Damage {
    const char* name;
    std::vector<uint8_t> code;
  };
  std::vector<Damage> damages;
  // One byte only, a third, and all but the last two bytes.
  for (std::size_t keep : {std::size_t{1}, code.size() / 3, code.size() - 2})
    damages.push_back({"cut short", {code.begin(), code.begin() + static_cast<std::ptrdiff_t>(keep)}});
  for (std::size_t at : {std::size_t{0}, code.size() / 2, code.size() - 1}) {
    Damage d{"a byte spoilt", code};
    // XOR with a value that isn't zero changes the byte whatever it was.
    d.code[at] ^= 0xA5;
    damages.push_back(d);
  }
  Damage early{"an end of block half way", {code.begin(), code.begin() + static_cast<std::ptrdiff_t>(code.size() / 2)}};
  // These 24 bits are 000000000001 twice, the two end-of-line codes that make up Group 4's end of
  // block. They follow on a byte border, so the bits of a code cut in half may stand before them.
  early.code.insert(early.code.end(), {0x00, 0x10, 0x01});
  damages.push_back(early);
  Damage extension{"an extension code", code};
  // 0x02 begins with 0000001, the prefix of Group 4's extension codes. Whether the decoder meets
  // it as a code depends on where the code before it ends.
  extension.code[code.size() / 4] = 0x02;
  damages.push_back(extension);
  Damage noise{"noise", std::vector<uint8_t>(code.size())};
  std::mt19937 random(9);
  for (uint8_t& b : noise.code) b = static_cast<uint8_t>(random());
  damages.push_back(noise);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    const std::string path = dir + "/damaged.tif";
    // The tags still state the full size, so the reader expects 96 rows from code that may not
    // hold them.
    WriteGroup4(path, kWidth, kHeight, FILLORDER_MSB2LSB, nullptr, &d.code);
    // No outcome is fixed in advance for a kind of damage: the page may be read or refused, as
    // long as libtiff does the same.
    ExpectReadAsLibtiffDoes(path);
  }
}

// Counts the reads libtiff and the page readers make of a file.
class CountingFile final : public CDiskFile {
 public:
  explicit CountingFile(const std::string& path) : CDiskFile(path, Mode::Read) {}
  std::size_t Read(void* buffer, std::size_t count) override {
    // Counts calls, not bytes, so one large read costs as much here as a small one.
    ++reads;
    return CDiskFile::Read(buffer, count);
  }
  int reads = 0;
};

// Every reader finds the page asked for, in any order, in files of either
// kind, in a file written again with other pages, in a file inside a
// larger stream, and past the last page finds none.
TEST(TiffFiles, EveryReaderFindsItsPageInAnyOrder) {
  const std::string dir = zt::testing::MakeTempDir("chain");
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "BigTIFF" : "classic");
    const std::string path = dir + (big ? "/big.tif" : "/pages.tif");
    WriteNumberedPages(path, 40, 10, big);
    // The order jumps forwards, backwards and to neighbours, so a reader that remembers where it
    // last was must cope with going back.
    for (uint32_t page : {7u, 39u, 3u, 38u, 0u, 21u, 22u, 1u}) {
      SCOPED_TRACE(page);
      const uint32_t width = 10 + page;
      const int bits = page % 2 == 0 ? 1 : 8;
      ImageRef image(CreateImageFromFileName(path.c_str(), 1, page));
      ASSERT_TRUE(image);
      EXPECT_EQ(image->GetWidth(), static_cast<int>(width));
      CDiskFile file(path, CDiskFile::Mode::Read);
      EXPECT_EQ(GetTIFFBitsPerPixel(&file, page), bits);
      // The bit-depth call has moved the position, and the readers take the current position as
      // the start of the TIFF.
      file.Seek(0, CFile::SeekFrom::Begin);
      TiffG4Strip strip;
      EXPECT_EQ(ReadG4StripTIFF(&file, page, strip), bits == 1);
      if (bits == 1) EXPECT_EQ(strip.width, width);
    }
    // Forty pages are numbered 0 to 39, so 40 is the first that doesn't exist.
    EXPECT_EQ(CreateImageFromFileName(path.c_str(), 1, 40), nullptr);
    CDiskFile file(path, CDiskFile::Mode::Read);
    EXPECT_EQ(GetTIFFBitsPerPixel(&file, 41), 0);
  }

  // Written again at once under the same name: the new pages are read.
  const std::string path = dir + "/again.tif";
  WriteNumberedPages(path, 12, 10);
  ImageRef before(CreateImageFromFileName(path.c_str(), 1, 9));
  ASSERT_TRUE(before);
  EXPECT_EQ(before->GetWidth(), 19);
  // Same name, same number of pages, but widths from 30: page 9 was 10 + 9 = 19 wide and must now
  // be 39. Page positions remembered from the first file must not be used for the second.
  WriteNumberedPages(path, 12, 30);
  ImageRef after(CreateImageFromFileName(path.c_str(), 1, 9));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->GetWidth(), 39);
  WriteNumberedPages(path, 5, 30);
  // Page 9 existed a moment ago but is past the end of the five pages now, so null is the right
  // answer.
  EXPECT_EQ(CreateImageFromFileName(path.c_str(), 1, 9), nullptr);

  // After four bytes of another stream, in memory and on the disk.
  WriteNumberedPages(path, 6, 10);
  const std::string bytes = "lead" + *zt::files::ReadFile(path);
  const std::string led = dir + "/led.tif";
  zt::testing::WriteFile(led, bytes);
  CMemFile memory(bytes);
  CDiskFile disk(led, CDiskFile::Mode::Read);
  // The casts give both pointers the common type the list needs, so one loop covers the memory
  // file and the disk file.
  for (CFile* file : {static_cast<CFile*>(&memory), static_cast<CFile*>(&disk)}) {
    for (uint32_t page : {4u, 1u, 5u}) {
      // Set back before each page, since the load before has moved the position away from the
      // TIFF's first byte.
      file->Seek(4, CFile::SeekFrom::Begin);
      ImageRef image(CreateImageFromFile(*file, 1, page));
      ASSERT_TRUE(image) << page;
      EXPECT_EQ(image->GetWidth(), static_cast<int>(10 + page));
    }
  }
}

// A page far into a long file costs no more reads than the first pages,
// once its file's pages have been walked: reading every page of a book
// grows with its length, not with its square.
TEST(TiffFiles, AFarPageCostsWhatANearOneDoes) {
  const std::string path = zt::testing::MakeTempDir("far") + "/book.tif";
  WriteNumberedPages(path, 300, 10);
  // Every call opens a file object of its own, so whatever is saved between calls has to be
  // remembered outside that object.
  auto readsFor = [&](uint32_t page) {
    CountingFile file(path);
    int bits = 0;
    TiffPage out;
    const bool read = ReadTIFFPage(&file, page, out, bits, 4, &std::malloc, &std::malloc);
    std::free(out.pixels);
    EXPECT_TRUE(read) << page;
    EXPECT_EQ(out.width, 10 + page);
    return file.reads;
  };
  readsFor(299);  // the walk, once
  // Page 2 is measured after the walk, so both sides of the comparison profit from it. The margin
  // of 4 allows small differences, but not a new pass over some 300 directories.
  const int near = readsFor(2);
  EXPECT_LE(readsFor(298), near + 4);
  EXPECT_LE(readsFor(299), near + 4);
}

// Pages of three pixels in the layouts a camera, a scanner's deep mode or
// an editor writes: read as 8-bit gray or 24-bit colour, laid on white.
TEST(TiffFiles, DeepAndTransparentPagesAreReadOnWhite) {
  constexpr uint16_t kNone = 0;
  // A 16-bit sample of 32896 is 0x8080 and becomes 128; with white as zero it is 65535 - 32896 =
  // 32639, which becomes 127. Pixels with alpha 0 are expected white whatever their colour samples
  // hold.
  struct Case {
    const char* what;
    uint16_t bitsPerSample, photometric, alpha;
    std::vector<uint16_t> samples;  // three pixels, sample by sample
    int bits;
    std::vector<uint32_t> pixels;  // gray values, or 0xRRGGBB
  } cases[] = {
      {"16-bit gray", 16, PHOTOMETRIC_MINISBLACK, kNone, {0, 65535, 32896}, 8, {0, 255, 128}},
      {"16-bit gray, white is zero", 16, PHOTOMETRIC_MINISWHITE, kNone, {65535, 0, 32896}, 8, {0, 255, 127}},
      {"16-bit gray with alpha", 16, PHOTOMETRIC_MINISBLACK, EXTRASAMPLE_ASSOCALPHA,
       {0, 65535, 65535, 65535, 0, 0}, 8, {0, 255, 255}},
      {"8-bit gray with unassociated alpha", 8, PHOTOMETRIC_MINISBLACK, EXTRASAMPLE_UNASSALPHA,
       {0, 255, 255, 255, 0, 0}, 8, {0, 255, 255}},
      {"8-bit colour with alpha", 8, PHOTOMETRIC_RGB, EXTRASAMPLE_UNASSALPHA,
       {255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 0}, 24, {0xFF0000, 0xFFFFFF, 0xFFFFFF}},
      {"16-bit colour", 16, PHOTOMETRIC_RGB, kNone,
       {65535, 0, 0, 65535, 65535, 65535, 0, 32896, 0}, 24, {0xFF0000, 0xFFFFFF, 0x008000}},
  };
  const std::string dir = zt::testing::MakeTempDir("deep");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint16_t colours = c.photometric == PHOTOMETRIC_RGB ? 3 : 1;
    // Gray with alpha has two samples a pixel and colour with alpha four; c.samples must hold
    // three times that many values.
    const uint16_t samples = static_cast<uint16_t>(colours + (c.alpha != kNone ? 1 : 0));
    const std::string path = dir + "/page.tif";
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 3);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, c.bitsPerSample);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, c.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // libtiff takes this tag as a count and a pointer, so the alpha kind is passed by address.
    if (c.alpha != kNone) TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &c.alpha);
    std::vector<uint16_t> deep = c.samples;
    std::vector<uint8_t> narrow(c.samples.begin(), c.samples.end());
    // Samples are kept as 16 bits for all cases. The 8-bit pages are written from the narrowed
    // copy, which for 16-bit cases holds cut-off values and isn't used.
    void* row = c.bitsPerSample == 16 ? static_cast<void*>(deep.data()) : narrow.data();
    ASSERT_EQ(TIFFWriteScanline(tif, row, 0, 0), 1);
    TIFFClose(tif);

    CDiskFile probe(path, CDiskFile::Mode::Read);
    EXPECT_EQ(GetTIFFBitsPerPixel(&probe, 0), c.bits);
    std::string error;
    ImageRef page(CreateImageFromFileName(path.c_str(), 1, 0, &error));
    ASSERT_TRUE(page) << error;
    ASSERT_EQ(page->GetBitsPerPixel(), c.bits);
    for (int x = 0; x < 3; ++x) {
      const uint32_t p = page->GetPixel(x, 0);
      // The low byte is the gray value, or blue on a colour page. One step either way is allowed
      // for rounding; red and green have to match exactly.
      EXPECT_NEAR(static_cast<double>(p & 0xFF), c.pixels[x] & 0xFF, 1) << x;
      if (c.bits == 24) {
        EXPECT_EQ(p & 0xFFFF00, c.pixels[x] & 0xFFFF00) << x;
      }
    }
  }
}

// Builds a 2 x 2 palette bitmap whose two file rows hold the indices 1, 2 and 3, 4. The row order
// and the kind of palette are up to the caller; everything else is fixed, so
// LyingHeadersAreRefused can spoil fields at known offsets.
std::string Bmp8(bool bottomUp, bool grayPalette) {
  std::string f = "BM";
  // The file size is left at 0, so a loader can't take the length from this field.
  Put32(f, 0);
  Put32(f, 0);
  // The pixels follow the 14 + 40 header bytes and 256 palette entries of four bytes each, at
  // 1078.
  Put32(f, 54 + 1024);
  Put32(f, 40);
  Put32(f, 2);
  // A negative height marks rows stored from the top down.
  Put32(f, bottomUp ? 2u : static_cast<uint32_t>(-2));
  Put16(f, 1);
  Put16(f, 8);
  Put32(f, 0);
  Put32(f, 8);
  // 11811 pixels a metre is 299.9994 per inch, which the test expects as 300.
  Put32(f, 11811);
  Put32(f, 11811);
  Put32(f, 0);
  Put32(f, 0);
  for (int i = 0; i < 256; ++i) {
    // Entries are stored blue, green, red and a filler byte. In the colour palette index i has
    // blue i, no green and red 255 - i.
    f += static_cast<char>(i);
    f += static_cast<char>(grayPalette ? i : 0);
    f += static_cast<char>(grayPalette ? i : 255 - i);
    f += '\0';
  }
  // Two pixels a row, filled up with zeros to the four bytes BMP rows are aligned to.
  const char rows[] = {1, 2, 0, 0, 3, 4, 0, 0};  // file order
  f.append(rows, 8);
  return f;
}

TEST(BmpFiles, PaletteBitmapsLoad) {
  CMemFile colour(Bmp8(true, false));
  ImageRef c(CreateImageFromFile(colour, 2, 0));
  ASSERT_TRUE(c);
  // The palette's colours aren't gray, so the indices are resolved into full colour; the gray
  // palette further down stays at 8 bits.
  EXPECT_EQ(c->GetBitsPerPixel(), 24);
  EXPECT_EQ(c->GetResolution(), 300);
  // Bottom-up: the last file row is the top; index 3 -> red 252, blue 3.
  EXPECT_EQ(c->GetPixel(0, 0), (252u << 16) | 3u);
  // The image in memory is kept top-down, even though this file stores its rows bottom-up.
  EXPECT_EQ(static_cast<CIplImage*>(c.get())->Header().header.height, -2);
  CMemFile gray(Bmp8(false, true));
  ImageRef g(CreateImageFromFile(gray, 0, 0));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->GetBitsPerPixel(), 8);
  // The rows of this file are top-down, so (1, 1) is the last index, 4. A gray pixel is reported
  // with its value in all three colour bytes.
  EXPECT_EQ(g->GetPixel(1, 1), 0x040404u);
  CMemFile again(Bmp8(false, true));
  // A bitmap has one page, so page 1 gives null.
  EXPECT_EQ(CreateImageFromFile(again, 2, 1), nullptr);
}

TEST(BmpFiles, WriterLayout) {
  void* pixels = nullptr;
  ImageRef bw(CreateImage(1, 100, 10, &pixels));
  CMemFile file;
  bw->SaveAsBMP(file);
  // 14 + 40 header bytes and two palette entries make 62. A row of 100 one-bit pixels needs 13
  // bytes and is padded to 16. Asserted, because the reads below rely on the header being there.
  ASSERT_EQ(file.Bytes().size(), 62u + 10u * 16u);
  const auto* b = reinterpret_cast<const unsigned char*>(file.Bytes().data());
  EXPECT_EQ(Get32(b + 22), 10u);  // height positive: bottom-up
  EXPECT_EQ(Get32(b + 10), 62u);
}

TEST(BmpFiles, LyingHeadersAreRefused) {
  const std::string good = Bmp8(true, true);
  // A lie replaces the given number of bytes at one offset, and says is a part of the message the
  // loader must answer with.
  struct Lie {
    std::size_t at;
    uint32_t value;
    int bytes;
    const char* says;
  };
  const Lie lies[] = {
      {10, 1u << 30, 4, "outside the file"},   // pixel offset
      {10, 20, 4, "outside the file"},         // offset inside the header
      {14, 12, 4, "header size"},              // old core header
      {18, 70000, 4, "size"},                  // width
      {22, 0, 4, "size"},                      // height
      {22, 50000, 4, "outside the file"},      // more rows than bytes
      {28, 16, 2, "bits per pixel"},
      {30, 1, 4, "compressed"},
      {46, 300, 4, "colour table"},
  };
  for (const Lie& lie : lies) {
    // Each lie starts again from the good file, so the message can be put down to that one field.
    std::string bad = good;
    for (int i = 0; i < lie.bytes; ++i) {
      // Little-endian, lowest byte first: 300 is written as 0x2C, 0x01, 0, 0.
      bad[lie.at + static_cast<std::size_t>(i)] = static_cast<char>(lie.value >> (8 * i));
    }
    CMemFile file(bad);
    std::string error;
    EXPECT_EQ(CreateImageFromFile(file, 0, 0, &error), nullptr) << lie.at;
    EXPECT_NE(error.find(lie.says), std::string::npos) << error;
  }
  // 60 bytes end six bytes into the palette, so this file breaks off before any pixel.
  CMemFile cut(good.substr(0, 60));
  EXPECT_EQ(CreateImageFromFile(cut, 0, 0), nullptr);
}

// A PNG file: its header fields, palette (RGB triples) and rows, each row
// led by its filter byte 0.
std::string Png(int width, int height, int depth, int colourType, const std::string& palette,
                const std::string& rows) {
  // PNG numbers are stored with the most significant byte first, unlike those of BMP.
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    // The checksum covers the type and the data, while the length in front counts the data alone.
    const std::string body = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                           static_cast<uInt>(body.size()));
    return be32(static_cast<uint32_t>(data.size())) + body + be32(static_cast<uint32_t>(crc));
  };
  std::string packed(compressBound(static_cast<uLong>(rows.size())), '\0');
  // Goes in as the room available and comes out as the bytes used; the buffer is then cut to that
  // size so no zeros trail the compressed data.
  uLongf packedSize = static_cast<uLongf>(packed.size());
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
           reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
  packed.resize(packedSize);
  std::string header = be32(static_cast<uint32_t>(width)) + be32(static_cast<uint32_t>(height));
  // Depth and colour type, then compression, filter and interlace methods at 0, which completes
  // the 13 bytes of the header.
  header += {static_cast<char>(depth), static_cast<char>(colourType), 0, 0, 0};
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
         (palette.empty() ? std::string() : chunk("PLTE", palette)) + chunk("IDAT", packed) +
         chunk("IEND", "");
}

ImageRef ReadPng(const std::string& bytes) {
  const std::string path = zt::testing::MakeTempDir("png") + "/p.png";
  // The stream is a temporary that is destroyed at the end of this statement, so the bytes are on
  // disk before the next line reads them.
  std::ofstream(path, std::ios::binary) << bytes;
  return ImageRef(CreateImageFromFileName(path.c_str(), 0, 0));
}

TEST(OtherFormats, PictureReadersFillIn) {
  // The explicit length keeps the zero filter bytes: two rows of 1 + 3 * 3 bytes make 20.
  const std::string rgb("\0\x0a\x14\x1e\x0a\x14\x1e\x0a\x14\x1e"
                        "\0\x0a\x14\x1e\x0a\x14\x1e\xc8\x64\x32", 20);
  ImageRef image = ReadPng(Png(3, 2, 8, 2, "", rgb));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetBitsPerPixel(), 24);
  EXPECT_EQ(image->GetPixel(0, 0), 0x0A141Eu);
  // The last pixel differs from the other five, so swapped rows, columns or channels would be
  // noticed.
  EXPECT_EQ(image->GetPixel(2, 1), 0xC86432u);
  // A file that can't be opened throws, whereas a missing page gives null.
  EXPECT_THROW(CreateImageFromFileName("/nonexistent/p.png", 0, 0), CFileException);
}

TEST(OtherFormats, GreyAndOneBitPicturesKeepTheirDepth) {
  // Entry 0 is white and entry 1 black, the reverse of what one-bit grey means by 0 and 1.
  const std::string whiteFirst("\xff\xff\xff\0\0\0", 6);
  // 0xA0 begins with the bits 1, 0, 1. As grey a set bit is white and reads ".#."; through the
  // palette it is black and reads "#.#". The 8-bit case shows 0x00, 0x88 and 0xFF as the digits 0,
  // 8 and f.
  const struct {
    const char* kind;
    std::string png;
    int bits;
    std::vector<std::string> rows;
  } cases[] = {
      {"grey", Png(3, 1, 8, 0, "", std::string("\0\x00\x88\xff", 4)), 8, {"08f"}},
      {"1-bit grey", Png(3, 1, 1, 0, "", std::string("\0\xa0", 2)), 1, {".#."}},
      // A set bit is the palette's second colour, here black.
      {"1-bit palette", Png(3, 1, 1, 3, whiteFirst, std::string("\0\xa0", 2)), 1, {"#.#"}},
  };
  for (const auto& c : cases) {
    ImageRef image = ReadPng(c.png);
    ASSERT_TRUE(image) << c.kind;
    EXPECT_EQ(image->GetBitsPerPixel(), c.bits) << c.kind;
    EXPECT_EQ(ToRows(image.get()), c.rows) << c.kind;
  }
}

}  // namespace
}  // namespace ZNDImage
