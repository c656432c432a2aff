// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_REFERENCESITES_H
#define CONTROLS_ONLINEREFERENCE_REFERENCESITES_H

// The control's fixed list of fourteen reference sites, in the order the
// reference window shows them (Item 1 is "Columbia Encyclopedia", Item 14
// "Merriam-Webster Medical Dictionary").  Made once per control, on the
// control's thread; its content never changes.

#include <cstdint>
#include <memory>

#include "controls/common/objectcollection.h"
#include "controls/onlinereference/referencesettings.h"

namespace lexiqua {

class CLexiquaCtrl;
class CReferenceSite;

class CReferenceSites {
 public:
  using Sites = ctlcommon::CObjectCollection<CReferenceSite>;

  CReferenceSites(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& settings);

  int32_t Count() const { return sites_.Count(); }
  // kFail for an index outside 1 to 14.
  ctlcommon::CollectionResult Item(int32_t index, std::shared_ptr<CReferenceSite>& out) const {
    return sites_.Item(index, out);
  }
  std::shared_ptr<CReferenceSite> At(int32_t index) const {
    std::shared_ptr<CReferenceSite> out;
    return sites_.Item(index, out) == ctlcommon::kOk ? out : nullptr;
  }
  std::shared_ptr<Sites::CObjectEnumerator> NewEnum() const { return sites_.NewEnum(); }

 private:
  Sites sites_;
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_REFERENCESITES_H
