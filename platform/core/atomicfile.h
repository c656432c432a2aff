// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_CORE_ATOMICFILE_H
#define PLATFORM_CORE_ATOMICFILE_H

// Whole-file replacement is part of the one file layer (files.h).
#include "platform/core/files.h"

#endif  // PLATFORM_CORE_ATOMICFILE_H
