// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for the annotations' stored records.
#include "controls/pageimage/annotations/fuzz/annotationrecordprobe.h"

#include <cstddef>
#include <cstdint>

#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zt::SetReporter([](bool, std::string_view) {});  // damage is expected here
  static Docuvant::CDocuvantCtrl owner;
  Docuvant::ProbeAnnotationRecord(owner, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
