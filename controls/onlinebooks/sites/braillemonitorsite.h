// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_BRAILLEMONITORSITE_H
#define CONTROLS_ONLINEBOOKS_SITES_BRAILLEMONITORSITE_H

// Another organisation's three publications (the Braille Monitor, the
// Voice of the Diabetic and Future Reflections), each read from one page
// that links all its issues.  Only magazine searches by title; one file
// per issue.

#include <string>
#include <vector>

#include "controls/onlinebooks/sites/brailleforumsite.h"

namespace bibliant {

class CBrailleMonitorSite : public CBookSite {
 public:
  CBrailleMonitorSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "NFB Publications"; }
  std::string Location() const override;
  std::shared_ptr<CAudience> CreateAudience() const override { return MakeAudience(true); }
  bool IsIndexable() const override { return false; }
  int32_t LookForBooksThread() override { return 0; }
  int32_t SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;

  struct Publication;

 private:
  // 0 or a read error; stop is set when the page lacks its start marker.
  int32_t ReadIssuePage(const Publication& p, const BookInfosPtr& results, uint32_t& count, bool& stop);
};

class CBrailleMonitorBookInfo : public CArchiveIssueInfo {
 public:
  using CArchiveIssueInfo::CArchiveIssueInfo;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_BRAILLEMONITORSITE_H
