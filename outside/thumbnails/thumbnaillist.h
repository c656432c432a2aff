// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_THUMBNAILS_THUMBNAILLIST_H
#define OUTSIDE_THUMBNAILS_THUMBNAILLIST_H

// What the thumbnail view shows, without a window: the pages of a section,
// each page's thumbnail (read from the page's thumbnail stream, PNG), its
// label, its confidence and low-confidence mark, and the selected page.
// The view (Miniara) draws this list; tests drive it directly.
//
// Pages are held weakly: a page removed from its document simply drops out
// of the next fill.  Page indexes are 1-based positions in the list, the
// same as the pages' positions in their section.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"

namespace zt::docstore {
class Page;
class PageCollection;
}  // namespace zt::docstore

namespace zt::thumbnails {

// Longest side of a stored thumbnail, pixels; shown at 100 % it is
// kShownSide pixels.  Stored larger than shown so the largest size
// (140 %) is still sharp.
inline constexpr int kStoredSide = 240;
inline constexpr int kShownSide = 160;

// Size percents the view accepts; others are clamped into this range.
inline constexpr int16_t kMinPercent = 10;
inline constexpr int16_t kMaxPercent = 200;

// The thumbnail's bytes (PNG) for a page picture: scaled, keeping its
// proportions, so the longest side is kStoredSide (never enlarged).
// Throws zt::Error for an empty picture.
std::string EncodeThumbnail(const zt::gdi::Bitmap& picture);
// The picture of stored thumbnail bytes; empty when they do not hold a
// thumbnail this program could have written (damaged, truncated, too
// large).
zt::gdi::Bitmap DecodeThumbnail(const std::string& bytes);
// Whether stored bytes are a whole thumbnail, without decoding its
// pixels: the PNG signature, every chunk within the bytes with its CRC
// right, a header of at most kStoredSide a side, picture data, and the end
// chunk last.
bool ThumbnailLooksWhole(const std::string& bytes);

struct ThumbnailEntry {
  std::weak_ptr<zt::docstore::Page> page;
  int32_t pageNumber = 0;            // the page's own number (1-based)
  std::string png;                   // empty: none stored, or damaged
  bool lowConfidence = false;
  int32_t confidence = -1;           // whole percent; -1 not told
};

class ThumbnailList {
 public:
  ThumbnailList();
  ~ThumbnailList();
  ThumbnailList(const ThumbnailList&) = delete;
  ThumbnailList& operator=(const ThumbnailList&) = delete;

  // Fills the list with the pages of the collection, reading each page's
  // stored thumbnail.  A page that claims a thumbnail whose bytes are not
  // whole has its ContainsThumbnail cleared, so the caller's next round
  // makes it again from the page.  Marks and confidences start cleared.
  // The page numbered currentPage is selected.  Answers false when a page
  // with a picture has no usable thumbnail (a page without a picture can
  // have none, and is shown as a blank sheet).
  bool Fill(zt::docstore::PageCollection& pages, int32_t currentPage);
  void Clear();

  // Stores the thumbnail of a page picture in the page's thumbnail stream
  // and shows it when the page is in the list.  The caller sets the
  // page's and document's thumbnail flags.
  void Take(const zt::gdi::Bitmap& picture, zt::docstore::Page& page);

  int32_t Count() const;
  // index 1 .. Count(); out of range throws zt::Error.
  const ThumbnailEntry& Entry(int32_t index) const;
  // The entry's thumbnail, decoded when asked (the view asks for those it
  // draws); empty when it has none.
  zt::gdi::Bitmap Picture(int32_t index) const;
  // "Page 12": the caption, a space and the page number plus the offset.
  std::string Label(int32_t index) const;

  // Out-of-range indexes are ignored: the caller counts its own pages.
  void MarkLowConfidence(int32_t index);
  void SetConfidence(int32_t index, int32_t percent);

  std::string Caption() const;
  void SetCaption(std::string caption);
  int32_t PageNumberOffset() const;
  void SetPageNumberOffset(int32_t offset);
  int16_t SizePercent() const;
  void SetSizePercent(int16_t percent);
  // Pixel size of the longest side of a shown thumbnail.
  int ShownSide() const;

  // The selected index, 0 when none.  Selecting by page number selects
  // nothing when the page is not in the list.
  int32_t Selected() const;
  void Select(int32_t index);
  void SelectPageNumber(int32_t pageNumber);
  int32_t SelectedPageNumber() const;  // 0 when none

  // A step of the selection from a direction code (1 west, 3 north,
  // 5 south, 7 east), with columns thumbnails on a row of the view.
  // Answers whether the selection moved.
  bool Step(int32_t direction, int columns);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::thumbnails

#endif  // OUTSIDE_THUMBNAILS_THUMBNAILLIST_H
