// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_QUINTARODLL_H
#define CONTROLS_SCANNER_QUINTARODLL_H

// The optional scanner user-interface driver library beside the program
// ("libquintaro.so" in the program folder): the TWAIN thread tells it the
// source and the settings before each scan through its one entry
// "AutomateScan", and does not use its answer.  Without the library, or
// without the entry, the call does nothing and answers false, so a scan
// never depends on it.

#include <cstdint>
#include <string>

#include "controls/common/dynamicdll.h"

namespace capturon {

class CQuintaroDLL : public ctlcommon::CDynamicDLL {
 public:
  CQuintaroDLL();
  bool AutomateScan(const std::string& source, int bitsPerPixel, int16_t resolution,
                    int16_t brightness, int16_t contrast, double left, double top, double right,
                    double bottom);

 private:
  ctlcommon::CDllFunction automateScan_;
};

}  // namespace capturon

#endif  // CONTROLS_SCANNER_QUINTARODLL_H
