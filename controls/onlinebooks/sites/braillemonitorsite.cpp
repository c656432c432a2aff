// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/braillemonitorsite.h"

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"

namespace bibliant {

// Searches three publications by one table, whose rows give the page to read, the markers around
// its issue list and the kind that selects the parsing rules. SearchMagazineField takes the rows
// whose key holds the search text and hands them to ReadIssuePage. That method cuts the page down
// to the marked stretch and derives the address, date and title of an issue from its link. The
// dates rest on fixed character positions in the link addresses, so a change to an address before
// these are read shifts the result. FetchThread later downloads the address kept in the record.
enum class PublicationKind { kMonitor, kVoice, kFuture };

// The key must be in lower case, because the search text is lowered before the two are compared.
// The markers are searched in the page as it stands, so their case and markup count.
struct CBrailleMonitorSite::Publication {
  PublicationKind kind;
  const char* key;
  const char* page;
  const char* startMarker;
  const char* endMarker;
};

namespace {

// Positions count from 1; outside the text they give nothing.
std::string At(const std::string& s, std::size_t position1, std::size_t count) {
  // The test for 1 comes first because 0 - 1 would wrap round in the unsigned type. The size test
  // keeps substr from throwing on a short address.
  return position1 >= 1 && position1 - 1 < s.size() ? s.substr(position1 - 1, count) : std::string();
}


// The order counts: a page without its start marker ends the search, so the rows after it are not
// read.
const CBrailleMonitorSite::Publication kPublications[] = {
    {PublicationKind::kMonitor, "nfb braille monitor", "/bralmons.htm", "Click on the underlined issues", "2000"},
    {PublicationKind::kVoice, "nfb voice of diabetic", "/voice.htm", "Voice of the Diabetic</font>",
     "<a href=\"vod/vwin01tc.htm\">Winter 2001"},
    {PublicationKind::kFuture, "nfb future reflections", "/futref.htm", "most current issue",
     "<a href=\"/fr/fr8/frsf02tc.htm"},
};

const CBrailleMonitorSite::Publication* Publications(std::size_t& n) {
  n = sizeof kPublications / sizeof *kPublications;
  return kPublications;
}

}  // namespace

CBrailleMonitorSite::CBrailleMonitorSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "NFB Publications") {}

std::string CBrailleMonitorSite::Location() const { return TrimTrailingSlash(Table().nfb) + "/"; }

int32_t CBrailleMonitorSite::ReadIssuePage(const Publication& p, const BookInfosPtr& results, uint32_t& count,
                                           bool& stop) {
  const std::string origin = TrimTrailingSlash(Table().nfb);
  std::string page;
  const ReadResult r = ReadPage(Get(origin + p.page, kProductAgent), page, MakeProgress(ProgressKind::kSearch, &count));
  if (r.error) return r.error;
  const std::size_t start = page.find(p.startMarker);
  if (start == std::string::npos) {
    stop = true;
    return 0;
  }
  std::string text = page.substr(start);
  // The end marker is looked for after the start marker, so an earlier "2000" on the page does not
  // cut the list. Without an end marker the rest of the page is read.
  const std::size_t end = text.find(p.endMarker);
  if (end != std::string::npos) text.erase(end);
  auto self = shared_from_this();
  html::CParsedHTML parsed(text);
  for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a; a = html::FindAfterEnd(a, "a")) {
    // Lowering the address lets the "tc.htm" test and the letter comparisons below work for any
    // case.
    std::string href = LowerAnsi(html::GetAttribute(a, "href"));
    std::string linkText = html::ElementContent(a);
    if (p.kind == PublicationKind::kVoice) {
      // "Winter 2001" becomes "Winter"; the title takes its year from the address instead.
      linkText = linkText.substr(0, linkText.find(' '));
    } else if (p.kind == PublicationKind::kFuture) {
      ReplaceEntities(linkText);
      CleanText(linkText);
    }
    if (CompareBytes(linkText, " ") <= 0 || !Contains(href, "tc.htm")) continue;
    std::string year, month, title;
    switch (p.kind) {
      case PublicationKind::kMonitor:
        // With "bm/bm01/bm0105tc.htm", characters 11 to 14 are "0105": the year is 2001, the month
        // "05" and the file "bm/bm01/bm0105.zip".
        href = ReplaceBytes(href, "tc.htm", ".zip");
        year = "20" + At(href, 11, 2);
        month = At(href, 13, 2);
        title = "Braille Monitor " + year + " " + linkText + " issue.";
        break;
      case PublicationKind::kVoice: {
        href = ReplaceBytes(href, "tc", "all");
        year = "20" + At(href, 11, 2);
        // The letter is the last of a three-letter season: "vod/vodsum02tc.htm" has "m" at 10 and
        // "02" at 11, so the date is June 2002.
        const std::string m = At(href, 10, 1);
        month = m == "l" ? "09" : m == "m" ? "06" : m == "n" ? "12" : m == "r" ? "03" : "01";
        title = "Voice of the Diabetic " + year + " " + linkText + " issue.";
        break;
      }
      case PublicationKind::kFuture: {
        href = ReplaceBytes(href, "tc", "");
        // Counting from the last slash makes the folder's length irrelevant.
        // "/fr/fr22/fr03sptc.htm" leaves "fr03sp.htm", where "03" gives 2003 and "p" gives March.
        const std::string segment = AfterLastSlash(href);
        year = "20" + At(segment, 3, 2);
        const std::string m = At(segment, 6, 1);
        month = m == "a" ? "09" : m == "p" ? "03" : m == "s" ? "06" : "01";
        title = "Future Reflections " + linkText + " issue.";
        break;
      }
    }
    // A leading slash is dropped so that origin and path are joined by exactly one.
    const std::string fileAddress = origin + "/" + (href.empty() || href[0] != '/' ? href : href.substr(1));
    if (!linkText.empty() && !fileAddress.empty()) {
      results->Add(std::make_shared<CBrailleMonitorBookInfo>(self, title, fileAddress, year + month + "01"));
    }
  }
  return 0;
}

int32_t CBrailleMonitorSite::SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) {
  if (field != FIELD_TITLE) return kFieldNotUsable;
  ReportSearchProgress(0, 0);
  results = CBookInfos::Create();
  // Matched without regard to case, as every other contains is.
  const std::string term = LowerAnsi(text);
  uint32_t count = 0;
  int32_t result = 0;
  std::size_t n = 0;
  const Publication* list = Publications(n);
  // A read error lets the loop go on to the next matching publication, while stop ends it.
  for (std::size_t i = 0; i < n && !terminateSearch_; ++i) {
    if (!Contains(list[i].key, term)) continue;
    bool stop = false;
    result = ReadIssuePage(list[i], results, count, stop);
    if (stop) break;
  }
  return terminateSearch_ ? kTerminatedByUser : result;
}

int32_t CBrailleMonitorSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CArchiveIssueInfo*>(&book);
  if (!info) return kCannotFindFile;
  return FetchFile(Get(info->FileAddress(), kProductAgent), AfterLastSlash(info->FileAddress()), files);
}

}  // namespace bibliant
