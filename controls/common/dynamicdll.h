// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_DYNAMICDLL_H
#define CONTROLS_COMMON_DYNAMICDLL_H
// Run-time binding of optional libraries by name (being written).
#endif  // CONTROLS_COMMON_DYNAMICDLL_H
