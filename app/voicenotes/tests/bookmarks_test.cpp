// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/bookmarks.h"

#include <gtest/gtest.h>

#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/testing/testroots.h"

namespace {

using namespace Bookmarks;
namespace ds = zt::docstore;
using Names = std::vector<std::string>;

// Checks bookmark listing, deletion, saving and numbering on a fresh three-page document, and the
// name and icon rules without any document. The fixture's constructor builds the document from the
// store before each model test, so no bookmarks carry over. The same store later reopens the saved
// file, which shows what survives a round trip.
class BookmarkModel : public ::testing::Test {
 protected:
  BookmarkModel() {
    doc = store.CreateDocument();
    for (int i = 0; i < 3; ++i) doc->RootSection()->Pages()->Add();
  }
  std::shared_ptr<ds::Page> Page(int n) { return doc->RootSection()->Pages()->Item(n); }

  ds::Pagivane store;
  std::shared_ptr<ds::Document> doc;
};

TEST_F(BookmarkModel, BookmarksAreListedFoundDeletedAndSaved) {
  AddBookmarkToFile(*doc, Page(2), 7, "zebra");
  AddBookmarkToFile(*doc, Page(1), 30, "Apple");
  AddBookmarkToFile(*doc, Page(2), 3, "mango");
  AddBookmarkToFile(*doc, Page(2), 3, "banana");  // same key: kept in the order made
  EXPECT_EQ(AlphabeticList(*doc), (Names{"Apple", "banana", "mango", "zebra"}));
  // The page counts before the position: "Apple" at 30 on page 1 precedes "mango" at 3 on page 2.
  EXPECT_EQ(ImageReadingOrderList(*doc), (Names{"Apple", "mango", "banana", "zebra"}));

  int32_t position = 0;
  // The name is matched without regard to case, and the deleted bookmark's position comes back
  // through the pointer.
  EXPECT_TRUE(DeleteBookmark(*doc, "MANGO", &position));
  EXPECT_EQ(position, 3);
  EXPECT_FALSE(DeleteBookmark(*doc, "mango"));

  const std::string path = zt::testing::MakeTempDir("marks") + "/b.znd";
  doc->SetFileName(path);
  doc->SaveFile();
  auto back = store.OpenDocument(path);
  const std::vector<BookmarkInfo> all = DocumentBookmarks(*back);
  // An assertion rather than an expectation, because the lines below index the list and must not
  // run on a shorter one.
  ASSERT_EQ(all.size(), 3u);
  // This list keeps the order of adding, even after reloading: "zebra" was added first and leads
  // although "Apple" is on an earlier page.
  EXPECT_EQ(all[0].description, "zebra");
  EXPECT_EQ(all[0].page, 2);
  EXPECT_EQ(all[0].position, 7);
  EXPECT_EQ(all[0].pageObject, back->RootSection()->Pages()->Item(2));
  // The index counts from 1, so the third entry has 3.
  EXPECT_EQ(all[2].index, 3);
}

TEST_F(BookmarkModel, TextBookmarkIdsFollowTheLargestInUse) {
  EXPECT_EQ(MostNegativeBookmarkPosition(*doc), 0);  // the first gets -1
  for (int32_t p : {-1, -2, -5}) AddBookmarkToFile(*doc, Page(1), p, "b" + std::to_string(-p));
  // The next id goes below the lowest in use and leaves the gap at -3 and -4 unfilled.
  EXPECT_EQ(MostNegativeBookmarkPosition(*doc) - 1, -6);
  AddBookmarkToFile(*doc, Page(1), -6, "b6");
  EXPECT_TRUE(DeleteBookmark(*doc, "b6"));
  // With -6 deleted the lowest is -5 again, so -6 is given out once more.
  EXPECT_EQ(MostNegativeBookmarkPosition(*doc) - 1, -6);

  // Reading order comes from the anchors in the text; one without an
  // anchor is left out, an anchor of no bookmark adds nothing.
  EXPECT_EQ(TextReadingOrderList(*doc, {kBookmarkTag + 5, kBookmarkTag + 9, kBookmarkTag + 1}),
            (Names{"b5", "b1"}));
}

TEST(BookmarkNamesTest, ANameNeedsAVisibleCharacterAndCaseDoesNotCount) {
  EXPECT_FALSE(ValidBookmarkName(""));
  EXPECT_FALSE(ValidBookmarkName(" \t\r\n"));
  EXPECT_TRUE(ValidBookmarkName(" x "));
  EXPECT_TRUE(SameDescription("Chapter One", "chapter ONE"));
  EXPECT_FALSE(SameDescription("Chapter One", "Chapter 1"));
}

// A word at the picture's edge puts its icon's point inside; the icon is
// hit on its square, a large one around its point.
TEST(BookmarkIconTest, TheIconStaysInsideThePictureAndIsHitOnItsSquare) {
  struct Case {
    int32_t x, y, wantX, wantY;
  };
  // The first point is already inside and stays. The others show the margins, 10 across and 15
  // down: (2, 3) moves to (10, 15), and (639, 479) to (630, 465), which is 640 - 10 and 480 - 15.
  for (const Case& c : {Case{50, 60, 50, 60}, Case{2, 3, 10, 15}, Case{639, 479, 630, 465}}) {
    int32_t x = c.x, y = c.y;
    KeepAnchorPointInside(x, y, 640, 480);
    EXPECT_EQ(x, c.wantX) << c.x;
    EXPECT_EQ(y, c.wantY) << c.y;
  }
  EXPECT_TRUE(OnBookmarkIcon(100, 100, false, 20, 90, 85));
  // The right edge still counts as a hit at 110, and 111 on the next line misses.
  EXPECT_TRUE(OnBookmarkIcon(100, 100, false, 20, 110, 105));
  EXPECT_FALSE(OnBookmarkIcon(100, 100, false, 20, 111, 105));
  // The large icon is hit at (80, 75), 10 further left and up than the first point tried on the
  // small one.
  EXPECT_TRUE(OnBookmarkIcon(100, 100, true, 20, 80, 75));
  EXPECT_FALSE(OnBookmarkIcon(100, 100, true, 20, 101, 96));
}

}  // namespace
