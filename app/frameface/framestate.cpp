// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frameface/framestate.h"

namespace mainframe {

// Defines the frame's shared state with its start-up values, and the reset that restores them.
BarState Bars;
bool TipOfTheDayShowing = false;
bool ScannerWarningShown = false;
bool BrowserAddOnMode = false;
bool TextConvertersPresent = false;
int16_t TutorialDocTag = 0;
bool ReplaceMode = false;
int16_t LastTipDirection = 0;
int16_t WindowStateBeforeReadTheWeb = -1;

// Apart from Bars, whose defaults come from BarState, each start-up value is repeated here and
// must match its definition.
void ResetFrameState() {
  Bars = BarState{};
  TipOfTheDayShowing = false;
  ScannerWarningShown = false;
  BrowserAddOnMode = false;
  TextConvertersPresent = false;
  TutorialDocTag = 0;
  ReplaceMode = false;
  LastTipDirection = 0;
  WindowStateBeforeReadTheWeb = -1;
}

}  // namespace mainframe
