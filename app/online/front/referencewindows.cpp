// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/front/referencewindows.h"

#include <algorithm>
#include <string>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowlookup.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/form.h"
#include "platform/forms/mdiform.h"

namespace Online {

// Answers the reference window's questions about document windows by tag: the documents table
// gives the model, the lookup gives the window, and a tag without one yields an empty answer or no
// action. A new article window takes a tag, is filled with empty text, made active and then shown,
// and the tag is given back if a step fails. The word finder works on decoded characters and
// serves when the text box has no selection.
std::string WordAtPosition(const std::string& text, int32_t p) {
  const std::u32string chars = zt::text::Decode(text);
  auto inWord = [&](std::size_t i) {
    return i < chars.size() &&
           (zt::text::IsLetter(chars[i]) || zt::text::IsDigit(chars[i]) || chars[i] == U'\'');
  };
  std::size_t start = static_cast<std::size_t>(std::max(0, p));
  // In "the cat sat" caret 7 is a blank but 6 is the t, so the search starts there and gives
  // "cat". At the start of a word the caret does not step back.
  if (!inWord(start) && start > 0 && inWord(start - 1)) --start;
  if (!inWord(start)) return {};
  std::size_t end = start;
  while (start > 0 && inWord(start - 1)) --start;
  while (inWord(end)) ++end;
  return zt::text::Encode(chars.substr(start, end - start));
}

int16_t ReferenceWindows::ActiveDocTag() { return docs_.ActiveDocTag(); }
bool ReferenceWindows::IsOpen(int16_t doc) { return lookup_.WindowOfTag(doc) != nullptr; }

int16_t ReferenceWindows::NewTextDocument() {
  // Asked before a tag is taken, so a refusal leaves nothing to undo.
  if (!windows_.AllowAnotherDoc()) return 0;
  const int16_t tag = docs_.GetNewDocumentIndex();
  try {
    app::DocModel& doc = *docs_.Doc(tag);
    fileModule::StartTextDocument(docs_, doc);
    doc.FormFileIsZNDLFile = false;
    doc.currentFileFormat = 1;
    doc.SetCaption("Lexiqua");
    // A false result is raised as an error, and so is a missing window below, so that the one
    // handler unloads the tag whichever step fails.
    if (!fileModule::DisplayASCIIText(docs_, {}, false, tag))
      zt::Raise(zt::errnum::kInvalidCall, "no text");
    if (!lookup_.WindowOfTag(tag)) zt::Raise(zt::errnum::kInvalidCall, "no window");
    // Made active before it is shown; a failure in either call still unloads the document and
    // returns 0.
    docs_.SetActiveDocTag(tag);
    windows_.ShowDocumentWindow(tag);
    return tag;
  } catch (...) {
    zt::ReportCurrentException("NewTextFile");
    docs_.Unload(tag);
    return 0;
  }
}

std::string ReferenceWindows::SelectedWord(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  // A page image has no text to take a word from, so it answers like a window that is not there.
  if (!w || w->IsDisplayingPicture()) return {};
  ATX45Lib::ATX45& box = w->Text().TextBox();
  if (box.SelLength() > 0) return box.SelText();
  return WordAtPosition(box.Text(), box.SelStart());
}

ATX45Lib::TextDocument* ReferenceWindows::TextBox(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w ? &w->Text().TextBox() : nullptr;
}

docwindow::OnlineRefLinks* ReferenceWindows::Links(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w ? w->Text().OnlineReference() : nullptr;
}

void ReferenceWindows::MarkReferenceWindow(int16_t doc, const std::string& caption) {
  if (app::DocModel* m = docs_.Doc(doc)) {
    m->IsDictionaryWindow = true;
    m->SetCaption(caption);
  }
}

void ReferenceWindows::SetContainsComplexText(int16_t doc) {
  if (app::DocModel* m = docs_.Doc(doc)) m->ContainsComplexText = true;
}

void ReferenceWindows::Focus(int16_t doc) { windows_.FocusDocument(doc); }
void ReferenceWindows::SetStatusText(const std::string& text) { frame_.SetStatusText(text); }

void ReferenceWindows::SetHourglass(bool on) {
  const auto pointer = on ? zt::forms::MousePointer::Hourglass : zt::forms::MousePointer::Default;
  if (zt::forms::MdiForm* f = frame_.MdiParent()) f->SetMousePointer(pointer);
  // Tags start at 1 and may have gaps; a tag without a window is passed over.
  for (int16_t t = 1; t <= docs_.UpperBound(); ++t)
    if (frmChildDoc* w = lookup_.WindowOfTag(t)) w->SetMousePointer(pointer);
}

app::Dialogs& ReferenceWindows::Dialogs() { return docs_.Dialogs(); }

}  // namespace Online
