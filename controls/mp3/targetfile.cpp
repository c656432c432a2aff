// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/targetfile.h"

#include <cerrno>

namespace sonavra {

namespace {
// Collects output in memory and passes it to a new file that Commit puts under the target's name.
// Write fills buffer_ and Flush empties it into file_; WriteAt and Commit flush first, so that the
// bytes reach the file in order.
constexpr size_t kBufferBytes = 100 * 1024;
}

TargetFile::~TargetFile() { Discard(); }

bool TargetFile::Fail(const std::string& what) {
  // EIO stands in when file_ holds no error number, so the message still names an error.
  errorText_ = what + ": " + zt::files::ErrorText(file_.Error() != 0 ? file_.Error() : EIO);
  return false;
}

bool TargetFile::Create(const std::string& target) {
  Discard();
  errorText_.clear();
  target_ = target;
  if (!file_.Create(target)) return Fail("cannot create " + target);
  buffer_.clear();
  buffer_.reserve(kBufferBytes);
  size_ = 0;
  return true;
}

bool TargetFile::Flush() {
  if (buffer_.empty()) return true;
  const bool ok = file_.Write(std::string_view(reinterpret_cast<const char*>(buffer_.data()),
                                               buffer_.size()));
  buffer_.clear();
  return ok || Fail("cannot write " + target_);
}

bool TargetFile::Write(const void* data, size_t n) {
  if (!file_.IsOpen()) return false;
  const auto* p = static_cast<const unsigned char*>(data);
  // With 102,000 bytes held, 1,000 more would pass the 102,400 limit, so the held bytes go out
  // first.
  if (buffer_.size() + n > kBufferBytes && !Flush()) return false;
  // A block as large as the whole buffer is written at once instead of being held.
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
  if (!file_.IsOpen() || !Flush()) return false;
  if (!file_.WriteAt(offset, std::string_view(static_cast<const char*>(data), n)))
    return Fail("cannot write " + target_);
  // Overwriting earlier bytes, such as a header, leaves the size alone; only a write past the end
  // raises it.
  if (offset + n > size_) size_ = offset + n;
  return true;
}

bool TargetFile::Commit() {
  if (!file_.IsOpen()) return false;
  if (!Flush()) {
    Discard();
    return false;
  }
  // A new MP3 takes the usual rights, not those of a file it replaces.
  if (!file_.Commit(false)) return Fail("cannot write " + target_);
  return true;
}

void TargetFile::Discard() {
  file_.Discard();
  buffer_.clear();
}

bool SameFile(const std::string& a, const std::string& b) { return zt::files::SameFile(a, b); }

}  // namespace sonavra
