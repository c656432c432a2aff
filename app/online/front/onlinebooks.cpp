// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/front/onlinebooks.h"

#include <ctime>
#include <filesystem>

#include <unistd.h>

#include "app/core/apppaths.h"
#include "app/core/application.h"
#include "app/core/errorlog.h"
#include "app/core/folderhelpers.h"
#include "app/docwindow/fileopening.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/startup.h"
#include "app/core/zipfile.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statemodule.h"
#include "app/online/front/frmonlstatus.h"
#include "app/online/front/onlinegroup.h"
#include "app/online/front/prompts.h"
#include "app/online/front/searchdialogs.h"
#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinebooks/bookinfo.h"
#include "controls/onlinebooks/booksites.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/secrets.h"
#include "platform/core/text.h"
#include "platform/shell/launch.h"

namespace Online {
namespace {

// Runs the searches for books, magazines, news and updates and downloads what was chosen, one item
// at a time. Each command fills request_ and opens the status window; request_.Kind later decides
// where files go and which logins are used. The control's events arrive through the Events object,
// which passes searches to the listening window and downloads to FetchDone. FetchDone stores the
// files, starts the next item in the queue and reports to the user. Logins are kept in two lists,
// one for magazines and one for the rest, and an entry is forgotten when a site refuses it.
constexpr int kInformation = 64;
constexpr int kYesNo = 4;
constexpr int kYes = 6;
// FetchDone gives this code its own message and skips the files, but the queue goes on.
constexpr int kNoDisc = 639;
constexpr int kLoginRefused = 631;
// The online button of the frame toolbars.
constexpr int16_t kOnlineButton = 33;
// The patch installer, beside the program.
constexpr const char* kPatchInstaller = "zt-patcher";

void Message(app::Dialogs& dialogs, const std::string& text) {
  dialogs.ZNDLBox(text, nullptr, 0, kInformation);
}

// A full path as name would replace the folder altogether, as std::filesystem joins paths that
// way. Pass a bare file name.
std::string Join(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

// A name in folder that no file takes: "name.ext", else "name (2).ext" ...
std::string FreeTarget(const std::string& folder, const std::string& name) {
  std::string target = Join(folder, name);
  std::error_code ec;
  if (!std::filesystem::exists(target, ec)) return target;
  const std::filesystem::path p(name);
  // Counting starts at 2 for the first duplicate: with "Novel.zip" and "Novel (2).zip" present the
  // result is "Novel (3).zip". The number goes before the extension, so the file type is kept.
  for (int n = 2;; ++n) {
    target = Join(folder, p.stem().string() + " (" + std::to_string(n) + ")" + p.extension().string());
    if (!std::filesystem::exists(target, ec)) return target;
  }
}

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

// ---- the control's events (frmOnline) -----------------------------------------
class OnlineBooks::Events final : public bibliant::BibliantEvents {
 public:
  // Keeps a reference only, as the owner is still being constructed when this runs.
  explicit Events(OnlineBooks& owner) : o_(owner) {}
  void FetchDone(const bibliant::BookInfoPtr& book, const std::vector<std::string>& files, int32_t code,
                 const std::string& message) override {
    zt::Guard("onlBooks_FetchDone", [&] { o_.FetchDone(book, files, code, message); });
  }
  void FetchProgress(const bibliant::BookInfoPtr& book, int32_t transferred, int32_t size) override {
    zt::Guard("onlBooks_FetchProgress", [&] {
      CurrentFetchState& f = o_.currentFetch_;
      // Fetching is set again with each progress event, and the title is taken from the event's
      // book, so the status text follows the download that is really reporting.
      f.Fetching = true;
      f.FetchTitle = book ? book->Title() : std::string();
      f.FetchTransferred = transferred;
      f.DownloadSize = size;
      o_.SetStatusText(FetchStatusText(f));
    });
  }
  void SearchDone(const bibliant::BookSitePtr& site, const bibliant::BookInfosPtr& results, int32_t code,
                  const std::string& message) override {
    zt::Guard("onlBooks_SearchDone", [&] {
      // A refused login is removed from both lists, since LoginSite does not tell which one it
      // came from. This happens before the result is passed on, so a repeated search asks for the
      // login anew instead of sending the refused one.
      if (code == kLoginRefused) {
        ForgetSiteLogin(o_.loginPrompt_.LoginSite, o_.siteInfo_);
        ForgetSiteLogin(o_.loginPrompt_.LoginSite, o_.magSiteInfo_);
      }
      // Null while no window listens; the result then goes nowhere.
      if (o_.sendEvents_) o_.sendEvents_->SearchDone(site, results, code, message);
    });
  }
  void SearchProgress(const bibliant::BookSitePtr& site, int32_t transferred, int32_t size) override {
    if (o_.sendEvents_) o_.sendEvents_->SearchProgress(site, transferred, size);
  }
  void RequestLogin(const bibliant::BookSitePtr& site, std::string& user, std::string& password,
                    bool& cancel) override {
    zt::Guard("onlBooks_RequestLogin", [&] { o_.RequestLogin(site, user, password, cancel); });
  }
  void RequestMemberSelection(const bibliant::BookInfoPtr&, const std::vector<std::string>& names,
                              bool& cancel, int32_t& index) override {
    zt::Guard("onlBooks_RequestMemberSelection", [&] { o_.RequestMemberSelection(names, cancel, index); });
  }

 private:
  OnlineBooks& o_;
};

// Creates the event receiver but does not touch the control. Registration waits for the first call
// of Control().
OnlineBooks::OnlineBooks(OnlineBooksPorts ports, app::Modes& modes, app::Dialogs& dialogs,
                         PrefFileModule::PrefFiles& prefs)
    : ports_(std::move(ports)),
      modes_(modes),
      dialogs_(dialogs),
      prefs_(prefs),
      events_(std::make_unique<Events>(*this)) {}

// Unregisters before events_ is destroyed, as the control would otherwise keep a pointer to a dead
// receiver. If the control was never used, it is not created or asked for here.
OnlineBooks::~OnlineBooks() {
  if (advised_) zt::Guard("frmOnline::Unload", [this] { ports_.booksControl.Books().Unadvise(events_.get()); });
}

// Reach the control through this method and not through ports_: the first call registers the event
// receiver, and without that no search or download would report back. advised_ makes sure it is
// registered once.
bibliant::CBibliantCtrl& OnlineBooks::Control() {
  bibliant::CBibliantCtrl& control = ports_.booksControl.Books();
  if (!advised_) {
    control.SetUserMode(true);
    control.Advise(events_.get());
    advised_ = true;
    memberPrompt_.LastMemberIndex = 0;
  }
  return control;
}

void OnlineBooks::SetStatusText(const std::string& text) {
  if (ports_.frame) ports_.frame->SetStatusText(text);
}

void OnlineBooks::SetProgramHourglass(bool busy) {
  if (ports_.pointer) zt::Guard("SetProgramHourglass", [&] { ports_.pointer->SetHourglass(busy); });
}

// ---- site choices -----------------------------------------------------------------
void OnlineBooks::LoadSiteInfo() {
  zt::Guard("LoadSiteInfo", [this] {
    if (siteInfoLoaded_) return;
    // Set before the reading, so the preferences are read at most once. A second reading would
    // overwrite logins and choices changed in memory since.
    siteInfoLoaded_ = true;
    ParseSiteInfo(prefs_.GetFromPrefFile(kOnlineGroup, "SiteInfo", ""), siteInfo_);
  });
}

void OnlineBooks::LoadMagSiteInfo() {
  zt::Guard("LoadMagSiteInfo", [this] {
    if (magSiteInfoLoaded_) return;
    magSiteInfoLoaded_ = true;
    ParseSiteInfo(prefs_.GetFromPrefFile(kOnlineGroup, "MagSiteInfo", ""), magSiteInfo_);
  });
}

// Writes the complete list in one value, in the form that LoadSiteInfo parses.
void OnlineBooks::SaveSiteInfo() {
  zt::Guard("SaveSiteInfo", [this] { prefs_.SaveToPrefFile(kOnlineGroup, "SiteInfo", FormatSiteInfo(siteInfo_)); });
}

void OnlineBooks::SaveMagSiteInfo() {
  zt::Guard("SaveMagSiteInfo",
            [this] { prefs_.SaveToPrefFile(kOnlineGroup, "MagSiteInfo", FormatSiteInfo(magSiteInfo_)); });
}

// ---- the download queue ------------------------------------------------------------
void OnlineBooks::AddToFetchQueue(BookPtr book) {
  zt::Guard("AddToFetchQueue", [&] { fetchQueue_.Append(std::move(book), true); });
}

// Starts the first entry that is still waiting and has a book, then returns. FetchDone calls it
// again for the next one, which is how the downloads run one after the other.
void OnlineBooks::StartNextFetch() {
  zt::Guard("StartNextFetch", [this] {
    const int count = fetchQueue_.Count();
    for (int i = 0; i < count; ++i) {
      FetchQueueItem& item = fetchQueue_.Items()[static_cast<std::size_t>(i)];
      if (!item.Waiting || !item.Info) continue;
      // Cleared before the start, so the entry is not picked twice and CancelAllFetches knows it
      // as one that has been started.
      item.Waiting = false;
      // Held separately, because FetchDone resets the entry's Info when the book is finished.
      const BookPtr book = item.Info;
      const bibliant::BookStatus status = book->Fetch();
      SetCurrentFetch(book);
      if (!status.Ok()) zt::Raise(status.Number(), "The download could not be started.");
      return;
    }
  });
}

void OnlineBooks::SetCurrentFetch(const BookPtr& book) {
  currentFetch_.FetchTitle = book ? book->Title() : std::string();
  currentFetch_.Fetching = true;
  currentFetch_.FetchTransferred = 0;
  currentFetch_.DownloadSize = 0;
}

// Stops started downloads and empties the queue. Entries still waiting need no stop and simply
// vanish with Clear; finished ones have no Info any more.
void OnlineBooks::CancelAllFetches() {
  zt::Guard("CancelAllFetches", [this] {
    const int count = fetchQueue_.Count();
    for (int i = 0; i < count; ++i) {
      const FetchQueueItem& item = fetchQueue_.Items()[static_cast<std::size_t>(i)];
      if (item.Info && !item.Waiting) item.Info->TerminateFetch();
    }
  });
  fetchQueue_.Clear();
  currentFetch_.Fetching = false;
  EnableOnlineMenus(true);
}

// A request to enable works only if the online features are unlocked, so callers need not check
// the lock. Updates additionally stay off for restricted users.
void OnlineBooks::EnableOnlineMenus(bool enable) {
  const bool e = enable && app::FeatureLocks.OnlineEnabled;
  modes_.EnableTool(app::CommandId::mnuOnlSearch, e);
  modes_.EnableTool(app::CommandId::mnuOnlNews, e);
  modes_.EnableTool(app::CommandId::mnuOnlUpdates, e && !varModule::IsRestrictedUser());
  modes_.EnableTool(app::CommandId::mnuLexiqua, e);
  modes_.EnableTool(app::CommandId::mnuOnlMagSearch, e);
  modes_.EnableTool(app::CommandId::mnuReadTheWeb, e);
  modes_.EnableToolbarButton(kOnlineButton, e);
}

void OnlineBooks::ShowNoDiscMessage() {
  Message(dialogs_,
          "An error occurred during the search in Quillmere CD. There is no disc in the drive.");
}

// Each interface language has its own date, so reading the news in one language does not hide
// items in another. English uses the plain key, the others add the language's name.
std::string OnlineBooks::LastNewsDateKey() {
  if (Language::LangIsEnglish(app::InterfaceLanguageId)) return "LastNewsDate";
  return "LastNewsDate" + Language::GetLangNameFromID(app::InterfaceLanguageId);
}

std::string OnlineBooks::GetLastNewsDate() {
  return varModule::GetRegistrySetting(kOnlineGroup, LastNewsDateKey(), "");
}

void OnlineBooks::SaveLastNewsDate(const std::string& date) {
  varModule::SaveRegistrySetting(kOnlineGroup, LastNewsDateKey(), date);
}

// ---- downloads finished --------------------------------------------------------------
std::string OnlineBooks::DestinationFolder() {
  if (request_.Kind == OnlineSearchRequest::kPatches) {
    return Join(app::Paths.ProgramFolder, "Patches");
  }
  return app::Paths.DownloadFolder;
}

// Filters out the parts that belong to a book but are not opened by themselves, such as style
// sheets and pictures. "cover.PNG" is refused too, as case is ignored.
bool OnlineBooks::IsOnlineFileToOpen(const std::string& name) {
  for (const char* ext : {".css", ".ncx", ".smil", ".png"}) {
    const std::string e = ext;
    // The length test comes first because the subtraction is unsigned: for a name of 3 characters,
    // 3 - 4 would wrap to a huge start position.
    if (name.size() >= e.size() && zt::text::EqualsNoCase(name.substr(name.size() - e.size()), e)) return false;
  }
  return true;
}

void OnlineBooks::AddToOnlineFileList(const std::string& path) {
  zt::Guard("onlBooks_AddToOnlineFileList", [&] {
    if (IsOnlineFileToOpen(path)) onlineFiles_.push_back(path);
  });
}

// Moves one downloaded file into folder (a zip archive is unpacked, its
// archive removed); each file kept goes into the online file list.  An
// existing file is never replaced: a taken name gets a number.
void OnlineBooks::FinishFile(const std::string& file, const std::string& folder, int32_t& errorCode,
                             std::string& errorMessage) {
  if (ZipFile::HasExtension(file, "zip")) {
    std::vector<zt::zipkit::ZipItem> members;
    try {
      // A book with its recordings: never more than a gigabyte unpacked.
      zt::zipkit::ZipArchive archive(file, zt::zipkit::ZipArchive::Mode::kRead, uint64_t{1} << 30);
      for (const zt::zipkit::ZipItem& item : archive.Items())
        if (!item.isFolder) members.push_back(item);
      std::string into = folder;
      // Several members get a folder of their own, named after the archive without its last 4
      // characters, ".zip": "Novel.zip" with 3 files goes into "Novel", or "Novel (2)" if that is
      // taken. A single member goes straight into the given folder.
      if (members.size() > 1) {
        const std::string base = NameOf(file);
        into = FreeTarget(folder, base.substr(0, base.size() - 4));
        varModule::CreateDirectory(into);
      }
      for (const zt::zipkit::ZipItem& m : members) {
        if (!zt::zipkit::IsSafeItemName(m.name)) continue;
        zt::Guard("onlBooks_FetchDone", [&] {
          // Folders inside the archive are dropped. "a/1.mp3" and "b/1.mp3" therefore meet in one
          // folder and become "1.mp3" and "1 (2).mp3".
          const std::string target = FreeTarget(into, NameOf(m.name));
          archive.ExtractTo(m.index, target);
          AddToOnlineFileList(target);
        });
      }
    } catch (...) {
      // An archive that cannot be opened or read is treated like an empty one, so both end in the
      // message below.
      members.clear();
    }
    if (members.empty()) {
      errorMessage += " Incorrect password, or downloaded file is corrupt or empty";
      // An error already known keeps its code. Otherwise -1 makes FetchDone report a failure
      // instead of a finished download.
      if (errorCode == 0) errorCode = -1;
    }
    std::error_code ec;
    // Comes after the try block, where the archive object has already closed the file. The error
    // code form does not throw if the removal fails.
    std::filesystem::remove(file, ec);
    return;
  }
  const std::string target = FreeTarget(folder, NameOf(file));
  // The raised error ends this file only, as FetchDone guards every file separately.
  if (!ZipFile::MoveOneFile(file, target)) zt::Raise(zt::errnum::kPathFileAccess, "Could not move " + file);
  AddToOnlineFileList(target);
}

// Turns a .bks file into a .zip that FinishFile can unpack, and changes file to the new path. An
// encrypted one is decrypted with a password from the user, any other is just renamed. False means
// that no usable archive came out of it, and FetchDone then ends the whole run.
bool OnlineBooks::BookShareDecrypt(std::string& file) {
  return zt::GuardValue("BookShareDecrypt", false, [&] {
    const std::string zipName = ZipFile::ReplaceExtension(file, ".zip");
    bool encrypted = false;
    Control().IsEncryptedBookshare(file, encrypted);
    if (encrypted) {
      loginPrompt_.SiteCaption = BookshareWebName();
      // The password alone is needed for decrypting, so the prompt leaves out the user name.
      loginPrompt_.HideUserName = true;
      loginPrompt_.PromptPassword.clear();
      loginPrompt_.ForSearching = false;
      {
        app::ModalDialogGuard modal;
        frmPassword prompt(loginPrompt_);
        prompt.Show(true);
      }
      // The window stores its outcome in loginPrompt_, which is why it can be read after the
      // window is gone. Anything but "1" counts as cancelled.
      if (loginPrompt_.PromptResult != "1") return false;
      const bibliant::BookStatus status =
          Control().DecryptBookshareFile(file, zipName, loginPrompt_.PromptPassword, 10000);
      if (status.Ok()) {
        // The encrypted original is removed only after the decryption has succeeded.
        std::error_code ec;
        std::filesystem::remove(file, ec);
        file = zipName;
        return true;
      }
      std::error_code ec;
      // Removes what a failed decryption may have left under the archive's name.
      std::filesystem::remove(zipName, ec);
      Message(dialogs_,
              "We were unable to decrypt this Bookshare file. Perhaps you should try the " +
                  BookshareWebName() + " unpack utility.");
      return false;
    }
    // Renamed in the folder the download is in; a file of that name is
    // never replaced.
    const std::string target = FreeTarget(std::filesystem::path(zipName).parent_path().string(), NameOf(zipName));
    if (!zt::files::RenameOver(file, target)) return false;
    file = target;
    return true;
  });
}

// Hands the update stored by FetchDone to the installer program. Returns -1 when there is none; a
// failed start is written to the log.
int32_t OnlineBooks::InstallPendingPatch() {
  if (pendingPatch_.empty()) return -1;
  const std::string installer = app::Paths.ProgramFolder + "/" + kPatchInstaller;
  const zt::shell::StartResult started = zt::shell::StartProgram({installer, pendingPatch_});
  if (!started.Started())
    OCR::WriteLogLine("The patch installer " + installer + " could not be started for " + pendingPatch_ + ": " +
                 started.error);
  return started.pid;
}

// Finishes one download: stores its files, clears its queue entry, starts the next and tells the
// user. errorCode and errorMessage are taken by value because FinishFile may change them, and the
// changed values decide the message.
void OnlineBooks::FetchDone(const BookPtr& book, const std::vector<std::string>& files, int32_t errorCode,
                            std::string errorMessage) {
  if (errorCode == kNoDisc) {
    // The queue moves on: a missing disc ends this download, not the run.
    ShowNoDiscMessage();
  }
  const std::string folder = DestinationFolder();
  bool decryptCancelled = false;
  zt::Guard("onlBooks_FetchDone", [&] {
    if (!varModule::DirExists(folder)) varModule::CreateDirectory(folder);
  });
  bool patchFound = false;
  if (errorCode == 0 && request_.Kind == OnlineSearchRequest::kPatches) {
    // An update stays the archive the control kept (it holds a signed
    // manifest): the patch installer checks and unpacks it; nothing of it
    // is offered by File Open.
    for (const std::string& file : files) {
      zt::Guard("onlBooks_FetchDone", [&] {
        const std::string target = FreeTarget(folder, NameOf(file));
        if (!ZipFile::MoveOneFile(file, target)) zt::Raise(zt::errnum::kPathFileAccess, "Could not move " + file);
        // If a download brings several files, the last one moved is the one kept for the
        // installer.
        pendingPatch_ = target;
        patchFound = true;
      });
    }
  } else if (errorCode != kNoDisc) {
    // A copy of the path, since BookShareDecrypt changes it to the .zip that FinishFile then works
    // on.
    for (std::string file : files) {
      bool stop = false;
      zt::Guard("onlBooks_FetchDone", [&] {
        if (ZipFile::HasExtension(file, "bks") && !BookShareDecrypt(file)) {
          stop = true;
          return;
        }
        FinishFile(file, folder, errorCode, errorMessage);
      });
      if (stop) {
        decryptCancelled = true;
        break;
      }
    }
  }

  // The finished book's entry stays in the queue but loses its Info, and any other entry with Info
  // means there is more to do. With A, B and C queued, the end of A leaves B and C pending; after
  // C none is left and the queue is cleared.
  bool pending = false;
  const int count = fetchQueue_.Count();
  for (int i = 0; i < count; ++i) {
    FetchQueueItem& item = fetchQueue_.Items()[static_cast<std::size_t>(i)];
    if (!item.Info) continue;
    if (item.Info == book) {
      item.Waiting = false;
      item.Info.reset();
    } else {
      pending = true;
    }
  }
  // A cancelled or failed decryption gives up the remaining downloads as well.
  if (decryptCancelled) pending = false;

  std::string message;
  const std::string title = book ? book->Title() : std::string();
  if (patchFound) {
    message = InsertMessageParam("The update %% has been successfully downloaded.", title);
    // Said with the last download only, as leaving the program earlier would cut off the others.
    if (!pending) message += " To install it, please exit from the Zandrel Tessaly.";
  } else if (!decryptCancelled && errorCode != kNoDisc) {
    if (errorCode != 0) {
      message = InsertMessageParams2("An error occurred during the download of \"%%\": %%", title,
                                     BookErrorText(errorCode, errorMessage) + ".");
    } else {
      message = InsertMessageParam("%% has been downloaded.", title);
      if (!pending)
        message += " All requested files have been downloaded. To open them use File --> Open.";
    }
  }
  // The next download starts before the message box opens; otherwise the queue would stand still
  // until the user answers it.
  if (pending) {
    StartNextFetch();
  } else {
    fetchQueue_.Clear();
    currentFetch_.Fetching = false;
    EnableOnlineMenus(true);
  }
  SetStatusText("");
  if (!message.empty()) Message(dialogs_, message);
  if (errorCode == kLoginRefused) {
    ForgetSiteLogin(loginPrompt_.LoginSite, siteInfo_);
    ForgetSiteLogin(loginPrompt_.LoginSite, magSiteInfo_);
  }
}

// ---- log-ins ----------------------------------------------------------------------------
void OnlineBooks::RequestLogin(const std::shared_ptr<bibliant::CBookSite>& site, std::string& userName,
                               std::string& password, bool& cancel) {
  const std::string name = site ? site->SiteName() : std::string();
  // Noted before any decision, so that a later refusal by the site can be matched to the stored
  // login and removed.
  loginPrompt_.LoginSite = name;
  // News and updates are fetched without an account, so a login request ends them at once instead
  // of prompting.
  if (request_.Kind == OnlineSearchRequest::kNews || request_.Kind == OnlineSearchRequest::kPatches) {
    cancel = true;
    return;
  }
  SiteInfoList& list = request_.Kind == OnlineSearchRequest::kMagazines ? magSiteInfo_ : siteInfo_;
  // A stored login is used without asking. If the site refuses it, the kLoginRefused handling
  // removes it, and the next request gets as far as the prompt.
  if (GetSiteLogin(name, userName, password, list)) {
    cancel = false;
    return;
  }
  // While a status window listens it asks for the login; without one the prompt is shown from
  // here.
  if (sendEvents_) {
    sendEvents_->RequestLogin(site, userName, password, cancel);
  } else {
    loginPrompt_.SiteCaption = name;
    loginPrompt_.HideUserName = false;
    loginPrompt_.PromptUserName = userName;
    loginPrompt_.PromptPassword = password;
    loginPrompt_.ForSearching = false;
    {
      app::ModalDialogGuard modal;
      frmPassword prompt(loginPrompt_);
      prompt.Show(true);
    }
    if (loginPrompt_.PromptResult != "1") {
      cancel = true;
    } else {
      userName = loginPrompt_.PromptUserName;
      password = loginPrompt_.PromptPassword;
      // Both parts are needed: an empty user name or password counts as a cancel and is not
      // stored.
      cancel = userName.empty() || password.empty();
    }
  }
  if (!cancel) SetSiteLogin(name, userName, password, list);
}

void OnlineBooks::RequestMemberSelection(const std::vector<std::string>& names, bool& cancel, int32_t& index) {
  memberPrompt_.MemberNames = names;
  // The last choice may not exist in a shorter list: with 3 names the highest index is 2, so a
  // remembered 3 goes back to 0. The cast to int matters for an empty list, where an unsigned size
  // minus 1 would wrap.
  if (static_cast<int>(names.size()) - 1 < memberPrompt_.LastMemberIndex) memberPrompt_.LastMemberIndex = 0;
  {
    app::ModalDialogGuard modal;
    frmMemberList list(memberPrompt_);
    list.Show(true);
  }
  // A negative choice means that nothing was picked; index is then left as the caller set it.
  if (memberPrompt_.MemberChoice < 0) {
    cancel = true;
    return;
  }
  index = memberPrompt_.MemberChoice;
  memberPrompt_.LastMemberIndex = memberPrompt_.MemberChoice;
  cancel = false;
  memberPrompt_.MemberNames.clear();
}

// ---- the commands -----------------------------------------------------------------------
int OnlineBooks::ShowStatusWindow() {
  app::ModalDialogGuard modal;
  frmOnlStatus status(*this);
  status.Show(true);
  return request_.StatusResult;
}

// Alternates between the search dialog and the status window. DialogResult 2 ends it, and so does
// any status result other than 3, which leads back to the dialog. The values in request_ are
// cleared by the commands and not here, so they are still there in the next round.
void OnlineBooks::RunSearch(int kind) {
  for (;;) {
    {
      app::ModalDialogGuard modal;
      if (kind == OnlineSearchRequest::kMagazines) {
        frmOnlMagSearch dialog(*this);
        dialog.Show(true);
      } else {
        frmOnlSearch dialog(*this);
        dialog.Show(true);
      }
    }
    if (request_.DialogResult == 2) return;
    if (ShowStatusWindow() != 3) return;
  }
}

void OnlineBooks::OnlineSearch() {
  zt::Guard("mnuOnlSearch_Click", [this] {
    request_.Kind = OnlineSearchRequest::kBooks;
    request_.FirstIsTitle = false;
    request_.FirstValue.clear();
    request_.Combination = 0;
    request_.SecondFlag = 0;
    request_.SecondValue.clear();
    request_.Query.clear();
    RunSearch(OnlineSearchRequest::kBooks);
  });
}

void OnlineBooks::MagazineSearch() {
  zt::Guard("mnuOnlMagSearch_Click", [this] {
    request_.Kind = OnlineSearchRequest::kMagazines;
    request_.FirstIsTitle = false;
    request_.FirstValue.clear();
    request_.Combination = 0;
    request_.Query.clear();
    RunSearch(OnlineSearchRequest::kMagazines);
  });
}

namespace {
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
// The local date as eight digits, year first, so that the order of the texts is the order of the
// days and the query can compare them.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y%m%d", &tm);
  return buffer;
}
}  // namespace

void OnlineBooks::News() {
  zt::Guard("mnuOnlNews_Click", [this] {
    std::string last = GetLastNewsDate();
    request_.Kind = OnlineSearchRequest::kNews;
    const std::string base =
        "productname contains " + Quoted("Zandrel Tessaly") + " & type contains " + Quoted("News");
    // Without a stored date there is no limit, and the first call asks for all news.
    request_.Query = last.empty() ? base : base + " & date > " + Quoted(last);
    for (;;) {
      // Runs at most twice. If the limited search returns 3 and the user agrees, the query loses
      // its date limit; last is emptied along with it, so the second round ends here whatever its
      // result.
      if (ShowStatusWindow() != 3 || last.empty()) break;
      if (dialogs_.ZNDLBox(
              "You have downloaded all recent news items. Would you like to look at older "
              "items as well?",
              nullptr, 3) != kYes)
        break;
      request_.Query = base;
      last.clear();
    }
    // Stored however the loop ended. The next call then asks for items later than today.
    SaveLastNewsDate(Today());
  });
}

void OnlineBooks::Updates() {
  zt::Guard("mnuOnlUpdates_Click", [this] {
    const std::string& program = app::Paths.ProgramFolder;
    // Checked before searching, because updates are stored below the program folder and could not
    // be kept without the right to write there.
    if (::access(program.c_str(), W_OK) != 0) {
      Message(dialogs_,
              "You must have permission to modify files in " + program + " to download patches.");
      return;
    }
    // This kind also steers what follows the search: DestinationFolder picks the Patches folder,
    // and FetchDone keeps the archive whole for the installer.
    request_.Kind = OnlineSearchRequest::kPatches;
    request_.Query = "productname contains " + Quoted("Zandrel Tessaly") + " & type contains " +
                     Quoted("patch") + " & upgradableversions contains " + Quoted(app::VersionNumberText);
    ShowStatusWindow();
  });
}

bool OnlineBooks::OfferDownloadedFiles() {
  return zt::GuardValue("OpenOnlineFileList", false, [this] {
    if (onlineFiles_.empty()) return false;
    const int answer = dialogs_.ZNDLBox(
        "Would you like to open the file or files you last downloaded?", nullptr, kYesNo);
    std::vector<std::string> files;
    // The list is emptied whatever the answer, so the same files are offered once. Downloads that
    // finish later start a new list.
    files.swap(onlineFiles_);
    if (answer != kYes) return false;
    for (const std::string& f : files)
      zt::Guard("OpenOnlineFileList", [&] {
        ports_.documents.OpenFile(f);
      });
    // True means that the user agreed, not that each file could be opened; every file has its own
    // guard.
    return true;
  });
}

}  // namespace Online
