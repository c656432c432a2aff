// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_WIKIPEDIAARTICLE_H
#define CONTROLS_ONLINEREFERENCE_WIKIPEDIAARTICLE_H

// A Wikipedia page as an article: styles, scripts, URL expansions and the
// encyclopedia's editing and navigation boxes removed, links made
// absolute and sorted: other articles of the encyclopedia are reference
// links, links to a named anchor of the page are article links, the rest
// with a text are internet links.

#include <memory>
#include <string>

#include "controls/onlinereference/article.h"

namespace lexiqua {

class CWikipediaReferenceSite;

class CWikipediaArticle : public CArticle {
 public:
  // url: the address the page came from; site: a Wikipedia edition (its
  // settings' domain marks the links to other articles).
  CWikipediaArticle(const std::string& url, const std::string& page, std::shared_ptr<CReferenceSite> site);
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_WIKIPEDIAARTICLE_H
