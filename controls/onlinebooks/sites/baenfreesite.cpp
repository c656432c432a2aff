// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/baenfreesite.h"

#include <cstdio>
#include <map>

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"

namespace bibliant {

// Builds a catalogue from a library's web pages and downloads its books as zip archives.
// LookForBooksThread reads the author index, then one page per author, and records the address of
// each book's Rich Text file. FetchThread passes that address to SaveZip, which refuses content
// that is not a zip archive. For a file on the subscription service such a refusal leads to a
// log-in request naming the same book, and the answer goes through SaveZip again.
CBaenFreeBookInfo::CBaenFreeBookInfo(const BookSitePtr& site, std::string author, std::string title,
                                     std::string fileAddress)
    : CBookInfo(site), fileAddress_(std::move(fileAddress)) {
  author_ = std::move(author);
  title_ = std::move(title);
  language_ = 9;
}

// Author and title alone do not make two records equal; the file address must match as well.
bool CBaenFreeBookInfo::IsEqual(const CBookInfo& other) const {
  const auto* o = dynamic_cast<const CBaenFreeBookInfo*>(&other);
  return o && o->fileAddress_ == fileAddress_ && CompareValues(other);
}

CBaenFreeSite::CBaenFreeSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "Baen Free Library") {}

std::string CBaenFreeSite::Location() const { return TrimTrailingSlash(Table().baen) + "/library/"; }

// A failure on the index ends the search. On an author page, a request not accepted is noted and
// skipped, while a read error returns at once; books added before that stay.
int32_t CBaenFreeSite::LookForBooksThread() {
  ReportLookForBooksProgress(0, 0);
  const std::string library = TrimTrailingSlash(Table().baen) + "/library/";
  uint32_t count = 0;
  std::string text;
  const ReadResult authors =
      ReadPage(Get(library + "authors.htm"), text, MakeProgress(ProgressKind::kLookForBooks, &count));
  if (!authors.accepted) return terminateLookForBooks_ ? kTerminatedByUser : kCannotOpenUrl;
  if (authors.error) return authors.error;

  // Keyed by name, so an author listed twice is visited once, with the last link found. The map
  // also makes the visits run in name order.
  std::map<std::string, std::string> authorPages;
  {
    html::CParsedHTML page(text);
    for (html::CHTMLNode* td = html::FirstElement(page, "td"); td; td = html::FindAfter(td, "td")) {
      html::CHTMLNode* end = html::EndOf(td);
      html::CHTMLNode* a = html::FindElement(td, "a");
      // The search for a link may run past the cell, so one beyond the cell's end is not taken as
      // its author.
      if (!end || !a || !html::Before(a, end)) continue;
      const std::string href = html::GetAttribute(a, "href");
      if (href.empty() || !html::EndOf(a)) continue;
      const std::string name = html::ElementContent(a);
      if (!name.empty()) authorPages[name] = library + href;
    }
  }

  // Keeps the first failure to open an author page and reports it after the remaining authors have
  // been read.
  int32_t failure = 0;
  auto self = shared_from_this();
  for (const auto& [author, address] : authorPages) {
    if (terminateLookForBooks_) break;
    std::string pageText;
    const ReadResult r = ReadPage(Get(address), pageText, MakeProgress(ProgressKind::kLookForBooks, &count));
    if (!r.accepted) {
      if (!terminateLookForBooks_ && !failure) failure = kCannotOpenUrl;
      continue;
    }
    if (r.error) return r.error;
    html::CParsedHTML page(pageText);
    for (html::CHTMLNode* tr = html::FirstElement(page, "tr"); tr; tr = html::FindAfterEnd(tr, "tr")) {
      html::CHTMLNode* a = html::FindElement(tr, "a");
      // A row without a closed link yields an empty title and is skipped, which passes over
      // headings and layout rows.
      const std::string title = a && html::EndOf(a) ? html::ElementContent(a) : std::string();
      if (title.empty()) continue;
      html::CHTMLNode* rowEnd = html::EndOf(tr);
      std::string fileAddress;
      // The options are confined to this row, since a later row's file would otherwise be stored
      // under this title. The first Rich Text entry wins; a row without one adds no book.
      for (html::CHTMLNode* o = html::FindElement(a, "option"); o && rowEnd && html::Before(o, rowEnd);
           o = html::FindAfterEnd(o, "option")) {
        if (Contains(html::ElementContent(o), "Rich Text")) {
          fileAddress = html::GetAttribute(o, "value");
          break;
        }
      }
      if (!fileAddress.empty()) {
        AddBookInfo(std::make_shared<CBaenFreeBookInfo>(self, author, title, fileAddress));
      }
    }
  }
  // A stop by the user takes precedence over a noted page failure.
  return terminateLookForBooks_ ? kTerminatedByUser : failure;
}

// Saves the answer to request under the last part of fileAddress. The caller chooses through
// notZip what a refused file returns, as the same refusal means different things before and after
// the log-in.
int32_t CBaenFreeSite::SaveZip(const TransferRequest& request, const std::string& fileAddress,
                               std::vector<std::string>& files, int32_t notZip) {
  uint32_t count = 0;
  Progress progress = MakeProgress(ProgressKind::kFetch, &count);
  progress.sizeFromLength = [](uint64_t length, uint32_t) { return static_cast<uint32_t>(length); };
  SaveOptions options;
  // Zip archives begin with the letters PK. The size must match the text compared below, or no
  // head would be accepted.
  options.headSize = 2;
  options.acceptHead = [](std::string_view head) { return head == "PK"; };
  const ReadResult r = SaveWith([&](TransferSink& sink) { return Perform(request, sink, &terminateFetch_); },
                                AfterLastSlash(fileAddress), progress, 299, options);
  if (!r.accepted) return kCannotOpenUrl;
  // Tested ahead of r.error, so a file refused for its head returns notZip whatever error is set.
  if (r.refused) return notZip;
  if (r.error) return r.error;
  // No error and no path means nothing was saved; the flag tells a stop by the user from a failed
  // read.
  if (r.path.empty()) return terminateFetch_ ? kTerminatedByUser : kCannotReadInternetFile;
  files.push_back(r.path);
  return 0;
}

int32_t CBaenFreeSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CBaenFreeBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  const std::string& address = info->FileAddress();
  const std::optional<UrlParts> service = SplitUrl(Table().baenSubscription);
  const std::string serviceHost = service ? service->host : std::string();
  // The -1 is a private mark for a file that may need the log-in. It is chosen only if the service
  // has a host and the address contains it; elsewhere a refused file is kUnknownException.
  const int32_t notZip = serviceHost.empty() || !Contains(address, serviceHost) ? kUnknownException : -1;
  int32_t result = SaveZip(Get(address), address, files, notZip);
  if (result == -1) {
    // Not a zip archive but on the subscription service: log in there and
    // ask for the book again.
    const std::string login = TrimTrailingSlash(Table().baenSubscription) + "/_mem_bin/verifpwd.asp";
    // service can be dereferenced here because -1 requires a non-empty host, which comes from a
    // parsed address. The check precedes AskLogin, so no password is asked for without https.
    if (!service->IsSecure()) return kInsecureLogin;
    std::string user, password;
    if (!AskLogin(user, password)) return kCancelled;
    TransferRequest post;
    post.method = "POST";
    post.url = login;
    post.headers = {"Accept: */*", "Accept-Language: en-us", "Content-Type: application/x-www-form-urlencoded"};
    // The search succeeds because the host was found in the address above. What follows it names
    // the book: "/books/a.zip" is sent as "%2Fbooks%2Fa.zip".
    const std::size_t at = address.find(serviceHost);
    post.body = "Username=" + FormEncode(user) + "&Password=" + FormEncode(password) +
                "&URL=" + ReplaceBytes(address.substr(at + serviceHost.size()), "/", "%2F");
    // The answer to the log-in is expected to be the book itself, so a reply that is not a zip
    // archive is reported as a wrong log-in.
    result = SaveZip(post, address, files, kWrongLogin);
  }
  return FetchResult(files, result);
}

}  // namespace bibliant
