// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_HOSTWIRING_H
#define APP_PROGRAM_HOSTWIRING_H

// What the frame's hidden host form asks and hands on beyond its
// neighbours (the scan run, reading, the magnifier and the usage log,
// handed on in app::HostNeighbours): its timers' and handlers' work
// reaches the documents, the modes, reading's start, the magnifier and
// word prediction's window, and the voices here.  The document windows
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

class ProgramHost final : public app::HostPorts {
 public:
  // Every argument outlives this object; docs is the open-documents table,
  // feedback the voices' spoken feedback.
  ProgramHost(app::Documents& docs, mainframe::FrameSide& side, Reading::ProgramReading& reading,
              app::Modes& modes, const docwindow::WindowState& windowState,
              pageview::MagnifierWindow& magnifier, WPModule::FramePrediction& prediction,
              app::SpeechPorts& feedback)
      : docs_(docs),
        side_(side),
        reading_(reading),
        modes_(modes),
        windowState_(windowState),
        magnifier_(magnifier),
        prediction_(prediction),
        feedback_(feedback) {}

  // app::HostPorts
  bool DocumentOpen(int32_t docTag) override;
  int32_t PageCount(int32_t docTag) override;
  bool PagesArriving(int32_t docTag) override;
  void SetScanningState(bool on) override;
  void EnableFeederCommands() override;
  void CollatePages(int32_t docTag, int32_t pagesBefore, int32_t backStart) override;
  bool StartReading() override;
  std::string ActiveDocCaption() override;
  int32_t CurrentDocTag() override;
  bool CaretBlinking() override;
  void RemoveSelectionMarks() override;
  void DrawSelectionCaret() override;
  void ShowFloatingWindows() override;
  void HideFloatingWindows() override;
  void SpeakHint(const std::string& text) override;

 private:
  app::Documents& docs_;
  mainframe::FrameSide& side_;
  Reading::ProgramReading& reading_;
  app::Modes& modes_;
  const docwindow::WindowState& windowState_;
  pageview::MagnifierWindow& magnifier_;
  WPModule::FramePrediction& prediction_;
  app::SpeechPorts& feedback_;
};

}  // namespace program

#endif  // APP_PROGRAM_HOSTWIRING_H
