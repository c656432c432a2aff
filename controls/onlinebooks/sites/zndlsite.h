// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_ZNDLSITE_H
#define CONTROLS_ONLINEBOOKS_SITES_ZNDLSITE_H

// The maker's news-and-patches site.  Its catalogue is read anew on every
// build from the record files ("*.zni") on the maker's FTP server (the
// "NewsAndPatches" setting: host, optionally a slash and the folder);
// every record becomes an item of type "Patch" or "News".  Fetching a patch
// only downloads it: the file is never opened, unpacked or run here.  The
// program hands it to the patch installer, which installs nothing whose
// signature it has not verified; a download that is no archive with a
// manifest and its signature ("manifest", "manifest.sig") is not kept.

#include <memory>
#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"
#include "controls/onlinebooks/sites/newsrecords.h"

namespace bibliant {

class CZNDLSite : public CBookSite {
 public:
  CZNDLSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "Zandrel, Inc."; }
  std::string Location() const override;
  int32_t LookForBooksThread() override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;
};

// One news or patch record as an item.
class CZNDLInfo : public CBookInfo {
 public:
  CZNDLInfo(const BookSitePtr& site, const CPatchInfo& patch);
  CZNDLInfo(const BookSitePtr& site, const CNewsInfo& news);
  std::string GetType() const override;
  std::string GetExtraProperty(std::string_view name) const override;
  // The location of the patch or the news item.
  const std::string& Url() const;

 private:
  std::unique_ptr<CPatchInfo> patch_;
  std::unique_ptr<CNewsInfo> news_;
};

// A zip archive holding "manifest" and "manifest.sig" (at the top or in
// its one folder): what the patch installer checks.  Nothing is verified
// here.
bool CarriesSignedManifest(const std::string& path);

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_ZNDLSITE_H
