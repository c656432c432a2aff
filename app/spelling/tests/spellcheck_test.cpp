// Zandrel Tessaly - GPL-3.0-or-later
// The set-up and word services.
#include "app/spelling/spellcheck.h"

#include <gtest/gtest.h>

#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/spelling/tests/fakes.h"
#include "outside/spelling/iprcontrol.h"
#include "platform/core/files.h"
#include "platform/testing/testroots.h"

namespace Spelling {
namespace {

using testing::Reports;
using testing::Rig;

// Checks what SpellCheck offers to the rest of spelling: choosing and opening a lexicon, the
// English dialect, adding words, the skip and change lists, and the event log. Most cases work on
// a Rig, whose fakes record messages, events and prediction words for comparison. Word queries
// depend on state left by SpellCheckInit, which picks the language and with it the user
// dictionary. The order of calls within a test therefore matters.
TEST(SpellCheckServices, LanguageTable) {
  struct Case {
    int32_t language;
    const char* lexicon;
    const char* user;
    int16_t id;
  } cases[] = {
      {1033, "en_US.dic", "MySpellCheck.dic", 1033}, {2057, "en_US.dic", "MySpellCheck.dic", 1033},
      {1031, "de_DE.dic", "MySpellCheckGerman.dic", 1031},
      {1034, "es_ES.dic", "MySpellCheckSpanish.dic", 1034},
      {3082, "es_ES.dic", "MySpellCheckSpanish.dic", 1034},
      {1036, "fr_FR.dic", "MySpellCheckFrench.dic", 1036},
      {1040, "it_IT.dic", "MySpellCheckItalian.dic", 1040},
      {1043, "nl_NL.dic", "MySpellCheckDutch.dic", 1043},
      {2070, "pt_PT.dic", "MySpellCheckPortuguese.dic", 22},
      {1053, "sv_SE.dic", "MySpellCheckSwedish.dic", 29},
      {1041, "en_US.dic", "MySpellCheck.dic", 1033},  // Japanese: English
  };
  // The engine id is not always the language asked for: 2057 goes to 1033 and 3082 to 1034. For
  // 2070 and 1053 it is the low ten bits alone, 2070 & 1023 = 22 and 1053 & 1023 = 29.
  for (const Case& c : cases) {
    const LexiconChoice l = LexiconFor(c.language);
    EXPECT_EQ(l.lexiconFile, c.lexicon) << c.language;
    EXPECT_EQ(l.userDictionary, c.user) << c.language;
    EXPECT_EQ(l.engineId, c.id) << c.language;
  }
}

TEST(SpellCheckServices, ALanguageWithoutItsDictionaryIsCheckedInEnglish) {
  Rig rig;
  rig.check->SpellCheckInit(1031);  // no German dictionary in the system folder
  // OpenLanguage tells what was opened, not what was asked for, and the user dictionary follows
  // it: added words go to the English file, not the German one.
  EXPECT_EQ(rig.check->OpenLanguage(), 1033);
  EXPECT_EQ(rig.check->UserDictionaryPath(), app::Paths.UserDataFolder + "/MySpellCheck.dic");
  // The same primary language opens nothing anew.
  rig.check->SpellCheckInit(2057);
  EXPECT_EQ(rig.check->OpenLanguage(), 1033);
}

TEST(SpellCheckServices, AGermanDictionaryInTheCommonFilesIsUsed) {
  Rig rig;
  const std::string folder = zt::testing::MakeTempDir("lex");
  // A Hunspell dictionary is a pair of files: the .aff names the encoding, and the .dic starts
  // with its word count, here 1, followed by the words.
  zt::testing::WriteFile(folder + "/de_DE.aff", "SET UTF-8\n");
  zt::testing::WriteFile(folder + "/de_DE.dic", "1\nHaus\n");
  // The shared folder stays in the list because the later switch back to English needs its
  // lexicon.
  rig.check->SetLexiconFolders({folder, testing::kDictionaries});
  rig.check->SpellCheckInit(1031);
  EXPECT_EQ(rig.check->OpenLanguage(), 1031);
  EXPECT_TRUE(rig.check->IsWordCorrect("Haus"));
  EXPECT_FALSE(rig.check->IsWordCorrect("house"));
  // The bare primary language 9 selects English too. "house" was refused a moment ago, so its
  // acceptance shows that the lexicon was really exchanged.
  rig.check->SpellCheckInit(9);
  EXPECT_TRUE(rig.check->IsWordCorrect("house"));
}

TEST(SpellCheckServices, AMissingLexiconIsReportedAndOpensNothing) {
  // Declared before the rig, so it is destroyed after it.
  Reports reports;
  Rig rig;
  rig.check->SetLexiconFolders({zt::testing::MakeTempDir("none")});
  rig.check->SpellCheckInit();
  // 0 means that no lexicon is open.
  EXPECT_EQ(rig.check->OpenLanguage(), 0);
  EXPECT_TRUE(reports.Has("SpellCheckInit: Missing dictionary data file. "));
  EXPECT_TRUE(reports.Has("SpellCheckInit Step: 30 Language: 1033"));
  // The check tells the user instead of passing every word.
  rig.window.SetTextPages({"Teh cat"});
  rig.check->DoSpellCheck(testing::FakeWindow::kDoc, true);
  ASSERT_EQ(rig.frame.messages.size(), 1u);
  EXPECT_NE(rig.frame.messages[0].find("could not be opened"), std::string::npos);
  EXPECT_TRUE(rig.view->shownWords.empty());
}

// The return value tells whether the dialect was applied, not whether it was saved. 64 is refused
// at first yet stored, and SpellCheckInit then opens with it: "colour" is right and "color" wrong.
// 128 reverses that for "color". 100 is no dialect at all and is refused.
TEST(SpellCheckServices, Dialect) {
  Rig rig;
  EXPECT_FALSE(rig.check->SetEnglishSpellCheckDialect(100));
  // Saved without an English lexicon open, and not taken.
  EXPECT_FALSE(rig.check->SetEnglishSpellCheckDialect(64));
  EXPECT_EQ(rig.prefs.GetFromPrefFile(varModule::SettingsKey("User"), "SpellCheckEnglishDialect"), "64");
  rig.check->SpellCheckInit();
  // Skips the rest where the British lexicon is not installed; the checks above have run by then.
  if (!zt::files::IsRegularFile(std::string(testing::kDictionaries) + "/en_GB.dic")) GTEST_SKIP();
  EXPECT_TRUE(rig.check->IsWordCorrect("colour"));
  EXPECT_FALSE(rig.check->IsWordCorrect("color"));
  EXPECT_TRUE(rig.check->SetEnglishSpellCheckDialect(128));
  EXPECT_TRUE(rig.check->IsWordCorrect("color"));
  // A stored value other than the two stays as read and is never applied.
  rig.prefs.SaveToPrefFile(varModule::SettingsKey("User"), "SpellCheckEnglishDialect", "100");
  rig.check->InitSpellCheckEnglishDialect();
  EXPECT_EQ(rig.check->GetEnglishSpellCheckDialect(), 100);
  EXPECT_TRUE(rig.check->IsWordCorrect("color"));
}

// Letters may go beyond ASCII, and hyphens and apostrophes count only between letters, not at
// either end. Digits, blanks, full stops, the empty word and a byte that is not valid UTF-8 are
// refused. The length limit is inclusive: 50 letters pass and 51 do not.
TEST(SpellCheckServices, LegalWords) {
  struct Case {
    std::string word;
    bool legal;
  } cases[] = {
      {"word", true},        {"don't", true},   {"mother-in-law", true}, {"Ångström", true},
      {"Œuvre", true},       {"-word", false},  {"word-", false},        {"'word", false},
      {"word'", false},      {"w0rd", false},   {"two words", false},    {"", false},
      {std::string(50, 'a'), true},             {std::string(51, 'a'), false},
      {"a.b", false},        {"\xff", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SpellCheck::LegalWord(c.word), c.legal) << c.word;
}

TEST(SpellCheckServices, AddingWords) {
  Rig rig;
  rig.check->SpellCheckInit();
  EXPECT_FALSE(rig.check->VerifyAddWord("w0rd", nullptr));
  EXPECT_EQ(rig.frame.messages, std::vector<std::string>{"The word \"w0rd\" is not a valid word."});
  rig.check->AddWordToDictionary("Zorblat", nullptr);
  EXPECT_TRUE(rig.check->IsWordCorrect("Zorblat"));
  // AddWordToDictionary also hands the word to word prediction, besides making it correct at once.
  EXPECT_EQ(rig.frame.predictionWords, std::vector<std::string>{"Zorblat"});
  rig.check->AddWordToDictionaryOnly("Quenth");
  rig.check->AddWordToDictionaryOnly("bad word");
  // The file holds one word per line in the order of adding. "bad word" is not a legal word and
  // leaves no trace in it.
  EXPECT_EQ(zt::testing::ReadFile(rig.check->UserDictionaryPath()), "Zorblat\nQuenth\n");
}

TEST(SpellCheckServices, SkipAndChangeAllListsCompareExactlyInTheirLanguage) {
  Rig rig;
  // Surrounding blanks are trimmed before storing, but case is kept, so "Teh" matches and "teh"
  // does not.
  rig.check->AddWordToSkipAllList(" Teh ", 1033);
  rig.check->AddWordToSkipAllList("", 1033);
  EXPECT_TRUE(rig.check->IsOnSkipAllList("Teh", 1033));
  EXPECT_FALSE(rig.check->IsOnSkipAllList("teh", 1033));
  EXPECT_FALSE(rig.check->IsOnSkipAllList("Teh", 1036));
  // The replacement comes first and the misspelling second.
  rig.check->AddWordToChangeAllList("the", "teh", 1033);
  rig.check->AddWordToChangeAllList("them", "teh", 1033);  // already there
  rig.check->AddWordToChangeAllList("", "abc", 1033);
  rig.check->AddWordToChangeAllList("lot", "alot", 1033);
  EXPECT_EQ(rig.check->IsOnReplaceAllList("teh", 1033), 0);
  // The result is an index, so 0 is a hit and only -1 means absent. "alot" gets 1 because neither
  // the second "teh" nor the empty replacement took a place.
  EXPECT_EQ(rig.check->IsOnReplaceAllList("alot", 1033), 1);
  EXPECT_EQ(rig.check->IsOnReplaceAllList("abc", 1033), -1);
  EXPECT_EQ(rig.check->IsOnReplaceAllList("teh", 1036), -1);
  rig.check->ClearChangeAllList();
  EXPECT_EQ(rig.check->IsOnReplaceAllList("teh", 1033), -1);
}

// Only the event written last is compared. The second 330 is dropped, but the one after 331 is
// written again, since another event came between.
TEST(SpellCheckServices, AnEventRepeatingThePreviousOneIsWrittenOnce) {
  Rig rig;
  rig.check->LogSpellEvent(330, "teh", "");
  rig.check->LogSpellEvent(330, "teh", "");
  rig.check->LogSpellEvent(331, "teh", "");
  rig.check->LogSpellEvent(330, "teh", "");
  EXPECT_EQ(rig.frame.events, (std::vector<std::string>{"330:teh", "331:teh", "330:teh"}));
}

}  // namespace
}  // namespace Spelling
