// Zandrel Tessaly - GPL-3.0-or-later
// Page texts, the page controls and parsing what the user types.
#include <gtest/gtest.h>

#include "app/pageview/pagenumbers.h"
#include "app/pageview/tests/fakes.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"

namespace pageview::testing {
namespace {

using PageNumbersTest = PageViewTest;

// Checks how page numbers are shown, typed in and put on the page controls, for page images and
// texts. A page's shown number is its position plus the window's offset; a result of zero or less
// is front matter, written in parentheses by position. With offset -2, page 5 shows as 3 and page
// 1 as (1). The first tests call the conversions directly, while the later ones set up a fake
// window and read the captions back from the fake frame.
TEST_F(PageNumbersTest, StatusTextWithOffsetsAndFrontMatter) {
  struct Case {
    int32_t page, count, offset;
    const char* text;
  };
  // With 10 pages and offset -2, two are front matter and 10 - 2 = 8 are numbered, giving "(1-2)
  // and 1-8". If the offset exceeds the count, as with 2 pages and -3, only the parenthesised
  // range is left.
  const Case cases[] = {
      {3, 10, 0, "Page 3 of 10"},
      {1, 0, 0, "Page <none>"},
      {1, 1, 0, "Page 1"},
      {1, 1, -3, "Page (1)"},
      {1, 10, -2, "Page (1) of (1-2) and 1-8"},
      {5, 10, -2, "Page 3 of (1-2) and 1-8"},
      {1, 2, -3, "Page (1) of (1-2)"},
      {2, 2, -1, "Page 1 of (1) and 1"},
      {4, 3, -1, "Page 3 of (1) and 1-2"},
      {1, 10, 4, "Page 5 of 5-14"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(viewerModule::PageDisplayText(c.page, c.count, c.offset), c.text);
  }
}

TEST_F(PageNumbersTest, ParsingTypedPageNumbers) {
  struct Case {
    const char* text;
    int16_t offset;
    bool ok;
    int32_t value;
  };
  // Parentheses name a front matter page by position and yield its offset number: "(2)" with
  // offset -3 gives 2 - 3 = -1. A plain number comes back as typed, so "12" stays 12 despite
  // offset 5.
  const Case cases[] = {
      {"(2)", -3, true, -1}, {"0", 0, false, 0},     {"(0)", 0, false, 0},  {"-4", 0, false, 0},
      {" 7 ", 0, true, 7},   {"(3", 0, false, 0},    {"()", 0, false, 0},   {"abc", 0, false, 0},
      {"", 0, false, 0},     {"99999", 0, false, 0},  // beyond 16 bits
      {"12", 5, true, 12},
  };
  for (const Case& c : cases) {
    int32_t value = 0;
    EXPECT_EQ(vocalonModule::ConvertPageNum(c.text, value, c.offset), c.ok) << c.text;
    // The output value is compared only for accepted text; after a refusal the test demands
    // nothing of it.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST_F(PageNumbersTest, ControlsFollowTheActiveWindow) {
  struct Case {
    int32_t page, pages, offset;
    const char *first, *box, *last, *status;
  };
  // The captions are the first page, current page and last page, each with the offset added: page
  // 2 of 10 with offset 4 gives 5, 6 and 14.
  const Case cases[] = {
      {3, 10, 0, "1", "3", "10", "Page 3 of 10"},
      {1, 2, -3, "(1)", "(1)", "(2)", "Page (1) of (1-2)"},
      {2, 10, 4, "5", "6", "14", "Page 6 of 5-14"},
  };
  FakeWindow& w = host.Add(1);
  for (const Case& c : cases) {
    w.page = c.page;
    w.pages = c.pages;
    w.offset = c.offset;
    vocalonModule::UpdatePageSelection(site, w);
    EXPECT_TRUE(frame.pageControlsEnabled);
    EXPECT_EQ(frame.firstCaption, c.first);
    EXPECT_EQ(frame.pageBox, c.box);
    EXPECT_EQ(frame.lastCaption, c.last);
    EXPECT_EQ(frame.panels["page"], c.status);
  }
  // This is the position in the file from the last row, without the offset, although the page box
  // shows 6.
  EXPECT_EQ(vocalonModule::CurPageNumber(site), 2);

  // Pages still coming in from a queued file count.
  host.queuedPages = 40;
  // Back to no offset, so the last caption is the bare count: 40 replaces the window's own 10 and
  // is not added to it.
  w.offset = 0;
  vocalonModule::UpdatePageSelection(site, w);
  EXPECT_EQ(frame.lastCaption, "40");

  // A page beyond the count raises the count for the caller too.
  int32_t count = 3;
  vocalonModule::EnablePageSelection(site, &w, true, count, 5);
  EXPECT_EQ(count, 5);

  // Disabling puts the placeholder letters on the end buttons and empties the box, so no number of
  // the former page lingers.
  vocalonModule::EnablePageSelection(site, &w, false, count, 1);
  EXPECT_FALSE(frame.pageControlsEnabled);
  EXPECT_EQ(frame.firstCaption, "F");
  EXPECT_EQ(frame.lastCaption, "L");
  EXPECT_EQ(frame.pageBox, "");
}

// With no window the current page is 1. A text with zero pages is raised to one, and that count is
// written back to the window.
TEST_F(PageNumbersTest, TextDocumentsAndNoDocument) {
  EXPECT_EQ(vocalonModule::CurPageNumber(site), 1);
  FakeWindow& w = host.Add(1);
  w.own = false;
  w.text = true;
  w.textPages = 0;
  w.textBoxPage = 0;
  vocalonModule::UpdatePageSelection(site, w);
  EXPECT_EQ(w.textPages, 1);
  EXPECT_EQ(frame.panels["page"], "Page 1");
  // The text box page counts from zero, so 2 is reported as page 3.
  w.textBoxPage = 2;
  w.textPages = 4;
  EXPECT_EQ(vocalonModule::CurPageNumber(site), 3);
  vocalonModule::SetTBPageNumber(site, 2, -3);
  EXPECT_EQ(frame.pageBox, "(2)");
}

}  // namespace
}  // namespace pageview::testing
