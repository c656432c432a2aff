// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/formatcommands.h"

#include <string>

#include "app/core/application.h"  // ModalDialogGuard, UserPorts
#include "app/core/speechhook.h"
#include "app/core/usagelog.h"
#include "app/documents/formats/formatsface.h"
#include "app/frameface/commandregistry.h"

namespace fileFormats {
namespace {

using Cmd = app::CommandId;

// Registers a handler for each format command; a handler speaks its line and calls the formats'
// face. The handlers run after AddFormatCommands has returned, so the objects passed in must still
// exist then. Creating, importing and exporting have conditions of their own, checked in the
// handlers.
void Say(app::SpeechPorts& feedback, const std::string& text) { feedback.SpeakButtonName(text); }

}  // namespace

void AddFormatCommands(app::CommandRegistry& commands, FrameFormats& formats,
                       FormatCommandDocuments& documents, FormatCommandMagnifier& magnifier,
                       app::UserPorts& users) {
  app::SpeechPorts& feedback = commands.Speech();
  // The handlers copy these pointers, and feedback refers to the registry's speech object itself,
  // so none of them relies on a local of this function.
  FrameFormats* f = &formats;
  FormatCommandDocuments* docs = &documents;
  FormatCommandMagnifier* mag = &magnifier;
  app::UserPorts* server = &users;
  commands.Add(Cmd::mnuNewTextFile, [f, docs, server, &feedback](const app::CommandCall&) {
    Say(feedback, "Creating new text file");
    const int16_t t = f->NewTextFile();
    // A tag of zero or below means that no document was made, so nothing is logged.
    if (t <= 0) return;
    const std::string caption = docs->GetMyCaptionName(t);
    // The same caption goes to the local usage log and to the server's, so it is fetched once.
    UserLog::logUserEventError(kUsageNewTextDoc, caption, "");
    server->LogServerEvent(kUsageNewTextDoc, caption);
  });
  commands.Add(Cmd::mnuNewImageFile, [f, docs, server, &feedback](const app::CommandCall&) {
    Say(feedback, "Creating new image file");
    const int16_t t = f->NewImageFile(true);
    if (t <= 0) return;
    const std::string caption = docs->GetMyCaptionName(t);
    UserLog::logUserEventError(kUsageNewImageDoc, caption, "");
    server->LogServerEvent(kUsageNewImageDoc, caption);
  });
  commands.Add(Cmd::mnuOpenWithWord, [f, &feedback](const app::CommandCall&) {
    Say(feedback, "Opening file with LibreOffice Writer");
    // The value matches kEditorWord in editors.h; the plain editor below passes 0.
    f->OpenWithEditor(1);
  });
  commands.Add(Cmd::mnuOpenWithWordPad, [f, &feedback](const app::CommandCall&) {
    Say(feedback, "Opening file with the text editor");
    f->OpenWithEditor(0);
  });
  // These three commands differ only in their spoken line and the method they call, so one loop
  // adds them all.
  struct PageDialog {
    Cmd id;
    const char* speech;
    void (FrameFormats::*show)();
  };
  for (const PageDialog& p :
       {PageDialog{Cmd::mnuGoToPage, "Going to page", &FrameFormats::ShowGoToPage},
        PageDialog{Cmd::mnuSetNumber, "Setting Page Number", &FrameFormats::ShowSetPageNumber},
        PageDialog{Cmd::mnuInsertExistingPage, "Showing move existing page dialog",
                   &FrameFormats::ShowMoveExistingPage}}) {
    // The entry is captured by value because the list it comes from is gone once the loop ends.
    // Its speech pointer stays valid, as it points to a string literal.
    commands.Add(p.id, [f, mag, p, &feedback](const app::CommandCall&) {
      Say(feedback, p.speech);
      mag->HideMagnifier();
      (f->*p.show)();
    });
  }
  commands.Add(Cmd::mnuTipOfTheDay, [f, &feedback](const app::CommandCall&) {
    Say(feedback, "Showing next tip of the day");
    // 1 steps to the next tip, -1 to the previous one.
    f->ShowTipOfTheDay(1);
  });
  commands.Add(Cmd::mnuTipOfTheDayPrev, [f, &feedback](const app::CommandCall&) {
    Say(feedback, "Showing previous tip of the day");
    f->ShowTipOfTheDay(-1);
  });
  commands.Add(Cmd::mnuOpenFromLibrary, [f, &feedback](const app::CommandCall&) {
    Say(feedback, "Open from library dialog");
    f->OpenFromLibrary();
  });
  commands.Add(Cmd::mnuSaveToLibrary, [f, &feedback](const app::CommandCall&) {
    Say(feedback, "Save to library dialog");
    f->SaveToLibrary();
  });
  commands.Add(Cmd::mnuConfigureLibrary, [f, &feedback](const app::CommandCall&) {
    Say(feedback, "Configure library dialog");
    // The guard lives until the handler ends and so covers the whole run of ConfigureLibrary.
    app::ModalDialogGuard modal;
    f->ConfigureLibrary();
  });
  commands.Add(Cmd::mnuImportFile, [f, docs, mag, &feedback](const app::CommandCall&) {
    Say(feedback, "Showing import file dialog");
    // Asked after the spoken line but before the magnifier hides, so a refusal leaves the
    // magnifier as it is.
    if (!docs->AllowAnotherDoc()) return;
    mag->HideMagnifier();
    f->ShowImport();
  });
  commands.Add(Cmd::mnuExportFile, [f, docs, mag, &feedback](const app::CommandCall&) {
    const int16_t t = docs->ActiveDocTag();
    // The tag is tested first, so CopyProtected is not asked about a window that does not exist.
    // Unlike Import, a refused export is silent, because the line is spoken only after this check.
    if (t < 1 || docs->CopyProtected(t)) return;
    Say(feedback, "Showing export file dialog");
    mag->HideMagnifier();
    f->ShowExport();
  });
}

}  // namespace fileFormats
