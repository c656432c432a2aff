// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/tests/sanefixture.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/core/roots.h"
#include "platform/testing/testroots.h"

// SANE's test backend leaks its read buffer when a scan is cancelled in
// the middle (a plain C program shows it too).  The backend is kept loaded,
// so the leak is seen as the backend's, and that leak is let pass.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsane-test.so\n"; }

namespace capturon::testing {

void UseSaneTestBackend(const std::string& extra) {
  static const std::string dir = [] {
    const std::string d = zt::testing::TestRootDir() + "/sane";
    zt::roots::EnsureDir(d);
    zt::testing::WriteFile(d + "/dll.conf", "test\n");
    // Only this folder: no trailing colon, so the system's backends stay
    // out of the tests.
    setenv("SANE_CONFIG_DIR", d.c_str(), 1);
    // The library stays mapped when SANE lets it go (see above); tests
    // run without it where the system keeps its backends elsewhere.
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1",
                            "/usr/lib/sane/libsane-test.so.1"}) {
      if (dlopen(lib, RTLD_NOW | RTLD_NODELETE) != nullptr) break;
    }
    return d;
  }();
  zt::testing::WriteFile(dir + "/test.conf",
                         "number_of_devices 2\n"
                         "mode Gray\n"
                         "depth 8\n"
                         "hand-scanner false\n"
                         "three-pass false\n"
                         "three-pass-order RGB\n"
                         "resolution_min 1.0\n"
                         "resolution_max 1200.0\n"
                         "resolution_quant 1.0\n"
                         "resolution 50.0\n"
                         "test-picture \"Grid\"\n"
                         "invert-endianess false\n"
                         "read-limit false\n"
                         "read-limit-size 1\n"
                         "read-delay false\n"
                         "read-delay-duration 1000\n"
                         "read-status-code \"Default\"\n"
                         "fuzzy-parameters false\n"
                         "ppl-loss 0\n"
                         "non-blocking false\n"
                         "select-fd false\n"
                         "enable-test-options false\n"
                         "geometry_min 0.0\n"
                         "geometry_max 300.0\n"
                         "geometry_quant 0.0\n"
                         "tl_x 0.0\n"
                         "tl_y 0.0\n"
                         "br_x 80.0\n"
                         "br_y 100.0\n" +
                             extra);
}

}  // namespace capturon::testing
