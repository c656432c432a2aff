// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/findobject.h"

#include <functional>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/highlights/frmfindobject.h"
#include "app/highlights/highlightports.h"
#include "app/highlights/tests/nullports.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"

namespace Highlight {
namespace {

// An image document: per page the words where highlights and bookmarks
// begin.
struct Doc : NullFindTarget {
  int32_t pages = 3;
  int32_t page = 1;
  int32_t word = 1;
  std::map<int32_t, std::vector<int32_t>> highlights, bookmarks;
  std::vector<int32_t> turned;
  std::vector<std::string> log;
  // Where the selection shows on the screen (twips); none when unset.
  std::function<std::optional<std::pair<int32_t, int32_t>>()> onScreen;
  bool SelectionOnScreen(int32_t& x, int32_t& y) override {
    const auto at = onScreen ? onScreen() : std::nullopt;
    if (!at) return false;
    x = at->first;
    y = at->second;
    return true;
  }

  bool HasDocument() override { return true; }
  bool HasCurrentPage() override { return page > 0; }
  bool IsImage() override { return true; }
  int32_t PageCount() override { return pages; }
  int32_t CurrentPage() override { return page; }
  void GoToPage(int32_t p) override {
    page = p;
    turned.push_back(p);
  }
  int32_t SelectStartWord() override { return word; }
  void SetSelectStartWord(int32_t w) override { word = w; }
  void SelectImageWords(int32_t w) override { word = w; }
  int32_t NextIn(const std::vector<int32_t>& at, int32_t w, bool orEqual) {
    for (int32_t a : at)
      if (a > w || (orEqual && a == w)) return a;
    return -1;
  }
  int32_t NextNotePosInImage(int32_t, int16_t&) override { return -1; }
  int32_t NextSoundPosInImage(int32_t, int16_t&) override { return -1; }
  int32_t NextHighlightPosInImage(int32_t w, int32_t& length) override {
    length = 1;
    return NextIn(highlights[page], w, false);
  }
  int32_t NextBookmarkPosInImage(int32_t w) override {
    const int32_t r = NextIn(bookmarks[page], w, false);
    return r < 0 ? kNotFoundPosition : r;
  }
  int32_t NextPageWithNotes(int32_t) override { return -1; }
  int32_t NextPageWithSounds(int32_t) override { return -1; }
  int32_t NextPageWithHighlights(int32_t first) override {
    for (int32_t p = first; p <= pages; ++p)
      if (!highlights[p].empty()) return p;
    return -1;
  }
  int32_t TextSelStart() override { return 0; }
  void SelectText(int32_t, int32_t) override {}
  int32_t NextFootnotePosInText(int32_t, int32_t&) override { return kNotFoundPosition; }
  int32_t NextSoundPosInText(int32_t, int32_t&) override { return kNotFoundPosition; }
  int32_t NextBookmarkPosInText(int32_t, int32_t&) override { return kNotFoundPosition; }
  int32_t NextHighlightPosInText(int32_t, int32_t&) override { return -1; }
  void Log(const std::string& text) override { log.push_back(text); }
};

using Outcome = FindObjectSearch::Outcome;

TEST(FindObjectTest, HighlightsOnThisPageThenLaterPagesThenBackToTheStart) {
  Doc doc;
  doc.highlights = {{1, {5}}, {3, {2, 9}}};
  FindObjectSearch search(doc);
  EXPECT_EQ(search.Find(ObjectKind::kHighlight, {}), Outcome::kFound);
  EXPECT_EQ(doc.word, 5);
  EXPECT_TRUE(doc.turned.empty());
  EXPECT_EQ(search.Find(ObjectKind::kHighlight, {}), Outcome::kFound);
  EXPECT_EQ(doc.page, 3);
  EXPECT_EQ(doc.word, 2);
  EXPECT_EQ(search.Find(ObjectKind::kHighlight, {}), Outcome::kFound);
  EXPECT_EQ(doc.word, 9);
  // Nothing further: no wrap to page 1, the window stays on the last page
  // where this search began.
  EXPECT_EQ(search.Find(ObjectKind::kHighlight, {}), Outcome::kNotFound);
  EXPECT_EQ(doc.page, 3);
}

TEST(FindObjectTest, NothingFurtherReturnsToTheStartPage) {
  Doc doc;
  doc.bookmarks = {{1, {3}}};
  doc.word = 4;
  FindObjectSearch search(doc);
  EXPECT_EQ(search.Find(ObjectKind::kBookmark, {}), Outcome::kNotFound);
  EXPECT_EQ(doc.page, 1);
  EXPECT_EQ(doc.word, 4);
  // Each following page walked once.
  EXPECT_EQ(doc.turned, (std::vector<int32_t>{2, 3, 1}));
}

TEST(FindObjectTest, LastPageWithNothingTurnsNoPage) {
  Doc doc;
  doc.page = 3;
  FindObjectSearch search(doc);
  EXPECT_EQ(search.Find(ObjectKind::kHighlight, {}), Outcome::kNotFound);
  EXPECT_TRUE(doc.turned.empty());
}

// A note or voice note found becomes the only selected one: the footnote
// or voice note selected before is let go of before the caret moves and
// the found one is selected.
TEST(FindObjectTest, AFoundNoteOrVoiceNoteIsTheOnlyOneSelected) {
  struct Selecting : Doc {
    std::vector<std::string> steps;
    int32_t NextNotePosInImage(int32_t w, int16_t& index) override {
      index = 2;
      return w < 6 ? 6 : -1;
    }
    int32_t NextSoundPosInImage(int32_t w, int16_t& index) override {
      index = 1;
      return w <= 4 ? 4 : -1;
    }
    void RestorePendingSelection() override { steps.push_back("let go"); }
    void SelectImageWords(int32_t w) override {
      Doc::SelectImageWords(w);
      steps.push_back("caret " + std::to_string(w));
    }
    void FoundNote(int16_t i) override { steps.push_back("note " + std::to_string(i)); }
    void FoundSound(int16_t i) override { steps.push_back("voice note " + std::to_string(i)); }
  };
  const struct {
    ObjectKind kind;
    std::vector<std::string> steps;
  } cases[] = {
      {ObjectKind::kNote, {"let go", "caret 6", "note 2"}},
      {ObjectKind::kVoiceNote, {"let go", "caret 4", "voice note 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Selecting doc;
    FindObjectSearch search(doc);
    EXPECT_EQ(search.Find(c.kind, {}), Outcome::kFound);
    EXPECT_EQ(doc.steps, c.steps);
  }
}

TEST(FindObjectTest, ConfirmedStopEndsLikeTheEnd) {
  Doc doc;
  doc.highlights = {{3, {1}}};
  FindObjectSearch search(doc);
  int asked = 0;
  EXPECT_EQ(search.Find(ObjectKind::kHighlight, [&] { return ++asked > 0; }), Outcome::kNotFound);
  EXPECT_EQ(doc.page, 1);
}

// The window as the user meets it: the kind chosen, Find pressed until the
// end message, Cancel; the kind chosen last comes back the next time.
TEST(FindObjectWindowTest, FindsUntilTheEndMessageAndKeepsTheKind) {
  zt::forms::Runtime::Start();
  Doc doc;
  doc.highlights = {{1, {5}}, {2, {3}}};
  struct : FindObjectPorts {
    bool Tell(const std::string& text, bool, zt::forms::Form&) override {
      told.push_back(text);
      return true;
    }
    void ShowHelpTopic(const std::string&) override {}
    std::vector<std::string> told;
  } services;
  std::vector<std::string>& told = services.told;
  int16_t lastKind = 0;
  std::vector<int32_t> found;
  {
    zt::forms::DialogScript script;
    frmFindObject form(doc, services, lastKind);
    script.OnModal([&](zt::forms::Form&) {
      zt::forms::user::Press(*form.Option1[3]);
      for (int i = 0; i < 3; ++i) {
        zt::forms::user::Press(form.FindButton);
        found.push_back(doc.page * 100 + doc.word);
      }
      zt::forms::user::Press(form.CancelButton);
    });
    form.Show(true);
  }
  EXPECT_EQ(found, (std::vector<int32_t>{105, 203, 201}));  // back on the page where it began
  EXPECT_EQ(told, (std::vector<std::string>{"No more highlights found."}));
  EXPECT_EQ(lastKind, 3);
  {
    zt::forms::DialogScript script;
    frmFindObject again(doc, services, lastKind);
    ObjectKind shown = ObjectKind::kBookmark;
    script.OnModal([&](zt::forms::Form&) {
      shown = again.Kind();
      zt::forms::user::Press(again.CancelButton);
    });
    again.Show(true);
    EXPECT_EQ(shown, ObjectKind::kHighlight);
    EXPECT_TRUE(again.Option1[3]->Value());
  }
  zt::forms::Runtime::DoEvents();
}

// The cover test: the window's box grown by 400 above, 200 below and left
// and 2000 to the right; a covered point in the upper half of the screen
// sends the window down, one in the lower half up.
TEST(FindObjectPlacesTest, TheWindowMovesOffWhatItCovers) {
  const DialogPlaces places = FindDialogPlaces(20490, 11520, 4080, 2325);
  EXPECT_EQ(places.upperTop, 1000);
  EXPECT_EQ(places.upperLeft, 20490 - (4080 + 500));
  EXPECT_EQ(places.lowerTop, 11520 - (2325 + 1000));
  struct Case {
    int32_t x, y;
    std::optional<int32_t> top;
  } cases[] = {
      {16000, 2000, places.lowerTop},  // under the window, upper half
      {15710, 600, places.lowerTop},   // the bounds count
      {15710, 599, std::nullopt},      // just above
      {15709, 2000, std::nullopt},     // just left of it
      {21990, 3525, places.lowerTop},  // the far right, the lowest line
      {21991, 2000, std::nullopt},    {16000, 3526, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TopOffSelection(15910, 1000, 4080, 2325, c.x, c.y, 11520, places), c.top)
        << c.x << "," << c.y;
  // The window at its lower place over a point of the lower half goes up.
  EXPECT_EQ(TopOffSelection(15910, places.lowerTop, 4080, 2325, 16000, 9000, 11520, places),
            places.upperTop);
}

// The window opens at its upper place above the other windows, moves off
// the object it found, and leaves the top band only while it says the
// search has ended.
TEST(FindObjectWindowTest, OpensAboveAtTheTopAndMovesOffWhatItFound) {
  zt::forms::Runtime::Start();
  Doc doc;
  doc.highlights = {{1, {5}}};
  frmFindObject* window = nullptr;
  struct : FindObjectPorts {
    bool Tell(const std::string&, bool, zt::forms::Form&) override {
      topmostWhileTold.push_back((*window)->Topmost());
      return true;
    }
    void ShowHelpTopic(const std::string&) override {}
    frmFindObject** window = nullptr;
    std::vector<bool> topmostWhileTold;
  } services;
  services.window = &window;
  std::vector<bool>& topmostWhileTold = services.topmostWhileTold;
  int16_t lastKind = 3;
  zt::forms::DialogScript script;
  frmFindObject shown(doc, services, lastKind);
  window = &shown;
  const DialogPlaces places =
      FindDialogPlaces(zt::forms::Runtime::ScreenWidthTwips(),
                       zt::forms::Runtime::ScreenHeightTwips(), shown.Width(), shown.Height());
  int32_t openedTop = 0, openedLeft = 0, foundTop = 0, endTop = 0;
  bool topmost = false;
  script.OnModal([&](zt::forms::Form&) {
    openedTop = shown.Top();
    openedLeft = shown.Left();
    topmost = shown.Topmost();
    // The highlight found shows under the window, in the upper half.
    doc.onScreen = [&] { return std::optional(std::pair{shown.Left() + 100, shown.Top() + 100}); };
    zt::forms::user::Press(shown.FindButton);
    foundTop = shown.Top();
    // Nothing more: back at the start, which the window does not cover.
    doc.onScreen = [&] { return std::optional(std::pair{shown.Left() + 100, 2000}); };
    zt::forms::user::Press(shown.FindButton);
    endTop = shown.Top();
    zt::forms::user::Press(shown.CancelButton);
  });
  shown.Show(true);
  // Places land on whole pixels.
  const int32_t pixel = zt::forms::Runtime::TwipsPerPixelY();
  EXPECT_NEAR(openedTop, places.upperTop, pixel);
  EXPECT_NEAR(openedLeft, places.upperLeft, pixel);
  EXPECT_TRUE(topmost);
  EXPECT_NEAR(foundTop, places.lowerTop, pixel);
  EXPECT_NEAR(endTop, places.lowerTop, pixel);
  EXPECT_EQ(topmostWhileTold, std::vector<bool>{false});
  EXPECT_TRUE(shown.Topmost());
  zt::forms::Runtime::DoEvents();
}

}  // namespace
}  // namespace Highlight
