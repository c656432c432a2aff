// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_WORDREFERENCEARTICLE_H
#define CONTROLS_ONLINEREFERENCE_WORDREFERENCEARTICLE_H

// A WordReference page cut down to its translation entry: the entry row of
// the page's layout, its second table, rows as lines and cells separated
// by blanks; no links.  A page that says the word was not found becomes
// that one paragraph.

#include <memory>
#include <string>

#include "controls/onlinereference/article.h"

namespace lexiqua {

class CWordReferenceArticle : public CArticle {
 public:
  CWordReferenceArticle(const std::string& page, std::shared_ptr<CReferenceSite> site);
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_WORDREFERENCEARTICLE_H
