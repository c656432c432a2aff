// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_FRONT_SEARCHDIALOGS_H
#define APP_ONLINE_FRONT_SEARCHDIALOGS_H

// The online book search and magazine search dialogs: they build the
// search expression, narrow the site collection to the ticked sites,
// remember the ticks and leave the request in the module's record.

#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/listview.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace Online {

class OnlineBooks;

// Drops the characters a search value may not hold (they belong to the
// expression language); true when one was dropped.
bool FilterSearchKey(std::string& text);

class frmOnlSearch : public zt::forms::Form {
 public:
  explicit frmOnlSearch(OnlineBooks& online);
  void OnLoad() override;

  zt::forms::Frame& fraFirst;
  zt::forms::OptionButton& rbAuthor1;
  zt::forms::OptionButton& rbTitle1;
  zt::forms::Label& lblContains1;
  zt::forms::TextBox& txtSVal1;
  zt::forms::Frame& fraCombination;
  zt::forms::OptionButton& rbAnd;
  zt::forms::OptionButton& rbOr;
  zt::forms::OptionButton& rbIgnore;
  zt::forms::Frame& fraSecond;
  zt::forms::OptionButton& rbAuthor2;
  zt::forms::OptionButton& rbTitle2;
  zt::forms::Label& lblContains2;
  zt::forms::TextBox& txtSVal2;
  zt::forms::Label& lblQuery;
  zt::forms::TextBox& txtQuery;
  zt::forms::Label& lblSites;
  zt::forms::ListView& lvwSites;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

  void RebuildQuery();

 private:
  void BuildSitesList();
  void UpdateSiteSelection();
  void EnableSecondValue();
  void cmdOK_Click();

  OnlineBooks& online_;
  bool updating_ = false;
};

class frmOnlMagSearch : public zt::forms::Form {
 public:
  explicit frmOnlMagSearch(OnlineBooks& online);
  void OnLoad() override;

  zt::forms::Label& lblTitle;
  zt::forms::TextBox& txtSVal1;
  zt::forms::Label& lblMonth;
  zt::forms::Label& lblYear;
  zt::forms::Label& lblFrom;
  zt::forms::ComboBox& comboSVar2;
  zt::forms::TextBox& txtSVal2;
  zt::forms::Label& lblTo;
  zt::forms::ComboBox& comboSVar3;
  zt::forms::TextBox& txtSVal3;
  zt::forms::Label& lblQuery;
  zt::forms::TextBox& txtQuery;
  zt::forms::Label& lblSites;
  zt::forms::ListView& lvwMagSites;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

  void RebuildQuery();

 private:
  void BuildSitesList();
  void UpdateSiteSelection();
  void cmdOK_Click();

  OnlineBooks& online_;
  bool updating_ = false;
};

}  // namespace Online

#endif  // APP_ONLINE_FRONT_SEARCHDIALOGS_H
