// Zandrel Tessaly - GPL-3.0-or-later
// The underlying text as the program wires it, over a real document
// window on the offscreen display: two recognised words corrected in the
// edit mode are stored with the page, come back with the document, and
// the page recognised again asks about each of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/core/tests/nullspeech.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/pageimageevents.h"
#include "app/docwindow/underlyingwindows.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frameface/frameface.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/pageviewinstall.h"
#include "app/pageview/selection.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/program/tests/wiringfakes.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/thumbnails/thumbnailsface.h"
#include "app/underlying/dialogs.h"
#include "app/underlying/editcache.h"
#include "app/underlying/editocr.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "outside/docstore/page.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/userinput.h"
#include "platform/testing/notices.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace program {
namespace {

// The windows, reading and recognition with the underlying-text editor,
// in the program's order.
struct UnderlyingRig {
  // The table first, over the test's folders, with what the documents ask
  // of the rig: the windows below are made over it.
  struct Ports final : doctest::NullDocPorts {
    explicit Ports(UnderlyingRig& r) : rig(r) {}
    bool ImageQueueBusy() override { return rig.ocr.ImageQueueBusy(); }
    bool ReadCurrentPage(int16_t tag, bool first, const std::string& colour) override {
      return rig.ocr.ReadCurrentPage(tag, first, colour);
    }
    bool ReadAddedPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page,
                       const std::string& colour) override {
      return rig.ocr.ReadAddedPage(tag, page, colour);
    }
    bool EditorPageChanging(int16_t tag, int32_t) override { return rig.editor.PageChanging(tag), true; }
    void EditorPageChanged(int16_t tag) override { rig.editor.PageChanged(tag); }
    UnderlyingRig& rig;
  } services{*this};
  app::ScopedDocuments table;
  app::Documents& docs = *table;
  // The page view first: its site is handed to the parts below.
  pageview::testing::NullFrameControls pageViewFrame;
  // The window state the page view and the windows share.
  docwindow::WindowState windowState;
  pageview::ProgramPageView pageView{docs,          neighbours,  thumbnails,
                                     pageViewFrame, windowState, programNeighbours};
  testing::StatusFrame frame;
  Reading::testing::NullReadingParts noReading;
  ocrglue::WindowReadingPage readingPage{pageView.Site()};
  Reading::ProgramReading reading{docs,      noReading,        noReading, noReading,
                                  noReading, noReading.voices, noReading.modes, readingPage, nullptr, nullptr};
  testing::NoThumbnails thumbnails;
  app::testing::SpeechRecorder speech;
  docwindow::TagWindows tags{docs};
  docwindow::UnderlyingEditWindows editWindows{neighbours, tags, noReading.voices};
  EditOCR::Editor editor{editWindows, speech};
  docwindow::UnderlyingCacheWindows cacheWindows{neighbours, tags, frame, docs.Dialogs()};
  CacheOCREditsModule::EditCache cache{cacheWindows};
  ocrglue::ProgramOcr ocr{docs, neighbours, pageView.Site(), nullptr, nullptr, nullptr,
                        &editor, nullptr, &cache};
  std::unique_ptr<docwindow::WindowPageViewPorts> pageViewSeam =
      pageview::MakeWindowPageViewPorts(pageView.Site(), docs);
  docwindow::TestDocWindowPorts neighbours{
      docs,
      testing::WithAnnotationKinds(
          docwindow::DocWindowPortSet{pageViewSeam.get(), &reading.WindowReadingPorts(), nullptr,
                                      nullptr, &ocr.WindowReadingPorts()}),
      windowState};
  docwindow::DocumentWindows windows{neighbours, nullptr};
  pageview::testing::NullPageViewProgramParts programNeighbours;
  UnderlyingRig(const std::string& user, const std::string& temp) : table(services, user, temp) {
  }
};

class UnderlyingWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    user_ = roots_.Base() + "/user";
    temp_ = roots_.Base() + "/temp";
    std::filesystem::create_directories(user_);
    std::filesystem::create_directories(temp_);
    rig_ = std::make_unique<UnderlyingRig>(user_, temp_);
  }
  void TearDown() override {
    rig_.reset();
    zt::forms::Runtime::DoEvents();
  }
  frmChildDoc& Open(const std::string& path) { return testing::OpenWindow(rig_->windows, path); }
  std::vector<std::string> Words(frmChildDoc& w) {
    std::vector<std::string> out;
    const auto page = w.Ports().Ocr().PoolPage(w.Data()->Fields.NumOcrPage);
    if (!page) return out;
    for (int32_t i = 1; i <= w.Ports().Ocr().Layer().VirGetNumWords(w.DocTag(), page); ++i)
      out.push_back(w.Ports().Ocr().Layer().VirGetWordN(w.DocTag(), page, i).Text);
    return out;
  }

  zt::testing::ScopedRoots roots_;
  zt::testing::RecordedNotices notices_;
  std::string user_, temp_;
  std::unique_ptr<UnderlyingRig> rig_;
};

// The edit box breaks where the page's paragraphs end, with an empty
// line, and nowhere else.
TEST_F(UnderlyingWiring, TheEditBoxBreaksBetweenParagraphs) {
  const auto rendered = zt::ocr::testing::RenderTextPage(
      user_ + "/paragraphs.png", {"The first paragraph ends here.", "", "", "Another one starts after it."});
  frmChildDoc& w = Open(rendered.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  zt::forms::DialogScript script;
  script.AnswerMessage(6);
  rig_->editor.EditUnderlyingTextCommand();
  ASSERT_TRUE(rig_->editor.EditOCRModeOn());
  const std::string text = w.EditOCRTextBox().Text();
  std::size_t breaks = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
    if ((a == 10 || a == 11 || a == 13) && (b == 10 || b == 11 || b == 13) && a == b) ++breaks;
  }
  EXPECT_EQ(breaks, 1u) << text;
  EXPECT_LT(text.find("here."), text.find("Another")) << text;
  rig_->editor.ExitEditOCRMode();
}

TEST_F(UnderlyingWiring, TwoCorrectedWordsAreStoredAndSettledAfterANewRecognition) {
  const auto rendered =
      zt::ocr::testing::RenderTextPage(user_ + "/page.png", {"Reading aloud helps every student", "one word after another"});
  frmChildDoc& w = Open(rendered.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  const std::vector<std::string> recognised = Words(w);
  ASSERT_GE(recognised.size(), 6u);

  // Into the mode: the document was never zone-edited, so it asks first.
  zt::forms::DialogScript script;
  script.AnswerMessage(6);
  rig_->editor.EditUnderlyingTextCommand();
  ASSERT_TRUE(rig_->editor.EditOCRModeOn());
  EXPECT_EQ(rig_->editor.EditOCRModeDoc(), w.DocTag());
  EXPECT_TRUE(w.EditOCRTextBox().Visible());
  EXPECT_TRUE(w.txtEditOCR().Visible());
  EXPECT_EQ(w.lblEditOCR().Caption(), "Selected Word:");
  EXPECT_EQ(&w.Text().TextBox(), &w.EditOCRTextBox());
  EXPECT_EQ(w.txtEditOCR().Text(), recognised[0]);

  // Word 2 by a click on the page, word 5 by F10 from word 4.
  rig_->editor.EditOCRClickedInImage(2);
  EXPECT_EQ(w.txtEditOCR().Text(), recognised[1]);
  w.txtEditOCR().SetText("allowed");
  rig_->editor.EditOCRClickedInImage(4);
  EXPECT_TRUE(rig_->editor.EditOCRKeyPressed(121, 0));
  EXPECT_EQ(w.txtEditOCR().Text(), recognised[4]);
  w.txtEditOCR().SetText("pupil");
  EXPECT_EQ(rig_->editor.EditOCRSelectedWord(), "pupil");

  // Leaving applies: the page's words are the corrected ones.
  script.AnswerMessage(6);
  rig_->editor.ExitEditOCRMode();
  EXPECT_FALSE(rig_->editor.EditOCRModeOn());
  EXPECT_EQ(&w.Text().TextBox(), &w.Text().TextBox1());
  EXPECT_FALSE(w.EditOCRTextBox().Visible());
  std::vector<std::string> corrected = recognised;
  corrected[1] = "allowed";
  corrected[4] = "pupil";
  EXPECT_EQ(Words(w), corrected);
  EXPECT_TRUE(w.IsDirty());

  // Stored with the page.
  const int16_t tag = w.DocTag();
  std::string target = user_ + "/scan.znd";
  ASSERT_EQ(fileModule::SaveFileAs(rig_->docs, tag, target, true), fileModule::kSaved);
  fileModule::CloseDoc(rig_->docs, tag);
  zt::forms::Runtime::DoEvents();
  frmChildDoc& again = Open(user_ + "/scan.znd");
  ASSERT_TRUE(zt::testing::RunLoopUntil(zt::EventLoop::Ui(), [&] { return again.Data()->Fields.NumOcrPage > 0; }));
  EXPECT_EQ(Words(again), corrected);
  ASSERT_TRUE(again.Model()->CurrentPage()->ContainsModifiedOCRInfo());

  // Recognised again: each corrected word is asked about; the first keeps
  // the correction, "Keep All New Words" settles the rest.
  int conflicts = 0;
  std::vector<std::pair<std::string, std::string>> asked;
  auto answer = [&](zt::forms::Form& f) {
    auto& d = static_cast<frmRestoreOCREdit&>(f);
    asked.emplace_back(d.txtOld.Text(), d.txtNew.Text());
    if (++conflicts == 1) {
      // F1 takes the old word on its release, which the key capture hands
      // on; its press does nothing, so that the release cannot settle the
      // next word's dialog too.
      zt::forms::user::KeyDownAtFocus(112);
      EXPECT_TRUE(f.Visible());
      EXPECT_TRUE(rig_->cacheWindows.ConflictDialogShowing());
      EXPECT_EQ(rig_->cacheWindows.ConflictDialogKey(112), 0);
      EXPECT_FALSE(f.Visible());
    } else {
      script.AnswerMessage(6);
      zt::forms::user::Press(d.cmdAllNew);
    }
  };
  script.OnModal(answer);
  script.OnModal(answer);
  rig_->pageView.Ports().ReRecognizeCurrentPage(again.DocTag());
  ASSERT_TRUE(testing::WaitForRecognition(again));
  ASSERT_TRUE(zt::testing::RunLoopUntil(zt::EventLoop::Ui(), [&] { return conflicts >= 2; }, 60000));
  zt::forms::Runtime::DoEvents();
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{{"allowed", recognised[1]},
                                                                    {"pupil", recognised[4]}}));
  // Keeping all new words overrides the old word taken for the first.
  EXPECT_EQ(Words(again), recognised);
}

// A page whose words were never corrected, filled over its last word and
// recognised again as the fill offers: no word is offered back and none is
// reported missing from the new text.
TEST_F(UnderlyingWiring, AFilledPageRecognisedAgainReportsNoWordTheUserNeverCorrected) {
  const auto rendered =
      zt::ocr::testing::RenderTextPage(user_ + "/fill.png", {"Reading aloud helps every student", "one word after another"});
  frmChildDoc& w = Open(rendered.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  const int16_t tag = w.DocTag();
  const std::size_t before = Words(w).size();
  ASSERT_GE(before, 6u);
  ASSERT_FALSE(w.Model()->CurrentPage()->ContainsModifiedOCRInfo());
  const auto ocrPage = w.Ports().Ocr().PoolPage(w.Data()->Fields.NumOcrPage);
  const auto last = w.Ports().Ocr().Layer().VirGetWordN(tag, ocrPage, static_cast<int32_t>(before));

  // The rectangle drawn over the last word, as the area selector draws it.
  rig_->windowState.currentDocumentTag = tag;
  rig_->windowState.imageInteractionState = docwindow::kInteractionStartRect;
  w.PageEvents().MouseDownImage(1, 0, last.Left - 4, last.Top - 4);
  w.PageEvents().MouseMoveImage(1, 0, last.Right + 4, last.Bottom + 4);
  w.PageEvents().MouseUpImage(1, 0, last.Right + 4, last.Bottom + 4);
  ASSERT_TRUE(w.Page().HasRubberBand());
  pageview::PageWindow* view = rig_->pageView.Site().WindowOf(tag);
  ASSERT_NE(view, nullptr);
  notices_.answer = [](const zt::Notice& n) {
    return n.text.find("fill an area") != std::string::npos ? zt::mb::kAnswerYes : zt::mb::kAnswerOk;
  };
  rig_->frame.status.clear();
  Imaging::SetRectColor(rig_->pageView.Site(), *view, 0xFFFFFF);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  zt::forms::Runtime::DoEvents();
  EXPECT_LT(Words(w).size(), before) << "the filled word is gone";
  EXPECT_EQ(rig_->frame.status.find("no place on the page"), std::string::npos) << rig_->frame.status;
}

// Change Underlying Word replaces the word the page's selection starts
// with by what the dialog was given, and marks the document changed.
TEST_F(UnderlyingWiring, ChangeUnderlyingWordReplacesTheSelectedWord) {
  const auto rendered =
      zt::ocr::testing::RenderTextPage(user_ + "/change.png", {"Reading aloud helps every student"});
  frmChildDoc& w = Open(rendered.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  std::vector<std::string> words = Words(w);
  ASSERT_GE(words.size(), 3u);
  pageview::PageWindow* view = rig_->pageView.Site().WindowOf(w.DocTag());
  ASSERT_NE(view, nullptr);
  Selection::SetImageSelectionAndScroll(rig_->pageView.Site(), *view, 2, 1);
  std::string shown;
  zt::forms::DialogScript script;
  script.OnModal([&](zt::forms::Form& f) {
    auto& d = static_cast<frmProofEdit&>(f);
    shown = d.lblProofEditReplaceText.Caption();
    d.txtProofEditWith.SetText("quietly");
    zt::forms::user::Press(d.cmdProofEditOK);
  });
  rig_->editor.ChangeUnderlyingWordCommand();
  EXPECT_EQ(shown, words[1]);
  words[1] = "quietly";
  EXPECT_EQ(Words(w), words);
  EXPECT_TRUE(w.IsDirty());
}

}  // namespace
}  // namespace program
