// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_SANEOPTIONSDIALOG_H
#define CONTROLS_SCANNER_SANEOPTIONSDIALOG_H

// The scanner's own settings dialog for a SANE scanner, which has none of
// its own: every option the scanner describes, a page for each of its
// groups; ranges as sliders with their value beside, number and text
// lists as choices, switches as check boxes, buttons as buttons, other
// numbers and texts as boxes to type in.  Options the scanner does not
// offer now are shown disabled; number arrays (gamma tables) are left out.
// Scan takes the settings, Cancel leaves them.
//
// The settings are copied out of the device and back on the scan thread;
// the dialog itself is shown on the thread of the program's windows.

#include <string>
#include <vector>

#include "controls/scanner/sanedevice.h"

namespace capturon::sane {

struct OptionSetting {
  Option option;
  double number = 0;  // a switch (0 or 1), a whole or a fixed number
  std::string text;
  // The user changed the value, or pressed the button.
  bool changed = false;
};

// The options of the device with their values now (groups included).
std::vector<OptionSetting> ReadSettings(SaneDevice& dev);
// Puts the changed settings into the device in their order; true when the
// device took each.
bool ApplySettings(SaneDevice& dev, const std::vector<OptionSetting>& settings);
// Whether the dialog shows an option at all.
bool Shown(const Option& option);

// Modal; true when the user chose Scan.  settings: the options as read,
// their values and changed flags as the user left them.
bool ShowScannerOptions(const std::string& scannerName, std::vector<OptionSetting>& settings);

}  // namespace capturon::sane

#endif  // CONTROLS_SCANNER_SANEOPTIONSDIALOG_H
