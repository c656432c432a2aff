// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_FRMFINDOBJECT_H
#define APP_HIGHLIGHTS_FRMFINDOBJECT_H

// The Find Object window: the kind of object (bookmark, note, voice
// note, highlight) and Find, which selects the next one in the active
// document; at the end of the document the window says so and the
// document is back on the page where the search began.  While a search
// runs Find is disabled, and Cancel or the close box ask whether to stop.
// The kind chosen last is chosen again the next time the window opens
// while the program runs.  The window stays above the others, opens at
// its upper place and, after each search, moves to its lower or upper
// place when it covers what was found.  UI thread only.

#include <array>
#include <optional>
#include <string>

#include "app/highlights/findobject.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/form.h"

namespace Highlight {

// The two places of the window on a screen, twips: the upper one at the
// top right, the lower one near the bottom (its left is the window's own).
struct DialogPlaces {
  int32_t upperTop = 0, upperLeft = 0, lowerTop = 0;
};
DialogPlaces FindDialogPlaces(int32_t screenWidth, int32_t screenHeight, int32_t width,
                              int32_t height);
// The top the window moves to so that it does not cover the point (x, y)
// of the screen; nullopt when it does not cover it.
std::optional<int32_t> TopOffSelection(int32_t left, int32_t top, int32_t width, int32_t height,
                                       int32_t x, int32_t y, int32_t screenHeight,
                                       const DialogPlaces& places);

// What the window says and asks: a message (OK) or a Yes/No question,
// true for Yes; and the help topic it opens.
class FindObjectPorts {
 public:
  virtual ~FindObjectPorts() = default;
  virtual bool Tell(const std::string& text, bool ask, zt::forms::Form& owner) = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
};

class frmFindObject : public zt::forms::Form {
 public:
  // lastKind: the kind chosen last, kept by the window's owner from one
  // opening to the next (0 bookmark at first).  services outlives the
  // window.
  frmFindObject(FindTarget& target, FindObjectPorts& services, int16_t& lastKind);
  ~frmFindObject() override;

  void OnLoad() override;
  void OnQueryUnload(bool& cancel, int unloadMode) override;
  void OnUnload() override;

  void FindButton_Click();
  void CancelButton_Click();
  void Option1_Click(int index);

  bool SearchRunning() const { return searchRunning_; }
  ObjectKind Kind() const;

  zt::forms::Frame& Frame1;
  std::array<zt::forms::OptionButton*, 4> Option1{};
  zt::forms::CommandButton& FindButton;
  zt::forms::CommandButton& CancelButton;
  zt::forms::CommandButton& cmdHelp;

 private:
  bool StopRequested();
  // The upper and lower places, and the upper place taken once.
  void SetDialogPlaces();
  void DontCoverSelection();

  FindTarget& target_;
  FindObjectPorts& services_;
  int16_t& lastKind_;
  FindObjectSearch search_;
  // Clicks count only while the window is shown: filling the options and
  // taking them down must not change the kind chosen last.
  bool listening_ = false;
  bool searchRunning_ = false;
  int16_t searchStopState_ = 0;
  std::string notFoundMessage_;
  DialogPlaces places_;
  bool placed_ = false;
};

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_FRMFINDOBJECT_H
