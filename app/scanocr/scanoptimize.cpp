// Zandrel Tessaly - GPL-3.0-or-later
#include "app/scanocr/scanoptimize.h"

#include <cmath>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/frameface/messagebox.h"
#include "app/scanocr/ocrpagepool.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

using namespace zt::forms;

namespace captureModule {
namespace {

// Looks for the scanner settings and OCR engine that read one test page best, by scanning it
// repeatedly and comparing confidence. Go chooses the tests, opens a document and orders the first
// scan. ProcessScanOptimization takes a scan's result, changes a setting and starts a timer
// through the view; the timer's tick orders the next scan, after a change of engine where one is
// due. The done flags and stage_ keep the place between these calls. Complete or
// ScanOptimizationFailed ends the run through FinishRun. The dialog is the view and must have
// called Load before Go.
constexpr const char* kNoDocument = "Unable to create an image document to optimize the scanner.";

// Scans of one engine's tests.
int16_t ScansPerEngine(const OptimizationChoice& c) {
  // Brightness takes four coarse scans and three fine ones, the other two tests a scan for each
  // state. All three make 11 scans, or 33 with three engines.
  return static_cast<int16_t>((c.brightness ? 7 : 0) + (c.thresholding ? 2 : 0) + (c.despeckle ? 2 : 0));
}

// The first position of 1..last holding the highest confidence.
int BestPosition(const float* c, int last) {
  // Position 0 is not used. On a tie the lower position stays, as only a strictly higher
  // confidence replaces it.
  int best = 1;
  for (int i = 2; i <= last; ++i)
    if (c[i] > c[best]) best = i;
  return best;
}

}  // namespace

// ---- the run ------------------------------------------------------------------

ScanOptimizer::ScanOptimizer(const OptimizationParts& parts)
    : scanner_(parts.scanner),
      documents_(parts.documents),
      dialogs_(parts.dialogs),
      recognition_(parts.recognition) {
  // The scanner is given a pointer to this object, so the destructor has to replace it with null.
  scanner_.Advise(this);
}

ScanOptimizer::~ScanOptimizer() { scanner_.Advise(nullptr); }

// Takes the view and notes the user's settings, which a failed run puts back. They are read after
// the scanner is started and before a test changes them.
void ScanOptimizer::Load(OptimizationView& view) {
  view_ = &view;
  zt::Guard("frmScanOptimization::Form_Load()", [&] { scanner_.StartScannerOnce(); });
  engines_ = recognition_.InstalledEngines();
  // At least one engine is kept, so that engines_[0] and the first slot exist even when none is
  // listed.
  if (engines_.empty()) engines_.push_back(recognition_.OcrEngineInForce());
  slots_.assign(engines_.size(), Slot{});
  running_ = false;
  completed_ = false;
  slot_ = 1;
  doc_ = -1;
  remaining_ = 0;
  ticks_ = 0;
  brightDone_ = dtDone_ = despDone_ = engineDone_ = false;
  userBrightness_ = scanner_.Brightness();
  userThresholding_ = scanner_.LoadBlockThreshold();
  userDespeckle_ = scanner_.Despeckle();
  userEngine_ = recognition_.OcrEngineInForce();
  userDialog_ = scanner_.GetScannerTWAINUISetting();
  // The scanner's own dialog is hidden from loading on; FinishRun shows it again, or Unload when
  // there was no run.
  if (userDialog_) scanner_.ShowScannerTWAINUI(false, true);
  UpdateCaption();
}

void ScanOptimizer::Unload() {
  // The scanner's own dialog comes back when the dialog goes without a run.
  if (view_ && userDialog_ && !running_ && !completed_) scanner_.ShowScannerTWAINUI(true, true);
  // The dialog is a local of ShowScanOptimization and goes before this object does. The checks of
  // view_ elsewhere rely on this null.
  view_ = nullptr;
}

std::string ScanOptimizer::Caption() const {
  if (!running_) return "Scanner Optimization";
  return "Scanner Optimization - " + std::to_string(remaining_) +
         (remaining_ == 1 ? " Scan Remaining..." : " Scans Remaining...");
}

void ScanOptimizer::UpdateCaption() {
  if (view_) view_->ShowCaption(Caption());
}

// A test that was not chosen counts as done from the start, so ProcessScanOptimization passes over
// it. This is repeated for each engine.
void ScanOptimizer::ResetDone() {
  brightDone_ = !choice_.brightness;
  dtDone_ = !choice_.thresholding;
  despDone_ = !choice_.despeckle;
}

// True only once the first scan has been ordered. engineRefused is set in just one case, open
// pictures with the engine test chosen, so that the dialog can clear that check box.
bool ScanOptimizer::Go(const OptimizationChoice& choice, bool& engineRefused) {
  engineRefused = false;
  if (!view_ || running_) return false;
  if (choice.engine && documents_.AnyShowsPicture()) {
    view_->Message("You cannot optimize for OCR Engine while any image documents are open.");
    engineRefused = true;
    return false;
  }
  choice_ = choice;
  ResetDone();
  engineDone_ = !choice.engine;
  // The engine choice only repeats the other tests, so by itself it would leave nothing to scan.
  if (brightDone_ && dtDone_ && despDone_) {
    view_->Message("You must select at least one item other than OCR Engine to optimize.");
    return false;
  }
  const int engines = choice.engine ? EngineCount() : 1;
  const int16_t scans = static_cast<int16_t>(ScansPerEngine(choice) * engines);
  completed_ = false;
  if (!view_->AskOkCancel("Make sure you have a document placed on the scanner.  You should not remove "
                          "the document until this process in completed, which will require " +
                          std::to_string(scans) +
                          " scans.  Once this process has begun you cannot cancel it."))
    return false;
  // slots_ holds one entry per engine, while slot_ counts from 1; the entry in use is therefore
  // slots_[slot_ - 1].
  remaining_ = scans;
  slots_.assign(engines_.size(), Slot{});
  slot_ = 1;
  if (choice.engine) {
    recognition_.SelectOcrEngine(engines_[0], true);
    // With a single engine the first is also the last, and no switch will follow.
    engineDone_ = slot_ >= EngineCount();
  }
  doc_ = documents_.NewImageDocument();
  if (doc_ <= 0) {
    doc_ = -1;
    remaining_ = 0;
    view_->Message(kNoDocument);
    return false;
  }
  // Set only now that the document exists; from here on the caption shows the count and the dialog
  // refuses to close.
  running_ = true;
  view_->SetRunning(true);
  // The tests scan without colour. The state is noted here so that FinishRun turns colour on again
  // only if it was on.
  userColour_ = scanner_.ColorScanning();
  if (userColour_) scanner_.TurnColorScanning(false);
  stage_ = 1;
  a_ = b_ = -1.0f;
  UpdateCaption();
  if (choice_.brightness) {
    // The first coarse level is set before the first scan, so that scan already measures level 20.
    low_ = 20;
    high_ = 80;
    Apply(20);
  }
  scanner_.ScanCommand(-1, -1);
  return true;
}

// Levels here are the run's own scale of 20 to 80; TranslateBrightness turns them into the
// scanner's value. Values read back from the scanner are already translated and go to
// SetBrightness directly.
void ScanOptimizer::Apply(int16_t level) { scanner_.SetBrightness(TranslateBrightness(level)); }

// The next scan is left to a timer and not ordered here, which gives the scanner its repeat delay
// between two scans.
void ScanOptimizer::Rescan() {
  if (view_) view_->StartTimer(false);
}

void ScanOptimizer::NextEngine() {
  if (view_) view_->StartTimer(true);
}

// Besides returning the level for the current test, this keeps the engine's highest level in its
// slot, which FindBestEngine compares at the end. An error gives 0, the same as a page without
// text.
float ScanOptimizer::CalculateConfidenceLevel() {
  return zt::GuardValue("frmScanOptimization::CalculateConfidenceLevel()", 0.0f, [&] {
    int32_t chars = 0, illegible = 0, suspect = 0;
    recognition_.PageStatistics(doc_, chars, illegible, suspect);
    // A test page that shows no text at all (washed out or black) was
    // read worst, not best: kept, it would spoil every later scan.
    const float level = chars <= 0 ? 0.0f : OCR::GetConfidenceLevel(chars, illegible, suspect);
    Slot& s = slots_[static_cast<std::size_t>(slot_ - 1)];
    if (level > s.best) s.best = level;
    return level;
  });
}

// The answer counts from 1. The search starts from the user's engine and moves only to a strictly
// higher level: with 90, 90 and 88 and the second in use, it stays with 2. An engine not in the
// list starts the search at 1.
int ScanOptimizer::FindBestEngine() const {
  int held = 1;
  for (std::size_t i = 0; i < engines_.size(); ++i)
    if (engines_[i] == userEngine_) held = static_cast<int>(i) + 1;
  for (int i = 1; i <= EngineCount(); ++i)
    if (slots_[static_cast<std::size_t>(i - 1)].best > slots_[static_cast<std::size_t>(held - 1)].best) held = i;
  return held;
}

// Both timers share this count, as a step starts only one of them. With a delay of 3 the first two
// ticks answer false and the third true; a delay of 0 is due on the first tick.
bool ScanOptimizer::TestTimerDue() {
  ++ticks_;
  if (ticks_ < scanner_.RepeatDelay()) return false;
  ticks_ = 0;
  return true;
}

void ScanOptimizer::ScanAgainTick() {
  zt::Guard("frmScanOptimization::tmrScanAgain_Timer()", [&] {
    if (!TestTimerDue()) return;
    // Stopped before the scan is ordered, so no further tick orders another while this one is
    // under way.
    if (view_) view_->StopTimer(false);
    UpdateCaption();
    // The document already holds the last test page, and its number goes along. The first scan
    // into a new document passes -1 instead.
    scanner_.ScanCommand(-1, static_cast<int16_t>(documents_.CurrentPageNumber(doc_)));
  });
}

void ScanOptimizer::SwitchEngineTick() {
  zt::Guard("frmScanOptimization::tmrSwitchEngine_Timer()", [&] {
    if (!TestTimerDue()) return;
    if (view_) view_->StopTimer(true);
    ++slot_;
    // Reaching the last engine sets engineDone_ before its tests run, so that their end leads to
    // Complete and not to another switch.
    if (slot_ >= EngineCount()) {
      slot_ = EngineCount();
      engineDone_ = true;
    }
    // The run's own document is closed before the engine changes, in line with Go, which refuses
    // this test while pictures are open.
    documents_.CloseDocument(doc_);
    recognition_.SelectOcrEngine(engines_[static_cast<std::size_t>(slot_ - 1)], true);
    doc_ = documents_.NewImageDocument();
    if (doc_ <= 0) {
      // With -1 here FinishRun does not try to close a document that was never made.
      doc_ = -1;
      if (view_) view_->Message(kNoDocument);
      ScanOptimizationFailed();
      return;
    }
    ResetDone();
    stage_ = 1;
    if (choice_.brightness) {
      low_ = 20;
      high_ = 80;
      Apply(20);
    }
    UpdateCaption();
    scanner_.ScanCommand(-1, -1);
  });
}

// Handles one finished scan. The tests run in the order brightness, thresholding, despeckle; each
// ends by setting stage_ back to 1 for the next, then asks for a scan, a new engine or the end of
// the run.
void ScanOptimizer::ProcessScanOptimization() {
  zt::Guard("frmScanOptimization::ProcessScanOptimization()", [&] {
    // A call outside a run, or with no page in the document, is not counted as a scan.
    if (!running_ || documents_.CurrentPageNumber(doc_) <= 0) return;
    --remaining_;
    Slot& s = slots_[static_cast<std::size_t>(slot_ - 1)];
    if (!brightDone_) {
      switch (stage_) {
        case 1: case 2: case 3:
          // Stage n has just been scanned at level 20 * n: stage 2 stores the result for 40 and
          // sets 60 for the next scan.
          c_[stage_] = CalculateConfidenceLevel();
          Apply(static_cast<int16_t>(20 * (stage_ + 1)));
          ++stage_;
          return Rescan();
        case 4: {
          c_[4] = CalculateConfidenceLevel();
          // Chooses the 20-wide span beside the best coarse level, on the side of its better
          // neighbour. Results of 50, 70, 90 and 80 for 20, 40, 60 and 80 have their best at 60;
          // 80 beats 70, so the span is 60 to 80.
          const int b = BestPosition(c_, 4);
          if (b == 1) {
            low_ = 20;
            c_[5] = c_[2];
          } else if (b == 4) {
            low_ = 60;
            c_[1] = c_[3];
            c_[5] = c_[4];
          } else if (c_[b - 1] > c_[b + 1]) {
            low_ = static_cast<int16_t>(20 * (b - 1));
            c_[1] = c_[b - 1];
            c_[5] = c_[b];
          } else {
            low_ = static_cast<int16_t>(20 * b);
            // The span's two ends were already measured. They move to positions 1 and 5 now,
            // because the fine scans overwrite positions 2 to 4.
            c_[1] = c_[b];
            c_[5] = c_[b + 1];
          }
          high_ = static_cast<int16_t>(low_ + 20);
          Apply(static_cast<int16_t>(low_ + 5));
          stage_ = 5;
          return Rescan();
        }
        case 5: case 6:
          // Position p now stands for low_ + 5 * (p - 1). Stage 5 stores the result for low_ + 5
          // in position 2 and sets low_ + 10; stage 6 stores position 3 and sets low_ + 15.
          c_[stage_ - 3] = CalculateConfidenceLevel();
          Apply(static_cast<int16_t>(low_ + 5 * (stage_ - 3)));
          ++stage_;
          return Rescan();
        default: {
          c_[4] = CalculateConfidenceLevel();
          const int b = BestPosition(c_, 5);
          // With low_ at 60 and the best result in position 3, the level becomes 70.
          Apply(static_cast<int16_t>(low_ + 5 * (b - 1)));
          if (scanner_.SaveBrightnessOn()) scanner_.SaveBrightness(scanner_.Brightness());
          // Kept as the scanner reports it, so that the winning engine's brightness can be set
          // again later without translation.
          s.brightness = scanner_.Brightness();
          brightDone_ = true;
          stage_ = 1;
          if (dtDone_ && despDone_ && engineDone_) {
            Complete();
          } else if (dtDone_ && despDone_) {
            return NextEngine();
          } else {
            return Rescan();
          }
        }
      }
    } else if (!dtDone_) {
      if (stage_ == 1) {
        a_ = CalculateConfidenceLevel();
        scanner_.SetBlockThreshold(!userThresholding_);
        stage_ = 2;
        return Rescan();
      }
      b_ = CalculateConfidenceLevel();
      // The user's value returns unless the second scan was strictly better, so a tie such as 80
      // to 80 goes back to it.
      if (!(b_ > a_)) scanner_.SetBlockThreshold(userThresholding_);
      s.thresholding = scanner_.LoadBlockThreshold();
      dtDone_ = true;
      stage_ = 1;
      if (despDone_ && engineDone_) {
        Complete();
      } else if (despDone_) {
        return NextEngine();
      } else {
        return Rescan();
      }
    } else if (!despDone_) {
      if (stage_ == 1) {
        a_ = CalculateConfidenceLevel();
        scanner_.SetDespeckle(!userDespeckle_, false);
        stage_ = 2;
        return Rescan();
      }
      b_ = CalculateConfidenceLevel();
      // As with thresholding, a tie falls to the user's value. Only the winning change passes true
      // as the second argument.
      if (b_ > a_) {
        scanner_.SetDespeckle(!userDespeckle_, true);
      } else {
        scanner_.SetDespeckle(userDespeckle_, false);
      }
      s.despeckle = scanner_.Despeckle();
      despDone_ = true;
      stage_ = 1;
      if (!engineDone_) return NextEngine();
      Complete();
    }
    if (!engineDone_) return NextEngine();
    // Reached after Complete has ended the run. The scanner still holds the values of the last
    // engine tested, so the best engine is selected and the settings found under it are set again,
    // limited to the tests that were chosen.
    if (choice_.engine) {
      const int best = FindBestEngine();
      const Slot& won = slots_[static_cast<std::size_t>(best - 1)];
      recognition_.SelectOcrEngine(engines_[static_cast<std::size_t>(best - 1)], true);
      if (choice_.brightness) {
        scanner_.SetBrightness(won.brightness);
        if (scanner_.SaveBrightnessOn()) scanner_.SaveBrightness(won.brightness);
      }
      if (choice_.thresholding) scanner_.SetBlockThreshold(won.thresholding);
      if (choice_.despeckle) scanner_.SetDespeckle(won.despeckle, true);
    }
    stage_ = 1;
  });
}

// The end of a run, kept or failed: the run's document goes, colour
// scanning and the controls come back.
void ScanOptimizer::FinishRun() {
  if (doc_ > 0) documents_.CloseDocument(doc_);
  doc_ = -1;
  if (userColour_) scanner_.TurnColorScanning(true);
  // Cleared before UpdateCaption, which then shows the plain title, and before the controls
  // return, as the dialog may close only when no run is on.
  running_ = false;
  remaining_ = 0;
  UpdateCaption();
  if (view_) {
    view_->StopTimer(false);
    view_->StopTimer(true);
    view_->SetRunning(false);
  }
  if (userDialog_) scanner_.ShowScannerTWAINUI(true, true);
}

void ScanOptimizer::Complete() {
  zt::Guard("frmScanOptimization::ScanOptimizationComplete()", [&] {
    // The run ends once. completed_ also tells Unload that FinishRun has already brought the
    // scanner's dialog back.
    if (completed_) return;
    completed_ = true;
    FinishRun();
    if (view_) view_->Message("Your scanner has been optimized based on the test page you placed on the scanner bed.");
  });
}

void ScanOptimizer::ScanOptimizationFailed() {
  zt::Guard("frmScanOptimization::ScanOptimizationFailed()", [&] {
    if (!running_) return;
    // FinishRun comes first, so the run's document is closed before the user's engine is selected
    // again.
    FinishRun();
    scanner_.SetBrightness(userBrightness_);
    if (scanner_.SaveBrightnessOn()) scanner_.SaveBrightness(userBrightness_);
    scanner_.SetBlockThreshold(userThresholding_);
    scanner_.SetDespeckle(userDespeckle_, true);
    recognition_.SelectOcrEngine(userEngine_, true);
    if (view_)
      view_->Message("Scanner optimization could not be completed.  You may need to increase the "
                     "\"Repeated Scan Delay\" value in the \"Scanning\" Options tab.");
  });
}

// ---- the dialog -----------------------------------------------------------------

frmScanOptimization::frmScanOptimization(ScanOptimizer& run)
    : Form("frmScanOptimization"),
      lblInstructions(Add<Label>("lblInstructions")),
      lblDuration(Add<Label>("lblDuration")),
      chkBright(Add<CheckBox>("chkBright")),
      chkDT(Add<CheckBox>("chkDT")),
      chkDespeckle(Add<CheckBox>("chkDespeckle")),
      chkEngine(Add<CheckBox>("chkEngine")),
      cmdGo(Add<CommandButton>("cmdGo")),
      cmdExit(Add<CommandButton>("cmdExit")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      tmrScanAgain(Add<Timer>("tmrScanAgain")),
      tmrSwitchEngine(Add<Timer>("tmrSwitchEngine")),
      run_(run) {
  SetCaption("Scanner Optimization");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  Resize(6300, 4020);
  lblInstructions.SetCaption("Select the scanner options you wish to optimize and click the \"&Go\" button.");
  lblInstructions.SetWordWrap(true);
  lblInstructions.Move(240, 180, 5800, 420);
  lblDuration.SetCaption("Depending on the options you choose, this may take several minutes.");
  lblDuration.SetWordWrap(true);
  lblDuration.Move(240, 660, 5800, 420);
  chkBright.SetCaption("&Brightness (Requires 7 Scans)");
  chkBright.Move(480, 1200, 5400, 315);
  chkDT.SetCaption("Dynamic &Thresholding (Requires 2 Scans)");
  chkDT.Move(480, 1580, 5400, 315);
  chkDespeckle.SetCaption("&Despeckle (Requires 2 Scans)");
  chkDespeckle.Move(480, 1960, 5400, 315);
  chkEngine.Move(480, 2340, 5400, 315);
  cmdGo.SetCaption("&Go");
  cmdGo.SetDefault(true);
  cmdGo.Move(900, 3000, 1300, 435);
  cmdExit.SetCaption("E&xit");
  cmdExit.SetCancel(true);
  cmdExit.Move(2400, 3000, 1300, 435);
  cmdHelp.SetCaption("&Help");
  cmdHelp.Move(3900, 3000, 1300, 435);
  // Both timers stay off until the run asks for one. Their ticks only count towards the repeat
  // delay, so a tick does not always bring a scan.
  for (Timer* t : {&tmrScanAgain, &tmrSwitchEngine}) {
    t->SetEnabled(false);
    t->SetInterval(1000);
  }
  tmrScanAgain.Tick = [this] { run_.ScanAgainTick(); };
  tmrSwitchEngine.Tick = [this] { run_.SwitchEngineTick(); };
  cmdGo.Click = [this] { Go(); };
  cmdExit.Click = [this] { Unload(); };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/scan_menu/db_scan_optimize"); };
}

void frmScanOptimization::OnLoad() {
  // Load has to come first, since it fills the list of engines that the caption below counts.
  run_.Load(*this);
  chkEngine.SetCaption("OCR &Engine (Repeats All Selected Tests " + std::to_string(run_.EngineCount()) +
                       " Times)");
}

void frmScanOptimization::OnQueryUnload(bool& cancel, int) {
  // A run cannot be broken off from the dialog. FinishRun clears Running, after which closing
  // works again.
  if (run_.Running()) cancel = true;
}

void frmScanOptimization::OnUnload() {
  // The timers stop before the run lets go of its view, so no tick arrives for a dialog that is
  // closing.
  tmrScanAgain.SetEnabled(false);
  tmrSwitchEngine.SetEnabled(false);
  run_.Unload();
}

void frmScanOptimization::Go() {
  OptimizationChoice c;
  c.brightness = chkBright.Value() == 1;
  c.thresholding = chkDT.Value() == 1;
  c.despeckle = chkDespeckle.Value() == 1;
  c.engine = chkEngine.Value() == 1;
  bool engineRefused = false;
  run_.Go(c, engineRefused);
  // The refusal concerns the engine test alone, so only its box is cleared and the user can press
  // Go again with the rest.
  if (engineRefused) {
    chkEngine.SetValue(0);
    chkEngine.SetFocus();
  }
}

void frmScanOptimization::ShowCaption(const std::string& caption) { SetCaption(caption); }

void frmScanOptimization::SetRunning(bool running) {
  const MousePointer pointer = running ? MousePointer::Hourglass : MousePointer::Default;
  SetMousePointer(pointer);
  // Each control gets the pointer as well as the form, and Exit is disabled with the others for
  // the length of the run.
  for (Control* c : std::initializer_list<Control*>{&chkBright, &chkDT, &chkDespeckle, &chkEngine, &cmdGo,
                                                   &cmdExit, &cmdHelp}) {
    c->SetEnabled(!running);
    c->SetMousePointer(pointer);
  }
}

void frmScanOptimization::Message(const std::string& text) {
  run_.Dialogs().ZNDLBox(text, nullptr, zt::mb::kOk, zt::mb::kInformation, 0, this);
}

bool frmScanOptimization::AskOkCancel(const std::string& text) {
  return run_.Dialogs().ZNDLBox(text, nullptr, 1, zt::mb::kInformation, 0, this) ==
         zt::mb::kAnswerOk;
}

void frmScanOptimization::StartTimer(bool switchEngine) {
  (switchEngine ? tmrSwitchEngine : tmrScanAgain).SetEnabled(true);
}

void frmScanOptimization::StopTimer(bool switchEngine) {
  (switchEngine ? tmrSwitchEngine : tmrScanAgain).SetEnabled(false);
}

void ScanOptimizer::ShowScanOptimization() {
  // The dialog passes itself to Load as the view when it loads and is released through Unload when
  // it closes, so it need not outlive this call.
  frmScanOptimization dialog(*this);
  app::ModalDialogGuard modal;
  dialog.Show(true);
}

}  // namespace captureModule
