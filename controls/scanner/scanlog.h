// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_SCANLOG_H
#define CONTROLS_SCANNER_SCANLOG_H

// The scanner control's diagnostic log, "Capturon.log" in the user's
// documents folder: opened at most once per process, when the override
// file's "DebugScans" asks for it, and closed with the control.  Every
// part of the control writes to it from any thread; while it is closed a
// line is dropped before it is even formatted.

#include <string>
#include <string_view>

namespace capturon {

bool ScanLogIsOpen();
// Opens the log in the documents folder unless it is open already.
void OpenScanLog();
void CloseScanLog();
// The file the log opens (or has open).
std::string ScanLogPath();

void ScanLog(std::string_view text);
void ScanLogF(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace capturon

#endif  // CONTROLS_SCANNER_SCANLOG_H
