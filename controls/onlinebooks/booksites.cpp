// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/booksites.h"

#include <algorithm>

#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinebooks/bookmessages.h"

namespace bibliant {

// Keeps an ordered list of book sites, hands out snapshots of it for enumeration, and runs
// LookForBooks over the sites with a limited number at work. LookForBooksAll registers the list as
// the control's listener and starts the first sites; OnSiteLookForBooksDone then takes an ended
// site out of started_ and lets StartNext begin another. nextSite_ is the 1-based index of the
// next site to start, and started_ holds the sites still awaited. When none is awaited and none
// remains, the run closes and FireAllDone follows.
int32_t CBookSitesEnumerator::Next(std::size_t requested, std::vector<BookSitePtr>& out,
                                   std::size_t* fetched) {
  out.clear();
  while (position_ < sites_.size() && out.size() < requested) out.push_back(sites_[position_++]);
  if (fetched) *fetched = out.size();
  return out.size() == requested ? 0 : 1;
}

int32_t CBookSitesEnumerator::Skip(std::size_t count) {
  // Subtracting instead of adding keeps a huge count from wrapping around; the first test covers
  // an enumerator built with a position past the end.
  if (position_ > sites_.size() || count > sites_.size() - position_) {
    position_ = sites_.size();
    return 1;
  }
  position_ += count;
  return 0;
}

int32_t CBookSitesEnumerator::Reset() {
  position_ = 0;
  return 0;
}

std::shared_ptr<CBookSitesEnumerator> CBookSitesEnumerator::Clone() const {
  return std::make_shared<CBookSitesEnumerator>(sites_, position_);
}

CBookSites::CBookSites(CBibliantCtrl* owner) : owner_(owner) { sites_.reserve(1); }

CBookSites::~CBookSites() {
  if (Running()) {
    ShowMessage("Don't destroy the BookSites collection while it's still looking for books");
    owner_->SetLookForBooksAllListener(nullptr);
  }
}

// running_ alone is not enough: it stays set when DetachControl has cleared owner_ in the middle
// of a run.
bool CBookSites::Running() const { return running_ && owner_ && owner_->IsLookForBooksAllListener(this); }

BookStatus CBookSites::Item(int32_t index, BookSitePtr& site) const {
  if (index < 1 || index > Count()) return BookStatus::Code(kE_FAIL);
  site = sites_[static_cast<std::size_t>(index - 1)];
  return BookStatus::Success();
}

std::shared_ptr<CBookSitesEnumerator> CBookSites::NewEnum() const {
  return std::make_shared<CBookSitesEnumerator>(sites_);
}

void CBookSites::Add(BookSitePtr site) {
  // The constructor reserved one place, so the capacity is never 0 and doubling it always makes
  // room.
  if (sites_.size() == sites_.capacity()) sites_.reserve(sites_.capacity() * 2);
  sites_.push_back(std::move(site));
}

BookStatus CBookSites::Remove(int32_t index) {
  if (index < 1 || index > Count()) return BookStatus::Code(kE_FAIL);
  if (Running()) {
    ShowMessage("Don't try to remove a book site while the LookForBooks is running");
    // The sites after the removed one move up; the run goes on with the
    // next one it had not started, so none is skipped.
    if (index < nextSite_) --nextSite_;
  }
  // With nextSite_ 4, removing site 2 has made it 3, where the former site 4 stands after this
  // erase. A removed site still at work stays in started_, so the run still waits for it.
  sites_.erase(sites_.begin() + (index - 1));
  return BookStatus::Success();
}

BookStatus CBookSites::LookForBooksAll(int32_t maxSessions) {
  if (maxSessions <= 0) return BookStatus::Exception("Need at least one session");
  started_.clear();
  const int32_t first = std::min(Count(), maxSessions);
  // Set before the first start, because OnSiteLookForBooksDone ignores completions while running_
  // is false.
  running_ = true;
  if (owner_) owner_->SetLookForBooksAllListener(this);
  nextSite_ = 1;
  while (nextSite_ <= first) StartNext();
  if (started_.empty()) {
    // Nothing to wait for: the run ends at once, by its own event.
    running_ = false;
    if (owner_) {
      owner_->SetLookForBooksAllListener(nullptr);
      owner_->FireAllDone();
    }
  }
  return BookStatus::Success();
}

void CBookSites::OnSiteLookForBooksDone(const CBookSite* site) {
  if (!running_) return;
  // Only the completions of sites this run started count.
  const auto it = std::find(started_.begin(), started_.end(), site);
  if (it == started_.end()) return;
  started_.erase(it);
  if (nextSite_ <= Count()) StartNext();
  while (started_.empty() && nextSite_ <= Count()) StartNext();
  if (started_.empty()) {
    running_ = false;
    if (owner_) {
      // The run is closed before the event, so a handler that starts a new run does not have it
      // undone here.
      owner_->SetLookForBooksAllListener(nullptr);
      owner_->FireAllDone();
    }
  }
}

void CBookSites::StartNext() {
  BookSitePtr site = sites_[static_cast<std::size_t>(nextSite_ - 1)];
  // Advanced before LookForBooks is called, so a completion arriving from inside that call goes on
  // with the following site.
  ++nextSite_;
  // A site listed twice, or already building, ends once: it is counted once.
  if (std::find(started_.begin(), started_.end(), site.get()) == started_.end()) {
    started_.push_back(site.get());
  }
  site->LookForBooks();
}

void CBookSites::TerminateLookForBooksAll() {
  if (!running_) return;
  // Only the sites before nextSite_ were started. Count is tested at each step, so a list that
  // shrinks on the way is not read past its end.
  for (int32_t i = 1; i < nextSite_ && i <= Count(); ++i) {
    sites_[static_cast<std::size_t>(i - 1)]->TerminateLookForBooks();
  }
  running_ = false;
  started_.clear();
  if (owner_ && owner_->IsLookForBooksAllListener(this)) owner_->SetLookForBooksAllListener(nullptr);
}

BookInfosPtr CBookSites::BookInfos() const {
  BookInfosPtr all = CBookInfos::Create();
  for (const BookSitePtr& site : sites_) {
    BookInfosPtr part = site->BookInfos();
    for (const BookInfoPtr& b : part->Items()) all->Add(b);
  }
  return all;
}

}  // namespace bibliant
