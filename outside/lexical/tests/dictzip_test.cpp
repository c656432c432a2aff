// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/dictzip.h"

#include <gtest/gtest.h>

#include "outside/lexical/tests/lexicaltestdata.h"

namespace zt::lexical {
namespace {

// Checks random access to compressed dictionary data: ranges inside and across chunks, ranges
// outside the data, plain files and damaged ones. The letters made here are the same on every run,
// and the shift by i / 26 keeps them from repeating every 26 places, so a read one chunk of 1000
// off gives other text and fails the comparison.
std::string Letters(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 7 + i / 26) % 26);
  return s;
}

TEST(DictzipFile, ReadsRangesWithinAndAcrossChunks) {
  const std::string data = Letters(10000);
  DictzipFile f;
  ASSERT_TRUE(f.OpenBytes(testing::MakeDictzip(data, 1000)));
  EXPECT_EQ(f.Size(), data.size());
  struct Case {
    uint64_t offset;
    uint32_t size;
  };
  // 995+10 crosses one chunk border, 1000+1000 is exactly the second chunk, and 2500+4321 ends at
  // 6821, five chunks touched. A size of zero gives an empty result, not a failure.
  for (Case c : {Case{0, 10}, Case{995, 10}, Case{1000, 1000}, Case{2500, 4321}, Case{9990, 10},
                 Case{0, 10000}, Case{5000, 0}}) {
    auto got = f.Read(c.offset, c.size);
    ASSERT_TRUE(got) << c.offset;
    EXPECT_EQ(*got, data.substr(c.offset, c.size)) << c.offset << "+" << c.size;
  }
}

TEST(DictzipFile, RangesOutsideTheDataGiveNothing) {
  DictzipFile f;
  ASSERT_TRUE(f.OpenBytes(testing::MakeDictzip(Letters(3000), 1000)));
  EXPECT_FALSE(f.Read(2995, 10));
  EXPECT_FALSE(f.Read(3001, 0));
  // This sum wraps round to 6 in 64 bits, so a plain check of offset + size against the length
  // would let it through.
  EXPECT_FALSE(f.Read(UINT64_MAX - 3, 10));
  EXPECT_FALSE(f.Read(10, UINT32_MAX));
}

TEST(DictzipFile, PlainFilesAreReadAsTheyStand) {
  DictzipFile f;
  ASSERT_TRUE(f.OpenBytes("plain dictionary text"));
  EXPECT_EQ(*f.Read(6, 10), "dictionary");
}

TEST(DictzipFile, DamagedFilesAreRefusedOrReadAsFarAsTheyGo) {
  const std::string good = testing::MakeDictzip(Letters(5000), 1000);
  // Each damage, and whether the file still opens (then no read may
  // reach past what is there).
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string hugeChunkTable = good;
  hugeChunkTable[16] = '\xff';  // chunk count
  hugeChunkTable[17] = '\x7f';
  std::string longExtra = good;
  // The extra field's length now claims 65535 bytes, more than the file has.
  longExtra[10] = '\xff';
  longExtra[11] = '\xff';
  std::string badDeflate = good;
  for (std::size_t i = 40; i < 60; ++i) badDeflate[i] = '\xff';
  // The "not deflate" case swaps in method 7 where gzip has 8 for deflate, leaving every later
  // byte in place.
  const Case cases[] = {
      {"truncated header", good.substr(0, 15)},
      {"truncated data", good.substr(0, good.size() / 2)},
      {"chunk count beyond the table", hugeChunkTable},
      {"extra field past the end", longExtra},
      {"not deflate", std::string("\x1f\x8b\x07\x04") + good.substr(4)},
      {"damaged chunk", badDeflate},
  };
  for (const Case& c : cases) {
    DictzipFile f;
    if (!f.OpenBytes(c.bytes)) {
      EXPECT_FALSE(f.Problem().empty()) << c.what;
      continue;
    }
    // The reads overlap and run past the 5000 letters. Each may fail, but one that succeeds must
    // give all 700 bytes, never a shortened piece.
    for (uint64_t at = 0; at < 6000; at += 500) {
      auto got = f.Read(at, 700);
      if (got) {
        EXPECT_EQ(got->size(), 700u) << c.what;
      }
    }
  }
}

TEST(DictzipFile, ReadsTheInstalledDictionary) {
  if (!testing::HaveGcide()) GTEST_SKIP() << "dict-gcide is not installed";
  DictzipFile f;
  ASSERT_TRUE(f.Open("/usr/share/dictd/gcide.dict.dz")) << f.Problem();
  EXPECT_GT(f.Size(), 30u << 20);
  // Ends exactly at the last byte, so the reported size must agree with what can be read.
  EXPECT_TRUE(f.Read(f.Size() - 100, 100));
}

}  // namespace
}  // namespace zt::lexical
