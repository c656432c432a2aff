// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/programprinting.h"

#include <algorithm>

#include "app/common/pagetext.h"
#include "app/core/help.h"
#include "app/core/registrysettings.h"
#include "app/core/usersettings.h"
#include "app/docprops/printwindow.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "outside/docstore/page.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/gdi/printer.h"

namespace Printing {

namespace {

// Every stored page of a document, as the lists count them.
constexpr int32_t kFirstPage = 1;
// The upper bound stands in for "to the end": the note and highlight queries take a page range, so
// a whole document is asked for without counting its pages first.
constexpr int32_t kLastPage = 99999999;

}  // namespace

// Members are built in the order the header declares them, whatever this list says. routines_ is
// given settings_, and command_ is given both routines_ and settings_, so the header must keep
// settings_, routines_, command_ in that order. Both also receive *this while it is still being
// built. status, modes, feedback and recognised are passed on and not kept here.
ProgramPrinting::ProgramPrinting(PrintPictures& pictures, HighlightSetup& highlightSetup,
                                 DocProps::DocPropsCommandFrame& frame, app::StatusLine& status,
                                 NotesToPrint& notes, PrintedLists& lists,
                                 app::PrintingModes& modes, app::Documents& documents,
                                 app::SpeechPorts& feedback, OCR::RecognisedPages& recognised)
    : pictures_(pictures),
      highlightSetup_(highlightSetup),
      frame_(frame),
      notes_(notes),
      lists_(lists),
      documents_(documents),
      routines_(*this, pictures, status, zt::EventLoop::Ui(), notes, lists, settings_, recognised),
      command_(*this, modes, feedback, routines_, settings_) {}

// The main window is asked for at each print rather than kept from construction, so the options
// open over whatever frame_ answers at that moment.
void ProgramPrinting::PrintFile(int16_t doc) { command_.PrintFile(doc, frame_.MainWindow()); }

app::Dialogs& ProgramPrinting::Dialogs() { return documents_.Dialogs(); }

void ProgramPrinting::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }

// A document without a window counts as showing no page images, so the picture test is reached
// only with a window in hand.
bool ProgramPrinting::ShowsPageImages(int16_t doc) {
  PrintWindow* w = pictures_.Window(doc);
  return w && w->IsDisplayingPicture();
}

// Falls back to page 1 for a tag of zero or less, for a tag without a model and for a model
// without a current page.
int32_t ProgramPrinting::CurrentPage(int16_t doc) {
  app::DocModel* m = doc > 0 ? documents_.Doc(doc) : nullptr;
  return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 1;
}

// Same guards as CurrentPage, but the fallback is 0, which shifts no page number.
int32_t ProgramPrinting::PageOffset(int16_t doc) {
  app::DocModel* m = doc > 0 ? documents_.Doc(doc) : nullptr;
  return m ? m->nPageOffset : 0;
}

int32_t ProgramPrinting::PageCount(int16_t doc) { return fileModule::GetNumPages(documents_, doc); }

// Collects the notes of the whole page range and looks only at whether there are any.
bool ProgramPrinting::HasPrintableNotes(int16_t doc) {
  return !notes_.PrintedNotes(doc, kFirstPage, kLastPage).empty();
}

bool ProgramPrinting::HasHighlights(int16_t doc) {
  return !lists_.PrintedHighlights(doc, kFirstPage, kLastPage).empty();
}

bool ProgramPrinting::ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) {
  return vocalonModule::ConvertPageNum(text, value, static_cast<int16_t>(offset));
}

int16_t ProgramPrinting::RulerUnits() { return app::Settings.RulerUnits; }

std::vector<std::string> ProgramPrinting::Printers() {
  const std::vector<zt::gdi::PrinterInfo> printers = zt::gdi::Printers();
  std::vector<std::string> out(printers.size());
  // transform writes into existing elements, so out is sized to the printer count first; the names
  // keep the print system's order.
  std::transform(printers.begin(), printers.end(), out.begin(),
                 [](const auto& p) { return p.name; });
  return out;
}

std::string ProgramPrinting::PrinterInformation(const std::string& printer) {
  const auto info = zt::gdi::FindPrinter(printer);
  return info ? info->information : std::string();
}

// The dialog's result is inverted: its false becomes true here. Both strings go by address, so the
// dialog can write the choice into the caller's variables.
bool ProgramPrinting::ChoosePrinter(std::string& printer, std::string& pdfFile) {
  return !GetFile::ShowPrinterDialog(documents_, &printer, &pdfFile);
}

// The print options' "Highlight Setup": the colours for printing.
void ProgramPrinting::ShowHighlightOptions() { highlightSetup_.ShowHighlightOptions(1); }

std::string ProgramPrinting::RenderViaMemorySetting() {
  return varModule::GetRegistrySetting(varModule::SettingsKey("User"), "RenderPrintViaMem");
}

bool ProgramPrinting::WhiteText() { return app::Settings.TextColorNumber == 15; }

std::string ProgramPrinting::ChoosePdfFile(const std::string& suggested) {
  return GetFile::FileDialog(documents_, GetFile::kSave, "*.PDF|*.pdf", 1, suggested, "");
}

void ProgramPrinting::RemoveFile(const std::string& path) { fileModule::SafeKill(path); }

void ProgramPrinting::ReportFailure(const std::string& text) { zt::Report(false, text); }

}  // namespace Printing
