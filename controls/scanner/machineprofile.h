// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_MACHINEPROFILE_H
#define CONTROLS_SCANNER_MACHINEPROFILE_H

// The machine's switches of the scanner control, section "ZNDL" of the
// profile "win.ini" in the machine settings folder (written by the
// administrator only): "SimulateScan" and the prepared files of the
// simulated scanner ("SimulateScanGray300" ...), "HoldScanner", and the
// debugging copies of scanned pages.
//
// The debugging copies ("SaveScan": the page before filtering, and
// "SaveFilteredScan": the saved file) stay off unless "ScanDebugFolder"
// names a folder; their values are then file names inside it, never paths
// elsewhere, so a copy of a student's page can only land where the
// administrator said.

#include <cstdint>
#include <string>
#include <string_view>

namespace capturon {

std::string MachineProfilePath();
int32_t MachineProfileInt(std::string_view key, int32_t defaultValue);
std::string MachineProfileString(std::string_view key);

// The full path of a debugging copy ("SaveScan" or "SaveFilteredScan"),
// or "" when it is off.
std::string DebugCopyPath(std::string_view key);

}  // namespace capturon

#endif  // CONTROLS_SCANNER_MACHINEPROFILE_H
