// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/replacingfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "controls/common/utilities.h"

namespace capturon {
namespace {

constexpr std::size_t kGather = 1 << 20;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

[[noreturn]] void Fail(const char* what, const std::string& path) {
  throw ZNDImage::CFileException(std::string(what) + " " + path + ": " + std::strerror(errno));
}

}  // namespace

CReplacingFile::CReplacingFile(std::string path) : path_(std::move(path)) {
  temp_ = ctlcommon::MakeUniqueTempFileName(FolderOf(path_), "tmp");
  if (temp_.empty()) Fail("Cannot make a file beside", path_);
  fd_ = ::open(temp_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) {
    ::unlink(temp_.c_str());
    Fail("Cannot open", temp_);
  }
  buffer_.reserve(kGather);
}

CReplacingFile::~CReplacingFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
  }
}

void CReplacingFile::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::pwrite(fd_, buffer_.data() + done, buffer_.size() - done,
                               static_cast<off_t>(bufferAt_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("Cannot write", temp_);
    done += static_cast<std::size_t>(n);
  }
  fileLength_ = std::max<uint64_t>(fileLength_, bufferAt_ + buffer_.size());
  buffer_.clear();
}

void CReplacingFile::Write(const void* data, std::size_t count) {
  const bool follows = pos_ == bufferAt_ + buffer_.size();
  if (!follows || buffer_.size() + count > kGather) {
    Flush();
    bufferAt_ = pos_;
  }
  if (count > kGather) {
    // A write larger than the gathering goes out on its own.
    buffer_.assign(static_cast<const char*>(data), static_cast<const char*>(data) + count);
    Flush();
    bufferAt_ = pos_ + count;
  } else {
    buffer_.insert(buffer_.end(), static_cast<const char*>(data),
                   static_cast<const char*>(data) + count);
  }
  pos_ += count;
}

std::size_t CReplacingFile::Read(void* out, std::size_t count) {
  Flush();
  bufferAt_ = pos_;
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, static_cast<char*>(out) + done, count - done,
                              static_cast<off_t>(pos_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("Cannot read", temp_);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  pos_ += done;
  bufferAt_ = pos_;
  return done;
}

uint64_t CReplacingFile::Seek(int64_t offset, SeekFrom from) {
  const int64_t base = from == SeekFrom::Begin     ? 0
                       : from == SeekFrom::Current ? static_cast<int64_t>(pos_)
                                                   : static_cast<int64_t>(GetLength());
  if (base + offset < 0) throw ZNDImage::CFileException("Seek before the beginning of " + temp_);
  pos_ = static_cast<uint64_t>(base + offset);
  return pos_;
}

uint64_t CReplacingFile::GetLength() const {
  return std::max<uint64_t>(fileLength_, bufferAt_ + buffer_.size());
}

bool CReplacingFile::Commit(int* error) {
  int dummy = 0;
  int& err = error ? *error : dummy;
  err = 0;
  try {
    Flush();
  } catch (const ZNDImage::CFileException&) {
    err = errno;
    return false;
  }
  // A replaced file keeps its permissions; a new one is readable by all,
  // as any saved file (the umask narrows it).
  struct stat old {};
  mode_t mode = 0644;
  if (::stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  bool ok = ::fchmod(fd_, mode) == 0 && ::fsync(fd_) == 0;
  if (!ok) err = errno;
  if (::close(fd_) != 0 && ok) {
    ok = false;
    err = errno;
  }
  fd_ = -1;
  if (ok && std::rename(temp_.c_str(), path_.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp_.c_str());
    return false;
  }
  const int dir = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace capturon
