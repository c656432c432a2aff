// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/article.h"

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/rtfarticle.h"
#include "platform/core/errors.h"

namespace lexiqua {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;

// Keeps an article as text, as a parsed document or as both, and derives the absent one from the
// other when it is first asked for. A builder sets the text or the document and files links
// through the Add methods, into lists that are created here and stay the same objects for the
// article's life. The site is handed on to the RTF article made from this one.
CArticle::CArticle(std::shared_ptr<CReferenceSite> site)
    : site_(std::move(site)),
      articleLinks_(std::make_shared<CHyperlinks>()),
      referenceLinks_(std::make_shared<CHyperlinks>()),
      internetLinks_(std::make_shared<CHyperlinks>()) {}

CArticle::CArticle(std::string content, std::shared_ptr<CReferenceSite> site) : CArticle(std::move(site)) {
  content_ = std::move(content);
}

CArticle::~CArticle() = default;

std::string CArticle::Content() {
  // The derived text is kept, so edits made to the document after this point do not show in later
  // calls.
  if (content_.empty() && document_) content_ = document_->GetHTML(false);
  return content_;
}

std::shared_ptr<CArticle> CArticle::ConvertToRTF() { return ConvertToRTF2(false); }

std::shared_ptr<CArticle> CArticle::ConvertToRTF2(bool loadImages) {
  return zt::GuardValue<std::shared_ptr<CArticle>>("CArticle::ConvertToRTF2", nullptr, [&] {
    return std::static_pointer_cast<CArticle>(std::make_shared<CRTFArticle>(*this, loadImages, site_));
  });
}

// Destroys the former document, so pointers got earlier from GetDocument or into its nodes end
// here; text already held in content_ stays as it is.
void CArticle::SetDocument(std::unique_ptr<CParsedHTML> document) { document_ = std::move(document); }

CParsedHTML* CArticle::GetDocument() {
  if (!document_ && !content_.empty()) {
    // Leading blanks are skipped: "  <p>" has its '<' at index 2 and is parsed, "Plain <b>" is
    // not, and text of blanks alone gives npos, which must be tested before indexing.
    const std::size_t first = content_.find_first_not_of(" \r\n\t");
    if (first != std::string::npos && content_[first] == '<') {
      document_ = std::make_unique<CParsedHTML>(content_);
    }
  }
  return document_.get();
}

void CArticle::AddArticleLink(int32_t position, int32_t length, std::string description,
                              int32_t destinationPosition) {
  articleLinks_->Add(std::make_shared<CHyperlink>(position, length, destinationPosition, std::move(description)));
}

void CArticle::AddReferenceLink(int32_t position, int32_t length, std::string description, std::string url) {
  referenceLinks_->Add(std::make_shared<CHyperlink>(position, length, std::move(url), std::move(description)));
}

void CArticle::AddChoices(const std::vector<std::string>& titles,
                          const std::vector<std::string>& addresses) {
  // Stops at the shorter list: three titles with two addresses give two links.
  for (std::size_t i = 0; i < titles.size() && i < addresses.size(); ++i) {
    AddReferenceLink(0, 0, titles[i], addresses[i]);
  }
}

void CArticle::AddInternetLink(int32_t position, int32_t length, std::string description, std::string url) {
  internetLinks_->Add(std::make_shared<CHyperlink>(position, length, std::move(url), std::move(description)));
}

void CArticle::MakeLinksAbsolute(CHTMLNode* first, const std::string& baseAddress) {
  if (!first) return;
  std::string base = baseAddress;
  CHTMLNode* start = first;
  CHTMLNode* head = first->FindTag("head");
  while (head && !head->IsStartTag()) head = head->Next ? head->Next->FindTag("head") : nullptr;
  if (head) {
    // A head without its end tag: the base tag is looked for up to the
    // body, and rewriting starts there, so the page's links still become
    // absolute.
    CHTMLNode* end = head->Partner;
    if (!end) {
      end = head->FindTag("body");
      while (end && !end->IsStartTag()) end = end->Next ? end->Next->FindTag("body") : nullptr;
    }
    CHTMLNode* baseTag = end ? head->FindTagBefore(end, "base") : head->FindTag("base");
    if (baseTag && baseTag->IsStartTag()) base = baseTag->GetAttribute("href");
    start = end ? end : head;
  }

  std::string root = base;
  const std::size_t scheme = base.find("://");
  if (scheme != std::string::npos) {
    const std::size_t slash = base.find('/', scheme + 3);
    if (slash != std::string::npos) root = base.substr(0, slash);
  }

  int32_t growth = 0;
  for (CHTMLNode* p = start; p; p = p->Next) {
    // A node moves by the growth of the tags before it; its own growth is added further down and
    // so reaches the nodes after it.
    p->Offset += growth;
    if (!p->IsStartTag()) continue;
    for (const char* name : {"href", "src"}) {
      const std::string value = p->GetAttribute(name);
      if (value.empty() || value[0] == '#' || value.find("://") != std::string::npos) continue;
      // The whole tag is measured before and after, so whatever SetAttribute changes in its text
      // is counted.
      const int32_t before = static_cast<int32_t>(p->GetText().size());
      p->SetAttribute(name, (value[0] == '/' ? root : base) + value);
      growth += static_cast<int32_t>(p->GetText().size()) - before;
    }
  }
}

}  // namespace lexiqua
