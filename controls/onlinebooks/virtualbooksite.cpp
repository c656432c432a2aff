// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/virtualbooksite.h"

#include "controls/onlinebooks/bookmessages.h"

namespace bibliant {

// Fills a site's catalogue from a ready list of book infos, holding the catalogue lock meanwhile,
// and answers a fetch with a message, no files and 0.
CVirtualBookSite::CVirtualBookSite(const std::vector<BookInfoPtr>& items)
    : CBookSite(nullptr, SiteContext(), "Virtual") {
  std::lock_guard<std::mutex> lock(catalogueLock_);
  catalogue_->Assign(items);
}

int32_t CVirtualBookSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  (void)book, (void)files;
  ShowMessage("CVirtualBookSite::FetchThread should never be called.");
  return 0;
}

}  // namespace bibliant
