// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/textboxevents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/onlinereflinks.h"
#include "app/docwindow/tests/fakeports.h"
#include "outside/richtext/textdocument.h"
#include "platform/testing/notices.h"

namespace docwindow {
namespace {

// Stands in for the window that holds the two text boxes. Its state is plain fields that a test
// sets before it sends an event and reads afterwards. Calls whose arrival matters go into the log,
// the others do nothing. The log is only borrowed, so it must outlive this object.
struct FakeTextBoxPorts : TextBoxPorts {
  ATX45Lib::TextDocument box1, box2;
  int inUse = 1;
  int dirty = 0, extraDirty = 0;
  int32_t pages = 1;
  bool readOnly = false;
  dwtest::Log& log;
  explicit FakeTextBoxPorts(dwtest::Log& l) : log(l) {}
  int16_t DocTag() const override { return 1; }
  // Only 2 picks the lower box; every other number answers the first one, so a wrong box number
  // does not fail here.
  ATX45Lib::TextDocument& Box(int b) override { return b == 2 ? box2 : box1; }
  int BoxInUse() const override { return inUse; }
  void SetBoxInUse(int b) override { inUse = b; }
  bool FileReadOnly() const override { return readOnly; }
  bool ShowsTip() const override { return false; }
  bool autoSpell = false;
  bool AutoSpellEnabled() const override { return autoSpell; }
  bool queued = false;
  // Taking the flag also clears it, so a second take answers false. That is what lets a queued run
  // start once only.
  bool TakeAutoSpellQueued() override { return std::exchange(queued, false); }
  void TakeFocus() override {}
  void FocusDocumentText() override {}
  void SetTextCaretWidth() override {}
  // Counted rather than flagged, so a test can tell one edit from two.
  void MarkDirty() override { ++dirty; }
  void MarkExtraDirty() override { ++extraDirty; }
  void Beep() override { log.push_back("Beep()"); }
  void SetTextPages(int32_t p) override { pages = p; }
  bool LastPageButtonShowsNumber() const override { return false; }
  void UpdateTextPageCount() override {}
  void UpdateWritingControls() override {}
  void UpdateRulerMarkers() override { log.push_back("UpdateRulerMarkers()"); }
  void RemoveImageSelection() override { log.push_back("RemoveImageSelection()"); }
  void TurnOffBlinkingCursor() override {}
  void SetTextType() override {}
  void SpeakTyping(int c) override { log.push_back(dwtest::Call("SpeakTyping", {c})); }
  void ForgetFootnote() override { log.push_back("ForgetFootnote()"); }
  void ForgetSound() override {}
  void OpenURL(const std::string& t) override { log.push_back("OpenURL:" + t); }
  // Null while the window shows no online article. The links belong to the test that sets them.
  OnlineRefLinks* reference = nullptr;
  OnlineRefLinks* OnlineReference() override { return reference; }
  void UnloadSelf() override {}
  void RightButtonPopup() override { log.push_back("RightButtonPopup()"); }
};

// The members depend on one another in this order: the documents on their ports, the fakes on the
// documents, the host on the fakes' log, the events on the host and the fakes' neighbours. They
// are built from top to bottom and destroyed the other way round, so a reordering would bind
// references to objects not yet made.
struct TextEventsTest : ::testing::Test {
  doctest::NullDocPorts docPorts;
  app::ScopedDocuments docs{docPorts, "", ""};
  dwtest::Fakes f{*docs};
  FakeTextBoxPorts host{f.log};
  TextBoxEvents events{host, f.neighbours};
};

// A reference article's link to another site (an https address among
// them) goes to Read the Web and into the article's history; a link of
// the site loads its article.
TEST_F(TextEventsTest, AnArticlesOutsideLinkGoesToReadTheWeb) {
  // Both ports below write into this one list, so the comparison at the end checks the order
  // across them as well as the calls themselves.
  std::vector<std::string> calls;
  struct Frame : docwindow::NullWindowFramePorts {
    explicit Frame(std::vector<std::string>& c) : calls(c) {}
    void ReadTheWeb(const std::string& a) override { calls.push_back("web " + a); }
    std::vector<std::string>& calls;
  } frame{calls};
  struct Online : docwindow::NullWindowOnlinePorts {
    explicit Online(std::vector<std::string>& c) : calls(c) {}
    void LoadArticleLink(int16_t, int32_t, const std::string& l, const std::string&) override {
      calls.push_back("article " + l);
    }
    std::vector<std::string>& calls;
  } online{calls};
  // The fakes' usual set with the frame and online ports exchanged. The fixture's own events
  // object is tied to the fakes' neighbours, so a second one is made over the changed set.
  docwindow::DocWindowPortSet set = f.Install();
  set.frame = &frame;
  set.online = &online;
  docwindow::TestDocWindowPorts ports{*docs, set};
  TextBoxEvents linked{host, ports};
  OnlineRefLinks links;
  // The numbers after the title place the link in the text. Caret 2 falls in the first link, six
  // characters from 0, and caret 12 in the second, five characters from 10. Only the last argument
  // tells the outside link from the site's own.
  links.AddOnlineRefLink("https://example.org/rivers", "Rivers", 0, 6, 0, true);
  links.AddOnlineRefLink("lakes", "Lakes", 10, 5, 0, false);
  host.reference = &links;
  host.box1.SetText("Rivers and lakes");
  host.box1.SetSelStart(2);
  host.box1.SetSelLength(0);
  linked.Click(1);
  host.box1.SetSelStart(12);
  linked.Click(1);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"web https://example.org/rivers", "article lakes"}));
  // Two links were followed, so the earlier one is second in the history. This shows that an
  // address handed to Read the Web is still remembered by the article.
  EXPECT_EQ(links.GetOnlineRefHistoryLink(2), "https://example.org/rivers");  // the newest first
  // The outside link must take the frame's way and not also the window's own OpenURL, which would
  // open it twice.
  EXPECT_EQ(f.log.end(), std::find(f.log.begin(), f.log.end(), "OpenURL:https://example.org/rivers"));
  // The links die with this test body while the host lives on in the fixture, so the borrowed
  // pointer is taken back first.
  host.reference = nullptr;
}

TEST_F(TextEventsTest, KeysTypedWhileReadingNeverReachTheText) {
  f.reading.reading = true;
  // The handlers take the key by reference and write 0 into it to swallow it, so each event gets a
  // variable of its own.
  int key = 'A', c = 'a', up = 'A';
  events.KeyDown(1, key, 0);
  events.KeyPress(1, c);
  events.KeyUp(1, up, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(up, 0);
  EXPECT_EQ(host.dirty, 0);
  EXPECT_TRUE(f.reading.reading) << "a swallowed key does not stop reading";
}

TEST_F(TextEventsTest, TypingInAPausedSessionStopsReadingButF3DoesNot) {
  // A session without reading switched on is the paused state: there is a place to resume from,
  // but keys may reach the text again.
  f.reading.session = true;
  // 114 is the key code of F3. It must come through unchanged and leave the session alone, so it
  // is sent before the key that ends the session.
  int f3 = 114;
  events.KeyDown(1, f3, 0);
  EXPECT_EQ(f3, 114);
  EXPECT_TRUE(f.reading.session);
  int key = 'K';
  events.KeyDown(1, key, 0);
  EXPECT_EQ(key, 'K') << "the key reaches the box";
  EXPECT_FALSE(f.reading.session);
  // The three events follow in the order of a real keystroke. The key down ends the session, the
  // key press marks the document and has the reading text made anew, and the key up speaks.
  int c = 'k';
  events.KeyPress(1, c);
  EXPECT_EQ(c, 'k');
  EXPECT_EQ(host.dirty, 1);
  EXPECT_TRUE(f.Saw("ResetReadingString(1)"));
  int up = 'K';
  events.KeyUp(1, up, 0);
  // 107 is the 'k' of the key press, not the 'K' (75) that the key up brings.
  EXPECT_TRUE(f.Saw("SpeakTyping(107)")) << "typing feedback at the key-up";
}

TEST_F(TextEventsTest, WhichCharactersChangeTheDocument) {
  struct Case {
    int c;
    bool marks;
  };
  // Tab and Enter count as text. 165 and 166 stand on either side of the upper edge of a range
  // that marks nothing, and 0x3B1 shows that characters beyond one byte mark too.
  const Case cases[] = {{'a', true}, {9, true}, {13, true}, {127, false}, {150, false},
                        {165, false}, {166, true}, {0x3B1, true}};
  for (const Case& k : cases) {
    host.dirty = 0;
    // A copy, as KeyPress may change the character it is given and the table is constant.
    int c = k.c;
    events.KeyPress(1, c);
    EXPECT_EQ(host.dirty > 0, k.marks) << k.c;
  }
  // With a read-only file even an ordinary letter must leave the document unmarked.
  host.readOnly = true;
  host.dirty = 0;
  int c = 'x';
  events.KeyPress(1, c);
  EXPECT_EQ(host.dirty, 0);
}

TEST_F(TextEventsTest, TheFocusStartsAQueuedMarkingRunOnce) {
  // Three focus events: one before the run is queued, one that takes it and one after. Exactly one
  // start in the list rules out both a start without a request and a repeated one.
  events.GotFocus(1);
  host.queued = true;
  events.GotFocus(1);
  events.GotFocus(1);
  EXPECT_EQ(f.spelling.calls, (std::vector<std::string>{"AutoSpellStartDocument 1"}));
  EXPECT_FALSE(host.queued);
}

TEST_F(TextEventsTest, WordPredictionHearsEveryCharacterAndMayDropOne) {
  int a = 'a';
  events.KeyPress(1, a);
  EXPECT_TRUE(f.spelling.calls.empty()) << "nothing while prediction is off";
  f.spelling.prediction = true;
  // The fake drops this character, whose code is 55. Only that key press comes back as 0; the
  // others are reported and keep their values, Backspace and Enter among them.
  f.spelling.dropped = '7';
  int back = 8, enter = 13, seven = '7';
  events.KeyPress(1, back);
  events.KeyPress(1, enter);
  events.KeyPress(1, seven);
  events.KeyPress(1, a);
  EXPECT_EQ(f.spelling.calls, (std::vector<std::string>{"WPKeyPressed 8", "WPKeyPressed 13",
                                                        "WPKeyPressed 55", "WPKeyPressed 97"}));
  EXPECT_EQ(seven, 0);
  EXPECT_EQ(a, 'a');
  EXPECT_EQ(back, 8);
}

TEST_F(TextEventsTest, ProgramKeysAreSwallowed) {
  struct Case {
    int box, key, shift, after;
  };
  // A shift of 1 is Shift and 2 is Ctrl; 45 is Insert, 46 Delete, 9 Tab and 27 Escape. An after of
  // 0 means swallowed. Ctrl+Enter differs by box: the lower one swallows it, the main text lets it
  // through. Ctrl+B passes here as its character is dropped later, at the key press.
  const Case cases[] = {
      {1, 'C', 2, 0}, {1, 'V', 2, 0}, {1, 'X', 2, 0}, {1, 45, 2, 0}, {1, 45, 1, 0}, {1, 46, 1, 0},
      {1, 9, 2, 0},   {1, 27, 0, 0},  {2, 13, 2, 0},  {1, 13, 2, 13}, {1, 'B', 2, 'B'},
      {1, 'B', 0, 'B'},
  };
  for (const Case& k : cases) {
    int key = k.key;
    events.KeyDown(k.box, key, k.shift);
    EXPECT_EQ(key, k.after) << k.box << " " << k.key << " " << k.shift;
  }
  // The count starts at 1 and the table sends Ctrl+Enter once to each box, so 2 also shows that
  // the lower pane added no page.
  EXPECT_EQ(host.pages, 2) << "Ctrl+Enter in the main text adds a page";
  EXPECT_TRUE(f.Saw("UpdatePageSelection(1)")) << "and the page boxes show it";
}

TEST_F(TextEventsTest, CtrlCharactersAreDroppedAndCtrlEnterIgnoredInTheLowerPane) {
  int key = 'B';
  // The key down leaves B as it is but comes first for a reason: it tells the events that Ctrl is
  // held, and the character that follows is dropped on that account.
  events.KeyDown(1, key, 2);
  int c = 2;  // Ctrl+B's character
  events.KeyPress(1, c);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(host.dirty, 0);
  key = 13;
  events.KeyDown(2, key, 2);
  EXPECT_EQ(key, 0);
  // A key taken at its key down types nothing, so its Ctrl is over: the
  // next character, whose key may report no key down (a full stop), is
  // typed.
  c = '.';
  events.KeyPress(2, c);
  EXPECT_EQ(c, '.');
}

TEST_F(TextEventsTest, AnEditRebuildsTheReadingText) {
  // A range change and a typed character, told apart by the second argument. Each must mark the
  // document and reset the reading text by itself, hence the counts of two.
  events.ATXChange(1, 19, 0, 4);
  events.ATXChange(1, 20, 5, 5);
  EXPECT_EQ(host.dirty, 2);
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "ResetReadingString(1)"), 2);
  events.ATXChange(1, 9, 0, 0);
  EXPECT_TRUE(f.Saw("UpdateRulerMarkers()"));
  // Emptied so that the same notice, sent again while reading, can be shown to leave no trace at
  // all.
  f.log.clear();
  f.reading.reading = true;
  events.ATXChange(1, 9, 0, 0);
  EXPECT_TRUE(f.log.empty()) << "nothing while reading";
}

// A typed character's notice goes to spelling as typing, which leaves an
// unmarked word for its separator; a change of a range is checked again.
TEST_F(TextEventsTest, ATypedCharacterReachesSpellingAsTypingNotAsACut) {
  events.ATXChange(1, 20, 5, 5);
  EXPECT_TRUE(f.spelling.rechecks.empty()) << "nothing while spelling is not kept";
  host.autoSpell = true;
  // The same two notices as a range and as typing: the range is passed on with both ends, the
  // typed character only with its position.
  events.ATXChange(1, 19, 0, 4);
  events.ATXChange(1, 20, 5, 5);
  EXPECT_EQ(f.spelling.rechecks, (std::vector<std::string>{"1 0-4", "1 typed 5"}));
}

TEST_F(TextEventsTest, AClickStopsReadingAndARightClickIsNoClick) {
  f.reading.reading = true;
  events.MouseDown(1, 1, 0, 10, 10);
  EXPECT_TRUE(f.Saw("ReadingMouseDown(1,0)"));
  EXPECT_FALSE(f.reading.reading);
  // A right press: the click after it does nothing, not even follow a link.
  host.box1.SetText("marked");
  // The tag is set on the selection, so the first three letters are selected for it. The selection
  // is then closed to a caret inside them, as a click would leave it. The 5 added to the tag is
  // the sound number expected in SelectSound.
  host.box1.SetSelStart(0);
  host.box1.SetSelLength(3);
  host.box1.SetHTag(0x30000000 + 5);
  host.box1.SetSelLength(0);
  host.box1.SetSelStart(1);
  events.MouseDown(1, 2, 0, 10, 10);
  EXPECT_FALSE(f.Saw("RightButtonPopup()"));
  events.MouseUp(1, 2, 0, 10, 10);
  EXPECT_TRUE(f.Saw("RightButtonPopup()")) << "the release pops the menu up";
  // The right press is remembered until the next click, which it uses up. The second click at the
  // same caret therefore follows the link.
  events.Click(1);
  EXPECT_FALSE(f.Saw("SelectSound(5)"));
  events.Click(1);
  EXPECT_TRUE(f.Saw("SelectSound(5)"));
}

TEST_F(TextEventsTest, ThePaneClickedBecomesTheBoxInUse) {
  events.MouseDown(2, 1, 0, 0, 0);
  EXPECT_EQ(host.inUse, 2);
  EXPECT_TRUE(f.Saw("RemoveImageSelection()")) << "the lower pane takes the image marks away";
  // A click without a mouse down before it must also move the use back to the main box.
  events.Click(1);
  EXPECT_EQ(host.inUse, 1);
}

TEST_F(TextEventsTest, DoubleClickOnAMarkerWithoutItsNoteOffersToDeleteIt) {
  zt::testing::RecordedNotices notices;
  host.box1.SetText("see 1 here");
  host.box1.SetSelStart(4);
  host.box1.SetSelLength(1);
  // The tag makes the character a footnote marker, but no footnote was ever added, so the double
  // click finds nothing to open and asks instead.
  host.box1.SetHTag(0x20000000 + 9);
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerNo; };
  events.DblClick(1);
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_EQ(notices.texts[0],
            "There is no footnote attached to this marker.  Would you like to delete this "
            "footnote marker now?");
  EXPECT_EQ(notices.seen[0].prompt,
            std::optional<std::string>("Press Enter to delete the footnote marker"));
  EXPECT_EQ(host.extraDirty, 0) << "No leaves the text";
  // No left the tag in place, so the same double click can ask again, now with Yes.
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerYes; };
  events.DblClick(1);
  EXPECT_EQ(host.extraDirty, 1);
  EXPECT_TRUE(f.Saw("ForgetFootnote()"));
  // HTag answers for the selection, so the marker's old place is selected afresh before it is
  // read.
  host.box1.SetSelStart(4);
  host.box1.SetSelLength(1);
  EXPECT_EQ(host.box1.HTag(), 0);
}

}  // namespace
}  // namespace docwindow
