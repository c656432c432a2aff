// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/virtualprinterrasterstream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace transmuto {
namespace {

// The pages a stream delivered, with copies of their rows.
struct Delivered {
  BitmapInfoHeader header;
  std::vector<RgbQuad> palette;
  // Copied because DibPage holds a bare pointer to its rows, and the tests look at a page after
  // CopyData has returned.
  std::string rows;
};

// Feeds one stream and keeps what it delivers. The callback holds this object's address, so a
// copied or moved Collector would still fill the pages of the first one. The list is declared
// after the stream, so the stream must not deliver while it is being constructed.
class Collector {
 public:
  VirtualPrinterRasterStream stream{[this](const DibPage& p) {
    pages.push_back({p.header, p.palette,
                     std::string(reinterpret_cast<const char*>(p.rows), p.Stride() * p.Rows())});
  }};
  std::vector<Delivered> pages;

  bool Commands(const std::string& bytes) {
    // Kind 1 marks a block of printer commands. The length goes along because row data may hold
    // zero bytes.
    return stream.CopyData(1, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
};

// The escape byte stands in a literal of its own: written as one literal, "\x1b4H" would take the
// 4 as a further hex digit.
std::string Esc(const std::string& command) { return "\x1b" + command; }

// A page with a full row, skipped rows and a short row. At 20 pixels a row has (20 + 31) / 32 * 4
// = 4 bytes, so both the 3-byte row and the 1-byte row need padding. 3Y adds two blank rows, which
// makes the four that 4H announces.
std::string SamplePage() {
  return Esc("0") + Esc("20W") + Esc("4H") + Esc("3B") + std::string("\xF0\x0F\xAA", 3) +
         Esc("3Y") + Esc("1B") + "\x81" + Esc("p");
}

TEST(VirtualPrinterRasterStream, RowsBlankRowsAndTheEndOfAPage) {
  Collector c;
  ASSERT_TRUE(c.Commands(SamplePage()));
  ASSERT_EQ(c.pages.size(), 1u);
  const Delivered& p = c.pages[0];
  EXPECT_EQ(p.header.width, 20);
  EXPECT_EQ(p.header.height, -4);  // one row, two blank rows, one row: top-down
  EXPECT_EQ(p.header.sizeImage, 4u * 4);
  EXPECT_EQ(p.header.bitCount, 1);
  // 300 dots per inch: 300 / 0.0254 is 11811 to the nearest whole number.
  EXPECT_EQ(p.header.xPelsPerMeter, 11811);
  ASSERT_EQ(p.rows.size(), 16u);
  // The explicit length keeps the padding byte; without it the literal would end at the zero.
  EXPECT_EQ(p.rows.substr(0, 4), std::string("\xF0\x0F\xAA\0", 4));
  EXPECT_EQ(p.rows.substr(4, 8), std::string(8, '\0'));
  EXPECT_EQ(p.rows.substr(12, 4), std::string("\x81\0\0\0", 4));  // a short row is padded
  EXPECT_EQ(p.palette[0].red, 0);    // entry 0 black
  EXPECT_EQ(p.palette[1].red, 255);  // entry 1 white
}

TEST(VirtualPrinterRasterStream, AStreamSplitAnywhereGivesTheSamePage) {
  const std::string whole = SamplePage();
  Collector reference;
  ASSERT_TRUE(reference.Commands(whole));
  // Both ends are included, so an empty block before or after the page must be accepted too. The
  // other cuts fall between commands, inside a number or inside row data.
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    Collector c;
    ASSERT_TRUE(c.Commands(whole.substr(0, cut))) << cut;
    ASSERT_TRUE(c.Commands(whole.substr(cut))) << cut;
    ASSERT_EQ(c.pages.size(), 1u) << cut;
    EXPECT_EQ(c.pages[0].rows, reference.pages[0].rows) << cut;
    EXPECT_EQ(c.stream.CarryOver(), 0u) << cut;
  }
}

TEST(VirtualPrinterRasterStream, CommandEdgeCases) {
  Collector c;
  // The empty command before a width.
  ASSERT_TRUE(c.Commands(Esc("0") + Esc("1728W")));
  // A lone 0 may be followed directly by the next escape, while the table of damaged records below
  // has "12" refused in the same place.
  EXPECT_EQ(c.stream.PageWidth(), 1728);
  // Y: n - 1 blank rows; 1 and 0 add none.  A number may be left out.
  ASSERT_TRUE(c.Commands(Esc("3Y") + Esc("1Y") + Esc("0Y") + Esc("Y") + Esc(" +2Y") + Esc("0p")));
  ASSERT_EQ(c.pages.size(), 1u);
  // 3Y gives two rows and " +2Y" one, the others none: 2 + 1 = 3. A space and a plus sign may
  // stand before a number, and 0p ends the page as p does.
  EXPECT_EQ(c.pages[0].header.height, -3);
  // P: a zero row shows white; without it black.
  ASSERT_TRUE(c.Commands(Esc("8W") + Esc("1B") + std::string(1, '\0') + Esc("p")));
  // No W is sent here: the width of 8 lasts beyond the end of a page. On a fresh stream this row
  // would be refused.
  ASSERT_TRUE(c.Commands(Esc("0P") + Esc("1B") + std::string(1, '\0') + Esc("p")));
  ASSERT_EQ(c.pages.size(), 3u);
  EXPECT_EQ(c.pages[1].palette[0].red, 0);
  EXPECT_EQ(c.pages[2].palette[0].red, 255);
  EXPECT_EQ(c.pages[2].palette[1].red, 0);
  // Three B rows: height -3, image bytes 3 x stride; letters of later
  // drivers are ignored.
  ASSERT_TRUE(c.Commands(Esc("100W") + Esc("5x") + Esc("13B") + std::string(13, 'a') +
                         Esc("13B") + std::string(13, 'b') + Esc("13B") + std::string(13, 'c')));
  // A record of kind 0 ends the page just as the p command does. The 100 pixels take 13 bytes as
  // sent and 16 once padded.
  ASSERT_TRUE(c.stream.CopyData(0, nullptr, 0));
  ASSERT_EQ(c.pages.size(), 4u);
  EXPECT_EQ(c.pages[3].header.height, -3);
  EXPECT_EQ(c.pages[3].header.sizeImage, 3u * 16);
  // An end of page with nothing on it is an empty page.
  ASSERT_TRUE(c.stream.CopyData(0, nullptr, 0));
  EXPECT_EQ(c.pages.back().header.height, 0);
  EXPECT_EQ(c.pages.back().header.width, 0);
}

TEST(VirtualPrinterRasterStream, RawRowsAndPageImages) {
  Collector c;
  const std::string rows = std::string(4, '\x11') + std::string(4, '\x22');  // 2 rows of 4 bytes
  // The high half of the kind is the number of rows, the low half the width in pixels. The row
  // length follows from the data: 8 bytes / 2 rows = 4, enough for 30 pixels.
  const uint32_t kind = (2u << 16) | 30u;                                  // width 30
  ASSERT_TRUE(c.stream.CopyData(kind, reinterpret_cast<const uint8_t*>(rows.data()), rows.size()));
  ASSERT_TRUE(c.stream.CopyData(0, nullptr, 0));
  ASSERT_EQ(c.pages.size(), 1u);
  EXPECT_EQ(c.pages[0].header.width, 30);
  EXPECT_EQ(c.pages[0].header.height, -2);
  EXPECT_EQ(c.pages[0].rows, rows);

  // A whole page as a bitmap image, bottom-up, is handed on as it is.
  std::vector<uint8_t> pixels(12 * 2);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i);
  DibPage image;
  image.header.width = 4;
  image.header.height = 2;
  image.header.bitCount = 24;
  image.rows = pixels.data();
  image.rowBytes = pixels.size();
  const std::string file = MakeBitmapFile(image);
  ASSERT_TRUE(c.stream.CopyData(3, reinterpret_cast<const uint8_t*>(file.data()), file.size()));
  // An image is a page by itself and arrives at once, with no end-of-page record.
  ASSERT_EQ(c.pages.size(), 2u);
  EXPECT_EQ(c.pages[1].header.height, 2);
  EXPECT_EQ(c.pages[1].header.bitCount, 24);
  EXPECT_EQ(c.pages[1].rows, std::string(pixels.begin(), pixels.end()));

  // Kinds that mean nothing are ignored.
  ASSERT_TRUE(c.stream.CopyData(7, reinterpret_cast<const uint8_t*>("xx"), 2));
  ASSERT_TRUE(c.stream.CopyData(2, nullptr, 0));
  EXPECT_EQ(c.pages.size(), 2u);
}

// Builds a valid 8 by 2 grey-depth bitmap file, then overwrites four bytes at an offset counted
// from the start of the file. Offsets 10 and 14 hold the start of the pixels and the header size,
// 18 the width, 28 the bit count, 30 the compression and 46 the number of palette entries.
std::string DamagedImage(int field, uint32_t value) {
  std::vector<uint8_t> pixels(16, 0);
  DibPage image;
  image.header.width = 8;
  image.header.height = -2;
  image.header.bitCount = 8;
  image.palette.resize(256);
  image.rows = pixels.data();
  image.rowBytes = pixels.size();
  std::string file = MakeBitmapFile(image);
  // Lowest byte first, as bitmap files store numbers. The bit count has only two bytes, so writing
  // 32 there also puts zeros into the low half of the compression field, which means uncompressed
  // anyway.
  for (int i = 0; i < 4; ++i) file[static_cast<std::size_t>(field + i)] = static_cast<char>(value >> (8 * i));
  return file;
}

TEST(VirtualPrinterRasterStream, DamagedRecordsAreRefusedNeverTrusted) {
  // Row limits count the rows really added: 40000Y twice gives 2 * 39999 = 79998, over 65535,
  // though either alone would fit. Raw rows of 64 pixels need 8 bytes each, but "abcd" split in
  // two gives 2.
  struct Case {
    const char* what;
    uint32_t kind;
    std::string data;
  } cases[] = {
      {"bytes where a command should begin", 1, "junk"},
      {"negative width", 1, Esc("-5W")},
      {"width beyond 16 bits", 1, Esc("70000W")},
      {"huge height", 1, Esc("2000000000H")},
      {"negative row length", 1, Esc("8W") + Esc("-5B")},
      {"row longer than any page", 1, Esc("8W") + Esc("99999999B")},
      {"row before any width", 1, Esc("2B") + "ab"},
      {"blank rows before any width", 1, Esc("5Y")},
      {"too many blank rows", 1, Esc("8W") + Esc("70000Y")},
      {"a page of more than 65535 rows", 1, Esc("8W") + Esc("40000Y") + Esc("40000Y")},
      {"a number that never ends", 1, Esc(std::string(40, '9'))},
      {"a command without a letter", 1, Esc("12") + "\x1b"},
      {"rows of two widths", 1, Esc("8W") + Esc("1B") + "a" + Esc("100W") + Esc("1B") + "b"},
      {"raw rows not a whole number", (3u << 16) | 8u, "abcd"},
      {"raw rows shorter than the width", (2u << 16) | 64u, "abcd"},
      {"raw rows without a width", (2u << 16) | 0u, "abcd"},
      {"image too short", 3, "BM"},
      {"image that is no bitmap", 3, std::string(100, 'x')},
      {"image rows beyond its end", 3, DamagedImage(10, 5000)},
      {"image header size beyond its end", 3, DamagedImage(14, 100000)},
      {"image of 32 bits", 3, DamagedImage(28, 32)},
      {"image with a palette too large", 3, DamagedImage(46, 300)},
      {"image wider than 16 bits", 3, DamagedImage(18, 70000)},
      {"compressed image", 3, DamagedImage(30, 1)},
  };
  for (const Case& k : cases) {
    // A new collector for each case, since a width left by an earlier one would let the rows
    // without a width pass.
    Collector c;
    EXPECT_FALSE(c.stream.CopyData(k.kind, reinterpret_cast<const uint8_t*>(k.data.data()),
                                   k.data.size()))
        << k.what;
    EXPECT_FALSE(c.stream.Error().empty()) << k.what;
    EXPECT_TRUE(c.pages.empty()) << k.what;
    // After the job's reset the next job is whole again.
    c.stream.Reset();
    EXPECT_EQ(c.stream.CarryOver(), 0u) << k.what;
    ASSERT_TRUE(c.Commands(SamplePage())) << k.what;
    EXPECT_EQ(c.pages.size(), 1u) << k.what;
  }
}

TEST(VirtualPrinterRasterStream, AnIncompleteCommandWaitsForTheNextBlockUntilReset) {
  Collector c;
  // Only two of the four announced bytes have come. That is no error, as the rest may follow in
  // the next block; without the reset, the start of the next job would be taken as the missing
  // bytes.
  ASSERT_TRUE(c.Commands(Esc("8W") + Esc("4B") + "ab"));
  EXPECT_GT(c.stream.CarryOver(), 0u);
  c.stream.Reset();
  EXPECT_EQ(c.stream.CarryOver(), 0u);
  ASSERT_TRUE(c.Commands(SamplePage()));
  EXPECT_EQ(c.pages.size(), 1u);
}

}  // namespace
}  // namespace transmuto

#include "controls/conversion/fuzz/channelprobe.h"

namespace transmuto {
namespace {

// Frames a record as the channel carries it.
std::string Framed(const ChannelMessage& m) {
  // The prefix is four bytes, lowest first, and does not count itself: a record of 300 bytes
  // starts with 2C 01 00 00.
  const std::string record = EncodeChannelRecord(m);
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((record.size() >> (8 * i)) & 0xFF);
  return out + record;
}

TEST(VirtualPrinterRasterStream, RandomDamageToAValidJobNeverBreaksAPromise) {
  ChannelMessage block;
  block.message = kMessageCopyData;
  block.kind = 1;
  block.data = SamplePage() + Esc("100W") + Esc("2H") + Esc("13B") + std::string(13, 'x') + Esc("p");
  ChannelMessage image = block;
  image.kind = 3;
  std::vector<uint8_t> px(12, 7);
  DibPage page;
  page.header.width = 4;
  page.header.height = 1;
  page.header.bitCount = 24;
  page.rows = px.data();
  page.rowBytes = px.size();
  image.data = MakeBitmapFile(page);
  // Damage can strike the length prefixes as well as the records, and commands come both before
  // and after an image.
  const std::string job = Framed(block) + Framed(image) + Framed(block);
  // A fixed seed makes each run damage the same bytes, so a failing round can be repeated. The
  // product wraps at 32 bits, and the shift drops the low bits, which vary least.
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string damaged = job;
    // One to six writes; two may hit the same byte or put back the value already there.
    const int changes = 1 + static_cast<int>(next() % 6);
    for (int c = 0; c < changes; ++c)
      damaged[next() % damaged.size()] = static_cast<char>(next() & 0xFF);
    ProbeChannelBytes(damaged);  // aborts on a page that breaks its promise
  }
}

}  // namespace
}  // namespace transmuto
