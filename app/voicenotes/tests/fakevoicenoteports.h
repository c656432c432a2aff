// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_TESTS_FAKEVOICENOTEPORTS_H
#define APP_VOICENOTES_TESTS_FAKEVOICENOTEPORTS_H

// One picture document in memory as the voice notes meet it: its window
// data and model, a word layer of word corners, anchors that only know
// their place, and the questions asked, answered from a queue.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/headlessview.h"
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

// Keeps one picture document with one page in memory and lets the voice notes work on it without a
// real window. The document struct holds all the state: the store, the model, the window data, the
// words, the anchors and a count of dirty marks. The window class is a thin view that reads and
// writes that struct, and the ports class hands out such views and records what it is asked. A
// test fills in the words, the hit and the answers first, runs the voice-note code, then reads the
// recorded anchors, questions and status.
struct FakeVoiceDocument {
  FakeVoiceDocument() {
    file = store.CreateDocument();
    page = file->RootSection()->Pages()->Add();
    model.FormFileIsZNDLFile = true;
    model.SetDisplay(app::DisplayKind::kPicture);
    model.SetZNDLFile(file);
    model.CurrentSection = file->RootSection();
    model.SetCurrentPage(page);
    // The window data is built last, when the model already has its file, section and page. It is
    // made here and not in a member initialiser because those run before this body.
    data = std::make_unique<app::ChildDocData>(model, window);
  }
  zt::docstore::Pagivane store;
  std::shared_ptr<zt::docstore::Document> file;
  std::shared_ptr<zt::docstore::Page> page;
  app::DocModel model{1, std::make_unique<app::HeadlessDocView>(), [] { return 1; }};
  app::testing::NullDocDataPorts window;
  // Declared after the model and the window ports, so it is destroyed before the two objects it
  // was built from.
  std::unique_ptr<app::ChildDocData> data;
  ATX45Lib::TextDocument text;
  // The word under a point: its virtual index is the word number.
  VoiceNoteWindow::WordHit hit;
  std::vector<VoiceNoteWindow::Corner> words;
  // The picture size the window reports; a test changes it to move the edges that anchors have to
  // stay within.
  int32_t width = 1000, height = 1000;
  struct Anchor {
    bool bookmark;
    int32_t x, y;
  };
  std::vector<Anchor> anchors;
  // Counts plain and extra dirty marks together, so a test sees that something was marked but not
  // which of the two calls did it.
  int dirty = 0;
};

// Holds a reference and no state of its own, so the document must outlive it, and several windows
// on one document see the same words and anchors.
class FakeVoiceWindow final : public VoiceNoteWindow {
 public:
  explicit FakeVoiceWindow(FakeVoiceDocument& d) : d_(d) {}
  app::ChildDocData* Data() override { return d_.data.get(); }
  app::DocModel* Model() override { return &d_.model; }
  bool ShowsPicture() override { return true; }
  bool IsEditable() override { return true; }
  bool ShowsSoundAnchors() override { return true; }
  bool ShowsBookmarkAnchors() override { return true; }
  bool IsFootnoteWindow() override { return false; }
  ATX45Lib::TextDocument& TextBox() override { return d_.text; }
  bool IsReading() override { return false; }
  void StopReading() override {}
  void ResetReadingString() override {}
  bool AnnotationAt(int32_t) override { return false; }
  // The point is ignored: the test decides beforehand which word lies under any click by setting
  // the hit.
  WordHit WordAt(int32_t, int32_t) override { return d_.hit; }
  // Word numbers and virtual indexes are the same here in both directions, so virtual index 7 is
  // word 7, in keeping with the hit in the document.
  int32_t WordNumberOf(int32_t virtualIndex) override { return virtualIndex; }
  int32_t VirtualIndexOf(int32_t wordNumber) override { return wordNumber; }
  int32_t SelectStartWord() override { return 1; }
  std::string SelectedImageText() override { return ""; }
  void SelectImageWords(int32_t, int32_t) override {}
  void HighlightImageSelection() override {}
  std::vector<Corner> WordCorners() override { return d_.words; }
  bool HasPageImage() override { return true; }
  int32_t PictureWidth() override { return d_.width; }
  int32_t PictureHeight() override { return d_.height; }
  // A 20-pixel icon with its top-left corner at the point.
  app::AnnotationRef CreateAnchor(bool bookmark, int32_t x, int32_t y) override {
    d_.anchors.push_back({bookmark, x, y});
    // The annotation is given by its two corners: an anchor made at (100, 200) ends at (120, 220).
    // The 20 must agree with the size that AnchorDimension reports.
    return app::testing::MakeAnnotation(x, y, x + 20, y + 20);
  }
  int32_t AnchorDimension() override { return 20; }
  void GoToPage(int32_t) override {}
  void MarkDirty() override { ++d_.dirty; }
  void MarkExtraDirty() override { ++d_.dirty; }
  void FocusDocumentText() override {}

 private:
  FakeVoiceDocument& d_;
};

// A recorder the tests never show.
class UnusedRecorderPorts final : public RecorderPorts {
 public:
  std::string ChooseWavFile() override { return ""; }
  void ShowHelpTopic(const std::string&) override {}
  double MaxSoundLength() override { return 120; }
  std::string TempFolder() override { return ""; }
  WaveDevice::Devices Devices() override { return {}; }
  app::Dialogs& Dialogs() override { return dialogs; }
  app::Dialogs dialogs;  // standing alone
};

// Document tag 1 is the fake document; every other tag has no window.
// It is also the frame (the status line; no owner) and the tools.
class FakeVoiceNotePorts final : public VoiceNotePorts, public app::FrameFace, public app::ToolStates {
 public:
  // Each call makes a new window that the caller owns. What one window records is still there for
  // the next, because it is written to the shared document.
  std::unique_ptr<VoiceNoteWindow> Window(int16_t doc) override {
    return doc == 1 ? std::make_unique<FakeVoiceWindow>(document) : nullptr;
  }
  zt::forms::MdiForm* MdiParent() override { return nullptr; }
  std::string StatusText() override { return status; }
  int32_t ClientWidth() override { return 0; }
  int32_t ClientHeight() override { return 0; }
  void CheckTool(app::CommandId, bool) override {}
  void CheckToolbarButton(int16_t, bool) override {}
  void EnableTool(app::CommandId, bool) override {}
  app::Dialogs& Dialogs() override { return dialogs; }
  app::Dialogs dialogs;  // standing alone
  int16_t Ask(const std::string& text, std::string*, int, int) override {
    asked.push_back(text);
    // Answers are used up in order, and an empty queue answers 1. With 6 and 7 queued, three
    // questions get 6, 7 and 1. The emptiness test is needed because reading the front of an empty
    // deque is undefined.
    const int16_t answer = answers.empty() ? 1 : answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
  void SetStatusText(const std::string& text) override { status = text; }
  void PlaceAtNextClick(int16_t doc) override { placing = doc; }
  void UpdateNoteTools(int16_t) override {}
  void ContinueReading() override {}
  void RemoveFile(const std::string&) override {}
  bool DeleteWarningDisabled() override { return warningDisabled; }
  int16_t TextColorNumber() override { return 0; }
  // The colour number comes back as its own colour value, so a test can tell from the colour which
  // number was asked for.
  uint32_t ColorRgb(int32_t colorNumber) override { return static_cast<uint32_t>(colorNumber); }
  int16_t AnchorSize() override { return anchorSize; }
  Docuvant::PicturePtr AnchorPicture(const std::string& name, bool) override {
    // The name is kept even though no picture is returned, so a test checks which pictures were
    // wanted and in what order.
    pictures.push_back(name);
    return nullptr;
  }
  std::vector<std::string> pictures;  // the anchor pictures asked for, in order
  void SpeakEntry(const std::string&) override {}
  void ShowHelpTopic(const std::string&) override {}
  bool BookmarksAlphabetical() override { return false; }
  void SetBookmarksAlphabetical(bool) override {}

  FakeVoiceDocument document;
  std::deque<int16_t> answers;
  std::vector<std::string> asked;
  std::string status;
  int16_t placing = 0;
  bool warningDisabled = false;
  int16_t anchorSize = 0;
};

}  // namespace SoundModule::testing

#endif  // APP_VOICENOTES_TESTS_FAKEVOICENOTEPORTS_H
