// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_IMAGEFILE_H
#define CONTROLS_PAGEIMAGE_IMAGE_IMAGEFILE_H

// The seekable files images are read from and written to: a file on disk,
// or bytes in memory (a page file's stream).  A failure throws
// CFileException; reading at the end gives fewer bytes, never an error.

#include "platform/core/errors.h"
#include "platform/core/files.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ZNDImage {

class CFileException : public zt::Error {
 public:
  explicit CFileException(const std::string& description)
      : zt::Error(zt::errnum::kPathFileAccess, description) {}
};

class CFile {
 public:
  enum class SeekFrom { Begin, Current, End };
  virtual ~CFile() = default;
  // Reads up to count bytes; the number read.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  virtual void Write(const void* buffer, std::size_t count) = 0;
  // The new position; seeking before the beginning throws.
  virtual uint64_t Seek(int64_t offset, SeekFrom from) = 0;
  virtual uint64_t GetPosition() const = 0;
  virtual uint64_t GetLength() const = 0;
};

class CDiskFile : public CFile {
 public:
  enum class Mode { Read, Create };
  // Read opens an existing file; Create makes or empties one.
  CDiskFile(const std::string& path, Mode mode);
  ~CDiskFile() override;
  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  uint64_t Seek(int64_t offset, SeekFrom from) override;
  uint64_t GetPosition() const override;
  uint64_t GetLength() const override;
  // The open file's identity, size and times: what was read from it
  // stands while they do.
  std::optional<zt::files::FileStamp> Stamp() const;

 private:
  int fd_ = -1;
  std::string path_;
};

// Reads bytes that others share and nobody changes, in place; it writes
// nothing.
class CSharedBytesFile : public CFile {
 public:
  explicit CSharedBytesFile(std::shared_ptr<const zt::files::Bytes> bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  uint64_t Seek(int64_t offset, SeekFrom from) override;
  uint64_t GetPosition() const override { return pos_; }
  uint64_t GetLength() const override { return bytes_->size(); }

 private:
  std::shared_ptr<const zt::files::Bytes> bytes_;
  uint64_t pos_ = 0;
};

class CMemFile : public CFile {
 public:
  CMemFile() = default;
  explicit CMemFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  uint64_t Seek(int64_t offset, SeekFrom from) override;
  uint64_t GetPosition() const override { return pos_; }
  uint64_t GetLength() const override { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  uint64_t pos_ = 0;
};

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_IMAGEFILE_H
