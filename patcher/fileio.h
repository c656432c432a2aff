// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_FILEIO_H
#define PATCHER_FILEIO_H

// File access for the installer: failures become zt::Error with the
// numbers the installer reports (53 file not found, 61 disk full, 70
// permission denied, 76 path not found, 75 any other).

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace patcher {

inline constexpr int kDiskFull = 61;

[[noreturn]] void RaiseErrno(int error);

// An open file descriptor, closed with the object.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  int Get() const { return fd_; }
  int Release();
  // Closes now; the errno of a failed close, else 0.
  int Close();

 private:
  int fd_ = -1;
};

// Opens a regular file for reading: never a link, a device or a pipe,
// which could stand in a patch folder in place of a file.
UniqueFd OpenRegularFile(const std::string& path, struct stat* st = nullptr);
// The whole file, when it is no longer than limit (else error 75).
std::string ReadSmallFile(const std::string& path, std::size_t limit);
// Writes every byte; false with errno set.
bool WriteAll(int fd, const char* data, std::size_t size);

}  // namespace patcher

#endif  // PATCHER_FILEIO_H
