// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_TESTS_CONTROLFIXTURE_H
#define CONTROLS_SCANNER_TESTS_CONTROLFIXTURE_H

// What the control tests share: fresh roots, the machine profile and the
// override file written per test, a sink that writes every event as one
// word, and a scripted scan thread the front can be given in place of the
// real interfaces.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/scanner/capturonctrl.h"
#include "controls/scanner/scanthread.h"
#include "platform/testing/testroots.h"

namespace capturon::testing {

bool FileExists(const std::string& path);
// The number of the zt::Error that f raises (0 when none).
int32_t ErrorOf(const std::function<void()>& f);

struct EventSink : CapturonEvents {
  std::vector<std::string> events;
  std::vector<int32_t> percents;
  int keepPictures = 0;  // set doNotDelete this many times
  std::vector<std::unique_ptr<CPicture>> kept;
  int pictureWidth = 0, pictureLines = 0;

  void ScanPercentDone(int32_t p) override {
    events.push_back("percent");
    percents.push_back(p);
  }
  void ScanStarted() override { events.push_back("started"); }
  void ScanDone() override { events.push_back("done"); }
  void ScanCanceled() override { events.push_back("canceled"); }
  void ScanFailed() override { events.push_back("failed"); }
  void InitializationDone() override { events.push_back("init"); }
  void ScannedPicture(CPicture* picture, int32_t& doNotDelete) override;
  void TransferReady() override { events.push_back("ready"); }
  void ScannerButtonPressed(LaunchType type) override {
    events.push_back("button " + std::to_string(type));
  }
  bool Ended() const;
  // The events without the percentages.
  std::string Summary() const;
};

class ScannerTest : public ::testing::Test {
 protected:
  ScannerTest();
  void SetMachine(const std::string& key, const std::string& value);
  // Runs the UI loop until the sink heard a final event (or a time-out).
  bool RunUntilEnded(EventSink& sink, int timeoutMs = 20000);
  bool RunUntil(const std::function<bool()>& done, int timeoutMs = 20000);

  zt::testing::ScopedRoots roots_;
  std::string dir_;
};

// A scan thread that delivers a made-up page in strips.
struct ScriptPage {
  uint32_t bytesPerLine = 16;
  int32_t pixelsPerLine = 16;  // grey
  int16_t bitsPerPixel = 8;
  int32_t expectedLines = 10;
  std::vector<int32_t> strips = {5, 5};
  int32_t stripLines = 5;  // lines the strip buffer is sized for
};

class ScriptedScanThread : public CScanThread {
 public:
  ScriptedScanThread(zt::EventLoop* owner, std::string interface, std::vector<std::string> names);
  ~ScriptedScanThread() override;
  const char* ClassName() const override { return "ScriptedScanThread"; }
  std::string GetInterfaceName(int16_t) override { return interface_; }
  int16_t GetSourceCount() override { return static_cast<int16_t>(names_.size()); }
  std::string GetSourceName(int16_t i) override {
    return i >= 0 && i < GetSourceCount() ? names_[static_cast<std::size_t>(i)] : "";
  }
  int16_t GetSelectedSource() override { return selected_; }
  bool SelectSource(int16_t i) override;
  bool IsScannerReady() override { return true; }
  double GetPhysicalWidth() override { return 8.5; }
  double GetPhysicalHeight() override { return 11.0; }
  void SetHoldScanner(bool) override {}
  void StopScan() override { stop_ = true; }
  void DropScanner() override {}
  bool GetEnableDuplex() override { return duplex_; }
  void SetEnableDuplex(bool v) override { duplex_ = v; }
  void Scan(const std::string& file, uint16_t reserved, uint16_t resolution,
            ctlcommon::CallPtr progress) override;

  ScriptPage page;
  std::atomic<int> scans{0};

 protected:
  bool InitInstance() override;

 private:
  std::string interface_;
  std::vector<std::string> names_;
  std::atomic<int16_t> selected_{-1};
  std::atomic<bool> stop_{false}, duplex_{false};
};

// Scripted threads in place of the front's interface threads, for a
// control made with Options().
class ScriptedInterfaces {
 public:
  // One thread per entry: its interface name and its sources.
  explicit ScriptedInterfaces(std::vector<std::pair<std::string, std::vector<std::string>>> interfaces,
                              ScriptPage page = {});
  // Options whose front makes the scripted threads.
  CapturonOptions Options() const;
  // The threads of the latest front.
  std::vector<ScriptedScanThread*> Made() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  InterfaceThreads make_;
};

}  // namespace capturon::testing

#endif  // CONTROLS_SCANNER_TESTS_CONTROLFIXTURE_H
