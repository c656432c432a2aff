// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_NAMEDCOLORS_H
#define CONTROLS_PAGEIMAGE_IMAGE_NAMEDCOLORS_H

// Colours given as text (the highlight and cursor colour properties): the
// colour keywords of HTML and CSS, or "#" and hexadecimal red, green, blue.

#include <cstdint>
#include <string_view>

namespace ZNDImage {

// A colour value with red in bits 0-7, green 8-15, blue 16-23.  Unknown
// names and the empty text give white; "#" and a number that does not read
// give 0.
uint32_t ColorFromName(std::string_view name);

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_NAMEDCOLORS_H
