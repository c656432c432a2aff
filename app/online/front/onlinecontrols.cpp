// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/front/onlinecontrols.h"

#include <utility>

#include "controls/onlinebooks/bibliantctrl.h"

namespace Online {

OnlineControls::OnlineControls() = default;

OnlineControls::OnlineControls(lexiqua::LexiquaCtrlOptions reference)
    : referenceOptions_(std::move(reference)) {}

OnlineControls::~OnlineControls() = default;

bibliant::CBibliantCtrl& OnlineControls::Books() {
  if (!books_) books_ = std::make_unique<bibliant::CBibliantCtrl>();
  return *books_;
}

lexiqua::CLexiquaCtrl& OnlineControls::Reference() {
  if (!reference_) reference_ = lexiqua::CLexiquaCtrl::Create(nullptr, referenceOptions_);
  return *reference_;
}

}  // namespace Online
