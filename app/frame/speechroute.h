// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_SPEECHROUTE_H
#define APP_FRAME_SPEECHROUTE_H

// The one speech control speaks for the whole program: reading aloud, the
// spelling and syllables dialogs, the vocabulary search, bubble notes, word
// prediction, the pronunciation test and spoken tool names.  Every text is
// spoken with its speaker as its tag (app/frameface/speaker.h), and the
// control raises the text's events with it; its two events come back to
// the frame, which gives each to the speaker of its text, so one
// speaker's late end never reaches another.  A dialog the program does
// not have gets nothing, and one that has closed ignores what still
// comes for it: reading never waits behind either.

#include <cstdint>
#include <memory>

#include "app/frameface/speaker.h"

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

// Who the events can go to; the dialogs are null where the program has none.
struct SpeechRoutePorts {
  Reading::FrameReading& reading;
  docwindow::FrameDocuments& documents;
  app::SpeechListener* spelling = nullptr;
  app::SpeechListener* syllables = nullptr;
  app::SpeechListener* vocabularySearch = nullptr;
  app::SpeechListener* bubbleNote = nullptr;
  app::SpeechListener* pronunciationTest = nullptr;
  // The reading of a dictionary window's page.
  app::SpeechListener* dictionaryPage = nullptr;
};

// The two events of a text spoken for `from`, routed.
void RouteBookMark(SpeechRoutePorts& to, app::Speaker from, int32_t markNum);
void RouteSpeechStopped(SpeechRoutePorts& to, app::Speaker from);

// Binds the control's events to the routes for as long as the returned
// object lives, each with the tag of its text (CVocalonCtrl::EventTag);
// the control's other events go on to others (not owned, may be null).
// Destroying it unbinds the control.
class SpeechEventsConnection {
 public:
  // to outlives the connection.
  SpeechEventsConnection(vocalon::CVocalonCtrl& control, SpeechRoutePorts& to,
                         vocalon::VocalonEvents* others);
  ~SpeechEventsConnection();
  SpeechEventsConnection(const SpeechEventsConnection&) = delete;
  SpeechEventsConnection& operator=(const SpeechEventsConnection&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};
std::unique_ptr<SpeechEventsConnection> ConnectSpeechEvents(vocalon::CVocalonCtrl& control,
                                                            SpeechRoutePorts& to,
                                                            vocalon::VocalonEvents* others = nullptr);

}  // namespace mainframe

#endif  // APP_FRAME_SPEECHROUTE_H
