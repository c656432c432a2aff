// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/frmvocabularylistedit.h"

#include "app/core/application.h"
#include "app/vocabulary/vocabularylists.h"
#include "outside/prediction/foresel.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/listview.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"

namespace Vocabulary {
namespace {

using zt::forms::CommandButton;

// Edits one vocabulary list: its words with their definitions and related words, and the options
// that go with the list. Prepare loads the form and editList shows it modally, then hands the
// options back. Words are added to and deleted from the prediction engine at once, while words_
// mirrors the engine's list so that words_[i] is item i + 1 of the list view. Handlers that react
// to typing check fillingFields_, which is set while the code itself fills the controls. The
// closing buttons set accepted_ and VLlistChanged before Unload, because OnQueryUnload reads both.
constexpr int32_t kWidth = 7095, kHeight = 8190;
constexpr int32_t kButtonTop = 7695;
// Parallel to kSwatchNames and to the option buttons: one index picks the colour number, the
// caption and the button.
constexpr int16_t kSwatchColours[] = {14, 10, 11, 13, 17, 19};
constexpr const char* kSwatchNames[] = {"Yellow", "Green", "Cyan", "Magenta", "Orange", "Gray"};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

CommandButton& Button(zt::forms::Form& f, const char* name, const char* caption, int32_t left) {
  auto& b = f.Add<CommandButton>(name);
  b.Move(left, kButtonTop, 1095, 375);
  b.SetCaption(caption);
  return b;
}

zt::forms::Label& MakeLabel(zt::forms::Form& f, const char* name, const char* text, zt::forms::Control* in,
                          int32_t left, int32_t top, int32_t width) {
  auto& l = f.Add<zt::forms::Label>(name, in);
  l.Move(left, top, width, 255);
  l.SetCaption(text);
  return l;
}

}  // namespace

// Builds the controls once; Prepare can then be called for one list after another. The order at
// the end matters: the form gets its base size, the controls join the layout, and only then is the
// base captured and the resize watch set.
frmVocabularyListEdit::frmVocabularyListEdit(VocabularyLists& lists)
    : Form("frmVocabularyListEdit"), lists_(lists) {
  SetBorderStyle(zt::forms::BorderStyle::Sizable);
  SetCaption("Vocabulary");
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(zt::forms::StartUpPosition::Manual);

  auto& options = Add<zt::forms::Frame>("OptionsFrame");
  options.Move(120, 120, 6855, 1575);
  options.SetCaption("Options");
  const char* checkNames[] = {"predictCheck", "searchCheck", "highlightCheck", "wpHighlightCheck"};
  const char* checkCaptions[] = {"Add these words to word prediction", "Add this list to the Find Menu",
                                 "Add this list to the Highlight Menu",
                                 "Highlight these words in word prediction window"};
  for (int i = 0; i < 4; ++i) {
    auto& c = Add<zt::forms::CheckBox>(checkNames[i], &options);
    c.Move(120, 300 + 285 * i, 4260, 255);
    c.SetCaption(checkCaptions[i]);
    c.Click = [this, i] {
      // Prepare sets the boxes from options_; without this check a change made by code would be
      // written back as if the user had clicked.
      if (fillingFields_) return;
      const bool on = checks_[i]->Value() == 1;
      // Same order as checkNames and as the flags array in Prepare; a new option has to go into
      // all of them at the same position.
      bool* flags[] = {&options_.predict, &options_.search, &options_.highMenu, &options_.highWP};
      *flags[i] = on;
    };
    checks_[i] = &c;
  }
  MakeLabel(*this, "colorLabel", "Highlight Color:", &options, 4440, 300, 2280);
  for (int i = 0; i < 6; ++i) {
    auto& o = Add<zt::forms::OptionButton>("optColor(" + std::to_string(i) + ")", &options);
    // Two columns, filled row by row: index 3 lands at left 4440 + 1200 = 5640 and top 570 + 285 =
    // 855.
    o.Move(4440 + 1200 * (i % 2), 570 + 285 * (i / 2), 1140, 255);
    o.SetCaption(kSwatchNames[i]);
    o.Click = [this] {
      for (std::size_t s = 0; s < swatches_.size(); ++s) {
        if (swatches_[s]->Value()) options_.clr = kSwatchColours[s];
      }
    };
    swatches_.push_back(&o);
  }

  auto& list = Add<zt::forms::Frame>("ListFrame");
  list.Move(120, 1815, 6855, 5760);
  list.SetCaption("List");
  entries_ = &Add<zt::forms::ListView>("entry", &list);
  entries_->Move(120, 240, 2400, 4860);
  entries_->SetColumnHeadersVisible(true);
  entries_->ItemClick = [this](int index) { entryClick(index); };
  count_ = &Add<zt::forms::Label>("wordCountLabel", &list);
  count_->Move(120, 5160, 2400, 255);
  auto& wordLabel = MakeLabel(*this, "wordLabel", "Word", &list, 2640, 240, 4080);
  word_ = &Add<zt::forms::TextBox>("wordTextBox", &list);
  word_->Move(2640, 480, 4080, 315);
  word_->Change = [this] { wordChanged(); };
  auto& definitionLabel = MakeLabel(*this, "definitionLabel", "Definition (optional)", &list, 2640, 840, 4080);
  definition_ = &Add<zt::forms::TextBox>("definitionTextBox", &list, true);
  definition_->Move(2640, 1080, 4080, 900);
  definition_->SetVerticalScrollBar(true);
  definition_->Change = [this] { new_->SetEnabled(true); };
  auto& relatedLabel = MakeLabel(*this, "relatedLabel", "Related words (optional)", &list, 2640, 2040, 4080);
  for (int i = 0; i < kRelatedWordBoxes; ++i) {
    auto& box = Add<zt::forms::TextBox>("relatedWordBox(" + std::to_string(i) + ")", &list);
    // Eleven boxes to a column: index 12 goes to the second column, left 2640 + 2040 = 4680,
    // second row, top 2280 + 285 = 2565.
    box.Move(2640 + 2040 * (i / 11), 2280 + 285 * (i % 11), 1980, 285);
    box.Change = [this] {
      if (!fillingFields_) new_->SetEnabled(true);
    };
    related_.push_back(&box);
  }

  new_ = &Button(*this, "cmdNew", "Add", 120);
  new_->Click = [this] { cmdNewClick(); };
  delete_ = &Button(*this, "cmdDelete", "Delete Entry", 1245);
  delete_->Click = [this] { cmdDeleteClick(); };
  previous_ = &Button(*this, "cmdPrevious", "<< Previous", 2370);
  previous_->Click = [this] { cmdPreviousClick(); };
  save_ = &Button(*this, "cmdSave", "&OK", 3495);
  save_->SetDefault(true);
  save_->Click = [this] { cmdSaveClick(); };
  cancel_ = &Button(*this, "cmdCancel", "&Cancel", 4620);
  cancel_->SetCancel(true);
  cancel_->Click = [this] { cmdCancelClick(); };
  help_ = &Button(*this, "cmdHelp", "&Help", 5745);
  help_->Click = [this] { lists_.Frame().ShowHelpTopic("dboxes/tools_menu/db_vocab_options"); };

  Resize(kWidth, kHeight);
  layout_.Add(options, kGrowWidth);
  layout_.Add(list, kGrowWidth | kGrowHeight);
  // The list and the column beside it share the growth in width. If the form grows by 200, the
  // list widens by 100, and the word and definition boxes move right by 100 and widen by 100, so
  // the gap between them stays the same.
  layout_.Add(*entries_, kGrowWidthHalf | kGrowHeight);
  layout_.Add(*count_, kMoveDown);
  for (zt::forms::Control* c : {static_cast<zt::forms::Control*>(&wordLabel), static_cast<zt::forms::Control*>(&definitionLabel),
                                static_cast<zt::forms::Control*>(&relatedLabel)}) {
    layout_.Add(*c, kMoveRightHalf);
  }
  layout_.Add(*word_, kMoveRightHalf | kGrowWidthHalf);
  layout_.Add(*definition_, kMoveRightHalf | kGrowWidthHalf);
  for (auto* r : related_) layout_.Add(*r, kMoveRightHalf);
  for (CommandButton* b : {new_, delete_, previous_, save_, cancel_, help_}) layout_.Add(*b, kMoveRight | kMoveDown);
  layout_.Capture(*this);
  zt::forms::WatchFrame(*this, [this] { layout_.Apply(*this); }, nullptr);
}

// The handlers capture this and use members such as words_ and options_, which are destroyed
// before the Form base is. Clearing them here keeps a late event from reaching members that are
// gone.
frmVocabularyListEdit::~frmVocabularyListEdit() {
  zt::forms::WatchFrame(*this, nullptr, nullptr);
  for (auto* c : checks_) c->Click = nullptr;
  for (auto* o : swatches_) o->Click = nullptr;
  for (auto* r : related_) r->Change = nullptr;
  entries_->ItemClick = nullptr;
  word_->Change = nullptr;
  definition_->Change = nullptr;
}

// Resets all state left from an earlier showing before the controls are filled. The fill runs
// under fillingFields_, and ends with no entry selected and the fields empty.
void frmVocabularyListEdit::Prepare(const std::string& lst, const std::string& dlgCaption,
                                    const VocabularyListInfo& options, bool isWizardPage, DialogPlacement placement) {
  lst_ = lst;
  options_ = options;
  isWizardPage_ = isWizardPage;
  VLlistChanged = false;
  wizardPreviousHit = false;
  VLdlgPlacement = placement;
  accepted_ = false;
  fillingFields_ = true;
  SetCaption(dlgCaption);
  save_->SetCaption(isWizardPage ? "Next >>" : "&OK");
  previous_->SetVisible(isWizardPage);
  const bool flags[] = {options_.predict, options_.search, options_.highMenu, options_.highWP};
  for (int i = 0; i < 4; ++i) checks_[i]->SetValue(flags[i] ? 1 : 0);
  // A colour that is not among the six falls back to index 0: 13 gives index 3, while 99 stays at
  // 0 and options_.clr becomes 14.
  int swatch = 0;
  for (int s = 0; s < 6; ++s) {
    if (kSwatchColours[s] == options_.clr) swatch = s;
  }
  for (auto* o : swatches_) o->SetValue(false);
  swatches_[static_cast<std::size_t>(swatch)]->SetValue(true);
  // Set after the buttons, whose Click handler writes options_.clr without checking
  // fillingFields_.
  options_.clr = kSwatchColours[swatch];
  // The column outlives a refill of the list, so it is added only on the first Prepare.
  if (entries_->ColumnCount() == 0) entries_->AddColumn("Entry", "Entry", 2400 - 300);
  fillEntryList();
  showWordCount();
  fillingFields_ = false;
  selectEntry(0, true);
  // A placement without a positive width and height counts as none, and the form is centred at its
  // base size.
  if (placement.width > 0 && placement.height > 0) {
    Move(placement.left, placement.top);
    Resize(placement.width, placement.height);
  } else {
    Resize(kWidth, kHeight);
    Move(zt::forms::Runtime::ScreenWidthTwips() / 2 - kWidth / 2,
         zt::forms::Runtime::ScreenHeightTwips() / 2 - kHeight / 2);
  }
}

bool frmVocabularyListEdit::editList(const std::string& lst, const std::string& dlgCaption,
                                     VocabularyListInfo& options, bool isWizardPage, DialogPlacement placement) {
  Prepare(lst, dlgCaption, options, isWizardPage, placement);
  {
    // Lives only as long as the dialog is shown; the inner block ends it before the options are
    // copied back.
    const app::ModalDialogGuard modal;
    Show(true);
  }
  // Copied back however the dialog was closed; the returned accepted_ alone tells whether the
  // changes were accepted.
  options.SetFlags(options_.Flags());
  options.clr = options_.clr;
  return accepted_;
}

void frmVocabularyListEdit::fillEntryList() {
  entries_->Clear();
  words_.clear();
  FORESELLibCtl::Predictor& engine = lists_.Engine();
  // The engine keeps the position between the two calls, and an empty string ends the list. Each
  // word goes into words_ and the list view together, which keeps their indexes in step.
  for (std::string w = engine.FirstListWord(lst_); !w.empty(); w = engine.NextListWord()) {
    words_.push_back(w);
    entries_->AddItem(w);
  }
}

void frmVocabularyListEdit::showWordCount() {
  const std::size_t n = words_.size();
  count_->SetCaption(n == 1 ? "1 word." : std::to_string(n) + " words.");
}

// n counts from 1. A number outside the list, such as the 0 passed by Prepare, selects nothing
// here and makes showEntry clear the fields.
void frmVocabularyListEdit::selectEntry(int n, bool replaceWord) {
  if (n >= 1 && n <= static_cast<int>(words_.size())) {
    entries_->SelectItem(n);
    delete_->SetEnabled(true);
  }
  showEntry(n, replaceWord);
}

void frmVocabularyListEdit::ClearFields(bool word) {
  if (word) word_->SetText("");
  definition_->SetText("");
  for (auto* r : related_) r->SetText("");
}

// Fills the fields from the engine for entry n, or empties them when n is out of range. With
// replaceWord false the word box is left alone, so wordChanged can show a match without disturbing
// what is being typed.
void frmVocabularyListEdit::showEntry(int n, bool replaceWord) {
  fillingFields_ = true;
  if (n < 1 || n > static_cast<int>(words_.size())) {
    ClearFields(replaceWord);
    entries_->SelectItem(0);
    new_->SetCaption("Add");
    delete_->SetEnabled(false);
  } else {
    const std::string& word = words_[static_cast<std::size_t>(n - 1)];
    if (replaceWord) word_->SetText(word);
    FORESELLibCtl::Predictor& engine = lists_.Engine();
    std::string definition;
    engine.ListHelpText(lst_, word, definition);
    definition_->SetText(definition);
    // All boxes are emptied first, since an entry with fewer related words would otherwise keep
    // some of the previous entry's.
    for (auto* r : related_) r->SetText("");
    int i = 0;
    // Stops at the last box; further related words are not shown.
    for (std::string r = engine.FirstRelatedWord(lst_, word); !r.empty() && i < kRelatedWordBoxes;
         r = engine.NextRelatedWord()) {
      related_[static_cast<std::size_t>(i++)]->SetText(r);
    }
    entries_->SelectItem(n);
    new_->SetCaption("Replace");
    delete_->SetEnabled(true);
  }
  // Has to come after the filling: the definition box's Change handler enables this button without
  // checking fillingFields_.
  new_->SetEnabled(false);
  fillingFields_ = false;
}

void frmVocabularyListEdit::entryClick(int index) { showEntry(index, true); }

// Looks up the typed word on each change and sets the buttons to match: Replace for a word already
// in the list, Add for a new one, neither for an empty box.
void frmVocabularyListEdit::wordChanged() {
  if (fillingFields_) return;
  const std::string t = zt::text::Trim(word_->Text());
  if (t.empty()) {
    fillingFields_ = true;
    ClearFields(false);
    fillingFields_ = false;
    entries_->SelectItem(0);
    new_->SetCaption("Add");
    new_->SetEnabled(false);
    delete_->SetEnabled(false);
    return;
  }
  const std::string key = zt::text::Fold(t);
  for (std::size_t i = 0; i < words_.size(); ++i) {
    const std::string k = zt::text::Fold(words_[i]);
    if (k == key) {
      // Passes false to keep the typed spelling. showEntry disables the Replace button, so it is
      // enabled again below if the spelling differs from the stored one.
      selectEntry(static_cast<int>(i) + 1, false);
      new_->SetCaption("Replace");
      new_->SetEnabled(words_[i] != t);
      delete_->SetEnabled(true);
      return;
    }
    // Relies on words_ being in ascending order of the folded text: the first larger word shows
    // that the typed one is absent, and is scrolled into view as the place where it would go.
    if (k > key) {
      entries_->EnsureVisible(static_cast<int>(i) + 1);
      entries_->SelectItem(0);
      new_->SetCaption("Add");
      new_->SetEnabled(true);
      delete_->SetEnabled(false);
      return;
    }
  }
  // Reached when the typed word sorts after every entry or the list is empty; the end of the list
  // is then brought into view.
  new_->SetCaption("Add");
  new_->SetEnabled(true);
  if (!words_.empty()) {
    entries_->EnsureVisible(static_cast<int>(words_.size()));
    entries_->SelectItem(0);
    delete_->SetEnabled(false);
  }
}

void frmVocabularyListEdit::cmdNewClick() {
  zt::Guard("frmVocabularyListEdit:cmdNew_Click", [&] { AddEntry(); });
}

// Stores the fields as one entry. False means that the engine refused it, which cmdSaveClick uses
// to keep the dialog open; an empty word is nothing to store and counts as success.
bool frmVocabularyListEdit::AddEntry() {
  const std::string word = zt::text::Trim(word_->Text());
  if (word.empty()) return true;
  const std::string definition = zt::text::Trim(definition_->Text());
  std::string related;
  // Blank boxes are skipped and each word gets a line feed after it, so "cat", a blank and "dog"
  // are passed as two lines.
  for (auto* r : related_) {
    const std::string w = zt::text::Trim(r->Text());
    if (!w.empty()) related += w + "\n";
  }
  if (lists_.Engine().AddListEntry(lst_, word, definition, related, 0) == 0) {
    // Say why nothing was stored, rather than losing the entry silently.
    lists_.Frame().MessageBox(Quoted(word) + " cannot be added to the list.", "", zt::mb::kInformation);
    return false;
  }
  VLlistChanged = true;
  const std::string key = zt::text::Fold(word);
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (zt::text::Fold(words_[i]) != key) continue;
    // The entry exists, so its spelling is updated in place and the fields are read back from the
    // engine.
    words_[i] = word;
    entries_->SetItemText(static_cast<int>(i) + 1, word);
    selectEntry(static_cast<int>(i) + 1, true);
    return true;
  }
  // A new word is read back with the whole list, so the engine decides its position; it is then
  // looked up again by its folded text to be selected.
  fillEntryList();
  showWordCount();
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (zt::text::Fold(words_[i]) == key) {
      entries_->SelectItem(static_cast<int>(i) + 1);
      entries_->EnsureVisible(static_cast<int>(i) + 1);
    }
  }
  return true;
}

void frmVocabularyListEdit::cmdDeleteClick() {
  zt::Guard("frmVocabularyListEdit:cmdDelete_Click", [&] {
    if (words_.empty()) return;
    // The view counts from 1 and words_ from 0, hence n - 1 below. The engine's entry is deleted
    // first, while words_ still holds its text.
    const int n = entries_->SelectedIndex();
    if (n < 1) return;
    lists_.Engine().DeleteListEntry(lst_, words_[static_cast<std::size_t>(n - 1)]);
    words_.erase(words_.begin() + (n - 1));
    entries_->RemoveItem(n);
    VLlistChanged = true;
    showWordCount();
    // Selects the entry that moved into the gap, or the new last one: deleting 3 of 5 selects 3,
    // deleting 5 of 5 selects 4.
    if (!words_.empty()) entries_->SelectItem(std::min(n, static_cast<int>(words_.size())));
  });
}

// An enabled Add or Replace button means the fields hold something not yet stored, so OK stores it
// first.
void frmVocabularyListEdit::cmdSaveClick() {
  // An entry the engine refuses keeps the dialog open: it is not lost.
  if (new_->Enabled() &&
      !zt::GuardValue("frmVocabularyListEdit:cmdSave_Click", false, [&] { return AddEntry(); })) {
    return;
  }
  accepted_ = true;
  Unload();
}

void frmVocabularyListEdit::cmdCancelClick() {
  // Cleared before Unload, so that OnQueryUnload closes without asking.
  VLlistChanged = false;
  accepted_ = false;
  Unload();
}

void frmVocabularyListEdit::cmdPreviousClick() {
  // Tells the wizard's caller to go back a page. The current place and size are kept in
  // VLdlgPlacement, from which a later Prepare can restore them.
  wizardPreviousHit = true;
  VLlistChanged = false;
  VLdlgPlacement = {Left(), Top(), Width(), Height()};
  accepted_ = false;
  Unload();
}

void frmVocabularyListEdit::OnQueryUnload(bool& cancel, int unloadMode) {
  (void)unloadMode;
  // OK, Cancel and Previous have set the flags so that they pass here; the question is for a form
  // closed in another way after the list was changed.
  if (accepted_ || !VLlistChanged) return;
  const int answer = lists_.Frame().MessageBox(
      "You have made changes to " + Quoted(Caption()) + ". Do you want to save your changes?", "Press Enter to exit",
      zt::mb::kYesNoCancel | 16);
  // 6 is Yes and 7 is No in the Windows message box results. No lets the form close with accepted_
  // still false; any other answer keeps it open.
  if (answer == 6) {
    accepted_ = true;
  } else if (answer != 7) {
    cancel = true;
  }
}

}  // namespace Vocabulary
