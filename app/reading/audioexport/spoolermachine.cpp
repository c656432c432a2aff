// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/audioexport/spoolermachine.h"

#include "controls/mp3/lameencdll.h"
#include "outside/audiospooler/spoolerpaths.h"

namespace audioexport {

// Passes setting lookups to the spooler's own code and tries the LAME library anew for each MP3
// question.
std::string SpoolerMachine::SpoolerSetting(const std::string& name) {
  return audiospooler::SpoolerSetting(name);
}

bool SpoolerMachine::CanEncodeMP3() { return sonavra::CLameEncDLL().IsLoaded(); }

}  // namespace audioexport
