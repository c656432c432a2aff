// Zandrel Tessaly - GPL-3.0-or-later
// The window's Cut, Copy and Paste: a text document's through its rich-text
// box and the system clipboard; a page image copies its selected words or
// its drawn rectangle and refuses to cut or paste, unless a sticky or text
// note is selected: the note then acts on its own text.  The right-button menu.
#include <cstring>
#include <string>

#include "app/docwindow/frmchilddoc.h"
#include "app/core/application.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/rightbuttonmenu.h"
#include "app/modes/featurelocks.h"
#include "app/modes/statemodule.h"
#include "app/core/usersettings.h"
#include "app/core/programstate.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/model/filemodule.h"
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
  S().currentDocumentTag = tag;
  if (tag <= 0 || !doc_ || doc_->CopyProtected) return;
  if (!IsDisplayingText()) {
    if (n_.Notes().NoteSelected(tag)) {
      zt::Guard("EditCopy", [&] { Notes().ExecuteOnSelectedNote("Copy"); });
      return;
    }
    // Words of the page, or the drawn rectangle's picture.
    const int16_t state = S().imageInteractionState;
    if (!Page().HasRubberBand() || state < docwindow::kInteractionDragRect) {
      std::string text;
      zt::Guard("EditCopy", [&] { text = ImageSelString(); });
      if (!text.empty() && text.back() == ' ') text.pop_back();
      if (text.empty()) return;
      zt::Guard("EditCopy", [&] {
        if (!zt::gdi::SetClipboardText(text)) throw zt::Error(521, "The clipboard cannot be opened");
      });
    } else {
      zt::Guard("EditCopy", [&] { n_.PageView().CopyImageRectCommand(tag); });
      zt::Guard("EditCopy", [&] { n_.PageView().ImageViewChanged(tag); });
    }
    zt::Guard("EditCopy", [&] { n_.Modes().SetPasteEnabled(false); });
    return;
  }
  zt::Guard("EditCopy", [&] { TextBox().SetClipboardAction(kCopy); });
  zt::Guard("EditCopy", [&] { n_.Modes().SetPasteEnabled(IsEditable()); });
}

void frmChildDoc::EditCut() {
  if (!IsEditable() || !doc_ || doc_->CopyProtected) return;
  if (!IsDisplayingText()) {
    if (!n_.Notes().NoteSelected(DocTag())) {
      zt::ShowPromptedNotice("Cannot cut from image files!", zt::mb::kExclamation, "");
      return;
    }
    zt::Guard("EditCut", [&] { Notes().ExecuteOnSelectedNote("Cut"); });
  } else {
    ATX45Lib::ATX45& box = TextBox();
    // The box takes the selection off as it copies it.
    zt::Guard("EditCut", [&] { box.SetClipboardAction(kCut); });
    zt::Guard("EditCut", [&] {
      if (autoSpellEnabled) n_.Spelling().AutoSpellRecheckWordKeepSel(DocTag(), box.SelStart());
    });
    UpdateTextPageCount();
  }
  zt::Guard("EditCut", [&] { n_.ReadingAloud().ResetReadingString(true); });
  zt::Guard("EditCut", [&] { MarkDirty(); });
  zt::Guard("EditCut", [&] { n_.Modes().SetPasteEnabled(true); });
}

void frmChildDoc::PrintFile() {
  if (!doc_ || doc_->NoPrinting) return;
  n_.Magnifier().HideMagnifier();
  // A text's reading colours are in its characters, so the page would
  // carry them: the sentence a pause left coloured gets its own colours
  // back first, the caret (where the next Read goes on) kept.  While
  // reading runs, the colours are the reading's to give back.
  if (IsDisplayingText() && !n_.ReadingAloud().IsReading())
    zt::Guard("PrintFile", [&] { n_.ReadingAloud().ClearReadingSelections(); });
  zt::Guard("PrintFile", [&] { n_.Printing().PrintFile(DocTag()); });
}

void frmChildDoc::EditPaste() {
  if (!IsEditable() || !doc_) return;
  zt::Guard("EditPaste", [&] { n_.ReadingAloud().StopReading(); });
  if (!IsDisplayingText()) {
    if (!n_.Notes().NoteSelected(DocTag())) {
      zt::ShowPromptedNotice("Cannot paste to image files!", zt::mb::kExclamation, "");
      return;
    }
    zt::Guard("EditPaste", [&] { Notes().ExecuteOnSelectedNote("Paste"); });
    zt::Guard("EditPaste", [&] { n_.ReadingAloud().ResetReadingString(true); });
    zt::Guard("EditPaste", [&] { MarkDirty(); });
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
      const std::string file = fileModule::GetUniqueTempName(n_.Documents(), "bmp");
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
  // The page boxes name the count the text now has.
  UpdateTextPageCount();
}

std::string frmChildDoc::ImageSelString() {
  const int16_t tag = DocTag();
  docwindow::WindowPageViewPorts& view = n_.PageView();
  const int32_t start = view.SelectStartWord(tag), length = view.SelectLength(tag);
  std::string text;
  if (start < 1 || length < 1 || n_.Ocr().NumOcrPage(tag) == 0) return text;
  // With the setting on, the page's line breaks are kept (as the desktop's
  // line ends) where a word stands on another line than the one before.
  const bool lineBreaks = app::Settings.CopyLineBreaks;
  int32_t line = 0;
  for (int32_t w = start; w < start + length; ++w) {
    const int32_t wordLine = lineBreaks ? view.WordLine(tag, w) : 0;
    if (w > start) text.push_back(lineBreaks && wordLine != line ? '\n' : ' ');
    line = wordLine;
    text += view.WordText(tag, w);
  }
  return text;
}

void frmChildDoc::RightButtonPopup() {
  const int16_t tag = DocTag();
  S().currentDocumentTag = tag;
  zt::commandbar::Tavrix* bar = n_.Modes().ActiveTB();
  if (!bar) return;
  docwindow::RightButtonFacts f;
  zt::Guard("RightButtonPopup", [&] {
    docwindow::WindowOcrPorts& ocr = n_.Ocr();
    f.inZoneEditor = tag > 0 && ocr.ZoneEditorDocTag() == tag;
    f.inHFEditor = tag > 0 && ocr.HFEditorDocTag() == tag;
    f.rubberBandMode = S().imageInteractionState == docwindow::kInteractionDragRect ? 1 : 0;
    f.rmbEnabled = app::Settings.RMBEnabled;
    f.documentShown = tag > 0 && doc_ != nullptr;
    f.noteSelected = tag > 0 && n_.Notes().NoteSelected(tag);
    f.readingActive = n_.ReadingAloud().IsReading();
    f.readingAllowed = app::FeatureLocks.ReadingEnabled;
    f.syllablesAvailable = app::State.DefaultDictionaryAvailable;
    f.showsColor = doc_ && (doc_->bDisplayingColor || doc_->bDisplaying150DPIColor);
    f.scanning = n_.Modes().IsScanningState();
    f.zoneSelected = ocr.ZoneSelected();
    f.zonesChanged = ocr.ZonesChangedOnPage(tag);
    f.hfSelected = ocr.HFSelected();
    f.shown = app::Settings.RMBItemShown;
  });
  docwindow::RightButtonPopup(f, n_.Modes(), *bar);
}
