// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_TEXTFORMATS_H
#define APP_DOCUMENTS_FORMATS_TEXTFORMATS_H

// Import and Export of text formats through the conversion control
// (transmuto::TextConversion, which the dialogs are handed).  The
// import converts a file of a listed format (or one the converter
// recognises) into a temporary RTF file and opens it as a new text
// document; the export writes the active document's text as RTF and
// converts it.  An export is written beside its target and renamed over
// it only once the conversion has succeeded, so a failed export leaves the
// old file whole and no half file.

#include <string>
#include <vector>

#include "app/documents/formats/formatsports.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "platform/forms/textcontrols.h"

namespace transmuto {
class CFormatCollection;
class TextConversion;
}

namespace fileFormats {

class frmImport : public zt::forms::Form {
 public:
  frmImport(FormatsPorts& ports, transmuto::TextConversion& conversion);
  ~frmImport() override;
  void OnLoad() override;

  zt::forms::Label& lblInputFormat;
  zt::forms::ComboBox& comboInputFormats;
  zt::forms::CommandButton& cmdImportOK;
  zt::forms::CommandButton& cmdImportCancel;
  zt::forms::CommandButton& cmdHelp;

  // The window the import opened, 0 for none.
  int16_t ImportedDoc() const { return imported_; }

 private:
  void Ok();
  FormatsPorts& ports_;
  transmuto::TextConversion& conversion_;
  std::vector<TextFormat> formats_;
  int16_t imported_ = 0;
};

class frmExport : public zt::forms::Form {
 public:
  frmExport(FormatsPorts& ports, transmuto::TextConversion& conversion);
  ~frmExport() override;
  void OnLoad() override;

  zt::forms::Label& lblExportFormat;
  zt::forms::ComboBox& comboExportFormats;
  zt::forms::CommandButton& cmdExportOK;
  zt::forms::CommandButton& cmdExportCancel;
  zt::forms::CommandButton& cmdHelp;

 private:
  void Ok();
  FormatsPorts& ports_;
  transmuto::TextConversion& conversion_;
  std::vector<TextFormat> formats_;
};

// Converts the RTF file into target through a file beside it, renamed over
// target once the conversion wrote it without an error: > 0 written, else
// the conversion's result (or 0 when it wrote nothing).  Nothing
// half-written remains.
int32_t ConvertBesideTarget(FormatsPorts& ports, transmuto::TextConversion& conversion,
                            const std::string& rtf, const std::string& target, int32_t toId,
                            int32_t flags);

// The formats of one of the conversion control's lists, in its order.
std::vector<TextFormat> ListedFormats(const transmuto::CFormatCollection& list);

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_TEXTFORMATS_H
