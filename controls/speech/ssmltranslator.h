// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_SSMLTRANSLATOR_H
#define CONTROLS_SPEECH_SSMLTRANSLATOR_H

// Turns EmbeddedCommandText into the SSML that espeak-ng reads
// (espeak_Synth with espeakSSML | espeakCHARS_UTF8 | espeakPHONEMES).
//
//   bookmark N (N != 0)  <mark name="N"/>, nothing after it: a character
//                        there is spoken as a pause
//   pause N (N != 0)     <break time="Nms"/>
//   phonemes "p"         [[p]]   (espeak's own phoneme input)
//   emphasis             the voice's emphasis texts, only when the
//                        emphasis state changes
//   spd, vol, pit, Vce,  removed; an unclosed unrecognised tag ends the
//   other tags           text
//   "\\"                 one backslash
//
// The text between tags is never markup: &, <, >, " and ' are written as
// entities, characters XML cannot hold become blanks, and "[[" is broken
// up so that it cannot start phoneme input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vocalon {

struct SsmlOptions {
  // The voice's emphasis texts (markup of the voice record, trusted).
  std::string emphasisBegin;
  std::string emphasisEnd;
  // Wrap the result in <speak>...</speak>.
  bool wrapInSpeak = true;
};

struct SsmlMark {
  int64_t number = 0;
  std::size_t sourceOffset = 0;  // character of the tag in the tagged text
  std::size_t afterOffset = 0;   // character just after the tag
};

class SsmlText {
 public:
  const std::string& Ssml() const { return ssml_; }
  const std::vector<SsmlMark>& Marks() const { return marks_; }
  // Character of the tagged text that produced the SSML character at
  // ssmlOffset (0-based code points, as espeak-ng counts its text
  // positions); markup maps to the source character after it.
  std::size_t SourceOffset(std::size_t ssmlOffset) const;
  // True when "\Emp=" stood with a value other than 0 or 1 (taken as the
  // end of emphasis); the voice may log it.
  bool HadEmphasisSyntaxError() const { return emphasisSyntaxError_; }

 private:
  friend SsmlText TranslateToSsml(std::string_view, const SsmlOptions&);
  struct Anchor {
    std::size_t ssml;
    std::size_t source;
    bool linear;
  };
  std::string ssml_;
  std::vector<SsmlMark> marks_;
  std::vector<Anchor> anchors_;
  bool emphasisSyntaxError_ = false;
};

SsmlText TranslateToSsml(std::string_view taggedText, const SsmlOptions& options = {});

// Writes text as XML character data or attribute value.
void AppendXmlEscaped(std::string& out, std::string_view text);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_SSMLTRANSLATOR_H
