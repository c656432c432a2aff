// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_HOSTWIRING_H
#define APP_PROGRAM_HOSTWIRING_H

// What the frame's hidden host forms forward to: their timers' and
// handlers' work reaches scanning, recognition, the documents, reading
// and the frame's status line here.  The document windows start the
// blinking caret of an empty image selection through it.

#include "app/docwindow/docwindowports.h"
#include "app/frame/hostforms.h"

namespace app {
class Documents;
class FrameFace;
class Modes;
class UserPorts;
}  // namespace app
namespace mainframe {
class FrameSide;
}
namespace Reading {
class ProgramReading;
}

namespace program {

class ProgramScanning;

class ProgramHost final : public app::HostEvents,
                          public app::HostPorts {
 public:
  // Every argument outlives this object; docs is the open-documents table,
  // users the classroom server's usage log.
  ProgramHost(app::Documents& docs, ProgramScanning& scanning, app::FrameFace& frame,
              mainframe::FrameSide& side, Reading::ProgramReading& reading, app::Modes& modes,
              const docwindow::WindowState& windowState, app::UserPorts& users)
      : docs_(docs),
        scanning_(scanning),
        frame_(frame),
        side_(side),
        reading_(reading),
        modes_(modes),
        windowState_(windowState),
        users_(users) {}

  void SetScanningState(bool on) override;
  void NextScan(int32_t docTag) override;
  void BatchModeEnded() override;
  void SetStatusText(const std::string& text) override;
  void RemoveSelectionMarks() override;
  void DrawSelectionCaret() override;

  // app::HostPorts
  bool DocumentOpen(int32_t docTag) override;
  int32_t PageCount(int32_t docTag) override;
  bool ADFReady() override;
  bool DuplexOn() override;
  bool StartReading() override;
  bool ReadingLocked() override;
  std::string ActiveDocCaption() override;
  void LogServerEvent(int code, const std::string& text) override;
  bool IsReading() override;
  int32_t CurrentDocTag() override;
  bool CaretBlinking() override;
  bool EditUnderlyingTextOn() override;

  // The caret of the document windows' empty word selections.
  void StartCaretBlink();

 private:
  app::Documents& docs_;
  ProgramScanning& scanning_;
  app::FrameFace& frame_;
  mainframe::FrameSide& side_;
  Reading::ProgramReading& reading_;
  app::Modes& modes_;
  const docwindow::WindowState& windowState_;
  app::UserPorts& users_;
};

}  // namespace program

#endif  // APP_PROGRAM_HOSTWIRING_H
