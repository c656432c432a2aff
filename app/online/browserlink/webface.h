// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_ONLINE_BROWSERLINK_WEBFACE_H
#define APP_ONLINE_BROWSERLINK_WEBFACE_H

// Read the Web and the other programs read, as the Read the Web command,
// the main frame's load and a "-firefox" start ask them.  UI thread only.

#include <cstdint>
#include <string>

#include "app/modes/statefacts.h"

namespace browserlink {

class FrameWeb {
 public:
  virtual ~FrameWeb() = default;
  // Whether web reading can work here (a browser with the reader add-on,
  // or the desktop's accessibility bus).
  virtual bool CheckReadTheWeb() = 0;
  // The window of the program last active outside, 0 when none.
  virtual int16_t ActiveApplicationDocumentTag() = 0;
  virtual void SwitchToAppBar() = 0;
  // link: a web address or "".  True when web reading began.
  virtual bool AttachToWebBrowser(const std::string& link) = 0;
  // The browser add-on's start: browser mode on, the listener open, a
  // waiting add-on told.
  virtual void StartBrowserLink() = 0;
  // A text on the add-on connection of a document's window, if it has one.
  virtual void SendToBrowser(int16_t doc, const std::string& text) = 0;
};

// The floating app bar as the modes and the voices tell it the reading's
// state: its news pair (the speed is member 5) and its speed range, words
// per minute.
class AppBarNotices : public app::AppBar {
 public:
  virtual void AppBarSpeedRange(int32_t minimum, int32_t maximum) = 0;
};

// Extract-and-read, as the hot keys ask it: the text selected in the
// program in front is read aloud; useSetting: the user's extraction
// setting decides first.
class SelectionReading {
 public:
  virtual ~SelectionReading() = default;
  virtual void ExtractAndReadCommand(bool useSetting) = 0;
};

}  // namespace browserlink

#endif  // APP_ONLINE_BROWSERLINK_WEBFACE_H
