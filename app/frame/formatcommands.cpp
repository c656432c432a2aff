// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/formatcommands.h"

#include <functional>
#include <string>

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/core/usagelog.h"
#include "app/docwindow/docwindowface.h"
#include "app/documents/formats/formatsface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "platform/core/errors.h"

namespace mainframe {
namespace {

using Body = std::function<void(const CommandCall&)>;

void FillOwn(CommandDispatcher& d, app::Procedure id, Body body) { d.Fill(id, std::move(body)); }

void Say(const std::string& text) { vocalonModule::SpeakButtonName(text); }

// The hook may be unset, in which case there is nothing to call.
void HideMagnifier() {
  if (app::App().hideMagnifier) app::App().hideMagnifier();
}

}  // namespace

// Most handlers speak first and then look at n.formats, which is read at each run and so may be
// connected after this fill. Import and Export also ask the documents whether they may go on, and
// the place of that test decides whether a refused command is heard. The neighbours are held by
// reference and must outlive the handlers.
void FillFormatCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  FillOwn(d, Cmd::mnuNewTextFile, [&n](const CommandCall&) {
    Say("Creating new text file");
    if (!n.formats) return;
    const int16_t t = n.formats->NewTextFile();
    // A tag of 0 or less means no document was made, so no usage entry is written and no caption
    // is asked for.
    if (t <= 0) return;
    UserLog::logUserEventError(kUsageNewTextDoc, n.documents.GetMyCaptionName(t), "");
  });
  FillOwn(d, Cmd::mnuNewImageFile, [&n](const CommandCall&) {
    Say("Creating new image file");
    if (!n.formats) return;
    const int16_t t = n.formats->NewImageFile(true);
    if (t <= 0) return;
    UserLog::logUserEventError(kUsageNewImageDoc, n.documents.GetMyCaptionName(t), "");
  });
  FillOwn(d, Cmd::mnuOpenWithWord, [&n](const CommandCall&) {
    Say("Opening file with LibreOffice Writer");
    if (n.formats) n.formats->OpenWithEditor(1);
  });
  FillOwn(d, Cmd::mnuOpenWithWordPad, [&n](const CommandCall&) {
    Say("Opening file with the text editor");
    if (n.formats) n.formats->OpenWithEditor(0);
  });
  struct PageDialog {
    Cmd id;
    const char* speech;
    // A pointer to member lets one handler body serve the three page dialogs, which differ only in
    // command, speech and the method called.
    void (fileFormats::FrameFormats::*show)();
  };
  for (const PageDialog& p :
       {PageDialog{Cmd::mnuGoToPage, "Going to page", &fileFormats::FrameFormats::ShowGoToPage},
        PageDialog{Cmd::mnuSetNumber, "Setting Page Number",
                   &fileFormats::FrameFormats::ShowSetPageNumber},
        PageDialog{Cmd::mnuInsertExistingPage, "Showing move existing page dialog",
                   &fileFormats::FrameFormats::ShowMoveExistingPage}}) {
    // The row is captured by value because the braced list it comes from is gone once the loop
    // ends; a reference would dangle when the command runs.
    FillOwn(d, p.id, [&n, p](const CommandCall&) {
      Say(p.speech);
      HideMagnifier();
      if (n.formats) (n.formats->*p.show)();
    });
  }
  FillOwn(d, Cmd::mnuTipOfTheDay, [&n](const CommandCall&) {
    Say("Showing next tip of the day");
    // The argument is the direction: 1 for the next tip, and -1 below for the previous one.
    if (n.formats) n.formats->ShowTipOfTheDay(1);
  });
  FillOwn(d, Cmd::mnuTipOfTheDayPrev, [&n](const CommandCall&) {
    Say("Showing previous tip of the day");
    if (n.formats) n.formats->ShowTipOfTheDay(-1);
  });
  FillOwn(d, Cmd::mnuOpenFromLibrary, [&n](const CommandCall&) {
    Say("Open from library dialog");
    if (n.formats) n.formats->OpenFromLibrary();
  });
  FillOwn(d, Cmd::mnuSaveToLibrary, [&n](const CommandCall&) {
    Say("Save to library dialog");
    if (n.formats) n.formats->SaveToLibrary();
  });
  FillOwn(d, Cmd::mnuConfigureLibrary, [&n](const CommandCall&) {
    Say("Configure library dialog");
    if (!n.formats) return;
    app::ModalDialogGuard modal;
    n.formats->ConfigureLibrary();
  });
  FillOwn(d, Cmd::mnuImportFile, [&n](const CommandCall&) {
    Say("Showing import file dialog");
    // Asked before the magnifier is hidden, so a refusal leaves the screen as it was, though the
    // command has already spoken.
    if (!n.documents.AllowAnotherDoc()) return;
    HideMagnifier();
    if (n.formats) n.formats->ShowImport();
  });
  FillOwn(d, Cmd::mnuExportFile, [&n](const CommandCall&) {
    const int16_t t = n.documents.ActiveDocTag();
    // Tested before speaking, so with no active document or a copy-protected one the command stays
    // silent. The tag is checked first, so CopyProtected is never asked about a tag below 1.
    if (t < 1 || n.documents.CopyProtected(t)) return;
    Say("Showing export file dialog");
    HideMagnifier();
    if (n.formats) n.formats->ShowExport();
  });
}

}  // namespace mainframe
