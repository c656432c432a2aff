// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/zipkit/ziparchive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace zt::zipkit {
namespace {

using zt::testing::MakeTempDir;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// Drives the archive class against real files in temporary folders: editing, item names, declared
// lengths, expansion and unreadable archives. The tests that need an archive build it in an inner
// scope and commit it there, because the file is written only by the commit, then open it again to
// look at the result. Refusals are checked twice where a file could have been left behind: by the
// error's text, which tells which rule fired, and by the absence of the target.
TEST(ZipArchive, AddListExtractDelete) {
  const std::string dir = MakeTempDir("zip");
  WriteFile(dir + "/a.txt", "alpha");
  WriteFile(dir + "/b.txt", "beta!");
  const std::string zip = dir + "/Set.zip";
  {
    ZipArchive za(zip, ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
    za.AddFile(dir + "/a.txt", "a.txt");
    za.AddFile(dir + "/b.txt", "sub\\B.txt");
    za.Commit();
  }
  {
    ZipArchive za(zip, ZipArchive::Mode::kWrite, 1024);
    const auto items = za.Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].name, "sub/B.txt");
    EXPECT_EQ(items[1].length, 5u);
    EXPECT_EQ(za.Find("sub\\B.txt"), 1);
    EXPECT_EQ(za.Find("nothing"), -1);
    za.ExtractTo(1, dir + "/out.txt");
    EXPECT_EQ(ReadFile(dir + "/out.txt"), "beta!");
    // Replacing an item keeps one item of that name.
    za.AddFile(dir + "/b.txt", "a.txt");
    // Index 1 is still sub/B.txt, because replacing a.txt kept its place at index 0.
    za.Delete(1);
    za.Commit();
  }
  ZipArchive za(zip, ZipArchive::Mode::kRead, uint64_t{1} << 30);
  const auto items = za.Items();
  ASSERT_EQ(items.size(), 1u);
  // The survivor is a.txt, now holding the text of b.txt, so this one read proves both the
  // replacement and the deletion.
  za.ExtractTo(0, dir + "/a2.txt");
  EXPECT_EQ(ReadFile(dir + "/a2.txt"), "beta!");
}

TEST(ZipArchive, NamesLeadingOutsideAreRefused) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"a.txt", true},
      {"sub/a.txt", true},
      {"a..b.txt", true},
      {"../a.txt", false},
      {"sub/../../a", false},
      {"..\\a.txt", false},
      {"/etc/passwd", false},
      {"\\x", false},
      {"C:x", false},
      {"..", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeItemName(c.name), c.safe) << c.name;

  const std::string dir = MakeTempDir("slip");
  WriteFile(dir + "/x", "evil");
  const std::string zip = dir + "/evil.zip";
  {
    ZipArchive za(zip, ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
    // Adding refuses only an empty name, so an archive with an escaping name can be made here; the
    // check under test is on extraction.
    za.AddFile(dir + "/x", "../escaped.txt");
    za.AddFile(dir + "/x", "fine/ok.txt");
    za.Commit();
  }
  // The target lies one level below the test folder, so a followed "../escaped.txt" would land in
  // the test folder, where its absence can be checked.
  const std::string target = dir + "/target";
  std::filesystem::create_directory(target);
  ZipArchive za(zip, ZipArchive::Mode::kRead, uint64_t{1} << 30);
  try {
    za.ExtractInto(0, target);
    FAIL() << "extracted outside the folder";
  } catch (const zt::Error& e) {
    EXPECT_NE(std::string(e.what()).find("leads outside the folder"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/escaped.txt"));
  EXPECT_EQ(za.ExtractInto(1, target), target + "/fine/ok.txt");
  EXPECT_EQ(ReadFile(target + "/fine/ok.txt"), "evil");
}

// Sets the uncompressed length that the first item's local header and its
// central directory entry declare.
void DeclareLength(const std::string& zip, uint32_t length) {
  std::string bytes = ReadFile(zip);
  // The zip format stores numbers low byte first: a length of 100 becomes the bytes 64 00 00 00 in
  // hexadecimal.
  auto put = [&](std::size_t at) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((length >> (8 * k)) & 0xFF);
  };
  ASSERT_EQ(bytes.compare(0, 4, "PK\3\4"), 0);
  // The uncompressed length sits 22 bytes into a local header and 24 bytes into a central
  // directory entry; both are changed so that they agree.
  put(22);
  const std::size_t central = bytes.find("PK\1\2");
  ASSERT_NE(central, std::string::npos);
  put(central + 24);
  WriteFile(zip, bytes);
}

TEST(ZipArchive, ExtractionIsBoundByTheDeclaredLengthAndTheLimit) {
  const std::string dir = MakeTempDir("bomb");
  WriteFile(dir + "/zeros", std::string(4 << 20, '\0'));  // deflates to a few KB
  WriteFile(dir + "/small", std::string(1000, 's'));
  const std::string zip = dir + "/bomb.zip";
  {
    ZipArchive za(zip, ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
    za.AddFile(dir + "/zeros", "zeros.txt");
    za.AddFile(dir + "/small", "small.txt");
    za.Commit();
  }
  // A declared 100 bytes passes both checks made before reading: it is under the limit of 1500 and
  // too small for the expansion rule. Only counting the inflated bytes can catch the other 4 MiB.
  DeclareLength(zip, 100);
  ZipArchive za(zip, ZipArchive::Mode::kRead, 1500);
  EXPECT_EQ(za.Stat(0).length, 100u);
  try {
    za.ExtractTo(0, dir + "/out");
    FAIL() << "extracted beyond the declared length";
  } catch (const zt::Error& e) {
    EXPECT_NE(std::string(e.what()).find("does not have the length it declares"),
              std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/out"));
  // The limit counts what was written: 1000 more bytes are beyond it.
  za.ExtractTo(1, dir + "/small.out");
  EXPECT_EQ(ReadFile(dir + "/small.out"), std::string(1000, 's'));
  // The failed item used at most 100 bytes of the limit, which left room for the first 1000. Now
  // no more than 500 remain, so the same item is refused before its target is created.
  EXPECT_THROW(za.ExtractTo(1, dir + "/again"), zt::Error);
  EXPECT_FALSE(std::filesystem::exists(dir + "/again"));
}

TEST(ZipArchive, AnItemThatExpandsLikeABombIsRefusedAndAnOrdinaryOneIsNot) {
  const std::string dir = MakeTempDir("ratio");
  WriteFile(dir + "/zeros", std::string(64 << 20, '\0'));  // some thousand times smaller stored
  std::string text;
  while (text.size() < (4 << 20)) text += "A sentence of a book, numbered " + std::to_string(text.size()) + ".\n";
  WriteFile(dir + "/book.txt", text);
  const std::string zip = dir + "/bomb.zip";
  {
    ZipArchive za(zip, ZipArchive::Mode::kCreate, zt::zipkit::kNothingExtracted);
    za.AddFile(dir + "/zeros", "zeros.bin");
    za.AddFile(dir + "/book.txt", "book.txt");
    za.Commit();
  }
  ZipArchive za(zip, ZipArchive::Mode::kRead, uint64_t{1} << 30);
  try {
    // The limit of 1 GiB is far above these 64 MiB, so only the expansion rule can refuse the
    // item.
    za.ExtractTo(za.Find("zeros.bin"), dir + "/out");
    FAIL() << "the bomb was extracted";
  } catch (const zt::Error& e) {
    EXPECT_NE(std::string(e.what()).find("would expand to 67108864"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/out"));
  // The book is over 1 MiB too, so the expansion rule does apply to it; it passes because its
  // numbered sentences do not shrink two hundredfold.
  za.ExtractTo(za.Find("book.txt"), dir + "/book.out");
  EXPECT_EQ(ReadFile(dir + "/book.out"), text);
}

TEST(ZipArchive, DamagedOrMissingArchiveFailsCleanly) {
  const std::string dir = MakeTempDir("bad");
  WriteFile(dir + "/bad.zip", "this is not a zip archive at all");
  EXPECT_THROW(ZipArchive(dir + "/bad.zip", ZipArchive::Mode::kRead, uint64_t{1} << 30), zt::Error);
  EXPECT_THROW(ZipArchive(dir + "/none.zip", ZipArchive::Mode::kRead, uint64_t{1} << 30), zt::Error);
  // A failed open must leave the file as it was.
  EXPECT_EQ(ReadFile(dir + "/bad.zip"), "this is not a zip archive at all");
}

}  // namespace
}  // namespace zt::zipkit
