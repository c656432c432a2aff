// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/tests/controlfixture.h"

#include <sys/stat.h>

#include <cstring>
#include <mutex>

#include "controls/scanner/machineprofile.h"
#include "controls/scanner/picture.h"
#include "controls/scanner/profilefile.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/roots.h"
#include "platform/testing/runloop.h"

namespace capturon::testing {

// Supplies the shared parts of the control tests: an event recorder, helpers that write the
// machine profile and turn the UI loop, and a scan thread that plays a scripted page without a
// scanner. A test passes ScriptedInterfaces::Options() to a control, whose front then calls the
// stored factory to make the threads. Each scripted scan reports its progress through CScanThread,
// and the outcome reaches EventSink as words that the tests compare.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

int32_t ErrorOf(const std::function<void()>& f) {
  try {
    // Only zt::Error is turned into a number; other exceptions pass through to the test.
    f();
  } catch (const zt::Error& e) {
    return e.Number();
  }
  return 0;
}

void EventSink::ScannedPicture(CPicture* picture, int32_t& doNotDelete) {
  events.push_back("picture");
  pictureWidth = picture->Width();
  pictureLines = picture->Lines();
  if (keepPictures > 0) {
    // Setting doNotDelete leaves the picture to the sink, so it must go into kept, which frees it
    // with the sink.
    --keepPictures;
    doNotDelete = 1;
    kept.emplace_back(picture);
  }
}

// Looks at the whole history, so a sink used for a second scan has to be cleared first.
bool EventSink::Ended() const {
  for (const auto& e : events)
    if (e == "done" || e == "failed" || e == "canceled") return true;
  return false;
}

std::string EventSink::Summary() const {
  std::string out;
  for (const auto& e : events) {
    if (e == "percent" || e == "init") continue;
    if (!out.empty()) out += ' ';
    out += e;
  }
  return out;
}

ScannerTest::ScannerTest() : dir_(zt::testing::MakeTempDir("scan")) {
  // SetMachine() writes its file into this folder, which has to exist in the fresh roots.
  zt::roots::EnsureDir(zt::roots::MachineDir());
}

void ScannerTest::SetMachine(const std::string& key, const std::string& value) {
  ProfileFile(MachineProfilePath()).Write("ZNDL", key, value);
}

bool ScannerTest::RunUntil(const std::function<bool()>& done, int timeoutMs) {
  return zt::testing::RunLoopUntil(zt::EventLoop::Ui(), done, timeoutMs);
}

bool ScannerTest::RunUntilEnded(EventSink& sink, int timeoutMs) {
  return RunUntil([&] { return sink.Ended(); }, timeoutMs);
}

ScriptedScanThread::ScriptedScanThread(zt::EventLoop* owner, std::string interface,
                                       std::vector<std::string> names)
    : CScanThread(owner), interface_(std::move(interface)), names_(std::move(names)) {}

// Stops the thread here, while the members and overrides it uses still exist; in the base
// destructor they would be gone.
ScriptedScanThread::~ScriptedScanThread() { Shutdown(10000); }

bool ScriptedScanThread::InitInstance() {
  InitializationComplete();
  return true;
}

bool ScriptedScanThread::SelectSource(int16_t i) {
  // Indexes start at 0 here, and a refused one leaves the selection as it was.
  if (i < 0 || i >= GetSourceCount()) return false;
  selected_ = i;
  return true;
}

void ScriptedScanThread::Scan(const std::string& file, uint16_t reserved, uint16_t resolution,
                              ctlcommon::CallPtr progress) {
  // True means that the call was passed on to the scan thread, where Scan() runs again and gets
  // past this line. progress is therefore copied here and moved only in BeginScan().
  if (PostScan(file, reserved, resolution, progress)) return;
  ++scans;
  stop_ = false;
  BeginScan(file, resolution, std::move(progress));
  ReportStatus(kScanStarted);
  ReportStatus(0);
  const ScriptPage p = page;
  if (!BeginImage(p.bytesPerLine, p.pixelsPerLine, static_cast<int32_t>(p.bytesPerLine) * p.stripLines,
                  p.expectedLines, p.bitsPerPixel)) {
    ReportStatus(kScanFailed);
    return;
  }
  int32_t line = 0;
  for (int32_t n : p.strips) {
    // A stop is noticed only between strips; one that comes during the last strip still ends as
    // done.
    if (stop_) {
      ReportStatus(kScanCanceled);
      return;
    }
    uint8_t* strip = GetStripBuffer();
    const std::size_t room = StripBufferBytes() / p.bytesPerLine;
    // Each line is filled with its own number, so in the default page the second strip holds 5 to
    // 9. Writing stops at the end of the buffer, though AddLines() is still told n.
    for (int32_t i = 0; i < n && static_cast<std::size_t>(i) < room; ++i)
      std::memset(strip + static_cast<std::size_t>(i) * p.bytesPerLine, (line + i) & 0xFF,
                  p.bytesPerLine);
    AddLines(n);
    line += n;
    // The default page reports 50 and then 100. An expected length of 0 or less gives no
    // percentages, which also avoids dividing by it.
    if (p.expectedLines > 0) ReportStatus(std::min(100, line * 100 / p.expectedLines));
  }
  ReportStatus(kScanDone);
}

struct ScriptedInterfaces::State {
  std::mutex mutex;
  std::vector<ScriptedScanThread*> made;
};

ScriptedInterfaces::ScriptedInterfaces(
    std::vector<std::pair<std::string, std::vector<std::string>>> interfaces, ScriptPage page)
    : state_(std::make_shared<State>()) {
  auto state = state_;
  // Captures copies and the shared state, so the factory keeps working after this object is gone.
  make_ = [interfaces, page, state](zt::EventLoop* owner) {
    std::vector<std::unique_ptr<CScanThread>> out;
    std::lock_guard<std::mutex> lock(state->mutex);
    state->made.clear();
    for (const auto& [interface, names] : interfaces) {
      auto t = std::make_unique<ScriptedScanThread>(owner, interface, names);
      t->page = page;
      // The front owns the threads; these plain pointers are valid only as long as it keeps them.
      state->made.push_back(t.get());
      out.push_back(std::move(t));
    }
    return out;
  };
}

CapturonOptions ScriptedInterfaces::Options() const { return {.interfaces = make_}; }

std::vector<ScriptedScanThread*> ScriptedInterfaces::Made() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->made;
}

}  // namespace capturon::testing
