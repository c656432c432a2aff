// Zandrel Tessaly - GPL-3.0-or-later
// The frame as scanning meets it, behind mainframe::FrameSide: the hidden
// host form's timers go on with a run after the event that armed them, and
// read it from app::ScanRun.  Before the frame's first activation there is
// no host form: nothing is armed.
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frame/hostforms.h"
#include "platform/core/eventloop.h"

namespace mainframe {
namespace {

frmInvisibleControls* HiddenControls(const FrameSide& side) {
  frmMDI* frame = side.Frame();
  return frame ? frame->InvisibleControls() : nullptr;
}

}  // namespace

void FrameSide::FocusFrame() {
  if (frmMDI* f = Frame()) f->Activate();
}

// The next sheet, the prompt to turn the sheets over, the collate dialog.
void FrameSide::ArmFeederTimer(const FeederRun& run, int32_t ms) {
  app::ScanRun.ScanDocTag = run.doc;
  app::ScanRun.ScanCancelled = run.cancelled;
  app::ScanRun.FeederLoaded = run.feederLoaded;
  app::ScanRun.PagesBeforeScan = run.pagesBefore;
  if (frmInvisibleControls* hidden = HiddenControls(*this)) {
    hidden->tmrADF.SetInterval(ms);
    hidden->tmrADF.SetEnabled(true);
  }
}

void FrameSide::ArmBatchTimer() {
  if (frmInvisibleControls* hidden = HiddenControls(*this)) hidden->tmrBatchMode.SetEnabled(true);
}

bool FrameSide::ShowBatchCountdown(bool on) {
  frmInvisibleControls* hidden = HiddenControls(*this);
  if (hidden) hidden->SetBatchModeState(on);
  return hidden != nullptr;
}

void FrameSide::SetScanRun(int16_t doc, bool cancelled) {
  app::ScanRun.ScanDocTag = doc;
  app::ScanRun.ScanCancelled = cancelled;
  // A cancel ends the feeder's passes at once.
  if (cancelled) {
    app::ScanRun.DuplexPass = 1;
    app::ScanRun.FeederLoaded = false;
  }
}

void FrameSide::ArmMarathonTimer() {
  if (frmInvisibleControls* hidden = HiddenControls(*this)) {
    hidden->tmrMarathonMode.SetInterval(2000);
    hidden->tmrMarathonMode.SetEnabled(true);
  }
}

void FrameSide::WaitForScanner() {
  // Guarded by the frame as scanning meets it: a wait reached again from
  // the events it lets run returns at once instead of nesting.
  zt::EventLoop& loop = zt::EventLoop::Ui();
  loop.WaitForWork(20);
  loop.DoEvents(static_cast<const captureModule::CaptureFrame*>(this));
}

}  // namespace mainframe
