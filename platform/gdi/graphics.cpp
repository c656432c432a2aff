// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/gdi/graphics.h"

#include <QGuiApplication>
#include <QScreen>

namespace zt::gdi {
namespace {

int gArgc = 1;
char gArg0[] = "zandrel-tessaly";
char* gArgv[] = {gArg0, nullptr};

int Dpi(bool horizontal) {
  if (!QGuiApplication::instance()) return 96;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96;
  const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
  return dpi > 0 ? static_cast<int>(dpi + 0.5) : 96;
}

}  // namespace

void EnsureGraphics() {
  if (QCoreApplication::instance()) return;
  // Lives until the process ends, as the forms runtime's application does.
  new QGuiApplication(gArgc, gArgv);
}

bool GraphicsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

int ScreenDpiX() { return Dpi(true); }
int ScreenDpiY() { return Dpi(false); }

}  // namespace zt::gdi
