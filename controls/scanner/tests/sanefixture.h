// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_TESTS_SANEFIXTURE_H
#define CONTROLS_SCANNER_TESTS_SANEFIXTURE_H

// SANE's "test" backend in a private configuration folder: the folder is
// made once per test program and SANE_CONFIG_DIR pointed at it; each
// call writes the backend's settings anew (SANE reads them at its next
// start, once every scanner of the previous test is closed).

#include <string>

namespace capturon::testing {

// extra: more lines of "test.conf" (later lines win).
void UseSaneTestBackend(const std::string& extra = std::string());

}  // namespace capturon::testing

#endif  // CONTROLS_SCANNER_TESTS_SANEFIXTURE_H
