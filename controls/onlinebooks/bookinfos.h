// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_BOOKINFOS_H
#define CONTROLS_ONLINEBOOKS_BOOKINFOS_H

// A list of book infos: a site's catalogue, a search result, a merge.
// Items keep the order in which they were added.  A catalogue grows on its
// site's worker under the site's catalogue lock; every list handed to the
// application is a copy of references, used on the control's thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/onlinebooks/bookerrors.h"
#include "controls/onlinebooks/bookinfo.h"

namespace bibliant {

class CBookInfos;

// Walks a list from a position; it holds the list, so it stays usable
// after the application let the list go.
class CBookInfosEnumerator {
 public:
  CBookInfosEnumerator(std::shared_ptr<CBookInfos> list, std::size_t position)
      : list_(std::move(list)), position_(position) {}
  // Up to requested items from the position on; S_OK (0) when all came,
  // else S_FALSE (1).
  int32_t Next(std::size_t requested, std::vector<BookInfoPtr>& out, std::size_t* fetched = nullptr);
  int32_t Skip(std::size_t count);
  int32_t Reset();
  std::shared_ptr<CBookInfosEnumerator> Clone() const;

 private:
  std::shared_ptr<CBookInfos> list_;
  std::size_t position_;
};

class CBookInfos : public std::enable_shared_from_this<CBookInfos> {
 public:
  static std::shared_ptr<CBookInfos> Create();
  CBookInfos(const CBookInfos&) = delete;
  CBookInfos& operator=(const CBookInfos&) = delete;

  // --- What the application reads (control's thread) ---
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // 1-based; E_FAIL outside 1..Count.
  BookStatus Item(int32_t index, BookInfoPtr& out) const;
  // By "title", "author" or any property names separated by blanks
  // (without regard to case); ascending when the low 16 bits of ascending
  // are not all zero.
  void Sort(std::string_view fieldNames, int32_t ascending);
  // The items that satisfy the expression (UTF-8); an empty list answers an
  // empty list without looking at the expression.
  BookStatus Search(std::string_view expression, std::shared_ptr<CBookInfos>& out);
  std::shared_ptr<CBookInfosEnumerator> NewEnum();

  // --- Inside the control ---
  // Search with the expression as 8-bit text.
  BookStatus SearchAnsi(std::string_view query, std::shared_ptr<CBookInfos>& out);
  void Add(BookInfoPtr info);
  // Takes out the item at the 1-based index; later ones move up.
  void RemoveAt(int32_t index);
  const std::vector<BookInfoPtr>& Items() const { return items_; }
  BookInfoPtr At(std::size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
  std::size_t Capacity() const { return items_.capacity(); }
  // Sorting by author then title, as the expression engine's merge needs.
  void SortByAuthor();
  // Replaces the items (search results).
  void Assign(std::vector<BookInfoPtr> items) { items_ = std::move(items); }

 private:
  CBookInfos();
  std::vector<BookInfoPtr> items_;
};

using BookInfosPtr = std::shared_ptr<CBookInfos>;

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_BOOKINFOS_H
