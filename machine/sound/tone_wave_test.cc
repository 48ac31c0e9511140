#include "machine/sound/tone_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "machine/testing/sound_test_support.h"

namespace splane {
namespace {

std::vector<std::int16_t> samples_of(Tone tone) {
  ToneWave wave(tone);
  std::vector<std::int16_t> samples;
  std::array<std::int16_t, 700> block{};
  while (const std::size_t count = wave.fill(block)) {
    samples.insert(samples.end(), block.begin(), block.begin() + count);
  }
  return samples;
}

TEST(ToneWave, EveryToneOfTheProgramsHasItsPitchAndLength) {
  std::set<std::pair<int, float>> seen;
  for (const Tone& tone : session_tones()) {
    if (!seen.insert({tone.hertz, tone.ticks}).second) continue;
    const std::vector<std::int16_t> samples = samples_of(tone);
    EXPECT_EQ(samples.size(), tone_frames(tone));
    SCOPED_TRACE(testing::Message() << tone.hertz << " Hz for " << tone.ticks << " ticks");
    expect_heard(hear_tones(samples), {tone});
  }
}

// A tone that starts or stops away from zero, or a square with vertical
// edges, is heard as a click.
TEST(ToneWave, RisesFromRestAndSettlesBackWithoutAJump) {
  for (const Tone tone : {Tone{250, 0.7f}, Tone{450, 8}}) {
    SCOPED_TRACE(tone.hertz);
    const std::vector<std::int16_t> samples = samples_of(tone);
    ASSERT_GT(samples.size(), 2u);
    int peak = 0;
    int largest_step = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      peak = std::max(peak, std::abs(int{samples[i]}));
      if (i > 0) largest_step = std::max(largest_step, std::abs(samples[i] - samples[i - 1]));
    }
    // Fading in and out: within a millisecond of either end the level is
    // still below half.
    const std::size_t millisecond = 48;
    for (std::size_t i = 0; i < millisecond; ++i) {
      ASSERT_LT(2 * std::abs(int{samples[i]}), peak) << "sample " << i;
      ASSERT_LT(2 * std::abs(int{samples[samples.size() - 1 - i]}), peak) << "sample " << i << " from the end";
    }
    // A moderate level: neither faint nor near full scale.
    EXPECT_GT(peak, 32767 / 5);
    EXPECT_LT(peak, 32767 * 3 / 10);
    // A hard edge would jump from -peak to +peak in one sample.
    EXPECT_LT(largest_step, peak);
  }
}

TEST(ToneWave, LengthInSamples) {
  const struct {
    float ticks;
    std::size_t frames;
  } cases[] = {
      {18.2f, 48000},
      {0.7f, 1846},  // 38.46 ms
      {5, 13187},
      {0, 0},
      {-3, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), std::size_t{3600} * 48000},
      {1e30f, std::size_t{3600} * 48000},
  };
  for (const auto& c : cases) EXPECT_EQ(tone_frames({440, c.ticks}), c.frames) << c.ticks;
}

// A frequency of 0, or one beyond what the sample rate carries, keeps the
// tone's time as a rest rather than a noise.
TEST(ToneWave, FrequencyWithNoSoundIsARest) {
  for (const int hertz : {0, -50, 24000, 30000}) {
    const std::vector<std::int16_t> samples = samples_of({hertz, 2});
    EXPECT_EQ(samples.size(), tone_frames({hertz, 2}));
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; })) << hertz;
  }
}

}  // namespace
}  // namespace splane
