// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_BIBLIANTCTRL_H
#define CONTROLS_ONLINEBOOKS_BIBLIANTCTRL_H

// The online books control: the program's online window reaches the book
// services through it.  It hands out three fixed lists of sites (the book
// sites, the magazine sites and the maker's news-and-patches site) and
// raises every result as one of its events, on its own thread.  Besides, it
// decrypts a book downloaded in encrypted form by running the outside
// decryption program, tells whether a file is such a book, leaves the
// installed patches out of a list and merges two lists.
//
//   CBibliantCtrl control(SiteTable::FromProgramFolder(), transport);
//   control.SetUserMode(true);          // the container runs the control
//   control.Advise(&sink);
//   std::shared_ptr<CBookSites> sites;
//   control.BookSites(sites);
//   sites->Item(2, site);               // Project Gutenberg
//   site->Search("title contains 'time machine'");
//   // sink: SearchProgress ... SearchDone(site, results, 0, "")
//
// Every member and every event runs on the control's thread (the loop it
// was made on).  Texts are UTF-8.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/onlinebooks/bookerrors.h"
#include "controls/onlinebooks/bookinfos.h"
#include "controls/onlinebooks/booksite.h"
#include "controls/onlinebooks/sitetable.h"

namespace zt {
class EventLoop;
}

namespace bibliant {

class CBookSites;

// What the application hears.  A handler may start the same operation
// again from inside its completion event.
class BibliantEvents {
 public:
  virtual ~BibliantEvents() = default;
  // site is null for the end of a LookForBooksAll.
  virtual void LookForBooksDone(const BookSitePtr& site, int32_t errorCode,
                                const std::string& errorMsg) {
    (void)site, (void)errorCode, (void)errorMsg;
  }
  virtual void FetchDone(const BookInfoPtr& book, const std::vector<std::string>& destFileNames,
                         int32_t errorCode, const std::string& errorMsg) {
    (void)book, (void)destFileNames, (void)errorCode, (void)errorMsg;
  }
  virtual void LookForBooksProgress(const BookSitePtr& site, int32_t transferred,
                                    int32_t downloadSize) {
    (void)site, (void)transferred, (void)downloadSize;
  }
  virtual void FetchProgress(const BookInfoPtr& book, int32_t transferred, int32_t downloadSize) {
    (void)book, (void)transferred, (void)downloadSize;
  }
  // results is null on failure.
  virtual void SearchDone(const BookSitePtr& site, const BookInfosPtr& results, int32_t errorCode,
                          const std::string& errorMsg) {
    (void)site, (void)results, (void)errorCode, (void)errorMsg;
  }
  virtual void SearchProgress(const BookSitePtr& site, int32_t transferred, int32_t downloadSize) {
    (void)site, (void)transferred, (void)downloadSize;
  }
  // Comes with empty texts and cancel set; clearing cancel supplies the
  // log-in.
  virtual void RequestLogin(const BookSitePtr& site, std::string& userName, std::string& password,
                            bool& cancel) {
    (void)site, (void)userName, (void)password, (void)cancel;
  }
  // Comes with cancel clear and index 0.
  virtual void RequestFormatSelection(const BookInfoPtr& book, const std::vector<std::string>& formatNames,
                                      bool& cancel, int32_t& selectionIndex) {
    (void)book, (void)formatNames, (void)cancel, (void)selectionIndex;
  }
  // Comes with cancel set and index 0.
  virtual void RequestMemberSelection(const BookInfoPtr& book, const std::vector<std::string>& memberNames,
                                      bool& cancel, int32_t& selectionIndex) {
    (void)book, (void)memberNames, (void)cancel, (void)selectionIndex;
  }
};

// The installed patches' identifiers, as the application keeps them.
class IPatchIDs {
 public:
  virtual ~IPatchIDs() = default;
  virtual int32_t Count() const = 0;
  // 1-based.
  virtual BookStatus Item(int32_t index, std::string& id) const = 0;
};

class PatchIDList : public IPatchIDs {
 public:
  PatchIDList() = default;
  explicit PatchIDList(std::vector<std::string> ids) : ids_(std::move(ids)) {}
  int32_t Count() const override { return static_cast<int32_t>(ids_.size()); }
  BookStatus Item(int32_t index, std::string& id) const override;
  void Add(std::string id) { ids_.push_back(std::move(id)); }

 private:
  std::vector<std::string> ids_;
};

// The marker the Bookshare service writes at the start of a book it
// delivers encrypted (23 bytes, compared exactly).
inline constexpr const char kEncryptedBookMarker[] = "BKS encrypted book v001";
static_assert(sizeof kEncryptedBookMarker == 24);

class CBibliantCtrl {
 public:
  // transport null: the platform's network client.  loop null: the
  // program's UI loop.
  explicit CBibliantCtrl(SiteTable table = SiteTable::FromProgramFolder(),
                         std::shared_ptr<IBookTransport> transport = nullptr,
                         zt::EventLoop* loop = nullptr);
  ~CBibliantCtrl();
  CBibliantCtrl(const CBibliantCtrl&) = delete;
  CBibliantCtrl& operator=(const CBibliantCtrl&) = delete;

  // Sinks hear the events in the order they were connected.  Not owned.
  void Advise(BibliantEvents* sink);
  void Unadvise(BibliantEvents* sink);
  // The container's ambient user mode: the site lists are given in run mode
  // only (a control without a container is not in run mode).
  void SetUserMode(bool runMode) { runMode_ = runMode; }

  // A new collection over the same ten book sites on every read.
  BookStatus BookSites(std::shared_ptr<CBookSites>& sites);
  // A new collection over the same six magazine sites on every read.
  BookStatus MagSites(std::shared_ptr<CBookSites>& sites);
  BookStatus ZNDLSite(BookSitePtr& site);
  // Runs the decryption program on the file, the password on its standard
  // input; 633 when it cannot run or fails, 634 when it has not ended
  // within msTimeout (it is then stopped).
  BookStatus DecryptBookshareFile(const std::string& inputFile, const std::string& outputFile,
                                  const std::string& password, int32_t msTimeout);
  BookStatus IsEncryptedBookshare(const std::string& filename, bool& encrypted);
  BookStatus RemovePatches(const BookInfosPtr& availablePatches, const IPatchIDs& installedPatchIDs,
                           BookInfosPtr& patches);
  BookStatus MergeInfos(const BookInfosPtr& infos1, const BookInfosPtr& infos2, BookInfosPtr& dest);

  // --- What the sites call (control's thread) ---
  void OnLookForBooksDone(const BookSitePtr& site, int32_t error);
  void OnFetchDone(const BookInfoPtr& book, const std::vector<std::string>& files, int32_t error);
  void OnSearchDone(const BookSitePtr& site, const BookInfosPtr& results, int32_t error);
  void OnLookForBooksProgress(const BookSitePtr& site, uint32_t transferred, uint32_t size);
  void OnFetchProgress(const BookInfoPtr& book, uint32_t transferred, uint32_t size);
  void OnSearchProgress(const BookSitePtr& site, uint32_t transferred, uint32_t size);
  bool OnLoginRequest(const BookSitePtr& site, std::string& userName, std::string& password);
  int32_t OnFormatSelectionRequest(const BookInfoPtr& book, const std::vector<std::string>& names,
                                   bool& cancel);
  int32_t OnMemberSelectionRequest(const BookInfoPtr& book, const std::vector<std::string>& names,
                                   bool& cancel);
  // A collection or null; a second one replaces the first after a message.
  void SetLookForBooksAllListener(CBookSites* listener);
  bool IsLookForBooksAllListener(const CBookSites* sites) const;
  // The final event of a LookForBooksAll.
  void FireAllDone();
  // The book sites, for a site that looks for its parent.
  std::shared_ptr<CBookSites> BookSitesCopy();

  zt::EventLoop& Loop() const { return *loop_; }

 private:
  std::shared_ptr<CBookSites> NewList(const std::vector<BookSitePtr>& sites);
  template <class F>
  void Fire(F&& raise);

  SiteContext context_;
  zt::EventLoop* loop_;
  bool runMode_ = false;
  std::vector<BibliantEvents*> sinks_;
  std::vector<BookSitePtr> bookSitesMaster_;
  std::vector<BookSitePtr> magSitesMaster_;
  bool bookSitesBuilt_ = false;
  bool magSitesBuilt_ = false;
  BookSitePtr zndlSite_;
  // The LookForBooksAll listener (not held) and every list handed out, so
  // that the lists outliving the control no longer reach it.
  CBookSites* lookForBooksAllListener_ = nullptr;
  std::vector<std::weak_ptr<CBookSites>> handedOut_;
};

// The control's sites, in the order of its lists.
std::vector<BookSitePtr> MakeBookSites(CBibliantCtrl* control, const SiteContext& context);
std::vector<BookSitePtr> MakeMagSites(CBibliantCtrl* control, const SiteContext& context);
BookSitePtr MakeZndlSite(CBibliantCtrl* control, const SiteContext& context);
// The platform's network client behind the sites' transport interface.
// caFile: the one authority its https transfers trust instead of the
// system's store (a test's own server); empty: the system's.
std::shared_ptr<IBookTransport> MakeNetTransport(std::string caFile = {});

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_BIBLIANTCTRL_H
