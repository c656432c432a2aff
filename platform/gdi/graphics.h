// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_GDI_GRAPHICS_H
#define PLATFORM_GDI_GRAPHICS_H

// The graphics side of the window system: fonts and printers need it.  The
// program has it from the forms runtime; tools and tests without windows
// start a bare one with EnsureGraphics (before the forms runtime would
// start, never after).  Without it, text is neither drawn nor measured.

namespace zt::gdi {

void EnsureGraphics();
bool GraphicsAvailable();
// Logical dots per inch of the primary screen (96 without a screen).
int ScreenDpiX();
int ScreenDpiY();

}  // namespace zt::gdi

#endif  // PLATFORM_GDI_GRAPHICS_H
