// Zandrel Tessaly - GPL-3.0-or-later
// Reading aloud as the whole program joins it: the frame's keys, the
// document window's text box and kind, the usage log, the core's
// language status and the settings' scanner default.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/language.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/startup.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/pageimageevents.h"
#include "app/docwindow/windowstate.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frame/frmuserlogoptions.h"
#include "app/network/networkmessage.h"
#include "app/network/tests/scriptedserver.h"
#include "app/notes/notesface.h"
#include "app/ocrglue/ocrglue.h"
#include "app/program/tests/wholeprogram.h"
#include "app/reading/engine/readingface.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/reading/engine/windowdocuments.h"
#include "app/reading/text/boundaries.h"
#include "app/reading/text/boxtextlines.h"
#include "app/reading/text/readingtext.h"
#include "controls/speech/engines/dispatcher/speechdispatcherengine.h"
#include "controls/speech/engines/dispatcher/speechserviceclient.h"
#include "controls/speech/refereedvoice.h"
#include "outside/appbar/appbarwindow.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "controls/pageimage/docuvantctrl.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/geometry.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/userinput.h"
#include "platform/registry/registry.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// The desktop speech service (and the programs it runs) is no part of the
// window's start: it starts when a voice first speaks.
TEST(ReadingJoints, TheSpeechServiceStartsWithTheFirstSpeechNotWithTheWindow) {
  program::testing::ProgramStart start;
  start.speechService = [](const vocalon::SpeechServiceOptions&,
                           std::string* why) -> std::unique_ptr<vocalon::CSpeechServiceClient> {
    *why = "no service in the test";
    return nullptr;
  };
  InWholeProgram(
      [](ProgramRun& run) {
        bool painted = false;
        run.Frame().AfterFirstPaint([&] { painted = true; });
        ASSERT_TRUE(run.WaitUntil([&] { return painted; }));
        run.Settle();
        EXPECT_FALSE(vocalon::SpeechServiceStartBegun())
            << "the start of the window started the speech service";
        // A message spoken through the program's speech ports, as every
        // window speaks.
        EXPECT_TRUE(run.Frame().Ports().speech.SpeakMessage("Rivers."));
        EXPECT_TRUE(vocalon::SpeechServiceStartBegun());
      },
      start);
}

TEST(ReadingJoints, StepsForwardWithShiftHeldSelectTheUnit) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.txt", "Rivers carry water. Seas keep it.")), 0);
    run.SelectActiveText(0, 0);
    // The user holds Shift: the key capture keeps its flag as the last
    // key's.
    app::State.LastKeyShiftState = 1;
    run.Menu("mnuReadForward");
    EXPECT_EQ(run.ActiveTextSelStart(), 0);
    EXPECT_EQ(run.ActiveTextSelLength(), 20);  // "Rivers carry water." and its blank
  });
}

TEST(ReadingJoints, ALineOfATextIsALineOfItsWindow) {
  InWholeProgram([](ProgramRun& run) {
    std::string paragraph;
    for (int i = 0; i < 200; ++i) paragraph += "word" + std::to_string(i) + " ";
    ASSERT_GT(run.Open(run.Write("Long.txt", paragraph + "end.")), 0);
    app::Settings.ReadUnit = "Line";
    run.SelectActiveText(0, 0);
    run.Menu("mnuReadForward");
    // The caret stands at the end of the first line the window shows, not
    // at the end of the paragraph.
    EXPECT_GT(run.ActiveTextSelStart(), 10);
    EXPECT_LT(run.ActiveTextSelStart(), 600);
  });
}

// A window the online reference marks as its article, and one that holds
// a page the browser add-on handed over, take each line as a paragraph.
TEST(ReadingJoints, EachLineOfAReferenceArticleOrWebPageIsAParagraph) {
  InWholeProgram([](ProgramRun& run) {
    const std::string lines = "Alpha one\r\nBeta two\r\nGamma three";
    app::Settings.ReadUnit = "Paragraph";
    // A plain text's short lines run on as one paragraph.
    ASSERT_GT(run.Open(run.Write("Notes.txt", lines)), 0);
    run.SelectActiveText(0, 0);
    run.Menu("mnuReadForward");
    EXPECT_GT(run.ActiveTextSelStart(), 20);

    const int16_t article = run.Open(run.Write("Article.txt", lines));
    ASSERT_GT(article, 0);
    run.Documents().Doc(article)->IsDictionaryWindow = true;
    run.SelectActiveText(0, 0);
    run.Menu("mnuReadForward");
    EXPECT_EQ(run.ActiveTextSelStart(), 11);  // before "Beta two"

    const int16_t page = run.Open(run.Write("Page.txt", lines));
    ASSERT_GT(page, 0);
    docwindow::Window(run.Documents(), page)->nMozillaSocket = 1;
    run.SelectActiveText(0, 0);
    run.Menu("mnuReadForward");
    EXPECT_EQ(run.ActiveTextSelStart(), 11);
    // The page is lent to Read the Web: the close asks whether to end that
    // session too, and the user says Yes.
    run.Script().AnswerMessage(zt::mb::kAnswerYes);
  });
}

TEST(ReadingJoints, ADoubleClickedWordIsReadAloud) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.txt", "Rivers carry water."));
    ASSERT_GT(doc, 0);
    app::LogEvents = true;
    run.SelectActiveText(7, 5);  // the window selected "carry" at the double click
    docwindow::Window(run.Documents(), doc)->Ports().ReadingAloud().ReadOneWord();
    run.Settle();
    const std::string log =
        zt::files::ReadFile(app::Paths.UserDataFolder + "/UserLog.log").value_or(std::string());
    EXPECT_NE(log.find(",343,\"carry\""), std::string::npos) << log;
  });
}

// A sentence read keeps its colours until the next reading puts its own
// formatting back.  What the student typed in between stays: before the
// sentence, the formatting goes back where the sentence now stands; after
// it, where it was; within it, nothing is put back over the new text.
TEST(ReadingJoints, TextTypedWhileASentenceIsColouredStaysWhenItsFormattingGoesBack) {
  InWholeProgram([](ProgramRun& run) {
    const std::string sentence = "The river runs to the sea.";
    const std::string rest = " Students read it.";
    const int16_t doc = run.Open(run.Write("Story.txt", sentence + rest));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    Reading::testing::NullWindowPagePorts noPage;
    Reading::WindowDocuments documents(run.Documents(), noPage, nullptr);
    struct Case {
      int32_t at;
      std::string typed, expected;
    };
    const Case cases[] = {
        {0, "Rain falls. ", "Rain falls. " + sentence + rest},
        {static_cast<int32_t>(sentence.size()), " Waves", sentence + " Waves" + rest},
        {4, "wide ", "The wide river runs to the sea." + rest},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      box.SetText(sentence + rest);
      const int32_t length = static_cast<int32_t>(sentence.size());
      const std::string saved = documents.SaveTextRange(doc, 0, length);
      documents.TextHighlight(doc, 0, length, 0x00FFFF);
      box.SetSelStart(c.at);
      box.SetSelLength(0);
      box.SetSelText(c.typed);
      documents.RestoreTextRange(doc, 0, length, saved);
      EXPECT_EQ(box.Text(), c.expected);
    }
  });
}

// A new reading string of a page takes the drawn word selection off the
// page, the caret's blink with it.
TEST(ReadingJoints, ANewReadingOfAPageTakesItsSelectionOff) {
  InWholeProgram([](ProgramRun& run) {
    const std::string path = run.Home() + "/Page.tif";
    zt::ocr::testing::WriteTiff(path, 800, 600);
    const int16_t doc = run.Open(path);
    ASSERT_GT(doc, 0);
    frmChildDoc& window = *docwindow::Window(run.Documents(), doc);
    // The page comes through the page queue a moment after the open: the
    // user goes on once it is shown and its recognition has ended.
    ASSERT_TRUE(run.WaitUntil([&] {
      return window.Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
    }));
    ASSERT_TRUE(window.IsDisplayingPicture());
    window.Page().HighlightImageSelection(0);
    ASSERT_TRUE(window.Ports().State().caretBlinking);
    run.Frame().Ports().reading.ResetReadingString(true);
    EXPECT_FALSE(window.Ports().State().caretBlinking);
  });
}

// Read aloud by sentence with "Scroll by pages" (a fresh account's
// setting), a long text turns a page at a time when the sentence read
// reaches the view's bottom; it scrolled a line at a time, as by lines.
TEST(ReadingJoints, ReadingALongTextTurnsItsViewAPageAtATime) {
  InWholeProgram([](ProgramRun& run) {
    std::string text;
    std::vector<int32_t> starts;  // each line's reading offset
    for (int i = 1; i <= 300; ++i) {
      starts.push_back(static_cast<int32_t>(text.size()) + 1);
      text += "Line " + std::to_string(i) + " is here.\n";
    }
    const int16_t doc = run.Open(run.Write("Long.txt", text));
    ASSERT_GT(doc, 0);
    ASSERT_EQ(app::Settings.ScrollModeCode, 0);
    app::Settings.ReadUnit = "Sentence";
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    run.SelectActiveText(0, 0);
    run.Settle();
    const int32_t height = box.TextAreaHeight();
    ASSERT_GT(height, 0);
    Reading::FrameReading& reading = run.Frame().Ports().reading;
    reading.PauseOrResumeReadingCommand();
    ASSERT_TRUE(reading.IsReading());
    std::vector<int32_t> turns;
    int32_t scroll = box.ScrollVert();
    // The voice reaches each line in turn, as its word marks tell.
    for (std::size_t line = 1; line < starts.size() && turns.size() < 2 && reading.IsReading(); ++line) {
      reading.BookmarkEvent(starts[line]);
      if (box.ScrollVert() != scroll) turns.push_back(box.ScrollVert() - scroll);
      scroll = box.ScrollVert();
    }
    reading.StopReading();
    ASSERT_EQ(turns.size(), 2u) << "the view never followed the reading";
    for (int32_t turn : turns) EXPECT_GT(turn, height / 2) << "the view moved by a line, not a page";
  });
}

// A heading that stands alone above its paragraph on a PDF page is read
// as a sentence of its own, as on a recognised page: the paragraphs of a
// page come from the gaps between its lines, and the text layer's lines
// set close overlapped, so that the heading showed no gap to its
// paragraph.
TEST(ReadingJoints, AHeadingOfAPdfPageIsASentenceOfItsOwn) {
  InWholeProgram([](ProgramRun& run) {
    const std::string path = run.Home() + "/Water.pdf";
    zt::ocr::testing::WriteSetPdf(path, {{"The Water Cycle", 360, 58, true},
                                         {"Water moves from the sea to the sky.", 500, 58},
                                         {"The sun warms the ocean and water rises.", 564, 58},
                                         {"High in the air the vapour cools.", 628, 58}});
    const int16_t doc = run.Open(path);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    ASSERT_TRUE(run.WaitUntil([&] {
      return view.WordCount(doc) > 0 && !run.Documents().Recognition().ImageQueueBusy();
    }));
    app::Settings.ReadUnit = "Sentence";
    view.SetImageSelection(doc, 1, 0);
    run.Menu("mnuReadForward");
    EXPECT_EQ(view.SelectStartWord(doc), 4);  // "Water", after the heading's three words
  });
}

TEST(ReadingJoints, TheLanguageStatusNamesTheScanningLanguage) {
  InWholeProgram([](ProgramRun& run) {
    app::ScanLanguageName = "French";
    Language::ShowLanguageStatus(run.Frame().Ports().languages);
    EXPECT_EQ(run.Frame().StatusText(), "Reading Language is English and Scanning Language is French.");
  });
}

TEST(ReadingJoints, AFreshAccountsScanBrightnessIsTheScannersDefault) {
  InWholeProgram([](ProgramRun&) {
    // No scanner was initialised: its default brightness is 0.
    EXPECT_EQ(app::Settings.ScanBrightness, 0);
  });
}

// A station the classroom server logs on under the account's name keeps
// its user: Change User tells so and changes nothing.
TEST(ReadingJoints, AStationLoggedOnByTheServerKeepsItsUser) {
  std::unique_ptr<NetworkModule::testing::ScriptedServer> server;
  program::testing::ProgramStart start;
  start.beforeStart = [&server] {
    server = std::make_unique<NetworkModule::testing::ScriptedServer>();
    server->On(NetworkConstants::kServerOption, [](const NetworkModule::testing::ServedRequest& r) {
      return NetworkModule::testing::Replies{
          NetworkModule::testing::ScriptedServer::Ack(r, r.Field(3) == "UserLogon" ? "1" : "True")};
    });
    zt::registry::RegistryControl::Reset();
    varModule::SaveRegistrySetting(varModule::SettingsKey("Installed"), "ServerName", "127.0.0.1");
    varModule::SaveRegistrySetting(varModule::SettingsKey("Network"), "PortNumber",
                                   std::to_string(server->Port()));
  };
  InWholeProgram(
      [](ProgramRun& run) {
        run.Menu("mnuChangeUser");
        bool told = false;
        for (const zt::forms::ShownMessage& m : run.Script().Messages())
          told = told || m.text.find("This Network Station is set up to automatically") != std::string::npos;
        EXPECT_TRUE(told);
      },
      start);
}

// The app bar's Magnifier button turns the spoken-word magnifier on and
// off while the student reads another program's text; once the program has
// begun to close, the bar's buttons do nothing.
TEST(ReadingJoints, TheAppBarsMagnifierButtonTogglesTheMagnifierUntilTheProgramCloses) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.txt", "Rivers carry water.")), 0);
    ASSERT_FALSE(run.Checked("mnuViewMagnifySpokenWord"));
    run.AppBar().Press(zt::appbar::AppBarButton::kMagnifier);
    run.Settle();
    EXPECT_TRUE(run.Checked("mnuViewMagnifySpokenWord"));
    app::ProgramClosing = true;
    run.AppBar().Press(zt::appbar::AppBarButton::kMagnifier);
    run.Settle();
    app::ProgramClosing = false;
    EXPECT_TRUE(run.Checked("mnuViewMagnifySpokenWord"));
    run.AppBar().Press(zt::appbar::AppBarButton::kMagnifier);
    run.Settle();
    EXPECT_FALSE(run.Checked("mnuViewMagnifySpokenWord"));
  });
}

// The usage log's two reports, one after the other from the same dialog,
// each in a window of its own: both are written to the one report file,
// and the second brought the first's window forward instead of its own.
TEST(ReadingJoints, BothUsageLogReportsOpenFromOneDialog) {
  InWholeProgram([](ProgramRun& run) {
    app::LogEvents = true;
    UserLog::logUserEventError(327, "river", "");  // a definition looked up
    std::vector<std::string> captions;
    run.Script().OnModal([&](zt::forms::Form& f) {
      auto& dialog = dynamic_cast<frmUserLogOptions&>(f);
      for (zt::forms::CommandButton* view : {&dialog.cmdViewLog, &dialog.cmdViewWordHelp}) {
        ASSERT_TRUE(zt::forms::user::Press(*view));
        EXPECT_FALSE(view->Enabled());
        app::DocModel* shown = run.Documents().Doc(run.Documents().ActiveDocTag());
        captions.push_back(shown ? shown->Caption() : std::string());
      }
      zt::forms::user::Press(dialog.cmdCancel);
    });
    run.Menu("mnuUsageLogOptions");
    const std::string user = app::CurrentUserName;
    EXPECT_EQ(captions, (std::vector<std::string>{"Log for " + user, "Word Help for " + user}));
  });
}

// A usage report is to be read, not written in: its window opens with
// editing off, and goes with the dictionary windows when those are closed
// to make room for another document.
TEST(ReadingJoints, AUsageReportOpensWithEditingOffAsADictionaryWindow) {
  InWholeProgram([](ProgramRun& run) {
    app::LogEvents = true;
    UserLog::logUserEventError(327, "river", "");
    app::DocModel* shown = nullptr;
    std::string windowCaption;
    run.Script().OnModal([&](zt::forms::Form& f) {
      auto& dialog = dynamic_cast<frmUserLogOptions&>(f);
      ASSERT_TRUE(zt::forms::user::Press(dialog.cmdViewLog));
      shown = run.Documents().Doc(run.Documents().ActiveDocTag());
      if (frmChildDoc* w = docwindow::Window(run.Documents(), run.Documents().ActiveDocTag()))
        windowCaption = w->Caption();
      zt::forms::user::Press(dialog.cmdCancel);
    });
    run.Menu("mnuUsageLogOptions");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->DocEditingEnabled);
    EXPECT_FALSE(run.Checked("mnuEnableEditing"));
    EXPECT_TRUE(shown->IsDictionaryWindow);
    EXPECT_EQ(windowCaption.rfind("Log for " + app::CurrentUserName, 0), 0u) << windowCaption;
  });
}

// A footnote opened on a recognised page with "Read Footnotes when
// Opened" on is read from its pane, coloured there as it is read; the
// page was read instead.  A press on the page then leaves the pane, and
// Read reads the page again.
TEST(ReadingJoints, AFootnoteOpenedOnAPageIsReadFromItsPane) {
  InWholeProgram([](ProgramRun& run) {
    const auto rendered =
        zt::ocr::testing::RenderTextPage(run.Home() + "/Scan.png", {"Rivers carry water to the sea."});
    const int16_t doc = run.Open(rendered.path);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    ASSERT_TRUE(run.WaitUntil([&] { return view.WordCount(doc) > 0; }));
    ASSERT_TRUE(app::Settings.ReadNoteWhenOpened);
    view.SetImageSelection(doc, 3, 1);
    run.Frame().Ports().notes->CreateFootnote(doc, false);
    run.Settle();
    ASSERT_TRUE(w->Text().TextBox2Visible());
    const int32_t id = w->Data()->Tables().GetNoteIdent(1);
    w->Text().TextBox2().SetText("Water runs downhill.");
    docwindow::WindowNotesPorts& marks = w->Ports().Notes();
    marks.CloseFootnote(doc);
    ASSERT_FALSE(w->Text().TextBox2Visible());
    ATX45Lib::ATX45& pane = w->Text().TextBox2();
    const auto paneColours = [&] {
      const int32_t start = pane.SelStart(), length = pane.SelLength();
      pane.SetSelStart(1);
      pane.SetSelLength(1);
      const std::pair<int32_t, int32_t> colours{pane.FontColor(), pane.FontBackColor()};
      pane.SetSelStart(start);
      pane.SetSelLength(length);
      return colours;
    };
    Reading::FrameReading& reading = run.Frame().Ports().reading;

    marks.OpenFootnote(doc, id, -1);
    run.Settle();
    ASSERT_TRUE(w->Text().TextBox2Visible());
    ASSERT_EQ(pane.Text(), "Water runs downhill.");
    ASSERT_TRUE(reading.DocumentReading());
    const auto read = paneColours();
    reading.StopReading();
    const auto plain = paneColours();
    EXPECT_NE(read, plain) << "the pane's sentence was never coloured: the page was read";

    zt::forms::HostedControl* page = w->ImageControl().Window();
    page->SimulateMouse(zt::forms::MouseAction::LeftDown, 1, 1);
    page->SimulateMouse(zt::forms::MouseAction::LeftUp, 1, 1);
    run.Settle();
    view.SetImageSelection(doc, 1, 0);
    run.Menu("mnuReadStartReading");
    ASSERT_TRUE(reading.IsReading());
    EXPECT_EQ(paneColours(), plain) << "the pane was read, not the page";
    reading.StopReading();
  });
}

// Measuring the lines of a text for reading leaves the student's view
// where it was: the caret moved to the line measured, which the box
// scrolled into sight, and only the caret came back.
TEST(ReadingJoints, MeasuringTheLinesOfATextLeavesItsViewWhereItWas) {
  InWholeProgram([](ProgramRun& run) {
    std::string text;
    for (int i = 1; i <= 300; ++i) text += "Line " + std::to_string(i) + " is here.\n";
    const int16_t doc = run.Open(run.Write("Long.txt", text));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    run.SelectActiveText(0, 0);
    run.Settle();
    box.SetScrollVert(box.TextAreaHeight() * 3);
    const int32_t view = box.ScrollVert();
    ASSERT_GT(view, 0);
    Reading::BoxTextLines lines(box);
    Reading::ReadingText rt;
    rt.Near.Lines = &lines;
    EXPECT_GT(Reading::LineHeight(rt, 250), 0);
    EXPECT_GT(lines.LineStartPos(280), 0);
    EXPECT_EQ(box.ScrollVert(), view);
    EXPECT_EQ(box.SelStart(), 0);
  });
}

// While a text is read aloud its caret is hidden where the reading is,
// and it comes back when reading stops: at a bookmark, as at the Read
// button.  The caret stood at each word read, as wide as the text's type.
TEST(ReadingJoints, ATextsCaretIsHiddenWhileItIsReadAloud) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.txt", "Rivers carry water. Seas keep it. Rain falls."));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    run.SelectActiveText(0, 0);
    run.Settle();
    ASSERT_GT(box.CaretWidth(), 0);
    Reading::FrameReading& reading = run.Frame().Ports().reading;
    reading.PauseOrResumeReadingCommand();
    ASSERT_TRUE(reading.IsReading());
    reading.BookmarkEvent(7);  // "carry"
    run.Settle();
    EXPECT_EQ(box.CaretWidth(), 0) << "the caret shows while the text is read";
    reading.PauseOrResumeReadingCommand();
    run.Settle();
    ASSERT_FALSE(reading.IsReading());
    EXPECT_GT(box.CaretWidth(), 0) << "the caret stayed hidden after reading stopped";
  });
}

}  // namespace

namespace {

// Read aloud by sentence, the spoken word and its sentence are coloured on
// a page image and in a text.  Read/Pause (F3) stops and leaves them where
// the next Read goes on; a stop by the mouse in the page or by a command
// takes them off, also after such a pause.
TEST(ReadingJoints, AStopTakesTheReadingHighlightsOffAPauseLeavesThem) {
  InWholeProgram([](ProgramRun& run) {
    const std::string pdf = run.Home() + "/Water.pdf";
    zt::ocr::testing::WriteSetPdf(pdf, {{"Water moves from the sea to the sky.", 500, 58},
                                        {"The sun warms the ocean and water rises.", 564, 58}});
    const int16_t page = run.Open(pdf);
    frmChildDoc* image = page > 0 ? docwindow::Window(run.Documents(), page) : nullptr;
    ASSERT_NE(image, nullptr);
    docwindow::WindowPageViewPorts& view = image->Ports().PageView();
    ASSERT_TRUE(run.WaitUntil(
        [&] { return view.WordCount(page) > 0 && !run.Documents().Recognition().ImageQueueBusy(); }));
    const int16_t story =
        run.Open(run.Write("Story.txt", "The river runs to the sea. Students read it."));
    ASSERT_GT(story, 0);
    frmChildDoc* text = docwindow::Window(run.Documents(), story);
    app::Settings.ReadUnit = "Sentence";
    Reading::FrameReading& reading = run.Frame().Ports().reading;
    // Whether the window shows the reading's colours: the word and sentence
    // annotations of the page, the background of the text's first word.
    const auto coloured = [&](frmChildDoc& w) {
      if (w.IsDisplayingPicture()) {
        const app::AnnotationTables& t = w.Data()->Tables();
        return !t.AnnList(app::AnnListKind(2)).empty() || !t.AnnList(app::AnnListKind(3)).empty();
      }
      ATX45Lib::ATX45& box = w.Text().TextBox();
      box.SetSelStart(1);
      box.SetSelLength(1);
      const bool on = box.FontBackColor() != box.BackColor();
      box.SetSelStart(0);
      box.SetSelLength(0);
      return on;
    };
    struct Case {
      const char* stop;
      bool pauseFirst, stays;
    };
    const Case cases[] = {{"F3", false, true},
                          {"mouse", false, false},
                          {"command", false, false},
                          {"mouse", true, false},
                          {"command", true, false}};
    for (frmChildDoc* w : {image, text}) {
      zt::forms::user::ClickIntoMdiChild(*w);
      run.Settle();
      ASSERT_EQ(run.Documents().ActiveDocTag(), w->DocTag());
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(w->IsDisplayingPicture() ? "page image, " : "text, ") + c.stop +
                     (c.pauseFirst ? " after a pause" : ""));
        if (w->IsDisplayingPicture())
          view.SetImageSelection(page, 1, 0);
        else
          run.SelectActiveText(0, 0);
        reading.PauseOrResumeReadingCommand();
        ASSERT_TRUE(reading.IsReading());
        reading.BookmarkEvent(1);  // the voice reaches the first word
        ASSERT_TRUE(coloured(*w));
        if (c.pauseFirst || std::string(c.stop) == "F3") reading.PauseOrResumeReadingCommand();
        if (std::string(c.stop) == "mouse") w->Ports().ReadingAloud().ReadingMouseDown(1, 0);
        if (std::string(c.stop) == "command")
          reading.ResetReading();  // as Save As, Close, a page turn
        run.Settle();
        EXPECT_FALSE(reading.IsReading());
        EXPECT_EQ(coloured(*w), c.stays);
      }
    }
  });
}

}  // namespace

namespace {

// F3 on a recognised page reads it by sentence: once the voice reaches a
// word, the page image shows that word in the word colour and the rest of
// its sentence in the sentence colour, where the page was white; a pause
// (F3 again) leaves them, a stop paints the page plain again.
TEST(ReadingJoints, F3OnARecognisedPagePaintsTheSpokenWordAndItsSentence) {
  InWholeProgram([](ProgramRun& run) {
    const auto rendered =
        zt::ocr::testing::RenderTextPage(run.Home() + "/Scan.png", {"Rivers carry water to the sea."});
    const int16_t doc = run.Open(rendered.path);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    ASSERT_TRUE(run.WaitUntil(
        [&] { return view.WordCount(doc) > 0 && !run.Documents().Recognition().ImageQueueBusy(); }));
    app::Settings.ReadUnit = "Sentence";
    app::Settings.WordHighlightOn = true;
    app::Settings.ImageColorSchemeNumber = 1;
    zt::forms::user::ClickIntoMdiChild(*w);
    run.Settle();
    view.SetImageSelection(doc, 1, 0);
    run.Settle();
    const std::vector<Reading::PageWord> words = ocrglue::ReadingPageOf(*w).words;
    ASSERT_GE(words.size(), 2u);
    Docuvant::CDocuvantCtrl& control = w->ImageControl();
    zt::forms::HostedControl& window = *control.Window();
    // How many pixels of a word's box on the screen have a colour.
    const auto count = [&](const zt::gdi::Bitmap& shot, const Reading::PageWord& word, uint32_t rgb) {
      const zt::gdi::Rect box = control.ImageToClient({word.left, word.top, word.right, word.bottom});
      int n = 0;
      for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) n += shot.Pixel(x, y) == rgb;
      return n;
    };
    const uint32_t wordColour = docwindow::ColorNumberToRGB(10);
    const uint32_t sentenceColour = docwindow::ColorNumberToRGB(14);
    // The spoken word, and another word of its sentence.
    std::size_t spoken = 0, other = 1;
    const auto coloured = [&](const zt::gdi::Bitmap& shot) {
      return std::pair{count(shot, words[spoken], wordColour) > 0,
                       count(shot, words[other], sentenceColour) > 0};
    };
    ASSERT_EQ(coloured(window.Paint()), std::pair(false, false));

    Reading::FrameReading& reading = run.Frame().Ports().reading;
    zt::forms::user::PressKeyAtFocus(114);  // F3
    run.Settle();
    ASSERT_TRUE(reading.IsReading());
    reading.BookmarkEvent(1);  // the voice reaches a word
    run.Settle();
    // The caret waits after the spoken word.
    const int32_t caret = view.SelectStartWord(doc);
    ASSERT_GE(caret, 2);
    ASSERT_LE(caret, static_cast<int32_t>(words.size()) + 1);
    spoken = static_cast<std::size_t>(caret - 2);
    other = spoken == 0 ? 1 : 0;
    const zt::gdi::Bitmap shot = window.Paint();
    EXPECT_EQ(coloured(shot), std::pair(true, true));
    EXPECT_EQ(count(shot, words[other], wordColour), 0) << "the word colour ran past the spoken word";
    zt::forms::user::PressKeyAtFocus(114);  // F3: a pause
    run.Settle();
    EXPECT_FALSE(reading.IsReading());
    EXPECT_EQ(coloured(window.Paint()), std::pair(true, true));
    reading.StopReading();
    run.Settle();
    EXPECT_EQ(coloured(window.Paint()), std::pair(false, false));
  });
}

}  // namespace
