// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/treeview.h"

#include <QTreeWidget>

#include "platform/core/errors.h"
#include "platform/forms/form_p.h"

namespace zt::forms {
namespace {
// Wraps a QTreeWidget as a flat list of top-level nodes, translating between the 1-based indexes
// callers use and Qt's 0-based rows. A node's text sits in column 0 and its key in a custom data
// role of the same item, so the widget holds all the state. Additions, clearing and selection from
// code run under a QSignalBlocker, which keeps them from reaching NodeClick through
// currentItemChanged.
QTreeWidget* TreeOf(const Control& c) {
  return static_cast<QTreeWidget*>(c.Internals().widget.data());
}
constexpr int kKeyRole = Qt::UserRole + 1;
}  // namespace

TreeView::TreeView(Form& form, std::string name, Control* container)
    : Control(MakeControlImpl(form, std::move(name), new QTreeWidget, container)) {
  QTreeWidget* tree = TreeOf(*this);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(false);
  // Only the user's choice is a NodeClick; SelectNode blocks the signal.
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                   [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
                     // item is null when the tree is left without a current item; there is no
                     // index to report then.
                     if (!item || !NodeClick) return;
                     const int index = TreeOf(*this)->indexOfTopLevelItem(item) + 1;
                     zt::Guard(EventName(*this, "NodeClick"), [&] { NodeClick(index); });
                   });
}

// The third argument is ignored. A new item goes to the end, so the count after the insertion is
// its index: the third node added returns 3.
int TreeView::AddNode(const std::string& key, const std::string& text, const std::string&) {
  QTreeWidget* tree = TreeOf(*this);
  const QSignalBlocker block(tree);
  auto* item = new QTreeWidgetItem(tree, QStringList{QString::fromStdString(text)});
  item->setData(0, kKeyRole, QString::fromStdString(key));
  return tree->topLevelItemCount();
}
void TreeView::ClearNodes() {
  const QSignalBlocker block(TreeOf(*this));
  TreeOf(*this)->clear();
}
int TreeView::NodeCount() const { return TreeOf(*this)->topLevelItemCount(); }
std::string TreeView::NodeText(int index) const {
  // Index 1 is row 0. topLevelItem returns null for a row out of range, so 0 or NodeCount() + 1
  // gives an empty string.
  QTreeWidgetItem* item = TreeOf(*this)->topLevelItem(index - 1);
  return item ? item->text(0).toStdString() : std::string();
}
std::string TreeView::NodeKey(int index) const {
  QTreeWidgetItem* item = TreeOf(*this)->topLevelItem(index - 1);
  return item ? item->data(0, kKeyRole).toString().toStdString() : std::string();
}
void TreeView::SelectNode(int index) {
  QTreeWidget* tree = TreeOf(*this);
  QTreeWidgetItem* item = tree->topLevelItem(index - 1);
  if (!item) return;
  // Only signals the tree itself emits are held back; its selection model is another object and
  // still updates the view.
  const QSignalBlocker block(tree);
  tree->setCurrentItem(item);
}
int TreeView::SelectedIndex() const {
  QTreeWidgetItem* item = TreeOf(*this)->currentItem();
  // Row 0 is reported as 1, which leaves 0 free to mean that no node is current.
  return item ? TreeOf(*this)->indexOfTopLevelItem(item) + 1 : 0;
}
void TreeView::SetHideSelection(bool) {
  // Qt keeps the selection visible when the tree loses the focus.
}

}  // namespace zt::forms
