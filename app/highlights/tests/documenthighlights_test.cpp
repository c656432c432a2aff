// Zandrel Tessaly - GPL-3.0-or-later
// The highlights over a document window: which shapes a page's table
// draws as the user shows highlights and circles, the language of an
// image selection, the pointers set once, and what each question answers
// when the document has no window.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "platform/forms/runtime.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/wordlayer/tests/fakewordlayerports.h"
#include "app/documents/model/headlessview.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/data/tests/nulldata.h"
#include "app/highlights/documenthighlights.h"
#include "app/highlights/tests/fakes.h"
#include "outside/richtext/textdocument.h"

namespace Highlight {
namespace {

using testing::Rec;
using testing::SetRecords;
using testing::TestRgb;

// What one document's window holds and what was done to it.
struct TestDoc {
  app::DocModel model{1, std::make_unique<app::HeadlessDocView>(), [] { return 1; }};
  app::testing::NullDocDataPorts window;
  // Built over model and window, so both must stay declared above it: members are initialised in
  // the order they are declared.
  app::ChildDocData data{model, window};
  ATX45Lib::TextDocument box;
  bool picture = true;
  bool showHighlights = true, showCircles = true;
  int32_t selStart = 1, selLength = 0;
  // An empty optional stands for a page that has not been recognised; the refresh then has no word
  // boxes to lay highlights on.
  std::optional<PageBoxes> boxes;
  // The starting code matters to the pointer test, which expects 3 again after NormalPointers.
  int16_t pointer = 3;
  int focus = 0, dirty = 0;
  // One entry per DrawShape call, in call order, so a test can compare the shapes with the order
  // of the table.
  struct Drawn {
    Box box;
    uint32_t rgb;
    bool circle;
  };
  std::vector<Drawn> drawn;
};

// A thin handle that keeps nothing but a reference to its TestDoc. TestDocuments::Window makes a
// new one on every call, so anything a test wants to see afterwards has to be stored in the
// TestDoc, which must outlive the handle.
class TestWindow final : public DocumentWindow {
 public:
  explicit TestWindow(TestDoc& d) : d_(d) {}
  app::ChildDocData* Data() override { return &d_.data; }
  app::DocModel* Model() override { return &d_.model; }
  bool IsDisplayingPicture() override { return d_.picture; }
  bool IsDisplayingText() override { return !d_.picture; }
  ATX45Lib::TextDocument& TextBox() override { return d_.box; }
  int32_t OpenFootnoteIndex() override { return -1; }
  bool FootnotePaneVisible() override { return false; }
  std::string FootnotePaneText() override { return {}; }
  int16_t MousePointerCode() override { return d_.pointer; }
  void SetMousePointerCode(int16_t code) override { d_.pointer = code; }
  void TakeFocus() override { ++d_.focus; }
  void MarkDirty() override { ++d_.dirty; }
  void ReleaseRecognisedPage() override {}
  void LoadRecognisedPage(const std::shared_ptr<zt::docstore::Page>&) override {}
  int32_t SelectStartWord() override { return d_.selStart; }
  int32_t SelectLength() override { return d_.selLength; }
  void SetImageSelection(int32_t word, int32_t length) override { d_.selStart = word, d_.selLength = length; }
  // Leaves a selection of length 0 at the word, which the language test treats as nothing
  // selected.
  void SelectImageWordsAndScroll(int32_t word) override { SetImageSelection(word, 0); }
  void RemoveImageSelection() override { d_.selLength = 0; }
  void CollapseImageSelection() override { d_.selLength = 0; }
  bool ShowsHighlights() override { return d_.showHighlights; }
  bool ShowsCircles() override { return d_.showCircles; }
  bool HasPageImage() override { return true; }
  // Records the shape and hands back a null reference, so no annotation object stands behind what
  // was drawn.
  app::AnnotationRef DrawShape(const Box& b, uint32_t rgb, bool circle) override {
    d_.drawn.push_back({b, rgb, circle});
    return nullptr;
  }
  std::optional<PageBoxes> RecognisedBoxes() override { return d_.boxes; }
  bool ZonesEdited() override { return false; }
  void AnnotateNotes() override {}
  bool SelectionOnScreen(int32_t&, int32_t&) override { return false; }
  void GoToPage(int32_t) override {}

 private:
  TestDoc& d_;
};

// Plays two roles at once, the ports of the highlights and the closer of the replace dialog. Both
// write to the same calls list, which lets a test check the order of calls across the two
// interfaces.
class TestDocuments final : public DocumentHighlightsPorts, public TextBoxModule::ReplaceDialogCloser {
 public:
  // Holds plain pointers; the documents belong to the test and must live as long as they are
  // looked up here.
  std::map<int16_t, TestDoc*> docs;
  std::vector<std::string> status, told;
  // A number that is not in docs gives null, which is how the tests get a document without a
  // window.
  std::unique_ptr<DocumentWindow> Window(int16_t doc) override {
    auto it = docs.find(doc);
    return it == docs.end() ? nullptr : std::make_unique<TestWindow>(*it->second);
  }
  int16_t ActiveDoc() override { return 1; }
  uint32_t Rgb(int16_t n) override { return TestRgb(n); }
  // Keeps the text and answers false, so a test sees both that a message was shown and what it
  // said.
  bool Tell(const std::string& text, bool, zt::forms::Form*, const std::string&) override {
    told.push_back(text);
    return false;
  }
  void Warn(const std::string& text) override { told.push_back(text); }
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  bool StoredVoiceNoteEmpty(app::DocModel&, int32_t) override { return false; }
  void SelectFootnote(int16_t, int32_t) override {}
  void ShowHelpTopic(const std::string&) override {}
  void HideMagnifier() override { calls.push_back("HideMagnifier"); }
  // The find and replace window too.
  void CloseReplaceDialog() override { calls.push_back("CloseReplaceDialog"); }
  std::vector<std::string> calls;
  OCR::WordLayer& Layer() override { return unbuilt.layer; }
  OCR::testing::UnbuiltLayer unbuilt;
};

// documents and bar stand before highlights because its constructor takes them; documents is
// passed twice, once for each of its roles. The constructor body then enters doc as number 1, the
// same number ActiveDoc answers, by the address of this Rig's own member.
struct Rig {
  TestDocuments documents;
  testing::FakeBar bar;
  DocumentHighlights highlights{documents, bar, documents, nullptr};
  TestDoc doc;
  Rig() {
    documents.docs[1] = &doc;
    // Three words on one line.
    doc.boxes = PageBoxes{{{{10, 10, 40, 30}, 1}, {{50, 10, 80, 30}, 1}, {{90, 10, 120, 30}, 1}},
                          {{10, 10, 120, 30}}};
  }
};

// Runs the four combinations of the two show settings over a table with a plain highlight and a
// circle. Both records lie on the single line of the Rig's page, so each one shown gives exactly
// one shape; with circles off, for example, the list of circle flags is just {false}.
TEST(DocumentHighlights, RefreshDrawsTheShapesTheUserShows) {
  struct Case {
    bool showHighlights, showCircles;
    std::vector<bool> drawnCircles;  // in table order
  };
  const Case cases[] = {
      {true, true, {false, true}},
      {true, false, {false}},
      {false, true, {true}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    // A new Rig for each case, since drawn only grows and shapes of an earlier case would be
    // counted again.
    Rig rig;
    SetRecords(rig.doc.data.Tables(), {Rec{1, 2, colour::kYellow}, Rec{3, 3, colour::kRed, true}});
    rig.doc.showHighlights = c.showHighlights;
    rig.doc.showCircles = c.showCircles;
    rig.highlights.RefreshImageHighlights(1);
    std::vector<bool> circles;
    for (const TestDoc::Drawn& d : rig.doc.drawn) {
      circles.push_back(d.circle);
      // Ties the colour to the kind of shape, so a circle drawn in the plain highlight's colour
      // fails even when the flags are right.
      EXPECT_EQ(d.rgb, TestRgb(d.circle ? colour::kRed : colour::kYellow));
    }
    EXPECT_EQ(circles, c.drawnCircles) << c.showHighlights << c.showCircles;
  }
}

TEST(DocumentHighlights, RefreshOfAnUnrecognisedOrTextPageDrawsNothing) {
  for (const bool picture : {true, false}) {
    Rig rig;
    SetRecords(rig.doc.data.Tables(), {Rec{1, 2, colour::kYellow}});
    rig.doc.picture = picture;
    // Each pass takes away one condition: the picture pass loses its word boxes, while the text
    // pass keeps them but shows text.
    if (picture) rig.doc.boxes.reset();
    rig.highlights.RefreshImageHighlights(1);
    EXPECT_TRUE(rig.doc.drawn.empty()) << picture;
  }
}

TEST(DocumentHighlights, ImageSelectionLanguage) {
  struct Case {
    int32_t selLength;
    bool done;
    int32_t tags;
    size_t status;
  };
  // With length 0 the call is refused: no tag, no dirty mark, one status line. With start 2 and
  // length 2 it adds one tag over words 2 and 3 in language 7, marks the document dirty once and
  // leaves the status alone.
  for (const Case& c : {Case{0, false, 0, 1}, Case{2, true, 1, 0}}) {
    Rig rig;
    rig.doc.selStart = 2;
    rig.doc.selLength = c.selLength;
    EXPECT_EQ(rig.highlights.SetSelectionLanguage(1, 7), c.done);
    const app::AnnotationTables& t = rig.doc.data.Tables();
    // ASSERT rather than EXPECT, because the reads of tag 1 below make sense only if the count is
    // right.
    ASSERT_EQ(t.GetNumLangTags(), c.tags);
    if (c.tags) {
      EXPECT_EQ(t.GetLangTagStart(1), 2);
      EXPECT_EQ(t.GetLangTagLength(1), 2);
      EXPECT_EQ(t.GetLangTagLanguage(1), 7);
    }
    EXPECT_EQ(rig.doc.dirty, c.done ? 1 : 0);
    // Must stop the test on a mismatch: status[0] below would read past the end of an empty
    // vector.
    ASSERT_EQ(rig.documents.status.size(), c.status);
    if (c.status) {
      EXPECT_EQ(rig.documents.status[0], "Some text must be selected in order to change the language.");
    }
  }
}

// The second HighlightPointers call finds the pointer already changed and must not take the focus
// again, hence focus 1 after two calls.
TEST(DocumentHighlights, PointersAreSetOncePerMove) {
  Rig rig;
  rig.highlights.HighlightPointers(1);
  rig.highlights.HighlightPointers(1);
  EXPECT_EQ(rig.doc.pointer, 10);
  EXPECT_EQ(rig.doc.focus, 1);
  rig.highlights.NormalPointers(1);
  EXPECT_EQ(rig.doc.pointer, 3);
}

TEST(DocumentHighlights, WithoutAWindowEachQuestionHasItsPlainAnswer) {
  Rig rig;
  DocumentHighlights& h = rig.highlights;
  // The Rig enters document 1 alone, so looking up 5 gives a null window.
  constexpr int16_t kNoWindow = 5;
  int16_t index = 0;
  int32_t tag = 0;
  // The confirming questions answer true, letting the caller go on, while the refusing ones answer
  // false; both mean that nothing stands in the way.
  EXPECT_TRUE(h.ConfirmRotateLoss(kNoWindow));
  EXPECT_TRUE(h.ConfirmLoseLangTags(kNoWindow));
  EXPECT_FALSE(h.RefuseIfPageAnnotated(kNoWindow));
  EXPECT_FALSE(h.RefuseIfPageMarked(kNoWindow));
  EXPECT_FALSE(h.AnnotationAtPosition(3, kNoWindow));
  EXPECT_FALSE(h.IsFootnoteWindow(kNoWindow));
  EXPECT_FALSE(h.SetSelectionLanguage(kNoWindow, 7));
  EXPECT_FALSE(h.HasLanguageChanges(kNoWindow));
  EXPECT_EQ(h.NextPageWithHighlights(kNoWindow, 1), 0);
  // The last argument is the language to fall back on, and it comes back unchanged: 9 in, 9 out.
  EXPECT_EQ(h.ForeignLangAtCaret(kNoWindow, 9), 9);
  EXPECT_EQ(h.ForeignLangAtImagePos(kNoWindow, 1, 9), 9);
  EXPECT_EQ(h.GetSoundIdent(kNoWindow, 1), 0);
  // Two values for not found are in use, and callers compare with the one belonging to their
  // search, so the expectations must not be merged into one.
  EXPECT_EQ(h.NextBookmarkPosInImage(kNoWindow, 1), kNotFoundPosition);
  EXPECT_EQ(h.NextBookmarkPosInText(kNoWindow, 1), kNotFoundPosition);
  EXPECT_EQ(h.NextSoundPosInText(kNoWindow, 1, tag), kNotFoundPosition);
  EXPECT_EQ(h.NextSoundPosInImage(kNoWindow, 1, index), -1);
  EXPECT_EQ(h.NextEmptyFootnoteOrSoundPosInText(kNoWindow, 1), -1);
  EXPECT_TRUE(h.PrintedHighlightBoxes(kNoWindow, nullptr).empty());
  // These two return nothing; the test is that they come back without a window and, by the check
  // below, that no message was shown by any call above.
  h.RefreshImageHighlights(kNoWindow);
  h.RestoreImageHSNB(kNoWindow);
  EXPECT_TRUE(rig.documents.told.empty());
}

}  // namespace
}  // namespace Highlight

namespace Highlight {
namespace {

// Find Object stands beside the document: the command returns with the
// window shown and no modal dialog open, after the magnifier and the find
// and replace window have gone; a second command keeps the one window.
TEST(DocumentHighlights, TheFindObjectWindowIsModeless) {
  // The forms runtime has to be running before the command creates and shows a real window.
  zt::forms::Runtime::Start();
  Rig rig;
  rig.highlights.ShowFindObject();
  EXPECT_TRUE(rig.highlights.FindObjectOpen());
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  // Compares the whole list, so order and number of calls both count. It is read before the second
  // command, whose own calls are left unchecked.
  EXPECT_EQ(rig.documents.calls, (std::vector<std::string>{"HideMagnifier", "CloseReplaceDialog"}));
  rig.highlights.ShowFindObject();
  EXPECT_TRUE(rig.highlights.FindObjectOpen());
  rig.highlights.CloseFindObject();
  EXPECT_FALSE(rig.highlights.FindObjectOpen());
}

}  // namespace
}  // namespace Highlight
