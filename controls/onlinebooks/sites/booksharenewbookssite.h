// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_BOOKSHARENEWBOOKSSITE_H
#define CONTROLS_ONLINEBOOKS_SITES_BOOKSHARENEWBOOKSSITE_H

// The books newly added to the Bookshare service: the first two pages of
// its list of new books, read anew on every build after a log-in; a
// subset of the Bookshare site, always indexable.  Books are fetched as
// Bookshare books.

#include <string>

#include "controls/onlinebooks/sites/booksharesite.h"

namespace bibliant {

class CBookshareNewBooksSite : public CBookshareSite {
 public:
  CBookshareNewBooksSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "Bookshare.org New Books"; }
  std::string GetParentSiteName() const override { return CBookshareSite::GetSiteName(); }
  bool IsIndexable() const override { return true; }
  BookStatus SetIndexable(bool indexable) override { return CBookSite::SetIndexable(indexable); }
  int32_t LookForBooksThread() override;
  int32_t SearchSiteField(int32_t field, const std::string& text, BookInfosPtr& results) override {
    return CBookSite::SearchSiteField(field, text, results);
  }
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_BOOKSHARENEWBOOKSSITE_H
