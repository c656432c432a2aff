// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/bookinfos.h"

#include <algorithm>
#include <functional>

#include "controls/onlinebooks/searchexpression.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/virtualbooksite.h"
#include "platform/core/text.h"

namespace bibliant {
namespace {

// Splits at blanks and control characters: "author  title" gives two words, a text of blanks none.
// The bytes are compared as unsigned, since accented Windows-1252 letters could otherwise be
// negative and count as blanks.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

// With 5 items, position 3 and 4 requested, it hands out 2, moves to 5 and answers 1. A request
// for 0 answers 0.
int32_t CBookInfosEnumerator::Next(std::size_t requested, std::vector<BookInfoPtr>& out,
                                   std::size_t* fetched) {
  out.clear();
  const auto& items = list_->Items();
  while (position_ < items.size() && out.size() < requested) out.push_back(items[position_++]);
  if (fetched) *fetched = out.size();
  return out.size() == requested ? 0 : 1;
}

int32_t CBookInfosEnumerator::Skip(std::size_t count) {
  const std::size_t size = list_->Items().size();
  // The first test covers a list that has shrunk since the last step and keeps the subtraction
  // from wrapping; comparing with the rest avoids an overflow of position_ + count.
  if (position_ > size || count > size - position_) {
    position_ = size;
    return 1;
  }
  position_ += count;
  return 0;
}

int32_t CBookInfosEnumerator::Reset() {
  position_ = 0;
  return 0;
}

std::shared_ptr<CBookInfosEnumerator> CBookInfosEnumerator::Clone() const {
  // The clone walks the same list, not a copy, from the present position on.
  return std::make_shared<CBookInfosEnumerator>(list_, position_);
}

// Room for one gives the doubling in Add a start other than zero.
CBookInfos::CBookInfos() { items_.reserve(1); }

std::shared_ptr<CBookInfos> CBookInfos::Create() {
  return std::shared_ptr<CBookInfos>(new CBookInfos());
}

// On failure out is left as it was.
BookStatus CBookInfos::Item(int32_t index, BookInfoPtr& out) const {
  if (index < 1 || index > Count()) return BookStatus::Code(kE_FAIL);
  out = items_[static_cast<std::size_t>(index - 1)];
  return BookStatus::Success();
}

void CBookInfos::Add(BookInfoPtr info) {
  // After Assign the capacity may be 0; the reserve then does nothing and push_back grows the
  // vector itself.
  if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() * 2);
  items_.push_back(std::move(info));
}

void CBookInfos::RemoveAt(int32_t index) {
  if (index < 1 || index > Count()) return;
  items_.erase(items_.begin() + (index - 1));
}

std::shared_ptr<CBookInfosEnumerator> CBookInfos::NewEnum() {
  return std::make_shared<CBookInfosEnumerator>(shared_from_this(), 0);
}

void CBookInfos::Sort(std::string_view fieldNames, int32_t ascending) {
  // -1 sorts upwards, and so does 1; 0x10000 sorts downwards, its low 16 bits being zero.
  const bool up = (ascending & 0xFFFF) != 0;
  const std::string field = LowerAnsi(zt::text::ToCp1252(fieldNames));
  std::function<int(const CBookInfo&, const CBookInfo&)> compare;
  if (field == "title") {
    compare = CompareTitles;
  } else if (field == "author") {
    compare = CompareAuthors;
  } else {
    const std::vector<std::string> words = Words(zt::text::ToCp1252(fieldNames));
    // The first property that differs decides. Without any words all items count as equal.
    compare = [words](const CBookInfo& a, const CBookInfo& b) {
      for (const std::string& w : words) {
        const int d = CompareNoCase(a.GetProperty(w), b.GetProperty(w));
        if (d != 0) return d;
      }
      return 0;
    };
  }
  std::sort(items_.begin(), items_.end(), [&](const BookInfoPtr& a, const BookInfoPtr& b) {
    const int d = compare(*a, *b);
    // Equal items must answer false in both directions, as std::sort demands a strict order. Their
    // order among themselves is not kept.
    return up ? d < 0 : d > 0;
  });
}

void CBookInfos::SortByAuthor() {
  std::sort(items_.begin(), items_.end(),
            [](const BookInfoPtr& a, const BookInfoPtr& b) { return CompareAuthors(*a, *b) < 0; });
}

BookStatus CBookInfos::Search(std::string_view expression, std::shared_ptr<CBookInfos>& out) {
  return SearchAnsi(zt::text::ToCp1252(expression), out);
}

BookStatus CBookInfos::SearchAnsi(std::string_view query, std::shared_ptr<CBookInfos>& out) {
  out.reset();
  if (items_.empty()) {
    out = Create();
    return BookStatus::Success();
  }
  try {
    CSearchExpression expression(query);
    // The items are wrapped in a site of their own, because an expression is evaluated against a
    // site.
    auto site = std::make_shared<CVirtualBookSite>(items_);
    out = expression.Evaluate(*site);
    return BookStatus::Success();
  } catch (const SearchError& e) {
    out.reset();
    // Only SearchError becomes a status; another exception passes through to the caller.
    return BookStatus::Error(e.Number());
  }
}

}  // namespace bibliant
