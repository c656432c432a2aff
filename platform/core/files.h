// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_FILES_H
#define PLATFORM_CORE_FILES_H

// The one file layer: every file the program writes is either the old file
// or the whole new one, never a part.  The bytes go to a new file beside
// the target under a name no one else can have planted (O_EXCL, never
// following a link), are flushed to the disk and renamed over the target;
// the rename is flushed too.  Reading refuses what is not a regular file,
// so a FIFO or a device planted under a document's name cannot block the
// program.  Paths that come from outside are confined to their folder.
//
// Failures answer false (or an empty result) with the errno in *error;
// ErrorText turns it into words.

#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zt::files {

// A file being written that takes the target's name only at Commit.
// Destroying it uncommitted removes it; the target is never touched.
class NewFile {
 public:
  NewFile() = default;
  ~NewFile();
  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&& other) noexcept;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // A fresh empty file beside target; mode is narrowed by the umask.  The
  // new files of target that writers killed before their commit left are
  // removed first.
  bool Create(const std::string& target, int mode = 0666);
  bool IsOpen() const { return !temp_.empty(); }
  const std::string& Target() const { return target_; }
  // Where the bytes are until Commit: for writers that need a path (a
  // database).  Close the descriptor first with CloseFd.
  const std::string& TempPath() const { return temp_; }
  int Fd() const { return fd_; }
  // False when the close reported a failure of the writes before it.
  bool CloseFd();

  bool Write(std::string_view bytes);
  bool WriteAt(uint64_t offset, std::string_view bytes);

  struct CommitOptions {
    // A replaced file keeps its permission bits and, where the user may
    // give it, its group.
    bool keepTargetMode = true;
    // False: a target that exists by then stays, and the commit fails with
    // EEXIST.
    bool replace = true;
    // False: the caller has flushed the bytes and flushes the folder
    // itself (one flush for many files of a file system).
    bool flush = true;
  };
  // Flushes and renames over the target.  False: the target is as it was.
  bool Commit(const CommitOptions& options);
  bool Commit(bool keepTargetMode = true, bool replace = true) {
    return Commit(CommitOptions{keepTargetMode, replace, true});
  }
  void Discard();

  int Error() const { return error_; }

 private:
  bool Fail();
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  int error_ = 0;
};

enum class ReplaceResult { kOk, kCannotCreate, kCannotWrite };

// Writes a whole file.  A replaced file keeps its permissions; a new one
// gets mode (narrowed by the umask), 0666 when mode is -1.
ReplaceResult ReplaceFile(const std::string& path, std::string_view bytes, int* error = nullptr,
                          int mode = -1);

// Copies a regular file over target the same way.  The copy takes the
// source's mode, or mode (narrowed by the umask) when it is not -1: a
// program's private work file copied out for the user.
bool CopyFile(const std::string& source, const std::string& target, int* error = nullptr, int mode = -1);

// Renames from over to (in the same folder) and flushes the folder, so the
// new name survives a crash.  The old target is never removed first.
bool RenameOver(const std::string& from, const std::string& to, int* error = nullptr);
// Makes target, which must not exist yet (never through a link), a copy of
// the regular file source: a clone where the file system shares blocks,
// else a copy inside the kernel; sync flushes it.  False leaves no target.
bool CloneFile(const std::string& source, const std::string& target, bool sync,
               int* error = nullptr);
// Opens a regular file for reading without ever blocking on a FIFO or a
// device (refused with EINVAL); -1 on failure.  The caller closes it.
int OpenRegular(const std::string& path, int* error = nullptr);

// Removes the new files of target (NewFile) that writers killed before
// their commit left beside it; a live writer's stays.
void RemoveDeadWritersFiles(const std::string& target);
// The same in folder for every target whose name begins with namePrefix.
void RemoveDeadWritersFilesIn(const std::string& folder, std::string_view namePrefix);

// A writer's hold on a folder while files it makes stand there under names
// that carry no process (a save's attempt copies): a cleaner must not take
// them for a killed writer's.  Every live writer, in any process of the
// machine, shares the folder until its hold goes (or its process ends);
// WhileNoWriterHolds runs a cleaner only while no one holds it, so what it
// removes was left by writers that are gone.
class FolderHold {
 public:
  explicit FolderHold(const std::string& folder);
  ~FolderHold();
  FolderHold(const FolderHold&) = delete;
  FolderHold& operator=(const FolderHold&) = delete;

 private:
  int fd_ = -1;
};
// Runs clean, holding folder alone, when no writer holds it; false (clean
// not run) when one does or the folder cannot be held.
bool WhileNoWriterHolds(const std::string& folder, const std::function<void()>& clean);

// The whole of a regular file; nullopt on failure, or EFBIG when it is
// longer than maxBytes.
std::optional<std::string> ReadFile(const std::string& path, int* error = nullptr,
                                    uint64_t maxBytes = UINT64_MAX);

// Bytes that stay as they were made: a string taken whole, or a file read
// into memory that nothing cleared first (a page's file is read whole at
// each open, and clearing its memory before the read wrote it twice).
class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::string text) : text_(std::move(text)) {}
  const char* data() const { return raw_ ? raw_.get() : text_.data(); }
  std::size_t size() const { return raw_ ? rawSize_ : text_.size(); }
  bool empty() const { return size() == 0; }
  std::string_view View() const { return {data(), size()}; }
  // Memory to be written before it is read: Grow gives room for count
  // bytes, the first keep of them kept (none held so far: no text taken),
  // and CutTo the count written.
  char* Filled() { return raw_.get(); }
  void Grow(std::size_t count, std::size_t keep);
  void CutTo(std::size_t count) { rawSize_ = count; }

 private:
  std::string text_;
  std::unique_ptr<char[]> raw_;
  std::size_t rawSize_ = 0;
};

// ReadFile's bytes, in memory not cleared before the read.
std::optional<Bytes> ReadFileBytes(const std::string& path, int* error = nullptr,
                                   uint64_t maxBytes = UINT64_MAX);
// The same of the file name (a plain name) right in folder, never through
// a symbolic link (ELOOP): a name in a folder others can write reads that
// folder's file, not one a planted link points at.
std::optional<std::string> ReadFileIn(const std::string& folder, const std::string& name,
                                      int* error = nullptr, uint64_t maxBytes = UINT64_MAX);

bool IsRegularFile(const std::string& path);

// True when both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// What tells a file from itself changed or replaced: its identity, size
// and modification and change times.  A cache of what a file holds stands
// while the file's stamp does.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
// nullopt when the path names nothing.
std::optional<FileStamp> StampOf(const std::string& path);

// folder + "/" + relative when relative stays inside folder: no absolute
// path, no "..", no empty name, and no existing link on the way that
// leads out of it.  Backslashes count as separators.  nullopt otherwise.
std::optional<std::string> ConfinedPath(const std::string& folder, std::string_view relative);

// Writes all of bytes to fd, going on after an interrupted write; false
// (errno set) on a failure.
bool WriteAll(int fd, std::string_view bytes);

// The system's words for an errno value.
std::string ErrorText(int error);

}  // namespace zt::files

#endif  // PLATFORM_CORE_FILES_H
