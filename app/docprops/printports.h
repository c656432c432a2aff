// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_PRINTPORTS_H
#define APP_DOCPROPS_PRINTPORTS_H

// What the print dialog asks of the rest of the program: the
// open-documents table, help, the document's pages and marks and the
// printers and files chosen (it speaks through
// the spoken feedback, app::SpeechPorts, itself).  ProgramPrinting implements it over the
// document windows, the page view and the frame; the printing routines of each
// kind of document are DocumentPrinting's (PrintRoutines).

#include <cstdint>
#include <string>
#include <vector>

#include "app/docprops/printing.h"

namespace app {
class Dialogs;
class Documents;
}

namespace Printing {

class PrintPorts {
 public:
  virtual ~PrintPorts() = default;
  // The open documents, whose active one the print dialog prints.
  virtual app::Documents& Documents() = 0;
  // The message box and the file dialogs the dialogs show.
  virtual app::Dialogs& Dialogs() = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;

  // The document: whether its window shows page images, its current
  // page (stored number), page number offset and page count.
  virtual bool ShowsPageImages(int16_t doc) = 0;
  virtual int32_t CurrentPage(int16_t doc) = 0;
  virtual int32_t PageOffset(int16_t doc) = 0;
  virtual int32_t PageCount(int16_t doc) = 0;
  virtual bool HasPrintableNotes(int16_t doc) = 0;
  virtual bool HasHighlights(int16_t doc) = 0;
  // A typed page number: a plain number as shown, "(n)" a place in the
  // page order; true with the shown number in value.
  virtual bool ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) = 0;
  // The ruler units: 0 inches, 1 centimetres.
  virtual int16_t RulerUnits() = 0;


  // The print system's printers, and the printer dialog (false when
  // cancelled; printer and pdfFile as chosen there).
  virtual std::vector<std::string> Printers() = 0;
  // The printer's information as the print system describes it ("" when
  // it has none or is not known).
  virtual std::string PrinterInformation(const std::string& printer) = 0;
  virtual bool ChoosePrinter(std::string& printer, std::string& pdfFile) = 0;
  // The highlight options in their print flavour ("Highlight Setup").
  virtual void ShowHighlightOptions() = 0;
};

// The printing routines of each kind of document.
class PrintRoutines {
 public:
  virtual ~PrintRoutines() = default;
  // The PDF file a job goes into; "" when the user cancelled.
  virtual std::string AskPdfFile(int16_t doc) = 0;
  // False when the job failed.  to is 99999999 for the end of the
  // document.
  virtual bool PrintImageDocument(int16_t doc, const Target& target,
                                  const ImagePrintRequest& request) = 0;
  virtual bool PrintTextDocument(int16_t doc, const Target& target, bool blackAndWhite,
                                 int16_t copies) = 0;
  virtual bool PrintAllNotes(int16_t doc, const Target& target, bool blackAndWhite,
                             int32_t from, int32_t to, int16_t copies) = 0;
  virtual bool PrintHighlights(int16_t doc, const Target& target, bool blackAndWhite,
                               int32_t from, int32_t to, int16_t copies) = 0;
  // Why the last printing routine failed, in words for the user; "" when
  // it gave no reason.
  virtual std::string Failure() = 0;
};

}  // namespace Printing

#endif  // APP_DOCPROPS_PRINTPORTS_H
