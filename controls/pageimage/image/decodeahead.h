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

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/files.h"

namespace ZNDImage {

class CImage;
class CIplImage;

// page from 0, of a file whose page the caller found bilevel (a page of
// another depth is decoded, then dropped).
void DecodeAhead(const std::string& path, uint32_t page);
// The same from the file's bytes, read whole with the file's stamp as it
// was before they were read: the decode reads no file, and the page is
// taken only while the file keeps that stamp.
void DecodeAhead(const std::string& path, uint32_t page, std::shared_ptr<const zt::files::Bytes> bytes,
                 const zt::files::FileStamp& stamp);
// The page decoded ahead for path and page, waiting for its decode if it
// still runs; one reference, the caller's.  Null when there is none, or
// the file changed since it was read.
CIplImage* TakeDecodedAhead(const std::string& path, uint32_t page);
// The same page as the page view shows a 1-bit page (MakeBilevelGray,
// set bits white), for that view.  When the page handed so to a view
// before was of its size, the zoom that view asked for first is made for
// this page too, on the decode's thread, and handed to the first Zoom that
// asks for exactly that (waiting for it if it is still being made); the
// first zoom asked of this page is noted likewise for the next.
CImage* TakeShownAhead(const std::string& path, uint32_t page);
// Whether that page of that file is asked for, decoding or decoded, and
// not yet taken: a take would find it or wait for it.
bool IsDecodingAhead(const std::string& path, uint32_t page);
void DropDecodedAhead();

// The pages a page view may turn to next, kept decoded so that a turn
// only paints: each is the whole of a one-page bilevel TIFF file (as the
// document store holds a page's picture), decoded in the order given on a
// thread of their own.  A page is found by its bytes alone, so a page
// whose picture changed (an edit, a rotation) is never found and is read
// anew.  Pages no longer named are let go; at most kKeptPages are kept,
// each of at most kKeptPageBytes decoded (a larger one is not kept).
constexpr std::size_t kKeptPages = 3;
constexpr std::size_t kKeptPageBytes = 64u << 20;
void KeepDecoded(std::vector<std::string> tiffs);
// The kept page of exactly these bytes, as the page view shows a 1-bit
// page (MakeBilevelGray, set bits white; its copy of the bits is its own
// once a pixel of it changes), waiting for its decode
// if it is under way, or decoding it here if that has not begun (it is
// kept then too); one reference, the caller's.  Null when no such page is
// kept, or it is not a bilevel page that can be read.
CImage* TakeKeptCopy(const std::string& tiff);
// The same for the bytes of a file (of at most kKeptFileBytes); the file
// is read only while some page is kept.
constexpr std::size_t kKeptFileBytes = 16u << 20;
CImage* TakeKeptCopyOfFile(const std::string& path);
// Whether a page of these bytes is kept, decoded or to be decoded.
bool IsKeptDecoded(const std::string& tiff);
void DropKeptDecoded();

}  // namespace ZNDImage

#endif  // CONTROLS_PAGEIMAGE_IMAGE_DECODEAHEAD_H
