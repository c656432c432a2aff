// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_AUDIOEXPORT_PROGRAMEXPORTFRAME_H
#define APP_READING_AUDIOEXPORT_PROGRAMEXPORTFRAME_H

// Audio export's frame in the program: a help topic by the help program,
// the pending window messages let run on the UI loop.  UI thread only.

#include <string>

#include "app/reading/audioexport/audioexportports.h"

namespace audioexport {

class ProgramExportFrame final : public ExportFrame {
 public:
  void ShowHelpTopic(const std::string& topic) override;
  void DoEvents() override;
};

}  // namespace audioexport

#endif  // APP_READING_AUDIOEXPORT_PROGRAMEXPORTFRAME_H
