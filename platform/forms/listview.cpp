// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/listview.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "platform/core/errors.h"
#include "platform/forms/form_p.h"
#include "platform/forms/runtime.h"

namespace zt::forms {
namespace {

// Shows the rows as top-level items of a QTreeWidget, turning the 1-based indexes of callers into
// Qt's 0-based ones. The constructor connects Qt's signals to the handlers, and methods that
// change a label, a tick or the selection block those signals so that code fires nothing. Each row
// stores its accepted label beside the visible one; comparing the two tells a label edit from a
// tick. A flag shared by the press filter and the signal handlers keeps a click from being
// reported twice. SetCheckboxes and SetLabelEdit leave properties that AddItem reads, so they come
// before the rows.
constexpr int kKeyRole = Qt::UserRole + 1;
// The label as it stood before the user's edit.
constexpr int kLabelRole = Qt::UserRole + 2;
constexpr const char* kLabelEditProperty = "ztLabelEdit";
// Set on the view while its rows carry check boxes.
constexpr const char* kCheckboxesProperty = "ztCheckboxes";

QTreeWidget* ViewOf(const Control& c) {
  return static_cast<QTreeWidget*>(c.Internals().widget.data());
}

// A press on the rows: MouseDown first, and the row the press chooses is
// reported once, by the press, not also by the change of the current row.
class PressWatcher final : public QObject {
 public:
  // The watcher just refers to the flag; the shared pointers held by the view's signal handlers
  // keep it alive, so those connections must stay as long as the watcher does.
  PressWatcher(ListView& view, bool& pressing, QObject* parent)
      : QObject(parent), view_(view), pressing_(pressing) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      int button = 0;
      if (mouse->button() == Qt::LeftButton)
        button = 1;
      else if (mouse->button() == Qt::RightButton)
        button = 2;
      else if (mouse->button() == Qt::MiddleButton)
        button = 4;
      const int shift = ShiftFlagsOf(static_cast<int>(mouse->modifiers()));
      if (view_.MouseDown) {
        zt::Guard(EventName(view_, "MouseDown"), [&] { view_.MouseDown(button, shift); });
      }
      // Set after MouseDown has returned and before the view handles the press, so the change of
      // current row that follows stays quiet and itemPressed reports it.
      pressing_ = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      // A press on empty space brings no itemPressed, so the release must clear the flag too, or
      // later moves by key would go unreported.
      pressing_ = false;
    }
    return false;
  }

 private:
  ListView& view_;
  bool& pressing_;
};

// Enter in a label's edit box ends the edit and goes no further: passed
// on, it would reach the window and press its default button, which
// closes a dialog before the new label is taken.
class LabelDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    // Qt's delegate goes first because it is what ends the edit. It can answer false for Enter
    // even so, which is why both Enter keys are turned into true below.
    const bool handled = QStyledItemDelegate::eventFilter(editor, event);
    if (event->type() != QEvent::KeyPress) return handled;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return handled || key == Qt::Key_Return || key == Qt::Key_Enter;
  }
};

}  // namespace

ListView::ListView(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QTreeWidget, container)) {
  QTreeWidget* view = ViewOf(*this);
  view->setRootIsDecorated(false);
  // The view does not take ownership of a delegate; making the view its parent gets it deleted.
  view->setItemDelegate(new LabelDelegate(view));
  view->setUniformRowHeights(true);
  // A new QTreeWidget starts with one column, and AddColumn appends, so without this the first
  // column added would be the second.
  view->setColumnCount(0);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  // A stretched last column would not keep the width given to AddColumn.
  view->header()->setStretchLastSection(false);
  view->header()->setSectionsMovable(false);
  auto pressing = std::make_shared<bool>(false);
  // Mouse events arrive at the viewport, not at the view itself. Qt runs the filter installed last
  // first, so MouseDown comes before the view's own handling.
  view->viewport()->installEventFilter(new PressWatcher(*this, *pressing, view));
  auto fire = [this](QTreeWidgetItem* item) {
    if (!item || !ItemClick) return;
    const int index = ViewOf(*this)->indexOfTopLevelItem(item) + 1;
    zt::Guard(EventName(*this, "ItemClick"), [&] { ItemClick(index); });
  };
  // Keys move the current row and select it; SelectItem blocks the
  // signal, and the focus arriving makes a row current without choosing it.
  QObject::connect(view, &QTreeWidget::currentItemChanged, view,
                   [fire, pressing](QTreeWidgetItem* item, QTreeWidgetItem*) {
                     if (!*pressing && item && item->isSelected()) fire(item);
                   });
  // A click on row 3 sets the flag, passes currentItemChanged in silence and fires ItemClick(3)
  // here, even if row 3 was already current. An arrow key to row 4 has no press and fires from
  // currentItemChanged instead.
  QObject::connect(view, &QTreeWidget::itemPressed, view,
                   [fire, pressing](QTreeWidgetItem* item, int) {
                     *pressing = false;
                     fire(item);
                   });
  QObject::connect(view, &QTreeWidget::itemChanged, view, [this](QTreeWidgetItem* item, int column) {
    // SetSubItem does not block signals, so its changes arrive here and are dropped.
    if (column != 0) return;
    QTreeWidget* v = ViewOf(*this);
    const int index = v->indexOfTopLevelItem(item) + 1;
    const QString before = item->data(0, kLabelRole).toString();
    // For an edit of "Old" to "New", the item already holds "New" and the stored label "Old". The
    // row is set back to "Old", the handler gets "New", and the answer decides which text stays.
    // With no handler the new text is kept.
    if (item->text(0) != before) {
      bool keep = true;
      const QString edited = item->text(0);
      const std::string text = edited.toStdString();
      if (AfterLabelEdit) {
        // The handler sees the row as it stood (it finds its own record by
        // the old label); the new one goes in only when it is kept.
        {
          const QSignalBlocker block(v);
          item->setText(0, before);
        }
        keep = zt::GuardValue(EventName(*this, "AfterLabelEdit"), false, [&] { return AfterLabelEdit(index, text); });
      }
      // The handler may have emptied the list.
      if (v->indexOfTopLevelItem(item) < 0) return;
      // Writing the text or the stored label would otherwise call this handler again.
      const QSignalBlocker block(v);
      if (keep) {
        item->setText(0, edited);
        // The stored label must move with the text, or the next tick of the row would look like a
        // label edit.
        item->setData(0, kLabelRole, edited);
      } else {
        item->setText(0, before);
      }
      return;
    }
    // The label is unchanged here, so the change is taken as a tick. The item already has its new
    // state, so the handler can ask Checked(index).
    if (!ItemCheck) return;
    zt::Guard(EventName(*this, "ItemCheck"), [&] { ItemCheck(index); });
  });
  QObject::connect(view, &QTreeWidget::itemDoubleClicked, view, [this](QTreeWidgetItem* item, int) {
    if (!item || !DblClick) return;
    const int index = ViewOf(*this)->indexOfTopLevelItem(item) + 1;
    zt::Guard(EventName(*this, "DblClick"), [&] { DblClick(index); });
  });
}

void ListView::SetCheckboxes(bool on) { ViewOf(*this)->setProperty(kCheckboxesProperty, on); }

void ListView::SetLabelEdit(bool on) {
  QTreeWidget* view = ViewOf(*this);
  view->setProperty(kLabelEditProperty, on);
  // The triggers alone are not enough: a row also needs the editable flag that AddItem gives it.
  view->setEditTriggers(on ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                           : QAbstractItemView::NoEditTriggers);
}

void ListView::StartLabelEdit(int index) {
  QTreeWidget* view = ViewOf(*this);
  // topLevelItem gives null outside the list, so index 0 or one past the end does nothing.
  if (QTreeWidgetItem* item = view->topLevelItem(index - 1)) view->editItem(item, 0);
}

void ListView::SetItemText(int index, const std::string& text) {
  QTreeWidget* view = ViewOf(*this);
  QTreeWidgetItem* item = view->topLevelItem(index - 1);
  if (!item) Raise(380, "Invalid property value");
  const QSignalBlocker block(view);
  item->setText(0, QString::fromStdString(text));
  // Stored along with the text so that a later tick is not mistaken for a label edit.
  item->setData(0, kLabelRole, item->text(0));
}

bool ListView::Checked(int index) const {
  QTreeWidgetItem* item = ViewOf(*this)->topLevelItem(index - 1);
  return item && item->checkState(0) == Qt::Checked;
}

void ListView::SetChecked(int index, bool checked) {
  QTreeWidget* view = ViewOf(*this);
  QTreeWidgetItem* item = view->topLevelItem(index - 1);
  if (!item) Raise(380, "Invalid property value");
  const QSignalBlocker block(view);
  item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void ListView::AddColumn(const std::string& text, const std::string& key, int32_t width) {
  QTreeWidget* view = ViewOf(*this);
  const int column = view->columnCount();
  // The column must exist before its header text, key and width can be set; its number is the old
  // count.
  view->setColumnCount(column + 1);
  QTreeWidgetItem* header = view->headerItem();
  header->setText(column, QString::fromStdString(text));
  header->setData(column, kKeyRole, QString::fromStdString(key));
  view->setColumnWidth(column, TwipsToPixelsX(width));
}

int ListView::ColumnCount() const { return ViewOf(*this)->columnCount(); }

std::string ListView::ColumnKey(int column) const {
  // Columns count from 1 here but from 0 in Qt; 0 or a number past the last gives an empty key.
  if (column < 1 || column > ColumnCount()) return {};
  return ViewOf(*this)->headerItem()->data(column - 1, kKeyRole).toString().toStdString();
}

void ListView::SetColumnHeadersVisible(bool visible) { ViewOf(*this)->setHeaderHidden(!visible); }

int ListView::AddItem(const std::string& text) {
  QTreeWidget* view = ViewOf(*this);
  // Rows need a column to show in. Since this one counts, AddColumn called afterwards would start
  // at the second column, so columns go in before rows.
  if (view->columnCount() == 0) view->setColumnCount(1);
  const QSignalBlocker block(view);
  // Constructing the item with the view appends it and makes the view its owner.
  auto* item = new QTreeWidgetItem(view, QStringList{QString::fromStdString(text)});
  item->setData(0, kLabelRole, item->text(0));
  if (view->property(kLabelEditProperty).toBool()) item->setFlags(item->flags() | Qt::ItemIsEditable);
  if (view->property(kCheckboxesProperty).toBool()) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a box only for an item that has a check state, so even unchecked has to be set.
    item->setCheckState(0, Qt::Unchecked);
  }
  // The row went in at the end, so the count is its 1-based index.
  return view->topLevelItemCount();
}

void ListView::SetSubItem(int index, int subItem, const std::string& text) {
  QTreeWidgetItem* item = ViewOf(*this)->topLevelItem(index - 1);
  // With 3 columns, sub-items 1 and 2 are valid. Sub-item 0 is the label, which goes through
  // SetItemText because its stored copy must change too.
  if (!item || subItem < 1 || subItem >= ColumnCount()) Raise(380, "Invalid property value");
  item->setText(subItem, QString::fromStdString(text));
}

std::string ListView::ItemText(int index) const { return SubItem(index, 0); }

std::string ListView::SubItem(int index, int subItem) const {
  QTreeWidgetItem* item = ViewOf(*this)->topLevelItem(index - 1);
  if (!item || subItem < 0) return {};
  return item->text(subItem).toStdString();
}

void ListView::RemoveItem(int index) {
  QTreeWidget* view = ViewOf(*this);
  if (index < 1 || index > view->topLevelItemCount()) Raise(380, "Invalid property value");
  // Qt may make a neighbour current when the current row goes; blocked, that does not fire
  // ItemClick.
  const QSignalBlocker block(view);
  // takeTopLevelItem gives up ownership, so the row is deleted here.
  delete view->takeTopLevelItem(index - 1);
}

void ListView::Clear() {
  const QSignalBlocker block(ViewOf(*this));
  ViewOf(*this)->clear();
}

int ListView::ListCount() const { return ViewOf(*this)->topLevelItemCount(); }

void ListView::SelectItem(int index) {
  QTreeWidget* view = ViewOf(*this);
  const QSignalBlocker block(view);
  QTreeWidgetItem* item = view->topLevelItem(index - 1);
  // Index 0, or any other without a row, clears both the current row and the selection.
  if (!item) {
    view->setCurrentItem(nullptr);
    view->clearSelection();
    return;
  }
  view->setCurrentItem(item);
  item->setSelected(true);
}

int ListView::SelectedIndex() const {
  QTreeWidget* view = ViewOf(*this);
  QTreeWidgetItem* item = view->currentItem();
  // A row can be current without being selected, as when focus arrives, and then counts as none.
  return item && item->isSelected() ? view->indexOfTopLevelItem(item) + 1 : 0;
}

void ListView::EnsureVisible(int index) {
  QTreeWidget* view = ViewOf(*this);
  if (QTreeWidgetItem* item = view->topLevelItem(index - 1)) view->scrollToItem(item);
}

}  // namespace zt::forms
