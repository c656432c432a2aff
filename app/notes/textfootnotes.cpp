// Zandrel Tessaly - GPL-3.0-or-later
#include "app/notes/textfootnotes.h"

#include "outside/richtext/textdocument.h"

namespace Highlight {
namespace {

// Adds raised footnote numbers to a text box and puts them in order. FixFootnoteNumbersText steps
// through the anchors with the caller's search, lets FnNumberFromSuperscript select the digits of
// a run, and types the new number over them. The box's selection is the state they share: reading
// a character moves it, so the callers save and restore what they need.
constexpr int32_t kFootnoteTagBase = 0x20000000;
constexpr int32_t kNone = 1000000000;

bool IsDigit(const std::string& s) { return s.size() == 1 && s[0] >= '0' && s[0] <= '9'; }
bool IsLetter(const std::string& s) {
  if (s.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(s[0]);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

// One character selected at i: its text and whether it is raised.
std::string At(ATX45Lib::TextDocument& box, int32_t i, bool& raised) {
  box.SetSelStart(i);
  box.SetSelLength(1);
  raised = box.FontSubSup() > 0;
  return box.SelText();
}

}  // namespace

void AddAnnSuperScript(ATX45Lib::TextDocument& box, const std::string& text) {
  const int32_t s = box.SelStart(), l = box.SelLength();
  const int16_t w = box.WriteProtect();
  box.SetWriteProtect(2);
  std::string insert = text;
  const std::string selected = box.SelText();
  if (selected.empty() || selected.back() != ' ') insert = " " + insert;
  box.SetSelect(false);
  box.SetSelStart(s + l);
  box.SetSelText(insert);
  // The raise takes the font size as its value, or 6 when that is not above zero.
  box.SetFontSubSup(box.FontSize() > 0 ? box.FontSize() : 6);
  box.SetSelect(false);
  box.SetSelStart(s);
  // Takes in the blank as well: "sun" with " 2" added is 3 + 2 = 5 long.
  box.SetSelLength(l + static_cast<int32_t>(insert.size()));
  box.SetWriteProtect(w);
}

int32_t FnNumberFromSuperscript(ATX45Lib::TextDocument& box, int32_t& start, int32_t& length) {
  int32_t i = start + length - 1;
  bool raised = false;
  bool found = false;
  // Stops short of the first character, which is never taken as part of the number.
  while (i > start) {
    const std::string c = At(box, i, raised);
    if (!raised) return -1;
    if (c.size() != 1) {
      i -= 2;
      continue;
    }
    if (IsDigit(c)) {
      found = true;
      break;
    }
    // A raised letter ends the search, while other raised single characters, such as a blank, are
    // stepped over.
    if (IsLetter(c)) return -1;
    --i;
  }
  if (!found) return -1;
  const int32_t last = i;
  int32_t first = i + 1;
  for (; i > start; --i) {
    const std::string c = At(box, i, raised);
    if (!raised || !IsDigit(c)) break;
    first = i;
  }
  if (first > last) return -1;
  start = first;
  length = last - first + 1;
  // Leaves just the digits selected, which the renumbering relies on when it replaces the
  // selection.
  box.SetSelStart(start);
  box.SetSelLength(length);
  return std::stoi(box.SelText());
}

void FixFootnoteNumbersText(ATX45Lib::TextDocument& box, const NextFootnote& next,
                            const CountsAsFootnote& counts) {
  const int16_t w = box.WriteProtect();
  const int32_t keptLength = box.SelLength(), keptStart = box.SelStart();
  box.SetWriteProtect(2);
  int32_t from = 0, n = 1;
  for (;;) {
    int32_t tag = 0, length = 0;
    const int32_t p = next(from, tag, length);
    if (p >= kNone || p < 0) break;
    from = p + length + 1;
    // Skipped before n goes up, so a bubble uses no number.
    if (!counts(tag - kFootnoteTagBase)) continue;
    int32_t s = p, l = length;
    const int32_t number = FnNumberFromSuperscript(box, s, l);
    // A result of -1 means there are no digits to replace; the anchor still uses up n.
    if (number >= 0 && number != n) box.SetSelText(std::to_string(n));
    ++n;
  }
  box.SetSelStart(keptStart);
  box.SetSelLength(keptLength);
  box.SetWriteProtect(w);
}

}  // namespace Highlight
