// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_LISTVIEW_H
#define PLATFORM_FORMS_LISTVIEW_H

// A list view in report view: columns with a header text, a key and a
// width in twips, and rows of a text (the first column) with sub-items
// (sub-item n is column n + 1).  Rows are addressed by their 1-based
// index, 0 standing for none, as the tree view's nodes are.  The selection
// stays visible when the list loses the focus.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/control.h"

namespace zt::forms {

class ListView : public Control {
 public:
  ListView(Form& form, std::string name, Control* container = nullptr);

  void AddColumn(const std::string& text, const std::string& key, int32_t width);
  int ColumnCount() const;
  std::string ColumnKey(int column) const;  // column counted from 1
  void SetColumnHeadersVisible(bool visible);

  // Returns the new row's index.
  int AddItem(const std::string& text);
  void SetSubItem(int index, int subItem, const std::string& text);
  std::string ItemText(int index) const;  // "" outside the list
  std::string SubItem(int index, int subItem) const;
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;

  // Selecting from code does not fire ItemClick (as in the original).
  void SelectItem(int index);
  int SelectedIndex() const;  // 0: none
  void EnsureVisible(int index);

  // Check boxes on the rows (set before rows are added); a row added
  // afterwards starts unchecked.
  void SetCheckboxes(bool on);
  bool Checked(int index) const;  // false outside the list
  void SetChecked(int index, bool checked);
  // The user ticked or cleared a row's box (not fired from code).
  std::function<void(int index)> ItemCheck;

  // Labels the user may edit (F2, or a click on the selected row); set
  // before rows are added.  AfterLabelEdit gets the row and the new text
  // once the edit ends, the row still showing its old text; true puts the
  // new text in, false keeps the old.  Not fired from code.
  void SetLabelEdit(bool on);
  void StartLabelEdit(int index);
  void SetItemText(int index, const std::string& text);
  std::function<bool(int index, const std::string& text)> AfterLabelEdit;
  // A double click on a row.
  std::function<void(int index)> DblClick;

  // The user chose a row (mouse or keys); fires on every click of a row.
  std::function<void(int index)> ItemClick;
  // A mouse button went down on the list: button 1 left, 2 right, 4
  // middle; shift as for keys.  Runs before the row under it is chosen.
  std::function<void(int button, int shift)> MouseDown;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_LISTVIEW_H
