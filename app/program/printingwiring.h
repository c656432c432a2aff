// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_PRINTINGWIRING_H
#define APP_PROGRAM_PRINTINGWIRING_H

// Printing in the program: the print options dialog from a document
// window, over the windows' page images, text boxes and print controls,
// the highlights' boxes, the frame's status bar, the print system's
// printers and the notes of the documents.

#include <cstdint>
#include <string>
#include <vector>

#include "app/docprops/printing.h"
#include "app/docprops/printports.h"
#include "app/docwindow/docwindowseams.h"

namespace mainframe {
class FrameSide;
class FrameExtraction;
}

namespace program {

class ProgramHighlights;

class ProgramPrinting final : public docwindow::PrintingSeam, public Printing::PrintPorts {
 public:
  // Every argument outlives this object; notes null: documents have no
  // notes to print; extraction null: no highlight set-up.
  ProgramPrinting(mainframe::FrameSide& side, ProgramHighlights& highlights,
                  Printing::NotesForPrinting* notes = nullptr,
                  mainframe::FrameExtraction* extraction = nullptr);

  Printing::PrintSettings& Settings() { return settings_; }

  // docwindow::PrintingSeam
  void PrintFile(int16_t doc) override;

  // Printing::PrintPorts
  void SpeakButtonName(const std::string& text) override;
  void ShowHelpTopic(const std::string& topic) override;
  void SetStatusText(const std::string& text) override;
  bool ShowsPageImages(int16_t doc) override;
  int32_t CurrentPage(int16_t doc) override;
  int32_t PageOffset(int16_t doc) override;
  int32_t PageCount(int16_t doc) override;
  bool HasPrintableNotes(int16_t doc) override;
  bool HasHighlights(int16_t doc) override;
  bool ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) override;
  int16_t RulerUnits() override;
  void EnablePrintCommands(bool enable) override;
  bool DocPrintAllowed(int16_t doc) override;
  std::vector<std::string> Printers() override;
  bool ChoosePrinter(std::string& printer, std::string& pdfFile) override;
  std::string AskPdfFile(int16_t doc) override;
  bool PrintImageDocument(int16_t doc, const Printing::Target& target,
                          const Printing::ImagePrintRequest& request) override;
  bool PrintTextDocument(int16_t doc, const Printing::Target& target, bool blackAndWhite,
                         int16_t copies) override;
  bool PrintAllNotes(int16_t doc, const Printing::Target& target, bool blackAndWhite, int32_t from,
                     int32_t to, int16_t copies) override;
  bool PrintHighlights(int16_t doc, const Printing::Target& target, bool blackAndWhite, int32_t from,
                       int32_t to, int16_t copies) override;
  void LetEventsRun() override;
  std::string PrintFailure() override { return failure_; }
  bool HighlightOptionsAvailable() override { return extraction_ != nullptr; }
  void ShowHighlightOptions() override;

 private:
  bool PrintList(int16_t doc, const Printing::Target& target, bool blackAndWhite, int16_t copies,
                 const std::string& text);

  mainframe::FrameSide& side_;
  ProgramHighlights& highlights_;
  Printing::NotesForPrinting none_;
  Printing::NotesForPrinting& notes_;
  Printing::PrintSettings settings_;
  bool marginsRead_ = false;
  bool showing_ = false;
  std::string failure_;  // of the last job
  mainframe::FrameExtraction* extraction_ = nullptr;
};

}  // namespace program

#endif  // APP_PROGRAM_PRINTINGWIRING_H
