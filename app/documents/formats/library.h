// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_LIBRARY_H
#define APP_DOCUMENTS_FORMATS_LIBRARY_H

// The document library: one shared folder of documents (the machine
// setting "UniversalLibPath").  A document opened from it becomes an
// untitled copy whose save place is the student's own folder, so the
// shared copy is not overwritten by accident.

#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

namespace app {
class Documents;
class Modes;
}

namespace fileFormats {

struct FormatsPorts;

std::string UniversalLibPath();
void OpenFromLibrary(FormatsPorts& ports);
void SaveToLibrary(app::Documents& docs);

class frmUniversalLibrary : public zt::forms::Form {
 public:
  // modes (which outlives the dialog) shows the library's commands when
  // the folder is set.
  explicit frmUniversalLibrary(app::Modes& modes);
  void OnLoad() override;

  zt::forms::Label& lblPath;
  zt::forms::TextBox& txtPath;
  zt::forms::CommandButton& cmdClear;
  zt::forms::CommandButton& cmdChangePath;
  zt::forms::CommandButton& cmdOK;
  zt::forms::CommandButton& cmdCancel;

 private:
  app::Modes& modes_;
};

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_LIBRARY_H
