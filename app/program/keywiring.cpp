// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/keywiring.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/pageview/pageviewports.h"

#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/commanddispatch.h"
#include "app/pageview/selection.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/windowpart.h"
#include "app/program/linkwiring.h"
#include "app/program/scanwiring.h"
#include "app/scanocr/capture.h"
#include "app/program/underlyingwiring.h"
#include "app/program/vocabularywiring.h"
#include "app/spelling/spellcheck.h"
#include "app/textedit/textformat.h"
#include "outside/keycapture/keycapture.h"
#include "outside/richtext/atx45.h"
#include "outside/richtext/textdocument.h"

namespace program {
namespace {

// Hands the keyboard layer's requests on to the page view, the document windows, the spelling run,
// the scan, the link and the underlying text's dialog. Requests that name a document first go
// through Window, which answers null for a number of zero or less without looking it up; their
// callers test for null, so a document with no window gives false or does nothing. Impl holds the
// key capture control and four of the references, and ProgramKeys keeps the other three neighbours
// itself.
frmChildDoc* Window(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docwindow::Window(docs, doc) : nullptr;
}

}  // namespace

// The capture control is the one part owned here; the rest are references to objects that must
// outlive it.
struct ProgramKeys::Impl {
  pageview::PageViewSite& site;
  Impl(pageview::PageViewSite& pv, const docwindow::DocWindowPorts& w, ProgramLink& l,
       Spelling::SpellCheck& s)
      : site(pv), windows(w), link(l), spelling(s) {}
  const docwindow::DocWindowPorts& windows;
  ProgramLink& link;
  Spelling::SpellCheck& spelling;
  zt::keycapture::Trapsel capture;
};

// The vocabulary pointer is merely stored here and may be null, so each use has to test it first.
ProgramKeys::ProgramKeys(pageview::PageViewSite& site, const docwindow::DocWindowPorts& windows,
                         ProgramLink& link, Spelling::SpellCheck& spelling,
                         ProgramScanning& scanning,
                         ProgramUnderlyingText& underlying, ProgramVocabulary* vocabulary)
    : d_(std::make_unique<Impl>(site, windows, link, spelling)),
      scanning_(scanning),
      underlying_(underlying),
      vocabulary_(vocabulary) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header just
// declares it.
ProgramKeys::~ProgramKeys() = default;

// The reference points into Impl, so it ends with this object.
zt::keycapture::KeyCaptureControl& ProgramKeys::Control() { return d_->capture; }

void ProgramKeys::ActivateNextDocument() { viewerModule::ActivateNextDocument(d_->site); }
// A marking run stops at its next pause.
bool ProgramKeys::InterruptVocabularyHighlight() {
  // Without a vocabulary the test stops at the null pointer and the answer is false, as nothing
  // can be running.
  return vocabulary_ && vocabulary_->InterruptHighlight(true);
}
bool ProgramKeys::InterruptSpellCheck() { return d_->spelling.IsSpellCheckRunning(true); }
bool ProgramKeys::InterruptSearch() { return viewerModule::InterruptSearch(d_->site); }
void ProgramKeys::EscapeKeyCommand() { viewerModule::EscapeKeyCommand(d_->site); }

bool ProgramKeys::FormatText(int16_t doc, TextChange change) {
  frmChildDoc* w = Window(d_->windows.Documents(), doc);
  // False means either that there is no window or that ChangeFont itself answered false; the
  // caller can't tell the two apart.
  return w && TextBoxModule::ChangeFont(w->Text().TextBox(), change);
}

bool ProgramKeys::ImageKeyDown(int16_t doc, int16_t key, int16_t flags) {
  frmChildDoc* w = Window(d_->windows.Documents(), doc);
  // Both lookups can come back null: the window, then its page view part. The key reaches the
  // selection code when both are there, otherwise it is reported as not handled.
  pageview::PageWindow* pw = w ? pageview::WindowPartOf(*w) : nullptr;
  return pw && Selection::ImageKeyDown(d_->site, *pw, key, flags);
}

void ProgramKeys::RightButtonPopup(int16_t doc) {
  if (frmChildDoc* w = Window(d_->windows.Documents(), doc)) w->RightButtonPopup();
}

// The note's own pop-up, as a right click on it opens it.
void ProgramKeys::SelectedNotePopup(int16_t doc) {
  frmChildDoc* w = Window(d_->windows.Documents(), doc);
  // The selected note is read from the window's document data, so a window without data has to be
  // passed over before Fields is touched.
  if (w && w->Data()) w->Notes().NoteContextMenu(w->Data()->Fields.objSelectedNote);
}

bool ProgramKeys::RestoreOCREditShowing() { return underlying_.ConflictDialogShowing(); }
int16_t ProgramKeys::RestoreOCREditHandleKey(int16_t key) {
  // The key goes on without asking whether the dialog is showing; that question is
  // RestoreOCREditShowing's.
  return underlying_.ConflictDialogKey(key);
}

// The scan hot key starts a new scan, as the new-scan command does.
void ProgramKeys::ScanCommand(bool, bool) { scanning_.Capture().ScanCommand(-1, -1); }

void ProgramKeys::ExtractAndReadCommand(bool useSetting) { d_->link.ExtractAndReadCommand(useSetting); }

}  // namespace program
