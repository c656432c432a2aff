// Zandrel Tessaly - GPL-3.0-or-later
// The highlighter as the program wires it, over real document windows on
// the offscreen display: a recognised page and a text document are
// highlighted in two colours, one of the colours is erased, the documents
// are saved, closed and opened again, and the highlights are where they
// were (on the page image drawn again from the page's marks).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/bubblenotes/frmbubblehelp.h"
#include "app/bubblenotes/frmteachernoteedit.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/frameface/frameface.h"
#include "app/highlights/highlightsface.h"
#include "app/highlights/positions.h"
#include "app/modes/featurelocks.h"
#include "app/notes/notetable.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/pageviewinstall.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/pageview/viewermodule.h"
#include "app/program/highlightswiring.h"
#include "app/docwindow/windownotes.h"
#include "app/bubblenotes/teachernotewindows.h"
#include "app/ocrglue/windownotespage.h"
#include "app/program/tests/wiringfakes.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingports.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/reading/text/readingtext.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/thumbnails/thumbnailsface.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "outside/richtext/textservices.h"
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

struct HighlightRig {
  // The table first, over the test's folders, with what the documents ask
  // of the rig: the windows below are made over it.
  struct Ports final : doctest::NullDocPorts {
    explicit Ports(HighlightRig& r) : rig(r) {}
    bool ImageQueueBusy() override { return rig.ocr.ImageQueueBusy(); }
    bool ReadCurrentPage(int16_t tag, bool first, const std::string& colour) override {
      return rig.ocr.ReadCurrentPage(tag, first, colour);
    }
    bool ReadAddedPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page,
                       const std::string& colour) override {
      return rig.ocr.ReadAddedPage(tag, page, colour);
    }
    int16_t SaveAsTextFile(int16_t tag, const std::string& name) override {
      return doctest::WriteTextWindowAs(rig.docs, tag, name);
    }
    HighlightRig& rig;
  } services{*this};
  app::ScopedDocuments table;
  app::Documents& docs = *table;
  // The command states, which the windows and the notes change.
  // The page view first: its site is handed to the parts below.
  pageview::testing::NullFrameControls pageViewFrame;
  // The window state the page view and the windows share.
  docwindow::WindowState windowState;
  pageview::ProgramPageView pageView{docs,          neighbours,  thumbnails,
                                     pageViewFrame, windowState, programNeighbours};
  testing::NullReplaceDialog noReplace;
  testing::NullMagnifier noMagnifier;
  testing::StatusFrame frame;
  Reading::testing::NullReadingVoices noVoices;
  TeacherNotes::TeacherNoteWindows bubbles{noVoices.voices};
  ocrglue::WindowNotesPage notesPage{pageView.Site(), docs};
  docwindow::WindowNotes notes{frame, noVoices.modes, pageView.Site().Windows(), docs,
                               bubbles, notesPage, nullptr, nullptr};
  ProgramHighlights highlights{docs,      pageView.Site(), neighbours, noVoices.modes,
                               noReplace, noMagnifier};
  ocrglue::WindowReadingPage readingPage{pageView.Site()};
  Reading::ProgramReading reading{docs,
                                  highlights.Highlights(),
                                  highlights.Highlights(),
                                  highlights.Highlights(),
                                  notes,
                                  noVoices.voices,
                                  noVoices.modes, readingPage, nullptr, nullptr};
  testing::NoThumbnails thumbnails;
  ocrglue::ProgramOcr ocr{docs, neighbours, pageView.Site()};
  std::unique_ptr<docwindow::WindowPageViewPorts> pageViewSeam =
      pageview::MakeWindowPageViewPorts(pageView.Site(), docs);
  docwindow::TestDocWindowPorts neighbours{
      docs,
      testing::WithAnnotationKinds(
          docwindow::DocWindowPortSet{pageViewSeam.get(), &reading.WindowReadingPorts(),
                                      &highlights, &notes, &ocr.WindowReadingPorts()}),
      noVoices.modes, windowState};
  docwindow::DocumentWindows windows{neighbours, nullptr};
  pageview::testing::NullPageViewProgramParts programNeighbours;
  HighlightRig(const std::string& user, const std::string& temp)
      : table(services.WithHighlights(highlights), user, temp) {
    services.HandOn(docs);
  }
};

struct HighlightRec {
  int32_t start, length, colour;
  bool operator==(const HighlightRec&) const = default;
};

std::vector<HighlightRec> HighlightRecords(frmChildDoc& w) {
  std::vector<HighlightRec> out;
  const app::AnnotationTables& t = w.Data()->Tables();
  for (int32_t i = 1; i <= t.GetNumHighlights(); ++i)
    out.push_back({t.GetHighlightStart(i), t.GetHighlightLength(i), t.GetHighlightColor(i)});
  return out;
}

// DrawnHighlights highlight shapes of the page (slot 0 of the list is unused).
std::size_t DrawnHighlights(frmChildDoc& w) {
  std::size_t n = 0;
  for (const auto& a : w.Data()->Tables().AnnList(app::AnnListKind::kHighlight)) n += a ? 1 : 0;
  return n;
}

class HighlightsWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::forms::Runtime::Start();
    user_ = roots_.Base() + "/user";
    temp_ = roots_.Base() + "/temp";
    std::filesystem::create_directories(user_);
    std::filesystem::create_directories(temp_);
    rig_ = std::make_unique<HighlightRig>(user_, temp_);
    zt::SetReporter([this](bool, std::string_view text) { reports_.emplace_back(text); });
  }
  void TearDown() override {
    rig_.reset();
    zt::forms::Runtime::DoEvents();
    zt::SetReporter(nullptr);
  }
  frmChildDoc& Open(const std::string& path) { return testing::OpenWindow(rig_->windows, path); }
  void SelectWords(frmChildDoc& w, int32_t first, int32_t count) {
    w.Ports().PageView().SetImageSelection(w.DocTag(), first, count);
  }
  void SaveAndClose(frmChildDoc& w, std::string target) {
    const int16_t tag = w.DocTag();
    ASSERT_EQ(fileModule::SaveFileAs(rig_->docs, tag, target, true), fileModule::kSaved);
    fileModule::CloseDoc(rig_->docs, tag);
    zt::forms::Runtime::DoEvents();
  }

  zt::testing::ScopedRoots roots_;
  zt::testing::RecordedNotices notices_;
  std::string user_, temp_;
  std::unique_ptr<HighlightRig> rig_;
  std::vector<std::string> reports_;
};

TEST_F(HighlightsWiring, ImagePageHighlightsAreSavedAndComeBackDrawn) {
  const auto rendered = zt::ocr::testing::RenderTextPage(
      user_ + "/page.png", {"Reading aloud helps every student,", "one word after another."});
  frmChildDoc& w = Open(rendered.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  const int16_t doc = w.DocTag();
  Highlight::FrameHighlights& face = rig_->highlights.Face();

  SelectWords(w, 1, 2);
  face.SelectHighlighter(doc, 14, false);  // the selection takes the stroke at once
  SelectWords(w, 4, 2);
  rig_->highlights.DoHighlight(doc, 14, false);
  face.SelectHighlighter(doc, 10, false);
  SelectWords(w, 7, 3);
  rig_->highlights.DoHighlight(doc, 10, false);
  EXPECT_EQ(HighlightRecords(w), (std::vector<HighlightRec>{{1, 2, 14}, {4, 2, 14}, {7, 3, 10}}));
  SelectWords(w, 4, 2);
  rig_->highlights.DoHighlight(doc, 15, false);  // the eraser over the second yellow
  EXPECT_EQ(HighlightRecords(w), (std::vector<HighlightRec>{{1, 2, 14}, {7, 3, 10}}));
  EXPECT_GT(DrawnHighlights(w), 0u);
  EXPECT_TRUE(w.IsDirty());
  face.CancelHighlighter(doc);
  EXPECT_FALSE(rig_->highlights.HighlighterActive());

  // The reading engine's questions answer from the same table.
  int32_t count = 0;
  EXPECT_EQ(rig_->highlights.Highlights().NextHighlightPosInImage(3, count, false), 7);
  EXPECT_EQ(count, 3);

  // A language chosen for words 4 and 5: reading speaks them in it.
  SelectWords(w, 4, 0);
  EXPECT_FALSE(face.SetSelectionLanguage(doc, 12));
  SelectWords(w, 4, 2);
  EXPECT_TRUE(face.SetSelectionLanguage(doc, 12));
  Reading::ReadingAnnotations& reading = rig_->highlights.Highlights();
  EXPECT_EQ(reading.ForeignLangAtImagePos(doc, 5, 9), 12);
  EXPECT_EQ(reading.ForeignLangAtImagePos(doc, 6, 9), 9);
  EXPECT_TRUE(reading.HasLanguageChanges(doc));
  EXPECT_EQ(rig_->highlights.Highlights().NextLangChangePosInImage(4), 6);

  SaveAndClose(w, user_ + "/scan.znd");
  frmChildDoc& again = Open(user_ + "/scan.znd");
  EXPECT_EQ(HighlightRecords(again), (std::vector<HighlightRec>{{1, 2, 14}, {7, 3, 10}}));
  EXPECT_GT(DrawnHighlights(again), 0u);
  EXPECT_EQ(rig_->highlights.Highlights().ForeignLangAtImagePos(again.DocTag(), 4, 9), 12);

  // A page with highlights is not deleted.
  zt::forms::DialogScript script;
  EXPECT_TRUE(face.RefuseIfPageAnnotated(again.DocTag()));
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text.rfind("The page has user highlighting,", 0), 0u);

  // Rotating asks before the highlighting and the language marks go.
  script.AnswerMessage(7);
  EXPECT_FALSE(rig_->highlights.ConfirmRotateLoss(again.DocTag()));
  EXPECT_EQ(HighlightRecords(again).size(), 2u);
  script.AnswerMessage(6);
  script.AnswerMessage(6);
  EXPECT_TRUE(rig_->highlights.ConfirmRotateLoss(again.DocTag()));
  EXPECT_TRUE(HighlightRecords(again).empty());
  EXPECT_EQ(again.Data()->Tables().GetNumLangTags(), 0);
  EXPECT_EQ(DrawnHighlights(again), 0u);
}

TEST_F(HighlightsWiring, TextHighlightsAreSavedWithTheText) {
  const std::string path = user_ + "/essay.rtf";
  zt::testing::WriteFile(path, "{\\rtf1\\ansi alpha beta gamma delta}");
  frmChildDoc& w = Open(path);
  const int16_t doc = w.DocTag();
  auto select = [&](frmChildDoc& win, int32_t start, int32_t length) {
    ATX45Lib::ATX45& box = win.Text().TextBox();
    box.SetSelect(false);
    box.SetSelStart(start);
    box.SetSelLength(length);
  };
  auto backAt = [&](frmChildDoc& win, int32_t p) {
    select(win, p, 1);
    return win.Text().TextBox().FontBackColor();
  };
  const int32_t yellow = static_cast<int32_t>(viewerModule::ColorNumberToRGB(14));
  const int32_t green = static_cast<int32_t>(viewerModule::ColorNumberToRGB(10));
  select(w, 0, 5);
  rig_->highlights.DoHighlight(doc, 14, false);
  select(w, 11, 5);
  rig_->highlights.DoHighlight(doc, 10, false);
  select(w, 17, 5);
  rig_->highlights.DoHighlight(doc, 10, false);
  select(w, 11, 5);
  rig_->highlights.DoHighlight(doc, 15, false);  // the eraser over "gamma"
  int32_t length = 0;
  EXPECT_EQ(rig_->highlights.Highlights().NextHighlightPosInText(1, length, false), 17);

  SaveAndClose(w, user_ + "/essay2.rtf");
  frmChildDoc& again = Open(user_ + "/essay2.rtf");
  EXPECT_EQ(backAt(again, 2), yellow);
  EXPECT_NE(backAt(again, 12), green);
  EXPECT_EQ(backAt(again, 18), green);
}

// A bubble note is written in the teacher's editor, anchored to the
// selected words in its own colour (no mark: footnote numbers skip it and
// reading reads through it), and answered in its bubble, which writes the
// answer back into the note.
TEST_F(HighlightsWiring, BubbleNotesAreWrittenPlacedAndAnswered) {
  const std::string path = user_ + "/sky.rtf";
  zt::testing::WriteFile(path, "{\\rtf1\\ansi The sun is a star. It is hot.}");
  frmChildDoc& w = Open(path);
  const int16_t doc = w.DocTag();
  w.Text().TextBox1().SetSelStart(4);
  w.Text().TextBox1().SetSelLength(3);
  zt::forms::DialogScript script;
  script.OnModal([](zt::forms::Form& f) {
    auto& e = dynamic_cast<frmTeacherNoteEdit&>(f);
    e.textKeyword.SetText("Sun");
    e.textMain.SetText("Is the sun a star?");
    e.optQuestionType[1]->SetValue(true);  // True or False
    zt::forms::user::Press(e.OKButton);
  });
  rig_->notes.CreateFootnote(doc, true);
  app::AnnotationTables& t = w.Data()->Tables();
  ASSERT_EQ(t.GetNumNotes(), 1);
  const std::string written = t.GetNoteText(1);
  EXPECT_EQ(written, "29830,1,1,10,4,1,1,2,5,6,3,18,0;SunIs the sun a star?&True&False");
  EXPECT_EQ(w.Text().TextBox1().Text().rfind("The sun is a star. It is hot.", 0), 0u) << w.Text().TextBox1().Text();
  w.Text().TextBox1().SetSelStart(5);
  w.Text().TextBox1().SetSelLength(1);
  EXPECT_EQ(w.Text().TextBox1().HTag(), Highlight::kFootnoteTag + t.GetNoteIdent(1));
  EXPECT_EQ(w.Text().TextBox1().FontColor(), static_cast<int32_t>(viewerModule::ColorNumberToRGB(5)));
  EXPECT_TRUE(w.Data()->Dirty().IsDirty());

  // Cancelling the editor places nothing.
  script.OnModal([](zt::forms::Form& f) { zt::forms::user::Press(dynamic_cast<frmTeacherNoteEdit&>(f).CancelButton); });
  w.Text().TextBox1().SetSelStart(0);
  w.Text().TextBox1().SetSelLength(0);
  rig_->notes.SetSelectedFootnoteId(-1);
  rig_->notes.CreateFootnote(doc, true);
  EXPECT_EQ(t.GetNumNotes(), 1);
  EXPECT_EQ(w.Text().TextBox1().Text().find("(attached"), std::string::npos) << w.Text().TextBox1().Text();

  script.OnModal([](zt::forms::Form& f) {
    auto& b = dynamic_cast<frmBubbleHelp&>(f);
    b.OptAnswer[0]->SetValue(true);
    zt::forms::user::Press(b.OKButton);
  });
  rig_->notes.OpenFootnote(doc, t.GetNoteIdent(1), -1);
  EXPECT_EQ(t.GetNoteText(1), "29830,1,1,10,4,1,1,2,5,6,3,18,2;SunIs the sun a star?&True&False0,");
  EXPECT_EQ(script.PendingModalActions(), 0);

  // Read aloud, the note opens at its anchor once its sentence has been
  // spoken, and reading goes on when the bubble is closed.
  int32_t boxX = 0, boxY = 0;
  w.Text().TextBox1().ToScreen(boxX, boxY);
  bool opened = false;
  script.OnModal([&](zt::forms::Form& f) {
    auto& b = dynamic_cast<frmBubbleHelp&>(f);
    opened = true;
    EXPECT_GE(b.Left(), boxX - b.Width());
    EXPECT_LE(b.Left(), boxX + w.Text().TextBox1().Width());
    zt::forms::user::Press(b.CancelButton);
  });
  w.Text().TextBox1().SetSelStart(0);
  w.Text().TextBox1().SetSelLength(0);
  Reading::ReadingEngine& engine = rig_->reading.Engine();
  engine.PauseOrResumeReadingCommand();
  ASSERT_TRUE(engine.IsReading());
  // The anchor does not cut the sentence.
  const Reading::ReadingState& s = engine.State();
  EXPECT_EQ(engine.ReadingText().substr(static_cast<std::size_t>(s.UnitStart - 1),
                                        static_cast<std::size_t>(s.UnitEnd - s.UnitStart)),
            "The sun is a star.");
  EXPECT_FALSE(opened);
  int requests = 0;
  for (; requests < 5 && engine.IsReading(); ++requests) engine.SpeechStoppedEvent();
  EXPECT_TRUE(opened);
  EXPECT_GT(requests, 1);  // what follows the note is read too
  EXPECT_FALSE(engine.IsReading());
  EXPECT_EQ(script.PendingModalActions(), 0);
}

// A bubble note is deleted after a question that names it, and kept while
// the teacher has locked bubble-note editing.
TEST_F(HighlightsWiring, ABubbleNoteIsDeletedAsABubbleNoteAndKeptWhileLocked) {
  const std::string path = user_ + "/moon.rtf";
  zt::testing::WriteFile(path, "{\\rtf1\\ansi The moon is bright.}");
  frmChildDoc& w = Open(path);
  const int16_t doc = w.DocTag();
  w.Text().TextBox1().SetSelStart(4);
  w.Text().TextBox1().SetSelLength(4);
  zt::forms::DialogScript script;
  script.OnModal([](zt::forms::Form& f) {
    auto& e = dynamic_cast<frmTeacherNoteEdit&>(f);
    e.textKeyword.SetText("Moon");
    zt::forms::user::Press(e.OKButton);
  });
  rig_->notes.CreateFootnote(doc, true);
  app::AnnotationTables& t = w.Data()->Tables();
  ASSERT_EQ(t.GetNumNotes(), 1);
  const int32_t id = t.GetNoteIdent(1);

  app::FeatureLocks.BubbleEditEnabled = false;
  rig_->notes.DeleteFootnote(doc, id);
  app::FeatureLocks.BubbleEditEnabled = true;
  EXPECT_TRUE(script.Messages().empty());
  EXPECT_EQ(Highlight::GetNoteIndexFromID(t, id), 1);

  script.AnswerMessage(7);
  rig_->notes.DeleteFootnote(doc, id);
  ASSERT_EQ(script.Messages().size(), 1u);
  std::string asked = script.Messages()[0].text;  // wrapped with line breaks
  std::replace(asked.begin(), asked.end(), '\r', ' ');
  EXPECT_EQ(asked, "Do you want to permanently delete the selected bubble note?");
  EXPECT_EQ(Highlight::GetNoteIndexFromID(t, id), 1);
  script.AnswerMessage(6);
  rig_->notes.DeleteFootnote(doc, id);
  EXPECT_LT(Highlight::GetNoteIndexFromID(t, id), 1);
}

// A text note typed onto a recognised page is read in its place among the
// page's words, as long as the document's text-note reading order reads it.
// With no word selected, the anchor is an inserted text that names the
// kind of note.
TEST_F(HighlightsWiring, AnAnchorWithoutSelectedWordsNamesItsKind) {
  struct Case {
    bool bubble;
    const char* inserted;
  };
  for (const Case c : {Case{true, " (attached note) "}, Case{false, " (attached footnote) "}}) {
    SCOPED_TRACE(c.inserted);
    const std::string path = user_ + (c.bubble ? "/bubble.rtf" : "/foot.rtf");
    zt::testing::WriteFile(path, "{\\rtf1\\ansi Rocks.}");
    frmChildDoc& w = Open(path);
    w.Text().TextBox1().SetSelStart(6);
    w.Text().TextBox1().SetSelLength(0);
    zt::forms::DialogScript script;
    if (c.bubble) {
      script.OnModal([](zt::forms::Form& f) {
        auto& e = dynamic_cast<frmTeacherNoteEdit&>(f);
        e.textKeyword.SetText("Rocks");
        e.textMain.SetText("Hard.");
        zt::forms::user::Press(e.OKButton);
      });
    }
    rig_->notes.CreateFootnote(w.DocTag(), c.bubble);
    EXPECT_EQ(w.Data()->Tables().GetNumNotes(), 1);
    const size_t at = w.Text().TextBox1().Text().find(c.inserted);
    ASSERT_NE(at, std::string::npos) << w.Text().TextBox1().Text();
    // The inserted words carry the anchor.
    w.Text().TextBox1().SetSelStart(static_cast<int32_t>(at) + 3);
    w.Text().TextBox1().SetSelLength(1);
    EXPECT_EQ(w.Text().TextBox1().HTag(), Highlight::kFootnoteTag + w.Data()->Tables().GetNoteIdent(1));
  }
}

TEST_F(HighlightsWiring, ATextNoteIsReadWhereItStandsOnThePage) {
  const auto rendered = zt::ocr::testing::RenderTextPage(user_ + "/page.png", {"Rocks change form over time."});
  zt::richtext::RegisterWindowlessTextServices();  // the note's text box
  frmChildDoc& w = Open(rendered.path);
  ASSERT_TRUE(testing::WaitForRecognition(w));
  const int16_t doc = w.DocTag();
  Reading::ReadingEngine& engine = rig_->reading.Engine();
  zt::forms::DialogScript script;  // the voice's start-up message
  auto readAloud = [&] {
    SelectWords(w, 1, 0);
    engine.PauseOrResumeReadingCommand();
    EXPECT_TRUE(engine.IsReading());
    std::string text = engine.ReadingText();
    engine.StopReading();
    return text;
  };
  // The page's words in the layer, a note's marked with '*'.
  auto layerWords = [&] {
    std::string out;
    const auto ocr = w.Ports().Ocr().PoolPage(w.Data()->Fields.NumOcrPage);
    for (int32_t i = 1; i <= w.Ports().Ocr().Layer().VirGetNumWords(doc, ocr); ++i) {
      const VirWord v = w.Ports().Ocr().Layer().VirGetWordN(doc, ocr, i);
      out += (out.empty() ? "" : " ") + v.Text + (v.WordID < 0 ? "*" : "");
    }
    return out;
  };
  EXPECT_EQ(readAloud(), "Rocks change form over time.");
  OCR::WordLayer& layer = w.Ports().Ocr().Layer();
  const VirWord change = layer.VirGetWordN(doc, w.Ports().Ocr().PoolPage(w.Data()->Fields.NumOcrPage), 2);
  ASSERT_EQ(change.Text, "change");

  // A text note put down at the second word and typed into, after the
  // page was read once: the next reading has its words in its place.
  rig_->notes.CreateStickyOrTextOrVoiceNote(doc, 2);
  rig_->notes.ContinueCreateStickyOrTextOrVoiceNote(doc, change.Left, change.Top);
  app::AnnotationTables& t = w.Data()->Tables();
  ASSERT_EQ(t.GetNumNotes(), 1);
  const app::AnnotationRef note = t.GetNoteObject(1);
  ASSERT_TRUE(note);
  note->put_Text("quartz grains");
  w.Notes().UpdateStickyOrTextNoteInfo(note, 1);
  EXPECT_EQ(readAloud(), "Rocks quartz grains change form over time.");
  EXPECT_EQ(layerWords(), "Rocks quartz* grains* change form over time.");

  // Edited, then moved past the last word.
  note->put_Text("grains");
  w.Notes().UpdateStickyOrTextNoteInfo(note, 1);
  EXPECT_EQ(readAloud(), "Rocks grains change form over time.");
  const VirWord time = layer.VirGetWordN(doc, w.Ports().Ocr().PoolPage(w.Data()->Fields.NumOcrPage), 6);
  ASSERT_EQ(time.Text, "time.");
  int32_t l = 0, tp = 0, r = 0, b = 0;
  note->GetImagePosition(l, tp, r, b);
  note->Move(time.Right + 40, time.Top, time.Right + 40 + (r - l), time.Top + (b - tp));
  w.Notes().UpdateStickyOrTextNoteInfo(note, 1);
  EXPECT_EQ(readAloud(), "Rocks change form over time. grains");

  // The reading orders the document offers place it elsewhere or leave it
  // unread; the sticky order does not touch a text note.
  struct Case {
    const char* textOrder;
    const char* stickyOrder;
    const char* read;
  };
  for (const Case& c : {Case{"Before Primary Text", "Never Read", "grains\r\nRocks change form over time."},
                        Case{"Never Read", "In Place", "Rocks change form over time."},
                        Case{"In Place", "Never Read", "Rocks change form over time. grains"}}) {
    w.Data()->NoteOptions().StickyReadingOrderChanged(c.stickyOrder, false);
    w.Data()->NoteOptions().TextReadingOrderChanged(c.textOrder, false);
    EXPECT_EQ(readAloud(), c.read) << c.textOrder;
  }

  // Deleted: the page reads as it was.
  app::Settings.DeleteNoteWarningDisabled = true;
  w.Data()->Fields.objSelectedNote = t.GetNoteObject(1);
  rig_->notes.DeleteSelectedStickyOrTextNote(doc);
  EXPECT_EQ(readAloud(), "Rocks change form over time.");
  EXPECT_EQ(layerWords(), "Rocks change form over time.");
}

}  // namespace
}  // namespace program
