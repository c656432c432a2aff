// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_FRMLEXIQUA_H
#define APP_ONLINE_FRONT_FRMLEXIQUA_H

// The reference look-up window, its site log-in prompt and the history
// dialog.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace app {
// These forward declarations are enough because this header uses the types only by reference or
// inside shared_ptr; a member held by value would need the full definition here.
class Dialogs;
class Modes;
}
namespace lexiqua {
class CArticle;
class CReferenceSite;
}  // namespace lexiqua

namespace Online {

class OnlineReference;

// The window receives the control's answers through its public event methods, while the button
// handlers and the flags describing the current request stay private, so callers can't change that
// state directly.
class frmLexiqua : public zt::forms::Form {
 public:
  // Both outlive the window; modes enables the history command once an
  // article is shown.
  frmLexiqua(OnlineReference& module, app::Modes& modes);

  void OnLoad() override;
  void OnActivate() override;
  void OnUnload() override;

  // The control's events.
  void SearchDone(const std::shared_ptr<lexiqua::CReferenceSite>& site,
                  const std::shared_ptr<lexiqua::CArticle>& article, int32_t err, const std::string& errMsg);
  // Takes the same four values as SearchDone, so either outcome arrives as a site, an article and
  // an error number with its text.
  void GotArticle(const std::shared_ptr<lexiqua::CReferenceSite>& site,
                  const std::shared_ptr<lexiqua::CArticle>& article, int32_t err, const std::string& errMsg);
  void Progress(int32_t downloaded);
  // The answer goes back through the three non-const references, so userName, password and cancel
  // must be settled before this returns.
  void RequestLogin(const std::shared_ptr<lexiqua::CReferenceSite>& site, std::string& userName,
                    std::string& password, bool& cancel);

  void LoadArticleLink(int16_t doc, int32_t siteNum, const std::string& link, const std::string& desc);
  // The site at position n (from 1), null when none.
  std::shared_ptr<lexiqua::CReferenceSite> Site(int32_t n);
  std::shared_ptr<lexiqua::CReferenceSite> ChosenSite();

  // The controls are reference members: each is bound once in the constructor, in the order
  // declared here, and can't be rebound afterwards.
  zt::forms::Label& lblSite;
  zt::forms::ComboBox& comboSite;
  zt::forms::Label& lblTopic;
  zt::forms::TextBox& txtTopic;
  zt::forms::CommandButton& cmdSearch;
  zt::forms::CommandButton& cmdSelect;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;
  zt::forms::Label& lblSelect;
  zt::forms::ListBox& lstSelect;

 private:
  void SetSearching(bool flag);
  void SetAllMousePointers(bool busy);
  void EnableAllControls(bool flag);
  void cmdSearch_Click();
  void cmdSelect_Click();
  void cmdCancel_Click();
  void ShowDocument(const std::shared_ptr<lexiqua::CArticle>& article,
                    const std::shared_ptr<lexiqua::CReferenceSite>& site);
  void AddDocumentLinks(int16_t doc, const std::shared_ptr<lexiqua::CArticle>& article);
  void FixSiteLanguage(int16_t doc, const std::shared_ptr<lexiqua::CReferenceSite>& site);
  void FixBoldLanguage(int16_t doc, int bold, int plain, int italic);
  void EndBusy();

  // Held by reference, so the window can't be assigned or pointed at another module later.
  OnlineReference& m_;
  app::Modes& modes_;
  std::vector<std::string> entryLinks_;
  bool searching_ = false;
  bool loadingArticle_ = false;
  bool cancelled_ = false;
  bool fromEntryList_ = false;
  bool loginCancelled_ = false;
  // Alone among these flags it starts true, so a new window counts as not yet activated before any
  // handler has run.
  bool firstActivation_ = true;
};

// The caller's own variables are passed in by reference, so they must stay alive for as long as
// this window does.
class frmLexiquaLogin : public zt::forms::Form {
 public:
  // Its messages show in a box of dialogs.
  frmLexiquaLogin(const std::string& siteName, std::string& userName, std::string& password,
                  bool& cancel, app::Dialogs& dialogs);

  zt::forms::Label& lblUserName;
  zt::forms::TextBox& txtUserName;
  zt::forms::Label& lblPassword;
  zt::forms::TextBox& txtPassword;
  zt::forms::Label& lblAccount;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;

 private:
  // These three refer to the caller's variables: anything assigned here is visible to the caller
  // at once, with no step to copy it back.
  std::string& user_;
  std::string& password_;
  bool& cancel_;
  app::Dialogs& dialogs_;
};

class frmLexiquaHistory : public zt::forms::Form {
 public:
  // Explicit, so a module reference is never silently converted into a history window.
  explicit frmLexiquaHistory(OnlineReference& module);
  void OnLoad() override;

  zt::forms::ListBox& lstSelect;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

 private:
  void cmdOK_Click();

  OnlineReference& m_;
  int16_t docTag_ = 0;
};

}  // namespace Online

#endif  // APP_ONLINE_FRONT_FRMLEXIQUA_H
