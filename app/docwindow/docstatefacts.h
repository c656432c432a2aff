// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DOCSTATEFACTS_H
#define APP_DOCWINDOW_DOCSTATEFACTS_H

// The facts of the document windows that the command sets read (what the
// active window shows, whether it may be edited, its page), installed as
// the modes' state facts.  Facts of subsystems not built yet keep the
// defaults.  UI thread only.

namespace docwindow {

void InstallDocumentStateFacts();

}  // namespace docwindow

#endif  // APP_DOCWINDOW_DOCSTATEFACTS_H
