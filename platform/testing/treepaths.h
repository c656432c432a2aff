// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_TESTING_TREEPATHS_H
#define PLATFORM_TESTING_TREEPATHS_H

// Where a test or benchmark finds what the source tree ships (data, test
// scripts) and what the build made (programs, test libraries): found at
// run time from the test program's own place in the build tree, so that
// no path of the checkout is compiled in.

#include <string>
#include <string_view>

#include "platform/core/roots.h"

namespace zt::testing {

// <source tree>/relative
inline std::string SourcePath(std::string_view relative) {
  return roots::SourceTreeDir() + "/" + std::string(relative);
}

// <build tree>/relative
inline std::string BuildPath(std::string_view relative) {
  return roots::BuildTreeDir() + "/" + std::string(relative);
}

}  // namespace zt::testing

#endif  // PLATFORM_TESTING_TREEPATHS_H
