// Zandrel Tessaly - GPL-3.0-or-later
// Text and label annotations on the windowless text services, offscreen.
#include "controls/pageimage/annotations/tests/annotationfixture.h"
#include "controls/pageimage/annotations/textannotation.h"
#include "controls/pageimage/wordcollection.h"
#include "outside/richtext/textservices.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <string>

namespace Docuvant::testing {
namespace {

using Kind = AnnotationKind;
using zt::forms::MouseAction;

// Cancels the keys it is told to, and keeps every annotation event's name.
struct KeySink : DocuvantEvents {
  // While this stays 0 no key is cancelled: a code that is already 0 would just be set to 0 again.
  int32_t cancel = 0;
  std::vector<std::string> names;
  std::vector<int32_t> presses;
  void AnnotationEvent(const AnnotationPtr&, const std::string& name,
                       const AnnotationEventArg& arg) override {
    names.push_back(name);
    // KeyDown and KeyUp carry a shared object, so the 0 written here is what the annotation reads
    // back once the event returns.
    if (const auto* k = std::get_if<std::shared_ptr<KeyEventData>>(&arg)) {
      if ((*k)->keyCode == cancel) (*k)->keyCode = 0;
    }
    // std::get throws on another type, so this also holds KeyPress to an int32_t argument.
    if (name == "KeyPress") presses.push_back(std::get<int32_t>(arg));
  }
  int Count(const std::string& n) const { return static_cast<int>(std::count(names.begin(), names.end(), n)); }
};

class TextAnnotations : public KindsTest {
 protected:
  // The text services are registered before the base builds its part, because a text annotation's
  // Setup fails when no services can be created. The sink can be advised once the base has
  // supplied ctl.
  void SetUp() override {
    zt::richtext::RegisterWindowlessTextServices();
    KindsTest::SetUp();
    ctl->Advise(sink);
  }
  // Reverse order of SetUp: the registration is withdrawn after the base has torn down its part.
  void TearDown() override {
    KindsTest::TearDown();
    zt::forms::RegisterTextServices(nullptr);
  }
  // Move comes first, since the first Move is what activates the annotation and sends its frame
  // flags to the control.
  AnnotationPtr Note(gdi::Rect r = {5, 5, 40, 25}) {
    AnnotationPtr a = Make(Kind::Text);
    a->Move(r.left, r.top, r.right, r.bottom);
    a->Show(1);
    return a;
  }
  std::string TextOf(const AnnotationPtr& a) {
    std::string t;
    a->get_Text(t);
    return t;
  }
  // Each character goes through key down, character and key up, as from a keyboard. The key code
  // is the upper-case letter, so typing x sends the key 'X' and then the character 'x'.
  void Type(const std::string& s) {
    for (char ch : s) {
      const int key = ch == ' ' ? 32 : std::toupper(static_cast<unsigned char>(ch));
      Win().SimulateKey(key, 0, true);
      Win().SimulateText(std::string(1, ch));
      Win().SimulateKey(key, 0, false);
    }
  }
  std::shared_ptr<KeySink> sink = std::make_shared<KeySink>();
};

// A text kind sizes itself, and so moves, as it is made: before the control
// holds it, which is no call about an unknown annotation.
TEST_F(TextAnnotations, TextKindsSizedAsTheyAreMadeAreNotReported) {
  std::vector<std::string> reports;
  // The reporter's own arguments are ignored; the description is taken from the pending error, so
  // a failure of the test prints what was reported.
  zt::SetReporter([&](bool, std::string_view) { reports.push_back(zt::PendingError().description); });
  AnnotationPtr label, text;
  EXPECT_EQ(ctl->CreateLabelAnnotation(true, label), S_OK);
  EXPECT_EQ(ctl->CreateTextAnnotation(true, false, text), S_OK);
  label->put_Text("A note on the page");
  label->Move(10, 10, 200, 60);
  zt::SetReporter(nullptr);
  EXPECT_EQ(reports, std::vector<std::string>{});
  EXPECT_EQ(ctl->AnnotationCount(), 2u);
}

TEST_F(TextAnnotations, TypingReachesTheTextAndTellsTheProgram) {
  AnnotationPtr a = Note();
  // The click lies inside the note's box from 5,5 to 40,25, so the left button press gives it the
  // focus.
  Click(10, 10);
  EXPECT_EQ(sink->Count("GotFocus"), 1);
  Type("ab c");
  EXPECT_EQ(TextOf(a), "ab c");
  EXPECT_EQ(sink->presses, (std::vector<int32_t>{'a', 'b', 32, 'c'})) << "a space is reported as 32";
  EXPECT_GE(sink->Count("Changed"), 4);
  // The record keeps spaces as no-break spaces; a fresh text reads them back.
  const std::string record = Record(*a);
  // The literal is split before the c because a hex escape takes in the hex digits that follow it,
  // and c is one.
  EXPECT_NE(record.find("ab\xC2\xA0" "c"), std::string::npos);
  AnnotationPtr b = Make(Kind::Text);
  Vistrel::CMemoryStream s(record);
  ASSERT_EQ(b->Load(s), S_OK);
  EXPECT_EQ(TextOf(b), "ab c");
  // Saving turns the plain spaces into no-break spaces again, so the loaded copy must write the
  // same bytes.
  EXPECT_EQ(Record(*b), record);
  // Focus elsewhere: the frame drops and the program hears of it.
  Click(70, 55);
  EXPECT_EQ(sink->Count("LostFocus"), 1);
  EXPECT_EQ(ctl->DragAnnotation(a, kScMove), DISP_E_EXCEPTION) << "not draggable after losing focus";
}

// The press is merely consumed; the release sends the event, which is why the pair counts once.
TEST_F(TextAnnotations, ARightClickOnANoteAsksForItsMenu) {
  Note();
  Win().SimulateMouse(MouseAction::RightDown, 10, 10);
  Win().SimulateMouse(MouseAction::RightUp, 10, 10);
  EXPECT_EQ(sink->Count("ContextMenu"), 1);
}

// Losing the focus takes the move away only until the note has it again:
// the note's own Draggable setting stays as the program set it.
TEST_F(TextAnnotations, ANoteFocusedAgainCanBeMovedAgain) {
  AnnotationPtr a = Note();
  Click(10, 10);
  Click(70, 55);
  ASSERT_EQ(sink->Count("LostFocus"), 1);
  AnnotationValue draggable;
  ASSERT_EQ(a->GetProperty("Draggable", draggable), S_OK);
  EXPECT_EQ(draggable, AnnotationValue(true)) << "the setting is not the frame state";
  Click(10, 10);
  // Focusing a note that already has the focus sends no event, so the count of 2 proves that the
  // click outside really took it away.
  ASSERT_EQ(sink->Count("GotFocus"), 2);
  EXPECT_EQ(ctl->DragAnnotation(a, kScMove), S_OK) << "focused again, it moves again";
}

// Cancelling the key down of x makes the annotation drop the character and key up that follow. The
// key down of b clears that state, so "axb" leaves "ab" and x never gets a KeyPress.
TEST_F(TextAnnotations, ACancelledKeyDropsItsCharacterAndKeyUpUntilTheNextKey) {
  AnnotationPtr a = Note();
  a->SetFocus();
  sink->cancel = 'X';
  Type("axb");
  EXPECT_EQ(TextOf(a), "ab");
  EXPECT_EQ(sink->presses, (std::vector<int32_t>{'a', 'b'}));
}

TEST_F(TextAnnotations, TheViewFollowsTheCaretAfterAKey) {
  ctl->put_Zoom(400);
  // At 400 percent this 8-pixel-wide box covers 32 client pixels, so a few wide letters carry the
  // caret out of view.
  AnnotationPtr a = Note({2, 2, 10, 8});
  a->SetFocus();
  int32_t before = 0, after = 0;
  ctl->get_HorizontalScrollPos(before);
  // The scrolling happens on key up, so the releases that Type sends are essential here.
  Type("www");
  ctl->get_HorizontalScrollPos(after);
  EXPECT_GT(after, before);
  const gdi::Rect caret = static_cast<CTextAnnotation*>(a.get())->Services()->CaretRect();
  EXPECT_LE(caret.right, Win().ClientWidth());
  EXPECT_GE(caret.left, 0);
}

TEST_F(TextAnnotations, SelectionAndTheClipboard) {
  AnnotationPtr a = Note();
  a->put_Text("hello world");
  ASSERT_EQ(a->SetProperty("Sel", std::vector<int32_t>{0, 5}), S_OK);
  AnnotationValue v;
  a->GetProperty("SelText", v);
  EXPECT_EQ(std::get<std::string>(v), "hello");
  a->GetProperty("sel", v);
  EXPECT_EQ(std::get<std::vector<int32_t>>(v), (std::vector<int32_t>{0, 5}));
  EXPECT_GE(sink->Count("SelChange"), 1);
  AnnotationValue none;
  ASSERT_EQ(a->Execute("Copy", {}, none), S_OK);
  // A single number is a caret position with nothing selected; 11 is the end of "hello world", so
  // the paste appends.
  a->SetProperty("Sel", int32_t{11});
  ASSERT_EQ(a->Execute("Paste", {}, none), S_OK);
  EXPECT_EQ(TextOf(a), "hello worldhello");
  // Characters 5 to 11 are " world". Cutting them leaves the caret at 5, where the SelText
  // assignment below inserts " big " between the two words.
  a->SetProperty("Sel", std::vector<int32_t>{5, 11});
  ASSERT_EQ(a->Execute("Cut", {}, none), S_OK);
  EXPECT_EQ(TextOf(a), "hellohello");
  a->SetProperty("SelText", std::string(" big "));
  EXPECT_EQ(TextOf(a), "hello big hello");
  EXPECT_EQ(a->SetProperty("SelText", int32_t{1}), E_INVALIDARG);
  EXPECT_EQ(a->Execute("Bold", {}, none), E_NOTIMPL);
  // With the clipboard keys off, Ctrl+A / Ctrl+X by keys do not cut.
  a->SetFocus();
  a->SetProperty("EnableCutCopyPaste", false);
  // Modifier 2 is Ctrl. Ctrl+A still reaches the text services, while Ctrl+X is stopped in the
  // annotation before them, so the text stays even if it is selected.
  Win().SimulateKey('A', 2);
  Win().SimulateKey('X', 2);
  EXPECT_EQ(TextOf(a), "hello big hello");
}

// A note given a megabyte on one line, or pasted it again, keeps every
// character, broken into lines the layout takes.
TEST_F(TextAnnotations, ALongLineSetOrPastedIsKeptWholeAndBrokenIntoLines) {
  std::string line;
  while (line.size() < (1u << 20)) line += "the sun and rain ";
  // A run of 5000 characters without a space cannot be broken between words, so it has to be split
  // inside.
  line += std::string(5000, 'x');
  auto longestRun = [](const std::string& t) {
    std::size_t run = 0, longest = 0;
    // A space or a line end resets the run, so the result is the longest stretch without either.
    for (char ch : t) longest = std::max(longest, run = ch == ' ' || ch == '\n' ? 0 : run + 1);
    return longest;
  };
  auto withoutLineEnds = [](std::string t) {
    std::erase(t, '\n');
    return t;
  };
  AnnotationPtr a = Note();
  a->put_Text(line);
  // Comparing inside EXPECT_TRUE keeps a failure from printing a megabyte of text.
  EXPECT_TRUE(withoutLineEnds(TextOf(a)) == line);
  EXPECT_LE(longestRun(TextOf(a)), 1000u);
  // The end lies far beyond the text; the checks after the paste show that it selects up to the
  // last character.
  ASSERT_EQ(a->SetProperty("Sel", std::vector<int32_t>{0, 1 << 30}), S_OK);
  AnnotationValue none;
  ASSERT_EQ(a->Execute("Copy", {}, none), S_OK);
  a->SetProperty("Sel", int32_t{1 << 30});
  ASSERT_EQ(a->Execute("Paste", {}, none), S_OK);
  EXPECT_TRUE(withoutLineEnds(TextOf(a)) == line + line);
  EXPECT_LE(longestRun(TextOf(a)), 1000u);
}

TEST_F(TextAnnotations, ItsWordsComeWithTheirBoxesOnThePage) {
  AnnotationPtr a = Note({5, 5, 200, 40});
  a->put_Text("one  two");
  AnnotationValue v;
  ASSERT_EQ(a->GetProperty("Words", v), S_OK);
  const auto words = std::get<std::shared_ptr<CWordCollection>>(v);
  ASSERT_EQ(words->Count(), 2);
  std::shared_ptr<CWord> one, two;
  // Items count from 1. The two spaces between the words must not produce an empty word.
  words->Item(1, one), words->Item(2, two);
  EXPECT_EQ(one->Text(), "one");
  EXPECT_EQ(two->Text(), "two");
  int32_t l1, t1, r1, b1, l2, t2, r2, b2;
  one->GetRect(1, l1, t1, r1, b1);
  two->GetRect(1, l2, t2, r2, b2);
  EXPECT_GE(l1, 5);
  EXPECT_LT(r1, l2) << "side by side on one line";
  EXPECT_EQ(t1, t2);
  EXPECT_GT(b1, t1);
  EXPECT_EQ(a->SetProperty("Words", int32_t{1}), E_NOTIMPL);
}

TEST_F(TextAnnotations, ABottomlessBoxWrapsBetweenWordsAndGrowsDown) {
  AnnotationPtr a = Note({5, 5, 60, 10});
  // Turning AutoSize off switches word wrap on and lets Bottomless take effect; with AutoSize on,
  // the box would widen instead.
  a->put_AutoSize(false);
  a->SetProperty("Bottomless", true);
  a->put_Text("one two three four five six seven");
  gdi::Rect r;
  a->GetImagePosition(r.left, r.top, r.right, r.bottom);
  // 60 - 5 = 55, the width given to Note.
  EXPECT_EQ(r.Width(), 55) << "the width stays";
  int32_t pw = 0, ph = 0;
  a->GetPreferredImageSize(pw, ph);
  EXPECT_GT(r.Height(), 2 * ph) << "several lines";
  // At another zoom and with more text the width stays too: the box's own
  // margins never widen it.
  for (int32_t zoom : {40, 160}) {
    ctl->put_Zoom(zoom);
    // The zoom at the end makes the text differ in each round, so the fitting cannot be skipped as
    // already done for this text.
    a->put_Text("one two three four five six seven eight nine ten " + std::to_string(zoom));
    a->GetImagePosition(r.left, r.top, r.right, r.bottom);
    EXPECT_EQ(r.Width(), 55) << zoom;
    EXPECT_EQ(r.left, 5) << zoom;
  }
}

TEST_F(TextAnnotations, TheBoxFitsItsTextAndItsFont) {
  // The box starts one pixel wide and high, so the sizes checked below come from the fitting and
  // not from Move.
  AnnotationPtr a = Note({5, 5, 6, 6});
  int32_t pw = 0, ph = 0;
  a->GetPreferredImageSize(pw, ph);
  EXPECT_GT(pw, 0);
  gdi::Rect before, after;
  a->put_Text("a");
  a->GetImagePosition(before.left, before.top, before.right, before.bottom);
  EXPECT_GE(before.Width(), pw);
  EXPECT_GE(before.Height(), ph);
  a->put_Text("a much longer line of text");
  a->GetImagePosition(after.left, after.top, after.right, after.bottom);
  EXPECT_GT(after.Width(), before.Width()) << "AutoSize grows without wrapping";
  EXPECT_EQ(after.left, 5);
  // A 16-point font at 300 DPI: one cell is 33 x 66 image pixels.
  ctl->put_PictureOriginalDPI(300);
  // The resolution has to be set before the annotation is made, because the preferred size is
  // worked out when Setup assigns the font. 16 points are 320 twips: 320 * 300 / 1440 gives 66 and
  // half the height gives 33, both rounded down.
  AnnotationPtr b = Make(Kind::Text);
  b->GetPreferredImageSize(pw, ph);
  EXPECT_EQ(pw, 33);
  EXPECT_EQ(ph, 66);
}

TEST_F(TextAnnotations, TextIsDrawnOverThePageAndAnEmptyNoteShowsADottedFrame) {
  AnnotationPtr a = Note({5, 5, 60, 35});
  gdi::Bitmap shot = Shot();
  int frame = 0;
  // The box's left edge has 30 pixels in this range. More than 5 but fewer than 30 must be
  // coloured, which tells a dotted line from a missing or solid one.
  for (int y = 5; y < 35; ++y) frame += shot.Pixel(5, y) != gdi::kWhite;
  EXPECT_GT(frame, 5) << "the dotted frame";
  EXPECT_LT(frame, 30);
  a->put_Text("WW");
  shot = Shot();
  int dark = 0;
  for (int y = 6; y < 34; ++y)
    for (int x = 6; x < 40; ++x) dark += shot.Pixel(x, y) != gdi::kWhite;
  EXPECT_GT(dark, 10);
}

TEST_F(TextAnnotations, DroppedTextReachesTheTextAndElsewhereThePage) {
  AnnotationPtr a = Note();
  a->put_Text("ab");
  zt::forms::DragData data{true, "xy", {}};
  // The first drop point lies inside the note, to the right of "ab", so the text is appended; the
  // control must not also report that drop. The point 70,50 further down is outside the note and
  // goes to the page's own event.
  Win().SimulateDrag(0, data, 30, 10, 1);
  EXPECT_EQ(Win().SimulateDrag(3, data, 30, 10, 1), 1);
  EXPECT_EQ(TextOf(a), "abxy");
  EXPECT_EQ(events->Count("OLEDragDrop"), 0);
  Win().SimulateDrag(0, data, 70, 50, 1);
  Win().SimulateDrag(3, data, 70, 50, 1);
  EXPECT_EQ(events->Count("OLEDragDrop 1 0"), 1);
  // A label takes no drops, no input and no frame.
  AnnotationPtr label = Make(Kind::Label);
  std::string type;
  label->get_Type(type);
  EXPECT_EQ(type, "Label");
  EXPECT_FALSE(label->IsInteractive());
  EXPECT_EQ(label->SetFocus(), E_NOTIMPL);
  // Setup of a label turns AcceptDrops off, and the annotation then hands out no drop target.
  EXPECT_FALSE(label->GetDropTarget());
  AnnotationValue v;
  label->GetProperty("Border", v);
  EXPECT_EQ(v, AnnotationValue(false));
  label->GetProperty("NoEdit", v);
  EXPECT_EQ(v, AnnotationValue(true));
}

}  // namespace
}  // namespace Docuvant::testing
