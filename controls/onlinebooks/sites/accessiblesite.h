// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_ACCESSIBLESITE_H
#define CONTROLS_ONLINEBOOKS_SITES_ACCESSIBLESITE_H

// A members-only web library of accessible books.  Every catalogue build
// logs the member in (a form log-in, over https only) and reads the book
// list page; a fetch downloads the file the list links to.  The downloads
// are self-extracting programs: they are saved, never run.

#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CAccessibleSite : public CBookSite {
 public:
  CAccessibleSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "Accessible Book Collection"; }
  std::string Location() const override;
  int32_t LookForBooksThread() override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;

 private:
  int32_t LogIn(const std::string& user, const std::string& password, uint32_t& count);
  int32_t ParseList(const std::string& text);
};

class CAccessibleBookInfo : public CBookInfo {
 public:
  CAccessibleBookInfo(const BookSitePtr& site, std::string author, std::string title, std::string address);
  bool IsEqual(const CBookInfo& other) const override;
  const std::string& DownloadAddress() const { return address_; }

 private:
  std::string address_;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_ACCESSIBLESITE_H
