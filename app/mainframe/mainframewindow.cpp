// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/mainframewindow.h"

#include <memory>

#include "app/mainframe/dispatchseam.h"
#include "app/mainframe/framecommands.h"
#include "app/mainframe/frmmdi.h"
#include "app/mainframe/programworkers.h"
#include "app/mainframe/readcommands.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/timer.h"

namespace mainframe {
namespace {

// What the dispatcher asks of the frame itself: the hourglass, the
// shutdown timer and the toolbar pop-up.  The documents' answers stay the
// defaults until the document windows fill their own seam.
class FrameSeam final : public DispatchSeam {
 public:
  explicit FrameSeam(frmMDI& frame) : frame_(frame) {}
  void ShowHourglass() override { frame_.SetMousePointer(zt::forms::MousePointer::Hourglass); }
  void StartShutdownTimer(int32_t intervalMs) override {
    frame_.tmrShutdown.SetInterval(intervalMs);
    frame_.tmrShutdown.SetEnabled(true);
  }
  void ShowToolbarPopup(int16_t button) override { mainframe::ShowToolbarPopup(button); }

 private:
  frmMDI& frame_;
};

struct Run {
  std::unique_ptr<frmMDI> frame;
  std::unique_ptr<FrameSeam> seam;
  std::unique_ptr<ReadControls> read;
  bool failed = false;
  int code = 0;
};

Run& TheRun() {
  static Run run;
  return run;
}

}  // namespace

frmMDI& LoadProgramMainFrame() {
  Run& run = TheRun();
  if (!run.frame) {
    RegisterProgramWorkers();
    run.frame = std::make_unique<frmMDI>();
    run.frame->EndRun = [](int code) {
      Run& r = TheRun();
      r.code = code;
      if (code != 0 || !r.frame->Visible()) r.failed = true;
      zt::forms::Runtime::Quit(code);
    };
    run.seam = std::make_unique<FrameSeam>(*run.frame);
    SetDispatchSeam(run.seam.get());
    FillFrameCommands(*run.frame);
    run.read = InstallReadControls(*run.frame);
    run.frame->Load();
  }
  return *run.frame;
}

void ShowProgramMainFrame() {
  frmMDI& frame = LoadProgramMainFrame();
  if (TheRun().failed || !frame.HasCommandBar()) {
    TheRun().failed = true;
    return;
  }
  frame.Show();
  frame.Activate();
}

int RunProgramMainLoop() {
  Run& run = TheRun();
  if (!run.frame || run.failed) {
    DestroyProgramMainFrame();
    return 1;
  }
  zt::forms::Runtime::Run();
  const int code = run.code;
  DestroyProgramMainFrame();
  return code;
}

void ProgramCommandLineOperation() {
  if (TheRun().frame) TheRun().frame->DoNextCommandLineOperation();
}

void DestroyProgramMainFrame() {
  Run& run = TheRun();
  EmptyFrameCommands();
  if (run.seam) SetDispatchSeam(nullptr);
  run.read.reset();
  run.frame.reset();
  run.seam.reset();
}

}  // namespace mainframe
