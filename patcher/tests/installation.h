// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_TESTS_INSTALLATION_H
#define PATCHER_TESTS_INSTALLATION_H

// An installed product for the installer's tests, under moved roots: the
// maker's folder with the program (registered in the machine registry),
// its help and patches folders, the common files, a desktop and a menu
// folder, and a key pair made for the test, whose public half is the
// installed key.

#include <map>
#include <optional>
#include <string>

#include "patcher/manifest.h"
#include "patcher/signing.h"
#include "platform/testing/testroots.h"

namespace patcher::testing {

inline constexpr const char* kPassphrase = "test passphrase";

// The files of the patch script, target -> bytes.
std::map<std::string, std::string> ScriptFiles(const std::string& tag);

class Installation {
 public:
  Installation();
  ~Installation();

  std::string base;
  std::string maker;    // ".../Zandrel Educational Systems/"
  std::string program;  // maker + "Zandrel Tessaly/"
  std::string common;   // maker + "Common Files/"
  std::string help;     // program + "Help/"
  std::string patches;  // program + "Patches/"
  std::string desktop;  // the user's desktop folder, with "/"
  std::string menu;     // the user's applications folder, with "/"
  KeyPair keys;

  // Installs the old files of the script (as version 1 of everything).
  void InstallOldFiles();
  // A patch folder holding files (target -> bytes), signed with keys.
  std::string MakePatch(const std::map<std::string, std::string>& files,
                        const std::map<std::string, std::string>& versions = {},
                        const std::string& patchId = kDefaultPatchId) const;
  // The same, packed into an archive at path.
  std::string MakeArchive(const std::string& path, const std::map<std::string, std::string>& files,
                          const std::map<std::string, std::string>& versions = {}) const;

  // Every file below the maker's folder, the desktop and the menu, with its
  // bytes: what a refused patch must leave as it was.
  std::map<std::string, std::string> Snapshot() const;

  static constexpr const char* kDefaultPatchId = "10.04";

 private:
  zt::testing::ScopedRoots roots_;
  std::optional<std::string> savedProgramDir_;
  std::optional<std::string> savedDataHome_;
};

}  // namespace patcher::testing

#endif  // PATCHER_TESTS_INSTALLATION_H
