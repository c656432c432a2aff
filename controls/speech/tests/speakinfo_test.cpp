// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/speakinfo.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/text.h"

namespace {

using namespace vocalon;

std::string Text(const CSpeakInfo& s) { return zt::text::Encode(s.Text()); }

// Writes each section as "(start,length)" with nothing between them, so a text without sections
// gives "".
std::string Sections(const CSpeakInfo& s) {
  std::string out;
  for (const auto& sec : s.Sections())
    out += "(" + std::to_string(sec.start) + "," + std::to_string(sec.length) + ")";
  return out;
}

TEST(SpeakInfo, ParsingTable) {
  struct Case {
    const char* tagged;
    const char* text;
    const char* sections;
    bool speech;
  };
  // Sections count characters of the text after the tags are taken out, not bytes: "日本" is (0,2).
  // Escape regions stay in the text but belong to no section. "..." has a section and still no
  // speech. The literals are split after \x1b because the "c" of "cmd" would otherwise be read as
  // another hex digit.
  const Case cases[] = {
      {"a \\mrk=3\\ b", "a  b", "(0,4)", true},
      {"a\\\\b", "a\\b", "(0,3)", true},
      {"x\\Pau=30\\y\\Pho=\"q\"\\z\\Emp=1\\", "xyz", "(0,3)", true},
      {"ab\\unclosed", "ab", "(0,2)", true},
      {"\x1b" "cmd\x1b", "\x1b" "cmd\x1b", "(5,1)", false},
      {"ab\x1b" "cmd\x1b" "cd", "ab\x1b" "cmd\x1b" "cd", "(0,2)(7,3)", true},
      {"...", "...", "(0,3)", false},
      {"日本", "日本", "(0,2)", true},
  };
  for (const Case& c : cases) {
    CSSILSpeakInfo s(c.tagged);
    EXPECT_EQ(Text(s), c.text) << c.tagged;
    EXPECT_EQ(Sections(s), c.sections) << c.tagged;
    EXPECT_EQ(s.HasSpeech(), c.speech) << c.tagged;
  }
}

TEST(SpeakInfo, MarksOfTheDeviceForms) {
  // Mark 0 is not kept, which leaves one mark. Its position 2 counts the "a " before it in the
  // text without tags.
  CSSILSpeakInfo ssil("a \\MRK=3\\ b\\mrk=0\\");
  ASSERT_EQ(ssil.Marks().size(), 1u);
  EXPECT_EQ(ssil.Marks()[0].position, 2);
  EXPECT_EQ(ssil.Marks()[0].mark, 3);

  CDAPISpeakInfo dapi("a \\mrk=3\\ b");
  EXPECT_EQ(Text(dapi), "a [:index mark 3] b");

  CDECTalkExpressSpeakInfo express("a \\mrk=3\\ b");
  EXPECT_EQ(Text(express), "a [:index reply 3] b");
  // The position is the one just behind the command: 2 characters for "a " and 16 for "[:index
  // reply 3]". An unknown mark gives 0.
  EXPECT_EQ(express.LookUpMark(3), 18);
  EXPECT_EQ(express.LookUpMark(9), 0);

  CDoubleTalkSpeakInfo dt("a \\mrk=3\\ b");
  EXPECT_EQ(Text(dt), "a \x01" "1i b");
  // The argument is the index sent to the device, the result the document's mark number. Taking it
  // removes it.
  EXPECT_EQ(dt.TakeRingIndex(1), 3);
  EXPECT_EQ(dt.TakeRingIndex(1), 0);  // empty ring
}

TEST(SpeakInfo, DoubleTalkRingIndexWrapsAt98) {
  std::string tagged;
  for (int k = 1; k <= 99; ++k) tagged += "w \\mrk=" + std::to_string(k) + "\\ ";
  CDoubleTalkSpeakInfo dt(tagged);
  const std::string text = Text(dt);
  EXPECT_NE(text.find("\x01" "98i"), std::string::npos);
  EXPECT_EQ(text.find("\x01" "99i"), std::string::npos);
  // The 99th pending mark reuses index 1.
  EXPECT_EQ(text.rfind("\x01" "1i"), text.rfind('\x01'));
  EXPECT_EQ(dt.PendingIndexes(), 99u);
  // Index 1 now stands for both mark 1 and mark 99, and the older one comes out first.
  EXPECT_EQ(dt.TakeRingIndex(1), 1);
}

TEST(SpeakInfo, MakeCommand) {
  CDAPISpeakInfo dapi("[:rate 200]");
  dapi.MakeCommand();
  // The whole text is wrapped, even if it already has brackets. A command has no sections, so
  // nothing in it counts as speech.
  EXPECT_EQ(Text(dapi), "[:[:rate 200]]");
  EXPECT_FALSE(dapi.HasSpeech());
  EXPECT_TRUE(dapi.Sections().empty());
  CSSILSpeakInfo ssil("x \\mrk=2\\ y");
  ssil.MakeCommand();
  EXPECT_EQ(Text(ssil), "\x1bx  y\x1b");
  EXPECT_TRUE(ssil.Marks().empty());
  CDoubleTalkSpeakInfo dt("7S");
  dt.MakeCommand();
  EXPECT_EQ(Text(dt), "\x01" "7S");
}

TEST(SpeakInfo, SpokenPositions) {
  CSSILSpeakInfo s("one \\mrk=4\\ two \\mrk=8\\ three");
  EXPECT_EQ(s.GetTextToSend(), "one  two  three");
  // The marks lie at 4 and 9 in "one  two  three", so reaching 5 passes only the first. Below, -1
  // stands for the whole text.
  s.SetSpokenTo(5);
  EXPECT_EQ(s.GetSpokenLength(), 5);
  EXPECT_EQ(s.TakeMarksUpTo(5), std::vector<int64_t>{4});
  EXPECT_EQ(s.GetTextToSend(), "two  three");
  s.SetSpokenTo(-1);
  EXPECT_EQ(s.TakeMarksUpTo(-1), std::vector<int64_t>{8});
  // A device report beyond the text is held at its end.
  s.SetSpokenTo(1000);
  EXPECT_EQ(s.SpokenTo(), s.TextLength());

  CSSILSpeakInfo command("\x1b" "cmd\x1b");
  command.SetSpokenTo(-1);
  // Only speech counts as spoken length, so a finished command still gives 0.
  EXPECT_EQ(command.GetSpokenLength(), 0);
}

TEST(SpeakInfo, MapDevicePosition) {
  CSSILSpeakInfo s("ab\x1b" "cmd\x1b" "cd");
  EXPECT_EQ(s.MapDevicePosition(-1), -1);
  EXPECT_EQ(s.MapDevicePosition(1), 1);
  // Maps to a count of speech characters alone: the 2 of "ab" plus 1 into "cd", which starts at 7.
  EXPECT_EQ(s.MapDevicePosition(8), 3);
  // Inside the command region: the end of the speech before it.
  EXPECT_EQ(s.MapDevicePosition(4), 2);
  CSSILSpeakInfo plain("hello");
  EXPECT_EQ(plain.MapDevicePosition(3), 3);
}

TEST(SpeakInfo, AppendKeepsMarksOnTheirWords) {
  CSSILSpeakInfo prefix("\x1b" "P\x1b");
  CSSILSpeakInfo text("one \\mrk=4\\ two \\mrk=8\\ three");
  text.GetTextToSend();
  text.SetSpokenTo(5);  // "one  " spoken: the first mark is behind
  prefix.Append(text);
  EXPECT_EQ(Text(prefix), "\x1b" "P\x1btwo  three");
  ASSERT_EQ(prefix.Marks().size(), 1u);
  EXPECT_EQ(prefix.Marks()[0].mark, 8);
  // The mark stands before "three" in the merged text, as before.
  EXPECT_EQ(prefix.Text().substr(static_cast<std::size_t>(prefix.Marks()[0].position), 5), U" thre");
  EXPECT_TRUE(prefix.HasSpeech());
}

}  // namespace
