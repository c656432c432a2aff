// Zandrel Tessaly - GPL-3.0-or-later
#include "app/scanocr/scandialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/core/help.h"
#include "app/core/preffilemodule.h"
#include "app/core/usersettings.h"
#include "app/frameface/busypointers.h"
#include "app/frameface/messagebox.h"
#include "app/scanocr/capture.h"
#include "controls/scanner/capturonctrl.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/notices.h"

using namespace zt::forms;

namespace captureModule {
namespace {

// The number a whole text reads as; false for anything else.
bool ReadNumber(const std::string& text, double& value) {
  // An empty text is refused at once, and any other must be used up to its end: "8.5" followed by
  // spaces passes, "8.5in" does not. The caller's value may be overwritten even when the answer is
  // false, so it counts only after true.
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  while (end && (*end == ' ')) ++end;
  // strtod also takes "inf" and "nan", and turns "1e999" into infinity, so a text read to its end
  // still has to give a finite number.
  return end && *end == '\0' && std::isfinite(value);
}

// Up to 15 significant digits with no trailing zeros: 8.5 gives "8.5" and 21.0 gives "21".
// CutInches counts characters in this text.
std::string NumberText(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

std::string TwoDecimals(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Counts the digits of the rounded value, so 9.7 rounds to 10 and has two. The answer stops at 3,
// which stands for three digits or more.
int WholeDigits(double v) {
  const double r = std::fabs(std::nearbyint(v));
  return r < 10 ? 1 : r < 100 ? 2 : 3;
}

}  // namespace

// The cut drops characters instead of rounding, and the decimal point is one of those counted:
// 11.69291 keeps five and becomes 11.69, 8.27165 keeps four and becomes 8.27. As WholeDigits
// rounds first, 9.7165 keeps five and becomes 9.716.
double CutInches(double value, bool forValidation) {
  const int digits = WholeDigits(value);
  std::size_t keep = 0;
  if (digits == 2) {
    keep = 5;
  } else if (digits == 1 || !forValidation) {
    keep = 4;
  } else {
    return value;
  }
  const std::string text = NumberText(value).substr(0, keep);
  double cut = value;
  // ReadNumber may have changed cut before it failed, so the fallback is the untouched value.
  return ReadNumber(text, cut) ? cut : value;
}

// ---- frmScannerSelection ----

frmScannerSelection::frmScannerSelection(Capture& capture)
    : Form("frmScannerSelection"),
      comboScanners(Add<ComboBox>("comboScanners", nullptr, ComboStyle::DropDownList)),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      capture_(capture) {
  SetCaption("Select Scanner");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  Resize(5200, 1900);
  comboScanners.Move(240, 240, 4600, 315);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdOK.Move(840, 900, 1140, 435);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdCancel.Move(2100, 900, 1140, 435);
  cmdHelp.SetCaption("&Help");
  cmdHelp.Move(3360, 900, 1140, 435);
  cmdOK.Click = [this] { Ok(); };
  // ActiveScanner and the saved choice are written only in Ok, so leaving this way keeps both.
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/scan_menu/db_scanner_setup"); };
}

void frmScannerSelection::OnLoad() {
  capture_.Pointers().ShowHourglass(true);
  zt::Guard("frmScannerSelection", [this] {
    if (!capture_.bScannerInitialized) capture_.FirstScannerInit();
  });
  const int entries = InitScannerList();
  // The wait pointer goes before the message box below can open.
  capture_.Pointers().ShowHourglass(false);
  if (entries > 0) return;
  capture_.Dialogs().ZNDLBox("No scanners detected on this system!", nullptr, zt::mb::kOk,
                                     zt::mb::kCritical, 0, this);
  // Closed once its window stands: a form does not unload inside its load.
  zt::EventLoop::Ui().Post([this] { Unload(); }, "frmScannerSelection.Unload");
}

// Where a source stands in the list depends on hasSCL_: the SCL entry, when there is one, takes
// position 0 and moves the sources down by one. Ok turns the position back into a number by the
// same flag, so the two must change together.
int frmScannerSelection::InitScannerList() {
  comboScanners.Clear();
  hasSCL_ = false;
  zt::Guard("InitScannerList", [this] {
    capturon::CCapturonCtrl& s = capture_.Scanner();
    const int64_t start = capture_.Clock().NowMs();
    int16_t selected = 0;
    bool preferred = false;
    capture_.Retry(start, [&] { selected = s.SelectedSource(); });
    preferred = s.SCLPreferred();
    // SCL is looked for with the preference on and the sources are counted with it off. The
    // preference read just before is put back once the list is filled.
    s.SetSCLPreferred(true);
    bool scl = false;
    capture_.Retry(start, [&] { scl = s.SCLAvailable(); });
    if (scl) {
      comboScanners.AddItem("HP Scanner w/SCL");
      hasSCL_ = true;
    }
    s.SetSCLPreferred(false);
    int16_t count = 0;
    capture_.Retry(start, [&] { count = s.SourceCount(); });
    for (int16_t i = 1; i <= count; ++i) comboScanners.AddItem(s.Sources2(i));
    // Sources count from 1. Source 2 stands at index 2 below an SCL entry and at index 1 without
    // one; a preferred SCL is index 0.
    int index = hasSCL_ ? (preferred ? 0 : selected) : selected - 1;
    // Without an SCL entry a selected source of 0 gives -1, and the list then keeps no selection.
    if (index >= 0 && index < comboScanners.ListCount()) comboScanners.SetListIndex(index);
    s.SetSCLPreferred(preferred);
    int16_t now = selected;
    capture_.Retry(start, [&] { now = s.SelectedSource(); });
    // Switching the SCL preference can leave another source selected, so the earlier one is set
    // again. The raise makes an attempt fail for as long as the control still reports a different
    // source.
    if (now != selected && selected > 0) {
      s.SetSelectedSource(selected);
      capture_.Retry(start, [&] {
        if (s.SelectedSource() != selected) zt::Raise(1001, "not yet");
      });
    }
  });
  return comboScanners.ListCount();
}

// Tries the chosen scanner first and saves it only if it starts. The returns inside the guarded
// block leave only that block, so the dialog also closes when nothing was selected.
void frmScannerSelection::Ok() {
  PrefFileModule::GroupSettings& settings = capture_.Settings();
  zt::Guard("frmScannerSelection", [&] {
    const int position = comboScanners.ListIndex();
    if (position < 0) return;
    capture_.Pointers().ShowHourglass(true);
    // Undoes the index of InitScannerList: position 0 above the sources gives 0 for SCL, while
    // without that entry position 0 gives source 1.
    const int16_t chosen = static_cast<int16_t>(hasSCL_ ? position : position + 1);
    const int16_t previous = capture_.ActiveScanner;
    capture_.ActiveScanner = chosen;
    // Both flags are cleared before InitScanner, so that bScannerInitialized afterwards speaks for
    // this attempt and not for the scanner used before.
    capture_.bScannerInitialized = false;
    capture_.bScannerFailed = false;
    capture_.InitScanner();
    if (capture_.bScannerInitialized) {
      settings.SaveSetting("User", capture_.ActiveScannerKey(), std::to_string(chosen));
    } else {
      capture_.Dialogs().ZNDLBox("Scanner could not be initialized.", nullptr, zt::mb::kOk,
                                         zt::mb::kInformation, 0, this);
      // After a failed start the earlier scanner is taken up again. If the same one was chosen
      // there is no other to go back to.
      if (previous != chosen) {
        capture_.ActiveScanner = previous;
        capture_.FirstScannerInit();
      }
    }
    // Runs after success and failure alike, since either may have changed the active scanner.
    capture_.SetUpScannerCommands();
    capture_.Modes().RefreshState();
    capture_.ShowScannerTWAINUI(capture_.GetScannerTWAINUISetting(), true);
  });
  capture_.Pointers().ShowHourglass(false);
  Unload();
}

// ---- frmScanArea ----

frmScanArea::frmScanArea(Capture& capture)
    : Form("frmScanArea"),
      lblWidth(Add<Label>("lblWidth")),
      txtWidth(Add<TextBox>("txtWidth")),
      lblWidthUnits(Add<Label>("lblWidthUnits")),
      cmdDefaultWidth(Add<CommandButton>("cmdDefaultWidth")),
      lblHeight(Add<Label>("lblHeight")),
      txtHeight(Add<TextBox>("txtHeight")),
      lblHeightUnits(Add<Label>("lblHeightUnits")),
      cmdDefaultHeight(Add<CommandButton>("cmdDefaultHeight")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      capture_(capture) {
  SetCaption("Scanned Page Size");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  Resize(4600, 2500);
  lblWidth.SetCaption("&Width:");
  lblWidth.Move(240, 300, 900, 285);
  txtWidth.SetMaxLength(6);
  txtWidth.SetToolTipText("Scanning width");
  txtWidth.Move(1200, 240, 1000, 315);
  lblWidthUnits.Move(2300, 300, 600, 285);
  cmdDefaultWidth.SetCaption("&Default");
  cmdDefaultWidth.SetToolTipText("Default to full scanner width");
  cmdDefaultWidth.Move(3000, 210, 1140, 375);
  lblHeight.SetCaption("&Height:");
  lblHeight.Move(240, 840, 900, 285);
  txtHeight.SetMaxLength(6);
  txtHeight.SetToolTipText("Scanning height");
  txtHeight.Move(1200, 780, 1000, 315);
  lblHeightUnits.Move(2300, 840, 600, 285);
  cmdDefaultHeight.SetCaption("&Default");
  cmdDefaultHeight.SetToolTipText("Default to full scanner height");
  cmdDefaultHeight.Move(3000, 750, 1140, 375);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdOK.SetToolTipText("Save changes and exit");
  cmdOK.Move(240, 1500, 1140, 435);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdCancel.SetToolTipText("Forget changes and exit");
  cmdCancel.Move(1620, 1500, 1140, 435);
  cmdHelp.SetCaption("&Help");
  cmdHelp.Move(3000, 1500, 1140, 435);
  cmdDefaultWidth.Click = [this] { txtWidth.SetText(Shown(maxWidth_)); };
  cmdDefaultHeight.Click = [this] { txtHeight.SetText(Shown(maxHeight_)); };
  for (TextBox* box : {&txtWidth, &txtHeight}) {
    // Only the look of a number changes here, 8.5 becoming "8.50". Other text stays as typed until
    // Ok reports it.
    box->LostFocus = [this, box] {
      double v = 0;
      if (ReadNumber(box->Text(), v)) box->SetText(TwoDecimals(v));
    };
  }
  cmdOK.Click = [this] { Ok(); };
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/scan_menu/db_scan_page_size"); };
}

bool frmScanArea::Centimetres() const { return app::Settings.RulerUnits != 0; }

// Takes inches and gives the user's unit. Centimetres stop at 50, so 20 inches, which is 50.8 cm,
// shows as "50.00".
std::string frmScanArea::Shown(double inches) const {
  if (!Centimetres()) return TwoDecimals(inches);
  return TwoDecimals(std::min(inches * 2.54, 50.0));
}

void frmScanArea::OnLoad() {
  zt::Guard("frmScanArea: Form_Load", [this] {
    // The scanner has to be started before its physical size and margins are read.
    capture_.StartScannerOnce();
    capturon::CCapturonCtrl& s = capture_.Scanner();
    // The maxima stay in inches whatever unit is shown, and are cut in the same way as the entries
    // later compared with them.
    maxHeight_ = CutInches(s.PhysicalHeight(), false);
    maxWidth_ = CutInches(s.PhysicalWidth(), false);
    const double bottom = s.BottomMargin(), right = s.RightMargin();
    const char* units = Centimetres() ? "cm." : "in.";
    lblWidthUnits.SetCaption(units);
    lblHeightUnits.SetCaption(units);
    // The page is what the margin leaves: a height of 11.69 with a bottom margin of 0.69 shows as
    // 11.00 inches.
    txtHeight.SetText(Shown(maxHeight_ - bottom));
    txtWidth.SetText(Shown(maxWidth_ - right));
  });
}

// Both value and maximum are in inches. A valid entry is rewritten in its box as cut; an invalid
// one is reported and its box selected for typing again.
bool frmScanArea::ValidInchValue(double value, double maximum, TextBox& box) {
  bool valid = false;
  zt::Guard("ValidInchValue", [&] {
    // The cut absorbs what the two shown decimals add. A maximum of 8.27 inches shows as 21.01 cm,
    // which reads back as 8.2717 and would be refused; cut to 8.27 it passes.
    const double v = CutInches(value, true);
    if (v >= 1 && v <= maximum) {
      box.SetText(Shown(v));
      valid = true;
      return;
    }
    double m = Centimetres() ? maximum * 2.54 : maximum;
    m = CutInches(m, true);
    capture_.Dialogs().ZNDLBox("Please enter a valid number between 1 and " + NumberText(m),
                                       nullptr, zt::mb::kOk, zt::mb::kCritical, 0, this);
    box.SetFocus();
    box.SelectAll();
  });
  return valid;
}

// Both boxes must hold numbers before either is checked for range, and both must pass before a
// margin is written, so a refused entry changes no margin.
void frmScanArea::Ok() {
  bool done = false;
  zt::Guard("frmScanSrea: cmdOK_Click", [&] {
    double height = 0, width = 0;
    for (TextBox* box : {&txtHeight, &txtWidth}) {
      double v = 0;
      if (ReadNumber(box->Text(), v)) continue;
      capture_.Dialogs().ZNDLBox("Please enter a valid number", nullptr, zt::mb::kOk,
                                         zt::mb::kCritical, 0, this);
      box->SetFocus();
      box->SelectAll();
      return;
    }
    ReadNumber(txtHeight.Text(), height);
    ReadNumber(txtWidth.Text(), width);
    if (Centimetres()) {
      height /= 2.54;
      width /= 2.54;
    }
    if (!ValidInchValue(height, maxHeight_, txtHeight)) return;
    if (!ValidInchValue(width, maxWidth_, txtWidth)) return;
    capturon::CCapturonCtrl& s = capture_.Scanner();
    // The reverse of OnLoad: 11 inches chosen out of 11.69 gives a bottom margin of 0.69.
    s.SetBottomMargin(maxHeight_ - height);
    s.SetRightMargin(maxWidth_ - width);
    done = true;
  });
  // A return in the guarded block does not leave this method, so done tells a finished save from a
  // refused entry, which keeps the dialog open.
  if (done) Unload();
}

}  // namespace captureModule
