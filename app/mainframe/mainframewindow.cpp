// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/mainframewindow.h"

#include <memory>
#include <string>
#include <vector>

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
// The frame's own share of the dispatch seam (hourglass, shutdown timer,
// toolbar pop-up); everything else goes on to the seam installed before
// the frame loaded (the document windows'), so a frame built by the
// program keeps seeing its documents.
class FrameSeam final : public DispatchSeam {
 public:
  FrameSeam(frmMDI& frame, DispatchSeam& inner) : frame_(frame), inner_(inner) {}
  DispatchSeam& Inner() { return inner_; }

  bool IsReading() override { return inner_.IsReading(); }
  void StopReading() override { inner_.StopReading(); }
  bool EditUnderlyingTextOn() override { return inner_.EditUnderlyingTextOn(); }
  int16_t ZoneEditorDocTag() override { return inner_.ZoneEditorDocTag(); }
  int16_t HFEditorDocTag() override { return inner_.HFEditorDocTag(); }
  int16_t CurrentDocTag() override { return inner_.CurrentDocTag(); }
  bool NoActiveDoc() override { return inner_.NoActiveDoc(); }
  bool ActiveDocHasSelectedNote() override { return inner_.ActiveDocHasSelectedNote(); }
  void FocusActiveDocument() override { inner_.FocusActiveDocument(); }
  void FocusDocument(int16_t docTag) override { inner_.FocusDocument(docTag); }
  std::vector<DocWindowEntry> DocumentWindows() override { return inner_.DocumentWindows(); }
  void UpdateEditCommands(int16_t docTag) override { inner_.UpdateEditCommands(docTag); }
  std::string GetSpelledText(const std::string& text) override { return inner_.GetSpelledText(text); }

  void ShowHourglass() override { frame_.SetMousePointer(zt::forms::MousePointer::Hourglass); }
  void StartShutdownTimer(int32_t intervalMs) override {
    frame_.tmrShutdown.SetInterval(intervalMs);
    frame_.tmrShutdown.SetEnabled(true);
  }
  void ShowToolbarPopup(int16_t button) override { mainframe::ShowToolbarPopup(button); }

 private:
  frmMDI& frame_;
  DispatchSeam& inner_;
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
    run.seam = std::make_unique<FrameSeam>(*run.frame, Seam());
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
  if (run.seam) SetDispatchSeam(&run.seam->Inner());
  run.read.reset();
  run.frame.reset();
  run.seam.reset();
}

}  // namespace mainframe
