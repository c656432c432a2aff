// Zandrel Tessaly - GPL-3.0-or-later
// The Bookshare log-in, the member and format choice, and the download of
// a book or a periodical issue.
#include <cstdio>
#include <map>

#include "controls/onlinebooks/htmlscan.h"
#include "controls/onlinebooks/searchablefile.h"
#include "controls/onlinebooks/sites/booksharesite.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"
#include "platform/core/files.h"

namespace bibliant {
namespace {

// Turns a chosen book or periodical issue into a saved file. FetchThread drives it: for a book it
// asks FindDownloadLink for an address, and when that succeeds with an empty link it logs in and
// asks again; an issue already carries its download address. FindDownloadLink may call
// SelectMember, whose choice is held at the service, so the page has to be read again afterwards
// to show that member's downloads. The count reference runs through these calls so that progress
// adds up over all the requests of one fetch.
constexpr const char* kLoginPath = "/web/MembersLogin.html";

// Cuts a leading script block off a download that is longer than it said:
// everything up to and including the first "</script>" and line feed.
void RemoveLeadingScript(const std::string& path, uint64_t announced) {
  // Early returns leave the download as it is; the path is replaced only by the rename at the end.
  CSearchableFile file;
  if (!file.OpenRead(path)) return;
  const int64_t length = file.Length();
  // An announced length of 0 means that none was given, so there is nothing to compare with. With
  // 5000 announced, a file of 5000 bytes is left alone and one of 5200 is looked into.
  if (announced == 0 || length <= static_cast<int64_t>(announced)) return;
  char head[7];
  if (file.Read(head, sizeof head) != 7 || std::string_view(head, 7) != "<script") return;
  file.Find("</script>\n", false);
  LocalFile rest;
  // The remainder goes beside the download, under its name with a "2" added, so that the rename
  // below stays within one folder.
  if (!rest.Create(AfterLastSlash(path) + "2", path.substr(0, path.rfind('/')))) return;
  char buffer[16384];
  for (int64_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) {
    if (!rest.Write(buffer, static_cast<std::size_t>(n))) return;
  }
  // The source is closed before its name is taken over by the remainder.
  file.Close();
  const std::string restPath = rest.Path();
  if (!rest.Keep()) return;
  // When the rename fails, the extra copy is removed and the download stays under its own name,
  // script included.
  if (!zt::files::RenameOver(restPath, path)) ::remove(restPath.c_str());
}

}  // namespace

// Judges by the sign-off link on the home page. A page that can't be read counts as not logged in,
// so the caller goes on to ask for a log-in.
bool CBookshareSite::IsLoggedIn(uint32_t& count, ProgressKind kind) {
  std::string page;
  const ReadResult r = ReadPage(Get(Location()), page, MakeProgress(kind, &count));
  return r.accepted && r.error == 0 && Contains(page, "MembersLogin.html?signoff=1");
}

int32_t CBookshareSite::LogIn(const std::string& user, const std::string& password, uint32_t& count,
                              ProgressKind kind) {
  const std::string address = Origin() + kLoginPath;
  const std::optional<UrlParts> parts = SplitUrl(address);
  // Credentials go over https only; a redirect to http is refused by the
  // transport, never retried without the secure flag.
  if (!parts || !parts->IsSecure()) return kInsecureLogin;
  TransferRequest post;
  post.method = "POST";
  post.url = address;
  post.headers = {
      "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, application/msword, */*",
      "Accept-Language: en-us", "Content-Type: application/x-www-form-urlencoded", "Referer: " + address};
  // Both values are form-encoded, since a bare "&" or "=" in a password would otherwise be read as
  // the start of another field.
  post.body = "email=" + FormEncode(user) + "&password=" + FormEncode(password) + "&operation=submit";
  std::string answer;
  const ReadResult r = ReadPage(post, answer, MakeProgress(kind, &count), 999);
  if (!r.accepted) return kCannotLogIn;
  if (r.error) return kCannotLogIn;
  // A refused log-in is known only by the text of the answer page, so this test comes after the
  // transfer itself has succeeded.
  if (Contains(answer, "Log in Error") || Contains(answer, "Error:")) return kWrongLogin;
  return 0;
}

// The result has to be read together with answered. False with 0 means that the user gave no
// log-in, and false with kInsecureLogin that the question was never put; searches that work for
// visitors go on in both cases. Once answered is true, a result other than 0 is a failed log-in.
int32_t CBookshareSite::EnsureLogIn(uint32_t& count, ProgressKind kind, bool& answered) {
  answered = false;
  if (IsLoggedIn(count, kind)) {
    answered = true;
    return 0;
  }
  const std::optional<UrlParts> parts = SplitUrl(Origin());
  if (!parts || !parts->IsSecure()) return kInsecureLogin;
  std::string user, password;
  if (!AskLogin(user, password)) return 0;
  answered = true;
  return LogIn(user, password, count, kind);
}

// Builds links and names in step, so that an index into the names offered to the user picks the
// matching link. "Self", when present, is entry 0.
int32_t CBookshareSite::SelectMember(const std::string& pageAddress, const std::string& roster,
                                     const std::string& self, uint32_t& count, CBookInfo& book) {
  int32_t result = kCannotLogIn;
  std::vector<std::string> links, names;
  if (!self.empty()) {
    links.push_back(CombineUrl(pageAddress, self));
    names.push_back("Self");
  }
  if (!roster.empty()) {
    const std::string rosterAddress = CombineUrl(pageAddress, roster);
    std::string page;
    const ReadResult r = ReadPage(Get(rosterAddress, kProductAgent), page, MakeProgress(ProgressKind::kFetch, &count));
    if (r.accepted) {
      result = r.error;
      html::CParsedHTML parsed(page);
      for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a; a = html::FindAfterEnd(a, "a")) {
        const std::string href = html::GetAttribute(a, "href");
        if (!Contains(href, "&member_id=")) continue;
        links.push_back(CombineUrl(rosterAddress, href));
        names.push_back(html::GetInnerText(a));
      }
    }
  }
  // With nobody to choose, the outcome of the roster page is returned. That is 0 when the page was
  // read without error but listed no member, and kCannotLogIn when it was not accepted.
  if (links.empty()) return result;
  int32_t index = 0;
  // A single entry is taken without a question, leaving index at 0.
  if (links.size() >= 2) {
    bool cancel = false;
    index = AskMemberSelection(book, names, cancel);
    if (cancel) return kCancelled;
  }
  // Asking for the member's link makes the choice at the service.
  std::string page;
  const ReadResult r = ReadPage(Get(links[static_cast<std::size_t>(index)], kProductAgent), page,
                                MakeProgress(ProgressKind::kFetch, &count));
  if (!r.accepted) return kCannotLogIn;
  return r.error;
}

// A return of 0 does not promise a link: a page read without error that shows neither downloads
// nor a roster gives 0 and leaves link empty, which FetchThread takes as the sign to log in.
int32_t CBookshareSite::FindDownloadLink(CBookInfo& book, std::string& link, bool selectionAllowed,
                                         uint32_t& count) {
  const auto* info = dynamic_cast<const CBookshareBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  // Ordered by FormatPreference, so the formats are offered by grade and not in page order.
  std::map<std::string, std::string, FormatPreference> formatLinks;
  std::string roster, self;
  int32_t result = kCannotOpenUrl;
  std::string page;
  const ReadResult r = ReadPage(Get(info->PageAddress(), kProductAgent), page, MakeProgress(ProgressKind::kFetch, &count));
  if (r.accepted) {
    result = r.error;
    const std::string limit = "mailto:" + Table().bookshareSupport + "?subject=Download limit extension request";
    html::CParsedHTML parsed(page);
    // The result test ends the walk at the download limit link and skips it altogether when the
    // page came with an error.
    for (html::CHTMLNode* a = html::FirstElement(parsed, "a"); a && result == 0; a = html::FindAfter(a, "a")) {
      const std::string href = html::GetAttribute(a, "href");
      if (Contains(href, "Download.html?publishtitleid=")) {
        if (!html::EndOf(a)) continue;
        std::string name = html::ElementContent(a);
        ReplaceEntities(name);
        // A later name of the same grade keeps the first name's entry.
        formatLinks[name] = "/web/" + href;
      } else if (href == limit) {
        result = kDownloadLimitReached;
      } else if (Contains(href, "org_select_download_student")) {
        roster = href;
      } else if (Contains(href, "&self_download=1")) {
        self = href;
      }
    }
  }
  // Download links collected before the walk ended take precedence over result.
  if (!formatLinks.empty()) {
    if (selectionAllowed && (!roster.empty() || !self.empty())) {
      SelectMember(info->PageAddress(), roster, self, count, book);
    }
    if (formatLinks.size() == 1) {
      link = formatLinks.begin()->second;
      return 0;
    }
    std::vector<std::string> names;
    for (const auto& [name, href] : formatLinks) names.push_back(name);
    bool cancel = false;
    const int32_t index = AskFormatSelection(book, names, cancel);
    if (cancel) return kCancelled;
    // The index counts in map order, the order in which names was filled, and must lie within the
    // map.
    link = std::next(formatLinks.begin(), index)->second;
    return 0;
  }
  // The page offers a roster but no formats yet, so a member must be chosen first. Passing false
  // below limits this to one further read.
  if (selectionAllowed && !roster.empty()) {
    const int32_t selected = SelectMember(info->PageAddress(), roster, self, count, book);
    if (selected != 0) return selected;
    // The page again, now for the chosen member, without a second question.
    return FindDownloadLink(book, link, false, count);
  }
  return result;
}

int32_t CBookshareSite::FetchThread(CBookInfo& book, std::vector<std::string>& files) {
  const auto* info = dynamic_cast<const CBookshareBookInfo*>(&book);
  if (!info) return kCannotFindFile;
  uint32_t count = 0;
  std::string address;
  if (book.GetType() == "Book") {
    std::string link;
    int32_t r = FindDownloadLink(book, link, true, count);
    if (r != 0) return r;
    if (link.empty()) {
      // A visitor sees no download: the member logs in and the page is
      // read again.
      const std::optional<UrlParts> parts = SplitUrl(Origin());
      if (!parts || !parts->IsSecure()) return kInsecureLogin;
      std::string user, password;
      if (!AskLogin(user, password)) return kCancelled;
      r = LogIn(user, password, count, ProgressKind::kFetch);
      if (r != 0) return r;
      r = FindDownloadLink(book, link, true, count);
      // A successful log-in that still yields no link is reported as kWrongLogin, so an empty link
      // never reaches the download.
      if (link.empty()) return r != 0 ? r : kWrongLogin;
      if (r != 0) return r;
    }
    address = Origin() + link;
  } else {
    // For an issue the page address is itself the download address, set when the search made the
    // entry.
    address = info->PageAddress();
  }

  TransferRequest request = Get(address, kProductAgent);
  request.headers = {"Accept: */*", "Accept-Language: en-us", "Referer: " + info->PageAddress()};
  uint64_t announced = 0;
  Progress progress = MakeProgress(ProgressKind::kFetch, &count);
  // Records the length for RemoveLeadingScript and turns it into a running total: 5000 bytes after
  // 1000 already counted give 6000. The lambda holds announced by reference, so that variable must
  // outlive the transfer.
  progress.sizeFromLength = [&announced](uint64_t length, uint32_t before) {
    announced = length;
    return length ? static_cast<uint32_t>(length) + before : 0;
  };
  SaveOptions options;
  options.uniquePrefix = "BKS";
  // Only a name ending in ".bks", in either case, is taken over, without its folders:
  // "/a/Title.BKS" gives "Title.BKS". The size test comes first because substr would throw on a
  // location shorter than four characters.
  options.nameFromAnswer = [](const TransferResponse& r) -> std::optional<std::string> {
    const std::optional<std::string> location = r.Header("Content-Location");
    if (!location) return std::string();  // a fresh name
    if (location->size() < 4 || LowerAnsi(location->substr(location->size() - 4)) != ".bks") return std::nullopt;
    return AfterLastSlash(*location);
  };
  const ReadResult r = SaveWith([&](TransferSink& sink) { return Perform(request, sink, &terminateFetch_); },
                                std::string(), progress, 299, options);
  int32_t result = kCannotOpenUrl;
  if (r.accepted && !r.refused) {
    result = r.error;
    // A transfer without error but without a file is still a failure; otherwise an empty path
    // would be handed to the caller.
    if (result == 0 && r.path.empty()) result = kCannotReadInternetFile;
    if (result == 0) RemoveLeadingScript(r.path, announced);
  }
  // A stop by the user outranks any other outcome, even a finished download, and the file is
  // removed because its path is not passed on.
  if (terminateFetch_) {
    if (!r.path.empty()) ::remove(r.path.c_str());
    return kTerminatedByUser;
  }
  if (result == 0) files.push_back(r.path);
  return result;
}

}  // namespace bibliant
