// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/scanwindows.h"

#include <string>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowlookup.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "platform/core/errors.h"
#include "platform/core/notices.h"

namespace docwindow {

// Serves scanning with documents named by tag, drawing on the document table behind windows_ for
// models, pages and settings, and on lookup_ for the window of a tag. Much is handed straight to
// fileModule or to the window, and a new document gets its window shown only when its tag is above
// zero. Two paths have an order to keep: redisplaying a page draws it before reading, sizes and
// editing state are set, and the rescan question stores the shown marks before it collects them
// and asks.
int16_t ScanWindows::NewImageDocument() {
  const int16_t tag = fileModule::NewImageFile(windows_.Table());
  if (tag > 0) windows_.ShowDocumentWindow(tag);
  return tag;
}

// Tags run from 1 up to and including the upper bound, and a tag without a window is passed over.
// The search stops at the first picture found.
bool ScanWindows::AnyShowsPicture() {
  for (int16_t t = 1; t <= windows_.Table().UpperBound(); ++t)
    if (frmChildDoc* w = lookup_.WindowOfTag(t); w && w->IsDisplayingPicture()) return true;
  return false;
}

// The table is asked first, so a tag whose document is already gone does not reach the close.
void ScanWindows::CloseDocument(int16_t doc) {
  if (windows_.Table().Doc(doc)) windows_.CloseDocument(doc);
}

int32_t ScanWindows::CurrentPageNumber(int16_t doc) {
  app::DocModel* m = doc > 0 ? windows_.Table().Doc(doc) : nullptr;
  return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 0;
}

bool ScanWindows::IsPageDocument(int16_t doc) {
  app::DocModel* m = doc > 0 ? windows_.Table().Doc(doc) : nullptr;
  return m && m->FormFileIsZNDLFile && m->CurrentSection;
}

void ScanWindows::LeaveThumbnailView(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (w && w->bThumbView) w->Ports().PageView().SetThumbnailView(false);
}

int32_t ScanWindows::PageCount(int16_t doc) { return fileModule::GetNumPages(windows_.Table(), doc); }

std::string ScanWindows::ChooseImageFile() {
  return windows_.Table().Answers().FileDialog(
      0, "Image Files (*.TIF;*.BMP;*.JPG)|*.tif;*.bmp;*.jpg|", 1, "", "");
}

void ScanWindows::OpenFile(const std::string& path) { fileModule::OpenFile(windows_.Table(), path); }

void ScanWindows::LeaveHighlighter(int16_t doc) { docwindow::LeaveHighlighter(windows_.Table(), doc); }

bool ScanWindows::ShowNewScans() { return windows_.Table().settings.displayNewScans; }

// The page is drawn before the window is looked up, so that step does not depend on finding one.
// Reading, control sizes and editing state need the window and come after the drawing.
void ScanWindows::RedisplayCurrentPage(int16_t doc) {
  fileModule::DisplayTextPicture(windows_.Table(), doc, {}, {}, 1, true);
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w) return;
  w->Ports().ReadingAloud().ReadingSetup();
  windows_.SizeDocControls(doc);
  w->Ports().Modes().SetStateEditable(doc);
}

std::string ScanWindows::UniqueTempName(const std::string& prefix, const std::string& extension) {
  return fileModule::GetUniqueFileNameInTemp(windows_.Table(), prefix, extension);
}

void ScanWindows::SafeKill(const std::string& path) { fileModule::SafeKill(path); }

// The marks start out empty, and stay so for a tag of 0 or below, an unknown document or one that
// shows no page.
OCR::PageMarks ScanWindows::ShownPageMarks(int16_t doc) {
  OCR::PageMarks m;
  app::DocModel* d = doc > 0 ? windows_.Table().Doc(doc) : nullptr;
  if (!d || !d->CurrentPage()) return m;
  zt::Guard("PreserveInfo", [&] {
    // StoredPageMarks reads what is stored in the page, so marks made since the last store would
    // be missed if this came second. The result is assigned only once both calls have finished.
    d->StoreMarks();
    m = OCR::StoredPageMarks(*d->CurrentPage(), d->ZNDLFile().get());
  });
  return m;
}

// Passes on the marks together with a way to ask the user. The callback is true for the Yes answer
// alone, so any other answer counts as a refusal.
bool ScanWindows::PreserveInfoRescan(int16_t doc) {
  app::Dialogs& dialogs = windows_.Table().Dialogs();
  return OCR::PreserveInfoRescan(ShownPageMarks(doc), [&dialogs](const std::string& text,
                                                                  const std::string& hint) {
    // The dialog takes a pointer to a prompt it may write to, while the hint is constant, hence
    // the copy.
    std::string prompt = hint;
    return dialogs.ZNDLBox(text, &prompt, zt::mb::kYesNo, zt::mb::kQuestion) == zt::mb::kAnswerYes;
  });
}

void ScanWindows::ReRecognizeCurrentPage(int16_t doc) {
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) w->ReRecognizeCurrentPage();
}

// Takes no tag, unlike most calls here: the table is all that fileModule gets to find the page by.
void ScanWindows::DeleteCurrentPage() { fileModule::DeleteCurrentPage(windows_.Table(), false); }

}  // namespace docwindow
