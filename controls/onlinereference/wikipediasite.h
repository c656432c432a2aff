// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_WIKIPEDIASITE_H
#define CONTROLS_ONLINEREFERENCE_WIKIPEDIASITE_H

// One language edition of Wikipedia.  A search asks the edition to go
// straight to the article of that title; any page without the edition's
// not-found text is taken as the article.  An article request fetches
// the address it is given.

#include <cstdint>
#include <string>

#include "controls/onlinereference/referencesite.h"

namespace lexiqua {

class CWikipediaReferenceSite : public CReferenceSite {
 public:
  // Search texts of this many characters or more are refused (101).
  static constexpr std::size_t kMaxSearchLength = 100;

  // host: the edition's host name ("en.wikipedia.org"); the scheme and the
  // domain that marks links to other articles come from the settings.
  CWikipediaReferenceSite(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& settings,
                          std::string host, std::string name, std::string notFoundText, int16_t languageId);

  std::string Name() const override { return name_; }
  int32_t Type() const override { return 1; }
  int16_t EntryLangID() const override { return languageId_; }
  int16_t ArticleLangID() const override { return languageId_; }

  const std::string& Host() const { return host_; }
  // "<scheme>://<host>/wiki/Special:Search?go=Go&search=<text>".
  std::string SearchAddress(const std::string& text) const;

 protected:
  Outcome DoSearchForEntry(const std::string& text) override;
  Outcome DoGetArticle(const std::string& url) override;

 private:
  std::string host_;
  std::string name_;
  std::string notFound_;
  int16_t languageId_;
};


}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_WIKIPEDIASITE_H
