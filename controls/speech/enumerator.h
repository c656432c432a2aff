// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENUMERATOR_H
#define CONTROLS_SPEECH_ENUMERATOR_H

// The cursor of the speech control's collections (voices, hardware
// devices): 1-based, Next fills up to n items and tells whether all n were
// filled, Skip past the end parks the cursor at count + 1.  The items come
// from the collection's Item function, so a cursor copy (Clone) walks on
// independently.

#include <cstdint>
#include <functional>
#include <vector>

namespace vocalon {

template <class Item>
class CCollectionCursor {
 public:
  using ItemAt = std::function<Item(int32_t index)>;  // 1-based
  using CountFn = std::function<int32_t()>;

  CCollectionCursor(ItemAt item, CountFn count)
      : item_(std::move(item)), count_(std::move(count)) {}

  // Appends up to n items to out; fetched (when given) counts them.  True
  // when all n were filled.
  bool Next(int32_t n, std::vector<Item>& out, int32_t* fetched = nullptr) {
    if (fetched) *fetched = 0;
    for (int32_t i = 0; i < n; ++i) {
      if (cursor_ > count_()) return false;
      out.push_back(item_(cursor_));
      if (fetched) ++*fetched;
      ++cursor_;
    }
    return true;
  }
  // True when n existing items were skipped; otherwise the cursor stands
  // past the end.
  bool Skip(int32_t n) {
    const int32_t count = count_();
    if (n < 0 || cursor_ + static_cast<int64_t>(n) > static_cast<int64_t>(count) + 1) {
      cursor_ = count + 1;
      return false;
    }
    cursor_ += n;
    return true;
  }
  void Reset() { cursor_ = 1; }
  int32_t Position() const { return cursor_; }
  void SetPosition(int32_t position) { cursor_ = position; }

 private:
  ItemAt item_;
  CountFn count_;
  int32_t cursor_ = 1;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENUMERATOR_H
