// Zandrel Tessaly - GPL-3.0-or-later
// The document check: the interactive check with its dialog's buttons,
// the page walk, and the marking run.
#include "app/spelling/spellcheck.h"

#include <gtest/gtest.h>

#include "app/spelling/tests/fakes.h"
#include "outside/spelling/iprcontrol.h"

namespace Spelling {
namespace {

using testing::FakeWindow;
using testing::Rig;
using testing::ScriptedView;
constexpr int16_t kDoc = FakeWindow::kDoc;

// Each queued action answers one stop of the check, so the five lambdas have to be in the order in
// which the words come up. The words without an action of their own are those settled by an
// earlier answer: the second "Teh" by change-all and the second "beleive" by skip-all.
TEST(DocumentCheck, FindsExactlyTheMisspellingsAndAppliesEachButton) {
  Rig rig;
  rig.window.SetTextPages(
      {"Teh cat sat. The dog recieve a bone. I beleive teh dog. Zorblat is here. Teh end, beleive."});
  auto& a = rig.view->actions;
  a.push_back([](ScriptedView& v) { v.ChangeAll("The"); });
  a.push_back([](ScriptedView& v) {
    // A failed ASSERT leaves only this lambda, not the test, so the word would then go unanswered.
    ASSERT_FALSE(v.suggestions.empty());
    EXPECT_EQ(v.replacement, "receive");
    v.Change(v.replacement);
  });
  a.push_back([](ScriptedView& v) { v.SkipAll(); });
  a.push_back([](ScriptedView& v) { v.Change("the"); });
  a.push_back([](ScriptedView& v) { v.Add(); });
  rig.check->DoSpellCheck(kDoc, true);

  // "teh" comes up although "Teh" is on the change-all list, so that list is matched by case.
  EXPECT_EQ(rig.view->shownWords, (std::vector<std::string>{"Teh", "recieve", "beleive", "teh", "Zorblat"}));
  // One modal show spans all five words; the view is refilled between them, not shown again.
  EXPECT_EQ(rig.view->modalShows, 1);
  EXPECT_FALSE(rig.view->shown);
  EXPECT_EQ(rig.window.PageText(1),
            "The cat sat. The dog receive a bone. I beleive the dog. Zorblat is here. The end, beleive.");
  // The four are both "Teh", "recieve" and "teh". A change-all replacement made without asking
  // counts like one made by hand.
  EXPECT_EQ(rig.check->Run().wordsChanged, 4);
  EXPECT_EQ(rig.check->Run().wordsChecked, 18);
  EXPECT_EQ(rig.frame.LastStatus(), "18 words were checked and 4 were changed.");
  EXPECT_EQ(zt::testing::ReadFile(rig.check->UserDictionaryPath()), "Zorblat\n");
  EXPECT_EQ(rig.frame.events.front(), "311:Essay");
  // The prediction window is out of the way while the check runs.
  EXPECT_EQ(rig.frame.prediction, (std::vector<std::string>{"hide", "show"}));

  // The skip-all list lasts the run, the change-all list one check.
  rig.window.SetTextPages({"Teh beleive Zorblat"});
  rig.check->DoSpellCheck(kDoc, true);
  // "Teh" is the first of the three words, so its being the last one shown means that neither
  // "beleive" nor "Zorblat" came up after it.
  EXPECT_EQ(rig.view->shownWords.back(), "Teh");
}

// The caret at 16 lies within "wrdtwo", which covers 15 to 20. The check goes back to the start of
// that word, runs to the end of the page, wraps, and stops before "wrdtwo", so each of the six
// words is counted once.
TEST(DocumentCheck, OnePageFromTheMiddleWrapsToTheStartWord) {
  Rig rig;
  rig.window.SetTextPages({"the wrdone cat wrdtwo dog wrdthree"});
  rig.window.box.SetSelStart(16);  // inside "wrdtwo"
  rig.view->actions.assign(3, [](ScriptedView& v) { v.Skip(); });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_EQ(rig.view->shownWords, (std::vector<std::string>{"wrdtwo", "wrdthree", "wrdone"}));
  EXPECT_EQ(rig.check->Run().wordsChecked, 6);
  EXPECT_EQ(rig.frame.LastStatus(), "6 words were checked and 0 were changed.");
}

TEST(DocumentCheck, PagesFromTheCaretsPageOnAndRoundToItsStartWord) {
  Rig rig;
  rig.window.SetTextPages({"one xa", "two xb", "three xc end", "   ", "five xe"});
  rig.window.GoToPage(kDoc, 3);
  rig.window.box.SetSelStart(6);  // "xc"
  // Emptied after the set-up, so that the list compared below holds only the pages the check
  // itself shows.
  rig.window.pagesShown.clear();
  rig.view->actions.assign(10, [](ScriptedView& v) { v.Skip(); });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_EQ(rig.view->shownWords, (std::vector<std::string>{"xc", "xe", "xa", "xb"}));
  // Page 4 is shown though it is blank, and page 3 is shown again at the end for "three", the word
  // before the start. The nine words are 2 from "xc" on, 0, 2, 2, 2 and that last 1.
  EXPECT_EQ(rig.window.pagesShown, (std::vector<int32_t>{4, 5, 1, 2, 3}));
  EXPECT_EQ(rig.check->Run().wordsChecked, 9);
}

// The end of the round has to move with the text. "xq" becomes eight characters longer, which
// takes "dog" from 11 to 19; an end left at 11 would fall inside "longerword" and "cat" would not
// be counted.
TEST(DocumentCheck, ReplacingBeforeTheStartStillEndsAtTheStartWord) {
  Rig rig;
  rig.window.SetTextPages({"the xq cat dog"});
  rig.window.box.SetSelStart(11);  // "dog"
  rig.view->actions.push_back([](ScriptedView& v) { v.Change("longerword"); });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_EQ(rig.window.PageText(1), "the longerword cat dog");
  EXPECT_EQ(rig.check->Run().wordsChecked, 4);
}

TEST(DocumentCheck, ChangeAllReplacesLaterOccurrencesWithoutTheDialog) {
  Rig rig;
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "teh ";
  rig.window.SetTextPages({text + "end"});
  rig.view->actions.push_back([](ScriptedView& v) { v.ChangeAll("the"); });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_EQ(rig.view->shownWords.size(), 1u);
  // The first "teh", answered in the dialog, is among the 2000; the other 1999 are replaced
  // without it.
  EXPECT_EQ(rig.check->Run().wordsChanged, 2000);
  EXPECT_EQ(rig.window.PageText(1).substr(0, 8), "the the ");
}

// "etc." and "Mr." pass with their full stops, while "recieve." is shown without its own. The
// answer brings a stop along, and the text must still end up with one, not two.
TEST(DocumentCheck, FullStopsAndAbbreviations) {
  Rig rig;
  rig.window.SetTextPages({"See etc. and Mr. Smith or recieve. End"});
  rig.view->actions.push_back([](ScriptedView& v) { v.Change("receive."); });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_EQ(rig.view->shownWords, std::vector<std::string>{"recieve"});
  EXPECT_EQ(rig.window.PageText(1), "See etc. and Mr. Smith or receive. End");
}

// A hyphen at a line break joins the halves, so "exam-" and "ple" are checked as "example" and
// pass. A hyphen inside a line stays part of the word, so "fooo-barr" comes up whole.
TEST(DocumentCheck, HyphensApostrophesAndNoSuggestions) {
  Rig rig;
  rig.window.SetTextPages({"a exam-\r\nple and fooo-barr don'tt"});
  rig.view->actions.assign(3, [](ScriptedView& v) { v.Skip(); });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_EQ(rig.view->shownWords, (std::vector<std::string>{"fooo-barr", "don'tt"}));
  // A word without suggestions gets a list of one placeholder entry, not an empty list. This is
  // the list of "don'tt", the last word shown.
  EXPECT_EQ(rig.view->suggestions, std::vector<std::string>{kNoSuggestionsEntry});
  EXPECT_TRUE(rig.check->NoSuggestions());
  EXPECT_NE(std::find(rig.frame.events.begin(), rig.frame.events.end(), "331:don'tt"), rig.frame.events.end());
}

TEST(DocumentCheck, ExitEndsTheCheckWithItsSummary) {
  Rig rig;
  rig.window.SetTextPages({"wrdone wrdtwo"});
  rig.view->actions.push_back([](ScriptedView& v) { v.Exit(); });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_EQ(rig.view->shownWords.size(), 1u);
  // The word on show when the check is left counts as checked.
  EXPECT_EQ(rig.frame.LastStatus(), "1 words were checked and 0 were changed.");
  // The prediction window comes back as at the check's own end.
  EXPECT_EQ(rig.frame.prediction, (std::vector<std::string>{"hide", "show"}));
}

// The caret at 7 is the start of "wrdtwo". There is no wrap in the lower pane: "wrdone" never
// comes up, though three of the five skips are still waiting.
TEST(DocumentCheck, TheLowerPaneEndsAtTheEndOfItsText) {
  Rig rig;
  rig.window.SetTextPages({"wrdone wrdtwo wrdthree"});
  rig.window.lowerPane = true;
  rig.window.box.SetSelStart(7);
  rig.view->actions.assign(5, [](ScriptedView& v) { v.Skip(); });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_EQ(rig.view->shownWords, (std::vector<std::string>{"wrdtwo", "wrdthree"}));
}

TEST(DocumentCheck, AnEmptyDocumentSaysNothing) {
  Rig rig;
  rig.window.SetTextPages({" \r\n "});
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_TRUE(rig.view->shownWords.empty());
  EXPECT_EQ(rig.frame.LastStatus(), "");
}

// Image pages hold a list of words instead of running text. Brackets and stops are taken off for
// the check and put back round the replacement, so "(tset)." becomes "(test).".
TEST(DocumentCheck, ImageWordsAreStrippedAndAHyphenJoinIsWrittenIntoBothWords) {
  Rig rig;
  rig.window.SetImagePages({{"An", "(tset).", "and", "exsam-\n", "ple,", "done."}});
  rig.view->actions.push_back([](ScriptedView& v) { v.Change("test"); });
  rig.view->actions.push_back([](ScriptedView& v) {
    EXPECT_EQ(v.orig, "exsample");
    v.Change("example");
  });
  rig.check->DoSpellCheck(kDoc, true);
  EXPECT_EQ(rig.view->shownWords, (std::vector<std::string>{"tset", "exsample"}));
  const auto& words = rig.window.Words(1);
  EXPECT_EQ(words[1], "(test).");
  // The joined word goes into the first half, with the comma of the second half and the line end
  // of the first. The second half becomes a no-break space (U+00A0 in UTF-8), so the words after
  // it keep their index.
  EXPECT_EQ(words[3], "example,\n");
  EXPECT_EQ(words[4], "\xC2\xA0");
  // One save for each of the two changes.
  EXPECT_EQ(rig.window.ocrSaves, 2);
}

TEST(MarkingRun, MarksTheMisspelledWordsOfThePage) {
  Rig rig;
  rig.window.SetTextPages({"Teh cat sat on teh mat, recieve it."});
  rig.window.box.SetSelStart(4);
  // With false the same call marks the words and asks nothing. The caret at 4 is past the first
  // "Teh", which is marked all the same: this run does not begin at the caret.
  rig.check->DoSpellCheck(kDoc, false);
  // Reading a mark moves the selection, so this is for use after the run only.
  auto marked = [&](int32_t start, int32_t length) {
    rig.window.box.SetSelStart(start);
    rig.window.box.SetSelLength(length);
    return rig.window.box.FontUserMark1();
  };
  EXPECT_EQ(marked(0, 3), ATX45Lib::kTrue);
  EXPECT_EQ(marked(4, 3), ATX45Lib::kFalse);
  EXPECT_EQ(marked(15, 3), ATX45Lib::kTrue);
  EXPECT_EQ(marked(24, 7), ATX45Lib::kTrue);
  EXPECT_EQ(marked(31, 4), ATX45Lib::kFalse);
  EXPECT_EQ(rig.frame.LastStatus(), "8 words were checked, 3 not in spelling dictionary.");
  // With false the call only asks; with true, as in the next test, it also stops the run.
  EXPECT_FALSE(rig.check->IsSpellCheckRunning(false));
}

TEST(MarkingRun, ShowsProgressEvery200WordsAndStopsOnEscape) {
  Rig rig;
  std::string text;
  for (int i = 0; i < 450; ++i) text += "word ";
  rig.window.SetTextPages({text});
  std::vector<std::string> progress;
  // Runs whenever the check lets events through. The status is read in here, so the progress text
  // has to be set before that point.
  rig.frame.onDoEvents = [&] {
    progress.push_back(rig.frame.LastStatus());
    if (progress.size() == 2) {
      // Makes the stop request directly, without a key press. It comes at the second progress
      // text, so the run ends at 400 of the 450 words.
      EXPECT_TRUE(rig.check->IsSpellCheckRunning(true));
    }
  };
  rig.check->DoSpellCheck(kDoc, false);
  EXPECT_EQ(progress, (std::vector<std::string>{"Spell check: 200 words checked. Hit <ESC> to cancel.",
                                                "Spell check: 400 words checked. Hit <ESC> to cancel."}));
  EXPECT_EQ(rig.frame.LastStatus(), "400 words were checked (interrupted), 0 not in spelling dictionary.");
}

}  // namespace
}  // namespace Spelling
