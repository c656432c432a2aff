// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/targetfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace sonavra {

namespace {
constexpr size_t kBufferBytes = 100 * 1024;
}

TargetFile::~TargetFile() { Discard(); }

bool TargetFile::Fail(const std::string& what) {
  errorText_ = what + ": " + std::strerror(errno);
  return false;
}

bool TargetFile::Create(const std::string& target) {
  Discard();
  errorText_.clear();
  target_ = target;
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".part-%08x", unsigned(random()));
    temp_ = target + suffix;
    // Mode 0666 under the umask: the finished file gets the usual rights.
    fd_ = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    if (errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temp_.clear();
    return Fail("cannot create " + target);
  }
  buffer_.clear();
  buffer_.reserve(kBufferBytes);
  size_ = 0;
  return true;
}

bool TargetFile::Flush() {
  size_t off = 0;
  while (off < buffer_.size()) {
    const ssize_t n = write(fd_, buffer_.data() + off, buffer_.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail("cannot write " + target_);
    off += size_t(n);
  }
  buffer_.clear();
  return true;
}

bool TargetFile::Write(const void* data, size_t n) {
  if (fd_ < 0) return false;
  const auto* p = static_cast<const unsigned char*>(data);
  if (buffer_.size() + n > kBufferBytes && !Flush()) return false;
  if (n >= kBufferBytes) {
    buffer_.assign(p, p + n);
    if (!Flush()) return false;
  } else {
    buffer_.insert(buffer_.end(), p, p + n);
  }
  size_ += n;
  return true;
}

bool TargetFile::WriteAt(uint64_t offset, const void* data, size_t n) {
  if (fd_ < 0 || !Flush()) return false;
  const ssize_t done = pwrite(fd_, data, n, off_t(offset));
  if (done != ssize_t(n)) return Fail("cannot write " + target_);
  if (offset + n > size_) size_ = offset + n;
  return true;
}

bool TargetFile::Commit() {
  if (fd_ < 0) return false;
  if (!Flush() || fsync(fd_) != 0) {
    Fail("cannot write " + target_);
    Discard();
    return false;
  }
  close(fd_);
  fd_ = -1;
  if (rename(temp_.c_str(), target_.c_str()) != 0) {
    Fail("cannot replace " + target_);
    unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  return true;
}

void TargetFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  buffer_.clear();
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace sonavra
