// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_HOSTWIRING_H
#define APP_PROGRAM_HOSTWIRING_H

// What the frame's hidden host forms forward to: their timers' and
// handlers' work reaches scanning, recognition, the documents and the
// frame's status line here.

#include "app/frame/hostforms.h"

namespace app {
class FrameFace;
}

namespace program {

class ProgramScanning;

class ProgramHost final : public app::HostEvents {
 public:
  // Both outlive this object.
  ProgramHost(ProgramScanning& scanning, app::FrameFace& frame) : scanning_(scanning), frame_(frame) {}

  void SetScanningState(bool on) override;
  void BeginNextQueuedPage() override;
  void OCRTimerDone() override;
  void NextScan(int32_t docTag) override;
  void BatchModeEnded() override;
  bool DocumentOpen(int32_t docTag) override;
  int32_t PageCount(int32_t docTag) override;
  void SetStatusText(const std::string& text) override;

 private:
  ProgramScanning& scanning_;
  app::FrameFace& frame_;
};

}  // namespace program

#endif  // APP_PROGRAM_HOSTWIRING_H
