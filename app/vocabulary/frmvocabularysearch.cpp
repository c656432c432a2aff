// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/frmvocabularysearch.h"

#include <algorithm>

#include "app/core/application.h"
#include "app/core/usersettings.h"
#include "app/textedit/textsearch.h"
#include "app/vocabulary/vocabularylists.h"
#include "controls/speech/insertmarksctrl.h"
#include "outside/prediction/foresel.h"
#include "outside/richtext/atx45.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/buttons.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"
#include "platform/forms/statusbar.h"

namespace Vocabulary {
namespace {

using zt::forms::CommandButton;

// Looks for words of a vocabulary list in the active document, shows the word found with its
// related words and definitions, and can put one of them in its place. PrepareSearch sets it up
// for searching, PrepareWordChoice for picking a word for the prediction window; both fill items_
// through fillItems, and selected_ says which item the buttons and the speech refer to. Text boxes
// are searched by character, page images by word number. While an item is spoken, speakItem sets
// the state that vocabularyBookmark moves on at each mark, and stopSpeaking ends it.
constexpr int16_t kListSearched = 335;
constexpr int16_t kListWordReplaced = 336;
constexpr const char* kEndOfDocument = "Hit end of document.";
// The mark that ends the word part of the spoken help.
constexpr int32_t kWordPartMark = 222;
// The protection both boxes carry except while a method here writes to them.
constexpr int16_t kLocked = -1;
// The dialog speaks on the voice of the reading language, however it is
// set (the top bit of a language id).
constexpr int32_t kReadingLanguage = 0x8000;

bool IsScanLetter(char32_t c) { return zt::text::IsLetter(c); }
bool IsScanDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// These hold a word together only when a letter follows; ScanWord makes that test.
bool IsJoiner(char32_t c) { return c == U'\'' || c == U'-' || c == U'\u00AC'; }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

CommandButton& Button(zt::forms::Form& f, const char* name, const char* caption, int32_t left, int32_t top,
                      int32_t width, int32_t height) {
  auto& b = f.Add<CommandButton>(name);
  b.Move(left, top, width, height);
  b.SetCaption(caption);
  zt::forms::Font font = b.GetFont();
  font.name = "MS Sans Serif";
  font.size = 9.75;
  b.SetFont(font);
  return b;
}

// Leading then trailing characters that are neither letters nor digits
// come off; how many came off the front.
std::string Trimmed(const std::string& text, int32_t& front, int32_t& back) {
  const std::u32string w = zt::text::Decode(text);
  auto alnum = [](char32_t c) { return zt::text::IsLetter(c) || zt::text::IsDigit(c); };
  // "(cat)." gives "cat" with one character off the front and two off the back. Text without a
  // letter or digit gives an empty string, and its whole length counts as front. The counts are in
  // characters, not bytes, to fit box positions.
  std::size_t first = 0, last = w.size();
  while (first < last && !alnum(w[first])) ++first;
  while (last > first && !alnum(w[last - 1])) --last;
  front = static_cast<int32_t>(first);
  back = static_cast<int32_t>(w.size() - last);
  return zt::text::Encode(w.substr(first, last - first));
}

}  // namespace

// Takes the word that starts at pos and moves pos to where it stopped. "mother-in-law" and "cat's"
// are each one word. On a blank it returns an empty string and does not move, so a loop needs
// SkipToLetter between calls.
std::string ScanWord(const std::u32string& text, int32_t& pos, int32_t end) {
  std::u32string word;
  // Limits end to the text, so a caller may pass a larger value.
  end = std::min<int32_t>(end, static_cast<int32_t>(text.size()));
  while (pos < end) {
    const char32_t c = text[static_cast<std::size_t>(pos)];
    if (IsScanLetter(c) || IsScanDigit(c)) {
      word += c;
      ++pos;
      continue;
    }
    if (!IsJoiner(c)) break;
    // A joiner with no letter after it ends the word: "cat' " gives "cat" with pos behind the
    // apostrophe, and "well-3" gives "well" with pos on the 3.
    if (pos + 1 >= end || !IsScanLetter(text[static_cast<std::size_t>(pos + 1)])) {
      ++pos;  // the joiner is passed, not taken
      break;
    }
    word += c;
    word += text[static_cast<std::size_t>(pos + 1)];
    pos += 2;
  }
  return zt::text::Encode(word);
}

// Steps at least once before it looks, so a letter already under pos is passed and a calling loop
// always gets on. It halts on letters, not on digits, and at end when none is left.
void SkipToLetter(const std::u32string& text, int32_t& pos, int32_t end) {
  end = std::min<int32_t>(end, static_cast<int32_t>(text.size()));
  while (pos < end) {
    ++pos;
    if (pos < end && IsScanLetter(text[static_cast<std::size_t>(pos)])) return;
  }
  pos = std::max(pos, end);
}

// Does a ScanWord at the box's caret and leaves the caret where the scan stopped, with the next
// character selected unless the text is at its end.
std::string VLtextGetNextWord(ATX45Lib::TextDocument& box, int32_t end) {
  const std::u32string text = zt::text::Decode(box.Text());
  int32_t pos = box.SelStart();
  const std::string word = ScanWord(text, pos, end);
  box.SetSelect(false);
  box.SetSelStart(pos);
  box.SetSelLength(pos < static_cast<int32_t>(text.size()) ? 1 : 0);
  return word;
}

// The same step for SkipToLetter: the caret lands on the next letter, or at end, with nothing
// selected.
void VLtextSkipWhite(ATX45Lib::TextDocument& box, int32_t end) {
  const std::u32string text = zt::text::Decode(box.Text());
  int32_t pos = box.SelStart();
  SkipToLetter(text, pos, end);
  box.SetSelect(false);
  box.SetSelStart(pos);
  box.SetSelLength(0);
}

frmVocabularySearch::frmVocabularySearch(VocabularyLists& lists)
    : Form("frmVocabularySearch"), lists_(lists) {
  SetBorderStyle(zt::forms::BorderStyle::Sizable);
  SetCaption("Vocabulary");
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(zt::forms::StartUpPosition::CenterOwner);
  zt::forms::Font font;
  font.name = "Arial";
  font.size = 14;
  SetFont(font);
  // Both boxes are read-only for the user; the program writes them.
  entries_ = &Add<ATX45Lib::ATX45>("entryList");
  entries_->Move(120, 120, 1455, 1980);
  entries_->Click = [this] { entryListClick(ParagraphAtCaret()); };
  // A double click takes the word and closes the dialog in word choice; in search mode it just
  // silences the speech.
  entries_->DblClick = [this] {
    stopSpeaking();
    setStatus("");
    if (!wordChoiceMode_) return;
    if (selected_ < static_cast<int>(items_.size())) chosen_ = items_[static_cast<std::size_t>(selected_)].word;
    Unload();
  };
  help_ = &Add<ATX45Lib::ATX45>("wordHelp");
  help_->Move(1680, 120, 2895, 1980);
  help_->SetScrollBars(2);
  for (ATX45Lib::ATX45* box : {entries_, help_}) {
    box->SetWriteProtect(kLocked);
    box->SetFontName(app::Settings.FontName);
    box->SetFontSize(app::Settings.FontSize);
    box->SetBackColor(ATX45Lib::ColourOfNumber(app::Settings.BackgroundColorNumber));
  }
  entries_->SetWrapWidth(32000);
  help_->SetWrapWidth(help_->Width() - 150);
  fromList_ = &Button(*this, "cmdFindNextFromList", "Find &Next From List", 4920, 120, 2415, 855);
  fromList_->Click = [this] { cmdFindNextFromListClick(); };
  nextWord_ = &Button(*this, "cmdFindNextWord", "&Find Next Word", 4920, 1245, 2415, 855);
  nextWord_->Click = [this] { cmdFindNextWordClick(); };
  insert_ = &Button(*this, "cmdInsert", "Insert", 465, 2385, 2055, 495);
  insert_->Click = [this] { cmdInsertClick(); };
  helpButton_ = &Button(*this, "cmdHelp", "&Help", 2685, 2385, 2055, 495);
  helpButton_->Click = [this] { lists_.Frame().ShowHelpTopic("dboxes/edit_menu/db_find_vocab_words"); };
  cancel_ = &Button(*this, "cmdCancel", "&Cancel", 4905, 2385, 2055, 495);
  cancel_->SetCancel(true);
  cancel_->Click = [this] { cmdCancelClick(); };
  lists_.SetOpenSearchDialog(this, nullptr);
  status_ = &Add<zt::forms::StatusBar>("StatusBar");
  status_->AddPanel("status", zt::forms::PanelAutoSize::Spring);
  // The size is set before Capture, which records the places that later resizing starts from.
  // Changing the order would tie the layout to another size.
  Resize(7425, 3195 + 375);
  layout_.Add(*fromList_, kMoveRight);
  layout_.Add(*nextWord_, kMoveRight);
  layout_.Add(*entries_, kGrowWidthHalf | kGrowHeight);
  layout_.Add(*help_, kMoveRightHalf | kGrowWidthHalf | kGrowHeight);
  for (CommandButton* b : {insert_, helpButton_, cancel_}) layout_.Add(*b, kMoveProportional | kMoveDown);
  layout_.Capture(*this);
  // Larger words in a window enlarged well beyond its size.
  zt::forms::WatchFrame(
      *this,
      [this] {
        PlaceStatusBar(*status_, *this);
        layout_.Apply(*this);
        // Cheap to call on each resize, since SetBoxFontSize returns at once when the size is
        // unchanged.
        SetBoxFontSize(layout_.Enlarged(*this) ? 18 : 14);
      },
      nullptr);
}

frmVocabularySearch::~frmVocabularySearch() {
  // Undoes the constructor's registration, so the lists do not keep a pointer to a destroyed
  // dialog.
  lists_.SetOpenSearchDialog(nullptr, this);
  zt::forms::WatchFrame(*this, nullptr, nullptr);
  entries_->Click = nullptr;
  entries_->DblClick = nullptr;
}

// However the window is closed, the voice falls silent with it.
void frmVocabularySearch::OnUnload() { stopSpeaking(); }

void frmVocabularySearch::setStatus(const std::string& text) {
  statusText_ = text;
  status_->SetPanelText("status", text);
}

// ---- search mode --------------------------------------------------------------

void frmVocabularySearch::searchMenuClick(const std::string& menuID) {
  // False, from an unusable menu id or an error the guard handled, means the dialog is not shown
  // at all.
  if (!zt::GuardValue("frmVocabularySearch:searchMenuClick", false, [&] { return PrepareSearch(menuID); })) return;
  const app::ModalDialogGuard modal;
  // Returns when the dialog is closed; the prediction window is brought back after that.
  Show(true);
  if (!wordChoiceMode_) lists_.Ports().prediction->ShowWindowWhileOn();
}

// Takes the list name from the tenth character of the menu id on, after the prefix. It then reads
// the word from the document's selection; without one it goes straight on to find the first list
// word.
bool frmVocabularySearch::PrepareSearch(const std::string& menuID) {
  if (menuID.size() < 9 || !zt::text::StartsWithNoCase(menuID, kSearchPrefix)) return false;
  const std::string list = menuID.substr(9);
  if (list.empty()) return false;
  VocabularyDocuments& docs = lists_.Documents();
  const int16_t doc = docs.ActiveDocTag();
  wordChoiceMode_ = false;
  lastMatchWords_ = 0;
  lists_.Frame().LogUsage(kListSearched, list + ", file: " + (doc > 0 ? docs.CaptionName(doc) : std::string()));
  setStatus("");
  lists_.Ports().engine->InitWordPrediction();
  listName_ = list;
  SetCaption(list);
  fromList_->SetCaption("Find &Next " + list);
  fromList_->SetVisible(true);
  fromList_->SetEnabled(true);
  nextWord_->SetVisible(true);
  nextWord_->SetEnabled(true);
  insert_->SetCaption("&Replace");
  insert_->SetEnabled(true);

  std::string word;
  // A text box can be edited and selected by character; a page image gives its selection as word
  // numbers.
  if (doc > 0 && docs.OnTextBox(doc)) {
    insert_->SetEnabled(docs.IsEditable(doc));
    if (ATX45Lib::TextDocument* box = docs.TextBox(doc)) {
      const int16_t protect = box->WriteProtect();
      // Protection is lifted for the change of selection and put back below as it was found.
      box->SetWriteProtect(ATX45Lib::kProgramWrites);
      const std::string selected = box->SelLength() > 0 ? box->SelText() : std::string();
      if (!selected.empty()) {
        int32_t front = 0, back = 0;
        word = Trimmed(selected, front, back);
        const int32_t start = box->SelStart(), length = box->SelLength();
        // Narrows the selection to the word itself, so Replace leaves the punctuation standing.
        // With "(cat)." selected at 10, length 6, the new selection is at 11, length 3.
        if (front > 0 || back > 0) {
          box->SetSelect(false);
          box->SetSelStart(start + std::min(front, length));
          box->SetSelLength(std::max(0, length - front - back));
        }
      }
      box->SetWriteProtect(protect);
    }
  } else if (doc > 0) {
    // Words on a page image cannot be replaced. The selected ones are joined with blanks before
    // they are stripped, so a phrase of several words stays one entry.
    insert_->SetEnabled(false);
    const int32_t start = docs.SelectStart(doc), length = docs.SelectLength(doc);
    std::string selected;
    for (int32_t i = start; length > 0 && i < start + length; ++i) {
      if (!selected.empty()) selected += ' ';
      selected += docs.Word(doc, i).text;
    }
    word = StripNonAlphanumerics(selected);
  }

  // Nothing usable was selected, so the search begins at the caret and fills the boxes if it finds
  // something.
  if (word.empty()) {
    items_.clear();
    SetBoxText(*entries_, "");
    SetBoxText(*help_, "");
    cmdFindNextFromListClick();
    return true;
  }
  fillItems(word, list);
  if (lists_.Engine().IsInList(list, word) != 0) {
    nextWord_->SetCaption("&Find Next " + Quoted(word));
    setStatus("");
  } else {
    // The word is not on the list, so there is nothing to repeat or replace; finding the next list
    // word stays open.
    nextWord_->SetCaption("&Find Next");
    nextWord_->SetEnabled(false);
    insert_->SetEnabled(false);
    setStatus(Quoted(word) + " not in " + list + ".");
  }
  return true;
}

void frmVocabularySearch::cmdFindNextFromListClick() {
  zt::Guard("frmVocabularySearch:cmdFindNextFromList_Click", [&] {
    stopSpeaking();
    setStatus("");
    VocabularyDocuments& docs = lists_.Documents();
    const int16_t doc = docs.ActiveDocTag();
    if (doc <= 0) {
      setStatus(kEndOfDocument);
      return;
    }
    if (docs.OnTextBox(doc)) {
      FindFromListText(doc);
    } else {
      FindFromListImage(doc);
    }
  });
}

// Walks the text word by word from the end of the selection and selects the first word the list
// holds. When there is none, the selection is put back as it was.
void frmVocabularySearch::FindFromListText(int16_t doc) {
  ATX45Lib::TextDocument* box = lists_.Documents().TextBox(doc);
  if (!box) {
    setStatus(kEndOfDocument);
    return;
  }
  const int16_t protect = box->WriteProtect();
  box->SetWriteProtect(ATX45Lib::kProgramWrites);
  // Gives the box its protection back on each return from the loop.
  struct Back {
    ATX45Lib::TextDocument* box;
    int16_t protect;
    ~Back() { box->SetWriteProtect(protect); }
  } back{box, protect};
  const int32_t s0 = box->SelStart(), l0 = box->SelLength();
  const std::u32string text = zt::text::Decode(box->Text());
  const int32_t end = static_cast<int32_t>(text.size());
  // Starting behind the selection keeps the present match from being found again.
  int32_t pos = s0 + l0;
  // In "a cat sat" with cat on the list, the first pass reads "a" and skips to 2; the second reads
  // "cat" and selects 2, length 3. SkipToLetter moves on each time, so the loop ends.
  for (;;) {
    const int32_t start = pos;
    const std::string word = ScanWord(text, pos, end);
    if (!word.empty() && lists_.Engine().IsInList(listName_, word) != 0) {
      box->SetSelect(false);
      box->SetSelStart(start);
      // Uses the word's length and not pos, which may already be past a trailing joiner.
      box->SetSelLength(static_cast<int32_t>(zt::text::Length(word)));
      fillItems(word, listName_);
      nextWord_->SetCaption("&Find Next " + Quoted(word));
      nextWord_->SetEnabled(true);
      return;
    }
    if (pos >= end) {
      setStatus(kEndOfDocument);
      box->SetSelect(false);
      box->SetSelStart(s0);
      box->SetSelLength(l0);
      return;
    }
    SkipToLetter(text, pos, end);
  }
}

// The same search on page images, where words are numbered from 1 on each page and an entry may
// span several of them.
void frmVocabularySearch::FindFromListImage(int16_t doc) {
  VocabularyDocuments& docs = lists_.Documents();
  const int32_t p0 = docs.CurrentPage(doc), s0 = docs.SelectStart(doc), l0 = docs.SelectLength(doc);
  const int32_t y0 = docs.YScroll(doc);
  docs.SetSelection(doc, s0, 0);
  int32_t page = p0;
  // Starts behind the last match: one of two words at 7 continues at 9. With no match yet the
  // count is 0, so the selected word itself is tried.
  int32_t c = std::max(1, s0 + lastMatchWords_);
  const int32_t pages = docs.PageCount(doc);
  for (;;) {
    const int32_t n = docs.WordCount(doc);
    int32_t taken = 1;
    // PageWordAt reports in taken how many page words the candidate used, and the loop moves past
    // all of them, also when the candidate is not on the list.
    for (; c <= n; c += taken) {
      const std::string w = PageWordAt(docs, doc, c, n, taken);
      if (w.empty() || lists_.Engine().IsInList(listName_, w) == 0) continue;
      docs.SelectImageWords(doc, c, taken);
      fillItems(w, listName_);
      nextWord_->SetCaption("&Find Next " + Quoted(w));
      nextWord_->SetEnabled(true);
      lastMatchWords_ = taken;
      return;
    }
    if (page + 1 > pages) break;
    docs.GoToPage(doc, ++page);
    c = 1;
  }
  // Nothing was found, so the view is put back: the page first, because word numbers belong to a
  // page, and the scroll position last, so that selecting cannot shift it.
  docs.GoToPage(doc, p0);
  docs.SelectImageWords(doc, s0, l0);
  docs.SetYScroll(doc, y0);
  lastMatchWords_ = 0;
  // Both find buttons stay off at the end of the document until PrepareSearch turns them on again,
  // or a match does so for this one.
  nextWord_->SetEnabled(false);
  fromList_->SetEnabled(false);
  setStatus(kEndOfDocument);
}

// Looks for the next place where the selected item occurs, be it the word found or a related one
// picked from the entries.
void frmVocabularySearch::cmdFindNextWordClick() {
  zt::Guard("frmVocabularySearch:cmdFindNextWord_Click", [&] {
    stopSpeaking();
    setStatus("");
    VocabularyDocuments& docs = lists_.Documents();
    const int16_t doc = docs.ActiveDocTag();
    if (doc <= 0 || items_.empty()) {
      setStatus(kEndOfDocument);
      return;
    }
    // selected_ is held to the last item; the test above has made sure there is one.
    const std::string word = items_[static_cast<std::size_t>(std::min<int>(selected_, static_cast<int>(items_.size()) - 1))].word;
    if (!docs.OnTextBox(doc)) {
      if (!VLfindNext(word, true)) {
        setStatus(kEndOfDocument);
        lastMatchWords_ = 0;
      }
      return;
    }
    ATX45Lib::TextDocument* box = docs.TextBox(doc);
    if (!box) return;
    const int16_t protect = box->WriteProtect();
    box->SetWriteProtect(ATX45Lib::kProgramWrites);
    const int32_t s0 = box->SelStart(), l0 = box->SelLength();
    // The selection is collapsed to its end so the search does not return the match it stands on.
    // If nothing more is found, the old selection comes back.
    box->SetSelect(false);
    box->SetSelStart(s0 + l0);
    box->SetSelLength(0);
    if (!VLfindNext(word, false)) {
      setStatus(kEndOfDocument);
      box->SetSelStart(s0);
      box->SetSelLength(l0);
      lastMatchWords_ = 0;
    }
    box->SetWriteProtect(protect);
  });
}

// Selects the next occurrence of wd and returns true, or returns false when no page or text is
// left. An empty word or no document counts as not found.
bool frmVocabularySearch::VLfindNext(const std::string& wd, bool inImage) {
  VocabularyDocuments& docs = lists_.Documents();
  const int16_t doc = docs.ActiveDocTag();
  if (doc <= 0 || wd.empty()) return false;
  if (!inImage) {
    // A text document's box holds the whole text.
    ATX45Lib::TextDocument* box = docs.TextBox(doc);
    return box && search::FindTextInTextDoc(*box, {wd, false, true, true, search::kAnyLanguage});
  }
  const std::string want = zt::text::Fold(wd);
  int32_t page = docs.CurrentPage(doc);
  const int32_t pages = docs.PageCount(doc);
  // Begins behind the selected words: word 7 with length 1 continues at 8. Without a selection it
  // begins at word 1 at the earliest.
  int32_t c = std::max(1, docs.SelectStart(doc) + docs.SelectLength(doc));
  for (;;) {
    const int32_t n = docs.WordCount(doc);
    for (; c <= n; ++c) {
      const PageWord w = docs.Word(doc, c);
      // Page words are stripped and folded before the comparison, so "Cat," on the page matches
      // cat.
      if (w.id < 1 || zt::text::Fold(StripNonAlphanumerics(w.text)) != want) continue;
      docs.SelectImageWords(doc, c, 1);
      return true;
    }
    if (page >= pages) return false;
    docs.GoToPage(doc, ++page);
    // Word numbers begin again on the new page, so the old selection is replaced by its start.
    docs.SetSelection(doc, 1, 0);
    c = 1;
  }
}

// In word choice it hands the word over through chosen_ and closes. In search mode it replaces the
// selected text of an editable text document and does nothing for page images.
void frmVocabularySearch::cmdInsertClick() {
  zt::Guard("frmVocabularySearch:cmdInsert_Click", [&] {
    stopSpeaking();
    setStatus("");
    VocabularyDocuments& docs = lists_.Documents();
    const int16_t doc = docs.ActiveDocTag();
    const bool haveItem = selected_ < static_cast<int>(items_.size());
    if (wordChoiceMode_) {
      if (haveItem) chosen_ = items_[static_cast<std::size_t>(selected_)].word;
      Unload();
      return;
    }
    if (doc <= 0) {
      setStatus(kEndOfDocument);
      return;
    }
    if (!docs.OnTextBox(doc) || !haveItem || !docs.IsEditable(doc)) return;
    ATX45Lib::TextDocument* box = docs.TextBox(doc);
    if (!box || box->SelLength() < 1) return;
    const std::string word = items_[static_cast<std::size_t>(selected_)].word;
    const std::string selected = box->SelText();
    // When the text already equals the word, nothing is written or logged and the document is not
    // marked as changed.
    if (selected != word) {
      lists_.Frame().LogUsage(kListWordReplaced, listName_ + ", replace " + selected + " with " + word);
      const int16_t protect = box->WriteProtect();
      box->SetWriteProtect(ATX45Lib::kProgramWrites);
      search::ReplaceTextSelection(*box, word);
      box->SetWriteProtect(protect);
      docs.MarkDirty(doc);
    }
    // With Shift held, the button goes on to the next list word, also when there was nothing to
    // replace.
    if (lists_.Frame().ShiftWasDown()) cmdFindNextFromListClick();
  });
}

void frmVocabularySearch::cmdCancelClick() {
  stopSpeaking();
  // An empty chosen_ is how wordChoiceDlg tells its caller that no word was taken.
  chosen_.clear();
  Unload();
}

// ---- the entries, spoken help, word choice ---------------------------------------

void frmVocabularySearch::SetBoxText(ATX45Lib::ATX45& box, const std::string& text) {
  // The box is writable just for the length of this method. The text goes in first, because font
  // and colours are then set on the selection that covers it.
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  box.SetText(text);
  box.SetSelect(false);
  box.SetSelStart(0);
  box.SetSelLength(box.TextLength());
  box.SetFontName(app::Settings.FontName);
  box.SetFontSize(boxFontSize_);
  box.SetFontColor(ATX45Lib::ColourOfNumber(app::Settings.TextColorNumber));
  box.SetFontBackColor(ATX45Lib::ColourOfNumber(app::Settings.BackgroundColorNumber));
  // The selection is dropped with the caret at the start, so new text shows from its beginning.
  box.SetSelLength(0);
  box.SetSelStart(0);
  box.SetScrollHorz(0);
  box.SetWriteProtect(kLocked);
}

void frmVocabularySearch::SetBoxFontSize(int32_t size) {
  if (size == boxFontSize_) return;
  // Remembered for SetBoxText, so text written later has the same size.
  boxFontSize_ = size;
  for (ATX45Lib::ATX45* box : {entries_, help_}) {
    const int16_t protect = box->WriteProtect();
    // The selection is needed to reach the whole text, so the present one is saved and set again
    // afterwards.
    const int32_t start = box->SelStart(), length = box->SelLength();
    box->SetWriteProtect(ATX45Lib::kProgramWrites);
    box->SetSelect(false);
    box->SetSelStart(0);
    box->SetSelLength(box->TextLength());
    box->SetFontSize(size);
    box->SetSelStart(start);
    box->SetSelLength(length);
    box->SetWriteProtect(protect);
  }
}

// fillItems writes one paragraph for each item, so the paragraph number is the index into items_.
int frmVocabularySearch::ParagraphAtCaret() const { return static_cast<int>(entries_->CurPar()); }

// Adds up the words before the item, plus 2 for the line break after each. With "cat" and "kitten"
// in front, the third item starts at 3 + 2 + 6 + 2 = 13.
int32_t frmVocabularySearch::ParagraphStart(int index) const {
  int32_t at = 0;
  for (int i = 0; i < index && i < static_cast<int>(items_.size()); ++i)
    at += static_cast<int32_t>(zt::text::Length(items_[static_cast<std::size_t>(i)].word)) + 2;
  return at;
}

// Makes the looked-up word item 0 and its related words the items after it. When the list has no
// help text for the word, both boxes and items_ stay empty.
void frmVocabularySearch::fillItems(const std::string& word, const std::string& list) {
  items_.clear();
  SetBoxText(*entries_, "");
  SetBoxText(*help_, "");
  selected_ = 0;
  FORESELLibCtl::Predictor& engine = lists_.Engine();
  std::string definition;
  if (word.empty() || engine.ListHelpText(list, word, definition) == 0) return;
  items_.push_back({word, definition});
  std::vector<std::string> related;
  // The walk is finished before ListHelpText is called again, since NextRelatedWord goes by a
  // place kept in the engine and not by an argument.
  for (std::string r = engine.FirstRelatedWord(list, word); !r.empty(); r = engine.NextRelatedWord()) {
    related.push_back(r);
  }
  for (const std::string& r : related) {
    std::string d;
    // A related word without help text stays on show with an empty definition.
    if (engine.ListHelpText(list, r, d) == 0) d.clear();
    items_.push_back({r, d});
  }
  // One paragraph for each item.
  std::string lines;
  for (const EntryListItem& item : items_) lines += (lines.empty() ? "" : "\r\n") + item.word;
  SetBoxText(*entries_, lines);
  selectItem(0);
}

// Marks the item's line without touching selected_ or the help, so the speech methods can use it
// to put the selection back. False for an index outside the items.
bool frmVocabularySearch::selectItemLine(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  const int32_t start = ParagraphStart(index);
  entries_->SetWriteProtect(ATX45Lib::kProgramWrites);
  entries_->SetSelect(false);
  entries_->SetSelStart(start);
  entries_->SetSelLength(
      static_cast<int32_t>(zt::text::Length(items_[static_cast<std::size_t>(index)].word)));
  entries_->SetScrollHorz(0);
  entries_->SetWriteProtect(kLocked);
  return true;
}

// An index outside the items clears the help but leaves selected_ alone, so it goes on naming the
// last good item.
void frmVocabularySearch::selectItem(int index) {
  if (!selectItemLine(index)) {
    SetBoxText(*help_, "");
    return;
  }
  selected_ = index;
  SetBoxText(*help_, items_[static_cast<std::size_t>(index)].definition);
}

void frmVocabularySearch::entryListClick(int index) {
  zt::Guard("frmVocabularySearch:entryList_Click", [&] {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
      SetBoxText(*help_, "");
      return;
    }
    // Has to come before speakItem, because the marks that arrive during speech are applied to the
    // item in selected_.
    selectItem(index);
    if (lists_.SpellVocabularyWords() || lists_.ReadVocabularyWordHelp()) speakItem(index);
    setStatus("");
    const std::string& word = items_[static_cast<std::size_t>(index)].word;
    if (wordChoiceMode_) {
      insert_->SetCaption("&Insert " + Quoted(word));
    } else if (nextWord_->Visible()) {
      nextWord_->SetCaption("&Find Next " + Quoted(word));
    }
  });
}

// ---- spoken help ----------------------------------------------------------------

namespace {

// Puts numbered marks into the text, starting from 0. For a definition, vocabularyBookmark takes
// the numbers as character positions.
std::string Marked(const std::string& text, bool finalMark) {
  vocalon::CInsertMarksCtrl marks;
  // A list's words are spoken as text, never as speech tags.
  marks.SetDoubleBackslashes(true);
  marks.SetRepeatLimit(1000);
  marks.SetFirstMark(0);
  marks.SetFinalBookmark(finalMark);
  marks.SetText(text);
  return marks.MarkedText();
}

// For words put into the speech text without Marked: a backslash is doubled so that it does not
// open a tag.
std::string Escaped(const std::string& text) { return zt::text::ReplaceAll(text, "\\", "\\\\"); }

// "single quotation mark" and the character after it become "apostrophe".
std::string SaysApostrophe(std::string s) {
  const std::string quote = "single quotation mark";
  // "single quotation mark, s" becomes "apostrophe s". The search goes on 10 bytes later, the
  // length of the word put in.
  for (std::size_t at = s.find(quote); at != std::string::npos; at = s.find(quote, at + 10)) {
    std::size_t end = at + quote.size();
    // Left takes a whole character, so one of several bytes is not cut in two; at the end of the
    // text there is none to take.
    if (end < s.size()) end += zt::text::Left(s.substr(end), 1).size();
    s.replace(at, end - at, "apostrophe");
  }
  return s;
}

}  // namespace

int32_t frmVocabularySearch::SpokenColour(bool word) const {
  return ATX45Lib::ColourOfNumber(word ? app::Settings.WordColorNumber
                                       : app::Settings.SectionColorNumber);
}

// The highlight mode decides whether speech shows as background or as letter colour; colorRange
// must pick its normal colour by the same setting, or the marking would not come off.
void frmVocabularySearch::ColourSelection(ATX45Lib::ATX45& box, int32_t colour) {
  if (app::Settings.TextHighlightMode != 0)
    box.SetFontBackColor(colour);
  else
    box.SetFontColor(colour);
}

// Paints a range in the reading colour, or back to normal, and leaves the selection as it was.
void frmVocabularySearch::colorRange(ATX45Lib::ATX45& box, int32_t start, int32_t length,
                                     bool reading) {
  if (length <= 0) return;
  const int32_t normal = app::Settings.TextHighlightMode != 0
                             ? ATX45Lib::ColourOfNumber(app::Settings.BackgroundColorNumber)
                             : ATX45Lib::ColourOfNumber(app::Settings.TextColorNumber);
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  const int32_t s0 = box.SelStart(), l0 = box.SelLength();
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(length);
  ColourSelection(box, reading ? SpokenColour(false) : normal);
  box.SetSelStart(s0);
  box.SetSelLength(l0);
  box.SetWriteProtect(kLocked);
}

// Marks the letter or word being spoken and, unlike colorRange, leaves the caret at its start. An
// empty range, which spokenEnd_ at 0 gives, paints nothing.
void frmVocabularySearch::colorSpokenRange(ATX45Lib::ATX45& box, int32_t colour) {
  if (spokenEnd_ <= spokenStart_) return;
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  box.SetSelect(false);
  box.SetSelStart(spokenStart_);
  box.SetSelLength(spokenEnd_ - spokenStart_);
  ColourSelection(box, colour);
  box.SetSelStart(spokenStart_);
  box.SetSelLength(0);
  box.SetScrollHorz(0);
  box.SetWriteProtect(kLocked);
}

void frmVocabularySearch::RestoreColours() {
  for (ATX45Lib::ATX45* box : {entries_, help_}) colorRange(*box, 0, box->TextLength(), false);
}

// Reads the number of the next mark in the text being spoken and moves markSearchPos_ past its
// equals sign, so each call goes one mark further. In "The \mrk=4\cat" it returns 4. It returns 0
// when no complete mark is left.
int32_t frmVocabularySearch::nextMarkNumber() {
  const std::u32string text = zt::text::Decode(markedText_);
  const std::u32string tag = U"\\mrk=";
  auto lower = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; };
  for (std::size_t at = static_cast<std::size_t>(std::max(0, markSearchPos_));
       at + tag.size() <= text.size(); ++at) {
    bool match = true;
    for (std::size_t k = 0; k < tag.size() && match; ++k) match = lower(text[at + k]) == tag[k];
    if (!match) continue;
    markSearchPos_ = static_cast<int32_t>(at + tag.size());
    const std::size_t end = text.find(U'\\', static_cast<std::size_t>(markSearchPos_));
    if (end == std::u32string::npos) return 0;
    int32_t n = 0;
    for (std::size_t k = static_cast<std::size_t>(markSearchPos_); k < end; ++k) {
      // A character that is no digit ends the number early: "12a" counts as 12.
      if (text[k] < U'0' || text[k] > U'9') return n;
      n = n * 10 + static_cast<int32_t>(text[k] - U'0');
    }
    return n;
  }
  return 0;
}

// Builds one text from the word part, up to mark 222, and the definition, then speaks it. The
// spelling and help settings decide which parts are there; with neither, nothing is said.
void frmVocabularySearch::speakItem(int index) {
  app::Voice& voice = lists_.Voice();
  voice.ShutUpAll();
  RestoreColours();
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  const EntryListItem& item = items_[static_cast<std::size_t>(index)];
  if (item.word.empty()) return;
  const bool spell = lists_.SpellVocabularyWords(), readHelp = lists_.ReadVocabularyWordHelp();
  std::string wordPart;
  if (spell) {
    // The word again after its spelling, unless the definition begins by
    // saying it.
    const std::u32string def = zt::text::Decode(item.definition), w = zt::text::Decode(item.word);
    // For cat, "Cat: a small animal" says the word already, but "Category" does not, because a
    // letter follows. The length test keeps the look at that next character inside the definition.
    const bool saysIt = def.size() > w.size() && zt::text::StartsWithNoCase(item.definition, item.word) &&
                        !zt::text::IsLetter(def[w.size()]);
    const bool repeat = !saysIt;
    const std::string spelling =
        SaysApostrophe((voice.IsDECtalkVoice() ? ". " : ", ") + voice.GetSpelledText(item.word));
    const std::string marked = Marked(spelling, repeat);
    const std::string word = Escaped(item.word);
    // The number in the text must equal kWordPartMark, or vocabularyBookmark would never leave the
    // word part.
    wordPart =
        repeat ? word + marked + " " + word + ". \\mrk=222\\ " : word + marked + " \\mrk=222\\ ";
    // Starts one place early because each letter mark steps forward first. For an item starting at
    // 5 it is 4, and the first mark colours 5 to 6. spokenEnd_ at 0 says there is no earlier
    // letter to repaint.
    spokenStart_ = ParagraphStart(index) - 1;
    spokenEnd_ = 0;
    letterCounter_ = 1;
    spokenLength_ = static_cast<int32_t>(w.size());
    colorRange(*entries_, spokenStart_ + 1, spokenLength_, true);
    speakingWordPart_ = true;
  } else if (readHelp) {
    wordPart = Escaped(item.word) + ". \\mrk=222\\ ";
    speakingWordPart_ = true;
  } else {
    speakingWordPart_ = false;
  }
  // The search for marks begins behind the word part, so nextMarkNumber meets just the marks of
  // the definition.
  markSearchPos_ = static_cast<int32_t>(zt::text::Length(wordPart));
  markedText_ =
      !item.definition.empty() && readHelp ? wordPart + Marked(item.definition, true) : wordPart;
  if (markedText_.empty()) return;
  // Set before Speak, so that a mark arriving at once is not ignored.
  followsSpeech_ = true;
  voice.SwitchSpeakerLanguage(kReadingLanguage);
  voice.Speak(markedText_, app::Speaker::VocabularySearch);
}

// Moves the highlight on as the voice reaches a mark. Marks count as letters of the word until 222
// arrives, and as positions in the definition after that.
void frmVocabularySearch::vocabularyBookmark(int32_t markNum) {
  if (!followsSpeech_) return;  // a mark of a text it stopped
  zt::Guard("frmVocabularySearch:vocabularyBookmark", [&] {
    if (selected_ < 0 || selected_ >= static_cast<int>(items_.size())) return;
    const EntryListItem& item = items_[static_cast<std::size_t>(selected_)];
    if (speakingWordPart_) {
      // Tested within the word part alone, since 222 can also be an ordinary position in a long
      // definition.
      if (markNum == kWordPartMark) {
        colorRange(*entries_, 0, entries_->TextLength(), false);
        selectItemLine(selected_);
        speakingWordPart_ = false;
        // From here on the length is that of the definition, which the test for the last mark
        // below relies on.
        spokenLength_ = static_cast<int32_t>(zt::text::Length(item.definition));
        if (item.definition.empty() || !lists_.ReadVocabularyWordHelp()) return;
        spokenStart_ = 0;
        spokenEnd_ = nextMarkNumber();
        if (spokenEnd_ > 0) --spokenEnd_;
        // The whole definition takes the reading colour first and the spoken word is painted over
        // it; the other way round the word would vanish.
        colorRange(*help_, 0, help_->TextLength(), true);
        colorSpokenRange(*help_, SpokenColour(true));
        return;
      }
      // A spelled letter.
      if (spokenEnd_ > 0) colorRange(*entries_, spokenStart_, spokenEnd_ - spokenStart_, true);
      // Marks behind the last letter change nothing. For "cat" the counter goes from 1 to 4 over
      // three letters, and a fourth mark ends here.
      if (letterCounter_ > spokenLength_) return;
      ++letterCounter_;
      ++spokenStart_;
      spokenEnd_ = spokenStart_ + 1;
      colorSpokenRange(*entries_, SpokenColour(true));
      return;
    }
    // A mark at or past the end of the definition closes the reading: with 20 characters, mark 20
    // does.
    if (markNum >= spokenLength_) {
      stopSpeaking();
      return;
    }
    // The word just spoken goes back to the reading colour before the range moves on.
    if (spokenEnd_ > 0) colorRange(*help_, spokenStart_, spokenEnd_ - spokenStart_, true);
    spokenStart_ = markNum;
    // The word reaches to the next mark. Behind the last one the result is 0 and nothing is
    // painted.
    spokenEnd_ = nextMarkNumber();
    if (spokenEnd_ > spokenStart_) colorSpokenRange(*help_, SpokenColour(true));
  });
}

void frmVocabularySearch::vocabularySpeechStopped() {
  // The end of a text it stopped, or of the one stopped for this one,
  // which arrives after this one began.
  if (!followsSpeech_ || (speakingWordPart_ && letterCounter_ <= 1)) return;
  stopSpeaking();
}

void frmVocabularySearch::stopSpeaking() {
  // Cleared before the voice is stopped, so that marks and the end reported by the stopping are
  // ignored and do not lead back here.
  followsSpeech_ = false;
  lists_.Voice().ShutUpAll();
  RestoreColours();
  // Repainting has touched the entry box, so the selected item's line is marked again; the help
  // goes back to its top.
  selectItemLine(selected_);
  help_->SetWriteProtect(ATX45Lib::kProgramWrites);
  help_->SetSelect(false);
  help_->SetSelStart(0);
  help_->SetSelLength(0);
  help_->SetScrollHorz(0);
  help_->SetWriteProtect(kLocked);
}

// Sets the dialog up for picking a word in place of wd, with the find buttons hidden. False when
// either name is empty, and the window is then not opened.
bool frmVocabularySearch::PrepareWordChoice(const std::string& wd, const std::string& listName) {
  wordChoiceMode_ = true;
  setStatus("");
  // Opened from the prediction window, whose engine holds the lists: its
  // set-up would forget the word being typed, which the chosen word
  // replaces.
  chosen_.clear();
  if (wd.empty() || listName.empty()) return false;
  listName_ = listName;
  SetCaption(listName);
  fillItems(wd, listName);
  insert_->SetCaption("&Insert " + Quoted(wd));
  insert_->SetVisible(true);
  insert_->SetEnabled(true);
  nextWord_->SetVisible(false);
  fromList_->SetVisible(false);
  return true;
}

// Opens the dialog near the word being typed and returns the chosen word, or an empty string when
// it was cancelled or could not be set up.
std::string frmVocabularySearch::wordChoiceDlg(const std::string& wd, const std::string& listName, int32_t top,
                                               int32_t lineHeight, int32_t left) {
  if (!zt::GuardValue("frmVocabularySearch:wordChoiceDlg", false,
                      [&] { return PrepareWordChoice(wd, listName); })) {
    return {};
  }
  // The smaller window of the pop-up: the definition takes the find
  // buttons' room.
  insert_->Move(165, 2265);
  helpButton_->Move(2385, 2265);
  cancel_->Move(4605, 2265);
  entries_->Move(120, 120, 1755, 1980);
  help_->Move(1980, 120, 6825 - (1980 + 240), 1980);
  Resize(6825, 2895 + 375);
  // Records the new places; resizing would otherwise start from those of the search window.
  layout_.Capture(*this);
  const int32_t screenHeight = zt::forms::Runtime::ScreenHeightTwips();
  const int32_t screenWidth = zt::forms::Runtime::ScreenWidthTwips();
  int32_t y = top;
  // When there is no room below, the window goes above the line. On a screen 15000 high, with top
  // 13000, line height 300 and window height 3270, y becomes 9430.
  if (screenHeight <= top + Height()) y = std::max(0, top - (lineHeight + Height()));
  // A window that would pass the right edge is moved left to end there, but not beyond 0.
  const int32_t x = screenWidth > left + Width() ? left : std::max(0, screenWidth - Width());
  // The constructor asked for centring, which would override the place worked out here.
  SetStartUpPosition(zt::forms::StartUpPosition::Manual);
  Move(x, y);
  const app::ModalDialogGuard modal;
  // Speaking starts before Show, which does not return until the dialog is closed.
  if (lists_.SpellVocabularyWords() || lists_.ReadVocabularyWordHelp()) speakItem(selected_);
  Show(true);
  stopSpeaking();
  return chosen_;
}

}  // namespace Vocabulary
