// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_FUZZ_FUZZCHECKS_H
#define CONTROLS_SPEECH_FUZZ_FUZZCHECKS_H

// What must hold for any input, shared by the fuzz entry points and the
// robustness test.  Each returns an empty text when all is well, else what
// went wrong.

#include <string>
#include <string_view>

namespace vocalon::fuzz {

// The tag parser, its SSML form (well-formed XML, no markup from the text),
// the speak infos and the insertion control.
std::string CheckTaggedText(std::string_view input);
// The RTF tokenizer and the massager in both modes.
std::string CheckRtf(std::string_view input);

}  // namespace vocalon::fuzz

#endif  // CONTROLS_SPEECH_FUZZ_FUZZCHECKS_H
