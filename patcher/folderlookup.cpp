// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/folderlookup.h"

#include <cstdlib>

#include "patcher/dirutils.h"
#include "patcher/specialfolders.h"
#include "platform/core/errors.h"
#include "platform/core/roots.h"
#include "platform/registry/registry.h"

namespace modDirUtils {
namespace {

using zt::registry::RegistryControl;

// The description of the exception being handled.
std::string CurrentErrorText() {
  // Must run inside a catch block. The text is copied before the pending error is cleared, so a
  // failure already dealt with by a fallback does not stay pending.
  zt::CaptureCurrentException();
  std::string text = zt::PendingError().description;
  zt::ClearPendingError();
  return text;
}

bool FolderExists(const PatchLog& log, const std::string& path) {
  // SafeDir gives "" for a missing path and also for a failure it has logged at level 0, so both
  // count as not there.
  return !SafeDir(log, path, true).empty();
}

std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Up to and including the last "/".
std::string ParentOf(const std::string& folder) {
  std::string parent, name;
  // The trailing slash has to go first, or SplitPath would return the folder itself: "/opt/zt/"
  // becomes "/opt/zt" and then "/opt/".
  SplitPath(WithoutSlash(folder), parent, name);
  return parent;
}

std::string StandardProgramFolder() { return WithoutSlash(zt::roots::ProgramDir()); }
std::string StandardMakerFolder() { return ParentOf(StandardProgramFolder()); }

// A folder read from the registry must be a full path: a relative one
// would be taken from whatever folder the installer was started in.
std::string FullPathValue(const std::string& value, const char* what) {
  if (value.empty() || value[0] != '/') {
    zt::Raise(zt::errnum::kPathNotFound,
              std::string(what) + " is not a full path: \"" + value + "\"");
  }
  return value;
}

}  // namespace

std::string GetProgDir(const PatchLog& log) {
  try {
    // Opening the key, reading the value and the full path check may each throw; all of them end
    // in the one log entry and the standard folder below.
    const RegistryControl& reg = RegistryControl::Instance();
    const std::string program = FullPathValue(
        reg.OpenKey(reg.MachineRoot(), kAppPathsKey).Value(""), "The registered program");
    std::string folder, name;
    SplitPath(program, folder, name);
    return WithoutSlash(folder);
  } catch (...) {
    log.Write(1, "GetProgDir Failed in Step 1 with " + CurrentErrorText());
  }
  return StandardProgramFolder();
}

std::string GetDiagsDir(const PatchLog& log, const std::string& programFolder) {
  // Looks beside the program folder first: "/opt/zt/" gives "/opt/Diags". If the standard place
  // fails too, that last candidate is still returned, so the caller gets a path that may not
  // exist.
  std::string candidate = ParentOf(programFolder) + "Diags";
  if (FolderExists(log, candidate)) return candidate;
  candidate = StandardMakerFolder() + "Diags";
  if (FolderExists(log, candidate)) return candidate;
  log.Write(1, "GetDiagsDir just can't find Diags anywhere!");
  return candidate;
}

std::string GetHelpDir(const PatchLog& log, const std::string& programFolder) {
  std::string candidate = ParentOf(programFolder) + "Zandrel Tessaly/Help";
  if (FolderExists(log, candidate)) return candidate;
  // The second try looks inside the standard program folder, not beside it as the first does.
  candidate = StandardProgramFolder() + "/Help";
  if (FolderExists(log, candidate)) return candidate;
  log.Write(1, "GetHelpDir just can't find Help folder!");
  return candidate;
}

std::string GetCommonDir(const PatchLog& log, const std::string& programFolder) {
  // Declared outside the try so that it outlives an exception: if the registry lookup throws, it
  // still holds the first candidate.
  std::string candidate;
  try {
    candidate = ParentOf(programFolder) + "Common Files";
    if (FolderExists(log, candidate)) return candidate;
    const RegistryControl& reg = RegistryControl::Instance();
    const std::string common = FullPathValue(
        reg.OpenKey(reg.MachineRoot(), kCurrentVersionKey).Value("CommonFilesDir"),
        "CommonFilesDir");
    candidate = WithoutSlash(common) + "/Zandrel Educational Systems";
  } catch (...) {
    log.Write(1, "GetCommonDir Failed with " + CurrentErrorText());
  }
  // Reached with the registry's folder or, after an exception, with the first candidate, which is
  // then looked up once more before the standard place is tried.
  if (!FolderExists(log, candidate)) {
    candidate = StandardMakerFolder() + "Common Files";
    if (!FolderExists(log, candidate))
      log.Write(1, "GetCommonDir just can't find Common Files anywhere!");
  }
  return candidate;
}

std::string GetDocumentsDir() {
  std::string personal = modSpcFldr::GetPersonalFolder();
  if (personal.empty()) {
    // An unset and an empty HOME are treated alike, and both lead to "/tmp/Documents/".
    const char* home = std::getenv("HOME");
    personal = std::string(home && *home ? home : "/tmp") + "/Documents/";
  }
  return WithSlash(personal) + "Zandrel Educational Systems";
}

PatchFolders LookUpPatchFolders(const PatchLog& log) {
  PatchFolders f;
  f.documents = WithSlash(GetDocumentsDir());
  // The program folder must be known before the next three lookups, which start from it.
  f.program = WithSlash(GetProgDir(log));
  f.diags = WithSlash(GetDiagsDir(log, f.program));
  f.help = WithSlash(GetHelpDir(log, f.program));
  f.common = WithSlash(GetCommonDir(log, f.program));
  // These last three are plain joins that rely on the "/" WithSlash has added; they are not
  // checked for existence.
  f.converters = f.common + "Converters/";
  f.patches = f.program + "Patches/";
  f.sampleDocuments = f.program + "Sample Documents/";
  return f;
}

}  // namespace modDirUtils
