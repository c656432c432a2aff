// Zandrel Tessaly - GPL-3.0-or-later
// The questions before a rotation or a rescan: which are asked, in which
// order, and that a No ends them.
#include "app/scanocr/pagewarnings.h"

#include <gtest/gtest.h>

#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagemarkitem.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"

namespace OCR {
namespace {

// Stands in for the user: it records each question with its hint and answers Yes except at one
// chosen index. The tests hand its callback to PreserveInfoRescan and PreserveInfoRotate, which
// return true when a No ends the questions and false when the work may go on. The last test builds
// a stored page and checks which flags StoredPageMarks draws from it. The callback holds a pointer
// to its Asker, so the Asker must stay in place while the callback is in use.
struct Asker {
  std::vector<std::string> asked;
  std::size_t noAt = 99;  // the question answered No
  AskYesNo Fn() {
    return [this](const std::string& text, const std::string& hint) {
      asked.push_back(text + " | " + hint);
      // The question is already in the list, so its zero-based index is size minus one; the
      // default 99 is never reached here.
      return asked.size() - 1 != noAt;
    };
  }
};

const std::string kRescan = " | Press Enter to rescan the page";
const std::string kRotate = " | Press Enter to rotate the page";

TEST(PageWarnings, RescanNamesEachLossInOrderAndStopsAtANo) {
  PageMarks m;
  // Four flags give three questions, since notes and voice notes share one.
  m.notes = m.voiceNotes = m.highlights = m.bookmarks = true;
  m.modifiedOCR = true;  // a rescan does not ask about it
  Asker all;
  EXPECT_FALSE(PreserveInfoRescan(m, all.Fn()));
  EXPECT_EQ(all.asked,
            (std::vector<std::string>{
                "Rescanning will discard your notes and voice notes on this page.  Continue?" + kRescan,
                "Rescanning will discard your highlighting on this page.  Continue?" + kRescan,
                "Rescanning will discard your bookmarks on this page.  Continue?" + kRescan}));
  Asker first;
  first.noAt = 0;
  // With noAt 0 the first question is refused, so the other two are never asked.
  EXPECT_TRUE(PreserveInfoRescan(m, first.Fn()));
  EXPECT_EQ(first.asked.size(), 1u);
  Asker none;
  EXPECT_FALSE(PreserveInfoRescan(PageMarks{}, none.Fn()));
  EXPECT_TRUE(none.asked.empty());
}

TEST(PageWarnings, RotateAsksAboutTextAndZonesFirstAndNamesTheKindOfNotes) {
  struct Case {
    PageMarks marks;
    std::vector<std::string> asked;
  };
  // Hidden notes are asked about as Zone Editor changes, not as notes, so the second question
  // names voice notes alone.
  PageMarks hidden;
  hidden.hiddenNotes = true;
  hidden.voiceNotes = true;
  PageMarks text;
  text.modifiedOCR = true;
  text.notes = true;
  text.languageMarks = true;
  const Case cases[] = {
      {hidden,
       {"Rotating will discard your changes made in the Zone Editor for this page.  Continue?" + kRotate,
        "Rotating will discard your voice notes on this page.  Continue?" + kRotate}},
      {text,
       {"Rotating will discard your changes to the OCR information for this page.  Continue?" + kRotate,
        "Rotating will discard your notes on this page.  Continue?" + kRotate,
        "Rotating will discard your language changes on this page.  Continue?" + kRotate}},
  };
  for (const Case& c : cases) {
    Asker a;
    bool dropped = false;
    EXPECT_FALSE(PreserveInfoRotate(c.marks, a.Fn(), &dropped));
    EXPECT_EQ(a.asked, c.asked);
    // The flag reports that the hidden notes are to go, so it is set for the first case and stays
    // false for the second.
    EXPECT_EQ(dropped, c.marks.hiddenNotes);
  }
  Asker no;
  no.noAt = 0;
  bool dropped = false;
  EXPECT_TRUE(PreserveInfoRotate(hidden, no.Fn(), &dropped));
  // These marks do have hidden notes, but the No leaves the flag as it was.
  EXPECT_FALSE(dropped);
}

// Each kind of mark of a stored page, and a bookmark on it, as the
// questions name them.
TEST(PageWarnings, AStoredPageCarriesWhatItsMarksAndBookmarksAre) {
  zt::docstore::Pagivane store;
  const auto document = store.CreateDocument();
  const auto page = document->RootSection()->Pages()->Add();
  const auto other = document->RootSection()->Pages()->Add();
  EXPECT_FALSE(StoredPageMarks(*page, document.get()).notes);
  auto add = [&](int16_t type, int32_t length, int32_t heightWidth, const std::string& tag) {
    auto item = page->Highlights()->Add();
    item->SetTagType(type);
    item->SetLength(length);
    item->SetHeightWidth(heightWidth);
    item->SetTag(tag);
  };
  // A height/width of -1 with this tag counts as a hidden note and must not raise the ordinary
  // notes flag as well.
  add(0, 0, -1, "Invis=1");
  PageMarks m = StoredPageMarks(*page, document.get());
  EXPECT_TRUE(m.hiddenNotes);
  EXPECT_FALSE(m.notes || m.highlights || m.voiceNotes || m.languageMarks || m.bookmarks);
  // These four items differ in type, length or height/width, and between them raise the four flags
  // checked together below.
  add(0, 0, 100, "");
  add(1, 0, 0, "");
  add(2, 3, 0, "");
  add(0, 4, 0, "");
  auto bookmark = document->Bookmarks()->Add();
  bookmark->SetPage(other);
  m = StoredPageMarks(*page, document.get());
  EXPECT_TRUE(m.notes && m.voiceNotes && m.languageMarks && m.highlights);
  EXPECT_FALSE(m.bookmarks);  // it marks the other page
  bookmark->SetPage(page);
  EXPECT_TRUE(StoredPageMarks(*page, document.get()).bookmarks);
  // Bookmarks belong to the document, so without one the page's bookmark cannot be found.
  EXPECT_FALSE(StoredPageMarks(*page, nullptr).bookmarks);
}

}  // namespace
}  // namespace OCR
