// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/replacelist/fileio.h"

#include "platform/core/files.h"

#include <fcntl.h>     // open
#include <sys/stat.h>  // fstat, fchmod
#include <unistd.h>    // read, write, fsync, close

#include <cerrno>

namespace swaplex::fileio {

// Reads list files whole and hands their replacement to the platform library, translating its
// result codes. Reading checks the opened descriptor, not the path, so the checks and the reads
// concern the same file.
int ReadRegularFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Non-blocking, so that a pipe or device named as a list never hangs us.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    // Saved at once, since close may change errno.
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  }
  if (error == 0) {
    try {
      // Only a size hint: the loop goes on until read returns 0, so a file that has grown since is
      // still taken in.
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
      // Caught here so that the descriptor is still closed below.
      error = ENOMEM;
    }
  }
  ::close(fd);
  // A failure halfway leaves no partial contents for the caller.
  if (error != 0) bytes.clear();
  return error;
}

WriteResult ReplaceFileContents(const std::string& path, std::string_view bytes, int* error) {
  switch (zt::files::ReplaceFile(path, bytes, error)) {
    case zt::files::ReplaceResult::kOk: return WriteResult::kOk;
    case zt::files::ReplaceResult::kCannotCreate: return WriteResult::kCannotCreate;
    case zt::files::ReplaceResult::kCannotWrite: break;
  }
  return WriteResult::kCannotWrite;
}

}  // namespace swaplex::fileio
