// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_RTF_FUZZ_RICHTEXTCHECK_H
#define PLATFORM_RTF_FUZZ_RICHTEXTCHECK_H

// What must hold for any input of the formatted-text reader, shared by the
// fuzz entry point and the robustness test: reading ends, and what the
// writer makes of the result is a fixed point (written, read and written
// again it is the same).  Answers "" when all is well, else the fault.

#include <string>
#include <string_view>

namespace zt::rtf::fuzz {

std::string CheckRichText(std::string_view input);

}  // namespace zt::rtf::fuzz

#endif  // PLATFORM_RTF_FUZZ_RICHTEXTCHECK_H
