// Zandrel Tessaly - GPL-3.0-or-later
#ifndef ROUTER_SETTINGSDIALOG_H
#define ROUTER_SETTINGSDIALOG_H

// The router's settings: which program printouts go to, and how thoroughly
// colours are reduced.  The model reads and saves the settings; the dialog
// ("ZNDL Virtual Printer") shows it.  Holding Control down for five seconds
// turns the OK button into "Browse", which lets the user pick any program.

#include <memory>
#include <string>
#include <vector>

#include "router/routersettings.h"

namespace router {

class RouterDesktop;

struct InstalledApplication {
  std::string displayName;
  std::string path;
  std::string programFile;
  std::string arguments;
};

struct RouterSettingsModel {
  // The command in effect (user over machine); "" when it is not usable.
  std::string command;
  int colorReduction = 0;  // 0 Fast, 1 Thorough
  std::vector<InstalledApplication> installed;
  int selected = -1;  // the installed program the command names

  static RouterSettingsModel Read();
  // The command that opens printouts with an installed program.
  std::string CommandFor(int index) const;
  // Into the user's settings: an empty command removes the user's value.
  static bool Save(const std::string& command, int colorReduction);
  // -i: sets the first installed program's command when none is usable;
  // false when no program of the maker is installed.
  static bool InstallDefaultCommand(const RouterSettingsModel& model);
  // -u: removes the scope's command when it is one -i sets (a program of
  // the maker with its own arguments), wherever that program is now;
  // another command stays.
  static void RemoveDefaultCommand(Scope scope);
};

// Shows the dialog modally and saves what the user chose.
void ShowSettingsDialog(RouterDesktop& desktop);

}  // namespace router

#endif  // ROUTER_SETTINGSDIALOG_H
