// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_CUPSFUNCTIONS_H
#define CONTROLS_CONVERSION_CUPSFUNCTIONS_H

// The CUPS calls the virtual printer's print route makes, as the CUPS
// module hands them over: libcups and the many libraries it brings (TLS,
// Kerberos, service discovery) live in that module, loaded when a document
// is first printed to the virtual printer, so the program starts without
// them.  Only this folder's .cpp files and the module include this (CUPS's
// types come with it).

#include <cups/cups.h>

namespace transmuto {

struct CupsFunctions {
  int (*enumDests)(unsigned flags, int msec, int* cancel, cups_ptype_t type, cups_ptype_t mask,
                   cups_dest_cb_t cb, void* user);
  const char* (*getOption)(const char* name, int numOptions, cups_option_t* options);
  int (*printFile)(const char* name, const char* filename, const char* title, int numOptions,
                   cups_option_t* options);
};

// The module's one export, a C factory of the table above.
inline constexpr const char* kCupsModule = "libzt_conversion_cups.so";
inline constexpr const char* kCupsFactory = "zt_cups_functions";

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_CUPSFUNCTIONS_H
