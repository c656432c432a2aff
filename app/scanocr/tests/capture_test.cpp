// Zandrel Tessaly - GPL-3.0-or-later
// The scan command and cycle over the real scanner control and SANE's
// test backend: pages into a new document, the start-up on a machine
// without scanners, a scanner that fails in the middle of a page, and the
// progress text.
#include "app/scanocr/capture.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/scandialogs.h"
#include "app/scanocr/tests/nullports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <dlfcn.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "app/core/usersettings.h"
#include "controls/scanner/capturonctrl.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/core/roots.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/runtime.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace captureModule::testing {
namespace {

// The dialogs need the forms runtime, and it must come before any other
// part of this program makes a plain picture application.
struct RuntimeFirst : ::testing::Environment {
  void SetUp() override { zt::forms::Runtime::Start(); }
};
[[maybe_unused]] const auto* const kRuntime = ::testing::AddGlobalTestEnvironment(new RuntimeFirst);

// SANE's test backend alone, in a configuration folder of the test's own
// (never the user's); extra lines of "test.conf" follow the base ones.
// Without the backend SANE finds no scanner at all.
void UseSaneTestBackend(const std::string& extra, bool backend = true) {
  static const std::string dir = [] {
    const std::string d = zt::testing::TestRootDir() + "/sane";
    zt::roots::EnsureDir(d);
    setenv("SANE_CONFIG_DIR", d.c_str(), 1);
    // Kept mapped: the backend leaks a buffer when a scan ends early.
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1",
                            "/usr/lib/sane/libsane-test.so.1"}) {
      if (dlopen(lib, RTLD_NOW | RTLD_NODELETE) != nullptr) break;
    }
    return d;
  }();
  zt::testing::WriteFile(dir + "/dll.conf", backend ? "test\n" : "");
  zt::testing::WriteFile(dir + "/test.conf",
                         "number_of_devices 2\nmode Gray\ndepth 8\nresolution 50.0\n"
                         "test-picture \"Grid\"\nread-limit false\nread-delay false\n"
                         "geometry_min 0.0\ngeometry_max 300.0\ntl_x 0.0\ntl_y 0.0\n"
                         "br_x 80.0\nbr_y 100.0\n" +
                             extra);
}

struct FakePorts : NullCapturePorts, ScanDocumentFocus, NullFileIntake {
  explicit FakePorts(std::string dir) : dir_(std::move(dir)) {}
  int16_t ActiveDocTag() const override { return active; }
  bool IsOpenDocTag(int doc) const override { return doc > 0 && doc <= docs; }
  bool IsPageDocument(int16_t doc) override { return IsOpenDocTag(doc) && doc != textDoc; }
  void SetActiveDocTag(int16_t doc) override { active = doc; }
  // The document, and how many pages were queued by then.
  void LeaveThumbnailView(int16_t doc) override { thumbnailsLeft.emplace_back(doc, queued.size()); }
  std::vector<std::pair<int16_t, std::size_t>> thumbnailsLeft;
  int16_t NewImageDocument() override {
    ++newDocs;
    active = ++docs;
    return active;
  }
  int32_t PageCount(int16_t doc) override { return pages[doc]; }
  std::map<int16_t, int32_t> pages;
  void LeaveHighlighter(int16_t doc) override { highlighterLeft.push_back(doc); }
  std::vector<int16_t> highlighterLeft;
  void QueueTIFFFile(int16_t doc, const std::string& path, const std::string&, bool del,
                     int16_t insert, int16_t replace) override {
    queued.push_back({doc, path, del, insert, replace});
  }
  void SetStatusText(const std::string& text) override { status = text; }
  void SetScanningState(bool on) override {
    scanning = on;
  }
  bool CanScan() override { return !capture || !capture->bScannerFailed; }
  // The scan button stands for the frame's scan commands, set up for a
  // scanner found or for none.
  void EnableToolbarButton(int16_t button, bool on) override {
    if (button != 5) return;
    scannerSet = on ? 1 : 0;
    ++setUps;
  }
  // The texts of the message boxes shown since the last ClearMessages,
  // each answered with its first button (OK); the box breaks its lines
  // at spaces and may end a short text with a break.
  zt::forms::DialogScript script;
  std::size_t cleared = 0;
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (std::size_t i = cleared; i < script.Messages().size(); ++i) {
      std::string text = script.Messages()[i].text;
      std::replace(text.begin(), text.end(), '\r', ' ');
      text.erase(text.find_last_not_of(' ') + 1);
      out.push_back(text);
    }
    return out;
  }
  void ClearMessages() { cleared = script.Messages().size(); }
  std::string Setting(const std::string& g, const std::string& k, const std::string&) override {
    return settings[g + "/" + k];
  }
  void SaveSetting(const std::string& g, const std::string& k, const std::string& v) override {
    settings[g + "/" + k] = v;
  }
  std::string MachineSetting(const std::string& k) override { return settings["M/" + k]; }
  void SaveMachineSetting(const std::string& k, const std::string& v) override {
    settings["M/" + k] = v;
  }
  std::string UniqueTempName(const std::string& prefix, const std::string& ext) override {
    return dir_ + "/" + prefix + std::to_string(++names) + "." + ext;
  }
  void SafeKill(const std::string& path) override {
    killed.push_back(path);
    std::remove(path.c_str());
  }
  // Each wait for the control counts a tenth of a second on the hand
  // clock, so a control that never answers times out without the test
  // waiting for it.
  void WaitForScanner() override {
    clock.Advance(100);
    zt::EventLoop::Ui().WaitForWork(10);
    zt::EventLoop::Ui().RunPending();
  }
  void ArmMarathonTimer() override { ++marathon; }
  int marathon = 0;
  void EnableTool(app::CommandId id, bool on) override { tools[id] = on; }
  void CheckTool(app::CommandId id, bool on) override { checked[id] = on; }
  // The frame's count-down window, when it has one: closing it ends batch
  // mode, as the window does.
  bool ShowBatchCountdown(bool on) override {
    if (!countdownWindow) return false;
    countdownShown = on;
    if (!on) capture->BatchModeEnded();
    return true;
  }
  void SetScanRun(int16_t doc, bool cancelled) override { run = {doc, cancelled}; }
  int32_t CurrentPageNumber(int16_t) override { return currentPage; }
  std::string ChooseImageFile() override {
    ++dialogs;
    return chosen;
  }
  void OpenFile(const std::string& path) override { opened.push_back(path); }
  int32_t currentPage = 0;
  int dialogs = 0;
  std::string chosen;
  std::vector<std::string> opened;
  bool TwoPageMode() const override { return twoPage; }
  void SetTwoPageMode(bool on) override { twoPage = on; }
  bool ShowNewScans() override { return showNewScans; }
  bool twoPage = false, showNewScans = true;
  std::map<app::CommandId, bool> tools, checked;
  bool countdownWindow = true, countdownShown = false;
  std::pair<int16_t, bool> run{-1, true};
  // The host's feeder timer as far as a one-sided run goes: the next
  // sheet while the feeder has paper, else the run ends.
  void ArmFeederTimer(const FeederRun& r, int32_t ms) override {
    ++feeder;
    feederRun = r;
    if (!runFeeder) return;
    zt::EventLoop::Ui().StartTimer(ms, false, [this, r] {
      if (!r.cancelled && capture->Scanner().ADFReady()) {
        capture->ContinueScanRun(r.doc);
      } else {
        SetScanningState(false);
      }
    });
  }
  FeederRun feederRun;

  struct Queued {
    int16_t doc;
    std::string path;
    bool del;
    int16_t insert, replace;
  };
  std::string dir_;
  Capture* capture = nullptr;
  zt::ManualClock clock;
  int16_t active = 0, docs = 0, textDoc = -1;
  int newDocs = 0, names = 0, feeder = 0, scannerSet = -1, setUps = 0;
  bool scanning = false, runFeeder = false;
  std::string status;
  std::vector<Queued> queued;
  std::vector<std::string> killed;
  std::map<std::string, std::string> settings;
};

// The user's settings as a test found them, given back after it.
struct KeptSettings {
  app::UserSettings kept = app::Settings;
  ~KeptSettings() { app::Settings = kept; }
};

bool NonEmptyFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

class CaptureTest : public ::testing::Test {
 protected:
  explicit CaptureTest(const std::string& conf = {}, bool backend = true) {
    UseSaneTestBackend(conf, backend);
    zt::roots::EnsureDir(zt::roots::MachineDir());
    ports_.capture = &capture_;
  }

  // One scan command, run until its page is queued or the scan ended.
  void ScanOnce(int16_t insert = -1, int16_t replace = -1) {
    RunScan([&] { capture_.ScanCommand(insert, replace); });
  }
  void RunScan(const std::function<void()>& start) {
    const std::size_t before = ports_.queued.size(), messages = ports_.Messages().size();
    start();
    ASSERT_TRUE(zt::testing::RunLoopUntil(zt::EventLoop::Ui(), [&] {
      return ports_.queued.size() > before || ports_.Messages().size() > messages;
    }));
    // The control lets the scan go after its last event.
    zt::testing::RunLoopUntil(zt::EventLoop::Ui(), [&] { return !capture_.Scanner().Scanning(); });
  }

  KeptSettings settings_;
  zt::testing::ScopedRoots roots_;
  FakePorts ports_{zt::testing::MakeTempDir("scans")};
  Capture capture_{{ports_, ports_, ports_, ports_, ports_, ports_, ports_, ports_.messageBox,
                    ports_.clock, ports_, ports_, ports_}};
};

TEST_F(CaptureTest, AFeederRunFillsOneNewDocumentSheetBySheet) {
  ports_.runFeeder = true;
  capture_.ScanCommand(-1, -1);
  ASSERT_TRUE(zt::testing::RunLoopUntil(zt::EventLoop::Ui(), [&] { return !ports_.scanning; }));
  EXPECT_TRUE(ports_.Messages().empty()) << ports_.Messages().front();
  EXPECT_EQ(ports_.scannerSet, 1);
  EXPECT_EQ(capture_.ScannerName, "frontend-tester (TWAIN)");
  EXPECT_EQ(ports_.newDocs, 1);
  // The test backend's feeder holds ten sheets.
  ASSERT_EQ(ports_.queued.size(), 10u);
  for (const auto& q : ports_.queued) {
    EXPECT_EQ(q.doc, 1);
    EXPECT_TRUE(q.del);
    EXPECT_EQ(q.insert, -1);
    EXPECT_TRUE(NonEmptyFile(q.path)) << q.path;
    EXPECT_NE(q.path.find("ZNDNewScanA"), std::string::npos);
  }
  EXPECT_EQ(capture_.Scanner().FileName(), "");
  // The feeder timer was told of the run: its document, the paper in the
  // feeder, the pages the document had before.
  EXPECT_EQ(ports_.feederRun.doc, 1);
  EXPECT_TRUE(ports_.feederRun.feederLoaded);
  EXPECT_EQ(ports_.feederRun.pagesBefore, 0);
}

TEST_F(CaptureTest, EachScanCommandAddsItsPageToTheActiveDocument) {
  for (int i = 0; i < 3; ++i) ScanOnce();
  EXPECT_EQ(ports_.newDocs, 1);
  ASSERT_EQ(ports_.queued.size(), 3u);
  for (const auto& q : ports_.queued) EXPECT_EQ(q.doc, 1);
  EXPECT_EQ(ports_.feeder, 3);  // each would go on with the next sheet
}

// Each scan goes into the active page document, whatever pages it has
// (a book is scanned page by page into it); Insert Page and Rescan Page
// place theirs; a text document never takes a scan: a new image document
// does.
TEST_F(CaptureTest, AScanGoesIntoTheActivePageDocumentElseANewOne) {
  ScanOnce();
  ASSERT_EQ(ports_.newDocs, 1);
  ports_.pages[1] = 1;
  ScanOnce();
  ports_.pages[1] = 2;
  ScanOnce(1, -1);
  ScanOnce(-1, 2);
  EXPECT_EQ(ports_.newDocs, 1);
  ASSERT_EQ(ports_.queued.size(), 4u);
  for (const auto& q : ports_.queued) EXPECT_EQ(q.doc, 1);
  EXPECT_EQ(ports_.queued[2].insert, 1);
  EXPECT_EQ(ports_.queued[3].replace, 2);

  ports_.textDoc = ++ports_.docs;
  ports_.active = ports_.textDoc;
  ports_.pages[ports_.textDoc] = 3;
  ScanOnce();
  EXPECT_EQ(ports_.newDocs, 2);
  EXPECT_EQ(ports_.queued.back().doc, ports_.docs);
  // The run counts from the new document's pages, not the text's: the
  // feeder's collate started a page late.
  EXPECT_EQ(ports_.feederRun.pagesBefore, 0);
}

// The window a page goes into leaves its thumbnail view before the page is
// queued, whether it is the scan's own document or, that one closed
// meanwhile, the active one.
TEST_F(CaptureTest, APageTurnsItsWindowFromThumbnailsBackToItsPageBeforeItIsQueued) {
  ScanOnce();
  ASSERT_EQ(ports_.queued.size(), 1u);
  const int16_t first = ports_.queued[0].doc;
  ports_.active = ++ports_.docs;
  capture_.ScanTargetDoc = 99;  // closed while its page was scanned
  capture_.Scanner().SetFileName(ports_.UniqueTempName("ZNDNewScanA", "tif"));
  capture_.OnScanDone();
  ASSERT_EQ(ports_.queued.size(), 2u);
  EXPECT_EQ(ports_.queued[1].doc, ports_.docs);
  using Left = std::vector<std::pair<int16_t, std::size_t>>;
  EXPECT_EQ(ports_.thumbnailsLeft, (Left{{first, 0u}, {ports_.docs, 1u}}));
}

// The bits of each sample of a TIFF file's first page, 0 when unreadable.
int BitsPerSample(const std::string& path) {
  TIFFSetWarningHandler(nullptr);
  TIFFSetErrorHandler(nullptr);
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (!tif) return 0;
  uint16_t bits = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFClose(tif);
  return bits;
}

// Block thresholding scans the page in greys and the threshold filter
// makes it black and white; colour scanning takes no filter.  A scan puts
// a selected highlighter down for the document it scans into.
TEST_F(CaptureTest, BlockThresholdingScansGreysThroughTheThresholdFilter) {
  capture_.SetBlockThreshold(true);
  ScanOnce();
  ASSERT_EQ(ports_.queued.size(), 1u);
  EXPECT_EQ(capture_.Scanner().GetPixelType(), 1);
  EXPECT_NE(capture_.Scanner().GetImageFilter(), nullptr);
  EXPECT_EQ(BitsPerSample(ports_.queued[0].path), 1);
  EXPECT_EQ(ports_.highlighterLeft, (std::vector<int16_t>{1}));

  capture_.bColorScanning = true;
  ScanOnce();
  EXPECT_EQ(capture_.Scanner().GetPixelType(), 2);
  EXPECT_EQ(capture_.Scanner().GetImageFilter(), nullptr);
}

// A page done without a feeder or a back side to come: marathon mode
// scans again, unless batch mode counts down instead or the user cancelled.
TEST_F(CaptureTest, APageDoneArmsTheMarathonTimerUnlessBatchOrCancelled) {
  struct Case {
    bool marathon, batch, cancelled;
    int armed;
  };
  for (const Case& c : {Case{true, false, false, 1}, Case{true, true, false, 0}, Case{true, false, true, 0},
                        Case{false, false, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.marathon) + std::to_string(c.batch) + std::to_string(c.cancelled));
    ports_.marathon = 0;
    ports_.run = {-1, true};
    app::Settings.MarathonModeOn = c.marathon;
    capture_.bBatchMode = c.batch;
    capture_.bScanCancelled = c.cancelled;
    capture_.bADFReady = capture_.bDuplexMode = capture_.bDuplexSupported = false;
    capture_.OnScanDone();
    EXPECT_EQ(ports_.marathon, c.armed);
    if (c.armed) {
      EXPECT_FALSE(ports_.run.second);  // what the timer reads of the run
    }
  }
  capture_.bBatchMode = capture_.bScanCancelled = false;
}

// Batch mode takes the feeder commands away while it counts down; leaving
// it, through the count-down window or without one, gives them back.
TEST_F(CaptureTest, BatchModeHoldsTheFeederCommandsUntilItIsLeft) {
  for (const bool window : {true, false}) {
    SCOPED_TRACE(window);
    ports_.countdownWindow = window;
    capture_.ScanTargetDoc = 2;
    capture_.SetBatchMode(true);
    EXPECT_TRUE(capture_.bBatchMode);
    EXPECT_EQ(ports_.run, (std::pair<int16_t, bool>{2, false}));
    EXPECT_FALSE(ports_.tools[app::CommandId::mnuUseADFSingle]);
    EXPECT_FALSE(ports_.tools[app::CommandId::mnuUseADFDouble]);
    EXPECT_TRUE(ports_.checked[app::CommandId::mnuBatchMode]);
    EXPECT_EQ(ports_.countdownShown, window);
    capture_.SetBatchMode(false);
    EXPECT_FALSE(capture_.bBatchMode);
    EXPECT_FALSE(ports_.countdownShown);
    EXPECT_TRUE(ports_.tools[app::CommandId::mnuUseADFSingle]);
    EXPECT_TRUE(ports_.tools[app::CommandId::mnuUseADFDouble]);
    EXPECT_FALSE(ports_.checked[app::CommandId::mnuBatchMode]);
  }
  // Out of batch mode, its end changes nothing.
  ports_.tools.clear();
  capture_.BatchModeEnded();
  EXPECT_TRUE(ports_.tools.empty());
}

// A run's next sheet (the count-down's, the feeder's) goes into the run's
// document while it is open, into a new scan otherwise.
TEST_F(CaptureTest, TheNextSheetOfARunGoesIntoTheRunsDocument) {
  RunScan([&] { capture_.ContinueScanRun(0); });
  ASSERT_EQ(ports_.queued.size(), 1u);
  EXPECT_EQ(ports_.newDocs, 1);
  ports_.active = 0;  // a scan command would make another document
  RunScan([&] { capture_.ContinueScanRun(1); });
  ASSERT_EQ(ports_.queued.size(), 2u);
  EXPECT_EQ(ports_.queued[1].doc, 1);
  EXPECT_EQ(ports_.newDocs, 1);
}

TEST_F(CaptureTest, TwoPageModeIsRefusedInColourAndOnWithoutNewScansShown) {
  const std::string colour = "Two-page mode is not available when scanning in color.";
  const std::string hidden =
      "Two-page mode is not available when \"Show New Scans\" (in the \"Scanning\" tab of the "
      "\"Options\" dialog) is turned off.";
  struct Case {
    bool colour, showNew, on, taken;
    std::string message;
  };
  const Case cases[] = {{false, true, true, true, ""},
                        {false, false, false, true, ""},
                        {false, false, true, false, hidden},
                        {true, true, true, false, colour},
                        {true, true, false, false, colour}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colour) + std::to_string(c.showNew) + std::to_string(c.on));
    ports_.ClearMessages();
    ports_.checked.clear();
    ports_.twoPage = !c.on;
    capture_.bColorScanning = c.colour;
    ports_.showNewScans = c.showNew;
    EXPECT_EQ(capture_.SetTwoPageMode(c.on), c.taken);
    EXPECT_EQ(ports_.twoPage, c.taken ? c.on : !c.on);
    EXPECT_EQ(ports_.Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
    if (c.taken) {
      EXPECT_EQ(ports_.checked[app::CommandId::mnuTwoPageMode], c.on);
    }
  }
  capture_.bColorScanning = false;
}

TEST_F(CaptureTest, ABrightnessSetBeforeTheStartUpWaitsForIt) {
  app::Settings.ScanBrightness = 200;
  capture_.SetScannerBrightness(-400);
  EXPECT_EQ(capture_.Scanner().Brightness(), 0);
  ScanOnce();
  EXPECT_EQ(capture_.Scanner().Brightness(), 200);  // the setting, at the start-up
  capture_.SetScannerBrightness(-400);
  EXPECT_EQ(capture_.Scanner().Brightness(), -400);
}

// The options' own-dialog switch before any scan keeps the choice and
// sets the feeder commands by it; it does not start the scanner.
TEST_F(CaptureTest, TheOwnDialogSwitchBeforeTheStartUpLeavesTheScannerAlone) {
  for (const bool on : {true, false}) {
    capture_.ShowScannerTWAINUI(on, false);
    EXPECT_EQ(ports_.settings["Scan/ShowTWAINUI"], on ? "True" : "False");
    EXPECT_EQ(capture_.GetScannerTWAINUISetting(), on);
    EXPECT_EQ(ports_.tools[app::CommandId::mnuBatchMode], !on);
    EXPECT_EQ(capture_.Scanner().ScanThread(), nullptr) << on;
  }
}

// Insert Image File puts the file's pages before the current page; a
// document without pages opens the file instead.
TEST_F(CaptureTest, InsertImageFileGoesBeforeTheCurrentPage) {
  struct Case {
    const char* what;
    int16_t doc;
    std::string chosen;
    int32_t currentPage;
    int dialogs;
    size_t queued, opened;
  };
  const Case cases[] = {{"before page 3", 1, "/in/a.tif", 3, 1, 1, 0},
                        {"no pages", 1, "/in/a.tif", 0, 1, 0, 1},
                        {"cancelled", 1, "", 3, 1, 0, 0},
                        {"no document", 2, "/in/a.tif", 3, 0, 0, 0}};
  ports_.docs = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ports_.queued.clear();
    ports_.opened.clear();
    ports_.dialogs = 0;
    ports_.chosen = c.chosen;
    ports_.currentPage = c.currentPage;
    capture_.InsertImageFile(c.doc);
    EXPECT_EQ(ports_.dialogs, c.dialogs);
    ASSERT_EQ(ports_.queued.size(), c.queued);
    EXPECT_EQ(ports_.opened.size(), c.opened);
    if (c.queued) {
      EXPECT_EQ(ports_.queued[0].doc, 1);
      EXPECT_EQ(ports_.queued[0].path, "/in/a.tif");
      EXPECT_FALSE(ports_.queued[0].del);
      EXPECT_EQ(ports_.queued[0].insert, 3);
      EXPECT_EQ(ports_.queued[0].replace, -1);
    }
  }
}

TEST_F(CaptureTest, ARescanReplacesOnlyItsPageAndATextDocumentGetsANewOne) {
  ports_.docs = 2;
  ports_.active = 2;
  ports_.textDoc = 2;
  ScanOnce(-1, 3);
  ASSERT_EQ(ports_.queued.size(), 1u);
  EXPECT_EQ(ports_.queued[0].doc, 3);
  EXPECT_EQ(ports_.queued[0].replace, 3);
  EXPECT_EQ(capture_.ScanReplacePage, -1);
}

TEST_F(CaptureTest, TheScannerSelectionListsTheTestScannersAndKeepsTheChoice) {
  frmScannerSelection dialog(capture_);
  ASSERT_EQ(dialog.InitScannerList(), 2);
  EXPECT_EQ(dialog.comboScanners.List(0), "frontend-tester (TWAIN)");
  EXPECT_EQ(dialog.comboScanners.List(1), "frontend-tester 2 (TWAIN)");
  dialog.comboScanners.SetListIndex(1);
  dialog.cmdOK.Click();
  EXPECT_TRUE(capture_.bScannerInitialized);
  EXPECT_EQ(capture_.ScannerName, "frontend-tester 2 (TWAIN)");
  EXPECT_EQ(ports_.settings["User/ActiveScanner"], "2");
}

class NoScanner : public CaptureTest {
 protected:
  NoScanner() : CaptureTest({}, false) {}
};

TEST_F(NoScanner, TheScanCommandSaysSoAndTheScanCommandsGo) {
  capture_.ScanCommand(-1, -1);
  EXPECT_TRUE(capture_.bScannerFailed);
  EXPECT_EQ(ports_.scannerSet, 0);
  EXPECT_EQ(ports_.Messages(), std::vector<std::string>{"There are no installed scanners available."});
  EXPECT_EQ(ports_.newDocs, 0);
  // The next scan says so again without looking for a scanner again.
  capture_.ScanCommand(-1, -1);
  EXPECT_EQ(ports_.Messages().size(), 2u);
  EXPECT_EQ(ports_.setUps, 1);
}

// What the command sets read of scanning: the start-up has run (found a
// scanner or not), and the scan settings in use.
TEST_F(NoScanner, TheCommandSetsReadAStartUpThatRanAndFoundNone) {
  app::ScanningFacts& facts = capture_;
  EXPECT_FALSE(facts.ScannerInitialized());
  capture_.ScanCommand(-1, -1);
  EXPECT_TRUE(facts.ScannerInitialized());
  EXPECT_TRUE(facts.ScannerInitFailed());
}

TEST_F(CaptureTest, TheCommandSetsReadAStartedScannerAndItsSettings) {
  app::ScanningFacts& facts = capture_;
  ScanOnce();
  EXPECT_TRUE(facts.ScannerInitialized());
  EXPECT_FALSE(facts.ScannerInitFailed());
  EXPECT_FALSE(facts.TwoPageScanPending());
  for (const bool on : {true, false}) {
    capture_.bColorScanning = on;
    capture_.bShowTWAINUI = on;
    EXPECT_EQ(facts.ColorScanningOn(), on);
    EXPECT_EQ(facts.ScannerOwnDialogInUse(), on);
  }
}

class FailingScanner : public CaptureTest {
 protected:
  FailingScanner()
      : CaptureTest("enable-test-options true\nread-status-code \"SANE_STATUS_IO_ERROR\"\n") {}
};

TEST_F(FailingScanner, AScannerLostInThePageIsReportedAndThePageFileGoes) {
  // A scanner optimisation run listens for the failure.
  struct Run : ScanEvents {
    int failed = 0;
    void PageScanFailed() override { ++failed; }
  } run;
  capture_.Advise(&run);
  ScanOnce();
  capture_.Advise(nullptr);
  EXPECT_EQ(run.failed, 1);
  EXPECT_TRUE(ports_.queued.empty());
  ASSERT_EQ(ports_.Messages().size(), 1u);
  EXPECT_EQ(ports_.Messages()[0].rfind("There was an error scanning. Make sure your scanner is turned "
                                     "on and properly connected.",
                                     0),
            0u);
  EXPECT_FALSE(ports_.scanning);
  EXPECT_EQ(capture_.ScanTargetDoc, 0);
  // The scan can be tried again.
  EXPECT_TRUE(capture_.bScannerInitialized);
}

TEST_F(NoScanner, TheScannerSelectionFindsNone) {
  frmScannerSelection dialog(capture_);
  EXPECT_EQ(dialog.InitScannerList(), 0);
}

TEST(ScanArea, LengthsAreCutAsTheDialogShowsThem) {
  struct Case {
    double value;
    bool validation;
    double cut;
  };
  const Case cases[] = {{11.6929, false, 11.69}, {8.2677, false, 8.26}, {9.8425, false, 9.842},
                        {8.2677, true, 8.26},    {123.456, true, 123.456}, {123.456, false, 123}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CutInches(c.value, c.validation), c.cut) << c.value;
}

TEST(ScanProgress, TheStatusTextNamesModeSidesPercentAndBrightness) {
  struct Case {
    bool colour, duplex, duplexSupported;
    int16_t brightness;
    int32_t percent;
    const char* text;
  };
  const Case cases[] = {
      {false, false, false, 0, 40, "B/W scanning 40% complete (50% brightness)"},
      {false, false, false, 0, 0, "B/W scanning beginning (50% brightness)"},
      {false, false, false, 10, 0, "B/W scanning beginning (50.5% brightness)"},
      {true, true, true, -1000, 5, "Color duplex scanning 5% complete (0% brightness)"},
      {false, true, false, 1000, 100, "B/W double sided scanning 100% complete (100% brightness)"},
  };
  KeptSettings kept;
  for (const Case& c : cases) {
    FakePorts ports(zt::testing::TestRootDir());
    app::Settings.ScanBrightness = c.brightness;
    Capture capture({ports, ports, ports, ports, ports, ports, ports, ports.messageBox, ports.clock,
                     ports, ports, ports});
    capture.bColorScanning = c.colour;
    capture.bDuplexMode = c.duplex;
    capture.bDuplexSupported = c.duplexSupported;
    EXPECT_EQ(capture.ScanProgressText(c.percent), c.text);
  }
}

TEST(ScanErrors, EachErrorNumberHasItsMessageAndTheTargetIsReset) {
  const std::pair<int32_t, const char*> cases[] = {
      {61, "The hard drive is full. Clear some space on the hard drive and try again."},
      {1005, "Document feeder is not ready."},
      {1113, "Scanning Cancelled."},
      {7, "There was an error scanning. Make sure your scanner is turned on and properly connected. "
          "(7)"},
  };
  for (const auto& [number, text] : cases) {
    FakePorts ports(zt::testing::TestRootDir());
    Capture capture({ports, ports, ports, ports, ports, ports, ports, ports.messageBox, ports.clock,
                     ports, ports, ports});
    capture.ScanTargetDoc = 4;
    capture.ScanReplacePage = 2;
    ports.scanning = true;
    capture.ScanError("NextScan Step 140", number);
    EXPECT_EQ(ports.Messages(), std::vector<std::string>{text});
    EXPECT_FALSE(ports.scanning);
    EXPECT_EQ(capture.ScanTargetDoc, 0);
    EXPECT_EQ(capture.ScanReplacePage, -1);
  }
}

}  // namespace
}  // namespace captureModule::testing
