// The samples of one tone: a square wave of the tone's frequency at a
// moderate level, 16-bit mono at a fixed rate. Two shapings keep it from
// clicking and from sounding harsh: the tone fades in and out over a few
// milliseconds (a raised-cosine ramp), so consecutive tones meet at zero
// level, and each edge of the square rises over a tenth of a millisecond,
// which keeps the upper harmonics out of the range where the sample rate
// folds them back as inharmonic noise. The edges stay centred on the
// ideal square's zero crossings, so the pitch is exact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/model/speaker.h"

namespace splane {

inline constexpr int kSampleRate = 48000;
inline constexpr double kTicksPerSecond = 18.2;

// The length of a tone in samples. A tone of no length (or a duration that
// is not a number) has none; a tone longer than an hour is cut to an hour.
std::size_t tone_frames(Tone tone);

class ToneWave {
 public:
  explicit ToneWave(Tone tone);

  // Writes the next samples of the tone into block and returns how many
  // it wrote; 0 once the tone is over.
  std::size_t fill(std::span<std::int16_t> block);

 private:
  double sample(std::size_t n) const;

  double hertz_;
  std::size_t frames_;
  std::size_t ramp_;
  double edge_;  // width of an edge, as a fraction of a period
  std::size_t next_ = 0;
};

}  // namespace splane
