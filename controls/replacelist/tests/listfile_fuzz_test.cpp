// Zandrel Tessaly - GPL-3.0-or-later
// Damaged list files: every truncation and a run of random mutations of a
// valid file must give the load error and an empty list, or a sound list,
// never a crash or a read past the end.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "controls/replacelist/cswaplexctrl.h"
#include "controls/replacelist/listfile.h"
#include "platform/testing/testroots.h"

namespace swaplex {
namespace {

// Checks the list file reader against damaged input, both directly in memory and through the
// control. A valid file is built with short, empty and long strings, then cut at each possible
// length or changed by random edits. For files that go to disk, the in-memory parse decides what
// the control must report: the same number of entries, or a load error with the list left closed.
// A search follows in either case, so that bad data that got through would be put to use.
std::string ValidFile() {
  ListData list;
  list.maxCoreLength = 300;
  list.maxLeadingPunctuation = 2;
  list.maxTrailingPunctuation = 3;
  for (int k = 0; k < 20; ++k)
    list.entries[(k % 2 ? U"Y" : U"N") + std::u32string(1 + k, char32_t(U'a' + k))] =
        std::u32string(k * 3, U'x');
  list.entries[U"Nlong"] = std::u32string(300, U'z');  // a 16-bit length
  return SerializeListFile(list);
}

// The parser serves as the yardstick for the control, so this proves that the two agree, not that
// the parser was right to accept the bytes.
void ExpectLoadOutcome(const std::string& path, const std::string& bytes, const char* what) {
  zt::testing::WriteFile(path, bytes);
  const std::optional<ListData> parsed = ParseListFile(bytes);
  CSwaplexCtrl list;
  int32_t n = -1;
  const HResult hr = list.OpenReplList(path, n);
  if (parsed) {
    EXPECT_EQ(hr, kOk) << what;
    EXPECT_EQ(list.Count(), static_cast<int32_t>(parsed->entries.size())) << what;
    EXPECT_EQ(list.FileName(), path) << what;
  } else {
    EXPECT_EQ(hr, ControlError(kCannotLoad)) << what;
    EXPECT_EQ(ErrorText(hr), "The specified file could not be loaded.");
    EXPECT_EQ(list.Count(), 0) << what;
    EXPECT_EQ(list.FileName(), "") << what;
  }
  // Whatever was read, searching it is safe.
  list.MultiFind("(aaa) bbb, ccc... zzzz!");
}

// The loop stops one byte short of the full file. The valid file has nothing after its last entry,
// so each cut loses something the reader needs.
TEST(ListFileFuzz, EveryTruncationIsALoadError) {
  const std::string valid = ValidFile();
  const std::string path = zt::testing::MakeTempDir("fuzz") + "/cut.srp";
  for (std::size_t size = 0; size < valid.size(); ++size) {
    EXPECT_FALSE(ParseListFile(valid.substr(0, size))) << size;
    // The parser sees each length, while every 17th one, starting with the empty file, also goes
    // through disk and control.
    if (size % 17 == 0) ExpectLoadOutcome(path, valid.substr(0, size), "truncated");
  }
}

TEST(ListFileFuzz, RandomMutationsNeverCrash) {
  const std::string valid = ValidFile();
  const std::string path = zt::testing::MakeTempDir("fuzz") + "/mutated.srp";
  // The fixed seed makes each run produce the same files, so a failing round can be repeated.
  std::mt19937 random(20261215);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = valid;
    const int edits = 1 + static_cast<int>(random() % 4);
    // The edits may delete everything, and the check for empty keeps the modulo below from
    // dividing by zero.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const std::size_t at = random() % bytes.size();
      switch (random() % 4) {
        case 0:
          bytes[at] = static_cast<char>(random());
          break;
        case 1:
          // 0xFF introduces the wide forms of lengths and counts, so it steers the reader to huge
          // values far more often than a random byte would.
          bytes[at] = static_cast<char>(0xFF);
          break;
        case 2:
          // The count may reach past the end; erase then stops at the end of the string.
          bytes.erase(at, 1 + random() % 8);
          break;
        default:
          bytes.insert(at, 1 + random() % 4, static_cast<char>(random()));
          break;
      }
    }
    if (round % 10 == 0) {
      ExpectLoadOutcome(path, bytes, "mutated");
    } else {
      const std::optional<ListData> parsed = ParseListFile(bytes);
      if (parsed) {
        // An entry takes at least three bytes: the key's length, its flag and the replacement's
        // length. Half the file size is therefore a generous bound, broken only if entries appear
        // that the bytes do not hold.
        EXPECT_LE(parsed->entries.size(), bytes.size() / 2);
      }
    }
  }
}

}  // namespace
}  // namespace swaplex
