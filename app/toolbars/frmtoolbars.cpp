// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/frmtoolbars.h"

#include <algorithm>
#include <array>
#include <map>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/help.h"
#include "app/core/preffilemodule.h"
#include "app/core/speechhook.h"
#include "app/frameface/framestate.h"
#include "app/core/messagehook.h"
#include "app/frameface/messagebox.h"
#include "app/toolbars/frmbuttonset.h"
#include "app/toolbars/layoutplan.h"
#include "app/toolbars/toolbars.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"
#include "platform/forms/tabstrip.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/toolbar.h"

namespace Toolbars {
namespace {

using mainframe::Bars;
using zt::forms::CheckBox;
using zt::forms::ComboBox;
using zt::forms::CommandButton;
using zt::forms::Frame;
using zt::forms::Label;
using zt::forms::PictureBox;
using zt::forms::TextBox;
using zt::forms::ToolBar;

// Positions and sizes of the controls are in twips, the unit of ScreenWidthTwips.
constexpr int32_t kHeight = 7500;
constexpr int32_t kPageTop = 960;
constexpr int32_t kBarTop = 240;
constexpr int32_t kSepToggle = 120;
// The index in this list is the stored button size: 0 large with captions, 1 small, 2 large
// without captions. Reordering the texts would change what saved sizes mean.
constexpr const char* kSizes[3] = {"Large (Captions)", "Small", "Large (No Captions)"};

void Speak(ToolbarModule& toolbars, const std::string& text) {
  toolbars.Ports().speech.SpeakButtonName(text);
}

// Tabs 0 and 1 are the button bars, which have pictures, a size and separators. Tabs 2 and 3 are
// the combo bars, whose size and small pointers stay null.
bool IsButtonTab(int tab) { return tab == 0 || tab == 1; }

std::string ItemName(int tab, int id) { return IsButtonTab(tab) ? GetButtonName(id) : GetComboItemName(id); }

// Turns a clicked button's key back into its item id, ignoring case. Ids start at 1, so 0 means
// that no item has this key, and the click handlers ignore it.
int ItemIdByName(int tab, const std::string& key) {
  for (int id = 1; id <= ItemCount(tab); ++id) {
    if (zt::text::EqualsNoCase(ItemName(tab, id), key)) return id;
  }
  return 0;
}

// Raised for a scope: the hourglass over the dialog.
struct Busy {
  // The destructor puts the pointer back on every way out of the scope, early returns and
  // exceptions included. Copying is deleted because a second destructor would end the hourglass
  // too soon.
  explicit Busy(zt::forms::Form& f) : form(f) { form.SetMousePointer(zt::forms::MousePointer::Hourglass); }
  ~Busy() { form.SetMousePointer(zt::forms::MousePointer::Default); }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
  zt::forms::Form& form;
};

}  // namespace

// The dialog's working copy of the four bars. OnLoad fills it from the toolbars' layout, the
// buttons change it and Render draws it; the layout itself is written in SaveChanges, so Cancel
// has nothing to undo.
struct frmToolbars::Impl {
  explicit Impl(ToolbarModule& t) : toolbars(t) {}
  ToolbarModule& toolbars;

  struct Tab {
    // The shown active bar: its items and whether a separator follows
    // each; the inactive bar's items.
    std::vector<int> active;
    // Runs parallel to active: seps[i] tells whether a separator follows active[i]. Whatever adds,
    // removes or moves an item must do the same here. Methods that take a separator number n count
    // from 1 and use seps[n - 1].
    std::vector<bool> seps;
    std::vector<int> inactive;
    // Item ids, not places, with 0 for none. Selecting on one bar clears the selection on the
    // other, so at most one of the two is set.
    int selActive = 0, selInactive = 0;
    Frame* page = nullptr;
    TextBox* name = nullptr;
    ComboBox* size = nullptr;
    CheckBox* visible = nullptr;
    ToolBar* large = nullptr;  // tbActiveLarge (button tabs) or tbActive
    ToolBar* small = nullptr;  // tbActiveSmall (button tabs)
    ToolBar* inactiveBar = nullptr;
    PictureBox* toggle = nullptr;
    CommandButton *add = nullptr, *remove = nullptr, *left = nullptr, *right = nullptr, *clear = nullptr,
                  *defaults = nullptr;
    Frame* activeFrame = nullptr;
    // The clickable boxes under the shown bar, one per active item. The list grows when needed and
    // doesn't shrink; boxes beyond the item count are hidden and used again later.
    std::vector<PictureBox*> sepToggles;
  };
  std::array<Tab, kBarCount> tabs;
  zt::forms::TabStrip* tabStrip = nullptr;
  ComboBox* comboView = nullptr;
  ComboBox* comboTBAlign = nullptr;
  CheckBox* chkToolbarToggles = nullptr;
  CommandButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdApply = nullptr, *cmdHelp = nullptr,
                *cmdSaveButtonSet = nullptr;
  // Raised while the code itself changes the view list, so that the Click this may cause doesn't
  // ask the user to confirm a view.
  bool ignoreViewClick = false;
  // The view last accepted, which the list returns to when the user answers No.
  int lastViewIndex = 0;
  bool activatedOnce = false;
  // Raised while OnLoad fills a size list, so that SetSize, reached through the list's Click,
  // doesn't redraw a tab that is still being loaded.
  bool sizeChanging = false;

  // Sizes 0 and 2 both use the large bar and differ in captions alone; size 1 uses the small one.
  ToolBar* Shown(int t) const {
    const Tab& tab = tabs[t];
    if (!IsButtonTab(t)) return tab.large;
    return tab.size && tab.size->ListIndex() == 1 ? tab.small : tab.large;
  }
  std::string IconFolder() const { return app::Paths.ProgramDataFolder + "/icons"; }
};

// Builds the controls and their handlers with default names and no items; OnLoad puts in the
// values. The handlers capture the tab number by value, since they run long after the loop
// variable is gone.
frmToolbars::frmToolbars(ToolbarModule& toolbars) : Form("frmToolbars"), d_(std::make_unique<Impl>(toolbars)) {
  SetBorderStyle(zt::forms::BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetCaption("Customize Toolbars");
  Impl& d = *d_;
  // The dialog spans the screen's width to fit long bars, but at least 9000 twips, so the rows
  // placed around the middle still fit.
  const int32_t width = std::max(zt::forms::Runtime::ScreenWidthTwips(), 9000);
  Resize(width, kHeight);

  // The view strip.
  Label& lblSet = Add<Label>("lblToolbarSet");
  lblSet.SetCaption("View Toolbar Set:");
  lblSet.Move(width / 2 - 2900, 150, 1500, 300);
  d.comboView = &Add<ComboBox>("comboView", nullptr, zt::forms::ComboStyle::DropDownList);
  d.comboView->Move(width / 2 - 1300, 120, 2600, 315);
  d.comboView->Click = [this] { ChooseView(d_->comboView->ListIndex()); };
  d.cmdSaveButtonSet = &Add<CommandButton>("cmdSaveButtonSet");
  d.cmdSaveButtonSet->SetCaption("&Save View");
  d.cmdSaveButtonSet->SetToolTipText("Save toolbar set");
  d.cmdSaveButtonSet->Move(width / 2 + 1400, 90, 1300, 375);
  d.cmdSaveButtonSet->Click = [this] { SaveViewClicked(); };
  d.cmdSaveButtonSet->GotFocus = [this] { Speak(d_->toolbars, "Save button set"); };

  d.tabStrip = &Add<zt::forms::TabStrip>("tabToolbars");
  d.tabStrip->Move(45, 600, width - 90, 360);
  for (int t = 0; t < kBarCount; ++t) d.tabStrip->AddTab(DefaultToolbarName(t));
  // The four pages lie on top of each other and one is shown. The selection is dropped on each
  // change of tab, so that no item stays selected on a page the user can't see. The index can be
  // negative when no tab is selected, hence the check before speaking.
  d.tabStrip->Click = [this] {
    const int t = d_->tabStrip->SelectedIndex();
    for (int i = 0; i < kBarCount; ++i) d_->tabs[i].page->SetVisible(i == t);
    ClearSelectedButton();
    if (t >= 0) Speak(d_->toolbars, d_->tabs[t].name->Text() + " tool bar");
  };
  d.tabStrip->GotFocus = [this] {
    const int t = d_->tabStrip->SelectedIndex();
    if (t >= 0) Speak(d_->toolbars, d_->tabs[t].name->Text() + " tool bar");
  };

  const int32_t inner = width - 150;
  for (int t = 0; t < kBarCount; ++t) {
    Impl::Tab& tab = d.tabs[t];
    const std::string n = std::to_string(t);
    tab.page = &Add<Frame>("pgTab" + n);
    tab.page->SetBorderStyle(0);
    tab.page->Move(75, kPageTop, inner, 5200);
    tab.page->SetVisible(t == 0);

    Frame& details = Add<Frame>("fraDetails" + n, tab.page);
    details.SetCaption("Details");
    details.Move(0, 0, inner, 780);
    Label& lblName = Add<Label>("lblName" + n, &details);
    lblName.SetCaption("Name:");
    lblName.Move(inner / 2 - 3900, 330, 600, 300);
    tab.name = &Add<TextBox>("txtToolbarName" + n, &details);
    tab.name->Move(inner / 2 - 3250, 300, 2400, 315);
    tab.name->SetToolTipText("Toolbar name");
    tab.name->GotFocus = [this, t] {
      d_->tabs[t].name->SelectAll();
      Speak(d_->toolbars, "Toolbar name is " + d_->tabs[t].name->Text());
    };
    if (IsButtonTab(t)) {
      Label& lblSize = Add<Label>("lblSize" + n, &details);
      lblSize.SetCaption("Size:");
      lblSize.Move(inner / 2 - 600, 330, 500, 300);
      tab.size = &Add<ComboBox>("comboSize" + n, &details, zt::forms::ComboStyle::DropDownList);
      tab.size->Move(inner / 2 - 60, 300, 2100, 315);
      tab.size->SetToolTipText("Toolbar size");
      // Also runs when SetSize changes the list index itself; SetSize relies on this to do its
      // work once.
      tab.size->Click = [this, t] { SetSize(t, d_->tabs[t].size->ListIndex()); };
      tab.size->GotFocus = [this, t] {
        const Impl::Tab& x = d_->tabs[t];
        Speak(d_->toolbars, std::string(x.size->ListIndex() == 1 ? "Small " : "Large ") +
                                x.name->Text() + " toolbar");
      };
    }
    tab.visible = &Add<CheckBox>("chkVisible" + n, &details);
    tab.visible->SetCaption("Visible");
    tab.visible->SetToolTipText("Show/hide toolbar");
    tab.visible->Move(inner / 2 + 2300, 300, 1200, 315);
    tab.visible->GotFocus = [this, t] {
      const Impl::Tab& x = d_->tabs[t];
      Speak(d_->toolbars,
            "Toolbar " + x.name->Text() + (x.visible->Value() ? " is visible" : " is not visible"));
    };

    tab.activeFrame = &Add<Frame>("fraActive" + n, tab.page);
    tab.activeFrame->SetCaption("Active Buttons");
    tab.activeFrame->Move(0, 840, inner, 1560);
    tab.toggle = &Add<PictureBox>("pctTBToggle" + n, tab.activeFrame);
    tab.toggle->Move(60, kBarTop, kToggleWidth, 900);
    tab.toggle->Paint = [](zt::forms::Canvas& c) { c.FillRect(0, 0, c.Width(), c.Height(), 0x00C08040); };
    auto activeBar = [&](const std::string& name, int icon) {
      ToolBar* b = &Add<ToolBar>(name + n, tab.activeFrame);
      b->SetIconSize(icon);
      b->Move(300, kBarTop, inner - 330, icon > 16 ? 900 : 450);
      b->SetTag(n);
      b->ButtonClick = [this, t](zt::forms::ToolButton& button) {
        const std::string key = button.Key();
        // Separators are buttons on the bar as well, with keys of their own, and stand for no
        // item.
        if (ButtonIsSeparator(key)) return;
        ActiveButtonClicked(t, ItemIdByName(t, key));
      };
      return b;
    };
    if (IsButtonTab(t)) {
      tab.large = activeBar("tbActiveLarge", 24);
      // The small bar takes the same place as the large one. It starts hidden, and from then on
      // the size decides which of the two shows.
      tab.small = activeBar("tbActiveSmall", 16);
      tab.small->SetShowCaptions(false);
      tab.small->SetVisible(false);
    } else {
      tab.large = activeBar("tbActive", 16);
    }

    Frame& edit = Add<Frame>("pbTBAddRemoveControls" + n, tab.page);
    edit.SetBorderStyle(0);
    edit.Move(inner / 2 - 3300, 2460, 6600, 450);
    auto button = [&](const char* name, const char* caption, int32_t left, const char* tip) {
      CommandButton* b = &Add<CommandButton>(name + n, &edit);
      b->SetCaption(caption);
      b->SetToolTipText(tip);
      b->Move(left, 0, 1200, 400);
      return b;
    };
    tab.add = button("cmdAdd", "Add", 0, "Add selected button to the toolbar");
    tab.remove = button("cmdRemove", "Remove", 1300, "Remove selected button from the toolbar");
    tab.left = button("spnLeft", "<", 2600, "Move selected control");
    // The helper makes buttons 1200 wide, so the two arrows are moved again to become narrower;
    // without this they would run into each other and into Clear.
    tab.left->Move(2600, 0, 580, 400);
    tab.right = button("spnRight", ">", 3220, "Move selected control");
    tab.right->Move(3220, 0, 580, 400);
    tab.clear = button("cmdClear", "Clear", 4000, "Remove all buttons from this toolbar");
    tab.defaults = button("cmdDefault", "Defaults", 5300, "Load defaults for this toolbar only");
    tab.add->Click = [this, t] { AddClicked(t); };
    tab.remove->Click = [this, t] { RemoveClicked(t); };
    tab.left->Click = [this, t] { MoveSelected(t, 0); };
    tab.right->Click = [this, t] { MoveSelected(t, 1); };
    tab.clear->Click = [this, t] { ClearClicked(t); };
    tab.defaults->Click = [this, t] { DefaultClicked(t); };
    tab.add->GotFocus = [this, t] {
      Speak(d_->toolbars,
            "Add the selected button to the " + d_->tabs[t].name->Text() + " toolbar");
    };
    tab.remove->GotFocus = [this, t] {
      Speak(d_->toolbars,
            "Remove the selected button from the " + d_->tabs[t].name->Text() + " toolbar");
    };
    tab.clear->GotFocus = [this, t] {
      Speak(d_->toolbars,
            "Remove all the buttons from the " + d_->tabs[t].name->Text() + " toolbar");
    };
    tab.defaults->GotFocus = [this, t] {
      Speak(d_->toolbars,
            "Load the default settings for the " + d_->tabs[t].name->Text() + " toolbar");
    };

    Frame& inactive = Add<Frame>("fraInactive" + n, tab.page);
    inactive.SetCaption("Inactive Buttons");
    inactive.Move(0, 2970, inner, 1100);
    tab.inactiveBar = &Add<ToolBar>("tbInactive" + n, &inactive);
    tab.inactiveBar->SetIconSize(16);
    // Combo items have no pictures, so without captions their buttons would be blank.
    tab.inactiveBar->SetShowCaptions(!IsButtonTab(t));
    tab.inactiveBar->Move(120, kBarTop, inner - 150, 600);
    tab.inactiveBar->SetTag(n);
    tab.inactiveBar->ButtonClick = [this, t](zt::forms::ToolButton& clicked) {
      const std::string key = clicked.Key();
      InactiveButtonClicked(t, ItemIdByName(t, key));
    };
  }

  d.chkToolbarToggles = &Add<CheckBox>("chkToolbarToggles");
  d.chkToolbarToggles->SetCaption("Sho&w Toolbar Toggles");
  d.chkToolbarToggles->Move(150, kPageTop + 4200, 2600, 315);
  d.chkToolbarToggles->Click = [this] {
    for (auto& tab : d_->tabs) tab.toggle->SetVisible(d_->chkToolbarToggles->Value() == 1);
  };
  Label& lblAlign = Add<Label>("lblTBAlign");
  lblAlign.SetCaption("Toolbar Position:");
  lblAlign.Move(150, kPageTop + 4650, 1500, 300);
  d.comboTBAlign = &Add<ComboBox>("comboTBAlign", nullptr, zt::forms::ComboStyle::DropDownList);
  d.comboTBAlign->Move(1700, kPageTop + 4620, 1400, 315);

  Frame& dialog = Add<Frame>("pbDialogControls");
  dialog.SetBorderStyle(0);
  dialog.Move(width - 5880, kPageTop + 4350, 5760, 450);
  auto dialogButton = [&](const char* name, const char* caption, int32_t left, const char* tip) {
    CommandButton* b = &Add<CommandButton>(name, &dialog);
    b->SetCaption(caption);
    b->SetToolTipText(tip);
    b->Move(left, 0, 1320, 400);
    return b;
  };
  d.cmdOK = dialogButton("cmdOK", "&OK", 0, "Save changes and exit");
  d.cmdCancel = dialogButton("cmdCancel", "&Cancel", 1440, "Discard changes and exit");
  d.cmdApply = dialogButton("cmdApply", "A&pply", 2880, "Save changes");
  d.cmdHelp = dialogButton("cmdHelp", "&Help", 4320, "");
  d.cmdOK->SetDefault(true);
  d.cmdCancel->SetCancel(true);
  d.cmdOK->Click = [this] { OK(); };
  d.cmdCancel->Click = [this] { Cancel(); };
  d.cmdApply->Click = [this] { Apply(); };
  d.cmdHelp->Click = [] { HelpModule::ShowHelpTopic("dboxes/tools_menu/db_custom_toolbars"); };
  d.cmdOK->GotFocus = [this] { Speak(d_->toolbars, "Save the current settings and exit"); };
  d.cmdApply->GotFocus = [this] { Speak(d_->toolbars, "Save the current settings"); };
  d.cmdCancel->GotFocus = [this] { Speak(d_->toolbars, "Discard changes and exit"); };
}

frmToolbars::~frmToolbars() = default;

// --- rendering ---------------------------------------------------------------------

namespace {

void Render(frmToolbars::Impl& d, int t);
void RepositionSeparatorToggles(frmToolbars::Impl& d, frmToolbars& form, int t);

// Rebuilds the bar from nothing. On a button tab's active bar each item is followed by a separator
// button, so item n, counted from 1, is at button 2n - 1 and its separator at 2n.
// RepositionSeparatorToggles depends on this order.
void FillBar(frmToolbars::Impl& d, int t, ToolBar& bar, bool active, bool captions) {
  const frmToolbars::Impl::Tab& tab = d.tabs[t];
  while (bar.ButtonCount() > 0) bar.RemoveButton(1);
  const std::vector<int>& items = active ? tab.active : tab.inactive;
  const int selected = active ? tab.selActive : tab.selInactive;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int id = items[i];
    std::string caption;
    if (IsButtonTab(t)) {
      caption = captions ? GetButtonCaption(id) : "";
    } else {
      // The combo items have no pictures of their own: their captions name them.
      caption = GetComboItemCaption(id);
    }
    zt::forms::ToolButton& b = bar.AddButton(ItemName(t, id), caption, zt::forms::ButtonStyle::Check);
    if (IsButtonTab(t)) {
      const std::string_view icon = IconForImageKey(Button(id)->imageKey);
      b.SetImage(std::string(icon), d.IconFolder() + "/" + std::string(icon) + ".svg");
      b.SetToolTipText(d.toolbars.ButtonToolTip(id, true));
    }
    // The buttons are of the check style, so the pressed state is set from the selection at each
    // redraw: one button at most appears pressed.
    b.SetValue(id == selected ? 1 : 0);
    if (active && IsButtonTab(t)) {
      const std::string slot = "sep-" + std::to_string(i + 1);
      zt::forms::ToolButton& s = bar.AddButton(slot, "", zt::forms::ButtonStyle::Separator);
      // A separator that is off is hidden and not left out. Leaving it out would shift the index
      // of every button after it.
      s.SetVisible(tab.seps[i]);
    }
  }
}

// Draws both sizes of the active bar and the inactive bar from the lists. It doesn't move the
// separator boxes: callers that change the items, separators or size call
// RepositionSeparatorToggles afterwards.
void Render(frmToolbars::Impl& d, int t) {
  frmToolbars::Impl::Tab& tab = d.tabs[t];
  const bool captions = IsButtonTab(t) && tab.size && tab.size->ListIndex() == 0;
  tab.large->SetShowCaptions(captions || !IsButtonTab(t));
  FillBar(d, t, *tab.large, true, captions);
  if (tab.small) FillBar(d, t, *tab.small, true, false);
  FillBar(d, t, *tab.inactiveBar, false, false);
}

// Puts one small box below the end of each active item, dark when its separator is on and light
// when off. Combo bars have no separators and are passed over.
void RepositionSeparatorToggles(frmToolbars::Impl& d, frmToolbars& form, int t) {
  if (!IsButtonTab(t)) return;
  frmToolbars::Impl::Tab& tab = d.tabs[t];
  ToolBar& bar = *d.Shown(t);
  // The bar lays its new buttons out before their places are read.
  if (form.Visible()) zt::forms::Runtime::DoEvents();
  const std::size_t m = tab.active.size();
  for (std::size_t n = 1; n <= m; ++n) {
    if (tab.sepToggles.size() < n) {
      PictureBox* p = &form.Add<PictureBox>("pbSep" + std::to_string(t) + "_" + std::to_string(n), tab.activeFrame);
      // The box is tied to the place n and not to the item there, so it remains right when items
      // move or when it is hidden and shown again.
      p->Click = [&form, t, n] {
        form.ToggleSeparator(t, static_cast<int>(n));
      };
      tab.sepToggles.push_back(p);
    }
    PictureBox* p = tab.sepToggles[n - 1];
    const bool on = tab.seps[n - 1];
    // The colour is captured by value, so the handler is replaced on each call; an old one would
    // go on painting the former state.
    p->Paint = [on](zt::forms::Canvas& c) {
      c.FillRect(0, 0, c.Width(), c.Height(), on ? 0x00303030 : 0x00C0C0C0);
    };
    // For the third item n = 3 gives button 5, because buttons 2 and 4 are the separators of the
    // first two items.
    const int index = static_cast<int>(2 * n - 1);
    const int32_t left = bar.Left() + bar.ButtonLeft(index) + bar.ButtonWidth(index) + kSepToggle / 3;
    p->Move(left, bar.Top() + bar.Height() + 60, kSepToggle, kSepToggle);
    p->SetVisible(true);
    p->Refresh();
  }
  // After a removal there are more boxes than items. With 4 items and 6 boxes, boxes 5 and 6 are
  // hidden.
  for (std::size_t n = m + 1; n <= tab.sepToggles.size(); ++n) tab.sepToggles[n - 1]->SetVisible(false);
}

}  // namespace

// --- load ----------------------------------------------------------------------------

void frmToolbars::OnLoad() {
  Impl& d = *d_;
  d.ignoreViewClick = false;
  d.activatedOnce = false;
  PopulateViewCombos();
  d.chkToolbarToggles->SetValue(0);
  d.chkToolbarToggles->SetValue(Bars.toolbarTogglesVisible ? 1 : 0);
  // Set here directly as well, so the strips are right whether or not setting the check box ran
  // its Click.
  for (auto& tab : d.tabs) tab.toggle->SetVisible(Bars.toolbarTogglesVisible);
  const ToolbarLayoutState& layout = d.toolbars.Layout();
  for (int t = 0; t < kBarCount; ++t) {
    zt::Guard("frmToolbars::InitTab" + std::to_string(t) + "()", [&] {
      Impl::Tab& tab = d.tabs[t];
      d.tabStrip->SetTabCaption(t, layout.names[t]);
      tab.name->SetText(layout.names[t]);
      tab.selActive = tab.selInactive = 0;
      const bool visible = t == 0   ? Bars.buttonBarOneVisible
                           : t == 1 ? Bars.buttonBarTwoVisible
                           : t == 2 ? Bars.comboBarOneVisible
                                    : Bars.comboBarTwoVisible;
      tab.visible->SetValue(visible ? 1 : 0);
      // The items in place order; whatever has no place of its own is
      // inactive, so every item stands on one of the two bars.
      std::map<int, int> byPlace;
      // The map sorts by place. When two items claim the same place, the lower id keeps it and the
      // other becomes inactive: ids 5 and 9 both at place 4 leave 5 active and 9 inactive.
      for (int id = 1; id <= ItemCount(t); ++id) {
        const int p = layout.GetButtonPosition(t, id);
        if (p > 0 && !byPlace.count(p)) byPlace[p] = id;
      }
      tab.active.clear();
      tab.seps.clear();
      tab.inactive.clear();
      for (const auto& [p, id] : byPlace) {
        tab.active.push_back(id);
        tab.seps.push_back(false);
      }
      // Inactive items come in id order here. During the session a removed item goes to the end
      // instead.
      for (int id = 1; id <= ItemCount(t); ++id) {
        if (std::find(tab.active.begin(), tab.active.end(), id) == tab.active.end()) tab.inactive.push_back(id);
      }
      if (IsButtonTab(t)) {
        // A separator stays after the item it followed on the bar, also
        // where places had gaps.
        for (int p = 1; p <= kButtonCount; ++p) {
          if (!layout.GetSeparator(t, p)) continue;
          int ordinal = 0;
          // Counts the items at or before place p. With items at places 2 and 5, a separator at 3
          // has one item before it and becomes seps[0]. A separator at 1 has none before it and is
          // dropped.
          for (const auto& [place, id] : byPlace) {
            if (place <= p) ++ordinal;
          }
          if (ordinal > 0) tab.seps[static_cast<std::size_t>(ordinal - 1)] = true;
        }
        d.sizeChanging = true;
        tab.size->Clear();
        for (const char* s : kSizes) tab.size->AddItem(s);
        const int16_t size = t == 0 ? Bars.buttonBarOneButtonSize : Bars.buttonBarTwoButtonSize;
        // A stored size other than 0 or 1 shows as "Large (No Captions)", so the list always gets
        // a valid index.
        tab.size->SetListIndex(size == 0 || size == 1 ? size : 2);
        d.sizeChanging = false;
        // Done here because SetSize, which otherwise switches the two bars, returns early while
        // sizeChanging is raised.
        tab.large->SetVisible(tab.size->ListIndex() != 1);
        tab.small->SetVisible(tab.size->ListIndex() == 1);
      }
      Render(d, t);
      // These four act on a selected item, and a freshly loaded tab has none.
      for (CommandButton* b : {tab.add, tab.remove, tab.left, tab.right}) b->SetEnabled(false);
    });
  }
}

// The boxes can't be placed in OnLoad, because the buttons' positions are read from a bar that has
// been laid out. The first activation lets pending events run and then places them; later
// activations change nothing.
void frmToolbars::OnActivate() {
  if (d_->activatedOnce) return;
  d_->activatedOnce = true;
  zt::forms::Runtime::DoEvents();
  for (int t : {0, 1}) RepositionSeparatorToggles(*d_, *this, t);
}

// --- the bars --------------------------------------------------------------------------

bool frmToolbars::ButtonIsSeparator(const std::string& tag) { return zt::text::StartsWithNoCase(tag, "sep-"); }

std::vector<int> frmToolbars::ActiveItems(int tab) const { return d_->tabs.at(tab).active; }
std::vector<int> frmToolbars::InactiveItems(int tab) const { return d_->tabs.at(tab).inactive; }

// n counts from 1. A number past the last active item gives false, so callers may ask for every
// possible place without knowing how many items there are.
bool frmToolbars::SeparatorShown(int tab, int n) const {
  const Impl::Tab& x = d_->tabs.at(tab);
  return IsButtonTab(tab) && n >= 1 && n <= static_cast<int>(x.seps.size()) && x.seps[n - 1];
}

void frmToolbars::ToggleSeparator(int tab, int n) {
  Impl::Tab& x = d_->tabs.at(tab);
  // Numbers outside the active items are ignored, since seps has no entry for them.
  if (!IsButtonTab(tab) || n < 1 || n > static_cast<int>(x.seps.size())) return;
  x.seps[n - 1] = !x.seps[n - 1];
  Render(*d_, tab);
  RepositionSeparatorToggles(*d_, *this, tab);
}

// The place counts from 1 and -1 stands for an inactive item, the same form the layout and the set
// files use, so SaveChanges and SaveButtonSet store the result as it is.
int frmToolbars::GetCustomizedPosition(int tab, int id) const {
  const std::vector<int>& a = d_->tabs.at(tab).active;
  const auto it = std::find(a.begin(), a.end(), id);
  return it == a.end() ? -1 : static_cast<int>(it - a.begin()) + 1;
}

bool frmToolbars::GetSeparatorEnabled(int tab, int k) const { return SeparatorShown(tab, k); }

int frmToolbars::SelectedActive(int tab) const { return d_->tabs.at(tab).selActive; }
int frmToolbars::SelectedInactive(int tab) const { return d_->tabs.at(tab).selInactive; }

// Drops the selection on all four tabs, but redraws just those that had one, as a redraw rebuilds
// three bars on a button tab.
void frmToolbars::ClearSelectedButton() {
  for (int t = 0; t < kBarCount; ++t) {
    Impl::Tab& x = d_->tabs[t];
    const bool had = x.selActive || x.selInactive;
    x.selActive = x.selInactive = 0;
    for (CommandButton* b : {x.add, x.remove, x.left, x.right}) b->SetEnabled(false);
    if (had) Render(*d_, t);
  }
}

void frmToolbars::ActiveButtonClicked(int tab, int id) {
  Impl::Tab& x = d_->tabs.at(tab);
  if (id <= 0) return;
  // A click on the item that is already selected removes it, so a double click works like select
  // and Remove.
  if (id == x.selActive) {
    RemoveClicked(tab);
    return;
  }
  // The other bar's selection goes first, which keeps Add and Remove from being enabled together.
  x.selInactive = 0;
  x.selActive = id;
  x.left->SetEnabled(true);
  x.right->SetEnabled(true);
  x.add->SetEnabled(false);
  x.remove->SetEnabled(true);
  Render(*d_, tab);
}

void frmToolbars::InactiveButtonClicked(int tab, int id) {
  Impl::Tab& x = d_->tabs.at(tab);
  if (id <= 0) return;
  // The counterpart on the inactive bar: the second click on the same item adds it.
  if (id == x.selInactive) {
    AddClicked(tab);
    return;
  }
  x.selActive = 0;
  x.selInactive = id;
  x.remove->SetEnabled(false);
  x.add->SetEnabled(true);
  Render(*d_, tab);
}

// Moves an item from the inactive list to the end of the active one, without a separator. An id
// that isn't inactive is ignored, which prevents duplicates. Loading many items passes select as
// false, so none is left selected and the arrows stay disabled.
void frmToolbars::AddButton(int tab, int id, bool select) {
  Impl::Tab& x = d_->tabs.at(tab);
  const auto it = std::find(x.inactive.begin(), x.inactive.end(), id);
  if (it == x.inactive.end()) return;
  x.inactive.erase(it);
  x.active.push_back(id);
  x.seps.push_back(false);
  if (select) x.selActive = id;
  x.left->SetEnabled(select);
  x.right->SetEnabled(select);
  Render(*d_, tab);
  RepositionSeparatorToggles(*d_, *this, tab);
}

void frmToolbars::RemoveButton(int tab, int id) {
  Impl::Tab& x = d_->tabs.at(tab);
  const auto it = std::find(x.active.begin(), x.active.end(), id);
  if (it == x.active.end()) return;
  // The separator is erased first because its index comes from it, and erasing from active makes
  // that iterator invalid.
  x.seps.erase(x.seps.begin() + (it - x.active.begin()));
  x.active.erase(it);
  // The item joins the end of the inactive list. The selection isn't touched here, so callers
  // clear it themselves beforehand.
  x.inactive.push_back(id);
  x.left->SetEnabled(false);
  x.right->SetEnabled(false);
  Render(*d_, tab);
  RepositionSeparatorToggles(*d_, *this, tab);
}

void frmToolbars::AddClicked(int tab) {
  Impl::Tab& x = d_->tabs.at(tab);
  // Both selections are cleared before AddButton draws; it then selects the added item on the
  // active bar, where the arrows can move it at once.
  x.selActive = 0;
  const int id = x.selInactive;
  x.selInactive = 0;
  if (id <= 0) {
    Render(*d_, tab);
    return;
  }
  AddButton(tab, id, true);
  x.add->SetEnabled(false);
  x.remove->SetEnabled(true);
}

void frmToolbars::RemoveClicked(int tab) {
  Impl::Tab& x = d_->tabs.at(tab);
  const int id = x.selActive;
  // Cleared before RemoveButton redraws, so that selActive doesn't go on naming an item that is no
  // longer on the active bar.
  x.selActive = 0;
  if (id <= 0) return;
  RemoveButton(tab, id);
  for (CommandButton* b : {x.add, x.remove, x.left, x.right}) b->SetEnabled(false);
}

// Direction 0 moves the selected item one place to the left and 1 to the right. The item stays
// selected, so repeated clicks carry it further.
void frmToolbars::MoveSelected(int tab, int direction) {
  Impl::Tab& x = d_->tabs.at(tab);
  const int id = x.selActive;
  if (id <= 0) return;
  std::unique_ptr<Busy> busy;
  if (direction == 0) busy = std::make_unique<Busy>(*this);
  const int p = GetCustomizedPosition(tab, id);
  const int m = static_cast<int>(x.active.size());
  // The first item can't go left nor the last one right. With three items, p = 3 and direction 1
  // returns without a change.
  if (p < 0 || (direction == 0 && p <= 1) || (direction == 1 && p >= m)) return;
  // The item and its neighbour change places; each keeps the separator
  // that follows it.
  const std::size_t a = static_cast<std::size_t>(p - 1);
  // With active items 4, 7, 9 and 9 selected, moving left gives p = 3, a = 2 and b = 1, and the
  // swap leaves 4, 9, 7.
  const std::size_t b = direction == 0 ? a - 1 : a + 1;
  std::swap(x.active[a], x.active[b]);
  // Swapped through a bool because the elements of a vector<bool> are proxies and not real
  // references.
  const bool sa = x.seps[a];
  x.seps[a] = x.seps[b];
  x.seps[b] = sa;
  x.left->SetEnabled(true);
  x.right->SetEnabled(true);
  Render(*d_, tab);
  RepositionSeparatorToggles(*d_, *this, tab);
}

void frmToolbars::RemoveAllButtons(int tab) {
  // A copy, because RemoveButton erases from the list this loop would otherwise be walking.
  const std::vector<int> items = d_->tabs.at(tab).active;
  for (int id : items) RemoveButton(tab, id);
}

void frmToolbars::ClearClicked(int tab) {
  const std::string name = d_->tabs.at(tab).name->Text();
  std::string prompt = "Press Enter to remove all the buttons from the " + name + " toolbar";
  // Any answer but Yes, closing the box included, leaves the bar as it is.
  if (d_->toolbars.Ports().dialogs.ZNDLBox(
          "Are you sure you want to remove all the buttons from the " + name + " toolbar?", &prompt,
          app::kMbYesNo, app::kMbQuestion, 0, this) != zt::mb::kAnswerYes) {
    return;
  }
  Busy busy(*this);
  // Must come before the removal: RemoveButton keeps the selection, which would then name an
  // inactive item.
  ClearSelectedButton();
  RemoveAllButtons(tab);
}

// Changes the dialog's copy alone, including the name, size and visibility; nothing is stored
// until Apply or OK. The result has no separators, as AddButton adds each item without one. Bars 0
// and 2 are visible by default.
void frmToolbars::LoadDefaults(int tab) {
  Impl::Tab& x = d_->tabs.at(tab);
  x.name->SetText(DefaultToolbarName(tab));
  if (x.size) SetSize(tab, 0);
  x.visible->SetValue(tab == 0 || tab == 2 ? 1 : 0);
  // Every item has to be inactive first, because AddButton takes items from the inactive list and
  // ignores the others.
  RemoveAllButtons(tab);
  std::vector<std::pair<int, int>> defaults;
  for (int id = 1; id <= ItemCount(tab); ++id) {
    const int p = DefaultPosition(tab, id);
    if (p > 0) defaults.emplace_back(p, id);
  }
  // The pairs hold the place first, so sorting puts them in bar order. Places 3 and 1 for ids 2
  // and 8 add 8 first, then 2.
  std::sort(defaults.begin(), defaults.end());
  for (const auto& [p, id] : defaults) AddButton(tab, id, false);
}

void frmToolbars::DefaultClicked(int tab) {
  const std::string name = d_->tabs.at(tab).name->Text();
  std::string prompt = "Press Enter to load the default settings for the " + name + " toolbar";
  if (d_->toolbars.Ports().dialogs.ZNDLBox(
          "Are you sure you want load the default settings for the " + name + " toolbar?", &prompt,
          app::kMbYesNo, app::kMbQuestion, 0, this) != zt::mb::kAnswerYes) {
    return;
  }
  Busy busy(*this);
  ClearSelectedButton();
  LoadDefaults(tab);
  // Placed once more after the last item, when the bar has its final buttons.
  RepositionSeparatorToggles(*d_, *this, tab);
}

// --- details -----------------------------------------------------------------------------

void frmToolbars::SetSize(int tab, int size) {
  Impl& d = *d_;
  Impl::Tab& x = d.tabs.at(tab);
  // Combo tabs have no size. A number outside 0 to 2, which a set file may contain, is ignored and
  // the current size stays.
  if (!x.size || size < 0 || size > 2) return;
  if (x.size->ListIndex() != size) {
    // From index 0, SetSize(0, 1) sets the list to 1 and returns. The call made by Click then
    // finds the index equal and does the rest, so the tab is redrawn once and not twice.
    x.size->SetListIndex(size);  // runs this again through its Click
    return;
  }
  if (d.sizeChanging) return;
  Busy busy(*this);
  ClearSelectedButton();
  x.large->SetVisible(size != 1);
  x.small->SetVisible(size == 1);
  // The coloured strip at the left takes the height of the bar now shown; its other measures stay.
  x.toggle->Move(x.toggle->Left(), x.toggle->Top(), x.toggle->Width(), d.Shown(tab)->Height());
  Render(d, tab);
  RepositionSeparatorToggles(d, *this, tab);
}

// -1 for combo tabs, which have no size list, and also when nothing is chosen in the list.
// SaveButtonSet raises it to 0.
int frmToolbars::Size(int tab) const { return d_->tabs.at(tab).size ? d_->tabs.at(tab).size->ListIndex() : -1; }
void frmToolbars::SetToolbarName(int tab, const std::string& name) { d_->tabs.at(tab).name->SetText(name); }
std::string frmToolbars::ToolbarName(int tab) const { return d_->tabs.at(tab).name->Text(); }
void frmToolbars::SetVisibleChecked(int tab, bool visible) { d_->tabs.at(tab).visible->SetValue(visible ? 1 : 0); }
bool frmToolbars::VisibleChecked(int tab) const { return d_->tabs.at(tab).visible->Value() == 1; }
void frmToolbars::SelectTab(int tab) { d_->tabStrip->SetSelectedIndex(tab); }
int frmToolbars::CurrentTab() const { return d_->tabStrip->SelectedIndex(); }

// --- saving --------------------------------------------------------------------------------

bool frmToolbars::ValidateToolbarNames() {
  for (int t = 0; t < kBarCount; ++t) {
    TextBox* box = d_->tabs[t].name;
    if (box->Text().find(';') == std::string::npos) continue;
    std::string prompt = "Press return to continue";
    d_->toolbars.Ports().dialogs.ZNDLBox("Toolbar names cannot contain a semicolon (;).", &prompt,
                                         0, app::kMbInformation, 0, this);
    // The tab is changed before the focus is set, because the box may be on a page that is hidden.
    SelectTab(t);
    box->SetFocus();
    box->SelectAll();
    return false;
  }
  return true;
}

// Copies the dialog's state into the shared layout and Bars and writes it to the preferences. The
// names must have passed ValidateToolbarNames. One batch collects the writes of all four bars and
// goes to ApplyToolbarLayout last.
void frmToolbars::SaveChanges() {
  PrefFileModule::PrefFiles& prefs = d_->toolbars.Ports().prefs;
  Impl& d = *d_;
  ToolbarModule& m = d.toolbars;
  ToolbarLayoutState& layout = m.Layout();
  PrefFileModule::PendingWrites batch;
  for (int t = 0; t < kBarCount; ++t) {
    zt::Guard("frmToolbars::SaveTab" + std::to_string(t) + "()", [&] {
      Impl::Tab& x = d.tabs[t];
      layout.names[t] = x.name->Text();
      prefs.SaveToPrefFile(CustomizationSection(t), "ToolbarName", layout.names[t], &batch);
      d.tabStrip->SetTabCaption(t, layout.names[t]);
      const bool visible = x.visible->Value() == 1;
      if (t == 0) Bars.buttonBarOneVisible = visible;
      if (t == 1) Bars.buttonBarTwoVisible = visible;
      if (t == 2) Bars.comboBarOneVisible = visible;
      if (t == 3) Bars.comboBarTwoVisible = visible;
      if (IsButtonTab(t)) {
        const int16_t size = static_cast<int16_t>(std::max(x.size->ListIndex(), 0));
        (t == 0 ? Bars.buttonBarOneButtonSize : Bars.buttonBarTwoButtonSize) = size;
      }
      for (int id = 1; id <= ItemCount(t); ++id) {
        // Inactive items are stored too, with -1, so that an item taken off the bar loses its old
        // place in the layout.
        layout.SetButtonPosition(t, id, static_cast<int16_t>(GetCustomizedPosition(t, id)));
        // The counter serves as a place here and not as an item id. Places past the last active
        // item get false, which clears old separators.
        if (IsButtonTab(t)) layout.SetSeparator(t, id, GetSeparatorEnabled(t, id));
      }
      m.SaveToolbarCustomization(t, &batch);
    });
  }
  // Comes after the loop, when the names of all four bars are in the layout.
  m.SetToolbarPopupNames();
  Bars.toolbarTogglesVisible = d.chkToolbarToggles->Value() == 1;
  prefs.SaveToPrefFile(ViewKey(), "ToolbarTogglesVisible", Bars.toolbarTogglesVisible ? "True" : "False",
                                 &batch);
  // The first entry, Top, is stored as 1 and Bottom as 2. With nothing chosen the value is 1.
  Bars.toolbarAlignment = d.comboTBAlign->ListIndex() == 1 ? 2 : 1;
  prefs.SaveToPrefFile(ViewKey(), "ToolbarAlignment", std::to_string(Bars.toolbarAlignment), &batch);
  const int16_t doc = m.Ports().windows.ActiveDocTag();
  // A document that carries its own set gets it rewritten when saved, so a changed layout means
  // the document has something to save.
  if (doc > 0 && m.DocContainsToolbarInfo(doc)) m.Ports().windows.MarkDirty(doc);
  // What the dialog saved is the user's own layout now.
  m.EndDocumentSet();
  m.ApplyToolbarLayout(true, &batch);
}

void frmToolbars::Apply() {
  if (ValidateToolbarNames()) SaveChanges();
}

void frmToolbars::OK() {
  // Checked here as well because Apply returns nothing: without this test the dialog would close
  // after a refused name, and the user's changes would be lost.
  if (!ValidateToolbarNames()) return;
  Apply();
  Cancel();
}

void frmToolbars::Cancel() { Unload(); }

// --- views ------------------------------------------------------------------------------------

void frmToolbars::PopulateViewCombos() {
  Impl& d = *d_;
  try {
    d.comboTBAlign->Clear();
    d.comboTBAlign->AddItem("Top");
    d.comboTBAlign->AddItem("Bottom");
    // The reverse of the rule in SaveChanges: an alignment of 1 selects Top, anything else Bottom.
    d.comboTBAlign->SetListIndex(Bars.toolbarAlignment == 1 ? 0 : 1);
  } catch (const std::exception&) {
    // Passed over.
  }
  // Stays up until the index is back at 0, so refilling the list doesn't load a view.
  d.ignoreViewClick = true;
  try {
    d.comboView->Clear();
    d.comboView->AddItem("<None>");
    d.comboView->AddItem("Classic");
    for (const std::string& name : d.toolbars.GetToolbarSetNames()) d.comboView->AddItem(name);
  } catch (const std::exception&) {
    // An unreadable list leaves "<None>" and "Classic".
  }
  d.comboView->SetListIndex(0);
  d.lastViewIndex = 0;
  d.ignoreViewClick = false;
}

// Loads the chosen set into the dialog after a question. The user still has to press Apply or OK
// to keep it.
void frmToolbars::ChooseView(int index) {
  Impl& d = *d_;
  // Index 0 is "<None>", which stands for no set, and a negative index means that nothing is
  // chosen; neither changes the bars.
  if (d.ignoreViewClick || index <= 0) {
    d.ignoreViewClick = false;
    return;
  }
  const std::string entry = d.comboView->List(index);
  std::string prompt = "Press Enter to display the " + entry + " view";
  if (d_->toolbars.Ports().dialogs.ZNDLBox(
          "Are you sure you want to display the \"" + entry + "\" view?", &prompt, app::kMbYesNo,
          app::kMbQuestion, 0, this) != zt::mb::kAnswerYes) {
    // The flag is up while the list goes back to the former view, otherwise that Click would ask
    // again. It is lowered by hand afterwards, in case setting the index raised no Click.
    d.ignoreViewClick = true;
    d.comboView->SetListIndex(d.lastViewIndex);
    d.ignoreViewClick = false;
    return;
  }
  Busy busy(*this);
  d.lastViewIndex = index;
  ClearSelectedButton();
  LoadButtonSet(entry);
  RepositionSeparatorToggles(d, *this, std::max(CurrentTab(), 0));
}

void frmToolbars::SaveViewClicked() {
  Impl& d = *d_;
  ToolbarModule& m = d.toolbars;
  // Emptied first, so that after Cancel the name read below is empty and not one left from an
  // earlier save.
  m.SetChosenSetName("");
  {
    app::ModalDialogGuard modal;
    frmButtonSet dialog(m);
    zt::Guard("frmToolbars::cmdSaveButtonSet_Click()", [&] { dialog.Show(true, this); });
  }
  const std::string name = m.GetChosenSetName();
  if (name.empty()) return;
  SaveButtonSet(name);
  PopulateViewCombos();
  d.ignoreViewClick = true;
  // Starts at 1 to pass over "<None>". The list was just refilled and stands at 0, so the saved
  // view is looked up by name, ignoring case.
  for (int i = 1; i < d.comboView->ListCount(); ++i) {
    if (zt::text::EqualsNoCase(d.comboView->List(i), name)) {
      d.comboView->SetListIndex(i);
      d.lastViewIndex = i;
      break;
    }
  }
  d.ignoreViewClick = false;
  zt::Guard("frmToolbars::cmdSaveButtonSet_Click()", [&] { m.BuildToolbarSetMenus(); });
}

// Writes what the dialog shows now, applied or not, to the set's own file; the user's layout and
// preferences stay as they are.
void frmToolbars::SaveButtonSet(const std::string& name) {
  PrefFileModule::PrefFiles& prefs = d_->toolbars.Ports().prefs;
  std::string prompt;
  // LoadButtonSet builds "Classic" from the default positions and reads no file for it, so a file
  // saved under that name would have no effect.
  if (IsClassic(name)) {
    d_->toolbars.Ports().dialogs.ZNDLBox(
        "The \"Classic\" Toolbar Set is reserved and cannot be changed.  Please choose a different "
        "name for your Toolbar Set.",
        &prompt, 0, app::kMbInformation, 0, this);
    return;
  }
  const std::string file = d_->toolbars.GetSetFileName(name);
  if (file.empty()) return;
  zt::Guard("frmToolbars::SaveButtonSet()", [&] {
    PrefFileModule::PendingWrites batch;
    auto save = [&](const char* section, const std::string& name, const std::string& value) {
      prefs.SaveToNamedPrefFile(section, name, value, file, &batch);
    };
    const char* flags[4] = {"ButtonBarOneVisible", "ButtonBarTwoVisible", "ComboBarOneVisible", "ComboBarTwoVisible"};
    for (int t = 0; t < kBarCount; ++t) save("ToolbarSet", flags[t], VisibleChecked(t) ? "True" : "False");
    save("ToolbarSet", "ButtonBarOneButtonSize", std::to_string(std::max(Size(0), 0)));
    save("ToolbarSet", "ButtonBarTwoButtonSize", std::to_string(std::max(Size(1), 0)));
    for (int t = 0; t < kBarCount; ++t) save(CustomizationSection(t), "ToolbarName", ToolbarName(t));
    for (int t = 0; t < kBarCount; ++t) {
      zt::Guard("frmToolbars::SaveButtonsToSetFile()", [&] {
        for (int id = 1; id <= ItemCount(t); ++id) {
          // Each item gets an entry, inactive ones with -1, so saving over an existing set leaves
          // no old places in the file.
          save(CustomizationSection(t), GetPositionKey(t, id), std::to_string(GetCustomizedPosition(t, id)));
        }
        if (IsButtonTab(t)) {
          // One element more than there are buttons, so that the index is the place itself,
          // counted from 1; element 0 is unused.
          std::array<bool, kButtonCount + 1> flagsOn{};
          for (int k = 1; k <= kButtonCount; ++k) flagsOn[k] = GetSeparatorEnabled(t, k);
          save(CustomizationSection(t), "SeparatorPositions", FormatSeparatorPositions(flagsOn, true));
        }
      });
    }
  });
}

void frmToolbars::LoadButtonSet(const std::string& name) {
  PrefFileModule::PrefFiles& prefs = d_->toolbars.Ports().prefs;
  if (IsClassic(name)) {
    for (int t = 0; t < kBarCount; ++t) LoadDefaults(t);
    return;
  }
  // While connected to the classroom server the sets are the server's.
  const std::string file = d_->toolbars.GetSetFileName(name);
  // Tested before anything is changed, so a missing set leaves the dialog as it was.
  if (file.empty() || !d_->toolbars.ToolbarSetExists(name)) {
    std::string prompt;
    d_->toolbars.Ports().dialogs.ZNDLBox("The toolbar set " + name + " cannot be found.", &prompt,
                                         0, app::kMbExclamation, 0, this);
    return;
  }
  zt::Guard("frmToolbars::LoadButtonSet()", [&] {
    const char* flags[4] = {"ButtonBarOneVisible", "ButtonBarTwoVisible", "ComboBarOneVisible", "ComboBarTwoVisible"};
    for (int t = 0; t < kBarCount; ++t) {
      SetVisibleChecked(t, false);
      // Anything but "False" counts as visible, a missing entry included.
      SetVisibleChecked(t, !zt::text::EqualsNoCase(prefs.GetFromNamedPrefFile("ToolbarSet", flags[t], "True", file), "False"));
    }
    SetSize(0, prefs.GetIntFromNamedPrefFile("ToolbarSet", "ButtonBarOneButtonSize", 0, file));
    SetSize(1, prefs.GetIntFromNamedPrefFile("ToolbarSet", "ButtonBarTwoButtonSize", 0, file));
    for (int t = 0; t < kBarCount; ++t) {
      SetToolbarName(t, prefs.GetFromNamedPrefFile(CustomizationSection(t), "ToolbarName", DefaultToolbarName(t), file));
    }
    // Comes last because a corrupted bar is reset to its defaults in full; names, sizes or
    // visibility read afterwards would mix with them.
    for (int t = 0; t < kBarCount; ++t) LoadButtonsFromSetFile(t, file);
  });
}

// Reads and checks all places before it touches the bar. The places in use must run from 1 without
// a gap or a duplicate; a negative one means inactive. Returns false when the defaults were loaded
// instead.
bool frmToolbars::LoadButtonsFromSetFile(int tab, const std::string& file) {
  PrefFileModule::PrefFiles& prefs = d_->toolbars.Ports().prefs;
  const int count = ItemCount(tab);
  std::vector<int> at(kButtonCount + 1, 0);
  bool corrupt = false;
  for (int id = 1; id <= count && !corrupt; ++id) {
    const int p = prefs.GetIntFromNamedPrefFile(CustomizationSection(tab), GetPositionKey(tab, id), -1, file);
    // Tests the upper bound before at[p] is read, as p comes from a file and would otherwise index
    // past the end. Places 1, 2, 2 fail here on the duplicate.
    if (p > kButtonCount || p == 0 || (p > 0 && at[p] != 0)) {
      corrupt = true;
    } else if (p > 0) {
      at[p] = id;
    }
  }
  int highest = 0;
  for (int p = 1; p <= kButtonCount; ++p) {
    if (at[p]) highest = p;
  }
  for (int p = 1; p <= highest && !corrupt; ++p) {
    // Places 1, 2 and 4 give a highest of 4 with nothing at 3, which counts as corrupted. With no
    // places at all, highest is 0 and the bar is simply empty.
    if (!at[p]) corrupt = true;
  }
  if (corrupt) {
    ButtonSetCorrupted(tab);
    return false;
  }
  RemoveAllButtons(tab);
  for (int p = 1; p <= highest; ++p) AddButton(tab, at[p], false);
  if (IsButtonTab(tab)) {
    std::array<bool, kButtonCount + 1> flags{};
    ParseSeparatorPositions(
        "|" + prefs.GetFromNamedPrefFile(CustomizationSection(tab), "SeparatorPositions", "", file), flags);
    Impl::Tab& x = d_->tabs[tab];
    // AddButton has just made exactly highest entries, each false, so the flags can be set now and
    // not before. Flags past the last item are dropped.
    for (int k = 1; k <= highest; ++k) x.seps[static_cast<std::size_t>(k - 1)] = flags[k];
    // Drawn again because the drawing done by AddButton still had the separators off.
    Render(*d_, tab);
  }
  return true;
}

// The message names the bar before LoadDefaults replaces that name. Only this bar is reset;
// LoadButtonSet goes on with the next one.
void frmToolbars::ButtonSetCorrupted(int tab) {
  std::string prompt;
  d_->toolbars.Ports().dialogs.ZNDLBox("Button set file is corrupted for toolbar " +
                                           ToolbarName(tab) + ".  Loading default buttons.",
                                       &prompt, 0, app::kMbCritical, 0, this);
  LoadDefaults(tab);
}

}  // namespace Toolbars
