// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_ATOMICFILE_H
#define PLATFORM_CORE_ATOMICFILE_H

// Replacing a file so that it is always either the old file or the whole
// new one, never a part: the bytes go to a new file beside it, are flushed
// to the disk and renamed over the old name; the rename is flushed too.

#include <string>
#include <string_view>

namespace zt::files {

enum class ReplaceResult { kOk, kCannotCreate, kCannotWrite };

// A replaced file keeps its permissions; a new one gets mode (narrowed by
// the umask), or the replaced file's when mode is -1.  error receives the
// errno of a failure.
ReplaceResult ReplaceFile(const std::string& path, std::string_view bytes, int* error = nullptr,
                          int mode = -1);

}  // namespace zt::files

#endif  // PLATFORM_CORE_ATOMICFILE_H
