// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/findobject.h"

#include <gtest/gtest.h>

#include <map>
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
  std::vector<std::string> told;
  FindObjectServices services;
  services.tell = [&](const std::string& text, bool, zt::forms::Form&) {
    told.push_back(text);
    return true;
  };
  frmFindObject::FindObjectKind() = 0;
  std::vector<int32_t> found;
  {
    zt::forms::DialogScript script;
    frmFindObject form(doc, services);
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
  EXPECT_EQ(frmFindObject::FindObjectKind(), 3);
  {
    zt::forms::DialogScript script;
    frmFindObject again(doc, services);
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

}  // namespace
}  // namespace Highlight
