// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/front/onlinemodule.h"

#include "app/core/lexicalmodule.h"
#include "app/core/registrysettings.h"
#include "app/online/front/onlinegroup.h"
#include "platform/core/text.h"

namespace Online {

// Keeps the bookkeeping behind the online book windows: it fills "%%" markers in messages, counts
// and appends entries in a download table, and turns the remembered site list into settings text
// and back. Both the table and the site list may end in an empty entry, so code that needs the
// last used entry asks Count or LastSiteInfoIndex and not the vector's size. ParseSiteInfo and
// FormatSiteInfo are two ends of one record format and must change together, with Escape and
// Unescape between them.
std::string InsertMessageParam(const std::string& message, const std::string& value) {
  const std::size_t at = message.find("%%");
  if (at == std::string::npos) return message;
  return message.substr(0, at) + value + message.substr(at + 2);
}

std::string InsertMessageParams2(const std::string& message, const std::string& value1,
                                 const std::string& value2) {
  // The inner call uses up the first marker, so value2 lands in the second, provided value1 holds
  // no "%%" itself: "%% of %%" with "5" and "Title" gives "5 of Title".
  return InsertMessageParam(InsertMessageParam(message, value1), value2);
}

std::string StripSubscriptionSuffix(const std::string& text) {
  return LexicalModule::ReplaceFirst(text, " (Subscription Service)", "");
}

std::string BookshareWebName() {
  return varModule::GetRegistrySettingQuiet(kOnlineGroup, "BookshareWebName", "Bookshare.org", true);
}

std::string BookErrorText(int32_t errorCode, const std::string& message) {
  // Full stops and blanks are stripped from the end together, so "Failed. " becomes "Failed" and
  // the caller or the sentence added below can supply its own stop.
  std::string text = message;
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  // No session, an index or an address that could not be opened.
  for (int32_t code : {604, 606, 613, 622}) {
    if (errorCode != code) continue;
    text += ". The site could not be reached. This computer may not be connected to the internet";
    break;
  }
  return text;
}

int64_t Percent(int64_t part, int64_t whole) { return whole == 0 ? 0 : part * 100 / whole; }

int BookTable::Count() const {
  if (items_.empty()) return 0;
  const int upper = static_cast<int>(items_.size()) - 1;
  // Only the last entry is tested: a cleared table has one entry without a book and gives 0, and
  // the same table with a book in it gives 1.
  return upper + (items_.back().Info ? 1 : 0);
}

void BookTable::Append(BookPtr book, bool waiting) {
  // Count is also the index of the first free slot, so the first book overwrites the empty entry
  // left by Clear, and later ones lengthen the table by one.
  const std::size_t at = static_cast<std::size_t>(Count());
  if (items_.size() <= at) items_.resize(at + 1);
  items_[at] = FetchQueueItem{std::move(book), waiting};
}

std::string FetchStatusText(const CurrentFetchState& fetch) {
  if (!fetch.Fetching) return {};
  if (fetch.DownloadSize != 0) {
    // The casts read the signed fields as unsigned, so a count past 2147483647 that has wrapped to
    // a negative value still gives a right percentage.
    const int64_t percent = Percent(static_cast<uint32_t>(fetch.FetchTransferred),
                                    static_cast<uint32_t>(fetch.DownloadSize));
    return InsertMessageParams2("%% percent of %% has been downloaded.", std::to_string(percent),
                                fetch.FetchTitle);
  }
  return InsertMessageParams2("%% characters of %% have been downloaded.",
                              std::to_string(fetch.FetchTransferred), fetch.FetchTitle);
}

int LastSiteInfoIndex(const SiteInfoList& list) {
  if (list.empty()) return -1;
  const int upper = static_cast<int>(list.size()) - 1;
  return list.back().Name.empty() ? upper - 1 : upper;
}

namespace {

// The record separators are written escaped inside a field, so a user name
// holding one does not break the records after it.
std::string Escape(const std::string& field) {
  // The percent sign must be escaped as well, or a name that really contains "%2C" would come back
  // with a comma: "a,b%" is written as "a%2Cb%25".
  std::string out;
  for (char c : field) {
    if (c == '%') out += "%25";
    else if (c == ',') out += "%2C";
    else if (c == ';') out += "%3B";
    else out += c;
  }
  return out;
}

std::string Unescape(const std::string& field) {
  std::string out = field;
  out = zt::text::ReplaceAll(out, "%2C", ",", true);
  out = zt::text::ReplaceAll(out, "%3B", ";", true);
  // "%25" has to be undone last. Done first, the written form "%252C" would turn into "%2C" and
  // then wrongly into a comma.
  return zt::text::ReplaceAll(out, "%25", "%");
}

// The characters up to the next separator from at; false when there is none.
bool Take(const std::string& text, std::size_t& at, char separator, std::string& field) {
  const std::size_t end = text.find(separator, at);
  // On failure neither at nor field is changed.
  if (end == std::string::npos) return false;
  field = Unescape(text.substr(at, end - at));
  at = end + 1;
  return true;
}

}  // namespace

void ParseSiteInfo(const std::string& text, SiteInfoList& list) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::string name, flag, user, password;
    // The fields are locals until all four are read, so a record cut short is dropped whole while
    // the records before it stay in the list.
    if (!Take(text, at, ',', name) || !Take(text, at, ',', flag) || !Take(text, at, ',', user) ||
        !Take(text, at, ';', password))
      return;
    const int last = LastSiteInfoIndex(list);
    int found = -1;
    for (int i = 0; i <= last; ++i) {
      if (list[static_cast<std::size_t>(i)].Name == name) {
        found = i;
        break;
      }
    }
    if (found < 0) {
      // A new site goes right after the last used entry, which reuses a nameless last entry if
      // there is one.
      found = last + 1;
      if (static_cast<int>(list.size()) <= found) list.resize(static_cast<std::size_t>(found) + 1);
    }
    list[static_cast<std::size_t>(found)] = SiteInfoEntry{name, flag == "1", user, password};
  }
}

std::string FormatSiteInfo(const SiteInfoList& list) {
  std::string text;
  const int last = LastSiteInfoIndex(list);
  for (int i = 0; i <= last; ++i) {
    const SiteInfoEntry& e = list[static_cast<std::size_t>(i)];
    // A ticked site without a log-in is not written; an unticked one is, since its "0" flag would
    // otherwise be lost.
    if (e.UserName.empty() && e.Password.empty() && e.Checked) continue;
    // The password field is written empty but keeps its place, because ParseSiteInfo needs four
    // fields: "SiteA,0,user1,;".
    text += Escape(e.Name) + "," + (e.Checked ? "1" : "0") + "," + Escape(e.UserName) + ",;";
  }
  return text;
}

bool GetSiteLogin(const std::string& site, std::string& userName, std::string& password,
                  const SiteInfoList& list) {
  userName.clear();
  password.clear();
  const int last = LastSiteInfoIndex(list);
  for (int i = 0; i <= last; ++i) {
    const SiteInfoEntry& e = list[static_cast<std::size_t>(i)];
    if (!zt::text::EqualsNoCase(e.Name, site)) continue;
    userName = e.UserName;
    password = e.Password;
    break;
  }
  // A site with only a user name gives false, yet userName stays filled in for the caller.
  return !userName.empty() && !password.empty();
}

void SetSiteLogin(const std::string& site, const std::string& userName, const std::string& password,
                  SiteInfoList& list) {
  const int last = LastSiteInfoIndex(list);
  for (int i = 0; i <= last; ++i) {
    SiteInfoEntry& e = list[static_cast<std::size_t>(i)];
    if (!zt::text::EqualsNoCase(e.Name, site)) continue;
    e.UserName = userName;
    e.Password = password;
    return;
  }
  // Cuts off a nameless last entry before adding, so that no gap is left in front of the new site.
  list.resize(static_cast<std::size_t>(last + 1));
  list.push_back(SiteInfoEntry{site, true, userName, password});
}

void ForgetSiteLogin(const std::string& site, SiteInfoList& list) {
  // There is no stop at the first match: ParseSiteInfo can hold two names that differ only in
  // case, and both are emptied.
  for (SiteInfoEntry& e : list) {
    if (!zt::text::EqualsNoCase(e.Name, site)) continue;
    e.UserName.clear();
    e.Password.clear();
  }
}

namespace {

// Every "<word> \"mm yyyy" after the first <word> becomes
// "<op>\"yyyymm<day>".
std::string ConvertOne(const std::string& expression, const std::string& word, const std::string& op,
                       const std::string& day) {
  const std::size_t found = expression.find(word);
  if (found == std::string::npos) return expression;
  const std::size_t quote = expression.find('"', found);
  if (quote == std::string::npos) return expression;
  const std::size_t s = quote + 1;
  const std::size_t blank = expression.find(' ', s);
  if (blank == std::string::npos) return expression;
  const std::string month = expression.substr(s, blank - s);
  const std::string year = expression.substr(blank + 1, 4);
  // Rebuilds the exact text to look for, so only clauses with the same month and year as the first
  // one are replaced.
  const std::string from = word + " \"" + month + " " + year;
  // The closing quote is not part of the match and stays in place. The month is copied as it
  // stands, so it needs two digits to give an eight-digit date.
  return zt::text::ReplaceAll(expression, from, op + "\"" + year + month + day);
}

}  // namespace

std::string ConvertDateRange(const std::string& expression) {
  // From "03 2004" To "05 2004" becomes >="20040301" <="20040531". Day 31 serves as the upper end
  // for every month, whatever its length.
  return ConvertOne(ConvertOne(expression, "From", ">=", "01"), "To", "<=", "31");
}

}  // namespace Online
