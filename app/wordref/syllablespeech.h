// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_SYLLABLESPEECH_H
#define APP_WORDREF_SYLLABLESPEECH_H

// The text sent to the voice for one pronunciation, syllable by syllable:
// the phonemes in the notation of the voice's engine, a bookmark before
// each syllable (the syllables dialog counts them to highlight the
// syllable being spoken) and a pause between syllables, in the speech tag
// language ("\mrk=N\", "\Pau=N\", "\Pho="..."\").
//
// The dictionary notation: "-" a syllable break, " " a word break, “ the
// main stress and ” the second stress, each right after its syllable.
// The families of the commercial engines read the 8-bit phonetic letters
// of the original dictionaries (their tables below); the espeak-ng
// voices this program ships read the IPA pronunciations of its own
// dictionaries, as espeak-ng's phoneme mnemonics.
//
//   "poʊ“ni" for an espeak-ng voice:
//   \mrk=2\ \Pho="p'oU"\ \mrk=2\ \Pau=350\ \Pho="ni"\  (the whole text)

#include <cstdint>
#include <string>
#include <string_view>

namespace LexicalModule {

enum class SyllableEngineFamily { kNone, kFlexTalk, kScanSoft, kViaVoice, kEspeak, kBritishPhoTag, kPhoTag };

struct VoiceFacts {
  std::string productName;
  int32_t language = -1;
  bool supportsPhoTag = false;
};

// The first family whose test the voice passes (product names are matched
// with the case of letters significant).
SyllableEngineFamily FamilyOf(const VoiceFacts& voice);

// The text for the voice, or "" when it belongs to no family.
std::string SyllableSpeechText(std::string_view pronunciation, SyllableEngineFamily family);

// The phoneme translations and mark-ups of each family.
std::string FlexTalkPhonemes(std::string_view pronunciation);
std::string FlexTalkMarkup(std::string_view phonemes);
std::string ScansoftPhonemes(std::string_view pronunciation);
std::string ScansoftMarkup(std::string_view phonemes);
std::string PhoTagPhonemes(std::string_view pronunciation);
std::string PhoTagMarkup(std::string_view phonemes);
std::string BritishPhoTagPhonemes(std::string_view pronunciation);
std::string BritishPhoTagMarkup(std::string_view phonemes);
std::string ViaVoicePhonemes(std::string_view pronunciation);
std::string ViaVoiceMarkup(std::string_view phonemes);
std::string ViaVoiceSyllable(std::string_view syllable);
// An IPA syllable as espeak-ng's mnemonics ("spɛ" -> "spE").
std::string EspeakMnemonics(std::string_view ipa);
std::string EspeakMarkup(std::string_view pronunciation);

}  // namespace LexicalModule

#endif  // APP_WORDREF_SYLLABLESPEECH_H
