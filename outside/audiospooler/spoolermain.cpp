// Zandrel Tessaly - GPL-3.0-or-later
// The audio spooler program: started by the main program when it queues
// an audio job, it renders the queue (audiospooler.h) and ends when no job
// is left.  Its folders are the machine settings the main program reads
// (spoolerpaths.h), or their defaults.  Exit codes: 0 done (or
// another spooler works the queue), 2 no queue set up, 3 the queue's lists
// could not be used.
#include <string>

#include "controls/speech/engines/espeakvoices.h"
#include "outside/audiospooler/audiospooler.h"
#include "outside/audiospooler/speechrenderer.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "platform/core/eventloop.h"

int main() {
  // The main thread is the loop where the voices' and the encoder's
  // events arrive.
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  vocalon::RegisterEspeakEngine();
  int rc;
  {
    namespace as = audiospooler;
    as::SpeechRenderer renderer(ui);
    as::AudioSpooler spooler(as::SpoolerFolder(as::SpoolerSetting(as::kPendingFolderValue)),
                             as::SpoolerFolder(as::SpoolerSetting(as::kCompletedFolderValue)),
                             renderer);
    rc = spooler.Run();
  }
  zt::EventLoop::InstallUi(nullptr);
  return rc;
}
