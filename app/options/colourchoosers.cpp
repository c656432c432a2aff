// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/colourchoosers.h"

#include <string>

#include "platform/core/errors.h"

using zt::forms::ComboBox;

namespace Options {

namespace {

// Colour numbers 0-21; number 19 is shown as "Gray".
constexpr const char* kFullNames[22] = {
    "Black", "Dark Blue", "Dark Green", "Dark Cyan", "Dark Red", "Dark Magenta", "Dark Yellow",
    "Light Gray", "Dark Gray", "Blue", "Green", "Cyan", "Red", "Magenta", "Yellow", "White",
    "Rose", "Peach", "Sky", "Gray", "Slate", "Granite"};
// Row to colour number for the short list: rows 0 to 8 are their own number, row 9 is 12 and row
// 10 is 15. The reduced getter and setter spell out the same mapping by hand, so all three must
// change together.
constexpr int16_t kReducedNumbers[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 15};

// Selecting never reports: an item that is not there stays unselected.
void SelectPosition(ComboBox& chooser, int position) {
  // Positions count from 1, list indexes from 0. A position out of range leaves the earlier
  // selection in place.
  if (position >= 1 && position <= chooser.ListCount()) chooser.SetListIndex(position - 1);
}

}  // namespace

void AddComboColors(ComboBox& chooser, int16_t colour, bool extra, const ColourOf& rgb, bool outlined) {
  // A filled list is not rebuilt, so on later calls only the selection changes and the other
  // arguments have no effect.
  if (chooser.ListCount() == 0) {
    const int count = extra ? 22 : 16;
    for (int n = 0; n < count; ++n) {
      zt::Guard("AddComboColors", [&] {
        chooser.AddItem(kFullNames[n]);
        chooser.SetItemColour(n, rgb(static_cast<int16_t>(n)), outlined);
      });
    }
  }
  SetComboColor(chooser, colour);
}

// Row and colour number agree only because AddComboColors adds the names in order from 0.
int16_t GetComboColor(const ComboBox& chooser) { return static_cast<int16_t>(chooser.ListIndex()); }

void SetComboColor(ComboBox& chooser, int16_t colour) { SelectPosition(chooser, colour + 1); }

void AddReducedComboColors(ComboBox& chooser, int16_t colour, const ColourOf& rgb) {
  if (chooser.ListCount() == 0) {
    for (int i = 0; i < 11; ++i) {
      chooser.AddItem(kFullNames[kReducedNumbers[i]]);
      chooser.SetItemColour(i, rgb(kReducedNumbers[i]));
    }
  }
  SetReducedComboColor(chooser, colour);
}

int16_t GetReducedComboColor(const ComboBox& chooser) {
  const int position = chooser.ListIndex() + 1;
  if (position == 10) return 12;
  if (position == 11) return 15;
  return static_cast<int16_t>(position - 1);
}

void SetReducedComboColor(ComboBox& chooser, int16_t colour) {
  // 15 must be tested before the wider test for 12 and up. Colours missing from the list share a
  // row: 10 selects position 9 and reads back as 8, 13 selects position 10 and reads back as 12.
  if (colour == 15) return SelectPosition(chooser, 11);
  if (colour >= 12) return SelectPosition(chooser, 10);
  if (colour >= 9) return SelectPosition(chooser, 9);
  SelectPosition(chooser, colour + 1);
}

void AddBackgroundColors(ComboBox& chooser, int16_t colour, const ColourOf& rgb) {
  if (chooser.ListCount() == 0) {
    for (int n = 15; n <= 21; ++n) {
      chooser.AddItem(kFullNames[n]);
      chooser.SetItemColour(n - 15, rgb(static_cast<int16_t>(n)));
    }
  }
  const int position = colour - 14;
  // Colour 18 gives position 4, "Sky". A number outside 15 to 21 falls back to the first row,
  // White.
  SelectPosition(chooser, position >= 1 && position <= 7 ? position : 1);
}

int16_t GetBackgroundColor(const ComboBox& chooser) {
  // Reverses the offset above: row 3 gives 3 + 1 + 14 = 18.
  return static_cast<int16_t>(chooser.ListIndex() + 1 + 14);
}

void SetColorsOutlined(ComboBox& chooser, bool outlined, const ColourOf& rgb) {
  // The row is used as the colour number, which fits lists from AddComboColors but not the reduced
  // or background ones.
  for (int i = 0; i < chooser.ListCount() && i < 22; ++i)
    chooser.SetItemColour(i, rgb(static_cast<int16_t>(i)), outlined);
}

void FillColorCombo(ComboBox& list) {
  static constexpr const char* kPlainNames[22] = {
      "Black", "Dark Blue", "Dark Green", "Dark Cyan", "Dark Red", "Dark Magenta", "Dark Yellow",
      "Gray", "Dark Gray", "Blue", "Green", "Cyan", "Red", "Magenta", "Yellow", "White",
      "Rose", "Peach", "Sky", "Gray208", "Slate", "Granite"};
  zt::Guard("frmOptions::FillColorCombo", [&] {
    if (list.ListCount() == 0)
      for (const char* name : kPlainNames) list.AddItem(name);
    // Runs on a filled list too, so every call moves the selection back to the first row.
    list.SetListIndex(0);
  });
}

}  // namespace Options
