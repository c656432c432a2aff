// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_AUDIOSPOOLER_JOBLIST_H
#define OUTSIDE_AUDIOSPOOLER_JOBLIST_H

// One of the spooler's queue lists (audiojob.h), shared by the program,
// the queue monitor and the spooler, each a process of its own.
//
// Every change is read, change, write under the list's lock, an flock on
// "<list>.lock" beside it, and the write replaces the file whole (a new
// file renamed over the old one), so two writers at once never lose a
// line and a reader, which takes no lock, always sees the old list or the
// new one.  A writer waits for the lock at most a given time on the
// process clock (11 s by default), pausing between tries.
//
//   JobList pending(folder + kPendingJobsFile);
//   if (pending.Append(line) != ListResult::kDone) ... pending.ErrorText()

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace audiospooler {

inline constexpr int64_t kListWaitMs = 11000;

// The lock of a list; held while the object lives.
class ListLock {
 public:
  ListLock(const std::string& listPath, int64_t waitMs);
  ~ListLock();
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  // Why it is not held: EWOULDBLOCK when another holds it, else the
  // errno of the lock file.
  int Error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

enum class ListResult {
  kDone,      // the change is made (or was already so)
  kNotFound,  // no such line
  kBusy,      // another process held the list for the whole wait
  kFailed,    // the file could not be read or written (ErrorText)
};

class JobList {
 public:
  explicit JobList(std::string path);

  const std::string& Path() const { return path_; }
  bool Exists() const;

  // The lines that are not empty, blanks at their ends removed (a line of
  // blanks only is kept as ""); a missing file has none.  nullopt when the
  // file cannot be read.
  std::optional<std::vector<std::string>> Lines();
  // Replaces the file with the lines; the caller holds the lock.
  bool Write(const std::vector<std::string>& lines);

  ListResult Append(const std::string& line, int64_t waitMs = kListWaitMs);
  // The line operations find a line by its whole text (blanks at its ends
  // not counting); a move of a line already in place is done.
  ListResult Remove(const std::string& line, int64_t waitMs = kListWaitMs);
  ListResult MoveToTop(const std::string& line, int64_t waitMs = kListWaitMs);
  ListResult MoveToBottom(const std::string& line, int64_t waitMs = kListWaitMs);
  // Deletes the list file; done when it is gone.
  ListResult Delete(int64_t waitMs = kListWaitMs);

  // Runs change on the lines under the lock; the file is written when it
  // answers kDone and the lines differ.
  using Change = std::function<ListResult(std::vector<std::string>& lines)>;
  ListResult Edit(const Change& change, int64_t waitMs = kListWaitMs);

  // Why the last operation failed, in words.
  const std::string& ErrorText() const { return error_; }

 private:
  ListResult Busy(const ListLock& lock);
  std::string path_;
  std::string error_;
};

}  // namespace audiospooler

#endif  // OUTSIDE_AUDIOSPOOLER_JOBLIST_H
