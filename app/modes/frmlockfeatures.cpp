// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/frmlockfeatures.h"

#include <functional>

#include "app/core/application.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/frameface/frameface.h"
#include "app/frameface/modeactions.h"
#include "app/modes/featurelocks.h"
#include "app/modes/frmtesttakingpassword.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

using namespace zt::forms;

namespace app {
// Runs the dialog in which features are allowed or forbidden: seven categories of Disabled/Enabled
// lists, built from one table of rows. Picking a category fills its lists from app::FeatureLocks
// on first showing; a pick then changes just the working copy in state_ and marks the category,
// after a password check when protection is ticked. OK and Apply go through SaveNewOptions, which
// writes marked rows to memory and to the machine settings, then refreshes the commands concerned.
// Categories count from 1 and panes from 0. The variable below keeps the last category shown for
// the next load.
int LockFeaturesLastCategory = 1;
// While true, OnLoad opens the dialog for viewing alone, unless a document's locks have already
// done so with their own notice.
bool ServerLockFeaturesLoaded = false;
}  // namespace app

namespace {

using app::FeatureLockFlags;

struct Category {
  const char* text;
  const char* key;
  const char* pane;
};
// The position gives the category number less one: "Library" stands at 4 and is category 5, the
// number that ComboRow::category and the tree's nodes use.
constexpr Category kCategories[7] = {
    {"Reading", "reading", "fraReading"},       {"Writing", "writing", "fraWriting"},
    {"Online", "online", "fraOnline"},          {"Doc Prep", "docprep", "fraDocPrep"},
    {"Library", "library", "fraLibrary"},       {"Reference", "reference", "fraReference"},
    {"Miscellaneous", "miscellaneous", "fraMiscellaneous"}};

// What a save refreshes: open is a document open, image an image document.
using Refresh = void (*)(app::Modes& modes, bool flag, bool open, bool image);

using Cmd = app::CommandId;

// Sets commands and toolbar buttons to one value, so a menu entry and its button cannot disagree
// after a save.
void EnableAll(app::Modes& modes, std::initializer_list<Cmd> ids,
               std::initializer_list<int16_t> buttons, bool on) {
  for (Cmd id : ids) modes.EnableTool(id, on);
  for (int16_t b : buttons) modes.EnableToolbarButton(b, on);
}

// One lock's list: its place in the dialog, the flag it edits as a pointer to member, the texts
// spoken on focus and on a change, and the refresh run after a save. A null refresh is allowed
// just for the row at kAutoSpell, which SaveCategory handles apart.
struct ComboRow {
  int category;  // 1-7
  int row;       // 1-4
  const char* name;
  const char* label;
  bool FeatureLockFlags::*flag;
  const char* focus;
  const char* on;
  const char* off;
  Refresh refresh;
};

// The order matters beyond layout: a row's index is also its index in combos, labels and state_,
// and SaveCategory picks out rows 5 and 14 by number, so a row put in ahead of them shifts both.
// Each name must begin with the five letters "combo", which the constructor cuts off to name the
// label.
const ComboRow kRows[frmLockFeatures::kCombos] = {
    {1, 1, "comboReadingEnabled", "Reading:", &FeatureLockFlags::ReadingEnabled, "Enable reading",
     "reading enabled", "reading disabled",
     [](app::Modes& m, bool, bool, bool) { m.RefreshState(); }},
    {1, 2, "comboEditPronEnabled", "Pronunciation Editing:", &FeatureLockFlags::EditPronEnabled,
     "Enable editing of pronunciations", "editing of pronunciations enabled",
     "editing of pronunciations disabled",
     [](app::Modes& m, bool, bool, bool) { m.RefreshState(); }},
    {2, 1, "comboWordPredictionEnabled",
     "Word Prediction:", &FeatureLockFlags::WordPredictionEnabled, "Enable word prediction",
     "Word prediction feature enabled", "Word prediction feature disabled",
     [](app::Modes& m, bool f, bool open, bool) {
       // Allowing the feature is not enough to enable it: with the lock lifted but no document
       // open, true && false leaves the command and button 30 off.
       EnableAll(m, {Cmd::mnuWordPrediction}, {30}, f && open);
     }},
    {2, 2, "comboEditVocabEnabled", "Vocabulary List Editing:",
     &FeatureLockFlags::VocabularyListsEnabled, "Enable editing of Vocabulary Lists",
     "editing of vocabulary lists enabled", "editing of vocabulary lists disabled",
     [](app::Modes& m, bool f, bool, bool) { EnableAll(m, {Cmd::mnuVocabularyLists}, {}, f); }},
    {2, 3, "comboSpellCheckEnabled", "Spell Check:", &FeatureLockFlags::SpellCheckEnabled,
     "Enable spell check", "Spell check feature enabled", "Spell check feature disabled",
     [](app::Modes& m, bool f, bool, bool) {
       EnableAll(m, {Cmd::mnuSpellCheckPopup, Cmd::mnuSpellCheck, Cmd::mnuRankedSpelling}, {29}, f);
     }},
    {2, 4, "comboAutoSpell", "Spell Check As You Type:", &FeatureLockFlags::AutoSpellEnabled,
     "Enable check spelling as you type.", "Check Spelling as you type enabled.",
     "Check Spelling as you type disabled", nullptr},
    {3, 1, "comboOnlineEnabled", "Online Content:", &FeatureLockFlags::OnlineEnabled,
     "Enable online content", "Online Content enabled", "Online Content disabled",
     [](app::Modes& m, bool f, bool, bool) {
       // The online part may be absent, in which case the flag is still saved and no menu changes.
       if (app::OnlineMenus* online = m.Actions().online) online->EnableOnlineMenus(f);
     }},
    {4, 1, "comboZoneEnabled", "Zone Editor:", &FeatureLockFlags::ZoneEditorEnabled,
     "Enable zone editor", "Zone editor enabled", "Zone editor disabled",
     [](app::Modes& m, bool f, bool, bool image) {
       // Needs an image document: with a text document open, image is false and the zone editor
       // stays off even when allowed.
       EnableAll(m, {Cmd::mnuZoneEditor, Cmd::mnuZoneEditorPopup}, {37}, f && image);
     }},
    {4, 2, "comboUnderlyingTextEnabled", "Underlying Text Editing:",
     &FeatureLockFlags::UnderlyingTextEditingEnabled, "enable underlying text editing",
     "Underlying text editing enabled", "Underlying text editing disabled",
     [](app::Modes& m, bool f, bool, bool image) {
       EnableAll(m,
                 {Cmd::mnuEditUnderlyingText, Cmd::mnuEditUnderlyingTextPopup,
                  Cmd::mnuEditReplaceWord, Cmd::mnuRMBEditReplaceWord},
                 {36}, f && image);
     }},
    {5, 1, "comboTTOpenLib", "Open from Universal Library:",
     &FeatureLockFlags::OpenFromLibraryEnabled, "Enable opening files from the universal library",
     "Opening files from the universal library enabled",
     "Opening files from the universal library disabled",
     [](app::Modes& m, bool f, bool, bool) { EnableAll(m, {Cmd::mnuOpenFromLibrary}, {}, f); }},
    {5, 2, "comboTTSaveLib", "Save to Universal Library:", &FeatureLockFlags::SaveToLibraryEnabled,
     "Enable saving files to the universal library",
     "Saving files from the universal library enabled",
     "Saving files from the universal library disabled",
     [](app::Modes& m, bool f, bool, bool) { EnableAll(m, {Cmd::mnuSaveToLibrary}, {}, f); }},
    {5, 3, "comboTTConfigLib", "Configure Universal Library:",
     &FeatureLockFlags::ConfigureLibraryEnabled, "Enable configuration of the universal library",
     "Configuring the universal library enabled", "Configuring the universal library disabled",
     [](app::Modes& m, bool f, bool, bool) { EnableAll(m, {Cmd::mnuConfigureLibrary}, {}, f); }},
    {6, 1, "comboDictionaryEnabled", "Dictionary:", &FeatureLockFlags::DictionaryEnabled,
     "Enable dictionary", "Dictionary feature enabled", "Dictionary feature disabled",
     [](app::Modes& m, bool f, bool open, bool) {
       // Looking a word up needs an open document, whereas choosing the dictionary below depends
       // on the lock alone.
       EnableAll(m, {Cmd::mnuGetDefinition, Cmd::mnuGetWordPicture, Cmd::mnuGetDefinitionPopUp},
                 {10}, f && open);
       EnableAll(m, {Cmd::mnuSelectDict}, {}, f);
     }},
    {6, 2, "comboSynonymsEnabled", "Synonyms:", &FeatureLockFlags::SynonymsEnabled,
     "Enable synonyms", "Synonym feature enabled", "Synonym feature disabled",
     [](app::Modes& m, bool f, bool open, bool) {
       EnableAll(m, {Cmd::mnuGetSynonyms, Cmd::mnuGetSynonymsPopup}, {11}, f && open);
     }},
    {7, 1, "comboCustomizeToolbars", "Customization:",
     &FeatureLockFlags::CustomizableToolbarsEnabled, "Enable customizable toolbars",
     "Customizable toolbars enabled", "Customizable toolbars disabled",
     [](app::Modes& m, bool f, bool, bool) {
       EnableAll(m,
                 {Cmd::mnuCustomizeToolbars, Cmd::mnuToolbarPopupCustomize, Cmd::mnuButtonSet,
                  Cmd::mnuToolbarPopupApplySet, Cmd::mnuToolbarPopupTB0, Cmd::mnuToolbarPopupTB1,
                  Cmd::mnuToolbarPopupTB2, Cmd::mnuToolbarPopupTB3, Cmd::mnuCustomizeRMB},
                 {}, f);
     }},
    {7, 2, "comboUsageLogAccess", "Usage Log Access:", &FeatureLockFlags::UsageLogAccess,
     "Allow access to usage log", "Allow access to usage log.", "Don't allow access to usage log.",
     [](app::Modes& m, bool f, bool, bool) { EnableAll(m, {Cmd::mnuUsageLogOptions}, {}, f); }},
    {7, 3, "comboEncryption", "File Encryption:", &FeatureLockFlags::FileEncryption,
     "Enable file encryption", "Allow file encryption.", "Don't allow file encryption.",
     [](app::Modes&, bool, bool, bool) {}},
    {7, 4, "comboEditPopup", "Bubble Note Editing:", &FeatureLockFlags::BubbleEditEnabled,
     "Enable editing of bubble notes.", "editing of bubble notes enabled",
     "editing of bubble notes disabled", [](app::Modes& m, bool, bool, bool) { m.RefreshState(); }},
};

// The index in kRows of "comboAutoSpell". It must move with that row, because SaveCategory relies
// on it to pass over the null refresh.
constexpr int kAutoSpell = 5;

// Finds the settings name of a row's flag by asking for the address of each packed field in a
// scratch object and comparing it with the row's member. For the online row the match comes at n =
// 5. Fields 6 and 21 give null, which equals no member's address; the result is empty when nothing
// matches.
std::string LockName(const ComboRow& r) {
  for (int n = 1; n <= 22; ++n) {
    FeatureLockFlags probe;
    if (app::LockFlagOfField(probe, n) == &(probe.*(r.flag))) {
      return std::string(app::LockNameOfField(n));
    }
  }
  return {};
}

// Runs body under zt::Guard with the given procedure name. A return inside body leaves the body
// alone, not the method around it.
template <typename F>
void Step(const char* name, F&& body) {
  zt::Guard(name, std::forward<F>(body));
}

void ClearStatusText(app::Modes& modes) {
  if (app::FrameFace* status = modes.Actions().status) status->SetStatusText("");
}

}  // namespace

// Builds the whole window from kCategories and kRows and wires the handlers; the values come
// later, in OnLoad and FillCategory. The handlers capture this, and the row number by copy, since
// the loop variable is gone when they run.
frmLockFeatures::frmLockFeatures(app::Modes& modes, app::SpeechPorts& speech)
    : Form("frmLockFeatures"),
      tvCategories(Add<TreeView>("tvCategories")),
      chkTestTakingPassword(Add<CheckBox>("chkTestTakingPassword")),
      Line1(Add<Line>("Line1")),
      cmdOptionsOK(Add<CommandButton>("cmdOptionsOK")),
      cmdOptionsCancel(Add<CommandButton>("cmdOptionsCancel")),
      cmdOptionsApply(Add<CommandButton>("cmdOptionsApply")),
      cmdOptionsHelp(Add<CommandButton>("cmdOptionsHelp")),
      modes_(modes),
      speech_(speech) {
  SetFont({"MS Sans Serif", 9.75});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Lock Features");
  Resize(10455, 6615);
  tvCategories.Move(120, 120, 2175, 5295);
  for (int i = 0; i < 7; ++i) {
    // The frames must exist before the loop over the rows, which hands them out as parents. All
    // start hidden; ShowCategory reveals one.
    panes[i] = &Add<Frame>(kCategories[i].pane);
    panes[i]->Move(2280, 0, 8055, 5415);
    panes[i]->SetVisible(false);
  }
  for (int i = 0; i < kCombos; ++i) {
    const ComboRow& r = kRows[i];
    Frame* pane = panes[r.category - 1];
    // Skipping five characters turns "comboAutoSpell" into "lblAutoSpell".
    labels[i] = &Add<Label>(std::string("lbl") + (r.name + 5), pane);
    // Rows are 600 apart: row 3 puts its label at 960 + 2 * 600 = 2160 and its list at 2100.
    labels[i]->Move(960, 960 + (r.row - 1) * 600, 2775, 255);
    labels[i]->SetCaption(r.label);
    combos[i] = &Add<ComboBox>(r.name, pane, ComboStyle::DropDownList);
    combos[i]->Move(4080, 900 + (r.row - 1) * 600, 1815, 360);
    combos[i]->Click = [this, i] { ComboChanged(i); };
    combos[i]->GotFocus = [this, i] { speech_.SpeakButtonName(kRows[i].focus); };
  }
  chkTestTakingPassword.Move(3600, 5640, 3255, 285);
  chkTestTakingPassword.SetCaption("&Password-Protect All Settings");
  chkTestTakingPassword.Click = [this] { CheckBoxChanged(); };
  chkTestTakingPassword.GotFocus = [this] {
    speech_.SpeakButtonName("Enable lock features password");
  };
  Line1.SetEnds(2520, 5520, 8655, 5520);
  const std::pair<CommandButton*, const char*> buttons[4] = {
      {&cmdOptionsOK, "&OK"}, {&cmdOptionsCancel, "&Cancel"}, {&cmdOptionsApply, "&Apply"},
      {&cmdOptionsHelp, "&Help"}};
  for (int i = 0; i < 4; ++i) {
    buttons[i].first->Move(1800 + i * 1800, 6000, 1455, 495);
    buttons[i].first->SetCaption(buttons[i].second);
  }
  cmdOptionsOK.SetDefault(true);
  cmdOptionsCancel.SetCancel(true);
  cmdOptionsOK.GotFocus = [this] { speech_.SpeakButtonName("OK"); };
  cmdOptionsCancel.GotFocus = [this] { speech_.SpeakButtonName("Cancel"); };
  cmdOptionsApply.GotFocus = [this] { speech_.SpeakButtonName("Apply"); };

  cmdOptionsOK.Click = [this] {
    Step("frmLockFeatures::cmdOptionsOK_Click()", [this] {
      ClearStatusText(modes_);
      // Apply is enabled exactly when a change awaits saving, so it selects the spoken text. This
      // has to be read before SaveNewOptions, which disables the button.
      speech_.SpeakButtonName(cmdOptionsApply.Enabled() ? "Saving new options"
                                                        : "Unloading options dialog");
      SaveNewOptions();
    });
    // Stands outside the guarded step, so unloading is not part of the work that the step covers.
    Unload();
  };
  // Unloads without saving: picks live in state_ and are dropped, and the next load fills the
  // lists from app::FeatureLocks again.
  cmdOptionsCancel.Click = [this] {
    speech_.ShutUpAll();
    ClearStatusText(modes_);
    speech_.SpeakButtonName("Cancelling options");
    Unload();
  };
  cmdOptionsApply.Click = [this] {
    ClearStatusText(modes_);
    speech_.SpeakButtonName("Saving new options");
    SaveNewOptions();
  };
  cmdOptionsHelp.Click = [this] {
    speech_.ShutUpAll();
    speech_.SpeakButtonName("Showing dialog help");
    modes_.TheModeProgramPorts().ShowHelpTopic("dboxes/tools_menu/db_options_lock");
  };
  tvCategories.NodeClick = [this](int index) {
    SetCaption("Lock Features: " + tvCategories.NodeText(index));
    ShowCategory(index);
  };
}

frmLockFeatures::~frmLockFeatures() = default;

// Looks a list up by its name in kRows, such as "comboAutoSpell". An unknown name raises an error,
// so the reference returned is always to a real list.
ComboBox& frmLockFeatures::Combo(const std::string& name) {
  for (int i = 0; i < kCombos; ++i) {
    if (name == kRows[i].name) return *combos[i];
  }
  zt::Raise(zt::errnum::kSubscriptOutOfRange, "No combo " + name);
}

// Prepares a fresh showing. locked_ must be settled before ShowTab, because ShowCategory applies
// it to the lists it has just filled.
void frmLockFeatures::OnLoad() {
  activated_ = false;
  locked_ = false;
  // Locks from a document are tested first, so when both sources apply the user gets one notice,
  // not two.
  if (fileModule::DocLockFeaturesLoaded()) {
    zt::ShowNotice(
        "Feature Locks were loaded from a document.  You cannot change any \"Lock Features\" "
        "settings.",
        zt::mb::kInformation);
    locked_ = true;
  } else if (app::ServerLockFeaturesLoaded) {
    zt::ShowNotice(
        "Feature Locks were loaded from the Zandrel Tessaly Network Engine.  You cannot change "
        "any \"Lock Features\" settings.",
        zt::mb::kInformation);
    locked_ = true;
  }
  cmdOptionsApply.SetEnabled(false);
  // Forgets what an earlier load filled, so each category reads app::FeatureLocks again when it is
  // first shown.
  filled_.fill(false);
  tvCategories.SetHideSelection(false);
  tvCategories.ClearNodes();
  for (const Category& c : kCategories) tvCategories.AddNode(c.key, c.text, c.key);
  FillCheckBox();
  ShowTab(app::LockFeaturesLastCategory);
}

// Acts on the first activation after a load and ignores later ones, such as the return from the
// password dialog.
void frmLockFeatures::OnActivate() {
  if (activated_) return;
  activated_ = true;
  ApplyLockState();
}

// Disables every control that could change or save a lock; Cancel, Help and the tree stay usable.
// It does nothing when locked_ is false, so it never enables a control.
void frmLockFeatures::ApplyLockState() {
  if (!locked_) return;
  for (ComboBox* c : combos) c->SetEnabled(false);
  chkTestTakingPassword.SetEnabled(false);
  cmdOptionsApply.SetEnabled(false);
  cmdOptionsOK.SetEnabled(false);
}

// Selects a category from code, with the same caption and pane as a click in the tree. A number
// outside 1-7 is ignored and leaves the present pane in place.
void frmLockFeatures::ShowTab(int index) {
  if (index < 1 || index > 7) return;
  SetMousePointer(MousePointer::Hourglass);
  tvCategories.SelectNode(index);
  SetCaption("Lock Features: " + tvCategories.NodeText(index));
  ShowCategory(index);
  SetMousePointer(MousePointer::Default);
}

// Wraps at the end: from 7 it goes to 1, from 3 to 4.
void frmLockFeatures::GoToNextTab() {
  ShowTab(app::LockFeaturesLastCategory >= 7 ? 1 : app::LockFeaturesLastCategory + 1);
}

// Wraps the other way: from 1 it goes to 7.
void frmLockFeatures::GoToPreviousTab() {
  ShowTab(app::LockFeaturesLastCategory <= 1 ? 7 : app::LockFeaturesLastCategory - 1);
}

// Swaps the visible pane. Filling is put off until a category is first shown and is not repeated
// within the same load, so picks not yet saved survive moving between categories.
void frmLockFeatures::ShowCategory(int index) {
  if (index < 1 || index > 7) return;
  for (int i = 0; i < 7; ++i) {
    if (i != index - 1) panes[i]->SetVisible(false);
  }
  // filled_ is indexed by the category number itself, unlike panes, which takes index - 1.
  if (!filled_[index]) FillCategory(index);
  app::LockFeaturesLastCategory = index;
  Frame& pane = *panes[index - 1];
  pane.SetCaption("");
  pane.SetBorderStyle(0);
  pane.Move(2280, 0);
  pane.SetVisible(true);
  // Must follow FillCategory, which enables the lists for an account that is not restricted and
  // would otherwise undo the lock.
  ApplyLockState();
  speech_.SpeakButtonName(std::string(kCategories[index - 1].text) + " options");
}

// Loads one category's lists from the flags in force and resets their working state. initialising_
// is raised meanwhile so that ComboChanged does not take SetListIndex for a user's pick.
void frmLockFeatures::FillCategory(int index) {
  Step("frmLockFeatures::InitTab()", [&] {
    initialising_ = true;
    categoryChanged_[index] = false;
    const bool restricted = varModule::IsRestrictedUser();
    for (int i = 0; i < kCombos; ++i) {
      const ComboRow& r = kRows[i];
      if (r.category != index) continue;
      const bool flag = app::FeatureLocks.*(r.flag);
      // The pair is the working value and whether it was changed; SaveCategory skips rows whose
      // second part is false.
      state_[i] = {flag, false};
      combos[i]->Clear();
      // The order of the items is fixed by their meaning as numbers: index 0 is off and 1 is on,
      // here and wherever ListIndex is compared with 0.
      combos[i]->AddItem("Disabled");
      combos[i]->AddItem("Enabled");
      combos[i]->SetListIndex(flag ? 1 : 0);
      combos[i]->SetEnabled(!restricted);
      labels[i]->SetEnabled(!restricted);
    }
    filled_[index] = true;
  });
  // Lowered after the step, not inside its body, so that a body which ends early does not decide
  // whether later picks are heard.
  initialising_ = false;
}

// Brings the protection box in line with the flag in force. Setting the value can fire Click, and
// without initialising_ that would open a password dialog while the form loads.
void frmLockFeatures::FillCheckBox() {
  initialising_ = true;
  checkChanged_ = false;
  checkWorking_ = app::FeatureLocks.PasswordInUse;
  chkTestTakingPassword.SetValue(checkWorking_ ? 1 : 0);
  chkTestTakingPassword.SetEnabled(!varModule::IsRestrictedUser());
  initialising_ = false;
}

// Shows the password dialog, either to create a password or to ask for the present one, and
// returns whether it was accepted. The exchange runs through program-wide variables, so they are
// reset before showing. The typed text is left in PasswordDialogText for the caller, who must
// clear it after use.
bool frmLockFeatures::AskPassword(bool create) {
  app::PasswordDialogAccepted = false;
  app::ClearPasswordDialogText();
  app::PasswordDialogCreateMode = create;
  {
    app::ModalDialogGuard modal;
    frmTestTakingPassword dialog(modes_.TheModeProgramPorts());
    dialog.Show(true, this);
  }
  app::PasswordDialogCreateMode = false;
  return app::PasswordDialogAccepted;
}

// Asks for the lock password and checks it. The text is cleared on success and failure alike, and
// a cancelled dialog counts as a failure with the same notice as a wrong password.
bool frmLockFeatures::GetPassword() {
  bool ok = false;
  Step("frmLockFeatures::GetPassword()", [&] {
    ok = AskPassword(false) && varModule::VerifyLockPassword(app::PasswordDialogText);
  });
  app::ClearPasswordDialogText();
  if (!ok) zt::ShowNotice("Invalid password entered!", zt::mb::kCritical);
  return ok;
}

// Asks for a new password and stores it at once, without waiting for Apply; only the PasswordInUse
// flag waits for SaveNewOptions. False when the dialog was cancelled or the store failed, and
// CheckBoxChanged then clears the box again.
bool frmLockFeatures::SetPassword() {
  bool ok = false;
  Step("frmLockFeatures::SetPassword()", [&] {
    ok = AskPassword(true) &&
         varModule::StoreLockPassword(modes_.TheModeProgramPorts(), app::PasswordDialogText);
  });
  app::ClearPasswordDialogText();
  return ok;
}

// Decides whether a pick may stand. It goes by the box's working value, not the saved flag, so
// protection that was just ticked already asks, and protection that was just removed with the
// password no longer does.
bool frmLockFeatures::AllowLockChange(int combo) {
  if (!checkWorking_) return true;
  if (GetPassword()) return true;
  // The box goes back to the value the lock still has: a pick of the
  // value it already showed is no toggle to undo.
  revert_ = true;
  combos[combo]->SetListIndex(state_[combo].working ? 1 : 0);
  revert_ = false;  // SetListIndex fired the change that the flag stood for
  return false;
}

// Takes a user's pick into the working state; the lock itself changes in SaveCategory. state_ is
// written after the password check, because AllowLockChange needs the old value there to put the
// list back.
void frmLockFeatures::ComboChanged(int combo) {
  if (initialising_ || revert_) return;
  if (!AllowLockChange(combo)) return;
  const ComboRow& r = kRows[combo];
  const bool on = combos[combo]->ListIndex() != 0;
  // Marked as changed even when the same value was picked again, so the save then writes and
  // refreshes the row once more.
  state_[combo] = {on, true};
  categoryChanged_[r.category] = true;
  cmdOptionsApply.SetEnabled(true);
  speech_.SpeakButtonName(on ? r.on : r.off);
}

// Ticking the box asks for a new password, clearing it asks for the present one. On failure the
// box returns to its former value, with revert_ raised so that this change does not open the
// dialog a second time.
void frmLockFeatures::CheckBoxChanged() {
  if (initialising_ || revert_) return;
  const bool checked = chkTestTakingPassword.Value() == 1;
  const bool ok = checked ? SetPassword() : GetPassword();
  if (!ok) {
    revert_ = true;
    chkTestTakingPassword.SetValue(checked ? 0 : 1);
    revert_ = false;
    return;
  }
  checkWorking_ = checked;
  checkChanged_ = true;
  cmdOptionsApply.SetEnabled(true);
  speech_.SpeakButtonName(checked ? "Lockable features are password protected"
                                         : "Lockable features are not password protected");
}

// Saves the working state for both OK and Apply. A restricted account or a locked dialog skips the
// writing, yet the help companion is still sent its settings and Apply is disabled.
void frmLockFeatures::SaveNewOptions() {
  speech_.ShutUpAll();
  SetMousePointer(MousePointer::Hourglass);
  // An account that may not write the machine settings saves nothing.
  if (!varModule::IsRestrictedUser() && !locked_) {
    if (checkChanged_) {
      app::FeatureLocks.PasswordInUse = checkWorking_;
      varModule::SaveLockSetting("PasswordInUse", checkWorking_);
      checkChanged_ = false;
    }
    for (int index = 1; index <= 7; ++index) {
      // The mark is cleared afterwards, so a second Apply with no new pick writes nothing.
      if (categoryChanged_[index] && filled_[index]) SaveCategory(index);
      categoryChanged_[index] = false;
    }
  }
  modes_.TheModeProgramPorts().PostHelpCompanionSettings();
  cmdOptionsApply.SetEnabled(false);
  SetMousePointer(MousePointer::Default);
}

// Writes one category's changed rows. The document facts are read once, before the loop, so all
// rows are refreshed against the same document.
void frmLockFeatures::SaveCategory(int index) {
  const int16_t doc = modes_.Facts().ActiveDocTag();
  const bool open = doc > 0;
  // IsDisplayingText is asked only when a document is open; with none, both open and image are
  // false.
  const bool image = open && !modes_.Facts().IsDisplayingText(doc);
  for (int i = 0; i < kCombos; ++i) {
    const ComboRow& r = kRows[i];
    // The row at kAutoSpell has no refresh to call, so it is passed over here and saved in the
    // block for category 2 below.
    if (r.category != index || !state_[i].changed || i == kAutoSpell) continue;
    Step("frmLockFeatures::SaveTabChanges()", [&] {
      const bool flag = state_[i].working;
      // Row 14 is "comboCustomizeToolbars", the one lock that also governs the toolbar toggles.
      if (i == 14) modes_.TheModeProgramPorts().Frame().EnableToolbarToggles(flag);  // the handles first
      // Set before the refresh, because enabling a command is refused while its feature lock still
      // forbids it.
      app::FeatureLocks.*(r.flag) = flag;
      varModule::SaveLockSetting(LockName(r), flag);
      r.refresh(modes_, flag, open, image);
    });
    state_[i].changed = false;
  }
  if (index == 2) {
    // Spell check as you type follows its list whether or not it changed.
    Step("frmLockFeatures::SaveWritingTabChanges()", [&] {
      const bool choice = combos[kAutoSpell]->ListIndex() != 0;
      // Compares the list with the flag in force, so an unchanged choice is neither written nor
      // switched. The return leaves just this step.
      if (choice == app::FeatureLocks.AutoSpellEnabled) return;
      app::FeatureLocks.AutoSpellEnabled = choice;
      varModule::SaveLockSetting("AutoSpellEnabled", choice);
      if (app::SpellAsYouType* spell = modes_.Actions().spellAsYouType) spell->SwitchEverywhere(choice);
    });
  }
}
