// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/multiinterfacethread.h"

#include "controls/common/callchannel.h"
#include "controls/scanner/scanlog.h"
#include "controls/scanner/twainthread.h"
#include "controls/scanner/wiathread.h"
#include "platform/core/errors.h"

namespace capturon {
namespace {

// Makes several scan threads act as one: the children are made and started on the front's thread,
// their sources are joined into one range of indices, and most settings are passed to each child.
// SelectSource picks the child that answers device queries and scans; without one those queries
// give false, zero or null. The list and the selection are shared between threads, so methods copy
// them under mutex_ and call into the children after releasing it. A child's scan status comes
// back through a relay call and is reported as the front's own.
std::vector<std::unique_ptr<CScanThread>> DefaultChildren(zt::EventLoop*,
                                                          const sane::NetworkScanners&);

}  // namespace

CMultiInterfaceThread::CMultiInterfaceThread(zt::EventLoop* owner, sane::NetworkScanners network,
                                             ChildFactory children)
    : CScanThread(owner), network_(std::move(network)), makeChildren_(std::move(children)) {}

// The worker is stopped here because ExitInstance uses children_ and mutex_, which no longer exist
// once this destructor is done. With the two default children, ExitInstance may wait 2 x (5000 +
// 5000) = 20000 ms, which is the time allowed.
CMultiInterfaceThread::~CMultiInterfaceThread() { Shutdown(20000); }

// Both report calls are installed before Start, so a child cannot report while it has none. Null
// entries from the factory are skipped and not counted.
bool CMultiInterfaceThread::InitInstance() {
  zt::EventLoop* mine = ctlcommon::CurrentThreadLoop();
  auto made = makeChildren_ ? makeChildren_(mine) : DefaultChildren(mine, network_);
  std::vector<std::shared_ptr<CScanThread>> started;
  for (auto& t : made) {
    if (!t) continue;
    t->SetSelectedScanner(Scanner());
    t->SetInitCall(ctlcommon::MakeCall(this, &CMultiInterfaceThread::OnChildInitialised));
    t->SetTransferReadyCall(ctlcommon::MakeCall(this, &CMultiInterfaceThread::OnChildTransferReady));
    started.emplace_back(std::move(t));
  }
  {
    // The whole list is filled before the first Start, since OnChildInitialised compares its count
    // with the size of the list; a partly filled one would end the initialization too early.
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& t : started) children_.push_back(Child{t, -1});
  }
  for (auto& t : started) t->Start();
  // With no children no report will come in, so completion is announced here.
  if (started.empty()) InitializationComplete();
  return true;
}

int CMultiInterfaceThread::ExitInstance() {
  QuitChildren(5000);
  return 0;
}

// With two children the first report gives 1 of 2 and the second 2 of 2, which completes the
// initialization. Once QuitChildren has emptied the list a late report finds size 0, which the
// raised count cannot equal.
void CMultiInterfaceThread::OnChildInitialised() {
  if (++initialisedCount_ == static_cast<int32_t>(Threads().size())) InitializationComplete();
}

void CMultiInterfaceThread::OnChildTransferReady() { NotifyTransferReady(); }

// The list is swapped out and the selection cleared under the lock before the waits begin, so
// other threads see no children instead of blocking. A second call finds an empty list and does
// nothing.
void CMultiInterfaceThread::QuitChildren(int timeoutMs) {
  std::vector<Child> children;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    children.swap(children_);
    selected_.reset();
    selectedIndex_ = -1;
  }
  for (Child& c : children) {
    ctlcommon::WaitResult r = c.thread->Quit(timeoutMs);
    // Quit is tried first; Shutdown follows only if Quit did not run to its end, so one child can
    // use up the timeout twice.
    if (r != ctlcommon::WaitResult::kRan) r = c.thread->Shutdown(timeoutMs);
    if (r != ctlcommon::WaitResult::kRan) {
      // Its object must outlive its worker; it is left to end on its own.
      zt::SetPendingError(zt::errnum::kInternalError, "an interface thread did not end");
      zt::Report(false, "CMultiInterfaceThread::Quit");
      zt::ClearPendingError();
      // This heap-held pointer is never deleted, so the thread object keeps one reference until
      // the process ends.
      new std::shared_ptr<CScanThread>(c.thread);
    }
  }
}

// On the worker itself only the children are ended, as a thread cannot wait for its own end. From
// another thread the children are quit on the scan thread first, and then the front is shut down.
ctlcommon::WaitResult CMultiInterfaceThread::Quit(int timeoutMs) {
  if (IsWorkerThread()) {
    QuitChildren(timeoutMs);
    return ctlcommon::WaitResult::kRan;
  }
  // Each child may take two timeouts, and one more is added for the call itself: two children at
  // 5000 ms give (2 * 2 + 1) * 5000 = 25000 ms.
  const int children = static_cast<int>(Threads().size());
  RunOnScanThread(ctlcommon::MakeFuncCall([this, timeoutMs] { QuitChildren(timeoutMs); }),
                  (2 * children + 1) * timeoutMs);
  return Shutdown(timeoutMs);
}

// The copied shared pointers keep the children alive for the caller even if QuitChildren empties
// the list meanwhile.
std::vector<std::shared_ptr<CScanThread>> CMultiInterfaceThread::Threads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::shared_ptr<CScanThread>> out;
  for (const Child& c : children_) out.push_back(c.thread);
  return out;
}

std::shared_ptr<CScanThread> CMultiInterfaceThread::Selected() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return selected_;
}

template <class F>
void CMultiInterfaceThread::ForEach(F f) {
  for (auto& t : Threads()) f(*t);
}

bool CMultiInterfaceThread::IsADFReady() {
  auto s = Selected();
  return s && s->IsADFReady();
}

bool CMultiInterfaceThread::ADFDetectsPaper() {
  auto s = Selected();
  return s && s->ADFDetectsPaper();
}

// The front and the children share the same filter object; Scan starts only the selected child.
void CMultiInterfaceThread::SetImageFilter(std::shared_ptr<CImageFilter> filter) {
  CScanThread::SetImageFilter(filter);
  ForEach([&](CScanThread& t) { t.SetImageFilter(filter); });
}

int32_t CMultiInterfaceThread::GetScanStatus() {
  // Without a selection the front's own status tells of the scan it
  // refused.
  auto s = Selected();
  return s ? s->GetScanStatus() : CScanThread::GetScanStatus();
}

CPicture* CMultiInterfaceThread::GetScannedPicture() {
  auto s = Selected();
  return s ? s->GetScannedPicture() : nullptr;
}

void CMultiInterfaceThread::SetKeepPicture(bool keep) {
  ForEach([&](CScanThread& t) { t.SetKeepPicture(keep); });
  CScanThread::SetKeepPicture(keep);
}

// The index is a place in the combined source list, not the number of a child.
std::string CMultiInterfaceThread::GetInterfaceName(int16_t index) {
  int32_t local = 0;
  auto child = Locate(index, local);
  return child ? child->GetInterfaceName(static_cast<int16_t>(local)) : "Unknown";
}

void CMultiInterfaceThread::SetBrightness(int16_t v) {
  ForEach([&](CScanThread& t) { t.SetBrightness(v); });
  CScanThread::SetBrightness(v);
}
void CMultiInterfaceThread::SetContrast(int16_t v) {
  ForEach([&](CScanThread& t) { t.SetContrast(v); });
  CScanThread::SetContrast(v);
}
void CMultiInterfaceThread::SetPixelType(int16_t v) {
  ForEach([&](CScanThread& t) { t.SetPixelType(v); });
  CScanThread::SetPixelType(v);
}
void CMultiInterfaceThread::SetRotation(int16_t v) {
  ForEach([&](CScanThread& t) { t.SetRotation(v); });
  CScanThread::SetRotation(v);
}
void CMultiInterfaceThread::SetLeftMargin(double v) {
  ForEach([&](CScanThread& t) { t.SetLeftMargin(v); });
  CScanThread::SetLeftMargin(v);
}
void CMultiInterfaceThread::SetTopMargin(double v) {
  ForEach([&](CScanThread& t) { t.SetTopMargin(v); });
  CScanThread::SetTopMargin(v);
}
void CMultiInterfaceThread::SetRightMargin(double v) {
  ForEach([&](CScanThread& t) { t.SetRightMargin(v); });
  CScanThread::SetRightMargin(v);
}
void CMultiInterfaceThread::SetBottomMargin(double v) {
  ForEach([&](CScanThread& t) { t.SetBottomMargin(v); });
  CScanThread::SetBottomMargin(v);
}

bool CMultiInterfaceThread::IsScannerReady() {
  auto s = Selected();
  return s && s->IsScannerReady();
}

void CMultiInterfaceThread::SetHoldScanner(bool hold) {
  ForEach([&](CScanThread& t) { t.SetHoldScanner(hold); });
}

void CMultiInterfaceThread::StopScan() {
  if (auto s = Selected()) s->StopScan();
}
void CMultiInterfaceThread::DropScanner() {
  if (auto s = Selected()) s->DropScanner();
}
void CMultiInterfaceThread::SimulateCancel() {
  if (auto s = Selected()) s->SimulateCancel();
}

void CMultiInterfaceThread::Scan(const std::string& file, uint16_t reserved, uint16_t resolution,
                                 ctlcommon::CallPtr progress) {
  // The front's own part of a scan runs on its thread, behind the reports
  // of the scan before, so the two never meet.
  if (PostScan(file, reserved, resolution, progress)) return;
  auto s = Selected();
  // The front begins with an empty file name, as the file is the child's work. This comes before
  // the check for a source because BeginScan takes over the progress call that a failure report
  // needs.
  BeginScan(std::string(), resolution, std::move(progress));
  if (!s) {
    // No source: the scan fails at once rather than leaving the control
    // waiting for a report that never comes.
    ScanLog("WARNING: Scan Failed - no source is selected");
    ReportStatus(kScanFailed);
    return;
  }
  // The relay is handed to the child, so a shared pointer in it could make the child keep itself
  // alive. If the child is gone by the time the relay runs, nothing is reported.
  std::weak_ptr<CScanThread> weak = s;
  auto relay = ctlcommon::MakeFuncCall([this, weak] {
    if (auto child = weak.lock()) RelayStatus(child);
  });
  s->Scan(file, reserved, resolution, relay);
}

// The status is read when the relay runs, so it is the child's status at that moment.
void CMultiInterfaceThread::RelayStatus(std::shared_ptr<CScanThread> child) {
  ReportStatus(child->GetScanStatus());
}

// Counting happens in three steps: note the uncounted children under the lock, ask them without
// it, then store the answers under it. A negative answer is stored as 0, so that child is not
// asked again.
int16_t CMultiInterfaceThread::GetSourceCount() {
  std::vector<std::pair<std::size_t, std::shared_ptr<CScanThread>>> uncounted;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < children_.size(); ++i)
      if (children_[i].count < 0) uncounted.emplace_back(i, children_[i].thread);
  }
  for (auto& [i, t] : uncounted) {
    const int32_t n = std::max<int32_t>(t->GetSourceCount(), 0);
    std::lock_guard<std::mutex> lock(mutex_);
    // The list may have been emptied, or the child counted by another thread, while the lock was
    // free; the answer is stored only if the entry is still the same and uncounted.
    if (i < children_.size() && children_[i].thread == t && children_[i].count < 0)
      children_[i].count = n;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  int32_t sum = 0;
  for (const Child& c : children_) sum += std::max(c.count, 0);
  return static_cast<int16_t>(sum);
}

// With counts 3 and 2, index 4 is past the first child, becomes 4 - 3 = 1, and gives the second
// child with local 1. An index outside the list gives null and leaves local as it was.
std::shared_ptr<CScanThread> CMultiInterfaceThread::Locate(int32_t index, int32_t& local) {
  if (index < 0) return nullptr;
  GetSourceCount();  // counts every child not counted yet
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Child& c : children_) {
    if (index < c.count) {
      local = index;
      return c.thread;
    }
    index -= std::max(c.count, 0);
  }
  return nullptr;
}

std::string CMultiInterfaceThread::GetSourceName(int16_t index) {
  int32_t local = 0;
  auto child = Locate(index, local);
  return child ? child->GetSourceName(static_cast<int16_t>(local)) : std::string();
}

int16_t CMultiInterfaceThread::GetSelectedSource() {
  std::lock_guard<std::mutex> lock(mutex_);
  return selectedIndex_;
}

// The child must accept the source before the selection changes, so a failed call leaves the
// earlier selection in force. Index and child are set under one lock and thus always match.
bool CMultiInterfaceThread::SelectSource(int16_t index) {
  int32_t local = 0;
  auto child = Locate(index, local);
  if (!child || !child->SelectSource(static_cast<int16_t>(local))) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    selectedIndex_ = index;
    selected_ = child;
  }
  // The duplex wish may have been set before this child was selected, so it is handed over now.
  child->SetEnableDuplex(enableDuplex_);
  return true;
}

double CMultiInterfaceThread::GetPhysicalWidth() {
  auto s = Selected();
  return s ? s->GetPhysicalWidth() : 0.0;
}

double CMultiInterfaceThread::GetPhysicalHeight() {
  auto s = Selected();
  return s ? s->GetPhysicalHeight() : 0.0;
}

bool CMultiInterfaceThread::GetDuplexSupported() {
  auto s = Selected();
  return s && s->GetDuplexSupported();
}

bool CMultiInterfaceThread::GetEnableDuplex() {
  auto s = Selected();
  return s && s->GetEnableDuplex();
}

// Unlike the margins or the brightness, this goes to the selected child only; the wish is
// remembered for the next SelectSource.
void CMultiInterfaceThread::SetEnableDuplex(bool v) {
  enableDuplex_ = v;
  if (auto s = Selected()) s->SetEnableDuplex(v);
}

namespace {
// The TWAIN sources first, then the network scanners.
std::vector<std::unique_ptr<CScanThread>> DefaultChildren(zt::EventLoop* owner,
                                                          const sane::NetworkScanners& network) {
  std::vector<std::unique_ptr<CScanThread>> out;
  // GetSourceCount and Locate walk the children in this order, so swapping these two lines would
  // renumber the sources.
  out.push_back(std::make_unique<CTwainThread>(owner, network));
  out.push_back(std::make_unique<CWIAThread>(owner, network));
  return out;
}
}  // namespace

}  // namespace capturon
