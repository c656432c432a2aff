// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/replacelist/fileio.h"

#include <fcntl.h>     // open
#include <sys/stat.h>  // fstat, fchmod
#include <unistd.h>    // read, write, fsync, close

#include <atomic>
#include <cerrno>
#include <cstdio>  // rename
#include <random>

namespace swaplex::fileio {
namespace {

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
int CreateSibling(const std::string& path, std::string& tmp) {
  static std::atomic<unsigned> serial{0};
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    tmp = folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) +
          "-" + std::to_string(rd() & 0xFFFFFF) + ".tmp";
    // The mode is narrowed by the umask, as for any new file.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

int ReadRegularFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Non-blocking, so that a pipe or device named as a list never hangs us.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  }
  if (error == 0) {
    try {
      bytes.reserve(static_cast<std::size_t>(st.st_size));
      char buffer[65536];
      for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
          if (errno == EINTR) continue;
          error = errno;
          break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
      }
    } catch (const std::bad_alloc&) {
      error = ENOMEM;
    }
  }
  ::close(fd);
  if (error != 0) bytes.clear();
  return error;
}

WriteResult ReplaceFileContents(const std::string& path, std::string_view bytes, int* error) {
  int dummy = 0;
  int& err = error ? *error : dummy;
  err = 0;
  std::string tmp;
  const int fd = CreateSibling(path, tmp);
  if (fd < 0) {
    err = errno;
    return WriteResult::kCannotCreate;
  }
  bool ok = WriteAll(fd, bytes);
  struct stat old {};
  if (ok && ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && ::fsync(fd) == 0;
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
    return WriteResult::kCannotWrite;
  }
  // The rename itself must reach the disk too.
  const int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return WriteResult::kOk;
}

}  // namespace swaplex::fileio
