// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/frmrankspell.h"

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/spelling/spellingtext.h"
#include "platform/core/errors.h"

namespace {

using zt::forms::CommandButton;
using zt::forms::Label;
using SpellingControls::ReportView;
using SpellingControls::WordListBox;
using SpellingControls::WordTextBox;

// Runs the ranked spelling dialog over a RankedSpelling model. OnLoad makes a new model and starts
// the timer; Tick tabulates one step at a time, then fills the list and shows the first row. The
// buttons write an action into the selected record and mirror it in that row, and nothing reaches
// the document until Apply or Ok calls ApplyAllChanges. List rows and model records must stay in
// the same order, because Selected pairs them by position alone. The timer's enabled state doubles
// as the "still tabulating" flag that decides which controls can be used.
constexpr const char* kTabulating = "Misspellings in your document are being tabulated. Please wait.";
// Columns count from 0, in the order given to SetColumns and AddRow; rows count from 1.
constexpr int kWordColumn = 0, kOccurrenceColumn = 1, kActionColumn = 2, kChangeToColumn = 3;

// Called as an argument of the first Add in the constructor, so the form's font is set before any
// control exists. The name passes through unchanged.
std::string Named(zt::forms::Form& form, const std::string& name) {
  zt::forms::Font f;
  f.name = "MS Sans Serif";
  f.size = 9.75;
  form.SetFont(f);
  return name;
}

CommandButton& Button(zt::forms::Form& f, const char* name, const char* caption, const char* tip) {
  CommandButton& b = f.Add<CommandButton>(name);
  b.SetCaption(caption);
  b.SetToolTipText(tip);
  return b;
}

// The label's access key takes the keyboard to the box or list made
// right after it.
Label& MakeLabel(zt::forms::Form& f, const char* name, const char* caption) {
  Label& l = f.Add<Label>(name);
  l.SetCaption(caption);
  return l;
}

}  // namespace

// Members are initialised in the order the header declares them, not the order written here. Each
// label must therefore be declared just before its box or list, or its access key would lead
// elsewhere.
frmRankSpell::frmRankSpell(Spelling::SpellCheck& check)
    : Form("frmRankSpell"),
      lblStatus(Add<Label>(Named(*this, "lblStatus"))),
      lvMisspellings(Add<ReportView>("lvMisspellings")),
      lblCurrentWord(MakeLabel(*this, "lblCurrentWord", "Current &Word")),
      TextOrig(Add<WordTextBox>("TextOrig")),
      lblChangeTo(MakeLabel(*this, "lblChangeTo", "Change &To")),
      TextReplace(Add<WordTextBox>("TextReplace")),
      lblSuggestions(MakeLabel(*this, "lblSuggestions", "S&uggestions")),
      ReplaceList(Add<WordListBox>("ReplaceList")),
      cmdContext(Button(*this, "cmdContext", "Co&ntext", "Go to the next occurrence of the word.")),
      ChangeAllButton(Button(*this, "ChangeAllButton", "Change A&ll",
                             "Change all occurrences of misspelled word and continue checking")),
      SkipAllButton(Button(*this, "SkipAllButton", "S&kip All", "Skip this word, but don't add to spelling dictionary.")),
      AddButton(Button(*this, "AddButton", "&Add", "Add the word to your private spelling dictionary")),
      ClearButton(Button(*this, "ClearButton", "Clea&r Action", "Clear the specified action for the word.")),
      moreButton(Button(*this, "moreButton", "&More Suggestions", "Show more suggestions")),
      ReadButton(Button(*this, "ReadButton", "&Read", "Read the replacement word")),
      cmdHelp(Button(*this, "cmdHelp", "&Help", "Help")),
      cmdApply(Button(*this, "cmdApply", "A&pply", "Apply actions.")),
      DoneButton(Button(*this, "DoneButton", "&OK", "Apply actions and exit ranked spelling.")),
      cmdCancel(Button(*this, "cmdCancel", "&Cancel", "Cancel and exit ranked spelling.")),
      tmrStats(Add<zt::forms::Timer>("tmrStats")),
      check_(check),
      model_(std::make_unique<Spelling::RankedSpelling>(check)) {
  SetCaption("Ranked Spelling");
  SetBorderStyle(zt::forms::BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  Resize(8760, 6420);

  lblStatus.Move(150, 120, 8460, 600);
  lblStatus.SetWordWrap(true);
  lvMisspellings.Move(150, 780, 4920, 4860);
  // The widths add up to 4860, which fits inside the list's 4920.
  lvMisspellings.SetColumns({"Word", "Occurrence", "Action", "Change To"}, {1380, 1230, 1050, 1200});
  lvMisspellings.SetToolTipText("List of Misspellings");
  lblCurrentWord.Move(5250, 780, 3360, 255);
  TextOrig.Move(5250, 1035, 3360, 345);
  TextOrig.SetLocked(true);
  TextOrig.SetToolTipText("Misspelled word");
  lblChangeTo.Move(5250, 1470, 3360, 255);
  TextReplace.Move(5250, 1725, 3360, 345);
  TextReplace.SetToolTipText("Replacement word");
  lblSuggestions.Move(5250, 2160, 3360, 255);
  ReplaceList.Move(5250, 2415, 3360, 1545);
  ReplaceList.SetToolTipText("List of suggested replacements");
  // Three rows of paired buttons share two columns: the first at 5250, the second at 5250 + 1725 =
  // 6975. The second ends at 6975 + 1635 = 8610, level with the right edge of the boxes above
  // (5250 + 3360).
  int32_t x = 5250;
  for (CommandButton* b : {&cmdContext, &ChangeAllButton}) {
    b->Move(x, 4080, 1635, 375);
    x += 1725;
  }
  x = 5250;
  for (CommandButton* b : {&SkipAllButton, &AddButton}) {
    b->Move(x, 4515, 1635, 375);
    x += 1725;
  }
  x = 5250;
  for (CommandButton* b : {&ClearButton, &ReadButton}) {
    b->Move(x, 4950, 1635, 375);
    x += 1725;
  }
  moreButton.Move(5250, 5385, 1635, 375);
  cmdHelp.Move(6975, 5385, 1635, 375);
  cmdApply.Move(4110, 5880, 1440, 405);
  DoneButton.Move(5640, 5880, 1440, 405);
  cmdCancel.Move(7170, 5880, 1440, 405);
  DoneButton.SetDefault(true);
  cmdCancel.SetCancel(true);
  tmrStats.SetInterval(10);
  // Off until OnLoad has a model ready to tabulate.
  tmrStats.SetEnabled(false);

  tmrStats.Tick = [this] { Tick(); };
  lvMisspellings.ItemClick = [this] { ShowRow(false); };
  // The keyboard can move the selection without a click, so the row is shown again when a key is
  // released.
  lvMisspellings.KeyUp = [this](int& keyCode, int) {
    (void)keyCode;
    zt::Guard("lvMisspellings_KeyUp", [&] { ShowRow(false); });
  };
  // Passing true also decides afresh whether Context can be used.
  lvMisspellings.GotFocus = [this] { ShowRow(true); };
  TextOrig.MouseDown = [this] { SpeakRankedWord(TextOrig.Text()); };
  TextReplace.MouseDown = [this] { SpeakRankedWord(TextReplace.Text()); };
  TextReplace.Change = [this] { UpdateReadButton(); };
  ReplaceList.Click = [this] {
    // Leaves the replacement alone when the check reports no suggestions or no entry is selected
    // (index below 0).
    if (check_.NoSuggestions() || ReplaceList.ListIndex() < 0) return;
    TextReplace.SetText(ReplaceList.List(ReplaceList.ListIndex()));
    SpeakRankedWord(TextReplace.Text());
  };
  ReadButton.Click = [this] { SpeakRankedWord(TextReplace.Text()); };
  ChangeAllButton.Click = [this] { SetReplace(); };
  SkipAllButton.Click = [this] {
    SetAction(Spelling::kSkipAll, "Skip All", "Skip All action specified for %%");
  };
  AddButton.Click = [this] {
    SetAction(Spelling::kAdd, "Add", "Add to Dictionary action specified for %%");
  };
  ClearButton.Click = [this] { ClearAction(); };
  moreButton.Click = [this] { MoreOrFewer(); };
  cmdContext.Click = [this] { Context(); };
  cmdHelp.Click = [this] {
    check_.Ports().frame->ShowHelpTopic("dboxes/tools_menu/db_spell_correct");
    lvMisspellings.SetFocus();
  };
  cmdApply.Click = [this] { Apply(); };
  DoneButton.Click = [this] { Ok(); };
  cmdCancel.Click = [this] { Cancel(); };
}

frmRankSpell::~frmRankSpell() = default;

// Fills %% from TextOrig, not from the record, so it has to be called before SelectNextMisspelling
// puts the next word there.
std::string frmRankSpell::Status(const char* message) const {
  return Spelling::InsertMessageParam(message, TextOrig.Text());
}

// Row 3 gives records[2]; row 0 or a row past the end gives null, which callers must test. The
// pointer leads into the model's own records, so it must not be kept across a reload, which
// replaces the model.
Spelling::MisspellingRecord* frmRankSpell::Selected() {
  const int row = lvMisspellings.SelectedRow();
  auto& records = model_->Records();
  if (row < 1 || row > static_cast<int>(records.size())) return nullptr;
  return &records[static_cast<std::size_t>(row - 1)];
}

// 11 means the hourglass and any other number the default pointer. It is set on every control as
// well as on the form.
void frmRankSpell::Pointers(int pointer) {
  const auto p = pointer == 11 ? zt::forms::MousePointer::Hourglass : zt::forms::MousePointer::Default;
  SetMousePointer(p);
  for (zt::forms::Control* c : Controls()) c->SetMousePointer(p);
}

// ---- opening and tabulating

void frmRankSpell::OnLoad() {
  zt::Guard("frmRankSpell:Form_Load", [&] {
    // A new model drops the records and actions left from an earlier showing of the dialog.
    model_ = std::make_unique<Spelling::RankedSpelling>(check_);
    // Makes the first Tick of this load test the engine again.
    engineChecked_ = false;
    UpdateReadButton();
    lblStatus.SetCaption(kTabulating);
    // Kept so that OnUnload can tell whether the student changed the setting.
    limitAtLoad_ = app::Settings.SpellingLimitSuggestions;
    model_->StartTabulation();
    tmrStats.SetEnabled(true);
    cmdApply.SetEnabled(false);
    cmdContext.SetEnabled(true);
    // Must follow the enabling of the timer, which it reads to grey the buttons.
    SetTabulatingState();
    Pointers(11);
    check_.Ports().pointer->SetMousePointer(11);
  });
}

void frmRankSpell::OnActivate() {
  moreButton.SetVisible(app::Settings.SpellingLimitSuggestionsButton);
  const bool limited = app::Settings.SpellingLimitSuggestions;
  // The caption names what a click would do, not the present state: while suggestions are limited
  // it offers more.
  moreButton.SetCaption(limited ? "More S&uggestions" : "Fewer S&uggestions");
  moreButton.SetToolTipText(limited ? "Show more suggestions" : "Show fewer suggestions");
}

// Cancel is left out so that tabulating can be stopped. Apply and Read are left out because they
// have update methods of their own, which depend on the actions and the replacement text.
void frmRankSpell::SetTabulatingState() {
  const bool ready = !tmrStats.Enabled();
  for (zt::forms::Control* c : std::initializer_list<zt::forms::Control*>{
           &DoneButton, &TextReplace, &ChangeAllButton, &SkipAllButton, &AddButton, &moreButton, &cmdHelp,
           &ClearButton})
    c->SetEnabled(ready);
}

void frmRankSpell::Tick() {
  // Stopped first, so no further tick arrives during a long step or while the message box is open.
  // It is started again only if work remains.
  tmrStats.SetEnabled(false);
  if (!engineChecked_) {
    engineChecked_ = true;
    if (!model_->EngineReady()) {
      // Say why nothing can be ranked rather than report no misspellings.
      check_.Ports().pointer->RestoreMousePointer();
      check_.Ports().boxes->MessageBox(
          {.text = "Spelling cannot be checked: the spelling dictionary " + check_.LexiconPath() +
                   " could not be opened.",
           .style = 48,
           .owner = this});
      Unload();
      // The dialog is closing, so no tabulating may follow.
      return;
    }
  }
  // True means there is more to do, so the timer is set for another step. After the last step it
  // stays off, which SetTabulatingState below takes as ready.
  if (model_->TabulateStep()) {
    tmrStats.SetEnabled(true);
    return;
  }
  zt::Guard("tmrStats_Timer", [&] {
    FillTable();
    check_.Ports().pointer->RestoreMousePointer();
    Pointers(0);
    SetTabulatingState();
    UpdateApplyButton();
    if (lvMisspellings.RowCount() > 0) {
      lblStatus.SetCaption(model_->StatisticsText());
      lvMisspellings.SelectRow(1);
      ShowRow(false);
    } else {
      check_.Ports().status->SetStatusText("There are no spelling errors in your document.");
      Unload();
    }
  });
}

// Adds rows in the order of Records(), on which Selected depends. The action columns start blank.
void frmRankSpell::FillTable() {
  lvMisspellings.Clear();
  for (const Spelling::MisspellingRecord& r : model_->Records())
    lvMisspellings.AddRow({r.word, std::to_string(r.occurrences), "", ""});
}

// Copies the selected record into the boxes and looks up its suggestions anew, so the replacement
// box is overwritten each time. With no valid row it leaves everything as it was.
void frmRankSpell::ShowRow(bool gotFocus) {
  Spelling::MisspellingRecord* r = Selected();
  if (!r) return;
  TextOrig.SetText(r->word);
  currentLanguage_ = r->language;
  // The callback lets the model change the dialog's pointer while it builds the list.
  const Spelling::SuggestionList list =
      model_->BuildReplaceList(r->word, r->language, [this](int pointer) { Pointers(pointer); });
  ReplaceList.Clear();
  for (const std::string& s : list.items) ReplaceList.AddItem(s);
  TextReplace.SetText(list.replacement);
  if (gotFocus) cmdContext.SetEnabled(!TextOrig.Text().empty());
}

// One record with an action is enough to enable Apply. Call this after every change to a record's
// action.
void frmRankSpell::UpdateApplyButton() {
  bool any = false;
  for (const Spelling::MisspellingRecord& r : model_->Records()) any = any || r.action != Spelling::kNoAction;
  cmdApply.SetEnabled(any);
}

void frmRankSpell::UpdateReadButton() { ReadButton.SetEnabled(!TextReplace.Text().empty()); }

void frmRankSpell::SpeakRankedWord(const std::string& text) {
  if (text.empty()) return;
  app::Voice& voice = *check_.Ports().voice;
  // Cuts off earlier speech so that quick clicks don't queue up words.
  voice.ShutUpAll();
  voice.SwitchSpeakerLanguage(check_.LanguageCode());
  voice.SpeakText(text, app::Speaker::Reading);
}

// ---- recording actions

void frmRankSpell::SetReplace() {
  zt::Guard("frmRankSpell: SetReplace", [&] {
    Spelling::MisspellingRecord* r = Selected();
    if (!r) return;
    const int row = lvMisspellings.SelectedRow();
    const std::string replacement = TextReplace.Text();
    // An empty replacement deletes the word everywhere, so it is confirmed first. Only the answer
    // 6 goes on; any other also drops an action chosen earlier, stays on this row and puts the
    // keyboard in the replacement box.
    if (replacement.empty()) {
      const std::string question =
          Spelling::InsertMessageParam("%% will be deleted throughout the document since no replacement was "
                                       "specified. ",
                                       r->word) +
          "Is this what you want? If your answer is no, please select or type a replacement in the text box, "
          "and then use the Change All command again.";
      if (check_.Ports().boxes->MessageBox({.text = question, .style = 4 + 32, .owner = this}) !=
          6) {
        r->action = Spelling::kNoAction;
        lvMisspellings.SetCell(row, kActionColumn, "");
        lvMisspellings.SetCell(row, kChangeToColumn, "");
        TextReplace.SetFocus();
        check_.Ports().status->SetStatusText(Status("No action specified for %%"));
        UpdateApplyButton();
        return;
      }
    }
    r->replacement = replacement;
    r->action = Spelling::kChangeAll;
    lvMisspellings.SetCell(row, kActionColumn, "Change All");
    lvMisspellings.SetCell(row, kChangeToColumn, replacement);
    check_.Ports().status->SetStatusText(Status("Change All action specified for %%"));
    UpdateApplyButton();
    // Comes last, since it changes both the selected row and TextOrig, which the lines above still
    // use.
    SelectNextMisspelling();
  });
}

// Shared by Skip All and Add, which need no replacement text; one left from an earlier Change All
// is cleared from both record and row.
void frmRankSpell::SetAction(Spelling::RankedSpellAction action, const char* label, const char* status) {
  Spelling::MisspellingRecord* r = Selected();
  if (!r) return;
  const int row = lvMisspellings.SelectedRow();
  r->action = action;
  r->replacement.clear();
  lvMisspellings.SetCell(row, kActionColumn, label);
  lvMisspellings.SetCell(row, kChangeToColumn, "");
  lvMisspellings.SetFocus();
  UpdateApplyButton();
  check_.Ports().status->SetStatusText(Status(status));
  SelectNextMisspelling();
}

// Unlike the other actions, this stays on the same row, so the student can choose again for the
// word.
void frmRankSpell::ClearAction() {
  Spelling::MisspellingRecord* r = Selected();
  if (!r) return;
  const int row = lvMisspellings.SelectedRow();
  r->action = Spelling::kNoAction;
  lvMisspellings.SetCell(row, kActionColumn, "");
  lvMisspellings.SetCell(row, kChangeToColumn, "");
  lvMisspellings.SetFocus();
  UpdateApplyButton();
  check_.Ports().status->SetStatusText(Status("No action specified for %%"));
}

void frmRankSpell::SelectNextMisspelling() {
  const int rows = lvMisspellings.RowCount();
  if (rows == 0) return;
  int row = lvMisspellings.SelectedRow() + 1;
  // Wraps round: after row 5 of 5 comes row 1, and a list of one row selects that row again.
  if (row > rows) row = 1;
  lvMisspellings.SelectRow(row);
  lvMisspellings.SetFocus();
  ShowRow(false);
}

void frmRankSpell::MoreOrFewer() {
  zt::Guard("frmRankSpell: moreButton_Click", [&] {
    // Holds the new value, the opposite of the current setting. It takes effect at once, and
    // OnUnload writes it to the preference file.
    const bool limited = !app::Settings.SpellingLimitSuggestions;
    app::Settings.SpellingLimitSuggestions = limited;
    moreButton.SetCaption(limited ? "More S&uggestions" : "Fewer S&uggestions");
    moreButton.SetToolTipText(limited ? "Show more suggestions" : "Show fewer suggestions");
    lvMisspellings.SetFocus();
    // Builds the suggestions for the current word again under the new limit.
    ShowRow(false);
  });
}

void frmRankSpell::Context() {
  Spelling::MisspellingRecord* r = Selected();
  if (!r) return;
  // The position is recorded before the search for the word begins.
  model_->RecordContextPosition();
  currentLanguage_ = r->language;
  if (model_->FindMisspellingContext(TextOrig.Text(), currentLanguage_))
    check_.Ports().status->SetStatusText(Status("Context found for %%"));
}

// ---- applying and closing

void frmRankSpell::Apply() {
  // Cancel is disabled while changes are being made, so the dialog can't be closed through it
  // halfway.
  cmdCancel.SetEnabled(false);
  if (model_->ApplyAllChanges(this)) {
    lblStatus.SetCaption(kTabulating);
    // The rebuild uses the same timer path as the first tabulation, so Tick refills the list,
    // updates the Apply button and closes the dialog if no misspellings are left.
    model_->StartRebuild();
    tmrStats.SetEnabled(true);
    SetTabulatingState();
  }
  cmdCancel.SetEnabled(true);
  lvMisspellings.SetFocus();
}

// Closes after applying, without the rebuild that Apply starts.
void frmRankSpell::Ok() {
  model_->ApplyAllChanges(this);
  check_.Ports().pointer->RestoreMousePointer();
  Pointers(0);
  Unload();
  check_.Ports().status->SetStatusText("");
}

void frmRankSpell::Cancel() {
  // Stops pending work before the dialog goes. Actions not yet applied are simply left behind;
  // nothing already applied is undone.
  tmrStats.SetEnabled(false);
  check_.Ports().pointer->RestoreMousePointer();
  Pointers(0);
  Unload();
  check_.Ports().status->SetStatusText("Cancelled");
}

void frmRankSpell::OnUnload() {
  // Repeated here because the dialog can also close by ways other than Cancel.
  tmrStats.SetEnabled(false);
  check_.SpellDialogPosition().top = Top();
  check_.SpellDialogPosition().left = Left();
  // Written only if the value differs from the one at load, so switching to fewer and back to more
  // saves nothing.
  if (app::Settings.SpellingLimitSuggestions != limitAtLoad_) {
    zt::Guard("frmRankSpell:Form_Unload", [&] {
      check_.Prefs().SaveToPrefFile(varModule::SettingsKey("StudySkills"), "SpellingLimitSuggestions",
                                     app::Settings.SpellingLimitSuggestions ? "True" : "False");
    });
    // Brings the remembered value up to date, so another unload would not write it again.
    limitAtLoad_ = app::Settings.SpellingLimitSuggestions;
  }
}
