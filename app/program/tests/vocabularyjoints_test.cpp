// Zandrel Tessaly - GPL-3.0-or-later
// The vocabulary lists as the whole program answers them: the wizard's
// words from a scanned document's highlights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/program/tests/wholeprogram.h"
#include "app/program/vocabularywiring.h"
#include "app/vocabulary/frmvocabularywizard.h"
#include "app/vocabulary/registry.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/lists.h"
#include "platform/forms/userinput.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// A list made from the highlighted words of a scanned page takes just
// those words: the wizard offered only "Extract all words" for a page.
TEST(VocabularyJoints, TheWizardTakesTheHighlightedWordsOfAScannedPage) {
  // The body runs in a forked child process, so a failed check in it reaches this test through the
  // child's exit code.
  InWholeProgram([](ProgramRun& run) {
    const auto page = zt::ocr::testing::RenderTextPage(run.Home() + "/Rocks.png",
                                                       {"Rocks are very hard and old."});
    const int16_t doc = run.Open(page.path);
    // Open answers 0 when no document came up; the lookup is then skipped and the assertion below
    // reports it.
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    // Recognition goes on after the page is open. The sentence has six words, and they must be
    // there before words can be selected by number.
    ASSERT_TRUE(run.WaitUntil([&] { return view.WordCount(doc) >= 6; }));
    docwindow::WindowHighlightPorts& marks = w->Ports().Highlights();
    // Words count from 1 here, and each pass selects a single word, so two separate highlights are
    // made.
    for (const int32_t word : {1, 4}) {  // "Rocks", "hard"
      view.SetImageSelection(doc, word, 1);
      marks.DoHighlight(doc, marks.CurrentHighlighterColor(), false);
    }
    auto* vocabulary = dynamic_cast<program::ProgramVocabulary*>(run.Frame().Ports().vocabulary);
    ASSERT_NE(vocabulary, nullptr);

    std::vector<std::string> words;
    bool offered = false;
    // Set before runWizard, because this handler is what works the wizard while it is shown
    // modally.
    run.Script().OnModal([&](zt::forms::Form& f) {
      auto option = [&](const std::string& name) {
        return dynamic_cast<zt::forms::OptionButton*>(f.FindControl(name));
      };
      auto* fromDocument = option("optionCreateHow(1)");
      auto* highlighted = option("optionextractWhichWords(0)");
      auto* next = dynamic_cast<zt::forms::CommandButton*>(f.FindControl("cmdNext"));
      auto* cancel = dynamic_cast<zt::forms::CommandButton*>(f.FindControl("cmdCancel"));
      ASSERT_TRUE(fromDocument && highlighted && next && cancel);
      zt::forms::user::Press(*fromDocument);
      // Read between the two presses: after the document is chosen as the source and before the
      // highlighted option itself is pressed.
      offered = highlighted->Enabled();
      zt::forms::user::Press(*highlighted);
      zt::forms::user::Press(*next);
      // The list is read after Next and before Cancel is pressed.
      if (auto* list = dynamic_cast<zt::forms::ListBox*>(f.FindControl("wordsListBox")))
        for (int i = 0; i < list->ListCount(); ++i) words.push_back(list->List(i));
      zt::forms::user::Press(*cancel);
    });
    Vocabulary::frmVocabularyWizard wizard(vocabulary->Lists());
    Vocabulary::VocabularyListInfo options;
    wizard.runWizard("Rocks", "New Vocabulary List", options);
    EXPECT_TRUE(offered);
    // This is neither page order nor byte order: "Rocks" comes first on the page, and a capital
    // sorts before small letters by byte. The list is expected sorted without regard to case.
    EXPECT_EQ(words, (std::vector<std::string>{"hard", "Rocks"}));
  });
}

}  // namespace
