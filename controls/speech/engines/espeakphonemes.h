// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_ENGINES_ESPEAKPHONEMES_H
#define CONTROLS_SPEECH_ENGINES_ESPEAKPHONEMES_H

// The phonemes espeak-ng gives a text, for the dictionaries'
// pronunciations: through the one owner of espeak-ng's state, so it never
// runs beside a synthesis.

#include <string>
#include <string_view>

namespace vocalon {

// espeak-ng's IPA of the text in the voice's language: phonemes separated
// by "_", words by blanks, a stress mark in front of a stressed vowel; ""
// when espeak-ng cannot start or load the voice.  Blocks while a
// synthesis holds espeak-ng.
std::string EspeakSeparatedIpa(std::string_view text, const std::string& voice = "en-us");

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_ENGINES_ESPEAKPHONEMES_H
