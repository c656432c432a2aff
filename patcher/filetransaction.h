// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_FILETRANSACTION_H
#define PATCHER_FILETRANSACTION_H

// Files replaced all together or not at all.
//
// Staging writes each new file under a hidden unique name beside its
// target; nothing installed changes.  Commit flushes every staged file to
// the disk, then puts each in place with a rename, keeping the file it
// replaces under a hidden name beside it; once all are in, the kept files
// are deleted.  When one cannot be put in place, every file put in place
// before it is put back as it was (the kept file renamed back, a new file
// removed) and the failure is thrown.  A file that could not be put back
// keeps its kept copy, and RollbackProblems names it: nothing is lost.
//
// The flush is one syncfs per file system instead of an fsync per file:
// ext4 commits its journal on every fsync, which for 200 files costs
// about a second.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace patcher {

struct StageExpect {
  std::string sha256;     // hex; empty: not checked
  uint64_t length = 0;    // checked with sha256
  int mode = 0644;
  int64_t modified = -1;  // seconds since 1970; below 0: now
};

class FileTransaction {
 public:
  FileTransaction();
  ~FileTransaction();  // drops whatever is staged and not committed
  FileTransaction(const FileTransaction&) = delete;
  FileTransaction& operator=(const FileTransaction&) = delete;

  // Copies source beside target, checking its bytes against expect on the
  // way.  A target staged before is staged anew.  Throws zt::Error.
  void StageCopy(const std::string& source, const std::string& target, const StageExpect& expect);
  // makeFolders: missing folders above target are made, and removed again
  // when the transaction does not go through.
  void StageBytes(std::string_view bytes, const std::string& target, int mode,
                  bool makeFolders = false);
  std::size_t StagedCount() const;

  // Throws zt::Error after putting back what it had put in place.
  void Commit();
  // Removes the staged files.
  void Discard();

  const std::vector<std::string>& RollbackProblems() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace patcher

#endif  // PATCHER_FILETRANSACTION_H
