// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_PATCHSCRIPT_H
#define PATCHER_PATCHSCRIPT_H

// The fixed script of patch 10.04, run once when the installer's window is
// first shown.
//
// It finds the product's folders, checks the whole patch (its signed
// manifest, every file, every target) before it touches anything, copies
// the program, the controls that are newer than the installed ones, the
// help files and the rest into their folders, writes the shortcuts, and
// records the patch as completed in "Patches/Completed Patches", where the
// main program's clean-up finds it.  Every step is reported before it acts,
// in the window and in the patch log.
//
// Every file of the patch goes in through one FileTransaction: the copies
// are staged beside their targets and put in place together once the last
// is staged.  A copy that fails ends the script there; nothing is put in
// place, the user is told the patch is not installed, and no record is
// written.  A patch that fails its check changes nothing at all.
//
// The script pauses for a second after the folder lookup (a timer on the
// given loop, so the window stays live and tests advance a ManualClock).

#include <functional>
#include <memory>
#include <string>

#include "patcher/folderlookup.h"
#include "patcher/manifest.h"

namespace zt {
class EventLoop;
}

namespace patcher {

class InstalledVersions;
struct PatchFile;

inline constexpr const char* kPatchId = "10.04";
// The patch as the main program downloads it into the patches folder, and
// the name of its completed record.
inline constexpr const char* kPatchProgramName = "ztessalypatch10.04.exe";
// The public key the maintainers sign patches with, in the program folder.
inline constexpr const char* kPublicKeyName = "patch-key.pem";
inline constexpr const char* kProgramTitle = "ZNDL Patcher";

enum class ScriptOutcome {
  kRunning,
  kInstalled,
  kRefused,       // the patch failed its check; nothing changed
  kNotInstalled,  // a copy failed; the installed files are as they were
  kStopped,       // an error no step handles ended the script
};

struct ScriptHost {
  std::function<void(const std::string&)> showLine;    // the window's report box
  std::function<void(const std::string&)> messageBox;  // an OK box with the title
};

// 1 the new file is newer or none is installed, 0 both are the same, -1 the
// installed file is newer, -2 the new file is missing or the test failed.
// Versions decide when both are known and differ; otherwise the
// modification times do (whole seconds).
int IsNewer(const PatchFile* newFile, const std::string& installed,
            const InstalledVersions& versions);

class PatchScript {
 public:
  // patchPath: the patch folder or archive; "" is the patch program in the
  // patches folder.  Its steps and lookups write to log, which outlives it.
  PatchScript(std::string patchPath, ScriptHost host, zt::EventLoop& loop,
              modDirUtils::PatchLog& log);
  ~PatchScript();
  PatchScript(const PatchScript&) = delete;
  PatchScript& operator=(const PatchScript&) = delete;

  // Runs the script up to its pause; the rest follows on the loop.
  void Start();
  bool Finished() const;
  ScriptOutcome Outcome() const;
  // Called once when the script has ended, however it ended.
  std::function<void()> OnFinished;

  const modDirUtils::PatchFolders& Folders() const;

  // The steps the script is made of.
  void ReportLine(const std::string& text);
  void MyCopyFile(const std::string& fileName, TargetFolder folder);
  void InstallIfNewer(const std::string& fileName, TargetFolder folder);
  void CreateShortcuts(const std::string& target, const std::string& name);
  // "Creating Directory", only when the path lists no file.
  void MakeFolder(const std::string& path);
  // "Deleting File", only when the file exists.
  void RemoveFile(const std::string& path);
  void AppendFile(const std::string& source, const std::string& destination);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace patcher

#endif  // PATCHER_PATCHSCRIPT_H
