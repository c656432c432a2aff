// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/replacingfile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace capturon {
namespace {

// Gathers page bytes in memory and sends them to a new file that replaces the target only at
// Commit. Write, Read and Seek share the position pos_; buffer_ holds bytes not yet written, which
// belong at file offset bufferAt_. Flush empties it before a read, before Commit and whenever a
// write does not continue it. Write errors surface as CFileException, except in Commit, which
// turns them into false and an error number.
constexpr std::size_t kGather = 1 << 20;

[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw ZNDImage::CFileException(std::string(what) + " " + path + ": " +
                                 zt::files::ErrorText(error));
}

}  // namespace

CReplacingFile::CReplacingFile(std::string path) : path_(std::move(path)) {
  if (!file_.Create(path_, 0666)) Fail("Cannot make a file beside", path_, file_.Error());
  buffer_.reserve(kGather);
}

CReplacingFile::~CReplacingFile() = default;  // an uncommitted file removes itself

void CReplacingFile::Flush() {
  if (buffer_.empty()) return;
  if (!file_.WriteAt(bufferAt_, std::string_view(buffer_.data(), buffer_.size())))
    Fail("Cannot write", path_, file_.Error());
  // The length must be taken before the buffer is cleared, as its size is part of the sum.
  fileLength_ = std::max<uint64_t>(fileLength_, bufferAt_ + buffer_.size());
  buffer_.clear();
}

void CReplacingFile::Write(const void* data, std::size_t count) {
  const auto* bytes = static_cast<const char*>(data);
  // The buffer can only hold one unbroken run of at most kGather bytes. With 1,000,000 bytes
  // gathered from offset 0, a further 100,000 would pass 1,048,576, so the first run is written
  // and a new one starts at 1,000,000. A Seek elsewhere also ends the run.
  if (pos_ != bufferAt_ + buffer_.size() || buffer_.size() + count > kGather) {
    Flush();
    bufferAt_ = pos_;
  }
  if (count > kGather) {
    // A write larger than the gathering goes out on its own.
    if (!file_.WriteAt(pos_, std::string_view(bytes, count)))
      Fail("Cannot write", path_, file_.Error());
    fileLength_ = std::max<uint64_t>(fileLength_, pos_ + count);
    bufferAt_ = pos_ + count;
  } else {
    buffer_.insert(buffer_.end(), bytes, bytes + count);
  }
  pos_ += count;
}

std::size_t CReplacingFile::Read(void* out, std::size_t count) {
  // pread sees only what is in the file, so gathered bytes must go out first.
  Flush();
  std::size_t done = 0;
  while (done < count) {
    // pread may deliver less than asked, so the loop goes on until count is reached or the file
    // ends; a short result means end of file.
    const ssize_t n = ::pread(file_.Fd(), static_cast<char*>(out) + done, count - done,
                              static_cast<off_t>(pos_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("Cannot read", path_, errno);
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
  // Checked while still signed: after the cast a negative position would become a huge one.
  // Seek(-10) from the end of 100 bytes gives 90.
  if (base + offset < 0) throw ZNDImage::CFileException("Seek before the beginning of " + path_);
  pos_ = static_cast<uint64_t>(base + offset);
  return pos_;
}

uint64_t CReplacingFile::GetLength() const {
  // Counts bytes still in the buffer, so seeking from the end works without a flush.
  return std::max<uint64_t>(fileLength_, bufferAt_ + buffer_.size());
}

bool CReplacingFile::Commit(int* error) {
  int dummy = 0;
  int& err = error ? *error : dummy;
  err = 0;
  try {
    Flush();
  } catch (const ZNDImage::CFileException&) {
    err = file_.Error();
    return false;
  }
  if (file_.Commit(true)) return true;
  err = file_.Error();
  return false;
}

}  // namespace capturon
