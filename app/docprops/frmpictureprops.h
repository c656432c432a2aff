// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_FRMPICTUREPROPS_H
#define APP_DOCPROPS_FRMPICTUREPROPS_H

// "Picture Properties": the height, width, vertical alignment and border
// of the picture selected in the active text document, read from and
// written to the rich-text box's embedded-object parameters.  Sizes are
// shown in the ruler units; Apply and OK write only what changed.

#include <cstdint>
#include <string>

#include "app/docprops/docpropsports.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace app {
class Documents;
}

namespace DocProps {
// Whether the active document of docs is a text document with one picture
// (and nothing more) selected.
bool SinglePictureSelected(app::Documents& docs);
// Twips shown in the ruler units with two decimals, and a typed size read
// as twips (negative when it is not a number).
std::string FormatInRulerUnits(double twips);
double RulerTextToTwips(const std::string& text);
}  // namespace DocProps

class frmPictureProps : public zt::forms::Form {
 public:
  explicit frmPictureProps(DocProps::DocPropsPorts& ports);
  ~frmPictureProps() override;

  void OnLoad() override;

  // Checks the changed sizes (a message for the first wrong one); true
  // when they may be applied.
  bool CheckValues();
  void ApplyValues();

  zt::forms::Label& LabelHeight;
  zt::forms::TextBox& TextBoxHeight;
  zt::forms::Label& LabelHeightUnits;
  zt::forms::Label& LabelWidth;
  zt::forms::TextBox& TextBoxWidth;
  zt::forms::Label& LabelWidthUnits;
  zt::forms::Label& LabelBaseline;
  zt::forms::ComboBox& ComboBoxBaseline;
  zt::forms::Label& LabelFrame;
  zt::forms::ComboBox& ComboBoxFrame;
  zt::forms::CommandButton& OKButton;
  zt::forms::CommandButton& CancelButton;
  zt::forms::CommandButton& ApplyButton;
  zt::forms::CommandButton& HelpButton;

 private:
  void SizeChanged(zt::forms::TextBox& box, std::string& last);
  bool SizeValid(const zt::forms::Label& label, const zt::forms::TextBox& box,
                 const std::string& applied);

  DocProps::DocPropsPorts& ports_;
  bool picture_ = false;
  std::string appliedHeight_, appliedWidth_;
  int appliedAlign_ = 0, appliedFrame_ = 0;
  // The texts before the last change, to refuse a wrong character.
  std::string lastHeight_, lastWidth_;
};

#endif  // APP_DOCPROPS_FRMPICTUREPROPS_H
