// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_HYPERLINKS_H
#define CONTROLS_ONLINEREFERENCE_HYPERLINKS_H

// A list of an article's links, in the order the article filed them:
// 1-based Item, Count and enumerators.  The article fills it while it is
// built; afterwards it is only read, on the control's thread.  A link
// handed out stays valid after the list and the article are gone.

#include <cstdint>
#include <memory>

#include "controls/common/objectcollection.h"
#include "controls/onlinereference/hyperlink.h"

namespace lexiqua {

class CHyperlinks {
 public:
  using Links = ctlcommon::CObjectCollection<CHyperlink>;

  int32_t Count() const { return links_.Count(); }
  // kFail for an index outside 1 to Count.
  ctlcommon::CollectionResult Item(int32_t index, std::shared_ptr<CHyperlink>& out) const {
    return links_.Item(index, out);
  }
  // The link at index, or null.
  std::shared_ptr<CHyperlink> At(int32_t index) const {
    std::shared_ptr<CHyperlink> out;
    return links_.Item(index, out) == ctlcommon::kOk ? out : nullptr;
  }
  std::shared_ptr<Links::CObjectEnumerator> NewEnum() const { return links_.NewEnum(); }

  void Add(std::shared_ptr<CHyperlink> link) { links_.Add(std::move(link)); }

 private:
  Links links_;
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_HYPERLINKS_H
