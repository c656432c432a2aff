// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_FILECOPY_H
#define APP_DOCUMENTS_MODEL_FILECOPY_H

// Copying a document file to a new name fast: a clone where the file
// system shares blocks, else copy_file_range inside the kernel.

#include <string>

namespace app {

// Makes target (which must not exist; never through a link) a copy of
// source; sync flushes it to the disk.  False leaves no target behind.
bool CloneOrCopyFile(const std::string& source, const std::string& target, bool sync);

}  // namespace app

#endif  // APP_DOCUMENTS_MODEL_FILECOPY_H
