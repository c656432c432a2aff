// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/helpcommands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/core/programstate.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/framestate.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "app/reading/engine/readingface.h"
#include "app/wordref/wordrefface.h"
#include "platform/core/errors.h"

namespace mainframe {
namespace {

constexpr const char* kNoHowTo = "Could not access HowTo.";

// The help folder is there and holds something.
bool HelpFolderListed() {
  std::error_code ec;
  const std::filesystem::path folder(app::HelpPaths.HelpFolder);
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
  return std::filesystem::directory_iterator(folder, ec) != std::filesystem::directory_iterator();
}

// The tutorial window: a new read-only window showing web pages, its
// document neither copied nor printed.
void CreateTutorialIEDoc(FrameNeighbours& n) {
  zt::Guard("CreateTutorialIEDoc", [&n] {
    if (TutorialDocTag != 0 || !n.wordRef) return;
    TutorialDocTag = n.wordRef->NewPictureResultWindow("How To Videos: Table of Contents");
    if (TutorialDocTag <= 0) return;
    TutorialDocTag = n.documents.ActiveDocTag();
    n.wordRef->ProtectDocument(TutorialDocTag);
  });
}

void ShowTutorial(FrameNeighbours& n) {
  n.reading.StopReading();
  vocalonModule::SpeakButtonName("Showing how to");
  if (TutorialDocTag >= 1) {
    n.documents.FocusDocument(TutorialDocTag);
    return;
  }
  TutorialDocTag = 0;
  if (!HelpFolderListed()) {
    varModule::ZNDLBox(kNoHowTo);
    return;
  }
  CreateTutorialIEDoc(n);
  const std::string file =
      (std::filesystem::path(app::HelpPaths.HelpFolder) / "HowTo" / "HowTo.html").string();
  if (TutorialDocTag <= 0 || !n.wordRef->DisplayFileInIEControl(TutorialDocTag, file)) {
    varModule::ZNDLBox(kNoHowTo);
    return;
  }
  // The commands follow the window's protection: no copying, no printing.
  StateModule::SetStateForDocument(TutorialDocTag, true);
}

}  // namespace

void FillHelpCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill("frmMDI.mnuHelpTutorial_Click", [&n](const CommandCall&) {
    zt::Guard("mnuHelpTutorial_Click", [&n] { ShowTutorial(n); });
  });
  // The hidden diagnostic passes a limit above every count, so the count
  // always shows.
  d.Fill("varModule.CheckFreeTLSSlots", [](const CommandCall& call) {
    zt::Guard("CheckFreeTLSSlots", [&call] { varModule::CheckFreeTLSSlots(call.number); });
  });
}

}  // namespace mainframe
