// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/extractioncommands.h"

#include "app/core/application.h"
#include "app/core/speechhook.h"
#include "app/extraction/extractionface.h"
#include "app/frameface/commandregistry.h"
#include "platform/core/errors.h"

namespace Extraction {
namespace {

using Cmd = app::CommandId;

// Registers three commands that open extraction's dialogs, each a lambda that keeps references to
// the objects passed in and, when the registry calls it, goes through Modal, which runs the dialog
// inside zt::Guard under the given procedure name with a ModalDialogGuard alive until the dialog
// call returns.
template <typename Show>
void Modal(const char* name, Show show) {
  zt::Guard(name, [&] {
    app::ModalDialogGuard modal;
    show();
  });
}

}  // namespace

void AddExtractionCommands(app::CommandRegistry& commands, FrameExtraction& extraction,
                           ExtractionCommandFrame& frame) {
  commands.Add(Cmd::mnuExtractAnnotations, [&extraction](const app::CommandCall&) {
    Modal("frmMDI::mnuExtractAnnotations_Click()", [&] { extraction.ShowExtract(); });
  });
  commands.Add(Cmd::mnuExtractText, [&extraction](const app::CommandCall&) {
    Modal("frmMDI::mnuExtractText_Click()", [&] { extraction.ShowExtractText(); });
  });
  app::SpeechPorts& speech = commands.Speech();
  commands.Add(Cmd::mnuStickyOptions, [&extraction, &frame, &speech](const app::CommandCall&) {
    // Stands ahead of Modal, so the page is up to date and the announcement made before the dialog
    // opens.
    frame.PrepareForCommand();
    speech.SpeakButtonName("Showing note options dialog");
    Modal("frmMDI::mnuStickyOptions_Click()", [&] { extraction.ShowNoteOptions(); });
  });
}

}  // namespace Extraction
