// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_FORMATS_H
#define APP_DOCUMENTS_FORMATS_FORMATS_H

// The document formats as the main frame (formatsface.h) and the
// documents as they open and save (app::DocFormats) reach them, over the
// ports the program gives.  UI thread only.

#include "app/documents/formats/formatsface.h"
#include "app/documents/formats/formatsports.h"
#include "app/documents/model/docwindows.h"

namespace app {
class Documents;
class Modes;
}
namespace transmuto {
class TextConversion;
}

namespace fileFormats {

class Formats final : public FrameFormats, public app::DocFormats {
 public:
  // All outlive this object; modes shows the library's commands;
  // conversion is the conversion control, which imports and exports.
  Formats(const FormatsPorts& ports, app::Modes& modes, transmuto::TextConversion& conversion)
      : ports_(ports), modes_(modes), conversion_(conversion) {}

  int16_t NewTextFile() override;
  int16_t NewImageFile(bool showNow) override;
  void OpenWithEditor(int16_t which) override;
  bool WordIsAvailable() override;
  bool WordPadIsAvailable() override;
  void ShowGoToPage() override;
  void ShowSetPageNumber() override;
  void ShowMoveExistingPage() override;
  int16_t ShowTipOfTheDay(int16_t direction) override;
  int16_t OpenWelcomeFile(const std::string& path) override;
  void OpenFromLibrary() override;
  void SaveToLibrary() override;
  void ConfigureLibrary() override;
  void ShowImport() override;
  void ShowExport() override;

  // ---- app::DocFormats
  int16_t SaveAsTextFile(int16_t tag, const std::string& name) override;
  int16_t SaveCurrentPageAsPicture(int16_t tag, const std::string& name) override;
  bool OpenDaisyBook(int16_t tag, const std::string& path, const std::string& caption) override;
  bool OpenURL(int16_t tag, const std::string& link) override;
  void UpgradeColour(int16_t tag) override;

 private:
  FormatsPorts ports_;
  app::Modes& modes_;
  transmuto::TextConversion& conversion_;
  int16_t lastTipDirection_ = 0;
};

// The window of docs that shows a tip, 0 for none.
int16_t FindTipFileDoc(app::Documents& docs);

}  // namespace fileFormats

#endif  // APP_DOCUMENTS_FORMATS_FORMATS_H
