// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_GAMEPAD_CANBERRAFUNCTIONS_H
#define OUTSIDE_GAMEPAD_CANBERRAFUNCTIONS_H

// The libcanberra calls the event sounds make, as the libcanberra module
// hands them over: libcanberra and its libraries live in that module,
// loaded with the first event sound, so the program starts without them.
// Only this folder's .cpp files and the module include this (libcanberra's
// types come with it).

#include <canberra.h>

namespace zt::gamepad {

struct CanberraFunctions {
  int (*contextCreate)(ca_context** context);
  int (*contextDestroy)(ca_context* context);
  // Property name and value pairs, ended by a null pointer.
  int (*contextChangeProps)(ca_context* context, ...);
  int (*contextPlay)(ca_context* context, uint32_t id, ...);
};

// The module's one export, a C factory of the table above.
inline constexpr const char* kCanberraModule = "libzt_gamepad_canberra.so";
inline constexpr const char* kCanberraFactory = "zt_canberra_functions";

}  // namespace zt::gamepad

#endif  // OUTSIDE_GAMEPAD_CANBERRAFUNCTIONS_H
