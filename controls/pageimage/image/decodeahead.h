// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_IMAGE_DECODEAHEAD_H
#define CONTROLS_PAGEIMAGE_IMAGE_DECODEAHEAD_H

// A bilevel TIFF page decoded ahead of its use, on a thread of its own:
// opening a picture document starts it, and the document's window and
// working copy are made meanwhile.  CreateImageFromFileName takes it when
// it asks for that page of that file, and only while the file is the one
// that was read (identity, size and times unchanged); otherwise it reads
// the file itself, as it would have.  One page is kept at a time: the next
// DecodeAhead, or DropDecodedAhead, lets go of a page no one took.

#include <cstdint>
#include <string>

namespace ZNDImage {

class CIplImage;

// page from 0, of a file whose page the caller found bilevel (a page of
// another depth is decoded, then dropped).
void DecodeAhead(const std::string& path, uint32_t page);
// The page decoded ahead for path and page, waiting for its decode if it
// still runs; one reference, the caller's.  Null when there is none, or
// the file changed since it was read.
CIplImage* TakeDecodedAhead(const std::string& path, uint32_t page);
// Whether that page of that file is asked for, decoding or decoded, and
// not yet taken: a take would find it or wait for it.
bool IsDecodingAhead(const std::string& path, uint32_t page);
void DropDecodedAhead();

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_DECODEAHEAD_H
