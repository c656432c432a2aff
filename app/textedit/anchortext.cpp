// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/anchortext.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/textedit/textcolours.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/charclass.h"
#include "platform/core/text.h"

namespace TextBoxModule {

// Finds the text a new anchor goes on and changes the text near it, working wholly through the
// box's selection. TextBoxDoubleClick widens the caret to a word; SelectTextForAnnotation builds
// on it, steps past an anchor that is already there and writes a given text where no word is
// found. AddSpaceBeforeHTag starts from a selection already made. The helpers leave the selection
// moved, so callers read it first and set it again afterwards, and both functions write only while
// a ProgramWrites object lifts the protection.
void TextBoxDoubleClick(ATX45Lib::TextDocument& box) {
  const std::u32string text = zt::text::Decode(box.Text());
  auto inWord = [&](std::size_t i) {
    if (i >= text.size()) return false;
    const char32_t c = text[i];
    return c == U'\'' || c == U'\u2019' ||
           (c > 32 && !zt::chars::IsWhiteSpace(c) &&
            std::u32string_view(U".,;:!?\"()[]{}").find(c) == std::u32string_view::npos);
  };
  std::size_t start = static_cast<std::size_t>(std::max(0, box.SelStart()));
  // A caret right behind a word still takes it: in "cat dog" at 3 the blank fails but the t at 2
  // passes, so start becomes 2 and the loops select 0 to 3.
  if (!inWord(start) && start > 0 && inWord(start - 1)) --start;
  if (!inWord(start)) return;
  std::size_t end = start;
  while (start > 0 && inWord(start - 1)) --start;
  while (inWord(end)) ++end;
  box.SetSelStart(static_cast<int32_t>(start));
  box.SetSelLength(static_cast<int32_t>(end - start));
}

}  // namespace TextBoxModule

namespace Highlight {
namespace {

void Select(ATX45Lib::TextDocument& box, int32_t start, int32_t length) {
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(length);
}

// Moves the selection onto the tested character. Only a plain space counts, not a tab or a line
// break.
bool BlankAt(ATX45Lib::TextDocument& box, int32_t position) {
  Select(box, position, 1);
  return box.SelText() == " ";
}

// The program writes into the box whatever the user may; the protection
// comes back as it was.
class ProgramWrites {
 public:
  explicit ProgramWrites(ATX45Lib::TextDocument& box) : box_(box), kept_(box.WriteProtect()) {
    box_.SetWriteProtect(ATX45Lib::kProgramWrites);
  }
  ~ProgramWrites() { box_.SetWriteProtect(kept_); }
  ProgramWrites(const ProgramWrites&) = delete;
  ProgramWrites& operator=(const ProgramWrites&) = delete;

 private:
  ATX45Lib::TextDocument& box_;
  int16_t kept_;
};

}  // namespace

bool SelectTextForAnnotation(ATX45Lib::TextDocument& box, const std::string& text, bool& inserted,
                             const std::function<void()>& written) {
  inserted = false;
  if (box.SelLength() != 0) return !TextBoxModule::HTagWithinSelection(box);
  const int32_t caret = box.SelStart();
  TextBoxModule::TextBoxDoubleClick(box);
  if (TextBoxModule::HTagWithinSelection(box)) {
    // The caret is on an anchor: the word after it is taken instead.
    int32_t at = caret;
    const int32_t length = box.TextLength();
    while (at < length && !BlankAt(box, at)) ++at;
    // With the anchor "note1" in "note1 cat" and the caret at 2, the loop stops at 5 and the caret
    // goes to 6, on the next word.
    Select(box, std::min(at + 1, length), 0);
    TextBoxModule::TextBoxDoubleClick(box);
  }
  if (TextBoxModule::HTagWithinSelection(box)) return false;
  ProgramWrites open(box);
  if (box.SelLength() == 0 && box.SelStart() == 0) {
    box.SetSelText(" ");
    Select(box, 1, 0);
  }
  if (!text.empty() && box.SelLength() == 0) {
    // The written text is left selected.
    box.SetSelText(text);
    // Runs while the protection is still lifted and before inserted is set.
    if (written) written();
    inserted = true;
  }
  return true;
}

void AddSpaceBeforeHTag(ATX45Lib::TextDocument& box) {
  int32_t s = box.SelStart();
  const int32_t l = box.SelLength();
  {
    // The inner block ends this object's life, so the protection is back before the selection is
    // restored.
    ProgramWrites open(box);
    box.SetSelect(false);
    // The character that gets a blank in front of it, unless it or the
    // one after it is one.
    int32_t before = -1;
    if (s == 0) {
      if (box.TextLength() > 0 && !BlankAt(box, 0)) before = 0;
    } else if (!BlankAt(box, s) && !BlankAt(box, s - 1)) {
      before = s - 1;
    }
    if (before >= 0) {
      Select(box, before, 1);
      box.SetSelText(" " + box.SelText());
      // The added blank pushes the selected text one place on.
      ++s;
    }
    box.SetSelect(false);
  }
  box.SetSelStart(s);
  box.SetSelLength(l);
}

}  // namespace Highlight
