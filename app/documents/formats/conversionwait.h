// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_CONVERSIONWAIT_H
#define APP_DOCUMENTS_FORMATS_CONVERSIONWAIT_H

// The wait for LibreOffice converting a document once it takes a moment:
// a window with a busy bar and Cancel, shown modal over the program's
// windows, which go on answering (painting, moving) while it is up.  It
// goes when the conversion ends or its time runs out; Cancel, or its
// close box, gives up the conversion, whose programs then end.

#include <cstdint>
#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"
#include "platform/shell/office.h"

namespace fileFormats {

class frmConverting : public zt::forms::Form {
 public:
  frmConverting();
  ~frmConverting() override;

  // Waits for job as zt::shell::OfficeWait says: true once it ended or
  // timeoutMs passed, false when the user cancelled.
  bool Wait(zt::shell::Child& job, const std::string& source, int64_t timeoutMs);

  void OnQueryUnload(bool& cancel, int unloadMode) override;

  zt::forms::Label& lblConverting;
  zt::forms::ProgressBar& barBusy;
  zt::forms::CommandButton& cmdCancel;

 private:
  void Check();

  zt::shell::Child* job_ = nullptr;
  int64_t deadline_ = 0;
  uint64_t timer_ = 0;
  bool cancelled_ = false;
  bool closing_ = false;  // ending the wait from the code
};

// The program's wait, which the conversion control is made with.
zt::shell::OfficeWait ConversionWindowWait();

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_CONVERSIONWAIT_H
