// Zandrel Tessaly - GPL-3.0-or-later
#include "app/documents/formats/formatcommands.h"

#include <string>

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/core/usagelog.h"
#include "app/documents/formats/formatsface.h"
#include "app/frameface/commandregistry.h"

namespace fileFormats {
namespace {

using Cmd = app::CommandId;

void Say(const std::string& text) { vocalonModule::SpeakButtonName(text); }

void HideMagnifier() {
  app::App().Windows().HideMagnifier();
}

}  // namespace

void AddFormatCommands(app::CommandRegistry& commands, FrameFormats& formats,
                       FormatCommandDocuments& documents) {
  FrameFormats* f = &formats;
  FormatCommandDocuments* docs = &documents;
  commands.Add(Cmd::mnuNewTextFile, [f, docs](const app::CommandCall&) {
    Say("Creating new text file");
    const int16_t t = f->NewTextFile();
    if (t <= 0) return;
    UserLog::logUserEventError(kUsageNewTextDoc, docs->GetMyCaptionName(t), "");
  });
  commands.Add(Cmd::mnuNewImageFile, [f, docs](const app::CommandCall&) {
    Say("Creating new image file");
    const int16_t t = f->NewImageFile(true);
    if (t <= 0) return;
    UserLog::logUserEventError(kUsageNewImageDoc, docs->GetMyCaptionName(t), "");
  });
  commands.Add(Cmd::mnuOpenWithWord, [f](const app::CommandCall&) {
    Say("Opening file with LibreOffice Writer");
    f->OpenWithEditor(1);
  });
  commands.Add(Cmd::mnuOpenWithWordPad, [f](const app::CommandCall&) {
    Say("Opening file with the text editor");
    f->OpenWithEditor(0);
  });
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
    commands.Add(p.id, [f, p](const app::CommandCall&) {
      Say(p.speech);
      HideMagnifier();
      (f->*p.show)();
    });
  }
  commands.Add(Cmd::mnuTipOfTheDay, [f](const app::CommandCall&) {
    Say("Showing next tip of the day");
    f->ShowTipOfTheDay(1);
  });
  commands.Add(Cmd::mnuTipOfTheDayPrev, [f](const app::CommandCall&) {
    Say("Showing previous tip of the day");
    f->ShowTipOfTheDay(-1);
  });
  commands.Add(Cmd::mnuOpenFromLibrary, [f](const app::CommandCall&) {
    Say("Open from library dialog");
    f->OpenFromLibrary();
  });
  commands.Add(Cmd::mnuSaveToLibrary, [f](const app::CommandCall&) {
    Say("Save to library dialog");
    f->SaveToLibrary();
  });
  commands.Add(Cmd::mnuConfigureLibrary, [f](const app::CommandCall&) {
    Say("Configure library dialog");
    app::ModalDialogGuard modal;
    f->ConfigureLibrary();
  });
  commands.Add(Cmd::mnuImportFile, [f, docs](const app::CommandCall&) {
    Say("Showing import file dialog");
    if (!docs->AllowAnotherDoc()) return;
    HideMagnifier();
    f->ShowImport();
  });
  commands.Add(Cmd::mnuExportFile, [f, docs](const app::CommandCall&) {
    const int16_t t = docs->ActiveDocTag();
    if (t < 1 || docs->CopyProtected(t)) return;
    Say("Showing export file dialog");
    HideMagnifier();
    f->ShowExport();
  });
}

}  // namespace fileFormats
