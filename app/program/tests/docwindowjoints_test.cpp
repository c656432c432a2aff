// Zandrel Tessaly - GPL-3.0-or-later
// The document window's joints with the parts around it, as the whole
// program answers them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/usersettings.h"
#include "app/reading/voices/voicesface.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/data/packing.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/program/tests/wholeprogram.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "controls/pageimage/annotations/annotation.h"
#include "controls/pageimage/annotations/textannotation.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/scriptedengine.h"
#include "outside/browserlink/nativehost.h"
#include "outside/commandbar/shortcutkeys.h"
#include "outside/commandbar/tavrix.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "platform/core/files.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/userinput.h"
#include "platform/forms/menuinput.h"
#include "platform/forms/menus.h"
#include "platform/gdi/clipboard.h"
#include "platform/testing/testroots.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;
using program::testing::ProgramStart;
namespace user = zt::forms::user;

constexpr int kCtrl = 2;

std::string TextOf(const app::AnnotationRef& a) {
  std::string text;
  if (a) a->get_Text(text);
  return text;
}

void Select(const app::AnnotationRef& a, int32_t start, int32_t end) {
  a->SetProperty("Sel", Docuvant::AnnotationValue(std::vector<int32_t>{start, end}));
}

// The page's recognition, which a page opened goes to, is over.
bool Recognised(ProgramRun& run, frmChildDoc& w) {
  return run.WaitUntil(
      [&] { return w.Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy(); });
}

// A page without words, opened and recognised; its window.
frmChildDoc& OpenBlankPage(ProgramRun& run) {
  const std::string path = run.Home() + "/page.tif";
  zt::ocr::testing::WriteTiff(path, 800, 1000);
  const int16_t doc = run.Open(path);
  frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
  if (!w || !w->Data()) throw std::runtime_error("the page did not open");
  if (!Recognised(run, *w)) throw std::runtime_error("the page was not recognised");
  return *w;
}

// A sticky note placed on the page as the user places one: the command,
// then a click where it goes.  It has the keyboard focus.
app::AnnotationRef PlaceStickyNote(ProgramRun& run, frmChildDoc& w, int32_t x = 200,
                                   int32_t y = 300) {
  run.Menu("mnuStickyNote");
  w.PageEvents().MouseDownImage(1, 0, x, y);
  w.PageEvents().MouseUpImage(1, 0, x, y);
  run.Settle();
  return w.Data()->Fields.objSelectedNote;
}

// Keys typed into the page image control, as the window system delivers
// them to the note that has the focus.
void Type(frmChildDoc& w, const std::string& text) {
  zt::forms::HostedControl* c = w.ImageControl().Window();
  for (char ch : text) {
    const int key = ch == ' ' ? 32 : std::toupper(static_cast<unsigned char>(ch));
    c->SimulateKey(key, 0, true);
    c->SimulateText(std::string(1, ch));
    c->SimulateKey(key, 0, false);
  }
}

TEST(DocumentWindowJoints, CutCopyAndPasteWorkOnTheTextOfTheSelectedNoteOfAPage) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc& w = OpenBlankPage(run);
    const app::AnnotationRef note = PlaceStickyNote(run, w);
    ASSERT_NE(note, nullptr) << "the placed note has the focus";
    note->put_Text("rivers and lakes");

    Select(note, 0, 6);
    zt::gdi::SetClipboardText("");
    run.Menu("mnuCopy");
    EXPECT_EQ(zt::gdi::ClipboardText(), "rivers");
    EXPECT_EQ(TextOf(note), "rivers and lakes");

    Select(note, 6, 10);
    run.Menu("mnuCut");
    EXPECT_EQ(zt::gdi::ClipboardText(), " and");
    EXPECT_EQ(TextOf(note), "rivers lakes");

    Select(note, 12, 12);
    run.Menu("mnuPaste");
    EXPECT_EQ(TextOf(note), "rivers lakes and");
  });
}

// The find bar searches the document it was opened over: another document
// taking the activation hides it; the same document keeps it.
TEST(DocumentWindowJoints, AnotherDocumentTakingTheActivationHidesTheFindBar) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t poem = run.Open(run.Write("Poem.txt", "Roses are red."));
    const int16_t story = run.Open(run.Write("Story.txt", "Once upon a time."));
    ASSERT_GT(poem, 0);
    ASSERT_GT(story, 0);
    run.Menu("mnuSearch");
    ASSERT_TRUE(run.Frame().FindBarVisible());
    run.Documents().SetActiveDocTag(story);
    run.Settle();
    EXPECT_TRUE(run.Frame().FindBarVisible());
    run.Documents().SetActiveDocTag(poem);
    ASSERT_TRUE(run.WaitUntil([&] { return run.Documents().ActiveDocTag() == poem; }));
    run.Settle();
    EXPECT_FALSE(run.Frame().FindBarVisible());
  });
}

// The find bar as the student uses it: Enter in its box searches the rest
// of the page and then the page from its top, a missing phrase ends with
// "Not found.", and Esc hides the bar.
TEST(DocumentWindowJoints, TheFindBarSearchesOnEnterAndHidesOnEsc) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.txt", "Rivers carry water to the sea."));
    ASSERT_GT(doc, 0);
    run.SelectActiveText(20, 0);  // the caret after "to"
    run.Menu("mnuSearch");
    ASSERT_TRUE(run.Frame().FindBarVisible());
    run.Settle();
    ASSERT_EQ(user::FocusedControl(), "frmMDI.txtFind");
    user::TypeAtFocus("water");
    user::PressKeyAtFocus(13);
    run.Settle();
    EXPECT_EQ(run.ActiveTextSelStart(), 13);  // found from the page's top
    EXPECT_EQ(run.ActiveTextSelLength(), 5);
    EXPECT_EQ(run.Frame().StatusText(), "");
    EXPECT_EQ(user::FocusedControl(), "frmMDI.txtFind");

    user::PressKeyAtFocus(8);  // Backspace: "wate"
    user::TypeAtFocus("ry");
    user::PressKeyAtFocus(13);
    run.Settle();
    EXPECT_EQ(run.Frame().StatusText(), "Not found.");

    user::PressKeyAtFocus(27);
    run.Settle();
    EXPECT_FALSE(run.Frame().FindBarVisible());
    EXPECT_TRUE(run.Script().Messages().empty());
  });
}

// A document whose first page is a picture opens without its window's
// text box: saved from that page, it keeps both its pages, and turning to
// its text page shows the text there, where the find bar finds in it.
TEST(DocumentWindowJoints, APicturePageOpensWithoutATextBoxAndItsTextPageStillShowsAndFinds) {
  InWholeProgram([](ProgramRun& run) {
    const std::string tiff = run.Home() + "/page.tif";
    zt::ocr::testing::WriteTiff(tiff, 800, 1000);
    const std::string path = run.Home() + "/Book.znd";
    {
      auto file = run.Documents().Store().CreateDocument();
      file->SetFileName(path);
      file->RootSection()->Pages()->Add()->CopyTextPictureToPage(tiff, false);
      file->RootSection()->Pages()->Add()->CopyRTFTextToPage(
          run.Write("page2.rtf", "{\\rtf1 Rivers carry water to the sea.}"), false);
      file->SaveFile();
    }
    const int16_t doc = run.Open(path);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->PageShown());
    EXPECT_EQ(w->FindControl("TextBox1"), nullptr);
    run.Menu("mnuSave");
    EXPECT_TRUE(run.Script().Messages().empty());
    {
      auto saved = run.Documents().Store().OpenDocument(path);
      ASSERT_TRUE(saved);
      auto pages = saved->RootSection()->Pages();
      ASSERT_EQ(pages->Count(), 2);
      EXPECT_TRUE(pages->Item(1)->ContainsTextPicture());
      EXPECT_TRUE(pages->Item(2)->ContainsRTFText());
    }
    // Asked before it is shown, the text is empty, with nothing selected.
    EXPECT_EQ(w->Text().TextBox1().TextLength(), 0);
    EXPECT_EQ(run.ActiveTextSelLength(), 0);

    run.Menu("mnuNextPage");
    ASSERT_TRUE(run.WaitUntil([&] { return w->Text().TextBox1Visible(); }));
    EXPECT_FALSE(w->PageShown());
    EXPECT_EQ(w->Text().TextBox1().Text().substr(0, 30), "Rivers carry water to the sea.");
    run.SelectActiveText(0, 0);
    run.Menu("mnuSearch");
    ASSERT_TRUE(run.Frame().FindBarVisible());
    run.Settle();
    user::TypeAtFocus("water");
    user::PressKeyAtFocus(13);
    run.Settle();
    EXPECT_EQ(run.ActiveTextSelStart(), 13);
    EXPECT_EQ(run.ActiveTextSelLength(), 5);
    EXPECT_TRUE(run.Script().Messages().empty());
  });
}

// A command of the menus puts the highlighter pen down before it acts, so
// that the next drag over the text selects rather than highlights.
TEST(DocumentWindowJoints, AMenuCommandPutsTheHighlighterPenDown) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.txt", "Rivers carry water to the sea.")), 0);
    run.Menu("mnuHighlightYellow");
    ASSERT_TRUE(run.Checked("mnuHighlightYellow"));
    run.Menu("mnuReadBySentence");
    EXPECT_FALSE(run.Checked("mnuHighlightYellow"));
    EXPECT_TRUE(run.Checked("mnuReadBySentence"));
  });
}

// A plain text opens in the student's writing font (Arial 18 bold unless
// chosen otherwise) with the zoom at its size, 180 %, so that Zoom In makes
// it bigger.
TEST(DocumentWindowJoints, APlainTextOpensInTheWritingFontAndZoomsFromItsSize) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Story.txt", "A story of the sea.\n"));
    ASSERT_GT(doc, 0);
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(w, nullptr);
    ATX45Lib::ATX45& box = w->Text().TextBox();
    run.SelectActiveText(0, box.TextLength());
    EXPECT_EQ(box.FontName(), app::Settings.FontName);
    EXPECT_EQ(box.FontSize(), app::Settings.FontSize);
    EXPECT_EQ(w->DocZoomPercent, app::Settings.FontSize * 10);
    run.Menu("mnuZoomIn");
    run.SelectActiveText(0, box.TextLength());
    EXPECT_GT(box.FontSize(), app::Settings.FontSize);
  });
}

struct Place {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
Place PlaceOf(const app::AnnotationRef& a) {
  Place p;
  if (a) a->GetImagePosition(p.left, p.top, p.right, p.bottom);
  return p;
}

// A sticky note made in the right margin of the 800-pixel page keeps its
// width of 600 pixels and moves in to end at the edge: what is typed
// shows, and the note is the same when the page is drawn again.
TEST(DocumentWindowJoints, AStickyNoteMadeInTheRightMarginMovesInsideThePage) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc& w = OpenBlankPage(run);
    const app::AnnotationRef note = PlaceStickyNote(run, w, 790, 300);
    ASSERT_NE(note, nullptr);
    Type(w, "As rain");
    ASSERT_EQ(TextOf(note), "As rain");
    const Place typed = PlaceOf(note);
    EXPECT_EQ(typed.right - typed.left, 600);
    EXPECT_EQ(typed.right, 800);
    EXPECT_EQ(typed.top, 300);
    run.Menu("mnuSelectAll");  // the page takes the focus back; the note is stored

    app::AnnotationTables& t = w.Data()->Tables();
    ASSERT_EQ(t.GetNumNotes(), 1);
    EXPECT_EQ(t.GetNoteLeft(1), 200);
    EXPECT_EQ(t.GetNoteWidth(1), 600);
    w.Ports().Notes().AnnotateNotes(w.DocTag());
    const Place again = PlaceOf(t.GetNoteObject(1));
    EXPECT_EQ(again.left, 200);
    EXPECT_EQ(again.right, 800);
    EXPECT_EQ(TextOf(t.GetNoteObject(1)), "As rain");

    // A note kept from before, out at the edge, comes back inside.
    t.SetNoteTopLeft(1, app::PackedTopLeft::Pack(300, 790));
    w.Ports().Notes().AnnotateNotes(w.DocTag());
    const Place kept = PlaceOf(t.GetNoteObject(1));
    EXPECT_EQ(kept.left, 200);
    EXPECT_EQ(kept.right - kept.left, 600);
  });
}

// A right click on a sticky note opens the note's own menu (Move, Size,
// Delete, sticky or text): it opened nothing.
TEST(DocumentWindowJoints, ARightClickOnAStickyNoteOpensItsMenu) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc& w = OpenBlankPage(run);
    const app::AnnotationRef note = PlaceStickyNote(run, w);
    ASSERT_NE(note, nullptr);
    Type(w, "Rain");
    Place p;
    note->GetImagePosition(p.left, p.top, p.right, p.bottom);
    const zt::gdi::Rect at = w.ImageControl().ImageToClient({p.left, p.top, p.right, p.bottom});
    zt::forms::HostedControl* c = w.ImageControl().Window();
    zt::forms::PopupScript menus;
    c->SimulateMouse(zt::forms::MouseAction::RightDown, at.left + 5, at.top + 5);
    c->SimulateMouse(zt::forms::MouseAction::RightUp, at.left + 5, at.top + 5);
    EXPECT_TRUE(run.WaitUntil([&] { return !menus.Shown().empty(); }));
  });
}

// Move Note from the menu of the note being typed in, then an arrow key
// and Enter: the note moves (left: it ends at the page's right edge).  Opening the menu took the keyboard from the
// note, so Move found no note and nothing moved.
TEST(DocumentWindowJoints, MoveNoteFromTheMenuOfTheNoteBeingTypedInMovesIt) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc& w = OpenBlankPage(run);
    const app::AnnotationRef note = PlaceStickyNote(run, w);
    ASSERT_NE(note, nullptr);
    Type(w, "Rain");
    Place before;
    note->GetImagePosition(before.left, before.top, before.right, before.bottom);
    const zt::gdi::Rect at =
        w.ImageControl().ImageToClient({before.left, before.top, before.right, before.bottom});
    zt::forms::HostedControl* c = w.ImageControl().Window();
    zt::forms::PopupScript menus;
    bool chosen = false;
    menus.OnPopUp([&](zt::forms::Menu& m) {
      for (zt::forms::MenuAction* e : m.Entries())
        if (e->Caption() == "&Move Note") chosen = zt::forms::user::Choose(m, *e);
    });
    c->SimulateMouse(zt::forms::MouseAction::RightDown, at.left + 5, at.top + 5);
    c->SimulateMouse(zt::forms::MouseAction::RightUp, at.left + 5, at.top + 5);
    ASSERT_TRUE(run.WaitUntil([&] { return !menus.Shown().empty(); }));
    run.Settle();
    ASSERT_TRUE(chosen);
    c->SimulateKey(37, 0, true);  // Left: the note follows
    c->SimulateKey(37, 0, false);
    c->SimulateKey(13, 0, true);  // Enter: it stays there
    c->SimulateKey(13, 0, false);
    run.Settle();
    const Place after = PlaceOf(note);
    EXPECT_LT(after.left, before.left) << "the note moved left";
    EXPECT_NEAR(after.top, before.top, 1) << "back from the screen's pixels";
    EXPECT_EQ(TextOf(note), "Rain");
  });
}

TEST(DocumentWindowJoints, WordPredictionOffersWordsInANoteOfAPageAndCtrlDigitTakesOne) {
  InWholeProgram([](ProgramRun& run) {
    run.Menu("mnuWordPrediction");
    ASSERT_TRUE(run.Checked("mnuWordPrediction"));
    frmChildDoc& w = OpenBlankPage(run);
    const app::AnnotationRef note = PlaceStickyNote(run, w);
    ASSERT_NE(note, nullptr);
    Type(w, "th");
    ASSERT_EQ(TextOf(note), "th");
    // Ctrl+1 takes the first word offered for what was typed.
    zt::forms::HostedControl* c = w.ImageControl().Window();
    c->SimulateKey('1', kCtrl, true);
    c->SimulateKey('1', kCtrl, false);
    run.Settle();
    const std::string text = TextOf(note);
    EXPECT_GT(text.size(), 3u) << text;
    EXPECT_EQ(text.rfind("th", 0), 0u) << text;
    EXPECT_EQ(text.back(), ' ') << "a chosen word at the end takes a blank after it: " << text;
  });
}

// The stand-in browser writes down what it was started with; the test's
// account has the reading add-on in a profile, as a user who installed it.
TEST(DocumentWindowJoints, AWebLinkInATextGoesToReadTheWeb) {
  const std::string bin = zt::testing::MakeTempDir("browser");
  zt::testing::WriteFile(bin + "/firefox", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$HOME/browser-args\"\n");
  ::chmod((bin + "/firefox").c_str(), 0755);
  const char* path = std::getenv("PATH");
  ProgramStart start;
  start.environment = {"PATH=" + bin + ":" + (path ? path : "/usr/bin:/bin")};
  InWholeProgram(
      [](ProgramRun& run) {
        const std::string profile = run.Home() + "/.mozilla/firefox/a.default";
        std::filesystem::create_directories(profile + "/extensions");
        zt::testing::WriteFile(profile + "/prefs.js", "");
        zt::testing::WriteFile(
            profile + "/extensions/" + std::string(zt::browserlink::kFirefoxAddonId) + ".xpi", "PK");
        // The add-on's messaging host as installing it writes it down.
        const std::string host = app::Paths.ProgramFolder + "/" + zt::browserlink::kHostProgram;
        for (const auto& place : zt::browserlink::ManifestPlaces(run.Home(), run.Home() + "/.config")) {
          if (place.family != zt::browserlink::BrowserFamily::kFirefox) continue;
          std::filesystem::create_directories(std::filesystem::path(place.path).parent_path());
          zt::testing::WriteFile(place.path, zt::browserlink::HostManifest(place.family, host));
        }
        ASSERT_TRUE(zt::browserlink::NativeHostInstalled(host, run.Home()));
        // The add-on's listener on a port of the system's choosing: the
        // stored port is below 1024, which only root may open.
        app::Settings.ZndlReaderPort = 0;

        const int16_t doc = run.Open(run.Write(
            "Links.html",
            "<html><body><p>See <a href=\"http://example.org/rivers\">rivers</a> here.</p></body></html>"));
        frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
        ASSERT_NE(w, nullptr);
        // A click inside the link's words.
        ATX45Lib::ATX45& box = w->Text().TextBox();
        box.SetSelStart(6);
        box.SetSelLength(0);
        ASSERT_TRUE(box.Click);
        box.Click();
        run.Settle();
        const std::string args = run.Home() + "/browser-args";
        ASSERT_TRUE(run.WaitUntil([&] {
          return zt::files::ReadFile(args).value_or("").find('\n') != std::string::npos;
        })) << "the browser was never started";
        EXPECT_EQ(zt::files::ReadFile(args).value_or(""), "http://example.org/rivers\n");
      },
      start);
}

// A page of known words, opened and recognised; its window.
frmChildDoc& OpenKnownWordsPage(ProgramRun& run) {
  const auto rendered =
      zt::ocr::testing::RenderTextPage(run.Home() + "/words.png", {"Rivers carry water to the sea."});
  const int16_t doc = run.Open(rendered.path);
  frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
  if (!w || !w->Data()) throw std::runtime_error("the page did not open");
  if (!Recognised(run, *w)) throw std::runtime_error("the page was not recognised");
  return *w;
}

// The footnotes of the shown page whose anchor is drawn on it.
int32_t DrawnFootnotes(frmChildDoc& w) {
  app::AnnotationTables& t = w.Data()->Tables();
  int32_t drawn = 0;
  for (int32_t i = 1; i <= t.GetNumNotes(); ++i)
    if (t.GetNoteIdent(i) > 0 && t.GetNoteType(i) == app::notetype::kFootnote &&
        !t.ObjectInArrayIsEmpty(app::AnnListKind::kNote, i))
      ++drawn;
  return drawn;
}

// Add Footnote from its menu entry and from its key, as the command bar
// takes them: the anchor is drawn at the selected word and the footnote's
// pane opens to be written in.
TEST(DocumentWindowJoints, AddFootnoteAndItsKeyAnchorANoteOnARecognisedPage) {
  InWholeProgram([](ProgramRun& run) {
    frmChildDoc& w = OpenKnownWordsPage(run);
    const int16_t doc = w.DocTag();
    zt::commandbar::Tavrix& bar = run.Frame().CommandBar()->Bar();
    w.Ports().PageView().SetImageSelection(doc, 2, 1);  // "carry"
    ASSERT_TRUE(run.Offered("mnuNote"));
    auto tool = bar.Tools().Find("mnuNote");
    ASSERT_TRUE(tool);
    run.Frame().Dispatcher().HandleToolClick(*tool);
    run.Settle();
    EXPECT_EQ(DrawnFootnotes(w), 1);
    EXPECT_TRUE(w.Text().TextBox2Visible()) << "the footnote's pane is open";

    run.Menu("mnuRemoveNote");
    EXPECT_FALSE(w.Text().TextBox2Visible());
    w.Ports().PageView().SetImageSelection(doc, 4, 1);  // "to"
    ASSERT_TRUE(run.Offered("mnuNote"));
    EXPECT_TRUE(bar.UserPressedShortcut(zt::commandbar::ShortcutFromKey(116, 1)));  // Shift+F5
    run.Settle();
    EXPECT_EQ(DrawnFootnotes(w), 2);
    EXPECT_TRUE(w.Text().TextBox2Visible());
  });
}

// Window > Arrange Icons lines up the minimised windows and leaves an
// open one, and its text box, as they were: it tiled every window, the
// text box keeping its old size.
TEST(DocumentWindowJoints, ArrangeIconsLeavesTheOpenWindowsAsTheyAre) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t one = run.Open(run.Write("One.txt", "Rivers carry water to the sea.\n"));
    const int16_t two = run.Open(run.Write("Two.txt", "Rain falls on the hills.\n"));
    frmChildDoc* open = docwindow::Window(run.Documents(), one);
    frmChildDoc* icon = docwindow::Window(run.Documents(), two);
    ASSERT_TRUE(open && icon);
    zt::forms::SetWindowState(*open, zt::forms::WindowState::Normal);
    open->Move(300, 300);
    open->Resize(6000, 4000);
    zt::forms::SetWindowState(*icon, zt::forms::WindowState::Minimized);
    run.Settle();
    auto place = [](const zt::forms::Form& f) {
      return std::vector<int32_t>{f.Left(), f.Top(), f.Width(), f.Height()};
    };
    const std::vector<int32_t> before = place(*open);
    const int32_t boxWidth = open->Text().TextBox().Width();
    run.Menu("mnuArrangeIcons");
    EXPECT_EQ(place(*open), before);
    EXPECT_EQ(open->Text().TextBox().Width(), boxWidth);
    EXPECT_EQ(zt::forms::GetWindowState(*icon), zt::forms::WindowState::Minimized);
    EXPECT_EQ(icon->Left(), 0);
  });
}

}  // namespace

namespace {

// With Read Double Clicked Word on, a word double-clicked in a note on a
// page is read aloud, as a double-clicked word of the page is: the note's
// double click selected nothing and was read by nobody.
TEST(DocumentWindowJoints, AWordDoubleClickedInANoteOfAPageIsReadAloud) {
  auto said = std::make_shared<vocalon::ScriptedEngineScript>();
  ProgramStart start;
  start.beforeStart = [said] {
    vocalon::RegisterEngine(vocalon::EngineKind::kScripted, {},
                            [said](std::vector<vocalon::CVocalonInfo>& list) {
                              list.push_back(vocalon::ScriptedVoiceInfo("Quill", said));
                            });
  };
  InWholeProgram(
      [said](ProgramRun& run) {
        vocalonModule::FrameVoices& voices = run.Frame().Ports().voices;
        int16_t quill = 0;
        for (int16_t v = 1; v <= voices.GetVoiceCount(); ++v)
          if (voices.VocalonSpeakerName(v) == "Quill") quill = v;
        ASSERT_GT(quill, 0);
        ASSERT_TRUE(voices.ActivateVoiceForLanguage(quill, voices.VocalonSpeakerLanguage(quill)));
        app::Settings.ReadDoubleClick = true;
        frmChildDoc& w = OpenBlankPage(run);
        const app::AnnotationRef note = PlaceStickyNote(run, w);
        ASSERT_NE(note, nullptr);
        Type(w, "rivers and lakes");
        ASSERT_EQ(TextOf(note), "rivers and lakes");
        auto* text = dynamic_cast<Docuvant::CTextAnnotation*>(note.get());
        ASSERT_NE(text, nullptr);
        const zt::gdi::Rect word = text->Services()->RangeRect(7, 10);
        const std::size_t before = said->Spoken().size();  // what the opening said
        w.ImageControl().Window()->SimulateMouse(zt::forms::MouseAction::LeftDoubleClick,
                                                 (word.left + word.right) / 2,
                                                 (word.top + word.bottom) / 2);
        run.Settle();
        std::vector<std::string> spoken = said->Spoken();
        spoken.erase(spoken.begin(), spoken.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_TRUE(std::any_of(spoken.begin(), spoken.end(), [](const std::string& t) {
          return t.find("and") != std::string::npos && t.find("rivers") == std::string::npos;
        })) << ::testing::PrintToString(spoken);
      },
      start);
}

}  // namespace

namespace {

// Documents opened one after another, each after the one before was
// painted (when the program makes the next window ahead): each shows in
// the frame under its own title, the Window menu and the frame's windows
// are those documents alone, tiled they share the area between them, and
// a window takes the settings in force at its open.  With all closed none
// is left, and the next open shows as the first did.
TEST(DocumentWindowJoints, DocumentsOpenedOneAfterAnotherShowUnderTheirTitlesAndNoOtherWindowCounts) {
  InWholeProgram([](ProgramRun& run) {
    auto* windows = dynamic_cast<docwindow::DocumentWindows*>(&run.Frame().Ports().documents);
    ASSERT_NE(windows, nullptr);
    app::Documents& docs = run.Documents();
    auto scan = [&](const std::string& name) {
      const std::string path = run.Home() + "/" + name;
      zt::ocr::testing::WriteTiff(path, 800, 1000);
      return path;
    };
    auto menuEntries = [&] {
      run.Frame().Dispatcher().RebuildWindowMenu();
      std::vector<std::string> names;
      for (const char* id : {"mnuWindow1", "mnuWindow2", "mnuWindow3"})
        if (run.Offered(id)) names.push_back(run.Frame().CommandBar()->Bar().Tools().Find(id)->Name());
      return names;
    };
    auto shownCaptions = [&] {
      std::vector<std::string> captions;
      for (zt::forms::Form* child : run.Frame().Children()) captions.push_back(child->Caption());
      return captions;
    };
    // The windows of the start (the welcome, the tip of the day) go first.
    ASSERT_TRUE(windows->CloseAllDocuments(false));
    run.Settle();
    ASSERT_TRUE(shownCaptions().empty());
    const std::string one = scan("One.tif"), two = scan("Two.tif");
    const int16_t first = run.Open(one);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(run.WaitUntil([&] { return windows->WindowMadeAhead(); }));
    // A setting changed meanwhile is the one the next window takes.
    app::Settings.AutoBackupText = !app::Settings.AutoBackupText;
    const int16_t second = run.Open(two);
    ASSERT_GT(second, 0);
    frmChildDoc* w1 = docwindow::Window(docs, first);
    frmChildDoc* w2 = docwindow::Window(docs, second);
    ASSERT_TRUE(w1 && w2);
    EXPECT_TRUE(run.WaitUntil([&] { return w2->Visible() && w2->PageShown(); }));
    EXPECT_EQ(w2->TextBackupTimerOn(), app::Settings.AutoBackupText);
    ASSERT_TRUE(run.WaitUntil([&] { return windows->WindowMadeAhead(); }));
    EXPECT_EQ(shownCaptions(), (std::vector<std::string>{"One.tif", "Two.tif"}));
    EXPECT_EQ(menuEntries(), (std::vector<std::string>{"&1 One.tif", "&2 Two.tif"}));
    EXPECT_EQ(docs.CountOpenDocs(), 2);

    run.Menu("mnuTileVertical");
    const int32_t area = run.Frame().CalcClientWidth();
    EXPECT_EQ(w1->Left(), 0);
    EXPECT_NEAR(w2->Left(), area / 2, area / 20) << "two windows share the area";

    // Recognised, the scans are closed without being kept.
    ASSERT_TRUE(run.WaitUntil([&] { return !docs.Recognition().ImageQueueBusy(); }));
    run.Script().AnswerMessage(7);
    run.Script().AnswerMessage(7);
    ASSERT_TRUE(windows->CloseAllDocuments(false));
    run.Settle();
    EXPECT_TRUE(shownCaptions().empty());
    EXPECT_TRUE(menuEntries().empty());
    EXPECT_EQ(docs.CountOpenDocs(), 0);
    EXPECT_EQ(run.Frame().ActiveChild(), nullptr);

    const int16_t again = run.Open(one);
    ASSERT_GT(again, 0);
    frmChildDoc* w3 = docwindow::Window(docs, again);
    ASSERT_NE(w3, nullptr);
    EXPECT_TRUE(run.WaitUntil([&] { return w3->Visible() && w3->PageShown(); }));
    EXPECT_EQ(shownCaptions(), (std::vector<std::string>{"One.tif"}));
  });
}

}  // namespace
