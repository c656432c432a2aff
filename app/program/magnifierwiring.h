// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_MAGNIFIERWIRING_H
#define APP_PROGRAM_MAGNIFIERWIRING_H

// The spoken-word magnifier in the program: its window over the active
// document window's page and words, the frame's command that loads and
// unloads it, what reading aloud and the document windows tell it, and its
// hiding before a message box or dialog.  UI thread only.

#include <memory>

#include "app/docwindow/docwindowports.h"
#include "app/pageview/pageviewface.h"
#include "app/reading/engine/readingports.h"

namespace app {
class CommandRegistry;
}
namespace mainframe {
class FrameSide;
}
namespace pageview {
class PageViewSite;
}

namespace program {

class ProgramMagnifier final : public pageview::FrameMagnifier,
                               public Reading::ReadingMagnifier,
                               public docwindow::WindowMagnifierPorts {
 public:
  // The magnifier reads the page view's windows through its site; side
  // is the frame's (its preparing of the page for the command, and its
  // window).  Both outlive this object.
  ProgramMagnifier(pageview::PageViewSite& site, mainframe::FrameSide& side);
  ~ProgramMagnifier() override;
  ProgramMagnifier(const ProgramMagnifier&) = delete;
  ProgramMagnifier& operator=(const ProgramMagnifier&) = delete;

  // --- FrameMagnifier
  bool MagnifySpokenWordOn() override;
  void ToggleMagnifySpokenWord() override;
  void BringToTop() override;
  // --- ReadingMagnifier: each only while the window is loaded.
  void MagnifyImageWord(int32_t word) override;
  void MagnifyTextWord(int32_t first, int32_t last, const std::u32string& readingText) override;
  void MagnifyWordString(const std::string& text) override;
  void RaiseMagnifier() override;
  // --- the document windows' WindowMagnifierPorts: each only while it is loaded.
  bool MagnifierShown() override;
  void InvalidateMagPicture() override;
  void ClearMagnifier() override;
  void ShowMagnifier() override;
  void HideMagnifier() override;

  bool Loaded() const;
  void HideMagnifier(bool force);
  // The magnifier's settings changed: a loaded window takes them.
  void ApplyChangedSettings();
  // Unloads the window (the program's end).
  void Unload();
  // Adds the magnifier's command to the program's registry.
  void AddCommands(app::CommandRegistry& commands);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_MAGNIFIERWIRING_H
