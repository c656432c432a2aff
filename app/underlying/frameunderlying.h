// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_UNDERLYING_FRAMEUNDERLYING_H
#define APP_UNDERLYING_FRAMEUNDERLYING_H

// The underlying text of the active image window as its commands run it:
// the edit mode and the change of one word.  The mode (EditOCR::Editor)
// implements it.  UI thread only.

namespace underlying {

class FrameUnderlyingText {
 public:
  virtual ~FrameUnderlyingText() = default;
  // Leaves the edit mode when it is on, else enters it.
  virtual void EditUnderlyingTextCommand() = 0;
  // The word that starts the page image's selection changed in a dialog.
  virtual void ChangeUnderlyingWordCommand() = 0;
};

}  // namespace underlying

#endif  // APP_UNDERLYING_FRAMEUNDERLYING_H
