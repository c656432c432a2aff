// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/twainthread.h"

#include "controls/common/callchannel.h"
#include "controls/scanner/sanesourcemanager.h"
#include "controls/scanner/scanlog.h"
#include "controls/scanner/twainwindow.h"
#include "platform/core/callchannel.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace capturon {

// The scanner list is captured by copy, so the factory can run later on the scan thread without
// the caller's object.
CTwainThread::CTwainThread(zt::EventLoop* owner, const sane::NetworkScanners& network)
    : CScanThread(owner),
      CTwain([network] { return twain::MakeSaneSourceManager(network); }) {}

// The thread has to end here, while window_ and the session still exist, because calls queued on
// it and ExitInstance use them.
CTwainThread::~CTwainThread() { Shutdown(20000); }

bool CTwainThread::InitInstance() {
  // The start-up lists the scanners, which may take a while: it runs as
  // the loop's first call, so the thread is ready for calls at once.
  zt::EventLoop* loop = ctlcommon::CurrentThreadLoop();
  loop->Post([this] { StartUp(); }, "CTwainThread::StartUp");
  return true;
}

void CTwainThread::StartUp() {
  SetAppIdentity(1, 0, 13, 1, "1.0", "Zandrel Educational Systems, Inc.", "Zandrel",
                 "Capturon.ocx");
  if (EnsureSourceManager()) {
    window_ = std::make_unique<twain::CLoopTwainWindow>(
        *ctlcommon::CurrentThreadLoop(),
        [this](const twain::TwMessage& m) {
          // The session's filter sees every message first; there is no
          // other window for the rest.
          ProcessMessage(m);
        },
        "ZNDL TWAIN Parent",
        [this](const std::function<void()>& call) { return RunOnWindowThread(call); });
    SetParentWindow(window_.get());
    EnumerateSources();
  }
  // Reached with or without a source manager, so start-up is reported as finished in both cases.
  InitializationComplete();
}

// Returns true only if the call was run; false means it was dropped.
bool CTwainThread::RunOnWindowThread(const std::function<void()>& call) {
  // The scanner's dialog is a window, so it is shown on the program's
  // window thread (this thread's owner may be the front's thread, where no
  // window may live); this thread waits for the user, as a scanner's own
  // dialog makes it.
  zt::EventLoop* ui = zt::EventLoop::UiOrNull();
  // Posting to our own loop and then waiting for it would block forever, so the call is made
  // directly.
  if (ui != nullptr && ui->IsLoopThread()) {
    call();
    return true;
  }
  if (ui == nullptr) {
    // Stays false if the owner drops the call instead of running it.
    bool ran = false;
    SendToOwner(ctlcommon::MakeFuncCall([&] {
      ran = true;
      call();
    }));
    return ran;
  }
  auto done = std::make_shared<zt::CallCompletion>();
  // Finishes the completion unrun when the loop drops the call.
  struct Finisher {
    explicit Finisher(std::shared_ptr<zt::CallCompletion> c) : done(std::move(c)) {}
    Finisher(const Finisher&) = delete;
    Finisher& operator=(const Finisher&) = delete;
    ~Finisher() {
      if (!ran) done->Finish(false);
    }
    std::shared_ptr<zt::CallCompletion> done;
    bool ran = false;
  };
  auto finisher = std::make_shared<Finisher>(done);
  // The call can be captured by reference because this function does not return before the
  // completion is finished, either by the run or by the drop.
  ui->Post(
      [finisher, &call] {
        zt::Guard("CTwainThread::RunOnWindowThread", [&] { call(); });
        // Set before finishing, so that the destructor does not finish the completion a second
        // time.
        finisher->ran = true;
        finisher->done->Finish(true);
      },
      "CTwainThread::RunOnWindowThread");
  // If this reference were kept, a dropped call would not destroy the Finisher, and the endless
  // wait below would never return.
  finisher.reset();  // the posted call holds the only reference
  return done->Wait(zt::kInfinite) == zt::WaitResult::kRan;
}

// The order matters: the manager is closed and unloaded while its parent window still exists, and
// the session's pointer is cleared before the window is destroyed.
int CTwainThread::ExitInstance() {
  CloseSourceManager();
  UnloadSourceManager();
  SetParentWindow(nullptr);
  window_.reset();
  return 0;
}

template <class R, class F>
R CTwainThread::Ask(R fallback, F question) {
  // The answer is shared and not a local, because after a timeout the question may still run and
  // write to it. For the same reason questions capture their arguments by value.
  auto answer = std::make_shared<R>(fallback);
  const auto r = RunOnScanThread(ctlcommon::MakeFuncCall([answer, question] { *answer = question(); }),
                                 kQueryWaitMs);
  if (r != ctlcommon::WaitResult::kRan) {
    ScanLog("WARNING: the TWAIN thread did not answer in time");
    return fallback;
  }
  return *answer;
}

bool CTwainThread::IsADFReady() {
  return Ask(false, [this] { return IsFeederReady(); });
}

bool CTwainThread::ADFDetectsPaper() {
  return Ask(false, [this] { return GetPaperDetectable(); });
}

bool CTwainThread::IsScannerReady() {
  return Ask(false, [this] { return IsDeviceOnline(); });
}

void CTwainThread::SetHoldScanner(bool hold) {
  // The qualified name picks the session's own method; the plain name would find this one again
  // and keep posting.
  PostToThread(ctlcommon::MakeFuncCall([this, hold] { twain::CTwain::SetHoldScanner(hold); }));
}

// In state 7 a transfer is running and is asked to cancel; in state 6 images are waiting, and they
// are discarded on the scan thread.
void CTwainThread::StopScan() {
  scanPending_ = false;
  const int state = State();
  if (state == 7) {
    RequestCancel();
    CancelSourceManager();
  } else if (state == 6) {
    if (IsWorkerThread()) ResetTransfers();
    else PostToThread(ctlcommon::MakeFuncCall([this] {
           // The state is tested again because it may have changed between the post and the run.
           if (State() == 6) ResetTransfers();
         }));
  }
}

void CTwainThread::DropScanner() {
  // The result carries nothing; Ask is used to wait until the source has been closed. From state 6
  // on the source is left open, since a transfer is due or running.
  Ask(true, [this] {
    if (State() < 6) CloseSource();
    return true;
  });
}

void CTwainThread::SimulateCancel() {
  PostToThread(ctlcommon::MakeFuncCall([this] {
    ScanLogF("In CTwainThread::SimulateCancel; state = %d", State());
    CScanThread::SimulateCancel();
    // The flag is cleared on entering state 7 or by StopScan, so a first transfer still to come is
    // left alone. Otherwise an empty message starts the transfer step directly.
    if (!scanPending_ && State() == 6) DoTransfer(twain::TwMessage{});
  }));
}

void CTwainThread::Scan(const std::string& file, uint16_t reserved, uint16_t resolution,
                        ctlcommon::CallPtr progress) {
  (void)reserved;
  if (!IsWorkerThread()) {
    const int16_t type = PixelType();
    // Pixel type 0 is passed on as 1 bit, 1 as 8 bits and anything else as 24.
    quintaro_.AutomateScan(CTwain::GetSourceName(SelectedSource()), type == 0 ? 1 : type == 1 ? 8 : 24,
                           static_cast<int16_t>(resolution), Brightness(), Contrast(), LeftMargin(),
                           TopMargin(), RightMargin(), BottomMargin());
    // File and progress are copied into the call, since Scan returns before it runs.
    PostToThread(ctlcommon::MakeFuncCall([this, file, resolution, progress] {
      ScanOnThread(file, resolution, progress);
    }));
    return;
  }
  ScanOnThread(file, resolution, std::move(progress));
}

// Must run on the scan thread. The file, progress call and margins are set before the acquisition
// begins, as images may follow from it.
void CTwainThread::ScanOnThread(const std::string& file, uint16_t resolution,
                                ctlcommon::CallPtr progress) {
  BeginScan(file, resolution, std::move(progress));
  SetMargins(LeftMargin(), TopMargin(), RightMargin(), BottomMargin());
  SetTransferRequested(true);
  // Memory transfer is the default; a nonzero NativeScan override selects the native one.
  if (Override("NativeScan", 0) != 0) {
    BeginAcquireNative(resolution, PixelType(), Brightness(), Contrast());
  } else {
    BeginAcquireMemory(resolution, PixelType(), Brightness(), Contrast());
  }
  scanPending_ = true;
}

bool CTwainThread::SelectSource(int16_t index) {
  return Ask(false, [this, index] { return twain::CTwain::SelectSource(index); });
}

double CTwainThread::GetPhysicalWidth() {
  // 8.5, and 11 for the height below, are what callers get when the thread does not answer in
  // time.
  return Ask(8.5, [this] { return twain::CTwain::GetPhysicalWidth(); });
}

double CTwainThread::GetPhysicalHeight() {
  return Ask(11.0, [this] { return twain::CTwain::GetPhysicalHeight(); });
}

bool CTwainThread::GetDuplexSupported() {
  return Ask(false, [this] { return twain::CTwain::GetDuplexSupported(); });
}

bool CTwainThread::GetEnableDuplex() {
  return Ask(false, [this] { return GetDuplexEnabled(); });
}

void CTwainThread::SetEnableDuplex(bool enable) {
  // The result is dropped, but the wait means that the setting has normally been made when this
  // returns.
  Ask(false, [this, enable] { return SetDuplexEnabled(enable); });
}

int CTwainThread::BeginImage(uint32_t bytesPerRow, int32_t width, int32_t stripBytes, int32_t rows,
                             int16_t bitsPerPixel) {
  return CScanThread::BeginImage(bytesPerRow, width, stripBytes, rows, bitsPerPixel) ? 1 : 0;
}

// Takes over the handle: the picture is freed through the function passed along, which uses the
// handle and ignores the data pointer.
void CTwainThread::SetNativePicture(twain::TW_HANDLE dib) {
  CScanThread::SetNativePicture(static_cast<uint8_t*>(twain::TwLock(dib)), twain::TwSize(dib),
                                [dib](uint8_t*) { twain::TwFree(dib); });
}

void CTwainThread::OnStateChanged(int newState) {
  if (newState == 7) scanPending_ = false;
  { std::lock_guard<std::mutex> lock(stateMutex_); }
  // The brief lock before this closes a gap: without it the notification could fall between Quit's
  // test of the state and its wait, and be lost.
  stateCv_.notify_all();
}

ctlcommon::WaitResult CTwainThread::Quit(int timeoutMs) {
  // Reports still on their way to us are dropped, so a scan waiting for
  // one goes on and winds down instead of waiting for us.
  if (OwnerLoop().IsLoopThread()) FlushMainThreadCalls();
  StopScan();
  // The scan thread cannot wait for its own state to change, so there the wait is skipped.
  if (!IsWorkerThread()) {
    // A transfer gets a bounded time to wind down before the thread ends.
    std::unique_lock<std::mutex> lock(stateMutex_);
    // The test runs again at each wake-up, because a cancelled transfer can drop from state 7 to 6
    // and then still needs its waiting images discarded. After ten seconds Shutdown goes ahead
    // anyway, with timeoutMs counted on top of this wait.
    zt::WaitFor(lock, stateCv_, 10000, [this] {
      if (State() == 6) PostToThread(ctlcommon::MakeFuncCall([this] { ResetTransfers(); }));
      return State() <= 4;
    });
  }
  return Shutdown(timeoutMs);
}

}  // namespace capturon
