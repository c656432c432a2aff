// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/readcommands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/commanddispatch.h"
#include "app/frame/tests/framenulls.h"
#include "app/frame/tests/readfixture.h"
#include "app/modes/commandstate.h"
#include "app/modes/featurelocks.h"
#include "app/notes/tests/nullnotes.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "platform/forms/lists.h"
#include "platform/forms/timer.h"
#include "platform/testing/treepaths.h"

namespace mainframe {
namespace {

// The command bar of the shipped catalogue, its pop-ups recorded instead of shown.
struct RecordedBar : zt::commandbar::TavrixView {
  // The bar is read from the catalogue in the source tree, so the ids used in the tests must exist
  // there. Attaching this object as the view sends pop-ups to the recorder below.
  RecordedBar() : bar(zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))) {
    bar.SetView(this);
  }
  // Detaches the view before the members are destroyed, so the bar never holds a pointer to a
  // recorder that is gone.
  ~RecordedBar() override { bar.SetView(nullptr); }
  void PopUp(zt::commandbar::Tool& root) override { popups.push_back(root.ID()); }
  int32_t State(const char* id) const { return bar.Tools(id)->State(); }
  bool Enabled(const char* id) const { return bar.Tools(id)->Enabled(); }
  zt::commandbar::Tavrix bar;
  std::vector<std::string> popups;
};

class ReadCommandsTest : public testing::ReadFixture {
 protected:
  void SetUp() override {
    ReadFixture::SetUp();
    // The locks are global state. They are reset here and again in the tear-down so that no test
    // inherits another's.
    app::FeatureLocks = {};
    // The frame's load made its own bar; the tests read this one.
    fakes.commandBar.bar = &bar.bar;
    ran.clear();
  }
  void TearDown() override {
    app::FeatureLocks = {};
    ReadFixture::TearDown();
    // Cleared only after the base tear-down has run, and before the bar itself goes with the
    // fixture.
    fakes.commandBar.bar = nullptr;
  }
  void Run(const std::string& id) { frame->Dispatcher().HandleMenuItem(id, "", 0, false); }
  RecordedBar bar;
};

TEST_F(ReadCommandsTest, TheNotePopupShowsTheNotesKindAndWidthOnce) {
  struct PopupNotes : Notes::testing::NullFrameNotes {
    int32_t GetNoteIndexNumber(int16_t) override { return 2; }
    // Only note 2, the index given above, gets the case's width. Any other index gets 99, which
    // would check the fixed width and so fail the first two cases.
    int32_t GetNoteWidth(int16_t, int32_t note) override { return note == 2 ? width : 99; }
    bool IsStickyNoteAnnotation(int16_t, int32_t) override { return sticky; }
    bool IsTextNoteAnnotation(int16_t, int32_t) override { return !sticky; }
    void ClearPropsAnn(int16_t) override { ++cleared; }
    int32_t width = 0;
    bool sticky = false;
    int cleared = 0;
  } notes;
  fakes.neighbours.notes = &notes;
  Open(false);
  // The width's sign picks the checked entry: -5 checks automatic, 200 checks fixed, and 0 checks
  // neither. Resizing is enabled only for the fixed width of 200.
  struct Case {
    int32_t width;
    bool sticky;
    int32_t fixedChecked, autoChecked;
    bool resizable;
  } cases[] = {{-5, true, 0, 1, false}, {0, false, 0, 0, false}, {200, false, 1, 0, true}};
  // The menu opens from a timer's tick, not from the request itself. The test fires the tick by
  // hand, so it does not wait out the interval.
  zt::forms::Timer& timer = read->notePopup.tmrAnnPopup();
  EXPECT_EQ(timer.Interval(), 50);
  for (const Case& c : cases) {
    notes.width = c.width;
    notes.sticky = c.sticky;
    bar.popups.clear();
    notes.cleared = 0;
    // Two requests before the tick open the menu once.
    read->notePopup.RequestNotePopup();
    read->notePopup.RequestNotePopup();
    EXPECT_TRUE(timer.Enabled());
    timer.Tick();
    // The timer switches itself off on its tick, so a request opens the menu once and not
    // repeatedly.
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(bar.popups, (std::vector<std::string>{"mnuAnnPopupMenu"}));
    EXPECT_EQ(bar.State("mnuAnnPopupSticky"), c.sticky ? 1 : 0);
    EXPECT_EQ(bar.State("mnuAnnPopupText"), c.sticky ? 0 : 1);
    EXPECT_EQ(bar.State("mnuAnnPopupFixedWidth"), c.fixedChecked) << c.width;
    EXPECT_EQ(bar.State("mnuAnnPopupAutoWidth"), c.autoChecked) << c.width;
    EXPECT_EQ(bar.Enabled("mnuAnnPopupSize"), c.resizable) << c.width;
    // The count is reset for each case, so this shows one clearing per opened menu, even after two
    // requests.
    EXPECT_EQ(notes.cleared, 1);
  }
  // With no document the request opens nothing.
  facts.doc = docs.activeDoc = 0;
  bar.popups.clear();
  read->notePopup.RequestNotePopup();
  timer.Tick();
  EXPECT_TRUE(bar.popups.empty());
  // The fake is local to this test, while the fixture's tear-down runs later, so the pointer is
  // dropped before the fake goes out of scope.
  fakes.neighbours.notes = nullptr;
}

}  // namespace
}  // namespace mainframe
