// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_REPLACELIST_FILEIO_H
#define CONTROLS_REPLACELIST_FILEIO_H

// Whole-file reads and safe replacement of the files of the replacement
// lists.

#include <string>
#include <string_view>

namespace swaplex::fileio {

// Reads a regular file whole.  0 on success, else the errno of the failure
// (EISDIR or EINVAL for something that is not a regular file, which is
// never opened in a way that could block).
int ReadRegularFile(const std::string& path, std::string& bytes);

// Replaces the file with bytes so that it is either the old file or the
// whole new one, never a part: the bytes go to a new file beside it, are
// flushed to the disk and renamed over the old name.  A replaced file keeps
// its permissions.
enum class WriteResult { kOk, kCannotCreate, kCannotWrite };
WriteResult ReplaceFileContents(const std::string& path, std::string_view bytes,
                                int* error = nullptr);

}  // namespace swaplex::fileio

#endif  // CONTROLS_REPLACELIST_FILEIO_H
