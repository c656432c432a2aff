// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/formatwindows.h"

#include <algorithm>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frameface/frameface.h"
#include "app/frameface/framestate.h"
#include "app/modes/statemodule.h"
#include "app/notes/notetable.h"
#include "app/scanocr/ocrpagepool.h"
#include "outside/docstore/page.h"
#include "outside/ocr/ocrpage.h"
#include "outside/richtext/textdocument.h"
#include "platform/forms/framewindow.h"

namespace docwindow {

// Carries out the format code's requests on open document windows. Requests about an existing
// window name it by tag, and the methods here that need the form look it up in the shared window
// table on each call, so no window pointer is kept between calls. Opening goes by path instead,
// and the new window is then found as the table's active document.
int16_t FormatWindows::OpenDocument(const std::string& path, bool asNew, const std::string& caption,
                                    bool noRecent) {
  const int16_t kind = fileModule::OpenFile(windows_.Table(), path, asNew, caption, noRecent);
  // The result is a kind, not a tag, so this relies on the open having left the new document
  // active.
  if (kind > 0) windows_.ShowDocumentWindow(windows_.Table().ActiveDocTag());
  return kind;
}

void FormatWindows::PlaceWindow(int16_t tag, bool fill) {
  frmChildDoc* w = docwindow::Window(windows_.Table(), tag);
  if (!w) return;
  zt::forms::SetWindowState(*w, zt::forms::WindowState::Normal);
  if (fill) {
    w->Move(0, 0);
    zt::forms::SetOuterSize(*w, frame_.ClientWidth(), frame_.ClientHeight());
  } else if (app::DocModel* doc = windows_.Table().Doc(tag)) {
    ATX45Lib::TextDocument& box = doc->View().TextBox();
    // Width less 300, but never under 1440: a window 6000 wide gives 5700, and one of 1740 or
    // narrower gives 1440.
    box.SetDocWidth(std::max<int32_t>(1440, w->Width() - 300));
  }
  // What the window now is (a tip, say) decides its controls.
  w->SizeDocControls();
}

// False leaves the editing state as it is. True sets it first, so the command update runs after
// the change.
void FormatWindows::PrepareNewWindow(int16_t tag, bool editable) {
  if (editable) neighbours_.Modes().SetStateEditable(tag);
  neighbours_.ReadingAloud().ResetReadingString(true);
  windows_.UpdateEditCommands(tag);
  windows_.SizeDocControls(tag);
}

void FormatWindows::WarnScannerMissingOnce() {
  // The flag is set only once the warning is shown, so a scanner that works now doesn't use up a
  // later warning.
  if (mainframe::ScannerWarningShown || neighbours_.Modes().CanScan()) return;
  frame_.SetStatusText("*** The scanner is not turned on or not connected properly! ***");
  mainframe::ScannerWarningShown = true;
}

void FormatWindows::CheckItems(int16_t tag) {
  if (frmChildDoc* w = docwindow::Window(windows_.Table(), tag)) w->CheckItems();
}

std::string FormatWindows::RecognisedPageRtf(int16_t tag,
                                             const std::shared_ptr<zt::docstore::Page>& page) {
  frmChildDoc* w = docwindow::Window(windows_.Table(), tag);
  if (!w || !w->Data()) return {};
  docwindow::WindowOcrPorts& pool = w->Ports().Ocr();
  pool.LoadDocumentOCRPage(tag, page);
  // The lookup goes by the window's own page number, not by the page argument, so the load must
  // come first.
  std::shared_ptr<zt::ocr::OcrPage> ocr = pool.PoolPage(w->Data()->Fields.NumOcrPage);
  if (!ocr) return {};
  ocr->SetRTFFormat(2);
  return ocr->RTFText();
}

void FormatWindows::HalveNotePlaces(int16_t tag) {
  frmChildDoc* w = docwindow::Window(windows_.Table(), tag);
  if (!w || !w->Data()) return;
  Highlight::HalveNotePlaces(w->Data()->Tables());
  // Runs after the halving so that it works from the new places.
  w->Data()->CacheHSN(false);
}

}  // namespace docwindow
