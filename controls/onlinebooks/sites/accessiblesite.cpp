// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/accessiblesite.h"

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"

namespace bibliant {

// Builds the catalogue of a members' library and downloads books from it. LookForBooksThread asks
// for the member's name and password, posts them through LogIn, then reads the book list and gives
// it to ParseList, which adds one record per complete entry. The record carries the full download
// address, so FetchThread needs neither the list nor another log-in form. Log-in and list reading
// share one progress count, and terminateLookForBooks_ turns the outcome into kTerminatedByUser.
CAccessibleBookInfo::CAccessibleBookInfo(const BookSitePtr& site, std::string author, std::string title,
                                         std::string address)
    : CBookInfo(site), address_(std::move(address)) {
  author_ = std::move(author);
  title_ = std::move(title);
  language_ = 9;
}

// A book of another class fails the cast and is unequal. The address is part of the test, so two
// downloads with the same author and title stay separate.
bool CAccessibleBookInfo::IsEqual(const CBookInfo& other) const {
  const auto* o = dynamic_cast<const CAccessibleBookInfo*>(&other);
  return o && o->address_ == address_ && CompareValues(other);
}

CAccessibleSite::CAccessibleSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "Accessible Book Collection") {}

std::string CAccessibleSite::Location() const { return TrimTrailingSlash(Table().accessible) + "/"; }

// Returns 0 when the member is logged in. The address is checked before the form is built, so the
// password is put into a request only for an https address.
int32_t CAccessibleSite::LogIn(const std::string& user, const std::string& password, uint32_t& count) {
  const std::string address = TrimTrailingSlash(Table().accessible) + "/LoginValidation/login.asp";
  const std::optional<UrlParts> parts = SplitUrl(address);
  if (!parts || !parts->IsHttp()) return kCannotParseUrl;
  if (!parts->IsSecure()) return kInsecureLogin;
  TransferRequest post;
  post.method = "POST";
  post.url = address;
  post.headers = {"Content-Type: application/x-www-form-urlencoded"};
  // Both values are form-encoded, since a bare & or = in a password would split the field.
  post.body = "UserID=" + FormEncode(user) + "&Password=" + FormEncode(password) + "&Login=Login";
  std::string answer;
  const ReadResult r = ReadPage(post, answer, MakeProgress(ProgressKind::kLookForBooks, &count));
  if (!r.accepted) return kCannotLogIn;
  if (r.error) return r.error;
  // A page that arrives without error does not prove the log-in worked; the word in its text
  // decides.
  return Contains(answer, "Welcome") ? 0 : kWrongLogin;
}

int32_t CAccessibleSite::LookForBooksThread() {
  ReportLookForBooksProgress(0, 0);
  // Refused before the member is asked: no password goes out in clear.
  const std::optional<UrlParts> origin = SplitUrl(Table().accessible);
  // An address that cannot be parsed passes this test and is turned down by LogIn with
  // kCannotParseUrl.
  if (origin && origin->IsHttp() && !origin->IsSecure()) return kInsecureLogin;
  std::string user, password;
  if (!AskLogin(user, password)) return kCancelled;
  uint32_t count = 0;
  int32_t result = LogIn(user, password, count);
  // A stop by the user can surface as a failed transfer, so the flag is looked at before the
  // log-in's own error is reported.
  if (result != 0) return terminateLookForBooks_ ? kTerminatedByUser : result;

  // Stands as the result when the list request is not accepted.
  result = kCannotOpenUrl;
  std::string text;
  Progress progress = MakeProgress(ProgressKind::kLookForBooks, &count);
  progress.sizeFromLength = [](uint64_t length, uint32_t) { return static_cast<uint32_t>(length); };
  const ReadResult r = ReadPage(Get(TrimTrailingSlash(Table().accessible) + "/BookLists/TableList.asp?strSort=author"),
                                text, progress);
  if (r.accepted) {
    result = r.error;
    if (result == 0 && !r.stopped && Contains(text, "Download Books")) result = ParseList(text);
  }
  return terminateLookForBooks_ ? kTerminatedByUser : result;
}

// Reads the list from the first description link on, which leaves out the links above it. Books
// already added stay added when a later entry ends the parse, whether by break with 0 or by an
// error return.
int32_t CAccessibleSite::ParseList(const std::string& text) {
  const std::size_t at = text.find("<a href=\"DescriptionList.asp");
  if (at == std::string::npos) return kUnknownException;
  const std::string base = TrimTrailingSlash(Table().accessible);
  auto self = shared_from_this();
  html::CParsedHTML page(std::string_view(text).substr(at));
  // The loop has no step of its own; each path that continues must move a forward, or the loop
  // would not end.
  for (html::CHTMLNode* a = html::FirstElement(page, "a"); a && !terminateLookForBooks_;) {
    const std::string href = html::GetAttribute(a, "href");
    if (!Contains(href, "DescriptionList.asp")) {
      a = html::FindAfterEnd(a, "a");
      continue;
    }
    // The title is the part of the link after the #, or the whole link if there is none.
    const std::size_t hash = href.find('#');
    std::string title = hash == std::string::npos ? href : href.substr(hash + 1);
    const std::size_t comma = title.rfind(',');
    // Drops a trailing article: in "Time Machine, The" the comma is at 12, the text from 14 is
    // "The", and "Time Machine" remains. The length test keeps substr() from throwing on a title
    // that ends in its comma.
    if (comma != std::string::npos && comma + 2 <= title.size()) {
      const std::string article = title.substr(comma + 2);
      if (article == "The" || article == "A") title.erase(comma);
    }
    html::CHTMLNode* p = html::FindElement(a, "p");
    html::CHTMLNode* font = html::FindElement(p, "font");
    if (!p || !font) break;
    const std::string author = html::ElementContent(font);
    html::CHTMLNode* fontEnd = html::EndOf(font);
    html::CHTMLNode* link = html::FindElement(fontEnd ? fontEnd : font, "a");
    while (link && !Contains(html::GetAttribute(link, "href"), ".exe")) link = html::FindAfterEnd(link, "a");
    if (!link) break;
    std::string address = html::GetAttribute(link, "href");
    // The list gives addresses relative to the site, so "../files/x.exe" becomes the base followed
    // by "/files/x.exe".
    const std::size_t dots = address.find("..");
    if (dots == std::string::npos) return kUnknownException;
    address.replace(dots, 2, base);
    if (!title.empty() && !address.empty()) {
      AddBookInfo(std::make_shared<CAccessibleBookInfo>(self, author, title, address));
    }
    // Continues behind the download link, so the links of this entry are not read as another book.
    a = html::FindAfterEnd(link, "a");
  }
  return 0;
}

// A record made by another site has no download address here and is answered with kCannotFindFile.
int32_t CAccessibleSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CAccessibleBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  // Saved with mode 0600 like every download: a program is never started.
  return FetchFile(Get(info->DownloadAddress(), kProductAgent), AfterLastSlash(info->DownloadAddress()), files);
}

}  // namespace bibliant
