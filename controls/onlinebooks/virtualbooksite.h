// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_VIRTUALBOOKSITE_H
#define CONTROLS_ONLINEBOOKS_VIRTUALBOOKSITE_H

// A site whose catalogue is a list of book infos (the same objects, one
// more reference each): what a search of a list, and the right side of an
// "and", are evaluated against.  It has no control and never starts a
// worker; it is made and dropped on whatever thread evaluates.

#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CVirtualBookSite : public CBookSite {
 public:
  explicit CVirtualBookSite(const std::vector<BookInfoPtr>& items);

  std::string GetSiteName() const override { return "Virtual"; }
  bool IsCatalogueComplete() const override { return true; }
  std::string Location() const override { return std::string(); }
  int32_t LookForBooksThread() override { return 0; }
  // The books keep their real sites, so a fetch never reaches this one.
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_VIRTUALBOOKSITE_H
