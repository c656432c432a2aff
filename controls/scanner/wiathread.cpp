// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/wiathread.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/common/callchannel.h"
#include "controls/scanner/overrides.h"
#include "controls/scanner/picture.h"
#include "controls/scanner/sanedevice.h"
#include "controls/scanner/saneoptions.h"
#include "controls/scanner/scanlog.h"
#include "platform/core/eventloop.h"

namespace capturon {
namespace {

constexpr std::size_t kBandBytes = 64 * 1024;
// The target size of a strip; Transfer rounds it down to whole lines.
constexpr std::size_t kStripBytes = 256 * 1024;

// Sets option from setting over its valid values; nothing when the
// scanner gives none (no bounds to map onto).
void SetOverValues(sane::SaneDevice& dev, const std::string& option, int32_t setting) {
  double first = 0, last = 0;
  if (!sane::ValidValues(dev, option, first, last)) return;
  const int32_t v = MapOverValues(setting, static_cast<int32_t>(std::lround(first)),
                                  static_cast<int32_t>(std::lround(last)));
  if (dev.SetNumber(option, v) != sane::Status::kGood)
    ScanLogF("WIA: the scanner refused %s = %d", option.c_str(), v);
}

}  // namespace

// Maps -1000..1000 linearly onto first..last: over -100..100 a setting of 500 gives -100 + 1500 *
// 200 / 2000 = 50. The 64-bit product cannot overflow. Settings outside the range are not clamped.
int32_t MapOverValues(int32_t setting, int32_t first, int32_t last) {
  return static_cast<int32_t>(first + (int64_t{setting} + 1000) * (int64_t{last} - first) / 2000);
}

CWIAThread::CWIAThread(zt::EventLoop* owner, sane::NetworkScanners network)
    : CScanThread(owner), network_(std::move(network)) {}

// Shutdown is called here because this class's members are already destroyed when the base
// destructor runs, and posted calls use them.
CWIAThread::~CWIAThread() { Shutdown(20000); }

bool CWIAThread::InitInstance() {
  // Posted, so that InitInstance returns without waiting for the listing of devices.
  ctlcommon::CurrentThreadLoop()->Post([this] { StartUp(); }, "CWIAThread::StartUp");
  return true;
}

void CWIAThread::StartUp() {
  library_ = sane::SaneLibrary::Get();
  if (library_) {
    std::vector<sane::DeviceInfo> network;
    for (auto& d : library_->Devices())
      if (sane::IsNetworkScanner(network_, d)) network.push_back(d);
    const auto names = sane::DisplayNames(network, 255);
    // The devices are listed before the lock is taken, so callers asking for the count or a name
    // do not wait for SANE.
    std::lock_guard<std::mutex> lock(entriesMutex_);
    for (std::size_t i = 0; i < network.size(); ++i)
      entries_.push_back(Entry{names[i], network[i].name});
  }
  InitializationComplete();  // also without SANE: no sources then
}

int CWIAThread::ExitInstance() {
  {
    // The device goes before the library, as a SANE handle must not outlive sane_exit. The lock
    // keeps StopScan from cancelling a device that is being destroyed.
    std::lock_guard<std::mutex> lock(deviceMutex_);
    device_.reset();
  }
  library_.reset();
  return 0;
}

int16_t CWIAThread::GetSourceCount() {
  std::lock_guard<std::mutex> lock(entriesMutex_);
  return static_cast<int16_t>(entries_.size());
}

std::string CWIAThread::GetSourceName(int16_t index) {
  std::lock_guard<std::mutex> lock(entriesMutex_);
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return std::string();
  return entries_[static_cast<std::size_t>(index)].name;
}

bool CWIAThread::SelectSource(int16_t index) {
  if (index < 0 || index >= GetSourceCount()) return false;
  // Only the index is kept; Device() opens the scanner when a question or scan next needs it. A
  // refused index leaves the earlier choice standing.
  selected_ = index;
  return true;
}

template <class R, class F>
R CWIAThread::Ask(R fallback, F question) {
  // The answer is shared with the posted call, which may still run after the wait has timed out; a
  // reference to a local would then be written after this frame is gone.
  auto answer = std::make_shared<R>(fallback);
  const auto r = RunOnScanThread(
      ctlcommon::MakeFuncCall([answer, question] { *answer = question(); }), kQueryWaitMs);
  if (r != ctlcommon::WaitResult::kRan) {
    ScanLog("WARNING: the WIA thread did not answer in time");
    return fallback;
  }
  return *answer;
}

// Opens the selected scanner on first use and keeps it until another index is selected. The
// pointer stays owned by device_, so callers must not keep it past their own call.
sane::SaneDevice* CWIAThread::Device() {
  const int16_t wanted = selected_;
  if (wanted < 0) return nullptr;
  if (device_ && deviceIndex_ == wanted) return device_.get();
  std::string name;
  {
    std::lock_guard<std::mutex> lock(entriesMutex_);
    if (static_cast<std::size_t>(wanted) >= entries_.size()) return nullptr;
    name = entries_[static_cast<std::size_t>(wanted)].deviceName;
  }
  {
    // The old device is closed before the new one is opened. The lock is not held during Open, so
    // StopScan need not wait for it; if Open fails, device_ stays empty and the next call tries
    // again.
    std::lock_guard<std::mutex> lock(deviceMutex_);
    device_.reset();
  }
  std::string error;
  auto dev = sane::SaneDevice::Open(name, &error);
  if (!dev) {
    ScanLog("WIA: cannot open " + name + ": " + error);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(deviceMutex_);
  device_ = std::move(dev);
  deviceIndex_ = wanted;
  feederEmpty_ = false;
  return device_.get();
}

bool CWIAThread::IsScannerReady() {
  return Ask(false, [this] { return Device() != nullptr; });
}

bool CWIAThread::IsADFReady() {
  return Ask(false, [this] {
    sane::SaneDevice* dev = Device();
    if (dev == nullptr) return false;
    // An override of -1 means not set. For ADFEnabled, 1 means a feeder is present and other
    // values mean none; unset, the scanner's own sources decide.
    const int32_t e = ScannerOverride("ADFEnabled", -1);
    const bool present = e != -1 ? e == 1 : !sane::FeederSource(*dev).empty();
    bool loaded = false;
    if (present) {
      // The override wins over the sensor, and the sensor over the last start. With neither, a
      // start that found no documents makes this answer false until a later start ends otherwise.
      const int32_t l = ScannerOverride("ADFLoaded", -1);
      double sensor = 0;
      if (l != -1) loaded = l != 0;
      else if (dev->GetNumber("page-loaded", sensor)) loaded = sensor != 0;
      else loaded = !feederEmpty_;  // feeding is the only other way to know
    }
    // The question also chooses the source for the next scan: ScanOnThread does not select one
    // itself.
    sane::SelectSource(*dev, loaded ? sane::SourceKind::kFeeder : sane::SourceKind::kFlatbed);
    return loaded;
  });
}

bool CWIAThread::ADFDetectsPaper() {
  return Ask(false, [this] {
    sane::SaneDevice* dev = Device();
    // Tells whether the sensor exists, not what it reads, so an empty feeder with a sensor still
    // gives true.
    return dev != nullptr && dev->Find("page-loaded") != nullptr;
  });
}

double CWIAThread::GetPhysicalWidth() {
  return Ask(0.0, [this] {
    sane::SaneDevice* dev = Device();
    double w = 0, h = 0;
    return dev != nullptr && sane::BedSize(*dev, w, h) ? w : 0.0;
  });
}

double CWIAThread::GetPhysicalHeight() {
  return Ask(0.0, [this] {
    sane::SaneDevice* dev = Device();
    double w = 0, h = 0;
    return dev != nullptr && sane::BedSize(*dev, w, h) ? h : 0.0;
  });
}

void CWIAThread::StopScan() {
  // The flag is set before the read is cancelled, so that Transfer finds it when the read returns
  // and reports a cancelled scan. The lock keeps the device alive during Cancel.
  cancel_ = true;
  std::lock_guard<std::mutex> lock(deviceMutex_);
  if (device_) device_->Cancel();  // a read blocked in the backend ends too
}

void CWIAThread::Scan(const std::string& file, uint16_t reserved, uint16_t resolution,
                      ctlcommon::CallPtr progress) {
  if (!IsWorkerThread()) {
    // Cleared before posting, so a StopScan that comes while the scan is still queued is not lost.
    // A call already on the scan thread leaves the flag as it is.
    cancel_ = false;
    PostToThread(ctlcommon::MakeFuncCall([this, file, reserved, resolution, progress] {
      ScanOnThread(file, reserved, resolution, progress);
    }));
    return;
  }
  ScanOnThread(file, reserved, resolution, std::move(progress));
}

void CWIAThread::ScanOnThread(const std::string& file, uint16_t reserved, uint16_t resolution,
                              ctlcommon::CallPtr progress) {
  BeginScan(file, resolution, std::move(progress));
  ReportStatus(kScanStarted);
  ReportStatus(0);
  sane::SaneDevice* dev = Device();
  if (dev == nullptr) {
    ScanLog("WARNING: Scan Failed - no WIA scanner is selected");
    ReportStatus(kScanFailed);
    return;
  }
  // Each setting on its own; one the scanner refuses does not stop the
  // others.  Only the resolution and the pixel type are checked.
  const int16_t type = PixelType();
  sane::SetPixelType(*dev, type);
  dev->SetNumber("resolution", resolution);
  // The sign is turned for the threshold: over 0..255 a brightness of 300 becomes -300, and 700 *
  // 255 / 2000 gives 89. Brightness itself is set afterwards as well.
  if (ScannerOverride("BrightnessUsesThreshold", 0) != 0 && reserved == 0)
    SetOverValues(*dev, "threshold", -Brightness());
  SetOverValues(*dev, "brightness", Brightness());
  SetOverValues(*dev, "contrast", Contrast());
  double w = 0, h = 0;
  // The margins become edges measured from the bed's top left corner. Without a bed size the scan
  // area is left alone.
  if (sane::BedSize(*dev, w, h))
    sane::SetScanArea(*dev, LeftMargin(), TopMargin(), w - RightMargin(), h - BottomMargin());
  // The values are read back, since a scanner may round what it is given: for 300 dpi, 299.9
  // passes and 200 fails the scan.
  double dpi = 0;
  if (!dev->GetNumber("resolution", dpi) || std::fabs(dpi - resolution) >= 0.5 ||
      sane::CurrentPixelType(*dev) != type) {
    ScanLogF("WARNING: Scan Failed - the scanner did not take %d dpi or pixel type %d",
             resolution, type);
    ReportStatus(kScanFailed);
    return;
  }
  ReportStatus(Transfer(*dev));
}

int32_t CWIAThread::Transfer(sane::SaneDevice& dev) {
  const sane::Status st = dev.Start();
  // Remembered for IsADFReady, which has no other sign of an empty feeder when there is no sensor.
  feederEmpty_ = st == sane::Status::kNoDocs;
  if (st != sane::Status::kGood) {
    ScanLogF("WARNING: Scan Failed - sane_start: %s", sane::StatusText(st));
    return kScanFailed;
  }
  sane::Parameters p;
  // Only pages sent in a single frame with 1 or 8 bits per sample are taken. From here on each way
  // out calls EndPage, because the start succeeded.
  if (!dev.GetParameters(p) || p.frame == sane::Parameters::kOther || !p.lastFrame ||
      (p.depth != 1 && p.depth != 8) || p.bytesPerLine <= 0 || p.pixelsPerLine <= 0) {
    dev.EndPage();
    ScanLog("WARNING: Scan Failed - the scanner sends a kind of image this program cannot take");
    return kScanFailed;
  }
  const int16_t bits = static_cast<int16_t>(p.depth * (p.frame == sane::Parameters::kRgb ? 3 : 1));
  bytesPerLine_ = static_cast<uint32_t>(p.bytesPerLine);
  lineart_ = p.depth == 1;
  // Whole lines only, and at least one: at 7650 bytes a line, 262144 / 7650 gives 34 lines, or
  // 260100 bytes.
  const std::size_t strip = std::max<std::size_t>(kStripBytes / bytesPerLine_, 1) * bytesPerLine_;
  if (!BeginImage(bytesPerLine_, p.pixelsPerLine, static_cast<int32_t>(std::min<std::size_t>(strip, INT32_MAX)),
                  p.lines, bits)) {
    dev.EndPage();
    ScanLog("WARNING: Scan Failed - Can't Allocate Buffer");
    return kScanFailed;
  }
  // Bytes left from a page that failed or was cancelled would shift each line of this one.
  carry_.clear();
  skipNextBand_ = true;
  // The transfer's first band is the page's header, as in a memory bitmap.
  BitmapInfoHeader header{};
  header.biSize = sizeof header;
  header.biWidth = p.pixelsPerLine;
  header.biHeight = -p.lines;
  header.biBitCount = static_cast<uint16_t>(bits);
  // This call only uses up skipNextBand_; without it the first band of real data would be dropped.
  // A stop already requested is noticed after the first read.
  BandedDataCallback(kMsgData, 0, reinterpret_cast<const uint8_t*>(&header), sizeof header);
  // With the number of lines unknown the total is 0, and the progress stays at 0 percent.
  const int64_t total = p.lines > 0 ? int64_t{p.lines} * p.bytesPerLine : 0;
  int64_t got = 0;
  std::vector<uint8_t> band(kBandBytes);
  bool failed = false;
  for (;;) {
    int32_t n = 0;
    const sane::Status rs = dev.Read(band.data(), static_cast<int32_t>(band.size()), &n);
    if (rs == sane::Status::kEof || rs == sane::Status::kCancelled) break;
    if (rs != sane::Status::kGood) {
      ScanLogF("WARNING: Scan Failed - sane_read: %s", sane::StatusText(rs));
      failed = true;
      break;
    }
    got += n;
    const int percent = total > 0 ? static_cast<int>(std::min<int64_t>(got * 100 / total, 100)) : 0;
    if (!BandedDataCallback(kMsgData, percent, band.data(), static_cast<std::size_t>(n))) break;
  }
  if (!carry_.empty() && !failed && !cancel_) {
    // The last line came short: it is kept, its missing end left white.
    carry_.resize(bytesPerLine_, lineart_ ? 0x00 : 0xFF);
    // The callback puts carry_ in front of what it is given, so the line is moved out first and
    // goes through as one full line. Lineart is padded with 0x00 because the callback inverts it
    // to white.
    std::vector<uint8_t> last;
    last.swap(carry_);
    BandedDataCallback(kMsgData, 100, last.data(), last.size());
  }
  dev.EndPage();
  // A stop outranks a read error: a scan that was cancelled is reported so even if the read
  // failed.
  if (cancel_) return kScanCanceled;
  return failed ? kScanFailed : kScanDone;
}

bool CWIAThread::BandedDataCallback(int message, int percentComplete, const uint8_t* buffer,
                                    std::size_t length) {
  if (message != kMsgData) return true;
  if (skipNextBand_) {
    skipNextBand_ = false;
    return !cancel_;
  }
  uint8_t* strip = GetStripBuffer();
  const std::size_t bpl = bytesPerLine_;
  if (strip == nullptr || bpl == 0) return false;
  const std::size_t room = StripBufferBytes() / bpl * bpl;  // at least one line
  // Takes whole lines only. Each call overwrites the strip from its start, so AddLines must be
  // done with the lines before the next piece. SANE lineart has 1 for black; inverting it makes 1
  // white.
  auto take = [&](const uint8_t* from, std::size_t bytes) {
    std::memcpy(strip, from, bytes);
    if (lineart_)
      for (std::size_t i = 0; i < bytes; ++i) strip[i] = static_cast<uint8_t>(~strip[i]);
    AddLines(static_cast<int32_t>(bytes / bpl));
  };
  std::size_t off = 0;
  if (!carry_.empty()) {
    // The line the last band left unfinished.
    const std::size_t need = std::min(bpl - carry_.size(), length);
    // With 1000 bytes a line and 700 carried, a band of 500 gives 300 to finish the line and
    // leaves 200. A band too short to finish it is used up here, so nothing below adds it again.
    carry_.insert(carry_.end(), buffer, buffer + need);
    off = need;
    if (carry_.size() == bpl) {
      take(carry_.data(), bpl);
      carry_.clear();
    }
  }
  // A band longer than the strip buffer goes in pieces.
  while (length - off >= bpl) {
    // At 7650 bytes a line a 65536-byte band holds 8 lines, 61200 bytes; the other 4336 wait in
    // carry_ for the next band.
    const std::size_t n = std::min((length - off) / bpl * bpl, room);
    take(buffer + off, n);
    off += n;
  }
  if (off < length) carry_.insert(carry_.end(), buffer + off, buffer + length);
  ReportStatus(percentComplete);
  return !cancel_;
}

}  // namespace capturon
