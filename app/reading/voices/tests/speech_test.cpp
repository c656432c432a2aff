// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/spokenfeedback.h"

#include <cstdlib>
#include <utility>

#include "app/reading/voices/readmenus.h"
#include "app/reading/voices/tests/voicesfixture.h"
#include "app/reading/voices/voicechoice.h"
#include "controls/replacelist/cswaplexctrl.h"
#include "controls/speech/speechtags.h"

namespace voicetests {
namespace {

using namespace vocalonModule;

// Checks the speech services through the fixture's scripted engine. A test sets the frame's state,
// the settings and the list files, calls Voices, its speech ports or the voice-choice functions,
// and then compares the texts the engine was given, the boxes shown and the values stored. SetUp
// adds a chosen voice for three languages to what the fixture prepares. A test that wants other
// voices replaces the list before it first activates or looks one up, because the engine's
// callback reads that list when the voices are listed.
class SpeechTest : public VoicesFixture {
 protected:
  void SetUp() override {
    // The base comes first: it resets the global settings and makes the object behind V(), which
    // the lines below use.
    VoicesFixture::SetUp();
    app::MessageVoiceIndex = 1;
    // Voice numbers count from 1 in the fixture's list, and the language is the primary one, the
    // low ten bits of a voice's id: 0x0409 gives 9, 0x040C gives 12 and 0x0407 gives 7.
    Language::SetLanguageVoice(9, 1, V().Languages());
    Language::SetLanguageVoice(12, 2, V().Languages());
    Language::SetLanguageVoice(7, 3, V().Languages());
  }
  // The windows' spoken feedback, as the program hands it out.
  void SpeakButtonName(const std::string& text) {
    program->VoiceSpeechPorts().SpeakButtonName(text);
  }
  void SpeakControlText(const std::string& text) {
    program->VoiceSpeechPorts().SpeakControlText(text);
  }
  // A list file with the entries (find, replacement), not case-sensitive.
  std::string MakeList(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& entries) {
    // The folder may not exist yet, as with the "doc" folder of the list test below. The list is
    // saved and closed before the path is returned, so the voices open a finished file.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    swaplex::CSwaplexCtrl list;
    int32_t n = 0;
    EXPECT_EQ(list.CreateReplList(path, true, n), 0);
    for (const auto& [find, replacement] : entries) list.Add(find, replacement, false, n);
    EXPECT_EQ(list.Save(n), 0);
    list.Close(n);
    return path;
  }
  // The voice list of the English scripted voice.
  void VoiceList(const std::vector<std::pair<std::string, std::string>>& entries) {
    // The file name is put together from the voice's maker, product and language, without the
    // speaker. It must match the name the voices look for, or the list is never found and texts
    // come back unchanged.
    MakeList(app::Paths.UserDataFolder + "/Zandrel Scripted English.srp", entries);
  }
  // Runs the text through the speech control's own parser and looks for an item that is not plain
  // text. A doubled backslash must come out as text here, so the check doesn't depend on how the
  // doubling is written.
  static bool HasLiveTag(const std::string& text) {
    for (const auto& item : vocalon::ParseEmbeddedCommandText(text))
      if (item.kind != vocalon::TagKind::Text) return true;
    return false;
  }
};

// The document's list runs first, the voice's list second and the doubling of backslashes last.
// That order shows in the first case, where the backslashes come from a replacement and not from
// the document, yet reach the engine doubled.
TEST_F(SpeechTest, DocumentTextNeverBecomesATag) {
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  frame.doc = 3;
  // The frame hands out docList only for the tag in frame.doc, so both have to be set. "the cat
  // sat" becomes "the kitty sat" by this list and "the feline sat" by the voice's; in the other
  // order "kitty" would be spoken.
  frame.docList = MakeList(roots.Base() + "/pronunciations.srp",
                           {{"hello", "\\Vce=Speaker=Bob\\ hi"}, {"cat", "kitty"}});
  VoiceList({{"kitty", "feline"}});
  const struct {
    std::string text, spoken;
  } cases[] = {
      {"hello there", "\\\\Vce=Speaker=Bob\\\\ hi there"},  // the document's list
      {"a\\Vce=Speaker=Bob\\b", "a\\\\Vce=Speaker=Bob\\\\b"},  // the document itself
      {"the cat sat", "the feline sat"},  // document list first, then the voice's
      {"", " "},
      {"non\xC2\xA0" "breaking", "non breaking"},
  };
  for (const auto& c : cases) {
    // Emptied for each case so that the count of one below covers this text alone. The empty text
    // counts too: it is spoken as a single space, not dropped.
    script->spoken.clear();
    V().SpeakText(c.text);
    const auto said = Spoken();
    ASSERT_EQ(said.size(), 1u) << c.text;
    EXPECT_EQ(said[0], c.spoken);
    EXPECT_FALSE(HasLiveTag(said[0])) << said[0];
  }
}

// Replacements are tried at the start, middle and end of a text, twice in a row, and after
// accented letters. Those letters take two bytes each, so a mix-up of byte and character positions
// would splice the matches in the wrong place.
TEST_F(SpeechTest, ListsSpliceTheirMatchesInOrder) {
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  VoiceList({{"cat", "dog"}});
  const struct {
    std::string text, want;
  } cases[] = {{"a cat sat", "a dog sat"},
               {"the cat", "the dog"},
               {"no match here", "no match here"},
               {"\xC3\xA9t\xC3\xA9 cat cat", "\xC3\xA9t\xC3\xA9 dog dog"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(V().ChangePronunciation(c.text, false), c.want) << c.text;

  // A document with a list, then one without: only the voice list.
  frame.doc = 1;
  frame.docList = MakeList(roots.Base() + "/doc/pronunciations.srp", {{"sat", "rested"}});
  // The document's list turns "sat" into "rested" and the voice's list turns "cat" into "dog".
  // With the third argument true the document's list is left out, so "sat" stays.
  EXPECT_EQ(V().ChangePronunciation("a cat sat", false), "a dog rested");
  EXPECT_EQ(V().ChangePronunciation("a cat sat", false, true), "a dog sat");
  // With no file for the document, the list opened for the calls above must be closed again;
  // otherwise "rested" would still turn up in a document that has no list.
  frame.docList.clear();
  EXPECT_EQ(V().ChangePronunciation("a cat sat", false), "a dog sat");
  EXPECT_FALSE(V().PronState().LocalPronListOpen);

  // A damaged document list is reported and skipped; nothing else is lost.
  frame.docList = roots.Base() + "/bad.srp";
  zt::testing::WriteFile(frame.docList, "\x02garbage");
  // Cleared so that the comparison below sees just the reports of this one call.
  reports.clear();
  EXPECT_EQ(V().ChangePronunciation("a cat sat", false), "a dog sat");
  EXPECT_EQ(reports, (std::vector<std::string>{"vocalonModule.InitSrPronounceLocal"}));
}

// A list that did not exist before starts with one entry for "m.". Its replacement depends on the
// voice's language: both voices are activated with language 9, yet they get the French and the
// Spanish entry.
TEST_F(SpeechTest, NewFrenchAndSpanishListsGetTheLetterM) {
  voices = {{"Zoe", "Zandrel", "Scripted", 0x040C}, {"Eva", "Zandrel", "Scripted", 0x0C0A}};
  const struct {
    int16_t voice;
    const char* replacement;
  } cases[] = {{1, ", em"}, {2, "eme"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(V().ActivateVoice(c.voice, true, 9));
    V().InitSrPronounce();
    // A count of one shows that the new list holds nothing but this entry. It is case-sensitive,
    // so a capital "M." is left alone.
    ASSERT_EQ(V().srPronounce().Count(), 1);
    std::optional<swaplex::ReplItem> item;
    V().srPronounce().FirstReplItem(item);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->StrToFind, "m.");
    EXPECT_EQ(item->Replacement, c.replacement);
    EXPECT_TRUE(item->CaseSensitive);
  }
  // The changed list was saved when the voice changed.
  EXPECT_TRUE(std::filesystem::exists(app::Paths.UserDataFolder + "/Zandrel Scripted French.srp"));
}

// Both services switch from the active French voice to the English one. They differ in two ways: a
// control text has its backslashes doubled and counts as reading's route, while a button name goes
// out unchanged and does not count.
TEST_F(SpeechTest, ButtonNamesAndControlTexts) {
  ASSERT_TRUE(V().ActivateVoice(2, true, 12));  // reading in French
  app::SpeakButtonsOn = app::SpeakMessagesOn = true;
  SpeakButtonName("Open \\file");
  EXPECT_EQ(frame.readingHandedOn, 0);          // a name's end is not reading's
  EXPECT_EQ(V().GetActiveVoiceLanguage(), 0x0409);  // the English voice speaks it
  SpeakControlText("Folder C:\\work");
  EXPECT_EQ(frame.readingHandedOn, 1);
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"Open \\file", "Folder C:\\\\work"}));

  // Not while reading, closing or testing the voice.
  script->spoken.clear();
  // One condition is switched on at a time and switched off again, which shows that each is enough
  // by itself to keep both services silent.
  for (bool* flag : {&frame.reading, &app::ProgramClosing, &frame.speechTest}) {
    *flag = true;
    SpeakButtonName("Zoom");
    SpeakControlText("Zoom");
    *flag = false;
  }
  EXPECT_TRUE(Spoken().empty());
}

// When no English voice can be activated, the first attempt shows one box and switches the running
// setting off, so a second text brings no second box. Only the value in memory changes; nothing is
// written to the preferences.
TEST_F(SpeechTest, WithoutAnEnglishVoiceFeedbackTurnsItselfOff) {
  voices = {{"Zoe", "Zandrel", "Scripted", 0x040C}};
  // SetUp chose voice 1 for English, but in this list voice 1 is French. Both choices go back to
  // 0, meaning no voice, or the English feedback would be sent to the French voice.
  Language::SetLanguageVoice(9, 0, V().Languages());
  app::MessageVoiceIndex = 0;
  ASSERT_TRUE(V().ActivateVoice(1, true, 12));
  app::SpeakButtonsOn = app::SpeakMessagesOn = true;
  SpeakControlText("Hello");
  SpeakControlText("Hello again");
  EXPECT_FALSE(app::SpeakMessagesOn);
  EXPECT_EQ(frame.boxes, (std::vector<std::string>{"Invalid speaker. (Language = 9)"}));
  EXPECT_EQ(Pref("SpeakMessagesOn"), "~");  // the stored setting is left alone

  // A button name that reached no voice turns the names off.
  V().ReleaseVoices();
  // With the voices released and no English voice to activate, the name can't be spoken, and that
  // failure clears SpeakButtonsOn.
  SpeakButtonName("Read");
  EXPECT_FALSE(app::SpeakButtonsOn);
}

// A message switches from the German voice to the English one and sets the output to the user's
// volume, here 80 percent of 65535, which is 52428, although silent reading is on. The German
// voice stays behind as the previous one, so returning to it can be a swap.
TEST_F(SpeechTest, MessagesComeThroughTheSeamInTheEnglishVoice) {
  ASSERT_TRUE(V().ActivateVoice(3, true, 7));
  app::SilentReading = true;
  app::Settings.Volume = 80;
  EXPECT_TRUE(program->VoiceSpeechPorts().SpeakMessage("Saved"));
  EXPECT_EQ(V().GetActiveVoiceLanguage(), 0x0409);
  EXPECT_EQ(State().OutputVolume, VolumeFromPercent(80));  // heard despite silent reading
  EXPECT_EQ(Spoken(), (std::vector<std::string>{"Saved"}));
  EXPECT_EQ(State().PreviousVoiceIndex, 3);
}

// A bare primary language is widened to a full id (7 becomes 1031, which is 0x0407), an English
// variety is reduced to 9 (2057 is 0x0809), and other full ids are kept.
TEST_F(SpeechTest, ReadingLanguageIsMappedAndStored) {
  const struct {
    int32_t given, stored;
  } cases[] = {{7, 1031}, {2057, 9}, {1053, 1053}, {0x0413, 1043}, {1049, 1049}};
  for (const auto& c : cases) {
    // Zero belongs to none of the languages tried, so no case is taken for "the same language
    // again", which would store nothing.
    app::Settings.ReadingLanguage_v8 = 0;
    V().ChangeReadingLanguage(c.given);
    EXPECT_EQ(app::ReadingLanguage(), c.stored) << c.given;
    EXPECT_EQ(Pref("ReadingLanguage_v8"), std::to_string(c.stored));
  }
  // The same primary language again: nothing stored, speech still stopped.
  frame.prefs.SaveToPrefFile(varModule::SettingsKey("Speech"), "ReadingLanguage_v8", "x");
  const int stops = frame.clearedReading;
  V().ChangeReadingLanguage(0x0C19);
  EXPECT_EQ(Pref("ReadingLanguage_v8"), "x");
  EXPECT_EQ(frame.clearedReading, stops + 1);

  // Names are matched without regard to case, and the name of a variety gives its primary
  // language.
  EXPECT_EQ(LanguageIdFromName("GERMAN"), 7);
  EXPECT_EQ(LanguageIdFromName("british"), 9);
}

// The unit is taken from the frame's box text. "Phrase" with a language other than English brings
// the box and moves the check mark to Sentence; once the box text is "Sentence", a further call
// shows nothing.
TEST_F(SpeechTest, PhraseIsRefusedForOtherLanguagesOnce) {
  frame.readBy = "Phrase";
  V().ChangeReadingLanguage(7);
  EXPECT_EQ(frame.boxes, (std::vector<std::string>{
                             "Cannot read by Phrase in languages other than English.  The "
                             "reading unit will be changed to Sentence."}));
  EXPECT_TRUE(Checked("mnuReadBySentence"));
  frame.readBy = "Sentence";
  V().ChangeReadingLanguage(7);
  EXPECT_EQ(frame.boxes.size(), 1u);
}

// The user's list is opened by the first text that needs it, not by activating the voice. The
// factory list can therefore be written after the activation and still be picked up, provided the
// user's file does not exist yet.
TEST_F(SpeechTest, TheFactoryListIsCopiedAtFirstUse) {
  EXPECT_EQ(V().ChangePronunciation("a gif", false), "a gif");  // no voice: no voice list
  EXPECT_FALSE(V().PronState().PronListOpen);
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  MakeList(V().GetFactoryPronunciationFile(9), {{"gif", "jiff"}});
  const std::string user = app::Paths.UserDataFolder + "/Zandrel Scripted English.srp";
  ASSERT_FALSE(std::filesystem::exists(user));
  EXPECT_EQ(V().ChangePronunciation("a gif", false), "a jiff");
  EXPECT_TRUE(std::filesystem::exists(user));
  EXPECT_EQ(V().GetUserPronunciationFile(9), user);
}

// The argument -1 stands for the reading language. If the active voice already speaks the language
// wanted, the call succeeds without stopping speech or making an engine. A language without a
// voice gives false.
TEST_F(SpeechTest, SwitchingTheSpeakerLanguage) {
  app::Settings.ReadingLanguage_v8 = 9;
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  const int stops = frame.clearedReading;
  EXPECT_TRUE(V().SwitchSpeakerLanguage(-1));  // the reading language, spoken already
  EXPECT_EQ(frame.clearedReading, stops);
  EXPECT_EQ(script->enginesMade, 1);
  EXPECT_TRUE(V().SwitchSpeakerLanguage(1031));
  EXPECT_EQ(V().GetActiveVoiceLanguage(), 0x0407);
  EXPECT_TRUE(V().SwitchSpeakerLanguage(9));  // back: a swap
  // The German voice needed the second engine; going back to English reuses the previous voice, so
  // the count stays at 2.
  EXPECT_EQ(script->enginesMade, 2);
  EXPECT_FALSE(V().SwitchSpeakerLanguage(16));  // no Italian voice
}

// Speaker and maker are compared without regard to case. An unknown speaker falls back to a voice
// of the given maker, an unknown maker to a voice of the language, and a language without a voice
// gives 0. "Zed" from "Best" gives 4, though voice 3 has the same maker and is listed earlier.
TEST_F(SpeechTest, FindingTheVoiceOfALanguage) {
  voices = {{"Ann", "Acme", "A", 0x0409}, {"Zoe", "Acme", "A", 0x040C},
            {"Bob", "Best", "B", 0x0809}, {"Cy", "Best", "B", 0x0409}};
  const struct {
    int32_t language;
    const char* speaker;
    const char* maker;
    int16_t want;
  } cases[] = {{9, "", "", 1},         {9, "", "Nobody", 1}, {9, "Zed", "Best", 4},
               {9, "bob", "best", 3},  {9, "Cy", "", 4},     {12, "", "", 2},
               {7, "", "", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(varModule::FindVoiceIndex(Speech(), c.language, c.speaker, c.maker), c.want)
        << c.language << " " << c.speaker << " " << c.maker;
}

// With no voice chosen, the language's voice of the desktop's locale.
TEST_F(SpeechTest, TheDesktopsLocaleChoosesAmongTheLanguagesVoices) {
  voices = {{"English (Caribbean)", "eSpeak", "E", 0x2409}, {"English (Great Britain)", "eSpeak", "E", 0x0809},
            {"English (America)", "eSpeak", "E", 0x0409}, {"French", "eSpeak", "E", 0x040C}};
  // Copies the value into a string, because the pointer from getenv may not survive the setenv
  // calls below. The flag tells a variable that was unset from one that was empty.
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return std::pair<bool, std::string>(v != nullptr, v ? v : "");
  };
  const auto all = keep("LC_ALL"), messages = keep("LC_MESSAGES"), lang = keep("LANG");
  const struct {
    const char* lcAll;
    const char* lang;
    const char* speaker;
    int32_t language;
    int16_t want;
  } cases[] = {
      {"", "en_GB.UTF-8", "", 9, 2},       {"", "en_US.UTF-8", "", 9, 3},
      {"en_US.UTF-8", "en_GB.UTF-8", "", 9, 3},  // LC_ALL first
      // No English of the desktop's: the default variety, not the first
      // listed (a fresh account on a "C" locale met the Caribbean voice).
      {"", "C.UTF-8", "", 9, 3},           {"", "fr_FR.UTF-8", "", 9, 3},
      {"", "en_ZA.UTF-8", "", 9, 3},       {"", "", "", 9, 3},
      {"", "en_US.UTF-8", "English (Caribbean)", 9, 1},  // a chosen voice stays
      {"", "en_US.UTF-8", "", 12, 4},      {"", "C.UTF-8", "", 12, 4},
  };
  ::unsetenv("LC_MESSAGES");
  // LC_MESSAGES is unset beforehand so that LC_ALL and LANG alone decide, and an empty LC_ALL
  // falls through to LANG. With en_ZA no voice has that variety, so English goes to 0x0409, voice
  // 3.
  for (const auto& c : cases) {
    ::setenv("LC_ALL", c.lcAll, 1);
    ::setenv("LANG", c.lang, 1);
    EXPECT_EQ(varModule::FindVoiceIndex(Speech(), c.language, c.speaker, ""), c.want) << c.lcAll << " " << c.lang;
  }
  // The environment belongs to the whole process, so later tests would otherwise inherit the last
  // case. The loop above uses EXPECT, which doesn't leave the test, so a failed case still gets
  // here.
  for (const auto& [name, saved] : {std::pair{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}}) {
    if (saved.first) ::setenv(name, saved.second.c_str(), 1); else ::unsetenv(name);
  }
}

// With nothing stored, the second voice is preferred for English although another is listed first,
// and the choice is written to the preferences with a speed of 170.
TEST_F(SpeechTest, TheFirstEnglishChoice) {
  voices = {{"Ann"}, {"VW Kate", "Voiceware", "VW", 0x0409}};
  std::string maker;
  EXPECT_EQ(varModule::GetDefaultVoice(Speech(), frame.prefs, 9, maker), "VW Kate");
  EXPECT_EQ(maker, "Voiceware");
  EXPECT_EQ(Pref("EnglishReadingVoice"), "VW Kate");
  EXPECT_EQ(Pref("EnglishReadingSpeed"), "170");
  // The maker is handed back through the argument and must be emptied when no voice is found;
  // otherwise the value of the English call would remain.
  EXPECT_EQ(varModule::GetDefaultVoice(Speech(), frame.prefs, 12, maker), "");
  EXPECT_EQ(maker, "");

  // Older values are taken over once.
  const std::string key = varModule::SettingsKey("Speech");
  // The first part of the test stored these names. They are emptied here, because the older names
  // are taken over only where the newer ones have no value.
  for (const char* name : {"EnglishReadingVoice", "EnglishVoiceManufacturer", "EnglishReadingSpeed"})
    frame.prefs.SaveToPrefFile(key, name, "");
  frame.prefs.SaveToPrefFile(key, "ReadingVoice", "Ann");
  frame.prefs.SaveToPrefFile(key, "VoiceManufacturer", "Zandrel");
  frame.prefs.SaveToPrefFile(key, "ReadingSpeed", "210");
  varModule::LoadLanguageVoice(V(), 9);
  EXPECT_EQ(Pref("EnglishReadingVoice"), "Ann");
  EXPECT_EQ(Pref("EnglishReadingSpeed"), "210");
  EXPECT_EQ(Language::GetLanguageVoice(9, V().Languages(), frame.prefs), 1);
  EXPECT_EQ(app::MessageVoiceIndex, 1);
}

// A voice's name and speed are stored under the language of that voice. The active voice and the
// toolbar's speed box follow only when that language is the reading language, so 140 for French
// leaves the English voice at 170, while 190 for English reaches both.
TEST_F(SpeechTest, ChoosingAVoiceOfAnotherLanguageLeavesTheReadingSpeed) {
  app::Settings.ReadingLanguage_v8 = 9;
  ASSERT_TRUE(V().ActivateVoice(1, true, 9));
  V().SetVoiceSpeed(170, false);
  // Emptied so that a speed written to the box by the lines above isn't mistaken for one that
  // SetVoiceInfo wrote.
  frame.wpm.clear();
  varModule::SetVoiceInfo(V(), 2, 140);  // French
  EXPECT_EQ(Pref("FrenchReadingVoice"), "Zoe");
  EXPECT_EQ(Pref("FrenchReadingSpeed"), "140");
  EXPECT_EQ(Language::GetLanguageSpeed(12, frame.prefs), 140);
  EXPECT_EQ(State().ActiveVoice->Speed(), 170);
  EXPECT_TRUE(frame.wpm.empty());
  varModule::SetVoiceInfo(V(), 1, 190);
  EXPECT_EQ(State().ActiveVoice->Speed(), 190);
  EXPECT_EQ(frame.wpm, (std::vector<std::string>{"190"}));
}

// Unit and mode names are matched exactly. An unknown name selects nothing in the boxes and clears
// the check marks instead of leaving the old ones standing.
TEST_F(SpeechTest, ReadMenusAndModes) {
  app::Settings.ReadUnit = "Paragraph";
  app::Settings.ReadMode = "Self-paced";
  viewerModule::UpdateReadMenus(modeState.modes, frame);
  EXPECT_EQ(frame.selectedReadBy, 4);
  EXPECT_EQ(frame.selectedReadMode, 1);
  EXPECT_TRUE(Checked("mnuReadByParagraph"));
  EXPECT_TRUE(Checked("mnuReadSelfPaced"));

  // The value -1 is no position in either list, so finding it afterwards shows that no selection
  // was made.
  frame.selectedReadBy = frame.selectedReadMode = -1;
  app::Settings.ReadUnit = "paragraph";  // case matters
  app::Settings.ReadMode = "Sideways";
  viewerModule::UpdateReadMenus(modeState.modes, frame);
  EXPECT_EQ(frame.selectedReadBy, -1);
  EXPECT_EQ(frame.selectedReadMode, -1);
  EXPECT_FALSE(Checked("mnuReadByParagraph"));
  EXPECT_FALSE(Checked("mnuReadSelfPaced"));
  // "Sideways" is not a known mode, so "Continuous" is stored in its place. Saving does not touch
  // the check marks, and a known mode such as "Word by word" is stored as it stands.
  viewerModule::SaveReadMode(modeState.modes, frame.prefs, nullptr);
  EXPECT_EQ(Pref("ReadMode"), "Continuous");
  EXPECT_FALSE(Checked("mnuReadContinuous"));
  app::Settings.ReadMode = "Word by word";
  viewerModule::SaveReadMode(modeState.modes, frame.prefs, nullptr);
  EXPECT_EQ(Pref("ReadMode"), "Word by word");

  app::Settings.VoiceCommandsOn = true;
  program->SettingsFollowUps().ApplyVoiceCommandsSetting();
  // Listening follows the user's setting even though voice commands are reported as not available.
  EXPECT_TRUE(program->Commands().Listening());
  EXPECT_FALSE(asrModule::VoiceCommandsAvailable());
}

// Calls go through the FrameVoices interface, as the frame would make them. Activating the reading
// voice also gives it the speed kept for its language, here 160 for English, and 70 percent volume
// comes out as 45875 of 65535.
TEST_F(SpeechTest, TheFramesFaceReachesTheVoices) {
  app::Settings.ReadingLanguage_v8 = 9;
  Language::SetLanguageSpeed(9, 160);
  FrameVoices& face = *program;
  EXPECT_TRUE(face.ActivateReadingVoice());
  EXPECT_EQ(State().ActiveVoice->Speed(), 160);
  app::Settings.Volume = 70;
  face.SetUserVolume();
  EXPECT_EQ(State().OutputVolume, 45875);
  EXPECT_EQ(face.GetVoiceCount(), 3);
  EXPECT_EQ(face.VocalonSpeakerName(1), "Ann");
  EXPECT_EQ(face.VocalonSpeakerLanguage(2), 0x040C);
  face.ReleaseVoices();
  EXPECT_EQ(State().ActiveVoiceIndex, -1);
}

}  // namespace
}  // namespace voicetests
