// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_ONLINEMODULE_H
#define APP_ONLINE_FRONT_ONLINEMODULE_H

// The online books front-end's state and its small procedures: the "%%"
// message formatter, the table of listed search results, the download
// queue with its running download, the remembered site choices (with the
// member user names typed for them) and the record of the current search.
// UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bibliant {
class CBookInfo;
class CBookSites;
}  // namespace bibliant

namespace Online {

// Fills the first "%%" of message with value (exact match, nothing else
// changes); a message without one comes back as it is.
std::string InsertMessageParam(const std::string& message, const std::string& value);
std::string InsertMessageParams2(const std::string& message, const std::string& value1,
                                 const std::string& value2);
// The first " (Subscription Service)", found without regard to case, removed.
std::string StripSubscriptionSuffix(const std::string& text);
// part x 100 / whole, truncated, without overflow for any 32-bit counts.
int64_t Percent(int64_t part, int64_t whole);

using BookPtr = std::shared_ptr<bibliant::CBookInfo>;

struct FetchQueueItem {
  BookPtr Info;
  bool Waiting = false;
};

// A table that holds one empty entry when empty; Count gives the entries
// that hold a book (the upper bound, plus one when the last holds a book).
class BookTable {
 public:
  BookTable() { Clear(); }
  void Clear() { items_.assign(1, FetchQueueItem{}); }
  int Count() const;
  void Append(BookPtr book, bool waiting);
  std::vector<FetchQueueItem>& Items() { return items_; }
  const std::vector<FetchQueueItem>& Items() const { return items_; }

 private:
  std::vector<FetchQueueItem> items_;
};

struct CurrentFetchState {
  bool Fetching = false;
  std::string FetchTitle;
  int32_t FetchTransferred = 0;
  int32_t DownloadSize = 0;
};
// The status bar's text for the running download ("" when none).
std::string FetchStatusText(const CurrentFetchState& fetch);

struct SiteInfoEntry {
  std::string Name;
  bool Checked = false;
  std::string UserName;
  // Typed for the run only: never written to the settings.
  std::string Password;
};
using SiteInfoList = std::vector<SiteInfoEntry>;

// The last used index (-1 for none): the upper bound, one less when the
// last entry has no name.
int LastSiteInfoIndex(const SiteInfoList& list);
// Reads records "name,flag,user,password;" into list (names matched with
// case counting; a record cut short ends the reading).  Commas, semicolons
// and percent signs in a field are read back from "%2C", "%3B", "%25".
void ParseSiteInfo(const std::string& text, SiteInfoList& list);
// The records worth keeping (a ticked site with no log-in is left out),
// passwords always empty.
std::string FormatSiteInfo(const SiteInfoList& list);
// The remembered log-in of a site (names without regard to case): true
// when both texts are there.
bool GetSiteLogin(const std::string& site, std::string& userName, std::string& password,
                  const SiteInfoList& list);
void SetSiteLogin(const std::string& site, const std::string& userName, const std::string& password,
                  SiteInfoList& list);
// After a refused log-in: the site's user name and password are emptied.
void ForgetSiteLogin(const std::string& site, SiteInfoList& list);

// The program-wide record of one online search.
struct OnlineSearchRequest {
  enum Kinds { kBooks = 0, kNews = 1, kPatches = 2, kMagazines = 3 };
  int Kind = kBooks;
  bool FirstIsTitle = false;
  std::string FirstValue;
  int SecondFlag = 0;
  std::string SecondValue;
  int Combination = 0;
  std::string Query;
  int DialogResult = 2;
  int StatusResult = 0;
  int ToMonthIndex = 0;
  std::string ToYear;
};

// What a log-in prompt shows and answers.
struct LoginPromptState {
  std::string SiteCaption;
  std::string LoginSite;
  bool HideUserName = false;
  std::string PromptUserName;
  std::string PromptPassword;
  std::string PromptResult = "2";
  bool ForSearching = false;
};

struct MemberPromptState {
  std::vector<std::string> MemberNames;
  int MemberChoice = -1;
  int LastMemberIndex = 0;
};

// The magazine search's date clauses: "From \"mm yyyy\"" becomes
// ">=\"yyyymm01\"" and "To \"mm yyyy\"" "<=\"yyyymm31\"".
std::string ConvertDateRange(const std::string& expression);

// A control's error message as a sentence of a longer text: without its
// final full stop, and, for the errors of a site that could not be
// reached, saying so plainly.
std::string BookErrorText(int32_t errorCode, const std::string& message);

// Bookshare's name as the prompts show it: the machine setting
// "BookshareWebName" of the Online group, "Bookshare.org" by default.
std::string BookshareWebName();

}  // namespace Online

#endif  // APP_ONLINE_FRONT_ONLINEMODULE_H
