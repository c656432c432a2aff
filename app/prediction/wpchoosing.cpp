// Zandrel Tessaly - GPL-3.0-or-later
// Choosing a shown prediction with a key and putting it into the text box
// or the note with its blank; a closing punctuation mark typed right after
// moves before that blank; finished words are learned.

#include <algorithm>
#include <utility>

#include "app/prediction/wordscan.h"
#include "app/prediction/wpmodule.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace WPModule {

namespace {

// A bit tested with &, so the Ctrl combinations also match when other modifier bits are set.
constexpr int kShiftCtrl = 2;
constexpr int kKeyBacktick = 192;

// The marks that close up to the word before them. A quotation mark is not among them, since it
// may as well open what follows, so it leaves the blank where it is.
bool IsClosingPunctuation(int c) {
  switch (c) {
    case '!':
    case ')':
    case ',':
    case '.':
    case ':':
    case ';':
    case '>':
    case '?':
    case ']':
    case '}':
      return true;
    default:
      return false;
  }
}

// The selected text is compared whole, so a CR LF pair that comes back from one selected position
// counts as one break.
bool IsLineBreak(const std::string& text) {
  return text == "\r\n" || text == "\r" || text == "\n" || text == "\v" || text == "\xE2\x80\xA8";
}

std::u32string Chars(const std::string& s) { return zt::text::Decode(s); }
// Carets and offsets are counted in characters. size() would count bytes and put the caret too far
// right after a word such as "né".
int32_t Count(const std::string& s) { return static_cast<int32_t>(zt::text::Length(s)); }

}  // namespace

bool WordPrediction::WPKeyDown(int keyCode, int shift) {
  return zt::GuardValue("WPKeyDown", false, [&] {
    if ((shift & kShiftCtrl) && keyCode == kKeyBacktick) {
      // The key is not taken, and the noted target and any pending digit stay as they were.
      if (window_) window_->SetFocusToWP();
      return false;
    }
    ctx_.note = nullptr;
    // A keypad digit's character comes right after its key, or never (a
    // window system that drops the character of a used key).
    pendingDigit_ = 0;
    return WPChoiceKey(keyCode, shift);
  });
}

bool WordPrediction::WPNoteKeyDown(int keyCode, int shift, NoteBox* note) {
  return zt::GuardValue("WPNoteKeyDown", false, [&] {
    if ((shift & kShiftCtrl) && keyCode == kKeyBacktick) {
      if (window_) window_->SetFocusToWP();
      return false;
    }
    // Sends the choice to this note: WPReplace writes into ctx_.note when it is set and into the
    // text box when it is null.
    ctx_.note = note;
    pendingDigit_ = 0;
    return WPChoiceKey(keyCode, shift);
  });
}

bool WordPrediction::WPChoiceKey(int keyCode, int shift) {
  return zt::GuardValue("WPKeyDown", false, [&] {
    if (!window_) return false;
    auto choose = [&](int32_t number) {
      // Box numbers start at 1 and box indexes at 0. With 4 filled boxes, number 5 is refused here
      // and number 4 reads index 3.
      if (number > window_->FilledCount()) return false;
      const std::string word = window_->BoxWord(number - 1);
      if (word.empty()) return false;
      Frame().LogUserEvent(kEventPredictionChosen, word, "");
      ports_.serverLog->LogServerEvent(kEventPredictionChosen, word);
      return WPReplace(word);
    };
    if ((shift & kShiftCtrl) && keyCode >= 48 && keyCode <= 57) {
      // Ctrl+3 (51) chooses box 3 and Ctrl+0 (48) box 10. When nothing is inserted the result is
      // false, and the key stays free for other uses.
      return choose(keyCode == 48 ? 10 : keyCode - 48);
    }
    if (keyCode >= 96 && keyCode <= 105) {
      // A keypad digit always chooses: its character is never typed.
      pendingDigit_ = keyCode - 48;
      choose(keyCode == 96 ? 10 : keyCode - 96);
      return true;
    }
    return false;
  });
}

void WordPrediction::WPKeyPressed(int& character) {
  zt::Guard("WPKeyPressed", [&] {
    ctx_.note = nullptr;
    // Cleared whatever the character is, so a digit typed later on the main keys is not swallowed.
    const int pending = std::exchange(pendingDigit_, 0);
    if (pending != 0 && character == pending) {
      character = 0;
      return;
    }
    // The word is still growing: nothing is learned yet, and the context is marked stale until the
    // caret is read again.
    if (IsWordLetter(static_cast<char32_t>(character)) || character == '\'' || character == '-') {
      ctx_.fresh = false;
      return;
    }
    // The helper has then written the mark itself, so letting the character through would type it
    // twice.
    if (IsClosingPunctuation(character) && insertPosition_ != 0 && WPAddPunctuation(character))
      character = 0;
    // Only the first character after an inserted prediction can move before its blank; a second
    // mark stays where it is typed.
    insertPosition_ = 0;
    // The character is not in the box yet, so the context still ends at the word it finishes.
    if (!ctx_.fresh) WPCaretMoved();
    if (Setting("WPTrainOnTyping", true)) WPAddWords(kTrainSilently, ctx_.previous, ctx_.current);
  });
}

void WordPrediction::WPNoteKeyPressed(int& character, NoteBox* note) {
  zt::Guard("WPNoteKeyPressed", [&] {
    ctx_.note = note;
    const int pending = std::exchange(pendingDigit_, 0);
    if (pending != 0 && character == pending) {
      character = 0;
      return;
    }
    // Backspace (8) edits the word rather than finishing it, so it teaches nothing here.
    if (IsWordLetter(static_cast<char32_t>(character)) || character == '\'' || character == '-' ||
        character == 8) {
      ctx_.fresh = false;
      return;
    }
    if (IsClosingPunctuation(character) && insertPosition_ != 0 && WPNoteAddPunctuation(character))
      character = 0;
    insertPosition_ = 0;
    if (!ctx_.fresh) WPNoteCaretMoved(note);
    if (note && Setting("WPTrainOnTyping", true)) {
      int32_t start = 0, end = 0;
      note->GetSel(start, end);
      // The character already stands in the note, so the scan has to step back over it. After "cat
      // " the caret is 4, and the word found is "cat". The window keeps its words, because this
      // does not go through Remember.
      NoteWordContext(Chars(note->Text()), start, true);
      WPAddWords(kTrainSilently, ctx_.previous, ctx_.current);
    }
  });
}

bool WordPrediction::WPReplace(const std::string& word) {
  return zt::GuardValue("WPReplace", false, [&] {
    // A caretPosition of 0 marks a selection or a caret inside a word, where no prediction may be
    // inserted.
    if (word.empty() || ctx_.caretPosition == 0) return false;
    if (Setting("SpeakTypedWords", false)) {
      // A typed word is reading's speech, not the window's.
      WPIsSpeaking = false;
      Speech().SwitchSpeakerLanguage(kReadingLanguage);
      Speech().SpeakText(word, app::Speaker::Reading);
    }
    const int16_t doc = Docs().ActiveDocTag();
    if (doc <= 0) return false;
    const bool done = ctx_.note ? WPReplaceNoteText(word) : WPReplaceTextBox(word);
    Docs().MarkDirty(doc);
    return done;
  });
}

bool WordPrediction::WPReplaceTextBox(const std::string& word) {
  return zt::GuardValue("WPReplaceTextBox", false, [&] {
    const int16_t doc = Docs().ActiveDocTag();
    ATX45Lib::TextDocument* box = Docs().TextBox(doc);
    if (!box || !Docs().TextBoxVisible(doc)) return false;
    const int16_t protect = box->WriteProtect();
    box->SetWriteProtect(ATX45Lib::kProgramWrites);
    box->SetSelect(false);
    const int32_t caret = box->SelStart();
    // The remembered start may lie beyond the caret by now; the minimum keeps the selection length
    // below from going negative.
    const int32_t wordStart = std::min(ctx_.wordStart, caret);
    // A blank is added only at the end of the text or before a line break; elsewhere some
    // character already follows the word.
    bool blank = caret >= box->TextLength();
    if (!blank) {
      box->SetSelLength(1);
      blank = IsLineBreak(box->SelText());
      box->SetSelect(false);
      box->SetSelStart(caret);
    }
    box->SetSelStart(wordStart);
    box->SetSelLength(caret - wordStart);
    const std::string typed = box->SelText();
    const std::string tail = blank ? " " : "";
    // Only the missing rest is inserted, so the typed letters keep their case: "Pre" and
    // "prediction" give "Prediction".
    if (zt::text::StartsWithNoCase(word, typed)) {
      box->SetSelect(false);
      box->SetSelStart(caret);
      box->SetSelText(zt::text::Mid(word, static_cast<std::size_t>(Count(typed)) + 1) + tail);
    } else {
      // The typed letters are still selected here, so the whole word replaces them.
      box->SetSelText(word + tail);
    }
    // Holds for both branches: from a start of 10, "prediction" ends at 20 whether it was
    // completed or replaced.
    const int32_t after = wordStart + Count(word);
    box->SetSelect(false);
    box->SetSelStart(after);
    Docs().TextReplaced(doc, wordStart, after);
    box->SetWriteProtect(protect);
    Docs().FocusTextBox(doc);
    // The caret stands right behind the word and before the blank, so the context read here has
    // the inserted word as its current word, ready to be learned.
    WPCaretMoved();
    if (Setting("WPTrainOnTyping", true)) WPAddWords(kTrainSilently, ctx_.previous, ctx_.current);
    box->SetSelStart(after + 1);
    // Set before the next context read, which drops any insert position that differs from the
    // caret.
    if (blank) insertPosition_ = after + 1;
    // A caret put by the program raises no change notice: the context
    // after the blank is read here, as the box's notice would have it.
    WPCaretMoved();
    return true;
  });
}

bool WordPrediction::WPReplaceNoteText(const std::string& word) {
  return zt::GuardValue("WPReplaceNoteText", false, [&] {
    NoteBox* note = ctx_.note;
    const int16_t doc = Docs().ActiveDocTag();
    if (!note) return false;
    const std::u32string text = Chars(note->Text());
    int32_t caret = 0, end = 0;
    note->GetSel(caret, end);
    caret = std::clamp<int32_t>(caret, 0, static_cast<int32_t>(text.size()));
    const bool blank = caret == static_cast<int32_t>(text.size()) ||
                       (caret > 0 && text[static_cast<std::size_t>(caret - 1)] == U'\r');
    int32_t wordStart = std::clamp<int32_t>(ctx_.wordStart, 0, caret);
    const std::string typed = zt::text::Encode(text.substr(
        static_cast<std::size_t>(wordStart), static_cast<std::size_t>(caret - wordStart)));
    std::string inserted = word;
    if (zt::text::StartsWithNoCase(word, typed)) {
      inserted = zt::text::Mid(word, static_cast<std::size_t>(Count(typed)) + 1);
      // An empty selection at the caret makes the insertion add the rest without touching the
      // typed letters.
      wordStart = caret;
    }
    if (blank) inserted += " ";
    note->SetSel(wordStart, caret);
    note->SetSelText(inserted);
    Docs().StoreNoteText(doc, *note);
    const int32_t after = wordStart + Count(inserted);
    note->SetSel(after, after);
    if (Setting("WPTrainOnTyping", true)) {
      NoteWordContext(Chars(note->Text()), after, true);
      WPAddWords(kTrainSilently, ctx_.previous, ctx_.current);
    }
    WPNoteCaretMoved(note);
    // One further than the caret, because a note reports a character after inserting it: with the
    // caret at 11, a typed mark moves it to 12. It must follow WPNoteCaretMoved, which would clear
    // a position that is not the caret.
    if (blank) insertPosition_ = after + 1;
    return true;
  });
}

bool WordPrediction::WPAddPunctuation(int character) {
  return zt::GuardValue("WPAddPunctuation", false, [&] {
    const int16_t doc = Docs().ActiveDocTag();
    ATX45Lib::TextDocument* box = Docs().TextBox(doc);
    if (!box || !Docs().TextBoxVisible(doc)) return false;
    const int32_t caret = box->SelStart();
    if (caret <= 0) return false;
    const int16_t protect = box->WriteProtect();
    box->SetWriteProtect(ATX45Lib::kProgramWrites);
    box->SetSelect(false);
    box->SetSelStart(caret - 1);
    box->SetSelLength(1);
    bool moved = false;
    if (box->SelText() == " ") {
      std::string mark;
      zt::text::AppendUtf8(mark, static_cast<char32_t>(character));
      // With the caret at 21 the blank at 20 becomes the mark and a new blank, and the caret goes
      // to 22, again behind the blank.
      box->SetSelText(mark + " ");
      box->SetSelect(false);
      box->SetSelStart(caret + 1);
      moved = true;
    } else {
      box->SetSelect(false);
      box->SetSelStart(caret);
    }
    box->SetWriteProtect(protect);
    Docs().FocusTextBox(doc);
    return moved;
  });
}

bool WordPrediction::WPNoteAddPunctuation(int character) {
  return zt::GuardValue("WPNoteAddPunctuation", false, [&] {
    NoteBox* note = ctx_.note;
    if (!note) return false;
    const std::u32string text = Chars(note->Text());
    int32_t s = 0, end = 0;
    note->GetSel(s, end);
    if (s < 2 || s > static_cast<int32_t>(text.size())) return false;
    // The blank and the mark must be the last two characters before the caret. They are swapped in
    // place, so the length and the caret stay the same.
    if (text[static_cast<std::size_t>(s - 2)] != U' ' ||
        text[static_cast<std::size_t>(s - 1)] != static_cast<char32_t>(character))
      return false;
    std::string mark;
    zt::text::AppendUtf8(mark, static_cast<char32_t>(character));
    note->SetSel(s - 2, s);
    note->SetSelText(mark + " ");
    Docs().StoreNoteText(Docs().ActiveDocTag(), *note);
    note->SetSel(s, s);
    return true;
  });
}

void WordPrediction::WPSetFocusToDoc() {
  zt::Guard("WPSetFocusToDoc", [&] {
    const int16_t doc = Docs().ActiveDocTag();
    if (doc <= 0) return;
    if (!ctx_.note) {
      if (Docs().TextBoxVisible(doc))
        Docs().FocusTextBox(doc);
      else
        Docs().FocusImageControl(doc);
      return;
    }
    // Focus and selection changes can come back through WPNoteCaretMoved, which may clear the
    // insert position while events are handled; it is put back at the end.
    const int32_t keep = insertPosition_;
    int32_t start = 0, end = 0;
    ctx_.note->GetSel(start, end);
    Docs().FocusImageControl(doc);
    ctx_.note->SetFocus();
    ctx_.note->SetSel(start, end);
    Frame().DoEvents();
    Docs().RemoveImageSelection(doc);
    insertPosition_ = keep;
  });
}

}  // namespace WPModule
