// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_BOOKMARKS_H
#define APP_VOICENOTES_BOOKMARKS_H

// The bookmarks of a document, kept by the document store in its
// Bookmarks collection and saved with it.  On an image page a bookmark's
// Position is the OCR word number of its word; in a text document it is
// -id of the text anchor tagged 0x40000000 + id.  Descriptions are
// compared without regard to case.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt::docstore {
class Document;
class Page;
}  // namespace zt::docstore

namespace Bookmarks {

inline constexpr int32_t kBookmarkTag = 0x40000000;

struct BookmarkInfo {
  int32_t index = 0;  // in the collection, from 1
  int32_t page = 0;   // the page's number, 0 when it has none
  int32_t position = 0;
  std::string description;
  std::shared_ptr<zt::docstore::Page> pageObject;
};

// The bookmarks of a document, in collection order (the order they were
// made).
std::vector<BookmarkInfo> DocumentBookmarks(zt::docstore::Document& file);

// At least one character above code 32.
bool ValidBookmarkName(const std::string& name);
bool SameDescription(const std::string& a, const std::string& b);
// The smallest Position below 0, else 0.
int32_t MostNegativeBookmarkPosition(zt::docstore::Document& file);
void AddBookmarkToFile(zt::docstore::Document& file, const std::shared_ptr<zt::docstore::Page>& page,
                       int32_t position, const std::string& description);
// Removes the first bookmark with that description; false when none.
// position: the removed bookmark's.
bool DeleteBookmark(zt::docstore::Document& file, const std::string& description, int32_t* position = nullptr);

// The descriptions as the dialog lists them: sorted (equal ones in the
// order made), or page by page and word by word for an image document.
std::vector<std::string> AlphabeticList(zt::docstore::Document& file);
std::vector<std::string> ImageReadingOrderList(zt::docstore::Document& file);
// For a text document: the anchors in text order, each the tag of an
// anchor found (0x40000000 + id); a bookmark without an anchor is left out.
std::vector<std::string> TextReadingOrderList(zt::docstore::Document& file, const std::vector<int32_t>& anchorTags);

// An image page's bookmark icon is drawn 10 pixels left of and 15 above
// its anchor point, its word's top-left corner moved to lie 10 pixels
// inside the sides and 15 inside the top and bottom of the picture.
void KeepAnchorPointInside(int32_t& x, int32_t& y, int32_t width, int32_t height);
// The point is on the icon of side `side` drawn for the anchor point
// (x0, y0); a large icon is centred on the corner a small one starts at.
bool OnBookmarkIcon(int32_t x0, int32_t y0, bool largeIcon, int32_t side, int32_t x, int32_t y);

}  // namespace Bookmarks

#endif  // APP_VOICENOTES_BOOKMARKS_H
