// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/front/reference.h"

#include "app/docwindow/onlinereflinks.h"
#include "app/online/front/frmlexiqua.h"
#include "app/online/front/onlinegroup.h"
#include "controls/onlinereference/article.h"
#include "controls/onlinereference/lexiquactrl.h"
#include "controls/onlinereference/referencesite.h"
#include "controls/onlinereference/referencesites.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Online {

// Joins the online reference control to the look-up window. Commands, followed links and history
// searches go through Window() or Control(), which advise the event sink once and make and load
// the window only when first needed. The control's events come back through that sink and reach
// the window only while there is one. The log-in answers live here and not in the window, so they
// are still there after it is unloaded. The font repair below works on the article's text alone
// and shares no state with the rest.
std::string FixSystemFont(const std::string& rtf) {
  const std::size_t table = rtf.find("{\\fonttbl");
  if (table == std::string::npos) return rtf;
  // The end of the font table's group.
  int depth = 0;
  std::size_t end = table;
  for (; end < rtf.size(); ++end) {
    // A backslash takes the next character with it, so an escaped brace in a font name does not
    // count as the start or end of a group.
    if (rtf[end] == '\\') {
      ++end;
      continue;
    }
    if (rtf[end] == '{') ++depth;
    // In {\fonttbl{\f0 System;}} the depth runs 1, 2, 1, 0, and end stops on the last brace. A
    // table that is never closed runs to the end of the text.
    if (rtf[end] == '}' && --depth == 0) break;
  }
  const std::string inside = rtf.substr(table, end - table);
  const std::size_t at = zt::text::Fold(inside).find("system;");
  // The offset was found in the folded copy but is used in the original, so a fold that changes
  // the length in bytes leaves the text as it was.
  if (at == std::string::npos || zt::text::Fold(inside).size() != inside.size()) return rtf;
  std::string out = rtf;
  // Seven bytes go, the name with its semicolon, and six come in; the semicolon has to be put back
  // because it ends the font entry.
  out.replace(table + at, 7, "ARIAL;");
  return out;
}

// The control's events, to the window while the module lives.
class OnlineReference::ControlEvents final : public lexiqua::LexiquaCtrlEvents {
 public:
  explicit ControlEvents(OnlineReference* owner) : owner_(owner) {}
  // The sink is shared and may outlive its owner; once dropped, a late event finds a null owner
  // and goes nowhere.
  void Drop() { owner_ = nullptr; }
  void SearchDone(const std::shared_ptr<lexiqua::CReferenceSite>& site,
                  const std::shared_ptr<lexiqua::CArticle>& article, int32_t err,
                  const std::string& errMsg) override {
    if (owner_ && owner_->window_) owner_->window_->SearchDone(site, article, err, errMsg);
  }
  void GotArticle(const std::shared_ptr<lexiqua::CReferenceSite>& site,
                  const std::shared_ptr<lexiqua::CArticle>& article, int32_t err,
                  const std::string& errMsg) override {
    if (owner_ && owner_->window_) owner_->window_->GotArticle(site, article, err, errMsg);
  }
  void Progress(const std::shared_ptr<lexiqua::CReferenceSite>&, int32_t downloaded) override {
    if (owner_ && owner_->window_) owner_->window_->Progress(downloaded);
  }
  void RequestLogin(const std::shared_ptr<lexiqua::CReferenceSite>& site, int32_t, std::string& userName,
                    std::string& password, bool& cancel) override {
    // With no window the three answers are left as the caller set them.
    if (owner_ && owner_->window_) owner_->window_->RequestLogin(site, userName, password, cancel);
  }

 private:
  OnlineReference* owner_;
};

// The sink is made here but not advised: that waits for Control(), so building this object does
// not yet bring the control into being.
OnlineReference::OnlineReference(ReferenceControlSource& control, ReferenceDocuments& documents,
                                 app::ReadingReset& reading, app::Modes& modes)
    : control_(control),
      documents_(documents),
      reading_(reading),
      modes_(modes),
      sink_(std::make_shared<ControlEvents>(this)) {}

OnlineReference::~OnlineReference() {
  // Dropped first, so that nothing raised while unadvising or closing the window can reach a
  // half-destroyed owner. Unadvise is skipped when Control() was never called, as asking for the
  // control would make it. The window goes last but still before the members, since it refers back
  // to this object.
  sink_->Drop();
  if (advised_) zt::Guard("frmLexiqua::Unload", [this] { control_.Reference().Unadvise(cookie_); });
  window_.reset();
}

lexiqua::CLexiquaCtrl& OnlineReference::Control() {
  lexiqua::CLexiquaCtrl& control = control_.Reference();
  if (!advised_) {
    cookie_ = control.Advise(sink_);
    // Set only after Advise has returned, so an Advise that throws is tried again at the next
    // call.
    advised_ = true;
  }
  return control;
}

frmLexiqua& OnlineReference::Window() {
  Control();
  if (!window_) window_ = std::make_unique<frmLexiqua>(*this, modes_);
  // The object is kept after an unload, so a second look-up loads the same window again.
  if (!window_->Loaded()) window_->Load();
  return *window_;
}

void OnlineReference::ReferenceLookup() {
  zt::Guard("mnuLexiqua_Click", [this] {
    frmLexiqua& w = Window();
    {
      // Counted while shown only: a window a link loaded stays loaded
      // unseen and must not keep the hot keys quiet.
      app::ModalDialogGuard modal;
      w.Show(true);
    }
    // The window may already have unloaded itself while it was shown.
    if (w.Loaded()) w.Unload();
  });
}

void OnlineReference::ReferenceHistory() {
  zt::Guard("mnuLexiquaHistory_Click", [this] {
    if (documents_.ActiveDocTag() <= 0) return;
    Control();
    app::ModalDialogGuard modal;
    frmLexiquaHistory history(*this);
    history.Show(true);
  });
}

void OnlineReference::LoadArticleLink(int16_t doc, int32_t siteNum, const std::string& link,
                                      const std::string& desc) {
  Window().LoadArticleLink(doc, siteNum, link, desc);
}

void OnlineReference::SearchFromHistory(int32_t siteNum, const std::string& desc) {
  zt::Guard("frmLexiquaHistory::cmdOK_Click()", [&] {
    frmLexiqua& w = Window();
    w.txtTopic.SetText(desc);
    // Site numbers count from 1 and the list from 0, so site 3 is row 2. A number outside the list
    // leaves the choice alone.
    if (siteNum >= 1 && siteNum <= w.comboSite.ListCount()) w.comboSite.SetListIndex(siteNum - 1);
    if (auto site = w.Site(siteNum)) site->SearchForEntry(desc);
  });
}

void OnlineReference::RequestLogin(const std::string& siteName, std::string& userName, std::string& password,
                                   bool& cancel) {
  // Starts as cancelled, so a prompt closed without an answer counts as a refusal. The names are
  // handed back even then, and the caller must look at cancel first.
  bool cancelled = true;
  {
    app::ModalDialogGuard modal;
    frmLexiquaLogin prompt(siteName, loginUser_, loginPassword_, cancelled, documents_.Dialogs());
    prompt.Show(true);
  }
  userName = loginUser_;
  password = loginPassword_;
  cancel = cancelled;
}

}  // namespace Online
