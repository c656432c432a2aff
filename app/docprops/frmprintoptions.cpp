// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/frmprintoptions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/frameface/messagebox.h"
#include "app/modes/printingmodes.h"
#include "platform/core/errors.h"

using namespace zt::forms;

namespace {

// Collects the choices for printing the active document and starts the print job. PrintCommand
// opens the dialog on settings that outlive it; OnLoad fills the controls from them, and the
// handlers write changes back as they are made. PrintClick reads the page range, settles on a
// printer or a PDF file, and calls the routine for the chosen item and kind of document.
// bPrintLoading marks the times when code, not the user, sets the controls, so that their handlers
// neither speak nor store anything they guard with it.
constexpr const char* kVirtualPrinter = "ZNDL Virtual Printer";
// The print queue installed for it: a queue's name has no blanks.
constexpr const char* kVirtualPrinterQueue = "ZNDL_Virtual_Printer";
constexpr const char* kPdfDevice = "PDF file";
constexpr int32_t kOpenEnd = 99999999;
constexpr int kPrintInfo = 64, kPrintStop = 16;
// The print button of the frame's toolbar.
constexpr int16_t kPrintButton = 4;

// The print command and its toolbar button.
void EnablePrintCommands(app::PrintingModes& modes, bool enable) {
  // Toolbar button and menu command are switched together, so that neither can start a print while
  // the other is off.
  modes.EnableToolbarButton(kPrintButton, enable);
  modes.EnableTool(app::CommandId::mnuPrint, enable);
}

void PrintBox(app::Dialogs& dialogs, const std::string& text, int icon, Form* owner) {
  std::string prompt;
  dialogs.ZNDLBox(text, &prompt, 0, icon, 0, owner);
}

// A margin as its box shows it: in the ruler units, two decimals.
std::string ShowMargin(double inches, bool cm) {
  // One inch shows as "1.00", or as "2.54" in centimeters. MarginChanged converts the other way.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", cm ? inches * 2.54 : inches);
  return buffer;
}

// A number as the boxes show it: at most two decimals, no trailing zeros.
std::string ShowNumber(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point ends the stripping of zeros: "50.00" shrinks to "50." and then to "50", not to "5".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// "0" + text read whole as a decimal number (".5" is 0.5).
bool ReadNumber(const std::string& text, double& value) {
  // Tested before the "0" is put in front, as an empty box would otherwise read as 0.
  if (text.empty()) return false;
  const std::string t = "0" + text;
  const char* end = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), end, value);
  return ec == std::errc() && p == end;
}

// No zero is put in front here, and blanks, a decimal point or a number too large for an int make
// it fail. value counts only when the result is true.
bool ReadWhole(const std::string& text, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end;
}

}  // namespace

frmPrintOptions::frmPrintOptions(Printing::PrintPorts& ports, app::PrintingModes& modes,
                                 app::SpeechPorts& speech, Printing::PrintRoutines& routines,
                                 Printing::PrintSettings& settings)
    : Form("frmPrintOptions"),
      lblDevice(Add<Label>("lblDevice")),
      txtDevice(Add<TextBox>("txtDevice")),
      cmdSelectPrinter(Add<CommandButton>("cmdSelectPrinter")),
      lblNoPrinter(Add<Label>("lblNoPrinter")),
      fraPrint(Add<Frame>("fraPrint")),
      optPrint0(Add<OptionButton>("optPrint(0)", &fraPrint)),
      optPrint1(Add<OptionButton>("optPrint(1)", &fraPrint)),
      optPrint2(Add<OptionButton>("optPrint(2)", &fraPrint)),
      cmdHighlightSetup(Add<CommandButton>("cmdHighlightSetup", &fraPrint)),
      FraRange(Add<Frame>("FraRange")),
      optRange0(Add<OptionButton>("optRange(0)", &FraRange)),
      optRange1(Add<OptionButton>("optRange(1)", &FraRange)),
      optRange2(Add<OptionButton>("optRange(2)", &FraRange)),
      LblFrom(Add<Label>("LblFrom", &FraRange)),
      TxtFrom(Add<TextBox>("TxtFrom", &FraRange)),
      LblTo(Add<Label>("LblTo", &FraRange)),
      TxtTo(Add<TextBox>("TxtTo", &FraRange)),
      fraPrinterOptions(Add<Frame>("fraPrinterOptions")),
      lblCopies(Add<Label>("lblCopies", &fraPrinterOptions)),
      txtCopies(Add<TextBox>("txtCopies", &fraPrinterOptions)),
      spnCopiesUp(Add<CommandButton>("spnCopiesUp", &fraPrinterOptions)),
      spnCopiesDown(Add<CommandButton>("spnCopiesDown", &fraPrinterOptions)),
      chkCollate(Add<CheckBox>("chkCollate", &fraPrinterOptions)),
      CheckBW(Add<CheckBox>("CheckBW", &fraPrinterOptions)),
      FitPaper(Add<CheckBox>("FitPaper", &fraPrinterOptions)),
      FraMargins(Add<Frame>("FraMargins")),
      lblLeft(Add<Label>("lblLeft", &FraMargins)),
      txtLeftMargin(Add<TextBox>("txtLeftMargin", &FraMargins)),
      lblRight(Add<Label>("lblRight", &FraMargins)),
      txtRightMargin(Add<TextBox>("txtRightMargin", &FraMargins)),
      lblTop(Add<Label>("lblTop", &FraMargins)),
      txtTopMargin(Add<TextBox>("txtTopMargin", &FraMargins)),
      lblBottom(Add<Label>("lblBottom", &FraMargins)),
      txtBottomMargin(Add<TextBox>("txtBottomMargin", &FraMargins)),
      Frame1(Add<Frame>("Frame1")),
      optOrient0(Add<OptionButton>("optOrient(0)", &Frame1)),
      optOrient1(Add<OptionButton>("optOrient(1)", &Frame1)),
      optOrient2(Add<OptionButton>("optOrient(2)", &Frame1)),
      cmdPrintOK(Add<CommandButton>("cmdPrintOK")),
      cmdPrintCancel(Add<CommandButton>("cmdPrintCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      ports_(ports),
      modes_(modes),
      speech_(speech),
      routines_(routines),
      settings_(settings) {
  // The texts below are set before any handler is attached, so the initial "1" in the page and
  // copies boxes triggers none of them.
  SetFont({"MS Sans Serif", 8.25});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  SetCaption("Print Options");
  Resize(7710, 6255);
  lblDevice.Move(120, 150, 1335, 255);
  lblDevice.SetCaption("Current Printer:");
  txtDevice.Move(1500, 120, 4455, 315);
  txtDevice.SetLocked(true);
  txtDevice.SetToolTipText("Current printer");
  cmdSelectPrinter.Move(6075, 90, 1455, 375);
  cmdSelectPrinter.SetCaption("&Setup...");
  cmdSelectPrinter.SetToolTipText("Change current printer");
  lblNoPrinter.Move(120, 500, 7410, 255);
  lblNoPrinter.SetVisible(false);

  fraPrint.Move(120, 840, 3615, 1695);
  fraPrint.SetCaption("Print Items");
  optPrint0.Move(120, 240, 2000, 255);
  optPrint0.SetCaption("&Document");
  optPrint0.SetToolTipText("Print Document");
  optPrint1.Move(120, 540, 2000, 255);
  optPrint1.SetCaption("&Notes");
  optPrint1.SetToolTipText("Print notes only");
  optPrint2.Move(120, 840, 2000, 255);
  optPrint2.SetCaption("Highlighted Te&xt");
  optPrint2.SetToolTipText("Print highlights only");
  cmdHighlightSetup.Move(120, 1200, 1935, 375);
  cmdHighlightSetup.SetCaption("H&ighlight Setup...");

  FraRange.Move(3855, 840, 3675, 1695);
  FraRange.SetCaption("Print Range");
  optRange0.Move(120, 240, 1500, 255);
  optRange0.SetCaption("&All");
  optRange1.Move(120, 540, 1500, 255);
  optRange1.SetCaption("Current pa&ge");
  optRange2.Move(120, 840, 1000, 255);
  optRange2.SetCaption("Pag&es");
  LblFrom.Move(1200, 870, 500, 255);
  LblFrom.SetCaption("from:");
  TxtFrom.Move(1700, 840, 700, 315);
  TxtFrom.SetText("1");
  LblTo.Move(2480, 870, 350, 255);
  LblTo.SetCaption("to:");
  TxtTo.Move(2850, 840, 700, 315);

  fraPrinterOptions.Move(120, 2640, 3615, 1935);
  fraPrinterOptions.SetCaption("Printer Options");
  lblCopies.Move(120, 300, 1695, 255);
  lblCopies.SetCaption("Number of Cop&ies:");
  txtCopies.Move(1860, 270, 615, 315);
  txtCopies.SetText("1");
  spnCopiesUp.Move(2490, 270, 255, 158);
  spnCopiesUp.SetCaption("+");
  spnCopiesDown.Move(2490, 428, 255, 158);
  spnCopiesDown.SetCaption("-");
  chkCollate.Move(120, 720, 3000, 255);
  chkCollate.SetCaption("Co&llate copies");
  CheckBW.Move(120, 1080, 3000, 255);
  CheckBW.SetCaption("Force Black and &White");
  FitPaper.Move(120, 1440, 3000, 255);
  FitPaper.SetCaption("&Fit to Paper");

  FraMargins.Move(3855, 2640, 3675, 1935);
  lblLeft.Move(120, 360, 700, 255);
  lblLeft.SetCaption("&Left:");
  txtLeftMargin.Move(840, 330, 795, 315);
  lblRight.Move(1860, 360, 700, 255);
  lblRight.SetCaption("&Right:");
  txtRightMargin.Move(2580, 330, 795, 315);
  lblTop.Move(120, 960, 700, 255);
  lblTop.SetCaption("&Top:");
  txtTopMargin.Move(840, 930, 795, 315);
  lblBottom.Move(1860, 960, 700, 255);
  lblBottom.SetCaption("&Bottom:");
  txtBottomMargin.Move(2580, 930, 795, 315);
  // Five characters suffice for the largest margin accepted with two decimals, "50.00".
  for (TextBox* b : {&txtLeftMargin, &txtRightMargin, &txtTopMargin, &txtBottomMargin})
    b->SetMaxLength(5);

  Frame1.Move(120, 4680, 7410, 675);
  Frame1.SetCaption("Orientation");
  optOrient0.Move(120, 300, 1800, 255);
  optOrient0.SetCaption("Auto&matic");
  optOrient1.Move(2400, 300, 1800, 255);
  optOrient1.SetCaption("P&ortrait");
  optOrient2.Move(4680, 300, 1800, 255);
  optOrient2.SetCaption("&Landscape");

  cmdPrintOK.Move(3120, 5520, 1335, 435);
  cmdPrintOK.SetCaption("&Print");
  cmdPrintOK.SetDefault(true);
  cmdPrintOK.SetToolTipText("Start printing");
  cmdPrintCancel.Move(4635, 5520, 1335, 435);
  cmdPrintCancel.SetCaption("&Cancel");
  cmdPrintCancel.SetCancel(true);
  cmdPrintCancel.SetToolTipText("Cancel printing");
  cmdHelp.Move(6150, 5520, 1335, 435);
  cmdHelp.SetCaption("&Help");

  cmdPrintOK.Click = [this] { PrintClick(); };
  cmdPrintCancel.Click = [this] { CancelClick(); };
  cmdHelp.Click = [this] { ports_.ShowHelpTopic("dboxes/file_menu/db_print"); };
  cmdSelectPrinter.Click = [this] { SetupClick(); };
  cmdHighlightSetup.Click = [this] { ports_.ShowHighlightOptions(); };
  cmdPrintOK.GotFocus = [this] { Say("Print the current file"); };
  cmdPrintCancel.GotFocus = [this] { Say("Forget changes and exit"); };
  cmdSelectPrinter.GotFocus = [this] { Say("Printer selection"); };
  // The printer's name is only shown: the focus goes on to the button
  // that changes it.
  txtDevice.SetTabStop(false);
  txtDevice.GotFocus = [this] { cmdSelectPrinter.SetFocus(); };

  // Static, because the handlers use the table long after the constructor has returned.
  static const char* const kItems[] = {"document", "notes only", "highlighted text only"};
  OptionButton* items[] = {&optPrint0, &optPrint1, &optPrint2};
  for (int i = 0; i < 3; ++i) {
    items[i]->Click = [this, i] { PrintItemClick(i); };
    items[i]->GotFocus = [this, i] { Say(std::string("Print ") + kItems[i]); };
  }
  OptionButton* ranges[] = {&optRange0, &optRange1, &optRange2};
  for (int i = 0; i < 3; ++i) {
    // One handler serves both click and focus. For a page range it stays silent until both boxes
    // are filled, as there is no complete range to read out before.
    auto say = [this, i] {
      if (i == 0) Say("Print all pages");
      if (i == 1) Say("Print current page only");
      if (i == 2 && !TxtFrom.Text().empty() && !TxtTo.Text().empty())
        Say("Print pages " + TxtFrom.Text() + " through " + TxtTo.Text());
    };
    ranges[i]->Click = say;
    ranges[i]->GotFocus = say;
  }
  // Typing a page number selects the "Pages" option, so the entry is not ignored because "All" was
  // still marked. TxtTo does the same.
  TxtFrom.Change = [this] {
    if (!bPrintLoading) optRange2.SetValue(true);
  };
  TxtTo.Change = [this] {
    if (!bPrintLoading) optRange2.SetValue(true);
  };
  TxtFrom.GotFocus = [this] {
    if (!TxtFrom.Text().empty()) Say("Starting page is " + TxtFrom.Text());
  };
  TxtTo.GotFocus = [this] {
    if (!TxtTo.Text().empty()) Say("Ending page is " + TxtTo.Text());
  };

  txtCopies.Change = [this] {
    int v = 0;
    // copies_ takes whole numbers from 1 to 99; while the box is empty or holds anything else, it
    // keeps the last accepted number.
    if (ReadWhole(txtCopies.Text(), v) && v >= 1 && v <= 99) {
      copies_ = static_cast<int16_t>(v);
      // Collating depends on the number of copies, so its box follows each accepted change.
      UpdateCollate();
    }
  };
  spnCopiesUp.Click = [this] {
    if (copies_ < 100) txtCopies.SetText(std::to_string(copies_ + 1));
  };
  spnCopiesDown.Click = [this] {
    if (copies_ > 1) txtCopies.SetText(std::to_string(copies_ - 1));
  };

  CheckBW.Click = [this] {
    // Written without a look at bPrintLoading: during OnLoad the value comes from the same
    // setting, so storing it again keeps the choice. FitPaper works alike.
    settings_.ForceBlackAndWhite = static_cast<int16_t>(CheckBW.Value());
    Say(CheckBW.Value() ? "Force black and white printing" : "Do not force black and white printing");
  };
  CheckBW.GotFocus = [this] { Say("Force black and white"); };
  FitPaper.Click = [this] {
    settings_.FitToPaper = static_cast<int16_t>(FitPaper.Value());
    Say(FitPaper.Value() ? "Force fit to paper" : "Do not fit to paper");
  };
  FitPaper.GotFocus = [this] { Say("Fit to paper"); };

  OptionButton* orients[] = {&optOrient0, &optOrient1, &optOrient2};
  for (int i = 0; i < 3; ++i)
    orients[i]->Click = [this, i] {
      // The index of the button is the stored orientation: 0 automatic, 1 portrait, 2 landscape.
      if (!bPrintLoading) settings_.PrintOrientation = static_cast<int16_t>(i);
    };

  // Ties a margin box to the setting it edits. The handlers copy this struct, as the array ends
  // with the constructor; its pointers lead to the form's controls and to settings_, which must
  // outlive the dialog.
  struct MarginBox {
    TextBox* box;
    double* margin;
    const char* name;
  };
  const MarginBox margins[] = {{&txtLeftMargin, &settings_.LeftMargin, "Left margin"},
                               {&txtRightMargin, &settings_.RightMargin, "Right margin"},
                               {&txtTopMargin, &settings_.TopMargin, "Top margin"},
                               {&txtBottomMargin, &settings_.BottomMargin, "Bottom margin"}};
  for (const MarginBox& m : margins) {
    m.box->Change = [this, m] { MarginChanged(*m.box, *m.margin); };
    m.box->LostFocus = [this, m] { MarginLeft(*m.box, *m.margin); };
    m.box->GotFocus = [this, m] {
      // Selects the whole number, so that typing replaces it.
      m.box->SetSelection(0, m.box->Text().size());
      Say(m.name);
    };
  }
}

frmPrintOptions::~frmPrintOptions() = default;

// Silent while the dialog is being filled; otherwise each option set by OnLoad could be read out.
void frmPrintOptions::Say(const std::string& text) {
  if (!bPrintLoading) speech_.SpeakButtonName(text);
}

// Order matters: images_ is found before the options are set, because PrintItemClick,
// UpdateFitPaper and UpdateCollate rely on it.
void frmPrintOptions::OnLoad() {
  bPrintLoading = true;
  doc_ = ports_.Documents().ActiveDocTag();
  // Without an active document there is nothing to print. The flag is cleared before leaving, so
  // the form does not stay in its loading state.
  if (doc_ <= 0) {
    bPrintLoading = false;
    Unload();
    return;
  }
  ShowDevice();
  images_ = ports_.ShowsPageImages(doc_);
  optPrint1.SetEnabled(ports_.HasPrintableNotes(doc_));
  optPrint2.SetEnabled(ports_.HasHighlights(doc_));
  optPrint0.SetValue(true);
  cmdHighlightSetup.SetEnabled(false);
  optRange0.SetValue(true);
  CheckBW.SetValue(settings_.ForceBlackAndWhite ? 1 : 0);
  FitPaper.SetValue(settings_.FitToPaper ? 1 : 0);
  copies_ = 1;
  txtCopies.SetText("1");
  // One copy has nothing to collate, so the box starts checked and disabled, the same state
  // UpdateCollate gives it.
  chkCollate.SetValue(1);
  chkCollate.SetEnabled(false);
  // Margins are for text documents and the page range for documents shown as page images, so
  // exactly one of the two groups is enabled.
  const bool text = !images_;
  for (Control* c : std::initializer_list<Control*>{&FraMargins, &txtLeftMargin, &txtRightMargin,
                                                    &txtTopMargin, &txtBottomMargin, &lblLeft,
                                                    &lblRight, &lblTop, &lblBottom})
    c->SetEnabled(text);
  ShowMargins();
  FraMargins.SetCaption(ports_.RulerUnits() == 1 ? "Margins (in centimeters)" : "Margins (in inches)");
  UpdateFitPaper();
  for (Control* c : std::initializer_list<Control*>{&FraRange, &optRange0, &optRange1, &optRange2,
                                                    &LblFrom, &LblTo, &TxtFrom, &TxtTo})
    c->SetEnabled(images_);
  OptionButton* orients[] = {&optOrient0, &optOrient1, &optOrient2};
  // The clamp keeps a stored orientation outside 0 to 2 from indexing past the three buttons.
  orients[std::clamp<int>(settings_.PrintOrientation, 0, 2)]->SetValue(true);
  bPrintLoading = false;
}

// Also corrects the setting: a stored printer that is no longer listed is replaced by the first
// one, or by an empty name if there is none. PrintClick takes an empty name as printing to PDF.
void frmPrintOptions::ShowDevice() {
  const std::vector<std::string> printers = ports_.Printers();
  bool known = false;
  for (const std::string& p : printers) known = known || p == settings_.CurrentPrinter;
  if (!known) settings_.CurrentPrinter = printers.empty() ? std::string() : printers.front();
  if (printers.empty()) {
    // Printing still works: into a PDF file.
    txtDevice.SetText(kPdfDevice);
    lblNoPrinter.SetCaption("No printer is installed: the document is printed into a PDF file.");
    lblNoPrinter.SetVisible(true);
    PrintBox(
        ports_.Dialogs(),
        "No printers are available on this system. The document can be printed into a PDF file.",
        kPrintInfo, this);
  } else {
    txtDevice.SetText(settings_.CurrentPrinter.empty() ? kPdfDevice : settings_.CurrentPrinter);
    lblNoPrinter.SetVisible(false);
  }
}

void frmPrintOptions::ShowMargins() {
  const bool cm = ports_.RulerUnits() == 1;
  auto show = [cm](double inches) { return ShowMargin(inches, cm); };
  // The old flag is restored instead of being set to false, because OnLoad calls this while its
  // own loading is still going on.
  const bool loading = bPrintLoading;
  bPrintLoading = true;
  txtLeftMargin.SetText(show(settings_.LeftMargin));
  txtRightMargin.SetText(show(settings_.RightMargin));
  txtTopMargin.SetText(show(settings_.TopMargin));
  txtBottomMargin.SetText(show(settings_.BottomMargin));
  bPrintLoading = loading;
}

// Runs at each change of the text. The setting, held in inches, changes only when the text is a
// number within the limit; otherwise the previous margin stays in force.
void frmPrintOptions::MarginChanged(TextBox& box, double& margin) {
  if (bPrintLoading) return;
  const bool cm = ports_.RulerUnits() == 1;
  const double limit = cm ? 50 : 20;
  double v = 0;
  if (ReadNumber(box.Text(), v) && v >= 0 && v <= limit) {
    // The centimeter limit of 50 is stored as about 19.69 inches.
    margin = cm ? v / 2.54 : v;
    return;
  }
  PrintBox(ports_.Dialogs(), "Please enter a number between 0 and " + ShowNumber(limit), kPrintStop,
           this);
  // Brings the user back to the box with the refused text selected, ready to be typed over.
  box.SetFocus();
  box.SetSelection(0, box.Text().size());
}

// On leaving, the box shows the stored margin again, which tidies "1" to "1.00" and replaces a
// refused entry.
void frmPrintOptions::MarginLeft(TextBox& box, double margin) {
  const bool cm = ports_.RulerUnits() == 1;
  const bool loading = bPrintLoading;
  // Keeps MarginChanged from reading the rounded text back: a margin of 0.333 inches shown as
  // "0.33" would otherwise be stored as 0.33.
  bPrintLoading = true;
  box.SetText(ShowMargin(margin, cm));
  bPrintLoading = loading;
}

// 0 stands for the whole document, also when neither of the other two options is marked.
int frmPrintOptions::PrintItem() const {
  if (optPrint1.Value()) return 1;
  if (optPrint2.Value()) return 2;
  return 0;
}

// item indexes kWhat and must be 0 to 2. Fit-to-paper and collating are updated as well, since
// both apply only to printing the document itself.
void frmPrintOptions::PrintItemClick(int item) {
  cmdHighlightSetup.SetEnabled(item == 2);
  static const char* const kWhat[] = {"document", "notes only", "highlighted text only"};
  Say(std::string("Printing ") + kWhat[item]);
  UpdateFitPaper();
  UpdateCollate();
}

void frmPrintOptions::UpdateFitPaper() { FitPaper.SetEnabled(images_ && PrintItem() == 0); }

// Collating can be chosen only for several copies of a page-image document. When it cannot, the
// box goes back to checked, so an earlier unchecked choice does not linger.
void frmPrintOptions::UpdateCollate() {
  const bool enable = images_ && copies_ > 1 && PrintItem() == 0;
  chkCollate.SetEnabled(enable);
  if (!enable) chkCollate.SetValue(1);
}

// Sets from_ and to_, counted from 1, for PrintClick. They start as the whole document, and a
// typed range replaces them only after every check has passed. A false result means the user has
// seen a message and nothing may be printed.
bool frmPrintOptions::ReadRange() {
  from_ = 1;
  to_ = kOpenEnd;
  if (optRange1.Value()) {
    // The current page is used as it comes, without the offset that is taken off typed numbers.
    from_ = to_ = ports_.CurrentPage(doc_);
    return true;
  }
  if (!optRange2.Value()) return true;
  const int32_t offset = ports_.PageOffset(doc_);
  // An empty "to:" box leaves the open end in place, which means printing up to the last page.
  int32_t from = 0, to = kOpenEnd;
  if (!ports_.ConvertPageNum(TxtFrom.Text(), from, offset)) {
    PrintBox(ports_.Dialogs(), "Enter a valid page number in the \"from:\" box.", kPrintInfo, this);
    return false;
  }
  if (!TxtTo.Text().empty()) {
    if (!ports_.ConvertPageNum(TxtTo.Text(), to, offset)) {
      PrintBox(ports_.Dialogs(), "Enter a valid page number in the \"to:\" box.", kPrintInfo, this);
      return false;
    }
    // Both typed numbers are converted with the offset, which is then taken off: with an offset of
    // 4, a converted 7 becomes page 3. The open end is no page number and is left alone.
    to -= offset;
  }
  from -= offset;
  const int32_t n = ports_.PageCount(doc_);
  // A typed end must lie within the document, while kOpenEnd passes through the last condition. In
  // a document of 10 pages, 3 to 10 is accepted, 3 to 12 and 5 to 3 are not.
  const bool valid = from >= 1 && from <= n && to >= 1 && from <= to && (to <= n || to >= 90000000);
  if (!valid) {
    PrintBox(ports_.Dialogs(), "Enter valid page numbers in the \"from:\" and \"to:\" boxes.",
             kPrintInfo, this);
    return false;
  }
  from_ = from;
  to_ = to;
  return true;
}

// Locks the controls for the time of a print, so that the settings cannot change under the running
// routine.
void frmPrintOptions::SetPrinting(bool printing) {
  SetMousePointer(printing ? MousePointer::Hourglass : MousePointer::Default);
  for (Control* c : std::initializer_list<Control*>{
           &txtDevice, &cmdSelectPrinter, &fraPrint, &FraRange, &fraPrinterOptions, &FraMargins,
           &Frame1, &cmdPrintOK, &cmdHelp})
    c->SetEnabled(!printing);
  // Cancel stays usable, so that CancelClick can still set PrintCancelled during a print.
  cmdPrintCancel.SetEnabled(true);
}

// Everything that can still call the print off comes first: the device check, the range and the
// PDF name. Each returns with the dialog open and needs nothing undone, because the controls are
// locked only afterwards.
void frmPrintOptions::PrintClick() {
  Say("Printing the file");
  // The queue installed for this program's virtual printer may have any
  // name; its printer information names it.
  const std::string device = txtDevice.Text();
  if (device == kVirtualPrinter || device == kVirtualPrinterQueue ||
      (!settings_.CurrentPrinter.empty() &&
       ports_.PrinterInformation(settings_.CurrentPrinter) == kVirtualPrinter)) {
    PrintBox(ports_.Dialogs(),
             "Printing to the ZNDL Virtual Printer in Zandrel Tessaly is not a valid option.",
             kPrintStop, this);
    return;
  }
  // Clears the mark left by an earlier cancelled print, since settings_ outlives the dialog.
  settings_.PrintCancelled = false;
  if (!ReadRange()) return;
  Printing::Target target;
  target.printer = settings_.CurrentPrinter;
  // An empty printer name means a PDF file. The name chosen in the setup dialog is used if there
  // is one; otherwise the user is asked, and an empty answer goes back to the dialog.
  if (target.printer.empty()) {
    target.pdfFile = pdfFile_.empty() ? routines_.AskPdfFile(doc_) : pdfFile_;
    if (target.pdfFile.empty()) return;
    target.pdfPaper = zt::gdi::DesktopPaper();
  }
  EnablePrintCommands(modes_, false);
  SetPrinting(true);
  const bool bw = settings_.ForceBlackAndWhite == 1;
  const bool collate = chkCollate.Value() == 1 && to_ - from_ > 1;
  bool ok = true;
  zt::Guard("frmPrintOptions::cmdPrintOK_Click()", [&] {
    // Notes and highlights take the range and the number of copies. A text document is printed
    // without a range, and the fit, collate and orientation choices go only to the page-image
    // routine.
    switch (PrintItem()) {
      case 1:
        ok = routines_.PrintAllNotes(doc_, target, bw, from_, to_, copies_);
        break;
      case 2:
        ok = routines_.PrintHighlights(doc_, target, bw, from_, to_, copies_);
        break;
      default:
        if (images_) {
          Printing::ImagePrintRequest r;
          r.blackAndWhite = bw;
          r.fitToPaper = settings_.FitToPaper == 1;
          r.from = from_;
          r.to = to_;
          r.copies = copies_;
          r.collate = collate;
          r.orientation = settings_.PrintOrientation;
          ok = routines_.PrintImageDocument(doc_, target, r);
        } else {
          ok = routines_.PrintTextDocument(doc_, target, bw, copies_);
        }
    }
  });
  if (!ok) {
    // The dialog is hidden before the message appears, which is why the message box gets no owner.
    Hide();
    // A PDF file that could not be written says why; a printer's failure
    // is the printer's.
    const std::string why = target.pdfFile.empty() ? std::string() : routines_.Failure();
    PrintBox(
        ports_.Dialogs(),
        why.empty()
            ? "Error printing the file.  Make sure the printer is turned on and properly connected."
            : why,
        kPrintStop, nullptr);
  }
  // Print commands come back only if the document may be printed, not simply because they were on
  // before. This runs after a failure too, and the dialog then closes either way.
  EnablePrintCommands(modes_, modes_.DocPrintAllowed(doc_));
  Unload();
}

void frmPrintOptions::SetupClick() {
  Say("Showing printer selection dialog");
  // Disabled while the printer dialog is open, so a second click cannot open another one.
  cmdSelectPrinter.SetEnabled(false);
  std::string printer = settings_.CurrentPrinter, pdf;
  // Works on copies of the settings, so leaving the printer dialog without a choice changes
  // nothing.
  const bool chosen = ports_.ChoosePrinter(printer, pdf);
  cmdSelectPrinter.SetEnabled(true);
  if (!chosen) return;
  if (!pdf.empty()) {
    // The printer dialog's "print to file".
    settings_.CurrentPrinter.clear();
    // Remembered so that PrintClick does not ask for the file again. The cleared printer name
    // above is what sends the print to it.
    pdfFile_ = pdf;
    txtDevice.SetText(kPdfDevice);
    return;
  }
  settings_.CurrentPrinter = printer;
  // A real printer drops the PDF file chosen earlier, so that it cannot turn up again in a later
  // print.
  pdfFile_.clear();
  txtDevice.SetText(printer.empty() ? kPdfDevice : printer);
}

// Serves both before and during a print; the mark is set in the shared settings before the dialog
// goes away.
void frmPrintOptions::CancelClick() {
  settings_.PrintCancelled = true;
  Say("Exiting");
  Unload();
}

namespace Printing {

void PrintCommand::PrintFile(int16_t doc, zt::forms::Form* owner) {
  // showing_ keeps a second print command from opening another dialog on the same settings while
  // one is up.
  if (showing_ || doc < 1 || !ports_.Documents().Doc(doc)) return;
  // Read once only, so margins changed in the dialog still hold the next time it opens and are not
  // overwritten by the user settings.
  if (!marginsRead_) {
    // The margins of the settings, for the rest of the run.
    settings_.LeftMargin = app::Settings.LeftMargin;
    settings_.RightMargin = app::Settings.RightMargin;
    settings_.TopMargin = app::Settings.TopMargin;
    settings_.BottomMargin = app::Settings.BottomMargin;
    marginsRead_ = true;
  }
  showing_ = true;
  // The dialog lives on the stack and works on the command's own settings_ by reference. Choices
  // such as margins and orientation therefore survive it, while its range and copies start afresh
  // each time.
  frmPrintOptions dialog(ports_, modes_, speech_, routines_, settings_);
  app::ModalDialogGuard modal;
  dialog.Show(true, owner);
  showing_ = false;
}

}  // namespace Printing
