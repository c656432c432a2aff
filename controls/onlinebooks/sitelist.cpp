// Zandrel Tessaly - GPL-3.0-or-later
// The control's three fixed lists of sites.
#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinebooks/sites/zndlsite.h"

namespace bibliant {

std::vector<BookSitePtr> MakeBookSites(CBibliantCtrl* control, const SiteContext& context) {
  (void)control, (void)context;
  return {};
}

std::vector<BookSitePtr> MakeMagSites(CBibliantCtrl* control, const SiteContext& context) {
  (void)control, (void)context;
  return {};
}

BookSitePtr MakeZndlSite(CBibliantCtrl* control, const SiteContext& context) {
  return std::make_shared<CZNDLSite>(control, context);
}

}  // namespace bibliant
