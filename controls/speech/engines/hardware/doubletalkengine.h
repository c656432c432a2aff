// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_HARDWARE_DOUBLETALKENGINE_H
#define CONTROLS_SPEECH_ENGINES_HARDWARE_DOUBLETALKENGINE_H

// DoubleTalk-family synthesizers: a DoubleTalk LT on the record's serial
// port, or, with no port, a TripleTalk USB (product name with "USB") or
// PCI unit through its byte library.  Commands are byte 1, a number and a
// letter (O voice, S speed, P pitch, V volume, i index).  Each section goes
// out as
//
//   0x1E, voice, pitch, 0x01 "0i", text with 0x01 "<n>i" at each bookmark,
//   0x01 "99i \r\n"
//
// and the device answers each index with one byte: 0 the start, 99 the
// end, 1..98 the bookmarks in order.  Each kind (and each serial port) is
// its own device, so a DoubleTalk and a TripleTalk speak at the same time
// without taking each other's replies.  Times are always 0.
//
// Speed 0..9, pitch 0..99, volume 0..9.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/speech/engines/hardware/sessioncommandengine.h"
#include "controls/speech/speakinfo.h"

namespace vocalon {

class SpeechLibraries;

class CDoubleTalkEngine : public CSessionCommandEngine<CDoubleTalkSpeakInfo> {
 public:
  enum class Kind { kSerial, kTripleTalkUsb, kTripleTalkPci };
  static Kind KindOf(const CVocalonInfo& info);

  // zt::Error when the device cannot be reached (a TripleTalk's library
  // is loaded from where libraries say).
  CDoubleTalkEngine(CVoice& owner, const CVocalonInfo& info, const SpeechLibraries& libraries);
  ~CDoubleTalkEngine() override;

  void Speak(const std::string& text) override;
  int16_t GetPitch() override;
  void SetPitch(int32_t pitch) override;
  int32_t GetVolume() override;
  void SetVolume(int32_t volume) override;
  int32_t GetSpeed() override;
  void SetSpeed(int32_t speed) override;

  Kind GetKind() const { return kind_; }

 protected:
  void SendCurrent() override;

 private:
  void OnIndex(int64_t v);

  Kind kind_;
  int32_t speed_;
  int16_t pitch_;
  int32_t volume_;
  std::string voicePrefix_;
};

// The serial probe reply the engine accepts: it holds 0x0D 0x1A, or is
// longer than 10 bytes and ends with 0x7F.
bool AcceptDoubleTalkReply(const std::string& reply);

std::unique_ptr<CSpeechEngine> MakeDoubleTalkEngine(CVoice& voice, const CVocalonInfo& info,
                                                    int32_t destinationDevice,
                                                    const SpeechLibraries& libraries);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_HARDWARE_DOUBLETALKENGINE_H
