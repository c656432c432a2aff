// Zandrel Tessaly - GPL-3.0-or-later
#ifndef ROUTER_ROUTERSETTINGS_H
#define ROUTER_ROUTERSETTINGS_H

// The router's settings: one preference file "virtualprinter.ini" in the
// machine settings folder and one in the user's, section "Virtual Printer":
//
//   Router Command      the command run for a received file when no program
//                       takes it; "%s" stands for the file path
//   Color Reduction     0 "Fast" (sampling only), 1 "Thorough"
//   <program file>      user file only: the image kinds that program
//                       accepts (1 bilevel, 2 grey, 4 colour)
//
// and, in section "ZNDL", "VirtualPrinterHandler": the command line by
// which the virtual printer's backend starts the router (its path and -r).
// A number is stored as decimal text; one that does not read as a 32-bit
// number counts as missing.  A file that cannot be read counts as empty.

#include <cstdint>
#include <optional>
#include <string>

namespace router {

enum class Scope { kMachine, kUser };

class RouterSettings {
 public:
  static std::string FilePath(Scope scope);

  static std::string RouterCommand(Scope scope);
  static bool SetRouterCommand(Scope scope, const std::string& command);
  static bool DeleteRouterCommand(Scope scope);

  static std::optional<int32_t> ColorReduction(Scope scope);
  static bool SetColorReduction(Scope scope, int32_t value);

  // The user's value named after a program file, or nothing.
  static std::optional<int32_t> AcceptedImages(const std::string& programFile);

  static std::string Handler(Scope scope);
  static bool SetHandler(Scope scope, const std::string& commandLine);
  static bool RemoveHandler(Scope scope);
};

// Reads a whole decimal 32-bit number ("" and "12x" are not).
std::optional<int32_t> ParseInt32(const std::string& text);

}  // namespace router

#endif  // ROUTER_ROUTERSETTINGS_H
