// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_GALIANOSITE_H
#define CONTROLS_ONLINEBOOKS_SITES_GALIANOSITE_H

// The Galiano foundation's library of e-texts: one plain-text list with
// fixed columns ("/libri/elencop.txt"), grouped in sections by language,
// one zip file per book.  The list is kept in the site cache.

#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CGalianoSite : public CBookSite {
 public:
  CGalianoSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "Fondazione Ezio Galiano"; }
  std::string Location() const override;
  int32_t LookForBooksThread() override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;
};

class CGalianoBookInfo : public CBookInfo {
 public:
  CGalianoBookInfo(const BookSitePtr& site, std::string author, std::string title, std::string fileName,
                   std::string downloadAddress, uint16_t language);
  bool IsEqual(const CBookInfo& other) const override;
  const std::string& FileName() const { return fileName_; }
  const std::string& DownloadAddress() const { return downloadAddress_; }

 private:
  std::string fileName_;
  std::string downloadAddress_;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_GALIANOSITE_H
