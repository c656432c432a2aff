// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/patchscript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>  // strerror
#include <vector>

#include "patcher/desktopentry.h"
#include "patcher/dirutils.h"
#include "patcher/fileio.h"
#include "patcher/filetransaction.h"
#include "patcher/installedversions.h"
#include "patcher/specialfolders.h"
#include "patcher/verifiedpatch.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace patcher {
namespace {

using namespace modDirUtils;

// Runs the fixed list of steps that installs one patch, and tells the window and the log how it
// goes. Start checks the patch, then a timer lets the event loop run before Continue walks
// kScript. File and shortcut steps only stage their work in one FileTransaction; the kPutInPlace
// step commits it, and a failed copy before that discards it. Each ending goes through Finish,
// which sets the outcome and calls OnFinished. Exceptions that no step handles land in Guarded,
// which wraps both Start and the timer's callback.
constexpr std::size_t kMaxKeyBytes = 64 * 1024;
constexpr int64_t kPauseMs = 1000;
constexpr std::size_t kAppendPiece = 16384;
// The source named in the box of an error that no step handles.
constexpr const char* kErrorSource = "ZNDLPatcher";
// The applications menu's group of the maker's programs.
constexpr const char* kMenuGroup = "applications/Zandrel Educational Systems/";
constexpr const char* kShortcutName = "Zandrel Tessaly";
constexpr const char* kNotInstalled =
    "The patch was not installed; the installed files are as they were.";
constexpr const char* kNotAllPutBack =
    "The patch was not installed, and some replaced files could not be put back (see above).";

enum class Kind { kReportLine, kMyCopyFile, kInstallIfNewer, kCreateShortcuts, kPutInPlace };

// The meaning of text follows kind: a line to show, the name of a file in folder, or nothing for
// kPutInPlace. folder matters only to steps that name a file.
struct Step {
  Kind kind;
  const char* text;
  TargetFolder folder = TargetFolder::kProgram;
};

// The script of patch 10.04.  Putting the staged files in place follows the
// last file step, so the closing lines are said only of a patch that is in.
constexpr Step kScript[] = {
    {Kind::kReportLine, "Installing Patch 10.04"},
    {Kind::kMyCopyFile, "Zandrel Tessaly.exe", TargetFolder::kProgram},
    {Kind::kInstallIfNewer, "Swaplex.OCX", TargetFolder::kCommon},
    {Kind::kInstallIfNewer, "Capturon.OCX", TargetFolder::kCommon},
    {Kind::kInstallIfNewer, "Docuvant.DLL", TargetFolder::kCommon},
    {Kind::kInstallIfNewer, "Bibliant.DLL", TargetFolder::kCommon},
    {Kind::kInstallIfNewer, "Lexiqua.DLL", TargetFolder::kCommon},
    {Kind::kInstallIfNewer, "Sonavra.OCX", TargetFolder::kCommon},
    {Kind::kInstallIfNewer, "Vocalon.OCX", TargetFolder::kCommon},
    {Kind::kInstallIfNewer, "Transmuto.OCX", TargetFolder::kCommon},
    {Kind::kMyCopyFile, "ztessaly_help.chm", TargetFolder::kHelp},
    {Kind::kMyCopyFile, "ztk_netguide.chm", TargetFolder::kHelp},
    {Kind::kMyCopyFile, "Router.exe", TargetFolder::kCommon},
    {Kind::kMyCopyFile, "ZNDLReader.xpi", TargetFolder::kCommon},
    {Kind::kCreateShortcuts, "Zandrel Tessaly.exe", TargetFolder::kProgram},
    {Kind::kMyCopyFile, "patch10.04.txt", TargetFolder::kPatches},
    {Kind::kPutInPlace, ""},
    {Kind::kReportLine, "Installation of patch finished."},
    {Kind::kReportLine, "If you are using the Read the Web feature with the Firefox browser,"},
    {Kind::kReportLine,
     "ZNDLReader extension should be uninstalled from Firefox and then re-installed."},
};

struct Failure {
  int32_t number;
  std::string description;
};

// The exception being handled, as number and description.
Failure CurrentFailure() {
  // Must run inside a catch block, since it takes the exception being handled. The pending error
  // is copied before it is cleared, so that a later reader does not find this failure again.
  zt::CaptureCurrentException();
  Failure f{zt::PendingError().number, zt::PendingError().description};
  zt::ClearPendingError();
  return f;
}

std::string Numbered(const Failure& f) {
  return f.description + " (#" + std::to_string(f.number) + ")";
}

}  // namespace

int IsNewer(const PatchFile* newFile, const std::string& installed,
            const InstalledVersions& versions) {
  try {
    if (!newFile || !FileExists(newFile->source)) return -2;
    if (!FileExists(installed)) return 1;
    const auto& newVersion = newFile->entry->version;
    const auto installedVersion = versions.Lookup(installed);
    if (newVersion && installedVersion) {
      const int c = CompareVersions(*newVersion, *installedVersion);
      if (c != 0) return c;
    }
    struct stat st {};
    if (::stat(installed.c_str(), &st) != 0) return -2;
    const int64_t installedTime = st.st_mtim.tv_sec;
    if (newFile->modified > installedTime) return 1;
    if (newFile->modified < installedTime) return -1;
    return 0;
  } catch (const std::exception&) {
    return -2;  // the test itself failed, which the result says
  }
}

// Holds the run's state and its larger stages, while the public methods of PatchScript do the
// single actions. The two call each other: the stages go through self, and those methods reach
// back through d_.
struct PatchScript::Impl {
  PatchScript& self;
  std::string patchPath;
  ScriptHost host;
  zt::EventLoop& loop;
  PatchLog& log;
  PatchFolders folders;
  TargetFolders targets;
  std::unique_ptr<VerifiedPatch> patch;
  std::unique_ptr<InstalledVersions> versions;
  // One transaction serves the file and shortcut steps, so that one Commit or Discard settles them
  // all.
  FileTransaction transaction;
  struct Copied {
    std::string destination;
    const PatchFile* file;
  };
  // Kept so that PutInPlace can record the versions after the commit. Each file pointer comes from
  // patch->Find, so Finish clears this list before it releases patch.
  std::vector<Copied> copied;
  // Set by MyCopyFile, which does not let its exception out; Continue reads it after each step.
  bool copyFailed = false;
  bool finished = false;
  ScriptOutcome outcome = ScriptOutcome::kRunning;
  zt::TimerId pause = 0;

  Impl(PatchScript& s, std::string path, ScriptHost h, zt::EventLoop& l, PatchLog& g)
      : self(s), patchPath(std::move(path)), host(std::move(h)), loop(l), log(g) {}

  void ShowLine(const std::string& text) {
    if (host.showLine) host.showLine(text);
  }
  void Box(const std::string& text) {
    if (host.messageBox) host.messageBox(text);
  }
  // A failure the user must see: the window and the log, level 1.
  void ReportFailure(const std::string& text) {
    log.Write(1, text);
    ShowLine(text);
  }

  void Finish(ScriptOutcome result) {
    outcome = result;
    // Set before OnFinished is called, so that a listener already sees the end, and an exception
    // out of it is only logged by Guarded instead of finishing a second time.
    finished = true;
    // An archive's unpacked copy goes now, not when the window closes.
    copied.clear();
    patch.reset();
    if (self.OnFinished) self.OnFinished();
  }

  // An error that no step handles ends the script.
  template <typename F>
  void Guarded(F&& body) {
    try {
      body();
    } catch (...) {
      const Failure f = CurrentFailure();
      transaction.Discard();
      if (finished) {
        log.Write(1, "The patch script failed after it had ended: " + Numbered(f));
        return;
      }
      Box("Error number " + std::to_string(f.number) + " " + f.description + kErrorSource);
      Finish(ScriptOutcome::kStopped);
    }
  }

  // Fills the slots by enum value. CheckPatch passes this array on and FolderPath reads it, so it
  // must run first, once folders is known.
  void SetTargets() {
    targets[static_cast<std::size_t>(TargetFolder::kProgram)] = folders.program;
    targets[static_cast<std::size_t>(TargetFolder::kDiags)] = folders.diags;
    targets[static_cast<std::size_t>(TargetFolder::kHelp)] = folders.help;
    targets[static_cast<std::size_t>(TargetFolder::kCommon)] = folders.common;
    targets[static_cast<std::size_t>(TargetFolder::kConverters)] = folders.converters;
    targets[static_cast<std::size_t>(TargetFolder::kPatches)] = folders.patches;
    targets[static_cast<std::size_t>(TargetFolder::kSamples)] = folders.sampleDocuments;
  }

  const std::string& FolderPath(TargetFolder folder) const {
    return targets[static_cast<std::size_t>(folder)];
  }

  // True when the patch passed its check; otherwise the refusal is told.
  bool CheckPatch() {
    const std::string path = patchPath.empty() ? folders.patches + kPatchProgramName : patchPath;
    try {
      std::string key;
      const std::string keyPath = folders.program + kPublicKeyName;
      try {
        key = ReadSmallFile(keyPath, kMaxKeyBytes);
      } catch (...) {
        // A failed read of the key, for whatever reason, becomes a refusal, so that the user is
        // told nothing was changed instead of getting the box for an unhandled error.
        throw PatchRefused("the key to check patches with is missing: " + keyPath);
      }
      // Only PatchRefused is caught below; other exceptions pass on to Guarded and end the script
      // as kStopped.
      patch = std::make_unique<VerifiedPatch>(path, PatchCheck{key, kPatchId, targets});
      return true;
    } catch (const PatchRefused& refused) {
      log.SetFile(folders.program + kPatchLogName);
      const std::string text = "The patch cannot be installed: " + refused.Description();
      ReportFailure(text);
      ReportFailure("Nothing was changed.");
      Box(text + " Nothing was changed.");
      Finish(ScriptOutcome::kRefused);
      return false;
    }
  }

  void Begin() {
    copyFailed = false;
    // The program folder is not known yet, so a first log file serves until it is; the folder
    // lookup is already handed the log.
    log.SetFile(FirstLogFile());
    folders = LookUpPatchFolders(log);
    SetTargets();
    if (!CheckPatch()) return;
    if (SafeDir(log, folders.patches, true).empty()) {
      try {
        self.MakeFolder(folders.patches);
      } catch (const std::exception&) {
        // A patches folder that cannot be made fails the patch's own copy
        // into it, which is reported there.
      }
    }
    // The id is kept so that the destructor can stop a pause still running. The callback needs its
    // own Guarded, since the one in Start has returned by the time it runs.
    pause = loop.StartTimer(
        kPauseMs, false, [this] { Guarded([this] { Continue(); }); }, "frmPatcher pause");
  }

  void Continue() {
    // The timer has fired, so the destructor has nothing left to stop.
    pause = 0;
    log.SetFile(folders.program + kPatchLogName);
    versions = std::make_unique<InstalledVersions>(folders.program + kInstalledVersionsName);
    for (const Step& step : kScript) {
      switch (step.kind) {
        case Kind::kReportLine:
          self.ReportLine(step.text);
          break;
        case Kind::kMyCopyFile:
          self.MyCopyFile(step.text, step.folder);
          break;
        case Kind::kInstallIfNewer:
          self.InstallIfNewer(step.text, step.folder);
          break;
        case Kind::kCreateShortcuts:
          self.CreateShortcuts(FolderPath(step.folder) + step.text, kShortcutName);
          break;
        case Kind::kPutInPlace:
          // PutInPlace has already called Finish when it gives false.
          if (!PutInPlace()) return;
          break;
      }
      // Tested after each step, so the first failed copy ends the run: if Router.exe fails,
      // ZNDLReader.xpi is not tried.
      if (copyFailed) {
        // What is staged would only be taken back again.
        transaction.Discard();
        ReportFailure(kNotInstalled);
        Box(kNotInstalled);
        Finish(ScriptOutcome::kNotInstalled);
        return;
      }
    }
    // Must come before Finish, which releases the patch that RecordCompleted asks for its path. A
    // failed copy there is only logged, since the patch's files are already in.
    RecordCompleted();
    Finish(ScriptOutcome::kInstalled);
  }

  bool PutInPlace() {
    try {
      transaction.Commit();
    } catch (...) {
      const Failure f = CurrentFailure();
      ReportFailure("The patch's files could not be put in place: " + Numbered(f));
      for (const std::string& problem : transaction.RollbackProblems()) ReportFailure(problem);
      const char* text = transaction.RollbackProblems().empty() ? kNotInstalled : kNotAllPutBack;
      ReportFailure(text);
      Box(text);
      Finish(ScriptOutcome::kNotInstalled);
      return false;
    }
    for (const Copied& c : copied) {
      // Length and time are the ones MyCopyFile gave to StageExpect, so that a later Lookup can
      // match the installed file against them.
      versions->Record(c.destination, c.file->entry->version, c.file->entry->length,
                       c.file->modified);
    }
    int error = 0;
    // Only logged, since the files are in; without a known version, IsNewer falls back to
    // comparing times.
    if (!versions->Save(&error)) {
      log.Write(1, std::string("The file versions could not be written: ") + std::strerror(error));
    }
    return true;
  }

  void RecordCompleted() {
    const std::string completed = folders.patches + "Completed Patches";
    if (SafeDir(log, completed, true).empty()) {
      // The parent comes first, since MakeFolder makes a single level.
      for (const std::string& folder : {folders.patches, completed}) {
        try {
          self.MakeFolder(folder);
        } catch (const std::exception&) {
          // The copy below fails and says so.
        }
      }
    }
    // An archive is copied from where it lies. For any other patch the copy is made from the file
    // of the fixed name in the patches folder, if there is one.
    const std::string source = patch->IsArchive() ? patch->Path() : folders.patches + kPatchProgramName;
    if (!FileExists(source)) return;
    const std::string target = completed + "/" + kPatchProgramName;
    if (FileExists(target)) ClearReadOnly(target);
    try {
      // A transaction of its own, since the run's was committed before this.
      FileTransaction copy;
      copy.StageCopy(source, target, StageExpect{});
      copy.Commit();
    } catch (...) {
      const Failure f = CurrentFailure();
      log.Write(1, "FileCopy failed for " + source + " to " + target +
                       " with error: " + Numbered(f));
    }
  }
};

PatchScript::PatchScript(std::string patchPath, ScriptHost host, zt::EventLoop& loop,
                         PatchLog& log)
    : d_(std::make_unique<Impl>(*this, std::move(patchPath), std::move(host), loop, log)) {}

PatchScript::~PatchScript() {
  // The callback captures the Impl, so it must not fire once that is gone.
  if (d_->pause != 0) d_->loop.StopTimer(d_->pause);
}

void PatchScript::Start() {
  d_->Guarded([this] { d_->Begin(); });
}

bool PatchScript::Finished() const { return d_->finished; }
ScriptOutcome PatchScript::Outcome() const { return d_->outcome; }
const modDirUtils::PatchFolders& PatchScript::Folders() const { return d_->folders; }

void PatchScript::ReportLine(const std::string& text) {
  d_->log.Write(0, text);
  d_->ShowLine(text);
}

// Only stages the copy, for PutInPlace to commit. The manifest's hash, length and mode go along as
// what the copy is expected to have. A failure, a file missing from the patch included, is told
// and kept in copyFailed rather than thrown.
void PatchScript::MyCopyFile(const std::string& fileName, TargetFolder folder) {
  ReportLine("Copying " + fileName);
  const std::string& folderPath = d_->FolderPath(folder);
  const std::string destination = folderPath + fileName;
  try {
    const PatchFile* file = d_->patch ? d_->patch->Find(folder, fileName) : nullptr;
    if (!file) zt::Raise(zt::errnum::kFileNotFound, "File not found");
    const ManifestEntry& e = *file->entry;
    d_->transaction.StageCopy(file->source, destination,
                              StageExpect{e.sha256, e.length, e.mode, file->modified});
    d_->copied.push_back({destination, file});
  } catch (...) {
    const Failure f = CurrentFailure();
    d_->copyFailed = true;
    const std::string from = d_->patch ? d_->patch->Path() : d_->patchPath;
    d_->log.Write(1, "MyCopyFile failed for " + fileName + " from " + from + " to " + folderPath +
                         " with error: " + Numbered(f));
    d_->ShowLine("  CopyFile failed for " + fileName + " with error: " + Numbered(f));
  }
}

// Only a result of 1 leads to a copy. The others report a line and leave copyFailed as it is, so
// the script goes on.
void PatchScript::InstallIfNewer(const std::string& fileName, TargetFolder folder) {
  const PatchFile* file = d_->patch ? d_->patch->Find(folder, fileName) : nullptr;
  const InstalledVersions none("");
  const int result =
      IsNewer(file, d_->FolderPath(folder) + fileName, d_->versions ? *d_->versions : none);
  switch (result) {
    case 1:
      MyCopyFile(fileName, folder);
      break;
    case 0:
      ReportLine("Identical file already installed: " + fileName);
      break;
    case -1:
      ReportLine("Newer file already installed: " + fileName);
      break;
    default:
      ReportLine("Error testing for newer file: " + fileName);
      break;
  }
}

// A shortcut that cannot be made is reported and does not stop the patch. Both are made in one
// try: a missing desktop folder skips the menu entry too, while a missing menu folder leaves the
// desktop entry staged.
void PatchScript::CreateShortcuts(const std::string& target, const std::string& name) {
  using modSpcFldr::GetSpecialFolder;
  try {
    const std::string entry = DesktopEntry(target, name, name);
    const std::string file = name + kDesktopEntryExtension;
    ReportLine("Creating Desktop Shortcut " + name);
    std::string folder = GetSpecialFolder(modSpcFldr::kCommonDesktop);
    if (folder.empty()) folder = GetSpecialFolder(modSpcFldr::kDesktop);
    if (folder.empty()) zt::Raise(zt::errnum::kPathNotFound, "Path not found");
    // Desktops start an entry on the desktop only when it may be run.
    d_->transaction.StageBytes(entry, folder + file, 0755);
    ReportLine("Creating Start Menu Shortcut " + name);
    folder = GetSpecialFolder(modSpcFldr::kCommonStartMenu);
    if (folder.empty()) folder = GetSpecialFolder(modSpcFldr::kStartMenu);
    if (folder.empty()) zt::Raise(zt::errnum::kPathNotFound, "Path not found");
    // Nothing else makes the menu group on this platform, so it is made
    // here as the menu tools do (and taken away with a patch that fails).
    d_->transaction.StageBytes(entry, folder + kMenuGroup + file, 0644, true);
  } catch (const std::exception&) {
    ReportLine("We were unable to create the shortcut " + name);
  }
}

void PatchScript::MakeFolder(const std::string& path) {
  if (!SafeDir(d_->log, path).empty()) return;
  ReportLine("Creating Directory " + path);
  if (::mkdir(path.c_str(), 0755) != 0) RaiseErrno(errno);
}

void PatchScript::RemoveFile(const std::string& path) {
  if (!FileExists(path)) return;
  ReportLine("Deleting File " + path);
  if (::unlink(path.c_str()) != 0) RaiseErrno(errno);
}

// Writes straight to the destination, outside the transaction, so bytes already appended stay
// there when a later read or write fails.
void PatchScript::AppendFile(const std::string& source, const std::string& destination) {
  ReportLine("Appending " + source + " to " + destination);
  UniqueFd in = OpenRegularFile(source);
  UniqueFd out(::open(destination.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  if (out.Get() < 0) RaiseErrno(errno);
  char piece[kAppendPiece];
  while (true) {
    const ssize_t n = ::read(in.Get(), piece, sizeof piece);
    // A read broken off by a signal has taken nothing, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseErrno(errno);
    if (n == 0) break;
    if (!WriteAll(out.Get(), piece, static_cast<std::size_t>(n))) RaiseErrno(errno);
  }
  // Closed by hand because a delayed write error may show up only here.
  if (const int error = out.Close(); error != 0) RaiseErrno(error);
}

}  // namespace patcher
