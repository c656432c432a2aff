// Zandrel Tessaly - GPL-3.0-or-later
// Notes as the whole program makes them: the bubble notes a teacher
// writes on a recognised page, kept, shown and opened again; the anchors
// of a text's notes; a footnote read aloud as it opens.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/bubblenotes/frmbubblehelp.h"
#include "app/bubblenotes/frmteachernoteedit.h"
#include "app/bubblenotes/teachernotetext.h"
#include "app/core/usersettings.h"
#include "app/core/registrysettings.h"
#include "app/core/preffilemodule.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/pageimageevents.h"
#include "app/docwindow/textboxevents.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/program/tests/wholeprogram.h"
#include "app/reading/engine/readingface.h"
#include "app/voicenotes/frmbookmarks.h"
#include "controls/pageimage/annotations/annotation.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/commandbar/tavrix.h"
#include "outside/commandbar/tool.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/userinput.h"

namespace notejoints {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A page of known words, opened and recognised; its window.
frmChildDoc& OpenRecognisedPage(ProgramRun& run) {
  const auto rendered =
      zt::ocr::testing::RenderTextPage(run.Home() + "/hills.png", {"Rivers carry water down the hill."});
  const int16_t doc = run.Open(rendered.path);
  frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
  if (!w || !w->Data()) throw std::runtime_error("the page did not open");
  if (!run.WaitUntil([&] {
        return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy() &&
               w->Ports().PageView().WordCount(doc) > 0;
      }))
    throw std::runtime_error("the page was not recognised");
  return *w;
}

// The table index of the page's one footnote-kind note, 0 when none.
int32_t FootnoteIndex(frmChildDoc& w) {
  const app::AnnotationTables& t = w.Data()->Tables();
  for (int32_t i = 1; i <= t.GetNumNotes(); ++i)
    if (t.GetNoteIdent(i) > 0 && t.GetNoteType(i) == app::notetype::kFootnote) return i;
  return 0;
}

// Tools > Note > Add Bubble Note... on a page that holds a text note: the
// title and text the teacher wrote are the note's, the text note keeps
// its own, and both outlast Esc, a save and the page opened again; a
// double click on the anchor shows the bubble with them, and with the
// anchor selected the command edits the note.
TEST(NoteJoints, ABubbleNoteKeepsItsTitleAndTextAndOpensAsABubble) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc& w = OpenRecognisedPage(run);
    const int16_t doc = w.DocTag();
    // A text note first, high on the page, with words of its own.
    run.Menu("mnuTransNote");
    w.PageEvents().MouseDownImage(1, 0, 40, 20);
    w.PageEvents().MouseUpImage(1, 0, 40, 20);
    run.Settle();
    const app::AnnotationRef textNote = w.Data()->Fields.objSelectedNote;
    ASSERT_NE(textNote, nullptr);
    textNote->put_Text("Look at the map.");
    // A click on the page leaves the note; then the word is selected.
    zt::forms::HostedControl* page = w.ImageControl().Window();
    page->SimulateMouse(zt::forms::MouseAction::LeftDown, 1, 1);
    page->SimulateMouse(zt::forms::MouseAction::LeftUp, 1, 1);
    run.Settle();
    docwindow::WindowPageViewPorts& view = w.Ports().PageView();
    int32_t hill = 0;
    for (int32_t i = 1; i <= view.WordCount(doc) && hill == 0; ++i)
      if (view.WordText(doc, i) == "hill.") hill = i;
    ASSERT_GT(hill, 0);
    view.SetImageSelection(doc, hill, 1);
    ASSERT_TRUE(run.Offered("mnuTeacherNote"));
    run.Script().OnModal([](zt::forms::Form& f) {
      auto& e = dynamic_cast<frmTeacherNoteEdit&>(f);
      e.textKeyword.SetText("Hill");
      e.textMain.SetText("Why the hill");
      zt::forms::user::Press(e.OKButton);
    });
    run.Menu("mnuTeacherNote");
    EXPECT_EQ(run.Script().PendingModalActions(), 0);

    const auto bubbleText = [&] {
      const int32_t i = FootnoteIndex(w);
      return i > 0 ? w.Data()->Tables().GetNoteText(i) : std::string("(no note)");
    };
    const auto kept = [&](const char* when) {
      SCOPED_TRACE(when);
      const std::string text = bubbleText();
      EXPECT_TRUE(TeacherNotes::noteIsTeacherNote(text)) << text;
      EXPECT_NE(text.find("Hill"), std::string::npos) << text;
      EXPECT_NE(text.find("Why the hill"), std::string::npos) << text;
      const app::AnnotationTables& t = w.Data()->Tables();
      for (int32_t i = 1; i <= t.GetNumNotes(); ++i)
        if (t.GetNoteType(i) == app::notetype::kText) {
          EXPECT_EQ(t.GetNoteText(i), "Look at the map.");
        }
    };
    kept("made");
    // With its anchor selected the command edits the note.
    EXPECT_TRUE(run.Offered("mnuTeacherNote"));
    std::string offeredKeyword, offeredText;
    run.Script().OnModal([&](zt::forms::Form& f) {
      auto& e = dynamic_cast<frmTeacherNoteEdit&>(f);
      offeredKeyword = e.textKeyword.Text();
      offeredText = e.textMain.Text();
      zt::forms::user::Press(e.CancelButton);
    });
    run.Menu("mnuTeacherNote");
    EXPECT_EQ(offeredKeyword, "Hill");
    EXPECT_EQ(offeredText, "Why the hill");

    // Esc, pressed on the page.
    page->SimulateKey(27, 0, true);
    page->SimulateKey(27, 0, false);
    run.Settle();
    kept("after Esc");
    const std::string saved = run.Home() + "/Hills.znd";
    run.Script().AnswerInput(saved);
    run.Menu("mnuSaveAs");
    kept("saved");
    run.Menu("mnuClose");
    ASSERT_TRUE(run.WaitUntil([&] { return run.Documents().Doc(doc) == nullptr; }));
    const int16_t again = run.Open(saved);
    frmChildDoc* reopened = again > 0 ? docwindow::Window(run.Documents(), again) : nullptr;
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(run.WaitUntil([&] {
      return reopened->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
    }));
    run.Settle();
    const int32_t index = FootnoteIndex(*reopened);
    ASSERT_GT(index, 0);
    const std::string text = reopened->Data()->Tables().GetNoteText(index);
    EXPECT_NE(text.find("Why the hill"), std::string::npos) << text;

    // A double click on the anchor shows the bubble, not the footnote pane.
    const app::AnnotationRef anchor = reopened->Data()->Tables().GetNoteObject(index);
    ASSERT_NE(anchor, nullptr);
    int32_t l = 0, t = 0, r = 0, b = 0;
    anchor->GetImagePosition(l, t, r, b);
    // It stands at the start of its word, the text note's words read
    // before it.
    docwindow::WindowPageViewPorts& shownView = reopened->Ports().PageView();
    int32_t wordLeft = -1, top = 0, left = 0, bottom = 0, right = 0;
    for (int32_t i = 1; i <= shownView.WordCount(again); ++i)
      if (shownView.WordText(again, i) == "hill." && shownView.WordRect(again, i, top, left, bottom, right))
        wordLeft = left;
    EXPECT_NEAR((l + r) / 2, wordLeft, r - l);
    std::string shown;
    run.Script().OnModal([&](zt::forms::Form& f) {
      auto& bubble = dynamic_cast<frmBubbleHelp&>(f);
      shown = bubble.mainHelp.Text();
      zt::forms::user::Press(bubble.CancelButton);
    });
    reopened->PageEvents().MouseDownImage(1, 0, (l + r) / 2, (t + b) / 2);
    reopened->PageEvents().MouseUpImage(1, 0, (l + r) / 2, (t + b) / 2);
    reopened->PageEvents().DoubleClickImage((l + r) / 2, (t + b) / 2);
    run.Settle();
    EXPECT_EQ(run.Script().PendingModalActions(), 0);
    EXPECT_NE(shown.find("Hill"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Why the hill"), std::string::npos) << shown;
    EXPECT_FALSE(reopened->Text().TextBox2Visible());
  });
}

// The caption the command bar gives a command now.
std::string CommandCaption(ProgramRun& run, const char* id) {
  mainframe::FrameCommandBar* bar = run.Frame().CommandBar();
  auto tool = bar ? bar->Bar().Tools().Find(id) : nullptr;
  return tool ? tool->Name() : std::string("(no such command)");
}

// The keyboard comes back to the main window once the bubble-note editor
// closes (the window manager hands it back): the new note stays selected,
// so Tools > Note offers to edit it, and picking that opens it, where the
// menu offered to add another and then refused "There is already a bubble
// note at this position."
TEST(NoteJoints, ANewBubbleNoteStaysSelectedOnceItsEditorCloses) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc& w = OpenRecognisedPage(run);
    const int16_t doc = w.DocTag();
    docwindow::WindowPageViewPorts& view = w.Ports().PageView();
    int32_t water = 0;
    for (int32_t i = 1; i <= view.WordCount(doc) && water == 0; ++i)
      if (view.WordText(doc, i) == "water") water = i;
    ASSERT_GT(water, 0);
    view.SetImageSelection(doc, water, 1);
    run.Script().OnModal([](zt::forms::Form& f) {
      auto& e = dynamic_cast<frmTeacherNoteEdit&>(f);
      e.textKeyword.SetText("Water");
      e.textMain.SetText("Where does it go?");
      zt::forms::user::Press(e.OKButton);
    });
    run.Menu("mnuTeacherNote");
    ASSERT_GT(FootnoteIndex(w), 0);
    run.Frame().SimulateWindowActivation();
    run.Settle();
    EXPECT_EQ(CommandCaption(run, "mnuTeacherNote"), "Edit &Bubble Note...");
    std::string offered = "(the editor did not open)";
    run.Script().OnModal([&](zt::forms::Form& f) {
      auto& e = dynamic_cast<frmTeacherNoteEdit&>(f);
      offered = e.textKeyword.Text();
      zt::forms::user::Press(e.CancelButton);
    });
    run.Menu("mnuTeacherNote");
    EXPECT_EQ(offered, "Water");
    EXPECT_EQ(run.Script().PendingModalActions(), 0);
  });
}

// Whether a window of that form shows.
bool WindowShown(const std::string& form) {
  for (const std::string& w : zt::forms::user::ShownWindows())
    if (w.rfind(form + " ", 0) == 0 || w == form) return true;
  return false;
}

// Find Object looks through the document it was opened over: closing that
// document closes it too, where it stayed up over no document at all.
TEST(NoteJoints, ClosingTheDocumentClosesFindObject) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Notes.rtf", "{\\rtf1\\ansi Find the notes here.}"));
    ASSERT_GT(doc, 0);
    run.Menu("mnuSearchObject");
    ASSERT_TRUE(WindowShown("frmFindObject")) << ::testing::PrintToString(zt::forms::user::ShownWindows());
    run.Menu("mnuClose");
    ASSERT_TRUE(run.WaitUntil([&] { return run.Documents().Doc(doc) == nullptr; }));
    run.Settle();
    EXPECT_FALSE(WindowShown("frmFindObject")) << ::testing::PrintToString(zt::forms::user::ShownWindows());
  });
}

// The anchor tag at a position of the active text, 0 for none.
int32_t TagAt(frmChildDoc& w, int32_t position) {
  ATX45Lib::ATX45& box = w.Text().TextBox1();
  const int32_t s = box.SelStart(), l = box.SelLength();
  box.SetSelect(false);
  box.SetSelStart(position);
  box.SetSelLength(1);
  const int32_t tag = box.HTag();
  box.SetSelect(false);
  box.SetSelStart(s);
  box.SetSelLength(l);
  return tag;
}

// In a text, Add Footnote and Bookmarks with the caret inside a word take
// that word whole; a footnote over an anchor is refused with the reason.
TEST(NoteJoints, ATextsNoteAnchorsTheWordAtTheCaretAndNeverAnotherAnchor) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Climb.rtf", "{\\rtf1\\ansi It is hard work to climb the hill.}"));
    ASSERT_GT(doc, 0);
    frmChildDoc& w = *docwindow::Window(run.Documents(), doc);
    run.SelectActiveText(8, 0);  // in "hard"
    run.Menu("mnuNote");
    ASSERT_TRUE(w.Text().TextBox2Visible()) << "the footnote's pane is open";
    const int32_t tag = TagAt(w, 6);
    EXPECT_GT(tag, 0x20000000);
    EXPECT_EQ(TagAt(w, 9), tag);
    EXPECT_EQ(TagAt(w, 5), 0);
    EXPECT_EQ(w.Text().TextBox1().Text().rfind("It is hard", 0), 0u) << w.Text().TextBox1().Text();
    run.Menu("mnuRemoveNote");

    // A selection over the anchor is refused, and the text stays.
    const std::string before = w.Text().TextBox1().Text();
    run.SelectActiveText(3, 6);  // "is har"
    run.Menu("mnuNote");
    ASSERT_EQ(run.Script().Messages().size(), 1u);
    EXPECT_EQ(run.Script().Messages()[0].text.rfind("There is already an annotation at this position.", 0), 0u)
        << run.Script().Messages()[0].text;
    EXPECT_FALSE(w.Text().TextBox2Visible());
    EXPECT_EQ(w.Text().TextBox1().Text(), before);

    // The Bookmarks dialog offers the word at the caret, and anchors it.
    const size_t climb = before.find("climb");
    ASSERT_NE(climb, std::string::npos);
    run.SelectActiveText(static_cast<int32_t>(climb) + 2, 0);
    std::string offered;
    run.Script().OnModal([&](zt::forms::Form& f) {
      auto& dialog = dynamic_cast<frmBookmarks&>(f);
      offered = dialog.Bookmark.Text();
      dialog.Bookmark.SetText("steep");
      zt::forms::user::Press(dialog.Add);
    });
    run.Menu("mnuBookmarks");
    EXPECT_EQ(run.Script().PendingModalActions(), 0);
    EXPECT_EQ(offered, "climb");
    EXPECT_EQ(w.Text().TextBox1().Text(), before);
    EXPECT_GT(TagAt(w, static_cast<int32_t>(climb)), 0x40000000);
    EXPECT_EQ(TagAt(w, static_cast<int32_t>(climb) + 4), TagAt(w, static_cast<int32_t>(climb)));

    // A footnote inside the bookmark's word goes to the word after it.
    run.SelectActiveText(static_cast<int32_t>(climb) + 1, 0);
    run.Menu("mnuNote");
    EXPECT_TRUE(w.Text().TextBox2Visible());
    const std::string after = w.Text().TextBox1().Text();
    EXPECT_NE(after.find("climb the"), std::string::npos) << after;
    EXPECT_GT(TagAt(w, static_cast<int32_t>(after.find("the", climb))), 0x20000000);
  });
}

// An opened footnote is read aloud at once from its pane, as long as
// "Read Footnotes when Opened" is on.
TEST(NoteJoints, AnOpenedFootnoteIsReadAloudWhenTheSettingIsOn) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Rivers.rtf", "{\\rtf1\\ansi Rivers carry water.}"));
    ASSERT_GT(doc, 0);
    frmChildDoc& w = *docwindow::Window(run.Documents(), doc);
    run.SelectActiveText(15, 0);  // in "water"
    run.Menu("mnuNote");
    ASSERT_TRUE(w.Text().TextBox2Visible());
    w.Text().TextBox2().SetText("Water runs downhill.");
    run.Menu("mnuRemoveNote");
    ASSERT_FALSE(w.Text().TextBox2Visible());
    Reading::FrameReading& reading = run.Frame().Ports().reading;
    for (const bool on : {true, false}) {
      SCOPED_TRACE(on ? "on" : "off");
      app::Settings.ReadNoteWhenOpened = on;
      run.SelectActiveText(16, 0);
      w.TextEvents().DblClick(1);
      run.Settle();
      ASSERT_TRUE(w.Text().TextBox2Visible());
      EXPECT_EQ(reading.DocumentReading(), on);
      if (on) EXPECT_EQ(w.Text().BoxInUse(), 2);
      run.Menu("mnuRemoveNote");
    }
  });
}

// Fill in the Blanks on a worksheet: an empty text note, or with the
// setting at 1 an empty voice note, stands at the blank; a second run adds
// none beside it; the word selection, taken away while the fields are
// found, shows again where the student left it.
TEST(NoteJoints, FillInTheBlanksPutsOneNoteAtTheBlankAndShowsTheSelectionAgain) {
  InWholeProgram([](ProgramRun& run) {
    for (const bool voice : {false, true}) {
      SCOPED_TRACE(voice ? "voice notes" : "text notes");
      run.Documents().Prefs().SaveToPrefFile(varModule::SettingsKey("StudySkills"),
                                                     "FillInTheBlanksType", voice ? "1" : "0");
      const auto rendered = zt::ocr::testing::RenderTextPage(
          run.Home() + (voice ? "/voice.png" : "/text.png"),
          {"Rivers carry water down the hill.", "The river is called ________________ here.",
           "Rivers carry water down the hill."});
      const int16_t doc = run.Open(rendered.path);
      frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
      ASSERT_NE(w, nullptr);
      docwindow::WindowPageViewPorts& view = w->Ports().PageView();
      ASSERT_TRUE(run.WaitUntil([&] {
        return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy() &&
               view.WordCount(doc) > 0;
      }));
      // The blank lies between "called" and "here.".
      int32_t calledRight = -1, hereLeft = -1, lineBottom = -1;
      for (int32_t i = 1; i <= view.WordCount(doc); ++i) {
        int32_t top = 0, left = 0, bottom = 0, right = 0;
        if (!view.WordRect(doc, i, top, left, bottom, right)) continue;
        if (view.WordText(doc, i) == "called") calledRight = right, lineBottom = bottom;
        if (view.WordText(doc, i) == "here.") hereLeft = left;
      }
      ASSERT_GT(calledRight, 0);
      ASSERT_GT(hereLeft, calledRight);
      view.SetImageSelection(doc, 2, 1);
      w->Page().HighlightImageSelection(0);
      const app::AnnotationTables& t = w->Data()->Tables();
      const auto shown = [&](app::AnnListKind kind) {
        int n = 0;
        for (const auto& a : t.AnnList(kind))
          if (a) ++n;
        return n;
      };
      ASSERT_GT(shown(app::AnnListKind::kSelection), 0);
      ASSERT_TRUE(run.Offered("mnuMarkupTest"));
      run.Menu("mnuMarkupTest");
      EXPECT_EQ(run.Frame().StatusText(), "1 fields found.");
      // Its left edge just right of the blank's start, above the blank.
      int notes = 0;
      for (int32_t i = 1; i <= t.GetNumNotes(); ++i) {
        if (t.GetNoteIdent(i) <= 0) continue;
        ++notes;
        EXPECT_EQ(t.GetNoteType(i), app::notetype::kText);
        EXPECT_EQ(t.GetNoteText(i), "");
        EXPECT_GT(t.GetNoteLeft(i), calledRight);
        EXPECT_LT(t.GetNoteLeft(i), hereLeft);
        EXPECT_LT(t.GetNoteTop(i), lineBottom);
      }
      EXPECT_EQ(notes, voice ? 0 : 1);
      EXPECT_EQ(shown(app::AnnListKind::kVoiceNote), voice ? 1 : 0);
      for (const auto& a : t.AnnList(app::AnnListKind::kVoiceNote)) {
        if (!a) continue;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        a->GetImagePosition(left, top, right, bottom);
        EXPECT_GT(left, calledRight);
        EXPECT_LT(left, hereLeft);
        EXPECT_LT(top, lineBottom);
      }
      EXPECT_GT(shown(app::AnnListKind::kSelection), 0);
      EXPECT_EQ(view.SelectStartWord(doc), 2);
      run.Menu("mnuMarkupTest");
      EXPECT_EQ(run.Frame().StatusText(), "0 fields found.");
    }
  });
}

}  // namespace notejoints
