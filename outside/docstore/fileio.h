// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_FILEIO_H
#define OUTSIDE_DOCSTORE_FILEIO_H

// File work of the document store: recognising its files, writing a file
// so that the old one stays whole until the new one is complete, and the
// temporary files handed to callers.  Private to the document store.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/files.h"

namespace zt::docstore::detail {

// The database application id that marks a document of this program
// ("ZnDl").
inline constexpr uint32_t kApplicationId = 0x5A6E446C;
inline constexpr int kFormatVersion = 1;

enum class FileKind { kPlain, kSealed };

// Classifies a file by its first bytes and size: a plain document, a sealed
// one, or an error (kErrNotStoreFile for a foreign file, kErrDamaged for a
// document cut short).  head holds at least the first 100 bytes when the
// file has them.
FileKind ClassifyFile(std::string_view head, uint64_t fileSize, const std::string& path);
// Reads the first bytes and classifies; raises file-not-found errors too.
FileKind ClassifyPath(const std::string& path);

std::string ReadWholeFile(const std::string& path);

// A new empty file with a unique name in the folder of target (kErrWrite
// when the folder refuses it).
files::NewFile CreateBeside(const std::string& target);
// Makes the file durable under its target's name; on failure it is
// removed and kErrWrite raised, with the target untouched.
void Commit(files::NewFile& file);
void WriteFileAtomically(const std::string& target, std::string_view bytes);
void CopyFileAtomically(const std::string& source, const std::string& target);

// A new file "ZND*.<ext>" in the program's temp folder holding bytes.
std::string WriteTempFile(std::string_view ext, std::string_view bytes);

// True when both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace zt::docstore::detail

#endif  // OUTSIDE_DOCSTORE_FILEIO_H
