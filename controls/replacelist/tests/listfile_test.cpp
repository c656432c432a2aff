// Zandrel Tessaly - GPL-3.0-or-later
// The list file: the bytes the control writes and what the reader accepts.
#include "controls/replacelist/listfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controls/replacelist/cswaplexctrl.h"
#include "platform/testing/testroots.h"

namespace swaplex {
namespace {

// Pins down the list file byte by byte, in both directions. Expected files are put together by
// hand from Bytes and Counted, and compared with what the control saves or what the serializer
// returns. The same building blocks make damaged files that the parser has to refuse. The limits
// at which lengths and counts switch to wider forms get their own test, as does the choice of
// bucket counts.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Holds for up to 254 characters. A length byte of 0xFF announces a wider length, so longer
// strings need the other form.
std::string Counted(const std::string& s) {
  return std::string(1, static_cast<char>(s.size())) + s;
}

TEST(ListFile, SavedBytesAreTheFileFormat) {
  const std::string dir = zt::testing::MakeTempDir("srp");
  const std::string path = dir + "/list.srp";
  CSwaplexCtrl list;
  int32_t n = 0, result = 0;
  ASSERT_EQ(list.CreateReplList(path, false, n), kOk);
  ASSERT_EQ(list.Add("Dr.", "Doctor", false, result), kOk);
  ASSERT_EQ(list.Add("NASA", "Nasa Agency", true, result), kOk);
  // The accented letter and the curly quotes take two and three bytes each in UTF-8 but one byte
  // each in the file, so the stored length is 8.
  ASSERT_EQ(list.Add("cafe", "caf\xC3\xA9 \xE2\x80\x98x\xE2\x80\x99", false, result), kOk);
  ASSERT_EQ(list.Save(n), kOk);
  EXPECT_EQ(n, 3);

  // The maxima come first: 4 letters as in "NASA", 0 leading marks, and 1 trailing mark from
  // "Dr.". The entry count follows twice, as a 32-bit and then as a 16-bit number. Entries are in
  // key order, not in the order they were added, with "Dr." stored in lower case.
  const std::string expected =
      Bytes({4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 3, 0}) + Counted("Ncafe") +
      Bytes({8, 'c', 'a', 'f', 0xE9, ' ', 0x91, 'x', 0x92}) + Counted("Ndr.") + Counted("Doctor") +
      Counted("YNASA") + Counted("Nasa Agency");
  EXPECT_EQ(zt::testing::ReadFile(path), expected);

  CSwaplexCtrl again;
  ASSERT_EQ(again.OpenReplList(path, n), kOk);
  EXPECT_EQ(n, 3);
  std::optional<ReplItem> item;
  ASSERT_EQ(again.FirstReplItem(item), kOk);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->StrToFind, "cafe");
  EXPECT_EQ(item->Replacement, "caf\xC3\xA9 \xE2\x80\x98x\xE2\x80\x99");
  EXPECT_FALSE(item->CaseSensitive);
  EXPECT_FALSE(again.IsDirty());
  // Saving an unchanged list gives the same bytes.
  ASSERT_EQ(again.Save(n), kOk);
  EXPECT_EQ(zt::testing::ReadFile(path), expected);
}

TEST(ListFile, LongStringsAndLargeCountsUseTheWideForms) {
  ListData list;
  // With its flag the key has 254 characters, the longest that fits the one-byte form, and the
  // replacement of 255 is the shortest that does not.
  list.entries[U"N" + std::u32string(253, U'a')] = std::u32string(255, U'b');
  // 65534 would fit 16 bits, but the reader takes 0xFF followed by 0xFFFE as the marker of 16-bit
  // text. The length therefore has to move to the 32-bit form one step early.
  list.entries[U"Nc"] = std::u32string(65534, U'c');
  const std::string bytes = SerializeListFile(list);
  // 254 characters (the key) -> one byte; 255 -> 0xFF and a 16-bit length;
  // 65534 -> 0xFF, 0xFFFF and a 32-bit length.
  const std::size_t keyC = bytes.find(Bytes({2, 'N', 'c'}));
  ASSERT_NE(keyC, std::string::npos);
  // The offset of 3 skips the key's length byte and its two characters, so the comparison starts
  // at the replacement's length.
  EXPECT_EQ(bytes.substr(keyC + 3, 7), Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}));
  const std::size_t keyA = bytes.find(Bytes({0xFE, 'N', 'a'}));
  ASSERT_NE(keyA, std::string::npos);
  // Again past the key: one length byte and 254 characters make 255.
  EXPECT_EQ(bytes.substr(keyA + 255, 3), Bytes({0xFF, 0xFF, 0x00}));
  const std::optional<ListData> back = ParseListFile(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->entries, list.entries);

  ListData many;
  // 65535 is the first count that the 16-bit field cannot hold, because 0xFFFF there announces a
  // 32-bit count.
  for (int k = 0; k < 65535; ++k) {
    const std::string digits = std::to_string(k);
    many.entries[U"N" + std::u32string(digits.begin(), digits.end())] = U"";
  }
  const std::string big = SerializeListFile(many);
  // Skips the three maxima. The first count is 32 bits wide anyway; the second shows the marker
  // and then the full number.
  EXPECT_EQ(big.substr(12, 10), Bytes({0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
  const std::optional<ListData> bigBack = ParseListFile(big);
  ASSERT_TRUE(bigBack);
  EXPECT_EQ(bigBack->entries.size(), 65535u);
}

TEST(ListFile, ReaderRefusesWhatNoWriterProduces) {
  const std::string header = Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  const std::string good = header + Bytes({1, 0}) + Counted("Na") + Counted("b");
  // The undamaged file has to parse first. Otherwise the refusals below could come from a mistake
  // in the shared header.
  ASSERT_TRUE(ParseListFile(good));
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header cut", header.substr(0, 10)},
      {"no second count", header},
      {"string past the end", header + Bytes({1, 0, 5, 'N', 'a'})},
      {"replacement missing", header + Bytes({1, 0}) + Counted("Na")},
      {"16-bit text marker", header + Bytes({1, 0, 0xFF, 0xFE, 0xFF, 1, 'N'})},
      {"32-bit length past the end",
       header + Bytes({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'N'})},
      {"key without flag", header + Bytes({1, 0}) + Counted("Xa") + Counted("b")},
      {"empty key", header + Bytes({1, 0, 0}) + Counted("b")},
      {"negative maximum", Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + good.substr(4)},
      {"count beyond the file", header + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
  };
  // Two cases claim far more than is there: a string length of 0x7FFFFFFF and an entry count of
  // 0x0FFFFFFF. The reader must refuse them by the bytes it really has.
  for (const Case& c : cases) EXPECT_FALSE(ParseListFile(c.bytes)) << c.what;

  // Later duplicates replace earlier ones; bytes after the last entry are
  // ignored.
  const std::string dup = Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0}) +
                          Counted("Na") + Counted("b") + Counted("Na") + Counted("c") + "junk";
  const std::optional<ListData> parsed = ParseListFile(dup);
  ASSERT_TRUE(parsed);
  // The file says 2 and the list holds 1, so the stored count must not be taken for the size of
  // the loaded list.
  ASSERT_EQ(parsed->entries.size(), 1u);
  EXPECT_EQ(parsed->entries.at(U"Na"), U"c");
}

TEST(ListFile, BucketCounts) {
  // The pairs lie on both sides of the steps, which fit one and a half buckets per entry: 335
  // needs 502.5 and gets 503, while 336 needs 504 and moves up to 1009. A negative count gets the
  // smallest table.
  const std::pair<int64_t, std::size_t> cases[] = {{0, 503},     {335, 503},  {336, 1009},
                                                   {672, 1009},  {673, 2003}, {4004, 6007},
                                                   {4005, 7001}, {-5, 503}};
  for (auto [n, buckets] : cases) EXPECT_EQ(BucketCount(n), buckets) << n;
}

}  // namespace
}  // namespace swaplex
