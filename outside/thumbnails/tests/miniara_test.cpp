// Zandrel Tessaly - GPL-3.0-or-later
// The control on a form, offscreen: filling, making the missing
// thumbnails, what the user does and the three events.
#include "outside/thumbnails/miniara.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "outside/thumbnails/tests/thumbnailfixture.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace zt::thumbnails {
namespace {

using testing::PagePicture;
using testing::StoredDocument;

// Drives the thumbnail control on a shown form and checks what its view displays and which events
// come back. The fixture's three handlers append a kind and a page number to one list, so a test
// compares events together with their order. Tests fill the view, mostly through ShowAll, and send
// made-up mouse and key events to the list view. They call Pump before reading the list, because
// the control raises its events after the window event that caused them.
struct Event {
  std::string kind;
  int32_t page;
  bool operator==(const Event&) const = default;
  friend void PrintTo(const Event& e, std::ostream* os) { *os << e.kind << " " << e.page; }
};

class MiniaraTest : public ::testing::Test {
 protected:
  MiniaraTest() : form("frmChildDoc"), thumbs(form.Add<Miniara>("Miniara")) {
    form.Resize(9000, 6000);
    thumbs.Move(0, 0, 9000, 6000);
    form.Show();
    thumbs.PageChosen = [this](int32_t p) { events.push_back({"chosen", p}); };
    thumbs.PageSelected = [this](int32_t p) { events.push_back({"selected", p}); };
    thumbs.PageDeletionAsked = [this](int32_t p) { events.push_back({"delete", p}); };
    thumbs.SetCaption("Page");
  }
  // The control offers no access to its list view, so this searches the application's widgets for
  // one whose object name is the name given to form.Add.
  QListView* View() {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* v = qobject_cast<QListView*>(w); v && v->objectName() == "Miniara") return v;
    return nullptr;
  }
  // Several rounds let work posted during one round be delivered in a later one.
  void Pump() {
    for (int i = 0; i < 3; ++i) zt::forms::Runtime::DoEvents();
  }
  // What the window's code does to fill the view (make what is missing,
  // then fill again).
  bool ShowAll(StoredDocument& d, int32_t current) {
    if (thumbs.ShowPages(d.Pages(), current)) return true;
    for (int n = 1; n <= d.Pages().Count(); ++n)
      if (!d.Page(n)->ContainsThumbnail()) {
        // The flag is set after the stream is written. ThumbnailList::Fill reads a stream only
        // when the page's flag is set, so without the flag the second fill would still report the
        // page as missing.
        thumbs.TakeThumbnail(PagePicture(n), *d.Page(n), 0);
        d.Page(n)->SetContainsThumbnail(true);
        d.doc->SetHasThumbnails(true);
        // Adds up over calls, so a test that counts a second ShowAll sets it to 0 first.
        ++made;
      }
    return thumbs.ShowPages(d.Pages(), current);
  }
  // Rows count from 0, so page 4 is row 3. Mouse events go to the viewport, where an item view
  // receives them, while Key sends to the view itself.
  void Mouse(QEvent::Type type, int row) {
    QListView* v = View();
    const QPoint at = v->visualRect(v->model()->index(row, 0)).center();
    QMouseEvent e(type, at, v->viewport()->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &e);
  }
  void Click(int row) {
    Mouse(QEvent::MouseButtonPress, row);
    Mouse(QEvent::MouseButtonRelease, row);
  }
  void Key(int key) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(View(), &e);
  }

  zt::forms::Form form;
  // Refers to the control made by form.Add, so form must be declared first: members are built in
  // declaration order.
  Miniara& thumbs;
  std::vector<Event> events;
  int made = 0;
};

TEST_F(MiniaraTest, ShowsThePagesMadeOnceAndSavedWithTheDocument) {
  const std::string path = zt::testing::MakeTempDir("thumbs") + "/doc.znd";
  {
    StoredDocument d(5);
    EXPECT_TRUE(ShowAll(d, 3));
    EXPECT_EQ(made, 5);
    d.doc->SetFileName(path);
    d.doc->SaveFile();
  }
  zt::docstore::Pagivane store;
  auto doc = store.OpenDocument(path);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->HasThumbnails());
  // Calls ShowPages directly, since ShowAll would make missing thumbnails and hide a failure to
  // save them. True here means that the five came from the file.
  EXPECT_TRUE(thumbs.ShowPages(*doc->RootSection()->Pages(), 3));
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->model()->rowCount(), 5);
  EXPECT_EQ(View()->currentIndex().row(), 2);
  EXPECT_EQ(View()->model()->index(1, 0).data().toString(), "Page 2");
  EXPECT_FALSE(thumbs.List().Picture(5).IsEmpty());
  Pump();
  EXPECT_TRUE(events.empty());  // the program's own fill raises nothing
}

TEST_F(MiniaraTest, DamagedThumbnailIsMadeAgain) {
  StoredDocument d(3);
  ASSERT_TRUE(ShowAll(d, 1));
  made = 0;
  // Replaces just the bytes. The first fill must find the damage and clear the flag, otherwise
  // ShowAll has nothing to make and the count stays 0.
  d.Page(2)->ThumbnailStream()->Write("garbage");
  EXPECT_TRUE(ShowAll(d, 1));
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(thumbs.List().Picture(2).IsEmpty());
}

TEST_F(MiniaraTest, UserActionsBecomeEvents) {
  StoredDocument d(6);
  ASSERT_TRUE(ShowAll(d, 1));
  Pump();
  Click(3);
  Pump();
  EXPECT_EQ(events, (std::vector<Event>{{"selected", 4}}));
  events.clear();
  // Row 3 is already selected, so this press adds no second "selected" event before "chosen".
  Mouse(QEvent::MouseButtonPress, 3);
  Mouse(QEvent::MouseButtonRelease, 3);
  Mouse(QEvent::MouseButtonDblClick, 3);
  Mouse(QEvent::MouseButtonRelease, 3);
  Key(Qt::Key_Delete);
  Pump();
  EXPECT_EQ(events, (std::vector<Event>{{"chosen", 4}, {"delete", 4}}));
  events.clear();

  // The program shows another page: selected, no event.
  thumbs.SetShownPage(6);
  Pump();
  EXPECT_EQ(View()->currentIndex().row(), 5);
  EXPECT_TRUE(events.empty());

  // The game pad steps and chooses.
  int32_t west = 1, button = 1, other = 2;
  // The game-pad members take non-const references, which cannot bind to literals, hence the
  // variables.
  bool down = true, up = false;
  thumbs.GamePadDirection(true, west);
  thumbs.GamePadDirection(false, west);  // a release moves nothing
  thumbs.GamePadButton(button, up);
  thumbs.GamePadButton(other, down);
  thumbs.GamePadButton(button, down);
  Pump();
  // West from page 6 selects page 5, which button 1 then chooses. The direction release, the
  // button release and button 2 leave no trace.
  EXPECT_EQ(events, (std::vector<Event>{{"selected", 5}, {"chosen", 5}}));
  EXPECT_EQ(View()->currentIndex().row(), 4);
}

TEST_F(MiniaraTest, DeletingThePageFromTheEventRefillsTheView) {
  StoredDocument d(4);
  ASSERT_TRUE(ShowAll(d, 2));
  // Replaces the recording handler and refills the view from inside the event. Removing page 2 of
  // 4 leaves three, and min(2, 3) selects the new page 2, which is row 1.
  thumbs.PageDeletionAsked = [&](int32_t p) {
    d.Pages().Remove(p);
    thumbs.ShowPages(d.Pages(), std::min(p, d.Pages().Count()));
  };
  Key(Qt::Key_Delete);
  Pump();
  EXPECT_EQ(View()->model()->rowCount(), 3);
  EXPECT_EQ(View()->currentIndex().row(), 1);
}

TEST_F(MiniaraTest, MarksSizesAndLabels) {
  StoredDocument d(3);
  ASSERT_TRUE(ShowAll(d, 1));
  thumbs.SetPageNumberOffset(4);
  thumbs.MarkLowConfidencePage(2);
  thumbs.SetPageConfidence(2, 88);
  thumbs.SetPageConfidence(3, 99);
  const QAbstractItemModel* m = View()->model();
  // The offset changes the label alone: 2 + 4 gives "Page 6", while the marking calls above still
  // take the index 2.
  EXPECT_EQ(m->index(1, 0).data().toString(), "Page 6");
  EXPECT_TRUE(m->index(1, 0).data(Qt::ForegroundRole).isValid());
  // Page 3 has a confidence of 99 but no low-confidence mark, and the percentage by itself must
  // not colour the label.
  EXPECT_FALSE(m->index(2, 0).data(Qt::ForegroundRole).isValid());
  EXPECT_EQ(m->index(1, 0).data(Qt::ToolTipRole).toString(), "Page 6: 88% recognised");
  thumbs.SetThumbnailSize(140);
  EXPECT_EQ(thumbs.ThumbnailSize(), 140);
  EXPECT_EQ(View()->iconSize().height(), kShownSide * 140 / 100);
  const QPixmap icon = m->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
  EXPECT_EQ(icon.height(), kShownSide * 140 / 100);
}

}  // namespace
}  // namespace zt::thumbnails
