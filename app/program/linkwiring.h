// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_LINKWIRING_H
#define APP_PROGRAM_LINKWIRING_H

// Extract and read in the program: the text selected in the program in
// front is taken through the clipboard extraction control into the
// "Extracted Text Document" window and read aloud.  The link's ports over
// the document windows, the reading engine, the voices and the frame's
// settings; the link's own form, which owns the extracted-text window's
// procedures.  The hot keys start it.  UI thread only; made after the
// windows and reading, used once the whole program is made.

#include <memory>

namespace docwindow {
class DocumentWindows;
}
namespace Reading {
class ProgramReading;
}

namespace program {

class ProgramLink {
 public:
  // Both outlive this object.
  ProgramLink(docwindow::DocumentWindows& windows, Reading::ProgramReading& reading);
  ~ProgramLink();
  ProgramLink(const ProgramLink&) = delete;
  ProgramLink& operator=(const ProgramLink&) = delete;

  // useSetting: the user's extraction setting decides first.
  void ExtractAndReadCommand(bool useSetting);

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_LINKWIRING_H
