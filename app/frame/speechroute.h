// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_SPEECHROUTE_H
#define APP_FRAME_SPEECHROUTE_H

// The one speech control speaks for the whole program: reading aloud, the
// spelling and syllables dialogs, the vocabulary search, bubble notes, word
// prediction, the pronunciation test and spoken tool names.  Its two events
// come back to the frame, and the flags of speechflags.h decide who gets
// them.  The tests run in a fixed order; with no flag set an event goes to
// reading aloud.  A dialog the program does not have gets nothing: its
// flag is never set, and an event for it is dropped.

#include <cstdint>
#include <memory>

#include "app/frameface/speechflags.h"

namespace vocalon {
class CVocalonCtrl;
class VocalonEvents;
}  // namespace vocalon

namespace docwindow {
class FrameDocuments;
}
namespace Reading {
class FrameReading;
}

namespace mainframe {

// A dialog that speaks through the control and hears its events.
class SpeakingDialog {
 public:
  virtual ~SpeakingDialog() = default;
  virtual void Bookmark(int32_t mark) = 0;
  virtual void SpeechStopped() = 0;
};

// Who the events can go to; the dialogs are null where the program has none.
struct SpeechReceivers {
  Reading::FrameReading& reading;
  docwindow::FrameDocuments& documents;
  SpeakingDialog* spelling = nullptr;
  SpeakingDialog* syllables = nullptr;
  SpeakingDialog* vocabularySearch = nullptr;
  SpeakingDialog* bubbleNote = nullptr;
  SpeakingDialog* pronunciationTest = nullptr;
};

// The two events, routed.
void RouteBookMark(SpeechReceivers& to, int32_t markNum);
void RouteSpeechStopped(SpeechReceivers& to);

// A dialog's speech flag, held for the dialog's life: set by Set, cleared
// by Clear and by the destructor, so the flag goes down however the dialog
// ends (closed, unloaded, or left by a failure) and reading never stalls
// behind a dialog that is gone.
class DialogSpeechFlag {
 public:
  explicit DialogSpeechFlag(bool& flag) : flag_(flag) {}
  ~DialogSpeechFlag() { flag_ = false; }
  DialogSpeechFlag(const DialogSpeechFlag&) = delete;
  DialogSpeechFlag& operator=(const DialogSpeechFlag&) = delete;
  void Set() { flag_ = true; }
  void Clear() { flag_ = false; }

 private:
  bool& flag_;
};

// Binds the control's events to the routes for as long as the returned
// object lives; the control's other events go on to others (not owned,
// may be null).  Destroying it unbinds the control.
class SpeechEventsConnection {
 public:
  // to outlives the connection.
  SpeechEventsConnection(vocalon::CVocalonCtrl& control, SpeechReceivers& to,
                         vocalon::VocalonEvents* others);
  ~SpeechEventsConnection();
  SpeechEventsConnection(const SpeechEventsConnection&) = delete;
  SpeechEventsConnection& operator=(const SpeechEventsConnection&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};
std::unique_ptr<SpeechEventsConnection> ConnectSpeechEvents(vocalon::CVocalonCtrl& control,
                                                            SpeechReceivers& to,
                                                            vocalon::VocalonEvents* others = nullptr);

}  // namespace mainframe

#endif  // APP_FRAME_SPEECHROUTE_H
