// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_PRINTINGWIRING_H
#define APP_PROGRAM_PRINTINGWIRING_H

// Printing in the program: the print options dialog from a document
// window, over the windows' page images, text boxes and print controls,
// the highlights' boxes and the print system's printers; the routines
// print the windows' notes and the lists extraction writes, and write the
// frame's status line and let the UI loop's events run themselves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/docprops/documentprinting.h"
#include "app/docprops/frmprintoptions.h"
#include "app/docprops/printing.h"
#include "app/docprops/printports.h"
#include "app/docwindow/docwindowports.h"

namespace Extraction {
class FrameExtraction;
}
namespace app {
class Documents;
class PrintingModes;
class SpeechPorts;
}
namespace pageview {
class PageViewSite;
}
namespace Highlight {
class DocumentHighlights;
}
namespace mainframe {
class FrameSide;
}
namespace OCR {
class RecognisedPages;
}

namespace program {


class ProgramPrinting final : public docwindow::WindowPrintingPorts, public Printing::PrintPorts {
 public:
  // Every argument outlives this object; the extraction's highlight
  // options are the print options' "Highlight Setup"; documents is the
  // open-documents table; feedback the windows' spoken feedback;
  // recognised the windows' recognised pages.
  ProgramPrinting(pageview::PageViewSite& site, mainframe::FrameSide& side,
                  Highlight::DocumentHighlights& highlights, Printing::NotesToPrint& notes,
                  Printing::PrintedLists& lists, Extraction::FrameExtraction& extraction,
                  app::PrintingModes& modes, app::Documents& documents, app::SpeechPorts& feedback,
                  OCR::RecognisedPages& recognised);
  ~ProgramPrinting() override;
  ProgramPrinting(const ProgramPrinting&) = delete;
  ProgramPrinting& operator=(const ProgramPrinting&) = delete;

  // docwindow::WindowPrintingPorts
  void PrintFile(int16_t doc) override;

  // Printing::PrintPorts
  app::Documents& Documents() override { return openDocuments_; }
  app::Dialogs& Dialogs() override;
  void ShowHelpTopic(const std::string& topic) override;
  bool ShowsPageImages(int16_t doc) override;
  int32_t CurrentPage(int16_t doc) override;
  int32_t PageOffset(int16_t doc) override;
  int32_t PageCount(int16_t doc) override;
  bool HasPrintableNotes(int16_t doc) override;
  bool HasHighlights(int16_t doc) override;
  bool ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) override;
  int16_t RulerUnits() override;
  std::vector<std::string> Printers() override;
  std::string PrinterInformation(const std::string& printer) override;
  bool ChoosePrinter(std::string& printer, std::string& pdfFile) override;
  void ShowHighlightOptions() override;

 private:
  class WindowPorts;

  mainframe::FrameSide& side_;
  Printing::NotesToPrint& notes_;
  Printing::PrintedLists& lists_;
  Extraction::FrameExtraction& extraction_;
  app::PrintingModes& modes_;
  app::Documents& openDocuments_;
  app::SpeechPorts& feedback_;
  Printing::PrintSettings settings_;
  std::unique_ptr<WindowPorts> windowPorts_;
  Printing::DocumentPrinting documents_;
  Printing::PrintCommand command_{*this, modes_, feedback_, documents_, settings_};
};

}  // namespace program

#endif  // APP_PROGRAM_PRINTINGWIRING_H
