// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/capturonctrl.h"

#include "controls/scanner/binaryfilter.h"

#include <algorithm>

#include "controls/common/callchannel.h"
#include "controls/common/functioncallinfo.h"
#include "controls/common/utilities.h"
#include "controls/scanner/fakescanthread.h"
#include "controls/scanner/imagefilter.h"
#include "controls/scanner/machineprofile.h"
#include "controls/scanner/multiinterfacethread.h"
#include "controls/scanner/overrides.h"
#include "controls/scanner/profilefile.h"
#include "controls/scanner/scanlog.h"
#include "controls/scanner/scannererrors.h"
#include "controls/scanner/scanthread.h"
#include "controls/scanner/stiinterface.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"

namespace capturon {
namespace {

// Runs a scanner for a host through a worker thread that is started on demand. Most setters store
// their value, call EnsureScanThread, and pass the value on if a thread exists. A new thread
// reports through InitCallback, which sends it the stored settings again before the host hears of
// it. Acquire then hands over file name, resolution and margins, and OnScanProgress turns each
// status into an event until a final one clears scanning_. Events pass through a queue while the
// host has them frozen, and the current scanner's name decides which overrides apply.
constexpr int32_t kPropertyVersion = 0x40000;
constexpr int kQuitWaitMs = 5000;

// Controls alive in this process (control's thread only): one is allowed.
int gInstances = 0;

// Scan threads that would not end: they keep their object for as long as
// they run, so nothing they touch is ever freed under them.
std::vector<std::unique_ptr<CScanThread>>& AbandonedThreads() {
  // Allocated once and not deleted, so the destruction of statics at process exit does not destroy
  // a thread object that is still in use.
  static auto* threads = new std::vector<std::unique_ptr<CScanThread>>;
  return *threads;
}

int16_t Clamp1000(int16_t v) { return std::clamp<int16_t>(v, -1000, 1000); }

// Any other spelling, such as "yes", gives the default, just as a missing name does.
bool ReadBool(const PropertyBag& bag, const char* name, bool def) {
  const auto it = bag.values.find(name);
  if (it == bag.values.end()) return def;
  const std::string v = zt::text::LCase(zt::text::Trim(it->second));
  if (v == "true" || v == "-1" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  return def;
}

// The default stands in for a missing name alone; a value that is present goes through
// LeadingInteger whatever it holds.
int32_t ReadInt(const PropertyBag& bag, const char* name, int32_t def) {
  const auto it = bag.values.find(name);
  return it == bag.values.end() ? def : LeadingInteger(it->second);
}

}  // namespace

CCapturonCtrl::CCapturonCtrl(CapturonOptions options)
    : foreground_(options.foreground),
      messages_(std::move(options.messages)),
      network_(std::move(options.networkScanners)),
      interfaces_(std::move(options.interfaces)),
      selected_(std::make_shared<SelectedScanner>()),
      cache_(std::make_unique<Cache>()) {
  loop_ = ctlcommon::CurrentThreadLoop();
  if (loop_ == nullptr) loop_ = &zt::EventLoop::Ui();
  // A second control gets the message but is still built and counted, which keeps the decrement in
  // the destructor balanced.
  if (gInstances++ > 0) ShowMessage("Only one instance of CapturonCtrl is allowed per process.", "");
  // HP's SCL library does not exist here, so the SCL and AccuPage threads
  // are never chosen (as on a machine without it).
  zt::Guard("CCapturonCtrl::CCapturonCtrl", [] {
    if (OverridesNeedSeeding()) SeedScannerQuirks();
  });
}

// The thread is stopped first because its calls are bound to this object. The guard matters here,
// since an exception leaving a destructor would end the process.
CCapturonCtrl::~CCapturonCtrl() {
  zt::Guard("CCapturonCtrl::~CCapturonCtrl", [this] { StopScanThread(); });
  launchReceiver_.reset();
  CloseScanLog();
  --gInstances;
  selected_->SetName("");
}

void CCapturonCtrl::Log(const char* name) const { ScanLog(name); }

void CCapturonCtrl::RequireRunMode(bool set) const {
  if (!RunMode()) RaiseScannerError(set ? kErrSetNotSupported : kErrGetNotSupported);
}

// Asks the thread itself, not the initialised_ flag, which is set near the end of InitCallback;
// ScannerReady tests that flag instead.
void CCapturonCtrl::RequireInitialisedThread() const {
  if (!thread_ || !thread_->IsInitialised()) RaiseScannerError(kErrNotInitialized);
}

// Outside user mode the site is merely recorded, and EnsureScanThread then starts no thread for
// it. The launch receiver is made once, even if the site is set again.
void CCapturonCtrl::SetClientSite(bool userMode) {
  hasSite_ = true;
  userMode_ = userMode;
  if (!userMode) return;
  sclAvailable_ = false;
  if (!launchReceiver_) launchReceiver_ = CSTIInterface::CreateReceiver(this, loop_);
}

int32_t CCapturonCtrl::GetScannerOverride(const std::string& key, int32_t defaultValue) {
  return capturon::GetOverrideValue(currentScanner_, key, defaultValue);
}

// The name is held twice: currentScanner_ for override lookups and the size cache on this side,
// and selected_, which is shared with the scan thread. Both must change together, so set the name
// through here.
void CCapturonCtrl::SetCurrentScanner(std::string name) {
  currentScanner_ = std::move(name);
  selected_->SetName(currentScanner_);
}

// ---- Persisted properties ----

void CCapturonCtrl::DoPropExchange(PropertyBag& bag, bool loading) {
  if (!loading) {
    auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    bag.values["Version"] = std::to_string(kPropertyVersion);
    bag.values["FileName"] = fileName_;
    bag.values["Resolution"] = std::to_string(resolution_);
    bag.values["PreserveForegroundWindow"] = b(preserveForeground_);
    bag.values["Contrast"] = std::to_string(contrast_);
    bag.values["Brightness"] = std::to_string(brightness_);
    bag.values["PixelType"] = std::to_string(pixelType_);
    bag.values["Rotation"] = std::to_string(rotation_);
    bag.values["HoldScanner"] = b(holdScanner_);
    bag.values["AutoBrightness"] = b(autoBrightness_);
    bag.values["BestBinary"] = b(bestBinary_);
    bag.values["SCLPreferred"] = b(sclPreferred_);
    bag.values["FilterIgnoredScanners"] = b(filterIgnored_);
  } else {
    // A bag without a version is read as the current one, so its missing values take the defaults
    // below.
    const int32_t version = ReadInt(bag, "Version", kPropertyVersion);
    const auto it = bag.values.find("FileName");
    fileName_ = it == bag.values.end() ? std::string() : it->second;
    resolution_ = static_cast<int16_t>(ReadInt(bag, "Resolution", 300));
    preserveForeground_ = ReadBool(bag, "PreserveForegroundWindow", true);
    contrast_ = static_cast<int16_t>(ReadInt(bag, "Contrast", 0));
    brightness_ = static_cast<int16_t>(ReadInt(bag, "Brightness", 0));
    pixelType_ = static_cast<int16_t>(ReadInt(bag, "PixelType", 0));
    rotation_ = static_cast<int16_t>(ReadInt(bag, "Rotation", 0));
    holdScanner_ = ReadBool(bag, "HoldScanner", true);
    // Version 0x20000 passes this test but not the next, so it reads three values and leaves
    // filterIgnored_ as it was. Version 0x1FFFF or lower turns all three off, including
    // SCLPreferred, whose default is otherwise true.
    if (version > 0x1FFFF) {
      autoBrightness_ = ReadBool(bag, "AutoBrightness", false);
      bestBinary_ = ReadBool(bag, "BestBinary", false);
      sclPreferred_ = ReadBool(bag, "SCLPreferred", true);
      if (version > 0x3FFFF) filterIgnored_ = ReadBool(bag, "FilterIgnoredScanners", true);
    } else {
      autoBrightness_ = bestBinary_ = sclPreferred_ = false;
    }
  }
  // This comes before the reactions below, so that what they log finds the log open.
  if (!ScanLogIsOpen() && RunMode() && capturon::GetOverrideValue("General", "DebugScans", 0) != 0)
    OpenScanLog();
  if (!loading) return;
  // A reaction that fails (1007) is reported; the load itself goes on.
  zt::Guard("CCapturonCtrl::OnContrastChanged", [this] { OnContrastChanged(); });
  zt::Guard("CCapturonCtrl::OnBrightnessChanged", [this] { OnBrightnessChanged(); });
  zt::Guard("CCapturonCtrl::OnAutoBrightnessChanged", [this] { OnAutoBrightnessChanged(); });
  zt::Guard("CCapturonCtrl::OnBestBinaryChanged", [this] { OnBestBinaryChanged(); });
  zt::Guard("CCapturonCtrl::SetPixelType", [this] { PutPixelType(pixelType_); });
  zt::Guard("CCapturonCtrl::SetRotation", [this] { PutRotation(rotation_); });
}

// ---- The scan thread ----

void CCapturonCtrl::EnsureScanThread() {
  // A thread is wanted when the control is used as an object or sits in a site in user mode. If
  // neither holds any longer, a running thread is stopped, so callers must test thread_ after this
  // call.
  if (!(usedAsObject_ || (hasSite_ && userMode_))) {
    if (thread_) StopScanThread();
    return;
  }
  // Adaptive thresholds make black and white pages only.
  if ((autoBrightness_ || bestBinary_) && pixelType_ != kBW) RaiseScannerError(kErrNeedsAccuPage);
  // The profile is read on each call, so a change of SimulateScan swaps the thread at the next
  // setting or question that comes through here.
  const char* cls = MachineProfileInt("SimulateScan", 0) != 0 ? CFakeScanThread::kClassName
                                                              : CMultiInterfaceThread::kClassName;
  SwitchScanThread(cls);
}

void CCapturonCtrl::SwitchScanThread(const char* className) {
  if (thread_ && std::string_view(thread_->ClassName()) == className) return;
  if (thread_) StopScanThread();
  StartScanThread(className);
}

void CCapturonCtrl::StartScanThread(const char* className) {
  initialised_ = false;
  std::unique_ptr<CScanThread> t;
  if (std::string_view(className) == CFakeScanThread::kClassName) {
    t = std::make_unique<CFakeScanThread>(loop_);
  } else {
    t = std::make_unique<CMultiInterfaceThread>(loop_, network_, interfaces_);
  }
  // The shared name and both calls are in place before Start, so the thread has them from its
  // first moment. It is also stored in thread_ by then, because the callbacks work through that
  // member.
  t->SetSelectedScanner(selected_);
  t->SetInitCall(ctlcommon::MakeCall(this, &CCapturonCtrl::InitCallback));
  t->SetTransferReadyCall(ctlcommon::MakeCall(this, &CCapturonCtrl::TransferReadyCallback));
  thread_ = std::move(t);
  ++threadGeneration_;
  zt::Clock& clock = zt::ProcessClock();
  const int64_t start = clock.NowMs();
  // The time spent in Start counts against the limit. With the default of 5 the limit is 5000 ms;
  // if Start took 1200, the wait is at most 3800. A negative override becomes 0, and the 64-bit
  // product cannot overflow before it is narrowed.
  const int64_t limit = int64_t{std::max(GetScannerOverride("InitializeTimeout", 5), 0)} * 1000;
  thread_->Start(static_cast<int>(limit));
  const int64_t spent = clock.NowMs() - start;
  // Not being ready in time is no error: the thread reports later.
  thread_->WaitInitialised(static_cast<int>(std::max<int64_t>(0, limit - spent)));
}

void CCapturonCtrl::StopScanThread() {
  if (!thread_) return;
  // Two attempts, Quit and then Shutdown, are each given 5000 ms, so a stuck thread can hold the
  // caller for about ten seconds.
  ctlcommon::WaitResult r = thread_->Quit(kQuitWaitMs);
  if (r != ctlcommon::WaitResult::kRan) r = thread_->Shutdown(kQuitWaitMs);
  if (r != ctlcommon::WaitResult::kRan) {
    zt::SetPendingError(zt::errnum::kInternalError,
                        "the scan thread did not end; it is left to end on its own");
    zt::Report(false, "CCapturonCtrl::StopScanThread");
    zt::ClearPendingError();
    // The move leaves thread_ null, so the reset below destroys the object only when the thread
    // really ended.
    AbandonedThreads().push_back(std::move(thread_));
  }
  thread_.reset();
  // The new generation makes cached page sizes stale even if a scanner of the same name is
  // selected again later.
  ++threadGeneration_;
  initialised_ = false;
  SetCurrentScanner("");
  ignored_.clear();
}

void CCapturonCtrl::InitCallback() {
  Log("CCapturonCtrl::InitCallback");
  BuildIgnoredSourceFlags();
  const int16_t selected = SelectedSource();
  // The name must be set before the settings are sent again, because OnHoldScannerChanged looks up
  // the override of the current scanner.
  if (selected > 0) SetCurrentScanner(Sources(selected));
  ReapplySettings(true);
  // Set before the event, so that a handler can ask ScannerReady at once without raising an error.
  initialised_ = true;
  FireInitializationDone();
}

void CCapturonCtrl::TransferReadyCallback() {
  Log("CCapturonCtrl::TransferReadyCallback");
  FireTransferReady();
}

// Sends a thread the settings it must hold between scans. Resolution, file name and margins are
// missing here because Acquire passes them each time. The image filters are covered too, since
// PutPixelType ends by applying them.
void CCapturonCtrl::ReapplySettings(bool holdScanner) {
  OnContrastChanged();
  OnBrightnessChanged();
  if (holdScanner) OnHoldScannerChanged();
  OnAutoBrightnessChanged();
  OnBestBinaryChanged();
  PutPixelType(pixelType_);
  PutRotation(rotation_);
  PutEnableDuplex(enableDuplex_);
}

// ---- Settings ----

void CCapturonCtrl::SetFileName(const std::string& name) { fileName_ = name; }
// Takes effect at the next Acquire, so no thread is started for it.
void CCapturonCtrl::SetResolution(int16_t dpi) { resolution_ = dpi; }
void CCapturonCtrl::SetPreserveForegroundWindow(bool v) { preserveForeground_ = v; }

void CCapturonCtrl::SetContrast(int16_t v) {
  contrast_ = v;
  OnContrastChanged();
}

void CCapturonCtrl::OnContrastChanged() {
  Log("CCapturonCtrl::OnContrastChanged");
  EnsureScanThread();
  // The clamp sits in the reaction and not in the setter, so loaded values pass through it too:
  // 1500 becomes 1000 and -2000 becomes -1000.
  contrast_ = Clamp1000(contrast_);
  if (thread_) thread_->SetContrast(contrast_);
}

void CCapturonCtrl::SetBrightness(int16_t v) {
  brightness_ = v;
  OnBrightnessChanged();
}

void CCapturonCtrl::OnBrightnessChanged() {
  Log("CCapturonCtrl::OnBrightnessChanged");
  EnsureScanThread();
  brightness_ = Clamp1000(brightness_);
  if (thread_) thread_->SetBrightness(brightness_);
}

void CCapturonCtrl::SetHoldScanner(bool v) {
  holdScanner_ = v;
  OnHoldScannerChanged();
}

void CCapturonCtrl::OnHoldScannerChanged() {
  Log("CCapturonCtrl::OnHoldScannerChanged");
  EnsureScanThread();
  if (!thread_) return;
  // The scanner's override comes first, then the machine profile, then the property. A value other
  // than 0 or 1 leaves the property alone. A forced value overwrites holdScanner_, so it is also
  // what a later save writes.
  int32_t v = GetScannerOverride("HoldScanner", -1);
  if (v == -1) v = MachineProfileInt("HoldScanner", -1);
  if (v == 0 || v == 1) holdScanner_ = v == 1;
  thread_->SetHoldScanner(holdScanner_);
}

void CCapturonCtrl::SetAutoBrightness(bool v) {
  autoBrightness_ = v;  // kept even when the reaction refuses it
  OnAutoBrightnessChanged();
}

void CCapturonCtrl::OnAutoBrightnessChanged() {
  Log("CCapturonCtrl::OnAutoBrightnessChanged");
  EnsureScanThread();
  // The pixel type is sent again because this flag decides whether the thread scans black and
  // white pages in grey, and whether the binary filter is in the chain.
  PutPixelType(pixelType_);
}

void CCapturonCtrl::SetBestBinary(bool v) {
  bestBinary_ = v;
  OnBestBinaryChanged();
}

void CCapturonCtrl::OnBestBinaryChanged() {
  Log("CCapturonCtrl::OnBestBinaryChanged");
  EnsureScanThread();
  PutPixelType(pixelType_);
}

void CCapturonCtrl::SetSCLPreferred(bool v) { sclPreferred_ = v; }
void CCapturonCtrl::SetFilterIgnoredScanners(bool v) { filterIgnored_ = v; }

void CCapturonCtrl::SetPixelType(int16_t v) {
  Log("CCapturonCtrl::SetPixelType");
  if (v < 0 || v > 2) RaiseScannerError(kErrPixelType);
  PutPixelType(v);
}

void CCapturonCtrl::PutPixelType(int16_t v) {
  // Must be stored before EnsureScanThread, which tests it. With AutoBrightness on and grey
  // selected, a change to kBW gets through because the new value is already in place. The range
  // check is in SetPixelType, not here.
  pixelType_ = v;
  EnsureScanThread();
  // A page binarised here is scanned in grey.
  const bool adaptive = (autoBrightness_ || bestBinary_) && v == kBW;
  if (thread_) thread_->SetPixelType(adaptive ? int16_t{kGray256} : v);
  ApplyImageFilters();
}

void CCapturonCtrl::ApplyImageFilters() {
  if (!thread_) return;
  if ((autoBrightness_ || bestBinary_) && pixelType_ == kBW) {
    if (!binaryFilter_) binaryFilter_ = std::make_shared<CAdaptiveBinaryFilter>();
    // BestBinary wins when both flags are on.
    binaryFilter_->SetProperty("Method", int32_t{bestBinary_ ? CAdaptiveBinaryFilter::kSauvola
                                                            : CAdaptiveBinaryFilter::kOtsu});
    // The host's filter follows the binary one, so it works on the finished black and white page.
    // The link is set each time, since the host may have changed or cleared its filter while
    // binaryFilter_ was kept.
    binaryFilter_->SetNext(hostFilter_);
    thread_->SetImageFilter(binaryFilter_);
  } else {
    thread_->SetImageFilter(hostFilter_);
  }
}

void CCapturonCtrl::SetRotation(int16_t degrees) {
  Log("CCapturonCtrl::SetRotation");
  // Only these four values pass; -90 and 360 raise an error although they name the same kind of
  // turn.
  if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270)
    RaiseScannerError(kErrRotation);
  PutRotation(degrees);
}

void CCapturonCtrl::PutRotation(int16_t v) {
  rotation_ = v;
  EnsureScanThread();
  if (thread_) thread_->SetRotation(v);
}

bool CCapturonCtrl::EnableDuplex() {
  Log("CCapturonCtrl::GetEnableDuplex");
  RequireRunMode(false);
  EnsureScanThread();
  // The answer is the thread's, not enableDuplex_, so it can differ from what was last set.
  return thread_ ? thread_->GetEnableDuplex() : false;
}

void CCapturonCtrl::SetEnableDuplex(bool v) {
  Log("CCapturonCtrl::SetEnableDuplex");
  RequireRunMode(true);
  PutEnableDuplex(v);
}

void CCapturonCtrl::PutEnableDuplex(bool v) {
  enableDuplex_ = v;
  EnsureScanThread();
  if (thread_) thread_->SetEnableDuplex(v);
}

// The comma operator runs the check first, and its error leaves before the margin is read or, in
// the setters below, changed.
double CCapturonCtrl::LeftMargin() { return RequireRunMode(false), left_; }
double CCapturonCtrl::TopMargin() { return RequireRunMode(false), top_; }
double CCapturonCtrl::RightMargin() { return RequireRunMode(false), right_; }
double CCapturonCtrl::BottomMargin() { return RequireRunMode(false), bottom_; }
void CCapturonCtrl::SetLeftMargin(double v) { RequireRunMode(true), left_ = v; }
void CCapturonCtrl::SetTopMargin(double v) { RequireRunMode(true), top_ = v; }
void CCapturonCtrl::SetRightMargin(double v) { RequireRunMode(true), right_ = v; }
void CCapturonCtrl::SetBottomMargin(double v) { RequireRunMode(true), bottom_ = v; }

bool CCapturonCtrl::Scanning() {
  RequireRunMode(false);
  return scanning_;
}

bool CCapturonCtrl::SCLAvailable() {
  Log("CCapturonCtrl::GetSCLAvailable");
  RequireRunMode(false);
  EnsureScanThread();
  RequireInitialisedThread();
  return sclAvailable_;
}

// ---- Scanner questions ----

bool CCapturonCtrl::ScannerReady() {
  Log("CCapturonCtrl::GetScannerReady");
  RequireRunMode(false);
  EnsureScanThread();
  // Without an initialised thread this raises an error, whereas ADFReady and ADFDetectsPaper
  // answer false when there is no thread.
  if (!initialised_) RaiseScannerError(kErrNotInitialized);
  if (!thread_) return false;
  const int32_t fixed = GetScannerOverride("ScannerReady", -1);
  if (fixed != -1) return fixed != 0;
  // The window is saved and restored around the question, so that one which comes to the front
  // meanwhile does not keep the foreground.
  SaveForegroundWindow();
  const bool ready = thread_->IsScannerReady();
  RestoreForegroundWindow();
  return ready;
}

bool CCapturonCtrl::ADFReady() {
  Log("CCapturonCtrl::GetADFReady");
  RequireRunMode(false);
  EnsureScanThread();
  if (!thread_) return false;
  const int32_t fixed = GetScannerOverride("ADFReady", -1);
  if (fixed != -1) {
    // The answer is remembered because Acquire refuses to scan on a false one when the scanner's
    // RequireADFReady override is set. Such a host must ask here again once paper is loaded.
    lastFeederReady_ = fixed != 0;
  } else {
    SaveForegroundWindow();
    lastFeederReady_ = thread_->IsADFReady();
    RestoreForegroundWindow();
  }
  return lastFeederReady_;
}

bool CCapturonCtrl::ADFDetectsPaper() {
  Log("CCapturonCtrl::GetADFDetectsPaper");
  RequireRunMode(false);
  EnsureScanThread();
  if (!thread_) return false;
  const int32_t fixed = GetScannerOverride("ADFDetectsPaper", -1);
  if (fixed != -1) return fixed != 0;
  return thread_->ADFDetectsPaper();
}

bool CCapturonCtrl::DuplexSupported() {
  Log("CCapturonCtrl::GetDuplexSupported");
  RequireRunMode(false);
  EnsureScanThread();
  const int32_t fixed = GetScannerOverride("DuplexSupported", -1);
  // Any negative override means none is set. A fixed answer is given even when there is no thread.
  if (fixed >= 0) return fixed != 0;
  return thread_ ? thread_->GetDuplexSupported() : false;
}

double CCapturonCtrl::PhysicalWidth() {
  Log("CCapturonCtrl::GetPhysicalWidth");
  RequireRunMode(false);
  EnsureScanThread();
  RequireInitialisedThread();
  // The override is in tenths: a PlatenWidth of 85 gives 8.5. It is checked before the cache, so
  // it takes effect at once.
  if (GetScannerOverride("PlatenSetSize", 0) != 0) return GetScannerOverride("PlatenWidth", 0) * 0.1;
  // The thread is asked again after a restart or a change of scanner. The height has its own pair
  // of keys, so reading one size does not mark the other as fresh.
  if (cache_->widthGeneration != threadGeneration_ || cache_->widthScanner != currentScanner_) {
    cache_->width = thread_->GetPhysicalWidth();
    cache_->widthGeneration = threadGeneration_;
    cache_->widthScanner = currentScanner_;
  }
  return cache_->width;
}

double CCapturonCtrl::PhysicalHeight() {
  Log("CCapturonCtrl::GetPhysicalHeight");
  RequireRunMode(false);
  EnsureScanThread();
  RequireInitialisedThread();
  if (GetScannerOverride("PlatenSetSize", 0) != 0)
    return GetScannerOverride("PlatenHeight", 0) * 0.1;
  if (cache_->heightGeneration != threadGeneration_ || cache_->heightScanner != currentScanner_) {
    cache_->height = thread_->GetPhysicalHeight();
    cache_->heightGeneration = threadGeneration_;
    cache_->heightScanner = currentScanner_;
  }
  return cache_->height;
}

// ---- Scanning ----

void CCapturonCtrl::Acquire() {
  Log("CCapturonCtrl::Acquire");
  simulatedCancel_ = false;
  if (scanning_) RaiseScannerError(kErrScanInProgress);
  if (!lastFeederReady_ && GetScannerOverride("RequireADFReady", 0) != 0)
    RaiseScannerError(kErrFeederNotReady);
  SaveForegroundWindow();
  EnsureScanThread();
  RequireInitialisedThread();
  thread_->SetLeftMargin(left_);
  thread_->SetTopMargin(top_);
  thread_->SetRightMargin(right_);
  thread_->SetBottomMargin(bottom_);
  // Set before Scan, so that a final status arriving during that call clears the flag and is not
  // overwritten afterwards.
  scanning_ = true;
  try {
    // A negative resolution is raised to 0 first; cast directly, -1 would become 65535.
    thread_->Scan(fileName_, 0, static_cast<uint16_t>(std::max<int16_t>(resolution_, 0)),
                  ctlcommon::MakeCall(this, &CCapturonCtrl::OnScanProgress));
  } catch (...) {
    scanning_ = false;  // nothing was handed over: the control can scan again
    throw;
  }
  RestoreForegroundWindow();
}

void CCapturonCtrl::OnScanProgress() {
  RestoreForegroundWindow();
  if (!thread_) return;
  const int32_t status = thread_->GetScanStatus();
  switch (status) {
    case kScanPictureReady: {
      int32_t doNotDelete = 0;
      CPicture* picture = thread_->GetScannedPicture();
      // The sink may set doNotDelete to keep the picture. The thread learns of it after the
      // handler returns; without a sink or a picture the value stays 0.
      if (sink_ != nullptr && picture != nullptr) sink_->ScannedPicture(picture, doNotDelete);
      thread_->SetKeepPicture(doNotDelete != 0);
      break;
    }
    case kScanIdle:
      break;
    case kScanFailed:
      // In each final case the flag falls before the event, so that a handler can call Acquire for
      // the next page straight away.
      scanning_ = false;
      FireScanFailed();
      break;
    case kScanCanceled:
      scanning_ = false;
      FireScanCanceled();
      break;
    case kScanDone:
      scanning_ = false;
      FireScanDone();
      break;
    case kScanStarted:
      FireScanStarted();
      break;
    default:
      // Any remaining status from 0 up is a percentage; other negative ones are ignored. After a
      // simulated cancel the progress is kept from the host.
      if (status >= 0 && !simulatedCancel_ && sink_ != nullptr) sink_->ScanPercentDone(status);
      break;
  }
}

void CCapturonCtrl::StopScan() {
  Log("CCapturonCtrl::StopScan");
  if (!thread_) return;
  if (GetScannerOverride("SimulateCancel", 0) != 0) {
    // The flag stays set until the next Acquire and makes FireScanDone and FireScanFailed report a
    // cancel, however the scan ends.
    simulatedCancel_ = true;
    thread_->SimulateCancel();
  } else {
    thread_->StopScan();
  }
}

void CCapturonCtrl::DropScan() {
  Log("CCapturonCtrl::DropScanner");
  if (thread_) thread_->DropScanner();
}

void CCapturonCtrl::GenerateTempFileName() {
  fileName_ = ctlcommon::MakeUniqueTempFileName(std::string(), "tif");
}

void CCapturonCtrl::SetImageFilter(std::shared_ptr<CImageFilter> filter) {
  Log("CCapturonCtrl::SetImageFilter");
  // The control keeps the host's filter itself, so a thread started later gets it when the
  // settings are sent again.
  hostFilter_ = std::move(filter);
  EnsureScanThread();
  ApplyImageFilters();
}

void CCapturonCtrl::ClearImageFilter() {
  Log("CCapturonCtrl::ClearImageFilter");
  hostFilter_.reset();
  EnsureScanThread();
  ApplyImageFilters();
}

std::shared_ptr<CImageFilter> CCapturonCtrl::GetImageFilter() {
  Log("CCapturonCtrl::GetImageFilter");
  EnsureScanThread();
  // Gives back the host's own filter, even when the thread's chain begins with the binary one.
  return thread_ ? hostFilter_ : nullptr;
}

int32_t CCapturonCtrl::GetOverrideValue(const std::string& scanner, const std::string& key,
                                        int32_t defaultValue) {
  return capturon::GetOverrideValue(scanner, key, defaultValue);
}

void CCapturonCtrl::SetOverrideValue(const std::string& scanner, const std::string& key,
                                     int32_t value) {
  capturon::SetOverrideValue(scanner, key, value);
  // The thread was given this value earlier and must be told again. The reaction looks it up for
  // the current scanner, whichever scanner was named here.
  if (zt::text::EqualsNoCase(key, "HoldScanner")) OnHoldScannerChanged();
}

// Starts nothing itself; the next call that reaches EnsureScanThread starts the thread.
void CCapturonCtrl::UseAsObject() { usedAsObject_ = true; }

void CCapturonCtrl::AboutBox() {
  ShowMessage("ZNDL Capturon Control, Version 1.0", "About ZNDL Capturon Control");
}

void CCapturonCtrl::ShowMessage(const std::string& text, const std::string& caption) const {
  capturon::ShowMessage(messages_, text, caption);
}

void CCapturonCtrl::SaveForegroundWindow() {
  if (foreground_.get != nullptr) savedForeground_ = foreground_.get();
}

void CCapturonCtrl::RestoreForegroundWindow() {
  if (foreground_.get == nullptr || foreground_.set == nullptr) return;
  // An override of ShowUI above 0 leaves the foreground to the scanner's window. A saved value of
  // 0 means there is nothing to restore.
  if (GetScannerOverride("ShowUI", -1) <= 0 && preserveForeground_ && savedForeground_ != 0 &&
      foreground_.get() != savedForeground_) {
    foreground_.set(savedForeground_);
  }
}

// ---- Events ----

template <class F>
void CCapturonCtrl::FireDeferred(F fire) {
  if (!eventsFrozen_) {
    fire();
    return;
  }
  // The queued call reads sink_ and simulatedCancel_ when it runs, not when it is added, so a sink
  // removed in the meantime gets nothing.
  pendingEvents_.Add(ctlcommon::MakeFuncCall(fire));
}

void CCapturonCtrl::OnFreezeEvents(bool freeze) {
  eventsFrozen_ = freeze;
  // A handler may freeze and release events while the queue is being emptied. The inner release
  // returns here and the outer loop goes on, so the queue is not drained from two levels at once;
  // a freeze that lasts stops the loop.
  if (freeze || draining_) return;
  draining_ = true;
  while (!eventsFrozen_ && pendingEvents_.RunNext(false)) {
  }
  draining_ = false;
}

void CCapturonCtrl::FireInitializationDone() {
  FireDeferred([this] {
    if (sink_) sink_->InitializationDone();
  });
}

void CCapturonCtrl::FireScanStarted() {
  FireDeferred([this] {
    if (sink_) sink_->ScanStarted();
  });
}

void CCapturonCtrl::FireScanDone() {
  FireDeferred([this] {
    if (!sink_) return;
    if (simulatedCancel_) sink_->ScanCanceled();
    else sink_->ScanDone();
  });
}

void CCapturonCtrl::FireScanCanceled() {
  FireDeferred([this] {
    if (sink_) sink_->ScanCanceled();
  });
}

void CCapturonCtrl::FireScanFailed() {
  FireDeferred([this] {
    if (!sink_) return;
    if (simulatedCancel_) sink_->ScanCanceled();
    else sink_->ScanFailed();
  });
}

void CCapturonCtrl::FireTransferReady() {
  FireDeferred([this] {
    if (sink_) sink_->TransferReady();
  });
}

void CCapturonCtrl::FireScannerButtonPressed(LaunchType type) {
  // Sent directly and not through FireDeferred, so a button press reaches the sink even while
  // events are frozen.
  if (sink_) sink_->ScannerButtonPressed(type);
}

}  // namespace capturon
