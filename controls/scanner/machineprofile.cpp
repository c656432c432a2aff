// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/machineprofile.h"

#include "controls/scanner/profilefile.h"
#include "platform/core/files.h"
#include "platform/core/roots.h"

namespace capturon {
namespace {

// Looks up single settings in one section of an ini file, as text or as a number, and turns two of
// them into the path of a debugging copy. Each lookup builds its own ProfileFile, so no state is
// kept here, and a missing key reads as an empty string.
constexpr std::string_view kSection = "ZNDL";

std::string Value(std::string_view key) {
  ProfileFile file(MachineProfilePath());
  return file.Read(kSection, key).value_or(std::string());
}

}  // namespace

std::string MachineProfilePath() {
  std::string dir = zt::roots::MachineDir();
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + "/win.ini";
}

int32_t MachineProfileInt(std::string_view key, int32_t defaultValue) {
  const std::string v = Value(key);
  return v.empty() ? defaultValue : LeadingInteger(v);
}

std::string MachineProfileString(std::string_view key) { return Value(key); }

// Needs a folder starting with "/" and a name; a name "x/y\page.bmp" is cut to "page.bmp" before
// it joins the folder.
std::string DebugCopyPath(std::string_view key) {
  const std::string folder = Value("ScanDebugFolder");
  std::string name = Value(key);
  if (folder.empty() || folder.front() != '/' || name.empty()) return std::string();
  // Only the last part of the name counts, and it stays in the folder.
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return zt::files::ConfinedPath(folder, name).value_or(std::string());
}

}  // namespace capturon
