// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/ibrcsite.h"

#include <cstdio>
#include <map>

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"
#include "platform/core/text.h"

namespace bibliant {
namespace {

// Lists a centre's braille books and downloads a chosen one. The lookup takes the author list from
// the site cache or else from the web, then pairs each link (title, page address) with the text of
// the dd element after it (author) and adds a book for the pair. A fetch starts from the page
// address stored in that book, picks one zip link by its wording and retrieves it over FTP.
// TextRun serves both paths, and each path watches its own terminate flag.
std::string TrimWhite(const std::string& s) { return std::string(zt::text::TrimAny(s)); }

// The text of the text nodes from n on, as long as they follow each other;
// last gets the first node of another kind (or null at the end).
std::string TextRun(html::CHTMLNode* n, html::CHTMLNode** last) {
  // Stays empty when n is null or not a text node, and last then gets n itself.
  std::string out;
  for (; n && html::IsText(n); n = n->Next) out += n->Text;
  if (last) *last = n;
  return out;
}

}  // namespace

CIBRCBookInfo::CIBRCBookInfo(const BookSitePtr& site, std::string author, std::string title,
                             std::string pageAddress)
    : CBookInfo(site), pageAddress_(std::move(pageAddress)) {
  author_ = std::move(author);
  title_ = std::move(title);
  language_ = 9;
}

CIBRCSite::CIBRCSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "International Braille Research Center") {}

std::string CIBRCSite::Location() const { return TrimTrailingSlash(Table().ibrc) + "/"; }

int32_t CIBRCSite::LookForBooksThread() {
  const std::string origin = TrimTrailingSlash(Table().ibrc);
  const std::optional<UrlParts> parts = SplitUrl(origin);
  const std::string folder = origin + "/braille_books/";
  // The key is the list's address without its scheme.
  const std::string key = (parts ? origin.substr(origin.find("://") + 3) : origin) + "/braille_books/by_author.html";
  std::string text;
  int32_t result = 0;
  if (!CachedCatalogue(key, text)) {
    // Stands until the page is accepted. After that r.error replaces it, but the scan below still
    // runs on whatever text holds, and the code is returned at the end.
    result = kCannotOpenUrl;
    uint32_t count = 0;
    Progress progress = MakeProgress(ProgressKind::kLookForBooks, &count);
    progress.sizeFromLength = [](uint64_t length, uint32_t) { return static_cast<uint32_t>(length); };
    const ReadResult r = ReadPage(Get(folder + "by_author.html"), text, progress);
    if (r.accepted) {
      result = r.error;
      // A list cut short by a stop is never kept as the catalogue.
      if (result == 0 && !r.stopped && !terminateLookForBooks_) {
        Cache().Set(key, text);
        Cache().Save();
      }
    }
    if (terminateLookForBooks_) result = kTerminatedByUser;
  }
  Cache().Clear();

  auto self = shared_from_this();
  html::CParsedHTML page(text);
  // The header has no step: the next link is sought only after the author's text, so a second link
  // between a title and its dd does not become a book.
  for (html::CHTMLNode* a = html::FirstElement(page, "a"); a;) {
    const std::string address = folder + html::GetAttribute(a, "href");
    html::CHTMLNode* endTag = a->Next;
    std::string title;
    // Any end tag closes the title, not just that of the link, so inner markup in the link ends it
    // early.
    for (; endTag && !html::IsEndTag(endTag); endTag = endTag->Next) title += html::GetNodeText(endTag);
    title = TrimWhite(title);
    html::CHTMLNode* dd = html::FindElement(endTag, "dd");
    if (!dd) break;
    html::CHTMLNode* after = nullptr;
    const std::string author = TrimWhite(TextRun(dd->Next, &after));
    if (!title.empty() && !author.empty()) {
      AddBookInfo(std::make_shared<CIBRCBookInfo>(self, author, title, address));
    }
    if (!after) break;
    a = html::FindElement(after, "a");
  }
  return result;
}

int32_t CIBRCSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CIBRCBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  uint32_t count = 0;
  std::string text;
  const ReadResult r = ReadPage(Get(info->PageAddress()), text, MakeProgress(ProgressKind::kFetch, &count));
  if (!r.accepted || terminateFetch_) return kCannotOpenUrl;
  if (r.error) return r.error;

  // The zip links by their lower-cased text.
  std::map<std::string, std::string> zips;
  html::CParsedHTML page(text);
  for (html::CHTMLNode* a = html::FirstElement(page, "a"); a; a = html::FindAfterEnd(a, "a")) {
    const std::string href = html::GetAttribute(a, "href");
    if (href.size() < 3 || LowerAnsi(href.substr(href.size() - 3)) != "zip") continue;
    // A link without text of its own, such as a picture, takes the next text further down the page
    // as its key.
    html::CHTMLNode* first = a->Next;
    while (first && !html::IsText(first)) first = first->Next;
    zips[LowerAnsi(TextRun(first, nullptr))] = href;
  }
  std::string link;
  // The map is ordered by text, so ties go to the alphabetically first. With "multiple files" and
  // "single file" the second is chosen; "multiple" counts only when no text says "entire" or
  // "single".
  if (zips.size() == 1) {
    link = zips.begin()->second;
  } else if (!zips.empty()) {
    for (const auto& [text2, href] : zips) {
      if (Contains(text2, "entire") || Contains(text2, "single")) {
        link = href;
        break;
      }
    }
    for (const auto& [text2, href] : zips) {
      if (link.empty() && Contains(text2, "multiple")) link = href;
    }
    if (link.empty()) link = zips.begin()->second;
  }
  if (link.empty() || terminateFetch_) return kCannotFindFile;

  link = ReplaceBytes(link, "\\", "/");
  // For "//host/dir/sub/book.zip" rest starts at "host", slash is 4 and last is 12, which gives
  // the host "host", the dir "dir/sub" and the name "book.zip". With a single slash dir is empty
  // and no directory change is made.
  const std::size_t scheme = link.find("//");
  const std::string rest = scheme == std::string::npos ? link : link.substr(scheme + 2);
  const std::size_t slash = rest.find('/');
  const std::size_t last = rest.rfind('/');
  const std::string host = rest.substr(0, slash);
  const std::string dir = slash == std::string::npos || last == slash ? std::string() : rest.substr(slash + 1, last - slash - 1);
  const std::string name = last == std::string::npos ? std::string() : rest.substr(last + 1);

  // Before each step result is set to that step's failure code, so falling out of the nested ifs
  // reports the step that was not completed.
  int32_t result = kCannotCreateFtpSession;
  std::unique_ptr<IFtpSession> ftp = OpenFtp(host, &terminateFetch_);
  if (ftp && !terminateFetch_) {
    result = kCannotChangeFtpDirectory;
    if ((dir.empty() || ftp->ChangeDir(dir)) && !terminateFetch_) {
      result = kCannotOpenFtpFile;
      const ReadResult saved = SaveWith(
          [&](TransferSink& sink) { return ftp->Retrieve(name, sink, &terminateFetch_); }, name,
          MakeProgress(ProgressKind::kFetch, &count), 0, SaveOptions());
      if (saved.accepted) {
        if (saved.error) return saved.error;
        if (!saved.path.empty()) {
          files.push_back(saved.path);
          result = 0;
        }
      }
    }
  }
  return FetchResult(files, result);
}

}  // namespace bibliant
