// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_MANUZIOSITE_H
#define CONTROLS_ONLINEBOOKS_SITES_MANUZIOSITE_H

// The Italian library of free e-texts.  The catalogue comes from the author
// index (one page per initial letter under "/biblioteca/") and from every
// author's page, which offers the works as zipped plain text; a fetch
// downloads that zip file.  Nothing is cached.

#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CManuzioSite : public CBookSite {
 public:
  CManuzioSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "Progetto Manuzio"; }
  std::string Location() const override;
  int32_t LookForBooksThread() override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;
};

class CManuzioBookInfo : public CBookInfo {
 public:
  CManuzioBookInfo(const BookSitePtr& site, std::string author, std::string title, std::string fileAddress);
  bool IsEqual(const CBookInfo& other) const override;
  const std::string& FileAddress() const { return fileAddress_; }

 private:
  std::string fileAddress_;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_MANUZIOSITE_H
