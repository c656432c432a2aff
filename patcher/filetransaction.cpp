// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/filetransaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>  // link, unlink, syncfs

#include <cerrno>
#include <cstdio>  // rename
#include <set>
#include <vector>

#include "patcher/fileio.h"
#include "patcher/signing.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/tempnames.h"
#include "platform/core/text.h"

namespace patcher {
namespace {

constexpr std::size_t kCopyBuffer = 256 * 1024;
// Room for the hidden name's additions within a name's 255 bytes.
constexpr std::size_t kKeptNameBytes = 180;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Keeps the file at target under a fresh hidden name beside it.  A hard
// link keeps the target in place until the new file is renamed over it;
// where links are refused, the file itself is moved aside.
bool KeepAside(const std::string& target, std::string& kept, bool& moved) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = FolderOf(target);
  const std::string name(zt::text::LeftBytes(
      slash == std::string::npos ? std::string_view(target) : std::string_view(target).substr(slash + 1),
      kKeptNameBytes));
  int error = 0;
  kept = zt::temp::NewName("." + name + ".", ".old", folder, [&](const std::string& path) {
    if (::link(target.c_str(), path.c_str()) == 0) {
      moved = false;
      return true;
    }
    if (errno == EEXIST) return false;
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != EOPNOTSUPP) return false;
    if (std::rename(target.c_str(), path.c_str()) != 0) return false;
    moved = true;
    return true;
  }, zt::temp::kDefaultHexDigits, &error);
  if (kept.empty()) errno = error;
  return !kept.empty();
}

// Flushes each file system that holds one of the folders.
int SyncFolders(const std::vector<std::string>& folders) {
  std::set<dev_t> done;
  int failure = 0;
  for (const std::string& folder : folders) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !done.insert(st.st_dev).second) continue;
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0 || ::syncfs(fd.Get()) != 0) failure = errno;
  }
  return failure;
}

}  // namespace

struct FileTransaction::Impl {
  struct Staged {
    std::string target;
    zt::files::NewFile file;  // beside the target until it is put in place
    std::string kept;         // the replaced file, once it is
    bool placed = false;
  };
  std::vector<Staged> staged;
  std::vector<std::string> problems;
  std::vector<std::string> madeFolders;  // in the order they were made

  // Makes the missing folders above target, outermost first.
  void MakeFoldersFor(const std::string& target) {
    std::vector<std::string> missing;
    for (std::string folder = FolderOf(target); folder != "/" && folder != ".";
         folder = FolderOf(folder)) {
      struct stat st {};
      if (::stat(folder.c_str(), &st) == 0) break;
      missing.push_back(folder);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) RaiseErrno(errno);
      madeFolders.push_back(*it);
    }
  }

  // Folders made for files that did not go in; only empty ones go.
  void RemoveMadeFolders() {
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) ::rmdir(it->c_str());
    madeFolders.clear();
  }

  std::vector<std::string> Folders() const {
    std::vector<std::string> out;
    for (const Staged& s : staged) out.push_back(FolderOf(s.target));
    return out;
  }

  void Forget(const std::string& target) {
    for (auto it = staged.begin(); it != staged.end(); ++it) {
      if (it->target == target) {
        staged.erase(it);  // its new file goes with it
        return;
      }
    }
  }

  // Puts back every file placed so far, newest first, and removes the
  // rest of the staged files.
  void RollBack() {
    for (auto it = staged.rbegin(); it != staged.rend(); ++it) {
      if (!it->placed) {
        it->file.Discard();
        continue;
      }
      if (!it->kept.empty()) {
        if (std::rename(it->kept.c_str(), it->target.c_str()) != 0) {
          problems.push_back(it->target + " could not be put back; the old file is kept as " +
                             it->kept);
        }
      } else if (::unlink(it->target.c_str()) != 0 && errno != ENOENT) {
        problems.push_back(it->target + " is new and could not be removed");
      }
    }
    SyncFolders(Folders());
    staged.clear();
    RemoveMadeFolders();
  }
};

FileTransaction::FileTransaction() : d_(std::make_unique<Impl>()) {}
FileTransaction::~FileTransaction() { Discard(); }

void FileTransaction::StageCopy(const std::string& source, const std::string& target,
                                const StageExpect& expect) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    zt::Raise(zt::errnum::kPathFileAccess, "Path/File access error (a folder stands there)");
  }
  d_->Forget(target);
  UniqueFd in = OpenRegularFile(source);
  zt::files::NewFile out;
  if (!out.Create(target, 0600)) RaiseErrno(out.Error());
  int error = 0;
  Sha256 hash;
  uint64_t length = 0;
  std::vector<char> buf(kCopyBuffer);
  while (error == 0) {
    const ssize_t n = ::read(in.Get(), buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    hash.Update(buf.data(), static_cast<std::size_t>(n));
    length += static_cast<uint64_t>(n);
    if (!out.Write(std::string_view(buf.data(), static_cast<std::size_t>(n)))) error = out.Error();
  }
  if (error == 0 && ::fchmod(out.Fd(), static_cast<mode_t>(expect.mode & 0777)) != 0) error = errno;
  if (error == 0 && expect.modified >= 0) {
    const struct timespec times[2] = {{0, UTIME_NOW}, {static_cast<time_t>(expect.modified), 0}};
    if (::futimens(out.Fd(), times) != 0) error = errno;
  }
  if (!out.CloseFd() && error == 0) error = out.Error();
  const bool changed = !expect.sha256.empty() && (hash.HexDigest() != expect.sha256 || length != expect.length);
  if (error != 0 || changed) {
    out.Discard();
    if (error != 0) RaiseErrno(error);
    zt::Raise(zt::errnum::kPathFileAccess, "The file is no longer the one that was checked");
  }
  d_->staged.push_back({target, std::move(out), {}, false});
}

void FileTransaction::StageBytes(std::string_view bytes, const std::string& target, int mode,
                                 bool makeFolders) {
  if (makeFolders) d_->MakeFoldersFor(target);
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    zt::Raise(zt::errnum::kPathFileAccess, "Path/File access error (a folder stands there)");
  }
  d_->Forget(target);
  zt::files::NewFile out;
  if (!out.Create(target, 0600)) RaiseErrno(out.Error());
  int error = out.Write(bytes) ? 0 : out.Error();
  if (error == 0 && ::fchmod(out.Fd(), static_cast<mode_t>(mode & 0777)) != 0) error = errno;
  if (!out.CloseFd() && error == 0) error = out.Error();
  if (error != 0) {
    out.Discard();
    RaiseErrno(error);
  }
  d_->staged.push_back({target, std::move(out), {}, false});
}

std::size_t FileTransaction::StagedCount() const { return d_->staged.size(); }

void FileTransaction::Commit() {
  d_->problems.clear();
  if (const int error = SyncFolders(d_->Folders()); error != 0) {
    Discard();
    RaiseErrno(error);
  }
  for (Impl::Staged& s : d_->staged) {
    struct stat st {};
    bool moved = false;
    if (::lstat(s.target.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && !KeepAside(s.target, s.kept, moved)) {
      const int error = errno;
      s.kept.clear();
      d_->RollBack();
      RaiseErrno(error);
    }
    // Flushed already, by file system; the folders are flushed together.
    if (!s.file.Commit({.keepTargetMode = false, .replace = true, .flush = false})) {
      const int error = s.file.Error();
      // This file is not in place: its kept copy goes back by itself.
      if (!s.kept.empty()) {
        if (moved) {
          if (std::rename(s.kept.c_str(), s.target.c_str()) != 0) {
            d_->problems.push_back(s.target + " could not be put back; the old file is kept as " +
                                   s.kept);
          }
        } else {
          ::unlink(s.kept.c_str());
        }
        s.kept.clear();
      }
      d_->RollBack();
      RaiseErrno(error);
    }
    s.placed = true;
  }
  // The renames reach the disk before the kept files go.
  SyncFolders(d_->Folders());
  for (const Impl::Staged& s : d_->staged) {
    if (!s.kept.empty()) ::unlink(s.kept.c_str());
  }
  d_->staged.clear();
  d_->madeFolders.clear();
}

void FileTransaction::Discard() {
  d_->staged.clear();  // their new files go with them
  d_->RemoveMadeFolders();
}

const std::vector<std::string>& FileTransaction::RollbackProblems() const { return d_->problems; }

}  // namespace patcher
