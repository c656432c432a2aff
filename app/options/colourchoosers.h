// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_COLOURCHOOSERS_H
#define APP_OPTIONS_COLOURCHOOSERS_H

// The dialog's colour choosers: locked drop-down lists whose items show a
// colour picture beside the colour's name, and the translation between an
// item's position (1-based) and a colour number.

#include <cstdint>
#include <functional>

#include "platform/forms/lists.h"

namespace Options {

using ColourOf = std::function<uint32_t(int16_t colourNumber)>;

// The 16 standard colours (colour number = position - 1), and the 6
// extra ones after them when asked; a filled chooser keeps its items.
void AddComboColors(zt::forms::ComboBox& chooser, int16_t colour, bool extra, const ColourOf& rgb,
                    bool outlined = false);
int16_t GetComboColor(const zt::forms::ComboBox& chooser);
void SetComboColor(zt::forms::ComboBox& chooser, int16_t colour);
// The 11 colours a text may take.
void AddReducedComboColors(zt::forms::ComboBox& chooser, int16_t colour, const ColourOf& rgb);
int16_t GetReducedComboColor(const zt::forms::ComboBox& chooser);
void SetReducedComboColor(zt::forms::ComboBox& chooser, int16_t colour);
// The 7 backgrounds of black-and-white page images (colour number =
// position + 14); other numbers select White.
void AddBackgroundColors(zt::forms::ComboBox& chooser, int16_t colour, const ColourOf& rgb);
int16_t GetBackgroundColor(const zt::forms::ComboBox& chooser);
// The pictures of a filled full list drawn outlined or plain.
void SetColorsOutlined(zt::forms::ComboBox& chooser, bool outlined, const ColourOf& rgb);
// A plain list of the 22 colour names, the first selected.
void FillColorCombo(zt::forms::ComboBox& list);

}  // namespace Options

#endif  // APP_OPTIONS_COLOURCHOOSERS_H
