// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_ACCESSWORLDSITE_H
#define CONTROLS_ONLINEBOOKS_SITES_ACCESSWORLDSITE_H

// The issue archive of a blindness magazine.  It has no catalogue: the
// magazine search reads the archive page and lists every issue it links;
// fetching an issue saves its page.  Its audience is braille readers.

#include <map>
#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CAccessWorldSite : public CBookSite {
 public:
  CAccessWorldSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "AFB Access World"; }
  std::string Location() const override;
  bool IsIndexable() const override { return false; }
  std::shared_ptr<CAudience> CreateAudience() const override { return MakeAudience(true); }
  int32_t LookForBooksThread() override { return 0; }
  int32_t SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;

 private:
  std::map<std::string, std::string> monthNumbers_;
};

class CAccessWorldBookInfo : public CBookInfo {
 public:
  CAccessWorldBookInfo(const BookSitePtr& site, std::string title, std::string issueAddress, std::string date);
  std::string GetType() const override { return "Magazine"; }
  std::string GetExtraProperty(std::string_view name) const override;
  bool IsEqual(const CBookInfo& other) const override;
  const std::string& IssueAddress() const { return issueAddress_; }

 private:
  std::string issueAddress_;
  std::string date_;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_ACCESSWORLDSITE_H
