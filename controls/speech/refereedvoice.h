// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_REFEREEDVOICE_H
#define CONTROLS_SPEECH_REFEREEDVOICE_H

// A voice seen through the process-wide referee, which lets one refereed
// voice speak at a time and decides by priority whether new text
// interrupts the current speech, waits behind it or is dropped.  Four
// queues, priority 0 the most urgent.  The referee's state changes only on
// the control's thread, where the voices deliver their audio start and
// stop.
//
//   auto reading = voice->Referee(VOCALONPR_Reading);
//   reading->Speak(page);                 // starts when nothing speaks
//   message->Speak("Saved.");             // Interactive: stops the page,
//                                         // speaks when its audio stops

#include <cstdint>
#include <memory>
#include <string>

namespace vocalon {

class CVoice;
class TtsNotifySink;
class TtsBufNotifySink;

enum VocalonPlayerPriorities : int32_t {
  VOCALONPR_Interactive = 0,
  VOCALONPR_VitalInformation = 1,
  VOCALONPR_Reading = 2,
  VOCALONPR_Information = 3,
};

class CRefereedVoice {
 public:
  // A priority outside 0..3 is taken as the nearest of them.
  static std::shared_ptr<CRefereedVoice> Create(std::shared_ptr<CVoice> voice, int32_t priority);
  // Its queued texts are dropped.  While it is the current speaker it is
  // shut up without waiting; nothing else speaks until its audio stops, or
  // for at most 3 s of the control's clock when the stop never comes.
  ~CRefereedVoice();
  CRefereedVoice(const CRefereedVoice&) = delete;
  CRefereedVoice& operator=(const CRefereedVoice&) = delete;

  void SetExtraNotifySinks(std::shared_ptr<TtsNotifySink> notifySink,
                           std::shared_ptr<TtsBufNotifySink> bufNotifySink);
  // Interrupts speech that is as urgent or less; dropped behind more
  // urgent speech.  tag goes with the text to the voice (CVoice::Speak).
  void Speak(const std::string& text, int32_t tag = 0);
  // Interrupts less urgent speech, waits behind speech of the same
  // priority, dropped behind more urgent speech.
  void Queue(const std::string& text, int32_t tag = 0);
  // Empties every queue and stops the current speaker.
  void ShutUpAll();
  // Stops this refereed voice when it is the current speaker.
  void ShutUp();
  bool IsSpeaking() const;

  const std::shared_ptr<CVoice>& voice() const { return voice_; }
  int32_t Priority() const { return priority_; }

  // The referee's state, for the tests: texts waiting at a priority.
  static int32_t QueuedCount(int32_t priority);

 private:
  CRefereedVoice(std::shared_ptr<CVoice> voice, int32_t priority);
  struct NotifySink;
  struct BufNotifySink;
  struct LeavingSink;
  friend struct NotifySink;
  friend struct BufNotifySink;

  void OnAudioStart();
  void OnAudioStop();
  static void ShutUpSpeaker(CRefereedVoice& speaker);
  static void SpeakNext(bool raise);
  static void FinishLeaving();

  std::shared_ptr<CVoice> voice_;
  int32_t priority_;
  std::shared_ptr<NotifySink> notifySink_;
  std::shared_ptr<BufNotifySink> bufNotifySink_;
  std::shared_ptr<TtsNotifySink> extraNotifySink_;
  std::shared_ptr<TtsBufNotifySink> extraBufNotifySink_;
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_REFEREEDVOICE_H
