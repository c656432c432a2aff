// Zandrel Tessaly - GPL-3.0-or-later
// libFuzzer entry point for the annotations' stored records.
#include "controls/pageimage/annotations/fuzz/annotationrecordprobe.h"

#include <cstddef>
#include <cstdint>

#include "platform/core/errors.h"
#include "platform/core/eventloop.h"

namespace {

// The control the probed annotations belong to, on a loop of its own.
Docuvant::CDocuvantCtrl& Owner() {
  static zt::EventLoop loop;
  static const bool installed = (zt::EventLoop::InstallUi(&loop), true);
  (void)installed;
  static Docuvant::CDocuvantCtrl owner(nullptr);
  return owner;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zt::SetReporter([](bool, std::string_view) {});  // damage is expected here
  Docuvant::ProbeAnnotationRecord(Owner(),
                                  std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
