// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/files.h"

#include <dirent.h>    // opendir: a killed writer's leftovers
#include <fcntl.h>     // open, fcntl
#include <linux/fs.h>  // FICLONE
#include <signal.h>    // kill(pid, 0): is the writer alive
#include <sys/file.h>  // flock: a folder's writers
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>  // fstat, fchmod
#include <unistd.h>    // write, pwrite, fsync, close, unlink

#include <algorithm>
#include <cerrno>
#include <cstdio>  // rename, renameat2
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/tempnames.h"
#include "platform/core/text.h"

namespace zt::files {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

namespace {

// The longest part of a target's name kept in the name of its new file.
constexpr std::size_t kKeptNameBytes = 200;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A new file's name is ".<name>.<pid>-<hex>.tmp"; a database written
// there keeps its journal beside it ("...tmp-journal").  The writer's
// process of such a name, and where its unique part begins; 0 for any
// other name.
long WriterOf(std::string_view entry, std::size_t* unique) {
  std::string_view stem = entry;
  if (stem.ends_with("-journal")) stem.remove_suffix(8);
  if (stem.size() < 6 || stem.front() != '.' || !stem.ends_with(".tmp")) return 0;
  stem.remove_suffix(4);
  const std::size_t dot = stem.rfind('.');
  if (dot == 0 || dot == std::string_view::npos) return 0;
  const std::string_view part = stem.substr(dot + 1);
  const std::size_t dash = part.find('-');
  if (dash == 0 || dash == std::string_view::npos ||
      part.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  *unique = dot + 1;
  return std::strtol(std::string(part.substr(0, dash)).c_str(), nullptr, 10);
}

// The new files killed writers left in folder: those of the target name
// (whole) or of every target whose name begins with name, of a process
// that is gone (one alive, or another user's, keeps its).
void RemoveDeadWriters(const std::string& folder, std::string_view name, bool whole = true) {
  const std::string prefix = "." + std::string(name) + (whole ? "." : "");
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> gone;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view entry = e->d_name;
    std::size_t unique = 0;
    if (!entry.starts_with(prefix)) continue;
    const long pid = WriterOf(entry, &unique);
    if (pid <= 0 || (whole && unique != prefix.size())) continue;
    if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      gone.push_back(folder + "/" + std::string(entry));
  }
  ::closedir(dir);
  for (const std::string& path : gone) ::unlink(path.c_str());
}

void SyncFolder(const std::string& path) {
  const int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

void SetError(int* error, int value) {
  if (error) *error = value;
}

// Renames from to to unless to exists (EEXIST then).
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a hard link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

NewFile::~NewFile() { Discard(); }

NewFile::NewFile(NewFile&& other) noexcept { *this = std::move(other); }

NewFile& NewFile::operator=(NewFile&& other) noexcept {
  if (this != &other) {
    Discard();
    target_ = std::move(other.target_);
    temp_ = std::move(other.temp_);
    fd_ = other.fd_;
    error_ = other.error_;
    other.temp_.clear();
    other.fd_ = -1;
  }
  return *this;
}

bool NewFile::Fail() {
  error_ = errno != 0 ? errno : EIO;
  return false;
}

bool NewFile::Create(const std::string& target, int mode) {
  Discard();
  error_ = 0;
  target_ = target;
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  // Room for the unique part in a file name of at most 255 bytes.
  const std::string name(zt::text::LeftBytes(
      slash == std::string::npos ? std::string_view(target) : std::string_view(target).substr(slash + 1),
      kKeptNameBytes));
  int error = 0;
  // The writer's process id leads the unique part: the next writer of the
  // same target tells the leftovers of a killed one by it, and removes
  // them.
  RemoveDeadWriters(folder, name);
  fd_ = zt::temp::CreateFile("." + name + "." + std::to_string(::getpid()) + "-", ".tmp", folder, &temp_,
                             zt::temp::kDefaultHexDigits,
                             &error, mode);
  if (fd_ >= 0) return true;
  temp_.clear();
  errno = error;
  return Fail();
}

bool NewFile::CloseFd() {
  if (fd_ < 0) return true;
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0 || Fail();
}

bool NewFile::Write(std::string_view bytes) {
  if (fd_ < 0) {
    errno = EBADF;
    return Fail();
  }
  return WriteAll(fd_, bytes) || Fail();
}

bool NewFile::WriteAt(uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) {
    errno = EBADF;
    return Fail();
  }
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail();
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

bool NewFile::Commit(const CommitOptions& options) {
  if (temp_.empty()) {
    errno = EBADF;
    return Fail();
  }
  bool ok = true;
  if (fd_ < 0 && (options.flush || options.keepTargetMode)) {
    // A writer that needed the path closed the descriptor: open it again
    // to flush what it wrote.
    fd_ = ::open(temp_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
      Fail();
      Discard();
      return false;
    }
  }
  struct stat old {};
  if (options.keepTargetMode && ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    // The group too, where the user may give it: a group-shared file stays
    // shared.
    if (old.st_gid != ::getegid() && ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Not a member of that group: the file keeps the user's.
    }
    ok = ::fchmod(fd_, old.st_mode & 07777) == 0 || Fail();
  }
  if (options.flush) ok = ok && (::fsync(fd_) == 0 || Fail());
  if (fd_ >= 0) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && ok) ok = Fail();
  }
  if (ok && options.replace && std::rename(temp_.c_str(), target_.c_str()) != 0) ok = Fail();
  if (ok && !options.replace) {
    if (const int e = RenameNoReplace(temp_, target_); e != 0) {
      errno = e;
      ok = Fail();
    }
  }
  if (!ok) {
    const int saved = error_;
    Discard();
    error_ = saved;
    return false;
  }
  temp_.clear();
  if (options.flush) SyncFolder(target_);
  return true;
}

void NewFile::Discard() {
  CloseFd();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

ReplaceResult ReplaceFile(const std::string& path, std::string_view bytes, int* error, int mode) {
  SetError(error, 0);
  NewFile file;
  if (!file.Create(path, mode >= 0 ? mode : 0666)) {
    SetError(error, file.Error());
    return ReplaceResult::kCannotCreate;
  }
  if (!file.Write(bytes) || !file.Commit(true)) {
    SetError(error, file.Error());
    return ReplaceResult::kCannotWrite;
  }
  return ReplaceResult::kOk;
}

namespace {

// A regular file opened for reading, never blocking on a FIFO or a device
// (O_NONBLOCK), its facts in st; -1 on failure.
int OpenRegularFile(const std::string& path, int* error, struct stat& st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetError(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    ::close(fd);
    return -1;
  }
  return fd;
}

void ClearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

int OpenRegular(const std::string& path, int* error) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
  // writer that never comes.  The caller reads as it likes: blocking.
  struct stat st {};
  const int fd = OpenRegularFile(path, error, st);
  if (fd >= 0) ClearNonBlocking(fd);
  return fd;
}

namespace {

// Room in a read's result for count bytes, the first keep of them kept;
// a result cut to the count read.
char* RoomIn(std::string& out, std::size_t count, std::size_t) {
  out.resize(count);
  return out.data();
}
char* RoomIn(Bytes& out, std::size_t count, std::size_t keep) {
  out.Grow(count, keep);
  return out.Filled();
}
void CutTo(std::string& out, std::size_t count) { out.resize(count); }
void CutTo(Bytes& out, std::size_t count) { out.CutTo(count); }

// The rest of a regular file opened for reading, which it closes; st is
// what fstat said of it once opened.  A regular file's reads ignore
// O_NONBLOCK on the common file systems, so it is cleared only where a
// read answers EAGAIN.
template <class Out>
std::optional<Out> ReadOpened(int fd, const struct stat& st, int* error, uint64_t maxBytes) {
  // A file already longer than the limit is refused before a byte is read;
  // the check in the loop catches one that grows while it is read.
  if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > maxBytes) {
    SetError(error, EFBIG);
    ::close(fd);
    return std::nullopt;
  }
  // Read straight into the result, sized for the file's length and one
  // byte more, so that a file read whole takes one read and no copy; one
  // that grows meanwhile (or a length the file system does not know) takes
  // more room as it comes.
  Out out;
  const uint64_t known = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  std::size_t room = static_cast<std::size_t>(std::min<uint64_t>(known, maxBytes) + 1);
  char* at = RoomIn(out, room, 0);
  std::size_t used = 0;
  bool nonBlocking = true;
  for (;;) {
    if (used == room) {
      room = std::max<std::size_t>(room * 2, 1 << 16);
      at = RoomIn(out, room, used);
    }
    const ssize_t n = ::read(fd, at + used, room - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN && nonBlocking) {
        ClearNonBlocking(fd);
        nonBlocking = false;
        continue;
      }
      SetError(error, errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (used + static_cast<uint64_t>(n) > maxBytes) {
      SetError(error, EFBIG);
      ::close(fd);
      return std::nullopt;
    }
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  CutTo(out, used);
  SetError(error, 0);
  return out;
}

}  // namespace

void RemoveDeadWritersFilesIn(const std::string& folder, std::string_view namePrefix) {
  RemoveDeadWriters(folder, namePrefix, false);
}

FolderHold::FolderHold(const std::string& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // Shared by every live writer; a cleaner that holds the folder alone
  // has finished before this returns.
  while (fd_ >= 0 && ::flock(fd_, LOCK_SH) != 0 && errno == EINTR) {
  }
}

FolderHold::~FolderHold() {
  if (fd_ >= 0) ::close(fd_);
}

bool WhileNoWriterHolds(const std::string& folder, const std::function<void()>& clean) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // A folder whose file system keeps no such locks is never cleaned: its
  // writers cannot be told apart from the dead.
  const bool alone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (alone) clean();
  ::close(fd);
  return alone;
}

void RemoveDeadWritersFiles(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  RemoveDeadWriters(FolderOf(target),
                    zt::text::LeftBytes(slash == std::string::npos ? std::string_view(target)
                                                                   : std::string_view(target).substr(slash + 1),
                                        kKeptNameBytes));
}

std::optional<std::string> ReadFile(const std::string& path, int* error, uint64_t maxBytes) {
  struct stat st {};
  const int fd = OpenRegularFile(path, error, st);
  if (fd < 0) return std::nullopt;
  return ReadOpened<std::string>(fd, st, error, maxBytes);
}

void Bytes::Grow(std::size_t count, std::size_t keep) {
  auto larger = std::make_unique_for_overwrite<char[]>(count);
  if (keep > 0) std::memcpy(larger.get(), raw_.get(), keep);
  raw_ = std::move(larger);
  rawSize_ = count;
}

std::optional<Bytes> ReadFileBytes(const std::string& path, int* error, uint64_t maxBytes) {
  struct stat st {};
  const int fd = OpenRegularFile(path, error, st);
  if (fd < 0) return std::nullopt;
  return ReadOpened<Bytes>(fd, st, error, maxBytes);
}

std::optional<std::string> ReadFileIn(const std::string& folder, const std::string& name, int* error,
                                      uint64_t maxBytes) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    SetError(error, EINVAL);
    return std::nullopt;
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    SetError(error, errno);
    return std::nullopt;
  }
  // Opened relative to the folder and never through a link: what is read
  // is a file of that folder, whatever its name was made to point at.
  const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  const int openError = errno;
  ::close(dir);
  if (fd < 0) {
    SetError(error, openError);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetError(error, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    ::close(fd);
    return std::nullopt;
  }
  return ReadOpened<std::string>(fd, st, error, maxBytes);
}

bool CopyFile(const std::string& source, const std::string& target, int* error, int mode) {
  const int in = OpenRegular(source, error);
  if (in < 0) return false;
  struct stat st {};
  ::fstat(in, &st);
  NewFile out;
  bool ok = out.Create(target, mode >= 0 ? mode : static_cast<int>(st.st_mode & 0777));
  std::vector<char> buf(1 << 16);
  while (ok) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetError(error, errno);
      ::close(in);
      return false;
    }
    if (n == 0) break;
    ok = out.Write(std::string_view(buf.data(), static_cast<std::size_t>(n)));
  }
  ::close(in);
  // The copy takes the source's mode, not the mode of the file it replaces.
  if (!ok || !out.Commit(false)) {
    SetError(error, out.Error());
    return false;
  }
  SetError(error, 0);
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
  return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                   static_cast<int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

std::optional<std::string> ConfinedPath(const std::string& folder, std::string_view relative) {
  if (folder.empty() || relative.empty()) return std::nullopt;
  std::string rel(relative);
  for (char& c : rel) {
    if (c == '\\') c = '/';
  }
  if (rel.front() == '/' || (rel.size() >= 2 && rel[1] == ':')) return std::nullopt;
  std::string out = folder;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  std::size_t start = 0;
  bool any = false;
  while (start < rel.size()) {
    std::size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    const std::string part = rel.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == ".." || part.find('\0') != std::string::npos) return std::nullopt;
    out += "/" + part;
    any = true;
    // A link already there could lead anywhere.
    struct stat st {};
    if (::lstat(out.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return std::nullopt;
  }
  if (!any) return std::nullopt;
  return out;
}

std::string ErrorText(int error) { return std::strerror(error); }

bool RenameOver(const std::string& from, const std::string& to, int* error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    SetError(error, errno);
    return false;
  }
  SyncFolder(to);
  return true;
}

bool CloneFile(const std::string& source, const std::string& target, bool sync, int* error) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (in < 0) {
    SetError(error, errno);
    return false;
  }
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetError(error, EINVAL);
    ::close(in);
    return false;
  }
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) {
    SetError(error, errno);
    ::close(in);
    return false;
  }
  int failure = 0;
  if (::ioctl(out, FICLONE, in) != 0) {
    for (off_t left = st.st_size; left > 0 && failure == 0;) {
      const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) failure = n < 0 ? errno : EIO;  // 0: the source shrank meanwhile
      else left -= n;
    }
  }
  if (failure == 0 && sync && ::fsync(out) != 0) failure = errno;
  ::close(in);
  if (::close(out) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    ::unlink(target.c_str());
    SetError(error, failure);
    return false;
  }
  return true;
}

}  // namespace zt::files
