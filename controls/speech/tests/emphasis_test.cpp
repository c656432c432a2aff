// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/emphasis.h"

#include <gtest/gtest.h>

#include <vector>

#include "controls/speech/vocaloninfo.h"
#include "platform/core/errors.h"
#include "platform/registry/registry.h"
#include "platform/testing/testroots.h"

namespace {

using namespace vocalon;

// Checks how a voice's emphasis is chosen and written, how marks for ignored voices are stored and
// read, and that voice records copy by value. Voice() makes a record with fixed product and mode
// names, and the tests fill in the texts they need. The ignored voice tests go through the
// registry, where a user's mark takes precedence over the machine's, and compare reading one
// voice's mark with reading them all at once.
CVocalonInfo Voice(const char* speaker) {
  CVocalonInfo v;
  v.ModeInfo.szProductName = "Prod";
  v.ModeInfo.szModeName = "Mode";
  v.ModeInfo.szSpeaker = speaker;
  return v;
}

TEST(Emphasis, ChoicesAndModes) {
  CVocalonInfo v = Voice("Anna");
  // With no emphasis texts in the record there is nothing to choose from.
  EXPECT_EQ(EmphasisChoices(v), 0);
  v.szEmphasisOn = "<emphasis>";
  v.szEmphasisOff = "</emphasis>";
  v.szPitchFormat = "<prosody pitch=\"%d\">";
  v.szVoiceEnd = "</voice>";
  EXPECT_EQ(EmphasisChoices(v), kEmphasisTag | kEmphasisPitch);
  CVocalonInfo lh = v;
  lh.ModeInfo.szSpeaker = "LH Michael";
  // The same texts under this speaker name no longer offer pitch, so the choice depends on the
  // name as well as on the texts.
  EXPECT_EQ(EmphasisChoices(lh), kEmphasisTag);

  // This voice offers both tag and pitch: asking for 3 settles on the tag, 2 on pitch, and 4
  // throws error 114.
  EXPECT_EQ(ChooseEmphasisMode(3, EmphasisChoices(v)), kEmphasisTag);
  EXPECT_EQ(ChooseEmphasisMode(2, EmphasisChoices(v)), kEmphasisPitch);
  EXPECT_EQ(ChooseEmphasisMode(0, 0), kEmphasisNone);
  try {
    ChooseEmphasisMode(4, EmphasisChoices(v));
    FAIL();
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), 114);
  }

  // Pitch emphasis ends by writing the format again with the second number, 50, rather than with a
  // closing text.
  EmphasisTexts t = MakeEmphasisTexts(kEmphasisPitch, v, 80, 50, nullptr);
  EXPECT_EQ(t.begin, "<prosody pitch=\"80\">");
  EXPECT_EQ(t.end, "<prosody pitch=\"50\">");
  CVocalonInfo other = Voice("Bob");
  other.szVoiceBegin = "<voice name=\"bob\">";
  // The begin text comes from the other voice, but the end text is the speaking voice's own
  // szVoiceEnd.
  t = MakeEmphasisTexts(kEmphasisVoice, v, 0, 0, &other);
  EXPECT_EQ(t.begin, "<voice name=\"bob\">");
  EXPECT_EQ(t.end, "</voice>");
  t = MakeEmphasisTexts(kEmphasisTag, v, 0, 0, nullptr);
  EXPECT_EQ(t.begin, "<emphasis>");
}

// Just the first %d is replaced; other percent sequences, a second %d among them, stay as they
// are.
TEST(Emphasis, PitchFormatIsNeverAPrintfFormat) {
  EXPECT_EQ(FillPitchFormat("\x1b=%dp\x1b", 7), "\x1b=7p\x1b");
  EXPECT_EQ(FillPitchFormat("%s %n %d %d", 3), "%s %n 3 %d");
  EXPECT_EQ(FillPitchFormat("none", 3), "none");
}

// The registry control is reached through a shared instance, so it is reset before and after each
// test to keep marks from leaking. Store() writes a raw value under either root, which lets a test
// set up values that SetVoiceIgnored() is not asked to write.
class IgnoredVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { zt::registry::RegistryControl::Reset(); }
  void TearDown() override { zt::registry::RegistryControl::Reset(); }
  void Store(bool machine, const std::string& value) {
    auto& reg = zt::registry::RegistryControl::Instance();
    reg.CreateKey(machine ? reg.MachineRoot() : reg.CurrentUserRoot(), "Software\\ZNDL\\IgnoredVoices")
        .SetValue(IgnoredVoiceName(voice), value);
  }
  zt::testing::ScopedRoots roots;
  CVocalonInfo voice = Voice("Anna");
};

TEST_F(IgnoredVoiceTest, UserMarkWinsAndNumbersOnlyCount) {
  EXPECT_EQ(IgnoredVoiceName(voice), "ProdModeAnna");
  EXPECT_FALSE(IsVoiceIgnored(voice));
  EXPECT_FALSE(ReadIgnoredVoices().Has(voice));
  // Each step stores one mark; the marks read at once agree with the mark
  // read alone.
  struct Step {
    bool machine;
    const char* value;
    bool ignored;
  };
  // The steps build on each other, so their order matters. In the third, "yes" replaces the user's
  // "0" and the machine's "1" from the first step decides. In the seventh, the user's "-1" still
  // wins over the machine's new "0"; the last step sets the user's mark to "0" as well.
  const Step steps[] = {
      {true, "1", true},
      {false, "0", false},
      {false, "yes", true},  // not a number: missing, so the machine's counts
      {false, "99999999999", true},  // out of range: missing as well
      {true, "2", true},
      {false, "-1", true},
      {true, "0", true},
      {false, "0", false},
  };
  for (const Step& step : steps) {
    Store(step.machine, step.value);
    EXPECT_EQ(IsVoiceIgnored(voice), step.ignored) << step.value;
    EXPECT_EQ(ReadIgnoredVoices().Has(voice), step.ignored) << step.value;
  }
  // Names match without regard to case.
  CVocalonInfo shouting = voice;
  shouting.ModeInfo.szSpeaker = "ANNA";
  // The steps above left both marks at "0", so they are set again first.
  Store(true, "1");
  Store(false, "1");
  EXPECT_TRUE(IsVoiceIgnored(shouting));
  EXPECT_TRUE(ReadIgnoredVoices().Has(shouting));
}

TEST_F(IgnoredVoiceTest, ClearingIsNotHiddenByTheUsersMark) {
  Store(false, "1");
  // Taken after Store(), so the three calls of SetVoiceIgnored() below account for the whole
  // difference.
  const uint64_t written = IgnoreMarksWritten();
  SetVoiceIgnored(voice, false);
  EXPECT_FALSE(IsVoiceIgnored(voice));
  SetVoiceIgnored(voice, true);
  EXPECT_TRUE(IsVoiceIgnored(voice));
  SetVoiceIgnored(voice, false);
  EXPECT_FALSE(IsVoiceIgnored(voice));
  EXPECT_FALSE(ReadIgnoredVoices().Has(voice));
  // Every write is counted, so a list read before it is read again.
  EXPECT_EQ(IgnoreMarksWritten(), written + 3);
}

// The copy must own its strings and numbers: the list entry is changed afterwards, and push_back
// may move the entries to new memory.
TEST(VocalonInfo, CopiesDoNotFollowTheList) {
  std::vector<CVocalonInfo> list(1, Voice("Anna"));
  list[0].nSpeed = 180;
  const CVocalonInfo copy = list[0];
  list[0].ModeInfo.szSpeaker = "Changed";
  list[0].nSpeed = 90;
  list.push_back(Voice("Bob"));
  EXPECT_EQ(copy.ModeInfo.szSpeaker, "Anna");
  EXPECT_EQ(copy.nSpeed, 180);
  // A record that nobody has filled in carries -1 as its volume, which differs from a volume of 0.
  EXPECT_EQ(CVocalonInfo{}.nVolume, -1);
}

}  // namespace
