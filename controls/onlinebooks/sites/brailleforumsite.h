// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_BRAILLEFORUMSITE_H
#define CONTROLS_ONLINEBOOKS_SITES_BRAILLEFORUMSITE_H

// An organisation's braille magazine archive: its start page
// ("/magazine/") links one page per year, each year page the zipped
// issues.  Only magazine searches by title; one file per issue.

#include <map>
#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CBrailleForumSite : public CBookSite {
 public:
  CBrailleForumSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "ACB Braille Forum"; }
  std::string Location() const override;
  std::shared_ptr<CAudience> CreateAudience() const override { return MakeAudience(true); }
  bool IsIndexable() const override { return false; }
  int32_t LookForBooksThread() override { return 0; }
  int32_t SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;

 private:
  int32_t ReadYearPage(const std::string& year, const std::string& address, const BookInfosPtr& results,
                       uint32_t& count);
  std::map<std::string, std::string> monthNumbers_;
};

// One issue of the archive magazines (this site's and the second
// organisation's publications).
class CArchiveIssueInfo : public CBookInfo {
 public:
  CArchiveIssueInfo(const BookSitePtr& site, std::string title, std::string fileAddress, std::string date);
  std::string GetType() const override { return "Magazine"; }
  std::string GetExtraProperty(std::string_view name) const override;
  bool IsEqual(const CBookInfo& other) const override;
  const std::string& FileAddress() const { return fileAddress_; }

 private:
  std::string fileAddress_;
  std::string date_;
};

class CBrailleForumBookInfo : public CArchiveIssueInfo {
 public:
  using CArchiveIssueInfo::CArchiveIssueInfo;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_BRAILLEFORUMSITE_H
