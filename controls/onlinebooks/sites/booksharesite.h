// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SITES_BOOKSHARESITE_H
#define CONTROLS_ONLINEBOOKS_SITES_BOOKSHARESITE_H

// The online library of accessible books for members with print
// disabilities.
//
// Catalogue: only while the site is set indexable.  The maker publishes a
// tab-separated index of the service's books as zip archives
// ("BookshareIndex*.zip") on its FTP server; the site keeps copies of them
// in its cache folder, in step with the server by name, joins the index
// member of every archive and keeps the text in the site cache.
//
// Log-in and download: a book's page offers its formats (and, for an
// organisation, the roster of its students); the member logs in over https
// when the page offers no download, chooses the member and the format, and
// the book is saved in the temporary folder.  Periodical issues download
// straight from their addresses.
//
// Searches (while not indexable): the service's own search by title,
// author or language, 50 results a page; the magazine search lists the
// downloadable issues of the periodicals whose title holds the text.

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CBookshareSite : public CBookSite {
 public:
  CBookshareSite(CBibliantCtrl* control, SiteContext context);
  std::string GetSiteName() const override { return "Bookshare.org"; }
  std::string Location() const override;
  int32_t Membership() const override { return 1; }
  bool IsIndexable() const override { return indexable_; }
  BookStatus SetIndexable(bool indexable) override;
  int32_t LookForBooksThread() override;
  int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) override;
  int32_t SearchSiteField(int32_t field, const std::string& text, BookInfosPtr& results) override;
  int32_t SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) override;

  // The two-digit month of a three-letter abbreviation; "01" when unknown.
  std::string MonthNumber(const std::string& month) const;

 protected:
  CBookshareSite(CBibliantCtrl* control, SiteContext context, std::string cacheName);
  std::string CookieJar() const override { return "Bookshare"; }

  // The service's origin ("https://host") and its home page ("/" after it).
  std::string Origin() const;
  // Whether the member is logged in (the home page offers the sign-off).
  bool IsLoggedIn(uint32_t& count, ProgressKind kind);
  // 0, 631 or 632; 644 when the service's address is not https.
  int32_t LogIn(const std::string& user, const std::string& password, uint32_t& count, ProgressKind kind);
  // Asks for a log-in and makes it when the member is not logged in; 0 when
  // nobody answered (the caller goes on as a visitor or gives up).
  int32_t EnsureLogIn(uint32_t& count, ProgressKind kind, bool& answered);
  // Reads the result pages of a search into results: 0 or 622.
  int32_t ReadResultPages(const std::string& base, const BookInfosPtr& results, uint32_t& count,
                          std::set<std::string>& seenTitles, ProgressKind kind, bool paging);

 private:
  int32_t DownloadIndexes(std::string& text);
  int32_t FindDownloadLink(CBookInfo& book, std::string& link, bool selectionAllowed, uint32_t& count);
  int32_t SelectMember(const std::string& pageAddress, const std::string& roster, const std::string& self,
                       uint32_t& count, CBookInfo& book);
  int32_t SearchAuthorPages(const std::string& address, const BookInfosPtr& results, uint32_t& count);
  std::map<std::string, std::string> ReadPeriodicalList(const std::string& text) const;
  int32_t ReadPeriodicalIssues(const std::string& title, const std::string& link, const BookInfosPtr& results,
                               uint32_t& count);

  std::atomic<bool> indexable_{false};
  const std::map<std::string, std::string> monthNumbers_;
};

class CBookshareBookInfo : public CBookInfo {
 public:
  // A book.
  CBookshareBookInfo(const BookSitePtr& site, std::string author, std::string title, std::string pageAddress,
                     uint16_t language);
  // A periodical issue.
  CBookshareBookInfo(const BookSitePtr& site, std::string title, std::string downloadAddress,
                     std::string issueDate, uint16_t language, bool issue);
  std::string GetType() const override;
  std::string GetExtraProperty(std::string_view name) const override;
  bool IsEqual(const CBookInfo& other) const override;
  std::shared_ptr<CAudience> CreateAudience() const override;
  // A book's page, or an issue's download.
  const std::string& PageAddress() const { return pageAddress_; }
  const std::string& IssueDate() const { return issueDate_; }

 private:
  std::string pageAddress_;
  std::string issueDate_;
};

// The order of the format names a book's page offers: names holding
// "ASCII", then "HTML", "DAISY", "BRF", then the others by their bytes;
// two names of one of the first four grades are one entry.
struct FormatPreference {
  bool operator()(const std::string& a, const std::string& b) const;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SITES_BOOKSHARESITE_H
