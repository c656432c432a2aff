// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/mwmedicalsite.h"

#include "controls/onlinereference/mwmedicalarticle.h"
#include "controls/onlinereference/resultcodes.h"
#include "platform/core/text.h"
#include "platform/net/urlencoding.h"

namespace lexiqua {

// Turns a search text or a ready address into one page fetch, whose page becomes a medical
// article. Both requests report progress 0 first and hand the same not-found text to the fetch.
CMWMedicalReferenceSite::CMWMedicalReferenceSite(std::weak_ptr<CLexiquaCtrl> control,
                                                 const ReferenceSettings& settings)
    : CReferenceSite(std::move(control), settings) {}

std::string CMWMedicalReferenceSite::SearchAddress(const std::string& text) const {
  // The search word must stay the last value: the article cuts its address after the last '=' to
  // build the links for alternative entries.
  return Settings().medicalUrl + "/cgi-bin/mwmednlm?book=Medical&va=" + zt::net::EncodeQueryValue(text, false);
}

CReferenceSite::Outcome CMWMedicalReferenceSite::DoSearchForEntry(const std::string& text) {
  // Refused before any progress or fetch: 99 characters pass, 100 do not.
  if (zt::text::Length(text) >= kMaxSearchLength) return {kIllegalSearch, nullptr};
  FireProgress(0);
  const std::string url = SearchAddress(text);
  auto self = Self();
  return FetchOnePage(url, kNotFound, [&](const std::string& page) {
    return std::make_shared<CMWMedicalArticle>(url, page, self);
  });
}

CReferenceSite::Outcome CMWMedicalReferenceSite::DoGetArticle(const std::string& url) {
  // A request cancelled before it began ends here without a progress event.
  if (CancelRequested()) return {kCanceled, nullptr};
  FireProgress(0);
  auto self = Self();
  return FetchOnePage(url, kNotFound, [&](const std::string& page) {
    return std::make_shared<CMWMedicalArticle>(url, page, self);
  });
}

}  // namespace lexiqua
