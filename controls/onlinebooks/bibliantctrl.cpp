// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/bibliantctrl.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "controls/onlinebooks/bookmessages.h"
#include "controls/onlinebooks/booksites.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"

namespace bibliant {

// With three identifiers, 1 to 3 are valid; 0 or 4 gives kE_FAIL and leaves id as it was.
BookStatus PatchIDList::Item(int32_t index, std::string& id) const {
  if (index < 1 || index > Count()) return BookStatus::Code(kE_FAIL);
  id = ids_[static_cast<std::size_t>(index - 1)];
  return BookStatus::Success();
}

// No site is made here. The context filled in below is handed to the Make functions when a list is
// first read.
CBibliantCtrl::CBibliantCtrl(SiteTable table, std::shared_ptr<IBookTransport> transport,
                             zt::EventLoop* loop)
    : loop_(loop ? loop : &zt::EventLoop::Ui()) {
  context_.table = std::make_shared<const SiteTable>(std::move(table));
  context_.transport = transport ? std::move(transport) : MakeNetTransport();
  context_.loop = loop_;
}

// Lists and sites are shared and may outlive the control they were made with, so each one still
// alive is detached before the members go.
CBibliantCtrl::~CBibliantCtrl() {
  for (const std::weak_ptr<CBookSites>& w : handedOut_) {
    if (auto list = w.lock()) list->DetachControl();
  }
  // Cleared before the sites are detached, so OnLookForBooksDone would find no list to tell from
  // here on.
  lookForBooksAllListener_ = nullptr;
  for (const BookSitePtr& s : bookSitesMaster_) s->DetachControl();
  for (const BookSitePtr& s : magSitesMaster_) s->DetachControl();
  if (zndlSite_) zndlSite_->DetachControl();
}

// A null sink is ignored. One connected twice hears each event twice, and Unadvise takes off one
// connection per call.
void CBibliantCtrl::Advise(BibliantEvents* sink) {
  if (sink) sinks_.push_back(sink);
}

void CBibliantCtrl::Unadvise(BibliantEvents* sink) {
  for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
    if (*it == sink) {
      sinks_.erase(it);
      return;
    }
  }
}

// Because of the copy, a sink connected during an event first hears the next one, and one
// disconnected during it may still be called, so it must stay alive until the event is over. The
// sinks share the arguments passed by reference: an answer one sets is seen, and can be changed,
// by the next.
template <class F>
void CBibliantCtrl::Fire(F&& raise) {
  // A handler may connect or disconnect sinks while the event is raised.
  const std::vector<BibliantEvents*> sinks = sinks_;
  for (BibliantEvents* sink : sinks) {
    zt::Guard("CBibliantCtrl::Fire", [&] { raise(*sink); });
  }
}

// Each list is a separate collection over the same site objects, so adding to one leaves the
// master list alone.
std::shared_ptr<CBookSites> CBibliantCtrl::NewList(const std::vector<BookSitePtr>& sites) {
  auto list = std::make_shared<CBookSites>(this);
  for (const BookSitePtr& s : sites) list->Add(s);
  // Lists already gone are dropped at each call, or handedOut_ would grow with every read of the
  // property.
  std::erase_if(handedOut_, [](const std::weak_ptr<CBookSites>& w) { return w.expired(); });
  handedOut_.push_back(list);
  return list;
}

// Outside run mode the call is refused and sites is left as it was. The sites themselves are made
// at the first permitted read and reused after that.
BookStatus CBibliantCtrl::BookSites(std::shared_ptr<CBookSites>& sites) {
  if (!runMode_) return BookStatus::Exception("Property may be accessed at run-time only.");
  if (!bookSitesBuilt_) {
    bookSitesMaster_ = MakeBookSites(this, context_);
    bookSitesBuilt_ = true;
  }
  sites = NewList(bookSitesMaster_);
  return BookStatus::Success();
}

BookStatus CBibliantCtrl::MagSites(std::shared_ptr<CBookSites>& sites) {
  if (!runMode_) return BookStatus::Exception("Property may be accessed at run-time only.");
  if (!magSitesBuilt_) {
    magSitesMaster_ = MakeMagSites(this, context_);
    magSitesBuilt_ = true;
  }
  sites = NewList(magSitesMaster_);
  return BookStatus::Success();
}

// Gives the site itself, not a list, so every read returns the same object; the empty pointer
// serves as the "not built yet" flag.
BookStatus CBibliantCtrl::ZNDLSite(BookSitePtr& site) {
  if (!runMode_) return BookStatus::Exception("Property may be accessed at run-time only.");
  if (!zndlSite_) zndlSite_ = MakeZndlSite(this, context_);
  site = zndlSite_;
  return BookStatus::Success();
}

// Run mode is switched on for the one call, since BookSites would refuse otherwise, and then put
// back, so a site can find its parent whatever the container's mode.
std::shared_ptr<CBookSites> CBibliantCtrl::BookSitesCopy() {
  std::shared_ptr<CBookSites> sites;
  const bool mode = runMode_;
  runMode_ = true;
  BookSites(sites);
  runMode_ = mode;
  return sites;
}

// Only a file that cannot be opened is an error. One that is empty or shorter than the marker
// gives success with encrypted false.
BookStatus CBibliantCtrl::IsEncryptedBookshare(const std::string& filename, bool& encrypted) {
  encrypted = false;
  const int fd = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return BookStatus::Error(kCannotFindFile);
  // One byte more than is ever read, and zeroed, so the text is terminated however little arrives.
  char buffer[24] = {};
  std::size_t got = 0;
  // A read may deliver fewer bytes than asked for, so it is repeated until 23 are in or the file
  // ends.
  while (got < 23) {
    const ssize_t n = ::read(fd, buffer + got, 23 - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  encrypted = std::strcmp(buffer, kEncryptedBookMarker) == 0;
  return BookStatus::Success();
}

// Gives the available patches that are not installed: from patches A and B and a book, with "a"
// installed, only B remains. patches is replaced before the input is looked at, so it must not be
// the same variable as availablePatches. If an item cannot be read, the error is returned and
// patches holds what was gathered so far.
BookStatus CBibliantCtrl::RemovePatches(const BookInfosPtr& availablePatches,
                                        const IPatchIDs& installedPatchIDs, BookInfosPtr& patches) {
  patches = CBookInfos::Create();
  if (!availablePatches) return BookStatus::Success();
  for (int32_t i = 1; i <= availablePatches->Count(); ++i) {
    BookInfoPtr item;
    const BookStatus st = availablePatches->Item(i, item);
    if (!st.Ok()) return st;
    if (item->GetType() != "Patch") continue;
    // The property is in the 8-bit code page, the installed identifiers in UTF-8; unconverted,
    // accented letters would not match.
    const std::string id = zt::text::FromCp1252(item->GetProperty("PatchID"));
    bool installed = false;
    for (int32_t k = 1; k <= installedPatchIDs.Count() && !installed; ++k) {
      std::string other;
      // An installed identifier that cannot be read counts as no match, so the patch stays on
      // offer.
      if (installedPatchIDs.Item(k, other).Ok()) installed = zt::text::EqualsNoCase(id, other);
    }
    if (!installed) patches->Add(item);
  }
  return BookStatus::Success();
}

// Puts the items of infos1 before those of infos2, without looking for duplicates. A null list
// counts as empty, and an item that cannot be read is passed over, where RemovePatches would stop.
// dest must not be the variable of either input, as it is replaced first.
BookStatus CBibliantCtrl::MergeInfos(const BookInfosPtr& infos1, const BookInfosPtr& infos2,
                                     BookInfosPtr& dest) {
  dest = CBookInfos::Create();
  for (const BookInfosPtr& list : {infos1, infos2}) {
    if (!list) continue;
    for (int32_t i = 1; i <= list->Count(); ++i) {
      BookInfoPtr item;
      if (list->Item(i, item).Ok()) dest->Add(item);
    }
  }
  return BookStatus::Success();
}

// --- What the sites call -----------------------------------------------------

void CBibliantCtrl::OnLookForBooksDone(const BookSitePtr& site, int32_t error) {
  const std::string text = error ? ErrorText(error) : std::string();
  Fire([&](BibliantEvents& s) { s.LookForBooksDone(site, error, text); });
  // The sinks hear of the site before the collection does. The listener is read only after they
  // have run, so one that a handler set or cleared counts.
  if (lookForBooksAllListener_ && site) lookForBooksAllListener_->OnSiteLookForBooksDone(site.get());
}

// The error is always 0 here; a site's failure is reported only in that site's own event.
void CBibliantCtrl::FireAllDone() {
  Fire([&](BibliantEvents& s) { s.LookForBooksDone(nullptr, 0, std::string()); });
}

void CBibliantCtrl::OnFetchDone(const BookInfoPtr& book, const std::vector<std::string>& files,
                                int32_t error) {
  const std::string text = error ? ErrorText(error) : std::string();
  Fire([&](BibliantEvents& s) { s.FetchDone(book, files, error, text); });
}

void CBibliantCtrl::OnSearchDone(const BookSitePtr& site, const BookInfosPtr& results, int32_t error) {
  const std::string text = error ? ErrorText(error) : std::string();
  Fire([&](BibliantEvents& s) { s.SearchDone(site, results, error, text); });
}

void CBibliantCtrl::OnLookForBooksProgress(const BookSitePtr& site, uint32_t transferred, uint32_t size) {
  Fire([&](BibliantEvents& s) {
    s.LookForBooksProgress(site, static_cast<int32_t>(transferred), static_cast<int32_t>(size));
  });
}

void CBibliantCtrl::OnFetchProgress(const BookInfoPtr& book, uint32_t transferred, uint32_t size) {
  Fire([&](BibliantEvents& s) {
    s.FetchProgress(book, static_cast<int32_t>(transferred), static_cast<int32_t>(size));
  });
}

void CBibliantCtrl::OnSearchProgress(const BookSitePtr& site, uint32_t transferred, uint32_t size) {
  Fire([&](BibliantEvents& s) {
    s.SearchProgress(site, static_cast<int32_t>(transferred), static_cast<int32_t>(size));
  });
}

bool CBibliantCtrl::OnLoginRequest(const BookSitePtr& site, std::string& userName,
                                   std::string& password) {
  std::string user, pass;
  // Starts as a refusal, so with no sink, or none that answers, there is no log-in, and userName
  // and password keep their values.
  bool cancel = true;
  Fire([&](BibliantEvents& s) { s.RequestLogin(site, user, pass, cancel); });
  if (cancel) return false;
  // Kept as typed (UTF-8): converting to the 8-bit code page could change
  // a password.
  userName = user;
  password = pass;
  return true;
}

namespace {

// Keeps count and order, so an index chosen from the converted names also fits the originals.
std::vector<std::string> Utf8Names(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  out.reserve(names.size());
  for (const std::string& n : names) out.push_back(zt::text::FromCp1252(n));
  return out;
}

}  // namespace

// With no sink answering, cancel stays clear and index 0 stands, so the first format is taken. An
// empty list ends as cancelled, as 0 is then out of range.
int32_t CBibliantCtrl::OnFormatSelectionRequest(const BookInfoPtr& book, const std::vector<std::string>& names,
                                                bool& cancel) {
  const std::vector<std::string> shown = Utf8Names(names);
  bool c = false;
  int32_t index = 0;
  Fire([&](BibliantEvents& s) { s.RequestFormatSelection(book, shown, c, index); });
  // Of three names, 0 to 2 are accepted; -1 or 3 counts as cancelled. The caller must look at
  // cancel, since the 0 returned then is also a valid index.
  if (c || index < 0 || index >= static_cast<int32_t>(names.size())) {
    cancel = true;
    return 0;
  }
  cancel = false;
  return index;
}

int32_t CBibliantCtrl::OnMemberSelectionRequest(const BookInfoPtr& book, const std::vector<std::string>& names,
                                                bool& cancel) {
  const std::vector<std::string> shown = Utf8Names(names);
  // Set at the start, unlike for formats: without an answer no member is chosen.
  bool c = true;
  int32_t index = 0;
  Fire([&](BibliantEvents& s) { s.RequestMemberSelection(book, shown, c, index); });
  if (c || index < 0 || index >= static_cast<int32_t>(names.size())) {
    cancel = true;
    return 0;
  }
  cancel = false;
  return index;
}

// The pointer is not owned, so a collection must be taken off before it is destroyed. Setting null
// or the same collection again shows no message.
void CBibliantCtrl::SetLookForBooksAllListener(CBookSites* listener) {
  if (listener && lookForBooksAllListener_ && listener != lookForBooksAllListener_) {
    ShowMessage("Only one BookSites collection can do a LookForBooksAll at a time.");
  }
  lookForBooksAllListener_ = listener;
}

bool CBibliantCtrl::IsLookForBooksAllListener(const CBookSites* sites) const {
  // Without the null test, a null argument would match whenever no listener is set.
  return sites && sites == lookForBooksAllListener_;
}

}  // namespace bibliant
