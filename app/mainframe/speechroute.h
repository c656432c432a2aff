// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MAINFRAME_SPEECHROUTE_H
#define APP_MAINFRAME_SPEECHROUTE_H

// The one speech control speaks for the whole program: reading aloud, the
// spelling and syllables dialogs, the vocabulary search, bubble notes, word
// prediction, the pronunciation test and spoken tool names.  Its two events
// come back to the frame, and these flags decide who gets them.  The tests
// run in a fixed order; with no flag set an event goes to reading aloud.
//
// The routes are plain functions of the events' arguments; ConnectSpeechEvents
// binds them to the control.  Targets are workers: "Reading.BookmarkEvent"
// (number: the mark), "Reading.SpeechStoppedEvent", "frmSpelling.SpellingBookmark",
// "frmSyllables.SyllabBookmark", "frmSyllables.Unload",
// "frmVocabularySearch.vocabularyBookmark", "frmVocabularySearch.vocabularySpeechStopped",
// "frmBubbleHelp.bubbleHelpBookmark", "frmBubbleHelp.bubbleHelpSpeechStopped",
// "frmPronounce.pronunciationSpeechStopped"; and "frmChildDoc.nMozillaSocket"
// (number: the document) for the syllables dialog of a browser page.

#include <cstdint>
#include <memory>

namespace vocalon {
class CVocalonCtrl;
class VocalonEvents;
}  // namespace vocalon

namespace app {

// Who is speaking (user-interface thread only; all false at start).
// One-shot: set by their speaker, cleared by the next speech-stopped event.
extern bool ToolNameSpeechPending;
extern bool WordPredictionSpeechPending;
// Held by a dialog while it speaks or is loaded (see DialogSpeechFlag).
extern bool SpellingSpeechActive;
extern bool SyllablesSpeechActive;
extern bool VocabularySearchSpeechActive;
extern bool BubbleNoteSpeechActive;
extern bool PronunciationTestActive;
// Set just before a speech-stopped event goes to reading; cleared by every
// text handed to the control and by reading's next unit.
extern bool ReadingSpeechStopped;

// The speech services know the same two flags by these names.
inline bool& SpeakingButtonName = ToolNameSpeechPending;
inline bool& SpeechStopped = ReadingSpeechStopped;

// Every flag above back to false (the start-up reset, tests).
void ResetSpeechRouteFlags();

}  // namespace app

namespace mainframe {

// The two events, routed.
void RouteBookMark(int32_t markNum);
void RouteSpeechStopped();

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
  SpeechEventsConnection(vocalon::CVocalonCtrl& control, vocalon::VocalonEvents* others);
  ~SpeechEventsConnection();
  SpeechEventsConnection(const SpeechEventsConnection&) = delete;
  SpeechEventsConnection& operator=(const SpeechEventsConnection&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};
std::unique_ptr<SpeechEventsConnection> ConnectSpeechEvents(vocalon::CVocalonCtrl& control,
                                                            vocalon::VocalonEvents* others = nullptr);

}  // namespace mainframe

#endif  // APP_MAINFRAME_SPEECHROUTE_H
