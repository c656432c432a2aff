// Zandrel Tessaly - GPL-3.0-or-later
// Software DECtalk, DECtalk USB and TripleTalk through a stand-in of the
// makers' libraries built by the tests.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstring>

#include "controls/speech/engineregistry.h"
#include "controls/speech/engines/hardware/dapiengine.h"
#include "controls/speech/engines/hardware/dectalkusbengine.h"
#include "controls/speech/engines/hardware/deviceerrors.h"
#include "controls/speech/engines/hardware/doubletalkengine.h"
#include "controls/speech/engines/hardware/hardwareengines.h"
#include "controls/speech/engines/hardware/speechlibraries.h"
#include "controls/speech/engines/hardware/tests/devicetestfixture.h"
#include "controls/speech/engines/hardware/tests/fakespeechlibrary.h"
#include "controls/speech/engines/hardware/tests/simulateddevice.h"
#include "controls/speech/registryclasses.h"
#include "platform/testing/treepaths.h"

namespace {

using namespace vocalon;
using namespace vocalon::hwtest;

// Takes software DECtalk, DECtalk USB and TripleTalk voices from probe to finished speech, with
// one shared object behind all four library locations. A test probes for voice records, activates
// a voice on one of them, speaks, and runs the loop until the client has counted the stop. It then
// compares what the client was told (S, B with a number, E) with what the library was sent, read
// from its log or its received bytes. The shared object's state is common to the whole process, so
// the fixture clears it first, and versions, pitches and handshakes are set before the probe or
// activation they are to influence.
constexpr SpeechLibrary kAll[] = {SpeechLibrary::kSoftwareDectalk, SpeechLibrary::kDectalkUsb,
                                  SpeechLibrary::kTripleTalkUsb, SpeechLibrary::kTripleTalkPci};

// Points the locations at the shared object, registers the engines with them and unregisters the
// kinds afterwards. A test that needs another library uses Locate, which changes the location and
// registers again in one step.
class Libraries : public DeviceFixture {
 protected:
  Libraries() {
    // The log and the settings live in the shared object, not in the fixture, so they would
    // otherwise carry over from the test before.
    Fake_Reset();
    dir_ = zt::testing::MakeTempDir("libs");
    // The USB library's version is in its file name, as installed.
    const std::string usb = dir_ + "/libdtusbd.so.1.1.3.2";
    EXPECT_EQ(::symlink(zt::testing::BuildPath("controls/speech/engines/hardware/libzt_fake_speech_full.so").c_str(), usb.c_str()), 0);
    for (SpeechLibrary l : kAll) libraries_.SetLocation(l, zt::testing::BuildPath("controls/speech/engines/hardware/libzt_fake_speech_full.so"));
    // Has to follow the loop, which has just given DECtalk USB the plain file name that carries no
    // version.
    libraries_.SetLocation(SpeechLibrary::kDectalkUsb, usb);
    RegisterHardwareEngines(libraries_);
  }
  ~Libraries() override {
    // The fixture keeps its own reference to the voices it made. They are dropped before their
    // engine kinds are unregistered.
    voices_.clear();
    for (auto kind : {EngineKind::kSoftwareDectalk, EngineKind::kDectalkExpress, EngineKind::kDoubleTalk,
                      EngineKind::kDectalkUsb})
      UnregisterEngine(kind);
  }
  // Loads library from path from now on: the engines are registered anew.
  void Locate(SpeechLibrary library, const std::string& path) {
    // A failed assertion leaves only this helper, not the calling test, so the registration below
    // is skipped while the test goes on.
    ASSERT_TRUE(libraries_.SetLocation(library, path));
    RegisterHardwareEngines(libraries_);
  }
  static std::string Log() { return Fake_Log(); }
  // Runs the probe registered for one kind on an empty list. The kind does not limit the result to
  // one product: kDectalkUsb also brings the TripleTalk records, in front of its own.
  std::vector<CVocalonInfo> Probe(EngineKind kind) {
    std::vector<CVocalonInfo> list;
    FindVoiceProbe(kind)(list);
    return list;
  }
  // Makes a voice and activates it. A failed activation is reported with its reason, but the voice
  // is still returned. The destination is set before Activate, and 0 leaves it as it was.
  std::shared_ptr<CVoice> Voice(const CVocalonInfo& record, std::shared_ptr<Client>* client,
                                int32_t destination = 0) {
    auto voice = MakeVoice(record, {}, client);
    if (destination != 0) voice->SetDestinationDevice(destination);
    EXPECT_TRUE(voice->Activate()) << voice->LastActivationError();
    return voice;
  }
  SpeechLibraries libraries_;
  std::string dir_;
};

// The engine wraps a text in two index commands of its own, start 9999 and stop 9998, and turns
// the bookmarks between them into index marks. The client sees the outer two as S and E and the
// inner ones under their own numbers.
TEST_F(Libraries, SoftwareDectalkSpeaksTheSentenceWithItsBookmarksInOrder) {
  const auto list = Probe(EngineKind::kSoftwareDectalk);
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list[1].ModeInfo.szSpeaker, "Betty");
  EXPECT_EQ(list[1].ModeInfo.szProductName, "DECTalk Access32");
  EXPECT_EQ(list[1].szVoiceBegin, "[:nB]");
  std::shared_ptr<Client> client;
  auto voice = Voice(list[0], &client);
  voice->Speak(kSentence);
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  EXPECT_EQ(client->Joined(), "S B1 B2 B3 B4 B5 E");
  EXPECT_NE(Log().find("Speak:[:index start 9999] The [:index mark 1] cat [:index mark 2] sat [:index mark 3] on "
                       "[:index mark 4] the [:index mark 5] mat. [:index stop 9998]"),
            std::string::npos)
      << Log();
  // Order matters at startup: the speaker is chosen and the library synchronised before the
  // speaker's parameters are read.
  EXPECT_NE(Log().find("Startup:2\nSetSpeaker:0\nSync\nGetSpeakerParams:0"), std::string::npos);
}

// Bookmarks 9999 and 9998 carry the same numbers as the engine's own start and stop. They must
// still arrive as B9999 and B9998, and must neither start nor end the section early.
TEST_F(Libraries, SectionMarksAreNoBookmarksAndABookmarkOf9999IsItself) {
  std::shared_ptr<Client> client;
  auto voice = Voice(Probe(EngineKind::kSoftwareDectalk)[0], &client);
  voice->Speak("a \\mrk=9999\\ b \\mrk=9998\\ c \\mrk=7\\ d");
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  EXPECT_EQ(client->Joined(), "S B9999 B9998 B7 E");
  // Blanks only: a start and a stop, and nothing spoken.
  voice->Speak("   ");
  // The stop has to come although no speech was sent. The search string holds four blanks: the one
  // that follows the start index and the three of the text.
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 2; }));
  EXPECT_EQ(Log().find("Speak:[:index start 9999]    "), std::string::npos);
}

// The version rule is no plain minimum: 1.6 is accepted but the later 2.0 is not, and 2.1 is
// again. Each refused version gives an empty list and each accepted one all nine voices.
TEST_F(Libraries, SoftwareDectalkVersionsAndTheProfileDecideWhetherItIsListed) {
  struct Case {
    int major, minor;
    std::size_t voices;
  };
  for (const Case& c : {Case{1, 5, 0}, Case{1, 6, 9}, Case{2, 0, 0}, Case{2, 1, 9}, Case{3, 0, 9}, Case{4, 61, 9}}) {
    FakeDectalk_SetVersion(c.major, c.minor);
    EXPECT_EQ(Probe(EngineKind::kSoftwareDectalk).size(), c.voices) << c.major << "." << c.minor;
  }
  auto key = CUserRegistry("Software\\ZNDL").Create();
  ASSERT_TRUE(key);
  key->SetValue("ExcludeDAPI", uint32_t{1});
  EXPECT_TRUE(Probe(EngineKind::kSoftwareDectalk).empty());
  // Switched off again, or the probes below would be empty because of the exclusion and not
  // because of the library.
  key->SetValue("ExcludeDAPI", uint32_t{0});
  // Absent: nothing, quietly.  Broken: nothing, said once, and the probes
  // after it still run.
  Locate(SpeechLibrary::kSoftwareDectalk, dir_ + "/libdectalk.so");
  EXPECT_TRUE(Probe(EngineKind::kSoftwareDectalk).empty());
  EXPECT_TRUE(errors_.empty());
  Locate(SpeechLibrary::kSoftwareDectalk, zt::testing::BuildPath("controls/speech/engines/hardware/libzt_fake_speech_partial.so"));
  Locate(SpeechLibrary::kTripleTalkUsb, zt::testing::BuildPath("controls/speech/engines/hardware/libzt_fake_speech_partial.so"));
  EXPECT_TRUE(Probe(EngineKind::kSoftwareDectalk).empty());
  // One probe covers three libraries. The broken one costs only its own 8 records, so 8 of the PCI
  // and 9 of the DECtalk remain. The errors are one for software DECtalk and one for TripleTalk
  // USB.
  const auto usbProbe = Probe(EngineKind::kDectalkUsb);  // TripleTalk USB broken, PCI and USB DECtalk fine
  EXPECT_EQ(usbProbe.size(), 8u + 9u);
  EXPECT_EQ(errors_, (std::vector<int32_t>{kErrLibraryIncomplete, kErrLibraryIncomplete}));
}

TEST_F(Libraries, PitchVolumeAndSpeedRulesOfSoftwareDectalk) {
  // Set before the voice exists, because activation reads the speaker's parameters and the engine
  // takes its pitch range, 50 to 300, from them.
  FakeDectalk_SetSpeakerPitches(122, 50, 300, 80);
  std::shared_ptr<Client> client;
  auto voice = Voice(Probe(EngineKind::kSoftwareDectalk)[0], &client);
  CSpeechEngine& e = *voice->Engine();
  EXPECT_EQ(e.MinPitch, 50);
  EXPECT_EQ(e.MaxPitch, 300);
  struct Case {
    int32_t set, expect;
  };
  // 0 asks for the lowest pitch and -1 for the highest. 10 and 400 lie outside the range and read
  // back as the bound they follow in this list, 50 and 300.
  for (const Case& c : {Case{0, 50}, Case{10, 50}, Case{-1, 300}, Case{400, 300}, Case{150, 150}}) {
    e.SetPitch(c.set);
    EXPECT_EQ(e.GetPitch(), c.expect) << c.set;
  }
  e.SetPitch(160);  // two before the next text: one command, the later
  e.SetVolume(-1);
  EXPECT_EQ(e.GetVolume(), 65535);
  // 32768 of 65535 on the scale 0..99 is 49.5, cut to the 49 expected in the volume command below.
  e.SetVolume(32768);
  // Speed takes another road than pitch and volume: it goes out as a SetRate call, not as a
  // command inside the text.
  e.SetSpeed(250);
  EXPECT_EQ(e.GetSpeed(), 250);
  voice->Speak("hi");
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  EXPECT_NE(Log().find("SetRate:250"), std::string::npos);
  EXPECT_NE(Log().find("Speak:[:index start 9999] [:dv ap 160][:volu set 49]hi [:index stop 9998]"), std::string::npos)
      << Log();
  EXPECT_EQ(Log().find("dv ap 150"), std::string::npos);
  // The record's volume (86 of 0..99) read back and written again.
  const int32_t v = e.GetVolume();
  e.SetVolume(v);
  EXPECT_EQ(e.GetVolume(), v);
}

// No bookmark had been reached when the pitch changed, so the whole text is sent again, with the
// new pitch right behind the start index. The client must not notice the second sending: it gets
// one S and one E.
TEST_F(Libraries, APitchChangeCutsASoundingSectionAndResendsItBehindTheCommand) {
  std::shared_ptr<Client> client;
  auto voice = Voice(Probe(EngineKind::kSoftwareDectalk)[0], &client);
  FakeDectalk_Hold(1);  // it sounds until something stops it
  voice->Speak("a long text");
  RunUntil([&] { return Log().find("Speak:") != std::string::npos; });
  voice->SetPitch(200);
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  EXPECT_NE(Log().find("Reset:0\nReset:0\nSpeak:[:index start 9999] [:dv ap 200]a long text [:index stop 9998]"),
            std::string::npos)
      << Log();
  EXPECT_EQ(client->Count("S"), 1);
}

// With version 4.61 a g4 gain command stands in front of the text, which the sentence test does
// not see under the default version. The version is set before the probe and the activation.
TEST_F(Libraries, DectalkFourSixtyOneStatesItsGainFirst) {
  FakeDectalk_SetVersion(4, 61);
  FakeDectalk_SetSpeakerPitches(122, 50, 300, 80);
  std::shared_ptr<Client> client;
  auto voice = Voice(Probe(EngineKind::kSoftwareDectalk)[0], &client);
  voice->Speak("hi");
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  EXPECT_NE(Log().find("Speak:[:index start 9999] [:dv g4 85]hi"), std::string::npos) << Log();
}

// A file can be set only for a voice made for that destination, here 2; the voice left at
// destination 0 throws. Bookmark and stop times are counted from the samples received, not from a
// clock.
TEST_F(Libraries, SoftwareDectalkWritesAWavWithBookmarksTimedBySamples) {
  std::shared_ptr<Client> client;
  auto record = Probe(EngineKind::kSoftwareDectalk)[0];
  auto speaker = Voice(record, &client);
  EXPECT_THROW(speaker->Engine()->SetDestinationFile(dir_ + "/no.wav"), zt::Error);  // sound device only
  auto voice = Voice(record, &client, 2);
  const std::string first = dir_ + "/first.wav";
  const std::string second = dir_ + "/second.wav";
  voice->Engine()->SetDestinationFile(first);
  voice->Speak("ab \\mrk=3\\ cd");
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  // 50 samples a character: the mark after " ab " at sample 200.
  EXPECT_EQ(client->Joined(), "S B3 E");
  const int32_t stopTime = voice->EventTime();
  // The text reaches the library as \" ab \", mark, \" cd \": two times four characters of 50
  // samples, so 400 in all. At 11025 samples a second that is 36 ms in whole numbers.
  EXPECT_EQ(stopTime, 400 * 1000 / 11025);
  // The sizes in the first file's header can be relied on only once the file is completed, so this
  // has to come before it is opened for reading.
  voice->Engine()->SetDestinationFile(second);  // completes the first
  voice->Engine()->SetDestinationFile("");
  SF_INFO info{};
  SNDFILE* f = sf_open(first.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr);
  sf_close(f);
  EXPECT_EQ(info.frames, 400);
  EXPECT_EQ(info.samplerate, 11025);
  EXPECT_EQ(info.channels, 1);
  const std::string bytes = zt::testing::ReadFile(first);
  // 400 frames of one 16-bit channel are 800 bytes behind a 44-byte header. The size at offset 4
  // leaves out the first 8 bytes of the file, hence 36 + 800; the one at offset 40 counts the
  // samples alone.
  ASSERT_EQ(bytes.size(), 44u + 800u);
  uint32_t riff, data;
  std::memcpy(&riff, bytes.data() + 4, 4);
  std::memcpy(&data, bytes.data() + 40, 4);
  EXPECT_EQ(riff, 36u + 800u);
  EXPECT_EQ(data, 800u);
  EXPECT_NE(Log().find("OpenInMemory:4"), std::string::npos);
}

TEST_F(Libraries, DectalkUsbIsListedByItsVersionAndSpeaksTheSentence) {
  auto list = Probe(EngineKind::kDectalkUsb);
  ASSERT_EQ(list.size(), 8u + 8u + 9u);  // TripleTalk USB and PCI, then the DECtalk
  // Eight TripleTalk USB and eight TripleTalk PCI records come first, so 16 is the first DECtalk
  // voice.
  const CVocalonInfo& paul = list[16];
  EXPECT_EQ(paul.ModeInfo.szProductName, "DECTalk USB");
  EXPECT_EQ(paul.ModeInfo.szMfgName, "Access Solutions");
  EXPECT_EQ(paul.engineKind, EngineKind::kDectalkUsb);
  EXPECT_TRUE(paul.szPort.empty());
  EXPECT_EQ(list[0].ModeInfo.szProductName, "TripleTalk USB");
  EXPECT_EQ(list[8].ModeInfo.szProductName, "TripleTalk PCI");
  std::shared_ptr<Client> client;
  auto voice = Voice(paul, &client);
  voice->Speak(kSentence);
  ASSERT_TRUE(RunUntil([&] { return client->Count("E") == 1; }));
  EXPECT_EQ(client->Joined(), "S B1 B2 B3 B4 B5 E");
  // The indexes sent are not the bookmark numbers: index 4 stands where bookmark 1 was, in front
  // of \"cat\". The client still gets B1 to B5, so the engine has to translate each reply back.
  EXPECT_NE(std::string(FakeUsb_Received())
                .find("[:index mark -2][:np][:dv ap 122][:ra 180][:vol att 86][:index mark 0]The [:index mark 4]cat"),
            std::string::npos)
      << FakeUsb_Received();
  // An older driver is not listed.
  const std::string old = dir_ + "/libdtusbd.so.1.1.3.1";
  ASSERT_EQ(::symlink(zt::testing::BuildPath("controls/speech/engines/hardware/libzt_fake_speech_full.so").c_str(), old.c_str()), 0);
  Locate(SpeechLibrary::kDectalkUsb, old);
  EXPECT_EQ(Probe(EngineKind::kDectalkUsb).size(), 16u);
}

// Two voices share one connection. It has to outlast the first voice, and on closing the reader
// thread must have left the library before the synthesizer is closed.
TEST_F(Libraries, OneUsbConnectionForAllVoicesClosedOnlyAfterItsReaderEnded) {
  const auto list = Probe(EngineKind::kDectalkUsb);
  FakeUsb_SetReadDelayMs(3);  // the reader is inside the library most of the time
  std::shared_ptr<Client> a, b;
  auto paul = Voice(list[16], &a);
  auto betty = Voice(list[17], &b);
  EXPECT_EQ(std::string(FakeUsb_Received()).find("\x01\x02\x3F"), 0u);
  // Found first and last at position 0, the handshake was sent exactly once, so the second voice
  // joined the open connection.
  EXPECT_EQ(std::string(FakeUsb_Received()).rfind("\x01\x02\x3F"), 0u);  // one handshake
  paul.reset();
  // Both references to the first voice have to go, the local one and the fixture's, or it would
  // live on and the test would prove nothing.
  voices_.erase(voices_.begin());
  betty->Speak("still here \\mrk=1\\ yes");
  ASSERT_TRUE(RunUntil([&] { return b->Count("E") == 1; }));
  EXPECT_EQ(b->Joined(), "S B1 E");
  // Stopping while it sounds ends the section even with no reply.
  FakeUsb_Hold(1);
  betty->Speak("a long one");
  betty->ShutUp();
  ASSERT_TRUE(RunUntil([&] { return b->Count("E") == 2; }));
  betty.reset();
  voices_.clear();
  EXPECT_NE(Log().find("USBDT_CloseSynth"), std::string::npos);
  EXPECT_EQ(FakeUsb_ClosedWhileReading(), 0);
}

TEST_F(Libraries, AUsbHandshakeOfAnOldVersionRefusesTheVoice) {
  const auto list = Probe(EngineKind::kDectalkUsb);
  struct Case {
    const char* six;
    bool taken;
  };
  // The last two bytes are the version, minor before major: 2.3 and 3.0 are taken, 2.2 is refused.
  // The strings begin with zero bytes, so they are six-byte blocks and not C strings.
  for (const Case& c : {Case{"\0\0\0\0\x03\x02", true}, Case{"\0\0\0\0\x00\x03", true}, Case{"\0\0\0\0\x02\x02", false}}) {
    FakeUsb_SetHandshake(c.six);
    auto voice = MakeVoice(list[16], {});
    EXPECT_EQ(voice->Activate(), c.taken);
    if (!c.taken) {
      EXPECT_EQ(voice->LastActivationError(),
                DeviceErrorText(kErrDeviceNoAnswer, SpeechLibraryTitle(SpeechLibrary::kDectalkUsb)));
    }
    // The fixture's voice is dropped in each round, so that the next one makes a new connection
    // and asks for the new handshake.
    voices_.clear();
  }
}

TEST_F(Libraries, TripleTalkAndASerialDoubleTalkSpeakAtOnceWithoutTakingEachOthersReplies) {
  const auto list = Probe(EngineKind::kDectalkUsb);
  SimulatedDevice lt(SimulatedDevice::Model::kDoubleTalk);
  std::shared_ptr<Client> usbClient, serialClient;
  auto usbVoice = Voice(list[0], &usbClient);
  EXPECT_EQ(static_cast<CDoubleTalkEngine*>(usbVoice->Engine())->GetKind(), CDoubleTalkEngine::Kind::kTripleTalkUsb);
  auto serialVoice = Voice(Record(2, lt.Port()), &serialClient);
  // The two voices use different bookmark numbers, so a reply that went to the wrong engine would
  // show up as a foreign bookmark.
  usbVoice->Speak("one \\mrk=11\\ two \\mrk=12\\ three");
  serialVoice->Speak("four \\mrk=21\\ five \\mrk=22\\ six");
  ASSERT_TRUE(RunUntil([&] { return usbClient->Count("E") == 1 && serialClient->Count("E") == 1; }));
  EXPECT_EQ(usbClient->Joined(), "S B11 B12 E");
  EXPECT_EQ(serialClient->Joined(), "S B21 B22 E");
  // Bookmark 11 travels as index 1, behind index 0 for the start. The literals are split after
  // \x01 because a digit that followed directly would be read as part of the hex escape.
  EXPECT_NE(std::string(FakeTripleTalk_Received(0)).find("\x1E\x01" "0O\x01" "50P\x01" "0ione \x01" "1i two"),
            std::string::npos);
  // A stop goes to the unit at once, then the end of the section.
  FakeTripleTalk_Hold(0, 1);
  usbVoice->Speak("long");
  RunUntil([&] { return std::string(FakeTripleTalk_Received(0)).find("long") != std::string::npos; });
  usbVoice->ShutUp();
  ASSERT_TRUE(RunUntil([&] { return usbClient->Count("E") == 2; }));
  // 24 is the byte \x18, the same stop that a serial DoubleTalk gets, but written by the library's
  // immediate call.
  EXPECT_NE(Log().find("USBTT_WriteByteImmediate:24"), std::string::npos);
  // An empty port picks the library by the product's name.
  CVocalonInfo pci = list[8];
  EXPECT_EQ(CDoubleTalkEngine::KindOf(pci), CDoubleTalkEngine::Kind::kTripleTalkPci);
  FakeTripleTalk_SetStatus(1, 0);
  // With status 0 the PCI unit drops out of the list: 8 TripleTalk USB and 9 DECtalk records are
  // left.
  EXPECT_EQ(Probe(EngineKind::kDectalkUsb).size(), 8u + 9u);
}

// The record is probed while the library is still there and used after it is gone, as with a voice
// chosen before an uninstall. Activation has to fail with a text that names the file.
TEST_F(Libraries, AMissingLibraryLeavesTheVoiceInactiveWithTheReason) {
  auto record = Probe(EngineKind::kSoftwareDectalk)[0];
  Locate(SpeechLibrary::kSoftwareDectalk, dir_ + "/libdectalk.so");
  auto voice = MakeVoice(record, {});
  EXPECT_FALSE(voice->Activate());
  EXPECT_EQ(voice->LastActivationError(),
            "The speech synthesizer library DECTalk.dll (libdectalk.so) is not installed.");
  // A relative path is refused, and the refusal leaves the earlier location standing.
  EXPECT_FALSE(libraries_.SetLocation(SpeechLibrary::kSoftwareDectalk, "relative/libdectalk.so"));
  EXPECT_EQ(libraries_.Location(SpeechLibrary::kSoftwareDectalk), dir_ + "/libdectalk.so");
  EXPECT_TRUE(libraries_.SetLocation(SpeechLibrary::kSoftwareDectalk, ""));
  EXPECT_EQ(libraries_.Location(SpeechLibrary::kSoftwareDectalk), "libdectalk.so");
}

}  // namespace
