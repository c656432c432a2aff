// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/roots.h"

#include <sys/stat.h>
#include <unistd.h>  // readlink, getuid

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace zt::roots {
namespace {

namespace fs = std::filesystem;

// Works out the folders the program uses, reading the environment afresh for each answer; only the
// build tree search is kept for the life of the process. Every variable is read through one
// helper, so one set to nothing counts as unset. Results are usually built from text alone and may
// name folders that do not exist: TempDir creates its folder, and ProgramDataDir tests its
// candidates on disk before choosing one.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

std::string Home() {
  std::string h = Env("HOME");
  return h.empty() ? std::string("/tmp") : h;
}

// A relative value is ignored: XDG_CONFIG_HOME=conf still gives ~/.config. The fallback is joined
// straight to the home folder, so it must begin with a slash.
std::string XdgDir(const char* var, const char* fallback) {
  std::string v = Env(var);
  if (!v.empty() && v[0] == '/') return v;
  return Home() + fallback;
}

std::string Or(const char* var, const std::string& fallback) {
  std::string v = Env(var);
  return v.empty() ? fallback : v;
}

}  // namespace

std::string MachineDir() { return Or("ZT_MACHINE_DIR", "/var/lib/zandrel-tessaly"); }

std::string CommonDataDir() {
  return Or("ZT_COMMON_DATA_DIR", "/var/lib/zandrel-tessaly/shared");
}

std::string ConfigDir() {
  return Or("ZT_CONFIG_DIR", XdgConfigHome() + "/zandrel-tessaly");
}

std::string DataDir() {
  return Or("ZT_DATA_DIR", XdgDataHome() + "/zandrel-tessaly");
}

// The fallback is worked out before the variable is looked at, so user-dirs.dirs is read even when
// ZT_DOCUMENTS_DIR is set.
std::string DocumentsDir() { return Or("ZT_DOCUMENTS_DIR", XdgUserDir("DOCUMENTS", "Documents")); }

std::string XdgUserDir(const std::string& name, const std::string& fallback) {
  std::ifstream in(XdgConfigHome() + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_" + name + "_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    // The size test keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // Five is the length of "$HOME": with HOME=/home/u, "$HOME/Docs" becomes "/home/u/Docs".
    if (v.rfind("$HOME", 0) == 0) v = Home() + v.substr(5);
    // A value that is still not absolute is passed over, and a later line with the same key may
    // answer instead.
    if (!v.empty() && v[0] == '/') return v;
  }
  return Home() + "/" + fallback;
}

std::string XdgConfigHome() { return XdgDir("XDG_CONFIG_HOME", "/.config"); }
std::string XdgDataHome() { return XdgDir("XDG_DATA_HOME", "/.local/share"); }

std::string TempDir() {
  std::string explicitDir = Env("ZT_TEMP_DIR");
  if (!explicitDir.empty()) {
    EnsureDir(explicitDir);
    return explicitDir;
  }
  const std::string base = Or("TMPDIR", "/tmp");
  const std::string dir = base + "/zandrel-tessaly-" + std::to_string(getuid());
  ::mkdir(dir.c_str(), 0700);
  struct stat st {};
  // The result of mkdir is not needed, as the folder usually exists from an earlier run; what
  // counts is what stands there now. lstat looks at the entry itself, so a link fails S_ISDIR even
  // when it leads to a folder of ours.
  if (::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()) {
    // mkdir leaves the mode of an existing folder alone. A folder found at 0755 has 055 under this
    // mask and is narrowed to 0700.
    if ((st.st_mode & 077) != 0) ::chmod(dir.c_str(), 0700);
    return dir;
  }
  // Someone else holds that name: fall back to a folder inside our own home.
  const std::string own = DataDir() + "/tmp";
  EnsureDir(own);
  ::chmod(own.c_str(), 0700);
  return own;
}

std::string ProgramDir() {
  std::string v = Env("ZT_PROGRAM_DIR");
  if (!v.empty()) return v;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

std::vector<std::string> ProgramDataCandidates() {
  std::vector<std::string> out;
  const std::string given = Env("ZT_PROGRAM_DATA_DIR");
  if (!given.empty()) {
    out.push_back(given);  // a folder named on purpose is the only one
    return out;
  }
  const fs::path program = ProgramDir();
  // Installed: <prefix>/lib/zandrel-tessaly (the program folder) or
  // <prefix>/bin, with the data in <prefix>/share/zandrel-tessaly.
  out.push_back((program.parent_path().parent_path() / "share/zandrel-tessaly").string());
  // For a program in /opt/zt/bin this gives /opt/zt/share/zandrel-tessaly, where the candidate
  // before it gives /opt/share/zandrel-tessaly.
  out.push_back((program.parent_path() / "share/zandrel-tessaly").string());
  // Run from the build tree: the data of the source tree it was built from.
  const std::string source = SourceTreeDir();
  if (!source.empty()) out.push_back(source + "/data");
  return out;
}

namespace {

struct BuildTree {
  std::string build, source;
};

BuildTree FindBuildTree() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // The deepest program of the tree lies four folders down.
  fs::path dir = exe.parent_path();
  // Looks in the executable's own folder first, then in up to five above it.
  for (int up = 0; up < 6 && !dir.empty(); ++up, dir = dir.parent_path()) {
    std::ifstream cache(dir / "CMakeCache.txt");
    if (!cache) {
      // The parent of the root is the root itself, so the empty test alone would not stop the
      // climb there.
      if (dir == dir.root_path()) break;
      continue;
    }
    BuildTree tree{dir.string(), {}};
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);) {
      if (line.compare(0, key.size(), key) == 0) {
        // The rest of the line is the source folder. If the cache lacks this key, source stays
        // empty while build is still set.
        tree.source = line.substr(key.size());
        break;
      }
    }
    return tree;
  }
  return {};
}

// Looked for once: the executable does not move.
const BuildTree& TheBuildTree() {
  static const BuildTree tree = FindBuildTree();
  return tree;
}

}  // namespace

std::string BuildTreeDir() { return TheBuildTree().build; }

std::string SourceTreeDir() { return TheBuildTree().source; }

std::string ProgramDataDir() {
  std::error_code ec;
  for (const std::string& dir : ProgramDataCandidates()) {
    // With the error code, a missing or unreadable candidate counts as false instead of throwing.
    if (fs::is_directory(fs::path(dir) / "Settings", ec)) return dir;
  }
  return {};
}

std::string HomeDir() { return Home(); }

bool EnsureDir(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories also returns false for a folder that already exists, so the answer comes
  // from a fresh look; a plain file at that path gives false.
  return fs::is_directory(path, ec);
}

}  // namespace zt::roots
