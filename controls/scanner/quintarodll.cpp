// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/quintarodll.h"

#include "platform/core/roots.h"

namespace capturon {

// Loads the library once, at construction, and passes each AutomateScan call on to the entry bound
// then. When loading fails nothing is bound, and AutomateScan finds a null function pointer.
CQuintaroDLL::CQuintaroDLL() : CDynamicDLL(zt::roots::ProgramDir() + "/libquintaro.so") {
  if (Load()) automateScan_.Bind(this, "AutomateScan");
}

bool CQuintaroDLL::AutomateScan(const std::string& source, int bitsPerPixel, int16_t resolution,
                                int16_t brightness, int16_t contrast, double left, double top,
                                double right, double bottom) {
  using Fn = int (*)(const char*, int, int16_t, int16_t, int16_t, double, double, double, double);
  // The compiler cannot check this cast, so Fn must match the library's own signature.
  const Fn fn = automateScan_.As<Fn>();
  if (fn == nullptr) return false;  // no library, or no entry: nothing to tell
  return fn(source.c_str(), bitsPerPixel, resolution, brightness, contrast, left, top, right,
            bottom) != 0;
}

}  // namespace capturon
