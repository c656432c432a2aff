// Zandrel Tessaly - GPL-3.0-or-later
#include "app/underlying/navigation.h"

#include "outside/richtext/textdocument.h"

namespace EditOCR {

namespace {
// Write protection as it was, put back at the end of the step.
struct Unprotect {
  // The old value is read in the initialiser list, before the body overwrites it, so the
  // destructor has the caller's setting to put back on whichever path the step ends.
  explicit Unprotect(ATX45Lib::TextDocument& b) : box(b), was(b.WriteProtect()) {
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
  }
  ~Unprotect() { box.SetWriteProtect(was); }
  // A copy would put the protection back a second time, at a moment of its own.
  Unprotect(const Unprotect&) = delete;
  Unprotect& operator=(const Unprotect&) = delete;
  ATX45Lib::TextDocument& box;
  int16_t was;
};
}  // namespace

// The cast keeps UTF-8 bytes above 127 from turning negative where char is signed and passing as
// blank. An empty string, read at the end of the text, counts as blank, so loops over word
// characters stop there.
bool IsBlank(const std::string& c) { return c.empty() || static_cast<unsigned char>(c[0]) <= 32; }

// Reads through the selection, so a selection held before the call is lost; the word steps set
// theirs last for that reason.
std::string CharAfterCaret(ATX45Lib::TextDocument& box) {
  box.SetSelLength(1);
  std::string c = box.SelText();
  box.SetSelLength(0);
  return c;
}

void StepCaretLeft(ATX45Lib::TextDocument& box) {
  const int32_t s = box.SelStart();
  box.SetSelStart(box.CurChar() != 0 ? s - 1 : s - 2);
  if (box.SelStart() < 0) box.SetSelStart(0);
}

// Leaves the caret just behind the word. With extend the blank there is taken too: in "cat sat"
// from 0 the caret stops at 3 and the length is 3 - 0 + 1 = 4.
void SelectWordForward(ATX45Lib::TextDocument& box, bool extend) {
  box.SetSelLength(0);
  const int32_t total = box.TextLength();
  if (box.SelStart() >= total) return;
  Unprotect guard(box);
  const int32_t start = box.SelStart();
  while (IsBlank(CharAfterCaret(box))) {
    box.SetSelStart(box.SelStart() + 1);
    // At the end the character read is "", which is blank, so the loop would not end without this
    // break.
    if (box.SelStart() >= total) break;
  }
  if (box.SelStart() < total) {
    do {
      box.SetSelStart(box.SelStart() + 1);
    } while (box.SelStart() < total && !IsBlank(CharAfterCaret(box)));
  }
  if (extend && box.SelStart() >= start) box.SetSelLength(box.SelStart() - start + 1);
}

void SelectWordBackward(ATX45Lib::TextDocument& box, bool extend) {
  box.SetSelLength(0);
  if (box.SelStart() == 0) return;
  Unprotect guard(box);
  const int32_t end = box.SelStart();
  std::string last;
  auto step = [&] {
    StepCaretLeft(box);
    last = CharAfterCaret(box);
  };
  step();
  // Position 0 has no blank before it, so the correction to the right at the end must not run.
  bool atStart = box.SelStart() == 0;
  if (!atStart) {
    if (!IsBlank(last)) {
      while (!IsBlank(last) && box.SelStart() != 0) step();
    } else {
      while (IsBlank(last) && box.SelStart() != 0) step();
      if (box.SelStart() == 0) {
        atStart = true;
      } else {
        while (!IsBlank(last) && box.SelStart() != 0) step();
      }
    }
    // The caret stopped on the blank before the word.
    if (!atStart && IsBlank(last)) box.SetSelStart(box.SelStart() + 1);
  }
  if (extend && end > box.SelStart()) box.SetSelLength(end - box.SelStart());
}

// Going forward first passes the word, so the way back meets its start even from inside it: in
// "cat sat" a caret at 1 goes to 3, then back to 0, and selects 3 characters.
void ProcessWordSelection(ATX45Lib::TextDocument& box) {
  SelectWordForward(box, false);
  SelectWordBackward(box, true);
  // At the end of the text the forward step cannot pass the word, and the
  // backward step then takes the blanks after it too.
  for (std::string t = box.SelText(); !t.empty() && static_cast<unsigned char>(t.back()) <= 32;
       t = box.SelText())
    box.SetSelLength(box.SelLength() - 1);
}

bool LineContainsText(ATX45Lib::TextDocument& box) {
  // The scan below moves the caret and drops the selection, so both are kept here to be put back.
  const int32_t s = box.SelStart(), l = box.SelLength();
  const int32_t line = box.LineNumber();
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  box.SetSelect(false);
  while (box.LineNumber() == line && box.SelStart() < box.TextLength()) box.SetSelStart(box.SelStart() + 1);
  const int32_t reached = box.SelStart();
  box.SetSelStart(s);
  box.SetSelLength(reached - 1 - s);
  bool text = false;
  for (char c : box.SelText()) {
    if (static_cast<unsigned char>(c) > 32) text = true;
  }
  box.SetSelect(false);
  box.SetSelStart(s);
  box.SetSelLength(l);
  box.SetWriteProtect(ATX45Lib::kReadOnly);
  return text;
}

}  // namespace EditOCR
