// Zandrel Tessaly - GPL-3.0-or-later
// The find and replace dialog over a document of hand-made pages.
#include "app/textedit/frmreplace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "outside/richtext/textdocument.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/textcontrols.h"

namespace TextBoxModule {
namespace {

// Each page is its own box; the current one is the search box.
class FakePages : public ReplacePorts {
 public:
  explicit FakePages(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
      pages.push_back(std::make_unique<ATX45Lib::TextDocument>());
      pages.back()->SetText(t);
    }
  }
  int16_t ActiveDocTag() override { return 1; }
  ATX45Lib::TextDocument* SearchBox(int16_t) override { return pages[page - 1].get(); }
  bool IsEditable(int16_t) override { return editable; }
  void MarkDirty(int16_t) override { dirty = true; }
  int32_t PageCount(int16_t) override { return static_cast<int32_t>(pages.size()); }
  int32_t CurrentPage(int16_t) override { return page; }
  void GoToPage(int16_t, int32_t p) override { page = p; }
  void FocusDocument(int16_t) override {}
  void RememberFindBarSearch(const std::string& text) override { remembered = text; }

  ATX45Lib::TextDocument& Box() { return *pages[page - 1]; }

  std::vector<std::unique_ptr<ATX45Lib::TextDocument>> pages;
  int32_t page = 1;
  bool editable = true, dirty = false;
  std::string remembered;
};

struct ReplaceTest : ::testing::Test {
  std::vector<std::string> Said() const {
    std::vector<std::string> out;
    for (const auto& m : script.Messages()) out.push_back(m.text);
    return out;
  }
  zt::forms::DialogScript script;
};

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

TEST_F(ReplaceTest, AReadOnlyDocumentCannotBeReplacedIn) {
  FakePages doc({"cat"});
  doc.editable = false;
  frmReplace dialog(doc);
  dialog.Open(true, "cat");
  EXPECT_TRUE(dialog.cmdFindNext.Enabled());
  EXPECT_FALSE(dialog.cmdReplace.Enabled());
  EXPECT_FALSE(dialog.cmdReplaceAll.Enabled());
  dialog.txtReplace.SetText("dog");
  dialog.cmdReplaceAll_Click();
  EXPECT_EQ(doc.Box().Text(), "cat");
}

TEST_F(ReplaceTest, TheFindBarsTextWinsOverTheSelectionAndComesBack) {
  FakePages doc({"alpha beta"});
  doc.Box().SetSelStart(0);
  doc.Box().SetSelLength(5);
  frmReplace dialog(doc);
  dialog.Open(false, "beta");
  EXPECT_EQ(dialog.txtSearch.Text(), "beta");
  dialog.Unload();
  EXPECT_EQ(doc.remembered, "beta");
  EXPECT_FALSE(dialog.ReplaceMode());
}

}  // namespace
}  // namespace TextBoxModule
