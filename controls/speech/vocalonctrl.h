// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_VOCALONCTRL_H
#define CONTROLS_SPEECH_VOCALONCTRL_H

// The speech control: the one road by which the program speaks.  It finds
// the voices of the registered engines once (on the first Voices or
// AllVoices) and reads their ignore marks once, again only after a mark is
// written; hands out voice collections sharing that list, the hardware synthesizer
// entries and recorded-audio voices, and raises its voices' events on its
// own thread, holding them in order while the host has frozen events.
//
//   CVocalonCtrl control;            // on the UI thread
//   control.SetEventSink(&sink);
//   auto voice = control.Voices()->Item(1);
//   voice->Activate();
//   voice->Speak("Hello \\mrk=1\\ there", kReadingTag);
//   // sink: SpeechStarted, BookMark(1), SpeechStopped, on this thread,
//   // each with control.EventTag() == kReadingTag

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/common/callqueue.h"
#include "controls/speech/vocaloninfo.h"

namespace vocalon {

class CVoice;
class CVoiceCollection;
class CHardwareDevice;
class CHardwareDeviceCollection;

// What the host hears.  Every call comes on the control's thread.
class VocalonEvents {
 public:
  virtual ~VocalonEvents() = default;
  virtual void SpeechStarted(const std::shared_ptr<CVoice>& voice) { (void)voice; }
  virtual void SpeechStopped(const std::shared_ptr<CVoice>& voice) { (void)voice; }
  virtual void BookMark(const std::shared_ptr<CVoice>& voice, int32_t markNum) {
    (void)voice, (void)markNum;
  }
  virtual void WordPosition(const std::shared_ptr<CVoice>& voice, int32_t position) {
    (void)voice, (void)position;
  }
  virtual void Mp3Conversion(const std::shared_ptr<CVoice>& voice, const std::string& src,
                             const std::string& dest, double progress, int32_t status) {
    (void)voice, (void)src, (void)dest, (void)progress, (void)status;
  }
  virtual void Viseme(const std::shared_ptr<CVoice>& voice, int32_t duration,
                      int32_t currentViseme, int32_t feature, int32_t nextViseme) {
    (void)voice, (void)duration, (void)currentViseme, (void)feature, (void)nextViseme;
  }
};

class CVocalonCtrl {
 public:
  CVocalonCtrl();
  ~CVocalonCtrl();
  CVocalonCtrl(const CVocalonCtrl&) = delete;
  CVocalonCtrl& operator=(const CVocalonCtrl&) = delete;

  // Not owned; null: events are dropped.
  void SetEventSink(VocalonEvents* sink) { sink_ = sink; }

  // The usable voices (ignored ones left out); every call a new collection.
  std::shared_ptr<CVoiceCollection> Voices();
  // Every voice of the list.
  std::shared_ptr<CVoiceCollection> AllVoices();
  // The three hardware synthesizer entries.
  std::shared_ptr<CHardwareDeviceCollection> HardwareDevices();
  // A new recorded-audio voice (never part of the list); null when no
  // voice thread could be had.
  std::shared_ptr<CVoice> AudioFileVoice();

  // The host's freeze state: while frozen, events wait in order.
  void OnFreezeEvents(bool freeze);

  // Raised by the voices, on this thread; tag is the one the text being
  // spoken was given (CVoice::Speak).
  void FireSpeechStarted(CVoice& voice, int32_t tag = 0);
  void FireSpeechStopped(CVoice& voice, int32_t tag = 0);
  void FireBookMark(CVoice& voice, int32_t markNum, int32_t tag = 0);
  void FireWordPosition(CVoice& voice, int32_t position, int32_t tag = 0);
  void FireMp3Conversion(CVoice& voice, const std::string& src, const std::string& dest,
                         double progress, int32_t status);
  void FireViseme(CVoice& voice, int32_t duration, int32_t currentViseme, int32_t feature,
                  int32_t nextViseme, int32_t tag = 0);

  // While the sink hears an event: the tag of the text it belongs to, so
  // the host can give it to whoever asked for that text.  0 otherwise.
  int32_t EventTag() const { return eventTag_; }

  // The voices that can stand in for voice when it stresses a passage by
  // a change of voice.
  std::shared_ptr<CVoiceCollection> VoicesForEmphasis(const CVoice& voice);

  // Fills the list when it is empty (a list that came out empty is built
  // again next time); adds the voices of a probe asked to run again.
  void BuildVoiceList();
  const std::vector<CVocalonInfo>& VoiceList() const { return voiceList_; }

  // Expires with the control: voices that outlive it stop raising events.
  std::weak_ptr<void> AliveToken() const { return alive_; }

 private:
  template <class F>
  void Fire(CVoice& voice, int32_t tag, F&& raise);
  void AddLateVoices();

  std::vector<CVocalonInfo> voiceList_;
  // Snapshots the collections share: every voice, and the usable ones with
  // the count of mark writes they were read at.
  std::shared_ptr<const std::vector<CVocalonInfo>> allVoices_;
  std::shared_ptr<const std::vector<CVocalonInfo>> usableVoices_;
  uint64_t usableAt_ = 0;
  // The requests to probe again that the list has seen, per engine.
  std::map<EngineKind, uint64_t> probesSeen_;
  bool eventsFrozen_ = false;
  bool draining_ = false;
  ctlcommon::CCallQueue eventQueue_;
  std::vector<std::shared_ptr<CHardwareDevice>> hardwareDevices_;
  VocalonEvents* sink_ = nullptr;
  int32_t eventTag_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_VOCALONCTRL_H
