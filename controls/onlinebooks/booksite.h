// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_BOOKSITE_H
#define CONTROLS_ONLINEBOOKS_BOOKSITE_H

// The base of every online book site.  A concrete site gives its name and
// the bodies of its workers (build the catalogue, fetch one book, and where
// the service searches by itself, search); the base turns each long request
// into a worker thread and brings every result, progress report and
// question to the user back to the control's thread through the callback
// window, where the control raises its events.
//
//   site->LookForBooks();                 // control's thread: S_OK at once
//   // worker: LookForBooksThread() adds books with AddBookInfo and
//   //         reports progress; the control raises LookForBooksProgress ...
//   // control's thread: one LookForBooksDone(site, error)
//
// Every request ends with exactly one completion event, also when the
// worker could not be started; only the refusals (601, 610, 625, 641)
// answer at once.  A site has at most one worker of each kind.  Workers
// stop cooperatively: the terminate flags are polled between reads and by
// the transport while it waits; destruction never kills a thread.
//
// The members of IBookSite run on the control's thread and speak UTF-8;
// the virtual operations of the workers run on worker threads and work on
// the services' 8-bit texts.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/onlinebooks/audience.h"
#include "controls/onlinebooks/bookerrors.h"
#include "controls/onlinebooks/bookinfos.h"
#include "controls/onlinebooks/booktransport.h"
#include "controls/onlinebooks/cachedinternetdata.h"
#include "controls/onlinebooks/localfile.h"
#include "controls/onlinebooks/sitetable.h"
#include "platform/core/thread.h"

namespace zt {
class EventLoop;
}
namespace ctlcommon {
class CCallbackWnd;
}

namespace bibliant {

class CBibliantCtrl;

// What a site needs from its surroundings.
struct SiteContext {
  std::shared_ptr<IBookTransport> transport;
  std::shared_ptr<const SiteTable> table;
  zt::EventLoop* loop = nullptr;  // the control's thread (null: the UI loop)
};

enum class WorkerKind { kLookForBooks = 0, kFetch = 1, kSearch = 2, kSearchMag = 3 };
enum class ProgressKind { kLookForBooks, kFetch, kSearch };

class CBookSite : public std::enable_shared_from_this<CBookSite> {
 public:
  virtual ~CBookSite();
  CBookSite(const CBookSite&) = delete;
  CBookSite& operator=(const CBookSite&) = delete;

  // --- IBookSite (control's thread) ---
  std::string SiteName() const;
  BookStatus LookForBooks();
  // The books found so far (a copy of the references).
  BookInfosPtr BookInfos() const;
  void TerminateLookForBooks();
  int32_t Indexable() const { return IsIndexable() ? 1 : 0; }
  BookStatus PutIndexable(int32_t indexable) { return SetIndexable(indexable != 0); }
  BookStatus Search(std::string_view expression);
  void TerminateSearch();
  double CacheDate();
  void DiscardCache();
  BookStatus SearchMag(std::string_view expression);
  virtual std::string Location() const = 0;
  virtual BookStatus PutLocation(std::string_view location);
  std::shared_ptr<CAudience> Audience() const { return CreateAudience(); }
  int32_t IsIndexableWritable();
  std::shared_ptr<CBookSite> SubsetOf() const;
  virtual int32_t Membership() const { return 0; }

  // --- The site contract ---
  virtual std::string GetSiteName() const = 0;
  virtual bool IsCatalogueComplete() const { return catalogueComplete_; }
  virtual std::shared_ptr<CAudience> CreateAudience() const { return MakeAudience(false); }
  virtual std::string GetParentSiteName() const { return std::string(); }
  virtual bool IsIndexable() const { return true; }
  virtual BookStatus SetIndexable(bool indexable);
  // On the catalogue worker: 0 or an error number.
  virtual int32_t LookForBooksThread() = 0;
  // On the fetch worker: the local file names go to files.
  virtual int32_t FetchThread(CBookInfo& book, std::vector<std::string>& files) = 0;
  // On the search worker: by default the expression over the site.
  virtual int32_t SearchThread(const std::string& query, BookInfosPtr& results);
  // The service's own searches (626 when it has none).
  virtual int32_t SearchSiteField(int32_t field, const std::string& text, BookInfosPtr& results);
  virtual int32_t SearchMagazineField(int32_t field, const std::string& text, BookInfosPtr& results);

  // --- Catalogue queries of the expression engine (any thread) ---
  // On the site's own search workers the service is asked first; a site
  // error is thrown as SearchError.
  virtual BookInfosPtr FieldContains(int32_t field, const std::string& text);
  BookInfosPtr FieldEquals(int32_t field, const std::string& text);
  BookInfosPtr FieldGreater(int32_t field, const std::string& text);
  BookInfosPtr FieldGreaterOrEqual(int32_t field, const std::string& text);
  BookInfosPtr FieldLess(int32_t field, const std::string& text);
  BookInfosPtr FieldLessOrEqual(int32_t field, const std::string& text);

  // --- For book infos and the control ---
  BookStatus Fetch(const BookInfoPtr& book);
  void SetTerminateFetch() { terminateFetch_ = true; }
  // The control goes: no event reaches it any more, the workers are told to
  // stop and are waited for a bounded time.
  void DetachControl();

 protected:
  // control: the owner (null for a virtual site, which never starts
  // workers).
  CBookSite(CBibliantCtrl* control, SiteContext context, std::string cacheName);

  // --- Offered to the workers ---
  void AddBookInfo(const BookInfoPtr& info);
  void ReportLookForBooksProgress(uint32_t transferred, uint32_t size);
  // The catalogue the cache keeps under key, into text, its reading
  // reported done at once; false when the cache keeps none.
  bool CachedCatalogue(const std::string& key, std::string& text);
  // What a fetch gives: result, unless a stop came; then the files it
  // downloaded are removed and it gives kTerminatedByUser.
  int32_t FetchResult(std::vector<std::string>& files, int32_t result);
  void ReportFetchProgress(uint32_t transferred, uint32_t size);
  void ReportSearchProgress(uint32_t transferred, uint32_t size);
  void ReportProgress(ProgressKind kind, uint32_t transferred, uint32_t size);
  // True when the application supplied a log-in; the texts are set then.
  // One site at a time asks.
  bool AskLogin(std::string& userName, std::string& password);
  // The chosen 0-based index; cancel reports a cancelled question.
  int32_t AskFormatSelection(CBookInfo& book, const std::vector<std::string>& names, bool& cancel);
  int32_t AskMemberSelection(CBookInfo& book, const std::vector<std::string>& names, bool& cancel);

  // Progress of one transfer.  The count carries over from read to read.
  struct Progress {
    ProgressKind kind = ProgressKind::kLookForBooks;
    const std::atomic<bool>* flag = nullptr;  // stops the reading
    uint32_t* count = nullptr;                // bytes so far (null: from 0)
    uint32_t size = 0;                        // the total reported
    // When set, the total is made from the answer's Content-Length.
    std::function<uint32_t(uint64_t contentLength, uint32_t countBefore)> sizeFromLength;
  };
  // What a request gave.
  struct ReadResult {
    bool answered = false;  // the server answered
    int status = 0;
    TransferResponse response;
    bool accepted = false;  // the status passed and the flag was clear
    int32_t error = 0;      // 612 when the answer broke off, 620 when the file failed
    bool stopped = false;   // the flag stopped it
    bool refused = false;   // SaveWith refused the answer
    std::string path;       // a saved file
  };
  // Starts one transfer into the sink (an HTTP request, an FTP file).
  using Opener = std::function<TransferResult(TransferSink&)>;
  // Sends the request; when the status is at most maxStatus and the flag is
  // clear, reads the whole answer into text, reporting progress after
  // every 2048 bytes.
  ReadResult ReadPage(const TransferRequest& request, std::string& text, const Progress& progress,
                      int maxStatus = 299);
  ReadResult ReadPageWith(const Opener& open, std::string& text, const Progress& progress,
                          int maxStatus = 299);
  // How SaveToTemp names and checks a download.
  struct SaveOptions {
    // A name from the answer's headers (replaces localName); nothing
    // refuses the answer (refused is set, no file is made).
    std::function<std::optional<std::string>(const TransferResponse&)> nameFromAnswer;
    // The first headSize bytes must pass acceptHead, else the answer is
    // refused.
    std::size_t headSize = 0;
    std::function<bool(std::string_view head)> acceptHead;
    // With an empty name, a fresh name with this prefix.
    std::string uniquePrefix;
    std::string folder;  // empty: the temporary folder
  };
  // As ReadPage, writing the answer to a new file named after localName
  // (cleaned, never replacing a file).  The file is kept only when the
  // whole answer arrived: error 614 when it cannot be made, 612 or 620
  // when the copy fails, stopped when the flag stopped it.
  ReadResult SaveToTemp(const TransferRequest& request, const std::string& localName,
                        const Progress& progress, int maxStatus = 299);
  ReadResult SaveWith(const Opener& open, const std::string& localName, const Progress& progress,
                      int maxStatus, const SaveOptions& options);
  // The usual fetch of one file: 622 unless the answer has a status below
  // 300 (and the flag is clear), then 614, 612 or 620, 609 when
  // terminated, else 0 with the file appended to files.
  int32_t FetchFile(const TransferRequest& request, const std::string& localName,
                    std::vector<std::string>& files, uint32_t startCount = 0);
  // A GET of the address (with the user agent when one is given).
  static TransferRequest Get(std::string url, std::string userAgent = std::string());
  // The progress of a transfer of the worker kind: its flag, the count it
  // carries on, and the total it reports.
  Progress MakeProgress(ProgressKind kind, uint32_t* count, uint32_t size = 0);
  // The sites' own agent text.
  static constexpr const char* kProductAgent = "Zandrel Product";

  // Asks for the member's log-in and tries it on address with HTTP
  // credentials: 0, 630 (no answer), 631 (refused), 632, 635 (no http
  // address); 644 when the address is not https.  The credentials serve
  // the requests that follow.
  int32_t MemberLogIn(const std::string& address, ProgressKind kind, std::string& user, std::string& password);

  // An HTTP request with the site's jar.
  TransferResult Perform(const TransferRequest& request, TransferSink& sink,
                         const std::atomic<bool>* cancel);
  std::unique_ptr<IFtpSession> OpenFtp(const std::string& host, const std::atomic<bool>* cancel);
  // The jar of the site's cookies (the sites of one service share one).
  virtual std::string CookieJar() const { return GetSiteName(); }

  const SiteTable& Table() const { return *context_.table; }
  IBookTransport& Transport() const { return *context_.transport; }
  CCachedInternetData& Cache() { return cache_; }
  // The terminate flag of the worker this thread runs for (or the
  // look-for-books flag off the workers).
  const std::atomic<bool>& CurrentTerminateFlag() const;
  // The site is going away: every worker should end.
  bool ShuttingDown() const { return shuttingDown_; }

  std::atomic<bool> terminateLookForBooks_{false};
  std::atomic<bool> terminateFetch_{false};
  std::atomic<bool> terminateSearch_{false};

 private:
  struct Worker;
  struct Question;
  friend class CBookInfo;
  friend class CVirtualBookSite;

  BookStatus StartBuild(bool byApp);
  void StartWorker(std::shared_ptr<Worker> work);
  void RunWorker(std::shared_ptr<Worker> work);
  void OnWorkerDone(std::shared_ptr<Worker> work, int32_t error);
  void SearchCatalogue(const std::string& query, int32_t error);
  bool PostToControl(std::function<void()> call);
  bool AskControl(const std::shared_ptr<Question>& question, bool takeLoginLock);
  // One of names, asked of the control through request; cancelled: what
  // the answer's cancel holds until the control sets it.
  using SelectionRequest = int32_t (CBibliantCtrl::*)(const BookInfoPtr&,
                                                      const std::vector<std::string>&, bool&);
  int32_t AskSelection(CBookInfo& book, const std::vector<std::string>& names, bool& cancel,
                       bool cancelled, SelectionRequest request);
  BookInfosPtr FilterCatalogue(int32_t field, const std::string& text,
                               const std::function<bool(std::string_view)>& test);
  BookInfosPtr CatalogueSnapshot() const;

  CBibliantCtrl* control_;  // control's thread only
  SiteContext context_;
  std::shared_ptr<ctlcommon::CCallbackWnd> callback_;
  CCachedInternetData cache_;

  mutable std::mutex catalogueLock_;
  BookInfosPtr catalogue_;  // guarded by catalogueLock_
  // The list the running build fills; it stays alive when the catalogue is
  // discarded meanwhile.  Guarded by catalogueLock_.
  BookInfosPtr buildingCatalogue_;
  std::atomic<bool> catalogueComplete_{false};

  // Control's thread only.
  zt::Thread threads_[4];
  bool running_[4] = {false, false, false, false};
  bool buildRequestedByApp_ = false;
  std::deque<std::string> waitingQueries_;  // searches waiting for the catalogue
  std::atomic<bool> searchWaitsForCatalogue_{false};
  std::atomic<bool> shuttingDown_{false};

  // Set by each worker as it ends, so that the control's thread can wait a
  // bounded time for it.
  std::mutex workerMutex_;
  std::condition_variable workerEnded_;
  bool finished_[4] = {false, false, false, false};
};

using BookSitePtr = std::shared_ptr<CBookSite>;

// The worker kind of the calling thread for this site, or -1.
int CurrentWorkerKind(const CBookSite* site);

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_BOOKSITE_H
