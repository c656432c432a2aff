// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/lists.h"

#include <memory>
#include <utility>

#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QLineEdit>
#include <QListWidget>
#include <QEvent>

#include "platform/core/errors.h"
#include "platform/forms/form_p.h"
#include "platform/forms/qtconvert_p.h"
#include "platform/forms/runtime.h"

namespace zt::forms {
namespace {

// Implements a combo box and a list box as thin layers over QComboBox and QListWidget. The Qt
// widget holds the state: items, current row, and even the sorted flag, kept as a property that
// AddItem reads back. The constructors turn Qt signals into the Click, Change, DblClick and
// SelectionChange handlers through Fire. Methods that change a row check the index first and raise
// error 380, while those that read one answer with an empty or false value. Adding items blocks
// the widget's signals; most other changes leave them on, so code can fire handlers too.
constexpr const char* kSortedProperty = "ztSorted";

// The unchecked cast holds because the ComboBox constructor hands MakeControlImpl a QComboBox;
// ListOf relies on the ListBox constructor in the same way.
QComboBox* ComboOf(const Control& c) { return static_cast<QComboBox*>(c.Internals().widget.data()); }
QListWidget* ListOf(const Control& c) {
  return static_cast<QListWidget*>(c.Internals().widget.data());
}

// Where a sorted list puts a new item: after the items that do not sort
// after it, without regard to case.
template <typename TextAt>
int SortedPosition(int count, const QString& item, TextAt textAt) {
  // A linear scan that stops at the first item sorting after the new one, so equal items keep the
  // order they were added in. Adding "banana" to "apple", "Banana", "cherry" passes the first two
  // and returns 2. An empty list gives 0.
  int pos = 0;
  while (pos < count && QString::compare(textAt(pos), item, Qt::CaseInsensitive) <= 0) ++pos;
  return pos;
}

// Being noreturn, it lets callers use the index straight after their range check.
[[noreturn]] void InvalidValue() { Raise(380, "Invalid property value"); }

// Clears a combo box's "changed since the last choice" flag when the user
// presses a key or a mouse button on it.
class ChoiceStart : public QObject {
 public:
  // The flag is shared with the signal handlers made in the ComboBox constructor, so it lives as
  // long as the last of them.
  ChoiceStart(QObject* parent, std::shared_ptr<bool> changed)
      : QObject(parent), changed_(std::move(changed)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
      *changed_ = false;
    }
    // The filter just watches; the event goes on to the box or its edit field.
    return false;
  }

 private:
  std::shared_ptr<bool> changed_;
};

}  // namespace

ComboBox::ComboBox(Form& form, std::string name, Control* container, ComboStyle style,
                   bool sorted)
    : Control(MakeControlImpl(form, std::move(name), new QComboBox, container)) {
  QComboBox* box = ComboOf(*this);
  box->setProperty(kSortedProperty, sorted);
  // Making the box editable creates its line edit, so this must come before the lineEdit() calls
  // below. Style() later reads the style back from this setting.
  box->setEditable(style == ComboStyle::DropDownCombo);
  // Without this, Enter in the edit field would add the typed text to the list.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setCurrentIndex(-1);
  // Choosing an item from the list is a click even when it is the item
  // already current (choosing "Width" again must fit again); a choice that
  // changes the index fires once, from the change.  A press on the box
  // starts a choice: a change made by code before it says nothing about it.
  auto changed = std::make_shared<bool>(false);
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [this, changed](int index) {
    *changed = true;
    if (index >= 0) Fire(Click, "Click");
  });
  // Qt sends activated after currentIndexChanged. Going from row 0 to row 2 fires Click from the
  // change and sets the flag, so this handler just resets it. Choosing row 2 again changes no
  // index, the flag is still false, and Click fires here.
  QObject::connect(box, &QComboBox::activated, box, [this, box, changed](int index) {
    const bool fired = *changed;
    *changed = false;
    if (index >= 0 && !fired && index == box->currentIndex()) Fire(Click, "Click");
  });
  auto* starts = new ChoiceStart(box, changed);
  box->installEventFilter(starts);
  // The line edit is a widget of its own and gets its own presses and keys, so the filter has to
  // sit on it as well as on the box.
  if (QLineEdit* edit = box->lineEdit()) edit->installEventFilter(starts);
  if (QLineEdit* edit = box->lineEdit()) {
    edit->setText(QString());
    // Connected after the field is emptied, so construction fires nothing. From then on typing and
    // changes from code both reach Change.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { Fire(Change, "Change"); });
  }
}

ComboStyle ComboBox::Style() const {
  return ComboOf(*this)->isEditable() ? ComboStyle::DropDownCombo : ComboStyle::DropDownList;
}

void ComboBox::AddItem(const std::string& item) {
  QComboBox* box = ComboOf(*this);
  const QString text = QString::fromStdString(item);
  // Adding never changes what the edit field shows.
  const QString shown = box->isEditable() ? box->currentText() : QString();
  const QSignalBlocker block(box);
  if (box->property(kSortedProperty).toBool()) {
    box->insertItem(SortedPosition(box->count(), text, [box](int i) { return box->itemText(i); }),
                    text);
  } else {
    box->addItem(text);
  }
  // Qt makes the first item of an empty box current, which would put its text in the edit field.
  // With "" shown and "50%" added, the field is set back to "" and ListIndex then reports -1, as
  // the text differs from the item.
  if (box->isEditable() && box->currentText() != shown) box->setEditText(shown);
}

void ComboBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) InvalidValue();
  // Signals stay on here: if Qt moves the current index as the row goes, Click fires for the new
  // one.
  ComboOf(*this)->removeItem(index);
}

void ComboBox::Clear() {
  QComboBox* box = ComboOf(*this);
  box->clear();
  // Typed text belongs to no item, so removing the items need not remove it.
  if (box->lineEdit()) box->lineEdit()->clear();
}

namespace {

// A colour picture for a list item: filled, or framed on white when
// outlined; an inner colour sits in the middle third.
QPixmap ColourPicture(const QComboBox* box, QColor outer, const QColor* inner, bool outlined) {
  // Sizes follow the box's font. A height of 16 gives a picture 24 by 16, an outline rectangle of
  // 23 by 15, and a middle of 9 by 9 starting at 7, 3. The rectangle is one less each way because
  // drawRect with a thin pen paints one pixel beyond its width and height.
  const int side = box->fontMetrics().height();
  QPixmap picture(side * 3 / 2, side);
  QPainter painter;
  picture.fill(outlined ? QColor(Qt::white) : outer);
  painter.begin(&picture);
  const QRect all = picture.rect().adjusted(0, 0, -1, -1);
  const QRect middle = all.adjusted(all.width() / 3, all.height() / 4, -all.width() / 3, -all.height() / 4);
  if (outlined) {
    painter.setPen(QPen(outer, 2));
    // A pen 2 wide straddles the rectangle's edge; moving in by 1 keeps the frame inside the
    // picture.
    painter.drawRect(all.adjusted(1, 1, -1, -1));
    if (inner) {
      painter.setPen(QPen(*inner, 2));
      painter.drawRect(middle);
    }
  } else {
    if (inner) painter.fillRect(middle, *inner);
    // The grey frame goes on last, over the fill, so a pale colour still shows where it ends.
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawRect(all);
  }
  painter.end();
  return picture;
}

}  // namespace

void ComboBox::SetItemColour(int index, Colour colour, bool outlined) {
  if (index < 0 || index >= ListCount()) InvalidValue();
  QComboBox* box = ComboOf(*this);
  const QPixmap picture = ColourPicture(box, ToQColor(colour), nullptr, outlined);
  // The icon size belongs to the whole box, not to one item. Pictures drawn with the same font
  // have the same size, so setting it again for another item changes nothing.
  box->setIconSize(picture.size());
  box->setItemIcon(index, QIcon(picture));
}

void ComboBox::SetItemColours(int index, Colour inner, Colour outer, bool outlined) {
  if (index < 0 || index >= ListCount()) InvalidValue();
  QComboBox* box = ComboOf(*this);
  const QColor in = ToQColor(inner);
  // ColourPicture takes the outer colour first, the reverse of this method's parameters.
  const QPixmap picture = ColourPicture(box, ToQColor(outer), &in, outlined);
  box->setIconSize(picture.size());
  box->setItemIcon(index, QIcon(picture));
}

int ComboBox::ListCount() const { return ComboOf(*this)->count(); }

int32_t ComboBox::FittingWidth() const {
  QComboBox* box = ComboOf(*this);
  const QComboBox::SizeAdjustPolicy policy = box->sizeAdjustPolicy();
  // The size hint covers the widest item under this policy, so it is set just for the measurement
  // and then put back.
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const int pixels = box->sizeHint().width();
  box->setSizeAdjustPolicy(policy);
  return PixelsToTwipsX(pixels);
}

void ComboBox::StopCompletingFromList() { ComboOf(*this)->setCompleter(nullptr); }
std::string ComboBox::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return ComboOf(*this)->itemText(index).toStdString();
}
int ComboBox::ListIndex() const {
  QComboBox* box = ComboOf(*this);
  // An edit field changed by typing no longer stands for the item.
  if (box->isEditable() && box->currentIndex() >= 0 &&
      box->currentText() != box->itemText(box->currentIndex())) {
    // With "100%" chosen at row 2 and "105" typed over it, Qt still has 2 as the current index,
    // but the answer is -1.
    return -1;
  }
  return box->currentIndex();
}
void ComboBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) InvalidValue();
  QComboBox* box = ComboOf(*this);
  if (box->currentIndex() == index) {
    // Qt ignores a request for the index it already has, so text typed over the item is put back
    // by hand. That fires Change but not Click.
    if (index >= 0 && box->isEditable() && box->currentText() != box->itemText(index)) {
      box->setEditText(box->itemText(index));
    }
    return;
  }
  box->setCurrentIndex(index);
  if (index < 0 && box->lineEdit()) box->lineEdit()->clear();
}
std::string ComboBox::Text() const { return ComboOf(*this)->currentText().toStdString(); }
void ComboBox::SetText(const std::string& text) {
  QComboBox* box = ComboOf(*this);
  const QString t = QString::fromStdString(text);
  if (box->isEditable()) {
    // The current index stays where it was; ListIndex compares the texts to tell whether it still
    // counts.
    if (box->currentText() != t) box->setEditText(t);
    return;
  }
  // MatchFixedString ignores case, so "width" finds "Width".
  const int index = box->findText(t, Qt::MatchFixedString);
  if (index < 0) InvalidValue();  // a drop-down list shows only its items
  box->setCurrentIndex(index);
}
std::size_t ComboBox::SelStart() const {
  QLineEdit* edit = ComboOf(*this)->lineEdit();
  if (!edit) return 0;
  // With nothing selected Qt gives a selection start of -1, which would become a huge unsigned
  // number; the cursor position is used instead.
  return static_cast<std::size_t>(edit->hasSelectedText() ? edit->selectionStart()
                                                          : edit->cursorPosition());
}
std::size_t ComboBox::SelLength() const {
  QLineEdit* edit = ComboOf(*this)->lineEdit();
  return edit ? static_cast<std::size_t>(edit->selectionLength()) : 0;
}
void ComboBox::SetSelection(std::size_t start, std::size_t length) {
  if (QLineEdit* edit = ComboOf(*this)->lineEdit()) {
    edit->setSelection(static_cast<int>(start), static_cast<int>(length));
  }
}

ListBox::ListBox(Form& form, std::string name, Control* container, bool sorted)
    : Control(MakeControlImpl(form, std::move(name), new QListWidget, container)) {
  QListWidget* list = ListOf(*this);
  list->setProperty(kSortedProperty, sorted);
  // Click follows the current row, so clicking the row already current does not fire it. A row of
  // -1, when nothing is current, is passed over.
  QObject::connect(list, &QListWidget::currentRowChanged, list, [this](int row) {
    if (row >= 0) Fire(Click, "Click");
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                   [this] { Fire(DblClick, "DblClick"); });
  QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                   [this] { Fire(SelectionChange, "SelectionChange"); });
}
void ListBox::SetMultiSelect(int mode) {
  ListOf(*this)->setSelectionMode(mode == 1   ? QAbstractItemView::MultiSelection
                                  : mode == 2 ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
}
bool ListBox::Selected(int index) const {
  if (index < 0 || index >= ListCount()) return false;
  return ListOf(*this)->item(index)->isSelected();
}
void ListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= ListCount()) InvalidValue();
  ListOf(*this)->item(index)->setSelected(selected);
}
int ListBox::SelCount() const { return static_cast<int>(ListOf(*this)->selectedItems().size()); }
void ListBox::SetItems(const std::vector<std::string>& items) {
  QListWidget* list = ListOf(*this);
  // The block silences the widget's own signals, not its model's, so the view still redraws. Any
  // selection is lost without a SelectionChange.
  const QSignalBlocker block(list);
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(items.size()));
  for (const auto& item : items) texts.push_back(QString::fromStdString(item));
  list->clear();
  list->addItems(texts);
}
void ListBox::AddItem(const std::string& item) {
  QListWidget* list = ListOf(*this);
  const QString text = QString::fromStdString(item);
  const QSignalBlocker block(list);
  // An item put in above the current row moves that row's index without a Click: with row 1
  // current, an insertion at 0 makes ListIndex 2.
  if (list->property(kSortedProperty).toBool()) {
    list->insertItem(
        SortedPosition(list->count(), text, [list](int i) { return list->item(i)->text(); }), text);
  } else {
    list->addItem(text);
  }
}
void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) InvalidValue();
  // takeItem hands the item over to the caller, so it must be deleted here.
  delete ListOf(*this)->takeItem(index);
}
// Signals stay on, unlike in SetItems, so losing a selection can fire SelectionChange.
void ListBox::Clear() { ListOf(*this)->clear(); }
int ListBox::ListCount() const { return ListOf(*this)->count(); }
std::string ListBox::List(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  return ListOf(*this)->item(index)->text().toStdString();
}
int ListBox::ListIndex() const { return ListOf(*this)->currentRow(); }
void ListBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) InvalidValue();
  ListOf(*this)->setCurrentRow(index);
}
// With no current row this asks for List(-1), which is empty.
std::string ListBox::Text() const { return List(ListIndex()); }

}  // namespace zt::forms
