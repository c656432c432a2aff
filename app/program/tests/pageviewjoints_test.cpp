// Zandrel Tessaly - GPL-3.0-or-later
// The page view's joints as the whole program answers them: Select All in
// a text document and on a recognised page, the image selector, the
// zone and header/footer editors' adjustments when the view is reset
// under them, the fit of a page turned to, the keys of a page image and
// the page box.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/core/programstate.h"
#include "app/core/usersettings.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/docmodel.h"
#include "app/frame/combobars.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frame/navigatorpane.h"
#include "app/pageview/pageviewface.h"
#include "app/program/tests/wholeprogram.h"
#include "app/reading/engine/readingface.h"
#include "app/thumbnails/miniarathumbnails.h"
#include "controls/pageimage/annotationsite.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/thumbnails/miniara.h"
#include "outside/richtext/atx45.h"
#include "platform/core/clock.h"
#include "platform/forms/buttons.h"
#include "platform/gdi/clipboard.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/userinput.h"
#include "platform/testing/clocks.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A scanned page of two lines, opened and recognised: its window.
frmChildDoc* OpenRecognisedPage(ProgramRun& run) {
  const auto page = zt::ocr::testing::RenderTextPage(
      run.Home() + "/Scan.png", {"Rivers carry water to the sea.", "Rain falls on the hills."});
  const int16_t doc = run.Open(page.path);
  frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
  EXPECT_NE(w, nullptr) << "the page did not open (" << doc << ")";
  if (!w) return nullptr;
  const bool recognised = run.WaitUntil([&] { return w->Ports().PageView().WordCount(doc) > 0; });
  EXPECT_TRUE(recognised) << "the page was never recognised";
  return recognised ? w : nullptr;
}

TEST(PageViewJoints, SelectAllSelectsTheWholeTextOfATextDocument) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc =
        run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.\\par To the sea.}"));
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    ATX45Lib::ATX45& box = w->Text().TextBox();
    box.SetSelStart(3);
    box.SetSelLength(0);
    run.Menu("mnuSelectAll");
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), box.TextLength());
    EXPECT_GT(box.SelLength(), 20);
    EXPECT_TRUE(run.Offered("mnuCopy"));
  });
}

TEST(PageViewJoints, TheImageSelectorComesAndGoesOverAPageImage) {
  InWholeProgram([](ProgramRun& run) {
    const auto page = zt::ocr::testing::RenderTextPage(run.Home() + "/Scan.png", {"Rivers carry water."});
    ASSERT_GT(run.Open(page.path), 0);
    run.Menu("mnuImageSelector");
    EXPECT_TRUE(run.Checked("mnuImageSelector"));
    EXPECT_TRUE(run.Checked("mnuImageSelectorPopup"));
    run.Menu("mnuImageSelector");
    EXPECT_FALSE(run.Checked("mnuImageSelector"));
    EXPECT_FALSE(run.Checked("mnuImageSelectorPopup"));
  });
}

// Read leaves the image-area selector: a press on the page then stops the
// reading, where it drew a rubber band while the page went on being read.
TEST(PageViewJoints, ReadingAPageLeavesTheImageSelector) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    run.Menu("mnuImageSelector");
    ASSERT_TRUE(run.Checked("mnuImageSelector"));
    run.Menu("mnuReadStartReading");
    ASSERT_TRUE(run.Frame().Ports().reading.IsReading());
    EXPECT_FALSE(run.Checked("mnuImageSelector"));
    EXPECT_FALSE(run.Checked("mnuImageSelectorPopup"));
    run.Frame().Ports().reading.StopReading();
  });
}

TEST(PageViewJoints, SelectAllSelectsEveryWordOfARecognisedPage) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    const int16_t doc = w->DocTag();
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    view.SetImageSelection(doc, 2, 1);
    run.Menu("mnuSelectAll");
    EXPECT_EQ(view.SelectStartWord(doc), 1);
    EXPECT_EQ(view.SelectLength(doc), view.WordCount(doc));
    EXPECT_TRUE(run.Offered("mnuCopy"));

    // With a text note selected on the page, its whole text.
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_TRUE(view.WordRect(doc, 2, top, left, bottom, right));
    run.Frame().Ports().notes->CreateStickyOrTextOrVoiceNote(doc, 2);
    w->Ports().Notes().ContinueCreateStickyOrTextOrVoiceNote(doc, left, top);
    app::AnnotationTables& notes = w->Data()->Tables();
    ASSERT_EQ(notes.GetNumNotes(), 1);
    const app::AnnotationRef note = notes.GetNoteObject(1);
    ASSERT_TRUE(note);
    note->put_Text("quartz grains");
    w->Notes().UpdateStickyOrTextNoteInfo(note, 1);
    w->Data()->Fields.objSelectedNote = note;
    view.SetImageSelection(doc, 2, 1);
    run.Menu("mnuSelectAll");
    Docuvant::AnnotationValue selected;
    ASSERT_EQ(note->GetProperty("SelText", selected), Docuvant::S_OK);
    ASSERT_TRUE(std::holds_alternative<std::string>(selected));
    EXPECT_EQ(std::get<std::string>(selected), "quartz grains");
    EXPECT_EQ(view.SelectStartWord(doc), 2);
    EXPECT_EQ(view.SelectLength(doc), 1);
  });
}

// The zone and header/footer editors adjust a rectangle in the image-area
// selector.  A zoom keeps the adjustment (the rectangle is stored); a
// reset of the view that takes the selector away drops it, so the next
// key starts afresh.
TEST(PageViewJoints, AZoneAdjustmentIsKeptByAZoomAndDroppedWhenTheViewIsReset) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    const int16_t doc = w->DocTag();
    docwindow::WindowOcrPorts& zones = w->Ports().Ocr();
    pageview::FramePageView& view = run.Frame().Ports().view;
    run.Menu("mnuZoneEditor");
    ASSERT_EQ(zones.ZoneEditorDocTag(), doc);
    ASSERT_TRUE(zones.ZoneKeyCapHandler(9, 0));   // Tab: the first zone
    ASSERT_TRUE(zones.ZoneKeyCapHandler(65, 0));  // A: its adjustment
    ASSERT_TRUE(view.ImageSelectorOn());
    run.Menu("mnuZoomIn");
    EXPECT_TRUE(zones.ZoneSelected());
    EXPECT_FALSE(view.ImageSelectorOn());

    ASSERT_TRUE(zones.ZoneKeyCapHandler(65, 0));
    ASSERT_TRUE(view.ImageSelectorOn());
    view.ImageViewChanged(doc);
    EXPECT_FALSE(zones.ZoneSelected());
    EXPECT_FALSE(view.ImageSelectorOn());
    ASSERT_TRUE(zones.ZoneKeyCapHandler(9, 0));
    ASSERT_TRUE(zones.ZoneKeyCapHandler(65, 0));
    EXPECT_TRUE(view.ImageSelectorOn()) << "the A key starts the next adjustment";
    run.Menu("mnuZoneEditor");
  });
}

TEST(PageViewJoints, AHeaderFooterAdjustmentIsDroppedWhenTheViewIsReset) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    const int16_t doc = w->DocTag();
    docwindow::WindowOcrPorts& marks = w->Ports().Ocr();
    pageview::FramePageView& view = run.Frame().Ports().view;
    run.Menu("mnuHFEditor");
    ASSERT_EQ(marks.HFEditorDocTag(), doc);
    ASSERT_TRUE(marks.HFKeyCapHandler(187, 1));  // Shift+=: a new mark
    ASSERT_TRUE(marks.HFSelected());
    ASSERT_TRUE(view.ImageSelectorOn());
    view.ImageViewChanged(doc);
    EXPECT_FALSE(marks.HFSelected());
    EXPECT_FALSE(view.ImageSelectorOn());
    ASSERT_TRUE(marks.HFKeyCapHandler(187, 1));
    EXPECT_TRUE(view.ImageSelectorOn()) << "Shift+= starts the next mark";
    run.Menu("mnuHFEditor");
  });
}

// A key pressed and let go on the page image, as the window system
// delivers it to the control that has the keyboard.
void PressOnPage(frmChildDoc& w, int key, int shift = 0) {
  zt::forms::HostedControl* c = w.ImageControl().Window();
  c->SimulateKey(key, shift, true);
  c->SimulateKey(key, shift, false);
}

void TypeOnPage(frmChildDoc& w, const std::string& text) {
  zt::forms::HostedControl* c = w.ImageControl().Window();
  for (char ch : text) {
    const int key = ch == ' ' ? 32 : std::toupper(static_cast<unsigned char>(ch));
    c->SimulateKey(key, 0, true);
    c->SimulateText(std::string(1, ch));
    c->SimulateKey(key, 0, false);
  }
}

std::string NoteText(const app::AnnotationRef& a) {
  std::string text;
  if (a) a->get_Text(text);
  return text;
}

// The Voice Note window records a second of the silent device and keeps it.
void RecordASecond(zt::forms::Form& form) {
  zt::ManualClock clock;
  zt::testing::ScopedProcessClock use(&clock);
  auto* record = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("cmdRecord"));
  auto* ok = dynamic_cast<zt::forms::CommandButton*>(form.FindControl("cmdOK"));
  ASSERT_TRUE(record && ok) << form.Name();
  zt::forms::user::Press(*record);
  clock.Advance(1000);
  zt::forms::user::Press(*record);
  zt::forms::user::Press(*ok);
}

// Tab and Shift+Tab step the caret from anchor to anchor of the page,
// each becoming the selected one, and Enter opens the selected footnote
// or plays the selected voice note; before, a student working a page by
// keyboard reached none of them.
TEST(PageViewJoints, TabStepsFromAnchorToAnchorOfAPageAndEnterOpensTheSelectedOne) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    const int16_t doc = w->DocTag();
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    SoundModule::WindowVoiceNotes& marks = w->Ports().VoiceNotes();
    docwindow::WindowNotesPorts& notes = w->Ports().Notes();
    app::AnnotationTables& t = w->Data()->Tables();
    // A footnote at "water", its pane closed again.
    view.SetImageSelection(doc, 3, 1);
    run.Frame().Ports().notes->CreateFootnote(doc, false);
    run.Settle();
    ASSERT_EQ(t.GetNumNotes(), 1);
    const int32_t footnote = t.GetNoteIdent(1);
    notes.CloseFootnote(doc);
    ASSERT_FALSE(w->Text().TextBox2Visible());
    // A voice note recorded at "falls".
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_TRUE(view.WordRect(doc, 8, top, left, bottom, right));
    run.Script().OnModal(RecordASecond);
    run.Frame().Ports().notes->CreateStickyOrTextOrVoiceNote(doc, 4);
    notes.ContinueCreateStickyOrTextOrVoiceNote(doc, (left + right) / 2, (top + bottom) / 2);
    run.Settle();
    ASSERT_EQ(t.GetNumSounds(), 1);
    const int32_t sound = t.GetSoundIdent(1);

    view.SetImageSelection(doc, 1, 0);
    PressOnPage(*w, 9);
    EXPECT_EQ(view.SelectStartWord(doc), 3);
    EXPECT_EQ(view.SelectLength(doc), 0);
    EXPECT_EQ(notes.SelectedFootnoteId(), footnote);
    PressOnPage(*w, 9);
    EXPECT_EQ(view.SelectStartWord(doc), 8);
    EXPECT_EQ(marks.SelectedVoiceNote(), sound);
    EXPECT_LE(notes.SelectedFootnoteId(), 0) << "one anchor is selected at a time";
    PressOnPage(*w, 9);  // none further on
    EXPECT_EQ(view.SelectStartWord(doc), 8);
    EXPECT_EQ(marks.SelectedVoiceNote(), sound);

    // Enter on the voice note plays it in the Voice Note window.
    const std::size_t shown = run.Script().ModalForms().size();
    run.Script().OnModal([](zt::forms::Form& f) {
      auto* cancel = dynamic_cast<zt::forms::CommandButton*>(f.FindControl("cmdCancel"));
      ASSERT_NE(cancel, nullptr) << f.Name();
      zt::forms::user::Press(*cancel);
    });
    PressOnPage(*w, 13);
    ASSERT_EQ(run.Script().ModalForms().size(), shown + 1);
    EXPECT_EQ(run.Script().ModalForms().back(), "frmWAV");

    PressOnPage(*w, 9, 1);  // Shift+Tab
    EXPECT_EQ(view.SelectStartWord(doc), 3);
    EXPECT_EQ(notes.SelectedFootnoteId(), footnote);
    EXPECT_LE(marks.SelectedVoiceNote(), 0);
    PressOnPage(*w, 13);
    EXPECT_TRUE(w->Text().TextBox2Visible()) << "Enter opens the selected footnote";
  });
}

// The note commands follow the voice note selected on the page: with one
// selected, a new note is not offered and the selected one may be deleted.
TEST(PageViewJoints, TheNoteCommandsFollowTheVoiceNoteSelectedOnThePage) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    const int16_t doc = w->DocTag();
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    SoundModule::WindowVoiceNotes& marks = w->Ports().VoiceNotes();
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_TRUE(view.WordRect(doc, 8, top, left, bottom, right));
    run.Script().OnModal(RecordASecond);
    run.Frame().Ports().notes->CreateStickyOrTextOrVoiceNote(doc, 4);
    w->Ports().Notes().ContinueCreateStickyOrTextOrVoiceNote(doc, (left + right) / 2,
                                                             (top + bottom) / 2);
    run.Settle();
    ASSERT_EQ(w->Data()->Tables().GetNumSounds(), 1);
    view.SetImageSelection(doc, 1, 0);
    ASSERT_LE(marks.SelectedVoiceNote(), 0);
    EXPECT_TRUE(run.Offered("mnuNote"));
    EXPECT_FALSE(run.Offered("mnuDeleteNote"));
    PressOnPage(*w, 9);
    ASSERT_GT(marks.SelectedVoiceNote(), 0);
    EXPECT_FALSE(run.Offered("mnuNote"));
    EXPECT_TRUE(run.Offered("mnuDeleteNote"));
  });
}

// While the zone editor or the header and footer editor is open over a
// page, the page may still be zoomed and fitted.
TEST(PageViewJoints, TheZoomCommandsStayOfferedInTheEditorsOverAPage) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_NE(OpenRecognisedPage(run), nullptr);
    for (const char* editor : {"mnuZoneEditor", "mnuHFEditor"}) {
      SCOPED_TRACE(editor);
      run.Menu(editor);
      ASSERT_TRUE(run.Checked(editor));
      EXPECT_TRUE(run.Offered("mnuZoomIn"));
      EXPECT_TRUE(run.Offered("mnuViewFitToWidth"));
      run.Menu(editor);
    }
  });
}

// Tab reaches a sticky note, which then takes what is typed, and while it
// is typed in the arrow keys move its caret: they moved the page's word
// selection instead, and typing went on at the end of the note.
TEST(PageViewJoints, TabGivesAStickyNoteTheKeyboardAndItKeepsTheArrowKeys) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    const int16_t doc = w->DocTag();
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_TRUE(view.WordRect(doc, 8, top, left, bottom, right));
    run.Frame().Ports().notes->CreateStickyOrTextOrVoiceNote(doc, 3);
    w->Ports().Notes().ContinueCreateStickyOrTextOrVoiceNote(doc, left, top);
    run.Settle();
    app::AnnotationTables& t = w->Data()->Tables();
    ASSERT_EQ(t.GetNumNotes(), 1);
    TypeOnPage(*w, "Rain");
    PressOnPage(*w, 27);  // Esc: the page takes the keyboard back
    run.Settle();
    ASSERT_EQ(w->Data()->Fields.objSelectedNote, nullptr);
    const app::AnnotationRef note = t.GetNoteObject(1);
    ASSERT_EQ(NoteText(note), "Rain");

    view.SetImageSelection(doc, 1, 0);
    PressOnPage(*w, 9);
    run.Settle();
    ASSERT_EQ(w->Data()->Fields.objSelectedNote, note) << "the note has the keyboard";
    const std::string before = NoteText(note);
    TypeOnPage(*w, " now");
    const std::string typed = NoteText(note);
    ASSERT_EQ(typed.size(), before.size() + 4) << typed;
    const std::size_t caret = typed.find(" now") + 4;
    PressOnPage(*w, 37);
    PressOnPage(*w, 37);
    TypeOnPage(*w, "k");
    EXPECT_EQ(NoteText(note), typed.substr(0, caret - 2) + "k" + typed.substr(caret - 2));
    EXPECT_EQ(view.SelectStartWord(doc), 1) << "the page's selection stays";
  });
}
// Read on a page closes the sticky note being typed in, its text kept:
// the note stayed open for typing, its caret in it, while the page was read.
TEST(PageViewJoints, ReadingAPageClosesTheNoteBeingTypedIn) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    const int16_t doc = w->DocTag();
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_TRUE(w->Ports().PageView().WordRect(doc, 8, top, left, bottom, right));
    run.Frame().Ports().notes->CreateStickyOrTextOrVoiceNote(doc, 3);
    w->Ports().Notes().ContinueCreateStickyOrTextOrVoiceNote(doc, left, top);
    run.Settle();
    ASSERT_NE(w->Data()->Fields.objSelectedNote, nullptr) << "the note is being typed in";
    TypeOnPage(*w, "Rain");
    run.Menu("mnuReadStartReading");
    EXPECT_EQ(w->Data()->Fields.objSelectedNote, nullptr);
    app::AnnotationTables& t = w->Data()->Tables();
    ASSERT_EQ(t.GetNumNotes(), 1);
    EXPECT_EQ(NoteText(t.GetNoteObject(1)), "Rain");
    run.Frame().Ports().reading.StopReading();
  });
}

// A selection made backwards on a page (Shift+Left) grows at its start
// when the previous unit is read with Shift held; it shrank from its end.
TEST(PageViewJoints, AStepBackWithShiftGrowsABackwardSelectionAtItsStart) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    const int16_t doc = w->DocTag();
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    view.SetImageSelection(doc, 5, 0);  // before "the"
    PressOnPage(*w, 37, 1);
    PressOnPage(*w, 37, 1);  // Shift+Left twice: "water to"
    ASSERT_EQ(view.SelectStartWord(doc), 3);
    ASSERT_EQ(view.SelectLength(doc), 2);
    app::State.LastKeyShiftState = 1;  // Shift held
    run.Menu("mnuReadBack");
    EXPECT_EQ(view.SelectStartWord(doc), 1);
    EXPECT_EQ(view.SelectLength(doc), 4) << "the selection keeps its end, before \"the\"";
  });
}

// A right-button zoom in a text zooms around the place pressed: the caret
// goes to the word there and the zoomed view shows it; it zoomed the text
// with the view left at the top.
TEST(PageViewJoints, ARightButtonZoomOfATextShowsThePlacePressed) {
  InWholeProgram([](ProgramRun& run) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "Line " + std::to_string(i) + " is here.\n";
    const int16_t doc = run.Open(run.Write("Lines.txt", text));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    run.SelectActiveText(0, 0);
    run.Settle();
    // The right button pressed on line 12, as the window takes it.
    int32_t top = 0, height = 0;
    box.LineTopHeight(11, 0, top, height);
    ASSERT_GT(height, 0);
    ASSERT_LT(top + height, box.ScrollVert() + box.TextAreaHeight()) << "line 12 is in sight";
    ASSERT_TRUE(box.MouseDown);
    box.MouseDown(2, 0, 300, top + height / 2 - box.ScrollVert());
    run.Menu("mnuRightButtonZoom400");
    const int32_t line = static_cast<int32_t>(box.Text().find("Line 12 "));
    EXPECT_GE(box.SelStart(), line);
    EXPECT_LE(box.SelStart(), line + 15);
    int32_t x = 0, y = 0;
    box.CurToXY(box.CurPar(), box.CurChar(), x, y);
    EXPECT_GE(y, box.ScrollVert());
    EXPECT_LT(y, box.ScrollVert() + box.TextAreaHeight()) << "the zoomed view shows line 12";
  });
}

// A footnote opened from the right-button menu of a text: the text's caret
// goes to the place pressed as the footnote's pane opens, the view as it was.
TEST(PageViewJoints, AFootnoteOpenedInATextPutsItsCaretWhereTheRightButtonPressed) {
  InWholeProgram([](ProgramRun& run) {
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 1; i <= 20; ++i) rtf += "Line " + std::to_string(i) + " is here.\\par ";
    const int16_t doc = run.Open(run.Write("Lines.rtf", rtf + "}"));
    ASSERT_GT(doc, 0);
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ATX45Lib::ATX45& box = w->Text().TextBox1();
    const int32_t word = static_cast<int32_t>(box.Text().find("here", box.Text().find("Line 3 ")));
    run.SelectActiveText(word, 4);
    int32_t top = 0, height = 0;
    box.LineTopHeight(7, 0, top, height);  // line 8
    ASSERT_GT(height, 0);
    ASSERT_TRUE(box.MouseDown);
    box.MouseDown(2, 0, 300, top + height / 2 - box.ScrollVert());
    const int32_t scroll = box.ScrollVert();
    run.Menu("mnuNote");
    ASSERT_TRUE(w->Text().TextBox2Visible()) << "the footnote's pane is open";
    const int32_t line = static_cast<int32_t>(box.Text().find("Line 8 "));
    EXPECT_GE(box.SelStart(), line);
    EXPECT_LE(box.SelStart(), line + 15);
    EXPECT_EQ(box.ScrollVert(), scroll);
  });
}

// Ctrl+A on a page is Select All's key: the page's own keys leave it to
// the command, which selects every word.
TEST(PageViewJoints, CtrlAOnAPageSelectsEveryWord) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    const int16_t doc = w->DocTag();
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    view.SetImageSelection(doc, 2, 0);
    PressOnPage(*w, 'A', 2);
    EXPECT_EQ(view.SelectStartWord(doc), 1);
    EXPECT_EQ(view.SelectLength(doc), view.WordCount(doc));
  });
}

// The page's caret is as wide on the screen as the setting says, at the
// zoom the page opens at and zoomed in: it was that many of the picture's
// pixels, narrower on a scanned page and wider as it was zoomed.
TEST(PageViewJoints, ThePagesCaretIsAsWideOnTheScreenAsItsSetting) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    const int16_t doc = w->DocTag();
    const auto caretWidth = [&] {
      w->Ports().PageView().SetImageSelection(doc, 2, 0);
      w->Page().HighlightImageSelection(0);
      const auto& shown = w->Data()->Tables().AnnList(app::AnnListKind::kSelection);
      for (const auto& a : shown) {
        if (!a) continue;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        a->GetImagePosition(left, top, right, bottom);
        const zt::gdi::Rect r = w->ImageControl().ImageToClient({left, top, right, bottom});
        return r.right - r.left;
      }
      return -1;
    };
    app::Settings.ImageCaretWidth = 8;
    EXPECT_NEAR(caretWidth(), 8, 1) << "at the zoom the page opened at";
    for (int i = 0; i < 3; ++i) run.Menu("mnuZoomIn");
    run.Settle();
    EXPECT_NEAR(caretWidth(), 8, 1) << "zoomed in";
  });
}

// Words selected in a sticky note are the page's selection once the note
// is left, so that Read reads them: the page kept a caret.
TEST(PageViewJoints, WordsSelectedInAStickyNoteAreThePagesSelection) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    const int16_t doc = w->DocTag();
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_TRUE(view.WordRect(doc, 8, top, left, bottom, right));
    run.Frame().Ports().notes->CreateStickyOrTextOrVoiceNote(doc, 3);
    w->Ports().Notes().ContinueCreateStickyOrTextOrVoiceNote(doc, left, top);
    run.Settle();
    const app::AnnotationRef note = w->Data()->Fields.objSelectedNote;
    ASSERT_NE(note, nullptr);
    TypeOnPage(*w, "Snow melts slowly");
    note->SetProperty("Sel", Docuvant::AnnotationValue(std::vector<int32_t>{5, 17}));  // "melts slowly"
    PressOnPage(*w, 27);  // Esc: the note is left
    run.Settle();
    const int32_t start = view.SelectStartWord(doc);
    ASSERT_EQ(view.SelectLength(doc), 2);
    EXPECT_EQ(view.WordText(doc, start), "melts");
    EXPECT_EQ(view.WordText(doc, start + 1), "slowly");
  });
}

}  // namespace

// Every page turn shows the new page at the default fit (its text's
// width), not at the zoom the page before was left at; the page turned to
// kept the zoom, so a student who zoomed in for one page read every later
// page at that zoom.
TEST(PageViewJoints, APageTurnShowsTheNextPageAtTheDefaultFit) {
  InWholeProgram([](ProgramRun& run) {
    const std::string path = run.Home() + "/Chapter.tif";
    zt::ocr::testing::WriteTiff(path, 1700, 2200, 3);
    const int16_t doc = run.Open(path);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(run.WaitUntil([&] {
      return fileModule::GetNumPages(run.Documents(), doc) == 3 &&
             !run.Documents().Recognition().ImageQueueBusy();
    }));
    run.Settle();
    const int16_t fitted = w->DocZoomPercent;
    run.Menu("mnuZoomIn");
    run.Menu("mnuZoomIn");
    ASSERT_NE(w->DocZoomPercent, fitted);
    run.Menu("mnuNextPage");
    run.Settle();
    ASSERT_EQ(run.Frame().Ports().documents.CurrentPageNumber(doc), 2);
    EXPECT_EQ(w->DocZoomPercent, fitted);
  });
}

// A page's words come in after its picture, and the fit may take their
// width: the page is zoomed once, when they are in.  A recognised page
// opened again from its own document was first fitted to the page's
// width and then to its text's, the zoom box showing both.
TEST(PageViewJoints, AnOpenedOrTurnedPageIsZoomedOnceAtItsTextsWidth) {
  InWholeProgram([](ProgramRun& run) {
    const std::string pdf = run.Home() + "/Rivers.pdf";
    zt::ocr::testing::WriteTextPdf(pdf, {{"Rivers carry water."}, {"Snow melts slowly."}});
    const int16_t doc = run.Open(pdf);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(run.WaitUntil([&] {
      return fileModule::GetNumPages(run.Documents(), doc) == 2 && w->Data()->Fields.NumOcrPage > 0 &&
             !run.Documents().Recognition().ImageQueueBusy() && !run.Recognition().IsDocInFileQueue(doc);
    }));
    const int16_t fitted = w->DocZoomPercent;
    const std::string saved = run.Home() + "/Rivers.znd";
    run.Script().AnswerInput(saved);
    run.Menu("mnuSaveAs");
    run.Menu("mnuClose");
    ASSERT_TRUE(run.WaitUntil([&] { return run.Documents().Doc(doc) == nullptr; }));
    // Every zoom the zoom box shows (its list is filled again meanwhile).
    zt::forms::ComboBox& box = *run.Frame().Combos()->Bar(0).comboZoom;
    std::vector<std::string> shown;
    box.Change = [&] {
      const std::string text = box.Text();
      if (!text.empty() && text.back() == '%') shown.push_back(text);
    };
    const int16_t again = run.Open(saved);
    frmChildDoc* reopened = again > 0 ? docwindow::Window(run.Documents(), again) : nullptr;
    ASSERT_NE(reopened, nullptr);
    run.Settle();
    // The new window's own zoom before its page is in, then the fit.
    const std::string zoom = std::to_string(fitted) + "%";
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()),
              (std::set<std::string>{"100%", zoom}))
        << "opened";
    shown.clear();
    run.Menu("mnuNextPage");
    run.Settle();
    ASSERT_EQ(run.Frame().Ports().documents.CurrentPageNumber(again), 2);
    EXPECT_NEAR(reopened->DocZoomPercent, fitted, 3) << "the next page's text is as wide";
    EXPECT_LE(shown.size(), 1u) << "turned";
    box.Change = nullptr;
  });
}

namespace {

// A document whose first two pages are front matter shows them as "(1)"
// and "(2)"; "(2)" typed into the page box goes to the second page: the
// box refused the last page of front matter and put the page shown back.
TEST(PageViewJoints, ThePageBoxGoesToTheLastPageOfFrontMatter) {
  InWholeProgram([](ProgramRun& run) {
    const std::string path = run.Home() + "/Book.tif";
    zt::ocr::testing::WriteTiff(path, 850, 1100, 4);
    const int16_t doc = run.Open(path);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(run.WaitUntil([&] {
      return fileModule::GetNumPages(run.Documents(), doc) == 4 &&
             !run.Documents().Recognition().ImageQueueBusy();
    }));
    w->Model()->nPageOffset = -2;
    zt::forms::TextBox& box = *run.Frame().Combos()->Bar(0).txtPage;
    for (const char* typed : {"(2)", "(1)", "2"}) {
      zt::forms::user::Focus(box);
      box.SetText("");
      zt::forms::user::Type(box, typed);
      zt::forms::user::PressKeyAtFocus(13);
      run.Settle();
      const int32_t expected = typed[0] == '(' ? typed[1] - '0' : typed[0] - '0' + 2;
      EXPECT_EQ(run.Frame().Ports().documents.CurrentPageNumber(doc), expected) << typed;
    }
  });
}

}  // namespace

namespace {

// A long text has its pages: the last-page button names their count, and
// Next, Last, Previous, First and a page typed into the page box move the
// caret through them.  Every page move did nothing in a text, and the
// boxes said "1" of "1" for any text.
TEST(PageViewJoints, TheTextPagesOfALongTextAreTurnedByThePageCommandsAndThePageBox) {
  InWholeProgram([](ProgramRun& run) {
    std::string story;
    for (int i = 1; i <= 240; ++i) story += "Line " + std::to_string(i) + " of the story.\n";
    const int16_t doc = run.Open(run.Write("Story.txt", story));
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    run.Settle();
    ATX45Lib::ATX45& box = w->Text().TextBox();
    mainframe::ComboBarControls& bar = run.Frame().Combos()->Bar(0);
    const int32_t pages = fileModule::GetNumPages(run.Documents(), doc);
    ASSERT_GE(pages, 3) << "240 lines fill more than two pages";
    EXPECT_EQ(bar.cmdLastPage->Caption(), std::to_string(pages));
    EXPECT_EQ(box.PageNumber(), 0);

    run.Menu("mnuNextPage");
    EXPECT_EQ(box.PageNumber(), 1);
    EXPECT_EQ(bar.txtPage->Text(), "2");

    run.Menu("mnuLastPage");
    EXPECT_EQ(box.SelStart(), box.TextLength()) << "the caret at the end of the text";
    EXPECT_EQ(box.PageNumber(), pages - 1);
    EXPECT_EQ(bar.txtPage->Text(), std::to_string(pages));
    run.Menu("mnuNextPage");
    EXPECT_EQ(box.SelStart(), box.TextLength()) << "nothing after the last page";

    run.Menu("mnuPreviousPage");
    EXPECT_EQ(box.PageNumber(), pages - 2);
    run.Menu("mnuFirstPage");
    EXPECT_EQ(box.PageNumber(), 0);
    EXPECT_EQ(box.SelStart(), 0);
    run.Menu("mnuPreviousPage");
    EXPECT_EQ(box.SelStart(), 0) << "nothing before the first page";

    for (const std::string typed : {std::string("2"), std::to_string(pages + 5)}) {
      zt::forms::user::Focus(*bar.txtPage);
      bar.txtPage->SetText("");
      zt::forms::user::Type(*bar.txtPage, typed);
      zt::forms::user::PressKeyAtFocus(13);
      run.Settle();
      EXPECT_EQ(box.PageNumber(), typed == "2" ? 1 : pages - 1) << typed;
    }
  });
}

// Undoing a paste gives the text its own pages again: the boxes said the
// pasted text's count over the emptied document.
TEST(PageViewJoints, UndoingAPasteBringsThePageCountBack) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Notes.txt", "Rivers.\n"));
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    run.Settle();
    mainframe::ComboBarControls& bar = run.Frame().Combos()->Bar(0);
    ASSERT_EQ(bar.cmdLastPage->Caption(), "1");
    const std::string before = w->Text().TextBox().Text();
    std::string story;
    for (int i = 1; i <= 240; ++i) story += "Line " + std::to_string(i) + " of the story.\n";
    ASSERT_TRUE(zt::gdi::SetClipboardText(story));
    run.SelectActiveText(w->Text().TextBox().TextLength(), 0);
    run.Menu("mnuPaste");
    ASSERT_NE(bar.cmdLastPage->Caption(), "1") << "the pasted lines fill pages";
    run.Menu("mnuUndo");
    EXPECT_EQ(w->Text().TextBox().Text(), before);
    EXPECT_EQ(bar.cmdLastPage->Caption(), "1");
    EXPECT_EQ(bar.txtPage->Text(), "1");
  });
}

}  // namespace

namespace {

// The thumbnail pane shows the page in its own proportions, and a page
// turned by Rotate Right shows turned there at once, not only once it has
// been recognised again.
TEST(PageViewJoints, ARotatedPageShowsTurnedInTheThumbnailPane) {
  InWholeProgram([](ProgramRun& run) {
    const std::string path = run.Home() + "/Tall.tif";
    zt::ocr::testing::WriteTiff(path, 800, 1400);
    const int16_t doc = run.Open(path);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    // The student turns the pane on once the page is shown: until then the
    // window holds no picture and the pane its placeholder.
    ASSERT_TRUE(run.WaitUntil([&] {
      int32_t width = 0;
      w->ImageControl().get_width(width);
      return width > 0 && !w->IsDisplayingText();
    }));
    if (!run.Checked("mnuPageThumbnail")) run.Menu("mnuPageThumbnail");
    const mainframe::NavigatorPane& pane = run.Frame().Navigator();
    ASSERT_TRUE(pane.HasPicture());
    const mainframe::NavigatorGeometry tall = pane.Geometry();
    EXPECT_EQ(tall.picHeight, 1800) << "the long side fills the pane";
    EXPECT_NEAR(tall.picWidth, 1800 * 800 / 1400, 1) << "drawn in the page's proportions";
    ASSERT_TRUE(run.WaitUntil([&] { return !run.Documents().Recognition().ImageQueueBusy(); }));
    run.Menu("mnuRotateRight");
    // Before anything else runs: the page is being recognised again.
    ASSERT_TRUE(pane.HasPicture());
    const mainframe::NavigatorGeometry wide = pane.Geometry();
    EXPECT_EQ(wide.picWidth, tall.picHeight);
    EXPECT_EQ(wide.picHeight, tall.picWidth);
  });
}

// A page asked for while a book is still being added and recognised is
// shown at once, by number and picture, whether typed into the page box or
// asked for with the last-page button; its words come before those of the
// pages it was brought in past, which follow in file order.  The box clamped
// the page to the pages already in: "20" showed page 2.
TEST(PageViewJoints, APageAskedForWhileABookIsReadIsShownAtOnce) {
  struct Case {
    const char* how;
    int32_t page;
  };
  for (const Case c : {Case{"typed", 14}, Case{"last page", 20}}) {
    SCOPED_TRACE(c.how);
    InWholeProgram([&](ProgramRun& run) {
      const std::string path = run.Home() + "/Book.tif";
      constexpr int kPages = 20, kWidth = 850;
      zt::ocr::testing::WriteTiff(path, kWidth, 1100, kPages);
      const int16_t doc = run.Open(path);
      frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
      ASSERT_NE(w, nullptr);
      app::DocModel& model = *w->Model();
      int32_t width = 0;
      ASSERT_TRUE(run.WaitUntil([&] {
        w->ImageControl().get_width(width);
        return width > 0;
      }));
      const int32_t in = fileModule::GetNumPages(run.Documents(), doc);
      ASSERT_LT(in, c.page) << "the book was in before the page was asked for";
      if (c.how == std::string("typed")) {
        zt::forms::TextBox& box = *run.Frame().Combos()->Bar(0).txtPage;
        zt::forms::user::Focus(box);
        box.SetText("");
        zt::forms::user::Type(box, std::to_string(c.page));
        zt::forms::user::PressKeyAtFocus(13);
      } else {
        run.Frame().Combos()->LastPageClicked();
      }
      // Shown before anything else is recognised: no event has run since.
      EXPECT_EQ(run.Frame().Ports().documents.CurrentPageNumber(doc), c.page);
      EXPECT_EQ(run.Frame().Combos()->PageText(), std::to_string(c.page));
      w->ImageControl().get_width(width);
      EXPECT_EQ(width, kWidth + c.page - 1) << "the picture shown is not the page's";
      EXPECT_EQ(fileModule::GetNumPages(run.Documents(), doc), c.page);

      const auto pages = model.CurrentSection->Pages();
      const auto recognised = [&](int32_t p) { return pages->Item(p)->ContainsOCRInfo(); };
      ASSERT_TRUE(run.WaitUntil([&] { return recognised(c.page); }));
      for (int32_t p = in + 1; p < c.page; ++p) EXPECT_FALSE(recognised(p)) << "page " << p;
      ASSERT_TRUE(run.WaitUntil([&] {
        return pages->Count() == kPages && !run.Documents().Recognition().ImageQueueBusy() &&
               !run.Documents().Recognition().IsDocInFileQueue(doc);
      }));
      for (int32_t p = 1; p <= kPages; ++p) EXPECT_TRUE(recognised(p)) << "page " << p;
      // A page brought in past holds its own picture.
      EXPECT_EQ(run.Frame().Ports().documents.CurrentPageNumber(doc), c.page);
      run.Menu("mnuPreviousPage");
      w->ImageControl().get_width(width);
      EXPECT_EQ(width, kWidth + c.page - 2);
    });
  }
}

}  // namespace

namespace {

// A PDF's pages are drawn in their turn: one asked for before its turn is
// shown as soon as its turn adds it, the page in view staying meanwhile,
// not the last page in (the box showed page 2 of a book asked for at 12).
TEST(PageViewJoints, APdfPageAskedForWhileItIsReadIsShownOnceIn) {
  InWholeProgram([](ProgramRun& run) {
    const std::string path = run.Home() + "/Book.pdf";
    constexpr int kPages = 12;
    zt::ocr::testing::WritePdf(path, kPages, false, true);
    const int16_t doc = run.Open(path);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    // The first page on the screen: the page number reads 1 before any page
    // is in, when the box has no page to turn from.
    int32_t width = 0;
    ASSERT_TRUE(run.WaitUntil([&] {
      w->ImageControl().get_width(width);
      return w->Model()->CurrentPage() != nullptr && width > 0;
    }));
    ASSERT_EQ(run.Frame().Ports().documents.CurrentPageNumber(doc), 1);
    const int32_t in = fileModule::GetNumPages(run.Documents(), doc);
    ASSERT_LT(in, kPages) << "the book was in before the page was asked for";
    zt::forms::TextBox& box = *run.Frame().Combos()->Bar(0).txtPage;
    zt::forms::user::Focus(box);
    box.SetText("");
    zt::forms::user::Type(box, std::to_string(kPages));
    zt::forms::user::PressKeyAtFocus(13);
    EXPECT_EQ(run.Frame().Ports().documents.CurrentPageNumber(doc), 1);
    // Meanwhile no page but the first is shown.
    std::set<int32_t> seen;
    EXPECT_TRUE(run.WaitUntil([&] {
      seen.insert(run.Frame().Ports().documents.CurrentPageNumber(doc));
      return seen.count(kPages) > 0;
    }));
    EXPECT_EQ(seen, (std::set<int32_t>{1, kPages}));
    EXPECT_EQ(fileModule::GetNumPages(run.Documents(), doc), kPages);
  });
}

// The thumbnail view of a page shows its thumbnails at the size chosen
// from the View menu, not at the size the settings held at the start.
TEST(PageViewJoints, TheThumbnailViewShowsTheSizeChosen) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc* w = OpenRecognisedPage(run);
    ASSERT_NE(w, nullptr);
    run.Menu("mnuThumbnailSize6");
    run.Menu("mnuThumbnailView");
    run.Settle();
    zt::thumbnails::Miniara* thumbnails = ThumbnailModule::ViewOf(w->Miniara());
    ASSERT_NE(thumbnails, nullptr);
    EXPECT_EQ(thumbnails->ThumbnailSize(), 140);
  });
}

}  // namespace
