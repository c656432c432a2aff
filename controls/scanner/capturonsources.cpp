// Zandrel Tessaly - GPL-3.0-or-later
// The control's list of sources: the scan thread numbers its sources
// 0..n-1; the host sees them numbered from 1, without the ones the
// override file ignores while FilterIgnoredScanners is on.  Counts and
// names are cached per scan thread, as drivers are slow to answer.
#include "controls/scanner/capturonctrl.h"

#include "controls/scanner/overrides.h"
#include "controls/scanner/scanlog.h"
#include "controls/scanner/scannererrors.h"
#include "controls/scanner/scanthread.h"
#include "platform/core/text.h"

namespace capturon {

// Translates between the host's source numbers and the scan thread's, and answers the host's
// questions about its sources. Each host-facing call checks the mode, asks for a scan thread and
// requires it to be initialised before it touches thread_ or cache_. ignored_ is filled on first
// need from the source names and the override file; both index translations and the count read it,
// so they stay consistent with each other. Selecting a source also changes the current scanner
// name and reapplies the settings.
std::string CCapturonCtrl::DecoratedSourceName(const std::string& name,
                                               const std::string& interface) {
  if (zt::text::InStr(zt::text::LCase(name), zt::text::LCase(interface)) != 0) return name;
  return name + " (" + interface + ")";
}

// A negative answer is stored as 0 and, like any other count, is not asked for again until
// threadGeneration_ changes.
int16_t CCapturonCtrl::ThreadSourceCount() {
  if (cache_->countGeneration != threadGeneration_) {
    cache_->count = std::max<int16_t>(thread_->GetSourceCount(), 0);
    cache_->countGeneration = threadGeneration_;
  }
  return cache_->count;
}

// The index must not be negative. A slot counts as filled only if it carries the current
// generation, so names from an earlier thread are read anew.
std::string CCapturonCtrl::ThreadSourceName(int16_t index) {
  auto& names = cache_->names;
  if (names.size() <= static_cast<std::size_t>(index)) names.resize(index + 1);
  auto& entry = names[static_cast<std::size_t>(index)];
  if (entry.first != threadGeneration_) entry = {threadGeneration_, thread_->GetSourceName(index)};
  return entry.second;
}

void CCapturonCtrl::BuildIgnoredSourceFlags() {
  if (!thread_) return;
  const int16_t n = ThreadSourceCount();
  ignored_.assign(static_cast<std::size_t>(n), 0);
  // Clearing the names makes the next loop ask the thread for each of them again.
  cache_->names.assign(static_cast<std::size_t>(n), {});
  for (int16_t i = n - 1; i >= 0; --i) ThreadSourceName(i);
  for (int16_t i = n - 1; i >= 0; --i) {
    const std::string decorated =
        DecoratedSourceName(ThreadSourceName(i), thread_->GetInterfaceName(i));
    // The qualified name reaches the free function, which the member of the same name would
    // otherwise hide. The lookup goes by the decorated name, not the bare one.
    ignored_[static_cast<std::size_t>(i)] =
        capturon::GetOverrideValue(decorated, "IgnoreScanner", 0) != 0;
  }
}

int32_t CCapturonCtrl::VisibleToSourceIndex(int32_t v) {
  if (!filterIgnored_ || v < 0) return v;
  if (ignored_.empty()) BuildIgnoredSourceFlags();
  // Each ignored source met on the way pushes the target one further. With flags 0,1,0, visible 1
  // becomes source 2, while visible 2 becomes 3, past the end, which callers must check for.
  for (int32_t i = 0; i <= v && i < static_cast<int32_t>(ignored_.size()); ++i)
    if (ignored_[static_cast<std::size_t>(i)] != 0) ++v;
  return v;
}

// Gives -1 for a source that is out of range or ignored. With flags 0,1,0, source 2 becomes
// visible 1.
int32_t CCapturonCtrl::SourceToVisibleIndex(int32_t s) {
  if (!filterIgnored_) return s;
  if (ignored_.empty()) BuildIgnoredSourceFlags();
  if (s < 0 || s >= static_cast<int32_t>(ignored_.size()) ||
      ignored_[static_cast<std::size_t>(s)] != 0)
    return -1;
  int32_t visible = 0;
  for (int32_t i = 0; i < s; ++i) visible += ignored_[static_cast<std::size_t>(i)] == 0;
  return visible;
}

int16_t CCapturonCtrl::SourceCount() {
  RequireRunMode(false);
  Log("CCapturonCtrl::GetSourceCount");
  EnsureScanThread();
  RequireInitialisedThread();
  int16_t n = ThreadSourceCount();
  if (filterIgnored_) {
    if (ignored_.empty()) BuildIgnoredSourceFlags();
    for (uint8_t flag : ignored_) n -= flag != 0;
  }
  return n;
}

std::string CCapturonCtrl::Sources(int16_t index) {
  RequireRunMode(false);
  Log("CCapturonCtrl::GetSource");
  EnsureScanThread();
  RequireInitialisedThread();
  // Widened before the subtraction, so the lowest int16_t cannot wrap round to a valid index.
  const int32_t s = VisibleToSourceIndex(int32_t{index} - 1);
  if (s < 0 || s >= ThreadSourceCount()) return std::string();
  return ThreadSourceName(static_cast<int16_t>(s));
}

// Sources comes first because it makes the checks and gets the thread; a name that is not empty
// also proves the index in range.
std::string CCapturonCtrl::Sources2(int16_t index) {
  const std::string name = Sources(index);
  if (name.empty()) return name;
  const int32_t s = VisibleToSourceIndex(int32_t{index} - 1);
  return DecoratedSourceName(name, thread_->GetInterfaceName(static_cast<int16_t>(s)));
}

int16_t CCapturonCtrl::SelectedSource() {
  RequireRunMode(false);
  Log("CCapturonCtrl::GetSelectedSource");
  EnsureScanThread();
  RequireInitialisedThread();
  // An ignored or missing selection gives -1, so the host reads 0.
  return static_cast<int16_t>(SourceToVisibleIndex(thread_->GetSelectedSource()) + 1);
}

void CCapturonCtrl::SetSelectedSource(int16_t v) {
  RequireRunMode(true);
  Log("CCapturonCtrl::SetSelectedSource");
  EnsureScanThread();
  RequireInitialisedThread();
  const int32_t s = VisibleToSourceIndex(int32_t{v} - 1);
  if (s == thread_->GetSelectedSource()) return;
  // The range is tested before the cast, so a large index cannot wrap into a valid one. Raising
  // here leaves the scanner name and settings as they were.
  if (s < INT16_MIN || s > INT16_MAX || !thread_->SelectSource(static_cast<int16_t>(s)))
    RaiseScannerError(kErrInvalidSource);
  SetCurrentScanner(Sources(v));
  ReapplySettings(true);
}

}  // namespace capturon
