// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/front/frmonlstatus.h"

#include <ctime>
#include <filesystem>

#include "app/core/help.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/online/front/onlinegroup.h"
#include "app/online/front/prompts.h"
#include "controls/onlinebooks/audience.h"
#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinebooks/bookinfo.h"
#include "controls/onlinebooks/bookinfos.h"
#include "controls/onlinebooks/booksites.h"
#include "controls/onlinebooks/cachedinternetdata.h"
#include "app/core/apppaths.h"
#include "app/core/application.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

using namespace zt::forms;

namespace Online {
namespace {

// The key code of Enter, which the list's KeyDown handler treats as pressing OK.
constexpr int kStatusEnter = 13;
// SearchDone gives this error its own message and doesn't record it in lastSearchError_, so it
// doesn't by itself change the result CheckForError returns.
constexpr int kStatusNoDisc = 639;


// Only a count of exactly 1 takes the singular; 0 gives "0 items were found."
std::string ItemsFound(int count) {
  return count == 1 ? std::string("One item was found.")
                    : InsertMessageParam("%% items were found.", std::to_string(count));
}

// The ids of the installed patches: the names the patch installer leaves in
// its "Completed Patches" folder.
bibliant::PatchIDList InstalledPatches() {
  bibliant::PatchIDList ids;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(app::Paths.ProgramFolder) / "Patches" / "Completed Patches";
  // With the error_code overload a missing folder gives an empty range, so the list is simply
  // empty. The stem drops the extension: a file named P12.txt yields the id P12, and sub-folders
  // are skipped.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file(ec)) ids.Add(e.path().stem().string());
  return ids;
}

}  // namespace

// Lays out the dialog and wires its events, but starts no search: that waits for the first
// activation. Each way out leaves a StatusResult in the shared request before the window goes: OK
// gives 1, Cancel 2 and Search Again 3, though CheckForError can turn the first two into 3.
frmOnlStatus::frmOnlStatus(OnlineBooks& online)
    : Form("frmOnlStatus"),
      txtStatus(Add<TextBox>("txtStatus", nullptr, true)),
      lblItems(Add<Label>("lblItems")),
      lvwItems(Add<ListView>("lvwItems")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdResearch(Add<CommandButton>("cmdResearch")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      online_(online) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Download Status");
  Resize(7200, 5400);
  txtStatus.Move(120, 120, 6960, 900);
  txtStatus.SetLocked(true);
  lblItems.Move(120, 1140, 4000, 300);
  lblItems.SetCaption("&Items available for Download");
  lvwItems.Move(120, 1440, 6960, 3240);
  lvwItems.SetCheckboxes(true);
  lvwItems.SetColumnHeadersVisible(false);
  // Added after Move because the width is read from the list: 6960 less 600 leaves a column of
  // 6360.
  lvwItems.AddColumn("", "", lvwItems.Width() - 600);
  cmdOK.Move(1320, 4860, 1320, 420);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdResearch.Move(2760, 4860, 1440, 420);
  cmdResearch.SetCaption("Search &Again");
  cmdCancel.Move(4320, 4860, 1320, 420);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdHelp.Move(5760, 4860, 1320, 420);
  cmdHelp.SetCaption("&Help");

  // A local lambda that captures only this; the handlers below keep their own copies, since the
  // local ends with the constructor.
  auto speakItem = [this](int index) {
    const std::string text = lvwItems.ItemText(index);
    if (text.empty() || !app::SpeakMessagesOn) return;
    Speak(text, true);
  };
  lvwItems.ItemClick = speakItem;
  lvwItems.ItemCheck = [this, speakItem](int index) {
    speakItem(index);
    UpdateResearchButton();
  };
  lvwItems.KeyDown = [this](int& key, int shift) {
    // Only a plain Enter counts, without modifier keys. The return matters because the OK handler
    // unloads the window, so the button update below must not follow it.
    if (key == kStatusEnter && shift == 0) {
      cmdOK.SetFocus();
      cmdOK.Click();
      return;
    }
    UpdateResearchButton();
  };
  // The order matters. Events are cut off first, so no late result changes the list; the ticked
  // items are queued before SearchResults is cleared, because the queue is filled from it; and
  // closedByButton_ is set before Unload, or OnUnload would run EndByCancel and overwrite the
  // result.
  cmdOK.Click = [this] {
    online_.RegisterFormForSendEvents(nullptr);
    online_.Request().StatusResult = CheckForError(1);
    QueueCheckedItems();
    online_.SearchResults().Clear();
    closedByButton_ = true;
    Unload();
  };
  cmdCancel.Click = [this] {
    EndByCancel();
    closedByButton_ = true;
    Unload();
  };
  cmdResearch.Click = [this] {
    online_.RegisterFormForSendEvents(nullptr);
    online_.Request().StatusResult = 3;
    online_.SearchResults().Clear();
    closedByButton_ = true;
    Unload();
  };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/online_menu/db_news_zndl"); };
}

// The module holds a pointer to this window as its event receiver, so it must be cleared before
// the object is gone, even if no button was used.
frmOnlStatus::~frmOnlStatus() { online_.RegisterFormForSendEvents(nullptr); }

// Registers for events and loads the site information before any search can start. The visible
// list and SearchResults are both emptied because QueueCheckedItems pairs them by position.
void frmOnlStatus::OnLoad() {
  firstActivation_ = true;
  lvwItems.Clear();
  online_.RegisterFormForSendEvents(this);
  online_.LoadSiteInfo();
  UpdateResearchButton();
  lastSearchError_ = 0;
  online_.SearchResults().Clear();
  txtStatus.SetText("An online search has begun. Please wait.");
}

void frmOnlStatus::OnActivate() {
  // Activation can recur, for instance after the login prompt closes; without this check the
  // search would start again.
  if (!firstActivation_) return;
  firstActivation_ = false;
  StartSearch();
}

void frmOnlStatus::OnUnload() {
  SetAllMousePointers(false);
  // Closing the window without a button counts as Cancel.
  if (!closedByButton_) EndByCancel();
}

// Maps a slot of siteResultCounts_ to its site. News and patches share one site, so index is
// ignored for them; otherwise the zero-based index becomes a one-based item, 0 asking for Item(1).
// The result may be null.
std::shared_ptr<bibliant::CBookSite> frmOnlStatus::SiteAt(std::size_t index) {
  const int kind = online_.Request().Kind;
  bibliant::BookSitePtr site;
  if (kind == OnlineSearchRequest::kNews || kind == OnlineSearchRequest::kPatches) {
    online_.Control().ZNDLSite(site);
    return site;
  }
  const auto& sites = kind == OnlineSearchRequest::kMagazines ? online_.OnlineMagSites() : online_.OnlineSites();
  if (sites) sites->Item(static_cast<int32_t>(index) + 1, site);
  return site;
}

void frmOnlStatus::StartSearch() {
  const OnlineSearchRequest& r = online_.Request();
  if (r.Kind == OnlineSearchRequest::kBooks || r.Kind == OnlineSearchRequest::kMagazines) {
    const auto& sites = r.Kind == OnlineSearchRequest::kMagazines ? online_.OnlineMagSites() : online_.OnlineSites();
    const int32_t n = sites ? sites->Count() : 0;
    // A slot holds -1 until its site reports; after that it holds a count of zero or more.
    // SearchDone and CheckForError both rely on this to tell which searches are still running.
    siteResultCounts_.assign(static_cast<std::size_t>(n), -1);
    int days = 7;
    // stoi throws on text that isn't a number before days is assigned, so the default of 7 stands.
    zt::Guard("StartSearch", [&] { days = std::stoi(varModule::GetRegistrySetting(kOnlineGroup, "CacheAge", "7")); });
    // OLE dates count in days, so the age is subtracted directly: at 45000 with 7 days the cutoff
    // is 44993, and a cache dated 44990 is discarded while one dated 44995 is kept.
    const double cutoff = bibliant::OleDateFromTime(static_cast<int64_t>(std::time(nullptr))) - days;
    for (int32_t i = 0; i < n; ++i) {
      // The guard sits inside the loop so that each site's start is handled separately from the
      // others.
      zt::Guard("StartSearch", [&] {
        bibliant::BookSitePtr site = SiteAt(static_cast<std::size_t>(i));
        if (!site) return;
        if (site->CacheDate() < cutoff) site->DiscardCache();
        const bibliant::BookStatus status =
            r.Kind == OnlineSearchRequest::kMagazines ? site->SearchMag(r.Query) : site->Search(r.Query);
        if (!status.Ok()) zt::Raise(status.Number(), "The search of " + site->SiteName() + " could not start.");
      });
    }
  } else {
    siteResultCounts_.assign(1, -1);
    zt::Guard("StartSearch", [&] {
      if (bibliant::BookSitePtr site = SiteAt(0)) site->Search(r.Query);
    });
  }
  SetAllMousePointers(true);
}

void frmOnlStatus::SetAllMousePointers(bool busy) {
  // The program waits with this window: its windows show it too.
  online_.SetProgramHourglass(busy);
  const MousePointer p = busy ? MousePointer::Hourglass : MousePointer::Default;
  SetMousePointer(p);
  for (Control* c : Controls()) c->SetMousePointer(p);
}

void frmOnlStatus::Speak(const std::string& text, bool silenceFirst) {
  app::SpeechPorts* speech = online_.Speech();
  if (!speech) return;
  if (silenceFirst) speech->ShutUpAll();
  speech->SpeakControlText(text);
}

void frmOnlStatus::SearchProgress(const std::shared_ptr<bibliant::CBookSite>& site, int32_t transferred,
                                  int32_t downloadSize) {
  const std::string name = site ? site->SiteName() : std::string();
  // A size of zero means there is no total to work a percentage from, so the raw count is shown.
  // Note that the two messages take their parameters in opposite order.
  if (downloadSize != 0) {
    txtStatus.SetText(InsertMessageParams2(
        "Search of %% is %% percent complete.", name,
        std::to_string(Percent(static_cast<uint32_t>(transferred), static_cast<uint32_t>(downloadSize)))));
  } else {
    txtStatus.SetText(InsertMessageParams2("%% characters have been downloaded in the search of %%. Please wait.",
                                           std::to_string(transferred), name));
  }
}

void frmOnlStatus::SearchDone(const std::shared_ptr<bibliant::CBookSite>& site,
                              const std::shared_ptr<bibliant::CBookInfos>& results, int32_t errorCode,
                              const std::string& errorMessage) {
  zt::Guard("SearchDone", [&] {
    SetAllMousePointers(false);
    // A failed search counts as 0, not -1, and is stored before the error branches return, so its
    // slot no longer looks like a running search.
    int count = (!results || errorCode != 0) ? 0 : results->Count();
    const OnlineSearchRequest& r = online_.Request();
    std::string siteName;
    if (r.Kind == OnlineSearchRequest::kBooks || r.Kind == OnlineSearchRequest::kMagazines) {
      for (std::size_t i = 0; i < siteResultCounts_.size(); ++i) {
        bibliant::BookSitePtr s = SiteAt(i);
        // Sites are matched by object identity, not by name.
        if (s != site) continue;
        siteResultCounts_[i] = count;
        siteName = s->SiteName();
        break;
      }
    } else {
      if (!siteResultCounts_.empty()) siteResultCounts_[0] = count;
      if (site) siteName = site->SiteName();
    }
    if (errorCode == kStatusNoDisc) {
      online_.ShowNoDiscMessage();
      return;
    }
    if (errorCode != 0) {
      // Remembered so that CheckForError can tell an empty list caused by a failure from one where
      // nothing was found.
      lastSearchError_ = errorCode;
      const std::string text = InsertMessageParams2("Error during search of %%. %%.", siteName,
                                                     BookErrorText(errorCode, errorMessage));
      txtStatus.SetText(text);
      Speak(text);
      return;
    }
    std::shared_ptr<bibliant::CBookInfos> list = results;
    if (count > 0) {
      if (r.Kind == OnlineSearchRequest::kPatches) {
        bibliant::BookInfosPtr left;
        // The patches not yet installed come back in left, so the count is taken again from that
        // list, which may be null.
        online_.Control().RemovePatches(list, InstalledPatches(), left);
        list = left;
        count = list ? list->Count() : 0;
      }
      // Sorting must come before the rows are added, since rows are never reordered afterwards.
      // Book results keep the order they arrived in.
      if (r.Kind != OnlineSearchRequest::kBooks && list) list->Sort("Date", 0);
      for (int k = 1; k <= count; ++k) {
        bibliant::BookInfoPtr book;
        list->Item(k, book);
        if (!book) continue;
        const auto audience = book->Audience();
        // Braille-only titles are left out; a book without audience details is kept.
        if (audience && audience->BrailleOnly() != 0) continue;
        const std::string author = book->Author();
        lvwItems.AddItem(author.empty() ? book->Title()
                                        : InsertMessageParams2("%% by %%.", book->Title(), author));
        // Appended together with its row, so that row 1 always matches the result at index 0.
        // Skipped books must add neither.
        online_.SearchResults().Append(book, false);
      }
    }
    bool searching = false;
    // One remaining -1 means a search is still running: counts of 4, -1, 0 report this site's
    // result, while 4, 2, 0 report completion with the total number of rows in the list.
    for (int c : siteResultCounts_) searching = searching || c == -1;
    std::string text;
    if (searching)
      text = InsertMessageParam("Search completed at %%.", siteName) + " " + ItemsFound(count);
    else
      text = "All searches have been completed. " + ItemsFound(lvwItems.ListCount());
    txtStatus.SetText(text);
    Speak(text);
  });
}

// Passes the question through the module's shared LoginPromptState: the fields are filled in, the
// modal prompt edits them, and the answers are read back into the caller's references.
void frmOnlStatus::RequestLogin(const std::shared_ptr<bibliant::CBookSite>& site, std::string& userName,
                                std::string& password, bool& cancel) {
  zt::Guard("RequestLogin", [&] {
    LoginPromptState& p = online_.LoginPrompt();
    const std::string name = site ? site->SiteName() : std::string();
    p.SiteCaption = name;
    p.HideUserName = false;
    p.PromptUserName = userName;
    p.PromptPassword = password;
    p.ForSearching = true;
    {
      // The inner block ends the prompt and its modal guard before the answers are read; they
      // survive because they live in p.
      app::ModalDialogGuard modal;
      frmPassword prompt(p);
      prompt.Show(true);
    }
    if (p.PromptResult != "1") {
      cancel = true;
    } else {
      userName = p.PromptUserName;
      password = p.PromptPassword;
      // An accepted prompt with either field blank still counts as cancelled, so an incomplete
      // login is neither used nor stored.
      cancel = userName.empty() || password.empty();
    }
    if (!cancel) {
      SiteInfoList& list =
          online_.Request().Kind != OnlineSearchRequest::kBooks ? online_.MagSiteInfos() : online_.SiteInfos();
      SetSiteLogin(name, userName, password, list);
    }
  });
}

// Search Again is offered only for books, and only while nothing is ticked, because searching
// again throws the current results away.
void frmOnlStatus::UpdateResearchButton() {
  if (online_.Request().Kind != OnlineSearchRequest::kBooks) {
    cmdResearch.SetEnabled(false);
    return;
  }
  bool ticked = false;
  for (int row = 1; row <= lvwItems.ListCount(); ++row) ticked = ticked || lvwItems.Checked(row);
  cmdResearch.SetEnabled(!ticked);
}

// Returns code unless the list is empty and either a search failed or the request isn't for books,
// when it returns 3. It also stops the searches still running, so it belongs only on the way out.
int frmOnlStatus::CheckForError(int code) {
  return zt::GuardValue("CheckForError", code, [&] {
    int result = code;
    if (lvwItems.ListCount() == 0) {
      if (lastSearchError_ != 0 || online_.Request().Kind != OnlineSearchRequest::kBooks) result = 3;
    }
    // Unregistered before the searches are stopped, so that any event raised by stopping them
    // doesn't reach this window.
    online_.RegisterFormForSendEvents(nullptr);
    for (std::size_t i = 0; i < siteResultCounts_.size(); ++i) {
      if (siteResultCounts_[i] != -1) continue;
      if (bibliant::BookSitePtr site = SiteAt(i)) site->TerminateSearch();
    }
    return result;
  });
}

void frmOnlStatus::QueueCheckedItems() {
  int queued = 0;
  const auto& items = online_.SearchResults().Items();
  for (int row = 1; row <= lvwItems.ListCount(); ++row) {
    if (!lvwItems.Checked(row)) continue;
    // Rows count from 1 and results from 0, so row 3 is items[2]; the bounds check skips a row
    // with no matching result.
    const std::size_t at = static_cast<std::size_t>(row - 1);
    if (at >= items.size() || !items[at].Info) continue;
    online_.AddToFetchQueue(items[at].Info);
    ++queued;
  }
  // With nothing queued the menus stay enabled and no download is started.
  if (queued == 0) return;
  online_.EnableOnlineMenus(false);
  online_.SetStatusText("Download has started.");
  online_.StartNextFetch();
}

// Shared by the Cancel button and by closing the window; asks CheckForError for 2, which also
// stops the running searches.
void frmOnlStatus::EndByCancel() {
  online_.Request().StatusResult = CheckForError(2);
  online_.SearchResults().Clear();
  online_.RegisterFormForSendEvents(nullptr);
}

}  // namespace Online
