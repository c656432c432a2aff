// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/searchwiring.h"

#include <memory>
#include <string>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowlookup.h"
#include "app/frame/frameneighbours.h"
#include "app/ocrglue/windowsearch.h"
#include "app/pageview/pageviewhost.h"
#include "app/textedit/frmreplace.h"
#include "app/textedit/imagesearch.h"

namespace program {

struct ProgramSearch::Impl final : docwindow::WindowLookup, mainframe::FrameSearch {
  pageview::PageViewSite& site;
  Impl(pageview::PageViewSite& pv, docwindow::FrameDocuments& documents,
       Reading::ProgramReading& reading, Reading::ReadingNeighbours& languages,
       ocrglue::CorrectionList& corrections, Spelling::SpellCheck& spelling)
      : site(pv), search(documents, *this, pv, reading, languages, corrections, spelling) {}

  // ---- WindowLookup
  frmChildDoc* WindowOfTag(int16_t doc) override {
    return doc > 0 ? docwindow::Window(doc) : nullptr;
  }

  // ---- FrameSearch
  bool FindInPage(int16_t doc, const std::string& phrase) override {
    return search.FindInPage(doc, phrase);
  }
  void MoveToPageTop(int16_t doc) override { search.MoveToPageTop(doc); }
  int32_t PageCount(int16_t doc) override { return search.PageCount(doc); }
  void ShowReplaceDialog(bool replaceLayout, const std::string& searchText) override {
    if (!dialog) dialog = std::make_unique<TextBoxModule::frmReplace>(search);
    dialog->Open(replaceLayout, searchText);
  }
  std::string RememberedSearch() override { return search.RememberedSearch(); }

  ocrglue::WindowSearch search;
  std::unique_ptr<TextBoxModule::frmReplace> dialog;
};

ProgramSearch::ProgramSearch(pageview::PageViewSite& site, docwindow::FrameDocuments& documents,
                             Reading::ProgramReading& reading,
                             Reading::ReadingNeighbours& languages,
                             ocrglue::CorrectionList& corrections, Spelling::SpellCheck& spelling)
    : d_(std::make_unique<Impl>(site, documents, reading, languages, corrections, spelling)) {}
ProgramSearch::~ProgramSearch() = default;

mainframe::FrameSearch& ProgramSearch::Face() { return *d_; }

void ProgramSearch::InterruptSearch() {
  if (d_->dialog) d_->dialog->InterruptSearch();
}
bool ProgramSearch::DialogOpen() const { return d_->dialog && d_->dialog->Loaded(); }
bool ProgramSearch::SearchRunning() const { return d_->dialog && d_->dialog->Busy(); }

}  // namespace program
