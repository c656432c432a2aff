// Zandrel Tessaly - GPL-3.0-or-later
#include "app/wordref/definitionreading.h"

#include <gtest/gtest.h>

#include "app/wordref/tests/wordreffakes.h"
#include "platform/core/text.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace wordreftest {
namespace {

using LexicalModule::DefinitionReading;

// Tests how a definition is read aloud: the bookmarks put in the text, the language of each
// stretch and the word marked on the page. RecordedPage stands in for the page and keeps the marks
// as strings. The tests play the voice's part by calling Bookmark and SpeechStopped by hand, and
// the order of those calls moves the reading forward. The last test uses a real definition view
// instead.
class RecordedPage : public LexicalModule::ReadablePage {
 public:
  std::string Text() override { return text; }
  std::vector<zt::lexical::LanguageRun> Runs() override { return runs; }
  void MarkWord(int32_t start, int32_t length, uint32_t, bool background) override {
    // start counts from 0 and Mid from 1, hence the added 1.
    marks.push_back(zt::text::Mid(text, static_cast<std::size_t>(start) + 1, static_cast<std::size_t>(length)) +
                    (background ? "" : " (text colour)"));
  }
  void ClearMark() override { marks.push_back("-"); }
  std::string text;
  std::vector<zt::lexical::LanguageRun> runs;
  std::vector<std::string> marks;
};

TEST(DefinitionReading, EveryWordGetsAMarkAndTheTextStaysText) {
  // A bookmark is the offset plus the word's position counted from 1. "sat" is at index 15 of the
  // unescaped text, so it gets 10 + 15 + 1 = 26, and doubling the backslashes does not shift it.
  EXPECT_EQ(DefinitionReading::MarkedText(U"the cat\\mrk=9\\ sat", 10),
            "\\mrk=11\\the \\mrk=15\\cat\\\\mrk=9\\\\ \\mrk=26\\sat");
  EXPECT_EQ(DefinitionReading::MarkedText(U"  \n", 0), "  \n");
}

TEST(DefinitionReading, TheLanguageAtACharacterIsItsRunsElseTheFallback) {
  // A run covers its start up to but not including start plus length, so the last one holds 7 and
  // 8 and not 9. Language 0 counts as none and gives the fallback.
  const std::vector<zt::lexical::LanguageRun> runs = {{0, 4, 1036}, {4, 3, 0}, {7, 2, 1031}};
  struct Case {
    int32_t at, language;
  };
  for (Case c : {Case{0, 1036}, Case{3, 1036}, Case{4, 9}, Case{8, 1031}, Case{9, 9}, Case{-1, 9}})
    EXPECT_EQ(LexicalModule::LanguageAt(runs, c.at, 9), c.language) << c.at;
  EXPECT_EQ(LexicalModule::LanguageAt({}, 2, 12), 12);
}

TEST(DefinitionReading, RunsAreReadInTheirLanguagesAndTheSpokenWordIsMarked) {
  FakeSpeech speech;
  FakeStore store;
  RecordedPage page;
  page.text = "chat cat m.";
  // Three runs make three utterances, each begun when the one before it stops. "cat" is at index
  // 5, so its bookmark is 6.
  page.runs = {{0, 5, 12}, {5, 4, 9}, {9, 2, 12}};
  DefinitionReading reading(speech, speech, store);
  reading.Read(page);
  ASSERT_EQ(speech.spoken.size(), 1u);
  EXPECT_EQ(speech.spoken[0], "\\mrk=1\\chat ");
  EXPECT_EQ(speech.switches, (std::vector<int32_t>{12}));
  reading.Bookmark(1);
  reading.SpeechStopped();
  EXPECT_EQ(speech.spoken[1], "\\mrk=6\\cat ");
  reading.Bookmark(6);
  reading.SpeechStopped();
  reading.Bookmark(10);
  // The mode is read at each bookmark, so the same word is marked again, now by its text colour.
  store.highlightMode = 0;
  reading.Bookmark(10);
  reading.SpeechStopped();
  EXPECT_FALSE(reading.Reading());
  EXPECT_EQ(page.marks, (std::vector<std::string>{"chat", "cat", "m.", "m. (text colour)", "-"}));
  EXPECT_EQ(speech.switches, (std::vector<int32_t>{12, 9, 12}));
  // Marks after the end change nothing.
  reading.Bookmark(3);
  EXPECT_EQ(page.marks.size(), 5u);
}

TEST(DefinitionReading, ReadingFromAPositionAndStopping) {
  FakeSpeech speech;
  FakeStore store;
  RecordedPage page;
  page.text = "one two three";
  DefinitionReading reading(speech, speech, store);
  // Reading starts at index 4, but the bookmarks still count from the start of the page: 5 for
  // "two" and 9 for "three".
  reading.Read(page, 4);
  EXPECT_EQ(speech.spoken, (std::vector<std::string>{"\\mrk=5\\two \\mrk=9\\three"}));
  EXPECT_EQ(speech.switches, (std::vector<int32_t>{9}));  // the reading language
  reading.Stop();
  EXPECT_FALSE(reading.Reading());
  EXPECT_EQ(speech.shutUps, 1);
  EXPECT_EQ(page.marks, (std::vector<std::string>{"-"}));
}

TEST(DefinitionReading, APageInTheDefinitionView) {
  zt::forms::Runtime::Start();
  zt::forms::Form form("frmDictionary");
  auto& view = form.Add<zt::lexical::DefinitionView>("Definition");
  view.SetPage("<p><b>pony</b></p><p>a <a href=\"lang:12\" style=\"text-decoration:none\">cheval</a></p>");
  LexicalModule::DefinitionViewPage page(view);
  FakeSpeech speech;
  FakeStore store;
  DefinitionReading reading(speech, speech, store);
  reading.Read(page);
  // The paragraph break counts as one character, so "a" is at index 5 and "cheval" at 7. The
  // link's language starts a new utterance.
  EXPECT_EQ(speech.spoken[0], "\\mrk=1\\pony\n\\mrk=6\\a ");
  reading.Bookmark(6);
  EXPECT_EQ(view.MarkStart(), 5);
  EXPECT_EQ(view.MarkLength(), 1);
  reading.SpeechStopped();
  EXPECT_EQ(speech.spoken[1], "\\mrk=8\\cheval");
  EXPECT_EQ(speech.switches.back(), 12);
  reading.SpeechStopped();
  EXPECT_EQ(view.MarkLength(), 0);
}

}  // namespace
}  // namespace wordreftest
