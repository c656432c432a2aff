// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_WORDREFERENCESITE_H
#define CONTROLS_ONLINEREFERENCE_WORDREFERENCESITE_H

// One direction of the WordReference bilingual dictionary.  Its page is
// always the answer, also when it reports that the word is missing; the
// article holds the translation entry as plain paragraphs, without links.

#include <cstdint>
#include <string>

#include "controls/onlinereference/referencesite.h"

namespace lexiqua {

class CWordReferenceSite : public CReferenceSite {
 public:
  static constexpr std::size_t kMaxSearchLength = 100;

  // queryPath: the path and query key of the translation page, up to and
  // including "=" ("/es/translation.asp?tranword="), after the host of
  // the settings.
  CWordReferenceSite(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& settings,
                     std::string queryPath, std::string name, int16_t entryLanguage,
                     int16_t articleLanguage);

  std::string Name() const override { return name_; }
  int32_t Type() const override { return 3; }
  int16_t EntryLangID() const override { return entryLanguage_; }
  int16_t ArticleLangID() const override { return articleLanguage_; }

  std::string SearchAddress(const std::string& text) const;

 protected:
  Outcome DoSearchForEntry(const std::string& text) override;
  Outcome DoGetArticle(const std::string& url) override;

 private:
  std::string queryPath_;
  std::string name_;
  int16_t entryLanguage_;
  int16_t articleLanguage_;
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_WORDREFERENCESITE_H
