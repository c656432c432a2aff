// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_FUZZ_UNITSCHECK_H
#define APP_READING_TEXT_FUZZ_UNITSCHECK_H

// What every document text must pass, for the robustness test and the
// fuzz entry: every finder ends, stays inside the string, and every unit
// end from a non-blank start lies past it.

#include <string>
#include <string_view>

namespace Reading::fuzz {

// Empty when the text passes; else what failed.
std::string CheckUnits(std::string_view utf8);

}  // namespace Reading::fuzz

#endif  // APP_READING_TEXT_FUZZ_UNITSCHECK_H
