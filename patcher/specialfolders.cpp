// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/specialfolders.h"

#include <sys/stat.h>


#include "platform/core/roots.h"

namespace modSpcFldr {
namespace {

// Maps the installer's folder numbers to existing directories. GetSpecialFolder picks a path and
// IfFolder turns it into "" unless it is a directory, adding the closing "/" when it is lacking.
std::string IfFolder(std::string path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  if (path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string GetSpecialFolder(int folder) {
  switch (folder) {
    case kDesktop:
      return IfFolder(zt::roots::XdgUserDir("DESKTOP", "Desktop"));
    case kPersonal:
      return IfFolder(zt::roots::DocumentsDir());
    case kStartMenu:
      return IfFolder(zt::roots::XdgDataHome());
    // The all-users numbers 0x16 and 0x19 end here too.
    default:
      return {};
  }
}

std::string GetPersonalFolder() { return GetSpecialFolder(kPersonal); }

}  // namespace modSpcFldr
