// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/scanthread.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "controls/common/callchannel.h"
#include "controls/scanner/imagefilter.h"
#include "controls/scanner/machineprofile.h"
#include "controls/scanner/overrides.h"
#include "controls/scanner/scanlog.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace capturon {
namespace {

// Lines an image buffer starts with when the scanner does not know the
// page's length, and the least it grows by.
constexpr int32_t kUnknownLengthLines = 256;
// The floor matters for small buffers. Growing by half takes 256 lines to 384, but 100 lines only
// to 150, so there the floor wins with 164.
constexpr int32_t kMinGrowthLines = 64;

// Only the last three characters count, in either case and without asking for a dot, so "page.BMP"
// matches. The cast to unsigned char is needed because tolower is undefined for negative values.
bool EndsWithBmp(const std::string& path) {
  if (path.size() < 3) return false;
  std::string tail = path.substr(path.size() - 3);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == "bmp";
}

// TIFF is the fallback for every other ending, including a path with none.
bool Save(const CPicture& picture, const std::string& path) {
  return EndsWithBmp(path) ? picture.SaveAsBMP(path) : picture.SaveAsTIFF(path);
}

// The pending error exists only for the length of the report. Clearing it keeps later code on this
// thread from taking it for its own.
void ReportFailure(const std::string& text) {
  zt::SetPendingError(zt::errnum::kPathFileAccess, text);
  zt::Report(false, "CScanThread::ReportStatus");
  zt::ClearPendingError();
}

// Ends a completion unless the call it belongs to ran.
struct Finisher {
  explicit Finisher(std::shared_ptr<ctlcommon::CallCompletion> c) : done(std::move(c)) {}
  // Runs when the last reference to the posted call goes. If the call was discarded before it ran,
  // the waiting thread is woken with false here instead of waiting out its timeout.
  ~Finisher() {
    if (!ran) done->Finish(false);
  }
  std::shared_ptr<ctlcommon::CallCompletion> done;
  bool ran = false;
};

}  // namespace

// Works the padding out from the bytes left over. At 1 bit, 100 pixels need 13 bytes: 13 leave 4
// spare bits and give 1, 14 leave 12 and give 2, 16 leave 28 and give 4. At 8 bits, 101 pixels in
// 101, 102 or 104 bytes give 1, 2 and 4. At 24 bits any padding counts as 4.
int32_t RowAlignment(uint32_t bytesPerLine, int32_t pixelsPerLine, int16_t bitsPerPixel) {
  const int64_t bpl = bytesPerLine, ppl = pixelsPerLine;
  if (bitsPerPixel == 1) {
    const int64_t spare = bpl * 8 - ppl;
    return spare < 8 ? 1 : spare < 16 ? 2 : 4;
  }
  if (bitsPerPixel == 8) return bpl == ppl ? 1 : bpl == ppl + 1 ? 2 : 4;
  return bpl == 3 * ppl ? 1 : 4;
}

CScanThread::CScanThread(zt::EventLoop* owner)
    : ctlcommon::CCallableThread(owner), selected_(std::make_shared<SelectedScanner>()) {}

int32_t CScanThread::ScannerOverride(std::string_view key, int32_t defaultValue) const {
  return selected_->Override(key, defaultValue);
}

CScanThread::~CScanThread() { FreeBuffers(); }

ctlcommon::WaitResult CScanThread::Quit(int timeoutMs) { return Shutdown(timeoutMs); }

// A negative timeout counts as zero here, unlike in RunOnScanThread, where it means no limit.
bool CScanThread::WaitInitialised(int timeoutMs) {
  std::unique_lock<std::mutex> lock(initMutex_);
  return zt::WaitFor(lock, initCv_, std::max(timeoutMs, 0), [this] { return initialised_.load(); });
}

void CScanThread::InitializationComplete() {
  {
    // The flag is set under the lock WaitInitialised tests it under. Otherwise the notify could
    // fall between a waiter's test and its sleep and be lost.
    std::lock_guard<std::mutex> lock(initMutex_);
    initialised_ = true;
  }
  initCv_.notify_all();
  // The control hears of it once; later calls only set the flag.
  if (!initPosted_.exchange(true) && initCall_) {
    PostToMainThread(initCall_);
    initCall_.reset();
  }
}

// A filter set during a scan takes effect with the next one, because ReportStatus(kScanStarted)
// copies filter_ into scanFilter_ and the scan works with that copy.
void CScanThread::SetImageFilter(std::shared_ptr<CImageFilter> filter) {
  std::lock_guard<std::mutex> lock(filterMutex_);
  filter_ = std::move(filter);
}

std::shared_ptr<CImageFilter> CScanThread::GetImageFilter() const {
  std::lock_guard<std::mutex> lock(filterMutex_);
  return filter_;
}

ctlcommon::WaitResult CScanThread::RunOnScanThread(ctlcommon::CallPtr call, int timeoutMs) {
  // Posting from the scan thread itself would make it wait for a call that only it can run.
  if (IsWorkerThread()) {
    call->Invoke();
    return ctlcommon::WaitResult::kRan;
  }
  auto done = std::make_shared<ctlcommon::CallCompletion>();
  auto finisher = std::make_shared<Finisher>(done);
  auto wrapped = ctlcommon::MakeFuncCall([call, finisher] {
    zt::Guard("CScanThread::RunOnScanThread", [&] { call->Invoke(); });
    finisher->ran = true;
    finisher->done->Finish(true);
  });
  finisher.reset();  // the posted call holds the only reference
  // A refused call is destroyed unrun. One that is accepted but times out below is not withdrawn
  // and may still run later, so whatever it refers to must outlive the wait.
  if (!PostToThread(std::move(wrapped))) return ctlcommon::WaitResult::kDropped;
  zt::EventLoop* mine = ctlcommon::CurrentThreadLoop();
  zt::Clock& clock = zt::ProcessClock();
  const int64_t start = clock.NowMs();
  for (;;) {
    const int64_t spent = clock.NowMs() - start;
    // Waits in slices of at most 100 ms so that the caller's loop gets a turn between them. A
    // timeout of 250 waits 100, 100 and 50, then looks once more with 0 left and returns
    // kTimedOut. A negative timeout keeps left at 100 and goes on until the completion is
    // finished.
    const int64_t left = timeoutMs < 0 ? 100 : std::max<int64_t>(0, timeoutMs - spent);
    const ctlcommon::WaitResult r = done->Wait(static_cast<int>(std::min<int64_t>(left, 100)));
    if (r != ctlcommon::WaitResult::kTimedOut) return r;
    if (timeoutMs >= 0 && left == 0) return r;
    if (mine != nullptr) mine->DoEvents(this);
  }
}

// Meant as the first step of a Scan implementation. On another thread it queues a second call of
// Scan with the same arguments and returns true. That second call runs on the scan thread, gets
// false here and does the work.
bool CScanThread::PostScan(const std::string& file, uint16_t reserved, uint16_t resolution,
                           ctlcommon::CallPtr progress) {
  if (IsWorkerThread()) return false;
  PostToThread(ctlcommon::MakeFuncCall([this, file, reserved, resolution, progress] {
    Scan(file, reserved, resolution, progress);
  }));
  return true;
}

// Has to come before ReportStatus(kScanStarted), which already uses progress_. EndScan gives the
// call away, so each scan must hand it over anew.
void CScanThread::BeginScan(const std::string& file, uint16_t resolution,
                            ctlcommon::CallPtr progress) {
  progress_ = std::move(progress);
  outputFile_ = file;
  resolution_ = resolution;
}

// May be called repeatedly: free accepts null, and the pointers and sizes are cleared together so
// that StripBufferBytes reports 0 afterwards.
void CScanThread::FreeBuffers() {
  std::free(imageBuffer_);
  imageBuffer_ = nullptr;
  imageBytes_ = 0;
  std::free(stripBuffer_);
  stripBuffer_ = nullptr;
  stripBytes_ = 0;
}

void CScanThread::ReportStatus(int32_t code) {
  // A cancel that arrives after the last line still wins: the scan takes the default branch below
  // and the page is dropped unsaved.
  if (code == kScanDone && cancelRequested_) code = kScanCanceled;
  // Stored before any call goes out, since the host reads the status from inside that call.
  status_ = code;
  // Picks out the codes that do not change the scan's state: percentages, and kScanPictureReady,
  // which lies below kScanIdle. After a cancel the host hears nothing more until the final code.
  if (code >= 0 || code < kScanIdle) {
    if (!progress_ || cancelRequested_) return;
    // A picture stays valid only while the host's call runs, so that one
    // is waited for until it ran or the control went.
    if (code == kScanPictureReady) SendToOwner(progress_);
    else CallOnOwnerAndWait(progress_, kProgressWaitMs);
    return;
  }
  switch (code) {
    case kScanStarted: {
      debugCopyPath_ = DebugCopyPath("SaveScan");
      pagePicture_.reset();
      unfiltered_.reset();
      pictureComplete_ = imageBegun_ = pageFailed_ = false;
      {
        std::lock_guard<std::mutex> lock(filterMutex_);
        scanFilter_ = filter_;
      }
      if (scanFilter_) scanFilter_->Reset();
      // Cleared before the progress call, so a cancel the host asks for while handling the start
      // is kept.
      cancelRequested_ = false;
      if (progress_) CallOnOwnerAndWait(progress_, kProgressWaitMs);
      return;
    }
    case kScanDone:
      FinishPage();
      return;
    // Canceled, failed and idle end here. Buffers and pictures go before EndScan posts the call
    // that lets the host start another scan.
    default:
      if (scanFilter_) scanFilter_->Reset();
      FreeBuffers();
      pagePicture_.reset();
      unfiltered_.reset();
      debugCopyPath_.clear();
      EndScan();
      return;
  }
}

void CScanThread::EndScan() {
  // Let go of the call before the control can hear of the end and start
  // the next scan.
  auto progress = std::move(progress_);
  progress_.reset();
  scanFilter_.reset();
  if (progress) PostToMainThread(std::move(progress));
}

// The page comes from one of three places: the filter's result, a native picture already in
// pagePicture_, or the image buffer. It is then rotated, saved, shown to the host and released or
// given away, in that order.
void CScanThread::FinishPage() {
  std::free(stripBuffer_);
  stripBuffer_ = nullptr;
  stripBytes_ = 0;
  const PictureKind kind = KindForBits(bitsPerPixel_);
  if (scanFilter_) {
    pagePicture_ = scanFilter_->GetResult();
    // With a filter this buffer only held strips, so nothing of the page is lost.
    std::free(imageBuffer_);
    imageBuffer_ = nullptr;
  } else if (!pictureComplete_ && imageBuffer_ != nullptr) {
    // Passes linesReceived_ rather than capacity_, so room that was allocated but not filled does
    // not become part of the page.
    pagePicture_ = CPicture::Adopt(imageBuffer_, pixelsPerLine_, linesReceived_, rowAlignment_,
                                   kind, [](uint8_t* m) { std::free(m); });
    if (pagePicture_) {
      // The picture now frees the memory, and clearing the pointer prevents a second free. If
      // Adopt gave nothing, the buffer stays ours and the failure path releases it.
      imageBuffer_ = nullptr;
      pagePicture_->SetResolution(resolution_);
      if (!debugCopyPath_.empty()) unfiltered_ = CPicture::Copy(*pagePicture_);
    }
  }
  imageBytes_ = 0;
  if (rotation_ != 0 && pagePicture_) {
    CRotateFilter rotate;
    rotate.SetProperty("Angle", int32_t{rotation_});
    rotate.AddPicture(*pagePicture_);
    pagePicture_ = rotate.GetResult();
  }

  // A page was begun but none came out of it: no success.
  bool ok = !pageFailed_ && (!imageBegun_ || pagePicture_ != nullptr);
  std::string why = ok ? std::string() : "the scanner delivered no page";
  if (ok && pagePicture_ && !outputFile_.empty()) {
      ok = Save(*pagePicture_, outputFile_);
      if (!ok) why = pagePicture_->SaveError();
  }

  if (ok && pagePicture_ && progress_) {
    // Cleared first so that a keep requested for an earlier page does not carry over. The host
    // asks for this one during the call below.
    keepPicture_ = false;
    status_ = kScanPictureReady;
    SendToOwner(progress_);  // the host looks at the picture before we go on
    status_ = kScanDone;
  }
  if (pagePicture_) {
    // Giving up the pointer without deleting leaves the picture alive for the host. The reset that
    // follows then has nothing to delete.
    if (keepPicture_) (void)pagePicture_.release();  // the host owns it now
    pagePicture_.reset();
  }
  if (unfiltered_ && !debugCopyPath_.empty()) Save(*unfiltered_, debugCopyPath_);
  unfiltered_.reset();
  debugCopyPath_.clear();
  if (ok && !outputFile_.empty()) {
    const std::string filtered = DebugCopyPath("SaveFilteredScan");
    if (!filtered.empty()) zt::files::CopyFile(outputFile_, filtered);
  }
  if (ok) {
    EndScan();
    return;
  }
  ScanLog("WARNING: Can't save to file " + outputFile_);
  ReportFailure("Can't save to file " + outputFile_ + ": " + why);
  // Goes through the default branch, which cleans up and calls EndScan, so the failed scan also
  // sends a single final call.
  ReportStatus(kScanFailed);
}

bool CScanThread::BeginImage(uint32_t bytesPerLine, int32_t pixelsPerLine, int32_t stripBytes,
                             int32_t expectedLines, int16_t bitsPerPixel) {
  FreeBuffers();
  // Set before the checks, so that a rejected geometry is not mistaken in FinishPage for a scan
  // without pages.
  imageBegun_ = true;
  if (pixelsPerLine <= 0 || (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24)) {
    pageFailed_ = true;
    return false;
  }
  const PictureKind kind = KindForBits(bitsPerPixel);
  const int32_t dataBytes = PictureLineBytes(kind, pixelsPerLine, 1);
  // Each scanner line must carry all its pixels: 100 pixels at 24 bits need 300 bytes. Shorter
  // lines would make the copies read into the next line.
  if (dataBytes <= 0 || bytesPerLine < static_cast<uint32_t>(dataBytes)) {
    pageFailed_ = true;
    return false;
  }
  bytesPerLine_ = bytesPerLine;
  pixelsPerLine_ = pixelsPerLine;
  expectedLines_ = expectedLines;
  bitsPerPixel_ = bitsPerPixel;
  linesReceived_ = 0;
  rowAlignment_ = RowAlignment(bytesPerLine, pixelsPerLine, bitsPerPixel);
  pictureLineBytes_ = PictureLineBytes(kind, pixelsPerLine, rowAlignment_);
  // A strip holds at least one line of the scanner's data.
  stripBytes_ = std::max<std::size_t>(stripBytes > 0 ? std::size_t(stripBytes) : 0, bytesPerLine);
  capacity_ = expectedLines > 0 ? expectedLines : kUnknownLengthLines;
  const bool filtered = scanFilter_ != nullptr;
  // A filter takes the page strip by strip, so imageBuffer_ then serves as the strip buffer and
  // stripBuffer_ stays null. Without a filter, imageBuffer_ holds the whole page and stripBuffer_
  // receives the data.
  if (filtered) {
    imageBytes_ = stripBytes_;
    imageBuffer_ = static_cast<uint8_t*>(std::malloc(imageBytes_));
  } else {
    imageBytes_ = static_cast<std::size_t>(pictureLineBytes_) * static_cast<std::size_t>(capacity_);
    // malloc may return null for 0 bytes, which would look like a lack of memory.
    imageBuffer_ = static_cast<uint8_t*>(std::malloc(std::max<std::size_t>(imageBytes_, 1)));
    stripBuffer_ = static_cast<uint8_t*>(std::malloc(stripBytes_));
  }
  if (imageBuffer_ == nullptr || (!filtered && stripBuffer_ == nullptr)) {
    FreeBuffers();
    pageFailed_ = true;
    return false;
  }
  return true;
}

// A line too short for the pixels, or a failed realloc, leaves the old layout in force. The strip
// may move when it grows, so fetch GetStripBuffer again after calling this.
void CScanThread::SetBytesPerLine(uint32_t bytesPerLine) {
  const int32_t dataBytes = PictureLineBytes(KindForBits(bitsPerPixel_), pixelsPerLine_, 1);
  if (dataBytes <= 0 || bytesPerLine < static_cast<uint32_t>(dataBytes)) return;
  if (bytesPerLine > stripBytes_) {
    // The strip must still hold a line.
    uint8_t*& strip = scanFilter_ != nullptr ? imageBuffer_ : stripBuffer_;
    void* grown = std::realloc(strip, bytesPerLine);
    if (grown == nullptr) return;
    strip = static_cast<uint8_t*>(grown);
    stripBytes_ = bytesPerLine;
    if (scanFilter_ != nullptr) imageBytes_ = stripBytes_;
  }
  bytesPerLine_ = bytesPerLine;
  if (linesReceived_ > 0) return;  // the lines kept so far keep their layout
  rowAlignment_ = RowAlignment(bytesPerLine, pixelsPerLine_, bitsPerPixel_);
  pictureLineBytes_ = PictureLineBytes(KindForBits(bitsPerPixel_), pixelsPerLine_, rowAlignment_);
  // The buffer keeps its size while its lines change length, so the line count must follow: 25600
  // bytes hold 256 lines of 100 bytes but only 246 of 104.
  if (scanFilter_ == nullptr)
    capacity_ = static_cast<int32_t>(
        std::min<std::size_t>(imageBytes_ / static_cast<std::size_t>(pictureLineBytes_), INT32_MAX));
}

uint8_t* CScanThread::GetStripBuffer() {
  return scanFilter_ != nullptr ? imageBuffer_ : stripBuffer_;
}

std::size_t CScanThread::StripBufferBytes() const {
  return (scanFilter_ != nullptr ? imageBuffer_ : stripBuffer_) != nullptr ? stripBytes_ : 0;
}

// Copies count lines of the scanner's layout (bytesPerLine_ apart) into
// lines of the page's layout (pictureLineBytes_ apart).
static void CopyLines(uint8_t* to, std::size_t toStride, const uint8_t* from,
                      std::size_t fromStride, int32_t count) {
  if (toStride == fromStride) {
    std::memcpy(to, from, toStride * static_cast<std::size_t>(count));
    return;
  }
  // When the lengths differ, surplus scanner padding is cut off and missing bytes are filled with
  // zeros. From 104 to 100 bytes, the last 4 of each line are dropped.
  const std::size_t n = std::min(toStride, fromStride);
  for (int32_t i = 0; i < count; ++i) {
    std::memcpy(to + toStride * i, from + fromStride * i, n);
    if (n < toStride) std::memset(to + toStride * i + n, 0, toStride - n);
  }
}

// Used only with a filter, when imageBuffer_ is the strip. The lines are copied, so the scanner
// can refill the strip afterwards.
std::unique_ptr<CPicture> CScanThread::StripPicture(int32_t count) const {
  const PictureKind kind = KindForBits(bitsPerPixel_);
  auto strip = CPicture::Blank(pixelsPerLine_, count, rowAlignment_, kind, 0);
  if (!strip) return nullptr;
  CopyLines(strip->Pixels(), static_cast<std::size_t>(strip->LineBytes()), imageBuffer_,
            bytesPerLine_, count);
  strip->SetResolution(resolution_);
  return strip;
}

void CScanThread::AddLines(int32_t count) {
  if (cancelRequested_ || count <= 0 || bytesPerLine_ == 0) return;
  // Limits the caller's count to what the strip can hold: 1000 bytes at 300 per line give at most
  // 3 lines.
  const std::size_t fits = StripBufferBytes() / bytesPerLine_;
  count = static_cast<int32_t>(std::min<std::size_t>(static_cast<std::size_t>(count), fits));
  if (count <= 0) return;
  if (scanFilter_) {
    auto strip = StripPicture(count);
    if (!strip) {
      pageFailed_ = true;
      return;
    }
    // The filter has to see the strip before it is moved into unfiltered_ below.
    scanFilter_->AddPicture(*strip);
    if (!debugCopyPath_.empty()) {
      if (!unfiltered_) {
        unfiltered_ = std::move(strip);
        unfiltered_->MakeRoom(std::max(expectedLines_, count));
      } else {
        unfiltered_->AppendPictureLines(*strip, 0, INT32_MAX);
      }
    }
    linesReceived_ += count;
    return;
  }
  int32_t take = count;
  if (int64_t{capacity_} < int64_t{linesReceived_} + count) {
    ScanLog("Scanner is delivering more lines than expected; reallocating!");
    // Takes the largest of three sizes. From 256 lines that is 384, unless this strip needs even
    // more. Growing by half keeps the number of reallocations low on long pages.
    const int64_t wanted = std::max<int64_t>(
        {int64_t{capacity_} * 3 / 2, int64_t{linesReceived_} + count,
         int64_t{capacity_} + kMinGrowthLines});
    const std::size_t bytes = static_cast<std::size_t>(pictureLineBytes_) *
                              static_cast<std::size_t>(std::min<int64_t>(wanted, INT32_MAX));
    void* grown = std::realloc(imageBuffer_, bytes);
    if (grown != nullptr) {
      imageBuffer_ = static_cast<uint8_t*>(grown);
      imageBytes_ = bytes;
      capacity_ = static_cast<int32_t>(std::min<int64_t>(wanted, INT32_MAX));
    } else {
      ScanLog("Reallocate failed! Truncating image.");
      // A failed realloc leaves the old block intact, so the page keeps what still fits. With 256
      // lines of room and 250 filled, a strip of 20 adds 6.
      take = capacity_ - linesReceived_;
    }
  }
  if (take <= 0) return;
  CopyLines(imageBuffer_ + static_cast<std::size_t>(pictureLineBytes_) * linesReceived_,
            static_cast<std::size_t>(pictureLineBytes_), stripBuffer_, bytesPerLine_, take);
  linesReceived_ += take;
}

// Takes charge of dib on every path: it is released here after a cancel or when no picture can be
// made of it, and otherwise release goes along to the picture.
void CScanThread::SetNativePicture(uint8_t* dib, std::size_t dibBytes, CPicture::Release release) {
  if (cancelRequested_) {
    if (release) release(dib);
    return;
  }
  imageBegun_ = true;
  auto page = CPicture::FromBitmap(dib, dibBytes, nullptr, release, true);
  if (!page) {
    if (release) release(dib);
    pageFailed_ = true;
    return;
  }
  page->SetResolution(resolution_);
  if (!debugCopyPath_.empty()) unfiltered_ = CPicture::Copy(*page);
  if (scanFilter_) {
    scanFilter_->AddPicture(*page);
  } else {
    pagePicture_ = std::move(page);
  }
  // Tells FinishPage not to build a page from the image buffer over this one.
  pictureComplete_ = true;
}

void CScanThread::NotifyTransferReady() {
  if (transferReadyCall_) PostToMainThread(transferReadyCall_);
}

}  // namespace capturon
