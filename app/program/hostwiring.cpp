// Zandrel Tessaly - GPL-3.0-or-later
#include "app/modes/featurelocks.h"
#include "app/program/hostwiring.h"

#include "app/core/application.h"

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/model/docwindows.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/frameface.h"
#include "app/modes/statemodule.h"
#include "app/program/scanwiring.h"

namespace program {

void ProgramHost::SetScanningState(bool on) { modes_.SetScanningState(on); }
void ProgramHost::NextScan(int32_t) { scanning_.NextBatchScan(); }
void ProgramHost::BatchModeEnded() { scanning_.BatchModeEnded(); }
bool ProgramHost::DocumentOpen(int32_t docTag) {
  return docTag > 0 && docs_.Doc(static_cast<int16_t>(docTag)) != nullptr;
}
int32_t ProgramHost::PageCount(int32_t docTag) {
  return DocumentOpen(docTag) ? fileModule::GetNumPages(docs_, static_cast<int16_t>(docTag)) : 0;
}
void ProgramHost::SetStatusText(const std::string& text) { frame_.SetStatusText(text); }

bool ProgramHost::ADFReady() { return scanning_.ADFReady(); }
bool ProgramHost::DuplexOn() { return scanning_.DuplexMode(); }
bool ProgramHost::StartReading() {
  reading_.Engine().StartReading();
  return reading_.Engine().IsReading();
}
bool ProgramHost::ReadingLocked() { return !app::FeatureLocks.ReadingEnabled; }
std::string ProgramHost::ActiveDocCaption() {
  frmChildDoc* w = docwindow::Window(docs_, docs_.ActiveDocTag());
  return w ? w->GetMyCaptionName() : std::string();
}
void ProgramHost::LogServerEvent(int code, const std::string& text) {
  users_.LogServerEvent(code, text);
}
bool ProgramHost::EditUnderlyingTextOn() {
  return (modes_.AppModeFlags() & StateModule::kEditUnderlyingText) != 0;
}
bool ProgramHost::IsReading() { return reading_.Engine().IsReading(); }
int32_t ProgramHost::CurrentDocTag() { return docs_.ActiveDocTag(); }

void ProgramHost::RemoveSelectionMarks() {
  const int16_t doc = docs_.ActiveDocTag();
  if (frmChildDoc* w = doc > 0 ? docwindow::Window(docs_, doc) : nullptr)
    w->Ports().Notes().RemoveSelectAnnotations(doc);
}

void ProgramHost::DrawSelectionCaret() {
  const int16_t doc = docs_.ActiveDocTag();
  if (frmChildDoc* w = doc > 0 ? docwindow::Window(docs_, doc) : nullptr;
      w && w->IsDisplayingPicture())
    w->HighlightImageSelection(0);
}

bool ProgramHost::CaretBlinking() { return windowState_.caretBlinking; }

void ProgramHost::StartCaretBlink() { side_.StartCaretBlink(); }

}  // namespace program
