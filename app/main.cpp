// Zandrel Tessaly - GPL-3.0-or-later
// The main program.
#include <memory>

#include "app/docwindow/childdocs.h"
#include "app/docwindow/docstatefacts.h"
#include "app/mainframe/dispatchseam.h"
#include "app/mainframe/frameworkers.h"
#include "app/mainframe/programmain.h"
#include "app/mainframe/speechroute.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/mainframecontrols.h"
#include "app/pageview/pageviewinstall.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/voices/speechcontrol.h"
#include "app/reading/voices/voiceworkers.h"
#include "app/thumbnails/miniarathumbnails.h"
#include "app/thumbnails/thumbnailmodule.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "outside/richtext/textservices.h"

int main(int argc, char** argv) {
  // The page image's text notes draw through the windowless text box; its
  // annotation kinds come from their own library.
  zt::richtext::RegisterWindowlessTextServices();
  Docuvant::InstallAnnotationKinds();
  // The document windows: the frame's calls into them and the files, and
  // the dispatcher's view of them.  The frame's load gives them the user's
  // folders ("Reading.InitDocWindows"); its first activation restores the
  // crash backups and clears the temporary pictures, its exit deletes the
  // temporary files.
  docwindow::RegisterDocWindowWorkers();
  mainframe::SetDispatchSeam(&docwindow::DocWindowDispatchSeam());
  docwindow::InstallDocumentStateFacts();
  // The speech services before the settings load, whose voice steps they
  // take; the page view and the thumbnails over the document windows.
  vocalonModule::InstallSpeechServices();
  Reading::InstallFrameNeighbours();
  pageview::InstallPageView();
  pageview::InstallMainFrameControls();
  ThumbnailModule::InstallThumbnailControls();
  ThumbnailModule::RegisterThumbnailWorkers();
  // Recognition: stored results of a page shown, the queue for the rest.
  ocrglue::InstallProgramOcr();

  // Reading and the speech control's events need the UI thread: they come
  // up with the document windows at the frame's load.
  std::unique_ptr<mainframe::SpeechEventsConnection> speechEvents;
  mainframe::Worker initWindows = mainframe::GetWorker("Reading.InitDocWindows");
  mainframe::SetWorker("Reading.InitDocWindows", [initWindows, &speechEvents](mainframe::WorkerCall& call) {
    const int32_t rc = initWindows ? initWindows(call) : 0;
    if (!speechEvents) {
      ocrglue::FillReadingHooks(Reading::InstallProgramReading());
      speechEvents = mainframe::ConnectSpeechEvents(vocalonModule::Vocalon1());
    }
    return rc;
  });

  const int rc = mainframe::RunProgram(argc, argv);
  speechEvents.reset();
  vocalonModule::ReleaseSpeechControl();
  ocrglue::ReleaseProgramOcr();
  pageview::ReleasePageView();
  return rc;
}
