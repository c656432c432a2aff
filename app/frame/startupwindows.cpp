// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/startupwindows.h"

#include <memory>

#include "app/core/application.h"
#include "app/core/programstate.h"
#include "app/frame/framecommands.h"
#include "app/frame/frameports.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frame/frmsplash.h"
#include "app/frame/frmusername.h"
#include "app/frame/frmwhichdir.h"
#include "app/frame/readcommands.h"
#include "app/frame/speechroute.h"
#include "app/reading/voices/speechcontrol.h"
#include "platform/forms/runtime.h"

namespace mainframe {

struct ProgramWindows::Impl final : FrameRun {
  Impl(FramePorts& n, FrameSide& s, SpeechRoutePorts& r, vocalonModule::SpeechControl& c,
       std::function<void(frmMDI&)> shown)
      : neighbours(n), side(s), receivers(r), control(c), frameShown(std::move(shown)) {}
  // The frame's end of the run.  The frame hides before its unload ends
  // the run: whether it was ever shown tells a clean exit from a failed
  // start.
  void EndRun(int exitCode) override {
    code = exitCode;
    ended = true;
    if (exitCode != 0 || !frameUp) failed = true;
    zt::forms::Runtime::Quit(exitCode);
  }
  FramePorts& neighbours;
  FrameSide& side;
  SpeechRoutePorts& receivers;
  vocalonModule::SpeechControl& control;
  std::function<void(frmMDI&)> frameShown;
  std::unique_ptr<frmSplash> splash;
  frmUserName* userName = nullptr;
  // The frame, then what lives on it (which goes first).
  std::unique_ptr<frmMDI> frame;
  std::unique_ptr<ReadControls> read;
  std::unique_ptr<SpeechEventsConnection> speech;
  bool failed = false;
  // The run has ended (the frame unloaded).  An end before the main loop
  // starts loses the loop's quit, so the loop is then not entered.
  bool ended = false;
  bool frameUp = false;
  int code = 0;
};

ProgramWindows::ProgramWindows(FramePorts& neighbours, FrameSide& side,
                               SpeechRoutePorts& receivers, vocalonModule::SpeechControl& speech,
                               std::function<void(frmMDI&)> frameShown)
    : d_(std::make_unique<Impl>(neighbours, side, receivers, speech, std::move(frameShown))) {}

ProgramWindows::~ProgramWindows() { DestroyMainFrame(); }

frmMDI* ProgramWindows::Frame() const { return d_->frame.get(); }
zt::forms::Form* ProgramWindows::MainWindow() { return d_->frame.get(); }

void ProgramWindows::ShowUserNameWindow() {
  frmUserName::CoreProcedures procedures(d_->neighbours.users, *this, d_->neighbours.prefs);
  frmUserName window(procedures);
  d_->userName = &window;
  struct Reset {
    frmUserName*& slot;
    ~Reset() { slot = nullptr; }
  } reset{d_->userName};
  app::ModalDialogGuard modal;
  window.Show(true);
}

void ProgramWindows::HideUserNameWindow() {
  if (d_->userName) d_->userName->Hide();
}

void ProgramWindows::ShowSplash() {
  d_->splash = std::make_unique<frmSplash>();
  d_->splash->Show();
  zt::forms::Runtime::DoEvents();  // paint it before the long load starts
}

void ProgramWindows::UnloadSplash() {
  if (d_->splash) d_->splash->Unload();
  d_->splash.reset();
}

bool ProgramWindows::DisplayInfo(int& width, int& colourTableSize) {
  width = zt::forms::Runtime::ScreenWidthPixels();
  const int depth = zt::forms::Runtime::ScreenColourDepth();
  colourTableSize = depth > 8 ? 0 : 1 << depth;
  return true;
}

bool ProgramWindows::ShowWhichDir(const std::string& newFolder, const std::string& sharedFolder,
                                  bool& sharedChosen) {
  frmWhichDir window(newFolder, sharedFolder);
  return window.Ask(sharedChosen);
}

void ProgramWindows::LoadMainFrame() {
  Impl& d = *d_;
  if (d.frame) return;
  d.frame = std::make_unique<frmMDI>(d.neighbours, d);
  d.side.Attach(d.frame.get());
  FillFrameCommands(*d.frame);
  d.read = std::make_unique<ReadControls>(*d.frame);
  // The speech control's events need the UI thread, as the frame does.
  d.speech = ConnectSpeechEvents(d.control.Control(), d.receivers);
  d.frame->Load();
}

void ProgramWindows::ShowMainFrame() {
  LoadMainFrame();
  if (d_->failed || !d_->frame->HasCommandBar()) {
    d_->failed = true;
    return;
  }
  d_->frameUp = true;
  d_->frame->Show();
  d_->frame->Activate();
  if (d_->frameShown && !d_->failed && !d_->ended) d_->frameShown(*d_->frame);
}

void ProgramWindows::DoNextCommandLineOperation() {
  if (d_->frame) d_->frame->DoNextCommandLineOperation();
}

int ProgramWindows::RunMainLoop() {
  if (!d_->frame || d_->failed) {
    DestroyMainFrame();
    return 1;
  }
  if (!d_->ended) zt::forms::Runtime::Run();
  const int code = d_->code;
  DestroyMainFrame();
  return code;
}

void ProgramWindows::DestroyMainFrame() {
  Impl& d = *d_;
  d.speech.reset();
  d.read.reset();
  d.side.Attach(nullptr);
  d.frame.reset();
}

}  // namespace mainframe
