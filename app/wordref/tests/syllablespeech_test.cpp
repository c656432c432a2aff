// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/syllablespeech.h"

#include <gtest/gtest.h>

#include "platform/core/text.h"

namespace LexicalModule {
namespace {

// A pronunciation of the original dictionaries' 8-bit notation, by codes.
std::string P(std::initializer_list<char32_t> codes) { return zt::text::Encode(std::u32string(codes)); }

// In the expected FlexTalk strings this mark stands right in front of the stressed syllable: cat
// gives "kat, and about gives & followed by "bWt.
const std::string Q = "\"";
// Closes one phoneme block, pauses and opens the next. It begins with the closing quotation mark
// of the block before it and ends with the opening one of the block after it, so it can be dropped
// into the middle of a quoted phoneme string.
const std::string kSep = "\"\\ \\mrk=2\\ \\Pau=350\\ \\Pho=\"";

TEST(SyllableSpeech, WorkedExamples) {
  using F = SyllableEngineFamily;
  const std::string cat = P({U'k', 178, U't'});
  // Code 8220 follows the stressed syllable and parts it from the next one as well. For ViaVoice
  // this word must give 1pIk.0CR: the 1 has moved to the front of its syllable and the dot stands
  // where 8220 was.
  const std::string picture = P({U'p', 185, U'k', 8220, U'c', U'h', 8230, U'r'});
  const std::string button = P({U'b', 190, U't', 8220, U'n'});
  // Here the unstressed syllable comes first, parted by a hyphen, and the stress code ends the
  // string with no syllable behind it. For PhoTag the closing 1 still counts as a break, so the
  // expected text ends with an empty phoneme block.
  const std::string about = P({8230, U'-', U'b', U'o', U'u', U't', 8220});
  struct Case {
    std::string pronunciation;
    F family;
    std::string phonemes;
    std::string text;
  };
  // The phonemes show the breaks in the family's own form and the text puts a pause there. The 1
  // in "p ih k 1 ch ax r" stays and the pause follows it, while the dot in "p ih k . t + sh ax r"
  // gives way to the pause.
  const Case cases[] = {
      {cat, F::kFlexTalk, Q + "kat", "\\!r1.5 \\mrk=1\\ \\( " + Q + "kat \\). \\mrk=3\\"},
      {cat, F::kPhoTag, "k ae t", "\\mrk=2\\ \\Pho=\"k ae t\"\\"},
      {cat, F::kViaVoice, "1kAt", "\\mrk=2\\\\xSPR=`[1kAt]\\"},
      {picture, F::kPhoTag, "p ih k 1 ch ax r", "\\mrk=2\\ \\Pho=\"p ih k 1" + kSep + "ch ax r\"\\"},
      {picture, F::kBritishPhoTag, "S1 p ih k . t + sh ax r",
       "\\mrk=2\\ \\Pho=\"S1 p ih k" + kSep + "t + sh ax r\"\\"},
      {picture, F::kViaVoice, "1pIk.0CR", "\\mrk=2\\\\xSPR=`[1pIk]\\\\mrk=2\\\\Pau=350\\\\xSPR=`[0CR]\\"},
      {button, F::kViaVoice, "1bHt.n", "\\mrk=2\\\\xSPR=`[1bHt]\\\\mrk=2\\\\Pau=350\\\\xSPR=`[N]\\"},
      {about, F::kFlexTalk, "&" + Q + "bWt",
       "\\!r1.5 \\mrk=1\\ \\( & \\) \\mrk=2\\ \\Pau=350\\ \\!br \\( " + Q + "bWt \\). \\mrk=3\\"},
      {about, F::kScanSoft, "$.'ba&Ut", ""},
      {about, F::kPhoTag, "ax- b aw t 1", "\\mrk=2\\ \\Pho=\"ax" + kSep + "b aw t 1" + kSep + "\"\\"},
  };
  for (const Case& c : cases) {
    std::string phonemes;
    // A family without a case here leaves the phonemes empty, so a new row for one fails unless it
    // expects an empty string.
    switch (c.family) {
      case F::kFlexTalk: phonemes = FlexTalkPhonemes(c.pronunciation); break;
      case F::kScanSoft: phonemes = ScansoftPhonemes(c.pronunciation); break;
      case F::kPhoTag: phonemes = PhoTagPhonemes(c.pronunciation); break;
      case F::kBritishPhoTag: phonemes = BritishPhoTagPhonemes(c.pronunciation); break;
      case F::kViaVoice: phonemes = ViaVoicePhonemes(c.pronunciation); break;
      default: break;
    }
    EXPECT_EQ(phonemes, c.phonemes) << static_cast<int>(c.family) << " " << c.pronunciation;
    // An empty text means the row checks the phonemes alone. The ScanSoft row uses this, as its
    // text is put together after the loop.
    if (!c.text.empty()) {
      EXPECT_EQ(SyllableSpeechText(c.pronunciation, c.family), c.text) << static_cast<int>(c.family);
    }
  }
  // The ScanSoft mark-up: escape sequences around each break.
  const std::string e = "\x1b/+";
  EXPECT_EQ(SyllableSpeechText(about, F::kScanSoft),
            "\\Mrk=1\\ " + e + "$" + e + " \\mrk=2\\ " + e + std::string(15, '#') + "'ba&Ut" + e);
}

// A word of one syllable without a stress code is taken as stressed by four of the families, each
// with its own mark in front. PhoTag is the exception and gets the bare phonemes.
TEST(SyllableSpeech, WithoutBreaksTheMainStressGoesInFront) {
  const std::string t = P({U't', 178, U'p'});
  EXPECT_EQ(FlexTalkPhonemes(t), Q + "tap");
  EXPECT_EQ(ScansoftPhonemes(t), "'t@p");
  EXPECT_EQ(BritishPhoTagPhonemes(t), "S1 t ae p");
  EXPECT_EQ(ViaVoicePhonemes(t), "1tAp");
  EXPECT_EQ(PhoTagPhonemes(t), "t ae p");
  // Characters outside the table, digits included, go on unchanged.
  EXPECT_EQ(PhoTagPhonemes("x9"), "x 9");
}

TEST(SyllableSpeech, FamiliesOfVoices) {
  using F = SyllableEngineFamily;
  struct Case {
    VoiceFacts voice;
    F family;
  };
  // The product name is tried first, and a match holds whatever the last value is, as the TTS3000
  // row shows. The spelling matters: Scansoft is a family by name, ScanSoft is not. A name that
  // matches nothing needs the last value to be true, and then language 2057 gives the British set
  // and 1033 the plain one.
  const Case cases[] = {
      {{"FlexTalk 3", 1033, true}, F::kFlexTalk},
      {{"Acme Scansoft voice", 1033, true}, F::kScanSoft},
      {{"L&H TTS3000", 1033, false}, F::kScanSoft},
      {{"IBM ViaVoice", 1033, false}, F::kViaVoice},
      {{"Eloquence", 1033, false}, F::kViaVoice},
      {{"eSpeak NG", 1033, true}, F::kEspeak},
      {{"Acme ScanSoft voice", 2057, true}, F::kBritishPhoTag},
      {{"Acme ScanSoft voice", 1033, true}, F::kPhoTag},
      {{"Acme ScanSoft voice", 2057, false}, F::kNone},
      {{"flextalk", 1033, false}, F::kNone},  // case counts
      {{"", -1, false}, F::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(FamilyOf(c.voice), c.family) << c.voice.productName;
}

// The voices this program ships speak the IPA pronunciations of its own
// dictionaries, one syllable per phoneme block.
TEST(SyllableSpeech, EspeakVoicesGetTheirOwnMnemonics) {
  struct Case {
    const char* pronunciation;
    std::string text;
  };
  const Case cases[] = {
      {"poʊ“ni", "\\mrk=2\\ \\Pho=\"p'oU\"\\ \\mrk=2\\ \\Pau=350\\ \\Pho=\"ni\"\\"},
      {"ɛk-spɛ“ɹɪ-mənt",
       "\\mrk=2\\ \\Pho=\"Ek\"\\ \\mrk=2\\ \\Pau=350\\ \\Pho=\"sp'E\"\\ \\mrk=2\\ \\Pau=350\\ \\Pho=\"rI\"\\ "
       "\\mrk=2\\ \\Pau=350\\ \\Pho=\"m@nt\"\\"},
      {"kæt", "\\mrk=2\\ \\Pho=\"kat\"\\"},
      {"dɪk“ʃə-nɛ”ɹi", "\\mrk=2\\ \\Pho=\"d'Ik\"\\ \\mrk=2\\ \\Pau=350\\ \\Pho=\"S@\"\\ \\mrk=2\\ \\Pau=350\\ "
                       "\\Pho=\"n,E\"\\ \\mrk=2\\ \\Pau=350\\ \\Pho=\"ri\"\\"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SyllableSpeechText(c.pronunciation, SyllableEngineFamily::kEspeak), c.text) << c.pronunciation;
  // Nothing of the pronunciation can end a phoneme block or open a tag.
  const std::string odd = SyllableSpeechText("a\"\\mrk=9\\b", SyllableEngineFamily::kEspeak);
  // The text has mrk=2 tags of its own, so the search is for the 9 that could come from the
  // pronunciation alone.
  EXPECT_EQ(odd.find("mrk=9"), std::string::npos) << odd;
  for (auto family : {SyllableEngineFamily::kPhoTag, SyllableEngineFamily::kFlexTalk}) {
    // The families' own pauses are 350, which this search cannot match.
    const std::string text = SyllableSpeechText("a\"\\Pau=9\\b", family);
    EXPECT_EQ(text.find("\\Pau=9"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace LexicalModule
