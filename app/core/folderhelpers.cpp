// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/folderhelpers.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "platform/core/errors.h"
#include "platform/core/tempnames.h"

namespace varModule {

namespace fs = std::filesystem;

bool DirExists(const std::string& path) {
  std::string p = path;
  // The length test keeps "/" itself intact, since stripping it would leave an empty path.
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return false;
  std::error_code ec;
  // The overload taking an error code returns false on a failed lookup instead of throwing.
  return fs::is_directory(p, ec);
}

bool DirIsWritable(const std::string& folder) {
  // An empty folder would probe the root of the file system.
  if (folder.empty() || !DirExists(folder)) return false;
  // A fresh name, so that a file of the user's is never the probe.
  const std::string test = zt::temp::NewFile("ZNDTessalyTestFile", ".tmp", folder);
  // No probe file could be made, so the folder counts as not writable.
  if (test.empty()) return false;
  ::unlink(test.c_str());
  return true;
}

bool CreateDirectory(const std::string& path) {
  // Each prefix that ends before a separator or at the end of the path is one level. For "/a/b", i
  // = 2 gives "/a" and i = 4 gives "/a/b", so parents are made before their children. An empty
  // path skips the loop and fails the check below.
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string part = path.substr(0, i);
    if (part.empty() || part == "/") continue;
    std::error_code ec;
    if (fs::is_directory(part, ec)) continue;
    // The second look covers a folder that another program made after the check above:
    // create_directory then returns false although the level exists.
    if (!fs::create_directory(part, ec) && !fs::is_directory(part, ec)) {
      LexicalModule::ErrorReporter(false, "CreateDirectory: failed on " + part);
    }
  }
  const bool ok = DirExists(path);
  if (!ok) LexicalModule::ErrorReporter(false, "CreateDirectory failed: " + path);
  return ok;
}

void SplitPath(const std::string& path, std::string& folder, std::string& fileName) {
  if (path.empty() || path == "/") {
    folder.clear();
    return;
  }
  std::string p = path;
  if (p.back() == '/') p.pop_back();
  // "/a/b/" gives folder "/a" and name "b"; "/b" gives an empty folder and name "b".
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) {
    folder.clear();
    fileName = p;
  } else {
    folder = p.substr(0, slash);
    fileName = p.substr(slash + 1);
  }
}

void AddTrailingBackslash(std::string& path) {
  if (path.empty() || path.back() != '/') path += '/';
}

void RemoveTrailingBackslash(std::string& path) {
  if (path.size() > 1 && path.back() == '/') path.pop_back();
}

}  // namespace varModule

namespace app {

void DeleteFileQuietly(const std::string& path) {
  if (path.empty()) return;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT && app::DebugMessagesOn) {
    // The pending error lets WriteReport add its number and description to the line. It is cleared
    // afterwards so that a later report does not carry it.
    zt::SetPendingError(zt::errnum::kPermissionDenied, "Permission denied");
    LexicalModule::ErrorReporter(false, "SafeKill: " + path);
    zt::ClearPendingError();
  }
}

}  // namespace app
