// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/profilefile.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/thread.h"
#include "platform/testing/testroots.h"

namespace capturon {
namespace {

using zt::testing::MakeTempDir;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// Names match without regard to case, and the blanks and carriage return around a key or value are
// dropped, so "  NativeScan = 1 " reads as "1". A key that is present but empty gives "", while a
// missing key, section or file gives nullopt.
TEST(ProfileFile, ReadsLikeTheOldProfileFunctions) {
  const std::string path = MakeTempDir("ini") + "/a.ini";
  WriteFile(path,
            "; a comment\r\n"
            "[Canon*]\r\n"
            "  NativeScan = 1 \r\n"
            "nativescan=2\r\n"
            "Empty=\r\n"
            "junk line\r\n"
            "[canon*]\r\n"
            "Other=3\r\n");
  ProfileFile file(path);
  EXPECT_EQ(file.Read("CANON*", "NATIVESCAN"), "1");  // first key wins
  EXPECT_EQ(file.Read("Canon*", "Empty"), "");
  EXPECT_EQ(file.Read("Canon*", "Other"), std::nullopt);  // only the first section counts
  EXPECT_EQ(file.Read("Nope", "NativeScan"), std::nullopt);
  EXPECT_EQ(ProfileFile(path + ".missing").Read("Canon*", "NativeScan"), std::nullopt);
}

TEST(ProfileFile, EditsKeepEveryOtherLine) {
  const std::string path = MakeTempDir("ini") + "/b.ini";
  WriteFile(path, "; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
  ProfileFile file(path);
  // The changed line takes the caller's spelling of the key, so x=1 becomes X=5, but the section
  // header stays as it was.
  EXPECT_TRUE(file.Write("a", "X", "5"));
  // A new key goes after the last key of its section and before the blank line that follows.
  EXPECT_TRUE(file.Write("A", "z", "6"));
  EXPECT_TRUE(file.Write("C", "w", "7"));
  // Deleting the only key leaves the header [B] in place. Deleting what is not there also
  // succeeds.
  EXPECT_TRUE(file.Delete("b", "Y"));
  EXPECT_TRUE(file.Delete("missing", "y"));
  EXPECT_EQ(ReadFile(path), "; keep me\n[A]\nX=5\nz=6\n\n[B]\n\n[C]\nw=7\n");
  EXPECT_EQ(file.Read("A", "x"), "5");
  EXPECT_EQ(file.Read("c", "W"), "7");
}

TEST(ProfileFile, NamesFromOutsideCannotOpenSectionsOrHideKeys) {
  struct Case {
    std::string raw, clean;
  } cases[] = {{"HP Scanjet]\n[General", "HP Scanjet) (General"},
               {"  tab\there  ", "tab here"},
               {"DebugScans=1", "DebugScans_1"},
               {";comment", "_comment"},
               {"UMAX ScanIt/32  V3.30", "UMAX ScanIt/32  V3.30"}};
  // Brackets become round ones, line breaks and tabs become blanks, "=" and a leading ";" become
  // "_", and the ends are trimmed. Double blanks inside stay, so real scanner names keep matching.
  for (const Case& c : cases) EXPECT_EQ(ProfileFile::CleanName(c.raw), c.clean) << c.raw;

  const std::string path = MakeTempDir("ini") + "/c.ini";
  ProfileFile file(path);
  ASSERT_TRUE(file.Write("Evil]\n[General", "DebugScans=1\n[x", "1\n[General]\nDebugScans=1"));
  EXPECT_EQ(file.Read("General", "DebugScans"), std::nullopt);
  // Read() cleans its names as Write() does, so the raw names find the entry. The value lost only
  // its line breaks; brackets and "=" do no harm after the first "=".
  EXPECT_EQ(file.Read("Evil]\n[General", "DebugScans=1\n[x"), "1 [General] DebugScans=1");
}

// Parsing stops at the first character that is no digit, gives 0 without digits, and holds at the
// limits of int32_t instead of wrapping.
TEST(ProfileFile, LeadingInteger) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"12", 12},   {" -7x", -7},          {"+3", 3},          {"abc", 0},
               {"", 0},      {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
  for (const Case& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
}

TEST(ProfileFile, WritersInParallelLoseNothing) {
  const std::string path = MakeTempDir("ini") + "/d.ini";
  std::vector<zt::Thread> writers;
  for (int t = 0; t < 3; ++t) {
    // Each thread has its own ProfileFile on the shared path, so the writers must be kept apart
    // across objects. t is copied because the loop changes it while threads run.
    writers.emplace_back([&, t] {
      ProfileFile file(path);
      for (int i = 0; i < 20; ++i)
        file.Write("S" + std::to_string(t), "k" + std::to_string(i), std::to_string(i));
    });
  }
  for (auto& w : writers) w.Join();
  ProfileFile file(path);
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(file.Read("S" + std::to_string(t), "k" + std::to_string(i)), std::to_string(i));
}

TEST(ProfileFile, AFolderThatCannotBeWrittenDropsTheWrite) {
  const std::string dir = MakeTempDir("ini");
  const std::string path = dir + "/e.ini";
  WriteFile(path, "[A]\nx=1\n");
  zt::testing::WithoutWriteAccess(dir, [&] {
    ProfileFile file(path);
    // The failed write must be reported, and reading must go on working with the old value.
    EXPECT_FALSE(file.Write("A", "x", "2"));
    EXPECT_EQ(file.Read("A", "x"), "1");
  });
  EXPECT_EQ(ReadFile(path), "[A]\nx=1\n");
}

}  // namespace
}  // namespace capturon
