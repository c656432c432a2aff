// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_TESTS_FAKEVOICENOTEPORTS_H
#define APP_VOICENOTES_TESTS_FAKEVOICENOTEPORTS_H

// One picture document in memory as the voice notes meet it: its window
// data and model, a word layer of word corners, anchors that only know
// their place, and the questions asked, answered from a queue.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/headlessview.h"
#include "app/documents/wordlayer/tests/fakewordlayerports.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/data/tests/datafixture.h"
#include "app/docwindow/data/tests/nulldata.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/toolchecks.h"
#include "app/voicenotes/voicenotes.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/richtext/textdocument.h"

namespace SoundModule::testing {

// Stands in for the program around the voice notes, with a single picture document in memory and
// no real windows. The test sets up the plain fields of FakeVoiceDocument, and the window, text,
// page and page-view fakes all refer to that same object, so what one of them records can be read
// back there. FakeVoiceNotePorts ties the set together: it owns the document and its fakes, hands
// out the window for tag 1, and answers questions from a queue. Most other calls do nothing or
// give a fixed answer, so a test that needs more from them has to extend the fake first.
struct FakeVoiceDocument {
  FakeVoiceDocument() {
    file = store.CreateDocument();
    page = file->RootSection()->Pages()->Add();
    model.FormFileIsZNDLFile = true;
    model.SetDisplay(app::DisplayKind::kPicture);
    model.SetZNDLFile(file);
    model.CurrentSection = file->RootSection();
    model.SetCurrentPage(page);
    // Made last, when the model already has its display kind, file, section and page. As data is
    // declared after model and window, it is also destroyed before them.
    data = std::make_unique<app::ChildDocData>(model, window);
  }
  zt::docstore::Pagivane store;
  std::shared_ptr<zt::docstore::Document> file;
  std::shared_ptr<zt::docstore::Page> page;
  app::DocModel model{1, std::make_unique<app::HeadlessDocView>(), [] { return 1; }};
  app::testing::NullDocDataPorts window;
  std::unique_ptr<app::ChildDocData> data;
  ATX45Lib::TextDocument text, pane;
  // The word under a point: its virtual index is the word number.
  struct Hit {
    // GetWordXY passes both fields on unchanged for any point asked about, so a test sets the word
    // it wants found, not its place.
    int32_t position = -1;
    bool nearestOnly = false;
  } hit;
  // The top-left corners of the page's recognised words.
  struct Corner {
    int32_t left = 0, top = 0;
  };
  // Filled by the test; RecognisedBoxes makes one box from each corner, in this order.
  std::vector<Corner> words;
  int32_t width = 1000, height = 1000;
  struct Anchor {
    bool bookmark;
    int32_t x, y;
  };
  // CreateAnchor adds an entry for each anchor made. Nothing here takes one out, so the list is a
  // history of what was made and not of what is still shown.
  std::vector<Anchor> anchors;
  // MarkDirty and MarkExtraDirty both count here, so a test can see that the document was marked
  // but not by which of the two.
  int dirty = 0;
  int focused = 0;  // the window took the keyboard
};

// The document's window, its text boxes and its page image.
class FakeVoiceText final : public VoiceNoteText {
 public:
  explicit FakeVoiceText(FakeVoiceDocument& d) : d_(d) {}
  ATX45Lib::TextDocument& TextBox() override { return d_.text; }
  // TextBox and TextBox1 are the same box, so a change through one is seen through the other. Only
  // TextBox2 is separate, and it is reported as not visible.
  ATX45Lib::TextDocument& TextBox1() override { return d_.text; }
  ATX45Lib::TextDocument& TextBox2() override { return d_.pane; }
  bool TextBox2Visible() const override { return false; }
  int16_t MousePointerCode() override { return 0; }
  void SetBoxesPointer(int16_t) override {}
  void RemoveImageSelection() override {}
  void FocusDocumentText() override {}

 private:
  FakeVoiceDocument& d_;
};

class FakeVoicePage final : public VoiceNotePage {
 public:
  void HighlightImageSelection(int16_t scrollType) override { drawnSelections.push_back(scrollType); }
  // Grows by one with each call, so the size tells how often the selection was drawn.
  std::vector<int16_t> drawnSelections;  // the scroll kinds asked for, in order
};

class FakeVoiceWindow final : public VoiceNoteWindow {
 public:
  explicit FakeVoiceWindow(FakeVoiceDocument& d) : d_(d), text_(d) {}
  app::ChildDocData* Data() const override { return d_.data.get(); }
  app::DocModel* Model() const override { return &d_.model; }
  // Fixed to a picture, in step with the display kind set in FakeVoiceDocument's constructor;
  // changing the model's display alone would leave the two disagreeing.
  bool IsDisplayingPicture() const override { return true; }
  bool IsDisplayingText() const override { return false; }
  void TakeFocus() override { ++d_.focused; }
  void MarkDirty() override { ++d_.dirty; }
  VoiceNoteText& Text() override { return text_; }
  // The voice-note code under test is told that no footnote is shown, as real rows and ids are
  // positive.
  int32_t ShownFootnote() const override { return -1; }
  bool ShowsHighlights() const override { return true; }
  bool ShowsCircles() const override { return true; }
  bool ZonesEditedHere() const override { return false; }
  VoiceNotePage& Page() override { return page_; }
  bool IsEditable() const override { return true; }
  bool ShowsSoundAnchors() const override { return true; }
  bool ShowsBookmarkAnchors() const override { return true; }
  std::string ImageSelString() override { return ""; }
  void MarkExtraDirty() override { ++d_.dirty; }

 private:
  FakeVoiceDocument& d_;
  FakeVoiceText text_;
  FakeVoicePage page_;
};

// The page view, reading, the anchor guards, the recognition and the
// notes of the document's window.
class FakeVoicePages final : public VoiceNotePages,
                             public VoiceNoteReading,
                             public Highlight::AnchorGuards,
                             public Highlight::RecognisedPages,
                             public VoiceNoteNotes {
 public:
  // anchorSize is kept by reference, so a test can change the size in FakeVoiceNotePorts after
  // this object is made and the next AnchorSize call answers with it.
  FakeVoicePages(FakeVoiceDocument& d, int16_t& anchorSize) : d_(d), anchorSize_(anchorSize) {}
  // The selection is always empty and at word 1; the setters below ignore what they are given, so
  // a selection set by the code cannot be read back here.
  int32_t SelectStartWord(int16_t) override { return 1; }
  int32_t SelectLength(int16_t) override { return 0; }
  void SetImageSelection(int16_t, int32_t, int32_t) override {}
  void CollapseImageSelection(int16_t) override {}
  void SelectImageWordsAndScroll(int16_t, int32_t) override {}
  void RestorePendingSelection(int16_t) override {}
  bool HasPageImage(int16_t) override { return true; }
  app::AnnotationRef DrawShape(int16_t, const Highlight::Box&, uint32_t, bool) override {
    return nullptr;
  }
  void GoToPage(int16_t, int32_t) override {}
  WordHit GetWordXY(int16_t, int32_t, int32_t) override {
    // The document and the point play no part: every point hits the word in hit.
    return {.position = d_.hit.position, .nearestOnly = d_.hit.nearestOnly};
  }
  int32_t PictureWidth(int16_t) override { return d_.width; }
  int32_t PictureHeight(int16_t) override { return d_.height; }
  // A 20-pixel icon with its top-left corner at the point.
  app::AnnotationRef CreateAnchor(int16_t, bool bookmark, int32_t x, int32_t y) override {
    d_.anchors.push_back({bookmark, x, y});
    // The box is fixed when the anchor is made: a corner at (100, 50) gives a box to (120, 70),
    // which box and point searches over the drawn anchors then see.
    return app::testing::MakeAnnotation(x, y, x + 20, y + 20);
  }
  // Matches the 20-pixel box of CreateAnchor; keep the two together.
  int32_t FootnoteAnchorDimension(int16_t) override { return 20; }
  int16_t AnchorSize() override { return anchorSize_; }
  Docuvant::PicturePtr AnchorPicture(const std::string& name, bool) override {
    // The name is recorded but no picture is made, so the caller always gets null.
    pictures.push_back(name);
    return nullptr;
  }
  std::vector<std::string> pictures;  // the anchor pictures asked for, in order

  bool IsReading() override { return false; }
  void StopReading() override {}
  void ResetReadingString(bool) override {}
  void ContinueAfterSound() override {}

  bool IsFootnoteWindow(int16_t) override { return false; }
  bool AnnotationAtPosition(int32_t, int16_t) override { return false; }
  // With footnoteAt at its default of -1, no word number from 0 up has a footnote anchor; a test
  // sets one word to have it.
  bool FootnoteAnchorAtPosition(int32_t position, int16_t) override { return position == footnoteAt; }
  int32_t footnoteAt = -1;  // the word a footnote is anchored at

  void ReleaseOCRPage(int16_t) override {}
  void LoadDocumentOCRPage(int16_t, const std::shared_ptr<zt::docstore::Page>&) override {}
  bool ZonesChangedOnPage(int16_t) override { return false; }
  // The virtual index of a word is its word number.
  OCR::WordLayer& Layer() override { return unbuilt.layer; }
  OCR::testing::UnbuiltLayer unbuilt;
  // Always gives a list, which is empty when the test has set no words; the case of a page without
  // recognition, an empty optional, does not arise here.
  std::optional<Highlight::PageBoxes> RecognisedBoxes(int16_t) override {
    Highlight::PageBoxes boxes;
    // Left and top are used again as right and bottom, so the boxes have no width or height. Code
    // that needs the extent of a word cannot be tested with them.
    for (const FakeVoiceDocument::Corner& c : d_.words)
      boxes.words.push_back({{c.left, c.top, c.left, c.top}, 1});
    return boxes;
  }
  bool SelectionOnScreen(int16_t, int32_t&, int32_t&) override { return false; }

  void AnnotateNotes(int16_t) override {}
  void SelectFootnote(int16_t, int32_t, bool) override {}
  void CreateStickyOrTextOrVoiceNote(int16_t doc, int16_t kind) override {
    // Only kind 4 is recorded; other kinds are dropped, so placing stays 0 or keeps the earlier
    // document.
    if (kind == 4) placing = doc;
  }
  int16_t placing = 0;  // the document whose next click places a voice note

 private:
  FakeVoiceDocument& d_;
  int16_t& anchorSize_;
};

struct FakeVoiceNeighbours final : VoiceNoteNeighbours {
  // One object plays all five neighbours, so whatever is reached through any of them shares the
  // same records and settings. It is held by reference and must outlive this struct.
  explicit FakeVoiceNeighbours(FakeVoicePages& p) : pages(p) {}
  VoiceNotePages& PageView() const override { return pages; }
  VoiceNoteReading& ReadingAloud() const override { return pages; }
  Highlight::AnchorGuards& Highlights() const override { return pages; }
  Highlight::RecognisedPages& Ocr() const override { return pages; }
  VoiceNoteNotes& Notes() const override { return pages; }
  FakeVoicePages& pages;
};

// A recorder the tests never show.
class UnusedRecorderPorts final : public RecorderPorts {
 public:
  std::string ChooseWavFile() override { return ""; }
  void ShowHelpTopic(const std::string&) override {}
  // The same value the program's own ports give when no length is set.
  double MaxSoundLength() override { return 120; }
  std::string TempFolder() override { return ""; }
  WaveDevice::Devices Devices() override { return {}; }
  app::Dialogs dialogs;  // standing alone
};

// Document tag 1 is the fake document; every other tag has no window.
// It is also the frame (the status line; no owner) and the tools.
class FakeVoiceNotePorts final : public VoiceNoteWindows,
                                 public VoiceNotePorts,
                                 public app::FrameFace,
                                 public app::ToolStates {
 public:
  // The same window is given each time, so its counters and lists add up over the whole test.
  VoiceNoteWindow* WindowOfDoc(int16_t doc) override { return doc == 1 ? &window : nullptr; }
  zt::forms::MdiForm* MdiParent() override { return nullptr; }
  std::string StatusText() override { return status; }
  int32_t ClientWidth() override { return 0; }
  int32_t ClientHeight() override { return 0; }
  void CheckTool(app::CommandId, bool) override {}
  void CheckToolbarButton(int16_t, bool) override {}
  void EnableTool(app::CommandId, bool) override {}
  app::Dialogs dialogs;  // standing alone
  int16_t Ask(const std::string& text, std::string*, int, int) override {
    asked.push_back(text);
    // Answers are taken from the front, one for each question; when the queue is empty the answer
    // is 1. With 6 and 7 queued, three questions get 6, 7 and 1. The prompt string is left as it
    // was, and asked keeps every text, so a test can also check that nothing was asked.
    const int16_t answer = answers.empty() ? 1 : answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
  // StatusText gives back exactly what was last set here, so code that saves and restores the
  // status line can be tested.
  void SetStatusText(const std::string& text) override { status = text; }
  void UpdateNoteTools(int16_t) override {}
  void RemoveFile(const std::string&) override {}
  bool DeleteWarningDisabled() override { return warningDisabled; }
  int16_t TextColorNumber() override { return 0; }
  // The colour number itself comes back as the colour, so a test can tell which number was asked
  // for: number 12 gives 12.
  uint32_t ColorRgb(int32_t colorNumber) override { return static_cast<uint32_t>(colorNumber); }
  void SpeakEntry(const std::string&) override {}
  void ShowHelpTopic(const std::string&) override {}
  bool BookmarksAlphabetical() override { return false; }
  void SetBookmarksAlphabetical(bool) override {}

  // The order of these members matters, as they are made from top to bottom: window and pages
  // refer to document, pages also to anchorSize, and windows to pages. Moving one above what it
  // refers to would bind it to an object not yet made.
  FakeVoiceDocument document;
  FakeVoiceWindow window{document};
  std::deque<int16_t> answers;
  std::vector<std::string> asked;
  std::string status;
  bool warningDisabled = false;
  int16_t anchorSize = 0;
  FakeVoicePages pages{document, anchorSize};
  FakeVoiceNeighbours windows{pages};
};

}  // namespace SoundModule::testing

#endif  // APP_VOICENOTES_TESTS_FAKEVOICENOTEPORTS_H
