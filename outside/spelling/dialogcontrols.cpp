// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/spelling/dialogcontrols.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "platform/core/errors.h"

namespace SpellingControls {

namespace {

// Calls back when a mouse button goes down on the widget (before it
// handles the press).
class PressWatcher final : public QObject {
 public:
  // The filter is a child of the object given as parent, so Qt deletes it together with the widget
  // it watches.
  PressWatcher(QObject* parent, std::function<void()> pressed)
      : QObject(parent), pressed_(std::move(pressed)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt sends the second press of a double click as MouseButtonDblClick, so a double click calls
    // back once.
    if (event->type() == QEvent::MouseButtonPress) pressed_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> pressed_;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Callers use the index straight after this check, so they rely on the raise not returning.
void BadIndex() { zt::Raise(380, "Invalid property value"); }

}  // namespace

// ---- WordTextBox

WordTextBox::WordTextBox(zt::forms::Form& form, std::string name, zt::forms::Control* container)
    : WidgetControl(form, std::move(name), new QLineEdit, container) {
  auto* line = static_cast<QLineEdit*>(OwnWidget());
  // textChanged comes from typing and from setText alike, which is how SetText fires Change. With
  // the line edit as context object, the connection ends when the widget does.
  QObject::connect(line, &QLineEdit::textChanged, line, [this] { Fire(Change, "Change"); });
  line->installEventFilter(new PressWatcher(line, [this] { Fire(MouseDown, "MouseDown"); }));
}

std::string WordTextBox::Text() const { return S(static_cast<QLineEdit*>(OwnWidget())->text()); }
void WordTextBox::SetText(const std::string& text) {
  auto* line = static_cast<QLineEdit*>(OwnWidget());
  // Writing the same text again would still move the cursor and drop the selection and undo
  // history, so equal text is left alone.
  if (line->text() != Q(text)) line->setText(Q(text));
}
void WordTextBox::SetLocked(bool locked) { static_cast<QLineEdit*>(OwnWidget())->setReadOnly(locked); }
bool WordTextBox::Locked() const { return static_cast<QLineEdit*>(OwnWidget())->isReadOnly(); }

// ---- WordListBox

namespace {
QListWidget* ListOf(QWidget* w) {
  return static_cast<QListWidget*>(w);
}
}  // namespace

WordListBox::WordListBox(zt::forms::Form& form, std::string name, zt::forms::Control* container,
                         bool sorted, bool multiSelect)
    : WidgetControl(form, std::move(name), new QListWidget, container) {
  QListWidget* list = ListOf(OwnWidget());
  // AddItem reads this flag back to find the place of a new word. Qt's own sorting stays off, so
  // existing items are not rearranged.
  list->setProperty("ztSorted", sorted);
  list->setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection
                                     : QAbstractItemView::SingleSelection);
  if (multiSelect) {
    // Clicking an item here can change its selection while the current row stays put, so Click
    // follows the selection and not the row.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this] { Fire(Click, "Click"); });
  } else {
    QObject::connect(list, &QListWidget::currentRowChanged, list, [this](int row) {
      // Row -1 means that no item is current any more, for example after the list is emptied, and
      // is not a click.
      if (row >= 0) Fire(Click, "Click");
    });
  }
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this] { Fire(DblClick, "DblClick"); });
  // After the press has made the item current, so the handler reads it.
  QObject::connect(list, &QListWidget::itemPressed, list, [this] { Fire(MouseDown, "MouseDown"); });
}

void WordListBox::AddItem(const std::string& item) {
  QListWidget* list = ListOf(OwnWidget());
  const QString text = Q(item);
  // Filling the list must not look like a click, so the widget's signals are held back until the
  // method returns.
  const QSignalBlocker block(list);
  if (list->property("ztSorted").toBool()) {
    // Binary search for the first item that sorts after the new word. Adding "bear" to "apple",
    // "Bear", "cat": mid 1 compares equal, so lo becomes 2; mid 2 is greater, so hi becomes 2, and
    // the word goes in at 2, behind its equal.
    int lo = 0, hi = list->count();
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (QString::compare(list->item(mid)->text(), text, Qt::CaseInsensitive) <= 0) lo = mid + 1;
      else hi = mid;
    }
    list->insertItem(lo, text);
  } else {
    list->addItem(text);
  }
}

void WordListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) BadIndex();
  // takeItem hands the item over to the caller, so it has to be deleted here. Signals are not
  // blocked: in a single-selection list, removing the current row can make a neighbour current and
  // fire Click.
  delete ListOf(OwnWidget())->takeItem(index);
}
void WordListBox::Clear() { ListOf(OwnWidget())->clear(); }
int WordListBox::ListCount() const { return ListOf(OwnWidget())->count(); }
std::string WordListBox::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return S(ListOf(OwnWidget())->item(index)->text());
}
int WordListBox::ListIndex() const { return ListOf(OwnWidget())->currentRow(); }
void WordListBox::SetListIndex(int index) {
  // -1 is allowed and leaves no row current.
  if (index < -1 || index >= ListCount()) BadIndex();
  QListWidget* list = ListOf(OwnWidget());
  if (list->selectionMode() == QAbstractItemView::MultiSelection) {
    const QSignalBlocker block(list);
    // Only the current row moves: NoUpdate keeps the user's selected items as they are, and the
    // blocked signals mean no Click.
    list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  } else {
    // This also selects the row, and Click follows from currentRowChanged if the row is a
    // different one and not -1.
    list->setCurrentRow(index);
  }
}
bool WordListBox::Selected(int index) const {
  if (index < 0 || index >= ListCount()) return false;
  return ListOf(OwnWidget())->item(index)->isSelected();
}
void WordListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= ListCount()) BadIndex();
  // In a multiple-selection list, Click comes from itemSelectionChanged, so setting the state an
  // item already has fires nothing.
  ListOf(OwnWidget())->item(index)->setSelected(selected);
}
int WordListBox::SelCount() const {
  return static_cast<int>(ListOf(OwnWidget())->selectedItems().size());
}

// ---- ReportView

namespace {
QTreeWidget* TreeOf(QWidget* w) { return static_cast<QTreeWidget*>(w); }

class KeyUpWatcher final : public QObject {
 public:
  KeyUpWatcher(QObject* parent, std::function<void(int)> released)
      : QObject(parent), released_(std::move(released)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      // A key held down sends repeated release events marked as auto-repeat; only the real release
      // is passed on.
      if (!key->isAutoRepeat()) released_(key->key());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(int)> released_;
};

// The Windows key code of the keys a list is walked with.
int KeyCodeOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Up: return 38;
    case Qt::Key_Down: return 40;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    // Letters and digits have the same number in Qt and Windows (Key_A is 0x41, so 65). Qt's
    // special keys lie far above this range and give 0 unless listed above.
    default: return qtKey >= 0x20 && qtKey < 0x7F ? qtKey : 0;
  }
}
}  // namespace

ReportView::ReportView(zt::forms::Form& form, std::string name, zt::forms::Control* container)
    : WidgetControl(form, std::move(name), new QTreeWidget, container) {
  QTreeWidget* tree = TreeOf(OwnWidget());
  tree->setRootIsDecorated(false);
  tree->setAllColumnsShowFocus(true);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  // Row numbers are positions in the order of adding; sorting would make the numbers AddRow
  // returned point at other rows.
  tree->setSortingEnabled(false);
  tree->setUniformRowHeights(true);
  QObject::connect(tree, &QTreeWidget::itemClicked, tree, [this] { Fire(ItemClick, "ItemClick"); });
  tree->installEventFilter(new KeyUpWatcher(tree, [this](int qtKey) {
    // KeyUp takes the code by reference, so it needs a variable; what the handler writes into it
    // is dropped. The shift argument is 0 whatever modifiers are held.
    int code = KeyCodeOf(qtKey);
    Fire([&] {
      if (KeyUp) KeyUp(code, 0);
    }, "KeyUp");
  }));
}

void ReportView::SetColumns(const std::vector<std::string>& headers,
                            const std::vector<int32_t>& widthsTwips) {
  QTreeWidget* tree = TreeOf(OwnWidget());
  QStringList labels;
  for (const std::string& h : headers) labels << Q(h);
  tree->setColumnCount(static_cast<int>(headers.size()));
  tree->setHeaderLabels(labels);
  // A twip is 1/1440 inch: at 96 dpi a pixel is 15 twips, so a width of 1500 becomes 100 pixels.
  // The max keeps a reported dpi of 0 from dividing by zero.
  const double perPixel = 1440.0 / std::max(1, tree->logicalDpiX());
  for (std::size_t i = 0; i < widthsTwips.size() && i < headers.size(); ++i)
    tree->setColumnWidth(static_cast<int>(i), static_cast<int>(widthsTwips[i] / perPixel));
}

void ReportView::Clear() { TreeOf(OwnWidget())->clear(); }

int ReportView::AddRow(const std::vector<std::string>& cells) {
  QTreeWidget* tree = TreeOf(OwnWidget());
  const QSignalBlocker block(tree);
  // Constructing the item with the tree as parent appends it as the last row and gives the tree
  // ownership, so the row count afterwards is the new row's number.
  auto* item = new QTreeWidgetItem(tree);
  for (std::size_t i = 0; i < cells.size(); ++i) item->setText(static_cast<int>(i), Q(cells[i]));
  return tree->topLevelItemCount();
}

int ReportView::RowCount() const { return TreeOf(OwnWidget())->topLevelItemCount(); }

std::string ReportView::Cell(int row, int column) const {
  QTreeWidget* tree = TreeOf(OwnWidget());
  if (row < 1 || row > tree->topLevelItemCount()) return {};
  return S(tree->topLevelItem(row - 1)->text(column));
}

void ReportView::SetCell(int row, int column, const std::string& text) {
  QTreeWidget* tree = TreeOf(OwnWidget());
  if (row < 1 || row > tree->topLevelItemCount()) BadIndex();
  tree->topLevelItem(row - 1)->setText(column, Q(text));
}

int ReportView::SelectedRow() const {
  QTreeWidget* tree = TreeOf(OwnWidget());
  const auto selected = tree->selectedItems();
  if (selected.isEmpty()) return 0;
  // The tree counts from 0 and callers from 1, which leaves 0 free to mean no selection.
  return tree->indexOfTopLevelItem(selected.front()) + 1;
}

void ReportView::SelectRow(int row) {
  QTreeWidget* tree = TreeOf(OwnWidget());
  const QSignalBlocker block(tree);
  if (row < 1 || row > tree->topLevelItemCount()) {
    // clearSelection leaves the current item in place, but SelectedRow reads the selection and so
    // returns 0 afterwards. Unlike SetCell, a row outside the list raises no error here.
    tree->clearSelection();
    return;
  }
  QTreeWidgetItem* item = tree->topLevelItem(row - 1);
  tree->setCurrentItem(item);
  item->setSelected(true);
  tree->scrollToItem(item);
}

}  // namespace SpellingControls
