// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/accessworldsite.h"

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"

namespace bibliant {

// Finds and saves the issues of one magazine. SearchMagazineField compares the search text with
// the magazine's fixed name and, on a match, reads the archive page and makes one record per issue
// link, with a title and date taken from the link text. FetchThread later saves the page at the
// address stored in the record. Nothing is kept between searches, so each matching search reads
// the archive again.
CAccessWorldBookInfo::CAccessWorldBookInfo(const BookSitePtr& site, std::string title, std::string issueAddress,
                                           std::string date)
    : CBookInfo(site), issueAddress_(std::move(issueAddress)), date_(std::move(date)) {
  title_ = std::move(title);
  language_ = 9;
}

// The name is matched without regard to case; a property other than date gives an empty string.
std::string CAccessWorldBookInfo::GetExtraProperty(std::string_view name) const {
  return LowerAnsi(name) == "date" ? date_ : std::string();
}

// The issue address takes part, so issues are told apart by more than their common values.
bool CAccessWorldBookInfo::IsEqual(const CBookInfo& other) const {
  const auto* o = dynamic_cast<const CAccessWorldBookInfo*>(&other);
  return o && o->issueAddress_ == issueAddress_ && CompareValues(other);
}

// The keys are looked up exactly as the link text spells them, so they need full English names
// with a capital.
CAccessWorldSite::CAccessWorldSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "AFB Access World"),
      monthNumbers_{{"January", "01"}, {"February", "02"}, {"March", "03"},     {"April", "04"},
                    {"May", "05"},     {"June", "06"},     {"July", "07"},      {"August", "08"},
                    {"September", "09"}, {"October", "10"}, {"November", "11"}, {"December", "12"}} {}

std::string CAccessWorldSite::Location() const { return TrimTrailingSlash(Table().accessWorld) + "/"; }

// A field other than the title is refused before results is touched. After that the method returns
// 0 even if the page cannot be read, and the caller gets an empty list.
int32_t CAccessWorldSite::SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) {
  if (field != FIELD_TITLE) return kFieldNotUsable;
  ReportSearchProgress(0, 0);
  // The fixed name must contain the search text, not the reverse: "world" matches, "world news"
  // does not.
  results = CBookInfos::Create();
  // Matched without regard to case, as every other contains is.
  if (!Contains("afb access world", LowerAnsi(text))) return 0;
  uint32_t count = 0;
  std::string page;
  const ReadResult r = ReadPage(Get(Location() + "afbpress/pub.asp?SectionID=1", kProductAgent), page,
                                MakeProgress(ProgressKind::kSearch, &count));
  if (!r.accepted || r.error) return 0;
  // Links ahead of the word "Year" are left out by parsing from there. The parser gets a view into
  // page, so page must outlive it.
  const std::size_t at = page.find("Year");
  if (at == std::string::npos) return 0;
  auto self = shared_from_this();
  html::CParsedHTML parsed(std::string_view(page).substr(at));
  for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a; a = html::FindAfterEnd(a, "a")) {
    const std::string href = html::GetAttribute(a, "href");
    if (!Contains(href, "DocID")) continue;
    const std::string linkText = html::GetInnerText(a);
    // FetchThread relies on this ending when it forms the file name.
    const std::string address = CombineUrl(Location(), href) + "&ALL";
    const std::size_t blank = linkText.find(' ');
    const std::string month = blank == std::string::npos ? linkText : linkText.substr(0, blank);
    const std::string year = blank == std::string::npos ? linkText : linkText.substr(blank + 1);
    const auto it = monthNumbers_.find(month);
    // "March 2003" splits into "March" and "2003" and gives 20030301. An unknown month counts as
    // 01, and a text without a blank serves as both parts, so "2003" gives 20030101.
    const std::string date = year + (it == monthNumbers_.end() ? "01" : it->second) + "01";
    if (!linkText.empty() && !address.empty()) {
      results->Add(std::make_shared<CAccessWorldBookInfo>(self, "Access World " + linkText + " issue.", address, date));
    }
  }
  return 0;
}

int32_t CAccessWorldSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CAccessWorldBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  const std::string& address = info->IssueAddress();
  const std::size_t doc = address.find("DocID=");
  // The 6 is the length of "DocID=". An address ending in DocID=123&ALL gives "123&ALL" and then
  // 123.htm; without a DocID the part after the last slash is used.
  std::string name = doc == std::string::npos ? AfterLastSlash(address) : address.substr(doc + 6);
  name = ReplaceBytes(name, "&ALL", ".htm");
  return FetchFile(Get(address, kProductAgent), name, files);
}

}  // namespace bibliant
