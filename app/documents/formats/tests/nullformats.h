// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_FORMATS_TESTS_NULLFORMATS_H
#define APP_DOCUMENTS_FORMATS_TESTS_NULLFORMATS_H

// Do-nothing stand-ins for the formats' face and what their commands ask
// of the document windows, for the tests' fakes to derive from: nothing
// made or shown, no document window.

#include <cstdint>
#include <string>

#include "app/documents/formats/formatcommands.h"
#include "app/documents/formats/formatsface.h"

namespace fileFormats::testing {

class NullFrameFormats : public FrameFormats {
 public:
  int16_t NewTextFile() override { return 0; }
  int16_t NewImageFile(bool) override { return 0; }
  void OpenWithEditor(int16_t) override {}
  bool WordIsAvailable() override { return false; }
  bool WordPadIsAvailable() override { return false; }
  void ShowGoToPage() override {}
  void ShowSetPageNumber() override {}
  void ShowMoveExistingPage() override {}
  int16_t ShowTipOfTheDay(int16_t) override { return 0; }
  int16_t OpenWelcomeFile(const std::string&) override { return 0; }
  void OpenFromLibrary() override {}
  void SaveToLibrary() override {}
  void ConfigureLibrary() override {}
  void ShowImport() override {}
  void ShowExport() override {}
};

class NullFormatCommandDocuments : public FormatCommandDocuments {
 public:
  int16_t ActiveDocTag() override { return 0; }
  bool AllowAnotherDoc() override { return true; }
  std::string GetMyCaptionName(int16_t) override { return ""; }
  bool CopyProtected(int16_t) override { return false; }
};

class NullFormatCommandMagnifier : public FormatCommandMagnifier {
 public:
  void HideMagnifier() override {}
};

}  // namespace fileFormats::testing

#endif  // APP_DOCUMENTS_FORMATS_TESTS_NULLFORMATS_H
