// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/printingwiring.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/core/help.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/docprops/frmprintoptions.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/extraction/extractionface.h"
#include "app/frame/frameports.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/frameface.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/windowpart.h"
#include "app/highlights/documenthighlights.h"
#include "app/scanocr/ocrpagepool.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/files.h"
#include "platform/gdi/printer.h"

namespace program {

namespace {

// Supplies printing with what it needs from the open documents, their windows, the highlights and
// the system's printers. Two adapters divide the work: WindowPorts serves the routines that print
// pages, while ProgramPrinting itself answers the print command's questions about a document and
// its printers. PrintFile starts the command, which works over both and shares one settings object
// with the printing routines. Questions about a missing window or document mostly get a neutral
// answer instead of an error.
app::DocModel* Model(app::Documents& docs, int16_t doc) {
  // Tags of 0 or less never reach the table; they give null, as callers of this helper must
  // expect.
  return doc > 0 ? docs.Doc(doc) : nullptr;
}

}  // namespace

// Keeps a reference to its owner and is created while that owner is still being built, so its
// constructor must do no more than store what it is given.
class ProgramPrinting::WindowPorts final : public Printing::DocumentPrintPorts {
 public:
  WindowPorts(ProgramPrinting& printing, pageview::PageViewSite& site,
              Highlight::DocumentHighlights& highlights)
      : printing_(printing), site_(site), highlights_(highlights) {}
  Printing::PrintWindow* Window(int16_t doc) override {
    return docwindow::Window(printing_.Documents(), doc);
  }
  // A document without a window gives false before any loading starts. The order of the test
  // matters, because the window is dereferenced to find its page part.
  bool LoadColourPicture(int16_t doc, zt::docstore::Page& page) override {
    frmChildDoc* w = docwindow::Window(printing_.Documents(), doc);
    return w && Imaging::PrintImgControlLoadCompressedColorPicture(site_, pageview::WindowPartOf(*w), page);
  }
  bool LoadPictureFile(int16_t doc, const std::string& path) override {
    frmChildDoc* w = docwindow::Window(printing_.Documents(), doc);
    return w && Imaging::PrintImgControlOpenFileCommand(site_, pageview::WindowPartOf(*w), path);
  }
  // Turns each highlight box into the printing form, one for one and in the same order. No boxes
  // gives an empty list.
  std::vector<Printing::PrintHighlight> HighlightBoxes(
      int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) override {
    const auto boxes = highlights_.PrintedHighlightBoxes(doc, page);
    // Sized in advance because the transform below writes over existing elements and does not
    // append.
    std::vector<Printing::PrintHighlight> out(boxes.size());
    std::transform(boxes.begin(), boxes.end(), out.begin(), [](const auto& b) {
      return Printing::PrintHighlight{{b.left, b.top, b.right, b.bottom}, b.rgb, b.circle};
    });
    return out;
  }
  bool PageContainsColour(zt::docstore::Page& page) override {
    return Imaging::PageContainsColorInfo(page);
  }
  // The stored text is returned as it is; its meaning is left to the caller.
  std::string RenderViaMemorySetting() override {
    return varModule::GetRegistrySetting(varModule::SettingsKey("User"), "RenderPrintViaMem");
  }
  // Colour number 15 alone counts as white text.
  bool WhiteText() override { return app::Settings.TextColorNumber == 15; }
  // Opens the save dialog with the suggested name and passes an empty folder.
  std::string ChoosePdfFile(const std::string& suggested) override {
    return GetFile::FileDialog(printing_.Documents(), GetFile::kSave, "*.PDF|*.pdf", 1, suggested,
                               "");
  }
  void RemoveFile(const std::string& path) override { fileModule::SafeKill(path); }
  void ReportFailure(const std::string& text) override { zt::Report(false, text); }

 private:
  ProgramPrinting& printing_;
  pageview::PageViewSite& site_;
  Highlight::DocumentHighlights& highlights_;
};

// Members are built in the order of the class declaration, not of this list. The documents table
// and the settings come before the window ports, and those before the printing routines, which
// dereference them. The print command is last, as its initialiser in the class uses nearly all the
// others. Moving a declaration can break this.
ProgramPrinting::ProgramPrinting(pageview::PageViewSite& site, mainframe::FrameSide& side,
                                 Highlight::DocumentHighlights& highlights, Printing::NotesToPrint& notes,
                                 Printing::PrintedLists& lists,
                                 Extraction::FrameExtraction& extraction, app::PrintingModes& modes,
                                 app::Documents& documents, app::SpeechPorts& feedback,
                                 OCR::RecognisedPages& recognised)
    : side_(side),
      notes_(notes),
      lists_(lists),
      extraction_(extraction),
      modes_(modes),
      openDocuments_(documents),
      feedback_(feedback),
      windowPorts_(std::make_unique<WindowPorts>(*this, site, highlights)),
      documents_(*windowPorts_, side.Face(), zt::EventLoop::Ui(), notes, lists, settings_,
                 recognised) {}
// WindowPorts is complete only in this file, so the destructor has to be defined here. The command
// and the printing routines are destroyed before the window ports they use.
ProgramPrinting::~ProgramPrinting() = default;

// The print options' "Highlight Setup": the colours for printing.
void ProgramPrinting::ShowHighlightOptions() { extraction_.ShowHighlightOptions(1); }

void ProgramPrinting::PrintFile(int16_t doc) { command_.PrintFile(doc, side_.Frame()); }

void ProgramPrinting::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }

// False also when the document has no window.
bool ProgramPrinting::ShowsPageImages(int16_t doc) {
  frmChildDoc* w = docwindow::Window(openDocuments_, doc);
  return w && w->IsDisplayingPicture();
}
int32_t ProgramPrinting::CurrentPage(int16_t doc) {
  app::DocModel* m = Model(openDocuments_, doc);
  // Page 1 is the answer when there is no document or it has no current page, so the caller gets a
  // usable number either way.
  return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 1;
}
// Without a document the offset is 0, which leaves page numbers unshifted.
int32_t ProgramPrinting::PageOffset(int16_t doc) {
  app::DocModel* m = Model(openDocuments_, doc);
  return m ? m->nPageOffset : 0;
}
int32_t ProgramPrinting::PageCount(int16_t doc) {
  return fileModule::GetNumPages(openDocuments_, doc);
}
// The bounds 1 to 99999999 are meant to take in the whole document. The full list of notes is
// built just to see whether it is empty, so avoid calling this in a loop; HasHighlights works the
// same way.
bool ProgramPrinting::HasPrintableNotes(int16_t doc) { return !notes_.PrintedNotes(doc, 1, 99999999).empty(); }
bool ProgramPrinting::HasHighlights(int16_t doc) { return !lists_.PrintedHighlights(doc, 1, 99999999).empty(); }
// The offset is narrowed to 16 bits and so must lie between -32768 and 32767.
bool ProgramPrinting::ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) {
  return vocalonModule::ConvertPageNum(text, value, static_cast<int16_t>(offset));
}
int16_t ProgramPrinting::RulerUnits() { return app::Settings.RulerUnits; }

// Keeps only the names, in the order the print system lists the printers.
std::vector<std::string> ProgramPrinting::Printers() {
  const std::vector<zt::gdi::PrinterInfo> printers = zt::gdi::Printers();
  std::vector<std::string> out(printers.size());
  std::transform(printers.begin(), printers.end(), out.begin(), [](const auto& p) { return p.name; });
  return out;
}

// A printer that is not found gives an empty string, not an error.
std::string ProgramPrinting::PrinterInformation(const std::string& printer) {
  const auto info = zt::gdi::FindPrinter(printer);
  return info ? info->information : std::string();
}

// The dialog's result is inverted: zero from it becomes true here, anything else false. Both
// strings are passed by address for the dialog to fill in place, so the caller's own variables may
// change.
bool ProgramPrinting::ChoosePrinter(std::string& printer, std::string& pdfFile) {
  return !GetFile::ShowPrinterDialog(openDocuments_, &printer, &pdfFile);
}

app::Dialogs& ProgramPrinting::Dialogs() { return openDocuments_.Dialogs(); }

}  // namespace program
