// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_MWMEDICALARTICLE_H
#define CONTROLS_ONLINEREFERENCE_MWMEDICALARTICLE_H

// A medical dictionary page cut down to its entry: the alternative entries
// of its option list become reference links to a new search for each
// word (at position 0), the heading, forms, later tables, pronunciation
// and its notation go, and the dictionary's cross-references become
// reference links.

#include <memory>
#include <string>

#include "controls/onlinereference/article.h"

namespace lexiqua {

class CMWMedicalArticle : public CArticle {
 public:
  CMWMedicalArticle(const std::string& url, const std::string& page, std::shared_ptr<CReferenceSite> site);
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_MWMEDICALARTICLE_H
