// Zandrel Tessaly - GPL-3.0-or-later
// The document windows as scanning uses them, on the offscreen display:
// a new picture document is shown, a picture among the windows is seen,
// a tag with no window is left alone, a cancelled scan's page is shown
// again, and a scanned page's file is unique and goes when killed.

#include "app/docwindow/scanwindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/documents/model/docwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"
#include "app/docwindow/windowlookup.h"
#include "platform/testing/testroots.h"

namespace docwindow {
namespace {

struct ScanTagWindows : WindowLookup {
  explicit ScanTagWindows(app::Documents& docs) : table(docs) {}
  app::Documents& table;
  frmChildDoc* WindowOfTag(int16_t doc) override { return ::docwindow::Window(table, doc); }
};

class ScanWindowsTest : public dwtest::OpenWindowsTest {
 protected:
  ScanTagWindows lookup{**docs};
};

TEST_F(ScanWindowsTest, APictureAmongTheWindowsIsSeen) {
  ScanWindows scan(*windows, lookup);
  struct Case {
    const char* what;
    bool picture;
    bool seen;
  };
  const std::vector<Case> cases = {
      {"a text alone: no picture", false, false},
      {"a picture opened beside it", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.picture) {
      OpenPicture(1);
    } else {
      OpenText("words");
    }
    EXPECT_EQ(scan.AnyShowsPicture(), c.seen);
  }
}

TEST_F(ScanWindowsTest, ANewPictureDocumentIsShownAndATagWithNoWindowIsLeftAlone) {
  ScanWindows scan(*windows, lookup);
  const int16_t tag = scan.NewImageDocument();
  ASSERT_GT(tag, 0);
  frmChildDoc* w = ::docwindow::Window(**docs, tag);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
  scan.CloseDocument(40);
  scan.ReRecognizeCurrentPage(40);
  const OCR::PageMarks none = scan.ShownPageMarks(40);
  EXPECT_FALSE(none.notes || none.highlights || none.bookmarks);
  EXPECT_NE((*docs)->Doc(tag), nullptr) << "the new document stays open";
}

TEST_F(ScanWindowsTest, ACancelledScanShowsThePageAgainWithItsReadingUnits) {
  ScanWindows scan(*windows, lookup);
  const int16_t tag = OpenPicture(1);
  fakes.log.clear();
  scan.RedisplayCurrentPage(tag);
  frmChildDoc* w = ::docwindow::Window(**docs, tag);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsDisplayingPicture());
  EXPECT_NE(std::find(fakes.log.begin(), fakes.log.end(), "ReadingSetup()"), fakes.log.end());
}

TEST_F(ScanWindowsTest, AScannedPagesFileIsUniqueAndGoesWhenKilled) {
  ScanWindows scan(*windows, lookup);
  const std::string first = scan.UniqueTempName("ZNDNewScanA", "tif");
  zt::testing::WriteFile(first, "II*");
  const std::string second = scan.UniqueTempName("ZNDNewScanA", "tif");
  EXPECT_NE(first, second);
  EXPECT_EQ(std::filesystem::path(second).extension(), ".tif");
  scan.SafeKill(first);
  EXPECT_FALSE(std::filesystem::exists(first));
  scan.SafeKill(second);  // never made: nothing to do, and no error
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace docwindow
