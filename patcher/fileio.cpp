// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/fileio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>  // strerror

#include "platform/core/errors.h"
#include "platform/core/files.h"

namespace patcher {

// Turns failed system calls into zt::Error and keeps descriptors owned while files are read.
// OpenRegularFile gives ReadSmallFile a checked UniqueFd, whose destructor closes it even when a
// later step throws. RaiseErrno does not return, so its cases need no break, and callers must pass
// errno before another call can change it.
void RaiseErrno(int error) {
  switch (error) {
    case ENOENT:
      zt::Raise(zt::errnum::kFileNotFound, "File not found");
    case ENOTDIR:
      zt::Raise(zt::errnum::kPathNotFound, "Path not found");
    case ENOSPC:
    case EDQUOT:
      zt::Raise(kDiskFull, "Disk full");
    case EACCES:
    case EPERM:
    case EROFS:
      zt::Raise(zt::errnum::kPermissionDenied, "Permission denied");
    default:
      zt::Raise(zt::errnum::kPathFileAccess,
                std::string("Path/File access error (") + std::strerror(error) + ")");
  }
}

UniqueFd::~UniqueFd() { Close(); }

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed first, or it would leak; the self-check above keeps an
    // object from closing its own.
    Close();
    fd_ = other.Release();
  }
  return *this;
}

int UniqueFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int UniqueFd::Close() {
  if (fd_ < 0) return 0;
  const int rc = ::close(fd_);
  // Forgotten even when close fails: Linux has usually freed the number by then, and a second
  // close could hit a file opened since.
  fd_ = -1;
  return rc == 0 ? 0 : errno;
}

UniqueFd OpenRegularFile(const std::string& path, struct stat* st) {
  // Non-blocking, so that a pipe put in a file's place cannot hold the
  // open; it is refused below.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  // O_NOFOLLOW reports a link as ELOOP, which is turned into EACCES so that it comes out as
  // permission denied.
  if (fd.Get() < 0) RaiseErrno(errno == ELOOP ? EACCES : errno);
  struct stat own {};
  struct stat& s = st ? *st : own;
  // Examines the open descriptor, not the path, so the answer holds for the very file that will be
  // read.
  if (::fstat(fd.Get(), &s) != 0) RaiseErrno(errno);
  if (!S_ISREG(s.st_mode)) zt::Raise(zt::errnum::kPathFileAccess, "Not a file: " + path);
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::string ReadSmallFile(const std::string& path, std::size_t limit) {
  struct stat st {};
  UniqueFd fd = OpenRegularFile(path, &st);
  if (static_cast<std::size_t>(st.st_size) > limit) {
    zt::Raise(zt::errnum::kPathFileAccess, "The file is too long: " + path);
  }
  std::string bytes;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd.Get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno(errno);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    // Checked again because the file may grow after fstat. With a limit of 100000, a second full
    // read makes 131072 bytes and throws; exactly 100000 bytes pass.
    if (bytes.size() > limit) zt::Raise(zt::errnum::kPathFileAccess, "The file is too long: " + path);
  }
  return bytes;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  return zt::files::WriteAll(fd, std::string_view(data, size));
}

}  // namespace patcher
