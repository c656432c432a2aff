// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/manuziosite.h"

#include <map>

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"

namespace bibliant {

// Gathers Italian e-texts by walking web pages on two levels. The lookup reads the index pages a
// to z into a map from author name to author page, then reads each author page and pairs every
// title with the zipped text link that follows it. The link's full address is kept in the book; a
// fetch downloads it directly, and equality depends on it. No catalogue is cached here, so each
// lookup reads the pages again.
CManuzioBookInfo::CManuzioBookInfo(const BookSitePtr& site, std::string author, std::string title,
                                   std::string fileAddress)
    : CBookInfo(site), fileAddress_(std::move(fileAddress)) {
  author_ = std::move(author);
  title_ = std::move(title);
  language_ = 16;  // Italian
}

bool CManuzioBookInfo::IsEqual(const CBookInfo& other) const {
  const auto* o = dynamic_cast<const CManuzioBookInfo*>(&other);
  return o && o->fileAddress_ == fileAddress_ && CompareValues(other);
}

CManuzioSite::CManuzioSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "Progetto Manuzio") {}

std::string CManuzioSite::Location() const { return TrimTrailingSlash(Table().manuzio) + "/"; }

int32_t CManuzioSite::LookForBooksThread() {
  ReportLookForBooksProgress(0, 0);
  const std::string base = TrimTrailingSlash(Table().manuzio) + "/biblioteca/";
  uint32_t count = 0;
  // A page that fails is reported, whichever page it was.
  int32_t failure = 0;
  // An author listed under several letters has one entry and is read once; the address found last
  // is used.
  std::map<std::string, std::string> authorPages;

  for (char letter = 'a'; letter <= 'z' && !terminateLookForBooks_; ++letter) {
    const std::string letterPage = base + letter + "/";
    std::string text;
    const ReadResult r = ReadPage(Get(letterPage), text, MakeProgress(ProgressKind::kLookForBooks, &count));
    if (!r.accepted) {
      // Only the first failure is remembered, and a stop is not counted as one. The search goes on
      // with the next letter, whereas a read error in an accepted page ends it at once.
      if (!terminateLookForBooks_ && !failure) failure = kCannotOpenUrl;
      continue;
    }
    if (r.error) return r.error;
    const std::size_t at = text.find("principale");
    if (at == std::string::npos) continue;
    html::CParsedHTML page(std::string_view(text).substr(at));
    for (html::CHTMLNode* a = html::FirstElement(page, "a"); a && !terminateLookForBooks_;
         a = html::FindAfterEnd(a, "a")) {
      const std::string href = html::GetAttribute(a, "href");
      if (!Contains(href, "index.htm")) continue;
      std::string name = html::GetInnerText(a);
      ReplaceEntities(name);
      if (name.empty()) continue;
      CleanText(name);
      if (name.empty()) continue;
      // On the page for m, "x/index.htm" becomes base plus "m/x/index.htm". "../b/y/index.htm"
      // loses its first three characters and becomes base plus "b/y/index.htm".
      authorPages[name] = Contains(href, "..") ? base + href.substr(href.size() >= 3 ? 3 : href.size())
                                               : letterPage + href;
    }
  }

  auto self = shared_from_this();
  for (const auto& [author, address] : authorPages) {
    if (terminateLookForBooks_) break;
    // Keeps the last slash, because the file links are appended to it directly.
    const std::string folder = address.substr(0, address.rfind('/') + 1);
    std::string text;
    const ReadResult r = ReadPage(Get(address), text, MakeProgress(ProgressKind::kLookForBooks, &count));
    if (!r.accepted) {
      if (!terminateLookForBooks_ && !failure) failure = kCannotOpenUrl;
      continue;
    }
    if (r.error) return r.error;
    const std::size_t at = text.find("Gli e-book");
    if (at == std::string::npos) continue;
    html::CParsedHTML page(std::string_view(text).substr(at));
    for (html::CHTMLNode* n = page.First; n && !terminateLookForBooks_; n = n->Next) {
      if (!Contains(html::GetNodeText(n), "name=\"titolo\"")) continue;
      html::CHTMLNode* cell = html::FindElement(n, "td");
      if (!n->Next || !cell) continue;
      std::string title = html::GetTextBetween(n->Next, true, cell, false);
      CleanText(title);
      // The text link: the first zip link after the title whose picture
      // says it is the zipped text, however far down the page.
      std::string fileAddress;
      html::CHTMLNode* resumeAt = nullptr;
      for (html::CHTMLNode* a = html::FindElement(cell, "a"); a && !terminateLookForBooks_;
           a = html::FindAfter(a, "a")) {
        const std::string href = html::GetAttribute(a, "href");
        if (!Contains(href, ".zip")) continue;
        html::CHTMLNode* img = html::FindAfter(a, "img");
        // With no picture further down, no later link can qualify either.
        if (!img) break;
        if (Contains(html::GetNodeText(img), "txtzip")) {
          fileAddress = folder + href;
          resumeAt = img;
          break;
        }
      }
      if (!title.empty() && !fileAddress.empty()) {
        AddBookInfo(std::make_shared<CManuzioBookInfo>(self, author, title, fileAddress));
      }
      // The loop then steps to the node after this picture, so the link just used is not given to
      // a second title.
      if (resumeAt) n = resumeAt;
    }
  }
  // A stop outranks a failed page. A failure is returned even though the books from the other
  // pages have been added.
  return terminateLookForBooks_ ? kTerminatedByUser : failure;
}

int32_t CManuzioSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CManuzioBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  return FetchFile(Get(info->FileAddress()), AfterLastSlash(info->FileAddress()), files);
}

}  // namespace bibliant
