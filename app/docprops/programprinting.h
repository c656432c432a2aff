// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_PROGRAMPRINTING_H
#define APP_DOCPROPS_PROGRAMPRINTING_H

// Printing in the program: the print options of a document window over
// the main window, and the printing routines of each kind of document,
// over the open-documents table, the windows' pages (PrintPictures, the
// page view's), their notes, the lists and highlight options extraction
// keeps, the frame's status line and the print system's printers; the
// run's print choices are kept here.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/docprops/docpropscommands.h"
#include "app/docprops/docpropsface.h"
#include "app/docprops/documentprinting.h"
#include "app/docprops/frmprintoptions.h"
#include "app/docprops/printing.h"
#include "app/docprops/printports.h"

namespace app {
class Documents;
class PrintingModes;
class SpeechPorts;
class StatusLine;
}  // namespace app
namespace OCR {
class RecognisedPages;
}

namespace Printing {

class ProgramPrinting final : public WindowPrinting, public PrintPorts, public DocumentPrintPorts {
 public:
  // Every argument outlives this object; frame is the main window the
  // options open over; documents the open-documents table; feedback the
  // windows' spoken feedback; recognised the windows' recognised pages.
  ProgramPrinting(PrintPictures& pictures, HighlightSetup& highlightSetup,
                  DocProps::DocPropsCommandFrame& frame, app::StatusLine& status,
                  NotesToPrint& notes, PrintedLists& lists, app::PrintingModes& modes,
                  app::Documents& documents, app::SpeechPorts& feedback,
                  OCR::RecognisedPages& recognised);
  ProgramPrinting(const ProgramPrinting&) = delete;
  ProgramPrinting& operator=(const ProgramPrinting&) = delete;

  // WindowPrinting
  void PrintFile(int16_t doc) override;

  // PrintPorts
  app::Documents& Documents() override { return documents_; }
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

  // DocumentPrintPorts
  std::string RenderViaMemorySetting() override;
  bool WhiteText() override;
  std::string ChoosePdfFile(const std::string& suggested) override;
  void RemoveFile(const std::string& path) override;
  void ReportFailure(const std::string& text) override;

 private:
  PrintPictures& pictures_;
  HighlightSetup& highlightSetup_;
  DocProps::DocPropsCommandFrame& frame_;
  NotesToPrint& notes_;
  PrintedLists& lists_;
  app::Documents& documents_;
  PrintSettings settings_;
  DocumentPrinting routines_;
  PrintCommand command_;
};

}  // namespace Printing

#endif  // APP_DOCPROPS_PROGRAMPRINTING_H
