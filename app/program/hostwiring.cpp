// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/hostwiring.h"

#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/frameface.h"
#include "app/modes/statemodule.h"
#include "app/program/scanwiring.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/ocrqueue.h"

namespace program {

void ProgramHost::SetScanningState(bool on) { StateModule::SetScanningState(on); }
void ProgramHost::BeginNextQueuedPage() { OCR::BeginNextQueuedPage(); }
void ProgramHost::OCRTimerDone() { OCR::OCRTimerDone(); }
void ProgramHost::NextScan(int32_t) { scanning_.NextBatchScan(); }
void ProgramHost::BatchModeEnded() { scanning_.BatchModeEnded(); }
bool ProgramHost::DocumentOpen(int32_t docTag) {
  return docTag > 0 && app::Docs().Doc(static_cast<int16_t>(docTag)) != nullptr;
}
int32_t ProgramHost::PageCount(int32_t docTag) {
  return DocumentOpen(docTag) ? fileModule::GetNumPages(static_cast<int16_t>(docTag)) : 0;
}
void ProgramHost::SetStatusText(const std::string& text) { frame_.SetStatusText(text); }

}  // namespace program
