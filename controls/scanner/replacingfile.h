// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_REPLACINGFILE_H
#define CONTROLS_SCANNER_REPLACINGFILE_H

// A page file written straight to disk and then put in place of the
// target whole: the bytes go to a fresh file beside it (a unique name,
// never followed if planted), are flushed to the disk, and the file is
// renamed over the target, the rename flushed too - the steps of
// zt::files::ReplaceFile, without first holding a second copy of a page
// of many megabytes in memory.  Without Commit the fresh file is removed
// and the target stays as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/pageimage/image/imagefile.h"

namespace capturon {

class CReplacingFile final : public ZNDImage::CFile {
 public:
  // Throws CFileException when no file can be made beside path.
  explicit CReplacingFile(std::string path);
  ~CReplacingFile() override;

  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  uint64_t Seek(int64_t offset, SeekFrom from) override;
  uint64_t GetPosition() const override { return pos_; }
  uint64_t GetLength() const override;

  // Puts the file in place of the target; false (errno in error) when it
  // could not, and the target is then unchanged.
  bool Commit(int* error = nullptr);

 private:
  void Flush();

  std::string path_, temp_;
  int fd_ = -1;
  uint64_t pos_ = 0;
  uint64_t fileLength_ = 0;
  // Sequential writes are gathered and written in large pieces.
  std::vector<char> buffer_;
  uint64_t bufferAt_ = 0;
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_REPLACINGFILE_H
