// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_BAENFREESITE_H
#define CONTROLS_ONLINEBOOKS_SITES_BAENFREESITE_H

// A publisher's library of free e-books.  The catalogue comes from its
// authors page and one page per author, keeping the books offered in rich
// text format; a fetch downloads a zip archive, logging the member in at
// the publisher's subscription service first when the download lives
// there (only over https).

#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CBaenFreeSite : public CBookSite {
 public:
  CBaenFreeSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "Baen Free Library"; }
  std::string Location() const override;
  int32_t LookForBooksThread() override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;

 private:
  int32_t SaveZip(const TransferRequest& request, const std::string& fileAddress,
                  std::vector<std::string>& files, int32_t notZip);
};

class CBaenFreeBookInfo : public CBookInfo {
 public:
  CBaenFreeBookInfo(const BookSitePtr& site, std::string author, std::string title, std::string fileAddress);
  bool IsEqual(const CBookInfo& other) const override;
  const std::string& FileAddress() const { return fileAddress_; }

 private:
  std::string fileAddress_;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_BAENFREESITE_H
