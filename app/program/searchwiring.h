// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_SEARCHWIRING_H
#define APP_PROGRAM_SEARCHWIRING_H

// Find and replace in the program: the find and replace dialog, made at
// its first use, with its ports over the document windows, and the
// frame's search face (the find bar's finds, in the text of a text
// window and on the pages of an image document, and the dialog's
// opening).  UI thread only.

#include <functional>
#include <memory>

#include "app/program/finders.h"

namespace app {
class CommandRegistry;
class Documents;
}
namespace docwindow {
class FrameDocuments;
}
namespace mainframe {
class FrameSide;
}
namespace ocrglue {
class CorrectionList;
}
namespace Reading {
class ProgramReading;
class ReadingAnnotations;
}
namespace Spelling {
class SpellCheck;
}
namespace TextBoxModule {
class FrameSearch;
}

namespace pageview {
class PageViewSite;
}
namespace program {

class ProgramSearch {
 public:
  // Every argument outlives this object; table: the open-documents table
  // whose pages are searched; languages answers the language tags of page
  // images; corrections and spelling serve Replace Permanently;
  // findObject: the Find Object window, closed as the dialog opens.
  ProgramSearch(app::Documents& table, pageview::PageViewSite& site, docwindow::FrameDocuments& documents,
                Reading::ProgramReading& reading, Reading::ReadingAnnotations& languages,
                ocrglue::CorrectionList& corrections, Spelling::SpellCheck& spelling,
                FindObjectCloser& findObject);
  ~ProgramSearch();
  ProgramSearch(const ProgramSearch&) = delete;
  ProgramSearch& operator=(const ProgramSearch&) = delete;

  TextBoxModule::FrameSearch& Face();
  // Adds Replace to the program's registry; side (the frame's find bar)
  // outlives this object.
  void AddCommands(app::CommandRegistry& commands, mainframe::FrameSide& side);
  // The main window's Esc: a running search of the dialog is asked to stop.
  void InterruptSearch();
  // The find and replace dialog goes when it is open.
  void CloseReplaceDialog();
  // The find-and-replace dialog is loaded, and its search runs.
  bool DialogOpen() const;
  bool SearchRunning() const;
  // The dialog closes (the Find Object window opens).
  void CloseDialog();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_SEARCHWIRING_H
