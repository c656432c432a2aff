// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/pagedialogs.h"

#include "app/core/application.h"  // ModalDialogGuard
#include "app/core/help.h"
#include "app/documents/formats/formatsports.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/messagebox.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/forms/timer.h"

namespace fileFormats {

using namespace zt::forms;

namespace {

// These three are handed to Tell as its icon argument.
constexpr int kInformation = 64;
constexpr int kExclamation = 48;
constexpr int kStop = 16;

// The common look of the three dialogs that take a page number. The collate dialog sets its own
// look, with a larger font and no control box.
void LookOfPageDialog(Form& f, const char* caption) {
  f.SetFont({"MS Sans Serif", 8.25});
  f.SetBorderStyle(BorderStyle::FixedDialog);
  f.SetMinMaxButtons(false);
  f.SetShowInTaskbar(false);
  f.SetStartUpPosition(StartUpPosition::CenterOwner);
  f.SetCaption(caption);
}

// The box wants a string it can write to, so an empty one is supplied and dropped afterwards. The
// callers here use it for plain messages and ignore the answer.
int16_t Tell(app::Dialogs& dialogs, Form& owner, const std::string& text, int icon) {
  std::string prompt;
  return dialogs.ZNDLBox(text, &prompt, 0, icon, 0, &owner);
}

// After a refused entry the whole text is selected, so the next number typed replaces the old one.
void SelectAgain(TextBox& box) {
  box.SetFocus();
  box.SelectAll();
}

// The window of the active document that has pages to work on, else
// null after the message (the caller closes its dialog).
app::DocModel* ActiveDocOrTell(app::Documents& docs, Form& owner, int16_t& tag) {
  // tag is filled in before the document is checked, so it is written in both outcomes. Callers
  // pass their doc_ member and go on using it in Ok.
  tag = docs.ActiveDocTag();
  app::DocModel* doc = docs.Doc(tag);
  if (!doc)
    Tell(docs.Dialogs(), owner, "Must have an open document to use this function.",
         kInformation);
  return doc;
}

}  // namespace

// The offset is what is added to a position to get the shown number. Three pages of front matter
// give -3, so position 4 shows as 1. A first page number of 37 gives 36, so position 1 shows as
// 37. No front matter (0) and a first page 1 both give 0.
int32_t OffsetFromDialog(bool frontMatter, int32_t n) { return frontMatter ? -n : n - 1; }

// Builds both ends of the range as the user would type them. 10 pages with offset 36 give "37 and
// 46". 7 pages with offset -3 give "(1) and 4", as the first three are front matter. 2 pages with
// offset -3 are front matter to the end and give "(1) and (2)".
std::string PageRangeText(int32_t count, int32_t offset) {
  const std::string low = offset >= 0 ? std::to_string(offset + 1) : "(1)";
  const std::string high =
      count + offset > 0 ? std::to_string(count + offset) : "(" + std::to_string(count) + ")";
  return low + " and " + high;
}

// --- Go To Page ---------------------------------------------------------------

frmGoToPage::frmGoToPage(FormatsPorts& ports)
    : Form("frmGoToPage"),
      lblPage(Add<Label>("lblPage")),
      txtPage(Add<TextBox>("txtPage")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      ports_(ports) {
  LookOfPageDialog(*this, "Go To Page...");
  Resize(3600, 1500);
  lblPage.Move(120, 180, 700, 255);
  lblPage.SetCaption("&Page:");
  txtPage.Move(840, 120, 1000, 330);
  // Four characters hold a number up to 9999, or a front matter page in brackets up to "(99)".
  txtPage.SetMaxLength(4);
  cmdOK.Move(2280, 90, 1095, 375);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(2280, 525, 1095, 375);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdHelp.Move(2280, 960, 1095, 375);
  cmdHelp.SetCaption("&Help");
  cmdOK.Click = [this] { Ok(); };
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/view_menu/db_goto_page"); };
}

// Fixes the document for the life of the dialog: Ok works on doc_, not on whatever window is
// active by then. With no document, or just one page, the user is told and the dialog unloads
// itself.
void frmGoToPage::OnLoad() {
  app::DocModel* doc = ActiveDocOrTell(ports_.documents, *this, doc_);
  if (!doc) {
    Unload();
    return;
  }
  if (fileModule::GetNumPages(ports_.documents, doc_) <= 1) {
    Tell(ports_.documents.Dialogs(), *this, "This document only has one page.", kInformation);
    Unload();
  }
}

// Reads and checks the number in one guarded block and goes to the page in another. valid starts
// as false, so a document that has gone or an error while reading ends as a refusal: the message
// is shown, the dialog stays open and the text is selected again.
void frmGoToPage::Ok() {
  int32_t count = 1;
  int32_t offset = 0;
  bool valid = false;
  int32_t n = 0;
  zt::Guard("frmGotoOage: cmdOK_Click", [&] {
    app::DocModel* doc = ports_.documents.Doc(doc_);
    if (!doc) return;
    offset = doc->nPageOffset;
    count = fileModule::GetNumPages(ports_.documents, doc_);
    // n is a shown number, so the limits are shifted by the offset too. With 7 pages and offset -3
    // they run from -2 to 4: "(2)" is converted to 2 - 3 = -1 and passes, while "5" is above 4 and
    // is refused.
    valid = ports_.pageView.ConvertPageNum(txtPage.Text(), n, offset) && n >= offset + 1 &&
            n <= count + offset;
  });
  if (!valid) {
    Tell(ports_.documents.Dialogs(), *this,
         "Please enter a page number between " + PageRangeText(count, offset) + ".", kExclamation);
    SelectAgain(txtPage);
    return;
  }
  Hide();
  // Taking the offset away turns the shown number back into a position: -1 - (-3) = 2.
  zt::Guard("frmGotoOage: cmdOK_Click",
            [&] { fileModule::GoToPage(ports_.documents, doc_, n - offset); });
  Unload();
}

// --- Set Page Number ----------------------------------------------------------

frmSetPageNumber::frmSetPageNumber(FormatsPorts& ports)
    : Form("frmSetPageNumber"),
      chkFront(Add<CheckBox>("chkFront")),
      lblPage(Add<Label>("lblPage")),
      txtPage(Add<TextBox>("txtPage")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      ports_(ports) {
  LookOfPageDialog(*this, "Set Page Number...");
  Resize(5400, 1900);
  chkFront.Move(120, 120, 3600, 330);
  chkFront.SetCaption("Document has &Front Matter");
  lblPage.Move(120, 600, 2900, 255);
  lblPage.SetCaption("&Number of First Page:");
  txtPage.Move(3060, 540, 900, 330);
  txtPage.SetMaxLength(4);
  cmdOK.Move(4140, 90, 1095, 375);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(4140, 525, 1095, 375);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdHelp.Move(4140, 960, 1095, 375);
  cmdHelp.SetCaption("&Help");
  // A click changes what the number means, so the old number is dropped for the neutral one of the
  // new meaning: 0 pages of front matter or a first page 1. Both stand for offset 0.
  chkFront.Click = [this] {
    FollowCheckBox();
    txtPage.SetText(chkFront.Value() == 1 ? "0" : "1");
  };
  cmdOK.Click = [this] { Ok(); };
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/view_menu/db_set_page"); };
}

// Keeps the label in step with the check box. It is called from the click and again at the end of
// OnLoad, so the caption is right even when setting the value there changed nothing.
void frmSetPageNumber::FollowCheckBox() {
  lblPage.SetCaption(chkFront.Value() == 1 ? "&Number of Front Matter Pages:"
                                           : "&Number of First Page:");
}

// Turns the stored offset back into a check box and a number, the reverse of OffsetFromDialog, and
// remembers the document for Ok.
void frmSetPageNumber::OnLoad() {
  app::DocModel* doc = ActiveDocOrTell(ports_.documents, *this, doc_);
  if (!doc) {
    Unload();
    return;
  }
  // A document that may not be edited still shows its numbers, but both controls are disabled. Ok
  // takes the disabled text box as its sign to close without changing anything.
  const bool editable = doc->DocEditingEnabled && !doc->FileReadOnly() &&
                        !doc->FormFileIsHelpFile && !doc->IsDictionaryWindow;
  chkFront.SetEnabled(editable);
  txtPage.SetEnabled(editable);
  // Setting the value runs Click; the text comes after it.
  chkFront.SetValue(doc->nPageOffset < 0 ? 1 : 0);
  // Offset -3 shows as 3 pages of front matter; offset 36 shows as first page 37.
  txtPage.SetText(std::to_string(doc->nPageOffset < 0 ? -doc->nPageOffset : doc->nPageOffset + 1));
  FollowCheckBox();
  // Focus and selection come last, after the text is final, so that typing replaces the number
  // without a click.
  SelectAgain(txtPage);
}

// Validates the number against the meaning the check box gives it, then stores the offset. A
// refusal leaves the dialog open; a document that has gone closes it.
void frmSetPageNumber::Ok() {
  app::DocModel* doc = ports_.documents.Doc(doc_);
  if (!doc || !txtPage.Enabled()) {
    Unload();
    return;
  }
  const bool front = chkFront.Value() == 1;
  const int32_t minimum = front ? 0 : 1;
  const std::string text = txtPage.Text();
  // Starting just below the minimum makes text that is not a number fail the same test as a number
  // that is too small. The catch puts the value back for text that looks numeric but cannot be
  // converted.
  int32_t n = minimum - 1;
  if (zt::vb::IsNumeric(text)) {
    try {
      n = zt::vb::CLng(text);
    } catch (const zt::Error&) {
      n = minimum - 1;
    }
  }
  if (n < minimum) {
    Tell(ports_.documents.Dialogs(), *this,
         front ? "Enter a number 0 or higher." : "Enter a number 1 or higher.", kInformation);
    SelectAgain(txtPage);
    return;
  }
  Hide();
  const int32_t offset = OffsetFromDialog(front, n);
  // OK on unchanged numbers neither marks the document as changed nor refreshes the page display.
  if (offset != doc->nPageOffset) {
    doc->nPageOffset = offset;
    doc->MarkDirty();
    ports_.pageView.UpdatePageSelection(doc_);
  }
  Unload();
}

// --- Move Existing Page -------------------------------------------------------

frmInsertPage::frmInsertPage(FormatsPorts& ports)
    : Form("frmInsertPage"),
      lblPage(Add<Label>("lblPage")),
      txtPage(Add<TextBox>("txtPage")),
      lblPage2(Add<Label>("lblPage2")),
      cmdOK(Add<CommandButton>("cmdOK")),
      cmdCancel(Add<CommandButton>("cmdCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      ports_(ports) {
  LookOfPageDialog(*this, "Move Existing Page");
  Resize(5200, 1500);
  lblPage.Move(120, 180, 1000, 255);
  lblPage.SetCaption("&Put page ");
  txtPage.Move(1140, 120, 700, 330);
  txtPage.SetMaxLength(3);
  lblPage2.Move(120, 600, 3600, 255);
  lblPage2.SetCaption("before page number ");
  cmdOK.Move(3960, 90, 1095, 375);
  cmdOK.SetCaption("&OK");
  cmdOK.SetDefault(true);
  cmdCancel.Move(3960, 525, 1095, 375);
  cmdCancel.SetCaption("&Cancel");
  cmdCancel.SetCancel(true);
  cmdHelp.Move(3960, 960, 1095, 375);
  cmdHelp.SetCaption("&Help");
  cmdOK.Click = [this] { Ok(); };
  cmdCancel.Click = [this] { Unload(); };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/edit_menu/db_move_pages"); };
}

// Adds the shown number of the current page to the label. Without a document or page the label
// keeps its bare text, and Ok then closes the dialog without moving anything.
void frmInsertPage::OnLoad() {
  app::Documents& docs = ports_.documents;
  app::DocModel* doc = docs.Doc(docs.ActiveDocTag());
  if (!doc || !doc->CurrentPage()) return;
  lblPage2.SetCaption("before page number " +
                      std::to_string(doc->CurrentPage()->PageNumber() + doc->nPageOffset));
}

// Unlike the other two dialogs this one keeps no tag: the active document is looked up when OK is
// pressed.
void frmInsertPage::Ok() {
  app::Documents& docs = ports_.documents;
  const int16_t tag = docs.ActiveDocTag();
  app::DocModel* doc = docs.Doc(tag);
  if (!doc || !doc->CurrentSection || !doc->CurrentPage()) {
    Unload();
    return;
  }
  const int32_t offset = doc->nPageOffset;
  auto pages = doc->CurrentSection->Pages();
  const int32_t count = pages->Count();
  int32_t p = 0;
  bool valid = false;
  try {
    const std::string text = txtPage.Text();
    if (zt::vb::IsNumeric(text)) {
      // The typed number is a shown one. With offset 36 the text "38" means position 2, and the
      // check is made on positions, from 1 to the page count.
      p = zt::vb::CLng(text) - offset;
      valid = p >= 1 && p <= count;
    }
  } catch (const zt::Error&) {
    valid = false;
  }
  if (!valid) {
    Tell(ports_.documents.Dialogs(), *this,
         "Please enter a number between " + std::to_string(offset + 1) + " and " +
             std::to_string(count + offset) + ".",
         kStop);
    SelectAgain(txtPage);
    return;
  }
  zt::Guard("frmInsertPage: cmdOK_Click", [&] {
    // The page object is held across the move because its position may change. With 4 pages and
    // page 3 current, moving page 1 gives the order 2 1 3 4; with page 2 current, moving page 4
    // gives 1 4 2 3, and the held page now stands at 3. Asking it for its number after the move
    // gives the right neighbour in both cases.
    const auto current = doc->CurrentPage();
    pages->MovePage(p, current->PageNumber());
    // The moved page stands just before the page that was current.
    fileModule::GoToPage(ports_.documents, tag, current->PageNumber() - 1, true);
    doc->MarkDirty();
  });
  Unload();
}

// --- Collating duplex pages ---------------------------------------------------

bool CollateDuplexPages(app::Documents& docs, const DuplexScan& scan) {
  // One front and one back already stand in the right order, and fewer pages leave nothing to
  // interleave.
  if (scan.pageCount <= 2) return false;
  // Example: 2 pages before, 4 scanned, first back at position 5. Fronts are 5 - 1 - 2 = 2 and
  // backs 2 + 4 - 5 + 1 = 2.
  const int32_t fronts = scan.backStart - 1 - scan.pagesBefore;
  const int32_t backs = scan.pagesBefore + scan.pageCount - scan.backStart + 1;
  app::DocModel* doc = docs.Doc(scan.doc);
  // Without the document no page can be moved, but the counts still tell whether the feeder
  // skipped one.
  if (!doc || !doc->CurrentSection) return fronts != backs;
  auto pages = doc->CurrentSection->Pages();
  // The first back belongs behind the first new front: with 2 pages before, that is position 4.
  int32_t k = scan.pagesBefore + 2;
  // The backs lie in reverse, so the last page is the next one wanted. F1 F2 F3 B3 B2 B1 becomes
  // F1 B1 F2 F3 B3 B2 with k = 2, then F1 B1 F2 B2 F3 B3 with k = 4; the third round finds B3
  // already at position 6. A stack of n backs takes n rounds.
  for (int32_t i = 0; i < backs; ++i) {
    const int32_t count = pages->Count();
    // With more backs than fronts k runs past the end. The remaining backs then stay where they
    // are.
    if (k <= count) pages->MovePage(count, k);
    k += 2;
    if (k > pages->Count()) --k;
  }
  return fronts != backs;
}

// Sets up the window only. The collating runs from the timer's tick, so the dialog can be on
// screen before the pages start to move, and the dialog closes itself afterwards.
frmCollatePages::frmCollatePages(app::Documents& docs, DuplexScan scan)
    : Form("frmCollatePages"),
      lblMessage(Add<Label>("lblMessage")),
      lblError(Add<Label>("lblError")),
      tmrUnload(Add<Timer>("tmrUnload")),
      docs_(docs),
      scan_(scan) {
  SetFont({"MS Sans Serif", 9.75});
  SetBorderStyle(BorderStyle::FixedDialog);
  // Without a control box the title bar offers no way to close the dialog while pages are being
  // moved.
  SetControlBox(false);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterOwner);
  SetCaption("Collating Scanned Pages...");
  Resize(4800, 1500);
  lblMessage.Move(240, 240, 4300, 300);
  lblMessage.SetCaption("Collating pages from ADF, please wait...");
  lblError.Move(240, 660, 4300, 300);
  lblError.SetCaption("ADF skipped one or more pages!");
  lblError.SetForeColor(0x0000FF);
  lblError.SetVisible(false);
  tmrUnload.SetInterval(100);
  tmrUnload.SetEnabled(false);
  tmrUnload.Tick = [this] {
    // The timer is turned off before the work, so one tick does the collating once; a second pass
    // would shuffle pages that are already in order.
    tmrUnload.SetEnabled(false);
    zt::Guard("frmCollatePages: tmrUnload_Timer", [this] {
      // True means that the counts of fronts and backs differ, not that collating failed: the
      // pages have been moved by then.
      if (CollateDuplexPages(docs_, scan_)) {
        lblError.SetVisible(true);
        Refresh();
      }
    });
    Unload();
  };
}

void frmCollatePages::OnLoad() { tmrUnload.SetEnabled(true); }

// Works out how many pages the scan added as the page count now less the count before: 6 pages now
// and 2 before give 4. The modal guard is declared before the dialog, so it is released after the
// dialog is destroyed.
void CollateScannedPages(app::Documents& docs, int16_t doc, int32_t pagesBefore, int32_t backStart) {
  if (!docs.Doc(doc)) return;
  const DuplexScan scan{doc, pagesBefore, fileModule::GetNumPages(docs, doc) - pagesBefore, backStart};
  app::ModalDialogGuard modal;
  frmCollatePages dialog(docs, scan);
  dialog.Show(true);
}

}  // namespace fileFormats
