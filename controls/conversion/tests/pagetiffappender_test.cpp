// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/pagetiffappender.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "controls/conversion/tests/conversiontestsupport.h"
#include "platform/testing/testroots.h"

namespace transmuto {
namespace {

using testing::BitAt;
using testing::ReadTiffPages;

// A 1-bit page of width 40 (stride 8 at alignment 4) whose row y has the
// pixel y set.
std::vector<uint8_t> DiagonalRows(int height) {
  std::vector<uint8_t> rows(8 * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) rows[8 * y + y / 8] |= static_cast<uint8_t>(0x80 >> (y % 8));
  return rows;
}

TEST(PageTiffAppender, PagesOfEveryDepthCollectInOneFile) {
  const std::string path = zt::testing::MakeTempDir("tiff") + "/job.tif";
  const auto rows = DiagonalRows(30);
  for (int page = 0; page < 3; ++page)
    ASSERT_TRUE(AppendBilevelPage(path, 40, 30, 300, 300, 1, rows.data(), 4, false)) << page;
  // A colour page of 2 x 1 pixels, rows padded to 4: blue, green, red.
  const uint8_t colour[8] = {10, 20, 30, 40, 50, 60, 0, 0};
  AppendOutcome outcome;
  ASSERT_TRUE(AppendColourPage(path, 2, 1, 200, 100, colour, 4, false, &outcome));
  EXPECT_EQ(outcome.writtenTo, path);
  EXPECT_TRUE(outcome.error.empty());
  const uint8_t grey[4] = {7, 8, 9, 0};
  ASSERT_TRUE(AppendGreyPage(path, 3, 1, 300, 300, grey, 4, false));

  const auto pages = ReadTiffPages(path);
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_EQ(TiffPageCount(path), 5);
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(pages[page].compression, COMPRESSION_CCITTFAX4) << page;
    EXPECT_EQ(pages[page].photometric, PHOTOMETRIC_MINISBLACK) << page;
    EXPECT_EQ(pages[page].width, 40u);
    EXPECT_EQ(pages[page].height, 30u);
    EXPECT_FLOAT_EQ(pages[page].xResolution, 300);
    ASSERT_FALSE(pages[page].pixels.empty());
    for (uint32_t y = 0; y < 30; ++y) EXPECT_EQ(BitAt(pages[page], y, y), 1) << y;
    EXPECT_EQ(BitAt(pages[page], 5, 0), 0);
  }
  EXPECT_EQ(pages[3].compression, COMPRESSION_NONE);
  EXPECT_EQ(pages[3].photometric, PHOTOMETRIC_RGB);
  EXPECT_FLOAT_EQ(pages[3].xResolution, 200);
  EXPECT_FLOAT_EQ(pages[3].yResolution, 100);
  // Stored as red, green, blue.
  EXPECT_EQ(pages[3].pixels, (std::vector<uint8_t>{30, 20, 10, 60, 50, 40}));
  EXPECT_EQ(pages[4].photometric, PHOTOMETRIC_MINISBLACK);
  EXPECT_EQ(pages[4].bitsPerSample, 8);
  EXPECT_EQ(pages[4].pixels, (std::vector<uint8_t>{7, 8, 9}));
}

TEST(PageTiffAppender, PureRedGreenAndBlueKeepTheirPlaceOnANewFileToo) {
  const std::string path = zt::testing::MakeTempDir("rgb") + "/rgb.tif";
  const uint8_t bgr[12] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};  // red, green, blue
  ASSERT_TRUE(AppendColourPage(path, 3, 1, 300, 300, bgr, 4, false));
  const auto pages = ReadTiffPages(path);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].pixels, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255}));
}

TEST(PageTiffAppender, BottomUpRowsAreStoredTopDown) {
  const std::string dir = zt::testing::MakeTempDir("flip");
  const uint8_t rows[3 * 4] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};  // 8-bit, 1 wide
  for (const char* name : {"/new.tif", "/appended.tif"}) {
    const std::string path = dir + name;
    if (std::string(name) == "/appended.tif") {
      ASSERT_TRUE(AppendGreyPage(path, 1, 3, 300, 300, rows, 4, false));
    }
    ASSERT_TRUE(AppendGreyPage(path, 1, 3, 300, 300, rows, 4, true));
    const auto pages = ReadTiffPages(path);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back().pixels, (std::vector<uint8_t>{3, 2, 1})) << name;
  }
}

TEST(PageTiffAppender, EmptyPagesBadAlignmentAndForeignFiles) {
  const std::string dir = zt::testing::MakeTempDir("edge");
  const auto rows = DiagonalRows(8);
  // A page without width on a new file leaves no file, and succeeds.
  const std::string none = dir + "/none.tif";
  EXPECT_TRUE(AppendBilevelPage(none, 0, 8, 300, 300, 1, rows.data(), 4, false));
  EXPECT_FALSE(std::filesystem::exists(none));
  // Alignments other than 1, 2 and 4 are refused.
  AppendOutcome outcome;
  EXPECT_FALSE(AppendBilevelPage(none, 40, 8, 300, 300, 1, rows.data(), 3, false, &outcome));
  EXPECT_FALSE(outcome.error.empty());
  // A text file at the path becomes a one-page TIFF.
  const std::string text = dir + "/notes.tif";
  zt::testing::WriteFile(text, "these are not pages");
  ASSERT_TRUE(AppendBilevelPage(text, 40, 8, 300, 300, 0, rows.data(), 4, false));
  const auto pages = ReadTiffPages(text);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].photometric, PHOTOMETRIC_MINISWHITE);
  // An empty page after real ones adds nothing and harms nothing.
  EXPECT_TRUE(AppendBilevelPage(text, 40, 0, 300, 300, 0, rows.data(), 4, false));
  EXPECT_EQ(TiffPageCount(text), 1);
}

// Runs body as a user who cannot write path (a child without root when the
// tests run as root, where file modes bind no one).
void AsUserWhoCannotWrite(const std::string& path, const std::function<void()>& body) {
  ::chmod(path.c_str(), 0444);
  if (::geteuid() != 0) {
    body();
  } else {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      body();
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ::chmod(path.c_str(), 0644);
}

TEST(PageTiffAppender, AFileThatCannotBeAppendedToKeepsItsPages) {
  const std::string dir = zt::testing::MakeTempDir("locked");
  ::chmod(dir.c_str(), 0777);  // the folder stays writable for the side file
  const std::string path = dir + "/job.tif";
  const auto rows = DiagonalRows(8);
  ASSERT_TRUE(AppendBilevelPage(path, 40, 8, 300, 300, 1, rows.data(), 4, false));
  ASSERT_TRUE(AppendBilevelPage(path, 40, 8, 300, 300, 1, rows.data(), 4, false));
  AsUserWhoCannotWrite(path, [&] {
    AppendOutcome outcome;
    EXPECT_FALSE(AppendBilevelPage(path, 40, 8, 300, 300, 1, rows.data(), 4, false, &outcome));
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(outcome.writtenTo, dir + "/job-2.tif");
    EXPECT_EQ(TiffPageCount(outcome.writtenTo), 1);
    EXPECT_EQ(TiffPageCount(path), 2);  // never deleted with its pages
  });
  EXPECT_EQ(TiffPageCount(path), 2);
}

}  // namespace
}  // namespace transmuto

namespace transmuto {
namespace {

TEST(PageTiffAppender, DamagedFilesAtThePathNeverCrashAndNeverLosePagesQuietly) {
  const std::string dir = zt::testing::MakeTempDir("damaged");
  const auto rows = DiagonalRows(8);
  // A good two-page file to damage in different ways.
  const std::string good = dir + "/good.tif";
  ASSERT_TRUE(AppendBilevelPage(good, 40, 8, 300, 300, 1, rows.data(), 4, false));
  ASSERT_TRUE(AppendBilevelPage(good, 40, 8, 300, 300, 1, rows.data(), 4, false));
  const std::string bytes = zt::testing::ReadFile(good);
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"empty file", ""},
      {"header only", std::string("II*\0", 4)},
      {"first directory beyond the end", std::string("II*\0\xff\xff\xff\x7f", 8)},
      {"cut in the middle", bytes.substr(0, bytes.size() / 2)},
      {"cut before its last directory", bytes.substr(0, bytes.size() - 20)},
      {"random bytes", std::string(300, '\x5a')},
      {"big-endian header of nothing", std::string("MM\0*\0\0\0\x08", 8)},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = dir + "/case" + std::to_string(n++) + ".tif";
    zt::testing::WriteFile(path, c.content);
    const int before = TiffPageCount(path);
    AppendOutcome outcome;
    const bool ok = AppendBilevelPage(path, 40, 8, 300, 300, 1, rows.data(), 4, false, &outcome);
    if (ok) {
      // The page is in the file, readable with what was there before.
      EXPECT_EQ(outcome.writtenTo, path) << c.what;
      EXPECT_GE(TiffPageCount(path), std::max(before, 1)) << c.what;
    } else {
      EXPECT_FALSE(outcome.error.empty()) << c.what;
      EXPECT_TRUE(std::filesystem::exists(path)) << c.what;  // kept
    }
  }
}

}  // namespace
}  // namespace transmuto
