// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/autospell.h"

#include "app/common/charcodes.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/spelling/spellcheck.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Spelling {

namespace {

using ATX45Lib::TextDocument;

// Keeps a spelling mark on misspelled words in a text box while the user types, moves the caret or
// leaves the window. Text is read by moving the box's selection, so entry points that do so hold
// an EntryScope, which puts selection and write protection back. They find a word's two ends one
// character at a time and pass the range to CheckRange(), which asks the spell checker and changes
// the mark. The on/off setting decides which documents are enabled or queued. The ends of the word
// last visited are remembered, so that the word is checked once the caret leaves it.
void Select(TextDocument& box, int32_t start, int32_t length) {
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(length);
}

// The code of the selection's first character; 0 for none.
int FirstCode(const TextDocument& box) {
  const std::string text = box.SelText();
  // Code 0 is below the limit of 32 that the word searches use, so an empty selection ends a word
  // just as a blank does.
  if (text.empty()) return 0;
  const std::u32string chars = zt::text::Decode(text);
  if (chars.empty()) return 0;
  // Line and paragraph separators are blanks to a word.
  if (chars[0] == 0x2028 || chars[0] == 0x2029) return 13;
  return Reading::AnsiCode(chars[0]);
}

// What an entry point keeps and gives back.
class EntryScope {
 public:
  // Protection, start and length are read before the body changes the protection, so the
  // destructor gives back the caller's state.
  explicit EntryScope(TextDocument& box)
      : box_(box), protect_(box.WriteProtect()), start_(box.SelStart()), length_(box.SelLength()) {
    box_.SetWriteProtect(ATX45Lib::kProgramWrites);
  }
  // This runs on early returns too. The start is set before the length because the length counts
  // from it, and protection comes back last, once the selection is in place.
  ~EntryScope() {
    box_.SetSelect(false);
    box_.SetSelStart(start_);
    box_.SetSelLength(length_);
    box_.SetWriteProtect(protect_);
  }
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;
  // The caret as it was on entry, still right after helpers have moved the selection.
  int32_t Start() const { return start_; }

 private:
  TextDocument& box_;
  int16_t protect_;
  int32_t start_;
  int32_t length_;
};

}  // namespace

AutoSpell::AutoSpell(SpellCheck& check) : check_(check) {}

bool AutoSpell::IsSpellCheckRunning() { return check_.IsSpellCheckRunning(false); }

// ---- switching on and off

void AutoSpell::LoadAutoSpellSetting(PrefFileModule::PendingWrites* pending) {
  // Clearing this makes the next document start initialise the spelling engine again.
  engineOpened_ = false;
  // If automatic checking is not allowed, the stored setting is not read at all. The default for a
  // missing setting is off.
  on_ = check_.Ports().locks->AutoSpellAllowed() &&
        check_.Prefs().GetBoolFromPrefFile(varModule::SettingsKey("SpellCheck"), "AutoSpellCheck", false,
                                            pending);
}

void AutoSpell::autoSpellStartDocument(int16_t doc) {
  SpellingDocuments& docs = *check_.Ports().documents;
  if (docs.IsDisplayingText(doc) && on_ && docs.IsEditable(doc)) {
    // The engine is initialised on first need, so nothing is opened while the feature is off or no
    // document qualifies.
    if (!engineOpened_) {
      check_.SpellCheckInit();
      engineOpened_ = true;
    }
    docs.SetAutoSpellEnabled(doc, true);
    // The whole document is checked right below, so a check still waiting in the queue is dropped.
    docs.SetAutoSpellQueued(doc, false);
    // The reading string is declared not built on both sides of the check, so one from before or
    // during it is not taken as current.
    check_.Ports().reading->SetReadingStringBuilt(false);
    check_.DoSpellCheck(doc, false);
    check_.Ports().reading->SetReadingStringBuilt(false);
  } else {
    docs.SetAutoSpellEnabled(doc, false);
  }
}

void AutoSpell::autoSpellQueueCheck(int16_t doc) {
  SpellingDocuments& docs = *check_.Ports().documents;
  if (docs.IsEditable(doc) && on_) docs.SetAutoSpellQueued(doc, true);
}

// Documents are only queued here, not checked on the spot as autoSpellStartDocument() does.
void AutoSpell::autoSpellEnableAll() {
  SpellingDocuments& docs = *check_.Ports().documents;
  for (int16_t doc : docs.OpenDocTags()) {
    if (docs.IsDisplayingText(doc) && on_ && docs.IsEditable(doc)) {
      docs.SetAutoSpellEnabled(doc, true);
      docs.SetAutoSpellQueued(doc, true);
    }
  }
}

void AutoSpell::autoSpellDisableAll() {
  SpellingDocuments& docs = *check_.Ports().documents;
  for (int16_t doc : docs.OpenDocTags()) {
    // A document that was not enabled keeps its marks untouched.
    if (!docs.AutoSpellEnabled(doc)) continue;
    docs.SetAutoSpellEnabled(doc, false);
    autoSpellRemoveMarks(doc);
  }
}

// This stores the choice and then applies it; SwitchInEveryDocument() applies it without storing.
void AutoSpell::SwitchEverywhere(bool on) {
  check_.Prefs().SaveToPrefFile(varModule::SettingsKey("SpellCheck"), "AutoSpellCheck",
                                 on ? "True" : "False");
  SwitchInEveryDocument(on);
}

void AutoSpell::SwitchInEveryDocument(bool on) {
  // This must come first: autoSpellEnableAll() tests on_ and would do nothing with the old value.
  on_ = on;
  if (on) {
    autoSpellEnableAll();
  } else {
    autoSpellDisableAll();
  }
}

void AutoSpell::autoSpellRemoveMarks(int16_t doc) {
  TextDocument* box = check_.Ports().documents->TextBox(doc);
  if (!box) return;
  EntryScope scope(*box);
  box->SetSelStart(0);
  box->SetSelLength(box->TextLength());
  box->SetFontUserMark1(ATX45Lib::kFalse);
}

// ---- marks and probes

bool AutoSpell::autoSpellIsMarked(TextDocument& box) { return box.FontUserMark1() != 0; }

// When the first position has no mark, the selection is left one character further on, whatever
// the answer. With the caret at 5 it ends at 6, and autoSpellKeyUp() relies on that to find the
// word.
bool AutoSpell::autoSpellIsMarkedHereOrNext(TextDocument& box) {
  if (autoSpellIsMarked(box)) return true;
  const int32_t next = box.SelStart() + 1;
  box.SetSelect(false);
  box.SetSelStart(next);
  return autoSpellIsMarked(box);
}

void AutoSpell::autoSpellMark(TextDocument& box) { box.SetFontUserMark1(ATX45Lib::kTrue); }
void AutoSpell::autoSpellUnmark(TextDocument& box) { box.SetFontUserMark1(ATX45Lib::kFalse); }

// The range is half open: s = 4 and e = 9 select five characters. With recheck false a mark can be
// added but not taken away; with true a correct word also loses its mark.
void AutoSpell::CheckRange(TextDocument& box, int32_t s, int32_t e, bool recheck) {
  Select(box, s, e - s);
  if (box.SelLength() <= 0) return;
  // A mark is written only when it changes: each write lays the text out.
  const int32_t mark = box.FontUserMark1();
  if (!check_.IsWordCorrect(box.SelText())) {
    if (mark != ATX45Lib::kTrue) autoSpellMark(box);
  } else if (recheck && mark != ATX45Lib::kFalse) {
    autoSpellUnmark(box);
  }
}

// The search starts at p - 1 and does not look at p itself. In "ab cd" with p = 4 it passes "c",
// meets the blank at 2 and returns 3.
int32_t AutoSpell::autoSpellwordStart(TextDocument& box, int32_t p) {
  return zt::GuardValue("autoSpellwordStart", p < 0 ? 0 : p, [&]() -> int32_t {
    if (p < 1) return 0;
    int32_t q = p - 1;
    for (;;) {
      Select(box, q, 1);
      // If the box does not select exactly the character asked for, that place counts as a word
      // boundary.
      if (box.SelStart() != q || box.SelLength() != 1) return q + 1;
      if (FirstCode(box) <= 32) return q + 1;
      if (q == 0) return 0;
      --q;
    }
  });
}

// The end returned is exclusive: in "ab cd" with p = 0 it is 2. On a blank it is p itself, so
// start and end can be equal and there is no word.
int32_t AutoSpell::autoSpellwordEnd(TextDocument& box, int32_t p) {
  return zt::GuardValue("autoSpellwordEnd", p, [&]() -> int32_t {
    const int32_t n = box.TextLength();
    if (p >= n) return n;
    int32_t q = p < 0 ? 0 : p;
    for (;;) {
      Select(box, q, 1);
      // The selection landed elsewhere, so position q is not usable and the end falls one earlier.
      if (box.SelStart() != q) return q - 1;
      if (box.SelLength() != 1) return q;
      if (FirstCode(box) <= 32) return q;
      ++q;
      if (q >= n) return n;
    }
  });
}

int32_t AutoSpell::autoSpellSkipWhiteForward(TextDocument& box, int32_t p) {
  return zt::GuardValue("autoSpellSkipWhiteForward", p, [&]() -> int32_t {
    const int32_t n = box.TextLength();
    for (;;) {
      if (p >= n) return n;
      Select(box, p, 1);
      const int32_t got = box.SelLength();
      // A place that cannot be selected as exactly one character is stepped over like a blank. The
      // test against n above ends the loop.
      if (got == 0 || got > 1 || FirstCode(box) <= 32) {
        ++p;
        continue;
      }
      return p;
    }
  });
}

// Here p is the caret just behind a typed separator, so p - 1 is the separator and p - 2 the
// word's last character. For "teh " with p = 4, q is 2, the start is 0 and characters 0 to 2 are
// checked.
void AutoSpell::autoSpellcheckWordLeft(TextDocument& box, int32_t p) {
  zt::Guard("autoSpellcheckWordLeft", [&] {
    // Nothing stands left of a separator typed at the very start.
    if (p < 2) return;
    box.SetSelect(false);
    int32_t q = p - 2;
    box.SetSelStart(q);
    // If the caret cannot rest at p - 2, the search tries one place further left.
    if (box.SelStart() != q) {
      q = p - 3;
      box.SetSelStart(q);
    }
    box.SetSelLength(1);
    if (box.SelLength() != 1) q = box.SelStart() - 1;
    if (q < 0) return;
    box.SetSelect(false);
    box.SetSelStart(q);
    // The position is read back from the box, as it may differ from the one asked for.
    const int32_t e = box.SelStart();
    const int32_t s = autoSpellwordStart(box, q);
    CheckRange(box, s, e + 1, false);
  });
}

// Handles a marked word split by a separator. For "hel lo" with p = 4 it checks 4 to 6, clears the
// mark on the separator at 3, then checks 0 to 3. Both halves use recheck, because either may have
// kept the old word's mark and be correct now.
void AutoSpell::autoSpellRecheckWordPair(TextDocument& box, int32_t p) {
  zt::Guard("autoSpellRecheckWordPair", [&] {
    const int32_t e = autoSpellwordEnd(box, p);
    CheckRange(box, p, e, true);
    if (p > 0) {
      Select(box, p - 1, 1);
      if (box.SelStart() == p - 1 && box.SelLength() == 1 && autoSpellIsMarked(box)) autoSpellUnmark(box);
    }
    if (p > 1) {
      box.SetSelect(false);
      int32_t q = p - 2;
      box.SetSelStart(q);
      if (box.SelStart() != q) {
        q = p - 3;
        box.SetSelStart(q);
      } else {
        box.SetSelLength(1);
        if (box.SelLength() != 1) {
          box.SetSelect(false);
          q = p - 3;
          box.SetSelStart(q);
        }
      }
      const int32_t end = box.SelStart();
      const int32_t s = autoSpellwordStart(box, end);
      CheckRange(box, s, end + 1, true);
    }
  });
}

void AutoSpell::autoSpellRecheckWord(TextDocument& box, int32_t p) {
  zt::Guard("autoSpellRecheckWord", [&] {
    const int32_t s = autoSpellwordStart(box, p);
    const int32_t e = autoSpellwordEnd(box, p);
    // Between two blanks both searches return p, and there is nothing to check.
    if (s < e) CheckRange(box, s, e, true);
  });
}

void AutoSpell::autoSpellWordLostFocus(TextDocument& box, int32_t p) {
  zt::Guard("autoSpellWordLostFocus", [&] {
    box.SetSelect(false);
    box.SetSelStart(p);
    // A word that is already marked is left as it is, so losing focus can add a mark but not
    // remove one.
    if (autoSpellIsMarked(box)) return;
    const int32_t s = autoSpellwordStart(box, p);
    const int32_t e = autoSpellwordEnd(box, p);
    if (s < e) CheckRange(box, s, e, false);
  });
}

// ---- entry points

void AutoSpell::WindowKeyUp(int16_t doc, int keyCode) {
  if (TextDocument* box = check_.Ports().documents->TextBox(doc)) autoSpellKeyUp(*box, keyCode);
}

void AutoSpell::WindowCaretMoved(int16_t doc) {
  if (TextDocument* box = check_.Ports().documents->TextBox(doc)) autoSpellCaretMoved(*box);
}

void AutoSpell::WindowLostFocus(int16_t doc, int32_t position) {
  if (TextDocument* box = check_.Ports().documents->TextBox(doc)) autoSpellLostFocus(*box, position);
}

void AutoSpell::WindowRecheckRange(int16_t doc, int32_t first, int32_t last) {
  if (TextDocument* box = check_.Ports().documents->TextBox(doc)) autoSpellRecheckRange(*box, first, last);
}

void AutoSpell::WindowRecheckWordKeepSel(int16_t doc, int32_t position) {
  if (TextDocument* box = check_.Ports().documents->TextBox(doc)) autoSpellRecheckWordKeepSel(*box, position);
}

void AutoSpell::WindowCharacterTyped(int16_t doc, int32_t position) {
  if (TextDocument* box = check_.Ports().documents->TextBox(doc))
    autoSpellCharacterTyped(*box, position);
}

void AutoSpell::autoSpellKeyUp(TextDocument& box, int keyCode) {
  EntryScope scope(box);
  zt::Guard("autoSpellKeyUp", [&] {
    const int32_t k = scope.Start();
    // Codes 8, 46 and those above 32 count as a change within a word, which matters only if it
    // carries a mark. Other codes, 32 included, count as ending or splitting a word.
    if (keyCode == 8 || keyCode == 46 || keyCode > 32) {
      if (autoSpellIsMarkedHereOrNext(box)) autoSpellRecheckWord(box, box.SelStart());
    } else if (autoSpellIsMarked(box)) {
      autoSpellRecheckWordPair(box, box.SelStart());
    } else {
      autoSpellcheckWordLeft(box, box.SelStart());
    }
    // The ends are worked out from the caret on entry, because the checks above have moved the
    // selection.
    wordStart_ = autoSpellwordStart(box, k);
    wordEnd_ = autoSpellwordEnd(box, wordStart_);
  });
}

void AutoSpell::autoSpellCaretMoved(TextDocument& box) {
  const int32_t caret = box.SelStart();
  // Both ends count as inside the word. Returning before the scope is made leaves selection and
  // protection untouched for moves within a word.
  if (wordStart_ <= caret && caret <= wordEnd_) return;
  EntryScope scope(box);
  zt::Guard("autoSpellCaretMoved", [&] {
    // The word being left is checked first, since the next lines overwrite its position.
    autoSpellWordLostFocus(box, wordStart_);
    wordStart_ = autoSpellwordStart(box, scope.Start());
    wordEnd_ = autoSpellwordEnd(box, wordStart_);
  });
}

void AutoSpell::autoSpellLostFocus(TextDocument& box, int32_t position) {
  EntryScope scope(box);
  autoSpellWordLostFocus(box, position);
}

void AutoSpell::autoSpellRecheckRange(TextDocument& box, int32_t first, int32_t last) {
  if (first == 0 && last == 0) return;
  EntryScope scope(box);
  zt::Guard("autoSpellRecheckRange", [&] {
    // Here last is inclusive, hence the + 1. Old marks go first, and the loop then sets those
    // still deserved.
    Select(box, first, last - first + 1);
    if (autoSpellIsMarked(box)) autoSpellUnmark(box);
    for (;;) {
      // Words cut by the range are checked whole. In "ab cd ef" with first = 1 and last = 4, the
      // passes check 0 to 2 and 3 to 5, then stop because 5 is past last.
      const int32_t s = autoSpellwordStart(box, first);
      const int32_t e = autoSpellwordEnd(box, first + 1);
      if (s >= e) return;
      CheckRange(box, s, e, true);
      if (e >= last) return;
      first = autoSpellSkipWhiteForward(box, e);
      // No progress means that the text has ended; without this return the loop would repeat.
      if (first <= e) return;
    }
  });
}

void AutoSpell::autoSpellRecheckWordKeepSel(TextDocument& box, int32_t position) {
  EntryScope scope(box);
  autoSpellRecheckWord(box, position);
}

void AutoSpell::autoSpellCharacterTyped(TextDocument& box, int32_t position) {
  EntryScope scope(box);
  box.SetSelect(false);
  box.SetSelStart(position);
  // The recheck uses position, not the box's selection, which the probe may have moved on by one.
  // A word without a mark is left alone here.
  if (autoSpellIsMarkedHereOrNext(box)) autoSpellRecheckWord(box, position);
}

}  // namespace Spelling
