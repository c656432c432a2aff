// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/searchwiring.h"

#include <algorithm>
#include <string>

#include "app/docwindow/docwindowface.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/frame/frameneighbours.h"
#include "app/textedit/frmreplace.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textsearch.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"

namespace program {
namespace {

frmChildDoc* Win(int16_t doc) { return doc > 0 ? docwindow::Window(doc) : nullptr; }

// The box a search works in: a text window's box in use.
ATX45Lib::TextDocument* BoxOf(int16_t doc) {
  frmChildDoc* w = Win(doc);
  return w && !w->IsDisplayingPicture() ? &w->TextBox() : nullptr;
}

int32_t SectionPages(int16_t doc) {
  app::DocModel* m = doc > 0 ? app::Docs().Doc(doc) : nullptr;
  return m && m->CurrentSection ? std::max(1, m->CurrentSection->Pages()->Count()) : 1;
}

}  // namespace

struct ProgramSearch::Impl final : TextBoxModule::ReplacePorts, mainframe::FrameSearch {
  explicit Impl(docwindow::FrameDocuments& documents) : docs(documents) {}

  // ---- ReplacePorts
  int16_t ActiveDocTag() override { return docs.ActiveDocTag(); }
  ATX45Lib::TextDocument* SearchBox(int16_t doc) override { return BoxOf(doc); }
  bool IsEditable(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->IsEditable();
  }
  void MarkDirty(int16_t doc) override { docs.MarkDirty(doc); }
  int32_t PageCount(int16_t doc) override { return SectionPages(doc); }
  int32_t CurrentPage(int16_t doc) override { return docs.CurrentPageNumber(doc); }
  void GoToPage(int16_t doc, int32_t page) override { docs.GoToPage(doc, page); }
  void FocusDocument(int16_t doc) override { docs.FocusDocument(doc); }
  void RememberFindBarSearch(const std::string& text) override { remembered = text; }

  // ---- FrameSearch
  bool FindInPage(int16_t doc, const std::string& phrase) override {
    ATX45Lib::TextDocument* box = BoxOf(doc);
    return box && search::FindTextInTextDoc(*box, {phrase});
  }
  void MoveToPageTop(int16_t doc) override {
    if (ATX45Lib::TextDocument* box = BoxOf(doc)) TextBoxModule::TextBoxSelectTextBox(*box, 0, 0);
  }
  void ShowReplaceDialog(bool replaceLayout, const std::string& searchText) override {
    if (!dialog) dialog = std::make_unique<TextBoxModule::frmReplace>(*this);
    dialog->Open(replaceLayout, searchText);
  }
  std::string RememberedSearch() override { return remembered; }

  docwindow::FrameDocuments& docs;
  std::unique_ptr<TextBoxModule::frmReplace> dialog;
  std::string remembered;
};

ProgramSearch::ProgramSearch(docwindow::FrameDocuments& documents)
    : d_(std::make_unique<Impl>(documents)) {}
ProgramSearch::~ProgramSearch() = default;

mainframe::FrameSearch& ProgramSearch::Face() { return *d_; }

void ProgramSearch::InterruptSearch() {
  if (d_->dialog) d_->dialog->InterruptSearch();
}

}  // namespace program
