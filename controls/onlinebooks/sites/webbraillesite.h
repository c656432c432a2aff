// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_WEBBRAILLESITE_H
#define CONTROLS_ONLINEBOOKS_SITES_WEBBRAILLESITE_H

// The national braille library's Web-Braille service: braille books
// (".brf" files) found through its catalogue gateway, and braille
// magazines found on its magazine pages.  It has no catalogue of its own;
// every search goes to the service.  Members log in (HTTP credentials,
// over https only) before a magazine search and a book download.

#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CWebbrailleSite : public CBookSite {
 public:
  CWebbrailleSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "Web Braille"; }
  std::string Location() const override;
  int32_t Membership() const override { return 1; }
  std::shared_ptr<CAudience> CreateAudience() const override { return MakeAudience(true); }
  bool IsIndexable() const override { return false; }
  int32_t LookForBooksThread() override { return 0; }
  int32_t SearchSiteField(int32_t field, const std::string& text, BookInfosPtr& results) override;
  int32_t SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;

  // The server of the gateway address of the last book search.
  std::string GatewayServer() const;

 private:
  struct Search;
  int32_t ParseResultPage(Search& search, TransferRequest request);
  void ReadMagazinePage(const std::string& name, const std::string& address, int depth, Search& search);

  mutable std::mutex gatewayMutex_;
  std::string gatewayServer_;
};

class CWebbrailleBookInfo : public CBookInfo {
 public:
  // A book.
  CWebbrailleBookInfo(const BookSitePtr& site, std::string author, std::string title, std::vector<std::string> files);
  // A magazine issue.
  CWebbrailleBookInfo(const BookSitePtr& site, std::string title, std::vector<std::string> files, std::string date,
                      std::string part);
  std::string GetType() const override { return date_.empty() ? "Book" : "Magazine"; }
  std::string GetExtraProperty(std::string_view name) const override;
  bool IsEqual(const CBookInfo& other) const override;
  const std::vector<std::string>& Files() const { return files_; }

 private:
  std::vector<std::string> files_;
  std::string date_;
  std::string part_;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_WEBBRAILLESITE_H
