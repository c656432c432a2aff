// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/wordcollection.h"

#include <algorithm>

namespace Docuvant {

namespace {
// Copies the words of a parsed layer into shared word objects and hands them out by index or
// through enumerators. The constructor fills the item list once; enumerators share that list and
// add only a position. The error record is kept per thread and stays until it is replaced or
// cleared, so a later success does not remove it.
thread_local ErrorInfo tErrorInfo;
}  // namespace

void SetErrorInfo(ErrorInfo info) { tErrorInfo = std::move(info); }
const ErrorInfo& GetErrorInfo() { return tErrorInfo; }
void ClearErrorInfo() { tErrorInfo = {}; }

HRESULT CWord::GetRect(int32_t index, int32_t& left, int32_t& top,
                       int32_t& right, int32_t& bottom) const {
  if (index < 1 || index > RectCount()) {
    SetErrorInfo({"Index out of range; use a 1-based index", "Word"});
    return DISP_E_EXCEPTION;
  }
  const Rect& r = rects_[static_cast<std::size_t>(index - 1)];
  left = r.left;
  top = r.top;
  right = r.right;
  bottom = r.bottom;
  return S_OK;
}

HRESULT CObjectEnumerator::Next(uint32_t count,
                                std::vector<std::shared_ptr<CWord>>& out,
                                uint32_t* fetched) {
  // Slots beyond the delivered words stay null: with one item left, a count of 5 gives one word
  // and four nulls.
  out.assign(count, nullptr);
  if (fetched != nullptr) *fetched = 0;
  uint32_t delivered = 0;
  while (delivered < count && position_ < items_->size()) {
    out[delivered++] = (*items_)[position_++];
    if (fetched != nullptr) *fetched = delivered;
  }
  // A count of zero gives S_OK even at the end.
  return delivered < count ? S_FALSE : S_OK;
}

HRESULT CObjectEnumerator::Skip(uint32_t count) {
  // Comparing with what remains avoids overflow in position_ + count. It relies on the position
  // never passing the size, which Next and Skip maintain.
  if (count > items_->size() - position_) {
    position_ = items_->size();
    return S_FALSE;
  }
  position_ += count;
  return S_OK;
}

HRESULT CObjectEnumerator::Reset() {
  position_ = 0;
  return S_OK;
}

std::unique_ptr<CObjectEnumerator> CObjectEnumerator::Clone() const {
  return std::make_unique<CObjectEnumerator>(items_, position_);
}

CWordCollection::CWordCollection(const CParsedTextResults& words)
    : items_(std::make_shared<WordItems>()) {
  // A negative count would become a huge size_t in the cast.
  items_->reserve(static_cast<std::size_t>(std::max(0, words.GetWordCount())));
  for (int32_t w = words.GetFirstWord(); w <= words.GetLastWord(); ++w) {
    items_->push_back(
        std::make_shared<CWord>(words.GetWordText(w), words.GetWordRects(w)));
  }
}

HRESULT CWordCollection::Item(int32_t index,
                              std::shared_ptr<CWord>& word) const {
  // On failure the caller's pointer is left as it was.
  if (index < 1 || index > Count()) return E_FAIL;
  word = (*items_)[static_cast<std::size_t>(index - 1)];
  return S_OK;
}

std::unique_ptr<CObjectEnumerator> CWordCollection::NewEnum() const {
  return std::make_unique<CObjectEnumerator>(items_);
}

}  // namespace Docuvant
