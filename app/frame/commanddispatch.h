// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_COMMANDDISPATCH_H
#define APP_FRAME_COMMANDDISPATCH_H

// The main window's two dispatchers.  A command id (from the command bar,
// the right-button menu or the browser add-on) and a toolbar key both end
// at a row of the command table (dispatchtable.h), and both stop reading
// aloud after a command that is not reading-safe.
//
// HandleMenuItem, in order:
//  1. While app::CommandEchoSuppressed is up nothing runs; an echoed
//     "mnuCut", "mnuCopy" or "mnuPaste" lowers it.
//  2. A run-time family's entry runs its family's procedure with its
//     number (an entry without one runs nothing).
//  3. With setFocus, a document active and no note selected in it, the
//     active document window takes the focus.
//  4. The fixed ids; "mnuExit" and "mnuLessonExit" end without step 5.
//  5. Reading under way stops, unless the command was reading-safe.
// The command arrives bound (dispatchtable.h): a tool's click carries the
// binding the command bar's tool was given as it was made, so no id is
// read here.  A failure is reported as
// "HandleMenuItem: " and the id, and dispatch goes on.
//
// The dispatcher runs the procedures of the command registry the program
// gave in the frame's neighbours (its own when none: a frame made alone),
// which the subsystems and the frame's command files fill.  It holds the
// frame's neighbours and the frame's own share of a command (the
// hourglass, the shutdown timer, the toolbar pop-up).  The frame owns one.
// UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame/dispatchtable.h"

namespace zt::commandbar {
class Tool;
}

namespace mainframe {

struct FramePorts;

// What a command asks of the frame window itself.
class DispatchFrame {
 public:
  virtual ~DispatchFrame() = default;
  virtual void ShowHourglass() = 0;
  virtual void StartShutdownTimer(int32_t intervalMs) = 0;
  // The toolbar pop-up menu for a mouse button (2: the right one).
  virtual void ShowToolbarPopup(int16_t button) = 0;
  // Readies the active document for a command (TargetPrepares).
  virtual void PrepareForCommand() = 0;
};

class CommandDispatcher {
 public:
  // Both outlive the dispatcher.
  CommandDispatcher(FramePorts& neighbours, DispatchFrame& frame);
  ~CommandDispatcher();
  CommandDispatcher(const CommandDispatcher&) = delete;
  CommandDispatcher& operator=(const CommandDispatcher&) = delete;

  FramePorts& Ports() { return n_; }
  DispatchFrame& Frame() { return frame_; }

  app::CommandRegistry& Registry() { return registry_; }
  // The frame's own procedure of a target, added to the registry (which
  // refuses a second one) and taken out of it when the dispatcher goes.
  void Fill(app::Procedure target, CommandTarget procedure);
  const CommandTarget* Find(app::Procedure target) const;
  // The targets filled, for holding them against the table.
  std::vector<app::Procedure> FilledTargets() const;

  // The command bar's click: runs the tool's command with its caption and
  // tag (nothing while app::StartupInProgress).
  void HandleToolClick(zt::commandbar::Tool& tool);
  // A command given by its text (the browser add-on's, a test's): read
  // once (BindCommand), then as a click.
  void HandleMenuItem(const std::string& id, const std::string& caption, int16_t tag, bool setFocus);
  // A command the program names by its typed id.
  void HandleCommand(app::CommandId id, int16_t tag, bool setFocus);
  // A button of the frame's own toolbars, by its key: no echo guard, no
  // focus step, no edit-underlying-text refusal.
  void HandleToolbarButton(const std::string& key);
  // A button that carries its row's place (ToolbarRowIndex, read as the
  // button was made), with its key.
  void HandleToolbarButton(int32_t row, const std::string& key);
  // The browser add-on's command: an id that came over the add-on's
  // connection, with the document of its page.  It runs as HandleMenuItem
  // with no caption and without taking the focus.
  void HandleBrowserCommand(const std::string& id, int16_t docTag);

  // Stops reading, shows the hourglass, clears app::ReadTheWebSessionEnded
  // and starts the shutdown timer (500 ms), so the program ends after the
  // current event has finished.
  void ExitCommand();
  // Names and tags the Window menu's entries (app::numbered::mnuWindow)
  // after the open windows, checks the active one, shows or hides the
  // separator and enables the two close commands.
  void RebuildWindowMenu();
  // Hides Send To when mail cannot be sent (StateModule.InitSendTo): asked
  // once, as the first menu opens, where the answer is first seen.  The
  // desktop answers through programs of its own, which neither the start
  // nor its first paint waits for.
  void InitSendToOnce();
  // A caption or key name as a speech engine pronounces it well: "Decrease"
  // with a long e, "..." read out, the access mark dropped, "ADF" spelled,
  // a closing parenthesis dropped, and the key after "Ctrl+" spelled out
  // after ", Control ".
  std::string SpeakKeyName(const std::string& text);
  void SpeakHighlightedTool(const zt::commandbar::Tool& tool);

 private:
  enum class After { kNotAFamily, kStopStep, kReturn };
  enum class OnFailure { kReport, kDrop };
  After RunRow(const CommandRow& row, const CommandCall& call, OnFailure onFailure);
  After WindowFamily(const std::string& id, int16_t tag);
  After RunFamily(const CommandRow& row, int32_t number, const std::string& id,
                  const std::string& caption, int16_t tag);
  bool FixedId(const CommandRow* row, const std::string& id, const std::string& caption,
               int16_t tag, bool& stopReading);
  void StopReadingStep(const std::string& reportName);
  void Dispatch(const CommandBinding& command, const std::string& id, const std::string& caption,
                int16_t tag, bool setFocus);
  void Run(const CommandBinding& command, const std::string& id, const std::string& caption,
           int16_t tag, bool setFocus);

  FramePorts& n_;
  DispatchFrame& frame_;
  std::unique_ptr<app::CommandRegistry> ownRegistry_;
  app::CommandRegistry& registry_;
  std::vector<app::Procedure> filled_;  // by Fill, removed at the end
  bool sendToKnown_ = false;
};

}  // namespace mainframe

#endif  // APP_FRAME_COMMANDDISPATCH_H
