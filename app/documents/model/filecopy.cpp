// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/model/filecopy.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

// Tries a whole-file clone, falls back to a copy loop in the kernel, and removes the target if
// either the copy, sync or close fails.
bool CloneOrCopyFile(const std::string& source, const std::string& target, bool sync) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) return false;
  struct stat st{};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  // O_EXCL refuses an existing target, so the unlink below is not reached for a file that was
  // already there.
  const int out =
      ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = ::ioctl(out, FICLONE, in) == 0;
  if (!ok) {
    ok = true;
    off_t left = st.st_size;
    while (ok && left > 0) {
      const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
      // Zero means the source ended before its fstat size; without this the loop would never
      // finish.
      if (n <= 0) ok = false;
      left -= n;
    }
  }
  if (ok && sync) ok = ::fsync(out) == 0;
  ::close(in);
  // Close stands first so that it runs even after a failure.
  ok = (::close(out) == 0) && ok;
  if (!ok) ::unlink(target.c_str());
  return ok;
}

}  // namespace app
