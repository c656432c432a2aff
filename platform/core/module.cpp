// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/core/errors.h"
#include "platform/core/roots.h"

namespace zt {
namespace {

// Judges what a symbolic link leads to, since stat follows links; a path that cannot be examined
// is refused. Mode 0755 passes, 0775 fails on the group's write bit.
bool OwnedAndClosed(const std::string& path, bool folder) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return false;
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return false;
  if (st.st_uid != 0 && st.st_uid != ::geteuid()) return false;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool SafeToLoad(const std::string& path) {
  // The folder counts too: whoever may write there could put another file under the same name,
  // whatever the file's own mode.
  return OwnedAndClosed(path, false) &&
         OwnedAndClosed(std::filesystem::path(path).parent_path().string(), true);
}

void* ModuleSymbol(const std::string& fileName, const char* symbol) {
  static std::mutex lock;
  static std::map<std::string, void*> loaded;  // never closed: their code may still run
  std::lock_guard<std::mutex> guard(lock);
  // A reference into the map, so the dlopen result below is kept for later calls. A failed search
  // leaves it null, and the next call searches again.
  void*& handle = loaded[fileName];
  if (handle == nullptr) {
    std::string tried, refused;
    const std::string tree = roots::BuildTreeDir();
    // An empty tree stays empty and is skipped, instead of turning into "/app".
    for (const std::string& folder : {roots::ProgramDir(), tree.empty() ? tree : tree + "/app"}) {
      if (folder.empty()) continue;
      const std::string path = folder + "/" + fileName;
      if (!std::filesystem::exists(path)) {
        tried += (tried.empty() ? "" : ", ") + folder;
        continue;
      }
      if (!SafeToLoad(path)) {
        // A refusal does not end the search; it is reported only if no later folder supplies the
        // module.
        refused = path;
        continue;
      }
      // RTLD_NOW makes an unresolved function fail here, not in the middle of a later call.
      handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) {
        const char* why = ::dlerror();
        Raise(errnum::kComponentMissing,
              "The module \"" + path + "\" cannot be loaded: " + (why ? why : "unknown error"));
      }
      break;
    }
    if (handle == nullptr) {
      if (!refused.empty())
        Raise(errnum::kComponentMissing,
              "The module \"" + refused + "\" is not loaded: others than its owner may change it.");
      Raise(errnum::kComponentMissing, "The module \"" + fileName + "\" is not in " + tried + ".");
    }
  }
  ::dlerror();
  void* address = ::dlsym(handle, symbol);
  if (address == nullptr)
    Raise(errnum::kComponentMissing,
          "The module \"" + fileName + "\" has no \"" + std::string(symbol) + "\".");
  return address;
}

}  // namespace zt
