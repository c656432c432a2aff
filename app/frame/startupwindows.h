// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_STARTUPWINDOWS_H
#define APP_FRAME_STARTUPWINDOWS_H

// The windows of the program's start: the splash, the user-name window,
// the folder choice, and the main frame, made, loaded and shown once and
// run until it closes.  The frame is made over the program's neighbours,
// attached to the program's frame side, and the speech control's events
// are routed to the program's receivers while it lives.

#include <functional>
#include <memory>
#include <string>

#include "app/core/application.h"

namespace zt::forms {
class Form;
}
namespace vocalonModule {
class SpeechControl;
}

namespace mainframe {

class frmMDI;
class FrameSide;
struct FramePorts;
struct SpeechRoutePorts;

class ProgramWindows final : public app::StartupWindows {
 public:
  // All four outlive this object; the speech control's events are routed
  // once the frame loads.  frameShown, when given, runs once the frame is
  // up (its first activation has run).  The user-name window asks the
  // neighbours' network client.
  ProgramWindows(FramePorts& neighbours, FrameSide& side, SpeechRoutePorts& receivers,
                 vocalonModule::SpeechControl& speech,
                 std::function<void(frmMDI&)> frameShown = {});
  ~ProgramWindows() override;

  bool HasUserNameWindow() const override { return true; }
  void ShowUserNameWindow() override;
  void HideUserNameWindow() override;
  void ShowSplash() override;
  void UnloadSplash() override;
  bool DisplayInfo(int& width, int& colourTableSize) override;
  bool HasFolderChoice() const override { return true; }
  bool ShowWhichDir(const std::string& newFolder, const std::string& sharedFolder,
                    bool& sharedChosen) override;
  bool HasMainFrame() const override { return true; }
  void ShowMainFrame() override;
  void LoadMainFrame() override;
  void DoNextCommandLineOperation() override;
  int RunMainLoop() override;
  // The main frame's window; null before it is made and after it goes.
  zt::forms::Form* MainWindow();

  // The frame of this run; null before it is made and after the loop.
  frmMDI* Frame() const;

 private:
  void DestroyMainFrame();
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace mainframe

#endif  // APP_FRAME_STARTUPWINDOWS_H
