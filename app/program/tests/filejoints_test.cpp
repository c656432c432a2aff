// Zandrel Tessaly - GPL-3.0-or-later
// The File and Window menus' document commands as the whole program
// answers them: File Join on a fresh account, mailing the active
// document's text to the mail program, closing the reference windows,
// opening Print over a highlighted text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/documents/model/docwindows.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/framecommandbar.h"
#include "app/frame/frmmdi.h"
#include "app/highlights/highlightports.h"
#include "app/pageview/viewermodule.h"
#include "app/program/tests/wholeprogram.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "outside/commandbar/tavrix.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/richtext/atx45.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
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
    Script("xdg-email", "printf '%s\\n' \"$@\" > \"" + handed_ + ".part\" && mv \"" + handed_ + ".part\" \"" +
                            handed_ + "\"\n");
    Script("xdg-mime", writer ? "echo mailer.desktop\n" : "exit 0\n");
  }
  program::testing::ProgramStart Start() const {
    const char* path = std::getenv("PATH");
    return {{}, {"PATH=" + folder_ + ":" + (path ? path : "/usr/bin:/bin"), "MAILER="}};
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
          return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Ports().ImageQueueBusy();
        }));
        ASSERT_TRUE(run.Offered("mnuMailRecipText"));
        run.Menu("mnuMailRecipText");
        const std::vector<std::string> args = mail.Handed(run);
        EXPECT_TRUE(Contains(After(args, "--body"), "Rocks change form")) << After(args, "--body");
      },
      mail.Start());
}

TEST(FileJoints, WithoutAWriterOfMessagesTheMailCommandsAreNotOffered) {
  const MailProgram mail(false);
  InWholeProgram(
      [&](ProgramRun& run) {
        ASSERT_GT(run.Open(run.Write("Essay.rtf", "{\\rtf1\\ansi Rivers carry water.}")), 0);
        for (const char* id : {"mnuMailRecipText", "mnuMailRecipAttach"}) EXPECT_FALSE(run.Offered(id)) << id;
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
    ATX45Lib::ATX45& box = docwindow::Window(run.Documents(), doc)->TextBox();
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

}  // namespace
