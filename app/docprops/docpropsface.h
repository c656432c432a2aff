// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_DOCPROPSFACE_H
#define APP_DOCPROPS_DOCPROPSFACE_H

// The document properties as the program's commands open them on the
// active document.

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

#endif  // APP_DOCPROPS_DOCPROPSFACE_H
