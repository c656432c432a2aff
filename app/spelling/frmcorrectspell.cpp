// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/frmcorrectspell.h"

#include "app/core/application.h"
#include "app/core/errorlog.h"
#include "app/core/language.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/startup.h"
#include "app/core/usersettings.h"
#include "app/spelling/spellingtext.h"
#include "outside/spelling/iprcontrol.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

namespace {

using zt::forms::CommandButton;
using zt::forms::Frame;
using zt::forms::Label;
using SpellingControls::WordListBox;
using SpellingControls::WordTextBox;

// The design height covers both frames stacked one below the other. At run time they share one
// place, so OnLoad halves it: 8895 / 2 = 4447 in whole numbers.
constexpr int32_t kDesignWidth = 5145;
constexpr int32_t kDesignHeight = 8895;

zt::forms::Font DialogFont() {
  zt::forms::Font f;
  f.name = "MS Sans Serif";
  f.size = 9.75;
  return f;
}

// The form's font applies to the controls added after it is set.
std::string Named(zt::forms::Form& form, const std::string& name) {
  form.SetFont(DialogFont());
  return name;
}

Label& MakeLabel(zt::forms::Form& f, const char* name, const char* caption, Frame& in) {
  Label& l = f.Add<Label>(name, &in);
  l.SetCaption(caption);
  l.SetAlignment(zt::forms::Alignment::Right);
  return l;
}

// The tip must not be null, since its first character is read; an empty string leaves the button
// without a tooltip.
CommandButton& MakeButton(zt::forms::Form& f, const char* name, const char* caption, const char* tip,
                          Frame& in) {
  CommandButton& b = f.Add<CommandButton>(name, &in);
  b.SetCaption(caption);
  if (*tip) b.SetToolTipText(tip);
  return b;
}

}  // namespace

// The control members are references to what Add returns, bound in the order the header declares
// them. CorrectionFrame must be declared ahead of all other controls, because its initialiser sets
// the font, and each frame must precede the controls that take it as their container.
frmCorrectSpell::frmCorrectSpell(Spelling::SpellCheck& check)
    : Form("frmCorrectSpell"),
      CorrectionFrame(Add<Frame>(Named(*this, "CorrectionFrame"))),
      Label1(MakeLabel(*this, "Label1", "Word", CorrectionFrame)),
      TextOrig(Add<WordTextBox>("TextOrig", &CorrectionFrame)),
      Label2(MakeLabel(*this, "Label2", "Change &To", CorrectionFrame)),
      TextReplace(Add<WordTextBox>("TextReplace", &CorrectionFrame)),
      Label3(MakeLabel(*this, "Label3", "S&uggestions", CorrectionFrame)),
      ReplaceList(Add<WordListBox>("ReplaceList", &CorrectionFrame)),
      IgnoreButton(MakeButton(*this, "IgnoreButton", "&Skip", "Go to next misspelled word", CorrectionFrame)),
      ChangeButton(MakeButton(*this, "ChangeButton", "&Change", "Change misspelled word and continue checking",
                              CorrectionFrame)),
      ReadButton(MakeButton(*this, "ReadButton", "&Read", "Read the replacement word", CorrectionFrame)),
      AddButton(MakeButton(*this, "AddButton", "&Add", "Add the word to your private spelling dictionary",
                           CorrectionFrame)),
      SkipAllButton(MakeButton(*this, "SkipAllButton", "S&kip All",
                               "Skip this word, but don't add to spelling dictionary.", CorrectionFrame)),
      ChangeAllButton(MakeButton(*this, "ChangeAllButton", "Change A&ll",
                                 "Change all occurrences of misspelled word and continue checking",
                                 CorrectionFrame)),
      moreButton(MakeButton(*this, "moreButton", "More Suggestio&ns", "Show more suggestions", CorrectionFrame)),
      DictionaryButton(MakeButton(*this, "DictionaryButton", "&Dictionary",
                                  "View and edit private spelling dictionary", CorrectionFrame)),
      DoneButton(MakeButton(*this, "DoneButton", "&Exit", "Exit spelling correction", CorrectionFrame)),
      cmdHelp(MakeButton(*this, "cmdHelp", "&Help", "Help", CorrectionFrame)),
      DictionaryFrame(Add<Frame>("DictionaryFrame")),
      Label4(MakeLabel(*this, "Label4", "&Word", DictionaryFrame)),
      DictNewWord(Add<WordTextBox>("DictNewWord", &DictionaryFrame)),
      DictAddButton(MakeButton(*this, "DictAddButton", "&Add", "Add word to dictionary", DictionaryFrame)),
      Label5(MakeLabel(*this, "Label5", "Word&s", DictionaryFrame)),
      WordList(Add<WordListBox>("WordList", &DictionaryFrame, true, true)),
      DictRemoveButton(MakeButton(*this, "DictRemoveButton", "&Delete", "Remove selected word(s) from dictionary",
                                  DictionaryFrame)),
      DictReadButton(MakeButton(*this, "DictReadButton", "&Read", "Read word", DictionaryFrame)),
      DictcmdHelp(MakeButton(*this, "DictcmdHelp", "&Help", "Help", DictionaryFrame)),
      DictDoneButton(MakeButton(*this, "DictDoneButton", "&OK", "Done editing dictionary", DictionaryFrame)),
      check_(check) {
  SetCaption("Spelling Correction");
  SetBorderStyle(zt::forms::BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  Resize(kDesignWidth, kDesignHeight);

  CorrectionFrame.SetCaption("");
  CorrectionFrame.SetBorderStyle(0);
  CorrectionFrame.Move(0, 0, 5175, 4275);
  Label1.Move(0, 195, 1230, 285);
  TextOrig.Move(1320, 150, 2250, 345);
  TextOrig.SetLocked(true);
  TextOrig.SetToolTipText("Misspelled word");
  Label2.Move(0, 615, 1230, 285);
  TextReplace.Move(1320, 570, 2250, 345);
  TextReplace.SetToolTipText("Replacement word");
  Label3.Move(0, 1035, 1230, 285);
  ReplaceList.Move(1320, 990, 2250, 2325);
  ReplaceList.SetToolTipText("List of suggested replacements");
  // The column starts at 150 and steps by 420, which leaves 45 between buttons 375 high. The ninth
  // lands at 150 + 8 * 420 = 3510 and ends at 3885, inside the frame's 4275. The order of this
  // list is the order on screen; moreButton is left out because it sits under the suggestions.
  int32_t y = 150;
  for (CommandButton* b : {&IgnoreButton, &ChangeButton, &ReadButton, &AddButton, &SkipAllButton,
                           &ChangeAllButton, &DictionaryButton, &DoneButton, &cmdHelp}) {
    b->Move(3690, y, 1335, 375);
    y += 420;
  }
  moreButton.Move(1320, 3390, 1500, 630);
  DoneButton.SetCancel(true);

  DictionaryFrame.SetCaption("");
  DictionaryFrame.SetBorderStyle(0);
  // This places the frame below the correction frame only for the design layout; OnLoad moves it
  // on top of that frame.
  DictionaryFrame.Move(0, 4275, 4380, 3045);
  Label4.Move(0, 195, 900, 285);
  DictNewWord.Move(990, 150, 2040, 345);
  DictNewWord.SetToolTipText("Word to add to dictionary");
  DictAddButton.Move(3150, 150, 1140, 375);
  Label5.Move(0, 615, 900, 285);
  WordList.Move(990, 570, 2040, 2340);
  WordList.SetToolTipText("Words in dictionary");
  DictRemoveButton.Move(3150, 570, 1140, 375);
  DictReadButton.Move(3150, 990, 1140, 375);
  DictcmdHelp.Move(3150, 1410, 1140, 375);
  DictDoneButton.Move(3150, 2535, 1140, 375);

  IgnoreButton.Click = [this] { check_.SkipWord(); };
  ChangeButton.Click = [this] {
    // Both texts are copied before the call because the check may bring up its next word through
    // Prepare, which overwrites both boxes.
    const std::string replacement = TextReplace.Text(), original = TextOrig.Text();
    check_.SpellCheckReplaceWord(replacement, original);
  };
  ChangeAllButton.Click = [this] {
    const std::string replacement = TextReplace.Text(), original = TextOrig.Text();
    // The pair is registered before the current word is replaced, since the replacement lets the
    // check move on and later occurrences must already find the entry. Skip All keeps the same
    // order for the same reason.
    check_.AddWordToChangeAllList(replacement, original, check_.Run().currentLanguage);
    check_.SpellCheckReplaceWord(replacement, original);
  };
  SkipAllButton.Click = [this] {
    check_.AddWordToSkipAllList(TextOrig.Text(), check_.Run().currentLanguage);
    check_.SkipWord();
  };
  AddButton.Click = [this] {
    const std::string original = TextOrig.Text();
    check_.AddWordToDictionary(original, this);
  };
  ReadButton.Click = [this] { SpeakReplacement(); };
  DictionaryButton.Click = [this] { InternalEditPrivateDictionary(); };
  moreButton.Click = [this] { MoreOrFewer(); };
  DoneButton.Click = [this] { Exit(); };
  cmdHelp.Click = [this] { check_.Ports().frame->ShowHelpTopic("dboxes/tools_menu/db_spell_correct"); };
  TextOrig.MouseDown = [this] { SpeakWord(TextOrig.Text()); };
  TextReplace.MouseDown = [this] { SpeakWord(TextReplace.Text()); };
  TextReplace.Change = [this] { UpdateRead(); };
  ReplaceList.Click = [this] { SuggestionClicked(); };
  ReplaceList.DblClick = [this] { SuggestionDoubleClicked(); };

  DictAddButton.Click = [this] { DictAdd(); };
  DictRemoveButton.Click = [this] { DictRemove(); };
  DictReadButton.Click = [this] { DictRead(); };
  DictDoneButton.Click = [this] { DictDone(); };
  DictcmdHelp.Click = [this] { check_.Ports().frame->ShowHelpTopic("dboxes/tools_menu/db_private_spell_dict"); };
  DictNewWord.Change = [this] { UpdateDictButtons(); };
  WordList.Click = [this] { UpdateDictButtons(); };
  WordList.MouseDown = [this] { SpeakWord(WordList.List(WordList.ListIndex())); };
  DictNewWord.MouseDown = [this] { SpeakWord(DictNewWord.Text()); };
}

frmCorrectSpell::~frmCorrectSpell() = default;

// ---- loading, activation, closing

void frmCorrectSpell::OnLoad() {
  zt::Guard("FrmCorrectSpell:Form_Load", [&] {
    Resize(kDesignWidth, kDesignHeight / 2);
    DictionaryFrame.Move(CorrectionFrame.Left(), CorrectionFrame.Top());
    DictionaryFrame.SetVisible(false);
    CorrectionFrame.SetVisible(true);
    correctionWidth_ = Width();
    correctionHeight_ = Height();
    // The dictionary view's size is derived from the correction view's. If the window reads 5145
    // by 4447, it becomes 4545 by 3247, enough for the dictionary frame of 4380 by 3045.
    dictionaryWidth_ = correctionWidth_ - 600;
    dictionaryHeight_ = correctionHeight_ - 1200;
    auto& position = check_.SpellDialogPosition();
    // A negative top stands for no stored position. On a screen 15360 twips high, a window 4440
    // high gets the top 7680 - 2220 = 5460. The result is written to the check's own record, since
    // position is a reference.
    if (position.top < 0) {
      // The first dialog is centred on the whole screen; only moving it off
      // the word keeps to the work area.
      position.top = zt::forms::Runtime::ScreenHeightTwips() / 2 - Height() / 2;
      position.left = zt::forms::Runtime::ScreenWidthTwips() / 2 - Width() / 2;
    }
    Move(position.left, position.top);
    const int16_t doc = check_.Run().document;
    if (doc > 0) {
      Spelling::SpellingDocuments& docs = *check_.Ports().documents;
      // Changing needs an editable document and, besides that, either an active text box or
      // underlying text editing enabled. Without a document number above 0 both buttons keep the
      // state they had.
      const bool canChange = (docs.TextBoxActive(doc) || check_.Ports().locks->UnderlyingTextEditingEnabled()) &&
                             docs.IsEditable(doc);
      ChangeButton.SetEnabled(canChange);
      ChangeAllButton.SetEnabled(canChange);
    }
    exitRequested_ = false;
    UpdateRead();
    SetCaptionByLang();
    // Remembers the setting as it was on loading, so that OnUnload can tell whether it has to be
    // saved.
    limitAtLoad_ = app::Settings.SpellingLimitSuggestions;
    // Loading always clears this flag, so EditPrivateDictionary can set it only after the form has
    // been loaded.
    dictionaryOnly_ = false;
  });
}

// The caption names what a click would do, not the present state: while suggestions are limited it
// offers more. MoreOrFewer sets the same texts after a click, so the two must be changed together.
void frmCorrectSpell::OnActivate() {
  if (!app::Settings.SpellingLimitSuggestionsButton) {
    moreButton.SetVisible(false);
    return;
  }
  moreButton.SetVisible(true);
  const bool limited = app::Settings.SpellingLimitSuggestions;
  moreButton.SetCaption(limited ? "More Suggestio&ns" : "Fewer Suggestio&ns");
  moreButton.SetToolTipText(limited ? "Show more suggestions" : "Show fewer suggestions");
}

// Closing the window from a dictionary view that was opened out of the correction view only leads
// back to the correction view. The word is then checked again, as in DictDone, because the
// dictionary may have been edited. Opened alone, the dictionary view closes normally.
void frmCorrectSpell::OnQueryUnload(bool& cancel, int unloadMode) {
  (void)unloadMode;
  if (!dictionaryOnly_ && DictionaryFrame.Visible()) {
    cancel = true;
    ShowCorrectionView();
    check_.RecheckCurrentWord();
  }
}

void frmCorrectSpell::OnUnload() {
  // Failures of these steps are passed over: the dialog closes anyway.
  zt::Guard("FrmCorrectSpell:Form_Unload", [&] {
    check_.CorrectionDialogClosed();
    // Exit shows the summary itself once the form is unloaded, and sets the flag so that it does
    // not appear twice.
    if (!exitRequested_) check_.ShowSpellCheckSummary();
  });
  // A second guard keeps the two halves apart: a failure while telling the check or showing the
  // summary does not stop the position and the setting from being saved.
  zt::Guard("FrmCorrectSpell:Form_Unload", [&] {
    check_.SpellDialogPosition().top = Top();
    check_.SpellDialogPosition().left = Left();
    // Only a net change is written. Two clicks on the more/fewer button bring the setting back to
    // its value at loading, and nothing is saved.
    if (app::Settings.SpellingLimitSuggestions != limitAtLoad_) {
      check_.Prefs().SaveToPrefFile(varModule::SettingsKey("StudySkills"), "SpellingLimitSuggestions",
                                     app::Settings.SpellingLimitSuggestions ? "True" : "False");
      limitAtLoad_ = app::Settings.SpellingLimitSuggestions;
    }
  });
}

// The flag has to be set before the unload, because OnUnload reads it. Form::Unload is named in
// full since this class overrides Unload.
void frmCorrectSpell::Exit() {
  exitRequested_ = true;
  Form::Unload();
  check_.ShowSpellCheckSummary();
}

// ---- what the check drives

void frmCorrectSpell::Prepare(const std::string& word) {
  Load();
  ReplaceList.Clear();
  TextOrig.SetText(word);
  TextReplace.SetText("");
  SetCaptionByLang();
}

void frmCorrectSpell::AddSuggestion(const std::string& suggestion) { ReplaceList.AddItem(suggestion); }
void frmCorrectSpell::SetReplacement(const std::string& text) { TextReplace.SetText(text); }
void frmCorrectSpell::MakeSkipDefault() { IgnoreButton.SetDefault(true); }
void frmCorrectSpell::ShowModal() {
  // The guard object lives until Show returns, which for a modal form is when the dialog has
  // closed.
  app::ModalDialogGuard modal;
  Show(true);
}
void frmCorrectSpell::Unload() { Form::Unload(); }
std::string frmCorrectSpell::MisspelledText() { return TextOrig.Text(); }

// Pointer value 11 gives the hourglass and any other value the default pointer. It is set on each
// control as well as on the form, so that the pointer looks the same over all of them.
void frmCorrectSpell::SetSpellMousePointer(int pointer) {
  const auto p = pointer == 11 ? zt::forms::MousePointer::Hourglass : zt::forms::MousePointer::Default;
  SetMousePointer(p);
  for (zt::forms::Control* c : Controls()) c->SetMousePointer(p);
}

// Builds both captions from the plain texts each time, so a suffix never piles up over repeated
// calls. The language name is added only when the open language and the interface differ in their
// primary language; two regional forms of one language get none. It ends by showing the correction
// caption, so the dictionary view must set its own afterwards.
void frmCorrectSpell::SetCaptionByLang() {
  correctionCaption_ = "Spelling Correction";
  dictionaryCaption_ = "Private Spelling Dictionary";
  const int16_t language = check_.OpenLanguage();
  if (!Language::SamePrimaryLanguage(language, app::InterfaceLanguageId)) {
    const std::string suffix = " (" + check_.Ports().speech->LanguageDisplayName(language) + ")";
    correctionCaption_ += suffix;
    dictionaryCaption_ += suffix;
  }
  SetCaption(correctionCaption_);
}

// PlaceOffWord works on l and t in place, and the window is moved only if one of them changed.
// Mind the argument order: the word is given as left, top, right, bottom, but the work area as
// top, left, height, width.
void frmCorrectSpell::dontCoverError(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  zt::Guard("FrmCorrectSpell:dontCoverError", [&] {
    const Spelling::WorkArea area = check_.Ports().frame->ScreenWorkArea();
    int32_t l = Left(), t = Top();
    Spelling::PlaceOffWord(l, t, Width(), Height(), left, top, right, bottom, area.top, area.left,
                           area.height, area.width);
    if (l != Left() || t != Top()) Move(l, t);
  });
}

// ---- the correction view's own handlers

void frmCorrectSpell::SpeakWord(const std::string& text) {
  if (text.empty()) return;
  app::Voice& voice = *check_.Ports().voice;
  voice.ShutUpAll();
  voice.SwitchSpeakerLanguage(check_.OpenLanguage());
  voice.SpeakText(text, app::Speaker::Reading);
}

void frmCorrectSpell::UpdateRead() { ReadButton.SetEnabled(!TextReplace.Text().empty()); }

// Flips the shared setting and has the check show the word again, so the list matches the new
// limit. The preference file is not touched here; OnUnload writes it.
void frmCorrectSpell::MoreOrFewer() {
  zt::Guard("frmCorrectSpell::moreButton_Click", [&] {
    const bool limited = !app::Settings.SpellingLimitSuggestions;
    app::Settings.SpellingLimitSuggestions = limited;
    moreButton.SetCaption(limited ? "More Suggestio&ns" : "Fewer Suggestio&ns");
    moreButton.SetToolTipText(limited ? "Show more suggestions" : "Show fewer suggestions");
    check_.ShowCurrentWordAgain();
  });
}

// Does nothing when the check reports no suggestions or no row is selected. Otherwise the row's
// text becomes the replacement and is spoken.
void frmCorrectSpell::SuggestionClicked() {
  if (check_.NoSuggestions() || ReplaceList.ListIndex() < 0) return;
  TextReplace.SetText(ReplaceList.List(ReplaceList.ListIndex()));
  SpeakReplacement();
}

// Calls the Change button's handler directly, so both ways of changing a word share one path. A
// direct call ignores whether the button is enabled, hence the test here, and the document is
// asked again because the button's state was set on loading. The replacement comes from
// TextReplace, not from the list row.
void frmCorrectSpell::SuggestionDoubleClicked() {
  if (check_.NoSuggestions() || !ChangeButton.Enabled()) return;
  if (!check_.Ports().documents->IsEditable(check_.Run().document)) return;
  if (ChangeButton.Click) ChangeButton.Click();
}

// Restores the size measured in OnLoad and the caption from SetCaptionByLang, so both must have
// run before.
void frmCorrectSpell::ShowCorrectionView() {
  DictionaryFrame.SetVisible(false);
  Resize(correctionWidth_, correctionHeight_);
  CorrectionFrame.SetVisible(true);
  SetCaption(correctionCaption_);
}

// ---- the private dictionary view

void frmCorrectSpell::InternalEditPrivateDictionary() {
  zt::Guard("frmCorrectSpell::InternalEditPrivateDictionary()", [&] {
    Load();
    WordList.Clear();
    std::vector<std::string> words;
    // A failure to read the words is reported on the spot, and the editor then opens with an empty
    // list.
    try {
      words = check_.Engine().UserWords();
    } catch (...) {
      zt::ReportCurrentException("frmCorrectSpell::InternalEditPrivateDictionary()");
    }
    for (const std::string& w : words) WordList.AddItem(w);
    DictRemoveButton.SetEnabled(false);
    CorrectionFrame.SetVisible(false);
    Resize(dictionaryWidth_, dictionaryHeight_);
    SetCaption(dictionaryCaption_);
    DictionaryFrame.SetVisible(true);
    // The misspelled word is offered as the word to add; when the editor is opened alone, TextOrig
    // has been emptied and the box starts blank.
    DictNewWord.SetText(TextOrig.Text());
    UpdateDictButtons();
    DictRemoveButton.SetEnabled(false);
  });
}

// Opens the editor without a word under check. The flag is set after
// InternalEditPrivateDictionary, whose Load may clear it, and before Show, since DictDone and
// OnQueryUnload read it to decide between closing and going back.
void frmCorrectSpell::EditPrivateDictionary() {
  zt::Guard("frmCorrectSpell::EditPrivateDictionary()", [&] {
    check_.SpellCheckInit();
    TextOrig.SetText("");
    InternalEditPrivateDictionary();
    dictionaryOnly_ = true;
    app::ModalDialogGuard modal;
    Show(true);
    dictionaryOnly_ = false;
  });
}

// Adding needs text in the box, deleting needs a selection, and reading works with either.
void frmCorrectSpell::UpdateDictButtons() {
  DictAddButton.SetEnabled(!DictNewWord.Text().empty());
  DictRemoveButton.SetEnabled(WordList.SelCount() > 0);
  DictReadButton.SetEnabled(!DictNewWord.Text().empty() || WordList.SelCount() > 0);
}

void frmCorrectSpell::DictAdd() {
  zt::Guard("DictAddButton_Click", [&] {
    const std::string word = DictNewWord.Text();
    // VerifyAddWord decides whether the word may be added; on refusal the box keeps its text and
    // nothing changes.
    if (!check_.VerifyAddWord(word, this)) return;
    WordList.AddItem(word);
    try {
      check_.Engine().AddWord(word);
    } catch (...) {
      zt::ReportCurrentException("DictAddButton_Click");
    }
    DictNewWord.SetText("");
    // The box is empty now, so only a selection in the list leaves something to read.
    DictReadButton.SetEnabled(WordList.SelCount() > 0);
  });
}

void frmCorrectSpell::DictRemove() {
  zt::Guard("DictRemoveButton_Click", [&] {
    const int selected = WordList.SelCount();
    // Only a deletion of two or more words is confirmed, and any answer but 1 leaves the
    // dictionary as it is.
    if (selected > 1) {
      const std::string text = Spelling::InsertMessageParam("%% words will be deleted.", std::to_string(selected));
      if (check_.Ports().boxes->MessageBox({.text = text, .style = 1 + 64}) != 1) return;
    }
    // Goes from the last row to the first because RemoveItem moves later rows up. With rows 1 and
    // 2 selected, a forward loop would remove row 1, find the old row 2 in its place and step past
    // it.
    for (int i = WordList.ListCount() - 1; i >= 0; --i) {
      if (!WordList.Selected(i)) continue;
      try {
        check_.Engine().RemoveWord(WordList.List(i));
      } catch (...) {
        zt::ReportCurrentException("DictRemoveButton_Click");
      }
      WordList.RemoveItem(i);
    }
    // The selected rows are gone, so deleting is off and reading depends on the text box alone.
    DictRemoveButton.SetEnabled(false);
    DictReadButton.SetEnabled(!DictNewWord.Text().empty());
  });
}

// Selected words take precedence over the text box and are spoken in one go, in list order: with
// alpha and beta selected the text is " alpha beta". The box is used only when nothing is
// selected.
void frmCorrectSpell::DictRead() {
  std::string text;
  for (int i = 0; i < WordList.ListCount(); ++i)
    if (WordList.Selected(i)) text += " " + WordList.List(i);
  if (WordList.SelCount() == 0) text = DictNewWord.Text();
  SpeakWord(text);
}

void frmCorrectSpell::DictDone() {
  if (dictionaryOnly_) {
    Form::Unload();
    return;
  }
  ShowCorrectionView();
  check_.RecheckCurrentWord();
}
