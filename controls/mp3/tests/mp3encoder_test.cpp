// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/mp3encoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "controls/mp3/lameencdll.h"
#include "controls/mp3/mp3stream.h"

#include "controls/mp3/tests/mp3fixture.h"

namespace sonavra {
namespace {

using testing::Event;
using testing::RecordingSink;
using testing::WavSpec;
namespace fs = std::filesystem;

// The encoder's delay plus the decoder's (576 + 529): raw frames carry it
// at the start, so the frames hold that many samples beyond the input.
constexpr int64_t kCodecDelay = 1105;

// Runs CMp3Encoder and Mp3Stream on real files in a temporary folder and checks both the
// notifications and what is left on disk. A test starts an encoder, queues jobs with Encode and
// then runs loop_, because the sink's events arrive while that loop runs. Waiting goes by final
// statuses, and progress events are counted apart from them. After that the tests look at the MP3
// frames, the source, the target and leftover files. Jobs run in call order, and several tests
// rely on this when they wait for a later job to learn that an earlier one is over.
class Mp3EncoderTest : public testing::Mp3Fixture {
 protected:
  // Waits for IsReady before handing the encoder out, so a caller can ask Initialized() straight
  // away. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  std::unique_ptr<CMp3Encoder> Start(std::string lameLibrary = kLameLibraryName) {
    auto encoder = CMp3Encoder::Begin(&loop_, std::move(lameLibrary));
    EXPECT_TRUE(RunUntil([&] { return encoder->IsReady(); }));
    return encoder;
  }
  // Counts the finals gathered over the sink's whole life, so two jobs that share a sink need
  // finals = 2. RunUntil handles pending events once more after the count is reached, which lets a
  // surplus notification show up in the later checks.
  bool RunUntilFinal(const RecordingSink& sink, size_t finals = 1) {
    return RunUntil([&] { return sink.Finals().size() >= finals; });
  }
  // Files in the folder other than the given ones (temporary leftovers).
  std::vector<std::string> Others(std::initializer_list<std::string> known) {
    // Paths are compared as plain strings, so the known ones must be spelled as the iterator gives
    // them: dir_, a slash and the name. Subfolders are not searched.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string p = e.path().string();
      if (std::find(known.begin(), known.end(), p) == known.end()) out.push_back(p);
    }
    return out;
  }
};

// One encoder handles the whole table, so the cases also show that a job with one layout does not
// disturb the next job with another. The expected bit rates show how the quality number is read:
// 0, 1 and 2 give 16, 24 and 32 kbit/s, and 32 is taken as the rate itself.
TEST_F(Mp3EncoderTest, EncodesWavFilesIntoDecodableFrames) {
  struct Case {
    const char* what;
    WavSpec spec;
    long quality;
    int bitrate;
    bool mono;
    bool keepsRate = true;  // else the library picks a lower one
  } cases[] = {
      {"speech, quality 2", {1, 1, 22050, 16, 2 * 22050 + 77}, 2, 32, true},
      {"quality 0", {1, 1, 22050, 16, 22050}, 0, 16, true},
      {"quality 1", {1, 1, 22050, 16, 22050}, 1, 24, true},
      {"the control's 32", {1, 1, 22050, 16, 22050}, 32, 32, true},
      {"8-bit stereo", {1, 2, 22050, 8, 22050}, 2, 32, false},
      {"24-bit, three channels", {1, 3, 16000, 24, 16000}, 1, 24, true},
      {"44.1 kHz stereo", {1, 2, 44100, 16, 44100}, 2, 32, false},
      {"too low a bit rate for 44.1 kHz", {1, 2, 44100, 16, 44100}, 0, 16, false, false},
  };
  auto encoder = Start();
  ASSERT_TRUE(encoder->Initialized());
  for (const Case& c : cases) {
    const std::string wav = Wav("in.wav", c.spec);
    const std::string mp3 = dir_ + "/out.mp3";
    // A new sink for each case, since RunUntilFinal would return at once on the finals of the case
    // before.
    RecordingSink sink;
    encoder->Encode(wav, mp3, c.quality, &sink);
    ASSERT_TRUE(RunUntilFinal(sink)) << c.what;
    ASSERT_EQ(sink.Finals(), std::vector<MP3STATUS>{MP3S_DONE}) << c.what;
    EXPECT_EQ(sink.events.front().status, MP3S_PROGRESS) << c.what;
    EXPECT_EQ(sink.events.back().source, wav);
    EXPECT_EQ(sink.events.back().target, mp3);
    EXPECT_TRUE(fs::exists(wav)) << "the source is kept unless asked";
    const testing::Mp3Scan scan = testing::ScanMp3(zt::testing::ReadFile(mp3));
    ASSERT_TRUE(scan.ok) << c.what;
    ASSERT_FALSE(scan.frames.empty());
    // Checks each frame and not just the first, because the rate and the bit rate must stay
    // constant through the file. The sample rate of the first frame can then stand for the whole
    // file below.
    for (const testing::Mp3Frame& f : scan.frames) {
      ASSERT_EQ(f.sampleRate, scan.frames.front().sampleRate) << c.what;
      ASSERT_EQ(f.bitrate, c.bitrate) << c.what;
      ASSERT_EQ(f.mono, c.mono) << c.what;
    }
    const int mp3Rate = scan.frames.front().sampleRate;
    if (c.keepsRate) {
      EXPECT_EQ(mp3Rate, int(c.spec.rate)) << c.what;
    } else {
      // ScanMp3's table for MPEG-1 starts at 32 kbit/s, so 16 kbit/s needs one of the lower
      // sampling rates of MPEG-2 or 2.5. Which one is left to the library.
      EXPECT_LT(mp3Rate, int(c.spec.rate)) << c.what;
    }
    // The input's length in samples at the MP3's rate.
    const int64_t input = int64_t(c.spec.frames) * mp3Rate / int64_t(c.spec.rate);
    // What remains is the padding that fills up the last frame. In the first case 44177 samples
    // plus 1105 make 45282, which needs 79 frames of 576, or 45504 samples, so extra is 222. A
    // negative value would mean lost audio, and a whole frame or more would mean needless silence.
    const int64_t extra = int64_t(scan.TotalSamples()) - input - kCodecDelay;
    EXPECT_GE(extra, 0) << c.what;
    EXPECT_LT(extra, scan.frames.front().samples) << c.what << ": duration within one frame";
    // The temporary file must be gone once the job has reported its end.
    EXPECT_EQ(Others({wav, mp3}), std::vector<std::string>{}) << c.what;
  }
}

// Samples given as they come, in pieces of any size, make the very file
// the encoder makes of the finished WAV.
TEST_F(Mp3EncoderTest, AStreamMakesTheFileOfTheFinishedWav) {
  // The piece size counts sample frames, not single values. In the first case 66227 frames in
  // pieces of 1001 give 66 full writes and a last one of 161.
  const struct {
    const char* what;
    WavSpec spec;
    long quality;
    uint32_t piece;
  } cases[] = {
      {"speech in odd pieces", {1, 1, 22050, 16, 3 * 22050 + 77}, 2, 1001},
      {"in one piece", {1, 1, 22050, 16, 22050}, 2, 22050},
      {"stereo at 44.1 kHz", {1, 2, 44100, 16, 44100 + 3}, 1, 4096},
      {"nothing", {1, 1, 22050, 16, 0}, 2, 100},
  };
  auto encoder = Start();
  ASSERT_TRUE(encoder->Initialized());
  for (const auto& c : cases) {
    const std::string wav = Wav("in.wav", c.spec);
    RecordingSink sink;
    encoder->Encode(wav, dir_ + "/whole.mp3", c.quality, &sink);
    ASSERT_TRUE(RunUntilFinal(sink)) << c.what;
    ASSERT_EQ(sink.Finals(), std::vector<MP3STATUS>{MP3S_DONE}) << c.what;

    // These match the samples in the WAV exactly, because the cases are 16-bit and MakeWav stores
    // 16-bit values unchanged. Without that the two MP3 files could not be compared byte for byte.
    const std::vector<int16_t> samples = testing::MakeSignal(c.spec);
    // Removes the result of the case before, so that the check after Open sees only what this
    // stream has done.
    fs::remove(dir_ + "/streamed.mp3");
    Mp3Stream stream;
    ASSERT_TRUE(stream.Open(dir_ + "/streamed.mp3", c.spec.rate, c.spec.channels, c.quality))
        << c.what;
    ASSERT_EQ(stream.Status(), MP3S_DONE) << c.what;
    EXPECT_FALSE(fs::exists(dir_ + "/streamed.mp3")) << "only a whole file appears";
    // With no frames the loop does not run at all, and Finish follows Open directly. That must
    // still give the same file as an empty WAV.
    for (uint32_t at = 0; at < c.spec.frames; at += c.piece) {
      const uint32_t n = std::min(c.piece, c.spec.frames - at);
      // The samples are interleaved, so the offset in frames is multiplied by the channel count,
      // while n stays in frames.
      ASSERT_EQ(stream.Write(samples.data() + size_t(at) * c.spec.channels, n), MP3S_DONE)
          << c.what;
    }
    ASSERT_EQ(stream.Finish(), MP3S_DONE) << c.what;
    EXPECT_EQ(zt::testing::ReadFile(dir_ + "/streamed.mp3"),
              zt::testing::ReadFile(dir_ + "/whole.mp3"))
        << c.what;
  }
  // Without the library a stream does not open: the caller encodes the WAV.
  Mp3Stream none("libzt-no-such-lame.so");
  EXPECT_FALSE(none.Open(dir_ + "/none.mp3", 22050, 1, 2));
}

// An empty source is a success and not an error, but there is nothing to report progress on, so
// the final status is the single event. The scan asks that the output hold whole frames, and it
// accepts zero frames too.
TEST_F(Mp3EncoderTest, EmptyDataChunkEndsDoneWithoutProgress) {
  auto encoder = Start();
  const std::string wav = Wav("empty.wav", {1, 1, 22050, 16, 0});
  RecordingSink sink;
  encoder->Encode(wav, dir_ + "/empty.mp3", 2, &sink);
  ASSERT_TRUE(RunUntilFinal(sink));
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].status, MP3S_DONE);
  EXPECT_TRUE(testing::ScanMp3(zt::testing::ReadFile(dir_ + "/empty.mp3")).ok);
}

// The first job is 30 seconds long so that it reports progress more than once. The percentages
// must rise strictly, and no event of the second job may come before the first job's final one.
TEST_F(Mp3EncoderTest, ProgressRisesAndJobsRunInCallOrder) {
  auto encoder = Start();
  const std::string a = Wav("a.wav", {1, 1, 22050, 16, 30 * 22050});
  const std::string b = Wav("b.wav", {1, 1, 22050, 16, 22050});
  RecordingSink sink;
  encoder->Encode(a, dir_ + "/a.mp3", 2, &sink);
  encoder->Encode(b, dir_ + "/b.mp3", 2, &sink);
  ASSERT_TRUE(RunUntilFinal(sink, 2));
  // Starts below zero so that a first report of 0 percent still counts as a rise.
  double last = -1;
  // The list's size stands for "not found yet". The loop replaces it once, at the first event of
  // the second job, and the ASSERT below checks that this happened.
  size_t firstOfB = sink.events.size();
  for (size_t i = 0; i < sink.events.size(); ++i) {
    const Event& e = sink.events[i];
    if (e.source == b && firstOfB == sink.events.size()) firstOfB = i;
    if (e.source == a && e.status == MP3S_PROGRESS) {
      EXPECT_GT(e.percent, last);
      EXPECT_LE(e.percent, 100.0);
      last = e.percent;
    }
  }
  EXPECT_GT(last, 50.0);
  ASSERT_LT(firstOfB, sink.events.size());
  EXPECT_EQ(sink.events[firstOfB - 1].source, a);
  EXPECT_EQ(sink.events[firstOfB - 1].status, MP3S_DONE);
  // From here on nothing about the first job may arrive.
  for (size_t i = firstOfB; i < sink.events.size(); ++i) EXPECT_EQ(sink.events[i].source, b);
}

// The second source has format tag 3, which WavReader refuses as not PCM, so its job fails while
// deletion is switched on. The file must then survive, since it is still the sole copy of the
// audio.
TEST_F(Mp3EncoderTest, SourceIsDeletedOnlyWhenAskedAndOnlyAfterSuccess) {
  auto encoder = Start();
  encoder->DeleteSrc(true);
  const std::string good = Wav("good.wav", {1, 1, 8000, 16, 8000});
  const std::string bad = Wav("bad.wav", {3, 1, 8000, 32, 8000});
  RecordingSink sink;
  encoder->Encode(good, dir_ + "/good.mp3", 2, &sink);
  encoder->Encode(bad, dir_ + "/bad.mp3", 2, &sink);
  ASSERT_TRUE(RunUntilFinal(sink, 2));
  EXPECT_EQ(sink.Finals(), (std::vector<MP3STATUS>{MP3S_DONE, MP3S_SOURCE_FAILED}));
  EXPECT_FALSE(fs::exists(good));
  EXPECT_TRUE(fs::exists(dir_ + "/good.mp3"));
  EXPECT_TRUE(fs::exists(bad));
}

// Each case must end in exactly one final status. Deletion is switched on throughout, and the same
// speech file serves several cases, so a failure that removed or changed it would show in the
// content check and spoil the cases after it.
TEST_F(Mp3EncoderTest, FailuresReportOneStatusAndLeaveNoTarget) {
  const std::string wav = Wav("speech.wav", {1, 1, 8000, 16, 8000});
  const std::string truncated = dir_ + "/truncated.wav";
  const std::string full = zt::testing::ReadFile(wav);
  // Half of the 16044 bytes are left, but the header still claims the full length, which is how
  // the reader notices the damage.
  zt::testing::WriteFile(truncated, full.substr(0, full.size() / 2));
  // A FIFO under a WAV name would block the encoder (and the program's
  // exit with it) when opened like a file.
  const std::string fifo = dir_ + "/pipe.wav";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string source;
    std::string target;
    MP3STATUS status;
  } cases[] = {
      {"no source name", "", dir_ + "/x.mp3", MP3S_NO_SOURCE},
      {"no target name", wav, "", MP3S_NO_TARGET},
      {"missing source", dir_ + "/missing.wav", dir_ + "/x.mp3", MP3S_SOURCE_FAILED},
      {"truncated source", truncated, dir_ + "/x.mp3", MP3S_SOURCE_FAILED},
      {"source is a FIFO", fifo, dir_ + "/x.mp3", MP3S_SOURCE_FAILED},
      {"target folder missing", wav, dir_ + "/no/such/x.mp3", MP3S_TARGET_FAILED},
      {"target is the source", wav, wav, MP3S_TARGET_FAILED},
  };
  auto encoder = Start();
  encoder->DeleteSrc(true);
  for (const Case& c : cases) {
    RecordingSink sink;
    encoder->Encode(c.source, c.target, 2, &sink);
    ASSERT_TRUE(RunUntilFinal(sink)) << c.what;
    EXPECT_EQ(sink.Finals(), std::vector<MP3STATUS>{c.status}) << c.what;
    // The encoder keeps the last final status, so it can still be asked for after the notification
    // has been handled.
    EXPECT_EQ(encoder->GetCurrentStatus(), c.status) << c.what;
    EXPECT_FALSE(fs::exists(dir_ + "/x.mp3")) << c.what;
    EXPECT_EQ(zt::testing::ReadFile(wav), full) << c.what;
    EXPECT_EQ(Others({wav, truncated, fifo}), std::vector<std::string>{}) << c.what;
  }
}

// A cancelled job sends no final status, so the test cannot wait for it. It queues a short job
// behind it with a sink of its own and waits for that one instead.
TEST_F(Mp3EncoderTest, CancelledJobKeepsTheSourceAndAnOlderTarget) {
  auto encoder = Start();
  encoder->DeleteSrc(true);
  // Ten minutes of audio, so that the job is still running when its first progress event has gone
  // through the loop and come back as a cancel.
  const std::string longWav = Wav("long.wav", {1, 1, 22050, 16, 600 * 22050});
  const std::string shortWav = Wav("short.wav", {1, 1, 8000, 16, 8000});
  const std::string target = dir_ + "/long.mp3";
  zt::testing::WriteFile(target, "older");
  RecordingSink sink;
  bool cancelled = false;
  // Runs inside Notify on the test's loop. The flag is set at the first event, so Cancel is called
  // at most once. Progress already queued would otherwise cancel again, and a cancel that comes
  // after the long job has ended would hit the short one.
  sink.onEvent = [&](const Event& e) {
    if (e.status == MP3S_PROGRESS && !cancelled) encoder->Cancel(CANCEL_CURRENT);
    cancelled = true;
  };
  RecordingSink next;
  encoder->Encode(longWav, target, 2, &sink);
  encoder->Encode(shortWav, dir_ + "/short.mp3", 2, &next);
  ASSERT_TRUE(RunUntilFinal(next));
  EXPECT_EQ(sink.Finals(), std::vector<MP3STATUS>{}) << "a cancelled job is not done";
  // The old file keeps its content because a target is replaced only by a finished MP3.
  EXPECT_EQ(zt::testing::ReadFile(target), "older");
  EXPECT_TRUE(fs::exists(longWav));
  EXPECT_EQ(next.Finals(), std::vector<MP3STATUS>{MP3S_DONE});
  EXPECT_EQ(Others({longWav, target, dir_ + "/short.mp3"}), std::vector<std::string>{});
}

// A cancel that finds no running job is kept and used up by the next one. The first job is skipped
// without a single event, and the second runs as usual.
TEST_F(Mp3EncoderTest, CancelWhileIdleSkipsOnlyTheNextJob) {
  auto encoder = Start();
  encoder->Cancel(CANCEL_CURRENT);
  encoder->Cancel(CANCELFLAG(7));  // ignored
  const std::string wav = Wav("a.wav", {1, 1, 8000, 16, 8000});
  RecordingSink first, second;
  encoder->Encode(wav, dir_ + "/1.mp3", 2, &first);
  encoder->Encode(wav, dir_ + "/2.mp3", 2, &second);
  // Waiting for the second job is enough: jobs run in call order, so the first has been dealt with
  // by then.
  ASSERT_TRUE(RunUntilFinal(second));
  EXPECT_TRUE(first.events.empty());
  EXPECT_FALSE(fs::exists(dir_ + "/1.mp3"));
  EXPECT_EQ(second.Finals(), std::vector<MP3STATUS>{MP3S_DONE});
}

// CANCEL_ALL is final for this encoder. It drops the running and the waiting jobs, and a job given
// afterwards is ignored too. The end is seen through HasEnded, as no final status will come.
TEST_F(Mp3EncoderTest, CancelAllSkipsTheQueueAndEndsTheThread) {
  auto encoder = Start();
  const std::string wav = Wav("a.wav", {1, 1, 22050, 16, 60 * 22050});
  RecordingSink sink;
  for (int i = 0; i < 3; ++i)
    encoder->Encode(wav, dir_ + "/" + std::to_string(i) + ".mp3", 2, &sink);
  encoder->Cancel(CANCEL_ALL);
  encoder->Encode(wav, dir_ + "/late.mp3", 2, &sink);
  ASSERT_TRUE(RunUntil([&] { return encoder->HasEnded(); }));
  // Looks at finals only, since a progress event may have been on its way before the cancel.
  EXPECT_EQ(sink.Finals(), std::vector<MP3STATUS>{});
  EXPECT_FALSE(encoder->IsEncoding());
  EXPECT_EQ(Others({wav}), std::vector<std::string>{});
}

// A missing library does not make Begin fail. The encoder still becomes ready and takes jobs, and
// it answers each with MP3S_NO_ENCODER.
TEST_F(Mp3EncoderTest, WithoutTheLibraryMp3IsNotAvailable) {
  auto encoder = Start("libzt-no-such-lame.so.0");
  EXPECT_FALSE(encoder->Initialized());
  const std::string wav = Wav("a.wav", {1, 1, 8000, 16, 8000});
  RecordingSink sink;
  encoder->Encode(wav, dir_ + "/a.mp3", 2, &sink);
  // With both names empty the answer is still MP3S_NO_ENCODER, so the missing library takes
  // precedence over the missing names.
  encoder->Encode("", "", 2, &sink);
  ASSERT_TRUE(RunUntilFinal(sink, 2));
  EXPECT_EQ(sink.Finals(), (std::vector<MP3STATUS>{MP3S_NO_ENCODER, MP3S_NO_ENCODER}));
  EXPECT_FALSE(fs::exists(dir_ + "/a.mp3"));
  EXPECT_TRUE(fs::exists(wav));
}

// The sink sits in a unique_ptr so that it can be freed before the loop runs. Nothing runs the
// loop after the Encode calls, so the notifications are still waiting when the encoder is
// destroyed. The two MP3 files show that the destructor lets queued jobs finish.
TEST_F(Mp3EncoderTest, NotificationsStillQueuedWhenTheEncoderGoesAreDropped) {
  const std::string wav = Wav("a.wav", {1, 1, 8000, 16, 8000});
  auto sink = std::make_unique<RecordingSink>();
  {
    auto encoder = Start();
    encoder->Encode(wav, dir_ + "/a.mp3", 2, sink.get());
    encoder->Encode(wav, dir_ + "/b.mp3", 2, sink.get());
  }  // waits for both jobs, which are queued notifications by now
  sink.reset();
  loop_.RunPending();  // would call into the freed sink
  EXPECT_TRUE(fs::exists(dir_ + "/a.mp3"));
  EXPECT_TRUE(fs::exists(dir_ + "/b.mp3"));
}

}  // namespace
}  // namespace sonavra
