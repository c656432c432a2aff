// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_AUDIOEXPORT_SPOOLERMACHINE_H
#define APP_READING_AUDIOEXPORT_SPOOLERMACHINE_H

// The audio spooler's machine as this computer has it: the spooler's
// machine settings (outside/audiospooler/spoolerpaths.h) and the LAME
// library the spooler encodes MP3 with.  Stateless; any thread.

#include <string>

#include "app/reading/audioexport/audioexportports.h"

namespace audioexport {

class SpoolerMachine final : public ExportSpooler {
 public:
  std::string SpoolerSetting(const std::string& name) override;
  // MP3 is there when the spooler's encoder library loads.
  bool CanEncodeMP3() override;
};

}  // namespace audioexport

#endif  // APP_READING_AUDIOEXPORT_SPOOLERMACHINE_H
