// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_COMMANDDISPATCH_H
#define APP_MAINFRAME_COMMANDDISPATCH_H

// The main window's two dispatchers.  A command id (from the command bar,
// the right-button menu or the browser add-on) and a toolbar key both end
// at a row of the command table (dispatchtable.h), and both stop reading
// aloud after a command that is not reading-safe.
//
// HandleMenuItem, in order:
//  1. While app::CommandEchoSuppressed is up nothing runs; an echoed
//     "mnuCut", "mnuCopy" or "mnuPaste" lowers it.
//  2. The run-time families, tried in a fixed order; the first that
//     matches runs.
//  3. With setFocus, a document active and no note selected in it, the
//     active document window takes the focus.
//  4. The fixed ids; "mnuExit" and "mnuLessonExit" end without step 5.
//  5. Reading under way stops, unless the command was reading-safe.
// Ids are compared without regard to case.  A failure is reported as
// "HandleMenuItem: " and the id, and dispatch goes on.

#include <cstdint>
#include <functional>
#include <string>

namespace zt::commandbar {
class Tool;
}

namespace mainframe {

// The command bar's click: runs the tool's command with its caption and
// tag (nothing while app::StartupInProgress).
void HandleToolClick(zt::commandbar::Tool& tool);
void HandleMenuItem(const std::string& id, const std::string& caption, int16_t tag, bool setFocus);
// A button of the frame's own toolbars, by its key: no echo guard, no
// focus step, no edit-underlying-text refusal.
void HandleToolbarButton(const std::string& key);
// Tells the user that a command's procedure is not there yet, by the
// caption they read ("<caption>: not available yet").
void TellNotAvailable(const std::string& caption, const std::string& id);

// The browser add-on's command: an id that came over the add-on's
// connection, with the document of its page.  It runs as HandleMenuItem
// with no caption and without taking the focus, when the filter lets it
// through.
void HandleBrowserCommand(const std::string& id, int16_t docTag);
// Which ids the add-on may run; empty lets every id through.
void SetBrowserCommandFilter(std::function<bool(const std::string& id)> filter);

}  // namespace mainframe

#endif  // APP_MAINFRAME_COMMANDDISPATCH_H
