// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/searchwiring.h"

#include <memory>
#include <string>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/ocrglue/windowsearch.h"
#include "app/pageview/pageviewports.h"
#include "app/textedit/frmreplace.h"
#include "app/textedit/imagesearch.h"
#include "app/textedit/searchcommands.h"
#include "app/textedit/searchface.h"

namespace program {
namespace {

// The frame's find bar and the document windows, as Replace asks them.
class CommandPorts final : public TextBoxModule::SearchCommandPorts {
 public:
  CommandPorts(mainframe::FrameSide& side, docwindow::FrameDocuments& documents)
      : side_(side), documents_(documents) {}
  bool FindBarVisible() override { return side_.Frame() && side_.Frame()->FindBarVisible(); }
  void HideFindBar() override {
    if (side_.Frame()) side_.Frame()->HideFindBar();
  }
  int16_t ActiveDocTag() override { return documents_.ActiveDocTag(); }
  void ForceCloseStickyOrTextNoteEdit(int16_t doc) override {
    documents_.ForceCloseStickyOrTextNoteEdit(doc);
  }

 private:
  mainframe::FrameSide& side_;
  docwindow::FrameDocuments& documents_;
};

}  // namespace

struct ProgramSearch::Impl final : TextBoxModule::FrameSearch {
  pageview::PageViewSite& site;
  Impl(app::Documents& table, pageview::PageViewSite& pv, docwindow::FrameDocuments& windows,
       Reading::ProgramReading& reading, Reading::ReadingAnnotations& languages,
       ocrglue::CorrectionList& corrections, Spelling::SpellCheck& spelling,
       FindObjectCloser& closer)
      : site(pv),
        documents(windows),
        tags(table),
        search(table, windows, tags, pv, reading, languages, corrections, spelling),
        findObject(closer) {}

  // ---- FrameSearch
  bool FindInPage(int16_t doc, const std::string& phrase) override {
    return search.FindInPage(doc, phrase);
  }
  void MoveToPageTop(int16_t doc) override { search.MoveToPageTop(doc); }
  int32_t PageCount(int16_t doc) override { return search.PageCount(doc); }
  void ShowReplaceDialog(bool replaceLayout, const std::string& searchText) override {
    findObject.CloseFindObject();
    if (!dialog) dialog = std::make_unique<TextBoxModule::frmReplace>(search);
    dialog->Open(replaceLayout, searchText);
  }
  std::string RememberedSearch() override { return search.RememberedSearch(); }

  docwindow::FrameDocuments& documents;
  docwindow::TagWindows tags;
  ocrglue::WindowSearch search;
  std::unique_ptr<TextBoxModule::frmReplace> dialog;
  std::unique_ptr<CommandPorts> commandPorts;
  FindObjectCloser& findObject;
};

ProgramSearch::ProgramSearch(app::Documents& table, pageview::PageViewSite& site,
                             docwindow::FrameDocuments& documents, Reading::ProgramReading& reading,
                             Reading::ReadingAnnotations& languages,
                             ocrglue::CorrectionList& corrections, Spelling::SpellCheck& spelling,
                             FindObjectCloser& findObject)
    : d_(std::make_unique<Impl>(table, site, documents, reading, languages, corrections, spelling,
                                findObject)) {}
ProgramSearch::~ProgramSearch() = default;

TextBoxModule::FrameSearch& ProgramSearch::Face() { return *d_; }

void ProgramSearch::AddCommands(app::CommandRegistry& commands, mainframe::FrameSide& side) {
  d_->commandPorts = std::make_unique<CommandPorts>(side, d_->documents);
  TextBoxModule::AddSearchCommands(commands, *d_, *d_->commandPorts);
}

void ProgramSearch::InterruptSearch() {
  if (d_->dialog) d_->dialog->InterruptSearch();
}
void ProgramSearch::CloseReplaceDialog() {
  TextBoxModule::CloseReplaceDialog(d_->dialog.get());
}
bool ProgramSearch::DialogOpen() const { return d_->dialog && d_->dialog->Loaded(); }
bool ProgramSearch::SearchRunning() const { return d_->dialog && d_->dialog->Busy(); }
void ProgramSearch::CloseDialog() {
  if (DialogOpen()) d_->dialog->Unload();
}

}  // namespace program
