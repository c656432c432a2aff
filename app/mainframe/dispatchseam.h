// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_DISPATCHSEAM_H
#define APP_MAINFRAME_DISPATCHSEAM_H

// What the command dispatcher and the command-bar events ask of the rest
// of the program: reading aloud, the editors' modes, the document windows
// and focus, the shutdown timer, the toolbar pop-up and the spelled form
// of a key.  The subsystems that own these fill one implementation; until
// then the defaults stand for a program with no document open, no editor
// on and nothing to do.

#include <cstdint>
#include <string>
#include <vector>

namespace mainframe {

// An open document window, for the Window menu.
struct DocWindowEntry {
  int16_t docTag = 0;  // its slot
  std::string caption;
  bool dictionary = false;  // a reference (dictionary) window
};

class DispatchSeam {
 public:
  virtual ~DispatchSeam() = default;

  // Reading aloud.
  virtual bool IsReading();
  virtual void StopReading() {}

  // The editors' modes: edit-underlying-text on, and the document the
  // zone editor and the header/footer editor hold (0: off).
  virtual bool EditUnderlyingTextOn() { return false; }
  virtual int16_t ZoneEditorDocTag() { return 0; }
  virtual int16_t HFEditorDocTag() { return 0; }

  // The active document window (0: none) and focus.
  virtual int16_t CurrentDocTag() { return 0; }
  virtual bool NoActiveDoc() { return CurrentDocTag() == 0; }
  virtual bool ActiveDocHasSelectedNote() { return false; }
  virtual void FocusActiveDocument() {}
  virtual void FocusDocument(int16_t docTag) { (void)docTag; }
  // The used slots of the document-window table, from slot 1 up.
  virtual std::vector<DocWindowEntry> DocumentWindows() { return {}; }
  // Refreshes the edit commands for a document.
  virtual void UpdateEditCommands(int16_t docTag) { (void)docTag; }

  // The exit command: the hourglass, then the hidden host's shutdown timer.
  virtual void ShowHourglass() {}
  virtual void StartShutdownTimer(int32_t intervalMs) { (void)intervalMs; }

  // The toolbar pop-up menu for a mouse button (2: the right one).
  virtual void ShowToolbarPopup(int16_t button) { (void)button; }

  // The spelled-out form of a key name ("O" read as a letter).
  virtual std::string GetSpelledText(const std::string& text) { return text; }
};

// The seam in use: the installed one, else the defaults.
DispatchSeam& Seam();
// Not owned; null puts back the defaults.
void SetDispatchSeam(DispatchSeam* seam);

// Installs a seam for a scope (tests); the previous one comes back.
class ScopedDispatchSeam {
 public:
  explicit ScopedDispatchSeam(DispatchSeam* seam);
  ~ScopedDispatchSeam();
  ScopedDispatchSeam(const ScopedDispatchSeam&) = delete;
  ScopedDispatchSeam& operator=(const ScopedDispatchSeam&) = delete;

 private:
  DispatchSeam* previous_;
};

}  // namespace mainframe

#endif  // APP_MAINFRAME_DISPATCHSEAM_H
