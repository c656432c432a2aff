// Zandrel Tessaly - GPL-3.0-or-later
#include "app/scanocr/capture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/core/application.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/networkprefs.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/frameface/busypointers.h"
#include "app/frameface/messagebox.h"
#include "app/modes/scanningmodes.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/scandialogs.h"
#include "controls/scanner/binaryfilter.h"
#include "controls/scanner/capturonctrl.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"
#include "platform/core/text.h"

namespace captureModule {
namespace {

// The callers go on after a failed check, so one that must stop returns by itself, as InitScanner
// does with failed().
void Assert(bool condition, std::string_view text) { LexicalModule::ErrorReporter(condition, text); }
void Debug(const std::string& text) { LexicalModule::DebugLog(text); }

// Runs one step of a procedure; a failure is reported under the
// procedure's name and the procedure goes on with its next step.
template <typename F>
void Step(const char* name, F&& body) {
  zt::Guard(name, std::forward<F>(body));
}

// The whole text must be a number that fits: "" , "12x" and "70000" all give the fallback. An
// unset or damaged setting therefore acts like a missing one.
int16_t ToInt16(const std::string& text, int16_t fallback) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || !end || *end != '\0' || v < INT16_MIN || v > INT16_MAX) return fallback;
  return static_cast<int16_t>(v);
}

// An unset setting reads as "", so it counts as off.
bool IsTrueText(const std::string& text) { return zt::text::EqualsNoCase(text, "True"); }

// A decimal number without trailing zeros ("50", "50.5").
std::string Decimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  // Four decimals guarantee a point in the text, and the point stops the loop below before it
  // reaches the whole part: 100 becomes "100.0000", then "100.", then "100".
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

// frmTWAIN: the control's events, handed to the scanning module.
class Capture::Events final : public capturon::CapturonEvents {
 public:
  explicit Events(Capture& c) : c_(c) {}
  void ScanPercentDone(int32_t percent) override { c_.OnScanPercentDone(percent); }
  void ScanStarted() override { c_.OnScanStarted(); }
  void ScanDone() override { c_.OnScanDone(); }
  void ScanCanceled() override { c_.OnScanCanceled(); }
  void ScanFailed() override { c_.OnScanFailed(); }
  void InitializationDone() override { c_.OnInitializationDone(); }
  void TransferReady() override { c_.OnTransferReady(); }

 private:
  // The Capture owns this object through events_, so the reference stays good for the object's
  // whole life.
  Capture& c_;
};

// Nothing touches the scanner here. The control is made by the first Scanner() call and brought up
// by StartScannerOnce. ScanCommand then runs NextScan, which starts one page and returns; the
// control's events carry on from there, with OnScanDone queueing the page file and arming the
// timer for a further page. ContinueScanRun starts such a further cycle.
Capture::Capture(const CaptureParts& parts)
    : settings_(parts.settings),
      machine_(parts.machine),
      network_(parts.network),
      frame_(parts.frame),
      focus_(parts.focus),
      windows_(parts.windows),
      modes_(parts.modes),
      dialogs_(parts.dialogs),
      clock_(parts.clock),
      files_(parts.files),
      recognition_(parts.recognition),
      pointers_(parts.pointers),
      events_(std::make_unique<Events>(*this)) {}

// Defined here because Events is complete only in this file, and the unique_ptr needs the full
// type to delete it.
Capture::~Capture() = default;

// Makes the control on first use. Code that must not bring it to life just by asking tests
// scanner_ or bScannerInitialized before calling this.
capturon::CCapturonCtrl& Capture::Scanner() {
  if (!scanner_) {
    scanner_ = std::make_unique<capturon::CCapturonCtrl>();
    scanner_->UseAsObject();
  }
  return *scanner_;
}

// Repeats a read that throws until it works or ScannerTimeout seconds have passed since start. The
// read is tried at least once. Callers that pass the same start share one time allowance across
// several reads.
bool Capture::Retry(int64_t start, const std::function<void()>& read) {
  for (;;) {
    try {
      read();
      return true;
    } catch (const std::exception&) {
    }
    // Whole seconds are compared, so with a timeout of 30 a failure at 30999 ms still gets another
    // try and one at 31000 ms ends the loop.
    if ((clock_.NowMs() - start) / 1000 > ScannerTimeout) {
      Debug("Scanner timed out");
      return false;
    }
    frame_.WaitForScanner();
  }
}

// The user's choice is kept per computer, because the list of sources differs between machines: on
// a machine named PC7 the key is "ActiveScanner_PC7".
std::string Capture::ActiveScannerKey() {
  const std::string& computer = network_.MachineName();
  return computer.empty() ? std::string("ActiveScanner") : "ActiveScanner_" + computer;
}

void Capture::ScanCommand(int16_t insertBefore, int16_t replacePage) {
  Step("ScanCommand", [&] {
    // Noted before the start-up and the feeder prompt, so the page goes to the document that was
    // active when the command came. When there is none, NextScan looks for the active one again.
    const int16_t doc = focus_.ActiveDocTag();
    StartScannerOnce();
    if (!modes_.CanScan()) {
      Inform("There are no installed scanners available.");
      return;
    }
    pointers_.ShowHourglass(true);
    // Returns at once when StartScannerOnce has already settled the matter, one way or the other.
    InitScanner();
    bScanCancelled = false;
    if (bDuplexMode) {
      bool ready = false;
      // The inner step keeps a failing feeder query from ending the command: ready stays false and
      // the user is asked to load the feeder.
      Step("ScanCommand", [&] { ready = Scanner().ADFReady(); });
      if (!ready &&
          !AskOkCancel("Place the originals in the scanner's document feeder with side 1 of "
                       "the first page on top.  Click on 'OK' to begin scanning.",
                       "Press Enter to start scanning")) {
        pointers_.ShowHourglass(false);
        return;
      }
    }
    recognition_.WarnScanLanguageMismatch();
    // The page count before the scan is the target's, taken by the first
    // cycle once it has chosen the document.
    ScanPassCount = 0;
    frame_.SetStatusText("Starting scanner.");
    int16_t insert = insertBefore, replace = replacePage;
    NextScan(doc, insert, replace);
    pointers_.ShowHourglass(false);
  });
}

// Also false when the control gives no answer within the timeout. The SCL preference is written
// back afterwards, so the question leaves the choice as it was.
bool Capture::SCLIsAvailable() {
  bool available = false;
  Step("SCLIsAvailable", [&] {
    capturon::CCapturonCtrl& s = Scanner();
    const bool preferred = s.SCLPreferred();
    const int64_t start = clock_.NowMs();
    if (!Retry(start, [&] { available = s.SCLAvailable(); })) available = false;
    s.SetSCLPreferred(preferred);
  });
  return available;
}

void Capture::StartScannerOnce() {
  // One attempt is enough: after a success or a failure one of the flags is set and later commands
  // skip the start-up. Calling FirstScannerInit directly clears both flags and so tries again.
  if (!bScannerInitialized && !bScannerFailed) FirstScannerInit();
}

// The flag is tested first, so the question neither creates the control nor reaches an
// uninitialized scanner.
bool Capture::ADFReady() { return bScannerInitialized && Scanner().ADFReady(); }

void Capture::FirstScannerInit() {
  // The user's scan settings, read once a user is logged on.
  if (!settingsLoaded_) {
    // Set before the loading, so a load that fails is not repeated at the next initialization.
    settingsLoaded_ = true;
    Step("FirstScannerInit", [&] {
      LoadScannerTWAINUISetting();
      LoadBlockThreshold();
    });
  }
  Step("FirstScannerInit", [&] {
    pointers_.ShowHourglass(true);
    frame_.SetStatusText("Initializing scanner, please wait...");
    // Without SCL the first source of the list is the default.
    const int16_t defaultDefault = SCLIsAvailable() ? 0 : 1;
    std::string stored = machine_.MachineSetting("DefaultScanner");
    if (stored.empty()) {
      stored = std::to_string(defaultDefault);
      machine_.SaveMachineSetting("DefaultScanner", stored);
    }
    DefaultScanner = ToInt16(stored, defaultDefault);
    // The user's choice for this computer wins; a missing or unreadable one gives the machine's
    // default.
    ActiveScanner = ToInt16(settings_.Setting("User", ActiveScannerKey(), ""), DefaultScanner);
    const std::string timeout = machine_.MachineSetting("ScannerTimeout");
    // In seconds. Missing, unreadable and negative values all become 30; 0 is accepted and makes
    // Retry give up once a full second has gone by.
    ScannerTimeout = ToInt16(timeout, 30);
    if (ScannerTimeout < 0) ScannerTimeout = 30;
    bScannerInitialized = false;
    bScannerFailed = false;
    // An install run stores the default scanner but starts no device. The return leaves only this
    // step, so the hourglass is still taken down below, and both flags stay clear.
    if (app::CommandLine.InstallRun) return;
    InitScanner();
    SetUpScannerCommands();
    if (bScannerInitialized) {
      frame_.SetStatusText("Initialized: " + ScannerName);
    } else {
      frame_.SetStatusText("*** The scanner is not turned on or not connected properly! ***");
    }
  });
  pointers_.ShowHourglass(false);
}

void Capture::InitScanner() {
  if (bScannerInitialized || bScannerFailed) return;
  Step("InitScanner", [&] {
    capturon::CCapturonCtrl& s = Scanner();
    // Connected before the first query, so that no event of the start-up is missed.
    s.SetEventSink(events_.get());
    bShowTWAINUI = false;
    bDuplexSupported = false;
    bIsScanJet8200 = false;
    Debug("Initializing scanner: " + std::to_string(ActiveScanner));
    frame_.SetStatusText("Initializing scanner...");
    // One start time serves the SCL, source count and ready queries, so together they get a single
    // timeout, not one each.
    const int64_t start = clock_.NowMs();
    bool useSCL = ActiveScanner == 0;
    s.SetSCLPreferred(useSCL);
    auto failed = [&] { bScannerFailed = true; };
    if (useSCL) {
      bool available = false;
      if (!Retry(start, [&] { available = s.SCLAvailable(); })) return failed();
      // A choice of SCL on a machine without it turns into the first source, and the control's
      // preference has to follow.
      if (!available) {
        useSCL = false;
        ActiveScanner = 1;
        s.SetSCLPreferred(false);
      }
    }
    int16_t count = 0;
    if (!Retry(start, [&] { count = s.SourceCount(); })) return failed();
    if (count <= 0) {
      Assert(false, "SourceCount zero.");
      return failed();
    }
    // With 2 sources, a choice of 3 and a default of 1 give 1; a default of 4 is still too high
    // and the next test makes it 1. SCL's 0 passes both tests unchanged.
    if (count < ActiveScanner) ActiveScanner = DefaultScanner;
    // A default past the list (a scanner taken away) falls back to the first.
    if (ActiveScanner > count || (!useSCL && ActiveScanner < 1)) ActiveScanner = 1;
    // Under SCL the index is 0, which is no place in the list, so no source is selected.
    if (!useSCL) s.SetSelectedSource(ActiveScanner);
    bool ready = false;
    if (!Retry(start, [&] { ready = s.ScannerReady(); })) return failed();
    if (!ready) {
      Assert(false, "ScannerReady not set: " + std::to_string(ActiveScanner));
      return failed();
    }
    bScannerFailed = false;
    bScannerInitialized = true;
    ScannerName = s.Sources2(useSCL ? 1 : ActiveScanner);
    Debug("Scanner name: " + ScannerName);
    bIsScanJet8200 = ScannerName.find("hp scanjet 8200") != std::string::npos;
    // From here each query has its own step: the scanner already counts as initialized, and a
    // driver that cannot answer one of them does not undo that. Duplex then stays false, as set at
    // the top.
    Step("InitScanner", [&] { bDuplexSupported = s.DuplexSupported(); });
    Step("InitScanner", [&] {
      DefaultScanBrightness = 0;
      // Only noted here. The brightness sent to the scanner is the user's, in the next step.
      if (count > 0 && s.Sources(1) == "HP SCL Scanner 10") DefaultScanBrightness = 200;
    });
    Step("InitScanner", [&] { s.SetBrightness(app::Settings.ScanBrightness); });
    Debug("Scanner initialized");
    frame_.SetStatusText("Initialized: " + ScannerName);
    recognition_.LoadOCREngineCode();
  });
}

void Capture::Inform(const std::string& text) {
  dialogs_.ZNDLBox(text, nullptr, zt::mb::kOk, zt::mb::kInformation);
}

// Any answer other than OK counts as a refusal, so closing the box does not start a scan.
bool Capture::AskOkCancel(const std::string& text, const std::string& prompt) {
  std::string spoken = prompt;
  constexpr int kOkCancel = 1;
  return dialogs_.ZNDLBox(text, &spoken, kOkCancel, zt::mb::kInformation) == zt::mb::kAnswerOk;
}

void Capture::SetUpScannerCommands() {
  if (bScannerInitialized) {
    SetUpScanner(modes_, bColorScanning);
  } else {
    SetUpNoScanner(modes_);
  }
}

int16_t Capture::Brightness() { return app::Settings.ScanBrightness; }
// Changes the value for this session and the scanner at once, without storing it; SaveBrightness
// writes the setting.
void Capture::SetBrightness(int16_t value) {
  app::Settings.ScanBrightness = value;
  SetScannerBrightness(value);
}
bool Capture::SaveBrightnessOn() { return app::Settings.SaveScanBrightness; }
void Capture::SaveBrightness(int16_t value) {
  settings_.SaveSetting("Scan", "ScanBrightness", std::to_string(value));
}
bool Capture::Despeckle() { return app::Settings.Despeckle; }
void Capture::SetDespeckle(bool on, bool save) {
  app::Settings.Despeckle = on;
  if (save) settings_.SaveSetting("Scan", "Despeckle", on ? "True" : "False");
}
void Capture::TurnColorScanning(bool on) {
  bColorScanning = on;
  modes_.CheckTool(app::CommandId::mnuUseColor, on);
  SetColorOrBWScanning(modes_, bBatchMode);
}
int16_t Capture::RepeatDelay() { return app::Settings.BatchModeInterval; }

void Capture::LoadScannerTWAINUISetting() {
  bShowTWAINUI = IsTrueText(settings_.Setting("Scan", "ShowTWAINUI", ""));
}

void Capture::ShowScannerTWAINUI(bool show, bool noSave) {
  Step("ShowScannerTWAINUI", [&] {
    // The source's own window is asked for only when duplex is neither switched on nor supported.
    // The flag and the stored setting below keep the user's wish whatever this value is.
    const int32_t value = show && !bDuplexMode && !bDuplexSupported ? 1 : 0;
    if (!modes_.CanScan()) return;
    // Before the start-up the control has no scan thread to name a source;
    // its read would fail and the step be passed over, so the scanner is
    // not started for it (the start-up applies the setting again).
    if (scanner_ && scanner_->ScanThread()) {
      capturon::CCapturonCtrl& s = Scanner();
      const int16_t selected = s.SelectedSource();
      // Under SCL no source is selected, so there is nothing to override.
      if (selected > 0) s.SetOverrideValue(s.Sources(selected), "ShowUI", value);
    }
    bShowTWAINUI = show;
    if (!noSave) settings_.SaveSetting("Scan", "ShowTWAINUI", show ? "True" : "False");
    // The feeder and batch commands are off while the source shows its own window. CanScan was
    // tested above, so turning the window off can enable them without asking again.
    for (app::CommandId id : {app::CommandId::mnuUseADF, app::CommandId::mnuUseADFSingle,
                              app::CommandId::mnuUseADFDouble, app::CommandId::mnuBatchMode})
      modes_.EnableTool(id, !show);
  });
}

bool Capture::LoadBlockThreshold() {
  bBlockThresholdingOn = IsTrueText(settings_.Setting("Scan", "BlockThresholdingOn", ""));
  return bBlockThresholdingOn;
}

void Capture::SetScannerBrightness(int16_t brightness) {
  // Before the start-up nothing is lost by skipping this: InitScanner sends the brightness held in
  // the settings.
  if (bScannerInitialized)
    zt::Guard("TranslateBrightness", [&] { Scanner().SetBrightness(brightness); });
}

void Capture::SetBlockThreshold(bool on) {
  bBlockThresholdingOn = on;
  settings_.SaveSetting("Scan", "BlockThresholdingOn", on ? "True" : "False");
}

void Capture::CancelScanCommand() {
  Step("CancelScanCommand", [&] {
    // Raised before StopScan, so events that follow already see a cancelled scan: OnScanDone arms
    // no feeder timer and OnTransferReady fetches no back side.
    bScanCancelled = true;
    frame_.SetScanRun(ScanTargetDoc, true);
    frame_.SetStatusText("Cancelling scan...");
    Scanner().StopScan();
    // A cancelled page does not end batch mode; the countdown to the next one starts again.
    if (bBatchMode) ArmBatchTimer();
  });
}

void Capture::ArmBatchTimer() {
  // The frame gets the run's target and cancel state before the timer is armed, so they are in
  // place when it fires.
  frame_.SetScanRun(ScanTargetDoc, bScanCancelled);
  frame_.ArmBatchTimer();
}

// A closed document or a cancelled choice does nothing. With page 3 current, the file is queued to
// go in before page 3; in a document without a current page it is opened by itself.
void Capture::InsertImageFile(int16_t doc) {
  if (!focus_.IsOpenDocTag(doc)) return;
  const std::string file = windows_.ChooseImageFile();
  if (file.empty()) return;
  const int32_t page = windows_.CurrentPageNumber(doc);
  if (page < 1) {
    windows_.OpenFile(file);
    return;
  }
  files_.QueueTIFFFile(doc, file, "", false, static_cast<int16_t>(page), -1);
}

// False means refused: the user has been told why, and the mode and its check mark are unchanged.
bool Capture::SetTwoPageMode(bool on) {
  if (bColorScanning) {
    Inform("Two-page mode is not available when scanning in color.");
    return false;
  }
  if (on && !windows_.ShowNewScans()) {
    Inform(
        "Two-page mode is not available when \"Show New Scans\" (in the \"Scanning\" tab "
        "of the \"Options\" dialog) is turned off.");
    return false;
  }
  recognition_.TwoPage().SetTwoPageMode(on);
  modes_.CheckTool(app::CommandId::mnuTwoPageMode, on);
  return true;
}

// bDuplexMode is what the user wants, bDuplexSupported what the scanner can do. With both, the
// back side comes through OnTransferReady; with the wish alone, OnScanDone arms the feeder timer
// for another pass.
void Capture::SetDuplexMode(bool on) {
  bDuplexMode = on;
  modes_.CheckTool(app::CommandId::mnuDuplex, on);
}

void Capture::ShowScannerSelection() {
  frmScannerSelection dialog(*this);
  app::ModalDialogGuard modal;
  dialog.Show(true);
}

void Capture::ShowScanArea() {
  frmScanArea dialog(*this);
  app::ModalDialogGuard modal;
  dialog.Show(true);
}

void Capture::SetBatchMode(bool on) {
  if (!on) {
    // When the frame answers true, bBatchMode stays set until BatchModeEnded is called; on false
    // it is ended right here.
    if (!frame_.ShowBatchCountdown(false)) BatchModeEnded();
    return;
  }
  bBatchMode = true;
  frame_.SetScanRun(ScanTargetDoc, false);
  modes_.EnableTool(app::CommandId::mnuUseADFSingle, false);
  modes_.EnableTool(app::CommandId::mnuUseADFDouble, false);
  modes_.CheckTool(app::CommandId::mnuBatchMode, true);
  frame_.ShowBatchCountdown(true);
}

void Capture::BatchModeEnded() {
  // Makes a second call harmless, so the tools are not enabled again by a late one.
  if (!bBatchMode) return;
  bBatchMode = false;
  const bool can = modes_.CanScan();
  modes_.EnableTool(app::CommandId::mnuUseADFSingle, can);
  modes_.EnableTool(app::CommandId::mnuUseADFDouble, can);
  modes_.CheckTool(app::CommandId::mnuBatchMode, false);
}

void Capture::EnableFeederCommands() {
  const bool can = modes_.CanScan();
  for (app::CommandId id : {app::CommandId::mnuUseADF, app::CommandId::mnuUseADFSingle,
                            app::CommandId::mnuUseADFDouble})
    modes_.EnableTool(id, can);
}

// Goes on with a run without the prompts of ScanCommand and without resetting ScanPassCount, so
// ScanStartPageCount still tells where the run began. If the document has been closed or the
// scanner is not up, a full scan command starts instead.
void Capture::ContinueScanRun(int16_t doc) {
  if (bScannerInitialized && doc > 0 && focus_.IsOpenDocTag(doc)) {
    // A cancel flag left from an earlier page would keep OnScanDone from continuing with the
    // feeder.
    bScanCancelled = false;
    NextScan(doc, -1, -1);
  } else {
    ScanCommand(-1, -1);
  }
}

std::string Capture::ScanProgressText(int32_t percent) const {
  std::string text = bColorScanning ? "Color" : "B/W";
  if (bDuplexMode) text += bDuplexSupported ? " duplex" : " double sided";
  text += " scanning";
  if (percent <= 0) {
    text += " beginning";
  } else {
    text += " " + std::to_string(percent) + "% complete";
  }
  // Maps the range -1000 to 1000 onto 0 to 100 percent: 0 shows as 50%, 10 as 50.5% and 200 as
  // 60%.
  text += " (" + Decimal((app::Settings.ScanBrightness + 1000) / 20.0) + "% brightness)";
  return text;
}

void Capture::UpdateScanProgressDisplay(int32_t percent) {
  frame_.SetStatusText(ScanProgressText(percent));
}

// Reports a failed scan and forgets its target and position, so the next scan chooses its document
// afresh. An unlisted number is shown in the message; OnScanFailed, which has none, passes 0.
void Capture::ScanError(const std::string& where, int32_t errorNumber) {
  std::string message;
  switch (errorNumber) {
    case 61:
      message = "The hard drive is full. Clear some space on the hard drive and try again.";
      break;
    case 1005:
      message = "Document feeder is not ready.";
      break;
    case 1113:
      message = "Scanning Cancelled.";
      break;
    default:
      message =
          "There was an error scanning. Make sure your scanner is turned on and properly "
          "connected. (" +
          std::to_string(errorNumber) + ")";
  }
  Assert(false, "ScanError: " + where);
  Inform(message);
  modes_.SetScanningState(false);
  ScanInsertBefore = -1;
  ScanReplacePage = -1;
  ScanTargetDoc = 0;
}

void Capture::NextScan(int16_t doc, int16_t insertBefore, int16_t replacePage) {
  // Marks how far the cycle got, for the error report: an exception from Acquire is reported as
  // "NextScan Step 140".
  int step = 10;
  try {
    capturon::CCapturonCtrl& s = Scanner();
    // Read anew for each page, because OnScanDone uses it to decide whether the feeder has more to
    // give.
    bADFReady = s.ADFReady();
    ScanTargetDoc = doc > 0 ? doc : focus_.ActiveDocTag();
    // A document that cannot hold pages is not a target; a new image document takes its place. If
    // none can be made, the cycle ends before the scanning state is switched on.
    if (ScanTargetDoc > 0 && !windows_.IsPageDocument(ScanTargetDoc)) ScanTargetDoc = 0;
    if (ScanTargetDoc < 1) {
      ScanTargetDoc = windows_.NewImageDocument();
      if (ScanTargetDoc < 1) return;
    }
    // The first cycle of a scan command: the pages the document had (the
    // active one's would be wrong for a new document the scan made, and
    // the feeder's prompt and collate count from these).
    if (ScanPassCount == 0) ScanStartPageCount = windows_.PageCount(ScanTargetDoc);
    step = 20;
    if (recognition_.TwoPage().TwoPageMode()) recognition_.TwoPage().SetTwoPageSplitDone(false);
    windows_.LeaveHighlighter(ScanTargetDoc);
    step = 30;
    modes_.SetScanningState(true);
    UpdateScanProgressDisplay(0);
    step = 40;
    // Each page needs a file of its own, since the file of the page before may still be waiting in
    // the queue.
    s.SetFileName(windows_.UniqueTempName("ZNDNewScanA", "tif"));
    Debug("NextScan " + s.FileName());
    s.SetResolution(300);
    s.SetPreserveForegroundWindow(false);
    // Each cycle starts from these plain settings; color or block thresholding below replaces
    // them. Without this the choice of an earlier page would persist in the control.
    s.SetPixelType(0);
    s.SetAutoBrightness(false);
    s.SetBestBinary(false);
    s.SetRotation(app::Derived.ScanRotation);
    step = 100;
    if (bDuplexSupported) {
      s.SetEnableDuplex(bDuplexMode);
      Assert(s.EnableDuplex() == bDuplexMode, "NextScan: Duplex mode not set properly");
    }
    step = 110;
    // The filter of an earlier page would otherwise still apply after block thresholding is turned
    // off or color is chosen.
    s.ClearImageFilter();
    if (!ColorScanFileName.empty()) {
      Assert(false, "NextScan: ColorScanFileName");
      windows_.SafeKill(ColorScanFileName);
    }
    step = 120;
    if (bColorScanning) {
      s.SetPixelType(2);
      s.SetAutoBrightness(false);
      s.SetBestBinary(false);
    } else {
      ColorScanFileName.clear();
    }
    step = 130;
    if (!bColorScanning && bBlockThresholdingOn) {
      // Block thresholding: the page is scanned in 256 greys and made black
      // and white tile by tile, each tile at its own threshold.
      s.SetPixelType(1);
      s.SetAutoBrightness(false);
      auto threshold = std::make_shared<capturon::CAdaptiveBinaryFilter>();
      threshold->SetProperty("Method", int32_t{capturon::CAdaptiveBinaryFilter::kOtsu});
      s.SetImageFilter(threshold);
    }
    // Set before Acquire, because OnScanDone reads them to place the page.
    ScanInsertBefore = insertBefore;
    ScanReplacePage = replacePage;
    step = 140;
    s.Acquire();
    step = 150;
    // Counted only when Acquire did not throw. A run whose first start fails keeps 0 and takes its
    // page count again next time.
    ++ScanPassCount;
    ++ScanCounter;
  } catch (const std::exception&) {
    zt::CaptureCurrentException();
    // The number must be read before the pending error is cleared on the next line.
    const int32_t number = zt::PendingError().number;
    zt::ClearPendingError();
    ScanError("NextScan Step " + std::to_string(step), number);
    bADFReady = false;
  }
}

void Capture::OnScanPercentDone(int32_t percent) {
  Step("scnTWAIN_ScanPercentDone", [&] {
    modes_.SetScanningState(true);
    if (bScanCancelled) return;
    // The control's 100 ends the progress display; smaller values, 0 included, go through
    // ScanProgressText.
    if (percent < 100) {
      UpdateScanProgressDisplay(percent);
    } else {
      frame_.SetStatusText("Scanning of page complete.");
    }
  });
}

// Recognition keeps the split's flag: it clears it once the split is made.
bool Capture::TwoPageScanPending() { return recognition_.TwoPage().TwoPageSplitPending(); }

void Capture::OnScanStarted() {
  if (!recognition_.TwoPage().TwoPageMode()) return;
  bTwoPageScanPending = true;
  recognition_.TwoPage().SetTwoPageSplitPending(true);
}

// Finds the document for the page, queues the file, resets the page's state and decides how the
// run goes on. The steps are separate, so that a failure in one, such as leaving the thumbnail
// view, does not lose the scanned page.
void Capture::OnScanDone() {
  Debug("scnTWAIN_ScanDone");
  capturon::CCapturonCtrl& s = Scanner();
  int16_t target = 0;
  Step("scnTWAIN_ScanDone", [&] {
    if (focus_.IsOpenDocTag(ScanTargetDoc)) {
      target = ScanTargetDoc;
      // The target is brought to the front, as the user may have moved to another document during
      // the scan. If it was closed meanwhile, the active document takes the page, or a new one
      // when that holds no pages.
      if (focus_.ActiveDocTag() != target) focus_.SetActiveDocTag(target);
    } else {
      target = focus_.ActiveDocTag();
    }
    if (target > 0 && !windows_.IsPageDocument(target)) target = 0;
    if (target < 1) target = windows_.NewImageDocument();
  });
  const std::string file = s.FileName();
  if (target < 1) {
    // No document takes the page: the file goes, nothing else changes.
    windows_.SafeKill(file);
    if (!ColorScanFileName.empty()) windows_.SafeKill(ColorScanFileName);
    modes_.SetScanningState(false);
    return;
  }
  ScanTargetDoc = target;
  Step("scnTWAIN_ScanDone", [&] { windows_.LeaveThumbnailView(target); });
  Step("scnTWAIN_ScanDone", [&] {
    if (bBatchMode) ArmBatchTimer();
    files_.QueueTIFFFile(target, file, ColorScanFileName, true, ScanInsertBefore, ScanReplacePage);
  });
  // The queue has the file now. OnScanCanceled and OnScanFailed delete whatever file the control
  // still names, so a name left here could cost a queued page.
  Step("scnTWAIN_ScanDone", [&] { s.SetFileName(""); });
  ColorScanFileName.clear();
  // The position belonged to this page alone; a following page must not be inserted or replace a
  // page there again.
  ScanInsertBefore = -1;
  ScanReplacePage = -1;
  Step("scnTWAIN_ScanDone", [&] {
    // A scanner without duplex goes on while the feeder had paper at the start of the cycle or
    // double-sided mode is on. With duplex off and an empty feeder the last branch ends the scan.
    if (!bDuplexSupported && (bDuplexMode || bADFReady) && !bScanCancelled) {
      frame_.ArmFeederTimer({ScanTargetDoc, bScanCancelled, bADFReady, ScanStartPageCount}, 100);
    } else if ((bDuplexSupported && bDuplexMode) || recognition_.TwoPage().TwoPageMode()) {
      // The back side arrives through TransferReady, or the page split ends
      // the scan.  A duplex scanner scanning one side sends nothing more.
    } else {
      bADFReady = false;
      modes_.SetScanningState(false);
      // Batch mode has its own timer, so marathon mode arms one only outside it.
      if (!bBatchMode && !bScanCancelled && app::Settings.MarathonModeOn) {
        frame_.SetScanRun(ScanTargetDoc, bScanCancelled);
        frame_.ArmMarathonTimer();
      }
    }
  });
}

void Capture::OnScanCanceled() {
  Step("scnTWAIN_ScanCanceled", [&] {
    frame_.SetStatusText("");
    bTwoPageScanPending = false;
    recognition_.TwoPage().SetTwoPageSplitPending(false);
    modes_.SetScanningState(false);
    if (!ColorScanFileName.empty()) {
      windows_.SafeKill(ColorScanFileName);
      ColorScanFileName.clear();
    }
    if (ScanTargetDoc > 0) {
      // Redraws the page the document showed before the scan, if the document is still open.
      if (focus_.IsOpenDocTag(ScanTargetDoc)) windows_.RedisplayCurrentPage(ScanTargetDoc);
      ScanTargetDoc = 0;
    }
    ScanInsertBefore = -1;
    ScanReplacePage = -1;
  });
  // A page file the control left behind is nobody's.
  Step("scnTWAIN_ScanCanceled", [&] {
    // A step of its own, so the file goes even when the cleanup above fails. The file is deleted
    // first, since clearing the name would lose track of it.
    capturon::CCapturonCtrl& s = Scanner();
    if (!s.FileName().empty()) {
      windows_.SafeKill(s.FileName());
      s.SetFileName("");
    }
  });
}

void Capture::OnScanFailed() {
  bTwoPageScanPending = false;
  recognition_.TwoPage().SetTwoPageSplitPending(false);
  frame_.SetStatusText("");
  // The pages scanned before stay in their document; only this one is lost.
  Step("scnTWAIN_ScanFailed", [&] {
    capturon::CCapturonCtrl& s = Scanner();
    if (!s.FileName().empty()) {
      windows_.SafeKill(s.FileName());
      s.SetFileName("");
    }
  });
  ScanError("ScanFailed", 0);
  bADFReady = false;
  modes_.SetScanningState(false);
  // Told last, when the message has been answered and the scan state is reset.
  if (listener_) Step("scnTWAIN_ScanFailed", [&] { listener_->PageScanFailed(); });
}

void Capture::OnInitializationDone() {
  Step("scnTWAIN_InitializationDone", [&] { ShowScannerTWAINUI(bShowTWAINUI, false); });
  Step("scnTWAIN_InitializationDone", [&] { frame_.FocusFrame(); });
}

void Capture::OnTransferReady() {
  Step("scnTWAIN_TransferReady", [&] {
    if (bScanCancelled) {
      // Cleared so that no further page is expected from the feeder after a cancel.
      bADFReady = false;
      return;
    }
    if (!bDuplexSupported) {
      Assert(false, "scnTWAIN_TransferReady and NOT bDuplexSupported");
      return;
    }
    bADFReady = false;
    modes_.SetScanningState(true);
    capturon::CCapturonCtrl& s = Scanner();
    // The back side gets its own file next to the front's. Only the name is set; resolution, pixel
    // type and filter are those NextScan chose, and ScanPassCount does not rise, as it counts
    // cycles and not sides.
    s.SetFileName(windows_.UniqueTempName("ZNDNewScanB", "tif"));
    s.Acquire();
  });
}

}  // namespace captureModule
