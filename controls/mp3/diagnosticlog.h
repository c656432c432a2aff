// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_MP3_DIAGNOSTICLOG_H
#define CONTROLS_MP3_DIAGNOSTICLOG_H

// The encoder library's trace, in the controls' trace format.

#include "controls/common/diagnosticlog.h"

namespace sonavra {

using ctlcommon::DiagnosticLog;
using ctlcommon::DiagnosticLogScope;

// The library's own log, "Sonavra.log", opened empty on first use in the
// first writable of: the machine's shared data folder, the user's data
// folder, the temp folder; failing all, "Zandrel.log" in the temp folder.
// Never null.
DiagnosticLog* SonavraLog();
// Closes it (the next SonavraLog opens it again); for tests and exit.
void CloseSonavraLog();

}  // namespace sonavra

#endif  // CONTROLS_MP3_DIAGNOSTICLOG_H
