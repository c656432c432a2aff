// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_PRINTERBEHAVIOR_H
#define CONTROLS_PAGEIMAGE_PRINTERBEHAVIOR_H

// "PrinterBehavior.ini": how the page is best printed on each printer, one
// section per printer name with the keys "UseMemDC", "OnlyIfAnnotated"
// and "ColorDepth".  The file lives in the common data folder of the
// machine (beside the program when that folder cannot be made), fixed for
// the process on first use.  Section names are written with the
// characters that would end them or the line escaped (backslash, "]",
// line breaks), so any printer name is one section.  A change rewrites the
// whole file through the file layer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Docuvant {

const std::string& PrinterBehaviorPath();

// The value of a key of a printer's section, if it is there.
std::optional<std::string> ReadPrinterSetting(const std::string& printer, const std::string& key);
// The leading integer of the value (0 when it has none), or the default
// when the key is absent.
int32_t ReadPrinterInt(const std::string& printer, const std::string& key, int32_t fallback);
// False, with the reason in error, when the file cannot be written.
bool WritePrinterSetting(const std::string& printer, const std::string& key,
                         const std::string& value, std::string* error = nullptr);

// "UseMemDC" of the printer: when the key is absent it is decided from the
// queue's driver (a PostScript driver renders through memory) and written;
// a printer that cannot be found answers 1 and writes nothing.  driverOf
// gives the queue's make and model (none: no such printer).
using DriverLookup = std::function<std::optional<std::string>(const std::string& printer)>;
int32_t UseMemDCFor(const std::string& printer, const DriverLookup& driverOf);
// The print system's queues.
DriverLookup SystemDriverLookup();

// Parsing and writing the file's text (for the tests).
std::string EscapeSectionName(const std::string& name);

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_PRINTERBEHAVIOR_H
