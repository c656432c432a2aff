// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/listeditors/programeditorframe.h"

#include "app/core/help.h"
#include "platform/forms/runtime.h"

namespace listeditors {

// Forwards the editors' help topics to the program's HelpModule and their beeps to the forms
// runtime, keeping no state.
void ProgramEditorFrame::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }

void ProgramEditorFrame::Beep() { zt::forms::Runtime::Beep(); }

}  // namespace listeditors
