// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_FRMONLSTATUS_H
#define APP_ONLINE_FRONT_FRMONLSTATUS_H

// The search status window: runs one search of the online books control
// on the chosen sites (or the news-and-patches site), shows its progress
// and lists what was found; OK queues the ticked items for download.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/online/front/onlinebooks.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/listview.h"
#include "platform/forms/textcontrols.h"

namespace Online {

class frmOnlStatus : public zt::forms::Form, public SearchEventsReceiver {
 public:
  explicit frmOnlStatus(OnlineBooks& online);
  ~frmOnlStatus() override;

  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;

  void SearchDone(const std::shared_ptr<bibliant::CBookSite>& site,
                  const std::shared_ptr<bibliant::CBookInfos>& results, int32_t errorCode,
                  const std::string& errorMessage) override;
  void SearchProgress(const std::shared_ptr<bibliant::CBookSite>& site, int32_t transferred,
                      int32_t downloadSize) override;
  void RequestLogin(const std::shared_ptr<bibliant::CBookSite>& site, std::string& userName,
                    std::string& password, bool& cancel) override;

  void StartSearch();
  void UpdateResearchButton();

  zt::forms::TextBox& txtStatus;
  zt::forms::Label& lblItems;
  zt::forms::ListView& lvwItems;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdResearch;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

 private:
  int CheckForError(int code);
  void QueueCheckedItems();
  void EndByCancel();
  void SetAllMousePointers(bool busy);
  // The windows' spoken feedback; silenceFirst: every voice stops first.
  void Speak(const std::string& text, bool silenceFirst = false);
  std::shared_ptr<bibliant::CBookSite> SiteAt(std::size_t index);

  OnlineBooks& online_;
  std::vector<int> siteResultCounts_;
  int32_t lastSearchError_ = 0;
  bool closedByButton_ = false;
  bool firstActivation_ = false;
};

}  // namespace Online

#endif  // APP_ONLINE_FRONT_FRMONLSTATUS_H
