// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCPROPS_DOCPROPSPORTS_H
#define APP_DOCPROPS_DOCPROPSPORTS_H

// What the document properties dialogs ask of the rest of the program: the
// open-documents table, help, page numbers and the document window's
// notes.  docwindow::DocPropsWindows implements it over the table, the
// frame and the windows; the dialogs speak through the spoken feedback
// (app::SpeechPorts), write the frame's status line (app::StatusLine) and
// the toolbar set a document may carry (Toolbars::DocumentToolbarSet) and
// set the command states (app::PrintingModes) themselves.

#include <cstdint>
#include <string>
#include <vector>

namespace app {
class Dialogs;
class DocumentNoteOptions;
class Documents;
}

namespace DocProps {

class DocPropsPorts {
 public:
  virtual ~DocPropsPorts() = default;
  // The open documents, whose active one the dialogs work on.
  virtual app::Documents& Documents() = 0;
  // The message box and the file dialogs the dialogs show.
  virtual app::Dialogs& Dialogs() = 0;
  virtual void ShowHelpTopic(const std::string& topic) = 0;
  // The page box's text of a page (from 1) with a page number offset.
  virtual std::string PageBoxText(int32_t page, int32_t offset) = 0;
  // A typed page number: true with the shown number in value.
  virtual bool ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) = 0;
  // The note options the document's window keeps (null: none), and
  // giving the window's notes those fonts and colours.
  virtual app::DocumentNoteOptions* NoteOptions(int16_t doc) = 0;
  virtual void UpdateStickyOrTextNoteFontAndColor(int16_t doc) = 0;
  // The main window's writing-font list, in its order (its blank entry
  // included), and whether its writing-size list has entries.
  virtual std::vector<std::string> WritingFonts() = 0;
  virtual bool WritingSizesListed() = 0;
  // The notice that note options stay with this document (unless the
  // user switched it off).
  virtual void ShowNoteOptionsNotice() = 0;
};

}  // namespace DocProps

#endif  // APP_DOCPROPS_DOCPROPSPORTS_H
