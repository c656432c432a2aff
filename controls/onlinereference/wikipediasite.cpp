// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/wikipediasite.h"

#include "controls/onlinereference/resultcodes.h"
#include "controls/onlinereference/wikipediaarticle.h"
#include "platform/core/text.h"
#include "platform/net/urlencoding.h"

namespace lexiqua {

// Turns a search text or an address into a parsed article of one edition. A search is checked for
// length, built into an address and fetched; an article request goes straight to the address it is
// given. Both report progress before fetching and give FetchOnePage a function that builds the
// CWikipediaArticle from the page.
CWikipediaReferenceSite::CWikipediaReferenceSite(std::weak_ptr<CLexiquaCtrl> control,
                                                 const ReferenceSettings& settings, std::string host,
                                                 std::string name, std::string notFoundText,
                                                 int16_t languageId)
    : CReferenceSite(std::move(control), settings),
      host_(std::move(host)),
      name_(std::move(name)),
      notFound_(std::move(notFoundText)),
      languageId_(languageId) {}

std::string CWikipediaReferenceSite::SearchAddress(const std::string& text) const {
  return Settings().wikipediaScheme + "://" + host_ + "/wiki/Special:Search?go=Go&search=" +
         zt::net::EncodeQueryValue(text);
}

CReferenceSite::Outcome CWikipediaReferenceSite::DoSearchForEntry(const std::string& text) {
  // Counts characters, not bytes: 99 accented letters in 198 bytes pass. The test precedes
  // FireProgress, so a refused search shows no progress.
  if (zt::text::Length(text) >= kMaxSearchLength) return {kIllegalSearch, nullptr};
  FireProgress(0);
  const std::string url = SearchAddress(text);
  auto self = Self();
  return FetchOnePage(url, notFound_, [&](const std::string& page) {
    return std::make_shared<CWikipediaArticle>(url, page, self);
  });
}

CReferenceSite::Outcome CWikipediaReferenceSite::DoGetArticle(const std::string& url) {
  FireProgress(0);
  // Leaves without a fetch if a cancel has been asked for by the time the progress call returns.
  if (CancelRequested()) return {kCanceled, nullptr};
  auto self = Self();
  // An article request takes the page whatever it says.
  return FetchOnePage(url, {}, [&](const std::string& page) {
    return std::make_shared<CWikipediaArticle>(url, page, self);
  });
}

}  // namespace lexiqua
