// Zandrel Tessaly - GPL-3.0-or-later
// Speak-as-you-type over a windowless text box and notes typed by hand.
#include "app/textedit/speaktyping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/preffilemodule.h"
#include "app/core/usersettings.h"
#include "app/frameface/modalneighbours.h"
#include "app/frameface/tests/nullvoice.h"
#include "app/textedit/selectionformatting.h"
#include "outside/richtext/textdocument.h"

namespace SpeakTyping {
namespace {

// Document 1 active; what is spoken, in order.
class Ports : public TypingLanguages,
              public TextBoxModule::FormattingWindows,
              public TypingSentences,
              public app::DocumentFocus,
              public app::testing::NullVoice {
 public:
  int16_t ActiveDocTag() override { return 1; }
  void FocusDocument(int16_t) override {}
  ATX45Lib::TextDocument* TextBox(int16_t) override { return &box; }
  void MarkDirty(int16_t) override {}
  void MarkComplexText(int16_t) override {}
  // The text from position taggedFrom up to taggedTo is tagged.
  int32_t LanguageAtCaret(int16_t, int32_t fallback) override {
    return LanguageAt(1, box.SelStart(), fallback);
  }
  int32_t LanguageAt(int16_t, int32_t position, int32_t fallback) override {
    return position >= taggedFrom && position < taggedTo ? tagged : fallback;
  }
  bool SwitchSpeakerLanguage(int32_t language) override {
    voices.push_back(language);
    return true;
  }
  void SpeakCharacter(const std::string& c) override { said.push_back("char " + c); }
  void SpeakText(const std::string& text, app::Speaker) override { said.push_back(text); }
  // After the full stop that ends the sentence before the one at the
  // offset, and the blanks after it.
  int32_t SentenceBegin(int16_t, int32_t offset) override {
    const std::string t = box.Text();
    std::size_t p = static_cast<std::size_t>(offset > 1 ? offset - 1 : 0);
    if (p >= t.size()) p = t.size() - 1;
    while (p > 0 && std::string(" \"'.!?\r\n").find(t[p]) != std::string::npos) --p;
    p = t.find_last_of(".!?", p);
    if (p == std::string::npos) return 1;
    ++p;
    while (p < t.size() && static_cast<unsigned char>(t[p]) <= 32) ++p;
    return static_cast<int32_t>(p) + 1;
  }

  ATX45Lib::TextDocument box;
  std::vector<std::string> said;
  int32_t taggedFrom = 0, taggedTo = 0, tagged = 1036;
  // The languages the voice was switched to, in order.
  std::vector<int32_t> voices;
};

class SpeakTypingTest : public ::testing::Test {
 protected:
  void Use(bool characters, bool words, bool sentences) {
    typing.LoadSpeakTypingSettings({characters, words, sentences});
  }
  // Each character typed at the end of the box, as the box takes it, then
  // the hook; '\n' is Enter.
  void Type(const std::string& keys) {
    for (char k : keys) {
      ports.box.SetSelStart(ports.box.TextLength());
      ports.box.SetSelText(k == '\n' ? std::string("\r\n") : std::string(1, k));
      ports.box.SetSelStart(ports.box.TextLength());
      typing.SpeakTypingHook(k == '\n' ? 13 : static_cast<unsigned char>(k));
    }
  }
  // The same into a note.
  void TypeNote(const std::string& keys) {
    for (char k : keys) {
      note.text += k == '\n' ? '\r' : k;
      note.caret = static_cast<int32_t>(note.text.size());
      typing.SpeakNoteTypingHook(1, k == '\n' ? 13 : static_cast<unsigned char>(k), &note);
    }
  }
  std::vector<std::string> Said() {
    std::vector<std::string> s;
    s.swap(ports.said);
    return s;
  }

  Ports ports;
  PrefFileModule::PrefFiles prefs;
  SpeakTyping typing{ports, ports, ports, ports, ports, prefs};
  NoteText note;
};

using Lines = std::vector<std::string>;

TEST_F(SpeakTypingTest, CharactersAreSpokenAsTypedBlanksAreNot) {
  Use(true, false, false);
  Type("ab ");
  EXPECT_EQ(Said(), (Lines{"char a", "char b"}));
  EXPECT_FALSE(typing.AfterBlank());
  Use(false, false, false);
  Type("cd ");
  EXPECT_TRUE(Said().empty());
}

TEST_F(SpeakTypingTest, AWordIsSpokenWhenABlankFinishesIt) {
  Use(false, true, false);
  Type(" ");
  EXPECT_TRUE(Said().empty());  // a blank as the first character
  ports.box.SetText("");
  Type("cat ");
  EXPECT_EQ(Said(), (Lines{"cat "}));
  Type("sat ");
  EXPECT_EQ(Said(), (Lines{"sat "}));
  // A second blank sends only itself.
  Type(" ");
  EXPECT_EQ(Said(), (Lines{" "}));
  // A word after a paragraph end holds no part of it.
  Type("\ndog ");
  Lines s = Said();
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.back(), "dog ");
  // The caret is back at the end, the box as it was.
  EXPECT_EQ(ports.box.SelStart(), ports.box.TextLength());
  EXPECT_EQ(ports.box.SelLength(), 0);
  EXPECT_EQ(ports.box.WriteProtect(), ATX45Lib::kEditable);
}

TEST_F(SpeakTypingTest, SentencesAreSpokenOnceWhenFinished) {
  Use(false, false, true);
  Type("It is here. ");
  EXPECT_EQ(Said(), (Lines{"It is here. "}));
  Type(" ");
  EXPECT_TRUE(Said().empty());
  Type("Go now");
  EXPECT_TRUE(Said().empty());
  // A line without a full stop at the second Enter; a third says nothing.
  Type("\n");
  EXPECT_TRUE(Said().empty());
  Type("\n");
  Lines s = Said();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NE(s[0].find("Go now"), std::string::npos);
  EXPECT_EQ(s[0].find("It is"), std::string::npos);
  Type("\n");
  EXPECT_TRUE(Said().empty());
  // A closing quote after the full stop.
  Type("He said \"stop.\" ");
  s = Said();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NE(s[0].find("He said \"stop.\""), std::string::npos);
}

TEST_F(SpeakTypingTest, WordsAndSentencesTogether) {
  Use(true, true, true);
  Type("Hi. ");
  EXPECT_EQ(Said(), (Lines{"char H", "char i", "char .", "Hi. ", "Hi. "}));
}

TEST_F(SpeakTypingTest, NotesSpeakTheirWordsAndSentences) {
  Use(false, true, false);
  TypeNote("Hi there ");
  EXPECT_EQ(Said(), (Lines{"Hi", " there"}));

  note = {};
  Use(false, false, true);
  TypeNote("It works. ");
  EXPECT_EQ(Said(), (Lines{"It works."}));
  TypeNote(" ");
  EXPECT_TRUE(Said().empty());

  note = {};
  typing.ResetSpeakTypingState();
  TypeNote("\"Quoted.\" ");
  EXPECT_EQ(Said(), (Lines{"Quoted."}));

  note = {};
  typing.ResetSpeakTypingState();
  TypeNote("a line\n\n");
  EXPECT_EQ(Said(), (Lines{"a line"}));
  TypeNote("\n");
  EXPECT_TRUE(Said().empty());
  // No note: only characters could be spoken.
  Use(true, true, true);
  typing.SpeakNoteTypingHook(1, 'x', nullptr);
  typing.SpeakNoteTypingHook(1, ' ', nullptr);
  EXPECT_EQ(Said(), (Lines{"char x"}));
}

// A character and a sentence are spoken in the voice of the language at
// the caret, a word in that of its first letter; untagged text in the
// reading language's.
TEST_F(SpeakTypingTest, EachTextIsSpokenInTheVoiceOfItsLanguage) {
  const int32_t reading = app::Settings.ReadingLanguage_v8;
  Use(true, true, true);
  ports.taggedTo = 3;  // "Le " is French, the caret after it no longer
  Type("Le chat. ");
  EXPECT_EQ(Said(), (Lines{"char L", "char e", "Le ", "char c", "char h", "char a", "char t",
                           "char .", "chat. ", "Le chat. "}));
  EXPECT_EQ(ports.voices, (std::vector<int32_t>{1036, 1036, 1036, reading, reading, reading,
                                                reading, reading, reading, reading}));
}

}  // namespace
}  // namespace SpeakTyping
