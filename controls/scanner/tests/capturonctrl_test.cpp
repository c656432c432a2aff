// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/capturonctrl.h"

#include <gtest/gtest.h>

#include "controls/scanner/overrides.h"
#include "controls/scanner/scanlog.h"
#include "controls/scanner/scannererrors.h"
#include "controls/scanner/tests/controlfixture.h"
#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace capturon {
namespace {

using testing::EventSink;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

using testing::ErrorOf;

// Runs the scanner control through simulated scans, in which a file named in the machine profile
// takes the place of a page, and checks the events, errors and settings a host would see. The
// fixture writes the profile and connects sink_ to ctrl_. Tests that scan call Init() first, then
// set a file name, call Acquire() and turn the UI loop until sink_ has heard a final event. The
// events arrive through that loop, so a test that reads the sink without turning it may look too
// early.
class SimulatedScanner : public testing::ScannerTest {
 protected:
  // The members are already constructed when this body runs, so the profile is written after ctrl_
  // exists but before UseAsObject() and any call a test makes.
  SimulatedScanner() {
    SetMachine("SimulateScan", "1");
    prepared_ = dir_ + "/prepared.tif";
    WriteFile(prepared_, "a prepared page");
    // The key joins the pixel type and the resolution. Only grey at 300 has a file here, so a scan
    // with other settings fails unless the test adds a key.
    SetMachine("SimulateScanGray300", prepared_);
    ctrl_.SetEventSink(&sink_);
    ctrl_.UseAsObject();
  }
  // Starts the thread and waits for its InitializationDone.
  void Init() {
    ctrl_.SetPixelType(kGray256);
    ASSERT_TRUE(RunUntil([&] { return !sink_.events.empty(); }));
    // Nothing may reach the sink before "init".
    ASSERT_EQ(sink_.events.front(), "init");
  }

  // Declared before ctrl_ and so destroyed after it; the control holds a plain pointer to the
  // sink.
  EventSink sink_;
  CCapturonCtrl ctrl_;
  std::string prepared_;
};

TEST_F(SimulatedScanner, ScansThePreparedFileWithTheEventsOfARealScan) {
  Init();
  EXPECT_EQ(ctrl_.SourceCount(), 1);
  EXPECT_EQ(ctrl_.Sources(1), "Fake Scanner");
  EXPECT_EQ(ctrl_.Sources2(1), "Fake Scanner (Simulation)");
  // The control counts its sources from 1, so with one scanner both 0 and 2 lie outside the list
  // and give an empty name, not an error.
  EXPECT_EQ(ctrl_.Sources(0), "");
  EXPECT_EQ(ctrl_.Sources(2), "");
  EXPECT_EQ(ctrl_.SelectedSource(), 1);
  EXPECT_EQ(ctrl_.CurrentScannerName(), "Fake Scanner");
  // The scan thread looks up the overrides of the scanner selected here.
  EXPECT_EQ(ctrl_.ScanThread()->Scanner()->Name(), "Fake Scanner");
  EXPECT_TRUE(ctrl_.ScannerReady());
  ctrl_.GenerateTempFileName();
  ASSERT_FALSE(ctrl_.FileName().empty());
  ctrl_.Acquire();
  EXPECT_TRUE(ctrl_.Scanning());
  // A second Acquire() during a scan raises an error; it is not queued, and the single "started
  // done" below shows that the first scan goes on undisturbed.
  EXPECT_EQ(ErrorOf([&] { ctrl_.Acquire(); }), kErrScanInProgress);
  ASSERT_TRUE(RunUntilEnded(sink_));
  EXPECT_EQ(sink_.Summary(), "started done");
  EXPECT_EQ(sink_.percents, (std::vector<int32_t>{0, 100}));
  EXPECT_FALSE(ctrl_.Scanning());
  EXPECT_EQ(ReadFile(ctrl_.FileName()), "a prepared page");
}

TEST_F(SimulatedScanner, AMissingOrUnreadablePreparedFileFails) {
  // Set before the load below, because the log is opened during that load.
  capturon::SetOverrideValue("General", "DebugScans", 1);
  PropertyBag bag;
  ctrl_.DoPropExchange(bag, true);  // opens the diagnostic log
  ASSERT_TRUE(ScanLogIsOpen());
  Init();
  ctrl_.SetFileName(dir_ + "/out.tif");
  ctrl_.SetPixelType(kBW);  // no "SimulateScanBW300"
  ctrl_.Acquire();
  ASSERT_TRUE(RunUntilEnded(sink_));
  EXPECT_EQ(sink_.Summary(), "started failed");
  // With no file named for these settings the scan fails before the copy, so 100 is not reported.
  EXPECT_EQ(sink_.percents, (std::vector<int32_t>{0}));

  // Ended() searches the whole list, so the "failed" of the first scan would end the next wait at
  // once.
  sink_.events.clear();
  sink_.percents.clear();
  SetMachine("SimulateScanColor150", dir_ + "/missing.tif");
  ctrl_.SetPixelType(kTrueColor);
  ctrl_.SetResolution(150);
  ctrl_.Acquire();
  ASSERT_TRUE(RunUntilEnded(sink_));
  EXPECT_EQ(sink_.Summary(), "started failed");
  // Here a file is named and the copy is tried, so 100 arrives although the scan fails. A
  // percentage of 100 is no sign of success.
  EXPECT_EQ(sink_.percents, (std::vector<int32_t>{0, 100}));
  const std::string log = ReadFile(ScanLogPath());
  EXPECT_NE(log.find("No image file for SimulateScanBW300"), std::string::npos);
  EXPECT_NE(log.find("Unable to copy " + dir_ + "/missing.tif to " + dir_ + "/out.tif"),
            std::string::npos);
  EXPECT_NE(log.find("CCapturonCtrl::Acquire"), std::string::npos);
}

TEST_F(SimulatedScanner, SettingsAreCheckedAndClamped) {
  Init();
  ctrl_.SetContrast(5000);
  // Contrast and brightness are pulled to the nearer end of -1000 to 1000, while an unknown pixel
  // type or rotation raises an error and, for rotation, keeps the former value.
  EXPECT_EQ(ctrl_.Contrast(), 1000);
  ctrl_.SetBrightness(-5000);
  EXPECT_EQ(ctrl_.Brightness(), -1000);
  EXPECT_EQ(ErrorOf([&] { ctrl_.SetPixelType(3); }), kErrPixelType);
  EXPECT_EQ(ErrorOf([&] { ctrl_.SetPixelType(-1); }), kErrPixelType);
  ctrl_.SetRotation(90);
  EXPECT_EQ(ErrorOf([&] { ctrl_.SetRotation(45); }), kErrRotation);
  EXPECT_EQ(ctrl_.Rotation(), 90);
  EXPECT_STREQ(ScannerErrorText(kErrRotation), "Rotation must be by 0, 90, 180, or 270 degrees.");

  // Adaptive thresholds make black and white pages; in another pixel type
  // they are refused and stay set.
  ctrl_.SetPixelType(kBW);
  EXPECT_EQ(ErrorOf([&] { ctrl_.SetAutoBrightness(true); }), 0);
  EXPECT_EQ(ErrorOf([&] { ctrl_.SetBestBinary(true); }), 0);
  EXPECT_EQ(ctrl_.SourceCount(), 1);
  EXPECT_EQ(ErrorOf([&] { ctrl_.SetPixelType(kGray256); }), kErrNeedsAccuPage);
  // The conflict lasts beyond the call that caused it: even reading SourceCount() raises until the
  // pixel type is black and white again.
  EXPECT_EQ(ErrorOf([&] { ctrl_.SourceCount(); }), kErrNeedsAccuPage);
  EXPECT_TRUE(ctrl_.AutoBrightness());
  ctrl_.SetPixelType(kBW);
  ctrl_.SetAutoBrightness(false);
  ctrl_.SetBestBinary(false);
  EXPECT_EQ(ctrl_.SourceCount(), 1);
}

TEST_F(SimulatedScanner, OverridesAnswerForTheScanner) {
  Init();
  capturon::SetOverrideValue("Fake Scanner", "RequireADFReady", 1);
  // RequireADFReady alone stops the scan with an error raised from Acquire() itself, so no event
  // follows. Once ADFReady answers 1, the same call goes through.
  EXPECT_EQ(ErrorOf([&] { ctrl_.Acquire(); }), kErrFeederNotReady);
  capturon::SetOverrideValue("Fake Scanner", "ADFReady", 1);
  EXPECT_TRUE(ctrl_.ADFReady());
  ctrl_.SetFileName(dir_ + "/a.tif");
  ctrl_.Acquire();
  ASSERT_TRUE(RunUntilEnded(sink_));

  EXPECT_DOUBLE_EQ(ctrl_.PhysicalHeight(), 14.0);  // from the scanner
  // The section name may end in a wildcard. The sizes are whole tenths, so 85 reads as 8.5 and 110
  // as 11.0, and they replace the scanner's own 14.0 height.
  capturon::SetOverrideValue("Fake*", "PlatenSetSize", 1);
  capturon::SetOverrideValue("Fake*", "PlatenWidth", 85);
  capturon::SetOverrideValue("Fake*", "PlatenHeight", 110);
  EXPECT_DOUBLE_EQ(ctrl_.PhysicalWidth(), 8.5);
  EXPECT_DOUBLE_EQ(ctrl_.PhysicalHeight(), 11.0);
  EXPECT_FALSE(ctrl_.DuplexSupported());
  capturon::SetOverrideValue("Fake Scanner", "DuplexSupported", 1);
  EXPECT_TRUE(ctrl_.DuplexSupported());
  capturon::SetOverrideValue("Fake Scanner", "DuplexSupported", -2);
  EXPECT_FALSE(ctrl_.DuplexSupported());  // asks the scanner

  capturon::SetOverrideValue("Fake Scanner", "HoldScanner", 0);
  // The member function is used beside the free one because it also applies the change to the
  // running control. The key is matched without regard to case.
  ctrl_.SetOverrideValue("Fake Scanner", "holdscanner", 0);  // reacts at once
  EXPECT_FALSE(ctrl_.HoldScanner());
}

TEST_F(SimulatedScanner, FrozenEventsArriveInOrderOnceThawed) {
  Init();
  ctrl_.SetFileName(dir_ + "/f.tif");
  ctrl_.OnFreezeEvents(true);
  ctrl_.Acquire();
  // Waits on Scanning() because the final event is held back while frozen, so RunUntilEnded()
  // would only time out.
  ASSERT_TRUE(RunUntil([&] { return !ctrl_.Scanning(); }));
  EXPECT_EQ(sink_.Summary(), "");
  EXPECT_EQ(sink_.percents.size(), 2u);  // never held
  ctrl_.OnFreezeEvents(false);
  // The held events are delivered inside the thawing call: no loop turn lies between it and this
  // check.
  EXPECT_EQ(sink_.Summary(), "started done");
}

TEST_F(SimulatedScanner, ASimulatedCancelEndsAsCanceled) {
  Init();
  capturon::SetOverrideValue("Fake Scanner", "SimulateCancel", 1);
  ctrl_.SetFileName(dir_ + "/c.tif");
  ctrl_.OnFreezeEvents(true);  // so the stop lands before the scan ends
  ctrl_.Acquire();
  ctrl_.StopScan();
  ctrl_.OnFreezeEvents(false);
  ASSERT_TRUE(RunUntilEnded(sink_));
  EXPECT_EQ(sink_.events.back(), "canceled");
}

TEST_F(SimulatedScanner, DesignModeRefusesRunTimeMembers) {
  std::string shown;
  auto show = [&](const std::string& text, const std::string&) { shown = text; };
  {
    // The fixture's ctrl_ is still alive, so this is a second instance and the message handler is
    // called during construction.
    CCapturonCtrl other({.messages = show});
    EXPECT_EQ(shown, "Only one instance of CapturonCtrl is allowed per process.");
    other.SetClientSite(false);
    // Without a running client site, reading, writing and scanning each raise an error of their
    // own, and no scan thread is made.
    EXPECT_EQ(ErrorOf([&] { other.SourceCount(); }), kErrGetNotSupported);
    EXPECT_EQ(ErrorOf([&] { other.SetLeftMargin(1); }), kErrSetNotSupported);
    EXPECT_EQ(ErrorOf([&] { other.Acquire(); }), kErrNotInitialized);
    EXPECT_EQ(other.ScanThread(), nullptr);
  }
}

TEST_F(SimulatedScanner, PropertiesOfOlderVersionsLoadTheirDefaults) {
  PropertyBag saved;
  ctrl_.SetFileName("x.tif");
  ctrl_.SetResolution(200);
  ctrl_.DoPropExchange(saved, false);
  // The major version sits above the low 16 bits: 0x40000 is 4.0, 0x10000 is 1.0 and 0x30000 is
  // 3.0.
  EXPECT_EQ(saved.values["Version"], std::to_string(0x40000));
  CCapturonCtrl other;
  other.DoPropExchange(saved, true);
  EXPECT_EQ(other.FileName(), "x.tif");
  EXPECT_EQ(other.Resolution(), 200);
  EXPECT_TRUE(other.SCLPreferred());

  PropertyBag old;
  old.values = {{"Version", std::to_string(0x10000)}, {"SCLPreferred", "True"},
                {"FilterIgnoredScanners", "False"}};
  other.DoPropExchange(old, true);
  // The bag says "True", but a 1.0 bag is too old to hold this property, so its default is loaded
  // and the stored text is ignored.
  EXPECT_FALSE(other.SCLPreferred());
  EXPECT_FALSE(other.AutoBrightness());
  EXPECT_TRUE(other.FilterIgnoredScanners());
  old.values["Version"] = std::to_string(0x30000);
  // Set to true first, so that the check after the load can tell an unchanged value from the
  // "False" in the bag.
  other.SetFilterIgnoredScanners(true);
  other.DoPropExchange(old, true);
  EXPECT_TRUE(other.SCLPreferred());
  EXPECT_TRUE(other.FilterIgnoredScanners());  // older than 4.0: unchanged
}

TEST(DecoratedSourceName, AddsTheInterfaceUnlessNamed) {
  EXPECT_EQ(CCapturonCtrl::DecoratedSourceName("Scanjet", "WIA"), "Scanjet (WIA)");
  EXPECT_EQ(CCapturonCtrl::DecoratedSourceName("Epson TWAIN 5", "TWAIN"), "Epson TWAIN 5");
  // The search for the interface name ignores case, so "wia" already counts as naming WIA.
  EXPECT_EQ(CCapturonCtrl::DecoratedSourceName("wia-hp", "WIA"), "wia-hp");
}

}  // namespace
}  // namespace capturon
