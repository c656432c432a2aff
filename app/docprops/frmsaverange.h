// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_FRMSAVERANGE_H
#define APP_DOCPROPS_FRMSAVERANGE_H

// "Save Page Range": the first and last page, as shown, of the active
// document to save as a document of its own.  SavePageRange runs the
// command around it: the copy permission, the dialog, the new file's
// name and the save, which leaves no half file when it fails.

#include <cstdint>

#include "app/docprops/docpropsports.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

class frmSaveRange : public zt::forms::Form {
 public:
  explicit frmSaveRange(DocProps::DocPropsPorts& ports);
  ~frmSaveRange() override;

  void OnLoad() override;

  zt::forms::Label& lblFrom;
  zt::forms::TextBox& txtFrom;
  zt::forms::Label& lblTo;
  zt::forms::TextBox& txtTo;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;
  zt::forms::CommandButton& cmdHelp;

  // The range confirmed by OK, as shown (page + offset).
  bool Confirmed() const { return confirmed_; }
  int32_t From() const { return from_; }
  int32_t To() const { return to_; }

 private:
  void OKClick();

  DocProps::DocPropsPorts& ports_;
  int16_t doc_ = 0;
  bool confirmed_ = false;
  int32_t from_ = 0, to_ = 0;
};

namespace app {
class SpeechPorts;
class StatusLine;
}

namespace DocProps {
// The "Save Page Range" command on the active document; its progress and
// result go into the frame's status line, its dialog's name is spoken.
void SavePageRange(DocPropsPorts& ports, app::StatusLine& status, app::SpeechPorts& speech,
                   zt::forms::Form* owner);
}  // namespace DocProps

#endif  // APP_DOCPROPS_FRMSAVERANGE_H
