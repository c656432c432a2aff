// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_MAINWINDOW_H
#define APP_FRAMEFACE_MAINWINDOW_H

// The main frame's window, over which a message box without a shown owner
// and a modal window (Lock Features) stand; the frame side implements it.
// UI thread only.

namespace zt::forms {
class Form;
}

namespace app {

class MainWindowSource {
 public:
  virtual ~MainWindowSource() = default;
  // Null before the frame is made and after it goes.
  virtual zt::forms::Form* MainWindow() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_MAINWINDOW_H
