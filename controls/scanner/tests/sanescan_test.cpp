// Zandrel Tessaly - GPL-3.0-or-later
// Scanning for real: the control, the front and the TWAIN session over
// SANE's test backend.
#include <gtest/gtest.h>

#include "controls/scanner/capturonctrl.h"
#include "controls/scanner/overrides.h"
#include "controls/scanner/scanlog.h"
#include "platform/testing/testroots.h"

#include <iostream>
#include "controls/scanner/sanedevice.h"
#include "controls/scanner/tests/controlfixture.h"
#include "controls/scanner/tests/sanefixture.h"
#include "controls/scanner/tests/tiffcheck.h"
#include "controls/scanner/wiathread.h"
#include "platform/core/eventloop.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"
#include "platform/forms/tabstrip.h"
#include "platform/forms/userinput.h"

namespace capturon {
namespace {

using testing::EventSink;

constexpr const char* kScanner = "frontend-tester";

// The user's Stop, pressed as soon as the first of the page has come.
struct Stopper : EventSink {
  explicit Stopper(CCapturonCtrl& c) : ctrl(c) {}
  CCapturonCtrl& ctrl;
  void ScanPercentDone(int32_t p) override {
    EventSink::ScanPercentDone(p);
    if (p > 0) ctrl.StopScan();
  }
};

class SaneScanBase : public testing::ScannerTest {
 protected:
  // network: the test scanners the control lists as network ones (the
  // program's backends are none of them).
  explicit SaneScanBase(const std::string& conf = std::string(), sane::NetworkScanners network = {})
      : ctrl_({.networkScanners = std::move(network)}) {
    testing::UseSaneTestBackend(conf);
  }
  ~SaneScanBase() override {
    if (HasFailure() && getenv("SCAN_LOG")) std::cerr << zt::testing::ReadFile(ScanLogPath());
  }

  void StartControl(int16_t pixelType) {
    if (getenv("SCAN_LOG")) {
      capturon::SetOverrideValue("General", "DebugScans", 1);
      PropertyBag bag;
      ctrl_.DoPropExchange(bag, true);
    }
    ctrl_.SetEventSink(&sink_);
    ctrl_.UseAsObject();
    ctrl_.SetPixelType(pixelType);
    ASSERT_TRUE(RunUntil([&] { return !sink_.events.empty(); }));
  }
  // Starts the control on the first test scanner, a Letter page at dpi.
  void Start(int16_t pixelType, int16_t dpi = 75) {
    StartControl(pixelType);
    ASSERT_EQ(ctrl_.SourceCount(), 2);
    ASSERT_EQ(ctrl_.Sources(1), kScanner);
    EXPECT_EQ(ctrl_.Sources2(1), std::string(kScanner) + " (TWAIN)");
    ctrl_.SetSelectedSource(1);
    ctrl_.SetResolution(dpi);
    // The test backend's bed is 300 mm square: margins make it Letter.
    const double width = ctrl_.PhysicalWidth(), height = ctrl_.PhysicalHeight();
    EXPECT_NEAR(width, 300 / 25.4, 0.01);
    ctrl_.SetRightMargin(width - 8.5);
    ctrl_.SetBottomMargin(height - 11.0);
  }
  std::string Scan(const std::string& name) {
    sink_.events.clear();
    sink_.percents.clear();
    ctrl_.SetFileName(dir_ + "/" + name);
    ctrl_.Acquire();
    EXPECT_TRUE(RunUntilEnded(sink_));
    return sink_.Summary();
  }

  EventSink sink_;
  CCapturonCtrl ctrl_;
};

class SaneScan : public SaneScanBase {
 protected:
  using SaneScanBase::SaneScanBase;
};

TEST_F(SaneScan, FlatbedPagesInEachMode) {
  struct Case {
    int16_t pixelType;
    uint16_t bits, samples, compression, photometric;
  } cases[] = {{kBW, 1, 1, 4, 1}, {kGray256, 8, 1, 1, 1}, {kTrueColor, 8, 3, 1, 2}};
  Start(kBW);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelType);
    ctrl_.SetPixelType(c.pixelType);
    const std::string file = "mode" + std::to_string(c.pixelType) + ".tif";
    EXPECT_EQ(Scan(file), "started picture done");
    ASSERT_FALSE(sink_.percents.empty());
    EXPECT_EQ(sink_.percents.front(), 0);
    EXPECT_EQ(sink_.percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(sink_.percents.begin(), sink_.percents.end()));
    const auto f = testing::ReadTiff(dir_ + "/" + file);
    ASSERT_TRUE(f.ok);
    EXPECT_NEAR(f.width, 8.5 * 75, 1);
    EXPECT_NEAR(f.length, 11.0 * 75, 1);
    EXPECT_EQ(f.bitsPerSample, c.bits);
    EXPECT_EQ(f.samplesPerPixel, c.samples);
    EXPECT_EQ(f.compression, c.compression);
    EXPECT_EQ(f.photometric, c.photometric);
    EXPECT_FLOAT_EQ(f.xResolution, 75);
    // The grid has black and white squares; black is 0 here.
    bool black = false, white = false;
    for (const auto& row : f.rows)
      for (uint8_t b : row) black |= b == 0, white |= b == 0xFF;
    EXPECT_TRUE(black && white);
  }
}

// Automatic brightness and best binary scan grey and give black and white
// pages of an adaptive threshold.
TEST_F(SaneScan, AdaptiveThresholdsGiveBlackAndWhitePages) {
  Start(kBW);
  for (bool best : {false, true}) {
    SCOPED_TRACE(best);
    ctrl_.SetAutoBrightness(!best);
    ctrl_.SetBestBinary(best);
    const std::string file = best ? "best.tif" : "auto.tif";
    EXPECT_EQ(Scan(file), "started picture done");
    const auto f = testing::ReadTiff(dir_ + "/" + file);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.bitsPerSample, 1);
    EXPECT_EQ(f.samplesPerPixel, 1);
    EXPECT_NEAR(f.width, 8.5 * 75, 1);
    bool black = false, white = false;
    for (const auto& row : f.rows)
      for (uint8_t b : row) black |= b == 0, white |= b == 0xFF;
    EXPECT_TRUE(black && white);
  }
  ctrl_.SetAutoBrightness(false);
  ctrl_.SetBestBinary(false);
}

TEST_F(SaneScan, NativeTransfersGiveTheSamePage) {
  capturon::SetOverrideValue(kScanner, "NativeScan", 1);
  Start(kGray256);
  EXPECT_EQ(Scan("native.tif"), "started picture done");
  EXPECT_EQ(sink_.percents, (std::vector<int32_t>{0, 100}));
  const auto f = testing::ReadTiff(dir_ + "/native.tif");
  ASSERT_TRUE(f.ok);
  EXPECT_NEAR(f.width, 8.5 * 75, 1);
  EXPECT_NEAR(f.length, 11.0 * 75, 1);
  EXPECT_EQ(f.bitsPerSample, 8);
}

TEST_F(SaneScan, AFeederRunEndsWithNoDocuments) {
  Start(kGray256, 30);
  int pages = 0;
  while (pages < 20 && ctrl_.ADFReady()) {
    ASSERT_EQ(Scan("feed" + std::to_string(pages) + ".tif"), "started picture done") << pages;
    ++pages;
  }
  EXPECT_EQ(pages, 10);  // the test backend's feeder holds ten sheets
  EXPECT_TRUE(testing::ReadTiff(dir_ + "/feed9.tif").ok);
  // The empty feeder was switched off: the next page comes from the glass.
  EXPECT_EQ(Scan("glass.tif"), "started picture done");
}

TEST_F(SaneScan, ACancelInTheMiddleEndsTheScan) {
  Stopper stopper(ctrl_);
  Start(kTrueColor, 300);
  ctrl_.SetEventSink(&stopper);
  ctrl_.SetFileName(dir_ + "/stopped.tif");
  ctrl_.Acquire();
  ASSERT_TRUE(RunUntilEnded(stopper));
  EXPECT_EQ(stopper.Summary(), "started canceled");
  ASSERT_GE(stopper.percents.size(), 2u);
  EXPECT_LT(stopper.percents.back(), 100);
  EXPECT_FALSE(testing::FileExists(dir_ + "/stopped.tif") &&
               testing::ReadTiff(dir_ + "/stopped.tif").ok);
  // The scanner scans again after the cancel.
  ctrl_.SetEventSink(&sink_);
  ctrl_.SetResolution(50);
  EXPECT_EQ(Scan("after.tif"), "started picture done");
}

// The scanner's own dialog, asked for: every option of the scanner, set
// on it for the scan and kept for the next one; Cancel scans nothing.
TEST_F(SaneScan, TheScannersDialogSetsItsOptions) {
  zt::forms::Runtime::Start();
  zt::forms::DialogScript script;
  capturon::SetOverrideValue(kScanner, "ShowUI", 1);
  Start(kGray256);
  // The test picture, a grid by default, chosen all black in the dialog.
  std::vector<std::string> seen;
  script.OnModal([&](zt::forms::Form& dialog) {
    // Windows live on the program's window thread, whichever thread scans.
    EXPECT_TRUE(zt::EventLoop::Ui().IsLoopThread());
    seen.push_back(dialog.Caption());
    zt::forms::ComboBox* pictures = nullptr;
    int black = -1;
    for (zt::forms::Control* c : dialog.Controls()) {
      auto* list = dynamic_cast<zt::forms::ComboBox*>(c);
      if (!list) continue;
      for (int k = 0; k < list->ListCount(); ++k)
        if (list->List(k) == "Solid black") pictures = list, black = k;
    }
    ASSERT_NE(pictures, nullptr);
    // Its group's page, as the user picks it.
    auto* groups = static_cast<zt::forms::TabStrip*>(dialog.FindControl("tabGroups"));
    for (int t = 0; t < groups->TabCount(); ++t)
      if (groups->TabCaption(t) == "Special Options") groups->SetSelectedIndex(t);
    zt::forms::user::Choose(*pictures, black);
    EXPECT_EQ(pictures->ListIndex(), black);
    zt::forms::user::Press(*static_cast<zt::forms::CommandButton*>(dialog.FindControl("cmdScan")));
  });
  auto allBlack = [&](const std::string& file) {
    const auto f = testing::ReadTiff(dir_ + "/" + file);
    if (!f.ok || f.rows.empty()) return false;
    for (const auto& row : f.rows)
      for (uint8_t b : row)
        if (b != 0) return false;
    return true;
  };
  EXPECT_EQ(Scan("dialog.tif"), "started picture done");
  ASSERT_EQ(seen, (std::vector<std::string>{kScanner}));
  EXPECT_TRUE(allBlack("dialog.tif"));
  // Without the dialog the scanner keeps what was set in it.
  capturon::SetOverrideValue(kScanner, "ShowUI", 0);
  EXPECT_EQ(Scan("kept.tif"), "started picture done");
  EXPECT_TRUE(allBlack("kept.tif"));
  // Cancel in the dialog: no page, and the scan ends as cancelled, not
  // as a scanner that failed.
  capturon::SetOverrideValue(kScanner, "ShowUI", 1);
  script.OnModal([&](zt::forms::Form& dialog) {
    zt::forms::user::Press(
        *static_cast<zt::forms::CommandButton*>(dialog.FindControl("cmdCancel")));
  });
  EXPECT_EQ(Scan("cancelled.tif"), "canceled");
  EXPECT_EQ(script.PendingModalActions(), 0);
  capturon::SetOverrideValue(kScanner, "ShowUI", 0);
}

// A feeder whose pages come slowly, in pieces, as a real one's do: the
// user's cancel reaches the backend while it waits for the next piece, and
// the test backend then answers with the end of the page.
class SlowFeeder : public SaneScanBase {
 protected:
  SlowFeeder()
      : SaneScanBase(
            "test-picture \"Solid white\"\nenable-test-options true\n"
            "read-delay true\nread-delay-duration 100000\n") {}
};

TEST_F(SlowFeeder, ACancelledSheetIsNoPageAndDrawsInNoOther) {
  Stopper stopper(ctrl_);
  Start(kGray256, 150);
  ASSERT_TRUE(ctrl_.ADFReady());
  ctrl_.SetEventSink(&stopper);
  ctrl_.SetFileName(dir_ + "/stopped.tif");
  ctrl_.Acquire();
  ASSERT_TRUE(RunUntilEnded(stopper));
  EXPECT_EQ(stopper.Summary(), "started canceled");
  EXPECT_FALSE(testing::FileExists(dir_ + "/stopped.tif"));
  // The feeder's ten sheets: the cancelled one and nine more, none of them
  // drawn in and dropped by the cancel.
  ctrl_.SetEventSink(&sink_);
  ctrl_.SetResolution(30);
  int pages = 0;
  while (pages < 20 && ctrl_.ADFReady()) {
    ASSERT_EQ(Scan("feed" + std::to_string(pages) + ".tif"), "started picture done") << pages;
    ++pages;
  }
  EXPECT_EQ(pages, 9);
}

class HandScanner : public SaneScanBase {
 protected:
  HandScanner() : SaneScanBase("hand-scanner true\n") {}
};

TEST_F(HandScanner, APageOfUnknownLengthIsTakenWhole) {
  Start(kGray256, 50);
  EXPECT_EQ(Scan("hand.tif"), "started picture done");
  const auto f = testing::ReadTiff(dir_ + "/hand.tif");
  ASSERT_TRUE(f.ok);
  EXPECT_GT(f.length, 0u);
  EXPECT_EQ(sink_.percents, (std::vector<int32_t>{0}));  // no length, no percentages
}

}  // namespace
}  // namespace capturon

namespace capturon {
namespace {

// The second test scanner counts as a network scanner: the WIA thread
// lists it.
class WiaScan : public SaneScanBase {
 protected:
  explicit WiaScan(const std::string& conf = std::string()) : SaneScanBase(conf, {{"test:1"}}) {}
  void StartWia(int16_t pixelType, int16_t dpi = 50) {
    StartControl(pixelType);
    ASSERT_EQ(ctrl_.SourceCount(), 2);
    EXPECT_EQ(ctrl_.Sources2(1), std::string(kScanner) + " (TWAIN)");
    EXPECT_EQ(ctrl_.Sources2(2), std::string(kScanner) + " (WIA)");
    ctrl_.SetSelectedSource(2);
    ctrl_.SetResolution(dpi);
    const double width = ctrl_.PhysicalWidth(), height = ctrl_.PhysicalHeight();
    EXPECT_NEAR(width, 300 / 25.4, 0.01);
    ctrl_.SetRightMargin(width - 4.0);
    ctrl_.SetBottomMargin(height - 5.0);
  }
};

TEST_F(WiaScan, PagesInEachModeThroughTheBandedTransfer) {
  struct Case {
    int16_t pixelType;
    uint16_t bits, samples;
  } cases[] = {{kBW, 1, 1}, {kGray256, 8, 1}, {kTrueColor, 8, 3}};
  StartWia(kGray256);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelType);
    ctrl_.SetPixelType(c.pixelType);
    const std::string file = "wia" + std::to_string(c.pixelType) + ".tif";
    EXPECT_EQ(Scan(file), "started picture done");
    EXPECT_EQ(sink_.percents.back(), 100);
    const auto f = testing::ReadTiff(dir_ + "/" + file);
    ASSERT_TRUE(f.ok);
    EXPECT_NEAR(f.width, 4.0 * 50, 1);
    EXPECT_NEAR(f.length, 5.0 * 50, 1);
    EXPECT_EQ(f.bitsPerSample, c.bits);
    EXPECT_EQ(f.samplesPerPixel, c.samples);
    bool black = false, white = false;
    for (const auto& row : f.rows)
      for (uint8_t b : row) black |= b == 0, white |= b == 0xFF;
    EXPECT_TRUE(black && white);
  }
}

TEST_F(WiaScan, ACancelEndsTheTransferAtTheNextBand) {
  Stopper stopper(ctrl_);
  StartWia(kTrueColor, 300);
  ctrl_.SetEventSink(&stopper);
  ctrl_.SetFileName(dir_ + "/stopped.tif");
  ctrl_.Acquire();
  ASSERT_TRUE(RunUntilEnded(stopper));
  EXPECT_EQ(stopper.Summary(), "started canceled");
  EXPECT_LT(stopper.percents.back(), 100);
}

TEST_F(WiaScan, TheFeederIsChosenWhenItHasPaper) {
  StartWia(kGray256, 20);
  int pages = 0;
  std::string last;
  while (pages < 20 && ctrl_.ADFReady()) {
    last = Scan("wfeed" + std::to_string(pages) + ".tif");
    if (last != "started picture done") break;
    ++pages;
  }
  // Without a paper sensor only feeding tells: the scan after the tenth
  // sheet fails, and from then on the feeder is known to be empty.
  EXPECT_EQ(pages, 10);
  EXPECT_EQ(last, "started failed");
  EXPECT_FALSE(ctrl_.ADFReady());
  capturon::SetOverrideValue(kScanner, "ADFEnabled", 1);
  capturon::SetOverrideValue(kScanner, "ADFLoaded", 0);
  EXPECT_FALSE(ctrl_.ADFReady());
}

class WiaCoarseResolution : public WiaScan {
 protected:
  WiaCoarseResolution() : WiaScan("resolution_min 0.0\nresolution_quant 100.0\n") {}
};

TEST_F(WiaCoarseResolution, AResolutionTheScannerChangesFailsTheScan) {
  StartWia(kGray256, 301);
  EXPECT_EQ(Scan("coarse.tif"), "started failed");
  ctrl_.SetResolution(300);
  EXPECT_EQ(Scan("fine.tif"), "started picture done");
}

TEST(WiaValues, SettingsMapOverTheValidValues) {
  struct Case {
    int32_t setting, first, last, expect;
  } cases[] = {{0, 0, 100, 50},    {1000, 0, 100, 100}, {-1000, 0, 100, 0},
               {-1000, 0, 255, 0}, {1000, 0, 255, 255}, {0, -100, 100, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(MapOverValues(c.setting, c.first, c.last), c.expect) << c.setting;
  // The threshold runs the other way: brightness 1000 gives 0.
  EXPECT_EQ(MapOverValues(-1000, 0, 255), 0);
  EXPECT_EQ(MapOverValues(1000, 0, 255), 255);
}

}  // namespace
}  // namespace capturon
