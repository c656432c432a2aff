// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_CLIPBOARDREADER_CLIPBOARDREADER_H
#define OUTSIDE_CLIPBOARDREADER_CLIPBOARDREADER_H

// The clipboard extraction control of extract-and-read: it brings the
// text selected in another program onto the clipboard, where the
// extracted-text window pastes it from.  On X11 the text a user marks in
// any program is the primary selection, so nothing has to be copied
// first; with the flag set the clipboard is taken as the user left it
// (what was copied last).  The clipboard's text from before is put back
// at the end, unless something else changed the clipboard meanwhile.
//
// Members by the program's dispatch ids, in the order it calls them:
// Begin (3), ReadSettings (5), TakeSelection (6), HasText (1), End (4).
// UI thread only.

#include <memory>
#include <string>

namespace zt::clipboardreader {

class ClipboardReader {
 public:
  ClipboardReader();
  ~ClipboardReader();
  ClipboardReader(const ClipboardReader&) = delete;
  ClipboardReader& operator=(const ClipboardReader&) = delete;

  // 3: remembers the clipboard's text.
  void Begin();
  // 5: the user's choice under that key of the current-user settings:
  // "UseClipboard" ("True" unless it says "False").
  bool ReadSettings(const std::string& key);
  // 6: flag false: the marked text (the primary selection) goes onto the
  // clipboard; flag true: the clipboard's own text is taken.  False when
  // there is no text to take.
  bool TakeSelection(bool& flag);
  // 1: the clipboard holds text.
  bool HasText();
  // 4: puts the remembered text back when this control changed it.
  void End();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace zt::clipboardreader

#endif  // OUTSIDE_CLIPBOARDREADER_CLIPBOARDREADER_H
