// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/keywiring.h"

#include "app/docwindow/docwindowseams.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docwindows.h"
#include "app/frame/commanddispatch.h"
#include "app/options/optionsports.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/windowpart.h"
#include "app/program/linkwiring.h"
#include "app/program/vocabularywiring.h"
#include "app/spelling/spellingface.h"
#include "outside/keycapture/keycapture.h"
#include "outside/richtext/atx45.h"
#include "outside/richtext/textdocument.h"

namespace program {
namespace {

frmChildDoc* Window(int16_t doc) { return doc > 0 ? docwindow::Window(doc) : nullptr; }

// A flag of the selection turned: a mixed or unset selection becomes set.
int32_t Toggled(int32_t value) { return value == 1 ? 0 : 1; }

}  // namespace

struct ProgramKeys::Impl {
  Impl(const docwindow::Neighbours& w, ProgramLink& l, Spelling::FrameSpelling& s)
      : windows(w), link(l), spelling(s) {}
  const docwindow::Neighbours& windows;
  ProgramLink& link;
  Spelling::FrameSpelling& spelling;
  zt::keycapture::Trapsel capture;
};

ProgramKeys::ProgramKeys(const docwindow::Neighbours& windows, ProgramLink& link,
                         Spelling::FrameSpelling& spelling, Options::FrameOptions& options,
                         ProgramVocabulary* vocabulary, mainframe::FrameExtraction* extraction)
    : d_(std::make_unique<Impl>(windows, link, spelling)),
      options_(options),
      vocabulary_(vocabulary),
      extraction_(extraction) {}

ProgramKeys::~ProgramKeys() = default;

zt::keycapture::KeyCaptureControl& ProgramKeys::Control() { return d_->capture; }

void ProgramKeys::ActivateNextDocument() { viewerModule::ActivateNextDocument(); }
bool ProgramKeys::OptionsDialogShowing() { return options_.Showing(); }
void ProgramKeys::TurnOptionsTab(bool back) { options_.TurnTab(back); }
// A marking run stops at its next pause.
bool ProgramKeys::InterruptVocabularyHighlight() {
  return vocabulary_ && vocabulary_->InterruptHighlight(true);
}
// A highlight extraction ends after the highlight in hand.
bool ProgramKeys::InterruptHighlightExtraction() { return extraction_ && extraction_->ExtractionRunning(true); }
bool ProgramKeys::InterruptSpellCheck() { return d_->spelling.IsSpellCheckRunning(true); }
bool ProgramKeys::InterruptSearch() { return viewerModule::InterruptSearch(); }
void ProgramKeys::EscapeKeyCommand() {
  // Esc leaves the highlighter first.
  docwindow::HighlightSeam& h = d_->windows.Highlights();
  if (h.HighlighterActive()) h.CancelHighlighter(app::Docs().ActiveDocTag());
  viewerModule::EscapeKeyCommand();
}

bool ProgramKeys::FormatText(int16_t doc, TextChange change) {
  frmChildDoc* w = Window(doc);
  if (!w) return false;
  ATX45Lib::ATX45& box = w->TextBox();
  const int32_t size = box.FontSize();
  switch (change) {
    case TextChange::kBold: box.SetFontBold(Toggled(box.FontBold())); break;
    case TextChange::kItalic: box.SetFontItalic(Toggled(box.FontItalic())); break;
    case TextChange::kUnderline: box.SetFontUnder(box.FontUnder() == 0 ? 1 : 0); break;
    case TextChange::kSuperscript:
      if (size == ATX45Lib::kMixed) return false;
      box.SetFontSubSup(box.FontSubSup() > 0 ? 0 : size);
      break;
    case TextChange::kSubscript:
      if (size == ATX45Lib::kMixed) return false;
      box.SetFontSubSup(box.FontSubSup() < 0 ? 0 : -size);
      break;
    case TextChange::kLarger:
      if (size == ATX45Lib::kMixed) return false;
      box.SetFontSize(size + 1);
      break;
    case TextChange::kSmaller:
      if (size == ATX45Lib::kMixed || size <= 1) return false;
      box.SetFontSize(size - 1);
      break;
  }
  return true;
}

bool ProgramKeys::ShowsThumbnails(int16_t doc) {
  frmChildDoc* w = Window(doc);
  return w && w->bThumbView;
}

bool ProgramKeys::ImageKeyDown(int16_t doc, int16_t key, int16_t flags) {
  frmChildDoc* w = Window(doc);
  if (!w) return false;
  // The editors and a note being typed in keep the keys.
  docwindow::OcrSeam& ocr = w->Neighbours().Ocr();
  if (ocr.ZoneEditorDocTag() != 0 || ocr.HFEditorDocTag() != 0) return false;
  pageview::PageWindow* pw = pageview::WindowPartOf(*w);
  return pw && Selection::ImageKeyDown(*pw, key, flags);
}

bool ProgramKeys::ZoneKeyCapHandler(int16_t key, int16_t flags) {
  return d_->windows.Ocr().ZoneKeyCapHandler(key, flags);
}

bool ProgramKeys::HFKeyCapHandler(int16_t key, int16_t flags) {
  return d_->windows.Ocr().HFKeyCapHandler(key, flags);
}

bool ProgramKeys::EditOCRKeyPressed(int16_t key, int16_t flags) {
  return d_->windows.Ocr().EditOCRKeyPressed(key, flags);
}

void ProgramKeys::RightButtonPopup(int16_t doc) {
  if (frmChildDoc* w = Window(doc)) w->RightButtonPopup();
}

bool ProgramKeys::IsEditable(int16_t doc) {
  frmChildDoc* w = Window(doc);
  return w && w->IsEditable();
}

bool ProgramKeys::HighlighterOn() { return d_->windows.Highlights().HighlighterActive(); }

void ProgramKeys::CancelHighlighter(int16_t doc) { d_->windows.Highlights().CancelHighlighter(doc); }

void ProgramKeys::DoHighlight(int16_t doc) {
  docwindow::HighlightSeam& h = d_->windows.Highlights();
  h.DoHighlight(doc, h.CurrentHighlighterColor(), h.HighlighterCircle());
}

// The program has no scanning: the hot key says so, as the command does.
void ProgramKeys::ScanCommand(bool, bool) { mainframe::TellNotAvailable("Start &New Scan", "mnuScanNew"); }

void ProgramKeys::ExtractAndReadCommand(bool useSetting) { d_->link.ExtractAndReadCommand(useSetting); }

}  // namespace program
