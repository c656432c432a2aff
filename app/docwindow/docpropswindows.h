// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DOCPROPSWINDOWS_H
#define APP_DOCWINDOW_DOCPROPSWINDOWS_H

// The document windows as the document properties dialogs see them: the
// open-documents table, help, page numbers as the page boxes show them, a window's own
// note options and its notes given their fonts and colours, the main
// window's writing fonts, and the notice that note options stay with the
// document.  A tag with no window has no note options and is left alone.
// UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/docprops/docpropsports.h"

namespace app {
class SpeechPorts;
}  // namespace app
namespace Options {
class OptionsFrame;
}
namespace PrefFileModule {
class PrefFiles;
}

namespace docwindow {

class WindowLookup;

class DocPropsWindows final : public DocProps::DocPropsPorts {
 public:
  // All outlive this object; documents is the open-documents table, lookup
  // finds the window a tag names, frame is the main window (its writing
  // row's fonts), speech the windows' spoken feedback, prefs where a
  // notice switched off is kept.
  DocPropsWindows(app::Documents& documents, WindowLookup& lookup, Options::OptionsFrame& frame,
                  app::SpeechPorts& speech, PrefFileModule::PrefFiles& prefs)
      : documents_(documents), lookup_(lookup), frame_(frame), speech_(speech), prefs_(prefs) {}

  app::Documents& Documents() override { return documents_; }
  app::Dialogs& Dialogs() override;
  void ShowHelpTopic(const std::string& topic) override;
  std::string PageBoxText(int32_t page, int32_t offset) override;
  bool ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) override;
  app::DocumentNoteOptions* NoteOptions(int16_t doc) override;
  void UpdateStickyOrTextNoteFontAndColor(int16_t doc) override;
  // The fonts and sizes of the writing row's first copy.
  std::vector<std::string> WritingFonts() override;
  bool WritingSizesListed() override;
  void ShowNoteOptionsNotice() override;

 private:
  app::Documents& documents_;
  WindowLookup& lookup_;
  Options::OptionsFrame& frame_;
  app::SpeechPorts& speech_;
  PrefFileModule::PrefFiles& prefs_;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_DOCPROPSWINDOWS_H
