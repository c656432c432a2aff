// Zandrel Tessaly - GPL-3.0-or-later
// The CUPS module behind the virtual printer's print route: it links libcups
// and nothing of the program's libraries, and hands over the calls in one
// table.
#include "controls/conversion/cupsfunctions.h"

extern "C" __attribute__((visibility("default"))) const transmuto::CupsFunctions* zt_cups_functions() {
  static const transmuto::CupsFunctions functions = {cupsEnumDests, cupsGetOption, cupsPrintFile};
  return &functions;
}
