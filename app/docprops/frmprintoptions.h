// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_FRMPRINTOPTIONS_H
#define APP_DOCPROPS_FRMPRINTOPTIONS_H

// "Print Options": what of the active document is printed (the document,
// its notes or its highlighted text), which pages, how many copies,
// black and white, fit to paper, the margins of a text document, the
// orientation and the printer.  Print checks the choices, refuses the
// virtual printer, keeps the print commands off while the job runs and
// hands it to the routine of the document's kind; Cancel stays usable
// meanwhile.  Without a printer on the system the job goes into a PDF
// file, and the dialog says why.

#include <cstdint>
#include <string>

#include "app/docprops/printing.h"
#include "app/docprops/printports.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace app {
class PrintingModes;
class SpeechPorts;
}

class frmPrintOptions : public zt::forms::Form {
 public:
  // speech: the spoken feedback, which says the buttons' names;
  // routines: the printing of each kind of document; settings: the
  // program run's print choices, read at load and written on change; all
  // outlive the dialog.
  frmPrintOptions(Printing::PrintPorts& ports, app::PrintingModes& modes,
                  app::SpeechPorts& speech, Printing::PrintRoutines& routines,
                  Printing::PrintSettings& settings);
  ~frmPrintOptions() override;

  void OnLoad() override;

  zt::forms::Label& lblDevice;
  zt::forms::TextBox& txtDevice;
  zt::forms::CommandButton& cmdSelectPrinter;
  zt::forms::Label& lblNoPrinter;
  zt::forms::Frame& fraPrint;
  zt::forms::OptionButton& optPrint0;
  zt::forms::OptionButton& optPrint1;
  zt::forms::OptionButton& optPrint2;
  zt::forms::CommandButton& cmdHighlightSetup;
  zt::forms::Frame& FraRange;
  zt::forms::OptionButton& optRange0;
  zt::forms::OptionButton& optRange1;
  zt::forms::OptionButton& optRange2;
  zt::forms::Label& LblFrom;
  zt::forms::TextBox& TxtFrom;
  zt::forms::Label& LblTo;
  zt::forms::TextBox& TxtTo;
  zt::forms::Frame& fraPrinterOptions;
  zt::forms::Label& lblCopies;
  zt::forms::TextBox& txtCopies;
  zt::forms::CommandButton& spnCopiesUp;
  zt::forms::CommandButton& spnCopiesDown;
  zt::forms::CheckBox& chkCollate;
  zt::forms::CheckBox& CheckBW;
  zt::forms::CheckBox& FitPaper;
  zt::forms::Frame& FraMargins;
  zt::forms::Label& lblLeft;
  zt::forms::TextBox& txtLeftMargin;
  zt::forms::Label& lblRight;
  zt::forms::TextBox& txtRightMargin;
  zt::forms::Label& lblTop;
  zt::forms::TextBox& txtTopMargin;
  zt::forms::Label& lblBottom;
  zt::forms::TextBox& txtBottomMargin;
  zt::forms::Frame& Frame1;
  zt::forms::OptionButton& optOrient0;
  zt::forms::OptionButton& optOrient1;
  zt::forms::OptionButton& optOrient2;
  zt::forms::CommandButton& cmdPrintOK;
  zt::forms::CommandButton& cmdPrintCancel;
  zt::forms::CommandButton& cmdHelp;

  int16_t PrintCopies() const { return copies_; }
  // The page range of the last Print, stored page numbers.
  int32_t From() const { return from_; }
  int32_t To() const { return to_; }

 private:
  void Say(const std::string& text);
  void PrintClick();
  bool ReadRange();
  void SetupClick();
  void CancelClick();
  void PrintItemClick(int item);
  void UpdateCollate();
  void UpdateFitPaper();
  void MarginChanged(zt::forms::TextBox& box, double& margin);
  void MarginLeft(zt::forms::TextBox& box, double margin);
  void ShowMargins();
  void ShowDevice();
  int PrintItem() const;
  void SetPrinting(bool printing);

  Printing::PrintPorts& ports_;
  app::PrintingModes& modes_;
  app::SpeechPorts& speech_;
  Printing::PrintRoutines& routines_;
  Printing::PrintSettings& settings_;
  int16_t doc_ = 0;
  bool images_ = false;
  bool bPrintLoading = false;
  int16_t copies_ = 1;
  int32_t from_ = 1;
  int32_t to_ = 99999999;
  std::string pdfFile_;
};

namespace Printing {

// The Print command of a document window: the print options over the
// owner.  The run's print choices are kept between showings; the margins
// come from the user's settings at the first.  Nothing is shown for a tag
// that is no open document, nor while the options are up.
class PrintCommand {
 public:
  // All outlive this object; speech: the spoken feedback; settings: the
  // run's print choices.
  PrintCommand(PrintPorts& ports, app::PrintingModes& modes, app::SpeechPorts& speech,
               PrintRoutines& routines, PrintSettings& settings)
      : ports_(ports), modes_(modes), speech_(speech), routines_(routines), settings_(settings) {}

  PrintSettings& Settings() { return settings_; }
  void PrintFile(int16_t doc, zt::forms::Form* owner);

 private:
  PrintPorts& ports_;
  app::PrintingModes& modes_;
  app::SpeechPorts& speech_;
  PrintRoutines& routines_;
  PrintSettings& settings_;
  bool marginsRead_ = false;
  bool showing_ = false;
};

}  // namespace Printing

#endif  // APP_DOCPROPS_FRMPRINTOPTIONS_H
