// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/windowtext.h"

#include <algorithm>
#include <vector>

#include "app/wordref/definitionreading.h"
#include "app/wordref/dictionarypagereading.h"
#include "app/wordref/lookupword.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace LexicalModule {
namespace {

// The language tags the text box keeps on its runs: 0x50000000 + id.
constexpr int32_t kLanguageTagBase = 0x50000000;

}  // namespace

// A dictionary page takes precedence over the text box, and a window with neither gives an empty
// text. SelStart, SelLength and SelText choose in the same order, so that positions and text come
// from the same source.
std::string WindowText::ReadingText(DocTag d) {
  if (DictionaryPageView* v = ports_.Page(d)) return v->Text();
  ATX45Lib::TextDocument* box = ports_.TextBox(d);
  return box ? box->Text() : std::string();
}

int32_t WindowText::SelStart(DocTag d) {
  if (DictionaryPageView* v = ports_.Page(d)) return v->SelStart();
  ATX45Lib::TextDocument* box = ports_.TextBox(d);
  return box ? box->SelStart() : 0;
}

int32_t WindowText::SelLength(DocTag d) {
  if (DictionaryPageView* v = ports_.Page(d)) return v->SelLength();
  ATX45Lib::TextDocument* box = ports_.TextBox(d);
  return box ? box->SelLength() : 0;
}

void WindowText::Select(DocTag d, int32_t start, int32_t length) {
  if (DictionaryPageView* v = ports_.Page(d)) return v->Select(start, length);
  ATX45Lib::TextDocument* box = ports_.TextBox(d);
  if (!box) return;
  // The previous protection is remembered and put back at the end, so a document the user may not
  // edit is still protected after the selection.
  const int16_t protect = box->WriteProtect();
  box->SetWriteProtect(ATX45Lib::kProgramWrites);
  // The old selection is dropped first, then the start is set and the length last, since the
  // length extends from the start. Negative values become 0: start -3 and length 4 select the
  // first four characters.
  box->SetSelect(false);
  box->SetSelStart(std::max(0, start));
  box->SetSelLength(std::max(0, length));
  box->SetWriteProtect(protect);
}

std::string WindowText::SelText(DocTag d) {
  if (DictionaryPageView* v = ports_.Page(d)) return v->SelText();
  ATX45Lib::TextDocument* box = ports_.TextBox(d);
  return box ? box->SelText() : std::string();
}

std::string WindowText::SelectedWord(DocTag d, bool selectionRequired) {
  // A window without a text box gives an empty word, even before the picture question is asked.
  if (!ports_.TextBox(d)) return {};
  if (!ports_.IsDisplayingPicture(d)) {
    // The word at the caret is selected only when nothing is and the caller allows it. The
    // selection is made in the window itself, so the user sees which word was taken.
    if (!selectionRequired && SelLength(d) < 1) ports_.SelectWordAtCaret(d);
    return SelText(d);
  }
  const int32_t first = ports_.SelectStartWord(d);
  int32_t count = ports_.SelectLength(d);
  // An empty selection on a page image falls back to one word, the one at first, unless a
  // selection is required.
  if (count < 1) {
    if (selectionRequired) return {};
    count = 1;
  }
  std::vector<std::string> words;
  // Words are numbered, not indexed: first 4 with count 3 reads words 4, 5 and 6.
  for (int32_t n = first; n < first + count; ++n) words.push_back(ports_.WordText(d, n));
  return JoinPageWords(words);
}

int32_t WindowText::LanguageAtCaret(DocTag d, int32_t readingLanguage) {
  if (DictionaryPageView* v = ports_.Page(d)) return LanguageAt(v->Runs(), v->SelStart(), readingLanguage);
  ATX45Lib::TextDocument* box = ports_.TextBox(d);
  if (!box || ports_.IsDisplayingPicture(d)) return readingLanguage;
  const int32_t tag = box->NTag();
  // Only tags from the base up to base + 0xFFFF carry a language: 0x50000409 gives 0x409, which is
  // 1033. Any other tag, such as 0 on an untagged run, gives the reading language.
  return tag >= kLanguageTagBase && tag <= kLanguageTagBase + 0xFFFF ? tag - kLanguageTagBase
                                                                     : readingLanguage;
}

void SelectWordAtCaret(ATX45Lib::TextDocument& box) {
  // A selection the user has made is kept; only a bare caret is widened to a word.
  if (box.SelLength() > 0) return;
  // The text is decoded first so that WordAtCaret works on whole characters, where an accented
  // letter counts as one, and not on the bytes of the encoded string.
  const TextRange word = WordAtCaret(zt::text::Decode(box.Text()), box.SelStart());
  box.SetSelect(false);
  box.SetSelStart(word.start);
  box.SetSelLength(word.length);
}

void CheckForSelectedWord(LookupWindows& windows, DocTag doc) {
  // Tags start at 1, so 0 or less means there is no window to work on.
  if (doc < 1) return;
  std::u32string text;
  int32_t caret = 0;
  bool found = false;
  zt::Guard("CheckForSelectedWord", [&] {
    text = zt::text::Decode(windows.ReadingText(doc));
    caret = windows.SelStart(doc);
    // Set last, so it is true only when both the text and the caret were read. If either read
    // fails, the function stops below without touching the selection.
    found = true;
  });
  if (!found) return;
  // Works from the start of the selection whether or not something is selected, so an existing
  // selection is replaced by the word at its start. SelectWordAtCaret differs in this and leaves
  // it alone.
  const TextRange r = WordAtCaret(text, caret);
  try {
    windows.Select(doc, r.start, r.length);
  } catch (...) {
    // A text box that refuses the selection leaves the caret where it was;
    // the look-up then takes what is selected.
  }
}

}  // namespace LexicalModule
