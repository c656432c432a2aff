// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/language.h"
#include "app/core/tests/nullcore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/errors.h"

namespace Language {
namespace {

// Checks the language tables and the settings kept per language. An identifier holds the primary
// language in its low ten bits and the regional variant above them, and most lookups here use only
// the primary part: 0x0409 and 0x0809 both come down to 9, English. The tests go from names to
// identifiers and back, build the speaker list from fake voices, store speed and voice, and read
// locale names. The speaker list and the voice choices are shared by the program, so tests that
// fill them empty them again.
TEST(Language, NamesAndIdentifiers) {
  struct Case {
    int id;
    const char* name;
  } cases[] = {
      {0x0409, "English"}, {0x0809, "English"}, {0x040C, "French"}, {0x0C0C, "French"},
      {0, "Unknown"},      {23, "Unknown"},     {40, "Unknown"},    {26 | (3 << 10), "Croatian"},
      {97, "Nepali"}};
  for (const Case& c : cases) EXPECT_EQ(GetLangNameFromID(c.id), c.name) << c.id;
  EXPECT_TRUE(LangIsEnglish(0x0809));
  EXPECT_TRUE(LangIsFrench(0x0C0C));
  EXPECT_TRUE(SamePrimaryLanguage(0x0409, 0x0809));
  EXPECT_FALSE(LangIsDutch(0x0409));
  // Letter case is ignored. The name Unknown gives -1, while a name that is not in the table gives
  // 0.
  struct Back {
    const char* name;
    int id;
  } back[] = {{"SERBIAN", 26}, {"Kazak", 63}, {"Unknown", -1}, {"Klingon", 0}, {"gERMAN", 7}};
  for (const Back& b : back) EXPECT_EQ(GetLangIDFromName(b.name), b.id) << b.name;
  // The reading and recognition languages: English for every other name.
  const Back supported[] = {{"Spanish", 10}, {"GERMAN", 7},  {"french", 12}, {"Italian", 16},
                            {"dutch", 19},   {"English", 9}, {"Serbian", 9}, {"", 9}};
  for (const Back& b : supported) EXPECT_EQ(SupportedLangIDFromName(b.name), b.id) << b.name;
}

TEST(Language, SpeakerListInTheOrderOfTheVoices) {
  struct Voices : app::testing::NullLanguagePorts {
    // Four voices make three entries: the two English ones share one, 0x0407 is German, and 1023
    // has no name and is listed as Unknown. Voice numbers start at 1, hence the n - 1 below.
    std::vector<int32_t> voices = {0x0409, 0x0809, 0x0407, 1023};
    int16_t GetVoiceCount() override { return static_cast<int16_t>(voices.size()); }
    int32_t VoiceLanguage(int16_t n) override { return voices[static_cast<std::size_t>(n - 1)]; }
  } voices;
  app::SpeakerLanguageList = {};
  BuildAvailableVocalonLangList(voices);
  BuildAvailableVocalonLangList(voices);  // a second build adds nothing
  ASSERT_EQ(SpeakerLanguageCount(), 3);
  EXPECT_EQ(sSpeakerLanguageListItem(1), "English");
  // The identifier comes as text and holds only the primary language: 0x0407 without its variant
  // is 7.
  EXPECT_EQ(nSpeakerLanguageListItem(2), "7");
  EXPECT_EQ(sSpeakerLanguageListItem(3), "Unknown");
  int reports = 0;
  // Past the end, item 4 is empty without a report, but item 0 is below the first valid number and
  // is reported once. The reporter refers to a local counter, so it is removed before the test
  // returns.
  zt::SetReporter([&](bool, std::string_view) { ++reports; });
  EXPECT_EQ(sSpeakerLanguageListItem(4), "");
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(sSpeakerLanguageListItem(0), "");
  EXPECT_EQ(reports, 1);
  zt::SetReporter(nullptr);
  EXPECT_TRUE(SpeakerLangOnList("german"));
  // 0x0C07 is another variant of German and is served by the 0x0407 voice. No voice speaks French.
  EXPECT_TRUE(SomeVoiceAvailable(0x0C07, voices));
  EXPECT_FALSE(SomeVoiceAvailable(0x040C, voices));
  app::SpeakerLanguageList = {};
}

TEST(Language, VoiceAndSpeedPerLanguage) {
  struct Ports : app::testing::NullLanguagePorts {
    void SetDefaultVoice(int16_t v) override { defaultVoice = v; }
    void SetStatusText(const std::string& s) override { status = s; }
    int32_t ReadingLanguage() override { return 0x040C; }
    int16_t defaultVoice = -1;
    std::string status;
  } services;
  PrefFileModule::PrefFiles prefs;
  // Stored under one English variant and read under another: the speed belongs to the primary
  // language.
  SetLanguageSpeed(0x0809, 190);
  EXPECT_EQ(GetLanguageSpeed(0x0409, prefs), 190);
  int16_t& defaultVoice = services.defaultVoice;
  SetLanguageVoice(0x0409, 3, services);
  EXPECT_EQ(defaultVoice, 3);
  SetLanguageVoice(0x0816, 4, services);  // Portuguese is not kept in memory
  // 170 is the speed that comes back when nothing is stored for the language.
  EXPECT_EQ(GetLanguageSpeed(0x0816, prefs), 170);
  std::string& status = services.status;
  ShowLanguageStatus(services);
  EXPECT_EQ(status, "Reading Language is French and Scanning Language is English.");
  app::LanguageVoiceChoice = {};
}

TEST(Locale, IdentifiersOfLocaleNames) {
  struct Case {
    // The encoding after the dot and the modifier after the @ sign do not count. C and an empty
    // name give 0.
    const char* locale;
    int id;
  } cases[] = {{"en_US.UTF-8", 0x0409}, {"en_GB", 0x0809}, {"ja_JP.UTF-8", 0x0411},
               {"fr_CA@euro", 0x0C0C},  {"C", 0},          {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(LocaleNameToLangID(c.locale), c.id) << c.locale;
  const char* saved = std::getenv("LC_ALL");
  // A copy, because setenv may make the text behind the getenv pointer invalid.
  const std::string keep = saved ? saved : "";
  setenv("LC_ALL", "en_US.UTF-8", 1);
  EXPECT_TRUE(LocaleModule::IsUSEnglishLocale());
  // The answer changes within one process, so the locale is looked up at each call and not
  // remembered.
  setenv("LC_ALL", "en_GB.UTF-8", 1);
  EXPECT_FALSE(LocaleModule::IsUSEnglishLocale());
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

}  // namespace
}  // namespace Language
