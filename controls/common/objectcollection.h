// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_OBJECTCOLLECTION_H
#define CONTROLS_COMMON_OBJECTCOLLECTION_H

// A read-only list of objects handed out by a control (its site list, an
// article's links): 1-based Item, Count, and enumerators that walk it.
// The list is built once with Add and then only read, on the control's
// thread.  Elements are shared, so an element handed out stays valid after
// the list goes; an enumerator shares the list's elements, so it stays
// usable whatever happens to the collection.
//
//   CObjectCollection<IHyperlink> links;
//   links.Add(link);
//   auto e = links.NewEnum();
//   std::vector<std::shared_ptr<IHyperlink>> out;
//   while (e->Next(1, out) == kOk) use(out[0]);

#include <cstdint>
#include <memory>
#include <vector>

namespace ctlcommon {

// The results of the collection and enumerator operations.
enum CollectionResult : int32_t { kOk = 0, kFalse = 1, kFail = -2147467259 };

template <class I>
class CObjectCollection {
 public:
  using Element = std::shared_ptr<I>;

  class CObjectEnumerator {
   public:
    explicit CObjectEnumerator(std::shared_ptr<const std::vector<Element>> elements,
                               std::size_t position = 0)
        : elements_(std::move(elements)), position_(position) {}

    // Hands out up to requested elements from the position on (out gets
    // exactly the fetched ones); kOk when all were there, else kFalse.
    CollectionResult Next(std::size_t requested, std::vector<Element>& out,
                          std::size_t* fetched = nullptr) {
      out.clear();
      while (position_ < elements_->size() && out.size() < requested) {
        out.push_back((*elements_)[position_++]);
      }
      if (fetched) *fetched = out.size();
      return out.size() == requested ? kOk : kFalse;
    }
    CollectionResult Skip(std::size_t count) {
      const std::size_t size = elements_->size();
      if (count > size - position_) {
        position_ = size;
        return kFalse;
      }
      position_ += count;
      return kOk;
    }
    CollectionResult Reset() {
      position_ = 0;
      return kOk;
    }
    std::shared_ptr<CObjectEnumerator> Clone() const {
      return std::make_shared<CObjectEnumerator>(elements_, position_);
    }
    std::size_t Position() const { return position_; }

   private:
    std::shared_ptr<const std::vector<Element>> elements_;
    std::size_t position_;
  };

  CObjectCollection() : elements_(std::make_shared<std::vector<Element>>()) {
    elements_->reserve(1);
  }

  int32_t Count() const { return static_cast<int32_t>(elements_->size()); }

  // The element at 1-based index; kFail for 0, a negative index or one
  // beyond Count.
  CollectionResult Item(int32_t index, Element& out) const {
    const uint32_t i = static_cast<uint32_t>(index);
    if (i == 0 || i > elements_->size() || !(*elements_)[i - 1]) return kFail;
    out = (*elements_)[i - 1];
    return kOk;
  }

  std::shared_ptr<CObjectEnumerator> NewEnum() const {
    return std::make_shared<CObjectEnumerator>(elements_);
  }

  // Inside the control only, while the list is built.  The capacity doubles
  // when full (1, 2, 4, 8 ...).  Enumerators made earlier keep the elements
  // they were made over.
  void Add(Element element) {
    if (elements_.use_count() > 1) {
      auto copy = std::make_shared<std::vector<Element>>();
      copy->reserve(elements_->capacity());
      copy->assign(elements_->begin(), elements_->end());
      elements_ = std::move(copy);
    }
    if (elements_->size() == elements_->capacity()) elements_->reserve(elements_->capacity() * 2);
    elements_->push_back(std::move(element));
  }
  std::size_t Capacity() const { return elements_->capacity(); }

 private:
  std::shared_ptr<std::vector<Element>> elements_;
};

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_OBJECTCOLLECTION_H
