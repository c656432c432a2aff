// Zandrel Tessaly - GPL-3.0-or-later
// The Bookshare service's own searches and its periodicals.
#include <ctime>

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/languages.h"
#include "controls/onlinebooks/sites/booksharesite.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"
#include "platform/core/text.h"

namespace bibliant {
namespace {

// Searches the service by reading its web pages and adding a book entry for each usable link.
// SearchSiteField covers author, title and language, going through ReadResultPages directly or,
// for authors, once for each name that SearchAuthorPages finds. SearchMagazineField takes the list
// of periodicals, keeps the titles that match and has ReadPeriodicalIssues add their issues. A set
// of seen addresses lasts for a whole book search, so a book listed under two authors is added
// once. Both searches log in before they read, and a stop by the user becomes kTerminatedByUser at
// their end.
std::string RTrimBlanks(const std::string& s) { return std::string(zt::text::RTrimAny(s)); }

}  // namespace

// Reads page after page until one brings no new title, or just one page when paging is false. The
// return value belongs to the last page read, so results may hold books even when it is an error.
int32_t CBookshareSite::ReadResultPages(const std::string& base, const BookInfosPtr& results, uint32_t& count,
                                        std::set<std::string>& seenTitles, ProgressKind kind, bool paging) {
  // The stop flag that belongs to this kind of work, so the same loop serves both a catalogue
  // build and a search.
  const std::atomic<bool>& flag = *MakeProgress(kind, nullptr).flag;
  std::string suffix = paging ? "&start=0" : "";
  int n = 0;
  int32_t result = kCannotOpenUrl;
  auto self = shared_from_this();
  bool found = false;
  do {
    found = false;
    result = kCannotOpenUrl;
    std::string page;
    const ReadResult r = ReadPage(Get(base + suffix, kProductAgent), page, MakeProgress(kind, &count));
    // Leaves result at kCannotOpenUrl; callers look at their own stop flag to tell a stop from a
    // failure.
    if (!r.accepted || flag) break;
    result = r.error;
    html::CParsedHTML parsed(page);
    for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a && !flag;) {
      // Marks how far this entry has been read. The next title is looked for after it, so author
      // links already used are not visited again.
      html::CHTMLNode* resume = a;
      const std::string href = html::GetAttribute(a, "href");
      if (Contains(href, "SingleTitle.html?submittitleid=")) {
        const std::string address = CombineUrl(base, href);
        // The full address is the key. A repeated link is neither counted nor added, and a page of
        // nothing but repeats ends the paging.
        if (seenTitles.insert(address).second) {
          ++n;
          if (html::CHTMLNode* end = html::EndOf(a)) {
            resume = end;
            const std::string title = html::GetInnerText(a);
            if (!title.empty()) {
              std::string authors;
              // Takes the unbroken run of author links that follows the title; the first link of
              // another sort ends it. The separator is added only when another author link comes
              // next, giving "A, B" for two authors.
              for (html::CHTMLNode* x = html::FindAfter(resume, "a"); x && !flag;) {
                html::CHTMLNode* xEnd = html::EndOf(x);
                if (!Contains(html::GetAttribute(x, "href"), "?author_id=") || !xEnd) break;
                authors += html::GetInnerText(x);
                resume = xEnd;
                x = html::FindAfter(resume, "a");
                if (!x || !Contains(html::GetAttribute(x, "href"), "?author_id=")) break;
                authors += ", ";
              }
              uint16_t language = 0;
              // Finds the label by the text after a "strong" tag, then takes the next complete
              // table cell as the language name. Names other than English and Spanish give 0.
              for (html::CHTMLNode* s = html::FindElement(resume, "strong"); s; s = html::FindAfter(s, "strong")) {
                if (!s->Next || html::GetNodeText(s->Next) != "Language:") continue;
                html::CHTMLNode* td = html::FindElement(s, "td");
                while (td && !html::EndOf(td)) td = html::FindAfter(td, "td");
                if (td) {
                  const std::string name = RTrimBlanks(html::GetInnerText(td));
                  language = name == "English" ? 9 : name == "Spanish" ? 10 : 0;
                }
                break;
              }
              // Links without this id are not added as books, yet they have been counted in n and
              // still set found, so a page full of them does not end the paging.
              if (html::GetAttribute(a, "id") == "local_link") {
                results->Add(std::make_shared<CBookshareBookInfo>(self, authors, title, address, language));
              }
              found = true;
            }
          }
        }
      }
      a = html::FindAfter(resume, "a");
    }
    // The next page starts after the titles counted so far: 50 new ones on the first page ask for
    // "&start=50".
    suffix = "&start=" + std::to_string(n);
  } while (paging && found && !flag);
  return result;
}

// Collects the authors first and then reads the books of each in order of name. A name that occurs
// twice keeps its last link.
int32_t CBookshareSite::SearchAuthorPages(const std::string& address, const BookInfosPtr& results,
                                          uint32_t& count) {
  int32_t result = kCannotOpenUrl;
  std::map<std::string, std::string> authors;
  std::set<std::string> seenTitles;
  std::string page;
  const ReadResult r = ReadPage(Get(address, kProductAgent), page, MakeProgress(ProgressKind::kSearch, &count));
  if (r.accepted && !terminateSearch_) {
    result = r.error;
    html::CParsedHTML parsed(page);
    for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a && !terminateSearch_; a = html::FindAfter(a, "a")) {
      const std::string href = html::GetAttribute(a, "href");
      if (!Contains(href, "BooksByAuthor.html?author_id=") || !html::EndOf(a)) continue;
      const std::string name = html::ElementContent(a);
      if (!name.empty()) authors[name] = href;
    }
  }
  // Only a page that could not be opened counts as a failure here; a search that finds no author
  // ends with 0.
  if (result != kCannotOpenUrl) result = 0;
  for (const auto& [name, href] : authors) {
    if (terminateSearch_) break;
    // The shared seenTitles keeps a book by two matching authors from being added twice. The
    // result is that of the last author read.
    result = ReadResultPages(CombineUrl(address, href), results, count, seenTitles, ProgressKind::kSearch, true);
  }
  return terminateSearch_ ? kTerminatedByUser : result;
}

int32_t CBookshareSite::SearchSiteField(int32_t field, const std::string& text, BookInfosPtr& results) {
  ReportSearchProgress(0, 0);
  results = CBookInfos::Create();
  // Checked before any request is made; results is by then a new, empty list.
  if (field != FIELD_AUTHOR && field != FIELD_TITLE && field != FIELD_LANGUAGE) return kFieldNotUsable;
  uint32_t count = 0;
  bool answered = false;
  // Without a log-in the search goes on as a visitor.
  const int32_t login = EnsureLogIn(count, ProgressKind::kSearch, answered);
  if (answered && login != 0) return login;
  const std::optional<UrlParts> parts = SplitUrl(Origin());
  // Set before the first result page is requested, since a cookie only affects the requests that
  // follow it.
  if (parts) Transport().SetCookie(CookieJar(), parts->host, "cookieResultCount", "50");
  const std::string encoded = EncodeSearchText(text);
  std::set<std::string> seenTitles;
  int32_t result = 0;
  switch (field) {
    case FIELD_AUTHOR:
      result = SearchAuthorPages(Origin() + "/web/BooksByAuthor.html?authorstring=" + encoded, results, count);
      break;
    case FIELD_TITLE:
      result = ReadResultPages(Origin() + "/web/BooksByTitle.html?titlestring=" + encoded, results, count,
                               seenTitles, ProgressKind::kSearch, true);
      break;
    default:
      // For a language, text is a hexadecimal locale number and not a name: "409" is read as
      // 0x409, or 1033, and then turned into a tag.
      result = ReadResultPages(Origin() + "/web/BooksByAdvancedSearch.html?titlestring=&authorstring=&sort=5&language=" +
                                   TagFromLcid(static_cast<uint32_t>(ParseHex(text))),
                               results, count, seenTitles, ProgressKind::kSearch, true);
      break;
  }
  return terminateSearch_ ? kTerminatedByUser : result;
}

std::map<std::string, std::string> CBookshareSite::ReadPeriodicalList(const std::string& text) const {
  std::map<std::string, std::string> periodicals;
  const std::string marker = Origin() + "/web/SinglePeriodical.html?submittitleid=";
  html::CParsedHTML parsed(text);
  for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a; a = html::FindAfterEnd(a, "a")) {
    const std::string href = html::GetAttribute(a, "href");
    // The marker includes the origin, so only links written out in full are kept, and they can be
    // requested later as they stand.
    if (!Contains(href, marker) || !html::EndOf(a)) continue;
    const std::string title = html::ElementContent(a);
    if (!title.empty()) periodicals[title] = href;
  }
  return periodicals;
}

int32_t CBookshareSite::ReadPeriodicalIssues(const std::string& title, const std::string& link,
                                             const BookInfosPtr& results, uint32_t& count) {
  std::string page;
  const ReadResult r = ReadPage(Get(link, kProductAgent), page, MakeProgress(ProgressKind::kSearch, &count));
  if (r.accepted && r.error) return r.error;
  // Links ahead of the first "download" on the page are passed over; a page without that word has
  // no issues and gives 0.
  const std::size_t at = page.find("download");
  if (at == std::string::npos) return 0;
  auto self = shared_from_this();
  html::CParsedHTML parsed(std::string_view(page).substr(at));
  for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a; a = html::FindAfterEnd(a, "a")) {
    const std::string href = html::GetAttribute(a, "href");
    if (!Contains(href, "DownloadPeriodical.html")) continue;
    const std::string address = Origin() + "/web/" + href;
    const std::size_t f = href.find("&format=");
    // The code runs to the end of the link, so "1" or "2" is recognised only when the format is
    // the last parameter.
    const std::string code = f == std::string::npos ? std::string() : LowerAnsi(href.substr(f + 8));
    const std::string format = code == "1" ? "DAISY Format" : code == "2" ? "BRF Format" : "";
    const std::size_t d = href.find("date=");
    // Cuts the digits between "date=" and "&format=", or up to the end when no format follows. In
    // "date=1199145600&format=1" the two stand at 0 and 15, which leaves 10 characters.
    const std::string seconds =
        d == std::string::npos ? std::string() : href.substr(d + 5, f == std::string::npos || f < d ? std::string::npos : f - d - 5);
    // The issue's date in UTC, with a two-digit day, so that dates order.
    const std::time_t t = static_cast<std::time_t>(ParseDecimal(seconds));
    std::tm utc {};
    gmtime_r(&t, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &utc);
    const std::string stamp = text;
    // The cuts below rely on fixed columns. 1199145600 gives "Tue Jan 01 00:00:00 2008", hence
    // year "2008", monthDay "Jan 01" and issueDate "20080101".
    const std::string year = stamp.substr(stamp.size() - 4);
    const std::string monthDay = stamp.substr(4, 6);
    const std::string issueDate = year + MonthNumber(monthDay.substr(0, 3)) + monthDay.substr(4, 2);
    if (!title.empty()) {
      // The issue date makes the entry a "Magazine", which FetchThread downloads straight from
      // this address. The format in the title is also what CreateAudience looks at.
      results->Add(std::make_shared<CBookshareBookInfo>(
          self, title + " " + monthDay + " " + year + " issue " + format, address, issueDate, 0, true));
    }
  }
  return 0;
}

int32_t CBookshareSite::SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) {
  if (field != FIELD_TITLE) return kFieldNotUsable;
  ReportSearchProgress(0, 0);
  results = CBookInfos::Create();
  uint32_t count = 0;
  bool answered = false;
  const int32_t login = EnsureLogIn(count, ProgressKind::kSearch, answered);
  // Unlike the book searches, this one does not go on as a visitor: without an answer it ends as
  // cancelled, or with the reason why no question could be put.
  if (!answered) return login != 0 ? login : kCancelled;
  if (login != 0) return login;
  std::string page;
  const ReadResult r =
      ReadPage(Get(Origin() + "/web/MembersPeriodicals.html?periodical_selection_id=all_nat_mag&submit=Show+Selection",
                   kProductAgent),
               page, MakeProgress(ProgressKind::kSearch, &count));
  if (r.accepted && r.error) return r.error;
  const std::size_t at = page.find("National Newspapers");
  // Only the part from that heading on is searched; without the heading the list is empty and no
  // periodical matches.
  const std::string kept = at == std::string::npos ? std::string() : page.substr(at);
  // Matched without regard to case, as every other contains is.
  const std::string term = LowerAnsi(text);
  int32_t result = 0;
  for (const auto& [title, link] : ReadPeriodicalList(kept)) {
    if (terminateSearch_) break;
    // An error in one periodical does not stop the others; the last one read decides the result.
    if (Contains(LowerAnsi(title), term)) result = ReadPeriodicalIssues(title, link, results, count);
  }
  return terminateSearch_ ? kTerminatedByUser : result;
}

}  // namespace bibliant
