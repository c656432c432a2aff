// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docprops/frmsaverange.h"

#include "app/core/application.h"
#include "app/core/folderhelpers.h"
#include "app/core/speechhook.h"
#include "app/documents/formats/joining.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/getfile.h"
#include "app/frameface/messagebox.h"
#include "app/frameface/statusline.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "platform/core/errors.h"

using namespace zt::forms;

namespace {

// Saves a run of pages of the active document as a separate file. SavePageRange runs the form
// modally and reads the range from the form object once it has closed. The form works in shown
// numbers, page plus nPageOffset, and the command takes the offset off again before the save. Form
// and command keep the document's tag rather than its pointer across dialogs, looking the model up
// afresh each time.
constexpr int kRangeInfo = 64, kRangeExclamation = 48, kRangeCritical = 16;

// Zero and negative tags give null without asking docs, and callers take null as no document.
app::DocModel* RangeModel(app::Documents& docs, int16_t tag) {
  return tag > 0 ? docs.Doc(tag) : nullptr;
}

// The pages counted for the range: the page section of a page document,
// the text pages of a text document of another format.
int32_t RangePages(app::DocModel& m) {
  // A page document without a current section falls through to TextPages.
  if ((m.FormFileIsZNDLFile || m.FormFileIsPicture()) && m.CurrentSection)
    return m.CurrentSection->Pages()->Count();
  return m.TextPages;
}

}  // namespace

frmSaveRange::frmSaveRange(DocProps::DocPropsPorts& ports)
    : Form("frmSaveRange"),
      lblFrom(Add<Label>("lblFrom")),
      txtFrom(Add<TextBox>("txtFrom")),
      lblTo(Add<Label>("lblTo")),
      txtTo(Add<TextBox>("txtTo")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      ports_(ports) {
  SetFont({"MS Sans Serif", 8.25});
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Save Page Range");
  Resize(4380, 1560);
  lblFrom.Move(120, 180, 1095, 255);
  lblFrom.SetCaption("From Page:");
  txtFrom.Move(1260, 120, 915, 315);
  lblTo.Move(2280, 180, 855, 255);
  lblTo.SetCaption("To Page:");
  txtTo.Move(3180, 120, 915, 315);
  cmdOK.Move(120, 960, 1215, 435);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(1500, 960, 1215, 435);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdHelp.Move(2880, 960, 1215, 435);
  cmdHelp.SetCaption("&Help");
  cmdOK.Click = [this] { OKClick(); };
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [this] { ports_.ShowHelpTopic("dboxes/file_menu/db_partial"); };
}

frmSaveRange::~frmSaveRange() = default;

void frmSaveRange::OnLoad() {
  // Leaving early below keeps this false, so SavePageRange ends without a file dialog.
  confirmed_ = false;
  doc_ = ports_.Documents().ActiveDocTag();
  app::DocModel* m = RangeModel(ports_.Documents(), doc_);
  if (!m) {
    std::string prompt;
    ports_.Dialogs().ZNDLBox("Must have an open document to use this function.", &prompt, 0,
                             kRangeInfo, 0, this);
    Unload();
    return;
  }
  // Page 1 stands in when there is no current page. Both boxes start on the same page.
  int32_t page = 1;
  if (m->CurrentPage()) page = m->CurrentPage()->PageNumber();
  const std::string shown = ports_.PageBoxText(page, m->nPageOffset);
  txtFrom.SetText(shown);
  txtTo.SetText(shown);
}

void frmSaveRange::OKClick() {
  app::DocModel* m = RangeModel(ports_.Documents(), doc_);
  if (!m) {
    Unload();
    return;
  }
  const int32_t offset = m->nPageOffset;
  const int32_t count = RangePages(*m);
  const int32_t last = count + offset;
  int32_t from = 0, to = 0;
  // With offset 10 and 5 pages, from must be at least 11 and to at most 15. The other two bounds
  // aren't tested here: 20 to 12 passes, but any such range is reversed and is caught below.
  const bool ok = ports_.ConvertPageNum(txtFrom.Text(), from, offset) &&
                  ports_.ConvertPageNum(txtTo.Text(), to, offset) && from >= offset + 1 && to <= last;
  if (!ok) {
    const int32_t pages = fileModule::GetNumPages(ports_.Documents(), doc_);
    // Shown numbers of zero or less give way to the plain page number in brackets. With offset -3,
    // 10 pages read "(1)" and "7", 2 pages "(1)" and "(2)".
    const std::string first = offset >= 0 ? std::to_string(offset + 1) : "(1)";
    const std::string end =
        pages + offset > 0 ? std::to_string(pages + offset) : "(" + std::to_string(pages) + ")";
    std::string prompt;
    ports_.Dialogs().ZNDLBox("Please enter a page number between " + first + " and " + end + ".",
                             &prompt, 0, kRangeExclamation, 0, this);
    txtFrom.SetFocus();
    txtFrom.SetSelection(0, txtFrom.Text().size());
    return;
  }
  // A reversed range is stored too, but the form closes with confirmed_ still false, so callers
  // must check Confirmed() before using From() or To().
  from_ = from;
  to_ = to;
  Unload();
  if (to < from) {
    std::string prompt;
    ports_.Dialogs().ZNDLBox("The ending page number cannot be less than the starting page number.",
                             &prompt, 0, kRangeExclamation);
    return;
  }
  confirmed_ = true;
}

namespace DocProps {

void SavePageRange(DocPropsPorts& ports, app::StatusLine& status, app::SpeechPorts& speech,
                   Form* owner) {
  speech.SpeakButtonName("Save page range dialog");
  status.SetStatusText("");
  app::Documents& docs = ports.Documents();
  const int16_t tag = docs.ActiveDocTag();
  app::DocModel* m = RangeModel(docs, tag);
  std::string prompt;
  if (m && m->CopyProtected) {
    ports.Dialogs().ZNDLBox("This file is copy protected. Page ranges cannot be saved.", &prompt, 0,
                            kRangeExclamation);
    return;
  }
  frmSaveRange dialog(ports);
  {
    app::ModalDialogGuard modal;
    dialog.Show(true, owner);
  }
  if (!dialog.Confirmed()) return;
  const std::string path = GetFile::FileDialog(docs, GetFile::kSave, "*.ZND|*.znd", 1, "", "");
  if (path.empty()) return;
  m = RangeModel(docs, tag);
  if (!m) return;
  const int32_t first = dialog.From() - m->nPageOffset;
  const int32_t last = dialog.To() - m->nPageOffset;
  status.SetStatusText("Saving range of pages. Please wait.");
  const bool saved = zt::GuardValue("SavePartialZndFiles", false, [&] {
    return fileModule::SavePartialZndFiles(docs, path, first, last);
  });
  if (!saved) {
    status.SetStatusText("");
    ports.Dialogs().ZNDLBox("Error saving file.", &prompt, 0, kRangeCritical);
    return;
  }
  std::string folder, name;
  varModule::SplitPath(path, folder, name);
  const std::string a = dialog.From() <= 0 ? "(1)" : std::to_string(dialog.From());
  const std::string b = dialog.To() <= 0 ? "(" + std::to_string(last - first + 1) + ")" : std::to_string(dialog.To());
  status.SetStatusText(name + " has been saved. Resulting pages were numbered " + a + "-" + b);
}

}  // namespace DocProps
