// Zandrel Tessaly - GPL-3.0-or-later
// The libcanberra module behind the event sounds: it links libcanberra and
// nothing of the program's libraries, and hands over the calls in one
// table.
#include "outside/gamepad/canberrafunctions.h"

extern "C" __attribute__((visibility("default"))) const zt::gamepad::CanberraFunctions*
zt_canberra_functions() {
  static const zt::gamepad::CanberraFunctions functions = {
      ca_context_create, ca_context_destroy, ca_context_change_props, ca_context_play};
  return &functions;
}
