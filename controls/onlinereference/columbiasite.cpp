// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/columbiasite.h"

#include <memory>
#include <vector>

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/htmlsteps.h"
#include "controls/onlinereference/resultcodes.h"
#include "platform/net/urlencoding.h"

namespace lexiqua {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;

namespace {

// Runs the search and the single-page fetch that the encyclopedia and quotation sites share; each
// site supplies its search address, its test for result links and its article type. A search walks
// the links of a result page, collecting hits and remembering the NEXT address, and reads that
// further page only once the current one is exhausted. No hit gives kNoArticle, one hit is fetched
// and built into an article, several become a list. Cancellation is tested before each request.
bool EndsWith(const std::string& s, const char* suffix) {
  const std::size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

// Searching backwards from position 0 can match only at the front, so the address must begin with
// etextUrl plus path; a page with a query after ".html" fails the second test.
bool CColumbiaReferenceSite::IsPageUnder(const std::string& address, const char* path) const {
  const std::string prefix = Settings().etextUrl + path;
  return address.rfind(prefix, 0) == 0 && EndsWith(address, ".html");
}

std::string CColumbiaEncyclopediaSite::BuildSearchAddress(const std::string& escapedText) const {
  return Settings().etextUrl + "/cgi-bin/texis/webinator/65search?search_type=enty&query=" + escapedText +
         "&submit=Go";
}

bool CColumbiaEncyclopediaSite::IsResultAddress(const std::string& address) const {
  return IsPageUnder(address, "/65/");
}

std::string CColumbiaQuotationsSite::BuildSearchAddress(const std::string& escapedText) const {
  return Settings().etextUrl + "/cgi-bin/texis/webinator/sitesearch?FILTER=colQuotations&query=" + escapedText;
}

bool CColumbiaQuotationsSite::IsResultAddress(const std::string& address) const {
  for (const char* path : {"/63/", "/66/", "/73/", "/100/"}) {
    if (IsPageUnder(address, path)) return true;
  }
  return false;
}

CReferenceSite::Outcome CColumbiaReferenceSite::DoSearchForEntry(const std::string& text) {
  const std::string escaped = zt::net::EncodeQueryValue(text, false);
  if (CancelRequested()) return {kCanceled, nullptr};
  FireProgress(0);
  Page page = ReadPage(BuildSearchAddress(escaped), 0);
  int32_t code = page.code;
  int64_t downloaded = page.bytes;
  // A search without matches can still read as kResultOk, so the text itself has to be looked at.
  if (code == kResultOk && page.text.find(kNoMatch) != std::string::npos) return {kNoArticle, nullptr};
  if (code != kResultOk || page.text.empty() || CancelRequested()) return {code, nullptr};

  std::vector<std::string> titles;
  std::vector<std::string> addresses;
  auto doc = std::make_unique<CParsedHTML>(page.text);
  std::string nextPage;
  CHTMLNode* a = html::Find(doc->First, "a");
  while (addresses.size() < static_cast<std::size_t>(kMaxHits)) {
    if (!a) {
      if (nextPage.empty() || CancelRequested()) break;
      // A further page that fails only ends the collection: the hits so
      // far still count.
      const Page more = ReadPage(nextPage, downloaded);
      // Cleared so that a last page, having no NEXT link, ends the loop instead of being read
      // again.
      nextPage.clear();
      downloaded += more.bytes;
      if (more.code != kResultOk || more.text.find(kNoMatch) != std::string::npos) break;
      // Nodes belong to their document, so the old position is gone once doc is replaced and must
      // be found anew.
      doc = std::make_unique<CParsedHTML>(more.text);
      a = html::Find(doc->First, "a");
      continue;
    }
    const std::string href = a->GetAttribute("href");
    if (IsResultAddress(href)) {
      // Titles and addresses grow together, so one index names the same hit in both. Addresses are
      // not compared: a page linked twice gives two hits.
      titles.push_back(html::InnerText(a));
      addresses.push_back(href);
    } else if (href.rfind("/cgi-bin/texis/webinator/sitesearch/+", 0) == 0 && a->Next &&
               a->Next->Kind == ctlcommon::Word && a->Next->GetText() == "NEXT") {
      nextPage = Settings().etextUrl + href;
    }
    a = html::Find(html::After(a), "a");
  }
  // The collected strings are copies, so the tree can go before another page is fetched.
  doc.reset();

  if (addresses.empty()) return {kNoArticle, nullptr};
  if (CancelRequested()) return {kCanceled, nullptr};
  if (addresses.size() == 1) {
    const std::string hit = FetchArticlePage(addresses[0], downloaded, code);
    if (code != kResultOk || hit.empty()) return {code, nullptr};
    return {kResultOk, std::make_shared<CColumbiaArticle>(hit, SiteArticleType(), Self())};
  }
  return {kResultOk, std::make_shared<CColumbiaArticle>(titles, addresses, Self())};
}

CReferenceSite::Outcome CColumbiaReferenceSite::DoGetArticle(const std::string& url) {
  FireProgress(0);
  if (CancelRequested()) return {kCanceled, nullptr};
  int32_t code;
  const std::string page = FetchArticlePage(url, 0, code);
  if (code != kResultOk || page.empty()) return {code, nullptr};
  // The site's kind decides the extraction, whatever the address.
  return {kResultOk, std::make_shared<CColumbiaArticle>(page, SiteArticleType(), Self())};
}

}  // namespace lexiqua
