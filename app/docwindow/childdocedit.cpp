// Zandrel Tessaly - GPL-3.0-or-later
// The window's Cut, Copy and Paste: a text document's through its rich-text
// box and the system clipboard; a page image refuses to cut or paste.
#include <cstring>
#include <string>

#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/model/filemodule.h"
#include "app/modes/commandsets.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/notices.h"
#include "platform/gdi/bmpfile.h"
#include "platform/gdi/clipboard.h"

namespace {

constexpr int16_t kCut = 1, kCopy = 2, kPaste = 3;

// The clipboard's picture as a 32-bit bitmap file (rows bottom-up); empty
// when the clipboard holds none.
std::string ClipboardPictureFile() {
  const std::optional<zt::gdi::Bitmap> b = zt::gdi::ClipboardBitmap();
  if (!b || b->IsEmpty()) return {};
  std::string rows;
  rows.reserve(b->Stride() * static_cast<std::size_t>(b->Height()));
  for (int y = b->Height() - 1; y >= 0; --y)
    rows.append(reinterpret_cast<const char*>(b->Row(y)), b->Stride());
  std::string file = zt::gdi::BmpHeaders(
      {.width = b->Width(), .height = b->Height(), .bitCount = 32, .imageBytes = rows.size()});
  if (file.empty()) return {};
  return file + rows;
}

}  // namespace

void frmChildDoc::EditCopy() {
  const int16_t tag = DocTag();
  docwindow::ProgramWindowState().currentDocumentTag = tag;
  if (tag <= 0 || !doc_ || doc_->CopyProtected) return;
  if (!IsDisplayingText()) return;
  zt::Guard("EditCopy", [&] { TextBox().SetClipboardAction(kCopy); });
  zt::Guard("EditCopy", [&] { GUIModule::SetPasteEnabled(IsEditable()); });
}

void frmChildDoc::EditCut() {
  if (!IsEditable() || !doc_ || doc_->CopyProtected) return;
  if (!IsDisplayingText()) {
    zt::ShowNotice("Cannot cut from image files!", zt::mb::kExclamation);
    return;
  }
  ATX45Lib::ATX45& box = TextBox();
  // The box takes the selection off as it copies it.
  zt::Guard("EditCut", [&] { box.SetClipboardAction(kCut); });
  zt::Guard("EditCut", [&] {
    if (autoSpellEnabled) n_.Spelling().AutoSpellRecheckWordKeepSel(DocTag(), box.SelStart());
  });
  zt::Guard("EditCut", [&] { n_.ReadingAloud().ResetReadingString(true); });
  zt::Guard("EditCut", [&] { MarkDirty(); });
  zt::Guard("EditCut", [&] { GUIModule::SetPasteEnabled(true); });
}

void frmChildDoc::EditPaste() {
  if (!IsEditable() || !doc_) return;
  zt::Guard("EditPaste", [&] { n_.ReadingAloud().StopReading(); });
  if (!IsDisplayingText()) {
    zt::ShowNotice("Cannot paste to image files!", zt::mb::kExclamation);
    return;
  }
  ATX45Lib::ATX45& box = TextBox();
  int32_t from = 0;
  const std::string picture = ClipboardPictureFile();
  if (!picture.empty()) {
    // The box takes a picture from a file; the file goes once it is in.
    zt::Guard("EditPaste", [&] {
      // A name reserved in the program's temp folder, so no one else can
      // place a file under it before the box reads it.
      const std::string file = fileModule::GetUniqueTempName("bmp");
      if (zt::files::ReplaceFile(file, picture) != zt::files::ReplaceResult::kOk)
        throw zt::Error(75, "The pasted picture could not be written to " + file);
      box.SetOLEObject("atxpic:" + file);
      fileModule::SafeKill(file);
      doc_->ContainsComplexText = true;
    });
  } else {
    zt::Guard("EditPaste", [&] {
      box.SetTextFormatted(true);
      from = box.SelStart();
      box.SetClipboardAction(kPaste);
    });
  }
  zt::Guard("EditPaste", [&] {
    if (autoSpellEnabled) n_.Spelling().AutoSpellRecheckRange(DocTag(), from, box.SelStart());
  });
  zt::Guard("EditPaste", [&] { n_.ReadingAloud().ResetReadingString(true); });
  zt::Guard("EditPaste", [&] { MarkDirty(); });
}
