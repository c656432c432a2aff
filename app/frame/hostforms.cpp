// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/hostforms.h"

#include "app/core/application.h"
#include "app/core/errorlog.h"
#include "app/core/programstate.h"
#include "app/core/messagehook.h"
#include "app/core/usagelog.h"
#include "app/core/usersettings.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/docwindowports.h"
#include "app/frameface/modalneighbours.h"
#include "app/modes/featurelocks.h"
#include "app/modes/scanningmodes.h"
#include "app/scanocr/scancommands.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

using namespace zt::forms;

namespace app {

// Runs the timers and event handlers behind scanning, the blinking caret, the start of reading and
// files handed over. The steps share their state in app::ScanRun, put their questions to HostPorts
// and act through HostEvents. The timers start disabled; AdfStep decides how a feeder run goes on,
// BatchTick counts down to the next scan and CaretTick blinks the caret. The ports may be null,
// and the handlers that need them then stop their timer or return.
ScanRunState ScanRun;

namespace {
constexpr int kOkCancel = 1;
}  // namespace

}  // namespace app

namespace {

// A timer as the hosts keep it: the interval given, disabled, its handler
// under the timer's own name.
Timer& HostTimer(Form& form, Timer& t, const char* name, int32_t intervalMs, bool selfOff,
                 std::function<void()> handler) {
  t.SetEnabled(false);
  t.SetInterval(intervalMs);
  // The name is kept as a pointer, so it must outlive the timer; the callers pass literals.
  t.Tick = [&t, name, selfOff, handler = std::move(handler)] {
    zt::Guard(std::string(name) + "_Timer", [&] {
      // Switched off before the handler runs: the marathon handler pumps events, and a second tick
      // must not enter it meanwhile. A handler that enables the timer again is not overruled.
      if (selfOff) t.SetEnabled(false);
      handler();
    });
  };
  (void)form;
  return t;
}

}  // namespace

frmStartUpControls::frmStartUpControls() : Form("frmStartUpControls") {
  SetBorderStyle(BorderStyle::None);
  SetControlBox(false);
  SetShowInTaskbar(false);
}

// The dictionary finds its data in the shared data folder it is made
// with: there is no data folder to hand it here.
void frmStartUpControls::OnLoad() { EnableKeyCap(true); }

// The flag is kept inverted: enabling clears it.
void frmStartUpControls::EnableKeyCap(bool enable) { keyCapDisabled_ = !enable; }

frmInvisibleControls::frmInvisibleControls(const app::HostNeighbours& neighbours, app::HostPorts& frame)
    : Form("frmInvisibleControls"),
      tmrADF(Add<Timer>("tmrADF")),
      tmrMarathonMode(Add<Timer>("tmrMarathonMode")),
      tmrCursor(Add<Timer>("tmrCursor")),
      tmrBatchMode(Add<Timer>("tmrBatchMode")),
      n_(neighbours),
      ports_(frame) {
  SetBorderStyle(BorderStyle::None);
  SetControlBox(false);
  SetShowInTaskbar(false);
  // The feeder timer switches itself off where its steps say.
  HostTimer(*this, tmrADF, "tmrADF", 2000, false, [this] { AdfStep(); });
  HostTimer(*this, tmrMarathonMode, "tmrMarathonMode", 100, true, [this] {
    if (!app::Settings.MarathonModeOn || app::ScanRun.ScanCancelled) return;
    if (zt::EventLoop* loop = zt::EventLoop::Current()) loop->DoEvents(&app::ScanRun);
    n_.scanning.ContinueScanRun(static_cast<int16_t>(app::ScanRun.ScanDocTag));
  });
  HostTimer(*this, tmrCursor, "tmrCursor", 530, false, [this] { CaretTick(); });
  HostTimer(*this, tmrBatchMode, "tmrBatchMode", 1000, false, [this] { BatchTick(); });
}

frmInvisibleControls::~frmInvisibleControls() = default;

void frmInvisibleControls::OnLoad() {
  zt::Guard("frmInvisibleControls: Form_Load", [this] {
    // A premature load is only reported; loading still goes on.
    if (!app::ScanRun.InvisibleControlsLoadAllowed)
      LexicalModule::ErrorReporter(false, "frmInvisibleControls loading prematurely");
    // A blink time of zero or less falls back to 530 ms.
    tmrCursor.SetInterval(app::State.Screen.CaretBlinkMs > 0 ? app::State.Screen.CaretBlinkMs : 530);
  });
}

// After each page the scanner delivers: the feeder goes on, the back sides
// are asked for, or the run ends.
void frmInvisibleControls::AdfStep() {
  auto& s = app::ScanRun;
  docwindow::HostDocuments& docs = n_.documents;
  if (s.ScanDocTag > 0 && (!docs.DocumentOpen(s.ScanDocTag) || s.ScanCancelled)) {
    waitingForPages_ = false;
    s.DuplexPass = 1;
    s.BackSideFirstPage = 0;
    tmrADF.SetEnabled(false);
    s.FeederLoaded = false;
    n_.scanning.EnableFeederCommands();
    return;
  }
  // The feeder is asked once a tick that ends the step: asking it turns
  // its paper sensor on and off again.
  if (!waitingForPages_ && n_.scanning.ADFReady()) {
    n_.scanning.ContinueScanRun(static_cast<int16_t>(s.ScanDocTag));  // paper left in the feeder
    tmrADF.SetEnabled(false);
    return;
  }
  // The prompt counts the sheets, and the collate moves them, by the
  // document's pages: the timer ticks again until all the scanned ones
  // are in.
  waitingForPages_ = docs.PagesArriving(s.ScanDocTag);
  if (waitingForPages_) return;
  bool backSidesStarted = false;
  if (n_.scanning.DuplexMode() && s.DuplexPass == 1) {
    n_.magnifier.HideMagnifier();
    const int32_t pages = docs.DocumentPageCount(s.ScanDocTag);
    std::string prompt;
    if (pages == s.PagesBeforeScan + 1) {
      prompt = s.FeederLoaded
                   ? "Turn over the document and place it in the scanner's document feeder.  "
                     "Click on 'OK' to begin scanning."
                   : "Turn over the document and place it on the scanner.  Click on 'OK' to "
                     "begin scanning.";
    } else {
      prompt =
          "Place the originals in the scanner's document feeder with side 2 of the last page on "
          "top.  Be careful not to remove any pages nor reorder the pages.  Click on 'OK' to "
          "begin scanning.";
    }
    // The prompt waits with the loop running: the timer must not ask again.
    tmrADF.SetEnabled(false);
    if (app::ShowCoreMessage(prompt, app::kOkCancel | app::kMbInformation,
                             "Press Enter to start scanning") == zt::mb::kAnswerCancel) {
      s.FeederLoaded = false;
      s.DuplexPass = 1;
      tmrADF.SetEnabled(false);
      n_.modes.SetScanningState(false);
      return;
    }
    s.BackSideFirstPage = pages + 1;
    s.DuplexPass = 2;
    n_.scanning.ContinueScanRun(static_cast<int16_t>(s.ScanDocTag));
    backSidesStarted = true;
  } else if (n_.scanning.DuplexMode() && s.DuplexPass == 2) {
    // The back sides are done.  Only when the prompt did not just start
    // them: else no back side would ever be scanned.
    s.FeederLoaded = false;
    s.DuplexPass = 1;
    n_.modes.SetScanningState(false);
  }
  if (!backSidesStarted) {
    if (s.BackSideFirstPage > 0) {
      docs.CollatePages(s.ScanDocTag, s.PagesBeforeScan, s.BackSideFirstPage);
      s.BackSideFirstPage = 0;
    }
    s.FeederLoaded = false;
    n_.modes.SetScanningState(false);
    n_.scanning.EnableFeederCommands();
  }
  tmrADF.SetEnabled(false);
}

void frmInvisibleControls::BatchTick() {
  auto& s = app::ScanRun;
  if (s.ScanCancelled) return;
  const int16_t left = s.BatchSecondsLeft;
  s.BatchSecondsLeft = static_cast<int16_t>(left - 1);
  if (left <= 1) {
    if (batch_) batch_->lblSeconds.SetCaption("---");
    tmrBatchMode.SetEnabled(false);
    s.BatchSecondsLeft = app::Settings.BatchModeInterval;
    n_.scanning.ContinueScanRun(static_cast<int16_t>(s.ScanDocTag));
  } else if (batch_) {
    batch_->lblSeconds.SetCaption(std::to_string(s.BatchSecondsLeft));
  }
}

void frmInvisibleControls::SetBatchModeState(bool on) {
  zt::Guard("SetBatchModeState", [&] {
    auto& s = app::ScanRun;
    if (on) {
      s.BatchSecondsLeft = app::Settings.BatchModeInterval;
      if (!batch_) batch_ = std::make_unique<frmBatchMode>(*this);
      batch_->lblSeconds.SetCaption(std::to_string(s.BatchSecondsLeft));
      tmrBatchMode.SetEnabled(true);
      {
        app::ModalDialogGuard modal;
        batch_->Show(true);
      }
      tmrBatchMode.SetEnabled(false);
    } else {
      tmrBatchMode.SetEnabled(false);
      if (batch_ && batch_->Loaded()) batch_->Unload();
      n_.scanning.BatchModeEnded();
    }
  });
}

void frmInvisibleControls::CaretTick() {
  auto& s = app::ScanRun;
  docwindow::HostDocuments& docs = n_.documents;
  if (n_.reading.IsReading()) {
    docs.RemoveSelectionMarks();
    s.CaretVisible = false;
    tmrCursor.SetEnabled(false);
    return;
  }
  if (!s.CaretBlinkOn) {
    tmrCursor.SetEnabled(false);
    s.CaretVisible = true;
    return;
  }
  // A selection that is no longer empty, or whose window closed, has no
  // caret to blink.
  if (!docs.CaretBlinking()) {
    tmrCursor.SetEnabled(false);
    s.CaretVisible = false;
    return;
  }
  if (docs.CurrentDocTag() <= 0) {
    LexicalModule::ErrorReporter(false, "tmrcursor_Timer: no doc");
    tmrCursor.SetEnabled(false);
    return;
  }
  if (s.CaretVisible) {
    docs.RemoveSelectionMarks();
    s.CaretVisible = false;
  } else {
    docs.DrawSelectionCaret();
    s.CaretVisible = true;
  }
}

// A running timer is left alone, so repeated calls do not disturb the rhythm. The caret is marked
// visible but not drawn here, so the first tick removes it.
void frmInvisibleControls::StartCaretBlink() {
  if (tmrCursor.Enabled()) return;
  app::ScanRun.CaretVisible = true;
  tmrCursor.SetEnabled(true);
}

void frmInvisibleControls::ReadEvent() {
  zt::Guard("PavlinTessalyAppBar1_ReadEvent", [this] {
    if (app::ProgramClosing) return;
    if (!app::FeatureLocks.ReadingEnabled) return;
    // The usage event tells that reading started, so only then.
    n_.readingStart.StartReading();
    if (!n_.reading.IsReading()) return;
    const std::string caption = n_.documents.ActiveDocCaption();
    UserLog::logUserEventError(kUsageReadingStarted, caption, "");
    n_.users.LogServerEvent(kUsageReadingStarted, caption);
  });
}

void frmInvisibleControls::AppActivated() {
  // Errors of the window watch are of no consequence: the next event comes.
  try {
    if (startUp) startUp->EnableKeyCap(true);
    ports_.ShowFloatingWindows();
  } catch (const std::exception&) {
  }
}

void frmInvisibleControls::AppDeactivated() {
  try {
    if (startUp) startUp->EnableKeyCap(false);
    ports_.HideFloatingWindows();
  } catch (const std::exception&) {
  }
}

void frmInvisibleControls::HintShown(const std::string& text) {
  zt::Guard("Tipsel_HintShown", [&] { ports_.SpeakHint(text); });
}

// The batch window shows the countdown that BatchTick writes into lblSeconds. Its button calls
// back into the host that owns it, so the captured reference stays valid while the window exists.
// Enter and Escape both press that button and end the scanning.
frmBatchMode::frmBatchMode(frmInvisibleControls& host)
    : Form("frmBatchMode"),
      lblSeconds(Add<Label>("lblSeconds")),
      lblbatchMode(Add<Label>("lblbatchMode")),
      cmdCancel(Add<CommandButton>("cmdCancel")) {
  SetCaption("Scan Repeatedly");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetControlBox(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  Resize(4200, 2400);
  lblSeconds.SetFont(Font{"MS Sans Serif", 24, true});
  lblSeconds.SetAlignment(Alignment::Center);
  lblSeconds.Move(120, 120, 3840, 720);
  lblbatchMode.SetAlignment(Alignment::Center);
  lblbatchMode.SetCaption("seconds until next scan...");
  lblbatchMode.Move(120, 900, 3840, 300);
  cmdCancel.SetCaption("End &Scanning");
  cmdCancel.SetDefault(true);
  cmdCancel.SetCancel(true);
  cmdCancel.Move(1200, 1380, 1800, 435);
  cmdCancel.Click = [&host] {
    zt::Guard("frmBatchMode: cmdCancel_Click", [&host] { host.SetBatchModeState(false); });
  };
}
