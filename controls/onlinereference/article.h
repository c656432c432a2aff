// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEREFERENCE_ARTICLE_H
#define CONTROLS_ONLINEREFERENCE_ARTICLE_H

// What a reference site hands back for an entry: the cleaned, parsed page
// (or a hit list without text) with its links sorted into three lists:
// links into the same article, links to other entries of the same site,
// and links to outside pages.  Positions count characters of the
// document's text (the nodes' Offset).  The site classes build their
// articles on the request's worker thread with the operations below; once
// handed over in the completion event, an article is only read, on the
// control's thread, and lives while anyone holds it.
//
// ConvertToRTF gives a second article whose Content is RTF and whose
// links carry positions in the text that RTF displays.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/onlinereference/hyperlinks.h"

namespace ctlcommon {
class CParsedHTML;
class CHTMLNode;
}  // namespace ctlcommon

namespace lexiqua {

class CReferenceSite;

class CArticle : public std::enable_shared_from_this<CArticle> {
 public:
  explicit CArticle(std::shared_ptr<CReferenceSite> site);
  CArticle(std::string content, std::shared_ptr<CReferenceSite> site);
  virtual ~CArticle();
  CArticle(const CArticle&) = delete;
  CArticle& operator=(const CArticle&) = delete;

  // The article's text: set, or derived once from the document.
  std::string Content();
  const std::shared_ptr<CHyperlinks>& ArticleLinks() const { return articleLinks_; }
  const std::shared_ptr<CHyperlinks>& ReferenceLinks() const { return referenceLinks_; }
  const std::shared_ptr<CHyperlinks>& InternetLinks() const { return internetLinks_; }

  // A new RTF article of this one, without pictures (or, for an RTF
  // article, this one); null when the conversion failed (reported).
  virtual std::shared_ptr<CArticle> ConvertToRTF();
  // A new RTF article, with the page's pictures when loadImages is set.
  std::shared_ptr<CArticle> ConvertToRTF2(bool loadImages);

  const std::shared_ptr<CReferenceSite>& Site() const { return site_; }

  // While the article is built.
  void SetDocument(std::unique_ptr<ctlcommon::CParsedHTML> document);
  void SetContent(std::string content) { content_ = std::move(content); }
  // The document, parsed from the content first when it is HTML; null
  // when there is neither.
  ctlcommon::CParsedHTML* GetDocument();
  void AddArticleLink(int32_t position, int32_t length, std::string description,
                      int32_t destinationPosition);
  void AddReferenceLink(int32_t position, int32_t length, std::string description, std::string url);
  // A list of articles to choose from: a reference link, with no place in
  // the text, for each title and its address.
  void AddChoices(const std::vector<std::string>& titles,
                  const std::vector<std::string>& addresses);
  void AddInternetLink(int32_t position, int32_t length, std::string description, std::string url);

  // Makes the relative href and src addresses of a document absolute
  // against base (or the page's own base tag), from the end of its head
  // on, keeping every following Offset current.
  static void MakeLinksAbsolute(ctlcommon::CHTMLNode* first, const std::string& base);

 private:
  std::shared_ptr<CReferenceSite> site_;
  std::unique_ptr<ctlcommon::CParsedHTML> document_;
  std::string content_;
  std::shared_ptr<CHyperlinks> articleLinks_;
  std::shared_ptr<CHyperlinks> referenceLinks_;
  std::shared_ptr<CHyperlinks> internetLinks_;
};

}  // namespace lexiqua

#endif  // CONTROLS_ONLINEREFERENCE_ARTICLE_H
