// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_EXTRACTIONCOMMANDS_H
#define APP_EXTRACTION_EXTRACTIONCOMMANDS_H

// Extraction's commands in the program's command registry: Extract
// Annotations, Extract Text and the note options, each opening its dialog
// modally through extraction's face.  The note options first prepare the
// active page and say what they do.

namespace app {
class CommandRegistry;
}

namespace Extraction {

class FrameExtraction;

// What the commands ask of the frame.
class ExtractionCommandFrame {
 public:
  virtual ~ExtractionCommandFrame() = default;
  // Before a command on the active document: the highlighter put down and
  // the page view brought up to date.
  virtual void PrepareForCommand() = 0;
};

// Adds the procedures; both outlive the registry's use of them.
void AddExtractionCommands(app::CommandRegistry& commands, FrameExtraction& extraction,
                           ExtractionCommandFrame& frame);

}  // namespace Extraction

#endif  // APP_EXTRACTION_EXTRACTIONCOMMANDS_H
