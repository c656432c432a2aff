// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_FUZZ_FUZZBODIES_H
#define CONTROLS_SCANNER_FUZZ_FUZZBODIES_H

// What the fuzz entry points and the robustness test feed the parsers of
// outside input: a profile file's text, a device-independent bitmap from a
// driver, and a capability container from a source.  Each must refuse or
// read its input, never crash or read past it.

#include <cstddef>
#include <cstdint>

namespace capturon::fuzz {

void ProfileText(const uint8_t* data, std::size_t size);
void Bitmap(const uint8_t* data, std::size_t size);
void Container(const uint8_t* data, std::size_t size);

}  // namespace capturon::fuzz

#endif  // CONTROLS_SCANNER_FUZZ_FUZZBODIES_H
