// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_FRAMESTATE_H
#define APP_FRAMEFACE_FRAMESTATE_H

// The main frame's program-wide state (user-interface thread only).

#include <cstdint>

namespace mainframe {

// Which bars the frame shows; loaded with the user's view settings.
struct BarState {
  bool buttonBarOneVisible = true;
  bool buttonBarTwoVisible = false;
  // 0 large buttons with captions, 1 small buttons, 2 large without captions.
  int16_t buttonBarOneButtonSize = 0;
  int16_t buttonBarTwoButtonSize = 0;
  bool comboBarOneVisible = false;
  bool comboBarTwoVisible = false;
  bool mainMenuVisible = true;
  bool statusBarOn = true;
  bool showRuler = true;
  // The toggle pictures at the bars' left edges; the bar area at the top
  // (1) or the bottom (2) of the frame.
  bool toolbarTogglesVisible = true;
  int16_t toolbarAlignment = 1;
  int16_t rulerUnits = 0;
};

extern BarState Bars;

// True while the first activation opens the tip of the day.
extern bool TipOfTheDayShowing;
extern bool ScannerWarningShown;
extern bool BrowserAddOnMode;
// The text converter is installed (import and export of word-processor files).
extern bool TextConvertersPresent;
// The window showing the how-to document (0: none).
extern int16_t TutorialDocTag;
// The find/replace dialog was opened for replacing.
extern bool ReplaceMode;
// Direction of the previous tip request (1 next, -1 previous, 0 current).
extern int16_t LastTipDirection;
// The frame's window state when a web-reading session began (-1: none;
// 2: maximized).
extern int16_t WindowStateBeforeReadTheWeb;

// Puts every value above back to its start-up value (tests).
void ResetFrameState();

}  // namespace mainframe

#endif  // APP_FRAMEFACE_FRAMESTATE_H
