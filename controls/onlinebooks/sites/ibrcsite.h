// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_IBRCSITE_H
#define CONTROLS_ONLINEBOOKS_SITES_IBRCSITE_H

// A research centre's braille books.  The catalogue is its list of books
// by author ("/braille_books/by_author.html", kept in the site cache); a
// fetch reads the book's page, chooses one of the zip files it links to
// and downloads it from the centre's FTP server.  Its audience is braille
// readers.

#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CIBRCSite : public CBookSite {
 public:
  CIBRCSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "International Braille Research Center"; }
  std::string Location() const override;
  std::shared_ptr<CAudience> CreateAudience() const override { return MakeAudience(true); }
  int32_t LookForBooksThread() override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;
};

class CIBRCBookInfo : public CBookInfo {
 public:
  CIBRCBookInfo(const BookSitePtr& site, std::string author, std::string title, std::string pageAddress);
  const std::string& PageAddress() const { return pageAddress_; }

 private:
  std::string pageAddress_;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_IBRCSITE_H
