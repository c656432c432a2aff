// Zandrel Tessaly - GPL-3.0-or-later
// The vocabulary lists as the whole program answers them: the wizard's
// words from a scanned document's highlights; word prediction's window
// out of the way of the lists dialog and of a spell check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/program/tests/wholeprogram.h"
#include "app/vocabulary/vocabularylists.h"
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

// Whether a window of that form shows (the list names each "form caption").
bool Shown(const std::string& form) {
  const std::vector<std::string> shown = zt::forms::user::ShownWindows();
  return std::any_of(shown.begin(), shown.end(),
                     [&](const std::string& w) { return w.rfind(form + " ", 0) == 0 || w == form; });
}

// Word prediction's window stands aside while the Vocabulary Lists dialog
// or a spell check's correction dialog shows, and comes back after it.
TEST(VocabularyJoints, ThePredictionWindowStandsAsideForADialogAndComesBack) {
  const struct {
    const char* command;
    const char* close;
  } cases[] = {{"mnuVocabularyLists", "CancelButton"},
               // Exit ends the check before its end: the window came back
               // only at the end.
               {"mnuSpellCheck", "DoneButton"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    InWholeProgram([&](ProgramRun& run) {
      ASSERT_GT(run.Open(run.Write("Essay.txt", "Rivers carry watr to the sea.\n")), 0);
      run.Menu("mnuWordPrediction");
      ASSERT_TRUE(Shown("frmWordPrediction"));
      int dialogs = 0;
      bool predictionMeanwhile = true;
      run.Script().OnModal([&](zt::forms::Form& f) {
        ++dialogs;
        predictionMeanwhile = Shown("frmWordPrediction");
        auto* close = dynamic_cast<zt::forms::CommandButton*>(f.FindControl(c.close));
        ASSERT_NE(close, nullptr);
        zt::forms::user::Press(*close);
      });
      run.Menu(c.command);
      run.Settle();
      EXPECT_EQ(dialogs, 1);
      EXPECT_FALSE(predictionMeanwhile);
      EXPECT_TRUE(Shown("frmWordPrediction"));
    });
  }
}

// A list made from the highlighted words of a scanned page takes just
// those words: the wizard offered only "Extract all words" for a page.
TEST(VocabularyJoints, TheWizardTakesTheHighlightedWordsOfAScannedPage) {
  InWholeProgram([](ProgramRun& run) {
    const auto page = zt::ocr::testing::RenderTextPage(run.Home() + "/Rocks.png",
                                                       {"Rocks are very hard and old."});
    const int16_t doc = run.Open(page.path);
    frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
    ASSERT_NE(w, nullptr);
    docwindow::WindowPageViewPorts& view = w->Ports().PageView();
    ASSERT_TRUE(run.WaitUntil([&] { return view.WordCount(doc) >= 6; }));
    docwindow::WindowHighlightPorts& marks = w->Ports().Highlights();
    for (const int32_t word : {1, 4}) {  // "Rocks", "hard"
      view.SetImageSelection(doc, word, 1);
      marks.DoHighlight(doc, marks.CurrentHighlighterColor(), false);
    }
    auto* lists = dynamic_cast<Vocabulary::VocabularyLists*>(run.Frame().Ports().vocabulary);
    ASSERT_NE(lists, nullptr);

    std::vector<std::string> words;
    bool offered = false;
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
      offered = highlighted->Enabled();
      zt::forms::user::Press(*highlighted);
      zt::forms::user::Press(*next);
      if (auto* list = dynamic_cast<zt::forms::ListBox*>(f.FindControl("wordsListBox")))
        for (int i = 0; i < list->ListCount(); ++i) words.push_back(list->List(i));
      zt::forms::user::Press(*cancel);
    });
    Vocabulary::frmVocabularyWizard wizard(*lists);
    Vocabulary::VocabularyListInfo options;
    wizard.runWizard("Rocks", "New Vocabulary List", options);
    EXPECT_TRUE(offered);
    EXPECT_EQ(words, (std::vector<std::string>{"hard", "Rocks"}));
  });
}

}  // namespace
