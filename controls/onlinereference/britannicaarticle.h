// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_BRITANNICAARTICLE_H
#define CONTROLS_ONLINEREFERENCE_BRITANNICAARTICLE_H

// A Britannica article page cut down to the article's own text (headers,
// navigation, side cells, captions, decorative pictures and layout tables
// go), closed with the page's notice line, its links to other articles
// filed as reference links.  A page without the service's layout markers
// is kept as it came, with a warning for the user.  Or a hit list: no
// text, one reference link per hit.

#include <memory>
#include <string>
#include <vector>

#include "controls/onlinereference/article.h"

namespace lexiqua {

class CBritannicaArticle : public CArticle {
 public:
  static constexpr const char* kLayoutChanged =
      "Britannica's web site layout has changed. Contact Zandrel Educational Systems for an update to "
      "Lexiqua.";
  static constexpr const char* kCaption = "Zandrel Educational Systems";

  CBritannicaArticle(const std::string& page, const std::string& address, std::shared_ptr<CReferenceSite> site);
  CBritannicaArticle(const std::vector<std::string>& titles, const std::vector<std::string>& addresses,
                     std::shared_ptr<CReferenceSite> site);
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_BRITANNICAARTICLE_H
