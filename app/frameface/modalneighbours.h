// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_MODALNEIGHBOURS_H
#define APP_FRAMEFACE_MODALNEIGHBOURS_H

// What a modal window of the frame (Options, Lock Features) asks of its
// neighbours around its showing: reading stops first, the word-prediction
// window steps out of its way, and the main window and the active
// document take the focus back afterwards.  Each neighbour answers its
// own interface: reading's face, prediction's face, the document windows
// and the frame.  And what the keyboard asks of such a window: its panes.
// UI thread only.

#include <cstdint>

namespace zt::forms {
class Form;
}

namespace app {

class ReadingStop {
 public:
  virtual ~ReadingStop() = default;
  // Reading runs (active, not paused, no pending wait).
  virtual bool IsReading() = 0;
  virtual void StopReading() = 0;
};

// Reading started, as the app bar's read button asks it (whether it runs
// is ReadingStop's IsReading).
class ReadingStart {
 public:
  virtual ~ReadingStart() = default;
  virtual void StartReading() = 0;
};

// The reading text made again, as a part that changed the text shown asks
// (clearImageSelection: the image word selection goes too).  Reading's
// face answers it.
class ReadingReset {
 public:
  virtual ~ReadingReset() = default;
  virtual void ResetReadingString(bool clearImageSelection) = 0;
};

// The prediction window stands above other windows: while prediction is
// on it is hidden while a dialog stands in its place (true: it was on)
// and shown on top again after.
class PredictionWindowSwitch {
 public:
  virtual ~PredictionWindowSwitch() = default;
  virtual bool HideWindowWhileOn() = 0;
  virtual void ShowWindowWhileOn() = 0;
};

class DocumentFocus {
 public:
  virtual ~DocumentFocus() = default;
  // The active document window's tag; 0: none.
  virtual int16_t ActiveDocTag() = 0;
  // Throws zt::Error when the window has gone.
  virtual void FocusDocument(int16_t doc) = 0;
};

// A modal window of panes as the keyboard reaches it: while it shows,
// Ctrl+Tab turns to the next pane (back: with Shift).
class PanedWindow {
 public:
  virtual ~PanedWindow() = default;
  virtual bool Showing() = 0;
  virtual void TurnTab(bool back) = 0;
};

class MainWindowSource {
 public:
  virtual ~MainWindowSource() = default;
  // Null before the frame is made and after it goes.
  virtual zt::forms::Form* MainWindow() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_MODALNEIGHBOURS_H
