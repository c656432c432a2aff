// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_GUTENBERGSITE_H
#define CONTROLS_ONLINEBOOKS_SITES_GUTENBERGSITE_H

// Project Gutenberg.  The catalogue is the service's machine-readable
// catalogue (RDF/XML compressed with bzip2, "/feeds/catalog.rdf.bz2"): it
// is downloaded once, read as a stream one element at a time, condensed
// into a digest of title, authors, download address and language per
// e-text, and the digest is kept in the site cache.  A fetch downloads the
// one file the digest names.
//
// Digest record: 0x01 title 0x01, per author 0x02 author 0x02, 0x03 address
// 0x03, 0x04 language (lower-case hex of the primary language) 0x04, then
// 0x1B.

#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CGutenbergSite : public CBookSite {
 public:
  CGutenbergSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "Project Gutenberg"; }
  std::string Location() const override;
  int32_t LookForBooksThread() override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;

  // The digest of a decompressed catalogue file; false when the stream is
  // damaged.  stop is polled between lines.
  static bool CondenseCatalogue(const std::string& bz2Path, std::string& digest, const std::atomic<bool>& stop);

 private:
  std::string CatalogueAddress() const;
};

class CGutenbergBookInfo : public CBookInfo {
 public:
  CGutenbergBookInfo(const BookSitePtr& site, std::string title, std::string authors, std::string address,
                     uint16_t language);
  bool IsEqual(const CBookInfo& other) const override;
  // As the digest holds it (it may begin with "&f;", the file server).
  const std::string& DownloadAddress() const { return address_; }

 private:
  std::string address_;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_GUTENBERGSITE_H
