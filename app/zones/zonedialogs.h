// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ZONES_ZONEDIALOGS_H
#define APP_ZONES_ZONEDIALOGS_H

// The editors' dialogs: the zone properties (type, reading order,
// override text and the ask-on-leave choice of the selected zone), the
// two key-help windows, and the confirmation of a picked colour before a
// rectangle of the page is filled with it.  Each is shown modally and
// loaded fresh for each showing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace ZoneEditor {
class Editor;
}

class frmZoneProps : public zt::forms::Form {
 public:
  explicit frmZoneProps(ZoneEditor::Editor& editor);
  void OnLoad() override;

  zt::forms::Frame& Frame1;
  zt::forms::OptionButton& MajorButton;
  zt::forms::OptionButton& MinorButton;
  zt::forms::OptionButton& GraphicButton;
  zt::forms::OptionButton& VirButton;
  zt::forms::TextBox& txtAltText;
  zt::forms::Label& OrderLabel;
  zt::forms::TextBox& ZoneNumber;
  zt::forms::CheckBox& chkWarn;
  zt::forms::CommandButton& OKButton;
  zt::forms::CommandButton& CancelButton;
  zt::forms::CommandButton& cmdHelp;

 private:
  void EnableNumber(bool on, int16_t shown);
  void OkClick();

  ZoneEditor::Editor& editor_;
};

// The key list of a key-help window, as its label shows it: the entries up
// to the one that begins "These keys are also useful while" apart by an
// empty line, the rest one a line.
std::string KeyHelpText(const std::vector<std::string>& entries);

class frmKeyHelp : public zt::forms::Form {
 public:
  void OnLoad() override;

  zt::forms::Label& Label1;
  zt::forms::CommandButton& Command1;
  zt::forms::CommandButton& Command2;

 protected:
  frmKeyHelp(const char* name, const char* caption, int32_t height, std::vector<std::string> entries,
             std::string topic);

 private:
  std::vector<std::string> entries_;
  std::string topic_;
};

class frmZoneHelp final : public frmKeyHelp {
 public:
  frmZoneHelp();
};

class frmHFHelp final : public frmKeyHelp {
 public:
  frmHFHelp();
};

class frmConfirmColorPick final : public zt::forms::Form {
 public:
  frmConfirmColorPick();
  // Shows the colour (red in the low byte) and asks; true for Yes.  The
  // answer stays readable after the dialog closed.
  bool ValidateSelection(uint32_t colour);
  bool Result() const { return result_; }

  zt::forms::Frame& fraSample;
  zt::forms::Label& Label1;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;

 private:
  bool result_ = false;
};

#endif  // APP_ZONES_ZONEDIALOGS_H
