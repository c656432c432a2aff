// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_EMPHASIS_H
#define CONTROLS_SPEECH_EMPHASIS_H

// How a voice stresses a stretch of text, from its record's tag strings:
// mode 1 the engine's own emphasis texts, mode 2 a pitch change, mode 4 a
// switch to a second voice of the same engine.  And the per-voice ignore
// mark that the voice lists honour, kept in the registry.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vocalon {

struct CVocalonInfo;

enum EmphasisMode : int32_t {
  kEmphasisNone = 0,
  kEmphasisTag = 1,
  kEmphasisPitch = 2,
  kEmphasisVoice = 4,
};

// The modes a voice offers: 1 with an emphasis-on text, 2 with a pitch
// format (not for speakers whose name begins with "LH "), 4 with a voice
// select text.
int32_t EmphasisChoices(const CVocalonInfo& info);

// The mode SetEmphasisMode takes for a choice: the first allowed bit in
// the order 1, 2, 4; 0 for choice 0.  Throws error 114 when the choice
// allows none of the offered modes.
int32_t ChooseEmphasisMode(int32_t choice, int32_t offered);

// The first "%d" of format filled with value; the rest stays as written
// (the format comes from a voice record and is never a printf format).
std::string FillPitchFormat(std::string_view format, int32_t value);

struct EmphasisTexts {
  std::string begin;
  std::string end;
};
// Mode 1: the record's on and off texts.  Mode 2: the pitch format with
// the emphasis pitch, and with the current pitch.  Mode 4: the other
// voice's select text, and this voice's end text.  Otherwise empty.
EmphasisTexts MakeEmphasisTexts(int32_t mode, const CVocalonInfo& info, int32_t emphasisPitch,
                                int32_t currentPitch, const CVocalonInfo* otherVoice);

// The name of a voice's ignore mark: product, mode and speaker names one
// after the other.
std::string IgnoredVoiceName(const CVocalonInfo& info);
// The user's mark when there is one, else the machine's; registry
// failures read as not ignored.
bool IsVoiceIgnored(const CVocalonInfo& info);
// The marks of every voice at once, from one read of each root, as
// IsVoiceIgnored reads them one by one.
struct IgnoredVoices {
  std::unordered_set<std::string> folded;  // case-folded names of ignored voices
  bool Has(const CVocalonInfo& info) const;
};
IgnoredVoices ReadIgnoredVoices();
// How many marks this process has written: a list of ignored voices read
// before the count moved is out of date.
uint64_t IgnoreMarksWritten();
// Written under the machine root when it can be written, else the user's;
// 0 removes the mark.  A mark of the user's that would hide the new value
// is removed with it.  Registry failures are silent.
void SetVoiceIgnored(const CVocalonInfo& info, bool ignored);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_EMPHASIS_H
