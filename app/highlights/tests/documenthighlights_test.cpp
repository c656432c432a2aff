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
#include "app/frameface/activedocument.h"
#include "app/frameface/messagebox.h"
#include "platform/core/notices.h"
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
  // Members are built in the order they stand here, so model and window exist before data, which
  // is constructed from both of them.
  app::DocModel model{1, std::make_unique<app::HeadlessDocView>(), [] { return 1; }};
  app::testing::NullDocDataPorts window;
  app::ChildDocData data{model, window};
  ATX45Lib::TextDocument box, pane;
  // One flag answers both IsDisplayingPicture and IsDisplayingText of the window, so a test
  // document shows either a page image or text and can never claim both or neither.
  bool picture = true;
  bool showHighlights = true, showCircles = true;
  // A length of 0 means nothing is selected. RemoveImageSelection and CollapseImageSelection clear
  // just the length and leave selStart where it was.
  int32_t selStart = 1, selLength = 0;
  // Empty for a page without recognised words. Rig fills it, and a test resets it to get an
  // unrecognised page.
  std::optional<PageBoxes> boxes;
  // The pointer code in force. It starts at 3, the code the pointer test expects NormalPointers to
  // put back.
  int16_t pointer = 3;
  int focus = 0, dirty = 0;
  struct Drawn {
    Box box;
    uint32_t rgb;
    bool circle;
  };
  // Each shape handed to DrawShape, in drawing order, so tests can compare both the number of
  // shapes and their order.
  std::vector<Drawn> drawn;
};

// The window's text boxes.
class TestText final : public HighlightedText {
 public:
  explicit TestText(TestDoc& d) : d_(d) {}
  ATX45Lib::TextDocument& TextBox() override { return d_.box; }
  ATX45Lib::TextDocument& TextBox2() override { return d_.pane; }
  bool TextBox2Visible() const override { return false; }
  // Reads back whatever SetBoxesPointer stored last, so a second request for the same pointer
  // meets the state the first one left.
  int16_t MousePointerCode() override { return d_.pointer; }
  void SetBoxesPointer(int16_t code) override { d_.pointer = code; }
  void RemoveImageSelection() override { d_.selLength = 0; }

 private:
  TestDoc& d_;
};

// A thin view of one TestDoc: apart from its text adapter it holds nothing of its own, so what a
// test changes in the TestDoc is seen at the next call. The TestDoc is borrowed and must outlive
// it.
class TestWindow final : public HighlightedWindow {
 public:
  explicit TestWindow(TestDoc& d) : d_(d), text_(d) {}
  app::ChildDocData* Data() const override { return &d_.data; }
  app::DocModel* Model() const override { return &d_.model; }
  bool IsDisplayingPicture() const override { return d_.picture; }
  bool IsDisplayingText() const override { return !d_.picture; }
  void TakeFocus() override { ++d_.focus; }
  void MarkDirty() override { ++d_.dirty; }
  HighlightedText& Text() override { return text_; }
  int32_t ShownFootnote() const override { return -1; }
  bool ShowsHighlights() const override { return d_.showHighlights; }
  bool ShowsCircles() const override { return d_.showCircles; }
  bool ZonesEditedHere() const override { return false; }

 private:
  TestDoc& d_;
  TestText text_;
};

// The documents, and the page view, recognition and notes of their
// windows (the first one active), the find and replace window and the
// magnifier.
class TestDocuments final : public HighlightedWindows,
                            public app::MessageBoxes,
                            public HighlightsFrame,
                            public TextBoxModule::ReplaceDialogCloser,
                            public app::DialogMagnifier,
                            public app::ActiveDocument,
                            public HighlightPages,
                            public RecognisedPages,
                            public HighlightedNotes {
 public:
  // Borrowed pointers by document tag; a tag that is absent stands for a document without a
  // window.
  std::map<int16_t, TestDoc*> docs;
  std::map<int16_t, std::unique_ptr<TestWindow>> windows;
  std::vector<std::string> status, told;
  // Null for an unregistered tag. HighlightedWindowOf checks for that, but the selection, drawing
  // and box methods below dereference the result at once, so they may be reached only for a
  // registered document.
  TestDoc* Doc(int16_t doc) {
    auto it = docs.find(doc);
    return it == docs.end() ? nullptr : it->second;
  }
  // Null for an unknown tag; otherwise the window is made at the first request and the same object
  // is returned from then on, so a pointer held by the caller stays valid while the map keeps its
  // entry.
  HighlightedWindow* HighlightedWindowOf(int16_t doc) override {
    TestDoc* d = Doc(doc);
    if (!d) return nullptr;
    // Must be a reference: the window made on the next line is then stored in the map instead of
    // in a local that would destroy it on return.
    std::unique_ptr<TestWindow>& w = windows[doc];
    if (!w) w = std::make_unique<TestWindow>(*d);
    return w.get();
  }
  int16_t ActiveDocTag() const override { return 1; }
  uint32_t Rgb(int16_t n) override { return TestRgb(n); }
  // Every box is answered OK: no question is agreed to.
  int MessageBox(const app::BoxMessage& message) override {
    told.push_back(message.text);
    return zt::mb::kAnswerOk;
  }
  void SetStatusText(const std::string& text) override { status.push_back(text); }
  void HideMagnifier() override { calls.push_back("HideMagnifier"); }
  // The find and replace window too.
  void CloseReplaceDialog() override { calls.push_back("CloseReplaceDialog"); }
  // The closing steps in the order they were made, which the Find Object test compares exactly.
  std::vector<std::string> calls;

  int32_t SelectStartWord(int16_t doc) override { return Doc(doc)->selStart; }
  int32_t SelectLength(int16_t doc) override { return Doc(doc)->selLength; }
  void SetImageSelection(int16_t doc, int32_t word, int32_t length) override {
    Doc(doc)->selStart = word, Doc(doc)->selLength = length;
  }
  void CollapseImageSelection(int16_t doc) override { Doc(doc)->selLength = 0; }
  void SelectImageWordsAndScroll(int16_t doc, int32_t word) override {
    SetImageSelection(doc, word, 0);
  }
  void RestorePendingSelection(int16_t) override {}
  bool HasPageImage(int16_t) override { return true; }
  // Logs the shape and hands back a null reference, as nothing is really drawn; tests look at the
  // log instead.
  app::AnnotationRef DrawShape(int16_t doc, const Box& b, uint32_t rgb, bool circle) override {
    Doc(doc)->drawn.push_back({b, rgb, circle});
    return nullptr;
  }
  void GoToPage(int16_t, int32_t) override {}

  void ReleaseOCRPage(int16_t) override {}
  void LoadDocumentOCRPage(int16_t, const std::shared_ptr<zt::docstore::Page>&) override {}
  bool ZonesChangedOnPage(int16_t) override { return false; }
  OCR::WordLayer& Layer() override { return unbuilt.layer; }
  OCR::testing::UnbuiltLayer unbuilt;
  std::optional<PageBoxes> RecognisedBoxes(int16_t doc) override { return Doc(doc)->boxes; }
  bool SelectionOnScreen(int16_t, int32_t&, int32_t&) override { return false; }

  void AnnotateNotes(int16_t) override {}
  void SelectFootnote(int16_t, int32_t, bool) override {}
};

// All three neighbour roles lead to the one TestDocuments, so a step made through one role is
// visible through the others.
struct TestNeighbours final : HighlightNeighbours {
  explicit TestNeighbours(TestDocuments& d) : documents(d) {}
  HighlightPages& PageView() const override { return documents; }
  RecognisedPages& Ocr() const override { return documents; }
  HighlightedNotes& Notes() const override { return documents; }
  TestDocuments& documents;
};

// Declaration order matters: documents, bar and windows are built before highlights, which is
// constructed from them. The constructor body registers doc afterwards, so highlights is
// constructed while no document is known yet.
struct Rig {
  TestDocuments documents;
  testing::FakeBar bar;
  TestNeighbours windows{documents};
  DocumentHighlights highlights{{documents, documents, documents}, documents, windows, bar,
                                documents, documents, nullptr};
  TestDoc doc;
  Rig() {
    // Only tag 1 is registered, the same tag ActiveDocTag answers; any other tag has no window.
    documents.docs[1] = &doc;
    // Three words on one line.
    doc.boxes = PageBoxes{{{{10, 10, 40, 30}, 1}, {{50, 10, 80, 30}, 1}, {{90, 10, 120, 30}, 1}},
                          {{10, 10, 120, 30}}};
  }
};

TEST(DocumentHighlights, RefreshDrawsTheShapesTheUserShows) {
  struct Case {
    bool showHighlights, showCircles;
    std::vector<bool> drawnCircles;  // in table order
  };
  // The table holds a highlight and then a circle, so showing both gives {false, true}, and hiding
  // one kind leaves just the other's entry.
  const Case cases[] = {
      {true, true, {false, true}},
      {true, false, {false}},
      {false, true, {true}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    // A new rig for each case, so drawn starts empty and no shape carries over.
    Rig rig;
    SetRecords(rig.doc.data.Tables(), {Rec{1, 2, colour::kYellow}, Rec{3, 3, colour::kRed, true}});
    rig.doc.showHighlights = c.showHighlights;
    rig.doc.showCircles = c.showCircles;
    rig.highlights.RefreshImageHighlights(1);
    std::vector<bool> circles;
    for (const TestDoc::Drawn& d : rig.doc.drawn) {
      circles.push_back(d.circle);
      // The kind picks the expected colour, so a shape drawn with the other record's colour fails
      // even when the order of kinds is right.
      EXPECT_EQ(d.rgb, TestRgb(d.circle ? colour::kRed : colour::kYellow));
    }
    EXPECT_EQ(circles, c.drawnCircles) << c.showHighlights << c.showCircles;
  }
}

TEST(DocumentHighlights, RefreshOfAnUnrecognisedOrTextPageDrawsNothing) {
  // Each pass takes away one condition: true keeps the picture but drops the word boxes, false
  // keeps the boxes but shows text. The table has a record both times, so an empty table can't
  // explain the result.
  for (const bool picture : {true, false}) {
    Rig rig;
    SetRecords(rig.doc.data.Tables(), {Rec{1, 2, colour::kYellow}});
    rig.doc.picture = picture;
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
  // With length 0 the call fails, adds no tag and says one status text; with length 2 it succeeds,
  // adds one tag and says nothing.
  for (const Case& c : {Case{0, false, 0, 1}, Case{2, true, 1, 0}}) {
    Rig rig;
    rig.doc.selStart = 2;
    rig.doc.selLength = c.selLength;
    EXPECT_EQ(rig.highlights.SetSelectionLanguage(1, 7), c.done);
    const app::AnnotationTables& t = rig.doc.data.Tables();
    // An assertion that stops the test, because the reads below need tag 1 to exist.
    ASSERT_EQ(t.GetNumLangTags(), c.tags);
    if (c.tags) {
      // The selection starts at word 2 with length 2, so the tag covers words 2 and 3. No notes
      // are on the page, so virtual indexes and word numbers agree.
      EXPECT_EQ(t.GetLangTagStart(1), 2);
      EXPECT_EQ(t.GetLangTagLength(1), 2);
      EXPECT_EQ(t.GetLangTagLanguage(1), 7);
    }
    EXPECT_EQ(rig.doc.dirty, c.done ? 1 : 0);
    // Stops the test on a wrong count, since status[0] may be read only when there is an entry.
    ASSERT_EQ(rig.documents.status.size(), c.status);
    if (c.status) {
      EXPECT_EQ(rig.documents.status[0], "Some text must be selected in order to change the language.");
    }
  }
}

TEST(DocumentHighlights, PointersAreSetOncePerMove) {
  Rig rig;
  rig.highlights.HighlightPointers(1);
  rig.highlights.HighlightPointers(1);
  EXPECT_EQ(rig.doc.pointer, 10);
  // Two calls but one focus change: the second finds pointer 10 already set and doesn't take the
  // focus again.
  EXPECT_EQ(rig.doc.focus, 1);
  rig.highlights.NormalPointers(1);
  EXPECT_EQ(rig.doc.pointer, 3);
}

TEST(DocumentHighlights, WithoutAWindowEachQuestionHasItsPlainAnswer) {
  Rig rig;
  DocumentHighlights& h = rig.highlights;
  constexpr int16_t kNoWindow = 5;
  int16_t index = 0;
  int32_t tag = 0;
  // The two confirm questions answer true, which lets the caller go on, while the refuse questions
  // below answer false to the same effect.
  EXPECT_TRUE(h.ConfirmRotateLoss(kNoWindow));
  EXPECT_TRUE(h.ConfirmLoseLangTags(kNoWindow));
  EXPECT_FALSE(h.RefuseIfPageAnnotated(kNoWindow));
  EXPECT_FALSE(h.RefuseIfPageMarked(kNoWindow));
  EXPECT_FALSE(h.AnnotationAtPosition(3, kNoWindow));
  EXPECT_FALSE(h.IsFootnoteWindow(kNoWindow));
  EXPECT_FALSE(h.SetSelectionLanguage(kNoWindow, 7));
  EXPECT_FALSE(h.HasLanguageChanges(kNoWindow));
  EXPECT_EQ(h.NextPageWithHighlights(kNoWindow, 1), 0);
  // The reading language passed in, here 9, comes back when there is no document to hold a tag.
  EXPECT_EQ(h.ForeignLangAtCaret(kNoWindow, 9), 9);
  EXPECT_EQ(h.ForeignLangAtImagePos(kNoWindow, 1, 9), 9);
  EXPECT_EQ(h.GetSoundIdent(kNoWindow, 1), 0);
  // The not-found value depends on the question: these three answer kNotFoundPosition, the next
  // two -1, so a caller must test for the one that belongs to its call.
  EXPECT_EQ(h.NextBookmarkPosInImage(kNoWindow, 1), kNotFoundPosition);
  EXPECT_EQ(h.NextBookmarkPosInText(kNoWindow, 1), kNotFoundPosition);
  EXPECT_EQ(h.NextSoundPosInText(kNoWindow, 1, tag), kNotFoundPosition);
  EXPECT_EQ(h.NextSoundPosInImage(kNoWindow, 1, index), -1);
  EXPECT_EQ(h.NextEmptyFootnoteOrSoundPosInText(kNoWindow, 1), -1);
  EXPECT_TRUE(h.PrintedHighlightBoxes(kNoWindow, nullptr).empty());
  // These two return nothing; the check is that they come back without reaching a document that
  // isn't there.
  h.RefreshImageHighlights(kNoWindow);
  h.RestoreImageHSNB(kNoWindow);
  // None of the calls above put up a message box, the confirm and refuse questions included.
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
  // The forms runtime is started before anything else here, as this test opens a real window.
  zt::forms::Runtime::Start();
  Rig rig;
  rig.highlights.ShowFindObject();
  EXPECT_TRUE(rig.highlights.FindObjectOpen());
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  // Compared before the second command, so the test fixes the order of the closing steps for the
  // first opening only.
  EXPECT_EQ(rig.documents.calls, (std::vector<std::string>{"HideMagnifier", "CloseReplaceDialog"}));
  rig.highlights.ShowFindObject();
  EXPECT_TRUE(rig.highlights.FindObjectOpen());
  rig.highlights.CloseFindObject();
  EXPECT_FALSE(rig.highlights.FindObjectOpen());
}

}  // namespace
}  // namespace Highlight
