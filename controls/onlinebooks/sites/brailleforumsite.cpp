// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/brailleforumsite.h"

#include <algorithm>
#include <typeinfo>

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"

namespace bibliant {

// Finds issues in two levels: SearchMagazineField reads the start page and passes the links whose
// text holds "Issues" to ReadYearPage, which turns zip links into records in the shared result
// list. Both reads add to one running count for the progress report. A record carries its full
// file address, so FetchThread needs no further page to download the issue. Titles and dates are
// pieced together from the link text and the year, not read from the zip files.
CArchiveIssueInfo::CArchiveIssueInfo(const BookSitePtr& site, std::string title, std::string fileAddress,
                                     std::string date)
    : CBookInfo(site), fileAddress_(std::move(fileAddress)), date_(std::move(date)) {
  title_ = std::move(title);
  language_ = 9;
}

std::string CArchiveIssueInfo::GetExtraProperty(std::string_view name) const {
  return !date_.empty() && LowerAnsi(name) == "date" ? date_ : std::string();
}

// The cast alone would also accept a record of a derived class, so the typeid test keeps issues of
// different record classes unequal even when their addresses agree.
bool CArchiveIssueInfo::IsEqual(const CBookInfo& other) const {
  const auto* o = dynamic_cast<const CArchiveIssueInfo*>(&other);
  return o && typeid(*o) == typeid(*this) && o->fileAddress_ == fileAddress_ && CompareValues(other);
}

CBrailleForumSite::CBrailleForumSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "ACB Braille Forum"),
      monthNumbers_{{"January", "01"}, {"February", "02"}, {"March", "03"},     {"April", "04"},
                    {"May", "05"},     {"June", "06"},     {"July", "07"},      {"August", "08"},
                    {"September", "09"}, {"October", "10"}, {"November", "11"}, {"December", "12"}} {}

std::string CBrailleForumSite::Location() const { return TrimTrailingSlash(Table().brailleForum) + "/"; }

int32_t CBrailleForumSite::ReadYearPage(const std::string& year, const std::string& address,
                                        const BookInfosPtr& results, uint32_t& count) {
  std::string page;
  const ReadResult r = ReadPage(Get(address, kProductAgent), page, MakeProgress(ProgressKind::kSearch, &count));
  if (r.error) return r.error;
  auto self = shared_from_this();
  html::CParsedHTML parsed(page);
  for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a; a = html::FindAfterEnd(a, "a")) {
    const std::string href = html::GetAttribute(a, "href");
    if (!Contains(href, ".zip")) continue;
    std::string linkText = html::ElementContent(a);
    // Line breaks become blanks so that the cut at the first blank below finds the end of the
    // month.
    for (char& c : linkText) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    // The link replaces the page name: ".../2003/index.html" with "may.zip" gives
    // ".../2003/may.zip".
    const std::string fileAddress = ReplaceBytes(address, "index.html", href);
    const std::size_t the = linkText.find("the");
    // A link without "the" names its issue with its whole text.
    const std::string issue = the == std::string::npos ? linkText : linkText.substr(std::min(linkText.size(), the + 4));
    // "July-August issue" is cut at the blank to "July-August" and at the hyphen to "July", so
    // with year 2002 the date is "20020701". A word that is no month name counts as January.
    std::string month = issue.substr(0, issue.find(' '));
    month = month.substr(0, month.find('-'));
    const auto it = monthNumbers_.find(month);
    const std::string date = year + (it == monthNumbers_.end() ? "01" : it->second) + "01";
    // Convention issues leave the year out of the title; it still goes into their date.
    const std::string title =
        Contains(issue, "convention") ? "Braille Forum " + issue : "Braille Forum " + year + " " + issue;
    if (!issue.empty() && !fileAddress.empty()) {
      results->Add(std::make_shared<CBrailleForumBookInfo>(self, title, fileAddress, date));
    }
  }
  return 0;
}

int32_t CBrailleForumSite::SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) {
  if (field != FIELD_TITLE) return kFieldNotUsable;
  ReportSearchProgress(0, 0);
  // The list is created before the text is matched, so a text that does not fit returns 0 with an
  // empty list. The text must be part of the fixed name: "Forum" fits, "Forum 2001" does not.
  results = CBookInfos::Create();
  // Matched without regard to case, as every other contains is.
  if (!Contains("acb braille forum", LowerAnsi(text))) return 0;
  uint32_t count = 0;
  const std::string start = TrimTrailingSlash(Table().brailleForum) + "/magazine/";
  std::string page;
  const ReadResult r = ReadPage(Get(start, kProductAgent), page, MakeProgress(ProgressKind::kSearch, &count));
  if (r.error) return r.error;
  const std::size_t at = page.find("Choose the year of");
  if (at == std::string::npos) return 0;
  int32_t result = 0;
  // Parsing starts at the phrase, which keeps the links above it out of the search.
  html::CParsedHTML parsed(std::string_view(page).substr(at));
  for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a && !terminateSearch_; a = html::FindAfterEnd(a, "a")) {
    const std::string linkText = html::ElementContent(a);
    if (!Contains(linkText, "Issues")) continue;
    // The first four characters of the link text are the year, as in "2001 Issues". The stop flag
    // is tested between years, so a year page already being parsed is finished first.
    result = ReadYearPage(linkText.substr(0, 4), start + html::GetAttribute(a, "href"), results, count);
  }
  return terminateSearch_ ? kTerminatedByUser : result;
}

int32_t CBrailleForumSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CArchiveIssueInfo*>(&book);
  if (!info) return kCannotFindFile;
  return FetchFile(Get(info->FileAddress(), kProductAgent), AfterLastSlash(info->FileAddress()), files);
}

}  // namespace bibliant
