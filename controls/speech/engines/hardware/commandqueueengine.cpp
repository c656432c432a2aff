// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/hardware/commandqueueengine.h"

#include <algorithm>

#include "controls/speech/engines/enginevolume.h"
#include "controls/speech/voice.h"
#include "platform/core/text.h"

namespace vocalon {
namespace {

// Texts wait in a queue as entries prepared by MakeEntry, and the front entry is the one sounding
// or paused. SpeakNext sends it behind the current pitch, speed and volume commands; replies come
// back through OnIndex, which reports bookmarks, and OnSectionDone, which either cuts the entry
// for a pause or drops it and goes on. speaking_ stays true from the sending until OnSectionDone,
// so a stop is complete only there. announced_ outlives a pause, so an interrupted text still gets
// one start and one stop.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The word must be given in lower case, since only the text's letters are folded: \MRK= matches
// mrk=. The index must lie inside the text.
bool TagAt(const std::string& s, std::size_t i, const char* word) {
  if (s[i] != '\\') return false;
  for (std::size_t k = 0; word[k] != '\0'; ++k) {
    if (i + 1 + k >= s.size()) return false;
    char c = s[i + 1 + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != word[k]) return false;
  }
  return true;
}

// A UTF-8 sequence starts at every byte that is not a continuation byte.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

CEmbeddedCommandEngine2::CEmbeddedCommandEngine2(CVoice& owner, const CVocalonInfo& info)
    : CSpeechEngine(owner), info_(info) {}

CEmbeddedCommandEngine2::~CEmbeddedCommandEngine2() = default;

std::string CEmbeddedCommandEngine2::IndexMark(int64_t position) {
  std::string format = GetIndexMarkFormat();
  const std::size_t at = format.find("%d");
  if (at != std::string::npos) format.replace(at, 2, std::to_string(position));
  return format;
}

CEmbeddedCommandEngine2::CommandQueueEntry CEmbeddedCommandEngine2::MakeEntry(const std::string& s) {
  CommandQueueEntry e;
  int64_t plainLength = 0;  // characters
  bool insideWord = false;
  bool afterMark = false;
  auto skipBlanks = [&](std::size_t& i) {
    if (!insideWord)
      while (i < s.size() && IsBlank(s[i])) ++i;
  };
  auto plain = [&](char c) {
    e.plainText += c;
    if (StartsCharacter(c)) ++plainLength;
  };
  std::size_t i = 0;
  while (i < s.size()) {
    if (TagAt(s, i, "mrk=")) {
      std::size_t j = i + 5;
      bool negative = false;
      if (j < s.size() && (s[j] == '-' || s[j] == '+')) negative = s[j++] == '-';
      int64_t number = 0;
      const std::size_t digits = j;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
        // Digits past the cap are consumed but not added, so a long run cannot overflow the 64-bit
        // number.
        if (number < 1'000'000'000) number = number * 10 + (s[j] - '0');
        ++j;
      }
      if (j > digits && j < s.size() && s[j] == '\\') {
        e.marks.emplace_back(plainLength, static_cast<int32_t>(negative ? -number : number));
        e.deviceText += IndexMark(plainLength);
        // Keeps the word that follows from getting a second index mark at the same position.
        afterMark = true;
        i = j + 1;
        skipBlanks(i);
        continue;
      }
    } else if (TagAt(s, i, "emp=") && i + 6 < s.size() && (s[i + 5] == '0' || s[i + 5] == '1') &&
               s[i + 6] == '\\') {
      e.deviceText += s[i + 5] == '1' ? GetEmphasisBeginTag() : GetEmphasisEndTag();
      i += 7;
      skipBlanks(i);
      continue;
    } else if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
      e.deviceText += '\\';
      plain('\\');
      i += 2;
      continue;
    }
    const char c = s[i++];
    if (IsBlank(c)) {
      insideWord = false;
    } else {
      if (!insideWord && !afterMark) e.deviceText += IndexMark(plainLength);
      insideWord = true;
    }
    e.deviceText += c;
    plain(c);
    afterMark = false;
  }
  if (!afterMark) e.deviceText += IndexMark(plainLength);
  return e;
}

void CEmbeddedCommandEngine2::Speak(const std::string& text) {
  queue_.push_back(MakeEntry(text));
  if (!speaking_) SpeakNext();
}

// While the device works, clearing pausePending_ makes the coming OnSectionDone take the normal
// end; with the queue emptied it reports the stop and starts nothing.
void CEmbeddedCommandEngine2::ShutUp() {
  pausePending_ = false;
  const bool waiting = !queue_.empty();
  queue_.clear();
  if (speaking_) {
    StopDevice();
  } else if (waiting || announced_) {
    // Paused with a text cut and waiting: nothing sounds, so nothing will
    // report its end.
    announced_ = false;
    Owner().NotifySpeechStopped(0);
  }
}

void CEmbeddedCommandEngine2::AudioPause() {
  if (!speaking_) return;
  // Set before the device is stopped, so that OnSectionDone cuts the text even when StopDevice
  // calls it directly.
  pausePending_ = true;
  StopDevice();
}

void CEmbeddedCommandEngine2::SpeakNext() {
  if (speaking_ || queue_.empty()) return;
  speaking_ = true;
  const CommandQueueEntry& front = queue_.front();
  std::string device = front.deviceText;
  while (!device.empty() && IsBlank(device.back())) device.pop_back();
  // A text cut at a bookmark on its very end has nothing left to send: "one\mrk=7\" paused after
  // position 3 leaves an empty device text. Its start and end are then run here, without the
  // device.
  if (!device.empty()) {
    SendText(GetCommandPrefix() + GetPitchCommand(pitch_) + GetSpeedCommand(speed_) +
             GetVolumeCommand(deviceVolume_) + front.deviceText);
  } else {
    OnIndex(-2);
    OnSectionDone();
  }
}

void CEmbeddedCommandEngine2::OnIndex(int64_t n) {
  if (n == -2) {
    if (!announced_) Owner().NotifySpeechStarted();
    announced_ = true;
    return;
  }
  if (n == -1) {
    OnSectionDone();
    return;
  }
  if (n < 0 || queue_.empty()) return;
  CommandQueueEntry& front = queue_.front();
  // marksReached moves past each bookmark, so none is reported twice, and a reply that skips
  // positions catches up: with marks at 4 and 8, a reply of 8 reports both.
  while (front.marksReached < front.marks.size() && front.marks[front.marksReached].first <= n)
    Owner().NotifyBookMark(0, front.marks[front.marksReached++].second);
}

void CEmbeddedCommandEngine2::OnSectionDone() {
  speaking_ = false;
  if (pausePending_) {
    pausePending_ = false;
    // With no bookmark reached, the entry stays whole and a resume starts it from its beginning.
    if (!queue_.empty() && queue_.front().marksReached > 0) {
      CommandQueueEntry& front = queue_.front();
      const int64_t p = front.marks[front.marksReached - 1].first;
      const std::string mark = IndexMark(p);
      const std::size_t at = front.deviceText.find(mark);
      if (at != std::string::npos) {
        // The index marks left in the device text keep their old numbers, so later replies still
        // match the positions in marks.
        front.deviceText.erase(0, at + mark.size());
        // The plain text after character p.
        int64_t chars = 0;
        std::size_t cut = 0;
        for (; cut < front.plainText.size(); ++cut) {
          if (!StartsCharacter(front.plainText[cut])) continue;
          if (chars == p) break;
          ++chars;
        }
        front.plainText.erase(0, cut);
      }
    }
  } else {
    if (!queue_.empty()) queue_.pop_front();
    announced_ = false;
    Owner().NotifySpeechStopped(0);
    // Texts queued meanwhile are spoken, each with its own start and stop.
    if (!queue_.empty() && !restartRequested_) SpeakNext();
  }
  if (restartRequested_) {
    restartRequested_ = false;
    if (!queue_.empty()) SpeakNext();
  }
}

// A device at rest needs no restart, as SpeakNext puts the current settings before each text.
// Otherwise the pause path cuts the text and OnSectionDone sends the rest at once.
void CEmbeddedCommandEngine2::Restart() {
  if (!speaking_) return;
  restartRequested_ = true;
  AudioPause();
}

void CEmbeddedCommandEngine2::SetPitch(int32_t pitch) {
  pitch_ = static_cast<int16_t>(pitch);
  Restart();
}

void CEmbeddedCommandEngine2::SetSpeed(int32_t speed) {
  speed_ = speed;
  Restart();
}

void CEmbeddedCommandEngine2::SetVolume(int32_t volume) {
  volume_ = DeviceVolumeArgument(volume);
  deviceVolume_ = LevelFromVolume(volume_, deviceVolumeMin_, deviceVolumeMax_);
  Restart();
}

// The record's volume is in device units; as a voice volume it maps back
// to the same device value.
void CEmbeddedCommandEngine2::SetVolumeRange(int32_t minimum, int32_t maximum, int32_t current) {
  deviceVolumeMin_ = minimum;
  deviceVolumeMax_ = maximum;
  // std::clamp needs its bounds in order, and this also accepts a range that runs downwards, such
  // as 99 to 0.
  deviceVolume_ = std::clamp(current, std::min(minimum, maximum), std::max(minimum, maximum));
  volume_ = VolumeFromLevel(deviceVolume_, minimum, maximum);
  MinVolume = minimum;
  MaxVolume = maximum;
}

void CEmbeddedCommandEngine2::SetPitchRange(int32_t minimum, int32_t maximum, int32_t current) {
  MinPitch = minimum;
  MaxPitch = maximum;
  pitch_ = static_cast<int16_t>(current);
}

void CEmbeddedCommandEngine2::SetSpeedRange(int32_t minimum, int32_t maximum, int32_t current) {
  MinSpeed = minimum;
  MaxSpeed = maximum;
  speed_ = current;
}

}  // namespace vocalon
