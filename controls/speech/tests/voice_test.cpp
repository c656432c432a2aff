// Zandrel Tessaly - GPL-3.0-or-later
#include <sys/stat.h>
#include <unistd.h>

#include "controls/mp3/mp3types.h"
#include "controls/speech/tests/speechfixture.h"
#include "controls/speech/voicecollection.h"
#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace vocalon::testing {
namespace {

// Follows text from Speak through number rewriting, conversions and word pauses to a scripted
// engine that records its calls, and follows the engine's events back to the sink. Other tests
// cover errors, file output with its hidden WAV files, emphasis, and the destruction of a voice.
// Events arrive only while the test pumps the loop, so a test pumps before it looks at them.
// ErrorOf gives the number of a thrown zt::Error, or 0 when nothing was thrown, and lets other
// exceptions through.
int ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const zt::Error& e) {
    return e.Number();
  }
  return 0;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// A number straight after a letter gets a blank before it, but a letter after a number does not. A
// pound amount moves its currency word behind the number. Decimals become pence, as in 3.50,
// unless a lower-case scale word follows, as in 2.5 million. The double blanks in the results are
// expected, since the inserted words bring their own.
TEST(VoiceText, NumbersAndPoundAmounts) {
  // The pound sign is written as its two UTF-8 bytes. The literal is split after it because a hex
  // escape takes in every hex digit that follows, so a digit of the amount would become part of
  // the escape.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", " "},
      {"plain words", "plain words"},
      {"A4", "A 4"},
      {"4A", "4A"},
      {"page12 and 3*4", "page 12 and 3*4"},
      {"\xC2\xA3", "pound sign "},
      {"a \xC2\xA3x", "a pound sign x"},
      {"\xC2\xA3" "1,000", "1,000 pounds "},
      {"\xC2\xA3" "3.50 each", "3 pounds  and 50 pence  each"},
      {"\xC2\xA3" "2.5 million", "2.5 million pounds "},
      {"\xC2\xA3" "4 thousand million!", "4 thousand million pounds !"},
      {"\xC2\xA3" "4 thousand cats", "4 thousand pounds  cats"},
      {"\xC2\xA3" "7 Million", "7 pounds  Million"},
      // Tags pass unchanged, and a number after a tag gets no blank.
      {"x\\mrk=12\\7", "x\\mrk=12\\7"},
      {"a\\b", "a\\b"},
      {"back\\", "back\\"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CVoice::RewriteNumbers(c.in, ',', '.'), c.out) << c.in;
  // Another thousands separator.
  EXPECT_EQ(CVoice::RewriteNumbers("\xC2\xA3" "1.000,25", '.', ','), "1.000 pounds  and 25 pence ");
}

// After each word come a blank, the pause and another blank, and the blank of the text stays,
// which makes two before the next word. Tags get no pause of their own. A doubled backslash counts
// as text and does not open a tag, and the two bytes of an accented letter do not split a word.
TEST(VoiceText, WordPauses) {
  const std::string p = "\\Pau=200\\";
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"one two", "one " + p + "  two " + p + " "},
      {"  lead", "  lead " + p + " "},
      {"a \\mrk=1\\ b", "a " + p + "  \\mrk=1\\ b " + p + " "},
      {"a \\mrk=1 b", "a " + p + "  \\mrk=1 b"},  // unclosed: the rest gets none
      {"\\\\x y", "\\\\x " + p + "  y " + p + " "},
      {"caf\xC3\xA9 ok", "caf\xC3\xA9 " + p + "  ok " + p + " "},
  };
  for (const auto& c : cases) EXPECT_EQ(CVoice::InsertWordPauses(c.in, p), c.out) << c.in;
}

using VoiceTest = SpeechFixture;

TEST_F(VoiceTest, SpeakPipelineReachesTheEngine) {
  auto voice = MakeVoice();
  // Empty text still reaches the engine, as the single blank that RewriteNumbers makes of it.
  voice->Speak("");
  voice->Speak("Room A4");
  // The rule is added after two speeches and applies to the next one, so conversions are looked up
  // at each Speak.
  auto rule = voice->Conversions().Add();
  rule->Match = "colour";
  rule->ReplaceWith = "color";
  voice->Speak("a colour");
  EXPECT_EQ(script->Spoken(), (std::vector<std::string>{" ", "Room A 4", "a color"}));
}

// An engine's start (a service the program does not start at its own
// start) waits for the first speech of any voice, and runs once.
TEST_F(VoiceTest, TheFirstSpeechBeginsTheEnginesThatWaitForIt) {
  int starts = 0;
  RegisterEngine(EngineKind::kSapi4, {}, {}, [&] { ++starts; });
  auto voice = MakeVoice();
  EXPECT_EQ(starts, 0) << "a voice made and listed starts nothing";
  voice->Speak("");
  voice->Speak(" \r\n");
  EXPECT_EQ(starts, 0) << "nothing to hear is no speech";
  voice->Speak("one");
  voice->Speak("two");
  EXPECT_EQ(starts, 1);
  // The start function holds a reference to the local counter, so it must not stay registered once
  // the test has returned.
  UnregisterEngine(EngineKind::kSapi4);
}

TEST_F(VoiceTest, SlowedSpeechPausesAfterEachWord) {
  auto voice = MakeVoice();
  // The engine is never set below the minimum. It runs at 150 while Speed() still reports the 100
  // asked for, and pauses make up the difference. The expected 200 matches the 600 ms a word takes
  // at 100 words a minute less the 400 ms it takes at 150.
  voice->SetMinSpeechRate(150);
  voice->SetSpeed(100);
  EXPECT_EQ(script->Calls().back(), "SetSpeed:150");
  EXPECT_EQ(voice->Speed(), 100);
  voice->Speak("one two");
  EXPECT_EQ(script->Spoken().back(), "one \\Pau=200\\  two \\Pau=200\\ ");
  voice->SetSpeed(0);  // no division by zero: the slowest pause
  EXPECT_GT(voice->Speed(), 0);
  // At or above the minimum the engine can keep the speed by itself, so the text goes out without
  // pauses.
  voice->SetSpeed(200);
  EXPECT_EQ(voice->Speed(), 200);
  voice->Speak("one two");
  EXPECT_EQ(script->Spoken().back(), "one two");
  // Raising the minimum above the current speed slows the engine again.
  voice->SetMinSpeechRate(250);
  EXPECT_EQ(script->Calls().back(), "SetSpeed:250");
  EXPECT_EQ(voice->Speed(), 200);
}

TEST_F(VoiceTest, ErrorsOfAnInactiveOrFailingEngine) {
  script->failCreate = true;
  auto dead = CVoice::Create(control.get(), ScriptedVoiceInfo("Dead", script));
  // A failed activation returns false and keeps its reason in LastActivationError instead of
  // throwing. Using the voice afterwards throws kErrNotActive, except for Speeds(), which gives
  // null.
  EXPECT_FALSE(dead->Activate());
  EXPECT_FALSE(dead->IsActive());
  EXPECT_FALSE(dead->LastActivationError().empty());
  EXPECT_EQ(ErrorOf([&] { dead->Pitch(); }), kErrNotActive);
  EXPECT_EQ(ErrorOf([&] { dead->Speak("x"); }), kErrNotActive);
  EXPECT_EQ(dead->Speeds(), nullptr);

  // This record has no way to create an engine, which is reported to the user by name. The count
  // of one message also shows that the failed creation above displayed none.
  CVocalonInfo none;
  none.ModeInfo.szSpeaker = "Nobody";
  auto orphan = CVoice::Create(control.get(), none);
  EXPECT_FALSE(orphan->Activate());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Voice Nobody doesn't have a CreateEngine function.");

  // Creation has to work again before the voice is made, since the next two errors can only come
  // from an engine that is running.
  script->failCreate = false;
  auto voice = MakeVoice();
  script->failSpeak = true;
  EXPECT_EQ(ErrorOf([&] { voice->Speak("x"); }), kErrUnableToSpeak);
  script->failShutUp = true;
  EXPECT_EQ(ErrorOf([&] { voice->ShutUp(); }), kErrUnableToStop);
}

TEST_F(VoiceTest, EventsInOrderOnTheCreatingThread) {
  // The same order and the same thread are expected whether the engine runs on the caller's thread
  // or on a voice thread.
  for (bool voiceThread : {false, true}) {
    // Both rounds write to the same log, and the first round's stop would satisfy the wait of the
    // second.
    events.lines.clear();
    events.threads.clear();
    auto voice = MakeVoice("Ann", voiceThread);
    voice->Speak("The \\mrk=1\\ cat \\mrk=2\\ sat");
    // The voice counts as speaking as soon as Speak returns, before the loop has delivered the
    // start event.
    EXPECT_TRUE(voice->IsSpeaking());
    ASSERT_TRUE(PumpUntil([&] { return events.Count("stopped") == 1; }));
    EXPECT_EQ(events.lines, (std::vector<std::string>{"started Ann", "mark Ann 1", "mark Ann 2",
                                                      "stopped Ann"}))
        << voiceThread;
    for (auto id : events.threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_FALSE(voice->IsSpeaking());
    EXPECT_EQ(voice->EventTime(), 30);
  }
}

TEST_F(VoiceTest, EverySpeakEndsWithOneStoppedEvent) {
  auto voice = MakeVoice();
  voice->Speak("one \\mrk=1\\ two");
  voice->Speak("three \\mrk=2\\ four");
  // Leaves the first text under way and the second waiting, so ShutUp has to end one of each kind.
  loop.RunPending();  // the first has started
  voice->ShutUp();
  voice->Speak("five");
  ASSERT_TRUE(PumpUntil([&] { return events.Count("stopped") == 3; }));
  // Pumps once more after the third stop, so that a surplus one arriving late would still be
  // counted. The waiting text must also end without its mark 2 being raised.
  Pump();
  EXPECT_EQ(events.Count("stopped"), 3);
  EXPECT_EQ(events.Count("mark Ann 2"), 0);
  EXPECT_EQ(events.lines.back(), "stopped Ann");
}

TEST_F(VoiceTest, ExtraSinksHearTheSpeech) {
  auto sink = std::make_shared<RecordingSinks>();
  auto voice = MakeVoice();
  // One object serves as both sinks, so its single log shows the calls to the two interfaces in
  // their true order.
  voice->SetExtraNotifySinks(sink, sink);
  voice->Speak("a \\mrk=5\\ b");
  ASSERT_TRUE(PumpUntil([&] { return events.Count("stopped") == 1; }));
  EXPECT_EQ(sink->log, (std::vector<std::string>{"start", "mark 5", "stop"}));
}

TEST_F(VoiceTest, FileOutputSettings) {
  auto voice = MakeVoice();
  EXPECT_EQ(voice->DestinationFileQuality(), 32);
  // Only certain bit rates are accepted. A refused one throws, and 24 below is taken.
  EXPECT_EQ(ErrorOf([&] { voice->SetDestinationFileQuality(20); }), kErrBitRate);
  voice->SetDestinationFileQuality(24);
  EXPECT_EQ(voice->DestinationFileQuality(), 24);
  EXPECT_EQ(ErrorOf([&] { voice->SetFileFormat(7); }), kErrFileFormat);

  // No format chosen: destinations are ignored.
  voice->SetDestinationFile("/tmp/never.wav");
  EXPECT_EQ(voice->DestinationFile(), "");
  EXPECT_EQ(voice->SupportsAudioDestinationFile(), 0);

  // A running speech blocks both the format and the destination, each with its own error, and the
  // refused destination leaves no trace.
  voice->Speak("busy");
  EXPECT_EQ(ErrorOf([&] { voice->SetFileFormat(FFT_WAV); }), kErrSpeechInProgress);
  EXPECT_EQ(ErrorOf([&] { voice->SetDestinationFile("/tmp/x.wav"); }), kErrStillSpeaking);
  EXPECT_EQ(voice->DestinationFile(), "");
  ASSERT_TRUE(PumpUntil([&] { return !voice->IsSpeaking(); }));

  // SupportsAudioDestinationFile tells three cases apart: 0 for a voice that can write files, -1
  // for one that cannot, and -2 for one whose output is missing.
  CVocalonInfo info = ScriptedVoiceInfo("NoFiles", script);
  info.nAudioFileSupport = kNoAudioFiles;
  EXPECT_EQ(CVoice::Create(control.get(), info)->SupportsAudioDestinationFile(), -1);
  info.nAudioFileSupport = kAudioFilesMissingOutput;
  auto missing = CVoice::Create(control.get(), info);
  EXPECT_EQ(missing->SupportsAudioDestinationFile(), -2);
  // A voice with missing output ignores the device number without an error and stays at 0, while
  // the ordinary voice below takes it.
  missing->SetDestinationDevice(3);
  EXPECT_EQ(missing->DestinationDevice(), 0);
  voice->SetDestinationDevice(3);
  EXPECT_EQ(voice->DestinationDevice(), 3);
}

TEST_F(VoiceTest, WavDestinationsEndOneAnother) {
  const std::string dir = zt::testing::MakeTempDir("wav");
  auto voice = MakeVoice();
  voice->SetFileFormat(FFT_WAV);
  voice->SetDestinationFile(dir + "/a.wav");
  voice->Speak("first");
  ASSERT_TRUE(PumpUntil([&] { return events.Count("stopped") == 1; }));
  // Choosing the next file is what finishes the one before. A WAV needs no encoding, so its event
  // names the same file as source and destination and reports it complete at once.
  voice->SetDestinationFile(dir + "/b.wav");
  ASSERT_EQ(events.mp3.size(), 1u);
  EXPECT_EQ(events.mp3[0].src, dir + "/a.wav");
  EXPECT_EQ(events.mp3[0].dest, dir + "/a.wav");
  EXPECT_EQ(events.mp3[0].progress, 100.0);
  EXPECT_EQ(events.mp3[0].status, 0);
  // The usual header of a PCM WAV file takes 44 bytes, so anything more means that sound was
  // written.
  EXPECT_GT(zt::testing::ReadFile(dir + "/a.wav").size(), 44u);

  // An engine that refuses a file: the error reaches the caller, the
  // finished file is still reported, and nothing stays half set.
  script->fileOutput = false;
  EXPECT_EQ(ErrorOf([&] { voice->SetDestinationFile(dir + "/c.wav"); }), kErrNoFileOutput);
  EXPECT_EQ(voice->DestinationFile(), "");
  ASSERT_EQ(events.mp3.size(), 2u);
  EXPECT_EQ(events.mp3[1].src, dir + "/b.wav");
}

TEST_F(VoiceTest, Mp3DestinationEncodesThePreviousPart) {
  const std::string dir = zt::testing::MakeTempDir("mp3");
  auto voice = MakeVoice();
  voice->SetFileFormat(FFT_MP3);
  voice->SetDestinationFileQuality(16);
  voice->SetDestinationFile(dir + "/one.mp3");
  // For MP3 the engine is given a hidden WAV file instead of the chosen name. The recorded call is
  // where the test can learn its path.
  const std::string temp = script->Calls().back().substr(std::string("SetDestinationFile:").size());
  EXPECT_NE(temp.find(".wav"), std::string::npos);
  voice->Speak("part one");
  ASSERT_TRUE(PumpUntil([&] { return events.Count("stopped") == 1; }));

  // Ending the export returns speech to the speakers: no new hidden file.
  voice->SetDestinationFile("");
  EXPECT_EQ(script->Calls().back(), "SetDestinationFile:");
  ASSERT_TRUE(PumpUntil([&] {
    // Encoding goes on after the speech has ended and may report progress several times, so the
    // wait lasts until some final status arrives, with a longer limit than elsewhere.
    return !events.mp3.empty() && events.mp3.back().status != sonavra::MP3S_PROGRESS;
  }, 30000));
  const auto& last = events.mp3.back();
  EXPECT_EQ(last.src, temp);
  EXPECT_EQ(last.dest, dir + "/one.mp3");
  // Either outcome passes, so the test also runs where no encoder is installed. What it checks is
  // that the status agrees with the files on disk.
  if (last.status == sonavra::MP3S_DONE) {
    EXPECT_TRUE(FileExists(dir + "/one.mp3"));
    EXPECT_FALSE(FileExists(temp));  // the encoder deleted its source
  } else {
    EXPECT_EQ(last.status, sonavra::MP3S_NO_ENCODER);  // no LAME on this machine
    EXPECT_FALSE(FileExists(dir + "/one.mp3"));
  }
}

TEST_F(VoiceTest, TemporaryWavIsDeletedWithTheVoice) {
  const std::string dir = zt::testing::MakeTempDir("tmpwav");
  // Declared outside the block because the path is checked after the voice is gone.
  std::string temp;
  {
    auto voice = MakeVoice();
    voice->SetFileFormat(FFT_MP3);
    voice->SetDestinationFile(dir + "/never.mp3");
    temp = script->Calls().back().substr(std::string("SetDestinationFile:").size());
    // The hidden file exists as soon as the destination is set, before anything is spoken, so the
    // voice has something to delete even when it never speaks.
    EXPECT_TRUE(FileExists(temp));
  }
  EXPECT_FALSE(FileExists(temp));
  EXPECT_FALSE(FileExists(dir + "/never.mp3"));
}

TEST_F(VoiceTest, EmphasisModes) {
  auto voice = MakeVoice("Ann");
  std::shared_ptr<CVoiceCollection> choices;
  // The answer is a sum of modes: 1 for the engine's own emphasis, 2 for pitch and 4 for another
  // voice.
  EXPECT_EQ(voice->GetEmphasisChoices(&choices), 7);

  // 3 asks for modes 1 and 2 together, and the voice settles on 1.
  voice->SetEmphasisMode(3, {});
  EXPECT_EQ(voice->GetEmphasisMode(nullptr), 1);
  EXPECT_EQ(voice->EmphasisBeginText(), "\\Emp=1\\");

  voice->SetEmphasisMode(2, 40);
  EmphasisArg arg;
  EXPECT_EQ(voice->GetEmphasisMode(&arg), 2);
  EXPECT_EQ(std::get<int32_t>(arg), 21);  // clamped to MaxPitch
  EXPECT_EQ(voice->EmphasisBeginText(), "\\pit=21\\");
  EXPECT_EQ(voice->EmphasisEndText(), "\\pit=11\\");
  // The closing text is worked out from the pitch at the time of the call, so it follows this
  // change from 11 to 5 without the mode being set again.
  voice->SetPitch(5);
  EXPECT_EQ(voice->EmphasisEndText(), "\\pit=5\\");
  EXPECT_EQ(ErrorOf([&] { voice->SetEmphasisMode(2, std::string("high")); }), kErrNotANumber);
  // Text that holds a number is accepted as a pitch, while the word above is refused.
  voice->SetEmphasisMode(2, std::string("3"));
  EXPECT_EQ(voice->EmphasisPitchValue(), 3);

  EXPECT_EQ(ErrorOf([&] { voice->SetEmphasisMode(4, 5); }), kErrNotAVoice);
  auto stranger = MakeVoice("Bob");  // not in the control's list
  EXPECT_EQ(ErrorOf([&] { voice->SetEmphasisMode(4, stranger); }), kErrEmphasisUnsupported);

  // Mode 0 switches emphasis off and also empties the argument, so no earlier pitch comes back.
  voice->SetEmphasisMode(0, {});
  EXPECT_EQ(voice->GetEmphasisMode(&arg), 0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(arg));
  EXPECT_EQ(voice->EmphasisBeginText(), "");

  // With this speaker name and without the texts for emphasis and for changing voice, no mode is
  // on offer, and asking for all of them throws.
  CVocalonInfo plain = ScriptedVoiceInfo("LH Carl", script);
  plain.szEmphasisOn.clear();
  plain.szVoiceBegin.clear();
  auto lh = CVoice::Create(control.get(), plain);
  EXPECT_EQ(lh->GetEmphasisChoices(nullptr), 0);
  EXPECT_EQ(ErrorOf([&] { lh->SetEmphasisMode(7, {}); }), kErrEmphasisUnsupported);
}

TEST_F(VoiceTest, DestroyingASpeakingVoiceOnAVoiceThreadWarnsAndStopsTheEngine) {
  // Without automatic playing the speech never finishes, so the voice is certain to be speaking
  // when the block ends.
  script->autoPlay = false;
  {
    auto voice = MakeVoice("Ann", true);
    voice->Speak("never heard");
  }
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], VoiceErrorText(kErrStillSpeaking));
  EXPECT_EQ(script->Calls().back(), "ShutUp");
  Pump();
  EXPECT_EQ(events.lines.size(), 0u);  // a voice that is gone raises nothing
}

TEST_F(VoiceTest, VoicesHaveDistinctIdsAndCountThemselves) {
  // The count covers the whole program, so the test compares against its starting value and not
  // against zero.
  const int32_t before = CVoice::LiveVoices();
  auto a = MakeVoice("A");
  auto b = MakeVoice("B");
  EXPECT_NE(a->ID(), b->ID());
  EXPECT_EQ(CVoice::LiveVoices(), before + 2);
  b.reset();
  EXPECT_EQ(CVoice::LiveVoices(), before + 1);
}

}  // namespace
}  // namespace vocalon::testing
