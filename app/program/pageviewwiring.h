// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_PAGEVIEWWIRING_H
#define APP_PROGRAM_PAGEVIEWWIRING_H

// The page view's neighbours in the program that the document windows'
// neighbours do not reach: the zone and header/footer editors, the find
// dialogs, the text windows' pointer, reading and the user's preference
// files.  UI thread only.

#include <cstdint>

#include "app/pageview/pageviewinstall.h"

namespace app {
class SpeechPorts;
}
namespace Reading {
class ProgramReading;
}
namespace TextBoxModule {
class TextWindows;
}

namespace ocrglue {
class WindowSearch;
}
namespace zones {
class ZonesFace;
}

namespace program {

class ProgramHighlights;

class ProgramPageViewPorts final : public pageview::PageViewProgramPorts {
 public:
  // All outlive this object; the search is made after the page view and
  // asked only once the program is made; feedback: the windows' spoken
  // feedback.
  ProgramPageViewPorts(zones::ZonesFace& zones, ocrglue::WindowSearch& search,
                       ProgramHighlights& highlights, TextBoxModule::TextWindows& textWindows,
                       Reading::ProgramReading& reading,
                       app::SpeechPorts& feedback, PrefFileModule::PrefFiles& prefs)
      : zones_(zones),
        search_(search),
        highlights_(highlights),
        text_(textWindows),
        reading_(reading),
        feedback_(feedback),
        prefs_(prefs) {}

  void CancelRectangleAdjustments() override;
  bool SearchRunning() override;
  void RequestSearchStop() override;
  bool FindDialogsOpen() override;
  void SetMousePointer(int16_t pointer) override;
  void RestoreMousePointer() override;
  void UpdateReadingAfterPaste() override;
  void SpeakButtonName(const std::string& text) override;
  PrefFileModule::PrefFiles& Prefs() override { return prefs_; }

 private:
  zones::ZonesFace& zones_;
  ocrglue::WindowSearch& search_;
  ProgramHighlights& highlights_;
  TextBoxModule::TextWindows& text_;
  Reading::ProgramReading& reading_;
  app::SpeechPorts& feedback_;
  PrefFileModule::PrefFiles& prefs_;
};

}  // namespace program

#endif  // APP_PROGRAM_PAGEVIEWWIRING_H
