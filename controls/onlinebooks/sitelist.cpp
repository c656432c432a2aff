// Zandrel Tessaly - GPL-3.0-or-later
// The control's three fixed lists of sites.
#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinebooks/sites/accessiblesite.h"
#include "controls/onlinebooks/sites/accessworldsite.h"
#include "controls/onlinebooks/sites/baenfreesite.h"
#include "controls/onlinebooks/sites/brailleforumsite.h"
#include "controls/onlinebooks/sites/braillemonitorsite.h"
#include "controls/onlinebooks/sites/booksharenewbookssite.h"
#include "controls/onlinebooks/sites/booksharesite.h"
#include "controls/onlinebooks/sites/galianosite.h"
#include "controls/onlinebooks/sites/gutenbergsite.h"
#include "controls/onlinebooks/sites/ibrcsite.h"
#include "controls/onlinebooks/sites/lectoriasite.h"
#include "controls/onlinebooks/sites/manuziosite.h"
#include "controls/onlinebooks/sites/tnauksite.h"
#include "controls/onlinebooks/sites/webbraillesite.h"
#include "controls/onlinebooks/sites/zndlsite.h"

namespace bibliant {

// Creates the site objects behind the book list, the magazine list and the single ZNDL site. Each
// of the three functions makes new objects on every call and hands them the same control pointer
// and context. The Bookshare and Webbraille classes occur in both lists as separate objects, so
// members set in one are not seen through the other. Sites are held by shared_ptr, which those
// that call shared_from_this() to link books to themselves depend on.
std::vector<BookSitePtr> MakeBookSites(CBibliantCtrl* control, const SiteContext& context) {
  return {
      std::make_shared<CLectoriaSite>(control, context),
      std::make_shared<CGutenbergSite>(control, context),
      std::make_shared<CBaenFreeSite>(control, context),
      std::make_shared<CBookshareSite>(control, context),
      std::make_shared<CBookshareNewBooksSite>(control, context),
      std::make_shared<CWebbrailleSite>(control, context),
      std::make_shared<CAccessibleSite>(control, context),
      std::make_shared<CIBRCSite>(control, context),
      std::make_shared<CGalianoSite>(control, context),
      std::make_shared<CManuzioSite>(control, context),
  };
}

// The vector keeps the order written here. A site that serves both books and magazines has to be
// entered in both functions.
std::vector<BookSitePtr> MakeMagSites(CBibliantCtrl* control, const SiteContext& context) {
  return {
      std::make_shared<CWebbrailleSite>(control, context),
      std::make_shared<CBrailleForumSite>(control, context),
      std::make_shared<CBrailleMonitorSite>(control, context),
      std::make_shared<CAccessWorldSite>(control, context),
      std::make_shared<CTNAUKSite>(control, context),
      std::make_shared<CBookshareSite>(control, context),
  };
}

// This site belongs to neither list, so code that walks the two vectors does not meet it.
BookSitePtr MakeZndlSite(CBibliantCtrl* control, const SiteContext& context) {
  return std::make_shared<CZNDLSite>(control, context);
}

}  // namespace bibliant
