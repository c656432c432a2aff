// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/audioexport/programexportframe.h"

#include "app/core/help.h"
#include "platform/forms/runtime.h"

namespace audioexport {

// Passes audio export's help and message calls straight to the help module and the forms runtime,
// keeping no state.
void ProgramExportFrame::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }

void ProgramExportFrame::DoEvents() { zt::forms::Runtime::DoEvents(); }

}  // namespace audioexport
