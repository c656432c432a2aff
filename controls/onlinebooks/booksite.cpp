// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/booksite.h"

#include <cstdio>
#include <map>
#include <system_error>

#include "controls/common/callbackwnd.h"
#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinebooks/booksites.h"
#include "controls/onlinebooks/searchexpression.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/urls.h"
#include "platform/core/errors.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/core/secrets.h"
#include "platform/core/text.h"

namespace bibliant {
namespace {

constexpr std::size_t kChunk = 2048;
// The wait DetachControl grants each worker that has not been joined; with four slots it can take
// about four seconds at worst.
constexpr int64_t kWorkerWaitMs = 1000;
// How long a waiting worker sleeps before it looks at its flags again, and so roughly how late it
// notices a termination.
constexpr int64_t kSliceMs = 100;

// The worker this thread runs, if any.
struct WorkerContext {
  const CBookSite* site = nullptr;
  int kind = -1;
  // Points into the site. It stays valid because the running worker holds a reference to that
  // site.
  const std::atomic<bool>* flag = nullptr;
  BookInfoPtr book;
};
// Filled by RunWorker at its start and cleared at its end. On other threads it keeps its defaults,
// which is how the code tells a worker from the control's thread.
thread_local WorkerContext tlsWorker;

// One callback road per control thread, shared by its sites and gone with
// the last of them.
std::shared_ptr<ctlcommon::CCallbackWnd> CallbackWindowFor(zt::EventLoop* loop) {
  static std::mutex mutex;
  static std::map<zt::EventLoop*, std::weak_ptr<ctlcommon::CCallbackWnd>> windows;
  // Held over both the lookup and the creation, so that two callers with the same loop cannot each
  // make a window.
  std::lock_guard<std::mutex> lock(mutex);
  // The map holds weak references only, so it does not keep a window alive. An expired slot is
  // filled again by the next site of that loop.
  std::weak_ptr<ctlcommon::CCallbackWnd>& slot = windows[loop];
  if (auto w = slot.lock()) return w;
  auto w = std::make_shared<ctlcommon::CCallbackWnd>("Online Books Callback Window", loop);
  slot = w;
  return w;
}

// Only one site at a time asks for a log-in.  A waiter takes it in slices,
// so that it can give up when its operation ends.
class LoginLock {
 public:
  static LoginLock& Instance() {
    static LoginLock lock;
    return lock;
  }
  bool TryTake(int64_t waitMs) {
    std::unique_lock<std::mutex> l(mutex_);
    if (!zt::WaitFor(l, cv_, waitMs, [this] { return !taken_; })) return false;
    taken_ = true;
    return true;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> l(mutex_);
      taken_ = false;
    }
    // One waiter is enough to wake, since only one can take the lock.
    cv_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool taken_ = false;
};

// Holds the log-in lock for one question.
class LoginHold {
 public:
  ~LoginHold() {
    if (held_) LoginLock::Instance().Release();
  }
  // Set by AskControl once the lock is taken. The destructor then gives it back on every way out,
  // and does nothing when the lock was never obtained.
  bool held_ = false;
};

// Hands the chunks of one answer to a consumer, with a progress report
// after every 2048 bytes, and stops when the flag is set.
class ChunkSink : public TransferSink {
 public:
  using Report = std::function<void(uint32_t, uint32_t)>;
  // A null count makes the sink count for itself. A given one is continued from its present value,
  // so several transfers can add to one total.
  ChunkSink(const std::atomic<bool>* flag, uint32_t* count, uint32_t size, int maxStatus, Report report)
      : flag_(flag), count_(count ? count : &ownCount_), size_(size), maxStatus_(maxStatus),
        report_(std::move(report)), startCount_(*count_) {}

  // Turns the announced length and a byte count into the total for progress reports. When unset,
  // the size given to the constructor stands.
  std::function<uint32_t(uint64_t, uint32_t)> sizeFromLength;
  // Called once the answer is accepted; false stops it (the reason is the
  // caller's to record).
  std::function<bool(const TransferResponse&)> onAccept;
  // Each chunk; false stops the transfer as a write failure.
  std::function<bool(const char*, std::size_t)> consume;

  // These fields tell the caller how far the transfer came. answered is set by any response, even
  // a refused one; accepted only when the status is within the limit and the flag is not set.
  bool answered = false;
  bool accepted = false;
  bool stopped = false;
  bool writeFailed = false;
  bool acceptFailed = false;
  TransferResponse response;

  bool OnResponse(const TransferResponse& r) override {
    answered = true;
    // Stored before any refusal, so that the caller can still read the status of an answer that
    // was turned away.
    response = r;
    // Status 0, an answer without a status, passes. With a limit of 299 a 404 is refused; with 999
    // a 401 gets through and the caller judges it.
    if ((r.status != 0 && r.status > maxStatus_) || Flagged()) return false;
    if (sizeFromLength) size_ = sizeFromLength(r.ContentLength(), *count_);
    accepted = true;
    if (onAccept && !onAccept(r)) {
      acceptFailed = true;
      return false;
    }
    return true;
  }

  // The answer is cut into reads of 2048 bytes, whatever pieces the
  // transport hands over; the last, shorter one comes with Finish.
  bool OnData(const char* data, std::size_t size) override {
    if (!accepted) return false;
    pending_.append(data, size);
    std::size_t used = 0;
    // For pieces of 3000 and 2000 bytes, the first call emits 2048 and keeps 952, the second emits
    // 2048 of 2952 and keeps 904, and Finish emits those 904.
    while (pending_.size() - used >= kChunk) {
      if (!Emit(pending_.data() + used, kChunk)) return false;
      used += kChunk;
    }
    pending_.erase(0, used);
    return true;
  }

  // Progress while a spooling transport receives: reported as it comes,
  // and not again when the body is handed over.
  void OnProgress(uint64_t received, uint64_t total) override {
    liveProgress_ = true;
    // Reckoned from startCount_, as *count_ grows only when the body is handed over through Emit.
    const uint32_t size = sizeFromLength ? sizeFromLength(total, startCount_) : size_;
    if (report_) report_(startCount_ + static_cast<uint32_t>(received), size);
  }

  // The transfer ended whole: the rest goes out.
  bool Finish() {
    // To be called only after a transfer that ended whole. It answers false when the consumer
    // refuses the rest or the flag is found set after it; the callers turn that into kStopped.
    if (pending_.empty()) return true;
    const bool ok = Emit(pending_.data(), pending_.size());
    pending_.clear();
    return ok;
  }

  bool Flagged() const { return flag_ && flag_->load(); }

 private:
  // The consumer comes first, so a chunk it refuses is not counted. The flag is looked at last: a
  // chunk during which it was set has already been consumed and counted.
  bool Emit(const char* data, std::size_t n) {
    if (consume && !consume(data, n)) {
      writeFailed = true;
      return false;
    }
    *count_ += static_cast<uint32_t>(n);
    if (report_ && !liveProgress_) report_(*count_, size_);
    if (Flagged()) {
      stopped = true;
      return false;
    }
    return true;
  }

  std::string pending_;
  bool liveProgress_ = false;
  const std::atomic<bool>* flag_;
  uint32_t ownCount_ = 0;
  uint32_t* count_;
  uint32_t size_;
  int maxStatus_;
  Report report_;
  uint32_t startCount_;  // after count_, from which it is made
};

}  // namespace

// One operation's input and output, shared by the worker and its completion. The worker fills
// files and results, and OnWorkerDone reads them after joining the thread, so they need no lock.
struct CBookSite::Worker {
  WorkerKind kind = WorkerKind::kLookForBooks;
  BookInfoPtr book;                  // fetch
  std::vector<std::string> files;    // fetch
  std::string query;                  // search
  BookInfosPtr results;              // search
};

// A question to the user: it runs on the control's thread while the asking
// worker waits.  A worker that gives up (its site goes, its operation was
// terminated) marks it abandoned and never reads it again.
struct CBookSite::Question {
  std::mutex mutex;
  std::condition_variable cv;
  bool ran = false;
  bool abandoned = false;
  // Runs without the mutex held. It writes the answer fields before ran is set under the mutex,
  // and the waiter reads them only after it has seen ran.
  std::function<void(Question&)> ask;
  // The answer.
  bool answer = false;
  std::string userName;
  std::string password;
  int32_t index = 0;
  bool cancel = false;
};

// Answers -1 on the control's thread and also on a worker of another site, so one site's search is
// not mistaken for this one's.
int CurrentWorkerKind(const CBookSite* site) {
  return tlsWorker.site == site ? tlsWorker.kind : -1;
}

CBookSite::CBookSite(CBibliantCtrl* control, SiteContext context, std::string cacheName)
    : control_(control), context_(std::move(context)), cache_(std::move(cacheName)),
      catalogue_(CBookInfos::Create()) {
  // Without a control there is no callback window; PostToControl then answers false and no event
  // goes out.
  if (control_) callback_ = CallbackWindowFor(context_.loop);
}

// A running worker holds a reference to the site, so this runs only when none needs it any more. A
// thread can still be joinable here when its completion was never delivered. The worker's own
// thread must be detached, because joining itself would never end.
CBookSite::~CBookSite() {
  shuttingDown_ = true;
  terminateLookForBooks_ = terminateFetch_ = terminateSearch_ = true;
  for (zt::Thread& t : threads_) {
    if (!t.Joinable()) continue;
    // The last holder may be the worker itself, ending.
    if (t.IsCurrent()) {
      t.Detach();
    } else {
      // No worker holds the site any more, so this thread is on its way out.
      t.Join();
    }
  }
}

// --- IBookSite ---------------------------------------------------------------

std::string CBookSite::SiteName() const { return zt::text::FromCp1252(GetSiteName()); }

BookStatus CBookSite::LookForBooks() { return StartBuild(true); }

// Starts a build on a fresh list. byApp records who asked, which decides in OnWorkerDone whether a
// LookForBooksDone goes out besides the answers to waiting searches.
BookStatus CBookSite::StartBuild(bool byApp) {
  if (running_[0]) return BookStatus::Error(kAlreadyLookingForBooks);
  // Cleared only after the check above, so a refused call does not undo the termination of the
  // build under way, and before the worker starts, or an old termination would end the new build
  // at once.
  terminateLookForBooks_ = false;
  {
    std::lock_guard<std::mutex> lock(catalogueLock_);
    catalogue_ = CBookInfos::Create();
    // Both pointers name the same list, so a snapshot taken during the build already shows the
    // books found so far.
    buildingCatalogue_ = catalogue_;
  }
  catalogueComplete_ = false;
  buildRequestedByApp_ = byApp;
  auto work = std::make_shared<Worker>();
  work->kind = WorkerKind::kLookForBooks;
  StartWorker(std::move(work));
  return BookStatus::Success();
}

BookInfosPtr CBookSite::CatalogueSnapshot() const {
  // The worker may be adding books meanwhile, so the caller gets its own list. The books
  // themselves are shared, not copied.
  BookInfosPtr copy = CBookInfos::Create();
  std::lock_guard<std::mutex> lock(catalogueLock_);
  if (catalogue_) copy->Assign(catalogue_->Items());
  return copy;
}

BookInfosPtr CBookSite::BookInfos() const { return CatalogueSnapshot(); }

// Only raises the flag. The worker ends when it notices, and its completion arrives as usual.
void CBookSite::TerminateLookForBooks() { terminateLookForBooks_ = true; }

// An indexable site is searched in its catalogue, which is built first if need be; another site
// gets a search worker. Only the second way can be refused as already searching, while the first
// queues its queries.
BookStatus CBookSite::Search(std::string_view expression) {
  std::string query = zt::text::ToCp1252(expression);
  if (IsIndexable()) {
    if (!IsCatalogueComplete()) {
      // Each waiting search gets its own SearchDone when the catalogue is
      // there; a build already under way serves them.
      waitingQueries_.push_back(std::move(query));
      // Set before the build starts, because the worker reads it to report its progress as search
      // progress.
      searchWaitsForCatalogue_ = true;
      if (!running_[0]) StartBuild(false);
    } else {
      auto self = shared_from_this();
      // Posted rather than called, so that SearchDone does not arrive inside the call to Search.
      PostToControl([self, query] { self->SearchCatalogue(query, 0); });
    }
    return BookStatus::Success();
  }
  if (running_[static_cast<int>(WorkerKind::kSearch)]) return BookStatus::Error(kAlreadySearching);
  terminateSearch_ = false;
  auto work = std::make_shared<Worker>();
  work->kind = WorkerKind::kSearch;
  work->query = std::move(query);
  StartWorker(std::move(work));
  return BookStatus::Success();
}

// Uses a worker whether or not the site is indexable. It has a slot apart from Search but shares
// terminateSearch_, so TerminateSearch reaches both.
BookStatus CBookSite::SearchMag(std::string_view expression) {
  if (running_[static_cast<int>(WorkerKind::kSearchMag)]) return BookStatus::Error(kAlreadySearching);
  terminateSearch_ = false;
  auto work = std::make_shared<Worker>();
  work->kind = WorkerKind::kSearchMag;
  work->query = zt::text::ToCp1252(expression);
  StartWorker(std::move(work));
  return BookStatus::Success();
}

// Sends one SearchDone for one query. A nonzero error, from a build that failed, is passed on with
// no results and without a search.
void CBookSite::SearchCatalogue(const std::string& query, int32_t error) {
  BookInfosPtr results;
  if (error == 0) {
    BookInfosPtr catalogue;
    {
      std::lock_guard<std::mutex> lock(catalogueLock_);
      // Only the reference is taken under the lock; it keeps the list alive while the search runs
      // outside it.
      catalogue = catalogue_;
    }
    if (catalogue) {
      const BookStatus st = catalogue->SearchAnsi(query, results);
      // The mask leaves the table's numbers whole: 616 is 0x268, well below 0xFFF.
      error = st.Ok() ? 0 : (st.Number() & 0xFFF);
    }
  }
  if (control_) control_->OnSearchDone(shared_from_this(), results, error);
}

void CBookSite::TerminateSearch() {
  terminateSearch_ = true;
  // While searches wait for the catalogue there is no search worker to stop, so the build they
  // wait for is ended, even if the application asked for it too.
  if (searchWaitsForCatalogue_) terminateLookForBooks_ = true;
}

double CBookSite::CacheDate() { return cache_.GetLastWriteDate(); }

void CBookSite::DiscardCache() {
  cache_.Discard();
  std::lock_guard<std::mutex> lock(catalogueLock_);
  catalogue_.reset();
  // Makes the next Search of an indexable site ask for a build.
  catalogueComplete_ = false;
}

BookStatus CBookSite::PutLocation(std::string_view location) {
  (void)location;
  return BookStatus::Code(kE_NOTIMPL);
}

BookStatus CBookSite::SetIndexable(bool indexable) {
  (void)indexable;
  return BookStatus::Error(kIndexableNotSettable);
}

// Finds out by trying: it sets the value the site already has, so a site that accepts is not
// changed. The refusal of the SetIndexable above gives 0.
int32_t CBookSite::IsIndexableWritable() { return SetIndexable(IsIndexable()).Ok() ? 1 : 0; }

std::shared_ptr<CBookSite> CBookSite::SubsetOf() const {
  const std::string parent = GetParentSiteName();
  if (parent.empty() || !control_) return nullptr;
  std::shared_ptr<CBookSites> sites = control_->BookSitesCopy();
  if (!sites) return nullptr;
  // Item counts from 1, so the loop includes Count. The first site with the parent's name wins;
  // null comes back when the name is empty, no site bears it or the control is gone.
  for (int32_t i = 1; i <= sites->Count(); ++i) {
    BookSitePtr site;
    if (sites->Item(i, site).Ok() && site && site->GetSiteName() == parent) return site;
  }
  return nullptr;
}

// The work holds the book for the whole fetch. A null book is not refused here; its worker ends
// with 603.
BookStatus CBookSite::Fetch(const BookInfoPtr& book) {
  if (running_[static_cast<int>(WorkerKind::kFetch)]) return BookStatus::Error(kAlreadyFetching);
  terminateFetch_ = false;
  auto work = std::make_shared<Worker>();
  work->kind = WorkerKind::kFetch;
  work->book = book;
  StartWorker(std::move(work));
  return BookStatus::Success();
}

void CBookSite::DetachControl() {
  // Cleared before the waiting starts, so that calls already posted find no control and deliver
  // nothing.
  control_ = nullptr;
  shuttingDown_ = true;
  terminateLookForBooks_ = terminateFetch_ = terminateSearch_ = true;
  for (int k = 0; k < 4; ++k) {
    if (!threads_[k].Joinable()) continue;
    bool ended;
    {
      std::unique_lock<std::mutex> lock(workerMutex_);
      // RunWorker sets finished_ as one of its last steps, so the join that follows a true answer
      // is short.
      ended = zt::WaitFor(lock, workerEnded_, kWorkerWaitMs, [&] { return finished_[k]; });
    }
    // A worker that has not ended keeps the site alive by itself and ends
    // when its transfer notices the flags; no thread is ever killed.
    if (ended) {
      threads_[k].Join();
    } else {
      threads_[k].Detach();
    }
  }
}

// --- Workers -----------------------------------------------------------------

void CBookSite::StartWorker(std::shared_ptr<Worker> work) {
  const int k = static_cast<int>(work->kind);
  // Set before the thread exists and cleared in OnWorkerDone, so a second call is refused until
  // the completion has been handled, not merely until the thread is done.
  running_[k] = true;
  {
    std::lock_guard<std::mutex> lock(workerMutex_);
    finished_[k] = false;
  }
  threads_[k].Join();  // a worker whose completion was dropped
  auto self = shared_from_this();
  try {
    // The captured references keep both the site and the work alive until the thread ends, even
    // after DetachControl has let it go.
    threads_[k] = zt::Thread([self, work] { self->RunWorker(work); });
  } catch (const std::system_error&) {
    // The completion still arrives as the operation's event, never here.
    PostToControl([self, work] { self->OnWorkerDone(work, kCannotCreateThread); });
  }
}

// Runs on the new thread: it sets the thread's context, does the work, marks the slot as finished
// and posts the completion. No exception from the work leaves it, as one escaping a thread would
// end the program.
void CBookSite::RunWorker(std::shared_ptr<Worker> work) {
  const int k = static_cast<int>(work->kind);
  tlsWorker.site = this;
  tlsWorker.kind = k;
  tlsWorker.book = work->book;
  // Both kinds of search watch the same flag. MakeProgress makes the same choice, and the two must
  // agree.
  tlsWorker.flag = work->kind == WorkerKind::kLookForBooks ? &terminateLookForBooks_
                   : work->kind == WorkerKind::kFetch      ? &terminateFetch_
                                                           : &terminateSearch_;
  int32_t error = kUnknownException;
  try {
    switch (work->kind) {
      case WorkerKind::kLookForBooks:
        error = LookForBooksThread();
        break;
      case WorkerKind::kFetch:
        error = work->book ? FetchThread(*work->book, work->files) : kUnknownException;
        break;
      case WorkerKind::kSearch:
      case WorkerKind::kSearchMag:
        error = SearchThread(work->query, work->results);
        break;
    }
  } catch (...) {
    // A worker that raised ends with 603; the failure goes to the log.
    zt::CaptureCurrentException();
    zt::Report(false, "CBookSite::WorkerThreadProc");
    zt::ClearPendingError();
    error = kUnknownException;
  }
  // Also lets go of the context's reference to the book.
  tlsWorker = WorkerContext();
  {
    // Set under the mutex that DetachControl waits with, so its wake-up cannot fall between its
    // test and its sleep.
    std::lock_guard<std::mutex> lock(workerMutex_);
    finished_[k] = true;
  }
  workerEnded_.notify_all();
  auto self = shared_from_this();
  // When the road is closed nobody is left to hear the completion.
  PostToControl([self, work, error] { self->OnWorkerDone(work, error); });
}

// The end of every operation, on the control's thread. It frees the slot first and then sends the
// events.
void CBookSite::OnWorkerDone(std::shared_ptr<Worker> work, int32_t error) {
  const int k = static_cast<int>(work->kind);
  threads_[k].Join();  // it has posted this; it is ending
  // Cleared before any event, so that a handler may start the same operation again from inside it.
  running_[k] = false;
  auto self = shared_from_this();
  switch (work->kind) {
    case WorkerKind::kLookForBooks: {
      catalogueComplete_ = error == 0;
      {
        std::lock_guard<std::mutex> lock(catalogueLock_);
        buildingCatalogue_.reset();
      }
      const bool byApp = buildRequestedByApp_;
      buildRequestedByApp_ = false;
      std::deque<std::string> queries;
      // The queue is emptied before the events go out. A search that a handler starts then joins
      // the new queue and does not disturb the loop below.
      queries.swap(waitingQueries_);
      searchWaitsForCatalogue_ = false;
      // A build that two searches brought about gives two SearchDone events and no
      // LookForBooksDone; one the application asked for while a search waits gives one of each.
      if ((byApp || queries.empty()) && control_) control_->OnLookForBooksDone(self, error);
      for (const std::string& query : queries) SearchCatalogue(query, error);
      break;
    }
    case WorkerKind::kFetch:
      if (control_) control_->OnFetchDone(work->book, work->files, error);
      break;
    case WorkerKind::kSearch:
      if (control_) control_->OnSearchDone(self, work->results, error);
      break;
    case WorkerKind::kSearchMag:
      if (control_) control_->OnSearchDone(self, work->results, error);
      break;
  }
}

int32_t CBookSite::SearchThread(const std::string& query, BookInfosPtr& results) {
  try {
    CSearchExpression expression(query);
    // Evaluation calls back into this site's field queries on this thread, which is how
    // FieldContains recognises a search worker.
    results = expression.Evaluate(*this);
    return 0;
  } catch (const SearchError& e) {
    // The completion gets an empty list beside the error number. Exceptions of another type go on
    // to RunWorker and end as 603.
    results = CBookInfos::Create();
    return e.Number();
  }
}

int32_t CBookSite::SearchSiteField(int32_t field, const std::string& text, BookInfosPtr& results) {
  (void)field, (void)text;
  results.reset();
  // Not a failure for FieldContains, which takes this number as the sign to look through the
  // catalogue instead. Another nonzero number ends the search.
  return kNotImplemented;
}

int32_t CBookSite::SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results) {
  (void)field, (void)text;
  results.reset();
  return kNotImplemented;
}

// --- Catalogue queries -------------------------------------------------------

BookInfosPtr CBookSite::FieldContains(int32_t field, const std::string& text) {
  const int kind = CurrentWorkerKind(this);
  if (kind == static_cast<int>(WorkerKind::kSearch) || kind == static_cast<int>(WorkerKind::kSearchMag)) {
    BookInfosPtr results;
    const int32_t error = kind == static_cast<int>(WorkerKind::kSearch)
                              ? SearchSiteField(field, text, results)
                              : SearchMagazineField(field, text, results);
    if (error == 0) return results ? results : CBookInfos::Create();
    // Carried up through the evaluation to SearchThread, which makes it the operation's result.
    if (error != kNotImplemented) throw SearchError(error);
  }
  const std::string lowered = LowerAnsi(text);
  return FilterCatalogue(field, text,
                         [&lowered](std::string_view value) { return ContainsNoCase(value, lowered); });
}

BookInfosPtr CBookSite::FieldEquals(int32_t field, const std::string& text) {
  const std::string lowered = LowerAnsi(text);
  return FilterCatalogue(field, text, [&lowered](std::string_view v) {
    // A text of the same length can contain the other only at its start, so the two tests together
    // mean equal without regard to case. Unlike FieldContains, this does not ask the site's
    // service.
    return v.size() == lowered.size() && ContainsNoCase(v, lowered);
  });
}

BookInfosPtr CBookSite::FieldGreater(int32_t field, const std::string& text) {
  // Text and value are compared as they stand, without the lowering that FieldEquals does; the
  // three queries below do the same.
  return FilterCatalogue(field, text, [&text](std::string_view v) { return CompareBytes(v, text) > 0; });
}

BookInfosPtr CBookSite::FieldGreaterOrEqual(int32_t field, const std::string& text) {
  return FilterCatalogue(field, text, [&text](std::string_view v) { return CompareBytes(v, text) >= 0; });
}

BookInfosPtr CBookSite::FieldLess(int32_t field, const std::string& text) {
  return FilterCatalogue(field, text, [&text](std::string_view v) { return CompareBytes(v, text) < 0; });
}

BookInfosPtr CBookSite::FieldLessOrEqual(int32_t field, const std::string& text) {
  return FilterCatalogue(field, text, [&text](std::string_view v) { return CompareBytes(v, text) <= 0; });
}

BookInfosPtr CBookSite::FilterCatalogue(int32_t field, const std::string& text,
                                        const std::function<bool(std::string_view)>& test) {
  (void)text;
  BookInfosPtr result = CBookInfos::Create();
  const char* name = FieldPropertyName(field);
  // An unknown field or an unfinished catalogue gives an empty list, not an error.
  if (!name || !IsCatalogueComplete()) return result;
  std::vector<BookInfoPtr> items;
  {
    std::lock_guard<std::mutex> lock(catalogueLock_);
    // The references are copied so that the tests, which may call a site's own property code, run
    // without the lock.
    if (catalogue_) items = catalogue_->Items();
  }
  std::vector<BookInfoPtr> found;
  // The fields of the base are read where they are; others by name.
  for (const BookInfoPtr& book : items) {
    bool pass;
    switch (field) {
      case FIELD_TITLE: pass = test(book->TitleText()); break;
      case FIELD_AUTHOR: pass = test(book->AuthorText()); break;
      case FIELD_DESCRIPTION: pass = test(book->DescriptionText()); break;
      default: pass = test(book->GetProperty(name)); break;
    }
    if (pass) found.push_back(book);
  }
  result->Assign(std::move(found));
  return result;
}

// --- Offered to the workers --------------------------------------------------

void CBookSite::AddBookInfo(const BookInfoPtr& info) {
  if (!info) return;
  std::lock_guard<std::mutex> lock(catalogueLock_);
  // A reference to the member itself, so the list made on the next line is stored in catalogue_
  // when neither list exists.
  BookInfosPtr& target = buildingCatalogue_ ? buildingCatalogue_ : catalogue_;
  if (!target) target = CBookInfos::Create();
  target->Add(info);
}

// False means that the call will not run: there is no window or it refused the post. Completions
// and progress ignore this, but AskControl must not, since it would wait for an answer that cannot
// come.
bool CBookSite::PostToControl(std::function<void()> call) {
  return callback_ && callback_->Post(ctlcommon::MakeFuncCall(std::move(call)));
}

void CBookSite::ReportLookForBooksProgress(uint32_t transferred, uint32_t size) {
  ReportProgress(ProgressKind::kLookForBooks, transferred, size);
}

bool CBookSite::CachedCatalogue(const std::string& key, std::string& text) {
  text = Cache().Lookup(key);
  // An empty text counts as not cached, so the caller goes on to download it.
  if (text.empty()) return false;
  const uint32_t length = static_cast<uint32_t>(text.size());
  // Two reports, none and all, let a cached catalogue show progress as a downloaded one does.
  ReportLookForBooksProgress(0, length);
  ReportLookForBooksProgress(length, length);
  return true;
}

// The last word on a fetch: if it was terminated, the files already fetched are deleted and 609
// replaces the given result, even a success.
int32_t CBookSite::FetchResult(std::vector<std::string>& files, int32_t result) {
  if (!terminateFetch_) return result;
  for (const std::string& f : files) ::remove(f.c_str());
  files.clear();
  return kTerminatedByUser;
}

void CBookSite::ReportFetchProgress(uint32_t transferred, uint32_t size) {
  ReportProgress(ProgressKind::kFetch, transferred, size);
}

void CBookSite::ReportSearchProgress(uint32_t transferred, uint32_t size) {
  ReportProgress(ProgressKind::kSearch, transferred, size);
}

void CBookSite::ReportProgress(ProgressKind kind, uint32_t transferred, uint32_t size) {
  if (!callback_) return;
  auto self = shared_from_this();
  if (kind == ProgressKind::kFetch) {
    // The book is known only on the worker thread of this site; a fetch report from elsewhere is
    // dropped.
    BookInfoPtr book = tlsWorker.site == this ? tlsWorker.book : nullptr;
    if (!book) return;
    PostToControl([self, book, transferred, size] {
      // Tested when the call runs, not when it is posted, because the control may be detached in
      // between.
      if (self->control_) self->control_->OnFetchProgress(book, transferred, size);
    });
    return;
  }
  // Decided when the report is made: a build that searches wait for shows as search progress.
  const bool asSearch = kind == ProgressKind::kSearch || searchWaitsForCatalogue_;
  PostToControl([self, asSearch, transferred, size] {
    if (!self->control_) return;
    if (asSearch) {
      self->control_->OnSearchProgress(self, transferred, size);
    } else {
      self->control_->OnLookForBooksProgress(self, transferred, size);
    }
  });
}

const std::atomic<bool>& CBookSite::CurrentTerminateFlag() const {
  if (tlsWorker.site == this && tlsWorker.flag) return *tlsWorker.flag;
  // Outside a worker of this site the build's flag stands in.
  return terminateLookForBooks_;
}

// Must be called from a worker: it blocks until the control's thread has run the question, so that
// thread would wait for itself. True means that the question had its turn, false that the
// operation ended first or the post was refused.
bool CBookSite::AskControl(const std::shared_ptr<Question>& question, bool takeLoginLock) {
  LoginHold login;
  const std::atomic<bool>& flag = CurrentTerminateFlag();
  if (takeLoginLock) {
    while (!(login.held_ = LoginLock::Instance().TryTake(kSliceMs))) {
      if (shuttingDown_ || flag) return false;
    }
  }
  auto self = shared_from_this();
  const bool posted = PostToControl([self, question] {
    {
      std::lock_guard<std::mutex> lock(question->mutex);
      // The worker gave up before the question's turn came, so the user is not asked.
      if (question->abandoned) return;
    }
    // If the control is gone, ask is skipped but ran is still set, and the question's initial
    // values stand as the answer.
    if (self->control_) question->ask(*question);
    {
      std::lock_guard<std::mutex> lock(question->mutex);
      question->ran = true;
    }
    question->cv.notify_all();
  });
  if (!posted) return false;
  std::unique_lock<std::mutex> lock(question->mutex);
  while (!question->ran) {
    zt::WaitFor(lock, question->cv, kSliceMs, [&] { return question->ran; });
    // Looks at ran once more, so an answer that came together with a termination still counts.
    // Giving up while ask is running is allowed: the posted call holds the question, and nobody
    // reads its answer.
    if (!question->ran && (shuttingDown_ || flag)) {
      question->abandoned = true;
      return false;
    }
  }
  return true;
}

bool CBookSite::AskLogin(std::string& userName, std::string& password) {
  auto q = std::make_shared<Question>();
  auto self = shared_from_this();
  q->ask = [self](Question& question) {
    question.answer = self->control_->OnLoginRequest(self, question.userName, question.password);
  };
  // Asked under the log-in lock. The caller's name and password stay untouched unless the user
  // agrees.
  if (!AskControl(q, true)) return false;
  std::lock_guard<std::mutex> lock(q->mutex);
  if (!q->answer) return false;
  // A typed password stays out of every log for the rest of the run.
  zt::secrets::Register(q->password);
  userName = q->userName;
  password = q->password;
  return true;
}

int32_t CBookSite::AskFormatSelection(CBookInfo& book, const std::vector<std::string>& names,
                                      bool& cancel) {
  return AskSelection(book, names, cancel, false, &CBibliantCtrl::OnFormatSelectionRequest);
}

int32_t CBookSite::AskMemberSelection(CBookInfo& book, const std::vector<std::string>& names,
                                      bool& cancel) {
  // The two selections differ in their starting value. If the handler leaves cancel alone, a
  // format selection goes on with the index, while a member selection counts as cancelled.
  return AskSelection(book, names, cancel, true, &CBibliantCtrl::OnMemberSelectionRequest);
}

int32_t CBookSite::AskSelection(CBookInfo& book, const std::vector<std::string>& names,
                                bool& cancel, bool cancelled, SelectionRequest request) {
  auto q = std::make_shared<Question>();
  BookInfoPtr held = book.shared_from_this();
  auto self = shared_from_this();
  q->cancel = cancelled;
  // Book and names are captured by value, because the question may still run after the worker has
  // given up and its own variables are gone.
  q->ask = [self, held, names, request](Question& question) {
    question.index = ((*self->control_).*request)(held, names, question.cancel);
  };
  if (!AskControl(q, false)) {
    // No answer counts as cancelled, whatever the starting value was.
    cancel = true;
    return 0;
  }
  std::lock_guard<std::mutex> lock(q->mutex);
  cancel = q->cancel;
  return q->index;
}

// --- Transfers ---------------------------------------------------------------

TransferRequest CBookSite::Get(std::string url, std::string userAgent) {
  TransferRequest r;
  r.url = std::move(url);
  r.userAgent = std::move(userAgent);
  return r;
}

int32_t CBookSite::MemberLogIn(const std::string& address, ProgressKind kind, std::string& user,
                               std::string& password) {
  const std::optional<UrlParts> parts = SplitUrl(address);
  // Refused before the member is asked: credentials never go in clear.
  if (parts && parts->IsHttp() && !parts->IsSecure()) return kInsecureLogin;
  if (!AskLogin(user, password)) return kCancelled;
  if (!parts || !parts->IsHttp()) return kCannotParseUrl;
  TransferRequest request = Get(address, kProductAgent);
  request.headers = {
      "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, application/msword, */*",
      "Accept-Language: en-us"};
  request.userName = user;
  request.password = password;
  std::string page;
  uint32_t count = 0;
  // The limit 999 lets an error page count as accepted, so that the status can be judged below:
  // 200 gives 0, 401 gives 631, and 302 or 500 give 632.
  const ReadResult r = ReadPage(request, page, MakeProgress(kind, &count), 999);
  if (!r.answered) return kCannotLogIn;
  if (r.status <= 299) return 0;
  return r.status == 401 ? kWrongLogin : kCannotLogIn;
}

CBookSite::Progress CBookSite::MakeProgress(ProgressKind kind, uint32_t* count, uint32_t size) {
  Progress p;
  p.kind = kind;
  p.flag = kind == ProgressKind::kLookForBooks ? &terminateLookForBooks_
           : kind == ProgressKind::kFetch      ? &terminateFetch_
                                               : &terminateSearch_;
  // Only the pointer is kept, so the caller's counter must outlive the transfer.
  p.count = count;
  p.size = size;
  return p;
}

TransferResult CBookSite::Perform(const TransferRequest& request, TransferSink& sink,
                                  const std::atomic<bool>* cancel) {
  // Without a transport the caller sees the same result as from a server that did not answer.
  if (!context_.transport) return TransferResult::kNoAnswer;
  return context_.transport->Perform(CookieJar(), request, sink, cancel);
}

std::unique_ptr<IFtpSession> CBookSite::OpenFtp(const std::string& host, const std::atomic<bool>* cancel) {
  if (!context_.transport) return nullptr;
  return context_.transport->OpenFtp(host, cancel);
}

CBookSite::ReadResult CBookSite::ReadPage(const TransferRequest& request, std::string& text,
                                          const Progress& progress, int maxStatus) {
  return ReadPageWith(
      [&](TransferSink& sink) { return Perform(request, sink, progress.flag); }, text, progress,
      maxStatus);
}

CBookSite::ReadResult CBookSite::ReadPageWith(const Opener& open, std::string& text,
                                              const Progress& progress, int maxStatus) {
  const ProgressKind kind = progress.kind;
  ChunkSink sink(progress.flag, progress.count, progress.size, maxStatus,
                 [this, kind](uint32_t t, uint32_t s) { ReportProgress(kind, t, s); });
  sink.sizeFromLength = progress.sizeFromLength;
  sink.consume = [&text](const char* data, std::size_t n) {
    // Added to what text already holds; the caller empties it if need be.
    text.append(data, n);
    return true;
  };
  TransferResult r = open(sink);
  // The last short chunk goes out only after a whole, accepted answer. If it is refused, the read
  // counts as stopped.
  if (r == TransferResult::kDone && sink.accepted && !sink.Finish()) r = TransferResult::kStopped;
  ReadResult result;
  result.answered = sink.answered;
  result.status = sink.response.status;
  result.response = sink.response;
  result.accepted = sink.accepted;
  result.stopped = sink.stopped || (sink.accepted && r == TransferResult::kStopped && sink.Flagged());
  // A refused status leaves error at 0, so callers must look at accepted or status as well.
  if (sink.accepted && r == TransferResult::kReadFailed) result.error = kCannotReadInternetFile;
  return result;
}

CBookSite::ReadResult CBookSite::SaveToTemp(const TransferRequest& request, const std::string& localName,
                                            const Progress& progress, int maxStatus) {
  return SaveWith([&](TransferSink& sink) { return Perform(request, sink, progress.flag); }, localName,
                  progress, maxStatus, SaveOptions());
}

// Saves an answer to a local file and keeps it only if everything went well. The file is made when
// the answer is accepted or, with a headSize, once that many bytes have come and passed
// acceptHead.
CBookSite::ReadResult CBookSite::SaveWith(const Opener& open, const std::string& localName,
                                          const Progress& progress, int maxStatus,
                                          const SaveOptions& options) {
  const ProgressKind kind = progress.kind;
  ChunkSink sink(progress.flag, progress.count, progress.size, maxStatus,
                 [this, kind](uint32_t t, uint32_t s) { ReportProgress(kind, t, s); });
  sink.sizeFromLength = progress.sizeFromLength;
  LocalFile file;
  ReadResult result;
  std::string head;
  bool headChecked = options.headSize == 0;
  auto createFile = [&](const TransferResponse& r) {
    std::string name = localName;
    if (options.nameFromAnswer) {
      std::optional<std::string> n = options.nameFromAnswer(r);
      if (!n) {
        result.refused = true;
        return false;
      }
      name = *n;
    }
    // An empty name together with a prefix asks for a unique file name; otherwise the name is used
    // as given.
    const bool made = name.empty() && !options.uniquePrefix.empty()
                          ? file.CreateUnique(options.uniquePrefix, options.folder)
                          : file.Create(name, options.folder);
    if (!made) result.error = kCannotCreateLocalFile;
    return made;
  };
  sink.onAccept = [&](const TransferResponse& r) {
    if (!headChecked) return true;  // the file waits for the first bytes
    return createFile(r);
  };
  sink.consume = [&](const char* data, std::size_t n) {
    if (headChecked) return file.Write(data, n);
    head.append(data, n);
    // With a headSize of 3000 the first 2048 bytes are held back. After the second chunk 3000 of
    // the 4096 bytes are tested, and then all 4096 are written.
    if (head.size() < options.headSize) return true;
    headChecked = true;
    if (options.acceptHead && !options.acceptHead(std::string_view(head).substr(0, options.headSize))) {
      result.refused = true;
      return false;
    }
    // createFile has already noted why it failed, and the test of error and refused further down
    // keeps that reason from being replaced by a write error.
    if (!createFile(sink.response)) return false;
    return file.Write(head.data(), head.size());
  };
  TransferResult r = open(sink);
  if (r == TransferResult::kDone && sink.accepted && !sink.Finish()) r = TransferResult::kStopped;
  if (sink.accepted && !headChecked && r == TransferResult::kDone) {
    // An answer shorter than the head: it cannot be what was asked for.
    if (options.acceptHead && !options.acceptHead(head)) {
      result.refused = true;
    } else if (createFile(sink.response)) {
      if (!file.Write(head.data(), head.size())) result.error = kCannotWriteLocalFile;
    }
  }
  result.answered = sink.answered;
  result.status = sink.response.status;
  result.response = sink.response;
  result.accepted = sink.accepted;
  result.stopped = sink.stopped || (sink.accepted && r == TransferResult::kStopped && sink.Flagged());
  // The first reason recorded wins.
  if (result.error == 0 && !result.refused && sink.accepted) {
    if (sink.writeFailed) {
      result.error = kCannotWriteLocalFile;
    } else if (r == TransferResult::kReadFailed || (r == TransferResult::kNoAnswer && file.IsOpen())) {
      result.error = kCannotReadInternetFile;
    }
  }
  // Each way of falling short must be ruled out here, since a file that passes is handed to the
  // caller as complete.
  const bool whole = sink.accepted && r == TransferResult::kDone && result.error == 0 && !result.refused &&
                     !result.stopped && file.IsOpen();
  if (whole) {
    result.path = file.Path();
    // An empty path is the caller's sign that there is no file, so it is cleared again when
    // keeping fails.
    if (!file.Keep()) {
      result.path.clear();
      result.error = kCannotWriteLocalFile;
    }
  } else {
    file.Discard();
  }
  return result;
}

int32_t CBookSite::FetchFile(const TransferRequest& request, const std::string& localName,
                             std::vector<std::string>& files, uint32_t startCount) {
  // Stands when no answer was accepted, such as a 404 against the limit of 299.
  int32_t result = kCannotOpenUrl;
  uint32_t count = startCount;
  Progress progress;
  progress.kind = ProgressKind::kFetch;
  progress.flag = &terminateFetch_;
  progress.count = &count;
  progress.sizeFromLength = [](uint64_t length, uint32_t) { return static_cast<uint32_t>(length); };
  const ReadResult r = SaveToTemp(request, localName, progress, 299);
  if (r.accepted) {
    // An accepted answer with neither error nor path, as after a stop, counts as unreadable.
    result = r.error != 0 ? r.error : (r.path.empty() ? kCannotReadInternetFile : 0);
    if (result == 0 && !terminateFetch_) files.push_back(r.path);
  }
  // Termination outranks the result, and a file that was already kept is deleted again.
  if (terminateFetch_) {
    if (!r.path.empty()) ::remove(r.path.c_str());
    result = kTerminatedByUser;
  }
  return result;
}

}  // namespace bibliant
