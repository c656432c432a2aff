// Zandrel Tessaly - GPL-3.0-or-later
// Scanner optimisation runs: which settings each test scan is made with,
// which settings are kept, and the refusals and failures.
#include "app/scanocr/scanoptimize.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/frameface/messagebox.h"

namespace captureModule {
namespace {

// Runs the scanner optimiser against fakes and checks the scans it makes and the settings it
// leaves behind. FakePorts holds the settings as plain fields, copies them into a Shot at each
// scan command, and works out the page statistics from the settings in force, so a test picks the
// winning setting by choosing a score function. FakeView records captions and messages and keeps
// the two timers as flags. OptRun ties these together: Go() loads the view and starts a run, and
// Finish() then plays the part of recognition and the timers until the run stops.
struct Shot {
  int16_t insertBefore, replacePage, brightness;
  bool thresholding, despeckle;
  int16_t engine;
};

// One object answers for scanner, documents and recognition, and setters write the same fields
// that getters read. What the fields hold after a run is therefore what the optimiser left in
// force.
class FakePorts : public OptimizationScanner, public OptimizationDocuments, public OptimizationRecognition {
 public:
  void StartScannerOnce() override {}
  app::Dialogs dialogs;  // standing alone
  // The values are copied in Shot's member order at the moment of the scan, so later setting
  // changes do not alter a recorded shot. No page arrives by itself: the test reports it through
  // ProcessScanOptimization().
  void ScanCommand(int16_t insertBefore, int16_t replacePage) override {
    shots.push_back({insertBefore, replacePage, brightness, thresholding, despeckle, engine});
  }
  int16_t Brightness() override { return brightness; }
  void SetBrightness(int16_t v) override { brightness = v; }
  bool SaveBrightnessOn() override { return saveBrightness; }
  void SaveBrightness(int16_t v) override { savedBrightness = v; }
  int16_t ScannerDefaultBrightness() const override { return 0; }
  void SetScannerBrightness(int16_t) override {}
  bool LoadBlockThreshold() override { return thresholding; }
  void SetBlockThreshold(bool on) override { thresholding = on; }
  bool Despeckle() override { return despeckle; }
  // The saved copy changes only when save is true, which keeps a trial switch apart from one meant
  // to last.
  void SetDespeckle(bool on, bool save) override {
    despeckle = on;
    if (save) savedDespeckle = on;
  }
  std::vector<int16_t> InstalledEngines() override { return engines; }
  int16_t OcrEngineInForce() override { return engine; }
  void SelectOcrEngine(int16_t code, bool) override { engine = code; }
  bool GetScannerTWAINUISetting() const override { return dialog; }
  void ShowScannerTWAINUI(bool on, bool) override { dialog = on; }
  bool ColorScanning() const override { return colour; }
  void TurnColorScanning(bool on) override { colour = on; }
  int16_t RepeatDelay() override { return 2; }
  void Advise(ScanEvents*) override {}
  bool AnyShowsPicture() override { return imageDocsOpen; }
  // Tags count up from 1, and 0 stands for a failure to create. A run that opens two documents
  // therefore closes 1 and 2.
  int16_t NewImageDocument() override { return noDocument ? 0 : ++lastDoc; }
  void CloseDocument(int16_t doc) override { closed.push_back(doc); }
  // The answer depends only on whether a scan has been made, not on which document is asked about.
  int32_t CurrentPageNumber(int16_t) override { return shots.empty() ? 0 : 1; }
  // A score becomes suspect characters out of 100: score 80 gives 20 suspects and none illegible.
  // A blank page has no characters and no suspects either, so an error count alone would make it
  // look perfect.
  bool PageStatistics(int16_t, int32_t& characters, int32_t& illegible, int32_t& suspect) override {
    characters = blank(*this) ? 0 : 100;
    illegible = 0;
    suspect = blank(*this) ? 0 : 100 - score(*this);
    return true;
  }

  // The starting -9999 lies outside the brightnesses these tests use, so a later match shows that
  // a save took place.
  int16_t brightness = 0, savedBrightness = -9999, engine = 1, lastDoc = 0;
  bool thresholding = false, despeckle = false, savedDespeckle = false;
  bool saveBrightness = true, dialog = false, colour = false, imageDocsOpen = false, noDocument = false;
  std::vector<int16_t> engines{1};
  std::vector<int16_t> closed;
  std::vector<Shot> shots;
  // The function is called when statistics are asked for and sees the settings of that moment. The
  // default gives 50 for all settings, which makes each comparison a tie.
  std::function<int(const FakePorts&)> score = [](const FakePorts&) { return 50; };
  // The scan shows no text at all (washed out, or black).
  std::function<bool(const FakePorts&)> blank = [](const FakePorts&) { return false; };
};

class FakeView : public OptimizationView {
 public:
  void ShowCaption(const std::string& c) override { caption = c; }
  void SetRunning(bool r) override { running = r; }
  void Message(const std::string& text) override { messages.push_back(text); }
  bool AskOkCancel(const std::string& text) override {
    asked = text;
    return answerOk;
  }
  // The flag picks the timer: true for the engine switch, false for the next scan. No time passes
  // here; a test calls the tick methods itself.
  void StartTimer(bool s) override { (s ? switchTimer : againTimer) = true; }
  void StopTimer(bool s) override { (s ? switchTimer : againTimer) = false; }

  std::string caption, asked;
  bool running = false, answerOk = true, againTimer = false, switchTimer = false;
  std::vector<std::string> messages;
};

// Members are built in declaration order, so ports and view must stay above run, which is handed
// ports while being built.
struct OptRun {
  FakePorts ports;
  FakeView view;
  ScanOptimizer run{{ports, ports, ports.dialogs, ports}};

  // The view has to be loaded before Go(). The refused flag is dropped, so tests see a refusal
  // through the false result and the messages.
  bool Go(OptimizationChoice c) {
    run.Load(view);
    bool refused = false;
    return run.Go(c, refused);
  }
  // Each scan recognised, each timer run out, until the run ends.
  void Finish() {
    // The limit of 200 rounds stops a run that would not end, so that a test fails on its
    // expectations instead of hanging.
    for (int guard = 0; run.Running() && guard < 200; ++guard) {
      run.ProcessScanOptimization();
      // Two ticks match the RepeatDelay() of 2. The loop ends early once the timer has been
      // stopped.
      for (int tick = 0; tick < 2 && view.againTimer; ++tick) run.ScanAgainTick();
      for (int tick = 0; tick < 2 && view.switchTimer; ++tick) run.SwitchEngineTick();
    }
  }
};

TEST(ScanOptimization, GoRefusesWhatCannotRun) {
  struct Case {
    const char* what;
    OptimizationChoice choice;
    bool imageDocsOpen, answerOk, noDocument;
    const char* message;
  };
  // In each choice the first flag is brightness and the last is the OCR engine. A null message
  // means that the refusal must be silent, as after a cancelled question.
  const Case cases[] = {
      {"only the engine", {false, false, false, true}, false, true, false,
       "You must select at least one item other than OCR Engine to optimize."},
      {"nothing", {}, false, true, false, "You must select at least one item other than OCR Engine to optimize."},
      {"engine with an image open", {true, false, false, true}, true, true, false,
       "You cannot optimize for OCR Engine while any image documents are open."},
      {"cancelled", {true, false, false, false}, false, false, false, nullptr},
      {"no document", {true, false, false, false}, false, true, true,
       "Unable to create an image document to optimize the scanner."},
  };
  for (const Case& c : cases) {
    // A fresh run for each case keeps messages and shots from one refusal out of the next.
    OptRun r;
    r.ports.imageDocsOpen = c.imageDocsOpen;
    r.ports.noDocument = c.noDocument;
    r.view.answerOk = c.answerOk;
    EXPECT_FALSE(r.Go(c.choice)) << c.what;
    EXPECT_FALSE(r.run.Running()) << c.what;
    EXPECT_TRUE(r.ports.shots.empty()) << c.what;
    if (c.message) {
      ASSERT_EQ(r.view.messages.size(), 1u) << c.what;
      EXPECT_EQ(r.view.messages[0], c.message) << c.what;
    } else {
      EXPECT_TRUE(r.view.messages.empty()) << c.what;
    }
  }
}

TEST(ScanOptimization, BrightnessSearchesTheBestTwentyWideIntervalInSevenScans) {
  // With this score the first four scans give 75, 85, 65 and 45, so the search goes on between the
  // first two, where -500, -400 and -300 give 80, 85 and 90.
  OptRun r;
  // The page reads best at scanner value -300 (level 35); the run finds it.
  r.ports.score = [](const FakePorts& p) { return 90 - std::abs(p.brightness + 300) / 20; };
  ASSERT_TRUE(r.Go({true, false, false, false}));
  EXPECT_NE(r.view.asked.find("which will require 7 scans."), std::string::npos);
  // Go() has already commanded the first scan, but the count drops only when a scan's result is
  // processed, so all seven still remain.
  EXPECT_EQ(r.view.caption, "Scanner Optimization - 7 Scans Remaining...");
  EXPECT_TRUE(r.view.running);
  r.Finish();
  std::vector<int16_t> levels;
  for (const Shot& s : r.ports.shots) levels.push_back(s.brightness);
  // 20, 40, 60, 80; then 25, 30, 35 inside 20..40.
  EXPECT_EQ(levels, (std::vector<int16_t>{-600, -200, 200, 600, -500, -400, -300}));
  EXPECT_EQ(r.ports.brightness, -300);
  EXPECT_EQ(r.ports.savedBrightness, -300);
  // The first scan appends; each later one replaces the test page.
  EXPECT_EQ(r.ports.shots[0].replacePage, -1);
  EXPECT_EQ(r.ports.shots[1].replacePage, 1);
  EXPECT_FALSE(r.view.running);
  EXPECT_EQ(r.view.caption, "Scanner Optimization");
  EXPECT_EQ(r.ports.closed, (std::vector<int16_t>{1}));
  EXPECT_EQ(r.view.messages.back(),
            "Your scanner has been optimized based on the test page you placed on the scanner bed.");
}

// A brightness at which the scan shows no text at all is the worst one,
// not a perfect score: the run never keeps it.
TEST(ScanOptimization, AScanThatShowsNoTextScoresLowest) {
  OptRun r;
  // Brightnesses 200 and 600 come out blank. Among the readable ones -200 scores 80 and its
  // neighbours less, so any other result would mean that a blank page had won.
  r.ports.blank = [](const FakePorts& p) { return p.brightness >= 200; };
  r.ports.score = [](const FakePorts& p) { return 80 - std::abs(p.brightness + 200) / 20; };
  ASSERT_TRUE(r.Go({true, false, false, false}));
  r.Finish();
  ASSERT_EQ(r.ports.shots.size(), 7u);
  EXPECT_EQ(r.ports.brightness, -200);
  EXPECT_EQ(r.ports.savedBrightness, -200);
}

// The default score gives 50 to all seven scans, and the winner is -600, which is also the first
// one scanned.
TEST(ScanOptimization, EqualScoresKeepTheLowerBrightness) {
  OptRun r;
  ASSERT_TRUE(r.Go({true, false, false, false}));
  r.Finish();
  ASSERT_EQ(r.ports.shots.size(), 7u);
  EXPECT_EQ(r.ports.brightness, -600);
}

TEST(ScanOptimization, ASwitchIsKeptOnlyWhenItScoresStrictlyHigher) {
  struct Case {
    const char* what;
    bool thresholdingTest;
    int onScore, offScore;
    bool kept;
  };
  const Case cases[] = {
      {"thresholding better on", true, 80, 60, true},
      {"thresholding equal", true, 70, 70, false},
      {"despeckle better on", false, 80, 60, true},
      {"despeckle worse on", false, 50, 60, false},
  };
  for (const Case& c : cases) {
    OptRun r;
    // The lambda holds c by reference, which works because the run ends within the same pass of
    // the loop.
    r.ports.score = [&c](const FakePorts& p) {
      const bool on = c.thresholdingTest ? p.thresholding : p.despeckle;
      return on ? c.onScore : c.offScore;
    };
    OptimizationChoice choice;
    (c.thresholdingTest ? choice.thresholding : choice.despeckle) = true;
    ASSERT_TRUE(r.Go(choice)) << c.what;
    r.Finish();
    // One scan with the switch off and one with it on are enough to compare.
    EXPECT_EQ(r.ports.shots.size(), 2u) << c.what;
    EXPECT_EQ(c.thresholdingTest ? r.ports.thresholding : r.ports.despeckle, c.kept) << c.what;
    if (!c.thresholdingTest) {
      EXPECT_EQ(r.ports.savedDespeckle, c.kept) << c.what;
    }
  }
}

TEST(ScanOptimization, EveryEngineRunsTheTestsAndTheBestIsKept) {
  OptRun r;
  r.ports.engines = {1, 2};
  // The score looks at the engine alone, so the despeckle scans tie at 40 and at 70, and despeckle
  // has to end up off. Two engines with two scans each make the four.
  r.ports.score = [](const FakePorts& p) { return p.engine == 2 ? 70 : 40; };
  ASSERT_TRUE(r.Go({false, false, true, true}));
  EXPECT_NE(r.view.asked.find("which will require 4 scans."), std::string::npos);
  r.Finish();
  ASSERT_EQ(r.ports.shots.size(), 4u);
  EXPECT_EQ(r.ports.shots[0].engine, 1);
  EXPECT_EQ(r.ports.shots[2].engine, 2);
  // The second engine starts on a document of its own.
  EXPECT_EQ(r.ports.shots[2].replacePage, -1);
  EXPECT_EQ(r.ports.closed, (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(r.ports.engine, 2);
  EXPECT_FALSE(r.ports.despeckle);
}

TEST(ScanOptimization, TheNextScanWaitsForTheRepeatDelay) {
  OptRun r;
  ASSERT_TRUE(r.Go({false, true, false, false}));
  r.run.ProcessScanOptimization();
  ASSERT_TRUE(r.view.againTimer);
  // The first tick only counts down; the second one scans and stops the timer.
  r.run.ScanAgainTick();
  EXPECT_EQ(r.ports.shots.size(), 1u);
  r.run.ScanAgainTick();
  EXPECT_EQ(r.ports.shots.size(), 2u);
  EXPECT_FALSE(r.view.againTimer);
  EXPECT_EQ(r.view.caption, "Scanner Optimization - 1 Scan Remaining...");
}

TEST(ScanOptimization, AFailedScanRestoresTheUsersSettings) {
  OptRun r;
  r.ports.brightness = 100;
  r.ports.colour = true;
  r.ports.dialog = true;
  // The run turns colour and the scanner's own dialog off while it lasts, so both must come back
  // after a failure.
  ASSERT_TRUE(r.Go({true, true, false, false}));
  EXPECT_FALSE(r.ports.colour);
  EXPECT_FALSE(r.ports.dialog);
  r.run.ProcessScanOptimization();
  // The next trial value is set as soon as the first result is processed, before any tick. The
  // failure therefore strikes while a value that is not the user's is in force.
  EXPECT_EQ(r.ports.brightness, -200);
  r.run.ScanOptimizationFailed();
  EXPECT_FALSE(r.run.Running());
  EXPECT_EQ(r.ports.brightness, 100);
  // The user's 100 is written to the saved setting too, not just to the scanner.
  EXPECT_EQ(r.ports.savedBrightness, 100);
  EXPECT_TRUE(r.ports.colour);
  EXPECT_TRUE(r.ports.dialog);
  EXPECT_FALSE(r.view.againTimer);
  EXPECT_EQ(r.ports.closed, (std::vector<int16_t>{1}));
  EXPECT_NE(r.view.messages.back().find("Scanner optimization could not be completed."), std::string::npos);
}

}  // namespace
}  // namespace captureModule
