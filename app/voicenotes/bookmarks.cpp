// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/bookmarks.h"

#include <algorithm>

#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "platform/core/text.h"

namespace Bookmarks {

// Builds a snapshot, so a caller can delete from the collection while walking the result. Items
// are numbered from 1; a null item is skipped but still uses up its number, so index can have
// gaps. A null collection gives an empty list.
std::vector<BookmarkInfo> DocumentBookmarks(zt::docstore::Document& file) {
  std::vector<BookmarkInfo> out;
  auto marks = file.Bookmarks();
  for (int32_t i = 1; marks && i <= marks->Count(); ++i) {
    auto b = marks->Item(i);
    if (!b) continue;
    BookmarkInfo info;
    info.index = i;
    info.pageObject = b->GetPage();
    info.page = info.pageObject ? info.pageObject->PageNumber() : 0;
    info.position = b->Position();
    info.description = b->Description();
    out.push_back(std::move(info));
  }
  return out;
}

bool ValidBookmarkName(const std::string& name) {
  // char may be signed: without the cast the bytes of a non-ASCII letter could compare as
  // negative, and a name such as "é" would be refused.
  return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
}

bool SameDescription(const std::string& a, const std::string& b) { return zt::text::EqualsNoCase(a, b); }

int32_t MostNegativeBookmarkPosition(zt::docstore::Document& file) {
  // Starting from 0 makes positive positions count for nothing: -1, -3 and 7 give -3, and
  // CreateBookmark then takes -4.
  int32_t least = 0;
  for (const BookmarkInfo& b : DocumentBookmarks(file)) least = std::min(least, b.position);
  return least;
}

void AddBookmarkToFile(zt::docstore::Document& file, const std::shared_ptr<zt::docstore::Page>& page,
                       int32_t position, const std::string& description) {
  auto b = file.Bookmarks()->Add();
  b->SetPage(page);
  b->SetPosition(position);
  b->SetDescription(description);
}

bool DeleteBookmark(zt::docstore::Document& file, const std::string& description, int32_t* position) {
  auto marks = file.Bookmarks();
  for (int32_t i = 1; i <= marks->Count(); ++i) {
    auto b = marks->Item(i);
    if (!b || !SameDescription(b->Description(), description)) continue;
    if (position) *position = b->Position();
    // The walk ends with the removal, so the loop's index is not used on the changed collection.
    marks->Remove(i);
    return true;
  }
  return false;
}

std::vector<std::string> AlphabeticList(zt::docstore::Document& file) {
  std::vector<BookmarkInfo> all = DocumentBookmarks(file);
  std::stable_sort(all.begin(), all.end(), [](const BookmarkInfo& a, const BookmarkInfo& b) {
    return zt::text::Fold(a.description) < zt::text::Fold(b.description);
  });
  std::vector<std::string> out;
  for (const BookmarkInfo& b : all) out.push_back(b.description);
  return out;
}

std::vector<std::string> ImageReadingOrderList(zt::docstore::Document& file) {
  std::vector<BookmarkInfo> all = DocumentBookmarks(file);
  std::stable_sort(all.begin(), all.end(), [](const BookmarkInfo& a, const BookmarkInfo& b) {
    // Page and position form one key: word 5 of page 2 is 65541, after word 32767 of page 1 at
    // 65535. Page order holds while positions stay from 0 to 32767; 64 bits keep the product from
    // overflowing.
    return int64_t{32768} * a.page + a.position < int64_t{32768} * b.page + b.position;
  });
  std::vector<std::string> out;
  for (const BookmarkInfo& b : all) out.push_back(b.description);
  return out;
}

std::vector<std::string> TextReadingOrderList(zt::docstore::Document& file, const std::vector<int32_t>& anchorTags) {
  const std::vector<BookmarkInfo> all = DocumentBookmarks(file);
  std::vector<std::string> out;
  for (int32_t tag : anchorTags) {
    // Undoes the tagging: 0x40000000 + 3 gives -3, the Position stored for anchor 3.
    const int32_t position = kBookmarkTag - tag;
    for (const BookmarkInfo& b : all)
      if (b.position == position) {
        out.push_back(b.description);
        break;
      }
  }
  return out;
}

void KeepAnchorPointInside(int32_t& x, int32_t& y, int32_t width, int32_t height) {
  // In a picture 1000 high, y 995 becomes 985 and y 4 becomes 15.
  y = y < 15 ? 15 : (y + 15 > height ? height - 15 : y);
  x = x < 10 ? 10 : (x + 10 > width ? width - 10 : x);
}

bool OnBookmarkIcon(int32_t x0, int32_t y0, bool largeIcon, int32_t side, int32_t x, int32_t y) {
  // A small icon of side 20 at (100, 100) covers x 90 to 110 and y 85 to 105, edges included. A
  // large one of side 40 starts a further 20 left and up, at (70, 65).
  int32_t left = x0 - 10, top = y0 - 15;
  if (largeIcon) left -= side / 2, top -= side / 2;
  return left <= x && x <= left + side && top <= y && y <= top + side;
}

}  // namespace Bookmarks
