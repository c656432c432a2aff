// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_TREEVIEW_H
#define PLATFORM_FORMS_TREEVIEW_H

// A tree view of top-level nodes addressed by their 1-based index, with a
// key, a text and the key of an image.

#include <functional>
#include <string>

#include "platform/forms/control.h"

namespace zt::forms {

class TreeView : public Control {
 public:
  TreeView(Form& form, std::string name, Control* container = nullptr);
  // Returns the new node's index.
  int AddNode(const std::string& key, const std::string& text,
              const std::string& imageKey = "");
  void ClearNodes();
  int NodeCount() const;
  std::string NodeText(int index) const;  // "" outside the tree
  std::string NodeKey(int index) const;
  // Selecting from code does not fire NodeClick (as in the original).
  void SelectNode(int index);
  int SelectedIndex() const;  // 0: none
  void SetHideSelection(bool hide);

  // The user chose a node.
  std::function<void(int index)> NodeClick;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_TREEVIEW_H
