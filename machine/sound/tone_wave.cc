#include "machine/sound/tone_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace splane {
namespace {

// About a quarter of full scale: clearly heard beside ordinary desktop
// sounds, well short of what a square wave at full scale does to the ears.
constexpr double kLevel = 0.25 * 32767.0;
constexpr double kRampSeconds = 0.004;
constexpr double kEdgeSeconds = 0.0001;
constexpr double kLongestSeconds = 3600.0;

// One period of the square, phase in [0, 1): rising through zero at 0,
// falling through zero at 1/2. Within edge/2 of a crossing the level
// follows a half sine from -1 to +1 (or back).
double shaped_square(double phase, double edge) {
  const bool near_rise = phase < 0.25 || phase >= 0.75;
  const double from_edge = near_rise ? (phase < 0.25 ? phase : phase - 1.0) : phase - 0.5;
  const double sign = near_rise ? 1.0 : -1.0;
  if (std::abs(from_edge) < edge / 2) return sign * std::sin(std::numbers::pi * from_edge / edge);
  return from_edge > 0 ? sign : -sign;
}

// Rises from near 0 to 1 over ramp samples; never exactly 0, so every
// sample keeps the sign of the square and the zero crossings stay put.
double raised_cosine(std::size_t n, std::size_t ramp) {
  return 0.5 * (1.0 - std::cos(std::numbers::pi * (static_cast<double>(n) + 0.5) / static_cast<double>(ramp)));
}

}  // namespace

std::size_t tone_frames(Tone tone) {
  const double seconds = static_cast<double>(tone.ticks) / kTicksPerSecond;
  if (!(seconds > 0)) return 0;
  return static_cast<std::size_t>(std::lround(std::min(seconds, kLongestSeconds) * kSampleRate));
}

ToneWave::ToneWave(Tone tone)
    : hertz_(tone.hertz),
      frames_(tone_frames(tone)),
      ramp_(std::max<std::size_t>(1, std::min(static_cast<std::size_t>(kRampSeconds * kSampleRate), frames_ / 2))),
      edge_(std::min(kEdgeSeconds * tone.hertz, 0.25)) {}

std::size_t ToneWave::fill(std::span<std::int16_t> block) {
  const std::size_t count = std::min(block.size(), frames_ - next_);
  for (std::size_t i = 0; i < count; ++i, ++next_) {
    block[i] = static_cast<std::int16_t>(std::lround(kLevel * sample(next_)));
  }
  return count;
}

double ToneWave::sample(std::size_t n) const {
  // A frequency of 0 or less, or one the sample rate cannot carry, keeps
  // the tone's time as a rest.
  if (hertz_ <= 0 || 2 * hertz_ >= kSampleRate) return 0.0;
  double envelope = 1.0;
  if (n < ramp_) envelope = raised_cosine(n, ramp_);
  if (frames_ - 1 - n < ramp_) envelope = raised_cosine(frames_ - 1 - n, ramp_);
  const double cycles = hertz_ * static_cast<double>(n) / kSampleRate;
  return envelope * shaped_square(cycles - std::floor(cycles), edge_);
}

}  // namespace splane
