// Zandrel Tessaly - GPL-3.0-or-later
// The File and Window menus' document commands as the whole program
// answers them: File Join on a fresh account, mailing the active
// document's text to the mail program, closing the reference windows,
// opening Print over a highlighted text, importing a file through the
// conversion control; and a PDF named on the command line opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frmmdi.h"
#include "app/highlights/highlightports.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/viewermodule.h"
#include "app/program/tests/wholeprogram.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/userinput.h"
#include "platform/testing/testroots.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Presses the named button of a modal form, as the user clicks it.
void Press(zt::forms::Form& form, const std::string& name) {
  auto* button = dynamic_cast<zt::forms::CommandButton*>(form.FindControl(name));
  ASSERT_NE(button, nullptr) << name;
  EXPECT_TRUE(zt::forms::user::Press(*button)) << name;
}

TEST(FileJoints, FileJoinOnAFreshAccountAsksFirstAndLogsNoError) {
  InWholeProgram([](ProgramRun& run) {
    const std::string one = run.Write("One.txt", "Rivers carry water.\n");
    const std::string two = run.Write("Two.txt", "Seas hold it.\n");
    zt::forms::DialogScript& script = run.Script();
    script.AnswerInput(one);
    script.AnswerInput(two);
    script.AnswerMessage(zt::mb::kAnswerYes);
    script.OnModal([](zt::forms::Form& join) {
      Press(join, "cmdBrowseTo");
      Press(join, "cmdBrowseFrom");
      Press(join, "cmdJoin");
    });
    run.Menu("mnuFileJoin");
    EXPECT_EQ(script.ModalForms(), std::vector<std::string>{"frmFileJoin"});
    // No choice made yet: the join asks before it overwrites File 1.
    bool asked = false;
    for (const zt::forms::ShownMessage& m : script.Messages())
      asked = asked || Contains(m.text, "will be overwritten");
    EXPECT_TRUE(asked);
    EXPECT_EQ(zt::files::ReadFile(one).value_or(""), "Rivers carry water.\n\fSeas hold it.\n");
    for (const std::string& line : run.LogLines()) EXPECT_FALSE(Contains(line, "FileJoin")) << line;
  });
}

// A mail program first on the path: it writes what it was handed, one
// argument a line, into a file beside it.  The desktop names a program
// that writes messages (xdg-mime answers its desktop file), or none.
class MailProgram {
 public:
  explicit MailProgram(bool writer = true)
      : folder_(zt::testing::MakeTempDir("mail")), handed_(folder_ + "/handed") {
    // The body as it came, too: its line ends are its own.
    Script("xdg-email", "b=\"\"; prev=\"\"; for a in \"$@\"; do [ \"$prev\" = --body ] && b=\"$a\"; prev=\"$a\"; done\n"
                        "printf '%s' \"$b\" > \"" + handed_ + ".body\"\n"
                        "printf '%s\\n' \"$@\" > \"" + handed_ + ".part\" && mv \"" + handed_ + ".part\" \"" +
                            handed_ + "\"\n");
    Script("xdg-mime", "echo asked >> \"" + folder_ + "/asked\"\n" +
                           (writer ? "echo mailer.desktop\n" : "exit 0\n"));
  }
  // How many times the desktop was asked for its writer of messages.
  int Asked() const {
    const std::string text = zt::files::ReadFile(folder_ + "/asked").value_or("");
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  program::testing::ProgramStart Start() const {
    const char* path = std::getenv("PATH");
    return {{}, {"PATH=" + folder_ + ":" + (path ? path : "/usr/bin:/bin"), "MAILER="}};
  }
  // The message body exactly as the mail program was handed it.
  std::string Body(ProgramRun& run) const {
    Handed(run);
    return zt::files::ReadFile(handed_ + ".body").value_or("");
  }
  // The arguments the mail program was started with, once it has run.
  std::vector<std::string> Handed(ProgramRun& run) const {
    EXPECT_TRUE(run.WaitUntil([&] { return std::filesystem::exists(handed_); })) << "no mail program ran";
    std::vector<std::string> args;
    const std::string text = zt::files::ReadFile(handed_).value_or("");
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
      end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      args.push_back(text.substr(at, end - at));
    }
    return args;
  }

 private:
  void Script(const std::string& name, const std::string& body) const {
    const std::string path = folder_ + "/" + name;
    zt::testing::WriteFile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
  }
  std::string folder_, handed_;
};

// The argument after name; "" when there is none.
std::string After(const std::vector<std::string>& args, const std::string& name) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return {};
}

TEST(FileJoints, MailRecipientAsTextHandsATextDocumentsTextToTheMailProgram) {
  const MailProgram mail;
  InWholeProgram(
      [&](ProgramRun& run) {
        ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
        ASSERT_TRUE(run.Offered("mnuMailRecipText"));
        run.Menu("mnuMailRecipText");
        const std::vector<std::string> args = mail.Handed(run);
        EXPECT_EQ(After(args, "--subject"), "Essay.rtf");
        EXPECT_TRUE(Contains(After(args, "--body"), "Rivers carry water.")) << After(args, "--body");
        EXPECT_EQ(After(args, "--attach"), "");
      },
      mail.Start());
}

// A text of several lines goes into the body with one line end after
// each line, as the mail program writes them: it had "\r\r\n".
TEST(FileJoints, MailRecipientAsTextKeepsTheLinesOfTheText) {
  const MailProgram mail;
  InWholeProgram(
      [&](ProgramRun& run) {
        ASSERT_GT(run.Open(run.Write("Lines.txt", "Rivers carry water.\nRain falls.\n\nSnow melts.\n")), 0);
        run.Menu("mnuMailRecipText");
        const std::string body = mail.Body(run);
        EXPECT_EQ(body.find('\r'), std::string::npos) << ::testing::PrintToString(body);
        EXPECT_TRUE(Contains(body, "Rivers carry water.\nRain falls.\n\nSnow melts."))
            << ::testing::PrintToString(body);
      },
      mail.Start());
}

TEST(FileJoints, MailRecipientAsTextHandsARecognisedPagesTextToTheMailProgram) {
  const MailProgram mail;
  InWholeProgram(
      [&](ProgramRun& run) {
        const auto page =
            zt::ocr::testing::RenderTextPage(run.Home() + "/Rocks.png", {"Rocks change form over time."});
        ASSERT_GT(run.Open(page.path), 0);
        frmChildDoc* w = docwindow::Window(run.Documents(), run.Documents().ActiveDocTag());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(run.WaitUntil([&] {
          return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
        }));
        ASSERT_TRUE(run.Offered("mnuMailRecipText"));
        run.Menu("mnuMailRecipText");
        const std::vector<std::string> args = mail.Handed(run);
        EXPECT_TRUE(Contains(After(args, "--body"), "Rocks change form")) << After(args, "--body");
      },
      mail.Start());
}

// Whether the user, opening the menus, can pick the command: the Window
// menu's entries are brought up to date as a menu opens.
bool OfferedInMenu(ProgramRun& run, const std::string& id) {
  zt::commandbar::Tavrix& bar = run.Frame().CommandBar()->Bar();
  bar.UserMenuOpening();
  const bool offered = run.Offered(id);
  bar.UserMenuClosed();
  return offered;
}

// Without a writer of messages the menus offer no mail command; the
// desktop is asked once, as the first menu opens, not at every start (its
// answer runs programs the start waited for).
TEST(FileJoints, WithoutAWriterOfMessagesTheMailCommandsAreNotOffered) {
  for (const bool writer : {false, true}) {
    const MailProgram mail(writer);
    InWholeProgram(
        [&](ProgramRun& run) {
          ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
          run.Settle();
          EXPECT_EQ(mail.Asked(), 0) << "asked at the start";
          for (const char* id : {"mnuSendTo", "mnuMailRecipText", "mnuMailRecipAttach"})
            EXPECT_EQ(OfferedInMenu(run, id), writer) << id;
          EXPECT_EQ(mail.Asked(), 1);
        },
        mail.Start());
  }
}

TEST(FileJoints, CloseReferenceWindowsClosesTheDictionaryWindowsOnly) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
    app::Documents& docs = run.Documents();
    const int16_t essay = docs.ActiveDocTag();
    EXPECT_FALSE(run.Offered("mnuCloseAllLexical"));
    EXPECT_FALSE(OfferedInMenu(run, "mnuCloseAllLexical"));
    run.Menu("mnuGetDefinition");  // the word at the caret
    ASSERT_TRUE(run.WaitUntil([&] { return docs.ActiveDocTag() != essay && docs.ActiveDocTag() > 0; }))
        << "no reference window opened";
    const int16_t reference = docs.ActiveDocTag();
    ASSERT_TRUE(docs.Doc(reference)->IsDictionaryWindow);
    ASSERT_TRUE(OfferedInMenu(run, "mnuCloseAllLexical"));
    run.Menu("mnuCloseAllLexical");
    EXPECT_TRUE(run.WaitUntil([&] { return docs.Doc(reference) == nullptr; }))
        << "the reference window stays";
    EXPECT_NE(docs.Doc(essay), nullptr);
    EXPECT_FALSE(OfferedInMenu(run, "mnuCloseAllLexical"));
  });
}

// Print asks, as its dialog opens, whether the text has highlighted text to
// list; asking leaves the user's selection where it was.
TEST(FileJoints, OpeningPrintOnAHighlightedTextLeavesTheSelectionAlone) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi alpha beta gamma}"));
    ASSERT_GT(doc, 0);
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->Text().TextBox();
    box.SetSelStart(11);
    box.SetSelLength(5);  // "gamma"
    box.SetFontBackColor(static_cast<int32_t>(viewerModule::ColorNumberToRGB(Highlight::colour::kYellow)));
    box.SetSelect(false);
    box.SetSelStart(2);
    box.SetSelLength(3);
    bool shown = false;
    run.Script().OnModal([&](zt::forms::Form& print) {
      shown = true;
      Press(print, "cmdPrintCancel");
    });
    run.Menu("mnuPrint");
    EXPECT_TRUE(shown) << "no print dialog";
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelLength(), 3);
  });
}


// A PDF of text pages, one line of Helvetica on each, written by hand (the
// test process makes no Qt application of its own before the program's).
std::string TextPdf(int pages) {
  std::vector<std::string> objects = {"<</Type/Catalog/Pages 2 0 R>>", ""};
  std::string kids;
  for (int p = 1; p <= pages; ++p) {
    const int page = static_cast<int>(objects.size()) + 1;
    kids += std::to_string(page) + " 0 R ";
    const std::string stream =
        "BT /F1 24 Tf 72 700 Td (Rivers run to the sea on page " + std::to_string(p) + ") Tj ET";
    objects.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents " +
                      std::to_string(page + 1) +
                      " 0 R/Resources<</Font<</F1<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>>>>>>>");
    objects.push_back("<</Length " + std::to_string(stream.size()) + ">>stream\n" + stream +
                      "\nendstream");
  }
  objects[1] = "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(pages) + ">>";
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj" + objects[i] + "endobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer<</Size " + std::to_string(objects.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// A PDF named on the command line has its first page drawn while the main
// window loads, and its open takes that page: the document gets every
// page with its words.  A program closed while the pages after the first
// are still being drawn asks whether to quit, and on a Yes ends cleanly.
// The window is closed the moment it comes, while the file is surely still
// queued: an exit left to its timer finds the pages done or not as the
// machine is busy.
TEST(FileJoints, APdfNamedOnTheCommandLineOpensWithAllItsPages) {
  const std::string dir = zt::testing::MakeTempDir("pdf");
  const std::string pdf = dir + "/Rivers.pdf";
  ASSERT_EQ(zt::files::ReplaceFile(pdf, TextPdf(4)), zt::files::ReplaceResult::kOk);
  program::testing::ProgramStart start;
  start.args = {pdf};
  InWholeProgram(
      [](ProgramRun& run) {
        app::Documents& docs = run.Documents();
        ASSERT_TRUE(run.WaitUntil([&] {
          const app::DocModel* doc = docs.Doc(docs.ActiveDocTag());
          return doc && doc->CurrentSection && doc->CurrentSection->Pages()->Count() == 4 &&
                 !run.Recognition().IsDocInFileQueue(docs.ActiveDocTag());
        }));
        const app::DocModel& doc = *docs.Doc(docs.ActiveDocTag());
        for (int16_t p = 1; p <= 4; ++p) {
          EXPECT_TRUE(doc.CurrentSection->Pages()->Item(p)->ContainsOCRInfo()) << p;
        }
      },
      start);
  InWholeProgram(
      [](ProgramRun& run) {
        app::Documents& docs = run.Documents();
        ASSERT_TRUE(run.WaitUntil([&] { return docs.ActiveDocTag() > 0; }));
        // The pages after the first wait for the window's first paint, and
        // each is drawn on another thread: they are still to come.
        const int16_t tag = docs.ActiveDocTag();
        ASSERT_TRUE(run.Recognition().IsDocInFileQueue(tag));
        run.Script().AnswerMessage(6);  // quit
        run.Script().AnswerMessage(7);  // the new untitled document is not kept
        ASSERT_TRUE(run.Frame().Close());  // its close box
        const auto& asked = run.Script().Messages();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].text.rfind("Recognition in progress.", 0), 0u) << asked[0].text;
        EXPECT_NE(asked[1].text.find("untitled"), std::string::npos) << asked[1].text;
        EXPECT_FALSE(docs.IsOpenDocTag(tag));
      },
      start);
}

// File > Import lists the conversion control's own formats and converts
// through it: a PDF's text opens as a new untitled text document, and a
// damaged PDF is refused with the control's words for why.  The office
// suite is kept away, so PDF text is the one format beside Auto-Detect.
TEST(FileJoints, ImportConvertsThroughTheConversionControlAndSaysWhyAFileWouldNot) {
  program::testing::ProgramStart start;
  start.environment = {"ZT_OFFICE_PROGRAM=/nonexistent/soffice"};
  InWholeProgram(
      [](ProgramRun& run) {
        const std::string good = run.Write("Rivers.pdf", TextPdf(1));
        const std::string bad = run.Write("Broken.pdf", "%PDF-1.4 then nothing");
        std::vector<std::string> listed;
        auto import = [&](const std::string& file) {
          run.Script().OnModal([&](zt::forms::Form& dialog) {
            auto* list = dynamic_cast<zt::forms::ComboBox*>(dialog.FindControl("comboInputFormats"));
            ASSERT_NE(list, nullptr);
            listed.clear();
            for (int i = 0; i < list->ListCount(); ++i) listed.push_back(list->List(i));
            Press(dialog, "cmdImportOK");
          });
          run.Script().AnswerInput(file);
          run.Menu("mnuImportFile");
        };
        import(good);
        EXPECT_EQ(listed, (std::vector<std::string>{"Auto-Detect", "PDF Document"}));
        app::Documents& docs = run.Documents();
        app::DocModel* doc = docs.Doc(docs.ActiveDocTag());
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->bIsUntitled());
        EXPECT_TRUE(Contains(doc->View().TextBox().Text(), "Rivers run to the sea on page 1"))
            << doc->View().TextBox().Text();

        const std::size_t before = run.Script().Messages().size();
        import(bad);
        ASSERT_EQ(run.Script().Messages().size(), before + 1);
        const std::string told = run.Script().Messages()[before].text;
        EXPECT_EQ(told.rfind("File conversion failed!", 0), 0u) << told;
        EXPECT_TRUE(Contains(told, bad + ": This PDF file is damaged or incomplete.")) << told;
      },
      start);
}

// Two files named on the command line open both, the first one first: only
// the last one named opened.
TEST(FileJoints, TwoFilesNamedOnTheCommandLineBothOpen) {
  const std::string dir = zt::testing::MakeTempDir("two");
  const std::string one = dir + "/Rivers.txt", two = dir + "/Hills.txt";
  ASSERT_EQ(zt::files::ReplaceFile(one, "Rivers carry water.\n"), zt::files::ReplaceResult::kOk);
  ASSERT_EQ(zt::files::ReplaceFile(two, "Rain falls on the hills.\n"), zt::files::ReplaceResult::kOk);
  program::testing::ProgramStart start;
  start.args = {one, two};
  InWholeProgram(
      [&](ProgramRun& run) {
        app::Documents& docs = run.Documents();
        ASSERT_TRUE(run.WaitUntil([&] { return docs.CountOpenDocs() == 2; })) << docs.CountOpenDocs();
        std::vector<std::string> opened;
        for (int16_t t = 1; t <= docs.UpperBound(); ++t)
          if (const app::DocModel* doc = docs.Doc(t)) opened.push_back(doc->GetMyFileName());
        EXPECT_EQ(opened, (std::vector<std::string>{one, two}));
      },
      start);
}

// A recent file picked from the File menu that is open already, with
// changes, comes forward maximised with its changes, and nothing is asked.
TEST(FileJoints, ARecentFileOpenWithChangesComesForwardMaximisedWithoutAQuestion) {
  InWholeProgram([](ProgramRun& run) {
    const std::string rivers = run.Write("Rivers.txt", "Rivers carry water.\n");
    const int16_t changed = run.Open(rivers);
    ASSERT_GT(changed, 0);
    ASSERT_GT(run.Open(run.Write("Hills.txt", "Rain falls on the hills.\n")), 0);
    app::Documents& docs = run.Documents();
    docs.Doc(changed)->MarkDirty();
    frmChildDoc* w = docwindow::Window(docs, changed);
    ASSERT_NE(w, nullptr);
    zt::forms::SetWindowState(*w, zt::forms::WindowState::Normal);
    const int16_t open = docs.CountOpenDocs();
    run.Menu("mnuQuickPick2");  // the recent files: Hills.txt, Rivers.txt
    for (const zt::forms::ShownMessage& m : run.Script().Messages()) ADD_FAILURE() << m.text;
    EXPECT_EQ(docs.ActiveDocTag(), changed);
    EXPECT_EQ(docs.CountOpenDocs(), open);
    EXPECT_TRUE(docs.Doc(changed)->IsDirty());
    EXPECT_EQ(zt::forms::GetWindowState(*w), zt::forms::WindowState::Maximized);
  });
}

// A scan converted from the command line ("file -out result"): once every
// page of the picture is recognised, the document is saved where "-out"
// says, without a hand on the program.
TEST(FileJoints, APictureNamedOnTheCommandLineIsSavedToItsOutFileOnceRecognised) {
  const std::string dir = zt::testing::MakeTempDir("out");
  const std::string tif = dir + "/Scan.tif";
  zt::ocr::testing::WriteTiff(tif, 400, 400, 2);
  const std::string out = dir + "/Scan.znd";
  program::testing::ProgramStart start;
  start.args = {tif, "-out", out};
  InWholeProgram(
      [&out](ProgramRun& run) {
        app::Documents& docs = run.Documents();
        ASSERT_TRUE(run.WaitUntil([&] {
          const app::DocModel* doc = docs.Doc(docs.ActiveDocTag());
          return doc && doc->CurrentSection && doc->CurrentSection->Pages()->Count() == 2 &&
                 !run.Recognition().IsDocInFileQueue(docs.ActiveDocTag()) &&
                 !docs.Recognition().ImageQueueBusy();
        }));
        EXPECT_TRUE(run.WaitUntil([&] { return std::filesystem::exists(out); })) << out;
      },
      start);
}

}  // namespace

namespace {

// A 4 x 3 red PNG.
const std::string kRedPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04"
    "\x00\x00\x00\x03\x08\x02\x00\x00\x00\x3b\x96\x39\x91\x00\x00\x00\x10\x49\x44\x41"
    "\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x47\x0c\x38\x39\x00\xf5\x31\x0b\xf5\x35\x7b\xfb"
    "\x82\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    73);

// Whether the text shown in window doc holds a picture.
bool ShowsPicture(ProgramRun& run, int16_t doc) {
  frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
  if (!w) return false;
  ATX45Lib::ATX45& box = w->Text().TextBox();
  box.SetSelStart(0);
  box.SetSelLength(box.TextLength());
  box.SetSelFType(ATX45Lib::kSelRtf);
  const std::string rtf = box.SelFText();
  box.SetSelLength(0);
  return rtf.find("\\pict") != std::string::npos;
}

// A DAISY book's picture shows on its page, unless the user's hidden
// setting for the pictures of web and book text is off: the pictures
// were always left out.
TEST(FileJoints, ADaisyBooksPictureShowsOnItsPage) {
  for (const bool pictures : {true, false}) {
    InWholeProgram([pictures](ProgramRun& run) {
      app::Settings.EnableHTMLImages = pictures;
      std::filesystem::create_directories(run.Home() + "/Fox/images");
      run.Write("Fox/images/fox.png", kRedPng);
      const std::string book = run.Write(
          "Fox/fox.xml",
          "<?xml version=\"1.0\"?>\n<dtbook><book><bodymatter><p>The quick brown fox.</p>"
          "<imggroup><img src=\"images/fox.png\" alt=\"a fox\"/></imggroup>"
          "<pagenum>2</pagenum><p>It jumps.</p></bodymatter></book></dtbook>\n");
      const int16_t doc = run.Open(book);
      ASSERT_GT(doc, 0);
      run.Settle();
      EXPECT_TRUE(run.Script().Messages().empty()) << run.Script().Messages().front().text;
      EXPECT_EQ(ShowsPicture(run, doc), pictures);
    });
  }
}

}  // namespace
