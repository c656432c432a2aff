// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_DOCPROPSFACE_H
#define APP_DOCPROPS_DOCPROPSFACE_H

// The document properties as the program's commands open them on the
// active document, and printing as a document window's Print opens it.

#include <cstdint>

namespace DocProps {

class FrameDocProps {
 public:
  virtual ~FrameDocProps() = default;
  virtual void ShowFileProps() = 0;
  // False, showing nothing, when the active document has no single
  // picture selected.
  virtual bool ShowPictureProps() = 0;
  // The File Join dialog, and the page-range save of the active document.
  virtual void ShowFileJoin() = 0;
  virtual void SavePageRange() = 0;
};

}  // namespace DocProps

namespace Printing {

// The print options for the window's document, over the main window.
class WindowPrinting {
 public:
  virtual ~WindowPrinting() = default;
  virtual void PrintFile(int16_t doc) = 0;
};

}  // namespace Printing

#endif  // APP_DOCPROPS_DOCPROPSFACE_H
