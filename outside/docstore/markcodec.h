// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_MARKCODEC_H
#define OUTSIDE_DOCSTORE_MARKCODEC_H

// The stored form of a page's marks: a count, then per item its numbers
// (little-endian, 32-bit) and its two texts with their lengths.  Private to
// the document store.

#include <string>

namespace zt::docstore {
class PageMarkCollection;
}

namespace zt::docstore::detail {

std::string EncodeMarks(const PageMarkCollection& marks);
// Appends the decoded items; raises kErrDamaged on a malformed blob.
void DecodeMarks(const std::string& blob, PageMarkCollection& marks);

}  // namespace zt::docstore::detail

#endif  // OUTSIDE_DOCSTORE_MARKCODEC_H
