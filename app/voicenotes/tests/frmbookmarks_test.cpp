// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/frmbookmarks.h"

#include <gtest/gtest.h>

#include "app/core/application.h"
#include "app/frameface/messagebox.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/userinput.h"

namespace {

namespace user = zt::forms::user;
using Names = std::vector<std::string>;

// Stands in for the window and document behind the bookmarks dialog. A test sets the public fields
// as answers for the dialog to read, and the calls leave their traces in other fields for the
// checks. The document is a real one from a store of its own, so bookmarks added through one
// dialog are there for the next dialog on the same ports.
class FakeBookmarkPorts final : public Bookmarks::BookmarkPorts {
 public:
  FakeBookmarkPorts() {
    doc = store.CreateDocument();
    for (int i = 0; i < 2; ++i) doc->RootSection()->Pages()->Add();
    // Pages count from 1, so Item(1) is the first page and a test moves on with Item(2).
    page = doc->RootSection()->Pages()->Item(1);
  }
  zt::docstore::Document* File() override { return doc.get(); }
  std::shared_ptr<zt::docstore::Page> CurrentPage() override { return page; }
  bool IsImageDocument() override { return image; }
  bool MayEdit() override { return mayEdit; }
  std::string SelectedWord() override { return selected; }
  int32_t ClickedBookmark() override { return clicked; }
  bool AnnotationAtSelection() override { return false; }
  int32_t SelectedWordNumber() override { return word; }
  // The text is kept even when the answer is false, so a refused bookmark leaves an entry here
  // too.
  bool SelectAnchorText(const std::string& text) override {
    anchorTexts.push_back(text);
    return !textHoldsAnchor;
  }
  bool AnchorTextBookmark(int32_t id) override {
    anchors.push_back(Bookmarks::kBookmarkTag + id);
    return true;
  }
  // Takes out every equal tag, and does nothing when the tag is already gone.
  void RemoveTextAnchor(int32_t id) override { std::erase(anchors, Bookmarks::kBookmarkTag + id); }
  std::vector<int32_t> TextAnchorTags() override { return anchors; }
  bool GoTo(const Bookmarks::BookmarkInfo& b) override {
    wentTo = b.description;
    // A position above 0 is a word on a page image and is always reached. A text bookmark holds
    // its id negated: position -2 looks for kBookmarkTag + 2 and fails when that anchor is gone.
    return b.position > 0 || std::count(anchors.begin(), anchors.end(), Bookmarks::kBookmarkTag - b.position) > 0;
  }
  void BookmarksChanged() override { ++changes; }
  void SpeakEntry(const std::string& text) override { spoken = text; }
  void ShowHelpTopic(const std::string&) override {}
  app::Dialogs& Dialogs() override { return dialogs; }
  app::Dialogs dialogs;  // standing alone
  bool Alphabetical() override { return alpha; }
  void SetAlphabetical(bool on) override { alpha = on; }

  zt::docstore::Pagivane store;
  std::shared_ptr<zt::docstore::Document> doc;
  std::shared_ptr<zt::docstore::Page> page;
  bool image = true, mayEdit = true, alpha = true;
  std::string selected, wentTo, spoken;
  int32_t clicked = 0, word = 1, changes = 0;
  std::vector<int32_t> anchors;
  std::vector<std::string> anchorTexts;
  bool textHoldsAnchor = false;
};

Names Listed(frmBookmarks& d) {
  Names out;
  for (int i = 0; i < d.BookmarkList.ListCount(); ++i) out.push_back(d.BookmarkList.List(i));
  return out;
}

// Opens the dialog, types a description and presses Add.
bool AddThrough(FakeBookmarkPorts& ports, const std::string& description, int32_t word) {
  ports.word = word;
  frmBookmarks d(ports);
  d.Load();
  d.Bookmark.SetText(description);
  user::Press(d.Add);
  // A dialog that accepts the bookmark unloads itself, so one still loaded means the description
  // was refused.
  return !d.Loaded();
}

TEST(BookmarksDialog, AddedBookmarksAreListedInEitherOrderAndFoundAgain) {
  FakeBookmarkPorts ports;
  zt::forms::DialogScript script;
  ASSERT_TRUE(AddThrough(ports, "Zebra", 9));
  ports.page = ports.doc->RootSection()->Pages()->Item(2);
  ASSERT_TRUE(AddThrough(ports, "apple", 2));
  ports.page = ports.doc->RootSection()->Pages()->Item(1);
  // The three lie at page 1 word 9, page 2 word 2 and page 1 word 3, added in neither of the two
  // orders checked below.
  ASSERT_TRUE(AddThrough(ports, "Mango", 3));
  EXPECT_EQ(ports.changes, 3);

  frmBookmarks d(ports);
  // Set before Load, which fills the description box from the selected word.
  ports.selected = "  (word), ";
  d.Load();
  EXPECT_EQ(d.Bookmark.Text(), "word") << "the selected word, without its marks, is offered";
  // Case must be ignored here: comparing bytes would put "Mango" and "Zebra" before "apple", which
  // is just the document order expected below.
  EXPECT_EQ(Listed(d), (Names{"apple", "Mango", "Zebra"}));
  // The choice goes back through the ports as well as to the list, so a later dialog can open in
  // the same order.
  user::Press(d.Option2);
  EXPECT_FALSE(ports.alpha);
  EXPECT_EQ(Listed(d), (Names{"Mango", "Zebra", "apple"}));  // page 1 by word, then page 2

  d.BookmarkList.SetListIndex(1);
  EXPECT_EQ(ports.spoken, "Zebra");
  EXPECT_TRUE(d.GoToButton.Enabled());
  user::Press(d.GoToButton);
  EXPECT_EQ(ports.wentTo, "Zebra");
  EXPECT_FALSE(d.Loaded());
  EXPECT_TRUE(script.Messages().empty());
}

TEST(BookmarksDialog, IsShownModallyAndClosedByTheUser) {
  FakeBookmarkPorts ports;
  zt::forms::DialogScript script;
  // Starts at -1 so that a handler that never ran cannot pass for a depth of 1 or 0.
  int depth = -1;
  // The depth is raised only while the dialog is up, so it has to be read from inside the modal
  // call; pressing OK there lets the call return.
  script.OnModal([&](zt::forms::Form& form) {
    depth = app::ModalDialogDepth();
    auto* dialog = dynamic_cast<frmBookmarks*>(&form);
    ASSERT_NE(dialog, nullptr);
    user::Press(dialog->OKButton);
  });
  Bookmarks::ShowBookmarksDialog(ports, nullptr);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(app::ModalDialogDepth(), 0);
}

TEST(BookmarksDialog, BadOrDuplicateDescriptionsAreRefused) {
  FakeBookmarkPorts ports;
  zt::forms::DialogScript script;
  ASSERT_TRUE(AddThrough(ports, "Chapter One", 4));
  // Another word and other capitals, yet refused: the description alone decides, without regard to
  // case.
  EXPECT_FALSE(AddThrough(ports, "CHAPTER one", 5));
  ASSERT_EQ(script.Messages().size(), 1u);
  // Comparing find with 0 checks how the message begins and leaves the rest of its wording free.
  EXPECT_EQ(script.Messages()[0].text.find("Duplicate bookmark."), 0u);

  frmBookmarks d(ports);
  d.Load();
  d.Bookmark.SetText("   ");
  EXPECT_FALSE(d.Add.Enabled());
  EXPECT_EQ(Bookmarks::DocumentBookmarks(*ports.doc).size(), 1u);

  ports.mayEdit = false;  // a read-only window: Go To still works
  // The right to edit changes while the dialog is open, so the list and the buttons are brought up
  // to date by hand.
  d.BuildBookmarkList();
  d.BookmarkList.SetListIndex(0);
  d.UpdateBookmarkButtons();
  EXPECT_FALSE(d.Delete.Enabled());
  EXPECT_TRUE(d.GoToButton.Enabled());
}

TEST(BookmarksDialog, TextBookmarksTakeTheNextIdAndLoseTheirAnchorWhenDeleted) {
  FakeBookmarkPorts ports;
  ports.image = false;
  zt::forms::DialogScript script;
  // The word number plays no part in a text; the bookmark gets an id and an anchor tag instead.
  ASSERT_TRUE(AddThrough(ports, "one", 0));
  ASSERT_TRUE(AddThrough(ports, "two", 0));
  EXPECT_EQ(ports.anchors, (std::vector<int32_t>{Bookmarks::kBookmarkTag + 1, Bookmarks::kBookmarkTag + 2}));
  const auto all = Bookmarks::DocumentBookmarks(*ports.doc);
  EXPECT_EQ(all[1].position, -2);

  ports.alpha = false;
  ports.anchors.erase(ports.anchors.begin());  // "one"'s text was edited away
  ports.clicked = 2;                           // opened by a double click on "two"
  frmBookmarks d(ports);
  d.Load();
  // In document order a bookmark without its anchor has no place and is left out, though the
  // document still holds it.
  EXPECT_EQ(Listed(d), (Names{"two"}));
  EXPECT_EQ(d.BookmarkList.ListIndex(), 0);
  EXPECT_EQ(d.Bookmark.Text(), "");
  user::Press(d.Delete);
  EXPECT_TRUE(ports.anchors.empty());
  // The one left is "one", which the list did not show.
  EXPECT_EQ(Bookmarks::DocumentBookmarks(*ports.doc).size(), 1u);
  EXPECT_TRUE(d.Loaded());

  // "one" is gone from the text: going there says so and keeps the dialog.
  user::Press(d.Option1);
  // The alphabetical list does show "one", now in row 0. Its position -1 asks for kBookmarkTag +
  // 1, which is no longer among the anchors.
  d.BookmarkList.SetListIndex(0);
  user::Press(d.GoToButton);
  EXPECT_TRUE(d.Loaded());
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text.find("Bookmark not found."), 0u);
}

// Deleting the chosen entry leaves no entry chosen: pressing Delete again
// removes no other bookmark of the student's.
TEST(BookmarksDialog, DeletingAnEntryChoosesNoOther) {
  FakeBookmarkPorts ports;
  zt::forms::DialogScript script;
  ASSERT_TRUE(AddThrough(ports, "apple", 2));
  ASSERT_TRUE(AddThrough(ports, "pear", 3));
  frmBookmarks d(ports);
  d.Load();
  d.BookmarkList.SetListIndex(0);
  user::Press(d.Delete);
  EXPECT_EQ(Listed(d), (Names{"pear"}));
  EXPECT_EQ(d.BookmarkList.ListIndex(), -1);
  EXPECT_FALSE(d.Delete.Enabled());
  user::Press(d.Delete);
  ASSERT_EQ(Bookmarks::DocumentBookmarks(*ports.doc).size(), 1u);
  EXPECT_EQ(Bookmarks::DocumentBookmarks(*ports.doc)[0].description, "pear");
}

// In a text the anchor's text is prepared with the description to write
// where no word is; a selection that holds an anchor is refused.
TEST(BookmarksDialog, ATextBookmarkOverAnotherAnchorIsRefused) {
  FakeBookmarkPorts ports;
  ports.image = false;
  zt::forms::DialogScript script;
  ASSERT_TRUE(AddThrough(ports, "one", 0));
  // The description is offered in brackets with a blank on either side.
  EXPECT_EQ(ports.anchorTexts, (std::vector<std::string>{" (one) "}));
  ports.textHoldsAnchor = true;
  EXPECT_FALSE(AddThrough(ports, "two", 0));
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text.find("There is already an annotation at this position."), 0u);
  // The refusal must leave no entry behind in the document for an anchor that was never set.
  EXPECT_EQ(Bookmarks::DocumentBookmarks(*ports.doc).size(), 1u);
}

TEST(BookmarksDialog, AllBookmarksOfThePageGoAndNoOther) {
  FakeBookmarkPorts ports;
  auto second = ports.doc->RootSection()->Pages()->Item(2);
  // The page's two bookmarks stand on either side of the other page's, so a deletion that loses
  // count as entries move up would show.
  Bookmarks::AddBookmarkToFile(*ports.doc, ports.page, 1, "a");
  Bookmarks::AddBookmarkToFile(*ports.doc, second, 1, "b");
  Bookmarks::AddBookmarkToFile(*ports.doc, ports.page, 2, "c");
  Bookmarks::DeleteAllBookmarksOnCurrentPage(ports);
  const auto left = Bookmarks::DocumentBookmarks(*ports.doc);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].description, "b");
}

}  // namespace
