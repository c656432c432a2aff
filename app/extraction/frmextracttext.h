// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_FRMEXTRACTTEXT_H
#define APP_EXTRACTION_FRMEXTRACTTEXT_H

// "Extract Text": which text of the active document (primary, secondary,
// text notes) goes into a new text document; the choice is kept per user.

#include "app/extraction/frmextract.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace Extraction {

class frmExtractText : public zt::forms::Form {
 public:
  explicit frmExtractText(ExtractPorts& ports);
  ~frmExtractText() override;

  void OnLoad() override;

  zt::forms::Label& lblExtract;
  zt::forms::CheckBox& CheckTextIncludePrimary;
  zt::forms::CheckBox& CheckTextIncludeSecondary;
  zt::forms::CheckBox& CheckTextIncludeNotes;
  zt::forms::CommandButton& OKButton;
  zt::forms::CommandButton& CancelButton;
  zt::forms::CommandButton& HelpButton;

 private:
  void OKButtonClick();

  ExtractPorts& ports_;
  bool changed_ = false;
  bool loading_ = false;
};

}  // namespace Extraction

#endif  // APP_EXTRACTION_FRMEXTRACTTEXT_H
