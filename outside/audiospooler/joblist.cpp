// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/audiospooler/joblist.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "outside/audiospooler/audiojob.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace audiospooler {
namespace {

// Pause between two tries of a busy lock.
constexpr int64_t kRetryPauseMs = 20;

std::string Trimmed(std::string_view line) { return zt::text::Trim(line); }

}  // namespace

// Tries the lock without blocking and pauses between tries, so the wait can be limited. The limit
// is checked only after a failed try, so a wait of 0 still gets one. The lock file is left in
// place afterwards: if it were removed, a process holding the old file and one that made a new
// file could both have a lock.
ListLock::ListLock(const std::string& listPath, int64_t waitMs) {
  const std::string path = listPath + ".lock";
  // Read-only is enough for flock, so a lock file another user made in a
  // shared folder still serves.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  zt::Clock& clock = zt::ProcessClock();
  const int64_t start = clock.NowMs();
  // Nothing else sees this mutex and condition, and the predicate is always false, so the wait is
  // just a pause on the clock.
  std::mutex m;
  std::condition_variable cv;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    // A busy lock or an interrupting signal is worth another try; other errors end the loop at
    // once.
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (clock.NowMs() - start >= waitMs) break;
    std::unique_lock<std::mutex> hold(m);
    zt::WaitFor(hold, cv, std::min(kRetryPauseMs, waitMs), [] { return false; });
  }
  // Running out of time on a signal counts as busy. The code is taken before close, which may
  // change errno.
  error_ = errno == EINTR ? EWOULDBLOCK : errno;
  ::close(fd);
}

ListLock::~ListLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

JobList::JobList(std::string path) : path_(std::move(path)) {}

// Also false when the path cannot be examined, as in a folder that may not be searched.
bool JobList::Exists() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0;
}

std::optional<std::vector<std::string>> JobList::Lines() {
  error_.clear();
  std::vector<std::string> lines;
  int error = 0;
  auto bytes = zt::files::ReadFile(path_, &error);
  if (!bytes) {
    // A missing list is an empty one, so Append can start a new file.
    if (error == ENOENT) return lines;
    error_ = zt::files::ErrorText(error);
    return std::nullopt;
  }
  const std::string text = DecodeListText(*bytes);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    if (end > pos) lines.push_back(Trimmed(std::string_view(text).substr(pos, end - pos)));
    pos = end;
    // CR LF, a lone CR and a lone LF each end one line: "a\r\n\r\nb" gives "a" and "b".
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return lines;
}

// An empty vector leaves an empty file, so Exists stays true after the last line is removed.
bool JobList::Write(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += kLineEnd;
  }
  int error = 0;
  if (zt::files::ReplaceFile(path_, bytes, &error) == zt::files::ReplaceResult::kOk) return true;
  error_ = zt::files::ErrorText(error);
  return false;
}

ListResult JobList::Busy(const ListLock& lock) {
  error_ = zt::files::ErrorText(lock.Error());
  return lock.Error() == EWOULDBLOCK ? ListResult::kBusy : ListResult::kFailed;
}

// Lines are read only once the lock is held, or another writer's change could be overwritten. The
// change must not edit the same list itself: a second open of the lock file conflicts even within
// one process, so it would wait and get kBusy.
ListResult JobList::Edit(const Change& change, int64_t waitMs) {
  ListLock lock(path_, waitMs);
  if (!lock.Held()) return Busy(lock);
  auto lines = Lines();
  if (!lines) return ListResult::kFailed;
  const std::vector<std::string> before = *lines;
  const ListResult result = change(*lines);
  if (result != ListResult::kDone || *lines == before) return result;
  return Write(*lines) ? ListResult::kDone : ListResult::kFailed;
}

ListResult JobList::Append(const std::string& line, int64_t waitMs) {
  return Edit(
      [&](std::vector<std::string>& lines) {
        lines.push_back(line);
        return ListResult::kDone;
      },
      waitMs);
}

namespace {

// Lines has already trimmed its side, so only the wanted text is trimmed here. Of equal lines the
// first is found.
std::vector<std::string>::iterator FindLine(std::vector<std::string>& lines,
                                            const std::string& line) {
  const std::string wanted = zt::text::Trim(line);
  return std::find(lines.begin(), lines.end(), wanted);
}

}  // namespace

ListResult JobList::Remove(const std::string& line, int64_t waitMs) {
  return Edit(
      [&](std::vector<std::string>& lines) {
        auto it = FindLine(lines, line);
        if (it == lines.end()) return ListResult::kNotFound;
        lines.erase(it);
        return ListResult::kDone;
      },
      waitMs);
}

ListResult JobList::MoveToTop(const std::string& line, int64_t waitMs) {
  return Edit(
      [&](std::vector<std::string>& lines) {
        auto it = FindLine(lines, line);
        if (it == lines.end()) return ListResult::kNotFound;
        // With "c" found in a, b, c this gives c, a, b; the others keep their order. A line
        // already first changes nothing, so Edit writes nothing.
        std::rotate(lines.begin(), it, it + 1);
        return ListResult::kDone;
      },
      waitMs);
}

ListResult JobList::MoveToBottom(const std::string& line, int64_t waitMs) {
  return Edit(
      [&](std::vector<std::string>& lines) {
        auto it = FindLine(lines, line);
        if (it == lines.end()) return ListResult::kNotFound;
        // With "a" found in a, b, c this gives b, c, a.
        std::rotate(it, it + 1, lines.end());
        return ListResult::kDone;
      },
      waitMs);
}

ListResult JobList::Delete(int64_t waitMs) {
  error_.clear();
  // Without the lock, a writer midway through Edit could put the list back after the unlink.
  ListLock lock(path_, waitMs);
  if (!lock.Held()) return Busy(lock);
  if (::unlink(path_.c_str()) == 0 || errno == ENOENT) return ListResult::kDone;
  error_ = zt::files::ErrorText(errno);
  return ListResult::kFailed;
}

}  // namespace audiospooler
