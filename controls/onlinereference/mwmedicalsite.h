// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_MWMEDICALSITE_H
#define CONTROLS_ONLINEREFERENCE_MWMEDICALSITE_H

// Merriam-Webster's medical dictionary: one result page per request; the
// alternative entries it offers and its cross-references become
// reference links.

#include <string>

#include "controls/onlinereference/referencesite.h"

namespace lexiqua {

class CMWMedicalReferenceSite : public CReferenceSite {
 public:
  static constexpr std::size_t kMaxSearchLength = 100;
  static constexpr const char* kNotFound = "No entries found that match";

  CMWMedicalReferenceSite(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& settings);

  std::string Name() const override { return "Merriam-Webster Medical Dictionary"; }
  int32_t Type() const override { return 3; }
  int16_t EntryLangID() const override { return 9; }
  int16_t ArticleLangID() const override { return 9; }

  std::string SearchAddress(const std::string& text) const;

 protected:
  Outcome DoSearchForEntry(const std::string& text) override;
  Outcome DoGetArticle(const std::string& url) override;
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_MWMEDICALSITE_H
