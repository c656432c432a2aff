// Zandrel Tessaly - GPL-3.0-or-later
// Sticky and text notes on a page image on the offscreen display: made,
// typed into, moved, sized, stored in the page's marks, read back,
// converted and deleted.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/core/usersettings.h"
#include "app/documents/model/tests/docfixture.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/data/packing.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/frmchilddoc_p.h"
#include "app/docwindow/notebox.h"
#include "app/docwindow/predictionwindows.h"
#include "app/docwindow/tests/fakeports.h"
#include "app/docwindow/windowlookup.h"
#include "app/docwindow/windowwords.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "controls/pageimage/annotations/annotationfont.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/richtext/textservices.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/gdi/clipboard.h"

namespace docwindow {
namespace {

namespace nt = app::notetype;
using app::PackedHeightWidth;
using app::PackedTopLeft;

// Each test opens a one-page TIFF of 800 by 1000 pixels in a DocumentWindows whose neighbours are
// fakes, then works through the window's Notes(). A note has two sides that must agree: its record
// in the tables, reached by T(), and its box on the image control. The tests act on one side and
// check the other, with the fakes' log showing which neighbours were called.
class StickyNoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    zt::richtext::RegisterWindowlessTextServices();
    // The window set is built on these ports by reference, so they are installed first and are
    // kept in a member that lives as long as the fixture.
    neighbours = std::make_unique<DocWindowPorts>(fakes.Install());
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(roots.Base() + "/temp");
    windows = std::make_unique<DocumentWindows>(*neighbours, nullptr);
    // The callback holds this fixture's pointer, so TearDown has to take it out again before the
    // fixture goes.
    zt::SetReporter([this](bool, std::string_view text) { reports.emplace_back(text); });
    // Settings are global to the program and the delete test switches the warning off, so each
    // test begins by putting these back.
    app::Settings.DeleteNoteWarningDisabled = false;
    app::Settings.BoxesAroundImageHighlights = false;
    const std::string path = user + "/page.tif";
    doctest::WriteTiff(path, 1, 800, 1000);
    EXPECT_GT(windows->OpenDocument(path), 0);
    // A plain pointer to the window of the document just opened; it is not owned here and must not
    // be used once windows is reset.
    w = docwindow::Window(**docs, (*docs)->ActiveDocTag());
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Data(), nullptr);
  }
  // Windows go before the documents they were opened on. The events still pending run next, while
  // the reporter is in place, and the reporter is cleared last.
  void TearDown() override {
    windows.reset();
    docs.reset();
    zt::forms::Runtime::DoEvents();
    zt::SetReporter(nullptr);
  }
  app::AnnotationTables& T() { return w->Data()->Tables(); }
  // A record as the notes' AddZNDLNoteRecord makes it.
  int32_t NewRecord(int32_t id) {
    // Records are numbered from 1, so the new record's number is the count plus one. The ident is
    // a separate value that the caller chooses. The record begins as a footnote;
    // CreateStickyOrText gives it its real type.
    const int32_t n = T().GetNumNotes() + 1;
    T().SetNumNotes(n);
    T().SetNoteIdent(n, id);
    T().SetNoteType(n, nt::kFootnote);
    return n;
  }
  app::AnnotationRef Make(int16_t type, int32_t id, int32_t x, int32_t y, const std::string& text = "") {
    // The record has to exist before the box, because the box is made for record number n and not
    // for the ident. Most tests hand out idents 1, 2, 3 in order, so that ident and record number
    // agree and either can index the table.
    const int32_t n = NewRecord(id);
    int32_t top = y;
    return w->Notes().CreateStickyOrText(type, n, x, top, text, false);
  }
  static Docuvant::AnnotationValue Prop(const app::AnnotationRef& a, const char* name) {
    // The result of GetProperty is not looked at. A property that holds something other than a
    // bool shows up when the caller's std::get<bool> throws.
    Docuvant::AnnotationValue v;
    a->GetProperty(name, v);
    return v;
  }
  static std::string TextOf(const app::AnnotationRef& a) {
    std::string text;
    a->get_Text(text);
    return text;
  }
  static int32_t Width(const app::AnnotationRef& a) {
    // Starting from zeros, a position that is not filled in reads as a width of 0 and fails the
    // checks that expect a visible box.
    int32_t l = 0, t = 0, r = 0, b = 0;
    a->GetImagePosition(l, t, r, b);
    return r - l;
  }

  // Members are built in the order written: the paths need roots, docs needs the paths, and fakes
  // needs the opened docs. Moving one above what it uses would read an unbuilt member.
  zt::testing::ScopedRoots roots;
  std::string user = roots.Base() + "/user";
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs =
      std::make_unique<app::ScopedDocuments>(docPorts, user, roots.Base() + "/temp");
  dwtest::Fakes fakes{**docs};
  std::unique_ptr<DocWindowPorts> neighbours;
  std::unique_ptr<DocumentWindows> windows;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> reports;
  frmChildDoc* w = nullptr;
};

TEST_F(StickyNoteTest, EachKindIsMadeWithItsWidthAndLook) {
  const app::AnnotationRef sticky = Make(nt::kSticky, 1, 100, 200, "Remember");
  ASSERT_NE(sticky, nullptr);
  EXPECT_EQ(T().GetNoteType(1), nt::kSticky);
  // A footnote keeps its place in the text here; a note on the image has none and holds -1.
  EXPECT_EQ(T().GetNotePosition(1), -1);
  // Pack takes the top first and the left second, the reverse of Make's x and y, so a note made at
  // 100, 200 is packed as (200, 100).
  EXPECT_EQ(T().GetNoteTopLeft(1), PackedTopLeft::Pack(200, 100));
  EXPECT_EQ(T().GetNoteObject(1), sticky);
  EXPECT_EQ(Width(sticky), 600);  // a fixed width of 600 pixels
  EXPECT_EQ(std::get<bool>(Prop(sticky, "Transparent")), false);
  EXPECT_EQ(std::get<bool>(Prop(sticky, "Border")), true);
  EXPECT_TRUE(w->IsDirty());

  // An empty text note of automatic width stays visible: opaque orange.
  const app::AnnotationRef empty = Make(nt::kText, 2, 100, 500);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(T().GetNoteType(2), nt::kText);
  EXPECT_EQ(std::get<bool>(Prop(empty, "Transparent")), false);
  uint32_t back = 0;
  empty->get_BackColor(back);
  EXPECT_EQ(back, ColorNumberToRGB(22));
  EXPECT_GT(Width(empty), 0);  // a note of size 0 could not be found again
  int16_t autoSize = 0;
  empty->get_AutoSize(autoSize);
  EXPECT_NE(autoSize, 0);

  // A text note with text is transparent and borderless.
  const app::AnnotationRef text = Make(nt::kText, 3, 100, 700, "Cirrus, cumulus, stratus and nimbus");
  EXPECT_EQ(std::get<bool>(Prop(text, "Border")), false);
  EXPECT_GT(Width(text), Width(empty));

  // Typed into, an automatic width grows with the line, at any zoom.
  w->ImageControl().put_Zoom(60);
  // Measured after the zoom is set, because an automatic width is laid out again when the zoom
  // changes and the growth below must come from the typing alone.
  const int32_t before = Width(empty);
  empty->SetFocus();
  for (char c : std::string("Cirrus, cumulus, stratus")) {
    Docuvant::AnnotationInput in;
    in.kind = Docuvant::AnnotationInput::Kind::Char;
    in.keyCode = c;
    empty->OnInputMessage(in);
  }
  EXPECT_GT(Width(empty), before + 50);
  // The upper bounds, here and on the height below, catch a box blown out to the page's 800 pixels
  // or wrapped into a tall column.
  EXPECT_LT(Width(empty), 800) << "the line, not more";
  { int32_t l = 0, tp = 0, r = 0, b = 0; empty->GetImagePosition(l, tp, r, b); EXPECT_LT(b - tp, 120); }
  // Puts the typed text and the measured size into record 2. This has to come before the boxes are
  // removed, since the redraw below takes its width and text from the table.
  w->Notes().UpdateStickyOrTextNoteInfo(empty, 2);
  // Drawn again from the table (a page turn), it fits its text again.
  const int32_t typed = Width(empty);
  // Takes the boxes away but leaves the records, so the note can be built again from what the
  // table holds.
  T().ImageControlRemoveNoteAnnotations();
  int32_t top2 = 500, left2 = 100;
  w->Notes().ImageControlAddStickyOrTextNote(top2, left2, T().GetNoteWidth(2), 2, T().GetNoteText(2), 9,
                                     false);
  ASSERT_NE(T().GetNoteObject(2), nullptr);
  // Two pixels of slack are allowed for measuring again; a box cut back to its empty width would
  // fall far below that.
  EXPECT_GE(Width(T().GetNoteObject(2)), typed - 2);

  // A wrong kind makes nothing.
  const int32_t n = NewRecord(4);
  int32_t top = 10;
  EXPECT_EQ(w->Notes().CreateStickyOrText(1, n, 10, top, "", false), nullptr);
}

// Made in the right margin of the 800-pixel page, a sticky note keeps its
// width and moves in to end at the page's edge; one made further in stays
// where it was made.
TEST_F(StickyNoteTest, ANoteMadeAtTheRightEdgeMovesInsideThePage) {
  struct Case {
    // The left edge expected for a box 600 wide on a page 800 wide, where 200 is the furthest left
    // edge that still fits. Made at 780 it would end at 1380, so it moves in to 200; 201 is just
    // one pixel too far; 150 ends at 750 and stays; -5 is brought in to 0.
    int32_t x, left;
  };
  int32_t id = 0;
  for (const Case& c :
       {Case{780, 200}, Case{799, 200}, Case{201, 200}, Case{150, 150}, Case{-5, 0}}) {
    SCOPED_TRACE(c.x);
    // The table is new for this test, so the ident counts up together with the record number and
    // can index the table below.
    const app::AnnotationRef a = Make(nt::kSticky, ++id, c.x, 300, "As");
    ASSERT_NE(a, nullptr);
    int32_t l = 0, t = 0, r = 0, b = 0;
    a->GetImagePosition(l, t, r, b);
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(r - l, 600);
    // The table has to hold the place after the move, not the one asked for, or the next drawing
    // would put the note elsewhere.
    EXPECT_EQ(T().GetNoteTopLeft(id), PackedTopLeft::Pack(300, c.left));
  }
}

TEST_F(StickyNoteTest, MovesSizesAndTypingReachTheTableAndThePageMarks) {
  const app::AnnotationRef a = Make(nt::kSticky, 1, 100, 200, "first");
  w->Notes().UpdateStickyOrTextNoteInfo(a, -1);  // the measured size, not a change
  // The dirty flag, the change count and the fakes' log are all cleared, so that whatever shows up
  // afterwards comes from the second update.
  w->MarkClean();
  T().ResetHSNChangeCount();
  fakes.log.clear();
  // With -1 in place of a record number, the update finds the record from the annotation. Place,
  // size and text are as stored, so it must leave the document clean and the highlights alone.
  w->Notes().UpdateStickyOrTextNoteInfo(a, -1);
  EXPECT_FALSE(w->IsDirty()) << "nothing changed";
  EXPECT_FALSE(fakes.Saw("RefreshImageHighlights"));

  int32_t l = 0, t = 0, r = 0, b = 0;
  a->GetImagePosition(l, t, r, b);
  // Both edges shift by 10, which keeps the width and takes the stored left from 100 to 110.
  a->Move(l + 10, t, r + 10, b);
  w->Notes().NoteDraggingStopped(a);
  EXPECT_EQ(T().GetNoteTopLeft(1), PackedTopLeft::Pack(200, 110));
  EXPECT_TRUE(w->IsDirty());
  EXPECT_TRUE(fakes.Saw("RefreshImageHighlights")) << "the highlights follow the moved words";
  EXPECT_EQ(T().HSNChangeCount(), 0) << "the marks were written";

  // The variables still hold the place before the first move, so l + 10 is 110, where the note
  // already stands. The right edge becomes 410, which makes the width 300.
  a->Move(l + 10, t, l + 10 + 300, b);
  a->put_Text("first and second");
  // One call carries both the new size and the new text into the table.
  w->Notes().NoteChanged(a);
  EXPECT_EQ(PackedHeightWidth::Width(T().GetNoteHeightWidth(1)), 300);
  EXPECT_EQ(T().GetNoteText(1), "first and second");

  // Stored and read back: kind, place, size and text come back.
  ASSERT_TRUE(w->Data()->CacheHSN(true));
  // UncacheHSN fills the table from the marks that CacheHSN just wrote, so from here on the checks
  // read stored values and not those left over from the editing.
  ASSERT_TRUE(w->Data()->UncacheHSN(true));
  ASSERT_EQ(T().GetNumNotes(), 1);
  EXPECT_EQ(T().GetNoteType(1), nt::kSticky);
  EXPECT_EQ(T().GetNoteText(1), "first and second");
  EXPECT_EQ(T().GetNoteTopLeft(1), PackedTopLeft::Pack(200, 110));
  EXPECT_EQ(PackedHeightWidth::Width(T().GetNoteHeightWidth(1)), 300);
}

TEST_F(StickyNoteTest, AnAutomaticWidthKeepsItsSignAndAnEmptiedTextNoteTurnsOrange) {
  const app::AnnotationRef a = Make(nt::kText, 1, 50, 50, "words");
  w->Notes().UpdateStickyOrTextNoteInfo(a, -1);
  // The sign of the packed width tells the two kinds apart: negative for a width that follows the
  // text, positive for one set by hand.
  EXPECT_LT(PackedHeightWidth::Width(T().GetNoteHeightWidth(1)), 0);
  // Spaces alone count as no text, so the note turns opaque as an empty one does and stays
  // findable on the page.
  a->put_Text("  ");
  w->Notes().NoteChanged(a);
  EXPECT_EQ(std::get<bool>(Prop(a, "Transparent")), false);
  a->put_Text("back again");
  w->Notes().NoteChanged(a);
  EXPECT_EQ(std::get<bool>(Prop(a, "Transparent")), true);
}

TEST_F(StickyNoteTest, ConversionsFollowThePopupsNote) {
  const app::AnnotationRef a = Make(nt::kText, 1, 50, 50, "words");
  // The conversions act on the annotation held in this field and not on the focused note, so it
  // has to be set before each group of calls.
  w->Data()->Fields.objPropsAnn = a;
  w->Notes().MakeSelectedNoteSticky();
  EXPECT_EQ(T().GetNoteType(1), nt::kSticky);
  EXPECT_EQ(std::get<bool>(Prop(a, "Border")), true);
  w->Notes().MakeSelectedNoteText();
  EXPECT_EQ(T().GetNoteType(1), nt::kText);

  const app::AnnotationRef s = Make(nt::kSticky, 2, 50, 300, "fixed");
  w->Data()->Fields.objPropsAnn = s;
  // A known size is written straight into the record, so that the packed value after the switch
  // can be worked out exactly.
  T().SetNoteHeightWidth(2, PackedHeightWidth::Pack(100, 300));
  w->Notes().MakeSelectedNoteManualOrAutoWidth(false);
  // The height is scaled by 32768 and the signed width added to it. For height 100 and automatic
  // width 300 that is 3276800 - 300 = 3276500; the height survives and just the width's sign
  // turns. Switching to manual gives back +300.
  EXPECT_EQ(T().GetNoteHeightWidth(2), 100 * 32768 - 300);
  w->Notes().MakeSelectedNoteManualOrAutoWidth(true);
  EXPECT_EQ(PackedHeightWidth::Width(T().GetNoteHeightWidth(2)), 300);
}

// Note options changed for the document reach the notes on the page:
// sticky notes take font and both colours, text notes font and text
// colour; a footnote's record is not a box and stays as it was.
TEST_F(StickyNoteTest, TheDocumentsNoteOptionsReachThePagesNotes) {
  const app::AnnotationRef sticky = Make(nt::kSticky, 1, 50, 50, "sticky");
  const app::AnnotationRef text = Make(nt::kText, 2, 50, 400, "text");
  NewRecord(3);  // a footnote
  uint32_t textBack = 0;
  // Kept from before the options change, to show below that the sticky notes' new background did
  // not spill over to the text note.
  text->get_BackColor(textBack);
  app::DocumentNoteOptions& o = w->Data()->NoteOptions();
  o.StickyFontSizeChanged(20, false);
  o.StickyFontBoldChanged(true, false);
  o.StickyBackColorChanged(3, false);
  o.StickyForeColorChanged(4, false);
  o.TextFontChanged("Courier New", false);
  o.TextForeColorChanged(9, false);
  // Carries the document's options to the boxes on the page, so it has to follow the setters
  // above.
  w->Notes().UpdateStickyOrTextNoteFontAndColor();
  Docuvant::FontPtr font;
  ASSERT_EQ(sticky->get_Font(font), Docuvant::S_OK);
  // The font holds its size in ten-thousandths, so 20 reads back as 200000.
  EXPECT_EQ(font->Get().size, 20 * 10000);
  // 700 is the weight of bold; a heavier face would pass as well.
  EXPECT_GE(font->Get().weight, 700);
  uint32_t c = 0;
  sticky->get_BackColor(c);
  EXPECT_EQ(c, ColorNumberToRGB(3));
  sticky->get_ForeColor(c);
  EXPECT_EQ(c, ColorNumberToRGB(4));
  ASSERT_EQ(text->get_Font(font), Docuvant::S_OK);
  EXPECT_EQ(font->Get().name, "Courier New");
  text->get_ForeColor(c);
  EXPECT_EQ(c, ColorNumberToRGB(9));
  text->get_BackColor(c);
  EXPECT_EQ(c, textBack) << "a text note has no background of its own";
  // The record without a box must still have none: the update may not make one for it.
  EXPECT_EQ(T().GetNoteObject(3), nullptr);
}

TEST_F(StickyNoteTest, DeletingAsksAndNoKeepsTheNote) {
  const app::AnnotationRef a = Make(nt::kSticky, 1, 100, 200, "keep me");
  // A second note is there so that the survivor's ident shows which record was deleted.
  Make(nt::kSticky, 2, 100, 600, "other");
  // Getting the focus is what makes this the selected note, the one the delete call works on.
  w->Notes().NoteGotFocus(a);
  EXPECT_TRUE(w->Notes().StickyOrTextNoteIsSelected());
  zt::forms::DialogScript script;
  script.AnswerMessage(7);  // No
  w->Notes().DeleteSelectedStickyOrTextNote();
  ASSERT_EQ(script.Messages().size(), 1u);
  // A find result of 0 means the question begins with these words; the rest of it is left open.
  EXPECT_EQ(script.Messages()[0].text.find("Do you want to"), 0u);
  EXPECT_EQ(T().GetNoteIdent(1), 1);

  app::Settings.DeleteNoteWarningDisabled = true;
  // The selection is set by hand, so the second delete does not depend on what the refused one
  // left selected.
  w->Data()->Fields.objSelectedNote = a;
  w->Notes().DeleteSelectedStickyOrTextNote();
  EXPECT_EQ(script.Messages().size(), 1u) << "no question with the warning off";
  ASSERT_EQ(T().GetNumNotes(), 1) << "the freed record went with the marks' round trip";
  // The other note has moved down from record 2 to record 1. Record numbers are not stable across
  // a delete; the ident is what identifies a note.
  EXPECT_EQ(T().GetNoteIdent(1), 2);
  EXPECT_FALSE(w->Notes().StickyOrTextNoteIsSelected());
  EXPECT_TRUE(fakes.Saw("AnnotateNotes")) << "the page's notes are drawn again";
}

// The question is a window of its own: it takes the keyboard from the
// note being written, which so stops being the selected one.  Enter on it
// (Yes) still deletes the note chosen; the note stayed on the page.
TEST_F(StickyNoteTest, YesDeletesTheNoteWhoseFocusTheQuestionTook) {
  Make(nt::kSticky, 1, 100, 200, "keep me");
  const app::AnnotationRef a = Make(nt::kText, 2, 100, 600, "delete me");
  w->Show();
  w->ImageControl().Window()->TakeFocus();
  ASSERT_EQ(a->SetFocus(), Docuvant::S_OK);
  ASSERT_TRUE(w->Notes().StickyOrTextNoteIsSelected());
  // Enter once the question holds the keyboard.
  const std::string page = w->Name() + ".";
  std::function<void()> answer = [&] {
    const std::string focus = zt::forms::user::FocusedControl();
    if (focus.empty() || focus.rfind(page, 0) == 0) return zt::EventLoop::Ui().Post(answer);
    zt::forms::user::PressKeyAtFocus(13);
  };
  zt::EventLoop::Ui().Post(answer);
  w->Notes().DeleteSelectedStickyOrTextNote();
  ASSERT_EQ(T().GetNumNotes(), 1) << "the note went";
  EXPECT_EQ(T().GetNoteIdent(1), 1) << "the other one stayed";
}

TEST_F(StickyNoteTest, FocusCountsAndEscapeEndsTheEditing) {
  const app::AnnotationRef a = Make(nt::kText, 1, 100, 200, "");
  // The focus handler is called directly here, without going through the control; the Escape test
  // below takes the way through SetFocus.
  w->Notes().NoteGotFocus(a);
  EXPECT_EQ(w->Notes().nOpenTextOrStickyNotes, 1);
  // The note has no text and would be opaque at rest, so this shows that the focus overrides the
  // look of an empty note.
  EXPECT_EQ(std::get<bool>(Prop(a, "Transparent")), true) << "transparent while typed into";
  w->Notes().NoteLostFocus(a);
  EXPECT_EQ(w->Notes().nOpenTextOrStickyNotes, 0);
  EXPECT_FALSE(w->Notes().StickyOrTextNoteIsSelected());
  EXPECT_EQ(std::get<bool>(Prop(a, "Transparent")), false) << "empty again: orange";
}

// The notes' switches follow the document: editable, read-only, copy
// protected, and the drag-and-drop setting.
TEST_F(StickyNoteTest, NoteSwitchesFollowEditingCopyingAndDragDrop) {
  // The idents 7 and 8 differ from the record numbers 1 and 2 here, which does not matter because
  // only the boxes are checked.
  const app::AnnotationRef sticky = Make(3, 7, 100, 100, "a");
  const app::AnnotationRef text = Make(2, 8, 300, 300, "b");
  ASSERT_TRUE(sticky && text);
  struct Case {
    const char* what;
    // These three are set before the switches are worked out; the four below are what each box
    // must then show.
    bool editable, protect, dragDrop;
    // In the rows, dragging follows editable and noEdit is its opposite. Drops need both editable
    // and the drag-and-drop setting, while dragging text out depends on copy protection alone: a
    // read-only note still allows it.
    bool draggable, noEdit, acceptDrops, textDrags;
  } cases[] = {
      {"editable", true, false, true, true, false, true, true},
      {"read-only", false, false, true, false, true, false, true},
      {"copy protected", false, true, true, false, true, false, false},
      {"drag and drop off", true, false, false, true, false, false, true},
  };
  // The setting is global, so its value is put back at the end for the tests that follow.
  const bool savedDragDrop = app::Settings.EnableDragDrop;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w->Model()->DocEditingEnabled = c.editable;
    w->Model()->CopyProtected = c.protect;
    app::Settings.EnableDragDrop = c.dragDrop;
    ASSERT_EQ(w->IsEditable(), c.editable);
    // Works the switches out again for the boxes already on the page, after the model and the
    // setting have changed.
    w->CheckDragDropEnabled();
    for (const app::AnnotationRef& a : {sticky, text}) {
      EXPECT_EQ(std::get<bool>(Prop(a, "Draggable")), c.draggable);
      EXPECT_EQ(std::get<bool>(Prop(a, "Resizable")), c.draggable);
      EXPECT_EQ(std::get<bool>(Prop(a, "NoEdit")), c.noEdit);
      EXPECT_EQ(std::get<bool>(Prop(a, "AcceptDrops")), c.acceptDrops);
      EXPECT_EQ(std::get<bool>(Prop(a, "EnableTextDrags")), c.textDrags);
    }
  }
  app::Settings.EnableDragDrop = savedDragDrop;
}

// Keys reach a note the way the control routes them.
void Key(const app::AnnotationRef& a, Docuvant::AnnotationInput::Kind kind, int32_t code) {
  // The code is a key code for KeyDown and KeyUp but a character for Char. One real key press
  // makes all three messages, and nothing here derives one from another, so a test sends each that
  // it needs.
  Docuvant::AnnotationInput in;
  in.kind = kind;
  in.keyCode = code;
  a->OnInputMessage(in);
}

TEST_F(StickyNoteTest, EscapeEndsTheTypingAndKeepsTheText) {
  for (int16_t kind : {nt::kText, nt::kSticky}) {
    SCOPED_TRACE(kind);
    // The ident is taken as the next record number, so it can index the table when the text is
    // checked.
    const int32_t id = T().GetNumNotes() + 1;
    const app::AnnotationRef a = Make(kind, id, 100, 100 + 200 * id);
    ASSERT_EQ(a->SetFocus(), Docuvant::S_OK);
    ASSERT_EQ(w->Notes().nOpenTextOrStickyNotes, 1) << "the control told the window";
    for (char c : std::string("kept")) Key(a, Docuvant::AnnotationInput::Kind::Char, c);
    // 27 is Escape. The typing so far stands in the box; ending the editing is what has to bring
    // it into the table.
    Key(a, Docuvant::AnnotationInput::Kind::KeyDown, 27);
    EXPECT_EQ(w->Notes().nOpenTextOrStickyNotes, 0) << "Escape ended the editing";
    EXPECT_FALSE(w->Notes().StickyOrTextNoteIsSelected());
    EXPECT_EQ(T().GetNoteText(id), "kept");
    // The release of Escape arrives after the editing has ended and must not start it again, and
    // neither may the character after it.
    Key(a, Docuvant::AnnotationInput::Kind::KeyUp, 27);
    Key(a, Docuvant::AnnotationInput::Kind::Char, 'x');
    EXPECT_EQ(TextOf(a), "kept") << "typing no longer reaches the note";
  }
}

// Cut, Copy and Paste of a page go to the selected note's own text, unless
// the document is protected from copying.
TEST_F(StickyNoteTest, CutCopyAndPasteWorkOnTheSelectedNotesOwnText) {
  const app::AnnotationRef a = Make(nt::kSticky, 1, 100, 200, "rivers and lakes");
  w->Model()->DocEditingEnabled = true;
  w->Notes().NoteGotFocus(a);
  fakes.notes.selected = true;
  auto select = [&](int32_t start, int32_t end) {
    // Sel takes a start and an end, the end not included: 0 and 6 pick "rivers". Equal values make
    // a bare caret.
    a->SetProperty("Sel", Docuvant::AnnotationValue(std::vector<int32_t>{start, end}));
  };
  zt::gdi::SetClipboardText("");
  select(0, 6);
  w->EditCopy();
  EXPECT_EQ(zt::gdi::ClipboardText(), "rivers");
  // Characters 6 to 9 are the space and "and", so cutting them leaves "rivers lakes", 12
  // characters long. The caret at 12 below is therefore its end, and the paste appends.
  select(6, 10);
  w->EditCut();
  EXPECT_EQ(zt::gdi::ClipboardText(), " and");
  EXPECT_EQ(TextOf(a), "rivers lakes");
  select(12, 12);
  w->EditPaste();
  EXPECT_EQ(TextOf(a), "rivers lakes and");
  EXPECT_TRUE(notices.texts.empty());
  EXPECT_TRUE(w->IsDirty()) << "the note's text changed";

  w->Model()->CopyProtected = true;
  // A known text on the clipboard shows that neither call writes to it. Cut must leave the note
  // alone too, or the words would be lost without a copy.
  zt::gdi::SetClipboardText("kept");
  select(0, 6);
  w->EditCopy();
  w->EditCut();
  EXPECT_EQ(zt::gdi::ClipboardText(), "kept") << "protected from copying";
  EXPECT_EQ(TextOf(a), "rivers lakes and");
  fakes.notes.selected = false;
}

// A note's box as word prediction reads and writes it.
TEST_F(StickyNoteTest, ANotesBoxGivesItsTextSelectionAndFont) {
  const app::AnnotationRef a = Make(nt::kText, 1, 100, 200, "red sky");
  EXPECT_EQ(NoteBoxText(a), "red sky");
  // The end is not included: 4 to 7 covers "sky", which the replacement below turns into "sea".
  SetNoteBoxSelection(a, 4, 7);
  int32_t start = -1, end = -1;
  NoteBoxSelection(a, start, end);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 7);
  ReplaceNoteBoxSelection(a, "sea");
  EXPECT_EQ(NoteBoxText(a), "red sea");
  EXPECT_GT(NoteBoxFontSize(a), 0.0);
  // The variables still hold 4 and 7, so the sum of 0 shows that a null note overwrites them.
  NoteBoxSelection(nullptr, start, end);
  EXPECT_EQ(start + end, 0) << "no note, no selection";
}

// Word prediction's window follows the caret of the note being typed on a
// page: the page's window shows no text box whose caret could stand in.
TEST_F(StickyNoteTest, ThePredictionWindowFindsTheCaretOfTheNoteBeingTyped) {
  using Kind = Docuvant::AnnotationInput::Kind;
  struct Lookup : WindowLookup, WindowWords {
    frmChildDoc* window = nullptr;
    frmChildDoc* WindowOfTag(int16_t) override { return window; }
    std::string SelectedWords(int16_t) override { return {}; }
    bool PageHasRecognisedText(int16_t, int32_t) override { return false; }
    std::string RecognisedTextOfPage(int16_t, int32_t) override { return {}; }
    void RestoreShownPage(int16_t) override {}
  } lookup;
  lookup.window = w;
  PredictionDocWindows prediction(*neighbours, lookup, lookup);
  const app::AnnotationRef a = Make(nt::kText, 1, 100, 200, "");
  ASSERT_EQ(a->SetFocus(), Docuvant::S_OK);
  zt::forms::Runtime::DoEvents();
  int32_t x = -1, y = -1;
  ASSERT_TRUE(prediction.CaretOnScreen(w->DocTag(), x, y)) << "the note's caret is read";
  int32_t noteX = -1, noteY = -1;
  ASSERT_TRUE(NoteBoxCaretOnScreen(a, noteX, noteY));
  EXPECT_EQ(x, noteX);
  EXPECT_EQ(y, noteY);
  for (char c : std::string("www")) Key(a, Kind::Char, c);
  int32_t typedX = -1, typedY = -1;
  ASSERT_TRUE(prediction.CaretOnScreen(w->DocTag(), typedX, typedY));
  EXPECT_GT(typedX, x) << "the caret moved on with the typing";
  EXPECT_EQ(typedY, y);
}

// With word prediction on, a note tells it of its focus, keys, characters
// and selection, and a key it takes never reaches the note.
TEST_F(StickyNoteTest, WordPredictionHearsTheNotesKeysAndCaret) {
  using Kind = Docuvant::AnnotationInput::Kind;
  const app::AnnotationRef a = Make(nt::kSticky, 1, 100, 200, "");
  fakes.spelling.calls.clear();
  ASSERT_EQ(a->SetFocus(), Docuvant::S_OK);
  Key(a, Kind::KeyDown, 'A');
  Key(a, Kind::Char, 'a');
  EXPECT_TRUE(fakes.spelling.calls.empty()) << "word prediction is off";

  // The focus has to leave first, so that the next SetFocus is a new arrival; the calls are
  // cleared after it to keep only what prediction hears once it is on.
  a->KillFocus();
  fakes.spelling.calls.clear();
  fakes.spelling.prediction = true;
  fakes.spelling.takenNoteKey = 97;  // the keypad's 1 chooses a word
  ASSERT_EQ(a->SetFocus(), Docuvant::S_OK);
  Key(a, Kind::KeyDown, 'B');
  Key(a, Kind::Char, 'b');
  Key(a, Kind::KeyUp, 'B');
  Key(a, Kind::KeyDown, 97);
  Key(a, Kind::Char, '1');
  Key(a, Kind::KeyUp, 97);
  EXPECT_EQ(TextOf(a), "ba") << "the chosen key typed nothing (the focus put the caret first)";
  const std::vector<std::string>& c = fakes.spelling.calls;
  // Counts exact entries. Key calls carry key codes and pressed calls carry characters: B is 66
  // going down and 98 as the letter b.
  auto seen = [&](const std::string& call) { return std::count(c.begin(), c.end(), call); };
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c.front(), "WPNoteCaretMoved") << "the focus came";
  EXPECT_EQ(seen("WPNoteKeyDown 66"), 1);
  EXPECT_EQ(seen("WPNoteKeyPressed 98"), 1);
  EXPECT_EQ(seen("WPNoteKeyDown 97"), 1);
  // Character 49 is the "1" that follows the taken key 97. It is dropped before prediction hears
  // it, so one keypad press cannot both choose a word and type.
  EXPECT_EQ(seen("WPNoteKeyPressed 49"), 0);
  EXPECT_GE(seen("WPNoteCaretMoved"), 2) << "the selection moved with the typing";
}

// Speak-as-you-type hears each character typed into a note of a page, with
// the note's text and caret, once its key comes up.
TEST_F(StickyNoteTest, EachKeyTypedIntoANoteIsSpokenAsItComesUp) {
  using Kind = Docuvant::AnnotationInput::Kind;
  const app::AnnotationRef a = Make(nt::kSticky, 1, 100, 200, "");
  ASSERT_EQ(a->SetFocus(), Docuvant::S_OK);
  for (char c : std::string("sea")) {
    Key(a, Kind::KeyDown, c - 32);
    Key(a, Kind::Char, c);
    Key(a, Kind::KeyUp, c - 32);
  }
  Key(a, Kind::KeyDown, 16);  // Shift alone types nothing
  Key(a, Kind::KeyUp, 16);
  EXPECT_EQ(fakes.typing.noteTyping,
            (std::vector<std::string>{"s 1 s", "e 2 se", "a 3 sea"}));
}

// The windows' own tables take every annotation off the page (a page
// turned, rotated or closed).
// The window's data core asks the window itself: a window being tiled
// marks no change, and the notes read back from the page come in note
// order (footnotes by their place in the text), whatever order they were
// stored in.
TEST_F(StickyNoteTest, ATiledWindowMarksNoChangeAndReadNotesComeInNoteOrder) {
  w->MarkClean();
  // The flag belongs to the window while the mark is made through its data core, so this tests the
  // link between the two.
  w->BeingTiled = true;
  w->Data()->Dirty().MarkDirty();
  EXPECT_FALSE(w->IsDirty()) << "tiling changes no document";
  w->BeingTiled = false;
  w->Data()->Dirty().MarkDirty();
  EXPECT_TRUE(w->IsDirty());

  // Ident 2 is stored first, as record 1 at position 40, and ident 1 second at position 10. After
  // the round trip position 10 comes first, so the records have changed places.
  T().SetNotePosition(NewRecord(2), 40);
  T().SetNotePosition(NewRecord(1), 10);
  ASSERT_TRUE(w->Data()->CacheHSN(true));
  ASSERT_TRUE(w->Data()->UncacheHSN(true));
  ASSERT_EQ(T().GetNumNotes(), 2);
  EXPECT_EQ(T().GetNoteIdent(1), 1);
  EXPECT_EQ(T().GetNoteIdent(2), 2);
}

TEST_F(StickyNoteTest, TheWindowsTablesTakeEveryAnnotationOffThePage) {
  Make(nt::kSticky, 1, 100, 200, "a");
  Make(nt::kText, 2, 100, 600, "b");
  ASSERT_FALSE(T().ObjectInArrayIsEmpty(app::AnnListKind::kNote, 1));
  ASSERT_GE(w->ImageControl().AnnotationCount(), 2u);
  // Two lists have to be emptied together: the boxes held by the note records and the control's
  // own annotations. Clearing one alone would leave the table and the page in disagreement.
  TableNotes(**docs).RemoveAllAnnotations(w->DocTag());
  EXPECT_TRUE(T().ObjectInArrayIsEmpty(app::AnnListKind::kNote, 1));
  EXPECT_TRUE(T().ObjectInArrayIsEmpty(app::AnnListKind::kNote, 2));
  EXPECT_EQ(w->ImageControl().AnnotationCount(), 0u);
}

TEST_F(StickyNoteTest, AnAutomaticWidthFollowsTheZoom) {
  const std::string text = "Cirrus, cumulus, stratus and nimbus";
  struct Case {
    int16_t from, to;
  };
  int32_t id = 0;
  for (const Case c : {Case{100, 200}, Case{100, 50}, Case{60, 150}, Case{200, 75}, Case{33, 400}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    w->ImageControl().put_Zoom(c.from);
    // Made at the old zoom and then carried through the change. The second note, made at the new
    // zoom with the same text, is the measure, so no pixel width that depends on the font is
    // written down here.
    const app::AnnotationRef a = Make(nt::kText, ++id, 10, 10, text);
    w->ImageControl().put_Zoom(c.to);
    const app::AnnotationRef fresh = Make(nt::kText, ++id, 10, 500, text);
    EXPECT_NEAR(Width(a), Width(fresh), 2) << "laid out again at the new zoom";
    // The boxes go but the records stay, so the idents keep counting up with the record numbers
    // through the cases.
    T().ImageControlRemoveNoteAnnotations();
  }
}

}  // namespace
}  // namespace docwindow
