// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/front/searchdialogs.h"

#include "app/core/help.h"
#include "app/frameface/messagebox.h"
#include "app/online/front/onlinebooks.h"
#include "controls/onlinebooks/audience.h"
#include "controls/onlinebooks/bibliantctrl.h"
#include "controls/onlinebooks/booksites.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"

using namespace zt::forms;

namespace Online {
namespace {

// Runs the two online search dialogs, for books and for magazines, on one shared pattern. OnLoad
// copies the last request into the controls and lists the control's sites with their remembered
// ticks; each change then rebuilds the search expression in txtQuery. OK stores the ticks, takes
// the unticked sites out of the collection held by OnlineBooks and writes the request, with
// DialogResult 1 for accepted and 2 for cancelled. Both dialogs use the same request record,
// though SecondFlag means something different in each. The updating_ flag keeps the change
// handlers from rebuilding the expression while code fills the controls.
constexpr const char* kSuffix = " (Subscription Service)";
constexpr int kSearchEnter = 13;

void Step(const char* name, const std::function<void()>& body) { zt::Guard(name, body); }

// A null site, or one that gives no audience, counts as not Braille-only and so stays in the list.
bool BrailleOnly(const bibliant::BookSitePtr& site) {
  const auto audience = site ? site->Audience() : nullptr;
  return audience && audience->BrailleOnly() != 0;
}

// A site's tick as the user left it: kept in its entry (an unticked site
// gets one), and an unticked site taken out of the sites searched.
void KeepSiteTick(SiteInfoList& infos, bibliant::CBookSites* sites, const std::string& name,
                  bool checked) {
  // The index of the last entry that counts; the vector may be longer, so the search stops here
  // and not at size().
  const int last = LastSiteInfoIndex(infos);
  bool found = false;
  for (int e = 0; e <= last; ++e) {
    SiteInfoEntry& entry = infos[static_cast<std::size_t>(e)];
    if (entry.Name != name) continue;
    entry.Checked = checked;
    found = true;
    break;
  }
  // A ticked site without an entry needs none, because BuildSitesList ticks every site that has no
  // remembered choice.
  if (!found && !checked) {
    // Cutting the vector to last + 1 puts the new entry directly behind the last one that counts.
    // With last at 2, the new entry gets index 3, whatever stood there before.
    infos.resize(static_cast<std::size_t>(last + 1));
    infos.push_back(SiteInfoEntry{name, false, {}, {}});
  }
  // The collection is numbered from 1 and a removal moves the later sites, so the loop stops as
  // soon as the named site is gone. A name that is not found leaves the collection as it is.
  if (!checked && sites) {
    for (int32_t i = 1; i <= sites->Count(); ++i) {
      bibliant::BookSitePtr site;
      sites->Item(i, site);
      if (site && site->SiteName() == name) {
        sites->Remove(i);
        break;
      }
    }
  }
}

}  // namespace

// Copies the characters that may stay and compares the result with the input, so text is written
// only when something was dropped. The value time "machine" becomes time machine and gives true;
// without its quotes it would give false.
bool FilterSearchKey(std::string& text) {
  std::string kept;
  for (char c : text)
    if (std::string_view("<>&|()\"").find(c) == std::string_view::npos) kept += c;
  if (kept == text) return false;
  text = kept;
  return true;
}

namespace {
// Filters a value box as it changes: a refused character beeps and goes.
void Filter(TextBox& box) {
  std::string text = box.Text();
  if (!FilterSearchKey(text)) return;
  Runtime::Beep();
  // Setting the text can raise Change and lead back here. The filtered text has nothing left to
  // drop, so that second pass returns before the beep and the chain ends.
  box.SetText(text);
}
}  // namespace

// ---- the book search dialog --------------------------------------------------------
frmOnlSearch::frmOnlSearch(OnlineBooks& online)
    : Form("frmOnlSearch"),
      fraFirst(Add<Frame>("fraFirst")),
      rbAuthor1(Add<OptionButton>("rbAuthor1", &fraFirst)),
      rbTitle1(Add<OptionButton>("rbTitle1", &fraFirst)),
      lblContains1(Add<Label>("lblContains1", &fraFirst)),
      txtSVal1(Add<TextBox>("txtSVal1", &fraFirst)),
      fraCombination(Add<Frame>("fraCombination")),
      rbAnd(Add<OptionButton>("rbAnd", &fraCombination)),
      rbOr(Add<OptionButton>("rbOr", &fraCombination)),
      rbIgnore(Add<OptionButton>("rbIgnore", &fraCombination)),
      fraSecond(Add<Frame>("fraSecond")),
      rbAuthor2(Add<OptionButton>("rbAuthor2", &fraSecond)),
      rbTitle2(Add<OptionButton>("rbTitle2", &fraSecond)),
      lblContains2(Add<Label>("lblContains2", &fraSecond)),
      txtSVal2(Add<TextBox>("txtSVal2", &fraSecond)),
      lblQuery(Add<Label>("lblQuery")),
      txtQuery(Add<TextBox>("txtQuery", nullptr, true)),
      lblSites(Add<Label>("lblSites")),
      lvwSites(Add<ListView>("lvwSites")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      online_(online) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Online Search");
  Resize(7200, 6600);
  fraFirst.Move(120, 60, 6960, 720);
  rbAuthor1.Move(120, 300, 1100, 300);
  rbAuthor1.SetCaption("&Author");
  rbTitle1.Move(1260, 300, 1000, 300);
  rbTitle1.SetCaption("&Title");
  lblContains1.Move(2400, 330, 1000, 300);
  lblContains1.SetCaption("Co&ntains:");
  txtSVal1.Move(3420, 270, 3420, 330);
  fraCombination.Move(120, 840, 6960, 600);
  rbAnd.Move(120, 240, 1100, 300);
  rbAnd.SetCaption("&And");
  rbOr.Move(1260, 240, 1000, 300);
  rbOr.SetCaption("O&r");
  rbIgnore.Move(2400, 240, 1200, 300);
  rbIgnore.SetCaption("&Ignore");
  fraSecond.Move(120, 1500, 6960, 720);
  rbAuthor2.Move(120, 300, 1100, 300);
  rbAuthor2.SetCaption("&Author");
  rbTitle2.Move(1260, 300, 1000, 300);
  rbTitle2.SetCaption("&Title");
  lblContains2.Move(2400, 330, 1000, 300);
  lblContains2.SetCaption("Co&ntains:");
  txtSVal2.Move(3420, 270, 3420, 330);
  lblQuery.Move(120, 2300, 1200, 300);
  lblQuery.SetCaption("&Query:");
  txtQuery.Move(120, 2580, 6960, 720);
  lblSites.Move(120, 3380, 1200, 300);
  lblSites.SetCaption("Si&tes:");
  lvwSites.Move(120, 3660, 6960, 2280);
  lvwSites.SetCheckboxes(true);
  lvwSites.SetColumnHeadersVisible(false);
  lvwSites.AddColumn("", "", lvwSites.Width() - 600);
  cmdOK.Move(2760, 6060, 1320, 420);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(4200, 6060, 1320, 420);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdHelp.Move(5640, 6060, 1320, 420);
  cmdHelp.SetCaption("&Help");

  // Setting a control from code runs the same handlers as the user's input does. Without this test
  // OnLoad would rebuild the expression from half-filled controls and lose the stored query.
  auto rebuild = [this] {
    if (!updating_) RebuildQuery();
  };
  txtSVal1.Change = [this, rebuild] {
    Filter(txtSVal1);
    rebuild();
  };
  txtSVal2.Change = [this, rebuild] {
    Filter(txtSVal2);
    rebuild();
  };
  for (OptionButton* b : {&rbAuthor1, &rbTitle1, &rbAuthor2, &rbTitle2}) b->Click = rebuild;
  // These three also decide whether the second value counts at all, so they switch its controls
  // before the expression is rebuilt.
  for (OptionButton* b : {&rbAnd, &rbOr, &rbIgnore}) {
    b->Click = [this, rebuild] {
      EnableSecondValue();
      rebuild();
    };
  }
  // Plain Enter in the site list acts as OK; together with a shift key it is left alone. The focus
  // goes to OK first, so the list has lost it before the dialog acts.
  lvwSites.KeyDown = [this](int& key, int shift) {
    if (key == kSearchEnter && shift == 0) {
      cmdOK.SetFocus();
      cmdOK.Click();
    }
  };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] {
    online_.SetStatusText("");
    online_.Request().DialogResult = 2;
    Unload();
  };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/online_menu/db_online_search"); };
}

// Restores the last request, then lists the sites. updating_ stays set through both steps, so
// txtQuery shows the stored query and not one rebuilt from the values.
void frmOnlSearch::OnLoad() {
  Step("frmOnlSearch: form_Load", [this] {
    updating_ = true;
    const OnlineSearchRequest& r = online_.Request();
    (r.FirstIsTitle ? rbTitle1 : rbAuthor1).SetValue(true);
    txtSVal1.SetText(r.FirstValue);
    (r.Combination == 1 ? rbAnd : r.Combination == 2 ? rbOr : rbIgnore).SetValue(true);
    (r.SecondFlag != 0 ? rbTitle2 : rbAuthor2).SetValue(true);
    txtSVal2.SetText(r.SecondValue);
    txtQuery.SetText(r.Query);
  });
  Step("frmOnlSearch: form_Load", [this] {
    online_.LoadSiteInfo();
    BuildSitesList();
    EnableSecondValue();
  });
  // Cancelled is the answer until cmdOK_Click says otherwise, so a dialog closed in some other way
  // counts as cancelled too.
  online_.Request().DialogResult = 2;
  updating_ = false;
}

// Gets a fresh collection from the control, since an earlier OK may have taken sites out of the
// old one. What remains after the Braille-only sites are removed is listed and ticked, and the
// remembered choices are laid over that. Without a collection the list stays empty.
void frmOnlSearch::BuildSitesList() {
  Step("BuildSitesList", [this] {
    lvwSites.Clear();
    std::shared_ptr<bibliant::CBookSites>& sites = online_.OnlineSites();
    sites.reset();
    online_.Control().BookSites(sites);
    if (!sites) return;
    // i moves on only past a site that is kept. If the second of three sites is removed, the third
    // becomes number 2 and is read next with i still at 2; counting on regardless would skip it.
    for (int32_t i = 1; i <= sites->Count();) {
      bibliant::BookSitePtr site;
      sites->Item(i, site);
      if (BrailleOnly(site)) {
        sites->Remove(i);
        continue;
      }
      // The suffix is for display only. Whoever reads a name back from a row must strip it, as the
      // loop below and UpdateSiteSelection do, or it will not match the site's own name.
      const int row = lvwSites.AddItem(site->SiteName() + (site->Membership() != 0 ? kSuffix : ""));
      lvwSites.SetChecked(row, true);
      ++i;
    }
    const SiteInfoList& infos = online_.SiteInfos();
    const int last = LastSiteInfoIndex(infos);
    // Applies each remembered entry to the first row of that name, ignoring case. An entry whose
    // site is no longer listed changes nothing.
    for (int e = 0; e <= last; ++e) {
      const SiteInfoEntry& entry = infos[static_cast<std::size_t>(e)];
      for (int row = 1; row <= lvwSites.ListCount(); ++row) {
        if (!zt::text::EqualsNoCase(StripSubscriptionSuffix(lvwSites.ItemText(row)), entry.Name)) continue;
        lvwSites.SetChecked(row, entry.Checked);
        break;
      }
    }
  });
}

// Ignore greys the second value but keeps its text and its choice of author or title. They return
// when And or Or is picked again, and cmdOK_Click stores them in the request either way.
void frmOnlSearch::EnableSecondValue() {
  const bool on = !rbIgnore.Value();
  rbTitle2.SetEnabled(on);
  rbAuthor2.SetEnabled(on);
  lblContains2.SetEnabled(on);
  txtSVal2.SetEnabled(on);
}

// Builds the expression from the filled values. Title with time, And, and author with Wells give:
// title contains "time" & author contains "Wells". The quotes mark where a value ends, which is
// why Filter lets none into the value boxes.
void frmOnlSearch::RebuildQuery() {
  Step("RebuildQuery", [this] {
    // An incomplete search leaves the expression empty, and cmdOK_Click takes an empty expression
    // as nothing to search for. With And or Or chosen, both values are needed.
    if (txtSVal1.Text().empty() || (!rbIgnore.Value() && txtSVal2.Text().empty())) {
      txtQuery.SetText("");
      return;
    }
    // The former state is put back, not simply false, so a rebuild during a larger update would
    // not end that update early.
    const bool was = updating_;
    updating_ = true;
    std::string e = std::string(rbTitle1.Value() ? "title" : "author") + " contains \"" + txtSVal1.Text() + "\"";
    if (rbAnd.Value()) e += " & ";
    if (rbOr.Value()) e += " | ";
    if (!rbIgnore.Value())
      e += std::string(rbTitle2.Value() ? "title" : "author") + " contains \"" + txtSVal2.Text() + "\"";
    txtQuery.SetText(e);
    updating_ = was;
  });
}

// Carries the ticks into the remembered entries and narrows the collection to the ticked sites.
// Sites are found by name, because row numbers and collection numbers part as soon as one site is
// removed. The entries are saved once, after the last row.
void frmOnlSearch::UpdateSiteSelection() {
  Step("UpdateSiteSelection", [this] {
    SiteInfoList& infos = online_.SiteInfos();
    std::shared_ptr<bibliant::CBookSites>& sites = online_.OnlineSites();
    for (int row = 1; row <= lvwSites.ListCount(); ++row) {
      const std::string name = StripSubscriptionSuffix(lvwSites.ItemText(row));
      KeepSiteTick(infos, sites.get(), name, lvwSites.Checked(row));
    }
    online_.SaveSiteInfo();
  });
}

void frmOnlSearch::cmdOK_Click() {
  Step("frmOnlSearch: cmdOK_Click", [this] {
    // A query already in the box is searched as it stands; only an empty one is built from the
    // values.
    if (txtQuery.Text().empty()) RebuildQuery();
    if (txtQuery.Text().empty()) {
      online_.SetStatusText("Please enter an author or title to search for.");
      return;
    }
    // This must come before UpdateSiteSelection, which would otherwise empty the collection and
    // save every site as unticked. The dialog stays open, so the user can tick a site and press OK
    // again.
    bool any = false;
    for (int row = 1; row <= lvwSites.ListCount(); ++row) any = any || lvwSites.Checked(row);
    if (!any) {
      online_.SetStatusText("No online sites have been selected. Please check at least one of them.");
      lvwSites.SetFocus();
      return;
    }
    UpdateSiteSelection();
    OnlineSearchRequest& r = online_.Request();
    r.FirstIsTitle = rbTitle1.Value();
    r.FirstValue = txtSVal1.Text();
    // Here -1 stands for title and 0 for author; OnLoad takes anything but 0 as title. The
    // magazine dialog keeps a month's list index in the same field.
    r.SecondFlag = rbTitle2.Value() ? -1 : 0;
    r.SecondValue = txtSVal2.Text();
    // 1 is And, 2 is Or and 0 is Ignore, the same coding that OnLoad reads back.
    r.Combination = rbAnd.Value() ? 1 : rbOr.Value() ? 2 : 0;
    r.Query = txtQuery.Text();
    r.DialogResult = 1;
    Unload();
  });
}

// ---- the magazine search dialog --------------------------------------------------------
frmOnlMagSearch::frmOnlMagSearch(OnlineBooks& online)
    : Form("frmOnlMagSearch"),
      lblTitle(Add<Label>("lblTitle")),
      txtSVal1(Add<TextBox>("txtSVal1")),
      lblMonth(Add<Label>("lblMonth")),
      lblYear(Add<Label>("lblYear")),
      lblFrom(Add<Label>("lblFrom")),
      comboSVar2(Add<ComboBox>("comboSVar2", nullptr, ComboStyle::DropDownList)),
      txtSVal2(Add<TextBox>("txtSVal2")),
      lblTo(Add<Label>("lblTo")),
      comboSVar3(Add<ComboBox>("comboSVar3", nullptr, ComboStyle::DropDownList)),
      txtSVal3(Add<TextBox>("txtSVal3")),
      lblQuery(Add<Label>("lblQuery")),
      txtQuery(Add<TextBox>("txtQuery", nullptr, true)),
      lblSites(Add<Label>("lblSites")),
      lvwMagSites(Add<ListView>("lvwMagSites")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      online_(online) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Online Magazine Search");
  Resize(7200, 6000);
  lblTitle.Move(120, 160, 1500, 300);
  lblTitle.SetCaption("Title Co&ntains:");
  txtSVal1.Move(1680, 120, 5400, 330);
  lblMonth.Move(1680, 560, 1200, 300);
  lblMonth.SetCaption("Month:");
  lblYear.Move(3000, 560, 2400, 300);
  lblYear.SetCaption("Year (e.g. 2004):");
  lblFrom.Move(120, 900, 1500, 300);
  lblFrom.SetCaption("From:");
  comboSVar2.Move(1680, 860, 1200, 330);
  txtSVal2.Move(3000, 860, 1200, 330);
  lblTo.Move(120, 1320, 1500, 300);
  lblTo.SetCaption("To:");
  comboSVar3.Move(1680, 1280, 1200, 330);
  txtSVal3.Move(3000, 1280, 1200, 330);
  lblQuery.Move(120, 1740, 1200, 300);
  lblQuery.SetCaption("&Query:");
  txtQuery.Move(120, 2020, 6960, 720);
  lblSites.Move(120, 2820, 1200, 300);
  lblSites.SetCaption("Si&tes:");
  lvwMagSites.Move(120, 3100, 6960, 2220);
  lvwMagSites.SetCheckboxes(true);
  lvwMagSites.SetColumnHeadersVisible(false);
  lvwMagSites.AddColumn("", "", lvwMagSites.Width() - 600);
  cmdOK.Move(2760, 5460, 1320, 420);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(4200, 5460, 1320, 420);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdHelp.Move(5640, 5460, 1320, 420);
  cmdHelp.SetCaption("&Help");

  txtSVal1.Change = [this] {
    Filter(txtSVal1);
    if (!updating_) RebuildQuery();
  };
  // Rebuilds only for a whole year or none. While 2004 is typed the expression stays as it was at
  // 2, 20 and 200, and takes in the date at the fourth digit.
  txtSVal2.Change = [this] {
    Filter(txtSVal2);
    const std::size_t n = zt::text::Length(txtSVal2.Text());
    if (!updating_ && (n == 4 || n == 0)) RebuildQuery();
  };
  txtSVal3.Change = [this] {
    const std::size_t n = zt::text::Length(txtSVal3.Text());
    if (!updating_ && (n == 4 || n == 0)) RebuildQuery();
  };
  // A month chosen counts at once: the expression shows what is searched.
  comboSVar2.Click = [this] {
    if (!updating_) RebuildQuery();
  };
  comboSVar3.Click = [this] {
    if (!updating_) RebuildQuery();
  };
  // Only leaving the box with a length other than 0 or 4 brings the message, so typing is not
  // interrupted. The text stays as typed, and RebuildQuery leaves a date of that length out.
  txtSVal2.LostFocus = [this] {
    const std::size_t n = zt::text::Length(txtSVal2.Text());
    if (n != 4 && n != 0) online_.Dialogs().ZNDLBox("The from year you entered is not valid. ");
  };
  txtSVal3.LostFocus = [this] {
    const std::size_t n = zt::text::Length(txtSVal3.Text());
    if (n != 4 && n != 0) online_.Dialogs().ZNDLBox("The to year you entered is not valid. ");
  };
  lvwMagSites.KeyDown = [this](int& key, int shift) {
    if (key == kSearchEnter && shift == 0) {
      cmdOK.SetFocus();
      cmdOK.Click();
    }
  };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] {
    online_.SetStatusText("");
    online_.Request().DialogResult = 2;
    Unload();
  };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/online_menu/db_online_magazine_search"); };
}

// Fills the month lists before choosing from them, since an index can only be set once its item is
// there. updating_ holds back the rebuilds that these settings would start.
void frmOnlMagSearch::OnLoad() {
  updating_ = true;
  Step("frmOnlMagSearch: form_Load", [this] {
    for (int m = 1; m <= 12; ++m) {
      // The items run from 01 to 12, so a list index is the month less one: index 8 shows 09.
      const std::string item = (m < 10 ? "0" : "") + std::to_string(m);
      comboSVar2.AddItem(item);
      comboSVar3.AddItem(item);
    }
    const OnlineSearchRequest& r = online_.Request();
    txtSVal1.SetText(r.FirstValue);
    // The book dialog leaves -1 in this field for a title search. That, like any other value
    // outside 0 to 11, falls back to the first month.
    comboSVar2.SetListIndex(r.SecondFlag >= 0 && r.SecondFlag < 12 ? r.SecondFlag : 0);
    txtSVal2.SetText(r.SecondValue);
    comboSVar3.SetListIndex(r.ToMonthIndex >= 0 && r.ToMonthIndex < 12 ? r.ToMonthIndex : 0);
    txtSVal3.SetText(r.ToYear);
    txtQuery.SetText(r.Query);
    // The user can read the expression but not type into it, so it changes only through the fields
    // above.
    txtQuery.SetLocked(true);
  });
  Step("frmOnlMagSearch: form_Load", [this] {
    online_.LoadMagSiteInfo();
    BuildSitesList();
  });
  online_.Request().DialogResult = 2;
  updating_ = false;
}

// Works as in the book dialog, with the magazine sites and their own remembered entries. Rows show
// the bare site name here, so names are compared and stored without stripping.
void frmOnlMagSearch::BuildSitesList() {
  Step("BuildSitesList", [this] {
    lvwMagSites.Clear();
    std::shared_ptr<bibliant::CBookSites>& sites = online_.OnlineMagSites();
    sites.reset();
    online_.Control().MagSites(sites);
    if (!sites) return;
    // Only a kept site moves i on, because a removal brings the next site to the same number.
    for (int32_t i = 1; i <= sites->Count();) {
      bibliant::BookSitePtr site;
      sites->Item(i, site);
      if (BrailleOnly(site)) {
        sites->Remove(i);
        continue;
      }
      lvwMagSites.SetChecked(lvwMagSites.AddItem(site->SiteName()), true);
      ++i;
    }
    const SiteInfoList& infos = online_.MagSiteInfos();
    const int last = LastSiteInfoIndex(infos);
    for (int e = 0; e <= last; ++e) {
      const SiteInfoEntry& entry = infos[static_cast<std::size_t>(e)];
      for (int row = 1; row <= lvwMagSites.ListCount(); ++row) {
        if (!zt::text::EqualsNoCase(lvwMagSites.ItemText(row), entry.Name)) continue;
        lvwMagSites.SetChecked(row, entry.Checked);
        break;
      }
    }
  });
}

// The title always takes part, even when empty, and each date is added only if its year has four
// characters; a month without a year is ignored. Title Time with 01 2004 and 12 2005 gives: title
// contains "time" & Date From "01 2004" & Date To "12 2005".
void frmOnlMagSearch::RebuildQuery() {
  const bool was = updating_;
  updating_ = true;
  std::string e = "title contains \"" + zt::text::LCase(txtSVal1.Text()) + "\"";
  if (zt::text::Length(txtSVal2.Text()) == 4)
    e += " & Date From \"" + comboSVar2.Text() + " " + txtSVal2.Text() + "\"";
  if (zt::text::Length(txtSVal3.Text()) == 4)
    e += " & Date To \"" + comboSVar3.Text() + " " + txtSVal3.Text() + "\"";
  txtQuery.SetText(e);
  updating_ = was;
}

void frmOnlMagSearch::UpdateSiteSelection() {
  SiteInfoList& infos = online_.MagSiteInfos();
  std::shared_ptr<bibliant::CBookSites>& sites = online_.OnlineMagSites();
  for (int row = 1; row <= lvwMagSites.ListCount(); ++row) {
    const std::string name = lvwMagSites.ItemText(row);
    KeepSiteTick(infos, sites.get(), name, lvwMagSites.Checked(row));
  }
  online_.SaveMagSiteInfo();
}

void frmOnlMagSearch::cmdOK_Click() {
  Step("frmOnlMagSearch: cmdOK_Click", [this] {
    if (txtQuery.Text().empty()) RebuildQuery();
    bool any = false;
    // Checked before the ticks are stored, so that a refused OK leaves both the collection and the
    // remembered entries alone.
    for (int row = 1; row <= lvwMagSites.ListCount(); ++row) any = any || lvwMagSites.Checked(row);
    if (!any) {
      online_.SetStatusText("No online sites have been selected. Please check at least one of them.");
      lvwMagSites.SetFocus();
      return;
    }
    UpdateSiteSelection();
    OnlineSearchRequest& r = online_.Request();
    r.FirstValue = txtSVal1.Text();
    // The list index is stored, not the month, to match what OnLoad expects: May is kept as 4.
    r.SecondFlag = comboSVar2.ListIndex();
    r.SecondValue = txtSVal2.Text();
    r.ToMonthIndex = comboSVar3.ListIndex();
    r.ToYear = txtSVal3.Text();
    r.Query = txtQuery.Text();
    // RebuildQuery puts titles in lower case, so in an expression it built a capital Date can come
    // only from a date part. A title such as Dateline does not lead to a conversion.
    if (r.Query.find("Date") != std::string::npos) r.Query = ConvertDateRange(r.Query);
    r.DialogResult = 1;
    Unload();
  });
}

}  // namespace Online
