// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/image/imagefile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>     // open
#include <sys/stat.h>  // fstat
#include <unistd.h>    // read, write, lseek, close

#include "platform/core/files.h"

namespace ZNDImage {

namespace {
// Reads and writes image bytes through one seekable interface, backed by a file descriptor, a
// shared read-only block or a growable string. The disk file leaves its position to the kernel,
// while the two memory streams keep their own, which may stand past the end of the bytes. Disk
// operations loop until the whole count is moved, so a short read means the end of the file. Fail
// builds its text from errno, so it has to run before another call can change that value.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw CFileException(what + " \"" + path + "\": " + std::strerror(errno));
}
}  // namespace

CDiskFile::CDiskFile(const std::string& path, Mode mode) : path_(path) {
  if (mode == Mode::Read) {
    // Regular files only, opened without blocking on a FIFO.
    int error = 0;
    fd_ = zt::files::OpenRegular(path, &error);
    // OpenRegular reports its error through the argument, and Fail below reads errno.
    errno = error;
  } else {
    // Opened for reading too, so what was written can be read back through the same object.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  // The destructor does not run after a throw here, but no descriptor is open then.
  if (fd_ < 0) Fail("Cannot open", path);
}

CDiskFile::~CDiskFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t CDiskFile::Read(void* buffer, std::size_t count) {
  std::size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(fd_, out + done, count - done);
    // A signal interrupted the call before any byte was moved; the same range is asked for again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("Cannot read", path_);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void CDiskFile::Write(const void* buffer, std::size_t count) {
  std::size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < count) {
    const ssize_t n = ::write(fd_, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as a failure too, or the loop could repeat forever without progress.
    if (n <= 0) Fail("Cannot write", path_);
    done += static_cast<std::size_t>(n);
  }
}

uint64_t CDiskFile::Seek(int64_t offset, SeekFrom from) {
  const int whence = from == SeekFrom::Begin     ? SEEK_SET
                     : from == SeekFrom::Current ? SEEK_CUR
                                                 : SEEK_END;
  const off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (pos < 0) Fail("Cannot seek in", path_);
  return static_cast<uint64_t>(pos);
}

uint64_t CDiskFile::GetPosition() const {
  const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  // The position and length queries answer 0 on failure instead of throwing.
  return pos < 0 ? 0 : static_cast<uint64_t>(pos);
}

uint64_t CDiskFile::GetLength() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

// Asks the descriptor, not the path, so the answer stays with the opened file even if the path is
// renamed or replaced. Times are joined into nanoseconds: 2 s and 5 ns give 2000000005.
std::optional<zt::files::FileStamp> CDiskFile::Stamp() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return std::nullopt;
  auto ns = [](const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  return zt::files::FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                              static_cast<int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

std::size_t CMemFile::Read(void* buffer, std::size_t count) {
  // Also keeps the subtraction below from wrapping when a seek went past the end. With 10 bytes,
  // position 8 and count 5, two bytes are read.
  if (pos_ >= bytes_.size()) return 0;
  const std::size_t n =
      std::min<std::size_t>(count, bytes_.size() - static_cast<std::size_t>(pos_));
  std::memcpy(buffer, bytes_.data() + pos_, n);
  pos_ += n;
  return n;
}

std::size_t CSharedBytesFile::Read(void* buffer, std::size_t count) {
  const zt::files::Bytes& bytes = *bytes_;
  if (pos_ >= bytes.size()) return 0;
  const std::size_t n = std::min<std::size_t>(count, bytes.size() - static_cast<std::size_t>(pos_));
  std::memcpy(buffer, bytes.data() + pos_, n);
  pos_ += n;
  return n;
}

void CSharedBytesFile::Write(const void*, std::size_t) {
  throw CFileException("The stream is read-only");
}

uint64_t CSharedBytesFile::Seek(int64_t offset, SeekFrom from) {
  const int64_t base = from == SeekFrom::Begin     ? 0
                       : from == SeekFrom::Current ? static_cast<int64_t>(pos_)
                                                   : static_cast<int64_t>(bytes_->size());
  // From the end of 10 bytes, offset -4 gives 6. A target past the end is accepted, and reads
  // there return 0.
  const int64_t target = base + offset;
  if (target < 0) throw CFileException("Seek before the beginning of a stream");
  pos_ = static_cast<uint64_t>(target);
  return pos_;
}

void CMemFile::Write(const void* buffer, std::size_t count) {
  const auto at = static_cast<std::size_t>(pos_);
  // Grows only when needed and fills any gap with zeros: writing 2 bytes at position 6 of a 4-byte
  // stream makes 8 bytes, with bytes 4 and 5 zero.
  if (bytes_.size() < at + count) bytes_.resize(at + count);
  std::memcpy(bytes_.data() + at, buffer, count);
  pos_ += count;
}

uint64_t CMemFile::Seek(int64_t offset, SeekFrom from) {
  const int64_t base = from == SeekFrom::Begin     ? 0
                       : from == SeekFrom::Current ? static_cast<int64_t>(pos_)
                                                   : static_cast<int64_t>(bytes_.size());
  const int64_t target = base + offset;
  if (target < 0) throw CFileException("Seek before the beginning of a stream");
  pos_ = static_cast<uint64_t>(target);
  return pos_;
}

}  // namespace ZNDImage
