// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_BOOKSITES_H
#define CONTROLS_ONLINEBOOKS_BOOKSITES_H

// A list of sites handed to the application.  Each read of the control's
// site lists gives a new list over the same site objects, so the
// application may remove sites from its copy.  LookForBooksAll builds the
// catalogues of the sites with at most maxSessions of them working at
// once: each site that ends starts the next, and when the last of the
// sites it started has ended, one more LookForBooksDone without a site
// follows.  Control's thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/onlinebooks/bookerrors.h"
#include "controls/onlinebooks/bookinfos.h"
#include "controls/onlinebooks/booksite.h"

namespace bibliant {

class CBibliantCtrl;

class CBookSitesEnumerator {
 public:
  explicit CBookSitesEnumerator(std::vector<BookSitePtr> sites, std::size_t position = 0)
      : sites_(std::move(sites)), position_(position) {}
  int32_t Next(std::size_t requested, std::vector<BookSitePtr>& out, std::size_t* fetched = nullptr);
  int32_t Skip(std::size_t count);
  int32_t Reset();
  std::shared_ptr<CBookSitesEnumerator> Clone() const;

 private:
  std::vector<BookSitePtr> sites_;
  std::size_t position_;
};

class CBookSites : public std::enable_shared_from_this<CBookSites> {
 public:
  explicit CBookSites(CBibliantCtrl* owner);
  ~CBookSites();
  CBookSites(const CBookSites&) = delete;
  CBookSites& operator=(const CBookSites&) = delete;

  int32_t Count() const { return static_cast<int32_t>(sites_.size()); }
  // 1-based; E_FAIL outside 1..Count.
  BookStatus Item(int32_t index, BookSitePtr& site) const;
  std::shared_ptr<CBookSitesEnumerator> NewEnum() const;
  // 1-based; E_FAIL (and no change) outside 1..Count.
  BookStatus Remove(int32_t index);
  // "Need at least one session" for maxSessions below 1.
  BookStatus LookForBooksAll(int32_t maxSessions);
  void TerminateLookForBooksAll();
  // The books of every site, site by site.
  BookInfosPtr BookInfos() const;

  // --- Inside the control ---
  void Add(BookSitePtr site);
  // The control raised a site's LookForBooksDone.
  void OnSiteLookForBooksDone(const CBookSite* site);
  void DetachControl() { owner_ = nullptr; }

 private:
  bool Running() const;
  void StartNext();

  CBibliantCtrl* owner_;
  std::vector<BookSitePtr> sites_;
  int32_t nextSite_ = 1;
  // The sites this run started that have not yet ended.
  std::vector<const CBookSite*> started_;
  bool running_ = false;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_BOOKSITES_H
