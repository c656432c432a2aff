// Zandrel Tessaly - GPL-3.0-or-later
// The TWAIN session's states, capability negotiation and transfers against
// the fake source manager, on a loop whose clock the test moves.
#include "controls/scanner/twain.h"

#include <gtest/gtest.h>

#include <map>

#include "controls/scanner/tests/fakesourcemanager.h"
#include "controls/scanner/twainwindow.h"
#include "platform/core/eventloop.h"

namespace capturon::twain {
namespace {

using testing::FakeCap;
using testing::FakeDsm;
using testing::FakeSource;
using testing::Fix;

// Replaces the session's output hooks with recorders, so tests can read back statuses, strip rows
// and the size of a native picture. The fixture ties session, parent window and event loop
// together: window messages go into ProcessMessage when a test runs the loop or moves its clock. A
// typical test fills dsm_->sources, calls Start, scans, and then checks the recorders, the session
// state and what the fake source was sent. Overrides come from a map, so a test can change them
// between scans of one session.
class TestTwain : public CTwain {
 public:
  explicit TestTwain(SourceManagerFactory factory) : CTwain(std::move(factory)) {}
  std::vector<int32_t> statuses;
  std::vector<uint8_t> strip, image;
  uint32_t bytesPerRow = 0;
  int32_t rows = 0, expected = 0;
  int notified = 0, nativeBytes = 0;
  std::map<std::string, int32_t> overrides;

  void ReportStatus(int32_t s) override { statuses.push_back(s); }
  int BeginImage(uint32_t bpr, int32_t, int32_t stripBytes, int32_t height, int16_t) override {
    bytesPerRow = bpr;
    expected = height;
    // At least one whole row is allocated, even when stripBytes is smaller than bpr.
    strip.assign(std::max<std::size_t>(static_cast<std::size_t>(stripBytes), bpr), 0);
    return 1;
  }
  uint8_t* GetStripBuffer() override { return strip.data(); }
  std::size_t StripBufferBytes() const override { return strip.size(); }
  void SetBytesPerLine(uint32_t bpr) override { bytesPerRow = bpr; }
  void AddLines(int32_t n) override {
    // Only the first byte of each row is kept. That is enough to show a lost, repeated or swapped
    // row, since the memory scan expects 0 to 5 from its six rows.
    for (int32_t i = 0; i < n; ++i) image.push_back(strip[static_cast<std::size_t>(i) * bytesPerRow]);
    rows += n;
  }
  void SetNativePicture(TW_HANDLE dib) override {
    // This override frees the block, so the size has to be read first.
    nativeBytes = static_cast<int>(TwSize(dib));
    TwFree(dib);
  }
  void NotifyTransferReady() override { ++notified; }
  int32_t Override(const std::string& key, int32_t def) const override {
    const auto it = overrides.find(key);
    return it == overrides.end() ? def : it->second;
  }
  // The scanner's name is ignored: one map answers for all sources, including the InitADFEnabled
  // question in OpenSource.
  int32_t OverrideFor(const std::string&, const std::string& key, int32_t def) const override {
    return Override(key, def);
  }
};

// A flatbed with the capabilities a memory scan negotiates.
FakeSource Flatbed(std::string name = "Flatbed TWAIN") {
  FakeSource s;
  s.name = std::move(name);
  // The number after an enumeration's values is the index of the current one, not the value
  // itself: the pixel units are chosen with current = 2. A range lists minimum, maximum, step,
  // default and current. Fix(8, 32768) is 8.5, as the second part counts 65536ths.
  s.caps = {
      {ICAP_PIXELTYPE, {TWON_ENUMERATION, TWTY_UINT16, {0, 1, 2}, 1}},
      {ICAP_PIXELFLAVOR, {TWON_ONEVALUE, TWTY_UINT16, {0}}},
      {ICAP_BITDEPTH, {TWON_ONEVALUE, TWTY_UINT16, {8}}},
      {ICAP_UNITS, {TWON_ENUMERATION, TWTY_UINT16, {TWUN_INCHES, TWUN_CENTIMETERS, TWUN_PIXELS}, 0}},
      {ICAP_XRESOLUTION, {TWON_ONEVALUE, TWTY_FIX32, {Fix(100)}}},
      {ICAP_YRESOLUTION, {TWON_ONEVALUE, TWTY_FIX32, {Fix(100)}}},
      {ICAP_BRIGHTNESS, {TWON_RANGE, TWTY_FIX32, {Fix(-1000), Fix(1000), Fix(1), 0, Fix(5)}}},
      {ICAP_CONTRAST, {TWON_RANGE, TWTY_FIX32, {Fix(0), Fix(255), Fix(1), 0, Fix(5)}}},
      {ICAP_THRESHOLD, {TWON_ONEVALUE, TWTY_FIX32, {Fix(128)}}},
      {ICAP_PHYSICALWIDTH, {TWON_ONEVALUE, TWTY_FIX32, {Fix(8, 32768)}}},
      {ICAP_PHYSICALHEIGHT, {TWON_ONEVALUE, TWTY_FIX32, {Fix(11)}}},
      {ICAP_XFERMECH, {TWON_ENUMERATION, TWTY_UINT16, {TWSX_NATIVE, TWSX_MEMORY}, 0}},
      {CAP_INDICATORS, {TWON_ONEVALUE, TWTY_BOOL, {1}}},
      {CAP_DEVICEONLINE, {TWON_ONEVALUE, TWTY_BOOL, {1}}},
  };
  return s;
}

class TwainSession : public ::testing::Test {
 protected:
  TwainSession()
      : dsm_(std::make_shared<FakeDsm>()),
        loop_(&clock_),
        twain_(testing::FakeSourceManagers(dsm_)),
        window_(loop_, [this](const TwMessage& m) { twain_.ProcessMessage(m); }, "ZNDL TWAIN Parent") {}

  // The sources must be in dsm_ before this call, because the list is read here. Enumerating opens
  // the manager and closes it again, which leaves a fresh session in state 2. A failed ASSERT
  // leaves only this helper, not the test that called it.
  void Start() {
    twain_.SetAppIdentity(1, 0, 13, 1, "1.0", "Zandrel Educational Systems, Inc.", "Zandrel",
                          "Capturon.ocx");
    ASSERT_TRUE(twain_.EnsureSourceManager());
    twain_.SetParentWindow(&window_);
    twain_.EnumerateSources();
  }
  // Asks for a memory scan and lets the loop deliver the source's events.
  void Scan(uint16_t dpi = 300, int16_t pixelType = 1, int16_t brightness = 0) {
    twain_.SetTransferRequested(true);
    twain_.BeginAcquireMemory(dpi, pixelType, brightness, 0);
    loop_.RunPending();
  }

  // Construction follows this order: the loop needs the clock, the session needs the fake manager,
  // and the window needs the loop and a session to pass its messages to.
  std::shared_ptr<FakeDsm> dsm_;
  zt::ManualClock clock_;
  zt::EventLoop loop_;
  TestTwain twain_;
  CLoopTwainWindow window_;
};

TEST_F(TwainSession, WithoutASourceManagerEveryScanFailsAtOnce) {
  TestTwain twain(testing::NoSourceManager());
  EXPECT_FALSE(twain.EnsureSourceManager());
  twain.SetParentWindow(&window_);
  twain.EnumerateSources();
  EXPECT_EQ(twain.SourceCount(), 0);
  twain.BeginAcquireMemory(300, 1, 0, 0);
  EXPECT_EQ(twain.statuses, (std::vector<int32_t>{-4}));
  EXPECT_EQ(twain.State(), 1);
  EXPECT_FALSE(twain.IsFeederReady());
  // OpenAsNeeded fails at the manager, so PlatenInches hands back the fallback it was given.
  EXPECT_DOUBLE_EQ(twain.GetPhysicalWidth(), 8.5);
}

TEST_F(TwainSession, AMemoryScanWalksTheStatesAndDeliversEveryRow) {
  dsm_->sources = {Flatbed("Other"), Flatbed()};
  dsm_->defaultSource = 1;
  Start();
  EXPECT_EQ(twain_.State(), 2);  // the list leaves the session as it was
  ASSERT_EQ(twain_.SourceCount(), 2);
  EXPECT_EQ(twain_.SelectedSource(), 1);  // the manager's default
  EXPECT_EQ(twain_.GetSourceName(0), "Other");
  Scan();
  // The list opens with -1, goes on with percentages and closes with one final code: -2 here for a
  // finished scan, and -3 for a cancelled and -4 for a failed one in the tests below.
  EXPECT_EQ(twain_.statuses, (std::vector<int32_t>{-1, 0, 50, 100, -2}));
  EXPECT_EQ(twain_.rows, 6);
  EXPECT_EQ(twain_.image, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(dsm_->stripsDelivered, 0);  // reset by the end of the transfer
  // Nothing was pending, so MSG_ENDXFER took the state from 7 to 5 and no further. Closing is left
  // to the 4000 ms timer that EndTransfer sets.
  EXPECT_EQ(twain_.State(), 5);
  EXPECT_EQ(window_.Caption(), "ZNDL TWAIN Parent");
  // The close delay closes the source, or only disables it to hold it.
  loop_.AdvanceTime(4000);
  EXPECT_EQ(twain_.State(), 3);
  twain_.SetHoldScanner(true);
  twain_.statuses.clear();
  Scan();
  loop_.AdvanceTime(4000);
  EXPECT_EQ(twain_.State(), 4);
}

TEST_F(TwainSession, SettingsBecomeCapabilities) {
  // The threshold runs against the brightness: -1000 is expected to give 255 and 1000 to give 0.
  // Brightness 0 lies halfway, at 127.5, of which the whole part 127 is compared.
  struct Case {
    const char* name;
    int32_t usesThreshold;
    int16_t pixelType, brightness;
    uint16_t cap;
    int32_t expected;  // the whole part sent, or INT32_MIN: not sent
  } cases[] = {
      {"threshold for black and white", 1, 0, 0, ICAP_THRESHOLD, Fix(127)},
      {"no brightness then", 1, 0, 0, ICAP_BRIGHTNESS, INT32_MIN},
      {"grey keeps its brightness", 1, 1, 400, ICAP_BRIGHTNESS, Fix(400)},
      {"threshold 255", 1, 0, -1000, ICAP_THRESHOLD, Fix(255)},
      {"threshold 0", 1, 0, 1000, ICAP_THRESHOLD, Fix(0)},
      {"flavour for black and white", 0, 0, 0, ICAP_PIXELFLAVOR, INT32_MIN},  // already 0
      {"resolution", 0, 1, 0, ICAP_XRESOLUTION, Fix(300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dsm_->sources = {Flatbed()};
    // The fake's log of settings outlives a case. Without the clear, SetCount and LastSet could
    // answer with what an earlier case sent.
    dsm_->sets.clear();
    twain_.overrides = {{"BrightnessUsesThreshold", c.usesThreshold}};
    Start();
    twain_.SetupScan(300, c.pixelType, c.brightness, 0);
    if (c.expected == INT32_MIN) {
      EXPECT_EQ(dsm_->SetCount(c.cap), 0);
    } else {
      // A logged Fix32 has its whole part in the low 16 bits, so the mask compares whole parts and
      // lets any fraction pass.
      EXPECT_EQ(dsm_->LastSet(c.cap) & 0xFFFF, c.expected & 0xFFFF);
    }
    // Closes the source this case opened, so that the next case opens its own instead of going on
    // with this one.
    twain_.CloseDownTo(2);
  }
}

TEST_F(TwainSession, BrightnessAndContrastAreMappedOverTheSourcesRange) {
  // Setting 500 is three quarters of the way from -1000 to 1000. Three quarters of 0..255 is
  // 191.25, hence contrast 191, while brightness keeps its number because both scales are the
  // same.
  struct Case {
    int16_t setting;
    int32_t brightness, contrast;  // over -1000..1000 and 0..255
  } cases[] = {{-1000, -1000, 0}, {0, 0, 127}, {1000, 1000, 255}, {500, 500, 191}};
  for (const Case& c : cases) {
    dsm_->sources = {Flatbed()};
    dsm_->sets.clear();
    Start();
    twain_.SetupScan(300, 1, c.setting, c.setting);
    // The cast to int16_t brings back the sign that the mask removed, which the -1000 case needs.
    EXPECT_EQ(static_cast<int16_t>(dsm_->LastSet(ICAP_BRIGHTNESS) & 0xFFFF), c.brightness)
        << c.setting;
    EXPECT_EQ(static_cast<int16_t>(dsm_->LastSet(ICAP_CONTRAST) & 0xFFFF), c.contrast)
        << c.setting;
    twain_.CloseDownTo(2);
  }
}

TEST_F(TwainSession, ResolutionAndFrameFollowTheUnits) {
  FakeSource cm = Flatbed();
  cm.caps[ICAP_UNITS].current = 1;  // centimetres
  dsm_->sources = {cm};
  Start();
  twain_.SetupScan(300, 1, 0, 0);
  // 300 dots per inch are 300 / 2.54 = 118.1102 per centimetre. The fraction times 65536 gives
  // 7224, cut to a whole number.
  EXPECT_EQ(dsm_->LastSet(ICAP_XRESOLUTION), Fix(118, 7224));
  EXPECT_EQ(dsm_->LastSet(ICAP_YRESOLUTION), Fix(118, 7224));
  twain_.CloseDownTo(2);

  // Inches: the whole platen, (0, 0, 8.5, 11).
  dsm_->sources = {Flatbed()};
  dsm_->layoutSets = 0;
  Start();
  twain_.SetupScan(300, 1, 0, 0);
  const TW_FRAME inches = dsm_->sources[0].layout;
  EXPECT_EQ(inches.Right.Whole, 8);
  EXPECT_EQ(inches.Right.Frac, 32768);
  EXPECT_EQ(inches.Bottom.Whole, 11);
  EXPECT_EQ(dsm_->layoutSets, 1);
  twain_.SetupScan(300, 1, 0, 0);  // the same frame is not sent again
  EXPECT_EQ(dsm_->layoutSets, 1);
  twain_.CloseDownTo(2);

  // Pixels at 300 dpi: (0, 0, 2549, 3299).
  FakeSource px = Flatbed();
  px.caps[ICAP_UNITS].current = 2;
  px.caps[ICAP_PHYSICALWIDTH].values = {Fix(2550)};
  px.caps[ICAP_PHYSICALHEIGHT].values = {Fix(3300)};
  dsm_->sources = {px};
  dsm_->layoutSets = 0;
  Start();
  twain_.SetupScan(300, 1, 0, 0);
  // The edges name the last pixel counted from 0, so each is one less than the 2550 by 3300 size.
  // The resolution stays at 300, as pixel units call for no conversion.
  EXPECT_EQ(dsm_->sources[0].layout.Right.Whole, 2549);
  EXPECT_EQ(dsm_->sources[0].layout.Bottom.Whole, 3299);
  EXPECT_EQ(dsm_->LastSet(ICAP_XRESOLUTION), Fix(300));
}

TEST_F(TwainSession, PendingImagesTransferAtOnce) {
  FakeSource s = Flatbed();
  s.pendingAfter = 2;
  dsm_->sources = {s};
  Start();
  Scan();
  EXPECT_EQ(twain_.State(), 6);  // Count 2 after MSG_ENDXFER
  twain_.statuses.clear();
  // The fake now sends no ready message on enabling, and the loop is not run again. The second
  // scan can therefore finish only through the image already waiting in state 6.
  dsm_->sources[0].readyOnEnable = false;
  twain_.SetTransferRequested(true);
  twain_.BeginAcquireMemory(300, 1, 0, 0);  // no MSG_XFERREADY needed
  EXPECT_EQ(twain_.statuses.back(), -2);
}

TEST_F(TwainSession, TheWaitingTimerEndsAScanThatNeverStarts) {
  FakeSource s = Flatbed();
  s.readyOnEnable = false;
  dsm_->sources = {s};
  twain_.overrides = {{"ShowUI", 1}};
  Start();
  Scan();
  EXPECT_EQ(window_.Caption(), "ZNDL TWAIN Parent - Waiting for MSG_XFERREADY");
  loop_.AdvanceTime(20000);
  EXPECT_TRUE(twain_.statuses.empty());  // the source shows its own window: no time limit
  twain_.CloseDownTo(2);

  twain_.overrides.clear();
  Scan();
  // The limit is exactly 10000 ms: nothing is reported at 9999, and the failure comes with the
  // next millisecond.
  loop_.AdvanceTime(9999);
  EXPECT_TRUE(twain_.statuses.empty());
  loop_.AdvanceTime(1);
  EXPECT_EQ(twain_.statuses, (std::vector<int32_t>{-4}));
  EXPECT_EQ(twain_.State(), 2);  // unloaded and loaded afresh
}

TEST_F(TwainSession, ASourceThatCannotBeEnabledFailsTheScanAndStaysOpen) {
  FakeSource s = Flatbed();
  s.enableFails = true;
  dsm_->sources = {s};
  Start();
  // Opening by hand puts the session in state 4 before the scan. Otherwise it would begin in state
  // 2, and ending in 4 would not show a return to the starting point.
  twain_.OpenSourceManager();
  twain_.OpenSource();
  Scan();
  EXPECT_EQ(twain_.statuses, (std::vector<int32_t>{-4}));
  EXPECT_EQ(twain_.State(), 4);  // back to where the attempt began
}

// A source closed before its page (its dialog left with Cancel): the scan
// ends as cancelled, so the user is told of no scanner failure.
TEST_F(TwainSession, ASourceThatClosesBeforeTheTransferCancelsTheScan) {
  FakeSource s = Flatbed();
  s.readyOnEnable = false;
  s.closeOnEnable = true;
  dsm_->sources = {s};
  Start();
  Scan();
  EXPECT_EQ(twain_.statuses, (std::vector<int32_t>{-3}));
  EXPECT_EQ(twain_.State(), 3);
}

TEST_F(TwainSession, StopAndFailureDuringTheStrips) {
  FakeSource s = Flatbed();
  // Strips count from 0, so this fails the second one; the first still arrives and reports 50. A
  // value of -1 further down means that none fails.
  s.failStrip = 1;
  dsm_->sources = {s};
  Start();
  Scan();
  EXPECT_EQ(twain_.statuses, (std::vector<int32_t>{-1, 0, 50, -4}));
  EXPECT_EQ(twain_.State(), 5);

  // A stop during the strips ends after the strip in progress.
  dsm_->sources[0].failStrip = -1;
  twain_.statuses.clear();
  twain_.CloseDownTo(3);  // the source asked to close
  twain_.SetTransferRequested(true);
  twain_.BeginAcquireMemory(300, 1, 0, 0);
  // The request is made before the loop delivers the ready event, yet one strip still comes
  // through, which shows that the stop takes effect between strips.
  twain_.RequestCancel();
  loop_.RunPending();
  EXPECT_EQ(twain_.statuses.back(), -3);
  EXPECT_EQ(twain_.statuses.size(), 4u);  // -1, 0, the first strip, -3
  EXPECT_EQ(twain_.State(), 5);
}

TEST_F(TwainSession, AnImageOfUnknownLengthIsTakenWhole) {
  FakeSource s = Flatbed();
  s.length = -1;
  s.rows = 7;
  dsm_->sources = {s};
  Start();
  Scan();
  EXPECT_EQ(twain_.expected, -1);
  EXPECT_EQ(twain_.rows, 7);
  // Without a known height there is no total to take a percentage of, so nothing is reported
  // between 0 and -2.
  EXPECT_EQ(twain_.statuses, (std::vector<int32_t>{-1, 0, -2}));
}

TEST_F(TwainSession, NativeTransfers) {
  // A source that refuses memory transfers ends in a native one.
  FakeSource s = Flatbed();
  s.caps[ICAP_XFERMECH] = {TWON_ENUMERATION, TWTY_UINT16, {TWSX_NATIVE}, 0};
  dsm_->sources = {s};
  Start();
  Scan();
  EXPECT_EQ(twain_.statuses, (std::vector<int32_t>{-1, 0, 100, -2}));
  // A 40-byte bitmap header, a palette of 256 entries of 4 bytes, and six rows of 8 bytes.
  EXPECT_EQ(twain_.nativeBytes, 40 + 1024 + 8 * 6);
  EXPECT_EQ(twain_.State(), 2);  // nothing pending: closed down

  // An image already waiting is fetched from the loop.
  dsm_->sources[0].pendingAfter = 1;
  twain_.statuses.clear();
  Scan();
  EXPECT_EQ(twain_.State(), 6);
  twain_.statuses.clear();
  twain_.BeginAcquireNative(300, 1, 0, 0);
  // Even with an image waiting, the native path needs a turn of the loop. The memory path in
  // PendingImagesTransferAtOnce finishes inside the call.
  EXPECT_TRUE(twain_.statuses.empty());
  loop_.AdvanceTime(10);
  EXPECT_EQ(twain_.statuses.back(), -2);
}

TEST_F(TwainSession, TransferReadySimulationFollowsDuplex) {
  FakeSource s = Flatbed();
  s.caps[CAP_FEEDERENABLED] = {TWON_ONEVALUE, TWTY_BOOL, {1}};
  s.caps[CAP_FEEDERLOADED] = {TWON_ONEVALUE, TWTY_BOOL, {1}};
  s.caps[CAP_DUPLEXENABLED] = {TWON_ONEVALUE, TWTY_BOOL, {0}};
  dsm_->sources = {s};
  twain_.overrides = {{"SimulateTransferReady", 1}};
  Start();
  twain_.SetDuplexEnabled(true);
  Scan();
  loop_.AdvanceTime(200);
  // With duplex on, setting 1 gives no notice even after 200 ms. Setting 3 gives one, at 200 ms
  // and not at 199.
  EXPECT_EQ(twain_.notified, 0);
  twain_.overrides = {{"SimulateTransferReady", 3}};
  twain_.CloseDownTo(3);
  Scan();
  loop_.AdvanceTime(199);
  EXPECT_EQ(twain_.notified, 0);
  loop_.AdvanceTime(1);
  EXPECT_EQ(twain_.notified, 1);
}

TEST_F(TwainSession, SourceQuestions) {
  // The prefix that IsDeviceOnline looks for ends in a space. This name matches and counts as
  // online unasked; the next one lacks the space, so its answer of 0 is believed.
  FakeSource wise = Flatbed("ScanWise 2");
  wise.caps[CAP_DEVICEONLINE].values = {0};
  FakeSource almost = Flatbed("ScanWise");
  almost.caps[CAP_DEVICEONLINE].values = {0};
  FakeSource sizes = Flatbed("Sizes");
  // Letter, legal, A4, then a wider but shorter size: legal has the most area.
  sizes.caps[ICAP_SUPPORTEDSIZES] = {TWON_ENUMERATION, TWTY_UINT16, {3, 4, 1, 14}, 0};
  FakeSource empty = Flatbed("Empty sizes");
  // Both codes have zero area in the size table, so ChooseLargestPageSize finds no winner and
  // sends nothing.
  empty.caps[ICAP_SUPPORTEDSIZES] = {TWON_ENUMERATION, TWTY_UINT16, {17, 18}, 0};
  dsm_->sources = {wise, almost, sizes, empty};
  Start();
  ASSERT_TRUE(twain_.SelectSource(0));
  EXPECT_TRUE(twain_.IsDeviceOnline());
  ASSERT_TRUE(twain_.SelectSource(1));
  EXPECT_FALSE(twain_.IsDeviceOnline());
  ASSERT_TRUE(twain_.SelectSource(2));
  ASSERT_TRUE(twain_.OpenSource() || twain_.State() >= 4);
  EXPECT_EQ(dsm_->LastSet(ICAP_SUPPORTEDSIZES), TWSS_USLEGAL);
  ASSERT_TRUE(twain_.SelectSource(3));
  dsm_->sets.clear();
  twain_.OpenSource();
  EXPECT_EQ(dsm_->SetCount(ICAP_SUPPORTEDSIZES), 0);
  EXPECT_FALSE(twain_.SelectSource(4));

  // The platen overrides are tenths: 85 becomes 8 and 5/10 of 65536, which is 32768, and 110
  // becomes 11 with no fraction.
  twain_.overrides = {{"PlatenSetSize", 1}, {"PlatenWidth", 85}, {"PlatenHeight", 110}};
  TW_FIX32 w{}, h{};
  ASSERT_TRUE(twain_.GetPlatenSize(w, h));
  EXPECT_EQ(w.Whole, 8);
  EXPECT_EQ(w.Frac, 32768);
  EXPECT_EQ(h.Whole, 11);
  EXPECT_EQ(h.Frac, 0);
}

TEST_F(TwainSession, FeederReadiness) {
  struct Case {
    const char* name;
    // A value of -1 leaves the question to the source, while 0 or 1 settles it. Fixed values can
    // therefore report a ready feeder on a source that has none, or refuse one that is loaded.
    int32_t adfEnabled, adfLoaded;
    bool hasFeeder, loaded, ready;
  } cases[] = {
      {"loaded feeder", -1, -1, true, true, true},
      {"empty feeder", -1, -1, true, false, false},
      {"no feeder cap", -1, -1, false, false, false},
      {"fixed enabled and loaded", 1, 1, false, false, true},
      {"fixed not loaded", 1, 0, true, true, false},
      {"fixed no feeder", 0, 1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSource s = Flatbed();
    if (c.hasFeeder) {
      // The feeder starts switched off, so a ready answer also proves that IsFeederReady turned it
      // on, closed the source and asked again after reopening it.
      s.caps[CAP_FEEDERENABLED] = {TWON_ONEVALUE, TWTY_BOOL, {0}};
      s.caps[CAP_FEEDERLOADED] = {TWON_ONEVALUE, TWTY_BOOL, {c.loaded ? 1 : 0}};
    }
    dsm_->sources = {s};
    twain_.overrides = {{"ADFEnabled", c.adfEnabled}, {"ADFLoaded", c.adfLoaded}};
    Start();
    twain_.SelectSource(0);
    twain_.OpenSourceManager();
    twain_.OpenSource();  // a source opened anew is asked about its feeder again
    EXPECT_EQ(twain_.IsFeederReady(), c.ready);
    twain_.CloseDownTo(2);
  }
}

}  // namespace
}  // namespace capturon::twain
