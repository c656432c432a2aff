// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/espeakvoices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/speech/engines/espeakengine.h"
#include "controls/speech/engines/espeakparameters.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

using namespace vocalon;

// The engine rates must rise strictly from 80 to 525, so no two listed speeds share a rate and a
// rate can be traced back to one table entry.
TEST(EspeakParameters, SpeedTableListsTheRatesWithEspeakWordsPerMinute) {
  const uint32_t listed[] = {60,  65,  75,  85,  95,  105, 115, 130, 145, 160, 180,
                             200, 225, 250, 280, 310, 345, 390, 435, 485, 540};
  SpeedTable table = EspeakSpeedTable();
  // This has to stop the test on a mismatch, because the loop runs to the table's size and would
  // read past the end of the 21 listed values if the table were longer.
  ASSERT_EQ(table.size(), std::size(listed));
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table[i].listed, listed[i]);
    // Every step is a different espeak-ng rate, within what it can speak.
    EXPECT_GE(table[i].engine, 80);
    EXPECT_LE(table[i].engine, 525);
    // The first entry has no predecessor, and with an unsigned index i - 1 would wrap round.
    if (i > 0) {
      EXPECT_GT(table[i].engine, table[i - 1].engine);
    }
  }
  EXPECT_EQ(table.front().engine, 80);
  // Index 10 is the middle of the 21 entries, the one listed as 180.
  EXPECT_EQ(table[10].engine, 175);  // rate 0: espeak-ng's default
  EXPECT_EQ(table.back().engine, 525);
}

TEST(EspeakParameters, PitchIsClampedToItsRangeAndCentredOnEspeaksDefault) {
  // Only the low 16 bits count, read as a signed number, and the clamp to 1..21 comes after that.
  // So 0x10005 gives 5, while 0xFFFF is -1 and ends at 1, not at 21.
  struct Case {
    int32_t in, stored;
  } cases[] = {{0, 1}, {1, 1}, {11, 11}, {21, 21}, {40, 21}, {-5, 1}, {0x10005, 5}, {0xFFFF, 1}};
  for (const Case& c : cases) EXPECT_EQ(ClampEspeakPitch(c.in), c.stored) << c.in;
  // Each pitch step is worth 5, counted from 1: (11 - 1) * 5 = 50, and 16 gives the 75 in the
  // element below.
  EXPECT_EQ(EspeakPitchValue(1), 0);
  EXPECT_EQ(EspeakPitchValue(11), 50);
  EXPECT_EQ(EspeakPitchValue(21), 100);
  EXPECT_EQ(EspeakPitchElement(16), "<prosody pitch=\"75\">");
}

TEST(EspeakParameters, VolumeMapsOntoZeroToHundredAndBack) {
  // Both directions round to the nearest value: 655 * 100 / 65535 is just under 1 and gives 1, and
  // 50 goes back as 32767.5, rounded up to 32768. Volumes above 65535 are capped, so 70000 reads
  // back as 65535.
  struct Case {
    int32_t volume, engine, readBack;
  } cases[] = {
      {0, 0, 0}, {65535, 100, 65535}, {32768, 50, 32768}, {655, 1, 655}, {70000, 100, 65535}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(ToEspeakVolume(c.volume), c.engine);
    EXPECT_EQ(FromEspeakVolume(c.engine), c.readBack);
  }
}

TEST(EspeakParameters, EmphasisTagsByMode) {
  const std::string select = "<voice name=\"German\">";
  // Where a mode uses both elements, the end text closes them in reverse order, prosody before
  // voice, to keep the markup nested. Modes without tags, such as 0 and 3, give two empty strings.
  struct Case {
    int32_t mode;
    std::string begin, end;
  } cases[] = {
      {0, "", ""},
      {1, select, "</voice>"},  // mode 1 passes the voice's texts as they are
      {2, "<prosody pitch=\"90\">", "</prosody>"},
      {4, select + "<prosody pitch=\"50\">", "</prosody></voice>"},
      {3, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The last argument is a pitch on the 1..21 scale. Mode 2 uses it, (19 - 1) * 5 = 90, while
    // mode 4 has 50 in spite of it.
    auto tags = MakeEspeakEmphasisTags(c.mode, select, "</voice>", 19);
    EXPECT_EQ(tags.begin, c.begin);
    EXPECT_EQ(tags.end, c.end);
  }
  // The name goes into a quoted attribute, so a bare ampersand or quote in it would break the
  // markup.
  EXPECT_EQ(EspeakVoiceSelectText("A&B \"x\""), "<voice name=\"A&amp;B &quot;x&quot;\">");
}

TEST(EspeakParameters, LanguageIdentifiersFromEspeakLanguageNames) {
  // The names are tried in order, ignoring case, and unknown ones are skipped. If none is known,
  // or the list is empty, the identifier is 0.
  struct Case {
    std::vector<std::string> languages;
    uint16_t id;
  } cases[] = {
      {{"en-us", "en"}, 0x0409},
      {{"en-gb", "en"}, 0x0809},
      {{"en-gb-scotland", "en"}, 0x0809},
      {{"EN-US"}, 0x0409},
      {{"en-029", "en"}, 0x2409},
      {{"fr-fr", "fr"}, 0x040c},
      {{"de"}, 0x0407},
      {{"it"}, 0x0410},
      {{"es"}, 0x0c0a},
      {{"nl"}, 0x0413},
      {{"pt-br", "pt"}, 0x0416},
      {{"pt", "pt-pt"}, 0x0816},
      {{"ru"}, 0x0419},
      {{"cmn", "zh-cmn", "zh"}, 0x0804},
      {{"ja"}, 0x0411},
      {{"ko"}, 0x0412},
      {{"qya", "de"}, 0x0407},  // the first one known
      {{"chr-US-Qaaa-x-west"}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) {
    // Calling front() on an empty vector is undefined, and the last case has no languages.
    SCOPED_TRACE(c.languages.empty() ? "(none)" : c.languages.front());
    EXPECT_EQ(LanguageIdForEspeak(c.languages), c.id);
  }
}

// Fills in just the name and the maker, which is all the ordering test below needs.
CVocalonInfo Made(const std::string& name, const std::string& maker) {
  CVocalonInfo info;
  info.ModeInfo.szModeName = name;
  info.ModeInfo.szMfgName = maker;
  return info;
}

std::vector<std::string> Names(const std::vector<CVocalonInfo>& list) {
  std::vector<std::string> out;
  for (const auto& info : list) out.push_back(info.ModeInfo.szModeName);
  return out;
}

// The first record found waits until another of its maker turns up and goes in just before it, or
// at the end if none does. With A of X, B of Y and C of X, A waits, B is listed, then C brings A
// in ahead of it: B, A, C.
TEST(EspeakVoices, FirstRecordIsHeldBackUntilOneOfItsMaker) {
  using Names_ = std::vector<std::string>;
  struct Case {
    std::vector<CVocalonInfo> found;
    Names_ listed;
  } cases[] = {
      {{Made("A", "X"), Made("B", "Y"), Made("C", "X")}, {"B", "A", "C"}},
      {{Made("A", "X"), Made("B", "Y")}, {"B", "A"}},
      {{Made("A", "X"), Made("B", "X"), Made("C", "X")}, {"A", "B", "C"}},
      {{Made("A", "X")}, {"A"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // The list already holds a record of maker X. It must stay in front and must not release the
    // held record, or the first case would give A, B, C.
    std::vector<CVocalonInfo> list{Made("earlier", "X")};
    AppendHeldBackFirst(list, c.found);
    Names_ expected{"earlier"};
    expected.insert(expected.end(), c.listed.begin(), c.listed.end());
    EXPECT_EQ(Names(list), expected);
  }
}

// The result points into the list, so it is valid only while the vector is neither changed nor
// destroyed. It is null when no record has the name.
const CVocalonInfo* Find(const std::vector<CVocalonInfo>& list, const std::string& name) {
  for (const auto& info : list)
    if (info.ModeInfo.szModeName == name) return &info;
  return nullptr;
}

// Fresh roots, so the machine registry starts empty.
class ProbeFixture : public ::testing::Test {
 protected:
  // The roots member is built before this body runs and destroyed after the destructor's body, so
  // both resets happen while the scoped roots are in place.
  ProbeFixture() { zt::registry::RegistryControl::Reset(); }
  ~ProbeFixture() override { zt::registry::RegistryControl::Reset(); }
  zt::testing::ScopedRoots roots_;
};

TEST_F(ProbeFixture, OneRecordPerInstalledVoice) {
  std::vector<CVocalonInfo> list;
  AddSynthVoices(list);
  auto voices = EspeakEngine::ListVoices();
  ASSERT_EQ(list.size(), voices.size());
  for (const auto& info : list) {
    SCOPED_TRACE(info.ModeInfo.szModeName);
    EXPECT_EQ(info.engineKind, EngineKind::kSynth);
    EXPECT_EQ(info.ModeInfo.szMfgName, "eSpeak NG");
    EXPECT_EQ(info.ModeInfo.szProductName, "eSpeak NG");
    EXPECT_EQ(info.ModeInfo.szSpeaker, info.ModeInfo.szModeName);
    EXPECT_FALSE(info.ModeInfo.gModeID.empty());
    EXPECT_TRUE(info.bUseVoiceThread);
    EXPECT_EQ(info.nVolume, 100);
    EXPECT_EQ(info.nPitch, 11);
    EXPECT_EQ(info.nSpeed, 11);
    EXPECT_EQ(info.nAudioFileSupport, kAudioFilesAvailable);
    EXPECT_TRUE(info.bRecommendedMinRate);
    EXPECT_EQ(info.szPitchFormat, "<prosody pitch=\"%d\">");
    EXPECT_EQ(info.szVoiceEnd, "</voice>");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(info.szVoiceBegin.rfind("<voice name=\"", 0), 0u);
    EXPECT_TRUE(info.szPronunciationFile.empty());
  }
  // The same maker throughout, so the order is espeak-ng's own.
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front().ModeInfo.szModeName, voices.front().name);
  const CVocalonInfo* us = Find(list, "English (America)");
  const CVocalonInfo* gb = Find(list, "English (Great Britain)");
  const CVocalonInfo* de = Find(list, "German");
  // Find gives null for a voice that is not installed, so the test has to end here before the
  // pointers are used.
  ASSERT_TRUE(us && gb && de);
  EXPECT_EQ(us->ModeInfo.languageId, 0x0409);
  EXPECT_EQ(gb->ModeInfo.languageId, 0x0809);
  EXPECT_EQ(de->ModeInfo.languageId, 0x0407);
  EXPECT_EQ(us->szVoiceBegin, "<voice name=\"English (America)\">");
  EXPECT_EQ(us->ModeInfo.wGender, kGenderMale);  // espeak-ng's voices say male
}

// Each file setting is looked up on its own: first in the key named after the voice, then under
// the language's default, then left empty.
TEST_F(ProbeFixture, FileSettingsFromTheVoiceKeyThenTheLanguageDefaults) {
  auto& registry = zt::registry::RegistryControl::Instance();
  auto root = registry.MachineRoot();
  registry.CreateKey(root, "Software\\ZNDL\\SAPIDrivers\\English (America)")
      .SetValue("PronunciationFile", "/tables/us-pron.txt");
  auto defaults = registry.CreateKey(root, "Software\\ZNDL");
  defaults.SetValue("Lang09_Pronunciation", "/tables/en-pron.txt");
  defaults.SetValue("Lang09_Phonetics", "/tables/en-phon.txt");
  defaults.SetValue("Lang07_Proofread", "/tables/de-proof.txt");

  // The registry values must be written before this call, since the records take their file
  // settings from it while they are being made.
  std::vector<CVocalonInfo> list;
  AddSynthVoices(list);
  const CVocalonInfo* us = Find(list, "English (America)");
  const CVocalonInfo* gb = Find(list, "English (Great Britain)");
  const CVocalonInfo* de = Find(list, "German");
  ASSERT_TRUE(us && gb && de);
  // The voice's own value wins over the Lang09 default, which is also set.
  EXPECT_EQ(us->szPronunciationFile, "/tables/us-pron.txt");
  // The voice's key exists but has no phonetics value, so this one setting still falls back to
  // Lang09.
  EXPECT_EQ(us->szPhoneticsFile, "/tables/en-phon.txt");
  // The only proofreading default is for Lang07, and it must not reach an English voice.
  EXPECT_EQ(us->szProofreadFile, "");
  // 0x0809: the low 8 bits name the language defaults.
  EXPECT_EQ(gb->szPronunciationFile, "/tables/en-pron.txt");
  EXPECT_EQ(de->szProofreadFile, "/tables/de-proof.txt");
  EXPECT_EQ(de->szPronunciationFile, "");
}

}  // namespace
