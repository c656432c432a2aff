// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/sites/tnauksite.h"

#include <cstdio>

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/localfile.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace bibliant {
namespace {

// Finds newspaper and magazine issues on a member bulletin board and turns a chosen issue into a
// local text file. A search logs in once and runs through the four groups; in each, the index
// gives publication names by two-letter code, and the file names in the listing give code and
// date. The matches become book records that carry the address of the zip file. A fetch needs such
// a record: it downloads the archive, takes out the one member named after it and deletes the
// archive. Both report the user's stop as kTerminatedByUser.
std::string Trim(const std::string& s) { return std::string(zt::text::TrimAny(s)); }

}  // namespace

CTNAUKBookInfo::CTNAUKBookInfo(const BookSitePtr& site, std::string title, std::string fileAddress, std::string date)
    : CBookInfo(site), fileAddress_(std::move(fileAddress)), date_(std::move(date)) {
  title_ = std::move(title);
  language_ = 9;
}

// The name is matched without regard to case; an unknown name, or a record without a date, gives
// an empty string.
std::string CTNAUKBookInfo::GetExtraProperty(std::string_view name) const {
  return !date_.empty() && LowerAnsi(name) == "date" ? date_ : std::string();
}

// A record of another type fails the cast and is unequal. The file address must match as well as
// the values the base class compares.
bool CTNAUKBookInfo::IsEqual(const CBookInfo& other) const {
  const auto* o = dynamic_cast<const CTNAUKBookInfo*>(&other);
  return o && o->fileAddress_ == fileAddress_ && CompareValues(other);
}

CTNAUKSite::CTNAUKSite(CBibliantCtrl* control, SiteContext context)
    : CBookSite(control, std::move(context), "Talking Newspaper UK"),
      monthNames_{{"01", "January"}, {"02", "February"}, {"03", "March"},     {"04", "April"},
                  {"05", "May"},     {"06", "June"},     {"07", "July"},      {"08", "August"},
                  {"09", "September"}, {"10", "October"}, {"11", "November"}, {"12", "December"}} {}

std::string CTNAUKSite::Location() const { return TrimTrailingSlash(Table().tnauk) + "/"; }

std::string CTNAUKSite::Board() const { return TrimTrailingSlash(Table().tnauk) + "/bbs/"; }

std::map<std::string, std::string> CTNAUKSite::ReadIndex(const std::string& text, bool quarterly) {
  std::map<std::string, std::string> codes;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Read as lines of at most 99 characters: a longer line is several.
    std::size_t end = text.find('\n', pos);
    std::size_t next = end == std::string::npos ? text.size() : end + 1;
    // A line of 250 characters is read as pieces of 99, 99 and 52, and each piece must pass the
    // tests below on its own to count as an entry.
    if (next - pos > 99) next = pos + 99;
    const std::string line(zt::text::LTrimAny(std::string_view(text).substr(pos, next - pos)));
    pos = next;
    if (line.size() < 3) continue;
    const bool tab = line.find('\t') != std::string::npos;
    // An entry has a space as its fourth character or a tab somewhere. "AB: The Paper" passes and
    // gives code AB; "AB - The Paper" has a dash there and no tab, so it is skipped.
    if (!(line.size() >= 4 && line[3] == ' ') && !tab) continue;
    const std::string code = line.substr(0, 2);
    // The name starts after the code and one separator. Trailing stars go first and hash signs
    // second, so "Paper#*" becomes "Paper".
    std::string name = Trim(line.size() > 3 ? line.substr(3) : std::string());
    while (!name.empty() && name.back() == '*') name.pop_back();
    while (!name.empty() && name.back() == '#') name.pop_back();
    if (quarterly) {
      const std::size_t t = name.find('\t');
      // Quarterly entries have one more column before the name: "Spring" tab "Gardener" is cut to
      // "Gardener".
      if (t != std::string::npos) name = name.substr(t + 1);
    }
    // A code that occurs twice keeps the name from its later line.
    codes[code] = name;
  }
  return codes;
}

// Reads the group's index for the names, then its listing for the files, and joins the two by
// code. The result starts as a failure and is cleared when either page is accepted. Without an
// index no code has a name, so no issue can match.
int32_t CTNAUKSite::SearchGroup(const std::string& group, const std::string& term, const BookInfosPtr& results,
                                uint32_t& count, const std::string& user, const std::string& password) {
  int32_t result = kCannotOpenUrl;
  std::map<std::string, std::string> codes;
  // The index is read into memory: no fixed name in the temporary folder.
  TransferRequest request = Get(Board() + group + "/00_Index.TXT", kProductAgent);
  request.userName = user;
  request.password = password;
  std::string index;
  Progress progress = MakeProgress(ProgressKind::kSearch, &count);
  progress.sizeFromLength = [](uint64_t length, uint32_t) { return static_cast<uint32_t>(length); };
  const ReadResult r = ReadPage(request, index, progress);
  if (r.accepted && !terminateSearch_) {
    if (r.error) return r.error;
    result = 0;
    codes = ReadIndex(index, group == "Quarterly");
  }
  // The same request is used again, so the listing is read with the login set above.
  request.url = Board() + group;
  std::string listing;
  const ReadResult l = ReadPage(request, listing, MakeProgress(ProgressKind::kSearch, &count));
  if (l.accepted && !terminateSearch_) {
    result = l.error;
    if (result != 0) return result;
  }
  auto self = shared_from_this();
  html::CParsedHTML parsed(listing);
  for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a && !terminateSearch_; a = html::FindAfterEnd(a, "a")) {
    const std::string href = html::GetAttribute(a, "href");
    // Eight characters are the least that the substr calls below need for code, year, month and
    // day.
    if (!Contains(href, ".ZIP") || href.size() < 8) continue;
    const auto found = codes.find(href.substr(0, 2));
    const std::string name = found == codes.end() ? std::string() : found->second;
    // An empty name means a code the index does not know. The term arrives in lower case from
    // SearchMagazineField.
    if (name.empty() || !Contains(LowerAnsi(name), term)) continue;
    const std::string yy = href.substr(2, 2);
    const std::string mm = href.substr(4, 2);
    // AB0305.ZIP has ten characters and no day, so it counts as the 1st; in AB030512.ZIP the day
    // is 12.
    const std::string dd = href.size() == 10 ? "01" : href.substr(6, 2);
    // Years that start with 9 belong to the 1900s: 99 gives 1999 and 03 gives 2003.
    const std::string year = (yy[0] == '9' ? "19" : "20") + yy;
    const auto month = monthNames_.find(mm);
    const std::string monthName = month == monthNames_.end() ? "January" : month->second;
    // With AB listed as "The Paper", AB030512.ZIP becomes "The Paper May 12 2003 issue" with the
    // date 20030512.
    results->Add(std::make_shared<CTNAUKBookInfo>(self, name + " " + monthName + " " + dd + " " + year + " issue",
                                                  Board() + group + "/" + href, year + mm + dd));
  }
  return terminateSearch_ ? kTerminatedByUser : result;
}

int32_t CTNAUKSite::SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) {
  if (field != FIELD_TITLE) return kFieldNotUsable;
  uint32_t count = 0;
  ReportSearchProgress(0, 0);
  // Created before the login, so the caller holds a collection, though an empty one, even when the
  // login fails.
  results = CBookInfos::Create();
  std::string user, password;
  const int32_t login = MemberLogIn(Board(), ProgressKind::kSearch, user, password);
  if (login != 0) return login;
  const std::string term = LowerAnsi(text);
  for (const char* group : {"Daily", "Weekly", "Monthly", "Quarterly"}) {
    const int32_t r = SearchGroup(group, term, results, count, user, password);
    // The first group that fails ends the search; what earlier groups added stays in results.
    if (r != 0) return r;
  }
  return 0;
}

int32_t CTNAUKSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CTNAUKBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  const std::string name = AfterLastSlash(info->FileAddress());
  uint32_t count = 0;
  Progress progress = MakeProgress(ProgressKind::kFetch, &count);
  progress.sizeFromLength = [](uint64_t length, uint32_t) { return static_cast<uint32_t>(length); };
  const ReadResult r = SaveToTemp(Get(info->FileAddress(), kProductAgent), name, progress);
  if (!r.accepted) return terminateFetch_ ? kTerminatedByUser : kCannotOpenUrl;
  if (r.error) return r.error;
  if (r.path.empty()) return terminateFetch_ ? kTerminatedByUser : kCannotReadInternetFile;

  // Only the issue's text is taken out of the archive, under a name made
  // here: a member never chooses where it is written.
  int32_t result = kCannotFindFile;
  try {
    // An issue's text: a few hundred pages at most.
    constexpr uint64_t kMaxIssueBytes = uint64_t{64} << 20;
    zt::zipkit::ZipArchive zip(r.path, zt::zipkit::ZipArchive::Mode::kRead, kMaxIssueBytes);
    // SearchGroup accepts links with an upper-case ".ZIP", which is what gets replaced here.
    // AB030512.ZIP leads to the member ab030512.doc.
    const std::string wanted = LowerAnsi(ReplaceBytes(name, ".ZIP", ".DOC"));
    for (const zt::zipkit::ZipItem& item : zip.Items()) {
      // Just the last part of the member's path is compared, without regard to case, so the text
      // is found inside a folder too.
      if (item.isFolder || LowerAnsi(AfterLastSlash(item.name, true)) != wanted) continue;
      LocalFile out;
      if (!out.Create(ReplaceBytes(name, ".ZIP", ".DOC") + ".txt")) {
        result = kCannotCreateLocalFile;
        break;
      }
      const std::string path = out.Path();
      out.Keep();
      zip.ExtractTo(item.index, path);
      // The path is handed out after ExtractTo has returned; if that throws, files stays as it
      // was.
      files.push_back(path);
      result = 0;
      break;
    }
  } catch (const zt::Error&) {
    // A damaged archive: no text to hand out.
    result = kCannotReadInternetFile;
  }
  ::remove(r.path.c_str());
  return FetchResult(files, result);
}

}  // namespace bibliant
