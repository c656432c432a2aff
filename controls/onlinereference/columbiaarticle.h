// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_COLUMBIAARTICLE_H
#define CONTROLS_ONLINEREFERENCE_COLUMBIAARTICLE_H

// A page of the e-text site as an article, cut by its kind: an
// encyclopedia entry keeps the entry's text and its links to other entries
// (reference links); a page of a quotation book keeps the quotations and
// all its links (internet links).  Layout tables dissolve and every cell
// becomes a paragraph.  Or a hit list: no text, one reference link per
// hit.

#include <memory>
#include <string>
#include <vector>

#include "controls/onlinereference/article.h"

namespace lexiqua {

class CColumbiaArticle : public CArticle {
 public:
  enum ArticleType { EncyclopediaEntry = 0, QuotationsPage = 1 };

  CColumbiaArticle(const std::string& page, ArticleType type, std::shared_ptr<CReferenceSite> site);
  CColumbiaArticle(const std::vector<std::string>& titles, const std::vector<std::string>& addresses,
                   std::shared_ptr<CReferenceSite> site);
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_COLUMBIAARTICLE_H
