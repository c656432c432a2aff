// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_FORMS_RUNTIME_H
#define PLATFORM_FORMS_RUNTIME_H

// The forms runtime: one windowing application per process, on the user
// interface thread.  Start creates it (Qt Widgets behind the scenes) and
// makes it drive zt::EventLoop::Ui(), so posted calls and timers of the
// platform core run inside the window system's loop.
//
// Geometry that the program states is in twips: 1440 per logical inch, so
// a pixel is 1440 / logical dpi twips (15 at 96 dpi).

#include <cstdint>
#include <string>
#include <vector>

namespace zt::forms {

class Runtime {
 public:
  // Creates the application when none exists; argc/argv must outlive it.
  // Later calls do nothing.
  static void Start(int& argc, char** argv);
  // Starts with an empty command line (tests, tools).
  static void Start();
  // How the process allocates page-sized blocks; Start sets it.
  static void KeepPageSizedBlocks();
  static bool Started();

  // Runs the window system's loop until Quit.
  static int Run();
  static void Quit(int code = 0);

  // "Let pending events run": window events, posted calls, due timers.
  static void DoEvents();
  // The main window was minimised (true) or came back (false): the forms
  // that follow it are hidden, and those so hidden are shown again.
  static void MainWindowMinimised(bool minimised);

  static int TwipsPerPixelX();
  static int TwipsPerPixelY();
  static int32_t ScreenWidthTwips();
  static int32_t ScreenHeightTwips();
  // The screen less the desktop's panels, twips.
  static void WorkArea(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
  static int ScreenWidthPixels();
  // Bits per pixel of the screen.
  static int ScreenColourDepth();
  // How long a text caret stays shown (and then hidden) as it blinks, in
  // milliseconds; 0: it does not blink.
  static int CaretBlinkMs();
  // The system's warning sound.
  static void Beep();
  // The icon of every window that has none of its own (the frame, its
  // document windows, dialogs); false when the file gives no picture.
  static bool SetApplicationIcon(const std::string& file);
  static bool HasApplicationIcon();
  // The families of the screen fonts, sorted.
  static std::vector<std::string> ScreenFontNames();
  // The screen's fonts that write Western text: no symbol fonts, no fonts
  // of other scripts only.
  static std::vector<std::string> TextFontNames();
  // The family the screen draws a font of this name in: the name itself
  // when it is installed, else the family the desktop puts in its place.
  static std::string ScreenFontFor(const std::string& family);
  // The keys held now as the window system reports them: 1 Shift, 2 Ctrl,
  // 4 Alt; 0 before Start.
  static int KeyboardShiftState();
};

// Twips <-> pixels with the screen's logical dpi (rounded to nearest).
int TwipsToPixelsX(int32_t twips);
int TwipsToPixelsY(int32_t twips);
int32_t PixelsToTwipsX(int pixels);
int32_t PixelsToTwipsY(int pixels);

}  // namespace zt::forms

#endif  // PLATFORM_FORMS_RUNTIME_H
