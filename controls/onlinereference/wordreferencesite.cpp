// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/wordreferencesite.h"

#include "controls/onlinereference/resultcodes.h"
#include "controls/onlinereference/wordreferencearticle.h"
#include "platform/core/text.h"
#include "platform/net/urlencoding.h"

namespace lexiqua {

// Looks words up in one direction of the dictionary and wraps the answer in a
// CWordReferenceArticle. A search builds its address from the settings, the direction's query path
// and the encoded text; an article request uses the address it is given. Neither passes a
// not-found text, so a page reporting a missing word also arrives as an article.
CWordReferenceSite::CWordReferenceSite(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& settings,
                                       std::string queryPath, std::string name, int16_t entryLanguage,
                                       int16_t articleLanguage)
    : CReferenceSite(std::move(control), settings),
      queryPath_(std::move(queryPath)),
      name_(std::move(name)),
      entryLanguage_(entryLanguage),
      articleLanguage_(articleLanguage) {}

std::string CWordReferenceSite::SearchAddress(const std::string& text) const {
  return Settings().wordReferenceUrl + queryPath_ + zt::net::EncodeQueryValue(text) + "&v=b";
}

CReferenceSite::Outcome CWordReferenceSite::DoSearchForEntry(const std::string& text) {
  // A text of exactly 100 characters is already refused; 99 is the longest that is sent.
  if (zt::text::Length(text) >= kMaxSearchLength) return {kIllegalSearch, nullptr};
  FireProgress(0);
  auto self = Self();
  // The function borrows self by reference, so it may be called only until FetchOnePage returns.
  return FetchOnePage(SearchAddress(text), {}, [&](const std::string& page) {
    return std::make_shared<CWordReferenceArticle>(page, self);
  });
}

CReferenceSite::Outcome CWordReferenceSite::DoGetArticle(const std::string& url) {
  FireProgress(0);
  if (CancelRequested()) return {kCanceled, nullptr};
  auto self = Self();
  return FetchOnePage(url, {}, [&](const std::string& page) {
    return std::make_shared<CWordReferenceArticle>(page, self);
  });
}

}  // namespace lexiqua
