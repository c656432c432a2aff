// Zandrel Tessaly - GPL-3.0-or-later
// A look-up's result window and the document it came from, as the whole
// program answers them.
#include <gtest/gtest.h>

#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/program/tests/wholeprogram.h"
#include "app/wordref/dictionarypagereading.h"
#include "platform/forms/framewindow.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

TEST(LookUpJoints, ClosingADefinitionWindowGivesTheFocusBackToItsDocument) {
  InWholeProgram([](ProgramRun& run) {
    ASSERT_GT(run.Open(run.Write("Other.txt", "Mountains are high.")), 0);
    const int16_t rivers = run.Open(run.Write("Rivers.txt", "Rivers carry water to the sea."));
    ASSERT_GT(rivers, 0);
    run.Menu("mnuGetDefinition");
    const int16_t definition = run.Documents().ActiveDocTag();
    ASSERT_NE(definition, rivers);
    ASSERT_TRUE(run.Documents().Doc(definition) &&
                run.Documents().Doc(definition)->IsDictionaryWindow);

    frmChildDoc* w = docwindow::Window(run.Documents(), definition);
    ASSERT_NE(w, nullptr);
    w->Close();  // its close box
    ASSERT_TRUE(run.WaitUntil([&] { return !run.Documents().IsOpenDocTag(definition); }));
    run.Settle();
    EXPECT_EQ(run.Documents().ActiveDocTag(), rivers);
  });
}

// A look-up tiles the maximised document beside its definition; closing
// the definition gives the document back its whole window.  Closing the
// document closes its definition window with it.
TEST(LookUpJoints, TheDocumentGetsItsPlaceBackAndTakesItsDefinitionWithIt) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t rivers = run.Open(run.Write("Rivers.txt", "Rivers carry water to the sea."));
    ASSERT_GT(rivers, 0);
    frmChildDoc* document = docwindow::Window(run.Documents(), rivers);
    ASSERT_NE(document, nullptr);
    zt::forms::SetWindowState(*document, zt::forms::WindowState::Maximized);
    run.Settle();
    const auto lookUp = [&run, rivers]() -> int16_t {
      run.Documents().SetActiveDocTag(rivers);
      run.Settle();
      run.Menu("mnuGetDefinition");
      const int16_t definition = run.Documents().ActiveDocTag();
      return definition != rivers && run.Documents().Doc(definition) &&
                     run.Documents().Doc(definition)->IsDictionaryWindow
                 ? definition
                 : 0;
    };
    const int16_t first = lookUp();
    ASSERT_GT(first, 0);
    ASSERT_NE(zt::forms::GetWindowState(*document), zt::forms::WindowState::Maximized)
        << "the look-up tiles the document";
    docwindow::Window(run.Documents(), first)->Close();
    ASSERT_TRUE(run.WaitUntil([&] { return !run.Documents().IsOpenDocTag(first); }));
    run.Settle();
    EXPECT_EQ(zt::forms::GetWindowState(*document), zt::forms::WindowState::Maximized);

    const int16_t second = lookUp();
    ASSERT_GT(second, 0);
    document->Close();
    ASSERT_TRUE(run.WaitUntil([&] { return !run.Documents().IsOpenDocTag(rivers); }));
    EXPECT_TRUE(run.WaitUntil([&] { return !run.Documents().IsOpenDocTag(second); }))
        << "the definition window stayed open";
  });
}

// An irregular form is its base word first: the thesaurus answers "was"
// with "be", not with "wa" (the state of Washington, "was" with its "s"
// taken off).
TEST(LookUpJoints, TheThesaurusAnswersAnIrregularFormWithItsBaseWord) {
  InWholeProgram([](ProgramRun& run) {
    const int16_t doc = run.Open(run.Write("Rivers.txt", "The river was high."));
    ASSERT_GT(doc, 0);
    run.SelectActiveText(10, 3);
    run.Menu("mnuGetSynonyms");
    const int16_t synonyms = run.Documents().ActiveDocTag();
    ASSERT_NE(synonyms, doc);
    frmChildDoc* w = docwindow::Window(run.Documents(), synonyms);
    ASSERT_NE(w, nullptr);
    auto* page = dynamic_cast<LexicalModule::DictionaryPageView*>(w->DictionaryPage());
    ASSERT_NE(page, nullptr);
    const std::string text = "\n" + page->Text();
    const std::size_t be = text.find("\nbe\n"), wa = text.find("\nwa\n");
    ASSERT_NE(be, std::string::npos) << text;
    if (wa != std::string::npos) {
      EXPECT_LT(be, wa) << text;
    }
  });
}

}  // namespace
