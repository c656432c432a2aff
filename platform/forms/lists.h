// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_LISTS_H
#define PLATFORM_FORMS_LISTS_H

// Combo boxes and list boxes.  Indexes are 0-based; -1 is "nothing
// selected".  A sorted list keeps its items in order without regard to
// case, as items are added.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace zt::forms {

enum class ComboStyle { DropDownCombo = 0, DropDownList = 2 };

class ComboBox : public Control {
 public:
  ComboBox(Form& form, std::string name, Control* container = nullptr,
           ComboStyle style = ComboStyle::DropDownCombo, bool sorted = false);
  ComboStyle Style() const;

  void AddItem(const std::string& item);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;
  std::string List(int index) const;  // "" outside the list
  // A colour picture beside the item's text (an image combo's colour
  // choices); outlined draws a dark frame round it.  Error 380 outside.
  void SetItemColour(int index, Colour colour, bool outlined = false);
  // Two colours: a word's inside a unit's (plain) or the word's frame
  // inside the unit's (outlined).
  void SetItemColours(int index, Colour inner, Colour outer, bool outlined);

  int ListIndex() const;
  // Fires Click when the index changes (an index outside the list is
  // error 380, "Invalid property value").
  void SetListIndex(int index);

  // The edit field's text (the selected item for a drop-down list).
  std::string Text() const;
  // Fires Change when the edit field's text differs.
  void SetText(const std::string& text);
  std::size_t SelStart() const;
  std::size_t SelLength() const;
  void SetSelection(std::size_t start, std::size_t length);
  // The width (twips) the closed box needs to show its widest item whole,
  // in its own font, with its arrow and frame.
  int32_t FittingWidth() const;
  // Typing no longer completes the edit field from the list's items, as an
  // editable box does here: a box of typed numbers takes "50" as 50, not
  // as the list's "500%".
  void StopCompletingFromList();

  std::function<void()> Click;
  std::function<void()> Change;
};

class ListBox : public Control {
 public:
  ListBox(Form& form, std::string name, Control* container = nullptr, bool sorted = false);
  void AddItem(const std::string& item);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;
  std::string List(int index) const;
  int ListIndex() const;
  void SetListIndex(int index);  // fires Click when it changes
  std::string Text() const;      // the selected item

  // 0 one item at a time, 1 each click toggles an item, 2 extended (Shift
  // and Ctrl with the click or the arrow keys).
  void SetMultiSelect(int mode);
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int SelCount() const;
  // Replaces every item at once, in the order given (a sorted box expects
  // them sorted); nothing is fired.
  void SetItems(const std::vector<std::string>& items);

  std::function<void()> Click;
  std::function<void()> DblClick;
  // Any change of which items are selected, by the user or from code.
  std::function<void()> SelectionChange;
};

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_LISTS_H
