// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_IMAGEFETCHER_H
#define CONTROLS_ONLINEREFERENCE_IMAGEFETCHER_H

// The pictures of one RTF conversion: each fetched over http or https
// only (a page never names a local file), into the program's private temp
// folder under a fresh name of our own (never a name the server chose,
// so no download leaves the folder or replaces a file), and all deleted
// when the fetcher goes.  Progress goes to the control of the article's
// site (none without a site), counted over the whole conversion.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/onlinereference/referencesettings.h"

namespace lexiqua {

class CReferenceSite;

class CImageFetcher {
 public:
  CImageFetcher(std::shared_ptr<CReferenceSite> site, ReferenceSettings settings);
  ~CImageFetcher();
  CImageFetcher(const CImageFetcher&) = delete;
  CImageFetcher& operator=(const CImageFetcher&) = delete;

  // The local file holding the picture at url, or "" when it could not be
  // had; one address is fetched once.
  std::string Fetch(const std::string& url);

  const std::vector<std::string>& Files() const { return files_; }

 private:
  std::shared_ptr<CReferenceSite> site_;
  ReferenceSettings settings_;
  std::vector<std::string> files_;
  std::map<std::string, std::string> byUrl_;
  int64_t bytes_ = 0;
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_IMAGEFETCHER_H
