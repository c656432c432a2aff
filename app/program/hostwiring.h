// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_HOSTWIRING_H
#define APP_PROGRAM_HOSTWIRING_H

// What the frame's hidden host form asks and hands on: its timers' and
// handlers' work reaches scanning, the documents, reading, the magnifier,
// word prediction's window and the voices here.  The document windows
// start the blinking caret of an empty image selection through it.

#include "app/docwindow/docwindowports.h"
#include "app/frame/hostforms.h"

namespace app {
class Documents;
class Modes;
class SpeechPorts;
class UserPorts;
}  // namespace app
namespace WPModule {
class FramePrediction;
}
namespace mainframe {
class FrameSide;
}
namespace pageview {
class MagnifierWindow;
}
namespace Reading {
class ProgramReading;
}

namespace program {

class ProgramScanning;

class ProgramHost final : public app::HostPorts {
 public:
  // Every argument outlives this object; docs is the open-documents table,
  // users the classroom server's usage log, feedback the voices' spoken
  // feedback.
  ProgramHost(app::Documents& docs, ProgramScanning& scanning, mainframe::FrameSide& side,
              Reading::ProgramReading& reading, app::Modes& modes,
              const docwindow::WindowState& windowState, app::UserPorts& users,
              pageview::MagnifierWindow& magnifier, WPModule::FramePrediction& prediction,
              app::SpeechPorts& feedback)
      : docs_(docs),
        scanning_(scanning),
        side_(side),
        reading_(reading),
        modes_(modes),
        windowState_(windowState),
        users_(users),
        magnifier_(magnifier),
        prediction_(prediction),
        feedback_(feedback) {}

  // app::HostPorts
  bool DocumentOpen(int32_t docTag) override;
  int32_t PageCount(int32_t docTag) override;
  bool PagesArriving(int32_t docTag) override;
  bool ADFReady() override;
  bool DuplexOn() override;
  void SetScanningState(bool on) override;
  void NextScan(int32_t docTag) override;
  void BatchModeEnded() override;
  void EnableFeederCommands() override;
  void HideMagnifier() override;
  void CollatePages(int32_t docTag, int32_t pagesBefore, int32_t backStart) override;
  bool StartReading() override;
  bool ReadingLocked() override;
  std::string ActiveDocCaption() override;
  void LogServerEvent(int code, const std::string& text) override;
  bool IsReading() override;
  int32_t CurrentDocTag() override;
  bool CaretBlinking() override;
  void RemoveSelectionMarks() override;
  void DrawSelectionCaret() override;
  void ShowFloatingWindows() override;
  void HideFloatingWindows() override;
  void SpeakHint(const std::string& text) override;

 private:
  app::Documents& docs_;
  ProgramScanning& scanning_;
  mainframe::FrameSide& side_;
  Reading::ProgramReading& reading_;
  app::Modes& modes_;
  const docwindow::WindowState& windowState_;
  app::UserPorts& users_;
  pageview::MagnifierWindow& magnifier_;
  WPModule::FramePrediction& prediction_;
  app::SpeechPorts& feedback_;
};

}  // namespace program

#endif  // APP_PROGRAM_HOSTWIRING_H
