// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/frmreplace.h"

#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "app/textedit/imagesearch.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textsearch.h"
#include "outside/richtext/textdocument.h"
#include "platform/forms/buttons.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"
#include "platform/forms/textcontrols.h"

using namespace zt::forms;

namespace TextBoxModule {
namespace {
// Runs the Find and Replace dialog over the active document, which is either a text box or a
// series of page images with recognised words. Open chooses one of two layouts on the same
// controls, and the button handlers start a search between BeginBusy and EndBusy. FindNextMatch
// goes through the pages and calls CheckCancel, which lets events in so that Cancel can be noticed
// while the loop runs. The handlers and the loops talk through busy_, cancelState_ and
// replaceAllRunning_, so these must be set before a search and cleared after it.
constexpr int kOkButton = 0, kYesNo = 4;
constexpr int kInformation = 64, kQuestion = 32;
constexpr int16_t kYes = 6;
}  // namespace

frmReplace::frmReplace(ReplacePorts& ports)
    : Form("frmReplace"),
      lblSearch(Add<Label>("lblSearch")),
      txtSearch(Add<TextBox>("txtSearch")),
      lblReplace(Add<Label>("lblReplace")),
      txtReplace(Add<TextBox>("txtReplace")),
      chkCase(Add<CheckBox>("chkCase")),
      chkWholeWord(Add<CheckBox>("chkWholeWord")),
      lblDirection(Add<Label>("lblDirection")),
      comboDirection(Add<ComboBox>("comboDirection", nullptr, ComboStyle::DropDownList)),
      cmdTop(Add<CommandButton>("cmdTop")),
      cmdFindNext(Add<CommandButton>("cmdFindNext")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdReplace(Add<CommandButton>("cmdReplace")),
      cmdReplaceAll(Add<CommandButton>("cmdReplaceAll")),
      cmdReplacePerm(Add<CommandButton>("cmdReplacePerm")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      lblInterrupt(Add<Label>("lblInterrupt")),
      ports_(ports) {
  SetBorderStyle(BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetCaption("Replace");
  lblSearch.SetCaption("&Find:");
  lblReplace.SetCaption("Replace &With:");
  chkCase.SetCaption("Case Sensiti&ve");
  chkWholeWord.SetCaption("&Match Whole Word");
  lblDirection.SetCaption("&Search:");
  cmdFindNext.SetCaption("Find &Next");
  cmdFindNext.SetDefault(true);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdReplace.SetCaption("&Replace");
  cmdReplaceAll.SetCaption("Replace &All");
  cmdTop.SetCaption("Start at &Top");
  cmdReplacePerm.SetCaption("Replace &Permanently");
  cmdHelp.SetCaption("&Help");
  lblInterrupt.SetCaption("Use Cancel button or ESC key to interrupt.");
  lblSearch.Move(120, 150, 1300, 300);
  txtSearch.Move(1440, 120, 3600, 360);
  lblReplace.Move(120, 630, 1300, 300);
  txtReplace.Move(1440, 600, 3600, 360);
  // The order counts: OnLoad picks Forward by its index, 1.
  comboDirection.AddItem("Backward");
  comboDirection.AddItem("Forward");

  txtSearch.Change = [this] { SearchTextChanged(); };
  txtReplace.Change = [this] {
    if (replaceMode_) EnableReplaceButton(!txtSearch.Text().empty());
  };
  // Kept in a member because OnLoad puts it back into the check box, whereas case sensitivity
  // starts unticked at each load.
  chkWholeWord.Click = [this] { wholeWord_ = chkWholeWord.Value() == 1; };
  comboDirection.Click = [this] {
    forward_ = comboDirection.Text() == "Forward";
    cmdTop.SetCaption(forward_ ? "Start at &Top" : "Start at &End");
  };
  cmdFindNext.Click = [this] { cmdFindNext_Click(); };
  cmdTop.Click = [this] { cmdTop_Click(); };
  cmdReplace.Click = [this] { cmdReplace_Click(); };
  cmdReplaceAll.Click = [this] { cmdReplaceAll_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  cmdReplacePerm.Click = [this] { cmdReplacePerm_Click(); };
  cmdHelp.Click = [this] { cmdHelp_Click(); };
}

frmReplace::~frmReplace() = default;

void frmReplace::Open(bool replaceLayout, const std::string& searchText) {
  // Set before Show, since OnLoad reads replaceMode_ to decide on the Replace button.
  SetMode(replaceLayout);
  Show();
  if (ports_.ActiveDocTag() == 0) {
    Unload();
    return;
  }
  if (replaceLayout) SetReplaceLayout();
  else SetFindLayout();
  // A text given by the caller wins over the one OnLoad took from the document's selection.
  if (!searchText.empty()) txtSearch.SetText(searchText);
  txtSearch.SelectAll();
  txtSearch.SetFocus();
}

void frmReplace::OnLoad() {
  SetTopmost(true);
  const int16_t doc = ports_.ActiveDocTag();
  forward_ = true;
  cmdFindNext.SetEnabled(false);
  // In find mode this button only switches to the replace layout, so it needs an editable document
  // but no search text. In replace mode it waits for a text.
  cmdReplace.SetEnabled(!replaceMode_ && doc != 0 && ports_.IsEditable(doc));
  cmdReplaceAll.SetEnabled(false);
  cmdReplacePerm.SetEnabled(false);
  chkCase.SetValue(0);
  comboDirection.SetListIndex(1);
  chkWholeWord.SetValue(wholeWord_ ? 1 : 0);
  lblInterrupt.SetVisible(false);
  if (ATX45Lib::TextDocument* box = doc ? ports_.SearchBox(doc) : nullptr) {
    if (box->SelLength() > 0) txtSearch.SetText(box->SelText());
  } else if (std::unique_ptr<search::ImagePage> page = doc ? ports_.SearchPage(doc) : nullptr) {
    // The selected recognised words, as they read.
    std::string words;
    for (int32_t i = 0; i < page->SelectLength(); ++i) {
      if (i > 0) words += ' ';
      words += page->WordText(page->SelectStartWord() + i);
    }
    if (!words.empty()) txtSearch.SetText(words);
  }
}

// The dialog mode is the program's: the find bar does not open while it
// says Replace.
void frmReplace::SetMode(bool replace) {
  replaceMode_ = replace;
  mainframe::ReplaceMode = replace;
}

void frmReplace::SetFindLayout() {
  SetCaption("Find");
  SetMode(false);
  lblReplace.SetVisible(false);
  txtReplace.SetVisible(false);
  cmdReplaceAll.SetVisible(false);
  cmdReplacePerm.SetVisible(false);
  chkCase.Move(120, 960, 3000, 300);
  chkWholeWord.Move(120, 1440, 3000, 300);
  lblDirection.Move(120, 1920, 900, 300);
  comboDirection.Move(1080, 1880, 1800, 360);
  lblInterrupt.Move(120, 2500, 4900, 300);
  cmdTop.Move(5280, 960, 1860, 400);
  cmdFindNext.Move(5280, 1440, 1860, 400);
  cmdCancel.Move(5280, 1920, 1860, 400);
  cmdReplace.Move(5280, 2400, 1860, 400);
  cmdHelp.Move(5280, 2880, 1860, 400);
  Resize(7260, 3820);
}

void frmReplace::SetReplaceLayout() {
  SetCaption("Replace");
  SetMode(true);
  lblReplace.SetVisible(true);
  txtReplace.SetVisible(true);
  cmdReplaceAll.SetVisible(true);
  cmdReplacePerm.SetVisible(true);
  chkCase.Move(120, 1920, 3000, 300);
  chkWholeWord.Move(120, 2400, 3000, 300);
  lblDirection.Move(120, 2880, 900, 300);
  comboDirection.Move(1080, 2840, 1800, 360);
  lblInterrupt.Move(120, 3840, 4900, 300);
  cmdTop.Move(5280, 1680, 1860, 400);
  cmdFindNext.Move(5280, 2160, 1860, 400);
  cmdCancel.Move(5280, 2640, 1860, 400);
  cmdReplace.Move(5280, 3120, 1860, 400);
  cmdReplaceAll.Move(5280, 3600, 1860, 400);
  cmdReplacePerm.Move(5280, 4080, 1860, 400);
  cmdHelp.Move(5280, 4560, 1860, 400);
  Resize(7260, 5505);
  EnableReplaceButton(!txtSearch.Text().empty());
  // Replace may still be enabled from the find layout, where it needs no text, so the buttons are
  // set afresh for the new mode.
  SearchTextChanged();
}

// A text box of an editable document, or a page image whose recognised
// text may be edited.
bool frmReplace::ReplaceAllowed(int16_t doc) {
  return doc != 0 && ports_.IsEditable(doc) &&
         (ports_.SearchBox(doc) != nullptr || ports_.UnderlyingTextEditingAllowed());
}

void frmReplace::EnableReplaceButton(bool enabled) {
  cmdReplace.SetEnabled(enabled && ReplaceAllowed(ports_.ActiveDocTag()));
}

void frmReplace::EnableReplaceAllButton(bool enabled) {
  cmdReplaceAll.SetEnabled(enabled && ReplaceAllowed(ports_.ActiveDocTag()));
}

void frmReplace::SearchTextChanged() {
  const int16_t doc = ports_.ActiveDocTag();
  // During a search the buttons are off and their earlier states lie in kept_, so typing must not
  // switch them on again.
  if (doc == 0 || busy_) return;
  const bool any = !txtSearch.Text().empty();
  cmdFindNext.SetEnabled(any);
  // A permanent replacement goes into the correction list and not into the document, so a
  // read-only document does not matter here.
  cmdReplacePerm.SetEnabled(any);
  if (any && ports_.IsEditable(doc)) {
    EnableReplaceButton(true);
    EnableReplaceAllButton(true);
    return;
  }
  EnableReplaceAllButton(false);
  // Without a search text Replace stays available in find mode, as the way to the replace layout.
  // For a document that may not be edited, EnableReplaceButton turns it off in both modes.
  EnableReplaceButton(!replaceMode_);
}

// Calls must not be nested: a second one would store the disabled states over the real ones in
// kept_. Cancel is left enabled, as it is the way to interrupt.
void frmReplace::BeginBusy() {
  busy_ = true;
  // 0 means nothing was asked, 1 that a stop was requested and 2 that the user confirmed it.
  cancelState_ = 0;
  CommandButton* buttons[] = {&cmdFindNext, &cmdReplace, &cmdReplaceAll, &cmdTop, &cmdReplacePerm};
  for (int i = 0; i < 5; ++i) {
    kept_[i] = buttons[i]->Enabled();
    buttons[i]->SetEnabled(false);
  }
  cmdHelp.SetEnabled(false);
  lblInterrupt.SetVisible(true);
  SetMousePointer(zt::forms::MousePointer::Hourglass);
  ports_.SetBusyPointer(true);
}

void frmReplace::EndBusy() {
  busy_ = false;
  // Back to 0 so that the next press of Cancel closes the dialog; cmdCancel_Click ignores presses
  // in the other states.
  cancelState_ = 0;
  CommandButton* buttons[] = {&cmdFindNext, &cmdReplace, &cmdReplaceAll, &cmdTop, &cmdReplacePerm};
  // kept_ goes by position, so this list must have the same buttons in the same order as the one
  // in BeginBusy.
  for (int i = 0; i < 5; ++i) buttons[i]->SetEnabled(kept_[i]);
  cmdHelp.SetEnabled(true);
  lblInterrupt.SetVisible(false);
  SetMousePointer(zt::forms::MousePointer::Default);
  ports_.SetBusyPointer(false);
}

void frmReplace::Tell(const std::string& text) {
  // The dialog gives up its topmost place while the message is up, so that it does not cover the
  // message.
  SetTopmost(false);
  ports_.Dialogs().ZNDLBox(text, nullptr, kOkButton, kInformation);
  SetTopmost(true);
}

bool frmReplace::CheckCancel() {
  // Lets a waiting click on Cancel reach its handler, which only sets cancelState_ to 1; the
  // question is asked here, between two steps of the search.
  Runtime::DoEvents();
  if (cancelState_ == 1) {
    const char* text = !replaceMode_          ? "Do you want to stop the Find operation?"
                       : replaceAllRunning_ ? "Do you want to stop the Replace All operation?"
                                            : "Do you want to stop the Replace operation?";
    SetTopmost(false);
    // Any answer but Yes clears the request and the search goes on. A confirmed 2 lasts until
    // EndBusy, so further calls return true without asking again.
    cancelState_ = ports_.Dialogs().ZNDLBox(text, nullptr, kYesNo, kQuestion) == kYes ? 2 : 0;
    SetTopmost(true);
  }
  return cancelState_ == 2;
}

void frmReplace::InterruptSearch() {
  // Only a 0 is raised to 1; a stop already confirmed must not fall back to a mere request.
  if (busy_ && cancelState_ == 0) cancelState_ = 1;
}

static search::FindRequest Request(const frmReplace& f, bool forward, bool wholeWord) {
  return {f.txtSearch.Text(), f.chkCase.Value() == 1, wholeWord, forward};
}

// Searches from the current selection and then page by page in the chosen direction, without
// wrapping round. True leaves the match selected; false means that the last page was passed or a
// stop was confirmed, and cancelState_ tells which.
bool frmReplace::FindNextMatch(int16_t doc) {
  const search::FindRequest request = Request(*this, forward_, wholeWord_);
  // A count of 0 is taken as one page, so that such a document ends after its first failed search.
  const int32_t pages = std::max(1, ports_.PageCount(doc));
  for (;;) {
    // Fetched anew in each round, because events run and pages turn in between.
    ATX45Lib::TextDocument* box = ports_.SearchBox(doc);
    if ((box && search::FindTextInTextDoc(*box, request)) || (!box && FindOnImagePage(doc))) {
      if (!replaceAllRunning_) MoveAwayFromMatch(doc);
      return true;
    }
    if (CheckCancel()) return false;
    const int32_t page = std::max(1, ports_.CurrentPage(doc));
    // Forward from page 2 of 3, a miss leads to page 3; a miss there meets 3 >= 3 and ends the
    // search. Backward it ends at page 1.
    if (forward_ ? page >= pages : page <= 1) {
      NoMoreMatches(doc);
      return false;
    }
    ports_.GoToPage(doc, forward_ ? page + 1 : page - 1);
    if (ATX45Lib::TextDocument* next = ports_.SearchBox(doc)) {
      // The caret starts at the edge the search comes from, so that the whole new page is covered.
      TextBoxSelectTextBox(*next, forward_ ? 0 : next->TextLength(), 0);
    } else if (std::unique_ptr<search::ImagePage> nextPage = ports_.SearchPage(doc)) {
      nextPage->SetSelection(forward_ ? 1 : nextPage->WordCount(), 0);
    }
  }
}

bool frmReplace::FindOnImagePage(int16_t doc) {
  std::unique_ptr<search::ImagePage> page = ports_.SearchPage(doc);
  // A missing page counts as no match, and FindNextMatch goes on to the next one.
  return page && search::FindTextInImageDoc(*page, Request(*this, forward_, wholeWord_));
}

// A dialog over the match moves to the lower part of the screen when the
// match is in the upper half, else to the upper part.
void frmReplace::MoveAwayFromMatch(int16_t doc) {
  int32_t x = 0, y = 0;
  if (!ports_.MatchScreenPoint(doc, x, y)) return;
  // The point is clear when it lies outside the dialog's rectangle widened by 400 above, 200
  // below, 200 on the left and 2000 on the right. With the top at 3000, a point at y 2500 is clear
  // whatever its x, while one at 2700 still depends on the other sides.
  const bool clear = Top() - 400 > y || Top() + Height() + 200 < y || Left() - 200 > x ||
                     Left() + Width() + 2000 < x;
  if (clear) return;
  const int32_t screen = Runtime::ScreenHeightTwips();
  const int32_t upper = 1000, lower = screen - (Height() + 1000);
  // On a screen 15000 high with a dialog 5505 high, lower is 15000 - 6505 = 8495. A match at y
  // 5000 is in the upper half and sends the dialog there; one at 9000 sends it to 1000.
  Move(Left(), y <= screen / 2 ? lower : upper);
}

void frmReplace::NoMoreMatches(int16_t doc) {
  // Replace All gives its own count at the end, and ReplaceAllOnImages goes back to the start
  // itself.
  if (replaceAllRunning_) return;
  if (!ports_.SearchBox(doc) && imageStartPage_ >= 1 && ports_.CurrentPage(doc) != imageStartPage_) {
    // A page image goes back to where the search began.
    ports_.GoToPage(doc, imageStartPage_);
    if (std::unique_ptr<search::ImagePage> page = ports_.SearchPage(doc))
      page->SetSelection(imageStartWord_, 0);
  } else if (startPage_ >= 1) {
    if (ATX45Lib::TextDocument* box = ports_.SearchBox(doc)) {
      box->SetScrollVert(startScroll_);
      TextBoxSelectTextBox(*box, startCaret_, 0);
    }
  }
  Tell("No more matches found.");
}

void frmReplace::DoFind(int16_t doc) {
  if (txtSearch.Text().empty()) return;
  replaceAllRunning_ = false;
  BeginBusy();
  // The result is not needed: a match is already selected, and a search that runs out has said so
  // itself.
  FindNextMatch(doc);
  EndBusy();
}

void frmReplace::cmdFindNext_Click() {
  const int16_t doc = ports_.ActiveDocTag();
  if (txtSearch.Text().empty() || doc == 0 || busy_) return;
  startPage_ = 0;
  RememberImageStart(doc);
  DoFind(doc);
}

void frmReplace::RememberImageStart(int16_t doc) {
  // 0 means no start is remembered, which is how it stays for a text box or when there is no page
  // image.
  imageStartPage_ = 0;
  if (ports_.SearchBox(doc)) return;
  if (std::unique_ptr<search::ImagePage> page = ports_.SearchPage(doc)) {
    imageStartPage_ = std::max(1, ports_.CurrentPage(doc));
    imageStartWord_ = page->SelectStartWord();
  }
}

void frmReplace::cmdTop_Click() {
  const int16_t doc = ports_.ActiveDocTag();
  if (busy_ || doc == 0) return;
  if (ATX45Lib::TextDocument* box = ports_.SearchBox(doc)) {
    startPage_ = 1;
    // Caret and scroll position are saved before the selection moves, for NoMoreMatches to
    // restore.
    startCaret_ = box->SelStart();
    startScroll_ = box->ScrollVert();
    box->SetSelect(false);
    TextBoxSelectTextBox(*box, forward_ ? 0 : box->TextLength(), 0);
  } else {
    RememberImageStart(doc);
    if (imageStartPage_ < 1) return;
    // From the end the caret goes after the last word, so that a match in
    // that word is found too.
    ports_.GoToPage(doc, forward_ ? 1 : std::max(1, ports_.PageCount(doc)));
    if (std::unique_ptr<search::ImagePage> page = ports_.SearchPage(doc))
      page->SetSelection(forward_ ? 1 : page->WordCount(), 0);
  }
  // Without a search text DoFind returns at once, so the button then just moves to the top or the
  // end.
  DoFind(doc);
}

void frmReplace::cmdReplace_Click() {
  const int16_t doc = ports_.ActiveDocTag();
  if (busy_ || doc == 0) return;
  // The first press in the find layout only changes the layout; nothing is searched or replaced.
  if (!replaceMode_) {
    SetReplaceLayout();
    return;
  }
  ATX45Lib::TextDocument* box = ports_.SearchBox(doc);
  if (txtSearch.Text().empty() || !ReplaceAllowed(doc)) return;
  BeginBusy();
  replaceAllRunning_ = false;
  startPage_ = 0;
  // In a text box one press does one thing: with nothing selected it finds the next match, and
  // with a selection it replaces that and does not search on.
  if (box && box->SelLength() == 0) {
    FindNextMatch(doc);
  } else if (box) {
    ports_.MarkDirty(doc);
    search::ReplaceTextSelection(*box, txtReplace.Text());
  } else if (std::unique_ptr<search::ImagePage> page = ports_.SearchPage(doc)) {
    // An empty result is taken as nothing replaced, so the document is then not marked as changed.
    if (!search::ReplaceImageSelection(*page, txtSearch.Text(), txtReplace.Text()).empty())
      ports_.MarkDirty(doc);
  }
  EndBusy();
}

void frmReplace::cmdReplaceAll_Click() {
  const int16_t doc = ports_.ActiveDocTag();
  if (busy_ || txtSearch.Text().empty() || !ReplaceAllowed(doc)) return;
  ATX45Lib::TextDocument* box = ports_.SearchBox(doc);
  replaceAllRunning_ = true;
  BeginBusy();
  // The chosen direction plays no part here: a text box gets true for forward, and
  // ReplaceAllOnImages sets forward_ for each of its passes.
  const int32_t count = box ? search::ReplaceAllInText(*box, Request(*this, true, wholeWord_),
                                                       txtReplace.Text(), {}, [this] {
                                                         return CheckCancel();
                                                       })
                            : ReplaceAllOnImages(doc);
  if (count > 0) ports_.MarkDirty(doc);
  replaceAllRunning_ = false;
  // Ended before the message, so that the buttons are back and Cancel closes the dialog again once
  // it is answered.
  EndBusy();
  Tell(count == 0   ? std::string("No occurrences replaced.")
       : count == 1 ? std::string("1 occurrence replaced.")
                    : std::to_string(count) + " occurrences replaced.");
}

// Every match on the pages after the start, then on those before it, up
// to a confirmed stop; what was replaced stays.  How many were replaced.
int32_t frmReplace::ReplaceAllOnImages(int16_t doc) {
  const int32_t homePage = std::max(1, ports_.CurrentPage(doc));
  int32_t homeWord = 1;
  if (std::unique_ptr<search::ImagePage> page = ports_.SearchPage(doc))
    homeWord = std::max(1, page->SelectStartWord());
  else
    return 0;
  int32_t count = 0;
  bool stopped = false;
  // FindNextMatch reads forward_, so the passes borrow it and the user's direction is put back at
  // the end.
  const bool keptForward = forward_;
  for (int pass = 0; pass < 2 && !stopped; ++pass) {
    forward_ = pass == 0;
    // The first pass usually ends on another page, and the second must set out from the same place
    // as the first.
    if (std::max(1, ports_.CurrentPage(doc)) != homePage) ports_.GoToPage(doc, homePage);
    if (std::unique_ptr<search::ImagePage> page = ports_.SearchPage(doc)) {
      // Backward, the start word itself was done going forward.
      const bool past = pass == 1 && homeWord <= page->WordCount();
      page->SetSelection(homeWord, past ? 1 : 0);
    }
    for (;;) {
      if (!FindNextMatch(doc)) {
        // FindNextMatch also returns false when the pages run out; only a confirmed stop may keep
        // the second pass from running.
        stopped = cancelState_ == 2;
        break;
      }
      std::unique_ptr<search::ImagePage> page = ports_.SearchPage(doc);
      if (!page) break;
      if (!search::ReplaceImageSelection(*page, txtSearch.Text(), txtReplace.Text()).empty()) ++count;
      // Asked after each match as well, because FindNextMatch checks only when a page has no
      // further match.
      if (CheckCancel()) {
        stopped = true;
        break;
      }
    }
  }
  forward_ = keptForward;
  if (std::max(1, ports_.CurrentPage(doc)) != homePage) ports_.GoToPage(doc, homePage);
  if (std::unique_ptr<search::ImagePage> page = ports_.SearchPage(doc)) page->SetSelection(homeWord, 0);
  return count;
}

void frmReplace::cmdReplacePerm_Click() {
  const std::string word = txtSearch.Text();
  if (word.empty() || busy_) return;
  if (ports_.CorrectionMatches(word)) {
    Tell("There is already a replacement for this word.");
    return;
  }
  if (ports_.IsWordInDictionary(word)) {
    std::string prompt = "Press Enter to ";
    SetTopmost(false);
    const int16_t answer = ports_.Dialogs().ZNDLBox(
        "The word is in the dictionary. Do you want to permanently replace it?", &prompt, kYesNo,
        kInformation);
    SetTopmost(true);
    if (answer != kYes) return;
  }
  // Recognised words hold no plain spaces: they become no-break spaces,
  // and an empty replacement one no-break space.
  std::string replacement;
  // Going byte by byte is fine in UTF-8, where a space byte is never part of a longer character.
  // "New York" grows from 8 bytes to 9, as the no-break space takes two.
  for (char c : txtReplace.Text()) replacement += c == ' ' ? std::string("\xC2\xA0") : std::string(1, c);
  if (replacement.empty()) replacement = "\xC2\xA0";
  const std::optional<int32_t> result = ports_.AddCorrection(word, replacement, chkCase.Value() == 1);
  // No value means the list could not be opened, unlike the codes below, which tell how the entry
  // was received.
  if (!result) {
    Tell("The correction list could not be opened, so the correction was not saved.");
    return;
  }
  switch (*result) {
    case 0: Tell("A permanent replacement has been saved."); break;
    case -1: Tell("The word and its replacement are identical."); break;
    case -2: Tell("The replacement matches an existing correction."); break;
    case -3: Tell("The word to be replaced matches an existing correction's replacement."); break;
    default: break;
  }
}

void frmReplace::cmdHelp_Click() {
  ports_.ShowHelpTopic(replaceMode_ ? "dboxes/edit_menu/db_replace" : "dboxes/edit_menu/db_find");
}

void frmReplace::cmdCancel_Click() {
  // While a request waits for its answer or a stop is confirmed, further presses do nothing.
  if (cancelState_ != 0) return;
  if (busy_) {
    cancelState_ = 1;
    return;
  }
  Unload();
}

void frmReplace::OnQueryUnload(bool& cancel, int unloadMode) {
  (void)unloadMode;
  if (busy_) {
    cancelState_ = 1;
    // The search loop is still running on this form, so closing is refused and becomes a request
    // to stop. The dialog does not close by itself afterwards.
    cancel = true;
  }
}

void frmReplace::OnUnload() {
  ports_.SaveCorrections();
  ports_.RememberFindBarSearch(txtSearch.Text());
  // Done before the check for a document, so that the find bar is released even when none is open.
  SetMode(false);
  const int16_t doc = ports_.ActiveDocTag();
  if (doc == 0) return;
  if (ATX45Lib::TextDocument* box = ports_.SearchBox(doc)) box->SetSelect(false);
  ports_.FocusDocument(doc);
}

void CloseReplaceDialog(frmReplace* dialog) {
  if (dialog && dialog->Loaded()) dialog->Unload();
}

}  // namespace TextBoxModule
