// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/windowtext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/wordref/dictionarypagereading.h"
#include "outside/richtext/textdocument.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace wordreftest {
namespace {

using LexicalModule::DocTag;

// FakeWindow ignores the tag it is given, so the value is free.
constexpr DocTag kDoc = 3;

// One window: a text box, a page image's words, or a dictionary page.
class FakeWindow final : public LexicalModule::WindowTextPorts {
 public:
  // kNone is the one kind without a text box. A picture or page window still hands out its box,
  // which lets the tests show that the box is passed over there.
  enum Kind { kNone, kText, kPicture, kPage };
  // The forms runtime and the form are set up for the page kind alone; in the other kinds page
  // stays null.
  explicit FakeWindow(Kind k) : kind(k) {
    if (kind != kPage) return;
    zt::forms::Runtime::Start();
    form = std::make_unique<zt::forms::Form>("frmChildDoc");
    page = &form->Add<LexicalModule::DictionaryPageView>("DictionaryPage");
  }
  LexicalModule::DictionaryPageView* Page(DocTag) override { return page; }
  ATX45Lib::TextDocument* TextBox(DocTag) override { return kind == kNone ? nullptr : &box; }
  bool IsDisplayingPicture(DocTag) override { return kind == kPicture; }
  int32_t SelectStartWord(DocTag) override { return wordStart; }
  int32_t SelectLength(DocTag) override { return wordCount; }
  // Words are numbered from 1, so word 2 is "big". A number outside 1 to 3 makes at() throw and
  // fails the test.
  std::string WordText(DocTag, int32_t word) override { return words.at(static_cast<std::size_t>(word - 1)); }
  // Selects characters 4 to 6 wherever the caret is. In "the cat sat" that is "cat", so this word
  // in a result shows that the port was asked.
  void SelectWordAtCaret(DocTag) override {
    box.SetSelStart(4);
    box.SetSelLength(3);
  }

  Kind kind;
  ATX45Lib::TextDocument box;
  std::vector<std::string> words{"the", "big", "cat"};
  // With a count of 0 this is a caret at the second word, not a selection.
  int32_t wordStart = 2, wordCount = 0;
  std::unique_ptr<zt::forms::Form> form;
  // Points at the view added to form, so it is good only as long as form lives.
  LexicalModule::DictionaryPageView* page = nullptr;
};

TEST(WindowText, TheWordToLookUpIsTheSelectionOrTheWordAtTheCaret) {
  struct Case {
    FakeWindow::Kind kind;
    int32_t selLength;  // of the text box, or the page image's words
    bool required;
    std::string word;
  };
  // The flag asks for a real selection: without one the answer is empty, where otherwise the word
  // at the caret is taken. On a page image, start 2 and length 2 join words 2 and 3 to "big cat",
  // and length 0 falls back to word 2, "big".
  const Case cases[] = {
      {FakeWindow::kText, 3, false, "the"},    {FakeWindow::kText, 0, false, "cat"},
      {FakeWindow::kText, 0, true, ""},        {FakeWindow::kPicture, 2, true, "big cat"},
      {FakeWindow::kPicture, 0, false, "big"}, {FakeWindow::kPicture, 0, true, ""},
      {FakeWindow::kNone, 3, false, ""},
  };
  for (const Case& c : cases) {
    FakeWindow window(c.kind);
    window.box.SetText("the cat sat");
    // Outside a text window the box keeps an empty selection, so the word cannot have come from
    // it.
    window.box.SetSelLength(c.kind == FakeWindow::kText ? c.selLength : 0);
    window.wordCount = c.selLength;
    LexicalModule::WindowText text(window);
    EXPECT_EQ(text.SelectedWord(kDoc, c.required), c.word)
        << c.kind << " " << c.selLength << " " << c.required;
  }
}

TEST(WindowText, TheLanguageAtTheCaretIsThePagesRunOrTheBoxsTag) {
  struct Case {
    FakeWindow::Kind kind;
    int32_t tag;
    int32_t language;
  };
  // The 9 is the reading language passed in, and it comes back when the window has nothing better.
  // A tag of 0x50000000 + 1036 gives 1036, but 0x50010000 names no language. The picture row has a
  // good tag and still gives 9, because the tag counts in a text window alone.
  const Case cases[] = {
      {FakeWindow::kText, 0x50000000 + 1036, 1036},
      {FakeWindow::kText, 0, 9},
      {FakeWindow::kText, 0x50010000, 9},
      {FakeWindow::kPicture, 0x50000000 + 1036, 9},
      {FakeWindow::kNone, 0, 9},
  };
  for (const Case& c : cases) {
    FakeWindow window(c.kind);
    window.box.SetText("word");
    window.box.SetNTag(c.tag);
    EXPECT_EQ(LexicalModule::WindowText(window).LanguageAtCaret(kDoc, 9), c.language) << c.tag;
  }
  FakeWindow window(FakeWindow::kPage);
  window.page->SetPage("<p>a <a href=\"lang:12\" style=\"text-decoration:none\">cheval</a></p>");
  // The page reads "a cheval", so position 3 lies inside the link, whose address lang:12 gives the
  // language. Position 0 is outside it and gets the fallback.
  window.page->Select(3, 0);
  EXPECT_EQ(LexicalModule::WindowText(window).LanguageAtCaret(kDoc, 9), 12);
  window.page->Select(0, 0);
  EXPECT_EQ(LexicalModule::WindowText(window).LanguageAtCaret(kDoc, 9), 9);
}

// A dictionary window's page stands in for its text box; a protected box
// is selected in all the same and keeps its protection.
TEST(WindowText, APageStandsForTheBoxAndAProtectedBoxIsSelectedAllTheSame) {
  FakeWindow page(FakeWindow::kPage);
  page.page->SetPlainText("pony: a small horse");
  // The box holds other words than the page, so reading from it by mistake would show.
  page.box.SetText("unseen");
  LexicalModule::WindowText onPage(page);
  // Counting from 0, the five characters from 8 on are "small".
  onPage.Select(kDoc, 8, 5);
  EXPECT_EQ(onPage.ReadingText(kDoc), "pony: a small horse");
  EXPECT_EQ(onPage.SelText(kDoc), "small");
  EXPECT_EQ(onPage.SelStart(kDoc), 8);
  EXPECT_EQ(page.box.SelLength(), 0);

  FakeWindow text(FakeWindow::kText);
  text.box.SetText("the cat sat");
  text.box.SetWriteProtect(ATX45Lib::kReadOnly);
  LexicalModule::WindowText inBox(text);
  inBox.Select(kDoc, 4, 3);
  EXPECT_EQ(inBox.SelText(kDoc), "cat");
  EXPECT_EQ(text.box.WriteProtect(), ATX45Lib::kReadOnly);
  // A negative start or length is taken as 0, which leaves a caret at the beginning.
  inBox.Select(kDoc, -2, -1);
  EXPECT_EQ(inBox.SelStart(kDoc), 0);
  EXPECT_EQ(inBox.SelLength(kDoc), 0);
}

TEST(WindowText, TheWordAtTheCaretIsSelectedWhenNothingIs) {
  struct Case {
    int32_t start, length;
    std::string selected;
  };
  // Position 5 lies inside "cat", which is selected whole. The last case already has two
  // characters selected, and they must stay as they are and not grow to the full word.
  for (const Case& c : {Case{5, 0, "cat"}, Case{0, 0, "the"}, Case{0, 2, "th"}}) {
    ATX45Lib::TextDocument box;
    box.SetText("the cat sat");
    box.SetSelStart(c.start);
    box.SetSelLength(c.length);
    LexicalModule::SelectWordAtCaret(box);
    EXPECT_EQ(box.SelText(), c.selected) << c.start;
  }
}

}  // namespace
}  // namespace wordreftest
