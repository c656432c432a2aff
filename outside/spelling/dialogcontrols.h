// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_SPELLING_DIALOGCONTROLS_H
#define OUTSIDE_SPELLING_DIALOGCONTROLS_H

// The controls of the spelling dialogs that the forms runtime's own kinds
// do not cover: a one-line word box and a word list that tell when a mouse
// button goes down on them (the dialogs speak the word then), and a list
// view of rows in columns (the ranked misspellings).  They sit on a form
// like the runtime's controls.  Setting a value from code fires Change or
// Click as the user's change does.  UI thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/widgetcontrol.h"

namespace SpellingControls {

class WordTextBox : public zt::forms::WidgetControl {
 public:
  WordTextBox(zt::forms::Form& form, std::string name, zt::forms::Control* container = nullptr);
  std::string Text() const;
  void SetText(const std::string& text);  // fires Change when it differs
  void SetLocked(bool locked);
  bool Locked() const;

  std::function<void()> Change;
  std::function<void()> MouseDown;
};

// A list of words; sorted lists keep their items in order without regard
// to case.  A multiple-selection list turns one item's selection on or off
// per click.
class WordListBox : public zt::forms::WidgetControl {
 public:
  WordListBox(zt::forms::Form& form, std::string name, zt::forms::Control* container = nullptr,
              bool sorted = false, bool multiSelect = false);
  void AddItem(const std::string& item);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;
  std::string List(int index) const;  // "" outside the list
  int ListIndex() const;
  void SetListIndex(int index);  // fires Click when it changes
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);  // fires Click
  int SelCount() const;

  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void()> MouseDown;
};

// Rows of cells under column headers; rows are numbered from 1.
class ReportView : public zt::forms::WidgetControl {
 public:
  ReportView(zt::forms::Form& form, std::string name, zt::forms::Control* container = nullptr);
  void SetColumns(const std::vector<std::string>& headers, const std::vector<int32_t>& widthsTwips);
  void Clear();
  int AddRow(const std::vector<std::string>& cells);  // the new row's number
  int RowCount() const;
  std::string Cell(int row, int column) const;  // column from 0
  void SetCell(int row, int column, const std::string& text);
  int SelectedRow() const;  // 0: none
  // Selects and shows a row (0 clears the selection); fires no event.
  void SelectRow(int row);

  // The user clicked a row or released a key in the list.
  std::function<void()> ItemClick;
  std::function<void(int& keyCode, int shift)> KeyUp;
};

}  // namespace SpellingControls

#endif  // OUTSIDE_SPELLING_DIALOGCONTROLS_H
