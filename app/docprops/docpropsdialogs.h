// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_DOCPROPSDIALOGS_H
#define APP_DOCPROPS_DOCPROPSDIALOGS_H

// The document properties commands: each shows its dialog modally over
// the frame's main window and waits for it.  While one of them is up, a second command
// (a key or button pressed meanwhile) does nothing.  UI thread only.

#include "app/docprops/docpropscommands.h"
#include "app/docprops/docpropsface.h"
#include "app/docprops/docpropsports.h"
#include "app/toolbars/toolbarsface.h"

namespace app {
class PrintingModes;
class SpeechPorts;
class StatusLine;
}
namespace zt::forms {
class Form;
}

namespace DocProps {

class DocPropsDialogs final : public FrameDocProps {
 public:
  // All outlive this object; modes: the command states; status: the
  // frame's status line; speech: the spoken feedback; toolbars: the
  // documents' own toolbar sets; frame: the main window the dialogs open
  // over.
  DocPropsDialogs(DocPropsPorts& ports, app::PrintingModes& modes, app::StatusLine& status,
                  app::SpeechPorts& speech, Toolbars::DocumentToolbarSet& toolbars,
                  DocPropsCommandFrame& frame)
      : ports_(ports),
        modes_(modes),
        status_(status),
        speech_(speech),
        toolbars_(toolbars),
        frame_(frame) {}

  void ShowFileProps() override;
  // False when no single picture is selected in the active text document
  // (nothing is shown then); true while another of the dialogs is up.
  bool ShowPictureProps() override;
  void ShowFileJoin() override;
  void SavePageRange() override;

 private:
  DocPropsPorts& ports_;
  app::PrintingModes& modes_;
  app::StatusLine& status_;
  app::SpeechPorts& speech_;
  Toolbars::DocumentToolbarSet& toolbars_;
  DocPropsCommandFrame& frame_;
  bool showing_ = false;
};

}  // namespace DocProps

#endif  // APP_DOCPROPS_DOCPROPSDIALOGS_H
