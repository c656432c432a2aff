// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/webbraillesite.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"

namespace bibliant {
namespace {

// Searches a braille library's catalogue and its magazine pages, and downloads the braille files
// of a chosen result. A book search opens a session at a search gateway, posts the query and pages
// through the answers, with ParseResultPage turning each page into records. A magazine search logs
// in, reads an index and follows the matching magazines up to two pages deep. Both carry their
// state in a Search object and add to its results. A fetch takes the file list of such a record,
// asks for each file by its bare name and hands out a complete set or none.
std::string EncodeReinit(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '/': out += "%2F"; break;
      case '?': out += "%3F"; break;
      case '=': out += "%3D"; break;
      case '&': out += "%26"; break;
      case ',': out += "%2C"; break;
      default: out += c;
    }
  }
  return out;
}

// Line breaks become spaces, so link text wrapped over several lines makes a one-line title and
// can still match a search term that has spaces. A CR LF pair gives two spaces.
std::string LinkText(html::CHTMLNode* a) {
  std::string t = html::ElementContent(a);
  for (char& c : t) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return t;
}

}  // namespace

// The state of one running search, passed by reference so that each page read adds to the same
// results and progress count. The book search uses more; the magazine search uses term, user,
// password and lastPage.
struct CWebbrailleSite::Search {
  BookInfosPtr results;
  uint32_t count = 0;
  // Whether the page just parsed offers further records; it drives the paging loop in
  // SearchSiteField.
  bool more = false;
  std::string term;  // lower case (magazines)
  std::string user, password;
  // The read error of the latest magazine page, kept here because ReadMagazinePage returns
  // nothing.
  int32_t lastPage = 0;
};

// For books: date_ and part_ stay empty, and GetExtraProperty then reports no extra properties.
CWebbrailleBookInfo::CWebbrailleBookInfo(const BookSitePtr& site, std::string author, std::string title,
                                         std::vector<std::string> files)
    : CBookInfo(site), files_(std::move(files)) {
  author_ = std::move(author);
  title_ = std::move(title);
}

CWebbrailleBookInfo::CWebbrailleBookInfo(const BookSitePtr& site, std::string title, std::vector<std::string> files,
                                         std::string date, std::string part)
    : CBookInfo(site), files_(std::move(files)), date_(std::move(date)), part_(std::move(part)) {
  title_ = std::move(title);
}

// The date decides for both properties: without one, the part is not reported either.
std::string CWebbrailleBookInfo::GetExtraProperty(std::string_view name) const {
  if (date_.empty()) return std::string();
  const std::string n = LowerAnsi(name);
  if (n == "date") return date_;
  if (n == "part") return part_;
  return std::string();
}

// The file lists must agree in content and order, besides the values the base class compares.
bool CWebbrailleBookInfo::IsEqual(const CBookInfo& other) const {
  const auto* o = dynamic_cast<const CWebbrailleBookInfo*>(&other);
  return o && o->files_ == files_ && CompareValues(other);
}

CWebbrailleSite::CWebbrailleSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "Web Braille") {}

std::string CWebbrailleSite::Location() const { return TrimTrailingSlash(Table().webBraille) + "/"; }

// Returns a copy made under the lock, because a search may be setting the name at the same time.
std::string CWebbrailleSite::GatewayServer() const {
  std::lock_guard<std::mutex> lock(gatewayMutex_);
  return gatewayServer_;
}

int32_t CWebbrailleSite::ParseResultPage(Search& search, TransferRequest request) {
  std::string page;
  // Cleared before the read, so a page that fails or is refused also ends the paging.
  search.more = false;
  const ReadResult r = ReadPage(request, page, MakeProgress(ProgressKind::kSearch, &search.count));
  if (!r.answered) return kCannotSendPost;
  if (terminateSearch_) return kTerminatedByUser;
  // A refused page counts as the end of the results and not as an error, so the records found so
  // far stand.
  if (!r.accepted) return 0;
  if (r.error) return r.error;
  const std::size_t form = page.find("<form method");
  // The button counts only after the start of the form, so the same words earlier in the page do
  // not cause another request.
  search.more = form != std::string::npos && page.find("Show More Records", form) != std::string::npos;

  auto self = shared_from_this();
  static constexpr std::string_view kLabel = "Title:         ";
  for (std::size_t pre = page.find("<PRE>"); pre != std::string::npos; pre = page.find("<PRE>", pre + 5)) {
    // The record runs to the end of the page, not just to its closing tag. The links are limited
    // further down, where the text is cut at </PRE>.
    const std::string record = page.substr(pre + 5);
    const std::size_t label = record.find(kLabel);
    if (label == std::string::npos) continue;  // not a record of the gateway's form
    std::string author;
    // A record that begins with A has its author line before the title. The label must lie beyond
    // the 15 characters skipped next, or the length would wrap around.
    if (!record.empty() && record[0] == 'A' && label > 15) {
      const std::string text = record.substr(15, label - 15);
      const std::size_t commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
      // With two commas the last part is taken off: "Twain, Mark, 1835-1910." gives "Twain, Mark".
      // With fewer, the text ends at its first period, so "Doe, Jane." gives "Doe, Jane". With
      // neither, the author stays empty.
      if (commas >= 2) {
        author = text.substr(0, text.rfind(','));
      } else if (text.find('.') != std::string::npos) {
        author = text.substr(0, text.find('.'));
      }
    }
    const std::size_t titleStart = label + kLabel.size();
    const std::size_t slash = record.find('/');
    // A slash ends the title, so "Emma / by Jane Austen" keeps "Emma ". When the first slash of
    // the record comes before the title, all the remaining text is taken.
    std::string title = slash == std::string::npos || slash < titleStart ? record.substr(titleStart)
                                                                         : record.substr(titleStart, slash - titleStart);
    // When the first slash is that of a link, the title has run on as far as "http:". It is then
    // cut after its first closing bracket; without a bracket it becomes empty and the record is
    // dropped below.
    if (Contains(title, "http:")) {
      const std::size_t bracket = title.find(']');
      title = bracket == std::string::npos ? std::string() : title.substr(0, bracket + 1);
    }
    // Joins a title folded over several lines: the line break and the 17 spaces of indent are
    // removed.
    title = ReplaceBytes(title, "\n" + std::string(17, ' '), "");
    const std::size_t close = record.find("</PRE>");
    html::CParsedHTML parsed(record.substr(0, close));
    std::vector<std::string> files;
    for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a; a = html::FindAfterEnd(a, "a")) {
      const std::string href = html::GetAttribute(a, "href");
      if (Contains(href, ".brf")) files.push_back(href);
    }
    // A record without a title or without a .brf link is left out, since a fetch would have no
    // file to ask for.
    if (!title.empty() && !files.empty()) {
      search.results->Add(std::make_shared<CWebbrailleBookInfo>(self, author, title, files));
    }
  }
  return 0;
}

int32_t CWebbrailleSite::SearchSiteField(int32_t field, const std::string& text, BookInfosPtr& results) {
  ReportSearchProgress(0, 0);
  Search search;
  // Set before the field is checked, so the caller gets an empty collection even when the field is
  // refused.
  search.results = results = CBookInfos::Create();
  if (field != FIELD_TITLE && field != FIELD_AUTHOR) return kFieldNotUsable;
  const std::string term = EncodeSearchText(text);
  const std::string startObject = "/cgi-bin/zgate?ACTION=INIT&FORM_HOST_PORT=/prod/www/data/z3950/nlsiuc.html," +
                                  Table().webBrailleZ3950 + ",7490";
  const std::string start = TrimTrailingSlash(Table().webBraille) + startObject;
  std::string page;
  // The result of the read is not looked at; a page without the session field is what counts as
  // failure.
  ReadPage(Get(start), page, MakeProgress(ProgressKind::kSearch, &search.count));
  const std::size_t input = page.find("<INPUT NAME=\"SESSION_ID\"");
  if (input == std::string::npos) return kCannotFindFile;
  // The id is expected at offset 32: <INPUT NAME="SESSION_ID" takes 24 characters and a following
  // VALUE=" takes 8. With the id 1234, the last quote in the window is at 36, which gives a length
  // of 4.
  const std::string window = page.substr(input, 40);
  std::size_t quote = window.rfind('"');
  // With a longer id, the last quote in the 40 characters is the opening one at 31, so the closing
  // quote is looked for from the id's start.
  if (quote == std::string::npos || quote < 32) quote = page.find('"', input + 32) - input;  // a longer id
  const std::string session = quote > 32 ? page.substr(input + 32, quote - 32) : std::string();

  // The start address has its own ?, = and & characters; encoded, it travels as the value of a
  // single form field.
  const std::string reinit = EncodeReinit(startObject);
  const std::string body = "ESNAME=B&ACTION=SEARCH&DBNAME=VOYAGER&MAXRECORDS=20&RECSYNTAX=1.2.840.10003.5.10&REINIT=" +
                           reinit + "&TERM_1=" + term + "&USE_1=" + (field == FIELD_TITLE ? "4" : "1003") +
                           "&STRUCT_1=1&OPERATOR_2=AND&TERM_2=web+braille&USE_2=63&STRUCT_2=1&OPERATOR_3=AND&TERM_3="
                           "&USE_3=1016&STRUCT_3=1&SESSION_ID=" + session;
  const std::optional<UrlParts> parts = SplitUrl(start);
  if (!parts || !parts->IsHttp()) return kCannotParseUrl;
  {
    // The lock covers just this assignment, so GatewayServer does not have to wait for the
    // requests that follow.
    std::lock_guard<std::mutex> lock(gatewayMutex_);
    gatewayServer_ = parts->host;
  }
  TransferRequest post;
  post.method = "POST";
  post.url = start;
  post.headers = {"Content-Type: application/x-www-form-urlencoded"};
  post.body = body;
  int32_t r = ParseResultPage(search, post);
  if (r != 0) return r;
  // The first query asked for 20 records, so the next batches start at 21, 41 and so on. Each call
  // sets more again, and the session id ties the batches to the query.
  for (int first = 21; search.more && !terminateSearch_; first += 20) {
    post.url = parts->Origin() + "/cgi-bin/zgate";
    post.body = "action=PRESENT&ESNAME=B&RECSYNTAX=1.2.840.10003.5.10&count=20&REINIT=" + reinit +
                "&SESSION_ID=" + session + "&start=" + std::to_string(first);
    r = ParseResultPage(search, post);
    if (r != 0) return r;
  }
  return terminateSearch_ ? kTerminatedByUser : 0;
}

// Adds the issues linked from one magazine page. A page at depth 1 also leads to the .html pages
// it links to; those are read at depth 2 and followed no further, so pages that link to each other
// cannot recurse without end.
void CWebbrailleSite::ReadMagazinePage(const std::string& name, const std::string& address, int depth,
                                       Search& search) {
  TransferRequest request = Get(address, kProductAgent);
  request.userName = search.user;
  request.password = search.password;
  std::string page;
  const ReadResult r = ReadPage(request, page, MakeProgress(ProgressKind::kSearch, &search.count));
  // Stored before the early return so that the caller sees the error. A page read through the
  // recursion below overwrites it.
  search.lastPage = r.error;
  if (!r.accepted || r.error || terminateSearch_) return;
  const std::string origin = TrimTrailingSlash(Table().webBraille);
  auto self = shared_from_this();
  html::CParsedHTML parsed(page);
  for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a && !terminateSearch_; a = html::FindAfterEnd(a, "a")) {
    const std::string href = html::GetAttribute(a, "href");
    if (Contains(href, ".brf")) {
      const std::string fileName = AfterLastSlash(href);
      // Seven characters are the least that the offsets from the end need. They reach the two year
      // digits, the part digit and ".brf".
      if (fileName.size() < 7 || name.empty()) continue;
      const char letter = fileName[2];
      // The third character is the month, from a for 01 to l for 12; another character leaves the
      // month empty.
      const std::string month = letter >= 'a' && letter <= 'l' ? (letter - 'a' < 9 ? "0" : "") + std::to_string(letter - 'a' + 1) : "";
      const std::string year = "20" + fileName.substr(fileName.size() - 7, 2);
      // A name of 12 characters has a day after the month letter: xxe12031.brf gives 20030512,
      // part 1. The shorter xxe031.brf has none and gives 20030501, part 1.
      const std::string date = year + month + (fileName.size() == 12 ? fileName.substr(3, 2) : "01");
      const std::string part = fileName.substr(fileName.size() - 5, 1);
      // Issue links are resolved against the root of the site, while the page links below are
      // resolved against the page they stand on.
      search.results->Add(std::make_shared<CWebbrailleBookInfo>(self, name + " " + LinkText(a),
                                                                std::vector<std::string>{CombineUrl(origin + "/", href)},
                                                                date, part));
    } else if (Contains(href, ".html") && depth == 1) {
      ReadMagazinePage(name, Contains(href, "http://") ? href : CombineUrl(address, href), 2, search);
    }
  }
}

int32_t CWebbrailleSite::SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) {
  if (field != FIELD_TITLE) return kFieldNotUsable;
  ReportSearchProgress(0, 0);
  Search search;
  search.results = results = CBookInfos::Create();
  const std::string origin = TrimTrailingSlash(Table().webBraille);
  int32_t r = MemberLogIn(origin + "/nls/braille", ProgressKind::kSearch, search.user, search.password);
  if (r != 0) return r;
  const std::string index = origin + "/nls/braille/mags";
  TransferRequest request = Get(index, kProductAgent);
  request.userName = search.user;
  request.password = search.password;
  std::string page;
  const ReadResult read = ReadPage(request, page, MakeProgress(ProgressKind::kSearch, &search.count));
  if (read.error) return read.error;
  search.term = LowerAnsi(text);
  // Pages are read after the index has been gone through. The map puts the magazines in order of
  // name, and of two links with the same text the later one counts.
  std::map<std::string, std::string> magazines;
  auto self = shared_from_this();
  html::CParsedHTML parsed(page);
  for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a; a = html::FindAfterEnd(a, "a")) {
    const std::string href = html::GetAttribute(a, "href");
    if (!Contains(href, "mags")) continue;
    const std::string linkText = LinkText(a);
    if (Contains(href, ".brf")) {
      // An issue linked from the index itself: the name ends in two year
      // digits and the part before ".brf".
      if (linkText.empty() || !Contains(LowerAnsi(linkText), search.term) || href.size() < 7) continue;
      // These names tell no month or day, so the issue is dated the first of January: a name
      // ending in 031.brf gives 20030101 and part 1.
      const std::string date = "20" + href.substr(href.size() - 7, 2) + "0101";
      search.results->Add(std::make_shared<CWebbrailleBookInfo>(
          self, linkText, std::vector<std::string>{href}, date, href.substr(href.size() - 5, 1)));
    } else if (!linkText.empty()) {
      magazines[linkText] = href;
    }
  }
  r = 0;
  for (const auto& [name, href] : magazines) {
    if (terminateSearch_) break;
    if (!Contains(LowerAnsi(name), search.term)) continue;
    ReadMagazinePage(name, CombineUrl(index, href), 1, search);
    // The last matching magazine decides the result; without a match it stays 0 and results is
    // empty.
    r = search.lastPage;
  }
  return terminateSearch_ ? kTerminatedByUser : r;
}

int32_t CWebbrailleSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CWebbrailleBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  const std::string origin = TrimTrailingSlash(Table().webBraille);
  // Books need the member login and come from the root folder; other items are requested with
  // empty credentials from the mags folder.
  const bool isBook = book.GetType() == "Book";
  std::string user, password;
  if (isBook) {
    const int32_t r = MemberLogIn(origin + "/nls/braille", ProgressKind::kFetch, user, password);
    if (r != 0) return r;
  }
  const std::string download =
      origin + "/cgi-bin/nls_okaction.cgi?doit=I+Accept&X=" + (isBook ? "%2F" : "%2Fmags%2F");
  int32_t result = kCannotOpenUrl;
  bool missing = false;
  uint32_t count = 0;
  for (const std::string& file : info->Files()) {
    const std::string name = AfterLastSlash(file);
    TransferRequest request = Get(download + name, kProductAgent);
    request.userName = user;
    request.password = password;
    Progress progress = MakeProgress(ProgressKind::kFetch, &count);
    progress.sizeFromLength = [](uint64_t length, uint32_t) { return static_cast<uint32_t>(length); };
    const ReadResult r = SaveToTemp(request, name, progress);
    if (r.accepted) {
      if (r.error) return r.error;
      if (!r.path.empty()) {
        files.push_back(r.path);
        result = 0;
      }
    } else {
      // A refused file does not stop the loop. It is remembered, because result may already be 0
      // from another volume.
      missing = true;
    }
    if (terminateFetch_) break;
  }
  // A book with a volume missing is no book: nothing is handed out.
  if (terminateFetch_ || (missing && result == 0)) {
    // The files saved so far are deleted from the disk before the list is cleared, as their paths
    // are known nowhere else here.
    for (const std::string& f : files) ::remove(f.c_str());
    files.clear();
    result = terminateFetch_ ? kTerminatedByUser : kCannotOpenUrl;
  }
  return result;
}

}  // namespace bibliant
