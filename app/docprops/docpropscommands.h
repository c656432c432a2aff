// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_DOCPROPSCOMMANDS_H
#define APP_DOCPROPS_DOCPROPSCOMMANDS_H

// The document properties' commands in the program's command registry:
// the File menu's document properties, picture properties, file join and
// page-range save.  Each speaks its confirmation and opens its dialog
// through the document properties' face once the frame is prepared for
// it; the picture properties say
// what is missing when no single picture is selected.

namespace app {
class CommandRegistry;
}
namespace zt::forms {
class Form;
}

namespace DocProps {

class FrameDocProps;

// What the commands ask of the frame.
class DocPropsCommandFrame {
 public:
  virtual ~DocPropsCommandFrame() = default;
  // The window a notice or a dialog opens over (null: none).
  virtual zt::forms::Form* MainWindow() = 0;
  // Leaves the highlighter and the page's passing view states before a
  // dialog opens.
  virtual void PrepareForCommand() = 0;
};

// Adds the procedures; both outlive the registry's use of them.
void AddDocPropsCommands(app::CommandRegistry& commands, FrameDocProps& docProps,
                         DocPropsCommandFrame& frame);

}  // namespace DocProps

#endif  // APP_DOCPROPS_DOCPROPSCOMMANDS_H
