// Zandrel Tessaly - GPL-3.0-or-later
// Finding in the document windows on the offscreen display: a text's box
// finds the phrase and goes back to its top, a picture is searched as its
// page reads, and a tag with no window finds nothing.

#include "app/ocrglue/windowsearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/openwindows.h"
#include "app/ocrglue/correctionlist.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/spelling/spellcheck.h"
#include "app/spelling/tests/nullports.h"
#include "app/textedit/imagesearch.h"
#include "app/textedit/searchface.h"
#include "outside/richtext/atx45.h"

namespace ocrglue {
namespace {

struct TagWindows : docwindow::WindowLookup {
  explicit TagWindows(app::Documents& docs) : table(docs) {}
  app::Documents& table;
  frmChildDoc* WindowOfTag(int16_t doc) override {
    return doc > 0 ? docwindow::Window(table, doc) : nullptr;
  }
};

class WindowSearchTest : public dwtest::OpenWindowsTest {
 protected:
  WindowSearch& Search() {
    if (!search) {
      reading = std::make_unique<Reading::ProgramReading>(**docs, noReading, noReading, noReading,
                                                          noReading, noReading.voices,
                                                          noReading.modes, noReading,
                                                          nullptr, nullptr);
      search = std::make_unique<WindowSearch>(**docs, *windows, lookup, noPageView.site, *reading,
                                              noReading, corrections, spelling, findObject);
    }
    return *search;
  }
  void TearDown() override {
    search.reset();
    reading.reset();
    OpenWindowsTest::TearDown();
  }

  TagWindows lookup{**docs};
  // The Find Object window, counting its closes.
  struct FindObject final : TextBoxModule::FindObjectCloser {
    void CloseFindObject() override { ++closed; }
    bool FindObjectOpen() const override { return open; }
    int closed = 0;
    bool open = false;
  } findObject;
  pageview::testing::NoPageView noPageView;
  Reading::testing::NullReadingParts noReading;
  // Made with the search, over the table the windows open in.
  std::unique_ptr<Reading::ProgramReading> reading;
  CorrectionList corrections;
  Spelling::testing::NullSpellingPorts noSpelling;
  PrefFileModule::PrefFiles prefs;
  Spelling::SpellCheck spelling{noSpelling.Fill({}), prefs};
  std::unique_ptr<WindowSearch> search;
};

TEST_F(WindowSearchTest, ATextFindsInItsBoxAndGoesBackToItsTop) {
  const int16_t doc = OpenText("Once upon a time there was a cat");
  WindowSearch& s = Search();
  ASSERT_NE(s.SearchBox(doc), nullptr);
  EXPECT_EQ(s.SearchPage(doc), nullptr) << "a text has no page to walk";
  ATX45Lib::TextDocument& box = *s.SearchBox(doc);
  EXPECT_TRUE(s.FindInPage(doc, "cat"));
  EXPECT_EQ(box.SelText(), "cat");
  EXPECT_FALSE(s.FindInPage(doc, "dog"));
  s.MoveToPageTop(doc);
  EXPECT_EQ(box.SelStart(), 0);
  EXPECT_EQ(box.SelLength(), 0);
  EXPECT_EQ(s.PageCount(doc), 1);
}

TEST_F(WindowSearchTest, EachWindowIsSearchedAsWhatItShows) {
  const int16_t picture = OpenPicture(3);
  const int16_t essay = OpenText("words");
  struct Case {
    const char* what;
    int16_t doc;
    bool box, page;
    int32_t pages;
  };
  const std::vector<Case> cases = {
      {"a picture: its page, its pages", picture, false, true, 3},
      {"a text: its box", essay, true, false, 1},
      {"no window: nothing, one page", 40, false, false, 1},
  };
  WindowSearch& s = Search();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(s.SearchBox(c.doc) != nullptr, c.box);
    EXPECT_EQ(s.SearchPage(c.doc) != nullptr, c.page);
    EXPECT_EQ(s.PageCount(c.doc), c.pages);
    EXPECT_EQ(s.IsEditable(c.doc),
              docwindow::Window(**docs, c.doc) && docwindow::Window(**docs, c.doc)->IsEditable());
  }
  int32_t x = 0, y = 0;
  EXPECT_FALSE(s.MatchScreenPoint(40, x, y));
  EXPECT_FALSE(s.MatchScreenPoint(picture, x, y)) << "no word selected on the page";
  EXPECT_FALSE(s.FindInPage(40, "words"));
  s.RememberFindBarSearch("words");
  EXPECT_EQ(s.TakeRememberedSearch(), "words");
  // Taken once: the bar's own later phrase is not overwritten by it again.
  EXPECT_EQ(s.TakeRememberedSearch(), "");
}

// The find and replace dialog is the search's own: Find Object closes as
// it opens, it stays one dialog, and it goes when closed; without an
// active document it does not stay.
TEST_F(WindowSearchTest, TheDialogClosesFindObjectAsItOpensAndGoesWhenClosed) {
  WindowSearch& s = Search();
  EXPECT_FALSE(s.DialogOpen());
  s.CloseReplaceDialog();  // none yet: nothing happens
  s.ShowReplaceDialog(false, "cat");
  EXPECT_EQ(findObject.closed, 1);
  EXPECT_FALSE(s.DialogOpen()) << "no active document";
  OpenText("Once upon a time there was a cat");
  s.ShowReplaceDialog(true, "cat");
  EXPECT_EQ(findObject.closed, 2);
  ASSERT_TRUE(s.DialogOpen());
  EXPECT_FALSE(s.SearchRunning());
  s.InterruptSearch();  // nothing runs: the dialog stays
  EXPECT_TRUE(s.DialogOpen());
  s.CloseReplaceDialog();
  EXPECT_FALSE(s.DialogOpen());
}

// The page view's Esc leaves a find dialog alone: the find and replace
// dialog or the Find Object window, either one open.
TEST_F(WindowSearchTest, EitherFindDialogOpenCountsAsAFindDialogOpen) {
  WindowSearch& s = Search();
  OpenText("Once upon a time there was a cat");
  struct Case {
    bool replaceOpen, findObjectOpen, expected;
  };
  for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                       Case{true, true, true}}) {
    if (c.replaceOpen) s.ShowReplaceDialog(false, "cat");
    findObject.open = c.findObjectOpen;
    EXPECT_EQ(s.FindDialogsOpen(), c.expected) << c.replaceOpen << c.findObjectOpen;
    s.CloseReplaceDialog();
  }
}

}  // namespace
}  // namespace ocrglue
