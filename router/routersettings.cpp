// Zandrel Tessaly - GPL-3.0-or-later
#include "router/routersettings.h"

#include <cerrno>
#include <cstdlib>

#include "outside/prefs/preferencefile.h"
#include "platform/core/roots.h"

namespace router {
namespace {

// Maps each setting to a section and key of an ini file, one file per scope. The public methods
// only choose scope, section and key; Get, Set and Delete do the work, opening the file anew on
// each call, so nothing is cached between calls. Merging user and machine values is left to the
// callers.
constexpr const char* kSection = "Virtual Printer";
constexpr const char* kProfileSection = "ZNDL";
constexpr const char* kCommand = "Router Command";
constexpr const char* kColorReduction = "Color Reduction";
constexpr const char* kHandler = "VirtualPrinterHandler";

// A value that is not there reads as this, never as a stored text.
constexpr const char* kMissing = "\x01missing";

// Tells a missing entry from an empty one: an entry stored as "" comes back as "", not as nullopt.
std::optional<std::string> Get(Scope scope, const char* section, const std::string& key) {
  zt::prefs::PreferenceFile file;
  file.FileName(RouterSettings::FilePath(scope));
  std::string v = file.GetValue(section, key, kMissing);
  if (v == kMissing) return std::nullopt;
  return v;
}

bool Set(Scope scope, const char* section, const std::string& key, const std::string& value) {
  const std::string path = RouterSettings::FilePath(scope);
  const std::size_t slash = path.rfind('/');
  // The folder may not exist before the first setting is written.
  if (slash != std::string::npos) zt::roots::EnsureDir(path.substr(0, slash));
  zt::prefs::PreferenceFile file;
  file.FileName(path);
  return file.SetValue(section, key, value);
}

bool Delete(Scope scope, const char* section, const std::string& key) {
  zt::prefs::PreferenceFile file;
  file.FileName(RouterSettings::FilePath(scope));
  return file.DeleteEntry(section, key);
}

}  // namespace

// Accepts the signed and the unsigned 32-bit range, from -2147483648 to 4294967295. Values above
// 2147483647 wrap to negative: "4294967295" gives -1. Leading blanks are skipped by strtoll,
// trailing ones make the text invalid.
std::optional<int32_t> ParseInt32(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would
  // otherwise spoil a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > UINT32_MAX) return std::nullopt;
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

std::string RouterSettings::FilePath(Scope scope) {
  return (scope == Scope::kMachine ? zt::roots::MachineDir() : zt::roots::ConfigDir()) +
         "/virtualprinter.ini";
}

// "" stands for both a missing and an empty command.
std::string RouterSettings::RouterCommand(Scope scope) {
  return Get(scope, kSection, kCommand).value_or("");
}

bool RouterSettings::SetRouterCommand(Scope scope, const std::string& command) {
  return Set(scope, kSection, kCommand, command);
}

bool RouterSettings::DeleteRouterCommand(Scope scope) { return Delete(scope, kSection, kCommand); }

std::optional<int32_t> RouterSettings::ColorReduction(Scope scope) {
  const auto v = Get(scope, kSection, kColorReduction);
  return v ? ParseInt32(*v) : std::nullopt;
}

bool RouterSettings::SetColorReduction(Scope scope, int32_t value) {
  return Set(scope, kSection, kColorReduction, std::to_string(value));
}

// The program's file name is itself the key, in the same section as the fixed keys; without a name
// there is nothing to look up.
std::optional<int32_t> RouterSettings::AcceptedImages(const std::string& programFile) {
  if (programFile.empty()) return std::nullopt;
  const auto v = Get(Scope::kUser, kSection, programFile);
  return v ? ParseInt32(*v) : std::nullopt;
}

std::string RouterSettings::Handler(Scope scope) {
  return Get(scope, kProfileSection, kHandler).value_or("");
}

bool RouterSettings::SetHandler(Scope scope, const std::string& commandLine) {
  return Set(scope, kProfileSection, kHandler, commandLine);
}

bool RouterSettings::RemoveHandler(Scope scope) { return Delete(scope, kProfileSection, kHandler); }

}  // namespace router
