// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_COLUMBIASITE_H
#define CONTROLS_ONLINEREFERENCE_COLUMBIASITE_H

// The two sites of the public e-text site: its edition of the Columbia
// Encyclopedia and its quotation books.  A search collects the site's
// result links from the result page and the pages its NEXT links lead to
// (at most 500); one hit is fetched and extracted at once, several make a
// hit list.

#include <string>

#include "controls/onlinereference/columbiaarticle.h"
#include "controls/onlinereference/referencesite.h"

namespace lexiqua {

class CColumbiaReferenceSite : public CReferenceSite {
 public:
  static constexpr int kMaxHits = 500;
  static constexpr const char* kNoMatch = "No documents match the query.";

  int16_t EntryLangID() const override { return 9; }
  int16_t ArticleLangID() const override { return 9; }

  virtual std::string BuildSearchAddress(const std::string& escapedText) const = 0;
  virtual bool IsResultAddress(const std::string& address) const = 0;
  virtual CColumbiaArticle::ArticleType SiteArticleType() const = 0;

 protected:
  using CReferenceSite::CReferenceSite;
  Outcome DoSearchForEntry(const std::string& text) override;
  Outcome DoGetArticle(const std::string& url) override;
  // The e-text site's address prefix followed by path and ".html".
  bool IsPageUnder(const std::string& address, const char* path) const;
};

class CColumbiaEncyclopediaSite : public CColumbiaReferenceSite {
 public:
  CColumbiaEncyclopediaSite(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& settings)
      : CColumbiaReferenceSite(std::move(control), settings) {}
  std::string Name() const override { return "Columbia Encyclopedia"; }
  int32_t Type() const override { return 1; }
  std::string BuildSearchAddress(const std::string& escapedText) const override;
  bool IsResultAddress(const std::string& address) const override;
  CColumbiaArticle::ArticleType SiteArticleType() const override { return CColumbiaArticle::EncyclopediaEntry; }
};

class CColumbiaQuotationsSite : public CColumbiaReferenceSite {
 public:
  CColumbiaQuotationsSite(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& settings)
      : CColumbiaReferenceSite(std::move(control), settings) {}
  std::string Name() const override {
    return "Bartlett's, Columbia, Simpson's, and Respectfully Quoted Quotations";
  }
  int32_t Type() const override { return 2; }
  std::string BuildSearchAddress(const std::string& escapedText) const override;
  bool IsResultAddress(const std::string& address) const override;
  CColumbiaArticle::ArticleType SiteArticleType() const override { return CColumbiaArticle::QuotationsPage; }
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_COLUMBIASITE_H
