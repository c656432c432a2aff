// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_STOREERRORS_H
#define OUTSIDE_DOCSTORE_STOREERRORS_H

// Error numbers the document store raises (as zt::Error).  Index errors use
// the runtime's subscript number, bad arguments its invalid-call number.

#include <cstdint>

namespace zt::docstore {

// A page of a file could not be read as TIFF (the program shows "File
// format is not supported.").
inline constexpr int32_t kErrTiffUnreadable = 20016;
// The file is not a document of this program.
inline constexpr int32_t kErrNotStoreFile = 20020;
// The file is a document of this program but damaged or cut short.
inline constexpr int32_t kErrDamaged = 20021;
// The password given for an encrypted document is not correct.
inline constexpr int32_t kErrWrongPassword = 20022;
// The file could not be written (full disk, no permission...); the
// previous file is whole.
inline constexpr int32_t kErrWrite = 20023;
// No section or page has that full name.
inline constexpr int32_t kErrNotFound = 20024;
// A page whose document has been released can no longer be read.
inline constexpr int32_t kErrReleased = 20025;

}  // namespace zt::docstore

#endif  // OUTSIDE_DOCSTORE_STOREERRORS_H
