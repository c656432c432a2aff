// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/helpcommands.h"

#include <filesystem>
#include <string>

#include "app/core/programstate.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "app/reading/engine/readingface.h"
#include "platform/core/errors.h"

namespace mainframe {
namespace {

// Opens the How To page in a web page window and runs the free-slot check. The tutorial command
// brings the window named by TutorialDocTag forward while it still shows a web page, and otherwise
// opens a new one through CreateTutorialIEDoc. The tag outlives the call, and 0 means that there
// is no window.
constexpr const char* kNoHowTo = "Could not access HowTo.";

// The error code keeps a missing or unreadable folder from throwing; it gives false, as an empty
// one does. Any entry counts, so true does not prove that the How To page is there.
bool HelpFolderHasFiles(const std::string& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  return !ec && it != std::filesystem::directory_iterator();
}

void CreateTutorialIEDoc(docwindow::FrameDocuments& docs) {
  zt::Guard("CreateTutorialIEDoc", [&] {
    if (TutorialDocTag != 0) return;
    const int16_t tag = docs.NewWebPageWindow("How To Videos: Table of Contents");
    // A failed opening is stored as 0, so the next try is not blocked by the test above.
    TutorialDocTag = tag > 0 ? tag : 0;
  });
}

}  // namespace

void FillHelpCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FramePorts& n = d.Ports();
  d.Fill(Cmd::mnuHelpTutorial, [&n](const CommandCall&) {
    zt::Guard("mnuHelpTutorial_Click", [&n] {
      n.reading.StopReading();
      n.speech.SpeakButtonName("Showing how to");
      if (TutorialDocTag >= 1 && n.documents.IsDisplayingWebPage(TutorialDocTag)) {
        n.documents.FocusDocument(TutorialDocTag);
        return;
      }
      // The stale tag must go first, or CreateTutorialIEDoc would return without opening a window.
      TutorialDocTag = 0;
      const std::string& help = app::HelpPaths.HelpFolder;
      if (!HelpFolderHasFiles(help)) {
        n.dialogs.ZNDLBox(kNoHowTo);
        return;
      }
      CreateTutorialIEDoc(n.documents);
      if (TutorialDocTag > 0) {
        n.documents.DisplayFileInWebPage(TutorialDocTag, help + "/HowTo/HowTo.html");
      } else {
        n.dialogs.ZNDLBox(kNoHowTo);
      }
    });
  });
  // The hidden diagnostic passes a limit above every count, so the count
  // always shows.
  d.Fill(Cmd::mnuCreateHyperlink, [](const CommandCall& call) {
    zt::Guard("CheckFreeTLSSlots", [&call] { varModule::CheckFreeTLSSlots(call.number); });
  });
}

}  // namespace mainframe
