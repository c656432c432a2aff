// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_STIINTERFACE_H
#define CONTROLS_SCANNER_STIINTERFACE_H

// Scanner-button launches.  A scanner-button daemon (scanbd) runs an
// action script when a button is pressed; the script starts the launcher
// (zt-scanbutton), which reads the button and the scanner from the
// daemon's environment (SCANBD_ACTION, SCANBD_DEVICE), and hands the
// launch to the program that is already running with a scanner control,
// or starts the program when none is.
//
// Every scanner control in run mode owns a receiver: a socket named
// "scanbutton.<pid>.<program>" in the user's private runtime folder (mode
// 0700), taking connections of the user's own processes only.  A launch
// is the text "launch <type>"; the receiver answers "ok" for a valid
// launch type (1, 2, 3, 4 or 100) and "refused" for anything else, and its
// control fires ScannerButtonPressed later, on its own thread.  A sender
// hears whether the program took the launch: one that has gone makes the
// hand-over fail.
//
// Registering an application writes the daemon's action script (in the
// user's settings folder), and only when asked to; the administrator
// points scanbd's actions at it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/scanner/capturonctrl.h"
#include "controls/scanner/sanedevice.h"

namespace zt {
class EventLoop;
}

namespace capturon {

class CSTIInterface {
 public:
  // An object for a launched process (no receiver).
  CSTIInterface();
  ~CSTIInterface();
  CSTIInterface(const CSTIInterface&) = delete;
  CSTIInterface& operator=(const CSTIInterface&) = delete;

  // The control's receiver, polled on the control's loop (the calling
  // thread's); without a runtime folder it receives nothing (reported).
  static std::unique_ptr<CSTIInterface> CreateReceiver(CCapturonCtrl* control,
                                                       zt::EventLoop* loop);
  bool IsReceiver() const;

  // Writes the action script that runs the launcher for appName, which
  // starts appPath when the program is not running.  False when it could
  // not be written.
  bool RegisterSTILaunch(const std::string& appName, const std::string& appPath);
  void UnregisterSTILaunch(const std::string& appName);
  // The launch type of the button that started this process, and the
  // scanner's name in the control's list (deviceName is left alone when
  // it is not known), network naming the scanners of the WIA list;
  // kNotSTI when no button started it.
  LaunchType GetSTILaunchInformation(std::string& deviceName,
                                     const sane::NetworkScanners& network = {});
  // False for kNotSTI, an index outside the list, or a program that did not
  // take the launch.
  bool SendLaunchInformationToReceiver(LaunchType launchType, int32_t appIndex);
  // From now on this button reports launchType.
  void ConfigureLaunchTypeForButton(LaunchType launchType);
  // The programs with a receiver, this process left out.
  std::vector<std::string> GetRunningApplications();

  // Where the action script of appName goes.
  static std::string LaunchScriptPath(const std::string& appName);
  // The button event key of a daemon's action name.
  static std::string EventForAction(const std::string& action);
  static bool IsValidLaunchType(int32_t type);

 private:
  struct Receiver;
  struct App {
    std::string name;
    std::string socket;
  };
  std::unique_ptr<Receiver> receiver_;
  std::string eventName_;
  std::vector<App> running_;
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_STIINTERFACE_H
