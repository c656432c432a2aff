// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/atomicfile.h"

#include <fcntl.h>     // open
#include <sys/stat.h>  // stat, fchmod
#include <unistd.h>    // write, fsync, close, unlink

#include <atomic>
#include <cerrno>
#include <cstdio>  // rename
#include <random>

namespace zt::files {
namespace {

// Replaces a file as a whole: the bytes go to a new file in the same folder, which is then renamed
// over the target. Until the rename succeeds the old file stays untouched, and a failure after
// creation removes the new one. WriteAll repeats after short or interrupted writes until nothing
// is left.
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

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A new file beside path with a name no one else uses; -1 on failure.
int CreateSibling(const std::string& path, std::string& tmp, int mode) {
  // Shared by all threads, so two calls at once in this process get different names.
  static std::atomic<unsigned> serial{0};
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    tmp = folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) +
          "-" + std::to_string(rd() & 0xFFFFFF) + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          mode >= 0 ? mode : 0666);
    // O_EXCL refuses a name already in use; only that failure is worth another attempt.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

ReplaceResult ReplaceFile(const std::string& path, std::string_view bytes, int* error, int mode) {
  int dummy = 0;
  int& err = error ? *error : dummy;
  err = 0;
  std::string tmp;
  const int fd = CreateSibling(path, tmp, mode);
  if (fd < 0) {
    err = errno;
    return ReplaceResult::kCannotCreate;
  }
  bool ok = WriteAll(fd, bytes);
  struct stat old {};
  // The rename puts a new file in place, so an existing regular file's permissions are copied
  // first and override mode.
  if (ok && ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  // Flushed before the rename, or a crash could leave the target's name on incomplete data.
  ok = ok && ::fsync(fd) == 0;
  // Saved now, because close may change errno.
  if (!ok) err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return ReplaceResult::kCannotWrite;
  }
  const int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return ReplaceResult::kOk;
}

}  // namespace zt::files
