// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_ONLINEBOOKS_H
#define APP_ONLINE_FRONT_ONLINEBOOKS_H

// The online books front-end: the online module's state, the events of
// the online books control (frmOnline, the control's host), the download
// queue that finishes each download into the user's download folder, and
// the four online commands (book search, magazine search, news, updates)
// with their dialogs.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/frameface/modeactions.h"
#include "app/online/front/onlineface.h"
#include "app/online/front/onlinemodule.h"

namespace bibliant {
class CBibliantCtrl;
class CBookSite;
class CBookSites;
class CBookInfos;
}  // namespace bibliant
namespace docwindow {
class FileOpening;
}
namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class Dialogs;
class FrameFace;
class Modes;
class SpeechPorts;
}

namespace Online {

// The busy pointer of the main window and the document windows.
class ProgramPointer {
 public:
  virtual ~ProgramPointer() = default;
  virtual void SetHourglass(bool on) = 0;
};

// The online books control, made at its first call; it outlives the books.
class BooksControlSource {
 public:
  virtual ~BooksControlSource() = default;
  virtual bibliant::CBibliantCtrl& Books() = 0;
};

// Downloads go into the user's download folder, patches into the program
// folder's "Patches" folder (app::Paths).
struct OnlineBooksPorts {
  BooksControlSource& booksControl;
  // The document windows a downloaded file opens in; outlive the books.
  docwindow::FileOpening& documents;
  // The status bar; null: the status goes nowhere.
  app::FrameFace* frame = nullptr;
  // The windows' spoken feedback; null: the status window says nothing.
  app::SpeechPorts* speech = nullptr;
  // The busy pointer on the main window and the document windows while
  // the sites search; null: only the status window shows it.
  ProgramPointer* pointer = nullptr;
};

// The search status window, while it shows a search.
class SearchEventsReceiver {
 public:
  virtual ~SearchEventsReceiver() = default;
  virtual void SearchDone(const std::shared_ptr<bibliant::CBookSite>& site,
                          const std::shared_ptr<bibliant::CBookInfos>& results, int32_t errorCode,
                          const std::string& errorMessage) = 0;
  virtual void SearchProgress(const std::shared_ptr<bibliant::CBookSite>& site, int32_t transferred,
                              int32_t downloadSize) = 0;
  virtual void RequestLogin(const std::shared_ptr<bibliant::CBookSite>& site, std::string& userName,
                            std::string& password, bool& cancel) = 0;
};

class OnlineBooks final : public FrameOnline, public app::OnlineMenus {
 public:
  // modes, which enables the online commands, dialogs, the message box,
  // and prefs, which keep the sites' choices, outlive this object.
  OnlineBooks(OnlineBooksPorts ports, app::Modes& modes, app::Dialogs& dialogs,
              PrefFileModule::PrefFiles& prefs);
  ~OnlineBooks() override;
  OnlineBooks(const OnlineBooks&) = delete;
  OnlineBooks& operator=(const OnlineBooks&) = delete;

  // ---- the commands ----
  void OnlineSearch() override;
  void MagazineSearch() override;
  void News() override;
  void Updates() override;
  // File Open's offer of the files last downloaded: true when the user
  // took it (the files were opened).
  bool OfferDownloadedFiles() override;

  // ---- the module ----
  bibliant::CBibliantCtrl& Control();
  OnlineSearchRequest& Request() { return request_; }
  BookTable& SearchResults() { return searchResults_; }
  BookTable& FetchQueue() { return fetchQueue_; }
  CurrentFetchState& CurrentFetch() { return currentFetch_; }
  LoginPromptState& LoginPrompt() { return loginPrompt_; }
  // The message box the search windows' messages show in.
  app::Dialogs& Dialogs() { return dialogs_; }
  MemberPromptState& MemberPrompt() { return memberPrompt_; }
  SiteInfoList& SiteInfos() { return siteInfo_; }
  SiteInfoList& MagSiteInfos() { return magSiteInfo_; }
  std::shared_ptr<bibliant::CBookSites>& OnlineSites() { return onlineSites_; }
  std::shared_ptr<bibliant::CBookSites>& OnlineMagSites() { return onlineMagSites_; }

  void LoadSiteInfo();
  void LoadMagSiteInfo();
  void SaveSiteInfo();
  void SaveMagSiteInfo();
  void AddToFetchQueue(BookPtr book);
  void StartNextFetch();
  void SetCurrentFetch(const BookPtr& book);
  bool IsFetching() const override { return currentFetch_.Fetching; }
  void CancelAllFetches() override;
  void EnableOnlineMenus(bool enable) override;
  void ShowNoDiscMessage();
  std::string GetLastNewsDate();
  void SaveLastNewsDate(const std::string& date);
  static std::string LastNewsDateKey();

  // The search status window registers itself while it is open.
  void RegisterFormForSendEvents(SearchEventsReceiver* receiver) { sendEvents_ = receiver; }
  void SetStatusText(const std::string& text);
  void SetProgramHourglass(bool busy);
  // The windows' spoken feedback; null: none.
  app::SpeechPorts* Speech() const { return ports_.speech; }

  // The update last downloaded, for the patch installer ("" : none).
  const std::string& PendingPatch() const { return pendingPatch_; }
  // As the program ends: the patch installer of the program folder
  // started on that update, which it checks and installs once the program
  // has gone.  Its process, -1 when there is no update or it did not start
  // (the program log says why).
  int32_t InstallPendingPatch() override;
  // The downloaded files not yet offered by File Open.
  const std::vector<std::string>& OnlineFileList() const { return onlineFiles_; }
  void AddToOnlineFileList(const std::string& path);
  static bool IsOnlineFileToOpen(const std::string& name);

  // The search status window, modally; what it left in StatusResult.
  int ShowStatusWindow();

  // A download ended (the control's event): its files go into the
  // destination folder, the user is told, the next download starts.
  void FetchDone(const BookPtr& book, const std::vector<std::string>& files, int32_t errorCode,
                 std::string errorMessage);

 private:
  class Events;
  friend class Events;
  void RequestLogin(const std::shared_ptr<bibliant::CBookSite>& site, std::string& userName,
                    std::string& password, bool& cancel);
  void RequestMemberSelection(const std::vector<std::string>& names, bool& cancel, int32_t& index);
  bool BookShareDecrypt(std::string& file);
  std::string DestinationFolder();
  void FinishFile(const std::string& file, const std::string& folder, int32_t& errorCode,
                  std::string& errorMessage);
  // Runs a search dialog (kind 0 or 3) and the status window until the
  // user is done.
  void RunSearch(int kind);

  OnlineBooksPorts ports_;
  app::Modes& modes_;
  app::Dialogs& dialogs_;
  PrefFileModule::PrefFiles& prefs_;
  std::unique_ptr<Events> events_;
  bool advised_ = false;
  OnlineSearchRequest request_;
  BookTable searchResults_;
  BookTable fetchQueue_;
  CurrentFetchState currentFetch_;
  LoginPromptState loginPrompt_;
  MemberPromptState memberPrompt_;
  SiteInfoList siteInfo_;
  SiteInfoList magSiteInfo_;
  bool siteInfoLoaded_ = false;
  bool magSiteInfoLoaded_ = false;
  std::shared_ptr<bibliant::CBookSites> onlineSites_;
  std::shared_ptr<bibliant::CBookSites> onlineMagSites_;
  SearchEventsReceiver* sendEvents_ = nullptr;
  std::vector<std::string> onlineFiles_;
  std::string pendingPatch_;
};

}  // namespace Online

#endif  // APP_ONLINE_FRONT_ONLINEBOOKS_H
