// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/frmvocabularywizard.h"

#include <algorithm>

#include "app/core/application.h"
#include "app/vocabulary/frmvocabularysearch.h"
#include "app/vocabulary/vocabularylists.h"
#include "outside/prediction/foresel.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"
#include "platform/forms/statusbar.h"
#include "platform/forms/textcontrols.h"

namespace Vocabulary {
namespace {

using zt::forms::CommandButton;

// The size in which the constructor lays out the controls and captures the layout. OnLoad falls
// back to it when no earlier placement is held.
constexpr int32_t kWidth = 7215, kHeight = 8220;
// The order matches the captions of the topN_ options, since cmdPowerRemoveClick uses the chosen
// option's index here. In the engine each list goes by its file name with "tmp/" in front, and
// OnUnload closes them by the same names.
constexpr const char* kCommonLists[] = {"en100.zwl", "en200.zwl", "en2000.zwl"};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// one is the whole phrase for a single item, while many is only the tail put after the number:
// with "1 word." and " words.", 1 gives "1 word." and 0 gives "0 words.".
std::string Count(std::size_t n, const char* one, const char* many) {
  return n == 1 ? std::string(one) : std::to_string(n) + many;
}

CommandButton& Button(zt::forms::Form& f, const char* name, const char* caption, zt::forms::Control* in,
                      int32_t left, int32_t top, int32_t width, int32_t height) {
  auto& b = f.Add<CommandButton>(name, in);
  b.Move(left, top, width, height);
  b.SetCaption(caption);
  return b;
}

zt::forms::Label& MakeLabel(zt::forms::Form& f, const char* name, const std::string& text, zt::forms::Control* in,
                            int32_t left, int32_t top, int32_t width, int32_t height, bool bold = false) {
  auto& l = f.Add<zt::forms::Label>(name, in);
  l.Move(left, top, width, height);
  l.SetCaption(text);
  l.SetWordWrap(true);
  if (bold) l.SetFontBold(true);
  return l;
}

std::vector<std::string> Items(const zt::forms::ListBox& box) {
  std::vector<std::string> out;
  for (int i = 0; i < box.ListCount(); ++i) out.push_back(box.List(i));
  return out;
}

}  // namespace

// Keeps words sorted by folded key with one entry for each key. The binary search relies on that
// order, so the vector must be empty at first or filled by this function alone.
void AddSortedWord(std::vector<std::string>& words, const std::string& word) {
  const std::string key = zt::text::Fold(word);
  auto at = std::lower_bound(words.begin(), words.end(), key,
                             [](const std::string& w, const std::string& k) { return zt::text::Fold(w) < k; });
  if (at == words.end() || zt::text::Fold(*at) != key) {
    words.insert(at, word);
    return;
  }
  if (*at == word) return;
  const std::u32string w = zt::text::Decode(word);
  // Of two spellings with the same key, one whose first character is already lower case wins:
  // "Apple" then "apple" leaves "apple", and a later "Apple" changes nothing. Overwriting in place
  // keeps the order, as the keys are equal.
  if (!w.empty() && zt::text::ToLower(w[0]) == w[0]) *at = word;
}

// Adds the words of text to those already in words, so several pages can be gathered by repeated
// calls. keep, when given, is asked with a word's start and length in the decoded text and can
// turn the word down; without it each word of two or more characters is taken.
void CollectWords(const std::u32string& text, std::vector<std::string>& words,
                  const std::function<bool(int32_t, int32_t)>& keep) {
  const int32_t end = static_cast<int32_t>(text.size());
  int32_t pos = 0;
  while (pos < end) {
    const int32_t start = pos;
    const std::string word = ScanWord(text, pos, end);
    const int32_t length = static_cast<int32_t>(zt::text::Length(word));
    // For "a cat" the first pass finds "a" at 0 and drops it for its length; the scan then resumes
    // at 2 and takes "cat" with start 2 and length 3. An empty result, from text that starts with
    // no word, is dropped by the same test.
    if (length > 1 && (!keep || keep(start, length))) AddSortedWord(words, word);
    if (pos >= end) break;
    // This step goes past the character that ended the word without examining it, so pos grows in
    // each pass and the loop ends.
    SkipToLetter(text, pos, end);
  }
}

frmVocabularyWizard::frmVocabularyWizard(VocabularyLists& lists) : Form("frmVocabularyWizard"), lists_(lists) {
  SetBorderStyle(zt::forms::BorderStyle::Sizable);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  // OnLoad places the window itself, from the held placement or in the middle of the screen.
  SetStartUpPosition(zt::forms::StartUpPosition::Manual);

  step1_ = &Add<zt::forms::Frame>("step1Frame");
  step1_->SetBorderStyle(0);
  step1_->Move(120, 0, 6915, 7095);
  MakeLabel(*this, "step1Label", "Create New Vocabulary List", step1_, 120, 120, 6600, 495, true);
  const char* how[] = {"Create Vocabulary List from words I type", "Create Vocabulary List from:"};
  for (int i = 0; i < 2; ++i) {
    auto& o = Add<zt::forms::OptionButton>("optionCreateHow(" + std::to_string(i) + ")", step1_);
    o.Move(480, 2040 + 600 * i, i == 0 ? 6015 : 6255, 495);
    o.SetCaption(how[i]);
    o.Click = [this, i] { ChooseCreateHow(i); };
    createHow_[i] = &o;
  }
  docList_ = &Add<zt::forms::ComboBox>("docListCombo", step1_, zt::forms::ComboStyle::DropDownList);
  docList_->Move(3720, 2760, 2535, 315);
  docList_->Click = [this] { ChooseDocument(docList_->ListIndex()); };
  extractFrame_ = &Add<zt::forms::Frame>("bogusFrame", step1_);
  extractFrame_->SetBorderStyle(0);
  extractFrame_->Move(840, 3360, 5295, 1695);
  const char* which[] = {"Extract Highlighted words only", "Extract all words"};
  for (int i = 0; i < 2; ++i) {
    auto& o = Add<zt::forms::OptionButton>("optionextractWhichWords(" + std::to_string(i) + ")", extractFrame_);
    o.Move(0, 120 + 600 * i, 4815, 495);
    o.SetCaption(which[i]);
    o.Click = [this, i] { ChooseExtract(i); };
    extract_[i] = &o;
  }
  advice_ = &MakeLabel(*this, "lblListFromDocAdvice", "", step1_, 840, 5160, 4095, 1695);

  step3_ = &Add<zt::forms::Frame>("step3Frame");
  step3_->SetBorderStyle(0);
  step3_->Move(120, 0, 6915, 7095);
  found_ = &MakeLabel(*this, "foundWordsLabel", "", step3_, 120, 120, 6735, 375, true);
  MakeLabel(*this, "inWordsLabel", "Words in list", step3_, 120, 600, 3015, 255);
  words_ = &Add<zt::forms::ListBox>("wordsListBox", step3_, true);
  words_->Move(120, 840, 3015, 5910);
  words_->SetMultiSelect(2);
  words_->SelectionChange = [this] { updateButtons(); };
  // Key 46 here moves the selected words to the removed list, from which they can be brought back;
  // the same key in that other list discards an entry.
  words_->KeyDown = [this](int& key, int) {
    if (key == 46) cmdRmWordClick();
  };
  count_ = &MakeLabel(*this, "wordCountLabel", "", step3_, 120, 6780, 2775, 255);
  rmWord_ = &Button(*this, "cmdRmWord", ">>", step3_, 3285, 1320, 375, 375);
  rmWord_->Click = [this] { cmdRmWordClick(); };
  addWord_ = &Button(*this, "cmdAddWord", "<<", step3_, 3285, 1920, 375, 375);
  addWord_->Click = [this] { cmdAddWordClick(); };
  auto& outWords = MakeLabel(*this, "outWordsLabel", "Words removed from list", step3_, 3810, 600, 3015, 255);
  removed_ = &Add<zt::forms::ListBox>("removedWordsListBox", step3_, true);
  removed_->Move(3810, 840, 3015, 2790);
  removed_->SetMultiSelect(2);
  removed_->SelectionChange = [this] { updateButtons(); };
  removed_->KeyDown = [this](int& key, int) {
    if (key != 46) return;
    const int i = removed_->ListIndex();
    if (i < 0) return;
    removed_->RemoveItem(i);  // gone for good
    updateCounts();
    // The entry that moved up into the gap becomes current, or the new last one: after removing
    // index 3 of four entries, index 2 is chosen. An emptied list gets no index.
    if (removed_->ListCount() > 0) removed_->SetListIndex(std::min(i, removed_->ListCount() - 1));
  };
  removedCount_ = &MakeLabel(*this, "nWordsRemovedLabel", "", step3_, 3810, 3720, 2055, 255);
  removeFrame_ = &Add<zt::forms::Frame>("removeOptionsFrame", step3_);
  removeFrame_->Move(3810, 4125, 3015, 2610);
  removeFrame_->SetCaption("Remove");
  misspelled_ = &Add<zt::forms::CheckBox>("rmMisspellingsCheckBox", removeFrame_);
  misspelled_->Move(120, 240, 2655, 375);
  misspelled_->SetCaption("Misspelled words");
  misspelled_->Click = [this] { updateButtons(); };
  common_ = &Add<zt::forms::CheckBox>("rmCommonCheckBox", removeFrame_);
  common_->Move(120, 600, 2655, 375);
  common_->SetCaption("Common English words");
  common_->Click = [this] { updateButtons(); };
  const char* sizes[] = {"100 most common", "200 most common", "2000 most common"};
  for (int i = 0; i < 3; ++i) {
    auto& o = Add<zt::forms::OptionButton>("topNOption(" + std::to_string(i) + ")", removeFrame_);
    o.Move(360, 960 + 285 * i, 2415, 255);
    o.SetCaption(sizes[i]);
    topN_[i] = &o;
  }
  powerRemove_ = &Button(*this, "cmdPowerRemove", "Remove", removeFrame_, 1680, 2040, 1095, 375);
  powerRemove_->Click = [this] { cmdPowerRemoveClick(); };

  previous_ = &Button(*this, "cmdPrevious", "<< Previous", nullptr, 1320, 7185, 1335, 495);
  previous_->Click = [this] { cmdPreviousClick(); };
  next_ = &Button(*this, "cmdNext", "Next >>", nullptr, 2760, 7185, 1335, 495);
  next_->SetDefault(true);
  next_->Click = [this] { cmdNextClick(); };
  cancel_ = &Button(*this, "cmdCancel", "&Cancel", nullptr, 4200, 7185, 1335, 495);
  cancel_->SetCancel(true);
  cancel_->Click = [this] { cmdCancelClick(); };
  help_ = &Button(*this, "cmdHelp", "&Help", nullptr, 5640, 7185, 1335, 495);
  help_->Click = [this] {
    lists_.Frame().ShowHelpTopic(step_ == 1 ? "dboxes/tools_menu/db_create_vocab_list_1"
                                            : "dboxes/tools_menu/db_create_vocab_list_2");
  };
  status_ = &Add<zt::forms::StatusBar>("StatusBar1");
  status_->AddPanel("status", zt::forms::PanelAutoSize::Spring);

  Resize(kWidth, kHeight);
  // The width gained is shared between the two word lists: the left one grows by half, the buttons
  // between them move by half, and the right one both moves and grows by half, so its right edge
  // keeps up with the window. The first page is not registered and keeps its size.
  layout_.Add(*step3_, kGrowWidth | kGrowHeight);
  for (CommandButton* b : {previous_, next_, cancel_, help_}) layout_.Add(*b, kMoveRight | kMoveDown);
  layout_.Add(*words_, kGrowWidthHalf | kGrowHeight);
  layout_.Add(*rmWord_, kMoveRightHalf | kMoveDown);
  layout_.Add(*addWord_, kMoveRightHalf | kMoveDown);
  layout_.Add(*removed_, kMoveRightHalf | kGrowWidthHalf | kGrowHeight);
  layout_.Add(outWords, kMoveRightHalf);
  layout_.Add(*removedCount_, kMoveRightHalf | kMoveDown);
  layout_.Add(*removeFrame_, kMoveRightHalf | kMoveDown);
  layout_.Add(*count_, kMoveDown);
  // Capture has to follow the Resize to the design size and the Add calls, and the frame is
  // watched only afterwards, so that no resize applies a layout that has not been captured yet.
  layout_.Capture(*this);
  zt::forms::WatchFrame(
      *this,
      [this] {
        PlaceStatusBar(*status_, *this);
        layout_.Apply(*this);
      },
      nullptr);
}

// The handlers capture this and use members that are destroyed before the Form base is. They are
// detached first so that a late event from a control or the frame finds nothing to call.
frmVocabularyWizard::~frmVocabularyWizard() {
  zt::forms::WatchFrame(*this, nullptr, nullptr);
  for (auto* o : createHow_) o->Click = nullptr;
  for (auto* o : extract_) o->Click = nullptr;
  docList_->Click = nullptr;
  words_->SelectionChange = nullptr;
  words_->KeyDown = nullptr;
  removed_->SelectionChange = nullptr;
  removed_->KeyDown = nullptr;
  misspelled_->Click = nullptr;
  common_->Click = nullptr;
}

std::vector<std::string> frmVocabularyWizard::Words() const { return Items(*words_); }
std::vector<std::string> frmVocabularyWizard::RemovedWords() const { return Items(*removed_); }
// The label keeps its last caption while hidden, so visibility decides whether there is any advice
// to report.
std::string frmVocabularyWizard::AdviceText() const { return advice_->Visible() ? advice_->Caption() : ""; }
std::string frmVocabularyWizard::CreateFromDocumentCaption() const { return createHow_[1]->Caption(); }
std::string frmVocabularyWizard::FoundWordsText() const { return found_->Caption(); }
std::string frmVocabularyWizard::WordCountText() const { return count_->Caption(); }
bool frmVocabularyWizard::NextEnabled() const { return next_->Enabled(); }

// Runs when the window is loaded, not at each Show: a window that was only hidden comes back with
// its controls as they were. A placement counts only when both width and height are positive.
void frmVocabularyWizard::OnLoad() {
  if (placement_.width > 0 && placement_.height > 0) {
    Move(placement_.left, placement_.top);
    Resize(placement_.width, placement_.height);
  } else {
    Resize(kWidth, kHeight);
    Move(zt::forms::Runtime::ScreenWidthTwips() / 2 - kWidth / 2,
         zt::forms::Runtime::ScreenHeightTwips() / 2 - kHeight / 2);
  }
  if (step_ != 1) return;  // shown again on the page it left
  fillDocList();
  for (auto* o : createHow_) o->SetValue(false);
  extract_[0]->SetValue(false);
  extract_[1]->SetValue(true);
  // The choice of words is preset to all words but stays disabled until ChooseCreateHow(1) turns
  // it on.
  for (auto* o : extract_) o->SetEnabled(false);
  // This comes last because ChooseExtract enables Next whenever it runs, while showStep1 sets Next
  // from the two create options, both off at this point.
  showStep1();
}

void frmVocabularyWizard::OnUnload() {
  stopRequested_ = true;
  FORESELLibCtl::Predictor& engine = lists_.Engine();
  // Each of the three is closed, whether or not cmdPowerRemoveClick loaded it during this showing.
  for (const char* file : kCommonLists) engine.CloseList(std::string("tmp/") + file);
}

// Fills docList_ and docTags_ in step, so that entry i of the combo box stands for the document
// docTags_[i]. Both must be changed together.
void frmVocabularyWizard::fillDocList() {
  docList_->Clear();
  docTags_.clear();
  VocabularyDocuments& docs = lists_.Documents();
  const int16_t active = docs.ActiveDocTag();
  const auto open = docs.OpenDocuments();
  // The handler is taken off while the list is filled, because preselecting the active document
  // could otherwise reach ChooseDocument and tick "from document" before the user has chosen
  // anything.
  auto click = std::move(docList_->Click);
  for (const auto& d : open) {
    docList_->AddItem(d.caption);
    docTags_.push_back(d.doc);
    // The last document's tag remains here. That matters when exactly one is open, as showStep3
    // then uses this value without consulting the combo box.
    srcDocTag_ = d.doc;
    if (d.doc == active) docList_->SetListIndex(static_cast<int>(docTags_.size()) - 1);
  }
  docList_->Click = std::move(click);
  // A single document is named in the option's own caption, since showStep1 hides the combo box in
  // that case.
  if (open.size() == 1) {
    createHow_[1]->SetCaption("Create Vocabulary List from " + Quoted(open[0].caption));
  } else if (open.empty()) {
    createHow_[1]->SetCaption("Create Vocabulary List from document");
  } else {
    createHow_[1]->SetCaption("Create Vocabulary List from");
  }
}

// Shows page 1 and works out whether a list can be made from a document at all. Any reason against
// it is shown in place of the extraction options, and only typing the words remains on offer.
void frmVocabularyWizard::showStep1() {
  step3_->SetVisible(false);
  step1_->SetVisible(true);
  step_ = 1;
  previous_->SetEnabled(false);
  next_->SetEnabled(createHow_[0]->Value() || createHow_[1]->Value());
  static const char* const kReasons[] = {
      "",
      "You must wait for scanning to finish before you can create a list from an existing document.",
      "You must exit Edit Underlying Text before you can create a list from an existing document.\r\n"
      "(You can use CTRL F10.)",
      "You must exit the Zone Editor before you can create a list from an existing document.",
      "You must exit the Header/Footer Editor before you can create a list from an existing document."};
  const int blocked = lists_.Documents().DocumentWordsBlocked();
  // Results from 1 to 4 select a text; any other value counts as not blocked. The empty entry at 0
  // only keeps the indexes aligned.
  std::string reason = blocked >= 1 && blocked <= 4 ? kReasons[blocked] : "";
  if (reason.empty() && docTags_.empty()) {
    reason = "To create a list from an existing document, close the vocabulary list dialogs and open a document.";
  }
  if (!reason.empty()) {
    extractFrame_->SetVisible(false);
    // The advice moves up to where the hidden extraction frame begins, from 5160 to 3360 in the
    // design layout.
    advice_->Move(advice_->Left(), extractFrame_->Top());
    createHow_[1]->SetEnabled(false);
    createHow_[1]->SetValue(false);
    docList_->SetVisible(false);
    advice_->SetCaption(reason);
    advice_->SetVisible(true);
    return;
  }
  createHow_[1]->SetEnabled(true);
  // At least one document is open here, because an empty docTags_ has given a reason above. The
  // combo box therefore appears from two documents on.
  docList_->SetVisible(docTags_.size() != 1);
  advice_->SetVisible(false);
  extractFrame_->SetVisible(true);
}

// Serves both the option's Click and callers in code. The value is set only when it is still off,
// so a Click raised by setting it would not set it again.
void frmVocabularyWizard::ChooseCreateHow(int option) {
  if (!createHow_[option]->Value()) createHow_[option]->SetValue(true);
  const bool fromDocument = option == 1;
  for (auto* o : extract_) o->SetEnabled(fromDocument);
  next_->SetEnabled(true);
}

void frmVocabularyWizard::ChooseExtract(int option) {
  if (!extract_[option]->Value()) extract_[option]->SetValue(true);
  next_->SetEnabled(true);
}

void frmVocabularyWizard::ChooseDocument(int index) {
  // Called from the combo box's own Click, index is already the current one and this block is
  // skipped. It acts for callers in code, with the handler lifted so that the change does not call
  // back into this method.
  if (index >= 0 && docList_->ListIndex() != index) {
    auto click = std::move(docList_->Click);
    docList_->SetListIndex(index);
    docList_->Click = std::move(click);
  }
  // Picking a document implies the "from document" choice, unless showStep1 has disabled it.
  if (createHow_[1]->Enabled()) ChooseCreateHow(1);
}

// From page 1 the document route stays in this window and goes to the word page, while the typed
// route hides it so that runWizard can open the editor. From the word page it hides too, and
// leave_ tells runWizard which way was taken.
void frmVocabularyWizard::cmdNextClick() {
  // Ends a word loop that may still be running: such a loop lets events through and checks this
  // flag as it goes.
  stopRequested_ = true;
  if (step_ == 3) {
    leave_ = Leave::kFinish;
    // Hidden rather than unloaded, because Finish still reads the words from the list box and a
    // cancelled save dialog brings this page back.
    Hide();
    return;
  }
  if (createHow_[1]->Value()) {
    showStep3();
  } else if (createHow_[0]->Value()) {
    leave_ = Leave::kTyped;
    Hide();
  }
}

void frmVocabularyWizard::cmdPreviousClick() {
  stopRequested_ = true;
  if (step_ == 3) showStep1();
}

// The emptied path is what runWizard returns, so the caller gets "" for a cancelled wizard.
void frmVocabularyWizard::cmdCancelClick() {
  stopRequested_ = true;
  listPath_.clear();
  leave_ = Leave::kCancel;
  Unload();
}

void frmVocabularyWizard::showStep3() {
  if (docTags_.size() > 1) {
    const int i = docList_->ListIndex();
    // 0 stands for no choice and leads back to page 1 below, as does a tag whose document is no
    // longer among the open ones.
    srcDocTag_ = i >= 0 && i < static_cast<int>(docTags_.size()) ? docTags_[static_cast<std::size_t>(i)] : 0;
  }
  const auto open = lists_.Documents().OpenDocuments();
  std::string caption;
  for (const auto& d : open) {
    if (d.doc == srcDocTag_) caption = d.caption;
  }
  if (srcDocTag_ < 1 || caption.empty()) {
    showStep1();
    return;
  }
  step1_->SetVisible(false);
  step3_->SetVisible(true);
  previous_->SetEnabled(true);
  step_ = 3;
  const bool highlighted = extract_[0]->Value();
  found_->SetCaption(std::string(highlighted ? "Highlighted words from " : "All words from ") + Quoted(caption) +
                     ".");
  words_->Clear();
  removed_->Clear();
  count_->SetCaption("");
  // Next and the removal controls stay off while words are gathered, since events can be handled
  // meanwhile. updateButtons at the end turns on what the result allows.
  next_->SetEnabled(false);
  removedCount_->SetVisible(false);
  powerRemove_->SetEnabled(false);
  topN_[0]->SetValue(true);
  for (auto* o : topN_) o->SetEnabled(false);
  misspelled_->SetValue(0);
  common_->SetValue(0);
  misspelled_->SetEnabled(false);
  common_->SetEnabled(false);
  rmWord_->SetEnabled(false);
  addWord_->SetEnabled(false);
  // cmdNextClick has just set the flag on the way here; without this reset, collecting from
  // recognised pages would stop before the first page.
  stopRequested_ = false;
  collectWords();
  count_->SetCaption(Count(static_cast<std::size_t>(words_->ListCount()), "1 word.", " words."));
  updateButtons();
}

// Takes the words from one of three sources: the document's text box, the highlighted text of its
// image, or the recognised text of its pages. A document without a text box object where one is
// expected gives an empty list.
void frmVocabularyWizard::collectWords() {
  VocabularyDocuments& docs = lists_.Documents();
  // A local copy, so that events handled between pages cannot switch the source halfway.
  const int16_t doc = srcDocTag_;
  const bool highlighted = extract_[0]->Value();
  std::vector<std::string> words;
  if (docs.OnTextBox(doc)) {
    if (ATX45Lib::TextDocument* box = docs.TextBox(doc)) {
      const std::u32string text = zt::text::Decode(box->Text());
      if (highlighted) {
        // The offsets passed on count characters of the decoded box text, and the document is
        // asked about that same range.
        CollectWords(text, words, [&](int32_t start, int32_t length) {
          return docs.TextHighlighted(doc, start, length);
        });
      } else {
        CollectWords(text, words);
      }
    }
  } else if (highlighted) {
    CollectWords(zt::text::Decode(lists_.Images().ImageHighlightText(doc)), words);
  } else {
    for (const std::string& page : docs.RecognisedPageTexts(doc)) {
      // Stopping ends the reading only; the words of the pages already read are still put in the
      // list.
      if (stopRequested_) break;
      CollectWords(zt::text::Decode(page), words);
      lists_.Frame().DoEvents();
    }
  }
  setWords(std::move(words));
}

void frmVocabularyWizard::setWords(std::vector<std::string> words) {
  words_->Clear();
  words_->SetItems(words);
}

void frmVocabularyWizard::moveSelected(zt::forms::ListBox& from, zt::forms::ListBox& to) {
  int lowest = -1;
  // Runs from the end so that removing an entry does not shift those still to be visited. lowest
  // ends as the smallest index removed.
  for (int i = from.ListCount() - 1; i >= 0; --i) {
    if (!from.Selected(i)) continue;
    to.AddItem(from.List(i));
    from.RemoveItem(i);
    lowest = i;
  }
  if (lowest < 0) return;
  updateCounts();
  if (lowest < from.ListCount()) {
    // The entry that followed the lowest removed one is selected, so repeated presses work down
    // the list. With entries 1 and 3 of five moved, the former entry 2 now has index 1 and is
    // selected; if nothing follows, the last entry is.
    from.SetSelected(lowest, true);
  } else if (lowest > 0 && from.ListCount() > 0) {
    from.SetSelected(from.ListCount() - 1, true);
  }
  updateButtons();
}

void frmVocabularyWizard::cmdRmWordClick() { moveSelected(*words_, *removed_); }
void frmVocabularyWizard::cmdAddWordClick() { moveSelected(*removed_, *words_); }

void frmVocabularyWizard::SetRemoveOptions(bool misspelled, bool common, int topN) {
  misspelled_->SetValue(misspelled ? 1 : 0);
  common_->SetValue(common ? 1 : 0);
  // Values outside 0 to 2 are brought to the nearest option, so 5 selects the 2000 most common
  // words.
  topN_[std::clamp(topN, 0, 2)]->SetValue(true);
  updateButtons();
}

// Moves the words that pass test to the removed list, from the last entry to the first so that
// removals leave the lower indexes valid. When stopped, it leaves the words already moved where
// they are.
void frmVocabularyWizard::removeWhere(const std::function<bool(const std::string&)>& test) {
  stopRequested_ = false;
  for (int i = words_->ListCount() - 1; i >= 0; --i) {
    if (stopRequested_) return;
    // At each index divisible by 50 the counts are refreshed and events let through, which is what
    // gives a button the chance to set stopRequested_.
    if (i % 50 == 0) {
      updateCounts();
      lists_.Frame().DoEvents();
      if (i >= words_->ListCount()) continue;
    }
    const std::string word = words_->List(i);
    if (!test(word)) continue;
    removed_->AddItem(word);
    words_->RemoveItem(i);
  }
  updateCounts();
}

void frmVocabularyWizard::cmdPowerRemoveClick() {
  zt::Guard("frmVocabularyWizard:cmdPowerRemove_Click", [&] {
    // Common words go first, so the spelling check afterwards has only the remaining words to
    // test. Both steps look at the count again, as the first may empty the list.
    if (words_->ListCount() > 0 && common_->Value() == 1) {
      int size = 0;
      for (int i = 0; i < 3; ++i) {
        if (topN_[i]->Value()) size = i;
      }
      const std::string name = std::string("tmp/") + kCommonLists[size];
      FORESELLibCtl::Predictor& engine = lists_.Engine();
      const std::string path = lists_.Frame().Folders().commonFiles + "/" + kCommonLists[size];
      // A list loaded by an earlier press is used again, and LoadList is called only when it is
      // not there. If loading gives 0, the common-word step is passed over and the spelling step
      // still runs.
      if (engine.IsListLoaded(name) != 0 || engine.LoadList(name, path, 0) != 0) {
        removeWhere([&](const std::string& w) { return engine.IsInList(name, w) != 0; });
      }
    }
    if (words_->ListCount() > 0 && misspelled_->Value() == 1) {
      app::WordCheck& spelling = *lists_.Ports().spelling;
      spelling.SpellCheckInit();
      removedCount_->SetVisible(true);
      removeWhere([&](const std::string& w) { return !spelling.IsWordCorrect(w); });
    }
    updateButtons();
  });
}

void frmVocabularyWizard::updateCounts() {
  count_->SetCaption(Count(static_cast<std::size_t>(words_->ListCount()), "1 word.", " words."));
  removedCount_->SetVisible(true);
  removedCount_->SetCaption(
      Count(static_cast<std::size_t>(removed_->ListCount()), "1 word removed.", " words removed."));
}

// Sets the enabled state of the word page's buttons and options from the lists and check boxes
// alone, so it can be called after any change. Next needs at least one word, the size options need
// the common-words box ticked, and Remove needs words and at least one box ticked.
void frmVocabularyWizard::updateButtons() {
  rmWord_->SetEnabled(words_->SelCount() > 0);
  addWord_->SetEnabled(removed_->SelCount() > 0);
  const bool any = words_->ListCount() > 0;
  next_->SetEnabled(any);
  misspelled_->SetEnabled(any);
  common_->SetEnabled(any);
  for (auto* o : topN_) o->SetEnabled(any && common_->Value() == 1);
  powerRemove_->SetEnabled(any && (common_->Value() == 1 || misspelled_->Value() == 1));
}

// Enters the words left in the list box into the engine's list lst_ and records the path for
// runWizard to return. It must run before the window is unloaded, since the words are read from
// its control.
void frmVocabularyWizard::Finish(const std::string& path) {
  FORESELLibCtl::Predictor& engine = lists_.Engine();
  std::size_t refused = 0;
  for (const std::string& word : Words()) {
    if (engine.AddListEntry(lst_, word, "", "", 0) == 0) ++refused;
  }
  // Words the engine refuses are said, not dropped in silence.
  if (refused > 0) {
    lists_.Frame().MessageBox(Count(refused, "1 word", " words") + " could not be added to the list.", "", 64);
  }
  listPath_ = path;
}

std::string frmVocabularyWizard::SaveDialog() {
  VocabularyFrame& frame = lists_.Frame();
  return frame.FileDialog(1, "Vocabulary Lists|*.zwl", lst_, frame.Folders().userFolder);
}

// The editor as the wizard's second page; false to show page 1 again.
bool frmVocabularyWizard::RunEditorPage() {
  // Each pass opens a new editor on the same list. Another pass follows only when the editor was
  // accepted but the save dialog gave no path.
  for (;;) {
    frmVocabularyListEdit editor(lists_);
    const bool accepted = editor.editList(lst_, lst_, options_, true, {Left(), Top(), Width(), Height()});
    if (accepted) {
      const std::string path = SaveDialog();
      if (path.empty()) continue;
      listPath_ = path;
      return true;
    }
    // Leaving the editor without accepting and without Previous ends the wizard; listPath_ is
    // still empty then, so runWizard returns "".
    if (!editor.wizardPreviousHit) return true;
    FORESELLibCtl::Predictor& engine = lists_.Engine();
    // Closing and creating the list again drops the words typed so far, so page 1 starts from an
    // empty list. If it cannot be created, the wizard ends with no path.
    engine.CloseList(lst_);
    if (engine.CreateList(lst_) == 0) return true;
    const DialogPlacement p = editor.VLdlgPlacement;
    // Page 1 takes over the editor's position and size, so the wizard seems to stay in one window.
    if (p.width > 0 && p.height > 0) placement_ = p;
    return false;
  }
}

void frmVocabularyWizard::Prepare(const std::string& lst, const std::string& dlgCaption,
                                  const VocabularyListInfo& options) {
  listPath_.clear();
  lst_ = lst;
  options_ = options;
  // OnLoad fills page 1 only while this is 1, so it has to be set before the window is shown.
  step_ = 1;
  SetCaption(dlgCaption);
}

// Runs the wizard until it is finished or given up and returns the chosen path, "" when there is
// none. Each round shows the window modally, then acts on leave_; the editor and the save dialog
// open between rounds, while this window is hidden.
std::string frmVocabularyWizard::runWizard(const std::string& lst, const std::string& dlgCaption,
                                           VocabularyListInfo& options) {
  Prepare(lst, dlgCaption, options);
  for (;;) {
    // Reset for each showing, so a window closed by other means than its buttons leaves kNone and
    // ends the loop, as Cancel does.
    leave_ = Leave::kNone;
    // OnLoad applies the placement only when loading; a window that was merely hidden has to be
    // moved here to follow the editor.
    if (Loaded() && placement_.width > 0 && placement_.height > 0) {
      Move(placement_.left, placement_.top);
      Resize(placement_.width, placement_.height);
    }
    {
      // The inner block ends the guard as soon as the modal showing is over, before the editor or
      // the save dialog is opened.
      const app::ModalDialogGuard modal;
      Show(true);
    }
    if (leave_ == Leave::kTyped) {
      if (RunEditorPage()) break;
      continue;  // page 1 again, with the list emptied
    }
    if (leave_ == Leave::kFinish) {
      const std::string path = SaveDialog();
      if (path.empty()) continue;  // the word page again, as it was
      Finish(path);
    }
    break;
  }
  if (Loaded()) Unload();
  // The flags and colour are copied back however the wizard ended, so the caller should go by the
  // returned path to tell whether a list was made.
  options.SetFlags(options_.Flags());
  options.clr = options_.clr;
  return listPath_;
}

}  // namespace Vocabulary
