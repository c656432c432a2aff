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
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frame/frameneighbours.h"
#include "app/documents/model/getfile.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/frameface.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/windowpart.h"
#include "app/program/highlightswiring.h"
#include "app/scanocr/ocrpagepool.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/printer.h"

namespace program {

namespace {

constexpr int16_t kPrintButton = 4;

app::DocModel* Model(int16_t doc) { return doc > 0 ? app::Docs().Doc(doc) : nullptr; }

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

Printing::OpenPrinter Opener(const Printing::Target& target, const std::string& title) {
  return [target, title](bool landscape, std::string* error) {
    return Printing::OpenTarget(target, title, landscape, error);
  };
}

// The pages of a window's current section for the print loop, loaded
// into the window's print control.
class WindowPages final : public Printing::ImagePages {
 public:
  WindowPages(int16_t doc, frmChildDoc& w, ProgramHighlights& highlights,
              Printing::NotesForPrinting& notes, ProgramPrinting& ports)
      : doc_(doc), w_(w), highlights_(highlights), notes_(notes), ports_(ports) {
    if (app::DocModel* m = w.Model(); m && m->CurrentSection) {
      auto pages = m->CurrentSection->Pages();
      for (int32_t i = 1; i <= pages->Count(); ++i) pages_.push_back(pages->Item(i));
      shown_ = m->CurrentPage();
    }
  }

  std::vector<int32_t> PageNumbers() override {
    std::vector<int32_t> out;
    for (const auto& p : pages_) out.push_back(p->PageNumber());
    return out;
  }

  bool Load(int32_t number, bool blackAndWhite, Printing::LoadedPage& loaded) override {
    const auto page = Find(number);
    if (!page || !page->ContainsTextPicture()) return false;
    loaded.hasColour = Imaging::PageContainsColorInfo(*page);
    bool ok = false;
    if (!blackAndWhite && loaded.hasColour) ok = Imaging::PrintImgControlLoadCompressedColorPicture(pageview::WindowPartOf(w_), *page);
    if (!ok) {
      const std::string file = page->CopyTextPictureFromPage();
      if (file.empty()) return false;
      ok = Imaging::PrintImgControlOpenFileCommand(pageview::WindowPartOf(w_), file);
      fileModule::SafeKill(file);
    }
    if (!ok) return false;
    int16_t dpi = 0;
    w_.ImageControlPrint().get_PictureOriginalDPI(dpi);
    loaded.dpi = dpi > 0 ? dpi : 300;
    return true;
  }

  Docuvant::CDocuvantCtrl& Control() override { return w_.ImageControlPrint(); }

  // The page's text picture as its TIFF bytes; a colour page prints its
  // colour picture, which only the print control loads.
  bool Stored(int32_t number, bool blackAndWhite, Printing::StoredPicture& picture) override {
    const auto page = Find(number);
    if (!page || !page->ContainsTextPicture()) return false;
    if (!blackAndWhite && Imaging::PageContainsColorInfo(*page)) return false;
    const std::string file = page->CopyTextPictureFromPage();
    if (file.empty()) return false;
    std::optional<std::string> bytes = zt::files::ReadFile(file);
    fileModule::SafeKill(file);
    if (!bytes) return false;
    picture.tiffBytes = std::move(*bytes);
    picture.page = 0;
    return true;
  }

  std::vector<Printing::PrintHighlight> Highlights(int32_t number) override {
    std::vector<Printing::PrintHighlight> out;
    const auto page = Find(number);
    if (!page) return out;
    if (page != shown_ && page->ContainsOCRInfo()) touched_ = true;
    for (const auto& b : highlights_.PrintedHighlightBoxes(doc_, page))
      out.push_back({{b.left, b.top, b.right, b.bottom}, b.rgb, b.circle});
    return out;
  }

  std::vector<Printing::PrintNote> Notes(int32_t number) override {
    return notes_.Notes(doc_, number, number);
  }
  int32_t PageOffset() override { return w_.Model() ? w_.Model()->nPageOffset : 0; }
  std::string HeaderText() override { return "Zandrel Tessaly - [" + w_.GetMyCaptionName() + "]"; }
  void SetStatusText(const std::string& text) override { ports_.SetStatusText(text); }
  void LetEventsRun() override { ports_.LetEventsRun(); }
  void Finished() override {
    w_.ImageControlPrint().Clear();
    // The window's own page and recognition as they were.
    if (touched_ && shown_) {
      OCR::ReleaseOCRPage(doc_);
      if (shown_->ContainsOCRInfo()) OCR::LoadDocumentOCRPage(doc_, shown_);
    }
  }

 private:
  std::shared_ptr<zt::docstore::Page> Find(int32_t number) {
    for (const auto& p : pages_)
      if (p->PageNumber() == number) return p;
    return nullptr;
  }

  int16_t doc_;
  frmChildDoc& w_;
  ProgramHighlights& highlights_;
  Printing::NotesForPrinting& notes_;
  ProgramPrinting& ports_;
  std::vector<std::shared_ptr<zt::docstore::Page>> pages_;
  std::shared_ptr<zt::docstore::Page> shown_;
  bool touched_ = false;
};

class StatusHost final : public Printing::TextPrintHost {
 public:
  explicit StatusHost(ProgramPrinting& p) : p_(p) {}
  void SetStatusText(const std::string& text) override { p_.SetStatusText(text); }
  void LetEventsRun() override { p_.LetEventsRun(); }

 private:
  ProgramPrinting& p_;
};

}  // namespace

ProgramPrinting::ProgramPrinting(mainframe::FrameSide& side, ProgramHighlights& highlights,
                                 Printing::NotesForPrinting* notes, mainframe::FrameExtraction* extraction)
    : side_(side), highlights_(highlights), notes_(notes ? *notes : none_), extraction_(extraction) {}

// The print options' "Highlight Setup": the colours for printing.
void ProgramPrinting::ShowHighlightOptions() {
  if (extraction_) extraction_->ShowHighlightOptions(1);
}

void ProgramPrinting::PrintFile(int16_t doc) {
  if (showing_ || !Model(doc)) return;
  if (!marginsRead_) {
    // The margins of the settings, for the rest of the run.
    settings_.LeftMargin = app::Settings.LeftMargin;
    settings_.RightMargin = app::Settings.RightMargin;
    settings_.TopMargin = app::Settings.TopMargin;
    settings_.BottomMargin = app::Settings.BottomMargin;
    marginsRead_ = true;
  }
  showing_ = true;
  frmPrintOptions dialog(*this, settings_);
  dialog.Show(true, side_.Frame());
  showing_ = false;
}

void ProgramPrinting::SpeakButtonName(const std::string& text) { vocalonModule::SpeakButtonName(text); }
void ProgramPrinting::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }
void ProgramPrinting::SetStatusText(const std::string& text) { side_.Face().SetStatusText(text); }

bool ProgramPrinting::ShowsPageImages(int16_t doc) {
  frmChildDoc* w = docwindow::Window(doc);
  return w && w->IsDisplayingPicture();
}
int32_t ProgramPrinting::CurrentPage(int16_t doc) {
  app::DocModel* m = Model(doc);
  return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 1;
}
int32_t ProgramPrinting::PageOffset(int16_t doc) {
  app::DocModel* m = Model(doc);
  return m ? m->nPageOffset : 0;
}
int32_t ProgramPrinting::PageCount(int16_t doc) { return fileModule::GetNumPages(doc); }
bool ProgramPrinting::HasPrintableNotes(int16_t doc) { return !notes_.Notes(doc, 1, 99999999).empty(); }
bool ProgramPrinting::HasHighlights(int16_t doc) { return !notes_.HighlightedText(doc, 1, 99999999).empty(); }
bool ProgramPrinting::ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) {
  return vocalonModule::ConvertPageNum(text, value, static_cast<int16_t>(offset));
}
int16_t ProgramPrinting::RulerUnits() { return app::Settings.RulerUnits; }
void ProgramPrinting::EnablePrintCommands(bool enable) {
  StateModule::EnableToolbarButton(kPrintButton, enable);
  StateModule::EnableTool("mnuPrint", enable);
}
bool ProgramPrinting::DocPrintAllowed(int16_t doc) { return GUIModule::DocPrintAllowed(doc); }

std::vector<std::string> ProgramPrinting::Printers() {
  std::vector<std::string> out;
  for (const zt::gdi::PrinterInfo& p : zt::gdi::Printers()) out.push_back(p.name);
  return out;
}

bool ProgramPrinting::ChoosePrinter(std::string& printer, std::string& pdfFile) {
  return !GetFile::ShowPrinterDialog(&printer, &pdfFile);
}

std::string ProgramPrinting::AskPdfFile(int16_t doc) {
  app::DocModel* m = Model(doc);
  std::string name = m ? m->GetMyFileName() : std::string();
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return GetFile::FileDialog(GetFile::kSave, "*.PDF|*.pdf", 1, name.empty() ? "" : name + ".pdf", "");
}

bool ProgramPrinting::PrintImageDocument(int16_t doc, const Printing::Target& target,
                                         const Printing::ImagePrintRequest& request) {
  frmChildDoc* w = docwindow::Window(doc);
  if (!w) return false;
  // Every page's stored marks current, the shown page's among them.
  if (w->Data()) w->Data()->CacheHSN(false);
  WindowPages pages(doc, *w, highlights_, notes_, *this);
  Printing::ImagePrintRequest r2 = request;
  r2.printerName = target.printer;
  int32_t printerWants = 0;
  if (!target.printer.empty()) w->ImageControlPrint().get_UseMemDCForRendering(target.printer, printerWants);
  r2.renderViaMemory = SameText(varModule::GetRegistrySetting(varModule::SettingsKey("User"), "RenderPrintViaMem"),
                                "True") ||
                       printerWants != 0;
  // A PDF file takes the stored pictures as they are; a printer gets the
  // rendered pages.
  const Printing::PrintResult r =
      target.printer.empty()
          ? Printing::PrintImagePagesToPdf(pages, r2, settings_.PrintCancelled, target.pdfFile)
          : Printing::PrintImagePages(pages, r2, settings_.PrintCancelled, Opener(target, w->GetMyCaptionName()));
  if (r.failed) zt::Report(false, "ImgControlPrintCommand: " + r.error);
  failure_ = r.failed ? r.error : std::string();
  return !r.failed;
}

bool ProgramPrinting::PrintTextDocument(int16_t doc, const Printing::Target& target, bool blackAndWhite,
                                        int16_t copies) {
  frmChildDoc* w = docwindow::Window(doc);
  if (!w) return false;
  Printing::TextPrintRequest r;
  r.blackAndWhite = blackAndWhite;
  r.copies = copies;
  r.left = settings_.LeftMargin;
  r.right = settings_.RightMargin;
  r.top = settings_.TopMargin;
  r.bottom = settings_.BottomMargin;
  r.whiteText = app::Settings.TextColorNumber == 15;
  r.orientation = settings_.PrintOrientation;
  StatusHost host(*this);
  const Printing::PrintResult result = Printing::PrintText(w->TextBox(), w->TextBoxPrint(), r, settings_.PrintCancelled,
                                                           host, Opener(target, w->GetMyCaptionName()));
  if (result.failed) zt::Report(false, "TextBoxPrintBox: " + result.error);
  failure_ = result.failed ? result.error : std::string();
  return !result.failed;
}

bool ProgramPrinting::PrintList(int16_t doc, const Printing::Target& target, bool blackAndWhite,
                                int16_t copies, const std::string& text) {
  frmChildDoc* w = docwindow::Window(doc);
  if (!w) return false;
  ATX45Lib::TextDocument list;
  list.SetText(text);
  Printing::TextPrintRequest r;
  r.blackAndWhite = blackAndWhite;
  r.copies = copies;
  r.left = settings_.LeftMargin;
  r.right = settings_.RightMargin;
  r.top = settings_.TopMargin;
  r.bottom = settings_.BottomMargin;
  r.orientation = settings_.PrintOrientation;
  StatusHost host(*this);
  const Printing::PrintResult result =
      Printing::PrintText(list, w->TextBoxPrint(), r, settings_.PrintCancelled, host, Opener(target, w->GetMyCaptionName()));
  if (result.failed) zt::Report(false, "TextBoxPrintBox: " + result.error);
  failure_ = result.failed ? result.error : std::string();
  return !result.failed;
}

bool ProgramPrinting::PrintAllNotes(int16_t doc, const Printing::Target& target, bool blackAndWhite,
                                    int32_t from, int32_t to, int16_t copies) {
  return PrintList(doc, target, blackAndWhite, copies,
                   Printing::NotesListText(notes_.Notes(doc, from, to), PageOffset(doc)));
}

bool ProgramPrinting::PrintHighlights(int16_t doc, const Printing::Target& target, bool blackAndWhite,
                                      int32_t from, int32_t to, int16_t copies) {
  // A text document's highlights are the whole document's.
  if (!ShowsPageImages(doc)) from = 1, to = 99999999;
  return PrintList(doc, target, blackAndWhite, copies,
                   Printing::HighlightsListText(notes_.HighlightedText(doc, from, to), PageOffset(doc)));
}

void ProgramPrinting::LetEventsRun() { zt::forms::Runtime::DoEvents(); }

}  // namespace program
