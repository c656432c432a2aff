// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/wordrefports.h"

namespace LexicalModule {

uint32_t LookupStore::ColorRgb(int16_t number) {
  // The sixteen standard colours (0x00BBGGRR); anything else is white.
  static const uint32_t kStandard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  return number >= 0 && number < 16 ? kStandard[number] : 0xFFFFFF;
}

}  // namespace LexicalModule
