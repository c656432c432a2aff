// Zandrel Tessaly - GPL-3.0-or-later
// Saving, reopening and the questions of closing, as the whole program
// answers them for a student's documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/docprops/frmdocprops.h"
#include "app/docprops/frmencryption.h"
#include "app/docprops/frmsaverange.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/program/tests/wholeprogram.h"
#include "app/reading/voices/voices.h"
#include "app/reading/voices/voicesface.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "controls/speech/engineregistry.h"
#include "controls/speech/scriptedengine.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/core/files.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/userinput.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A gray picture opened as File > Open does, once its page is recognised:
// the page in view is a black-and-white copy in the temporary folder.
frmChildDoc& OpenRecognisedScanForSaving(ProgramRun& run, const std::string& path) {
  zt::ocr::testing::WriteTiff(path, 800, 1000, 1, 8);
  const int16_t doc = run.Open(path);
  frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
  if (!w || !w->Data()) throw std::runtime_error("the scan did not open");
  if (!run.WaitUntil([&] {
        return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
      }))
    throw std::runtime_error("the scan was not recognised");
  return *w;
}

TEST(SaveJoints, SavingAnOpenedScanProposesItsOwnNameInTheFolderItCameFrom) {
  InWholeProgram([](ProgramRun& run) {
    OpenRecognisedScanForSaving(run, run.Home() + "/Worksheet.tif");
    run.Script().AnswerInput(std::nullopt);  // the user looks, then cancels
    run.Menu("mnuSave");
    ASSERT_FALSE(run.Script().Inputs().empty());
    const zt::forms::ShownInput& shown = run.Script().Inputs().back();
    EXPECT_EQ(shown.kind, "save");
    EXPECT_EQ(shown.folder, run.Home());
    EXPECT_EQ(shown.text, "Worksheet");
  });
}

// A plain-text file, highlighted and given a footnote, then saved in the
// program's own format: the highlight and the footnote's anchor were lost,
// the page keeping only its plain text.
TEST(SaveJoints, APlainTextSavedAsOwnDocumentKeepsItsHighlighting) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Garden.txt", "Maria planted seeds in the garden.\n"));
    ASSERT_GT(doc, 0);
    run.SelectActiveText(27, 6);  // "garden"
    run.Menu("mnuHighlightYellow");
    ASSERT_TRUE(app::StoredDocumentHas(run.Documents(), doc, app::DocContent::kHighlights));
    const std::string saved = run.Home() + "/Garden.znd";
    run.Script().AnswerInput(saved);
    run.Menu("mnuSaveAs");
    ASSERT_TRUE(std::filesystem::exists(saved));
    run.Menu("mnuClose");
    ASSERT_TRUE(run.WaitUntil([&] { return run.Documents().Doc(doc) == nullptr; }));
    const int16_t again = run.Open(saved);
    ASSERT_GT(again, 0);
    EXPECT_TRUE(app::StoredDocumentHas(run.Documents(), again, app::DocContent::kHighlights));
  });
}

// A recognised page saved in the program's own format opens again at the
// fit it was first shown with (by default, its text's width).  The fit was
// made while the window still had no place and no size of its own, and
// without the page's text: a page shown at its text width came back at
// 96 %.
TEST(SaveJoints, ARecognisedPageOpenedAgainShowsAtTheFitItFirstHad) {
  InWholeProgram([](ProgramRun& run) {
    const auto scan = zt::ocr::testing::RenderTextPage(
        run.Home() + "/Rivers.png",
        {"Rivers carry water to the sea.", "Rain falls on the hills."}, 2550, 3300);
    const int16_t doc = run.Open(scan.path);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(run.WaitUntil([&] {
      return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
    }));
    const int16_t fitted = w->DocZoomPercent;
    const std::string saved = run.Home() + "/Rivers.znd";
    run.Script().AnswerInput(saved);
    run.Menu("mnuSaveAs");
    run.Menu("mnuClose");
    ASSERT_TRUE(run.WaitUntil([&] { return run.Documents().Doc(doc) == nullptr; }));
    const int16_t again = run.Open(saved);
    frmChildDoc* reopened = again > 0 ? docwindow::Window(run.Documents(), again) : nullptr;
    ASSERT_NE(reopened, nullptr);
    run.Settle();
    EXPECT_EQ(reopened->DocZoomPercent, fitted);
    EXPECT_GT(fitted, 100);
  });
}

// A page view saved comes back where it was, as the page view counts its
// places, and says so: it came back with the zoom but scrolled elsewhere
// (saved in the scroll bars' steps, taken back as page units), silently.
TEST(SaveJoints, ASavedPageViewComesBackWhereItWasAndSaysSo) {
  InWholeProgram([](ProgramRun& run) {
    const auto scan = zt::ocr::testing::RenderTextPage(
        run.Home() + "/Rivers.png",
        {"Rivers carry water to the sea.", "Rain falls on the hills."}, 2550, 3300);
    const int16_t doc = run.Open(scan.path);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(run.WaitUntil([&] {
      return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
    }));
    run.Menu("mnuZoom100");
    run.Settle();
    w->Page().ScrollImageToX(w->Page().MaxXScroll() / 3);  // the student drags the scroll bars
    w->Page().ScrollImageToY(w->Page().MaxYScroll() / 2);
    run.Settle();
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    const int32_t x = view.ImageScrollX(doc), y = view.ImageScrollY(doc);
    ASSERT_GT(x, 0);
    ASSERT_GT(y, 0);
    run.Menu("mnuSavePageSettings");
    const std::string saved = run.Home() + "/Rivers.znd";
    run.Script().AnswerInput(saved);
    run.Menu("mnuSaveAs");
    run.Menu("mnuClose");
    ASSERT_TRUE(run.WaitUntil([&] { return run.Documents().Doc(doc) == nullptr; }));
    const int16_t again = run.Open(saved);
    frmChildDoc* reopened = again > 0 ? docwindow::Window(run.Documents(), again) : nullptr;
    ASSERT_NE(reopened, nullptr);
    run.Settle();
    EXPECT_EQ(reopened->DocZoomPercent, 100);
    docwindow::WindowPageViewPorts& view2 = reopened->Ports().PageView();
    EXPECT_NEAR(view2.ImageScrollX(again), x, 2);
    EXPECT_NEAR(view2.ImageScrollY(again), y, 2);
  });
}

// The scheme and key length a student picks for one document's encryption
// are what the next document without one starts from.
TEST(SaveJoints, TheEncryptionChosenForOneDocumentIsOfferedForTheNext) {
  InWholeProgram([](ProgramRun& run) {
    namespace user = zt::forms::user;
    // File > Properties > Encryption on the active document, once the
    // notice on note settings the properties open with is read.
    const auto encryption = [&run](std::function<void(frmEncryption&)> act) {
      run.Script().OnModal([](zt::forms::Form&) {});
      run.Script().OnModal([](zt::forms::Form& form) {
        auto& props = static_cast<frmDocProps&>(form);
        user::Press(props.cmdEncryption);
        user::Press(props.cmdOptionsCancel);
      });
      run.Script().OnModal([act](zt::forms::Form& form) { act(static_cast<frmEncryption&>(form)); });
      run.Menu("mnuFileProps");
      EXPECT_EQ(run.Script().PendingModalActions(), 0);
    };
    // Two documents of the program's own, neither encrypted.
    const std::string first = run.Home() + "/Rivers.znd", second = run.Home() + "/Lakes.znd";
    ASSERT_GT(run.Open(run.Write("Rivers.txt", "Rivers run to the sea.\n")), 0);
    run.Script().AnswerInput(first);
    run.Menu("mnuSaveAs");
    run.Script().AnswerInput(second);
    run.Menu("mnuSaveAs");
    run.Menu("mnuClose");
    ASSERT_GT(run.Open(first), 0);
    encryption([](frmEncryption& dialog) {
      dialog.lstEncrypt.SetListIndex(1);
      user::Press(dialog.OKButton);
    });
    ASSERT_GT(run.Open(second), 0);
    int offered = -1;
    std::string length;
    encryption([&](frmEncryption& dialog) {
      offered = dialog.lstEncrypt.ListIndex();
      length = dialog.txtKeyLength.Text();
      user::Press(dialog.CancelButton);
    });
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(length, "256");
  });
}

// Looking at a document's properties and pressing OK changes nothing: the
// document no longer counts as changed (and asks to be saved on closing)
// for a toolbar set it never had.
TEST(SaveJoints, OkOnUnchangedDocumentPropertiesLeavesTheDocumentUnchanged) {
  InWholeProgram([](ProgramRun& run) {
    namespace user = zt::forms::user;
    ASSERT_GT(run.Open(run.Write("Rivers.txt", "Rivers run to the sea.\n")), 0);
    const std::string saved = run.Home() + "/Rivers.znd";
    run.Script().AnswerInput(saved);
    run.Menu("mnuSaveAs");
    const int16_t doc = run.Documents().ActiveDocTag();
    frmChildDoc* w = docwindow::Window(run.Documents(), doc);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->IsDirty());
    run.Script().OnModal([](zt::forms::Form&) {});  // the notice on note settings
    run.Script().OnModal([](zt::forms::Form& form) {
      user::Press(static_cast<frmDocProps&>(form).cmdOptionsOK);
    });
    run.Menu("mnuFileProps");
    EXPECT_EQ(run.Script().PendingModalActions(), 0);
    EXPECT_FALSE(w->IsDirty());
  });
}

// Save Page Range writes the pages chosen into a document of their own and
// says so in the main window's status bar, naming the pages as shown.
TEST(SaveJoints, SavePageRangeSaysInTheStatusBarWhichPagesItSaved) {
  InWholeProgram([](ProgramRun& run) {
    namespace user = zt::forms::user;
    const std::string scan = run.Home() + "/Scan.tif";
    zt::ocr::testing::WriteTiff(scan, 600, 400, 3);
    const int16_t doc = run.Open(scan);
    ASSERT_GT(doc, 0);
    frmChildDoc& w = *docwindow::Window(run.Documents(), doc);
    ASSERT_TRUE(run.WaitUntil([&] {
      return w.Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
    }));
    run.Script().OnModal([](zt::forms::Form& form) {
      auto& range = static_cast<frmSaveRange&>(form);
      range.txtFrom.SetText("2");
      range.txtTo.SetText("3");
      user::Press(range.cmdOK);
    });
    const std::string part = run.Home() + "/Part.znd";
    run.Script().AnswerInput(part);
    run.Menu("mnuSavePartial");
    EXPECT_TRUE(run.Script().Messages().empty());
    EXPECT_TRUE(zt::files::IsRegularFile(part));
    EXPECT_EQ(run.Frame().StatusText(), "Part.znd has been saved. Resulting pages were numbered 2-3");
  });
}

// With spoken messages on, the question before a save as plain text is read
// with the key that goes on with the save, not only the question.
TEST(SaveJoints, TheSpokenSaveLossQuestionSaysWhichKeyGoesOn) {
  auto said = std::make_shared<vocalon::ScriptedEngineScript>();
  program::testing::ProgramStart start;
  // One more voice, whose engine keeps what it is given to say.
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
        app::MessageVoiceIndex = quill;
        app::SpeakMessagesOn = true;
        ASSERT_GT(run.Open(run.Write("Garden.txt", "Maria planted seeds in the garden.\n")), 0);
        run.SelectActiveText(27, 6);
        run.Menu("mnuHighlightYellow");  // formatting a plain text would lose
        const std::string target = run.Home() + "/Garden copy.txt";
        run.Script().AnswerInput(target);
        run.Script().AnswerMessage(7);
        run.Menu("mnuSaveAs");
        ASSERT_FALSE(run.Script().Messages().empty());
        EXPECT_NE(run.Script().Messages().back().text.find("lose all formatting"),
                  std::string::npos);
        const std::vector<std::string> spoken = said->Spoken();
        EXPECT_TRUE(std::any_of(spoken.begin(), spoken.end(), [](const std::string& text) {
          return text.find("Press Enter to continue saving and lose all formatting") !=
                 std::string::npos;
        })) << ::testing::PrintToString(spoken);
        EXPECT_FALSE(std::filesystem::exists(target));
      },
      start);
}

// A formatted text saved as plain text shows as the plain text it now is:
// the writing font throughout, the zoom box at its size; it kept the
// small print it was saved from until it was opened again.
TEST(SaveJoints, ATextSavedAsPlainTextTakesTheWritingFont) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(
        run.Write("Letter.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 Small "
                                "words.\\par}"));
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    const std::string target = run.Home() + "/Letter.txt";
    run.Script().AnswerInput(target);
    run.Script().AnswerMessage(6);  // lose the formatting
    run.Menu("mnuSaveAs");
    ASSERT_TRUE(std::filesystem::exists(target));
    ATX45Lib::ATX45& box = w->Text().TextBox1();
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    EXPECT_EQ(box.FontSize(), app::Settings.FontSize);
    EXPECT_EQ(box.FontName(), app::Settings.FontName);
    EXPECT_EQ(w->DocZoomPercent, app::Settings.FontSize * 10);
  });
}

// Declining a Save As question saves nothing and tells of no error: the
// student chose to keep the other pages (it told "There was an error
// saving the requested item.").
TEST(SaveJoints, DecliningToSaveOnlyThePageSavesNothingAndTellsNoError) {
  InWholeProgram([](ProgramRun& run) {
    const std::string path = run.Home() + "/Book.tif";
    zt::ocr::testing::WriteTiff(path, 850, 1100, 2);
    const int16_t doc = run.Open(path);
    ASSERT_GT(doc, 0);
    ASSERT_TRUE(run.WaitUntil([&] {
      return fileModule::GetNumPages(run.Documents(), doc) == 2 &&
             !run.Documents().Recognition().ImageQueueBusy();
    }));
    const std::string target = run.Home() + "/Page.tif";
    const std::size_t from = run.Script().Messages().size();
    run.Script().AnswerInput(target);
    run.Script().AnswerMessage(7);  // No
    run.Menu("mnuSaveAs");
    // The one question, its lines as the box wraps them.
    ASSERT_EQ(run.Script().Messages().size(), from + 1);
    EXPECT_EQ(run.Script().Messages().back().text.rfind("Only the current page will be saved.", 0),
              0u);
    EXPECT_FALSE(std::filesystem::exists(target));
  });
}

// A recognised page saved as text keeps its lines when the user asks
// Copy, Extract and Save as Text to keep them (it ran them together), and
// runs them together when not.
TEST(SaveJoints, ARecognisedPageSavedAsTextKeepsItsLinesAsTheOptionSays) {
  InWholeProgram([](ProgramRun& run) {
    for (const bool keep : {true, false}) {
      const std::string name = keep ? "Kept" : "Joined";
      const auto scan = zt::ocr::testing::RenderTextPage(
          run.Home() + "/" + name + ".png",
          {"Rivers carry water to the sea.", "Rain falls on the hills."}, 2550, 3300);
      const int16_t doc = run.Open(scan.path);
      frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(run.WaitUntil([&] {
        return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
      }));
      app::Settings.CopyLineBreaks = keep;
      const std::string target = run.Home() + "/" + name + ".txt";
      run.Script().AnswerInput(target);
      run.Menu("mnuSaveAs");
      ASSERT_TRUE(std::filesystem::exists(target)) << name;
      const std::string text = zt::files::ReadFile(target).value_or("");
      EXPECT_EQ(text.find("sea.\n") != std::string::npos || text.find("sea.\r\n") != std::string::npos,
                keep)
          << name << ": " << ::testing::PrintToString(text);
      EXPECT_NE(text.find("Rain falls on the hills."), std::string::npos) << text;
    }
  });
}

// A document closed while the program is minimised (a hand-over, the
// session's end) first brings the program back, so that its save question
// is seen.
TEST(SaveJoints, TheSaveQuestionOfAClosingDocumentBringsTheMinimisedProgramBack) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Notes.txt", "Rivers run.\n")), 0);
    run.SelectActiveText(0, 0);
    run.Menu("mnuSelectAll");
    run.Menu("mnuCut");  // a change to be asked about
    zt::forms::SetWindowState(run.Frame(), zt::forms::WindowState::Minimized);
    run.Settle();
    run.Script().AnswerMessage(7);
    run.Menu("mnuClose");
    ASSERT_FALSE(run.Script().Messages().empty());
    EXPECT_NE(run.Script().Messages().back().text.find("has changed"), std::string::npos);
    EXPECT_NE(zt::forms::GetWindowState(run.Frame()), zt::forms::WindowState::Minimized);
  });
}

}  // namespace
