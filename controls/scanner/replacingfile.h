// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_REPLACINGFILE_H
#define CONTROLS_SCANNER_REPLACINGFILE_H

// A page file written straight to disk through zt::files::NewFile and put
// in place of the target whole at Commit, so a page of many megabytes is
// never held a second time in memory.  The image writers see a seekable
// file; sequential writes are gathered into large pieces.  Without Commit
// the new file is removed and the target stays as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/pageimage/image/imagefile.h"
#include "platform/core/files.h"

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

  std::string path_;
  zt::files::NewFile file_;
  uint64_t pos_ = 0;
  uint64_t fileLength_ = 0;
  // Sequential writes are gathered and written in large pieces.
  std::vector<char> buffer_;
  uint64_t bufferAt_ = 0;
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_REPLACINGFILE_H
