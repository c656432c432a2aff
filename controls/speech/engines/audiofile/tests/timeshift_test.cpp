// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/engines/audiofile/timeshift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/speech/engines/audiofile/tests/testaudio.h"
#include "platform/core/errors.h"

namespace {

using vocalon::CTimeShift;
using vocalon::audiotest::Bursts;
using vocalon::audiotest::FindOnsets;

constexpr int kRate = 22050;

// Feeds the input in engine-sized chunks and ends it.
std::vector<int16_t> Stretch(CTimeShift& shift, const std::vector<int16_t>& in) {
  std::vector<int16_t> out;
  for (std::size_t i = 0; i < in.size(); i += 1024)
    shift.Process(in.data() + i, std::min<std::size_t>(1024, in.size() - i), out);
  shift.Finish(out);
  return out;
}

TEST(TimeShift, AtFactorOneTheAudioPassesUnchangedAndPositionsAreExact) {
  CTimeShift shift;
  shift.SetSampleRate(kRate);
  const auto in = Bursts(kRate, kRate, {100, 5000, 17000});
  const auto out = Stretch(shift, in);
  EXPECT_EQ(out, in);
  EXPECT_EQ(shift.ConsumedSamples(), in.size());
  EXPECT_EQ(shift.ConsumedTime(), 10'000'000);  // one second
  EXPECT_EQ(shift.InputFrameAt(5000), 5000);
}

// Speeds 75, 100, 225 and 300 of a voice whose own pace is 150.
class Factors : public ::testing::TestWithParam<double> {};

TEST_P(Factors, LengthFollowsTheFactorAndOutputMapsBackToItsInput) {
  const double factor = GetParam();
  CTimeShift shift;
  shift.SetSampleRate(kRate);
  shift.SetTimeFactor(factor);
  std::vector<int64_t> onsets;
  for (int64_t t = kRate / 4; t < 4 * kRate; t += kRate / 2) onsets.push_back(t);
  const auto in = Bursts(kRate, 4 * kRate, onsets);
  const auto out = Stretch(shift, in);
  EXPECT_NEAR(static_cast<double>(out.size()), in.size() * factor, kRate * 0.02);
  EXPECT_EQ(shift.ConsumedSamples(), in.size());
  // Each burst maps back to where it lies in the input: the map from
  // output to the recording is off by less than the 30 ms a highlight may
  // lag (the stretcher itself moves a burst by up to half its window).
  const auto found = FindOnsets(out, kRate);
  ASSERT_EQ(found.size(), onsets.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(static_cast<double>(shift.InputFrameAt(found[i])), static_cast<double>(onsets[i]),
                kRate * 0.03);
  }
  // Positions never run back.
  for (int64_t o = 0; o + 100 < static_cast<int64_t>(out.size()); o += 100)
    EXPECT_LE(shift.InputFrameAt(o), shift.InputFrameAt(o + 100));
}

INSTANTIATE_TEST_SUITE_P(Speeds, Factors, ::testing::Values(2.0, 1.5, 150.0 / 225, 0.5));

TEST(TimeShift, ANewFactorTakesEffectWithTheNextInputAndFlushStartsOver) {
  CTimeShift shift;
  shift.SetSampleRate(kRate);
  const std::vector<int16_t> second(kRate, 1000);
  std::vector<int16_t> out;
  shift.Process(second.data(), second.size(), out);
  EXPECT_EQ(out.size(), second.size());
  shift.SetTimeFactor(2.0);
  EXPECT_DOUBLE_EQ(shift.TimeFactor(), 2.0);
  out.clear();
  for (int i = 0; i < 4; ++i) shift.Process(second.data(), second.size(), out);
  shift.Finish(out);
  EXPECT_NEAR(static_cast<double>(out.size()), 8.0 * kRate, kRate * 0.02);
  EXPECT_EQ(shift.ConsumedSamples(), 5u * kRate);
  shift.Flush();
  EXPECT_EQ(shift.ConsumedSamples(), 0u);
  EXPECT_EQ(shift.InputFrameAt(1000), 0);
  EXPECT_DOUBLE_EQ(shift.TimeFactor(), 2.0);  // the factor outlives the flush
}

TEST(TimeShift, NonsenseFactorsAndRatesAreRefused) {
  CTimeShift shift;
  for (double bad : {0.0, -1.0, std::nan("")}) {
    shift.SetTimeFactor(bad);
    EXPECT_DOUBLE_EQ(shift.TimeFactor(), 1.0);
  }
  EXPECT_THROW(shift.SetSampleRate(4000), zt::Error);
  EXPECT_THROW(shift.SetSampleRate(400000), zt::Error);
  shift.SetSampleRate(11025);
  EXPECT_EQ(shift.SampleRate(), 11025);
}

}  // namespace
