// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_SANEFUNCTIONS_H
#define CONTROLS_SCANNER_SANEFUNCTIONS_H

// The SANE calls our layer makes, as the scanner module hands them over:
// SANE's libraries live in that module, loaded when a scanner is first
// looked for, so the program starts without them.  Only sanedevice.cpp and
// the module include this (SANE's types come with it).

#include <sane/sane.h>

namespace capturon::sane {

struct SaneFunctions {
  SANE_Status (*init)(SANE_Int* version, SANE_Auth_Callback authorize);
  void (*exit)();
  SANE_Status (*getDevices)(const SANE_Device*** list, SANE_Bool localOnly);
  SANE_Status (*open)(SANE_String_Const name, SANE_Handle* handle);
  void (*close)(SANE_Handle handle);
  const SANE_Option_Descriptor* (*getOptionDescriptor)(SANE_Handle handle, SANE_Int option);
  SANE_Status (*controlOption)(SANE_Handle handle, SANE_Int option, SANE_Action action,
                               void* value, SANE_Int* info);
  SANE_Status (*start)(SANE_Handle handle);
  SANE_Status (*getParameters)(SANE_Handle handle, SANE_Parameters* params);
  SANE_Status (*read)(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length);
  void (*cancel)(SANE_Handle handle);
};

// The module's one export, a C factory of the table above.
inline constexpr const char* kSaneModule = "libzt_scanner_sane.so";
inline constexpr const char* kSaneFactory = "zt_sane_functions";

}  // namespace capturon::sane

#endif  // CONTROLS_SCANNER_SANEFUNCTIONS_H
