// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/hostwiring.h"

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/formats/pagedialogs.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/modes/statemodule.h"
#include "app/pageview/frmhighlightdisplay.h"
#include "app/prediction/predictionface.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"

namespace program {

// Passes the host's requests on to the modes, the open documents, the reading engine and the
// floating windows. Document tags arrive as 32-bit numbers and are narrowed to the 16-bit tags the
// document table uses. DocumentOpen guards the page count and the arriving-pages test, and
// requests about the active document look its window up anew each time, doing nothing or giving
// empty text when there is none.
void ProgramHost::SetScanningState(bool on) { modes_.SetScanningState(on); }
void ProgramHost::EnableFeederCommands() {
  // Asked once, so the three feeder commands get the same answer and are enabled or disabled
  // together.
  const bool can = modes_.CanScan();
  modes_.EnableTool(app::CommandId::mnuUseADF, can);
  modes_.EnableTool(app::CommandId::mnuUseADFSingle, can);
  modes_.EnableTool(app::CommandId::mnuUseADFDouble, can);
}
void ProgramHost::CollatePages(int32_t docTag, int32_t pagesBefore, int32_t backStart) {
  fileFormats::CollateScannedPages(docs_, static_cast<int16_t>(docTag), pagesBefore, backStart);
}
bool ProgramHost::DocumentOpen(int32_t docTag) {
  // The sign is tested on the wide number before it is narrowed. Tags must fit 16 bits: 65537
  // would pass the test and be looked up as 1.
  return docTag > 0 && docs_.Doc(static_cast<int16_t>(docTag)) != nullptr;
}
int32_t ProgramHost::PageCount(int32_t docTag) {
  // A document that is not open counts as zero pages, so callers can't tell it from an empty one
  // here.
  return DocumentOpen(docTag) ? fileModule::GetNumPages(docs_, static_cast<int16_t>(docTag)) : 0;
}

bool ProgramHost::PagesArriving(int32_t docTag) {
  return DocumentOpen(docTag) && docs_.Recognition().IsDocInFileQueue(static_cast<int16_t>(docTag));
}
bool ProgramHost::StartReading() {
  reading_.Engine().StartReading();
  // The engine's state is read after the request, so false means that reading is not under way
  // even though it was asked for.
  return reading_.Engine().IsReading();
}
std::string ProgramHost::ActiveDocCaption() {
  frmChildDoc* w = docwindow::Window(docs_, docs_.ActiveDocTag());
  return w ? w->GetMyCaptionName() : std::string();
}
int32_t ProgramHost::CurrentDocTag() { return docs_.ActiveDocTag(); }

void ProgramHost::RemoveSelectionMarks() {
  const int16_t doc = docs_.ActiveDocTag();
  if (frmChildDoc* w = doc > 0 ? docwindow::Window(docs_, doc) : nullptr)
    w->Ports().Notes().RemoveSelectAnnotations(doc);
}

void ProgramHost::DrawSelectionCaret() {
  const int16_t doc = docs_.ActiveDocTag();
  // The window is tested before it is asked what it displays, so a missing window ends the
  // condition early. A window not showing a picture is left alone.
  if (frmChildDoc* w = doc > 0 ? docwindow::Window(docs_, doc) : nullptr;
      w && w->IsDisplayingPicture())
    w->Page().HighlightImageSelection(0);
}

bool ProgramHost::CaretBlinking() { return windowState_.caretBlinking; }

// The floating windows stay over the program only: another program in
// front has them out of its way.  Each acts only while its window is on.
void ProgramHost::ShowFloatingWindows() {
  magnifier_.ShowMagnifier();
  prediction_.ShowWindowWhileOn();
}
void ProgramHost::HideFloatingWindows() {
  magnifier_.HideMagnifier();
  prediction_.HideWindowWhileOn();
}

void ProgramHost::SpeakHint(const std::string& text) {
  mainframe::frmMDI* frame = side_.Frame();
  // With a frame, its dispatcher turns the hint into the wording to be spoken; without one the
  // text is spoken as given, so the hint is not lost.
  feedback_.SpeakButtonName(frame ? frame->Dispatcher().SpeakKeyName(text) : text);
}

}  // namespace program
