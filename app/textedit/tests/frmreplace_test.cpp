// Zandrel Tessaly - GPL-3.0-or-later
// The find and replace dialog over a document of hand-made pages.
#include "app/textedit/frmreplace.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frameface/framestate.h"
#include "app/textedit/tests/imagepagefake.h"
#include "app/textedit/tests/nullports.h"
#include "outside/richtext/textdocument.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"

namespace TextBoxModule {
namespace {

// Each page is its own box; the current one is the search box.
class FakePages : public NullReplacePorts {
 public:
  // Gives each text its own document, held by a unique_ptr, so a pointer handed out by SearchBox
  // stays good for as long as the fake lives.
  explicit FakePages(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
      pages.push_back(std::make_unique<ATX45Lib::TextDocument>());
      pages.back()->SetText(t);
    }
  }
  int16_t ActiveDocTag() override { return 1; }
  // The tag is ignored and the answer follows page, so after GoToPage the dialog gets another box.
  // Pages count from 1, hence the - 1. The pointer is only lent, as pages keeps the ownership.
  ATX45Lib::TextDocument* SearchBox(int16_t) override { return pages[page - 1].get(); }
  bool IsEditable(int16_t) override { return editable; }
  void MarkDirty(int16_t) override { dirty = true; }
  int32_t PageCount(int16_t) override { return static_cast<int32_t>(pages.size()); }
  int32_t CurrentPage(int16_t) override { return page; }
  void GoToPage(int16_t, int32_t p) override { page = p; }
  void FocusDocument(int16_t) override {}
  void RememberFindBarSearch(const std::string& text) override { remembered = text; }
  // Asks whether the text holds the word of a stored correction anywhere in it, not whether the
  // two are equal: with "rn" in the list, "turn" would match as well.
  bool CorrectionMatches(const std::string& text) override {
    for (const auto& c : corrections)
      if (text.find(c.first) != std::string::npos) return true;
    return false;
  }
  // Three outcomes that the dialog has to tell apart: nullopt when the list does not open, -1 when
  // word and replacement are equal, 0 when the pair was stored. A list that does not open is
  // answered first, even for an equal pair.
  std::optional<int32_t> AddCorrection(const std::string& word, const std::string& replacement,
                                       bool) override {
    if (!listOpens) return std::nullopt;
    if (word == replacement) return -1;
    corrections.push_back({word, replacement});
    return 0;
  }
  void SaveCorrections() override { ++saves; }
  // One known word is enough: "their" makes the dialog ask its dictionary question, while "tbe"
  // passes without it.
  bool IsWordInDictionary(const std::string& word) override { return word == "their"; }
  // Writes x and y in either case, but the result says whether they count. With the initial matchX
  // of -1 it reports no point, so a test that is not about moving the dialog needs no setup here.
  bool MatchScreenPoint(int16_t, int32_t& x, int32_t& y) override {
    x = matchX;
    y = matchY;
    return matchX >= 0;
  }
  int32_t matchX = -1, matchY = 0;

  ATX45Lib::TextDocument& Box() { return *pages[page - 1]; }
  std::vector<std::pair<std::string, std::string>> corrections;
  bool listOpens = true;
  int saves = 0;

  std::vector<std::unique_ptr<ATX45Lib::TextDocument>> pages;
  int32_t page = 1;
  bool editable = true, dirty = false;
  std::string remembered;
};

// The dialog owns what SearchPage gives; this hands on to a kept page.
class PageRef : public search::ImagePage {
 public:
  // Keeps a reference only, so the page must outlive this object. The dialog may destroy it at
  // will: selection and edits are stored in the page itself, where the tests read them afterwards.
  explicit PageRef(search::Page& p) : p_(p) {}
  const std::u32string& ReadingString() override { return p_.ReadingString(); }
  int32_t CharFromVirWord(int32_t w) override { return p_.CharFromVirWord(w); }
  int32_t VirWordFromChar(int32_t o) override { return p_.VirWordFromChar(o); }
  int32_t WordCount() override { return p_.WordCount(); }
  int32_t SelectStartWord() override { return p_.SelectStartWord(); }
  int32_t SelectLength() override { return p_.SelectLength(); }
  void SetSelection(int32_t s, int32_t l) override { p_.SetSelection(s, l); }
  void SelectImageWords(int32_t f, int32_t c) override { p_.SelectImageWords(f, c); }
  int32_t LanguageAtWord(int32_t w) override { return p_.LanguageAtWord(w); }
  std::string WordText(int32_t w) override { return p_.WordText(w); }
  bool IsNoteWord(int32_t w) override { return p_.IsNoteWord(w); }
  void SetWordText(int32_t w, const std::string& t) override { p_.SetWordText(w, t); }
  void PageEdited() override { p_.PageEdited(); }

 private:
  search::Page& p_;
};

// A page image document: each page a list of recognised words.
class FakeImages : public NullReplacePorts {
 public:
  explicit FakeImages(const std::vector<std::vector<std::string>>& texts) {
    for (const auto& words : texts) pages.emplace_back(words);
  }
  int16_t ActiveDocTag() override { return 1; }
  // Without a text box the dialog has to work through SearchPage.
  ATX45Lib::TextDocument* SearchBox(int16_t) override { return nullptr; }
  // Each call wraps the page that is current at that moment. A wrapper obtained before GoToPage
  // goes on referring to the page that was left.
  std::unique_ptr<search::ImagePage> SearchPage(int16_t) override {
    return std::make_unique<PageRef>(Page());
  }
  bool UnderlyingTextEditingAllowed() override { return unlocked; }
  bool IsEditable(int16_t) override { return true; }
  void MarkDirty(int16_t) override { dirty = true; }
  // Keeps the whole sequence of calls, so a test can check that the pointer was switched on once
  // and off once, in that order.
  void SetBusyPointer(bool busy) override { pointers.push_back(busy); }
  std::vector<bool> pointers;  // the program's hourglass on and off
  int32_t PageCount(int16_t) override { return static_cast<int32_t>(pages.size()); }
  int32_t CurrentPage(int16_t) override { return page; }
  // Drops the selection of the page it goes to and puts a caret at word 1. Code that returns to a
  // place must therefore set the selection after this call. The callback runs last and sees the
  // new page already in force.
  void GoToPage(int16_t, int32_t p) override {
    page = p;
    Page().SetSelection(1, 0);
    if (onPageChange) onPageChange();
  }
  void FocusDocument(int16_t) override {}
  void RememberFindBarSearch(const std::string&) override {}

  search::Page& Page() { return pages[static_cast<std::size_t>(page - 1)]; }
  std::vector<std::vector<std::string>> Shown() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& p : pages) out.push_back(p.Shown());
    return out;
  }

  // Filled in the constructor and not resized afterwards, which keeps the references given out by
  // Page() valid.
  std::vector<search::Page> pages;
  int32_t page = 1;
  bool unlocked = true, dirty = false;
  std::function<void()> onPageChange;
};

struct ReplaceTest : ::testing::Test {
  // Collects the texts of all messages since the test began, oldest first, so comparing it with a
  // one-element list also proves that nothing else was said.
  std::vector<std::string> Said() const {
    std::vector<std::string> out;
    for (const auto& m : script.Messages()) out.push_back(m.text);
    return out;
  }
  // Answers are queued here before the click that needs them, because the message box comes up and
  // is answered within the click.
  zt::forms::DialogScript script;
};

// Positions count from 0: in "one cat and a cat" the two matches begin at 4 and 14. The search
// skips page 2, which has none, and the fourth click brings the message and leaves nothing
// selected, so only three entries are collected.
TEST_F(ReplaceTest, FindNextGoesFromPageToPageAndSaysOnceWhenThereIsNoMore) {
  FakePages doc({"a cat", "no match here", "one cat and a cat"});
  frmReplace dialog(doc);
  dialog.Open(false, "cat");
  EXPECT_EQ(dialog.Caption(), "Find");
  std::vector<std::pair<int32_t, int32_t>> found;  // page, position
  script.AnswerMessage(1);
  for (int i = 0; i < 4; ++i) {
    dialog.cmdFindNext_Click();
    if (doc.Box().SelLength() > 0) found.push_back({doc.page, doc.Box().SelStart()});
  }
  EXPECT_EQ(found, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {3, 4}, {3, 14}}));
  EXPECT_EQ(Said(), std::vector<std::string>{"No more matches found."});
  EXPECT_TRUE(dialog.cmdFindNext.Enabled());  // the buttons came back
}

// With nothing selected yet, the first press only finds and selects "cat". The second press finds
// the match selected and replaces it.
TEST_F(ReplaceTest, ReplacePressesFindThenReplace) {
  FakePages doc({"the cat sat"});
  frmReplace dialog(doc);
  dialog.Open(true, "cat");
  dialog.txtReplace.SetText("dog");
  dialog.cmdReplace_Click();
  EXPECT_EQ(doc.Box().SelText(), "cat");
  dialog.cmdReplace_Click();
  EXPECT_EQ(doc.Box().Text(), "the dog sat");
  EXPECT_TRUE(doc.dirty);
}

// In the first case the "cat" inside "concatenate" must survive, which gives 2 and not 3. The
// other two cases cover the singular and the wording for none.
TEST_F(ReplaceTest, ReplaceAllCountsAndReports) {
  struct Case {
    const char *text, *find;
    bool wholeWord;
    const char *result, *said;
  };
  const Case cases[] = {
      {"cat concatenate cat", "cat", true, "dog concatenate dog", "2 occurrences replaced."},
      {"one cat", "cat", false, "one dog", "1 occurrence replaced."},
      {"no match", "cat", false, "no match", "No occurrences replaced."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The script keeps the messages of the earlier cases, so each case counts from the number
    // there before it.
    const std::size_t before = script.Messages().size();
    FakePages doc({c.text});
    frmReplace dialog(doc);
    dialog.Open(true, c.find);
    dialog.txtReplace.SetText("dog");
    dialog.chkWholeWord.SetValue(c.wholeWord ? 1 : 0);
    script.AnswerMessage(1);
    dialog.cmdReplaceAll_Click();
    EXPECT_EQ(doc.Box().Text(), c.result);
    ASSERT_EQ(script.Messages().size(), before + 1);
    EXPECT_EQ(script.Messages().back().text, c.said);
  }
}

// The cases follow the order of the hurdles: a word already covered by the list, an equal pair, a
// word known to the dictionary, and a list that does not open. Only where "saved" is said, or the
// question is answered with Yes, does the list grow from 1 to 2.
TEST_F(ReplaceTest, ReplacePermanentlyStoresACorrectionOnlyWhereItMay) {
  struct Case {
    const char *find, *replacement;
    bool listOpens;
    // 6 is Yes and 7 is No; 0 means that the question must not come up at all.
    int answer;  // to the dictionary question
    const char* said;
    std::size_t corrections;  // in the list afterwards (one there before)
  };
  const Case cases[] = {
      {"tbe", "the", true, 0, "A permanent replacement has been saved.", 2},
      {"rn", "m", true, 0, "There is already a replacement for this word.", 1},  // "rn" holds "rn"
      {"same", "same", true, 0, "The word and its replacement are identical.", 1},
      {"their", "there", true, 7, "", 1},  // No to "The word is in the dictionary..."
      {"their", "there", true, 6, "A permanent replacement has been saved.", 2},
      {"tbe", "the", false, 0, "The correction list could not be opened, so the correction was not saved.", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.find);
    FakePages doc({"text"});
    doc.corrections = {{"rn", "m"}};
    doc.listOpens = c.listOpens;
    frmReplace dialog(doc);
    dialog.Open(true, c.find);
    dialog.txtReplace.SetText(c.replacement);
    EXPECT_TRUE(dialog.cmdReplacePerm.Enabled());
    const std::size_t before = script.Messages().size();
    // Answers are used in the order they are queued, so the one for the dictionary question goes
    // before the OK for the outcome.
    if (c.answer) script.AnswerMessage(c.answer);
    if (*c.said) script.AnswerMessage(1);
    dialog.cmdReplacePerm_Click();
    EXPECT_EQ(doc.corrections.size(), c.corrections);
    if (*c.said) {
      // The message box breaks long lines.
      std::string said = script.Messages().back().text;
      // Turns the line breaks back into blanks and drops those at the end, so the expected text
      // can be written on one line.
      for (char& ch : said)
        if (ch == '\r') ch = ' ';
      while (!said.empty() && said.back() == ' ') said.pop_back();
      EXPECT_EQ(said, c.said);
    }
    // Checks that no box too many appeared: "their" with Yes gives two, the question and the
    // outcome; with No it gives the question alone; "tbe" gives one.
    EXPECT_EQ(script.Messages().size(), before + (c.answer ? 1u : 0u) + (*c.said ? 1u : 0u));
    // Closing the dialog saves the corrections exactly once, also in the cases that added nothing.
    dialog.Unload();
    EXPECT_EQ(doc.saves, 1);
  }
  // Spaces of the replacement join it into one recognised word.
  FakePages doc({"text"});
  frmReplace dialog(doc);
  dialog.Open(true, "alot");
  dialog.txtReplace.SetText("a lot");
  script.AnswerMessage(1);
  dialog.cmdReplacePerm_Click();
  ASSERT_EQ(doc.corrections.size(), 1u);
  // The two bytes are the UTF-8 form of the no-break space. The typed blank must not arrive as a
  // plain one.
  EXPECT_EQ(doc.corrections[0].second, "a\xC2\xA0lot");
}

// Heights are in twips from the top of the screen. A covered match sends the dialog to the other
// half: down when the match is in the upper half, up when it is in the lower. The last two cases
// enclose the limit on the right: a match 9160 from the dialog's left still counts as covered, one
// at 9360 no longer does.
TEST_F(ReplaceTest, TheDialogMovesOffAMatchItCovers) {
  // Read at run time, since the lower cases and the expected positions depend on the screen the
  // test runs on.
  const int32_t screen = zt::forms::Runtime::ScreenHeightTwips();
  enum Where { kStays, kLower, kUpper };
  struct Case {
    const char* name;
    int32_t top;     // the dialog's, left at 1000
    int32_t dx, y;   // the match: right of the dialog's left, and its height
    Where where;
  };
  const Case cases[] = {
      {"covered in the upper half", 2000, 500, 2600, kLower},
      {"covered in the lower half", screen - 4000, 500, screen - 3400, kUpper},
      {"above the dialog", 2000, 500, 1500, kStays},
      {"far right of it", 2000, 7260 + 2100, 2600, kStays},
      {"just right of it", 2000, 7260 + 1900, 2600, kLower},
  };
  for (const Case& c : cases) {
    FakePages doc({"a cat"});
    frmReplace dialog(doc);
    dialog.Open(false, "cat");
    dialog.Move(1000, c.top);
    // A matchX of 0 or more makes MatchScreenPoint report a point. With dx 500 it lies at 1500,
    // inside a dialog whose left is 1000.
    doc.matchX = 1000 + c.dx;
    doc.matchY = c.y;
    dialog.cmdFindNext_Click();
    // Stops here if nothing was found, because the dialog's position would then say nothing about
    // covering.
    ASSERT_EQ(doc.Box().SelText(), "cat") << c.name;
    // Down means 1000 twips between the dialog's bottom edge and the screen's; up means 1000 from
    // the top.
    const int32_t expected = c.where == kStays   ? c.top
                             : c.where == kLower ? screen - (dialog.Height() + 1000)
                                                 : 1000;
    EXPECT_NEAR(dialog.Top(), expected, zt::forms::Runtime::TwipsPerPixelY()) << c.name;  // whole pixels
  }
}

TEST_F(ReplaceTest, AReadOnlyDocumentCannotBeReplacedIn) {
  FakePages doc({"cat"});
  // Set before Open, so the dialog finds the document read-only when it sets up its buttons.
  doc.editable = false;
  frmReplace dialog(doc);
  dialog.Open(true, "cat");
  EXPECT_TRUE(dialog.cmdFindNext.Enabled());
  EXPECT_FALSE(dialog.cmdReplace.Enabled());
  EXPECT_FALSE(dialog.cmdReplaceAll.Enabled());
  dialog.txtReplace.SetText("dog");
  // Calls the handler directly, past the disabled button, to show that the handler too leaves the
  // text alone.
  dialog.cmdReplaceAll_Click();
  EXPECT_EQ(doc.Box().Text(), "cat");
}

// "alpha" is selected while "beta" is passed to Open, so the two sources of the search text
// disagree and the winner can be seen. On closing, the text goes back through
// RememberFindBarSearch.
TEST_F(ReplaceTest, TheFindBarsTextWinsOverTheSelectionAndComesBack) {
  FakePages doc({"alpha beta"});
  doc.Box().SetSelStart(0);
  doc.Box().SetSelLength(5);
  frmReplace dialog(doc);
  dialog.Open(false, "beta");
  EXPECT_EQ(dialog.txtSearch.Text(), "beta");
  EXPECT_FALSE(mainframe::ReplaceMode);
  dialog.SetReplaceLayout();
  // This flag lives outside the dialog and would stay set after it, so Unload has to clear it
  // along with the dialog's own mode.
  EXPECT_TRUE(mainframe::ReplaceMode);
  // Closed, the program's dialog mode lets the find bar open again.
  dialog.Unload();
  EXPECT_EQ(doc.remembered, "beta");
  EXPECT_FALSE(dialog.ReplaceMode());
  EXPECT_FALSE(mainframe::ReplaceMode);
}

TEST_F(ReplaceTest, FindNextWalksThePageImagesAndComesBackWhenThereIsNoMore) {
  FakeImages doc({{"a", "cat"}, {"no", "match"}, {"cat", "and", "concatenate"}});
  frmReplace dialog(doc);
  dialog.Open(false, "cat");
  // Clicks Find Next until "No more matches found.": the page and word of
  // each match.
  auto findAll = [&] {
    std::vector<std::pair<int32_t, int32_t>> found;
    // The limit of six clicks ends the loop even if the message never comes; the three matches and
    // the final click need only four.
    for (int i = 0; i < 6; ++i) {
      const std::size_t said = script.Messages().size();
      // Which click will report the end is not known beforehand, so an answer is queued for each
      // one.
      script.AnswerMessage(1);
      dialog.cmdFindNext_Click();
      if (script.Messages().size() > said) break;
      found.push_back({doc.page, doc.Page().start});
    }
    return found;
  };
  // Without whole words the cat inside "concatenate" is found as well.
  EXPECT_EQ(findAll(), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {3, 1}, {3, 3}}));
  EXPECT_EQ(Said(), std::vector<std::string>{"No more matches found."});


  // Whole words: nothing after page 3's first cat, and the search goes
  // back to the page and word it began at.
  doc.GoToPage(1, 3);
  // Has to follow GoToPage, which resets the selection. With word 1 selected the search starts at
  // word 2, and the whole-word "cat" on page 1 is not reached because the search does not wrap
  // round.
  doc.Page().SetSelection(1, 1);
  dialog.chkWholeWord.SetValue(1);
  dialog.chkWholeWord.Click();
  EXPECT_EQ(findAll(), (std::vector<std::pair<int32_t, int32_t>>{}));
  doc.GoToPage(1, 1);
  doc.Page().SetSelection(2, 1);
  // Each click is a search of its own. The first one finds word 1 of page 3; the second begins
  // there, fails and returns there, which is why the page is 3 afterwards and not 1.
  EXPECT_EQ(findAll(), (std::vector<std::pair<int32_t, int32_t>>{{3, 1}}));
  EXPECT_EQ(doc.page, 3);
}

// The only "cat" is the selected one, so the search runs through pages 2 and 3 in vain. GoToPage
// leaves a caret at word 1, so a start of 2 proves that the dialog restored the selection as well
// as the page.
TEST_F(ReplaceTest, NoMoreMatchesOnPageImagesGoesBackToWhereTheSearchBegan) {
  FakeImages doc({{"a", "cat"}, {"dog"}, {"bird"}});
  doc.Page().SetSelection(2, 1);
  frmReplace dialog(doc);
  dialog.Open(false, "cat");
  script.AnswerMessage(1);
  dialog.cmdFindNext_Click();
  EXPECT_EQ(Said(), std::vector<std::string>{"No more matches found."});
  EXPECT_EQ(doc.page, 1);
  EXPECT_EQ(doc.Page().start, 2);
}

// Two found words take a replacement of one: "cat" goes into the first and a no-break space, shown
// as "_", into the second. The page keeps its four words.
TEST_F(ReplaceTest, ReplaceOnAPageImageRewritesTheFoundWords) {
  FakeImages doc({{"the", "red", "dog", "sat"}});
  frmReplace dialog(doc);
  dialog.Open(true, "red dog");
  dialog.txtReplace.SetText("cat");
  dialog.cmdFindNext_Click();
  dialog.cmdReplace_Click();
  EXPECT_EQ(doc.Shown()[0], (std::vector<std::string>{"the", "cat", "_", "sat"}));
  EXPECT_TRUE(doc.dirty);
}

// One match lies on page 1, two on page 2 and one on page 3, hence 4, including the one before the
// caret. The replacement "cats" holds "cat" itself, so a search that met its own work again would
// count too many or never end.
TEST_F(ReplaceTest, ReplaceAllOnPageImagesGoesBothWaysFromTheStart) {
  FakeImages doc({{"cat", "one"}, {"a", "cat", "cat"}, {"cat"}});
  // Sets the page directly instead of through GoToPage; the caret is placed on the line after.
  doc.page = 2;
  doc.Page().SetSelection(3, 0);  // the caret before the second cat of page 2
  frmReplace dialog(doc);
  dialog.Open(true, "cat");
  dialog.txtReplace.SetText("cats");
  script.AnswerMessage(1);
  dialog.cmdReplaceAll_Click();
  EXPECT_EQ(doc.Shown(), (std::vector<std::vector<std::string>>{
                             {"cats", "one"}, {"a", "cats", "cats"}, {"cats"}}));
  EXPECT_EQ(Said(), std::vector<std::string>{"4 occurrences replaced."});
  EXPECT_EQ(doc.page, 2);
  EXPECT_EQ(doc.Page().start, 3);
}

// A Replace All stopped with Yes keeps the replacements made and says how
// many (it put every word back).
TEST_F(ReplaceTest, AStoppedReplaceAllOnPageImagesKeepsWhatItReplacedAndCountsIt) {
  FakeImages doc({{"cat"}, {"cat", "cat"}, {"cat"}});
  frmReplace dialog(doc);
  dialog.Open(true, "cat");
  dialog.txtReplace.SetText("dog");
  int changes = 0;
  bool hourglass = false;
  // Runs within each GoToPage. The interrupt comes only at the first change, so the way back to
  // page 1 is not interrupted again. hourglass is overwritten at each change, so its final value
  // comes from the last one and shows that the pointer was still on then.
  doc.onPageChange = [&] {
    hourglass = dialog.GetMousePointer() == zt::forms::MousePointer::Hourglass && doc.pointers == std::vector{true};
    if (++changes == 1) dialog.InterruptSearch();  // Esc on the way to page 2
  };
  script.AnswerMessage(6);  // Yes, stop
  script.AnswerMessage(1);  // the count, OK
  dialog.cmdReplaceAll_Click();
  // The request to stop comes on the way to page 2, yet one more word is replaced there before the
  // question is asked. That gives one replacement on page 1 and one on page 2, the 2 of the
  // message.
  EXPECT_EQ(doc.Shown(), (std::vector<std::vector<std::string>>{{"dog"}, {"dog", "cat"}, {"cat"}}));
  ASSERT_EQ(Said().size(), 2u);
  // rfind with position 0 tests whether the message begins with this text; what follows is left
  // open.
  EXPECT_EQ(Said()[0].rfind("Do you want to stop the Replace All operation?", 0), 0u);
  EXPECT_EQ(Said()[1], "2 occurrences replaced.");
  EXPECT_EQ(doc.page, 1);
  EXPECT_TRUE(dialog.cmdReplaceAll.Enabled());
  EXPECT_TRUE(hourglass) << "the hourglass while the pages are searched";
  // On once and off once: a stopped run must give the pointer back just as a finished one does.
  EXPECT_EQ(doc.pointers, (std::vector<bool>{true, false}));
  EXPECT_EQ(dialog.GetMousePointer(), zt::forms::MousePointer::Default);
}

TEST_F(ReplaceTest, ALockedUnderlyingTextIsFoundInButNotReplaced) {
  FakeImages doc({{"cat"}});
  // IsEditable still answers true in this fake, so it is this permission alone that disables the
  // replace buttons.
  doc.unlocked = false;
  frmReplace dialog(doc);
  dialog.Open(true, "cat");
  EXPECT_TRUE(dialog.cmdFindNext.Enabled());
  EXPECT_FALSE(dialog.cmdReplace.Enabled());
  EXPECT_FALSE(dialog.cmdReplaceAll.Enabled());
  dialog.txtReplace.SetText("dog");
  dialog.cmdReplaceAll_Click();
  EXPECT_EQ(doc.Shown()[0], std::vector<std::string>{"cat"});
}

}  // namespace
}  // namespace TextBoxModule
