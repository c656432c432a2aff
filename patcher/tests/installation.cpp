// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/tests/installation.h"

#include <cstdlib>
#include <filesystem>

#include "patcher/folderlookup.h"
#include "patcher/patchsigner.h"
#include "platform/registry/registry.h"

namespace patcher::testing {
namespace {

namespace fs = std::filesystem;

// Tells an unset variable (no value) from one set to an empty text. The text is copied because a
// later setenv may invalidate the pointer from getenv.
std::optional<std::string> SaveEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

// A variable that was unset before is removed again rather than left empty.
void RestoreEnv(const char* name, const std::optional<std::string>& value) {
  if (value) ::setenv(name, value->c_str(), 1);
  else ::unsetenv(name);
}

// Adds path -> bytes for all below top. Folders are entered with a marker in place of bytes, so a
// new or vanished empty folder changes the result too. A top that does not exist adds nothing.
void Snap(const std::string& top, std::map<std::string, std::string>& out) {
  std::error_code ec;
  if (!fs::exists(top, ec)) return;
  for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string path = it->path().string();
    out[path] = it->is_directory() ? std::string("<folder>") : zt::testing::ReadFile(path);
  }
}

}  // namespace

// The tag goes into the bytes and not into the names, so two sets have the same targets but differ
// in every file: "Swaplex.OCX old" against "Swaplex.OCX new".
std::map<std::string, std::string> ScriptFiles(const std::string& tag) {
  std::map<std::string, std::string> files;
  files["program/Zandrel Tessaly.exe"] = "program " + tag;
  for (const char* c : {"Swaplex.OCX", "Capturon.OCX", "Docuvant.DLL", "Bibliant.DLL", "Lexiqua.DLL",
                        "Sonavra.OCX", "Vocalon.OCX", "Transmuto.OCX", "Router.exe", "ZNDLReader.xpi"}) {
    files[std::string("common/") + c] = std::string(c) + " " + tag;
  }
  files["help/ztessaly_help.chm"] = "help " + tag;
  files["help/ztk_netguide.chm"] = "network guide " + tag;
  files["patches/patch10.04.txt"] = "notes " + tag;
  return files;
}

// The two variables are saved before they are overwritten, and roots_ is already in place, being a
// member. Folders, registration and key then all go below its base. The program file is registered
// but not written; InstallOldFiles does that.
Installation::Installation() {
  savedProgramDir_ = SaveEnv("ZT_PROGRAM_DIR");
  savedDataHome_ = SaveEnv("XDG_DATA_HOME");
  base = roots_.Base();
  maker = base + "/opt/Zandrel Educational Systems/";
  program = maker + "Zandrel Tessaly/";
  common = maker + "Common Files/";
  help = program + "Help/";
  patches = program + "Patches/";
  desktop = base + "/home/Desktop/";
  menu = base + "/home/.local/share/applications/";
  for (const std::string& dir : {program, common, help, patches, desktop, menu}) fs::create_directories(dir);
  ::setenv("ZT_PROGRAM_DIR", (base + "/elsewhere").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (base + "/home/.local/share").c_str(), 1);
  // The registry instance is shared by the whole process. It is reset before and after the
  // registration, and again in the destructor, so that one test's keys do not reach the next.
  zt::registry::RegistryControl::Reset();
  const auto& reg = zt::registry::RegistryControl::Instance();
  reg.CreateKey(reg.MachineRoot(), modDirUtils::kAppPathsKey).SetValue("", program + "Zandrel Tessaly.exe");
  zt::registry::RegistryControl::Reset();
  keys = GenerateKeyPair(kPassphrase);
  // MakePatch signs with the private half of this pair. Removing or replacing this file makes the
  // installer refuse its patches.
  zt::testing::WriteFile(program + "patch-key.pem", keys.publicPem);
}

// This body runs before roots_ is destroyed, so the registry is let go while the moved roots still
// stand.
Installation::~Installation() {
  zt::registry::RegistryControl::Reset();
  RestoreEnv("ZT_PROGRAM_DIR", savedProgramDir_);
  RestoreEnv("XDG_DATA_HOME", savedDataHome_);
}

// Splits each target at its first slash: "common/Router.exe" becomes the folder common and the
// name Router.exe. The patch notes are left out, since they first arrive with the patch.
void Installation::InstallOldFiles() {
  for (const auto& [target, bytes] : ScriptFiles("old")) {
    const std::string folder = target.substr(0, target.find('/'));
    const std::string name = target.substr(target.find('/') + 1);
    if (folder == "patches") continue;
    const std::string dir = folder == "program" ? program : folder == "help" ? help : common;
    zt::testing::WriteFile(dir + name, bytes);
  }
}

// Each call fills a new temporary folder, so a test can hold several patches at once and alter one
// of them.
std::string Installation::MakePatch(const std::map<std::string, std::string>& files,
                                    const std::map<std::string, std::string>& versions,
                                    const std::string& patchId) const {
  const std::string dir = zt::testing::MakeTempDir("patch");
  for (const auto& [target, bytes] : files) {
    fs::create_directories(fs::path(dir + "/" + target).parent_path());
    zt::testing::WriteFile(dir + "/" + target, bytes);
  }
  SignOptions options;
  options.patchId = patchId;
  options.versions = versions;
  // Signing comes last because the manifest describes the files as they are now. A file changed
  // after this no longer fits it.
  SignPatchFolder(dir, keys.privatePem, kPassphrase, options);
  return dir;
}

std::string Installation::MakeArchive(const std::string& path,
                                      const std::map<std::string, std::string>& files,
                                      const std::map<std::string, std::string>& versions) const {
  const std::string dir = MakePatch(files, versions);
  SignOptions options;
  options.patchId = kDefaultPatchId;
  options.versions = versions;
  // MakePatch has signed the folder already but returns only its path. Signing again with the same
  // options yields the result that PackPatch needs.
  PackPatch(dir, SignPatchFolder(dir, keys.privatePem, kPassphrase, options), path);
  return path;
}

// Holds paths and bytes, not modes or times, so tests may change those between two snapshots.
std::map<std::string, std::string> Installation::Snapshot() const {
  std::map<std::string, std::string> out;
  Snap(maker, out);
  Snap(desktop, out);
  Snap(menu, out);
  // The installer's log may grow; it is no installed file.
  for (auto it = out.begin(); it != out.end();) {
    // erase returns the entry after the removed one, so the loop must not step again in that case.
    it = it->first.find("ZNDL Patch Log.txt") != std::string::npos ? out.erase(it) : std::next(it);
  }
  return out;
}

}  // namespace patcher::testing
