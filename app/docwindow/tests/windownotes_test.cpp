// Zandrel Tessaly - GPL-3.0-or-later
// The windows' notes on a page image on the offscreen display: footnote
// anchors placed at their words, the placing of sticky, text and voice
// notes at a click, and the deletion of the notes inside a selection box.

#include "app/docwindow/windownotes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bubblenotes/frmbubblehelp.h"
#include "app/bubblenotes/teachernotetext.h"
#include "app/bubblenotes/teachernotewindows.h"
#include "app/core/usersettings.h"
#include "app/docprops/printing.h"
#include "app/documents/model/tests/docfixture.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/data/packing.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/pageimageevents.h"
#include "app/docwindow/tests/fakeports.h"
#include "app/docwindow/windowstate.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frameface/frameface.h"
#include "app/frameface/tests/nullvoice.h"
#include "app/modes/tests/modesfixture.h"
#include "app/textedit/textboxmodule.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "outside/richtext/textservices.h"
#include "platform/core/errors.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"

namespace docwindow {
namespace {

namespace nt = app::notetype;

using SilentBubble = app::testing::NullVoice;

// A message as one line: the box wraps long texts.
std::string OneLine(const std::string& text) {
  // Each run of blanks and line ends becomes one space and those at the start go, so "delete
  // \r\nit" reads "delete it". A single space at the end would stay.
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// What the notes asked for when they had an anchor made, in page coordinates.
struct DrawnAnchor {
  bool bubble = false;
  int32_t x = 0, y = 0;
  std::string label;
};

// The page's words stand in reading order as recognised; anchors are
// recorded, not drawn.
struct RecordedPage : WindowNotes::PagePorts {
  explicit RecordedPage(app::Documents& docs) : table(docs) {}
  app::Documents& table;
  std::vector<NoteWord> words;
  std::vector<DrawnAnchor> anchors;
  frmChildDoc* DocumentWindow(int16_t doc) override { return docwindow::Window(table, doc); }
  // The words a test put in, returned for every window alike.
  std::vector<NoteWord> PageWords(frmChildDoc&) override { return words; }
  // Only the sign is dropped, so -2 and 2 lead to the same word. The number itself is already the
  // place in reading order, counted from 1.
  int32_t ReadingIndexOf(int16_t, int32_t n) override { return n < 0 ? -n : n; }
  // Says yes for every window; with a no, the anchor cases would have nothing to record.
  bool DrawsAnchors(frmChildDoc&) override { return true; }
  // How far an anchor extends from its corner, across and down. 0 leaves the corner as it is.
  int32_t reach = 0;
  int32_t BubbleAnchorReach(frmChildDoc&) override { return reach; }
  app::AnnotationRef CreateAnchor(frmChildDoc&, bool bubble, int32_t x, int32_t y,
                                  const std::string& label) override {
    // The request is kept and no annotation is made, so the note ends up with a null anchor. Tests
    // must look in this list and not at the note's object.
    anchors.push_back({bubble, x, y, label});
    return nullptr;
  }
  app::AnnotationRef SelectAnchor(frmChildDoc&, const app::AnnotationRef&, bool, bool, int32_t,
                                  int32_t) override {
    return nullptr;
  }
  void TileFootnotePane(int16_t) override {}
  void EndFootnotePane(int16_t) override {}
};

struct RecordedVoice : NullWindowVoiceNotes {
  std::vector<std::string> calls;
  // The sound numbers that the selection box is said to hold, whatever its corners.
  std::vector<int32_t> inBox;
  void PlaceVoiceNote(int16_t, int32_t x, int32_t y) override {
    calls.push_back("Place " + std::to_string(x) + "," + std::to_string(y));
  }
  std::vector<int32_t> SoundsInBox(int16_t, int32_t, int32_t, int32_t, int32_t) override { return inBox; }
  void DeleteSounds(int16_t, const std::vector<int32_t>& ids) override {
    // Only the number of sounds is noted, not which ones.
    calls.push_back("Delete " + std::to_string(ids.size()));
  }
};

// Opens one picture in a real document window and puts the notes object under test over it, with
// page and voice replaced by recorders. A test asks Notes() for the object, changes the note
// tables through T() and compares the tables with what the recorders and the status line received.
class WindowNotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The forms runtime and the text services come first, since the windows made further down and
    // the notes' text boxes are built on them.
    zt::forms::Runtime::Start();
    zt::richtext::RegisterWindowlessTextServices();
    // The fakes' ports with this fixture's modes put in, so that the windows and the notes share
    // one mode state and one set of toolbars.
    DocWindowPortSet s = fakes.Install();
    s.modes = &modes;
    neighbours = std::make_unique<DocWindowPorts>(s);
    // Both folders must exist before the picture is written into one and opened with the other as
    // the place for temporary files.
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(roots.Base() + "/temp");
    windows = std::make_unique<DocumentWindows>(*neighbours, nullptr);
    // The reporter is shared by the whole program and holds a pointer to this fixture, so TearDown
    // must take it off before the fixture goes.
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
    // The settings are shared by all tests of the program. It is set here so that the questions
    // asked before a deletion do not depend on what ran earlier.
    app::Settings.DeleteNoteWarningDisabled = false;
    const std::string path = user + "/page.tif";
    doctest::WriteTiff(path, 1, 800, 1000);
    EXPECT_GT(windows->OpenDocument(path), 0);
    doc = (*docs)->ActiveDocTag();
    // Borrowed from the open windows and valid until they are reset. The checks below stop a test
    // early, before it would use a null window or one that shows no picture.
    w = docwindow::Window(**docs, doc);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Data(), nullptr);
    ASSERT_TRUE(w->IsDisplayingPicture());
  }
  void TearDown() override {
    // The notes go first as they refer to the windows' neighbours and documents, then the windows,
    // then the documents under them. Waiting events are run while the remaining members still
    // exist, and the reporter is removed last so that reports from the closing are still caught.
    notes.reset();
    windows.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();
    zt::SetReporter(nullptr);
  }
  WindowNotes& Notes(bool withVoice = true, TextBoxModule::TextWindows* text = nullptr) {
    // Replaces the object of an earlier call, so a reference from that call must not be used
    // again. A null voice stands for a program without voice notes.
    notes = std::make_unique<WindowNotes>(frame, neighbours->Modes(), neighbours->State(), **docs,
                                          bubbles, page, withVoice ? &voice : nullptr, text);
    return *notes;
  }
  app::AnnotationTables& T() { return w->Data()->Tables(); }
  // A sticky note typed until its text wraps, its size stored as when it
  // loses the focus.
  app::AnnotationRef WrappedStickyNote(WindowNotes& n, int32_t& index) {
    // The index is also the caller's, who needs it to find the note again after its object has
    // been replaced.
    index = n.AddZNDLNoteRecord(doc);
    int32_t top = 300;
    const app::AnnotationRef a = w->Notes().CreateStickyOrText(nt::kSticky, index, 100, top, "", false);
    if (!a) return a;
    // The text is put in after the box is made, not given to CreateStickyOrText, so the box has to
    // grow under it as it does under typing.
    a->put_Text("Cirrus, cumulus, stratus and nimbus are clouds of many kinds and heights");
    // Nothing has the focus here, so the storing that losing it would cause is called directly.
    w->Notes().UpdateStickyOrTextNoteInfo(a, -1);
    return a;
  }

  // The members build on those above them: the folder names on the roots, the documents on both,
  // the fakes on the documents. Keep this order when adding one.
  zt::testing::ScopedRoots roots;
  std::string user = roots.Base() + "/user";
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs =
      std::make_unique<app::ScopedDocuments>(docPorts, user, roots.Base() + "/temp");
  dwtest::Fakes fakes{**docs};
  // The mode state, with the frame's toolbars and the fakes' command bar,
  // that the windows and their notes are made with.
  modes_test::NullStateFacts modeFacts;
  modes_test::NullStateActions modeActions;
  modes_test::NullModeProgramPorts modeHost;
  modes_test::Toolbars toolbars;
  modes_test::GivenCommandBar commandBar{&fakes.commandBar.bar};
  // Holds addresses and references to the five objects above it, which is why they are declared
  // first and so destroyed later.
  app::Modes modes{{modeFacts, modeActions, modeHost, &toolbars, nullptr, nullptr, &commandBar}};
  // Empty until SetUp has the complete port set, as are the windows.
  std::unique_ptr<DocWindowPorts> neighbours;
  std::unique_ptr<DocumentWindows> windows;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
  int16_t doc = 0;
  frmChildDoc* w = nullptr;
  StatusFrame frame;
  SilentBubble speech;
  TeacherNotes::TeacherNoteWindows bubbles{speech};
  // Given the documents directly, so it finds the window by its tag even though it is made before
  // any window is open.
  RecordedPage page{**docs};
  RecordedVoice voice;
  std::unique_ptr<WindowNotes> notes;
};

TEST_F(WindowNotesTest, AFootnotesAnchorStandsAtItsWord) {
  struct Case {
    const char* what;
    bool pageHasWords;
    int32_t position;
    std::string text;
    std::optional<DrawnAnchor> anchor;
  };
  // The two words are set in the loop: "one" from 10,20 to 50,40 and "two" from 60,25 to 100,45.
  // Position 2 gives the corner 60,25. Position 3 is one past the end and takes the right edge of
  // the last word, 100, with its top, 25. Position 0 belongs to no word.
  const std::vector<Case> cases = {
      {"the first word's top-left corner", true, 1, "", DrawnAnchor{false, 10, 20, "1"}},
      {"a later word's", true, 2, "", DrawnAnchor{false, 60, 25, "1"}},
      {"the sign of the position does not count", true, -2, "", DrawnAnchor{false, 60, 25, "1"}},
      {"past the last word: its right edge", true, 3, "", DrawnAnchor{false, 100, 25, "1"}},
      {"a bubble note's anchor is a question mark", true, 1, "29830,1", DrawnAnchor{true, 10, 20, "?"}},
      {"no word: no anchor", true, 0, "", std::nullopt},
      {"a page without words: no anchor", false, 1, "", std::nullopt},
  };
  WindowNotes& n = Notes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts with an empty table, so its note is the first one and its label is "1".
    T().SetNumNotes(0);
    page.anchors.clear();
    page.words.clear();
    if (c.pageHasWords) page.words = {{10, 20, 50, 40, "one"}, {60, 25, 100, 45, "two"}};
    // Records count from 1, so 0 or less would mean that none was added.
    const int32_t index = n.AddZNDLNoteRecord(doc);
    ASSERT_GT(index, 0);
    T().SetNotePosition(index, c.position);
    T().SetNoteText(index, c.text);
    n.AnnotateNotes(doc);
    if (!c.anchor) {
      EXPECT_TRUE(page.anchors.empty());
      continue;
    }
    // Checked before the indexing below, and it also rules out a second anchor for the same note.
    ASSERT_EQ(page.anchors.size(), 1u);
    EXPECT_EQ(page.anchors[0].bubble, c.anchor->bubble);
    EXPECT_EQ(page.anchors[0].x, c.anchor->x);
    EXPECT_EQ(page.anchors[0].y, c.anchor->y);
    EXPECT_EQ(page.anchors[0].label, c.anchor->label);
  }
}

// A bubble note pops up beside its word's top-left corner, or beside the
// last word's right edge for a caret after it (the window's middle is only
// for an anchor it does not show); with small anchors the corner reaches
// over the anchor's edge.
TEST_F(WindowNotesTest, ABubbleNotePopsUpBesideItsWordsCorner) {
  page.words = {{10, 20, 50, 40, "one"}, {60, 25, 100, 45, "two"}};
  WindowNotes& n = Notes();
  TeacherNotes::TeacherNoteText codec;
  TeacherNotes::TeacherNote note;
  note.readFlag = 0;
  note.keyword = "Why?";
  struct Case {
    const char* what;
    int32_t position, reach;
    int32_t x, y;  // the anchor's corner on the page
  };
  // The reach is added to both coordinates: 60 and 25 with a reach of 32 become 92 and 57. The x
  // and y here are thus the far corner of the anchor, while its near corner stays at the word.
  const Case cases[] = {
      {"large anchors: the word's corner", 2, 0, 60, 25},
      {"small anchors: over the anchor's edge", 2, 32, 92, 57},
      {"past the last word: its right edge", 3, 0, 100, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page.reach = c.reach;
    T().SetNumNotes(0);
    const int32_t index = n.AddZNDLNoteRecord(doc);
    T().SetNotePosition(index, c.position);
    // The text must be in the encoded form of a bubble note, as the popup is built from it.
    T().SetNoteText(index, codec.encodeNote(note));
    int32_t left = -1, top = -1, height = 0;
    zt::forms::DialogScript script;
    // The popup is modal and is gone when PopupBubbleHelp returns, so its place is noted while it
    // is up. The script has to be ready before the call.
    script.OnModal([&](zt::forms::Form& f) { left = f.Left(), top = f.Top(), height = f.Height(); });
    n.PopupBubbleHelp(doc, static_cast<int16_t>(index), 0, 0);
    // The near corner is worked out again without the reach, the far one comes from the row.
    // PageRectOnScreen then turns both from page to screen coordinates in place, so that they can
    // be compared with the form's.
    int32_t x1 = c.position > 2 ? 100 : 60, y1 = 25, x2 = c.x, y2 = c.y;
    ASSERT_TRUE(w->Page().PageRectOnScreen(x1, y1, x2, y2));
    // Right of the anchor; above its corner or below its reach.
    EXPECT_NEAR(left, x2, 15);
    // Either side is right: above, the popup's bottom meets the near corner; below, its top meets
    // the far one. Fifteen pixels are allowed for the gap and the rounding.
    if (std::abs(top - (y1 - height)) > 15) EXPECT_NEAR(top, y2, 15);
  }
}

// A sticky note whose text wraps onto a second line is drawn again whole
// when the page's notes are redrawn (a footnote closed or deleted, an
// anchor dragged): its box grows with its text as when it was typed.
TEST_F(WindowNotesTest, AWrappedStickyNoteKeepsItsLinesWhenTheNotesAreDrawnAgain) {
  WindowNotes& n = Notes();
  int32_t index = 0;
  const app::AnnotationRef typed = WrappedStickyNote(n, index);
  ASSERT_NE(typed, nullptr);
  // Measured on the box as it stands on the image, not from the stored size, which has a test of
  // its own.
  auto heightOf = [](const app::AnnotationRef& a) {
    int32_t l = 0, t = 0, r = 0, b = 0;
    a->GetImagePosition(l, t, r, b);
    return b - t;
  };
  const int32_t lines = heightOf(typed);
  int32_t pw = 0, ph = 0;
  typed->GetPreferredImageSize(pw, ph);
  // Proves that there is something to lose: the box is over one and a half times its preferred
  // height. Were the text on one line, the comparison at the end would hold for a box that never
  // grew.
  ASSERT_GT(lines, ph * 3 / 2) << "the text wraps";
  n.AnnotateNotes(doc);
  const app::AnnotationRef drawn = T().GetNoteObject(index);
  ASSERT_NE(drawn, nullptr);
  // A different object shows that the note was really drawn anew; otherwise the heights would be
  // those of one and the same box.
  ASSERT_NE(drawn, typed);
  EXPECT_EQ(heightOf(drawn), lines);
}

// The note table keeps the size the redrawn box has, not one caught while
// its text was still being laid out: the stored size orders the page's
// notes.
TEST_F(WindowNotesTest, ARedrawnStickyNoteStoresTheSizeItsBoxHas) {
  WindowNotes& n = Notes();
  int32_t index = 0;
  ASSERT_NE(WrappedStickyNote(n, index), nullptr);
  n.AnnotateNotes(doc);
  const app::AnnotationRef drawn = T().GetNoteObject(index);
  ASSERT_NE(drawn, nullptr);
  int32_t l = 0, t = 0, r = 0, b = 0;
  drawn->GetImagePosition(l, t, r, b);
  // Height and width are stored together in one number, so the height is taken out before it is
  // compared with the box.
  EXPECT_EQ(app::PackedHeightWidth::Height(T().GetNoteHeightWidth(index)), b - t);
}

TEST_F(WindowNotesTest, ANoteIsPlacedAtTheClickOfItsKind) {
  // The button of the kind being placed is pressed, the others are not.
  auto pressed = [&] {
    // The whole list is compared, so one check covers the button that must be down and the two
    // that must be up.
    std::vector<int16_t> down;
    for (int16_t b : {22, 21, 24})
      if (toolbars.Of(b).value == 1) down.push_back(b);
    return down;
  };
  struct Case {
    int16_t kind;
    int16_t button;
    bool withVoice;
    const char* status;
    int16_t madeType;  // the record made, 0 none
    std::vector<std::string> voiceCalls;
  };
  // The kinds and buttons do not run in step: 2 uses button 22, 3 uses 21 and 4 uses 24. The last
  // row has no voice port; the placing must still start and end as usual, only without a call.
  const std::vector<Case> cases = {
      {2, 22, true, "Point mouse to desired position and click to create text note.", nt::kText, {}},
      {3, 21, true, "Point mouse to desired position and click to create sticky note.", nt::kSticky, {}},
      {4, 24, true, "Point mouse to desired position and click to create voice note.", 0, {"Place 120,340"}},
      {4, 24, false, "Point mouse to desired position and click to create voice note.", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    WindowNotes& n = Notes(c.withVoice);
    T().SetNumNotes(0);
    voice.calls.clear();
    // Placing takes two steps. This one notes the kind, presses the button and shows the hint; the
    // note is made only when the click arrives with its position.
    n.CreateStickyOrTextOrVoiceNote(doc, c.kind);
    EXPECT_EQ(n.NotePlacementKind(), c.kind);
    EXPECT_EQ(frame.status, c.status);
    EXPECT_EQ(pressed(), std::vector<int16_t>{c.button});
    n.ContinueCreateStickyOrTextOrVoiceNote(doc, 120, 340);
    EXPECT_EQ(n.NotePlacementKind(), 0) << "the placing ends with the click";
    EXPECT_EQ(frame.status, "");
    EXPECT_TRUE(pressed().empty()) << "the click releases the button";
    EXPECT_EQ(voice.calls, c.voiceCalls);
    // A voice note is handed to the voice port and never gets a record in the note table.
    if (c.madeType == 0) {
      EXPECT_EQ(T().GetNumNotes(), 0);
      continue;
    }
    ASSERT_EQ(T().GetNumNotes(), 1);
    EXPECT_EQ(T().GetNoteType(1), c.madeType);
    // Only the left edge is compared with the click.
    EXPECT_EQ(T().GetNoteLeft(1), 120);
    ASSERT_NE(T().GetNoteObject(1), nullptr);
  }
  WindowNotes& n = Notes();
  n.CreateStickyOrTextOrVoiceNote(doc, 3);
  // No click came between the two commands, so the second cancels the first and must release the
  // button as the click would have.
  n.CreateStickyOrTextOrVoiceNote(doc, 3);
  EXPECT_EQ(n.NotePlacementKind(), 0) << "the same command again ends the placing";
  EXPECT_TRUE(pressed().empty());
}

// A sticky note printed takes the colours its document gives it.
TEST_F(WindowNotesTest, APrintedStickyNoteHasItsDocumentsColours) {
  WindowNotes& n = Notes();
  app::DocumentNoteOptions& o = w->Data()->NoteOptions();
  // Set before the note is placed, each with a number of its own, so that the printed note can be
  // traced to them.
  o.StickyBackColorChanged(10, false);
  o.StickyForeColorChanged(12, false);
  T().SetNumNotes(0);
  n.CreateStickyOrTextOrVoiceNote(doc, 3);
  n.ContinueCreateStickyOrTextOrVoiceNote(doc, 120, 340);
  ASSERT_EQ(T().GetNumNotes(), 1);
  w->Data()->CacheHSN(true);
  const std::vector<Printing::PrintNote> printed = n.PrintedNotes(doc, 1, 1);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].backColour, ColorNumberToRGB(10));
  EXPECT_EQ(printed[0].foreColour, ColorNumberToRGB(12));
  // Guards the two checks above: if both numbers gave the same colour, exchanged text and
  // background colours would go unnoticed.
  EXPECT_NE(ColorNumberToRGB(10), ColorNumberToRGB(12));
}

TEST_F(WindowNotesTest, DeletingTheNotesInABoxNamesThemAndAsks) {
  struct Case {
    int stickies, texts, sounds;
    int answer;  // 6 yes, 7 no
    const char* question;
    int kept;
    std::vector<std::string> voiceCalls;
  };
  // An empty box still gets a message, but nothing is deleted. One note is asked about as "it",
  // more as "all of them". Text notes are named before sticky notes whatever order they were made
  // in, and kinds with none are left out. The answer No keeps all three notes.
  const std::vector<Case> cases = {
      {0, 0, 0, 6, "There are no text notes, sticky notes or voice notes in the selection box.", 0, {}},
      {1, 0, 0, 6, "The selection contains 1 sticky note. Do you want to delete it?", 0, {}},
      {1,
       2,
       0,
       7,
       "The selection contains 2 text notes and 1 sticky note. Do you want to delete all of them?",
       3,
       {}},
      {2,
       1,
       3,
       6,
       "The selection contains 1 text note, 2 sticky notes and 3 voice notes. Do you want to delete all of "
       "them?",
       0,
       {"Delete 3"}},
  };
  WindowNotes& n = Notes();
  // The selection box, corner to corner. The notes made below start at 50 across and at 50, 200
  // and 350 down, so all of them lie in it.
  neighbours->State().rubberBandCorners = {0, 0, 700, 900};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    // The drawn boxes are taken away first, while the table still counts the notes they belong to;
    // the count is cleared after that.
    T().ImageControlRemoveNoteAnnotations();
    T().SetNumNotes(0);
    voice.calls.clear();
    // The same number repeated is enough, as only the count of sounds reaches the question and the
    // recorded call.
    voice.inBox.assign(static_cast<std::size_t>(c.sounds), 7);
    for (int i = 0; i < c.stickies + c.texts; ++i) {
      const int32_t index = n.AddZNDLNoteRecord(doc);
      // The sticky notes come first: with two stickies and one text, the indexes 0 and 1 are
      // sticky and 2 is text.
      n.CreateStickyOrText(doc, i < c.stickies ? nt::kSticky : nt::kText, index, 50, 50 + 150 * i, "note");
    }
    zt::forms::DialogScript script;
    // The answer must be waiting before the deletion starts, since the message box is shown and
    // answered inside the call.
    script.AnswerMessage(c.answer);
    n.DeleteMultipleNotes(doc);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(OneLine(script.Messages()[0].text), c.question);
    int kept = 0;
    // A note counts as kept by its ident and not by the length of the table, so a record left
    // behind without one is not counted.
    for (int32_t i = 1; i <= T().GetNumNotes(); ++i) kept += T().GetNoteIdent(i) > 0;
    EXPECT_EQ(kept, c.kept);
    // The voice port hears of a deletion only after Yes and only when the box holds sounds, and
    // then once for all three.
    EXPECT_EQ(voice.calls, c.voiceCalls);
  }
}

// Fill in the Blanks works under the hourglass over the whole program, the
// main window with the documents, and gives the normal pointer back.
TEST_F(WindowNotesTest, FillInTheBlanksShowsTheHourglassOverTheMainWindowToo) {
  struct MainPointer : NullTextPorts {
    // Every pointer code in order, so that a missing return to the normal pointer would show as
    // well as a missing hourglass.
    std::vector<int16_t> set;
    void SetMousePointer(int16_t code) override { set.push_back(code); }
  } host;
  // The one host serves as both ports the text windows ask for, so a pointer change through either
  // is caught.
  TextBoxModule::TextWindows text(host, host);
  // The notes reach the main window's pointer through the text windows given here; the other tests
  // leave them null.
  Notes(true, &text).AddAnswerNotesToTest(doc);
  EXPECT_EQ(frame.status, "0 fields found.");
  // The page has no fields, and even then the hourglass must come and go exactly once.
  EXPECT_EQ(host.set, (std::vector<int16_t>{TextBoxModule::kPointerHourglass, TextBoxModule::kPointerDefault}));
}

}  // namespace
}  // namespace docwindow
