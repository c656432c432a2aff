// Zandrel Tessaly - GPL-3.0-or-later
// The DECtalk Express and DoubleTalk engines against simulated devices on
// pseudo-terminals.
#include <gtest/gtest.h>

#include "controls/speech/engines/hardware/dectalkexpressengine.h"
#include "controls/speech/engines/hardware/deviceerrors.h"
#include "controls/speech/engines/hardware/doubletalkengine.h"
#include "controls/speech/engines/hardware/serialdevicelink.h"
#include "controls/speech/engines/hardware/speechlibraries.h"
#include "controls/speech/engines/hardware/tests/devicetestfixture.h"
#include "controls/speech/engines/hardware/tests/simulateddevice.h"

namespace {

using namespace vocalon;
using namespace vocalon::hwtest;
using Model = SimulatedDevice::Model;

// Runs the DECtalk Express, DECtalk USB and DoubleTalk engines over serial links to simulated
// devices, and checks both ends of the line. A test starts a device, activates a voice on its
// port, speaks, and compares the bytes the device received with the events the client got. Devices
// answer from outside the test, so bytes are awaited with WaitForReceived and events with RunUntil
// before anything is compared. Hold and Release stop a section at a known mark, which makes
// pauses, aborts and changed settings repeatable. The last tests cover lost and silent devices and
// the tracking of command borders.
constexpr int32_t kExpress = 0;
constexpr int32_t kUsbSerial = 1;
constexpr int32_t kDoubleTalk = 2;

// Voice, rate, pitch and gain come before reply index -2, so the start is reported only when the
// settings are through. Index -1 in the closing part reports the end.
const std::string kExpressPrefix = "[:np][:ra 180][:dv ap 122][:dv g5 86][:index reply -2]";
const std::string kExpressEnd = "[:index reply -1][:sync]\r\n";

// A DoubleTalk on a serial port loads no library.
std::unique_ptr<CSpeechEngine> SerialDoubleTalk(CVoice& voice, const CVocalonInfo& info,
                                                int32_t destinationDevice) {
  // Adapts the maker function, which also wants the libraries, to the three arguments of an engine
  // factory.
  return MakeDoubleTalkEngine(voice, info, destinationDevice, SpeechLibraries());
}

class SerialEngines : public DeviceFixture {};

// The version question comes first, on activation, and the speech follows. Waiting for the bytes
// and then comparing them exactly shows that nothing missing and nothing extra was sent.
TEST_F(SerialEngines, DectalkExpressSpeaksTheSentenceWithItsBookmarksInOrder) {
  SimulatedDevice device(Model::kDectalkExpress);
  std::shared_ptr<Client> client;
  auto voice = MakeVoice(Record(kExpress, device.Port()), MakeDECTalkExpressEngine, &client);
  ASSERT_TRUE(voice->Activate()) << voice->LastActivationError();
  voice->Speak(kSentence);
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  EXPECT_EQ(client->Joined(), "S B1 B2 B3 B4 B5 E");
  EXPECT_EQ(voice->EventTime(), 0);
  const std::string sent = "[:ver st]\r\n" + kExpressPrefix +
                           "The [:index reply 1] cat [:index reply 2] sat [:index reply 3] on "
                           "[:index reply 4] the [:index reply 5] mat." +
                           kExpressEnd;
  EXPECT_TRUE(device.WaitForReceived(sent));
  EXPECT_EQ(device.Received(), sent);
  // Another text is put through first, so that a late reply to the first section would have shown
  // up in the client's events by the next check.
  ASSERT_TRUE(SpeakThrough(*voice, *client));
  EXPECT_EQ(client->Joined(), "S B1 B2 B3 B4 B5 E");  // the device's closing byte adds nothing
  EXPECT_TRUE(errors_.empty());
}

// Index 0 reports the start and 99 the end, which leaves 1 to 98 for bookmarks. Bookmark 101 goes
// out as 1 and 102 as 2, and the engine turns the replies back into the text's numbers.
TEST_F(SerialEngines, DoubleTalkSpeaksTheSentenceWithItsBookmarksInOrder) {
  SimulatedDevice device(Model::kDoubleTalk);
  std::shared_ptr<Client> client;
  auto voice = MakeVoice(Record(kDoubleTalk, device.Port()), SerialDoubleTalk, &client);
  ASSERT_TRUE(voice->Activate()) << voice->LastActivationError();
  voice->Speak("The \\mrk=101\\ cat \\mrk=102\\ sat \\mrk=3\\ on \\mrk=4\\ the \\mrk=5\\ mat.");
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  // Marks travel as ring indexes 1..98 and come back as their own numbers.
  EXPECT_EQ(client->Joined(), "S B101 B102 B3 B4 B5 E");
  // The literals are split after \x01 so that the digit behind it is not taken into the hex
  // escape.
  const std::string sent = std::string("\x01?\x18", 3) + "\x1E\x01" "0O\x01" "50P\x01" "0iThe \x01" "1i cat \x01"
                           "2i sat \x01" "3i on \x01" "4i the \x01" "5i mat.\x01" "99i \r\n";
  EXPECT_TRUE(device.WaitForReceived(sent));
  EXPECT_EQ(device.Received(), sent);
}

// Each reply is shown to all three checks, so a case also proves that the other two kinds of
// device do not claim it.
TEST_F(SerialEngines, ProbeRepliesDecideWhetherTheDeviceIsTaken) {
  struct Case {
    const char* reply;
    std::size_t size;
    bool express, usb, doubleTalk;
  };
  // The sizes are given because some replies contain zero bytes. In the six-byte handshake the
  // fifth byte is the minor and the sixth the major version, so 2.3 passes and 2.2 does not. A
  // DoubleTalk reply that closes with \x7f is taken at eleven bytes and refused at ten.
  const Case cases[] = {
      {"[:ver 4.4]\r\n", 12, true, false, false},
      {"[:v", 3, false, false, false},
      {"\0\0\0\0\x03\x02", 6, false, true, false},   // version 2.3
      {"\0\0\0\0\x00\x03", 6, false, true, false},   // 3.0
      {"\0\0\0\0\x02\x02", 6, false, false, false},  // 2.2
      {"\0\0\0\0\x03\xFE", 6, false, false, false},  // a negative byte is below
      {"\0\0\0\0\0\x03\0", 7, false, false, false},  // not six bytes
      {"DoubleTalk\r\x1a", 12, false, false, true},
      {"0123456789\x7f", 11, false, false, true},
      {"012345678\x7f", 10, false, false, false},
  };
  for (const Case& c : cases) {
    const std::string reply(c.reply, c.size);
    SCOPED_TRACE(::testing::PrintToString(reply));
    EXPECT_EQ(AcceptDectalkExpressReply(reply), c.express);
    EXPECT_EQ(AcceptDectalkUsbHandshake(reply), c.usb);
    EXPECT_EQ(AcceptDoubleTalkReply(reply), c.doubleTalk);
  }
  // A device that answers wrongly is not taken, and the voice says why.
  SimulatedDevice wrong(Model::kDectalkUsbSerial);
  wrong.SetProbeReply(std::string("\0\0\0\0\x02\x02", 6));
  auto voice = MakeVoice(Record(kUsbSerial, wrong.Port()), MakeDECTalkExpressEngine);
  EXPECT_FALSE(voice->Activate());
  EXPECT_EQ(voice->LastActivationError(), DeviceErrorText(kErrDeviceNoAnswer, wrong.Port()));
  EXPECT_TRUE(wrong.WaitForReceived(std::string("\x01\x02\x3F", 3)));
  // The voice object still exists here, so this shows that the refusal itself gave the port back.
  EXPECT_EQ(CSerialDeviceLink::OpenLinks(), 0);
}

// Three voices on two ports: the first and the third share a link, and the texts of one port must
// not appear on the other.
TEST_F(SerialEngines, EachDeviceSpeaksOnItsOwnPortAndVoicesOfOnePortShareIt) {
  SimulatedDevice first(Model::kDectalkExpress);
  SimulatedDevice second(Model::kDectalkUsbSerial);
  std::shared_ptr<Client> a, b, c;
  auto paul = MakeVoice(Record(kExpress, first.Port(), 0), MakeDECTalkExpressEngine, &a);
  auto betty = MakeVoice(Record(kUsbSerial, second.Port(), 1), MakeDECTalkExpressEngine, &b);
  auto harry = MakeVoice(Record(kExpress, first.Port(), 2), MakeDECTalkExpressEngine, &c);
  ASSERT_TRUE(paul->Activate());
  ASSERT_TRUE(betty->Activate());
  ASSERT_TRUE(harry->Activate());
  // Links are counted by port and not by voice, so three activated voices give two.
  EXPECT_EQ(CSerialDeviceLink::OpenLinks(), 2);
  paul->Speak("one \\mrk=1\\ two");
  betty->Speak("three \\mrk=2\\ four");
  ASSERT_TRUE(RunUntil([&] { return a->Count("E") == 1 && b->Count("E") == 1; }));
  harry->Speak("five \\mrk=3\\ six");
  ASSERT_TRUE(RunUntil([&] { return c->Count("E") == 1; }));
  EXPECT_EQ(a->Joined(), "S B1 E");
  EXPECT_EQ(b->Joined(), "S B2 E");
  EXPECT_EQ(c->Joined(), "S B3 E");
  // The third argument of Record picks the voice: 0 sends np, 1 nb and 2 nh. Both np and nh on the
  // first port show that the shared link carries each voice's own settings.
  EXPECT_NE(first.Received().find("[:np]"), std::string::npos);
  EXPECT_NE(first.Received().find("[:nh]"), std::string::npos);
  EXPECT_EQ(first.Received().find("three"), std::string::npos);
  EXPECT_NE(second.Received().find("[:nb]"), std::string::npos);
  EXPECT_EQ(second.Received().find("one"), std::string::npos);
  paul.reset();
  betty.reset();
  harry.reset();
  // The fixture's references have to go as well as the local ones. The links are closed only when
  // the last voice on each port is gone.
  voices_.clear();
  EXPECT_EQ(CSerialDeviceLink::OpenLinks(), 0);
}

TEST_F(SerialEngines, ShutUpAbortsTheDeviceAndGivesOneStop) {
  for (int32_t deviceIndex : {kExpress, kDoubleTalk}) {
    SCOPED_TRACE(deviceIndex);
    SimulatedDevice device(deviceIndex == kExpress ? Model::kDectalkExpress : Model::kDoubleTalk);
    // The device keeps its replies back, so the stop seen below can come only from the abort and
    // not from the section's normal end.
    device.Hold();
    std::shared_ptr<Client> client;
    auto voice = MakeVoice(Record(deviceIndex, device.Port()),
                           deviceIndex == kExpress ? EngineFactory(MakeDECTalkExpressEngine)
                                                   : EngineFactory(SerialDoubleTalk),
                           &client);
    ASSERT_TRUE(voice->Activate());
    voice->Speak(kSentence);
    ASSERT_TRUE(device.WaitForReceived("mat."));
    voice->ShutUp();
    ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
    // The Express is aborted by two \x03 bytes. The DoubleTalk gets \x18 and then a bare index 99,
    // whose answer tells the engine that the stop is through.
    EXPECT_TRUE(device.WaitForReceived(deviceIndex == kExpress ? std::string("\x03\x03")
                                                               : std::string("\x18\r\n\x1E\x01" "99i \r\n")));
    EXPECT_FALSE(voice->IsSpeaking());
    // Runs a further text through before counting, so that a second stop or a late bookmark from
    // the aborted section would be seen.
    ASSERT_TRUE(SpeakThrough(*voice, *client));
    EXPECT_EQ(client->Count("E"), 1);
    EXPECT_EQ(client->Count("B1"), 0);  // held back, then dropped by the stop
    voices_.clear();
  }
}

// A pause is built from an abort: the device is stopped, the engine remembers the last mark
// reached, and the resume sends what lies behind it as a new section. The client must see neither
// the stop nor the second start.
TEST_F(SerialEngines, PauseAndResumeGoOnFromTheLastMarkWithoutAStop) {
  SimulatedDevice device(Model::kDectalkExpress);
  std::shared_ptr<Client> client;
  auto voice = MakeVoice(Record(kExpress, device.Port()), MakeDECTalkExpressEngine, &client);
  ASSERT_TRUE(voice->Activate());
  device.Hold();
  voice->Speak("one \\mrk=1\\ two \\mrk=2\\ three");
  ASSERT_TRUE(device.WaitForReceived("three"));
  device.Release(2);  // the start and the first mark
  ASSERT_TRUE(RunUntil([&] { return client->Count("B1") == 1; }));
  voice->AudioPause();
  ASSERT_TRUE(device.WaitForReceived("\x03\x03"));
  // The device's answer to the pause's stop comes before the resumed
  // speech's: the events after the resume show it ended nothing.
  EXPECT_EQ(client->Joined(), "S B1");  // a pause is no stop
  // The voice counts as speaking during the pause, although the device has nothing left to say.
  EXPECT_TRUE(voice->IsSpeaking());
  voice->AudioResume();
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  EXPECT_EQ(client->Joined(), "S B1 B2 E");
  // The rest goes again from the mark reached.
  EXPECT_TRUE(device.WaitForReceived("\x03\x03" + kExpressPrefix + " two [:index reply 2] three" + kExpressEnd))
      << device.Received();
}

// A setting made while a section sounds cannot wait for the next text. The engine aborts, puts the
// command behind the start index and sends the rest from the last mark, so the client still sees
// one unbroken run of events.
TEST_F(SerialEngines, ASettingDuringSpeechCutsTheSectionAndResendsItsRestBehindTheCommand) {
  SimulatedDevice device(Model::kDectalkExpress);
  std::shared_ptr<Client> client;
  auto voice = MakeVoice(Record(kExpress, device.Port()), MakeDECTalkExpressEngine, &client);
  ASSERT_TRUE(voice->Activate());
  // Two pitches before a text: only the later one is sent.
  voice->SetPitch(150);
  voice->SetPitch(160);
  device.Hold();
  voice->Speak("one \\mrk=1\\ two \\mrk=2\\ three");
  ASSERT_TRUE(device.WaitForReceived("three"));
  EXPECT_EQ(device.Received().find("150"), std::string::npos);
  // The pitch made before the text stands behind the start index, and 150 was replaced before it
  // was ever written.
  EXPECT_NE(device.Received().find("[:index reply -2][:dv ap 160]one"), std::string::npos);
  device.Release(2);
  ASSERT_TRUE(RunUntil([&] { return client->Count("B1") == 1; }));
  voice->SetPitch(200);
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  EXPECT_EQ(client->Joined(), "S B1 B2 E");
  // The new pitch appears twice: in the prefix, which now holds it as the current value, and as
  // the waiting command behind the start index. The text goes on with \" two\", as mark 1 had been
  // released.
  EXPECT_TRUE(device.WaitForReceived("[:dv ap 200][:dv g5 86][:index reply -2][:dv ap 200] two [:index reply 2]"))
      << device.Received();
}

TEST_F(SerialEngines, SpeedPitchAndVolumeRulesOfTheDectalk) {
  SimulatedDevice device(Model::kDectalkExpress);
  std::shared_ptr<Client> client;
  auto voice = MakeVoice(Record(kExpress, device.Port(), 1), MakeDECTalkExpressEngine, &client);  // Betty, gain 81
  ASSERT_TRUE(voice->Activate());
  CSpeechEngine& e = *voice->Engine();
  struct Case {
    int32_t set, expect;
  };
  // The order of the cases counts. 700 and 74 are outside 75..650 and change nothing, so they read
  // back as the value before them, 300 and 650; 0 asks for the lowest speed and -1 for the
  // highest.
  for (const Case& c : {Case{300, 300}, Case{700, 300}, Case{0, 75}, Case{-1, 650}, Case{74, 650}}) {
    e.SetSpeed(c.set);
    EXPECT_EQ(e.GetSpeed(), c.expect) << c.set;
  }
  // The same rule for pitch, with 89 to 306 as this voice's range: 400 leaves 200 standing and 88
  // leaves 306.
  for (const Case& c : {Case{200, 200}, Case{400, 200}, Case{0, 89}, Case{-1, 306}, Case{88, 306}}) {
    e.SetPitch(c.set);
    EXPECT_EQ(e.GetPitch(), c.expect) << c.set;
  }
  // The record's gain read back as a volume and written again is the same
  // gain; the top volume is the top gain, not one past it.
  const int32_t start = e.GetVolume();
  e.SetVolume(start);
  EXPECT_EQ(e.GetVolume(), start);
  // Speaks a text and returns the gain number sent in front of it. Looking only behind the earlier
  // length keeps older sections out. The prefix precedes the text, so the gain has arrived once
  // the text has. In \"[:dv g5 81]\" the number begins 8 characters in and ends at the bracket;
  // without a gain command the result is empty.
  auto gainSent = [&](const std::string& text) {
    const std::size_t before = device.Received().size();
    voice->Speak(text);
    EXPECT_TRUE(RunUntil([&] { return device.Received().find(text, before) != std::string::npos; }));
    const std::string section = device.Received().substr(before);
    const std::size_t at = section.find("[:dv g5 ");
    return at == std::string::npos ? std::string() : section.substr(at + 8, section.find(']', at) - at - 8);
  };
  EXPECT_EQ(gainSent("first"), "81");
  // The volume 0..65535 is laid over the gains 60 to 86, so the two ends give 86 and 60.
  e.SetVolume(65535);
  EXPECT_EQ(gainSent("second"), "86");
  e.SetVolume(-1);
  EXPECT_EQ(e.GetVolume(), 65535);
  e.SetVolume(0);
  EXPECT_EQ(gainSent("third"), "60");
  // 65536 has no bits set in its low 16, so it reads back as 0 and not as the loudest volume.
  e.SetVolume(65536);  // the low 16 bits, as the interface always took them
  EXPECT_EQ(e.GetVolume(), 0);
}

TEST_F(SerialEngines, SpeedPitchAndVolumeRulesOfTheDoubleTalk) {
  SimulatedDevice device(Model::kDoubleTalk);
  auto voice = MakeVoice(Record(kDoubleTalk, device.Port(), 1), SerialDoubleTalk);
  ASSERT_TRUE(voice->Activate());
  CSpeechEngine& e = *voice->Engine();
  struct Case {
    int32_t set, expect;
  };
  // The speed starts at 5 and runs from 0 to 9. 10 is outside and leaves the 5 standing, while -1
  // asks for the highest.
  for (const Case& c : {Case{10, 5}, Case{-1, 9}, Case{0, 0}, Case{3, 3}}) {
    e.SetSpeed(c.set);
    EXPECT_EQ(e.GetSpeed(), c.expect) << c.set;
  }
  for (const Case& c : {Case{-1, 99}, Case{100, 99}, Case{0, 0}, Case{42, 42}}) {
    e.SetPitch(c.set);
    EXPECT_EQ(e.GetPitch(), c.expect) << c.set;
  }
  const int32_t start = e.GetVolume();  // level 5 of 0..9
  e.SetVolume(start);
  e.SetVolume(65535);
  // 32768 of 65535 on the levels 0..9 is 4.5, cut to the 4V expected below; 65535 gives 9V, and
  // the volume that was read first goes back as 5V.
  e.SetVolume(32768);
  voice->Speak("hello");
  ASSERT_TRUE(device.WaitForReceived("hello"));
  // Every setting goes out, in order, in front of the text; the section's
  // own prefix holds only voice and pitch.
  EXPECT_TRUE(device.WaitForReceived("\x1E\x01" "1O\x01" "42P\x01" "0i\x01" "9S\x01" "0S\x01" "3S\x01" "99P\x01"
                                     "0P\x01" "42P\x01" "5V\x01" "9V\x01" "4Vhello\x01" "99i \r\n"))
      << ::testing::PrintToString(device.Received());
}

// The Express takes its commands in square brackets, so those in a text become round ones and
// control bytes become blanks. The device then reads the words aloud and does not act on them.
TEST_F(SerialEngines, DocumentTextCannotCommandTheDevice) {
  SimulatedDevice device(Model::kDectalkExpress);
  auto voice = MakeVoice(Record(kExpress, device.Port()), MakeDECTalkExpressEngine);
  ASSERT_TRUE(voice->Activate());
  voice->Speak("say [:volume set 0][:index reply 7] now\x03\x03");
  EXPECT_TRUE(device.WaitForReceived("say (:volume set 0)(:index reply 7) now  [:index reply -1]"))
      << device.Received();
  struct Case {
    const char* in;
    CommandSyntax syntax;
    const char* out;
  };
  // What is replaced depends on the device. With control-A commands the \x01 becomes a blank while
  // brackets, tab and line end stay; with bracket commands the brackets are changed and \x7f
  // becomes a blank.
  for (const Case& c : {Case{"a\x01" "5Vb\tc\r\n", CommandSyntax::kControlA, "a 5Vb\tc\r\n"},
                        Case{"[x]", CommandSyntax::kControlA, "[x]"}, Case{"[x]\x7f", CommandSyntax::kBracket, "(x) "}})
    EXPECT_EQ(NeutraliseCommands(c.in, c.syntax), c.out);
}

// A device that received half a command would take the following bytes as part of it. An abort
// therefore lets the command being written come to its end, and drops what is behind it.
TEST_F(SerialEngines, AnAbortFinishesTheCommandBeingWrittenAndDropsTheRest) {
  SimulatedDevice device(Model::kDectalkExpress);
  std::shared_ptr<Client> client;
  auto voice = MakeVoice(Record(kExpress, device.Port()), MakeDECTalkExpressEngine, &client);
  ASSERT_TRUE(voice->Activate());
  std::string text;
  for (int i = 1; i <= 6000; ++i) text += "\\mrk=" + std::to_string(10000 + i) + "\\a";
  device.StopReading();  // the line fills and holds the writer mid-section
  voice->Speak(text);
  // Unread bytes prove that the writer has begun the section, so the stop meets it at work and not
  // before its start.
  ASSERT_TRUE(RunUntil([&] { return device.Unread() > 0; }));
  voice->ShutUp();
  device.ResumeReading();
  ASSERT_TRUE(device.WaitForReceived("\x03\x03"));
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  const std::string sent = device.Received();
  const std::string section = sent.substr(0, sent.find("\x03\x03"));
  // Each piece is 12 characters in the text but 21 on the line, as \"[:index reply 10001]a\". Sent
  // whole, the section would be over 126000 bytes, so fewer than the text's 72000 means it was
  // cut.
  EXPECT_LT(section.size(), text.size());  // cut, not sent whole
  // Every command that was begun was finished.
  EXPECT_EQ(section.rfind("[:") < section.rfind(']') || section.rfind("[:") == std::string::npos, true);
  // The cut may fall behind a finished command or behind the letter that follows it, but not
  // inside a command.
  EXPECT_EQ(section.back(), section.rfind(']') == section.size() - 1 ? ']' : 'a');
}

// With the device gone no end index can arrive, so the engine has to supply the stop itself. The
// marks already reported stay, and the later ones are not made up.
TEST_F(SerialEngines, AnUnpluggedDeviceEndsTheSpeechWithAStopAndAnError) {
  SimulatedDevice device(Model::kDoubleTalk);
  std::shared_ptr<Client> client;
  auto voice = MakeVoice(Record(kDoubleTalk, device.Port()), SerialDoubleTalk, &client);
  ASSERT_TRUE(voice->Activate());
  device.Hold();
  voice->Speak(kSentence);
  ASSERT_TRUE(device.WaitForReceived("mat."));
  device.Release(2);
  ASSERT_TRUE(RunUntil([&] { return client->Count("B1") == 1; }));
  device.Unplug();
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  EXPECT_EQ(client->Joined(), "S B1 E");
  EXPECT_EQ(errors_, std::vector<int32_t>{kErrDeviceLost});
  // Later texts end at once, each with its stop, and say why.
  voice->Speak("more");
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 2; }));
  // The second text adds its own error to the first, so the caller learns the reason for each text
  // that was not spoken.
  EXPECT_EQ(errors_.size(), 2u);
}

// The device takes the abort but does not answer it, so only a time limit can end the section. The
// test moves the loop's clock by hand and needs no real waiting.
TEST_F(SerialEngines, ASynthesizerThatStopsAnsweringIsGivenUp) {
  SimulatedDevice device(Model::kDectalkExpress);
  std::shared_ptr<Client> client;
  auto voice = MakeVoice(Record(kExpress, device.Port()), MakeDECTalkExpressEngine, &client);
  ASSERT_TRUE(voice->Activate());
  device.Hold();
  device.IgnoreStops();
  voice->Speak(kSentence);
  ASSERT_TRUE(device.WaitForReceived("mat."));
  voice->ShutUp();
  ASSERT_TRUE(device.WaitForReceived("\x03\x03"));
  // Nothing comes back: only the hand clock gives the device up.
  EXPECT_EQ(client->Count("E"), 0);
  loop_.AdvanceTime(CDECTalkExpressEngine::kStopAnswerMs);
  EXPECT_EQ(client->Count("E"), 1);
  EXPECT_EQ(errors_, std::vector<int32_t>{kErrDeviceStalled});
  // A section that is never answered at all is given up as well.
  voice->Speak("a long silence");
  ASSERT_TRUE(device.WaitForReceived("silence"));
  loop_.AdvanceTime(60000);
  EXPECT_EQ(client->Count("E"), 2);
  EXPECT_EQ(errors_.size(), 2u);
}

// Asks for every byte whether a command is still open in front of it, which tells the writer where
// an abort may cut.
TEST(CommandTracker, CommandsOpenAndCloseAsEachDeviceWritesThem) {
  struct Case {
    CommandSyntax syntax;
    const char* bytes;
    const char* openBefore;  // '1' where a command is open before the byte
  };
  // In the first case the command is open from the colon up to and including its closing bracket,
  // while \"[c]\" without a colon opens none. In the second, \x01 opens it, the digits 12 keep it
  // open and the letter P ends it; the last \x01 leaves one open before x.
  const Case cases[] = {
      {CommandSyntax::kBracket, "a[:ra 5]b[c]", "001111110000"},
      {CommandSyntax::kControlA, "a\x01" "12Pb\x01x", "00111001"},
  };
  for (const Case& c : cases) {
    // Each case gets a new tracker, and its bytes are asked for in order from the first, so no
    // open command is carried over from the case before.
    CCommandTracker tracker(c.syntax);
    const std::string bytes = c.bytes;
    std::string open;
    for (std::size_t i = 0; i < bytes.size(); ++i) open += tracker.OpenBefore(bytes, i) ? '1' : '0';
    EXPECT_EQ(open, c.openBefore) << ::testing::PrintToString(bytes);
  }
}

}  // namespace
