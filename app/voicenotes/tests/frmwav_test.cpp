// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/frmwav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/core/application.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "platform/audio/audioinput.h"
#include "platform/audio/wavfile.h"
#include "platform/core/clock.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/userinput.h"
#include "platform/testing/clocks.h"
#include "platform/testing/testroots.h"

namespace {

namespace user = zt::forms::user;
using zt::audio::Pcm16;

// Plays at the pace of the process clock, at once (the silent device's
// own thread would lag behind a hand-moved clock).
class ClockOutput final : public zt::audio::AudioOutput {
 public:
  // Takes the process clock once, at construction, so a test's own clock has to be in place before
  // a sound is opened. Time runs from here and not from the first Write.
  ClockOutput(int rate, int channels)
      : AudioOutput(rate, channels, true), clock_(zt::ProcessClock()), start_(clock_.NowMs()) {}
  // The samples are dropped; only the count of frames matters to the playing position.
  void Write(const int16_t*, std::size_t frames) override { written_ += static_cast<int64_t>(frames); }
  // Drops what is queued but not yet played. With 22050 frames written and 11025 played, both
  // counts become 11025.
  void Flush() override {
    flushed_ = Played();
    written_ = flushed_;
  }
  int64_t Written() const override { return written_; }
  int64_t Played() const override {
    // The clock sets the pace, but no more can be played than was written, and the position does
    // not fall below the last flush. At 22050 frames a second, 600 ms gives 13230; after 1200 ms
    // the clock would allow 26460, but a sound of one second stays at 22050.
    return std::min(written_, std::max(flushed_, (clock_.NowMs() - start_) * SampleRate() / 1000));
  }
  void Pause() override {}
  void Resume() override {}
  bool IsPaused() const override { return false; }

 private:
  zt::Clock& clock_;
  int64_t start_;
  int64_t written_ = 0, flushed_ = 0;
};

// A microphone at the pace of the process clock: a voice, or (without
// one) digital silence, as an input with nothing behind it gives.
class ClockInput final : public zt::audio::AudioInput {
 public:
  ClockInput(int rate, int channels, int16_t level)
      : AudioInput(rate, channels, false),
        clock_(zt::ProcessClock()),
        start_(clock_.NowMs()),
        level_(level) {}
  // Appends to the caller's buffer what has come in since the last call. At 22050 frames a second,
  // 2000 ms gives 44100 frames, and a second call at the same moment adds none.
  void Take(std::vector<int16_t>& out) override {
    const int64_t due = (clock_.NowMs() - start_) * SampleRate() / 1000;
    // A negative difference must not get through: cast to size_t it would ask for a huge insert.
    if (due > given_)
      out.insert(out.end(), static_cast<std::size_t>((due - given_) * Channels()), level_);
    given_ = std::max(given_, due);
  }

 private:
  zt::Clock& clock_;
  int64_t start_;
  int64_t given_ = 0;
  int16_t level_;
};

// The recorder's ports and its frame (the status line goes nowhere).
class FakeRecorderPorts final : public SoundModule::RecorderPorts, public app::FrameFace {
 public:
  std::string ChooseWavFile() override { return chosen; }
  app::Dialogs dialogs;  // standing alone
  void ShowHelpTopic(const std::string& topic) override { help = topic; }
  void SetStatusText(const std::string&) override {}
  std::string StatusText() override { return {}; }
  zt::forms::MdiForm* MdiParent() override { return nullptr; }
  int32_t ClientWidth() override { return 0; }
  int32_t ClientHeight() override { return 0; }
  double MaxSoundLength() override { return limit; }
  std::string TempFolder() override { return temp; }
  // The input's function keeps a pointer to these ports, so they must outlive the devices. It
  // reads noInput and silentInput when an input is opened, so a test may change them up to then.
  SoundModule::WaveDevice::Devices Devices() override {
    SoundModule::WaveDevice::Devices d;
    d.output = [](int rate, int channels) -> std::unique_ptr<zt::audio::AudioOutput> {
      return std::make_unique<ClockOutput>(rate, channels);
    };
    d.input = [this](int rate, int channels, std::string* why) -> std::unique_ptr<zt::audio::AudioInput> {
      if (noInput) {
        *why = "There is no sound input device.";
        return nullptr;
      }
      return std::make_unique<ClockInput>(rate, channels, silentInput ? 0 : 900);
    };
    return d;
  }
  // Each ports object gets a folder of its own, so the temp sound names start out free in every
  // test.
  std::string chosen, help, temp = zt::testing::MakeTempDir("wav");
  double limit = 120;
  bool noInput = false;
  bool silentInput = false;
};

// Writes a sound of the given length, 3 seconds being 66150 samples. The name is the same every
// time, so a second call in one folder writes over the first sound.
std::string WavOf(const std::string& folder, int seconds) {
  Pcm16 s;
  s.samples.assign(static_cast<std::size_t>(22050 * seconds), 100);
  const std::string path = folder + "/given.wav";
  EXPECT_TRUE(zt::audio::WriteWav(path, s));
  return path;
}

// The order of the members counts: they go in reverse, so the process clock is put back before the
// manual clock it points to is destroyed.
class Recorder : public ::testing::Test {
 protected:
  zt::ManualClock clock;
  zt::testing::ScopedProcessClock useClock{&clock};
  FakeRecorderPorts ports;
  zt::forms::DialogScript script;
};

TEST_F(Recorder, ARecordingIsKeptInANewTempFileOnOk) {
  frmWAV w(ports, ports.dialogs, ports);
  w.Load();
  user::Press(w.cmdRecord);
  EXPECT_TRUE(w.Recording());
  EXPECT_FALSE(w.cmdPlay.Enabled());
  // No time passes by itself: the clock is moved by hand, and StatusTick then lets the recorder
  // see it.
  clock.Advance(2000);
  w.StatusTick();
  user::Press(w.cmdRecord);  // stop
  EXPECT_FALSE(w.Recording());
  EXPECT_EQ(w.Device().LengthMs(), 2000);
  // Recording again appends.
  user::Press(w.cmdRecord);
  clock.Advance(500);
  user::Press(w.cmdRecord);
  EXPECT_EQ(w.Device().LengthMs(), 2500);
  user::Press(w.cmdOK);
  EXPECT_TRUE(w.SoundSaved);
  EXPECT_TRUE(w.SoundModified);
  EXPECT_EQ(w.AnnFileName, ports.temp + "/ZNDTEMP.WAV");
  // The file holds both parts, 2 seconds and a half: 55125 frames.
  EXPECT_EQ(zt::audio::ReadWav(w.AnnFileName).Frames(), 22050 * 5 / 2);
  EXPECT_TRUE(script.Messages().empty());
}

TEST_F(Recorder, RecordingStopsAtTheLimitAndCannotGoOn) {
  ports.limit = 1;
  frmWAV w(ports, ports.dialogs, ports);
  w.Load();
  user::Press(w.cmdRecord);
  // Well past the limit of one second; the recording ends at the tick that notices it.
  clock.Advance(1500);
  w.StatusTick();
  EXPECT_FALSE(w.Recording());
  EXPECT_FALSE(w.cmdRecord.Enabled());
  EXPECT_TRUE(w.cmdPlay.Enabled());
}

TEST_F(Recorder, OkWithNothingRecordedAsksForAnEmptyVoiceNote) {
  for (int answer : {zt::forms::kAnswerYes, zt::forms::kAnswerNo}) {
    frmWAV w(ports, ports.dialogs, ports);
    w.Load();
    // Answers are set before the press, since the question is asked and answered inside it.
    script.AnswerMessage(answer);
    user::Press(w.cmdOK);
    EXPECT_EQ(w.SoundSaved, answer == zt::forms::kAnswerYes);
    // Both answers leave the name empty, so a caller can tell an empty voice note from none only
    // by SoundSaved.
    EXPECT_EQ(w.AnnFileName, "");
  }
  EXPECT_EQ(script.Messages().back().text.find("Would you like to add an empty voice note?"), 0u);
}

TEST_F(Recorder, WithoutAnInputDeviceItSaysSoAndAFileCanStillBeOpened) {
  ports.noInput = true;
  frmWAV w(ports, ports.dialogs, ports);
  w.Load();
  user::Press(w.cmdRecord);
  EXPECT_FALSE(w.Recording());
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_NE(script.Messages()[0].text.find("no sound input device"), std::string::npos);
  ports.chosen = WavOf(ports.temp, 3);
  user::Press(w.cmdOpen);
  EXPECT_EQ(w.Device().LengthMs(), 3000);
  user::Press(w.cmdOK);
  EXPECT_TRUE(w.SoundSaved);
  EXPECT_NE(w.AnnFileName, ports.chosen) << "the opened file is never written over";
  EXPECT_EQ(zt::audio::ReadWav(w.AnnFileName).Frames(), 3 * 22050);
}

TEST_F(Recorder, ARecordingThatCouldNotStartLeavesNothingToLoseOnCancel) {
  ports.noInput = true;
  frmWAV w(ports, ports.dialogs, ports);
  w.Load();
  user::Press(w.cmdRecord);
  ASSERT_EQ(script.Messages().size(), 1u);  // why it cannot record
  // A start that failed must not count as a change, or Cancel would ask about a recording that
  // does not exist.
  EXPECT_FALSE(w.SoundModified);
  user::Press(w.cmdCancel);
  EXPECT_EQ(script.Messages().size(), 1u) << "no question about changes";
}

TEST_F(Recorder, ABadFileIsRefusedWithAMessageAndTheSoundStays) {
  frmWAV w(ports, ports.dialogs, ports);
  w.Load();
  user::Press(w.cmdRecord);
  clock.Advance(1000);
  user::Press(w.cmdRecord);
  ports.chosen = ports.temp + "/bad.wav";
  // It carries the RIFF and WAVE marks but no sound after them, so a look at the marks alone would
  // let it through.
  zt::testing::WriteFile(ports.chosen, "RIFF1234WAVEnothing");
  script.AnswerMessage(zt::forms::kAnswerYes);  // replace the recording?
  user::Press(w.cmdOpen);
  // The first message asks about replacing the recording, the second refuses the file by name.
  ASSERT_EQ(script.Messages().size(), 2u);
  EXPECT_NE(script.Messages()[1].text.find("bad.wav"), std::string::npos);
  // Even after a yes the old sound may go only once the new one has been read.
  EXPECT_EQ(w.Device().LengthMs(), 1000);
}

TEST_F(Recorder, ALongFileIsAskedAboutAndAcceptedWithoutTheLimit) {
  ports.limit = 2;
  ports.chosen = WavOf(ports.temp, 3);
  for (int answer : {zt::forms::kAnswerNo, zt::forms::kAnswerYes}) {
    frmWAV w(ports, ports.dialogs, ports);
    w.Load();
    script.AnswerMessage(answer);
    user::Press(w.cmdOpen);
    // The whole path names the file; the box may break the line.
    const std::string& asked = script.Messages().back().text;
    EXPECT_EQ(asked.find("The file '" + ports.chosen + "'"), 0u) << asked;
    EXPECT_NE(asked.find("is longer than 2 seconds.  Continue?"), std::string::npos) << asked;
    if (answer == zt::forms::kAnswerNo) {
      EXPECT_EQ(w.Device().LengthMs(), 0);
      continue;
    }
    // The end shown is the file's own 3 seconds and not the limit of 2. There is no room left to
    // record, so that button is off.
    EXPECT_EQ(w.lblEnd.Caption(), "3");
    EXPECT_FALSE(w.cmdRecord.Enabled());
    user::Press(w.cmdPlay);
    // Between the limit of 2000 ms and the sound's end at 3000 ms, so only a stop at the limit
    // could have ended it.
    clock.Advance(2500);
    w.StatusTick();
    EXPECT_TRUE(w.Playing()) << "no stop at the limit";
  }
}

TEST_F(Recorder, CancelAsksOnlyAfterAChange) {
  {
    frmWAV w(ports, ports.dialogs, ports);
    // Both are set before Load, which opens the file and starts playing at once.
    w.AutoPlay = true;
    w.AnnFileName = WavOf(ports.temp, 1);
    w.Load();
    EXPECT_TRUE(w.Playing());
    user::Press(w.cmdCancel);  // only listened
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_FALSE(w.SoundSaved);
  }
  // Nothing recorded: stopped before any sound came in, or only the
  // silence of an input without a microphone.
  for (bool silent : {false, true}) {
    ports.silentInput = silent;
    frmWAV w(ports, ports.dialogs, ports);
    w.Load();
    user::Press(w.cmdRecord);
    // Without the advance the input has given no frames at all; with it there is a full second of
    // zeros. Neither counts as a recording.
    if (silent) clock.Advance(1000);
    user::Press(w.cmdRecord);
    user::Press(w.cmdCancel);
    EXPECT_TRUE(script.Messages().empty())
        << "nothing recorded, nothing to lose; silent " << silent;
  }
  ports.silentInput = false;
  frmWAV w(ports, ports.dialogs, ports);
  w.Load();
  user::Press(w.cmdRecord);
  clock.Advance(1000);
  user::Press(w.cmdRecord);
  // A no keeps the recorder open with its sound.
  script.AnswerMessage(zt::forms::kAnswerNo);
  user::Press(w.cmdCancel);
  EXPECT_TRUE(w.Loaded());
  // The list runs through the whole test, so a single message also shows that the earlier cancels
  // asked nothing.
  ASSERT_EQ(script.Messages().size(), 1u);
  EXPECT_EQ(script.Messages()[0].text.find("Are you sure you want to cancel"), 0u);
}

TEST_F(Recorder, PlayingForReadingCallsItsHookOnceAtTheEnd) {
  frmWAV w(ports, ports.dialogs, ports);
  int done = 0;
  ASSERT_TRUE(w.PlayForReading(WavOf(ports.temp, 1), [&] { ++done; }));
  // The sound lasts 1000 ms: at 600 it is still playing, at 1200 it is over. The extra tick after
  // the end must not call the hook again.
  clock.Advance(600);
  w.StatusTick();
  EXPECT_EQ(done, 0);
  clock.Advance(600);
  w.StatusTick();
  w.StatusTick();
  EXPECT_EQ(done, 1);
  ASSERT_TRUE(w.PlayForReading(WavOf(ports.temp, 1), [&] { ++done; }));
  // Stopping drops the hook, so the clock passing the sound's end later calls nothing.
  w.StopPlaying();
  clock.Advance(2000);
  w.StatusTick();
  EXPECT_EQ(done, 1) << "a stopped sound does not go on reading";
}

// Each sound played for reading goes when the next one starts or it is
// stopped; a file that is not a sound is refused and goes too.
TEST_F(Recorder, TheReadingPlayerDeletesEverySoundItIsGiven) {
  SoundModule::ReadingPlayer player(ports, ports.dialogs, ports);
  int done = 0;
  const std::string first = WavOf(ports.temp, 1);
  const std::string second = ports.temp + "/second.wav";
  // A copy under another name, because WavOf would write over the first sound.
  std::filesystem::copy_file(first, second);
  ASSERT_TRUE(player.Play(first, [&] { ++done; }));
  ASSERT_TRUE(player.Play(second, [&] { ++done; }));
  EXPECT_FALSE(std::filesystem::exists(first));
  player.Stop();
  EXPECT_FALSE(std::filesystem::exists(second));
  // Neither being replaced nor being stopped counts as reaching the end, so no hook has run.
  EXPECT_EQ(done, 0);

  const std::string bad = ports.temp + "/bad.wav";
  zt::testing::WriteFile(bad, "not a sound");
  EXPECT_FALSE(player.Play(bad, [&] { ++done; }));
  EXPECT_FALSE(std::filesystem::exists(bad));
}

// The recorder's answer as the caller gets it, with the modal depth raised
// while it is up; a cancelled one keeps nothing.
TEST_F(Recorder, ARecordedVoiceNoteIsAnsweredWithItsKeptSound) {
  int depth = -1;
  // RecordVoiceNote returns only after its dialog has closed, so the whole recording is made from
  // inside the modal call.
  script.OnModal([&](zt::forms::Form& form) {
    depth = app::ModalDialogDepth();
    auto& w = dynamic_cast<frmWAV&>(form);
    user::Press(w.cmdRecord);
    clock.Advance(1000);
    user::Press(w.cmdRecord);
    user::Press(w.cmdOK);
  });
  bool modified = false;
  std::string file;
  // The empty name means there is no earlier sound to open.
  ASSERT_TRUE(SoundModule::RecordVoiceNote(ports, ports.dialogs, ports, nullptr, "", modified, file));
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(app::ModalDialogDepth(), 0);
  EXPECT_TRUE(modified);
  EXPECT_EQ(zt::audio::ReadWav(file).Frames(), 22050);

  script.OnModal([](zt::forms::Form& form) { user::Press(dynamic_cast<frmWAV&>(form).cmdCancel); });
  // The kept sound is given as the one to start from, and modified is still true from the first
  // call, so the cancel has to clear it.
  EXPECT_FALSE(SoundModule::RecordVoiceNote(ports, ports.dialogs, ports, nullptr, file, modified, file));
  EXPECT_FALSE(modified);
}

TEST(RecorderNames, TheFirstFreeTempNameIsTaken) {
  FakeRecorderPorts ports;
  frmWAV w(ports, ports.dialogs, ports);
  // The plain name comes first and numbers follow from 1: with the plain one and 1 taken, the
  // answer is 2.
  EXPECT_EQ(w.NewTempSoundName(), ports.temp + "/ZNDTEMP.WAV");
  zt::testing::WriteFile(ports.temp + "/ZNDTEMP.WAV", "x");
  zt::testing::WriteFile(ports.temp + "/ZNDTEMP1.WAV", "x");
  EXPECT_EQ(w.NewTempSoundName(), ports.temp + "/ZNDTEMP2.WAV");
}

}  // namespace
