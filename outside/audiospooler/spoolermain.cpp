// Zandrel Tessaly - GPL-3.0-or-later
// The audio spooler program: started by the main program when it queues
// an audio job, it renders the queue (audiospooler.h) and ends when no job
// is left.  Its folders are the machine settings the main program reads
// (spoolerpaths.h).  Exit codes: 0 done (or
// another spooler works the queue), 2 no queue set up, 3 the queue's lists
// could not be used.
#include <string>

#include "controls/speech/engines/espeakvoices.h"
#include "outside/audiospooler/audiospooler.h"
#include "outside/audiospooler/speechrenderer.h"
#include "outside/audiospooler/spoolerpaths.h"
#include "platform/core/eventloop.h"
#include "platform/registry/registry.h"

namespace {

std::string MachineValue(const char* name) {
  try {
    auto& reg = zt::registry::RegistryControl::Instance();
    return reg.ReadValue(reg.MachineRoot(), audiospooler::kSpoolerSettingsKey, name)
        .value_or(std::string());
  } catch (...) {
    // A missing key reads as no value, which the spooler reports by its
    // exit code.
    return {};
  }
}

}  // namespace

int main() {
  // The main thread is the loop where the voices' and the encoder's
  // events arrive.
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  vocalon::RegisterEspeakEngine();
  int rc;
  {
    audiospooler::SpeechRenderer renderer(ui);
    audiospooler::AudioSpooler spooler(
        audiospooler::SpoolerFolder(MachineValue(audiospooler::kPendingFolderValue)),
        audiospooler::SpoolerFolder(MachineValue(audiospooler::kCompletedFolderValue)), renderer);
    rc = spooler.Run();
  }
  zt::EventLoop::InstallUi(nullptr);
  return rc;
}
