// Zandrel Tessaly - GPL-3.0-or-later
// The SANE module behind sanedevice.cpp: it links SANE and nothing of the
// program's libraries, and hands over SANE's calls in one table.
#include "controls/scanner/sanefunctions.h"

extern "C" __attribute__((visibility("default"))) const capturon::sane::SaneFunctions*
zt_sane_functions() {
  static const capturon::sane::SaneFunctions functions = {
      sane_init,  sane_exit,           sane_get_devices,   sane_open,
      sane_close, sane_get_option_descriptor, sane_control_option, sane_start,
      sane_get_parameters, sane_read,  sane_cancel,
  };
  return &functions;
}
