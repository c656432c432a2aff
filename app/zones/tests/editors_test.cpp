// Zandrel Tessaly - GPL-3.0-or-later
// The zone editor and the header/footer editor driven by keys, clicks
// and the rubber band over fake ports.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/zones/hfeditor.h"
#include "app/zones/tests/nullports.h"
#include "app/zones/zoneeditor.h"
#include "outside/ocr/ocrpage.h"

namespace {

using Cmd = app::CommandId;
using zones::Box;

// Records what the editors do to the outside and answers them from public fields. A test sets
// fields such as answers, band or windowActive, drives the editor, then reads the recorded fields
// back.
class FakePorts : public zones::testing::NullEditorPorts {
 public:
  // The page gets an empty weak pointer, so no control stands behind it and its content is just
  // what the test sets.
  FakePorts() : page(std::make_shared<zt::ocr::OcrPage>(std::weak_ptr<zt::ocr::detail::ControlCore>{})) {}

  int16_t ActiveDocTag() override { return active; }
  int16_t Ask(const std::string& text, int buttons, int icon) override {
    (void)buttons, (void)icon;
    asked.push_back(text);
    // An unscripted question gets 1, the answer that goes ahead, so only tests that want another
    // course fill the queue. The text is recorded either way.
    if (answers.empty()) return 1;
    const int16_t a = answers.front();
    answers.pop_front();
    return a;
  }
  void SetStatusText(const std::string& text) override { status = text; }
  void ClearStatusText() override { status.clear(); }
  void ShowZoneProps() override { ++propsShown; }
  void AddRectangle(int16_t, const Box& box, uint32_t rgb) override { drawn.push_back({box, rgb}); }
  // Clears the labels together with the rectangles, so after a redraw both lists describe only the
  // latest drawing.
  void RemoveTempAnnotations(int16_t) override {
    drawn.clear();
    labels.clear();
  }
  void AddZoneLabel(int16_t, const Box& box, const std::string& text) override {
    labels.push_back({box, text});
  }
  void StartRubberBand(int16_t, const Box& box, int16_t state) override {
    band = box;
    bandState = state;
  }
  int16_t RubberBandState() override { return bandState; }
  void SetRubberBandState(int16_t state) override { bandState = state; }
  Box RubberBand() override { return band; }
  // A changed view loses its rubber band, whatever state that was in.
  void ImageViewChanged(int16_t) override { bandState = zones::kBandOff; }
  // Every document and page number gets this one object, so a test can look at what the editor
  // stored in it, and a page turn does not bring other zones.
  std::shared_ptr<zt::ocr::OcrPage> OcrPage(int16_t) override { return page; }
  // The unnumbered tag calls go to the current page, so moving current redirects them to another
  // page's tags.
  std::string PageTagValue(int16_t doc, const std::string& key) override {
    return PageTagValueAt(doc, current, key);
  }
  void SetPageTagValue(int16_t doc, const std::string& key, const std::string& value) override {
    SetPageTagValueAt(doc, current, key, value);
  }
  int32_t PageCount(int16_t) override { return 3; }
  int32_t CurrentPageNumber(int16_t) override { return current; }
  // Indexing the map creates a missing entry, so a tag never written reads as an empty string. The
  // document tags below behave the same way.
  std::string PageTagValueAt(int16_t, int32_t p, const std::string& key) override { return tags[{p, key}]; }
  void SetPageTagValueAt(int16_t, int32_t p, const std::string& key, const std::string& value) override {
    tags[{p, key}] = value;
  }
  std::string DocTagValue(int16_t, const std::string& key) override { return docTags[key]; }
  void SetDocTagValue(int16_t, const std::string& key, const std::string& value) override { docTags[key] = value; }
  std::vector<ZoneEditor::OverrideNote> InvisibleNotes(int16_t) override { return notes; }
  void ReplaceInvisibleNotes(int16_t, const std::vector<ZoneEditor::OverrideNote>& n) override {
    notes = n;
    ++notesWritten;
  }
  bool QueueWithZones(int16_t) override {
    // Counted before the result is known: a refused attempt counts too.
    ++queued;
    return queueWorks;
  }
  bool WindowActive(int16_t) override { return windowActive; }
  bool ZoneEditorWarningDisabled() override { return warningDisabled; }
  zones::ViewArea ShownArea(int16_t) override { return view; }
  void ScrollViewTo(int16_t, int32_t y) override { scrolledTo.push_back(y); }
  // Enabling and showing are kept apart, because the editor is expected to enable its commands
  // without showing them.
  void EnableCommand(app::CommandId id, bool enabled) override { commandEnabled[id] = enabled; }
  void ShowCommand(app::CommandId id, bool shown) override { commandShown[id] = shown; }
  void GoToPage(int16_t, int32_t p) override {
    wentTo.push_back(p);
    // The page asked for becomes current at once, so the tags read next are those of the new page.
    current = p;
  }
  std::vector<int32_t> wentTo;
  void HideMagnifier() override { calls.push_back("HideMagnifier"); }
  void WarnScanLanguageMismatch() override { calls.push_back("WarnScanLanguageMismatch"); }
  // The name goes into calls before the answer is given, which lets a test check both the order of
  // the steps and where a refusal stopped them.
  bool ConfirmLoseLangTags(int16_t) override {
    calls.push_back("ConfirmLoseLangTags");
    return loseLangTags;
  }
  bool RefuseIfPageMarked(int16_t) override {
    calls.push_back("RefuseIfPageMarked");
    return marked;
  }

  int16_t active = 1;
  std::vector<std::string> calls;
  bool loseLangTags = true, marked = false;
  bool windowActive = true, warningDisabled = false;
  // Zoom 1, top 0 and a height of 100000, far taller than the fake page, so marks count as in view
  // unless a test narrows it.
  zones::ViewArea view{1.0, 0, 100000};
  std::vector<int32_t> scrolledTo;
  int32_t current = 1;
  std::shared_ptr<zt::ocr::OcrPage> page;
  std::deque<int16_t> answers;
  std::vector<std::string> asked;
  std::string status;
  int propsShown = 0;
  std::vector<std::pair<Box, uint32_t>> drawn;
  std::vector<std::pair<Box, std::string>> labels;
  Box band;
  int16_t bandState = zones::kBandOff;
  std::map<std::pair<int32_t, std::string>, std::string> tags;
  std::map<std::string, std::string> docTags;
  std::vector<ZoneEditor::OverrideNote> notes;
  int notesWritten = 0;
  int queued = 0;
  bool queueWorks = true;
  std::map<app::CommandId, bool> commandShown, commandEnabled;
};

// Each command is enabled while the editor is on, and disabled and hidden
// once it is off; the editor itself shows none (the pop-up menu does).
void ExpectCommandsFollowTheMode(FakePorts& p, std::initializer_list<app::CommandId> ids,
                                 const std::function<void()>& on,
                                 const std::function<void()>& off) {
  // Starts each round without the entries that an earlier round's leaving has recorded.
  p.commandShown.clear();
  on();
  // A command that was never enabled reads as false here and fails.
  for (app::CommandId id : ids) EXPECT_TRUE(p.commandEnabled[id]) << app::CommandName(id);
  EXPECT_TRUE(p.commandShown.empty());
  off();
  for (app::CommandId id : ids) {
    EXPECT_FALSE(p.commandEnabled[id]) << app::CommandName(id);
    // Looked up with find, because indexing would create a false entry and pass a command that was
    // never hidden at all.
    auto it = p.commandShown.find(id);
    EXPECT_TRUE(it != p.commandShown.end() && !it->second) << app::CommandName(id);
  }
}

// A recognised page of n text zones in a column.
void Recognised(FakePorts& p, int n) {
  // Zones are 300 high with 100 between them: the first runs from 100 to 400, the second from 500
  // to 800. Each gets a matching region numbered from 1. Five zones end at 2000, well inside the
  // page height of 3300.
  zt::ocr::PageContent c;
  c.width = 2550;
  c.height = 3300;
  for (int i = 0; i < n; ++i) {
    const zt::ocr::OcrRect r{100, 100 + i * 400, 2000, 400 + i * 400};
    c.zones.push_back({zt::ocr::zonekind::kText, r});
    c.regions.push_back({r, i + 1, {}});
  }
  p.page->SetContent(c);
}

// Windows virtual-key codes; 187 is the key that carries both equals and plus, so a plus is sent
// with kShift. The modifiers are bits.
constexpr int16_t kTab = 9, kDelete = 46, kPlus = 187, kShift = 1, kCtrl = 2;

class ZoneEditorTest : public ::testing::Test {
 protected:
  // The content has to be on the page first, since entering the mode loads the table from it.
  void On(int zones) {
    Recognised(ports, zones);
    ASSERT_TRUE(editor.ZoneEditorOn());
  }
  int16_t Selected() const { return editor.Table().SelectedZone; }
  void Key(int16_t key, int16_t m = 0) { editor.ZoneKeyCapHandler(key, m); }

  // The editor works on these ports, so they must be built before it and outlive it.
  FakePorts ports;
  ZoneEditor::Editor editor{ports};
};

// This operator lives in the unnamed namespace, where the lookup from inside EXPECT_EQ does not
// find it for a zones::Box. The tests therefore compare boxes within EXPECT_TRUE.
bool operator==(const Box& a, const Box& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Entering the mode puts the magnifier away and warns of differing
// languages; a page whose language marks the user keeps, or whose
// highlights or notes the editor would lose, is not entered.
TEST_F(ZoneEditorTest, TheModeIsRefusedWhereThePageWouldLoseItsMarks) {
  Recognised(ports, 2);
  ports.loseLangTags = false;
  EXPECT_FALSE(editor.ZoneEditorOn());
  // The exact list also shows that the check for marks is not reached once the user keeps the
  // language tags.
  EXPECT_EQ(ports.calls,
            (std::vector<std::string>{"HideMagnifier", "WarnScanLanguageMismatch", "ConfirmLoseLangTags"}));
  // With the language question passed, the marked page alone must now refuse the mode.
  ports.loseLangTags = true;
  ports.marked = true;
  EXPECT_FALSE(editor.ZoneEditorOn());
  ports.marked = false;
  EXPECT_TRUE(editor.ZoneEditorOn());
}

// Each text zone is numbered just above its top left corner, in reading
// order, and a number never goes above the page.
TEST_F(ZoneEditorTest, TextZonesAreNumberedAboveTheirCorners) {
  On(2);
  ASSERT_EQ(ports.labels.size(), 2u);
  EXPECT_EQ(ports.labels[0].second, "1");
  // The label is 62 high and ends 4 above the zone: a top of 100 gives 96 for the bottom and 34
  // for the top. The second zone starts at 500, which gives 434 to 496.
  EXPECT_TRUE(ports.labels[0].first == (Box{100, 34, 150, 96}));
  EXPECT_EQ(ports.labels[1].second, "2");
  EXPECT_TRUE(ports.labels[1].first == (Box{100, 434, 150, 496}));
  // A top of -20 would put the label at -86, so it is held at 0 and keeps its height of 62. The
  // second digit widens it from 50 to 84.
  EXPECT_TRUE(ZoneEditor::LabelBox(7, -20, "12", false) == (Box{7, 0, 91, 62}));
  // The last argument halves the size: 84 by 62 becomes 42 by 31.
  EXPECT_TRUE(ZoneEditor::LabelBox(7, 30, "12", true) == (Box{7, 22, 49, 53}));
}

// A mark out of view is scrolled to just below the view's top; one in
// view stays where it is.
TEST(ScrollToShow, OnlyAMarkOutOfViewScrolls) {
  // Here viewTop is in zoomed units and markTop in page units.
  struct Case {
    double zoom;
    int32_t viewTop, markTop;
    std::vector<int32_t> scrolled;
  };
  // The new top is the mark's top less 40, times the zoom: (300 - 40) * 0.5 = 130 and (600 - 40) *
  // 2 = 1120. At half zoom a mark at 300 stands at 150, in view from 100 but not from 200. A mark
  // at 950 in a view of 1000 is scrolled as well, being too near the lower edge.
  const Case cases[] = {{1.0, 0, 300, {}},   {1.0, 500, 300, {260}}, {1.0, 0, 950, {910}},
                        {0.5, 100, 300, {}}, {0.5, 200, 300, {130}}, {2.0, 0, 600, {1120}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markTop);
    FakePorts p;
    p.view = {c.zoom, c.viewTop, 1000};
    zones::ScrollToShow(p, 1, c.markTop);
    EXPECT_EQ(p.scrolledTo, c.scrolled);
  }
}

TEST_F(ZoneEditorTest, TabStepsThroughNoSelectionBetweenLastAndFirst) {
  On(3);
  std::vector<int16_t> seen;
  for (int i = 0; i < 5; ++i) {
    Key(kTab);
    seen.push_back(Selected());
  }
  // Zero is a stop of its own in the round, so three zones take four presses, and Shift walks the
  // same round backwards.
  EXPECT_EQ(seen, (std::vector<int16_t>{1, 2, 3, 0, 1}));
  Key(kTab, kShift);
  EXPECT_EQ(Selected(), 0);
  Key(kTab, kShift);
  EXPECT_EQ(Selected(), 3);
}

TEST_F(ZoneEditorTest, DeleteThenTabSelectsTheZoneThatMovedUp) {
  On(4);
  // A copy, as the deletion shifts the rows up and place 3 will hold another zone.
  const ZoneEditor::ZoneRecord third = editor.Table().Zone(3);
  Key(kTab);
  Key(kTab);
  Key(kDelete);
  EXPECT_EQ(editor.Table().ZoneCount(), 3);
  // Nothing is selected after the deletion, yet the place is remembered: the next Tab goes to 2,
  // where the former third zone now stands, and not back to 1.
  EXPECT_EQ(Selected(), 0);
  Key(kTab);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(editor.Table().Zone(2), third);
}

TEST_F(ZoneEditorTest, DigitsRenumberAndCtrlDigitsRetype) {
  On(5);
  const ZoneEditor::ZoneRecord second = editor.Table().Zone(2), third = editor.Table().Zone(3);
  Key(kTab);
  Key(kTab);
  Key('3');
  // The digit moves the selected zone from place 2 to place 3, while the selection stays at place
  // 2 and so lands on the former third zone.
  EXPECT_EQ(editor.Table().Zone(3), second);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(editor.Table().Zone(2), third);
  // Ctrl+4 makes an override zone, which sorts behind the text zones with
  // the selection on it; on an override zone it only moves on.
  Key('4', kCtrl);
  EXPECT_EQ(Selected(), 5);
  EXPECT_EQ(editor.Table().Zone(5), (ZoneEditor::ZoneRecord{third.Left, third.Top, third.Right, third.Bottom,
                                                            ZoneEditor::kOverrideOCR, "", false}));
  // Steps back from the override zone at 5 to the text zone at 4. Retyped, that zone stays at 4,
  // because the three remaining text zones still come before it.
  Key(kTab, kShift);
  Key('4', kCtrl);
  EXPECT_EQ(Selected(), 4);
  Key('4', kCtrl);
  EXPECT_EQ(Selected(), 5);
  EXPECT_EQ(editor.Table().Zone(4).Type, ZoneEditor::kOverrideOCR);
}

TEST_F(ZoneEditorTest, ANewZoneIsDrawnWithTheRubberBand) {
  On(1);
  Key(kPlus, kShift);
  // The row is added as soon as the key is pressed, before anything is drawn, so an abandoned
  // drawing has to take it out again.
  EXPECT_EQ(editor.Table().ZoneCount(), 2);
  EXPECT_EQ(ports.bandState, zones::kBandWaiting);
  // A release without a drag: the zone goes.
  editor.ZoneMouseUp(1, 0, 500, 500);
  // The band was still waiting for its first corner, so the release removes the unfinished row and
  // leaves no selection.
  EXPECT_EQ(editor.Table().ZoneCount(), 1);
  EXPECT_EQ(Selected(), 0);

  Key(kPlus, kShift);
  ports.band = {300, 2000, 301, 2001};  // smaller than 4 by 4
  // Setting the band and its state by hand leaves the ports as a finished drag would; the release
  // then reads the box from them.
  ports.bandState = zones::kBandDrawn;
  editor.ZoneMouseUp(1, 0, 300, 2000);
  ASSERT_EQ(editor.Table().ZoneCount(), 2);
  const ZoneEditor::ZoneRecord& z = editor.Table().Zone(2);
  // The band measures 1 by 1 and is widened to the smallest zone allowed.
  EXPECT_EQ(z.Right - z.Left, 4);
  EXPECT_EQ(z.Bottom - z.Top, 4);
  EXPECT_TRUE(z.IsNew);
  EXPECT_TRUE(editor.Table().NewZonesChanged);
  // The release after an adjustment that hits nothing changes nothing.
  const int16_t resume = editor.Table().ResumeZone;
  editor.ZoneMouseUp(1, 0, 5, 5);
  EXPECT_EQ(editor.Table().ResumeZone, resume);
}

TEST_F(ZoneEditorTest, ASecondClickOnTheSelectedZoneOpensItsProperties) {
  On(2);
  // The point 150, 150 is inside the first zone, which spans 100 to 2000 across and 100 to 400
  // down. The first click only selects it.
  editor.ZoneMouseUp(1, 0, 150, 150);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(ports.propsShown, 0);
  editor.ZoneMouseUp(1, 0, 150, 150);
  EXPECT_EQ(ports.propsShown, 1);
  // Right of the zones and below them, so the click hits nothing and clears the selection.
  editor.ZoneMouseUp(1, 0, 2300, 3200);
  EXPECT_EQ(Selected(), 0);
}

TEST_F(ZoneEditorTest, OverrideTypingUsesTheUsKeyboard) {
  On(1);
  Key(kTab);
  Key('T');
  EXPECT_TRUE(editor.OverrideTyping());
  // Letter keys arrive as capital codes whatever the modifier: with Shift the letter stays a
  // capital, without it B becomes b. Together with the digit that makes Ab1.
  Key('A', kShift);
  Key('B');
  Key('1');
  EXPECT_EQ(editor.Table().Zone(1).AltText, "Ab1");
  EXPECT_EQ(ports.status, "Type text for the \"Override OCR\" zone: Ab1");
  // Enter ends the typing and clears the prompt from the status bar.
  Key(13);
  EXPECT_FALSE(editor.OverrideTyping());
  EXPECT_EQ(ports.status, "");
  EXPECT_EQ(ZoneEditor::KeyToText(222, kShift), "\"");
  // Code 50 is the 2 key, whose shifted sign on the US layout is @. Code 16 is Shift itself and
  // gives no text.
  EXPECT_EQ(ZoneEditor::KeyToText(50, kShift), "@");
  EXPECT_EQ(ZoneEditor::KeyToText(16, 0), "");
}

TEST_F(ZoneEditorTest, LeavingWithTextZoneChangesStoresThemAndQueuesThePage) {
  On(2);
  Key(kTab);
  Key('2', kCtrl);  // secondary
  EXPECT_TRUE(editor.ChangedOnPage(1));
  // The changes belong to the page being edited, so a question about page 2 is answered no.
  EXPECT_FALSE(editor.ChangedOnPage(2));
  ports.answers = {ZoneEditor::kCancel};
  editor.Toggle();
  EXPECT_EQ(editor.ZoneDocTag(), 1);  // Cancel: still on
  ports.answers = {ZoneEditor::kYes};
  editor.Toggle();
  EXPECT_EQ(ports.queued, 1);
  // The secondary zone has moved behind the primary one, so its place, 2, is what the tag lists.
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ((ports.tags[{1, "MinorText"}]), "2");
  ASSERT_EQ(ports.page->Template().Count(), 2);
  // A top of 100 identifies the zone that was first before it was made secondary.
  EXPECT_EQ(ports.page->Template().Item(2)->Rect().top, 100);  // the secondary zone reads last
  EXPECT_FALSE(editor.CommandsChecked());
  // Another window activated meanwhile: the mode ends, the table waits.
  editor.ZoneEditorQuit();
  EXPECT_EQ(editor.ZoneDocTag(), 0);
  EXPECT_EQ(editor.QueuedDocTag(), 1);
  // The queue takes the zones into its own page of that document only, and
  // ends the wait.
  auto background = std::make_shared<zt::ocr::OcrPage>(std::weak_ptr<zt::ocr::detail::ControlCore>{});
  editor.PutQueuedZones(2, *background);
  EXPECT_EQ(background->Template().Count(), 0);
  editor.PutQueuedZones(1, *background);
  EXPECT_EQ(background->Template().Count(), 2);
  // Has to come after the zones are handed over, because it empties the table they are taken from.
  editor.ZoneEditorCleanup();
  EXPECT_EQ(editor.QueuedDocTag(), 0);
  EXPECT_EQ(editor.Table().ZoneCount(), 0);
  EXPECT_EQ(ports.docTags["ZoneEditingDone"], "True");
  EXPECT_TRUE(editor.GetFileZoneEditedFlag(1));
}

TEST_F(ZoneEditorTest, AZoneTableThatCannotBeQueuedLeavesTheRecognitionAsItWas) {
  On(2);
  ports.tags[{1, "MinorText"}] = "";
  // A copy of the whole content, compared after the failed attempt to show that nothing of the
  // edited table reached the page.
  const auto before = ports.page->Content();
  Key(kTab);
  Key(kDelete);
  ports.queueWorks = false;
  ports.answers = {ZoneEditor::kYes};
  editor.Toggle();
  EXPECT_EQ(ports.page->Content(), before);
  // The mode ends although the queue refused the page; the status text is what tells the user.
  EXPECT_EQ(editor.ZoneDocTag(), 0);
  EXPECT_FALSE(ports.status.empty());
}

TEST_F(ZoneEditorTest, OnlyOverrideChangesAreStoredAsNotesWithoutRecognition) {
  ports.notes = {{400, 400, 100, 50, "old"}};
  On(1);
  // One row comes from the text zone and one from the note, which is loaded as an override zone
  // and sorts behind it. Two Tabs therefore reach the note.
  ASSERT_EQ(editor.Table().ZoneCount(), 2);
  Key(kTab);
  Key(kTab);
  Key('T');
  Key('X');
  Key(13);
  editor.Toggle();
  // A change to override text alone has its own question. It is answered 1 by default, and the
  // note is rewritten without queueing the page.
  EXPECT_EQ(ports.asked, (std::vector<std::string>{"Do you want to save your Zone Editor changes?"}));
  EXPECT_EQ(ports.queued, 0);
  ASSERT_EQ(ports.notes.size(), 1u);
  // Typing goes on at the end of the existing text, and X without Shift adds a small x.
  EXPECT_EQ(ports.notes[0].Text, "oldx");
  EXPECT_EQ(editor.ZoneDocTag(), 0);
}

TEST_F(ZoneEditorTest, WithoutTheWarningChangesAreKeptWithoutAsking) {
  ports.warningDisabled = true;
  Recognised(ports, 2);
  editor.Toggle();
  ASSERT_EQ(editor.ZoneDocTag(), 1);
  // The user's setting is taken over into this flag on entry, and leaving the mode then goes by
  // it.
  EXPECT_TRUE(editor.ZoneSaveWithoutWarning);
  Key(kTab);
  Key(kDelete);
  editor.Toggle();
  EXPECT_TRUE(ports.asked.empty());
  EXPECT_EQ(ports.queued, 1);
}

TEST_F(ZoneEditorTest, APageTurnAsksAndNoEntersTheNewPage) {
  On(2);
  Key(kTab);
  Key(kDelete);
  ports.answers = {ZoneEditor::kCancel};
  // Returning false tells the caller not to turn the page.
  EXPECT_FALSE(editor.PageChanging(1, 2));
  ports.answers = {ZoneEditor::kNo};
  EXPECT_TRUE(editor.PageChanging(1, 2));
  // Sent after a turn that was allowed; it loads the table again, so the deleted zone is back and
  // the count is 2.
  editor.PageChanged(1);
  EXPECT_EQ(editor.ZoneDocTag(), 1);
  EXPECT_EQ(editor.Table().ZoneCount(), 2);  // the page's own zones, nothing stored
  EXPECT_EQ(ports.queued, 0);
}

// The pop-up menu's entries of the editor: outside it nothing offers
// them (Del is Delete Zone's shortcut).
// A page turn whose zone changes are kept waits for the page left to be
// recognised again; then the page asked for is shown and the mode comes
// on again there.  Another document's recognition turns nothing.
TEST_F(ZoneEditorTest, AKeptPageTurnIsMadeOnceThePageIsRecognisedAgain) {
  On(2);
  Key(kTab);
  Key(kDelete);
  ports.answers = {ZoneEditor::kYes};
  // False even though the user chose Yes: the turn is held back until the recognition of page 1
  // has settled.
  EXPECT_FALSE(editor.PageChanging(1, 3));
  EXPECT_EQ(ports.queued, 1);
  editor.ZoneEditorCleanup();  // the queue took the zones
  EXPECT_EQ(editor.ZoneDocTag(), 0);
  editor.PageRecognitionSettled(2);
  EXPECT_TRUE(ports.wentTo.empty());
  editor.PageRecognitionSettled(1);
  EXPECT_EQ(ports.wentTo, (std::vector<int32_t>{3}));
  EXPECT_EQ(editor.ZoneDocTag(), 1);
  // The pending turn has been used up, so a second report for the same document goes nowhere.
  editor.PageRecognitionSettled(1);
  EXPECT_EQ(ports.wentTo.size(), 1u);
}

TEST_F(ZoneEditorTest, TheEditorsOwnCommandsAreOnOnlyInTheMode) {
  ExpectCommandsFollowTheMode(
      ports,
      {Cmd::mnuZoneAdd, Cmd::mnuZoneAdjust, Cmd::mnuZoneProps, Cmd::mnuZoneEditorExit,
       Cmd::mnuZoneResetPage, Cmd::mnuZoneEditorHelp, Cmd::mnuDeleteZone, Cmd::mnuDeleteZoneAll},
      [&] { On(2); }, [&] { editor.Toggle(); });
}

// A dialog of the mode closing leaves its window active again: the mode
// stays; another window or the window closing ends it.
TEST_F(ZoneEditorTest, TheModeEndsWhenItsWindowIsLeft) {
  On(1);
  editor.WindowDeactivated();
  EXPECT_EQ(editor.ZoneDocTag(), 1);
  ports.windowActive = false;
  editor.WindowDeactivated();
  EXPECT_EQ(editor.ZoneDocTag(), 0);
  EXPECT_FALSE(editor.CommandsChecked());
}

TEST_F(ZoneEditorTest, RestoreAllReloadsThePage) {
  On(3);
  Key(kTab);
  // Shift with Delete removes all the zones, not just the selected one.
  Key(kDelete, kShift);
  EXPECT_EQ(editor.Table().ZoneCount(), 0);
  Key('R');
  EXPECT_EQ(editor.Table().ZoneCount(), 3);
  // The reloaded table counts as untouched, so leaving now would have nothing to save.
  EXPECT_FALSE(editor.Table().AnyChange());
}

// ---- header/footer editor

class HFEditorTest : public ::testing::Test {
 protected:
  void Draw(Box box) {
    // Comes first, because starting a rubber band would overwrite the box and state set below. The
    // release then stores the box as the mark.
    editor.HFNew();
    ports.band = box;
    ports.bandState = zones::kBandDrawn;
    editor.HFMouseUp(1, 0, box.left, box.top);
  }
  void Key(int16_t key, int16_t m = 0) { editor.HFKeyCapHandler(key, m); }
  // A click inside a mark selects it.
  void Click(int32_t x, int32_t y) { editor.HFMouseUp(1, 0, x, y); }

  FakePorts ports;
  HFEditor::Editor editor{ports};
};

TEST_F(HFEditorTest, EnteringTheModePutsTheMagnifierAwayAndWarnsOfTheLanguages) {
  ASSERT_TRUE(editor.HFEditorOn());
  // The list is exact: unlike the zone editor, this mode asks nothing about language tags and does
  // not check the page for marks.
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"HideMagnifier", "WarnScanLanguageMismatch"}));
}

TEST_F(HFEditorTest, NoActiveWindowNoMode) {
  ports.active = 0;
  EXPECT_FALSE(editor.HFEditorOn());
  EXPECT_EQ(editor.HFDocTag(), 0);
}

TEST_F(HFEditorTest, MarksAreDrawnAndWrittenWhenTheModeIsLeft) {
  editor.Toggle();
  Draw({0, 0, 2550, 150});
  EXPECT_EQ(editor.Store().HFCount(), 1);
  EXPECT_EQ(editor.SelectedHF(), 0);
  // Tab resumes after the mark just drawn: past the last, nothing.
  Key(kTab);
  EXPECT_EQ(editor.SelectedHF(), 0);
  Key(kTab);
  EXPECT_EQ(editor.SelectedHF(), 1);
  // Plus with a mark selected does nothing.
  Key(kPlus, kShift);
  EXPECT_EQ(editor.Store().HFCount(), 1);
  // A new mark abandoned by a key before its first corner goes.
  Key(kTab);
  Key(kPlus, kShift);
  EXPECT_EQ(editor.Store().HFCount(), 2);
  Key('Q');
  EXPECT_EQ(editor.Store().HFCount(), 1);
  editor.Toggle();
  // A mark is stored as left, top, right, bottom, separated by commas, and here the tag is read
  // after the mode has been left.
  EXPECT_EQ((ports.tags[{1, "HF"}]), "0,0,2550,150");
  EXPECT_EQ(editor.HFDocTag(), 0);
}

TEST_F(HFEditorTest, QuitDropsMarksNotYetWritten) {
  editor.Toggle();
  Draw({0, 0, 100, 100});
  // Quitting skips the writing that Toggle does on the way out, so the tag stays empty.
  editor.HFEditorQuit();
  EXPECT_EQ((ports.tags[{1, "HF"}]), "");
}

TEST_F(HFEditorTest, TheModeEndsWhenItsWindowIsLeft) {
  editor.Toggle();
  editor.WindowDeactivated();
  EXPECT_EQ(editor.HFDocTag(), 1);
  ports.windowActive = false;
  editor.WindowDeactivated();
  EXPECT_EQ(editor.HFDocTag(), 0);
  EXPECT_FALSE(editor.CommandsChecked());
}

TEST_F(HFEditorTest, TheEditorsOwnCommandsAreOnOnlyInTheMode) {
  // Both ways out must disable and hide the commands. Each round ends with the mode off, so the
  // next Toggle turns it on again.
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "toggled off");
    ExpectCommandsFollowTheMode(
        ports,
        {Cmd::mnuHFAdd, Cmd::mnuHFAdjust, Cmd::mnuHFApplyAll, Cmd::mnuHFEditorExit,
         Cmd::mnuHFEditorHelp, Cmd::mnuHFDelete, Cmd::mnuHFDeleteAll},
        [&] { editor.Toggle(); }, [&] { quit ? editor.HFEditorQuit() : editor.Toggle(); });
  }
}

TEST_F(HFEditorTest, ApplyToAllPagesMakesAGroupAndUnmarkingItAsksAboutTheOthers) {
  editor.Toggle();
  Draw({0, 3100, 2550, 3300});
  // Drawing leaves nothing selected, so the mark has to be clicked before it can be applied.
  Click(100, 3200);
  Key('P', kCtrl);  // P with any modifier
  EXPECT_EQ(ports.status, "Changes applied.");
  // The group's number comes first, then its rectangle. The pages store just the number, here on
  // all three that PageCount reports.
  EXPECT_EQ(ports.docTags["HFGroup"], "1,0,3100,2550,3300");
  for (int p = 1; p <= 3; ++p) EXPECT_EQ((ports.tags[{p, "HFGroupID"}]), "1") << p;
  Key('P');
  EXPECT_EQ(ports.status, "This header/footer is previously applied to all pages.");
  // Unmarked here only: the other pages keep the group.
  ports.answers = {2};
  Key(kDelete);
  EXPECT_EQ(ports.status, "Cancelled.");
  // Leaving the mode writes page 1 without the number. The group itself stays in the document tag,
  // as pages 2 and 3 still name it.
  editor.Toggle();
  EXPECT_EQ((ports.tags[{1, "HFGroupID"}]), "");
  EXPECT_EQ((ports.tags[{2, "HFGroupID"}]), "1");
  EXPECT_EQ(ports.docTags["HFGroup"], "1,0,3100,2550,3300");
}

TEST_F(HFEditorTest, AdjustingAGroupMarkMovesItOnEveryPage) {
  editor.Toggle();
  Draw({0, 0, 2550, 150});
  Click(100, 100);
  Key('P');
  editor.HFAdjustStart();
  // The adjusted box replaces the band before the release that takes it over; only the bottom
  // changes, from 150 to 200.
  ports.band = {0, 0, 2550, 200};
  editor.HFMouseUp(1, 0, 10, 10);  // OK: the other pages as well
  EXPECT_EQ(ports.docTags["HFGroup"], "1,0,0,2550,200");
  editor.Toggle();
  // Entering the mode again on page 3 reads that page's marks afresh from the tags. The trailing 1
  // in the result is the group's number, so the new size came through the group.
  ports.current = 3;
  editor.Toggle();
  ASSERT_EQ(editor.Store().HFCount(), 1);
  EXPECT_EQ(editor.Store().PageList[0], (HFEditor::HFRect{0, 0, 2550, 200, 1}));
}

TEST_F(HFEditorTest, UnmarkAllInADocumentWithoutMarksOnlySaysSo) {
  editor.Toggle();
  Key(kDelete, kShift);
  EXPECT_TRUE(ports.asked.empty());
  EXPECT_EQ(ports.status, "There are no Header/Footers in this document.");
  Draw({0, 0, 10, 10});
  // Now that there is a mark, the same keys get past the early message and unmark everything.
  Key(kDelete, kShift);
  EXPECT_EQ(ports.status, "All the Header/Footers are unmarked.");
  EXPECT_EQ(editor.Store().HFCount(), 0);
}

TEST_F(HFEditorTest, APageTurnWritesTheMarksAndEntersTheNewPage) {
  editor.Toggle();
  Draw({0, 0, 10, 10});
  // Called while page 1 is still current, since the marks are written to the current page's tag.
  // Moving current first would put them on page 2.
  EXPECT_TRUE(editor.PageChanging(1));
  ports.current = 2;
  editor.PageChanged(1);
  EXPECT_EQ(editor.HFDocTag(), 1);
  EXPECT_EQ((ports.tags[{1, "HF"}]), "0,0,10,10");
  // Page 2 has no tag, so the list is empty while the mode stays on.
  EXPECT_EQ(editor.Store().HFCount(), 0);
}

}  // namespace
