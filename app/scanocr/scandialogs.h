// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SCANOCR_SCANDIALOGS_H
#define APP_SCANOCR_SCANDIALOGS_H

// The scanner's dialogs: the choice of scanner (frmScannerSelection) and
// the scanned page size (frmScanArea).  Both work on the one scanner
// control through the scanning module.

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace captureModule {

class Capture;

// "Select Scanner": lists the sources the control reaches, starts the one
// chosen and keeps the choice for the user.
class frmScannerSelection : public zt::forms::Form {
 public:
  explicit frmScannerSelection(Capture& capture);
  void OnLoad() override;
  // Fills the list; its number of entries.
  int InitScannerList();

  zt::forms::ComboBox& comboScanners;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

 private:
  void Ok();
  Capture& capture_;
  bool hasSCL_ = false;
};

// "Scanned Page Size": the width and height the scanner scans, as the
// control's right and bottom margins.
class frmScanArea : public zt::forms::Form {
 public:
  explicit frmScanArea(Capture& capture);
  void OnLoad() override;

  zt::forms::Label& lblWidth;
  zt::forms::TextBox& txtWidth;
  zt::forms::Label& lblWidthUnits;
  zt::forms::CommandButton& cmdDefaultWidth;
  zt::forms::Label& lblHeight;
  zt::forms::TextBox& txtHeight;
  zt::forms::Label& lblHeightUnits;
  zt::forms::CommandButton& cmdDefaultHeight;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

  double MaxWidth() const { return maxWidth_; }
  double MaxHeight() const { return maxHeight_; }

 private:
  void Ok();
  bool ValidInchValue(double value, double maximum, zt::forms::TextBox& box);
  std::string Shown(double inches) const;
  bool Centimetres() const;
  Capture& capture_;
  double maxWidth_ = 0, maxHeight_ = 0;
};

// A length cut as the dialog cuts it: written as text and kept to five
// characters for a value of two whole digits, else four (at load); in the
// validation (forValidation) to four only for one whole digit.
double CutInches(double value, bool forValidation);

}  // namespace captureModule

#endif  // APP_SCANOCR_SCANDIALOGS_H
