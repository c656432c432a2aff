// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_DOCPROPSWIRING_H
#define APP_PROGRAM_DOCPROPSWIRING_H

// The document properties dialogs of the program: they open over the
// frame (which prepares for their commands), write its status line and
// speak through the spoken feedback; the document's own toolbar set is
// the toolbars'.  The dialogs are the commands' face themselves.

#include <cstdint>
#include <string>
#include <vector>

#include "app/docprops/docpropscommands.h"
#include "app/docprops/docpropsdialogs.h"
#include "app/docprops/docpropsports.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class CommandRegistry;
}

namespace mainframe {
class FrameSide;
}
namespace app {
class Documents;
class Modes;
class SpeechPorts;
}
namespace Toolbars {
class DocumentToolbarSet;
}

namespace program {

class ProgramDocProps final : public DocProps::DocPropsPorts {
 public:
  // Every argument outlives this object; toolbars: the documents' own
  // toolbar sets; documents is the open-documents table; feedback the
  // windows' spoken feedback; prefs the user's preference files.
  ProgramDocProps(mainframe::FrameSide& side, Toolbars::DocumentToolbarSet& toolbars,
                  app::Modes& modes,
                  app::Documents& documents, app::SpeechPorts& feedback,
                  PrefFileModule::PrefFiles& prefs);

  // Adds the document properties' commands to the program's registry.
  void AddCommands(app::CommandRegistry& commands);

  // DocProps::DocPropsPorts
  app::Documents& Documents() override { return documents_; }
  app::Dialogs& Dialogs() override;
  void ShowHelpTopic(const std::string& topic) override;
  void RefreshState() override;
  std::string PageBoxText(int32_t page, int32_t offset) override;
  bool ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) override;
  app::DocumentNoteOptions* NoteOptions(int16_t doc) override;
  void UpdateStickyOrTextNoteFontAndColor(int16_t doc) override;
  std::vector<std::string> WritingFonts() override;
  bool WritingSizesListed() override;
  void ShowNoteOptionsNotice() override;

 private:
  mainframe::FrameSide& side_;
  app::Modes& modes_;
  app::Documents& documents_;
  app::SpeechPorts& feedback_;
  PrefFileModule::PrefFiles& prefs_;
  DocProps::DocPropsDialogs dialogs_;
};

}  // namespace program

#endif  // APP_PROGRAM_DOCPROPSWIRING_H
