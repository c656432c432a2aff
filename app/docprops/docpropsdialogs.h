// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_DOCPROPSDIALOGS_H
#define APP_DOCPROPS_DOCPROPSDIALOGS_H

// The document properties commands: each shows its dialog modally over
// the owner and waits for it.  While one of them is up, a second command
// (a key or button pressed meanwhile) does nothing.  UI thread only.

#include "app/docprops/docpropsports.h"
#include "app/toolbars/toolbarsface.h"

namespace app {
class SpeechPorts;
class StatusLine;
}
namespace zt::forms {
class Form;
}

namespace DocProps {

class DocPropsDialogs {
 public:
  // All outlive this object; status: the frame's status line; speech:
  // the spoken feedback; toolbars: the documents' own toolbar sets.
  DocPropsDialogs(DocPropsPorts& ports, app::StatusLine& status, app::SpeechPorts& speech,
                  Toolbars::DocumentToolbarSet& toolbars)
      : ports_(ports), status_(status), speech_(speech), toolbars_(toolbars) {}

  void ShowFileProps(zt::forms::Form* owner);
  // False when no single picture is selected in the active text document
  // (nothing is shown then); true while another of the dialogs is up.
  bool ShowPictureProps(zt::forms::Form* owner);
  void ShowFileJoin(zt::forms::Form* owner);
  void SavePageRange(zt::forms::Form* owner);

 private:
  DocPropsPorts& ports_;
  app::StatusLine& status_;
  app::SpeechPorts& speech_;
  Toolbars::DocumentToolbarSet& toolbars_;
  bool showing_ = false;
};

}  // namespace DocProps

#endif  // APP_DOCPROPS_DOCPROPSDIALOGS_H
