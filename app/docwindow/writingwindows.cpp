// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/writingwindows.h"

#include "app/documents/model/docmodel.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowlookup.h"
#include "app/highlights/langtags.h"
#include "app/textedit/textformat.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"

namespace docwindow {

// A window that shows text.
frmChildDoc* WritingWindows::TextWindow(int16_t doc) {
  // Gives the writing tools their way from a document tag to its window. Calls that need a text
  // box pass through one filter that drops unknown tags and picture windows, while the editable
  // test and the focus take any window. Without a fitting window nothing is changed, the box is
  // null and the language is the fallback.
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && !w->IsDisplayingPicture() ? w : nullptr;
}

ATX45Lib::TextDocument* WritingWindows::TextBox(int16_t doc) {
  frmChildDoc* w = TextWindow(doc);
  return w ? &w->Text().TextBox() : nullptr;
}

void WritingWindows::MarkDirty(int16_t doc) {
  if (frmChildDoc* w = TextWindow(doc)) w->MarkDirty();
}

void WritingWindows::MarkComplexText(int16_t doc) {
  if (frmChildDoc* w = TextWindow(doc))
    if (app::DocModel* m = w->Model()) m->ContainsComplexText = true;
}

bool WritingWindows::IsEditable(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->IsEditable();
}

void WritingWindows::FocusDocumentText(int16_t doc) {
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) w->Text().FocusDocumentText();
}

void WritingWindows::InsertPageBreak(int16_t doc) {
  frmChildDoc* w = TextWindow(doc);
  // Tested before the focus moves, so a read-only text keeps both its content and the focus as
  // they were.
  if (!w || !w->IsEditable()) return;
  ATX45Lib::ATX45& box = w->Text().TextBox();
  box.SetFocus();
  TextBoxModule::InsertPageBreak(box);
}

int32_t WritingWindows::LanguageAtCaret(int16_t doc, int32_t fallback) {
  int32_t language = fallback;
  zt::Guard("UpdateLanguageControl", [&] {
    // The variable starts as the fallback and is assigned only once the search has returned, so a
    // failure on the way leaves the fallback in it.
    if (frmChildDoc* w = TextWindow(doc))
      language = Highlight::ForeignLangAtCaret(w->Text().TextBox(), language);
  });
  return language;
}

int32_t WritingWindows::LanguageAt(int16_t doc, int32_t position, int32_t fallback) {
  frmChildDoc* w = TextWindow(doc);
  return w ? Highlight::ForeignLangAtTextPos(w->Text().TextBox(), position, fallback) : fallback;
}

}  // namespace docwindow
