// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/searchablefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/files.h"

namespace bibliant {
namespace {

// Reads, writes and searches a file through one descriptor. Its position is shared state: Read,
// Write, Seek and Find all move it, so callers mixing them must seek first. Create and OpenRead
// close what was open before. Find reads blocks of at most this many bytes and lets neighbouring
// blocks overlap.
constexpr std::size_t kBlock = 8191;

}  // namespace

CSearchableFile::~CSearchableFile() { Close(); }

bool CSearchableFile::Create(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  return fd_ >= 0;
}

bool CSearchableFile::OpenRead(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
}

void CSearchableFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Reset so that a second Close, such as the destructor's, does not close a number that may
  // belong to another file by then.
  fd_ = -1;
}

bool CSearchableFile::Write(const char* data, std::size_t size) {
  return zt::files::WriteAll(fd_, std::string_view(data, size));
}

int64_t CSearchableFile::Read(char* data, std::size_t size) {
  std::size_t got = 0;
  // read may deliver less than asked, so the loop goes on until the buffer is full or the file
  // ends; a short count therefore means the end.
  while (got < size) {
    const ssize_t n = ::read(fd_, data + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<int64_t>(got);
}

bool CSearchableFile::Seek(int64_t position) { return ::lseek(fd_, position, SEEK_SET) == position; }

int64_t CSearchableFile::Position() const { return ::lseek(fd_, 0, SEEK_CUR); }

int64_t CSearchableFile::Length() const {
  struct stat st {};
  return ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

int64_t CSearchableFile::Find(std::string_view pattern, bool fromCurrent) {
  if (fd_ < 0) return -1;
  if (!fromCurrent) Seek(0);
  // One byte more than a block, for the terminating zero.
  std::vector<char> buffer(kBlock + 1);
  int64_t bufferPos = Position();
  if (pattern.empty()) return bufferPos;
  for (;;) {
    const int64_t got = Read(buffer.data(), kBlock);
    // Too few bytes to hold the pattern means the end; a failed read, -1, is caught here too. The
    // overlap leaves one byte less than the pattern to read at the end, so the loop stops.
    if (got < static_cast<int64_t>(pattern.size())) {
      Seek(0);
      return -1;
    }
    buffer[static_cast<std::size_t>(got)] = '\0';
    // Searched as a zero-terminated text.
    const std::size_t textLength = std::strlen(buffer.data());
    const std::string_view text(buffer.data(), textLength);
    const std::size_t at = text.find(pattern);
    if (at != std::string_view::npos) {
      const int64_t found = bufferPos + static_cast<int64_t>(at);
      // Read has already moved to the end of the block, so the position is set back to just behind
      // the match.
      Seek(found + static_cast<int64_t>(pattern.size()));
      return found;
    }
    // Step back so that a pattern split across two reads is found.
    bufferPos += got - static_cast<int64_t>(pattern.size()) + 1;
    // With a 4-byte pattern and a full first block, the next one starts at 0 + 8191 - 4 + 1 =
    // 8188, reading the last 3 bytes again.
    Seek(bufferPos);
  }
}

}  // namespace bibliant
