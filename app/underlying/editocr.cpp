// Zandrel Tessaly - GPL-3.0-or-later
#include "app/underlying/editocr.h"

#include <algorithm>

#include "app/core/speechhook.h"
#include "app/underlying/navigation.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace EditOCR {

namespace {

// Runs the mode in which a page's recognised words are corrected through a box and a one-line
// field. Entering builds the word table and the box's rich text from the page's word layer;
// selecting a word moves the caret, then reads the word's index back from the hidden group in the
// selection. Typing changes the table and the box, and the layer takes those edits when
// SaveChanges compares it with the table, on a page turn or on leaving. The one-word command
// stands apart and writes to the layer directly. Box, field and table must describe the same page,
// so a page turn saves first and rebuilds after.
constexpr int16_t kF9 = 120, kF10 = 121, kF11 = 122, kF12 = 123;
// Colours as the box takes them (0x00BBGGRR).
constexpr int32_t kBlack = 0x000000, kCyan = 0xFFFF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;
// The selecting procedures call each other; each call moves the caret,
// so the nesting ends at the ends of the text.  A text without any word
// (which the markup never makes) stops here instead of going on forever.
constexpr int kMaxNesting = 64;
// Bounds the walk over empty lines in SelectPreviousLine, should the line number stop falling.
constexpr int kMaxSteps = 100000;

// Clamping lets callers pass a computed position as it is: -1 becomes 0, and one past the end
// becomes the end.
void SetCaret(ATX45Lib::TextDocument& box, int32_t position) {
  box.SetSelStart(std::clamp(position, 0, box.TextLength()));
}

// Counts one level of nesting for as long as it lives, so every return gives the level back. A
// copy would count down twice, hence none is allowed.
struct Nesting {
  explicit Nesting(int& d) : depth(++d) {}
  ~Nesting() { --depth; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
  int& depth;
};
int gNesting = 0;

// The first occurrence of find in text, found without regard to case,
// replaced by with.
std::string ReplaceFirstNoCase(const std::string& text, const std::string& find, const std::string& with) {
  // An empty find would match at position 0 and put the new text in front of the word.
  if (find.empty()) return text;
  // The search runs on lowered copies and the cut on the original. Lowering goes one code point at
  // a time, so an index found in one fits the other, which would not hold for UTF-8 bytes. "(Cat)"
  // with "cat" replaced by "dog" matches at 1 and gives "(dog)".
  std::u32string t = zt::text::Decode(text), f = zt::text::Decode(find);
  std::u32string lt = t, lf = f;
  for (char32_t& c : lt) c = zt::text::ToLower(c);
  for (char32_t& c : lf) c = zt::text::ToLower(c);
  const std::size_t at = lt.find(lf);
  if (at == std::u32string::npos) return text;
  return zt::text::Encode(t.substr(0, at)) + with + zt::text::Encode(t.substr(at + f.size()));
}

}  // namespace

Editor::Editor(EditOCRPorts& ports, app::SpeechPorts& feedback)
    : ports_(ports), feedback_(feedback) {}

// Null before a window was taken. doc_ keeps its value after the mode ends, so a box here does not
// mean the mode is on; callers that depend on that test modeOn_ too.
ATX45Lib::TextDocument* Editor::Box() { return doc_ > 0 ? ports_.EditBox(doc_) : nullptr; }
EditField* Editor::Field() { return doc_ > 0 ? ports_.Field(doc_) : nullptr; }

// Entry 0 of the table is unused, so valid indexes run from 1 to WordCount(), and -1 for no
// selection gives "".
std::string Editor::SelectedWordText() const {
  if (currentWord_ < 1 || currentWord_ > WordCount()) return {};
  return ReplaceNonBreakingSpaces(words_[static_cast<std::size_t>(currentWord_)].Text);
}

void Editor::Command() {
  if (modeOn_) {
    ExitEditOCRMode();
    return;
  }
  const int16_t doc = ports_.ActiveDocTag();
  if (doc <= 0 || !ports_.ShowsRecognisedPage(doc)) {
    ports_.CheckCommands(false);
    return;
  }
  feedback_.SpeakControlText("Edit underlying text dialog");
  ports_.HideMagnifier();
  EditOCRString(false);
}

// Both ways in share the rebuilding of table and box. Entering also lays out the area and selects
// a word; a refresh leaves the field disabled until a word is selected.
void Editor::EditOCRString(bool refresh) {
  zt::Guard("EditOCR::EditOCRString()", [&] {
    doc_ = ports_.ActiveDocTag();
    if (doc_ <= 0) return;
    // Asked on entering only, since modeOn_ is already set on a refresh. The question comes before
    // the window is touched, so any answer but Yes has only the check mark to take back.
    if (!modeOn_ && !ports_.ZoneEdited(doc_) && !ports_.ZoneEditorWarningDisabled()) {
      const int16_t answer = ports_.Ask(
          doc_,
          "This document has not been Zone Edited.  If you make changes to the Underlying Text and later "
          "Zone Edit this document, you will have to confirm changes made to the Underlying Text.  It is "
          "recommended you Zone Edit this document before proceeding.  Would you like to Edit Underlying "
          "Text anyway?",
          "Press Enter to edit underlying text", kButtonsYesNo, kIconQuestion);
      if (answer != kYes) {
        ports_.CheckCommands(false);
        return;
      }
    }
    const bool entering = !refresh;
    ports_.EnterWindow(doc_);
    modeOn_ = true;
    modeDoc_ = doc_;
    ports_.CheckCommands(true);
    if (entering) ports_.SetHourglass(true);
    // Cleared before the table is replaced, so an index of the old page cannot be applied to the
    // new words.
    currentWord_ = -1;
    changed_ = false;
    fieldUpdating_ = false;
    if (EditField* f = Field()) {
      // SetText fires the change event; the flag keeps EditOCRFieldChanged from taking this
      // clearing for typing.
      fieldUpdating_ = true;
      f->SetText("");
      fieldUpdating_ = false;
      f->SetEnabled(false);
    }
    ATX45Lib::TextDocument* box = Box();
    if (box) {
      box->SetWriteProtect(ATX45Lib::kProgramWrites);
      box->ClearAll();
      box->SetSelect(false);
      box->SetFontName(ports_.WritingFontName());
      box->SetFontSize(ports_.WritingFontSize());
    }
    MarkupInput in;
    in.fontName = ports_.WritingFontName();
    in.fontSize = ports_.WritingFontSize();
    in.paragraphEnds = ports_.ParagraphEnds(doc_);
    // The table's leading 0 is no paragraph's end.
    if (!in.paragraphEnds.empty()) in.paragraphEnds.erase(in.paragraphEnds.begin());
    const int32_t n = ports_.NumWords(doc_);
    for (int32_t i = 1; i <= n; ++i) in.words.push_back(ports_.Word(doc_, i));
    Markup markup = BuildUnderlyingTextMarkup(in);
    words_ = std::move(markup.words);
    // A page without words keeps the mode on with an empty box, so the user can turn to another
    // page.
    if (n < 1) {
      ports_.SetHourglass(false);
      if (entering) LayOutEditOCRTools(true);
      if (box) box->SetWriteProtect(ATX45Lib::kReadOnly);
      ports_.Ask(doc_, "There is no underlying text on this page.", "", kButtonsOK, kIconInformation);
      return;
    }
    if (box) {
      box->SetFText(markup.rtf);
      box->SetWriteProtect(ATX45Lib::kReadOnly);
    }
    if (refresh) {
      ports_.ReadingTextStale(doc_);
      return;
    }
    LayOutEditOCRTools(true);
    ports_.FocusEditBox(doc_);
    if (box) {
      // The caret starts at the word the image selection begins with, and the click handler then
      // selects it as if the user had clicked there.
      SetCaret(*box, WordStartPos(box->Text(), ports_.SelectStartWord(doc_)));
      HandleEditOCRTextBox_MouseUp(false);
    }
    ports_.SetHourglass(false);
    ports_.ReadingTextStale(doc_);
  });
}

// Busy from the edits applied until the new page's words show; the page
// turn that follows a PageChanging always ends in PageChanged.
void Editor::PageChanging(int16_t doc) {
  // Must run while the old page is still shown, because SaveChanges writes by word index into the
  // layer of the shown page.
  if (!modeOn_ || doc != modeDoc_) return;
  zt::Guard("EditOCR::EditOCRChangePage()", [&] {
    ports_.SetHourglass(true);
    SaveChanges();
  });
}

void Editor::PageChanged(int16_t doc) {
  if (!modeOn_ || doc != modeDoc_) return;
  EditOCRString(true);
  zt::Guard("EditOCR::EditOCRChangePage()", [&] { ports_.SetHourglass(false); });
}

void Editor::SaveChanges() {
  zt::Guard("EditOCR::SaveChanges()", [&] {
    if (!changed_) return;
    changed_ = false;
    const int32_t n = ports_.NumWords(doc_);
    // Bounded by both counts, so neither the layer nor the table is read past its end if they
    // differ.
    for (int32_t i = 1; i <= n && i <= WordCount(); ++i) {
      // Both sides are put in the same form before comparing, so a plain space against a no-break
      // space is no edit. A word typed over and then typed back is not written either.
      const std::string now = FixOCRSpaces(ports_.Word(doc_, i).word.Text);
      const std::string edited = FixOCRSpaces(words_[static_cast<std::size_t>(i)].Text);
      if (edited != now) ports_.EditWordText(doc_, i, edited);
    }
    // Once, after the loop: flushing makes the layer again, and the loop relies on its indexes.
    ports_.FlushChanges(doc_);
  });
}

// Cancel leaves mode and edits as they were. Without pending edits nothing is asked, and the save
// inside Leave returns at once.
void Editor::ExitEditOCRMode() {
  zt::Guard("EditOCR::ExitEditOCRMode()", [&] {
    if (!modeOn_) return;
    if (changed_) {
      const int16_t answer =
          ports_.Ask(doc_, "Do you want to apply the changes you have made to the underlying text?",
                     "Press Enter to apply your changes", kButtonsYesNoCancel, kIconQuestion);
      if (answer == kCancel) {
        ports_.CheckCommands(true);
        return;
      }
      Leave(answer == kYes);
      return;
    }
    Leave(true);
  });
}

// Saving comes first, while table and window still belong together. With apply false, clearing
// changed_ drops the edits.
void Editor::Leave(bool apply) {
  if (apply) {
    ports_.SetHourglass(true);
    SaveChanges();
  }
  changed_ = false;
  LayOutEditOCRTools(false);
  modeOn_ = false;
  modeDoc_ = -1;
  currentWord_ = -1;
  ports_.CheckCommands(false);
  ports_.LeaveWindow(doc_);
  if (apply) ports_.SetHourglass(false);
}

void Editor::LayOutEditOCRTools(bool show) {
  zt::Guard("EditOCR::ShowEditOCRTools()", [&] {
    if (doc_ <= 0) return;
    // A window too small to show the area leaves the program's state alone; hiding always clears
    // it.
    if (!ports_.ShowEditArea(doc_, show) && show) return;
    ports_.SetModeState(show);
  });
}

void Editor::ShowEditOCRTools(bool show) {
  if (modeOn_) LayOutEditOCRTools(show);
}

bool Editor::ResizeEditOCRDocument(int32_t x, int32_t y) {
  return zt::GuardValue("EditOCR::ResizeEditOCRDocument()", false,
                        [&] { return modeOn_ && ports_.DragEditArea(doc_, x, y); });
}

// Locks the field as well as emptying it, so typing has no effect until
// HandleEditOCRTextBox_MouseUp finds a word and unlocks it.
void Editor::NoWordSelected() {
  if (ATX45Lib::TextDocument* box = Box()) box->SetSelect(false);
  currentWord_ = -1;
  if (EditField* f = Field()) {
    fieldUpdating_ = true;
    f->SetText("");
    fieldUpdating_ = false;
    f->SetLocked(true);
  }
}

// The common end of every way to select a word: the caret is placed first, then this widens it to
// a word and brings table index, page image and field into line. With keepSelection the box's
// present selection is used as it stands. It and SelectPreviousWord can call each other, which the
// nesting count bounds.
void Editor::HandleEditOCRTextBox_MouseUp(bool keepSelection) {
  Nesting nesting(gNesting);
  if (nesting.depth > kMaxNesting) return;
  zt::Guard("EditOCR::HandleEditOCRTextBox_MouseUp()", [&] {
    ATX45Lib::TextDocument* box = Box();
    if (!modeOn_ || !box || box->TextLength() < 1) return;
    if (!keepSelection) {
      NoWordSelected();
      ProcessWordSelection(*box);
      // Only blanks after the caret: the last word before it.
      if (box->SelText().empty()) SelectPreviousWord();
    }
    const int32_t n = WordNumFromMarkup(box->SelFText());
    // Without a valid index the method stops here, and after NoWordSelected the field stays empty
    // and locked.
    if (n < 1 || n > WordCount()) return;
    currentWord_ = n;
    EditField* f = Field();
    if (f) f->SetLocked(false);
    ports_.SelectImageWord(doc_, n);
    if (f) {
      // Filling the field fires its change event, which without the flag would mark the page as
      // changed by mere selection.
      fieldUpdating_ = true;
      f->SetEnabled(true);
      f->Focus();
      f->SetText(box->SelText());
      f->SelectAll();
      fieldUpdating_ = false;
    }
  });
}

void Editor::EditOCRFieldChanged() {
  zt::Guard("EditOCR::Handle_txtEditOCR_Change()", [&] {
    if (fieldUpdating_ || currentWord_ < 0 || currentWord_ > WordCount()) return;
    EditField* f = Field();
    ATX45Lib::TextDocument* box = Box();
    if (!f) return;
    changed_ = true;
    // Keeps the word one unbroken run, on which finding word n by counting runs depends. "big dog"
    // gets a no-break space inside, and an emptied field becomes a single no-break space instead
    // of nothing.
    const std::string t = FixOCRSpaces(f->Text());
    EditOCRWord& w = words_[static_cast<std::size_t>(currentWord_)];
    w.Text = t;
    if (!box) return;
    box->SetWriteProtect(ATX45Lib::kProgramWrites);
    // Replaces the box's selection, which must still be the current word as the click handler left
    // it. Write protection is lifted only around these calls.
    box->SetSelText(t);
    // A word emptied by the user would be invisible on white, so it shows as a blue block.
    box->SetFontBackColor(IsAllBlanks(t) ? kBlue : kWhite);
    box->SetFontColor(w.Kind == kInvisibleNoteKind ? kCyan : kBlack);
    box->SetFontBold(ATX45Lib::kTrue);
    box->SetWriteProtect(ATX45Lib::kReadOnly);
  });
}

// Changes the table only, not the box. The selection may be just part of the word, so that part is
// replaced within the word's text and the rest stays.
void Editor::ChangeUnderlyingText(const std::string& newText) {
  zt::Guard("EditOCR::ChangeUnderlyingText()", [&] {
    ATX45Lib::TextDocument* box = Box();
    if (!box) return;
    changed_ = true;
    const int32_t n = WordNumFromMarkup(box->SelFText());
    if (n <= 0 || n > WordCount()) return;
    currentWord_ = n;
    std::string& text = words_[static_cast<std::size_t>(n)].Text;
    text = ReplaceFirstNoCase(text, box->SelText(), newText);
    ports_.ReadingTextStale(doc_);
  });
}

void Editor::ChangeUnderlyingWord() {
  zt::Guard("frmMDI::mnuEditReplaceWord_Click()", [&] {
    feedback_.SpeakControlText("Change underlying word dialog");
    const int16_t doc = ports_.ActiveDocTag();
    if (!ports_.ShowsRecognisedPage(doc)) return;
    const int32_t n = ports_.SelectStartWord(doc);
    if (n < 1 || n > ports_.NumWords(doc)) return;
    const LayerWord word = ports_.Word(doc, n);
    // An open slot has no word of its own, so there is nothing to replace.
    if (word.openSlot) return;
    ports_.HideMagnifier();
    std::string text;
    if (!ports_.AskReplacement(word.word.Text, text)) return;
    if (zt::text::EqualsNoCase(text, word.word.Text)) return;
    ports_.EditWordText(doc, n, text);
    ports_.WordReplaced(doc);
  });
}

void Editor::EditOCRClickedInImage(int32_t n) {
  zt::Guard("EditOCR::EditOCRClickedInImage()", [&] {
    ATX45Lib::TextDocument* box = Box();
    if (!modeOn_ || !box) return;
    box->SetSelect(false);
    SetCaret(*box, WordStartPos(box->Text(), n));
    ports_.FocusEditBox(doc_);
    HandleEditOCRTextBox_MouseUp(false);
  });
}

bool Editor::EditOCRKeyPressed(int16_t keyCode, int16_t shiftFlags) {
  if (!modeOn_) return false;
  return zt::GuardValue("EditOCR::EditOCRKeyPressed()", false, [&] {
    // Any of the three low flag bits leaves the key to others, as false means not taken.
    if (shiftFlags & 7) return false;
    switch (keyCode) {
      case kF9:
        SelectPreviousWord();
        return true;
      case kF10:
        SelectNextWord();
        return true;
      case kF11:
        SelectPreviousLine();
        return true;
      case kF12:
        SelectNextLine();
        return true;
      default:
        return false;
    }
  });
}

void Editor::SelectNextWord() {
  zt::Guard("EditOCR::SelectNextWord()", [&] {
    ATX45Lib::TextDocument* box = Box();
    if (!box) return;
    ports_.FocusEditBox(doc_);
    // From the end of the selection: the word the caret stands in, or the
    // next one when it stands on blanks (a one-letter word included).
    const int32_t s = box->SelStart(), l = box->SelLength();
    box->SetSelect(false);
    SetCaret(*box, s + l);
    HandleEditOCRTextBox_MouseUp(false);
  });
}

void Editor::SelectPreviousWord() {
  zt::Guard("EditOCR::SelectPreviousWord()", [&] {
    ATX45Lib::TextDocument* box = Box();
    if (!box) return;
    ports_.FocusEditBox(doc_);
    const int32_t s = box->SelStart();
    box->SetSelect(false);
    // Back over the blanks in front of the word (a paragraph break is
    // several) onto the last letter of the word before it.
    int32_t p = s - 1;
    // In "one two" with "two" selected, s is 4: position 3 is blank, 2 is the "e", and "one" is
    // selected from there. The loop ends at 0 without testing it, so the check below does that: if
    // only blanks lie in front, the caret returns to s and the word stays selected.
    for (; p > 0; --p) {
      SetCaret(*box, p);
      if (!IsBlank(CharAfterCaret(*box))) break;
    }
    SetCaret(*box, std::max(0, p));
    if (IsBlank(CharAfterCaret(*box))) SetCaret(*box, s);
    HandleEditOCRTextBox_MouseUp(false);
  });
}

void Editor::SelectNextLine() {
  zt::Guard("EditOCR::SelectNextLine()", [&] {
    ATX45Lib::TextDocument* box = Box();
    if (!box) return;
    ports_.FocusEditBox(doc_);
    const int32_t s = box->SelStart();
    const int32_t line = box->LineNumber();
    box->SetSelect(false);
    box->SetLineNumber(line + 1);
    // On the last line the word stays selected.
    if (box->LineNumber() <= line) SetCaret(*box, s);
    HandleEditOCRTextBox_MouseUp(false);
  });
}

void Editor::SelectPreviousLine() {
  zt::Guard("EditOCR::SelectPreviousLine()", [&] {
    ATX45Lib::TextDocument* box = Box();
    if (!box) return;
    ports_.FocusEditBox(doc_);
    box->SetSelect(false);
    box->SetLineNumber(box->LineNumber() - 1);
    // The empty lines between paragraphs are passed over.
    for (int j = 0; j < kMaxSteps && !LineContainsText(*box) && box->LineNumber() > 0; ++j)
      box->SetLineNumber(box->LineNumber() - 1);
    HandleEditOCRTextBox_MouseUp(false);
  });
}

}  // namespace EditOCR
