// Hearing what a sink was given, for the tests: a recording of tones one
// after another, split into its tones, each measured for its frequency
// (by its zero crossings) and its length; WAV files read back with every
// field of their header checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/model/speaker.h"
#include "machine/testing/scratch_folder.h"

namespace splane {

struct HeardTone {
  double hertz = 0;
  double ticks = 0;
};

// The tones of a recording at the tones' sample rate that holds nothing
// but tones, back to back: each tone fades in and out, so they part where
// the level dips between them.
std::vector<HeardTone> hear_tones(std::span<const std::int16_t> samples);

// Expects heard to be played, tone by tone: frequency within 1 %,
// length within half a tick.
void expect_heard(const std::vector<HeardTone>& heard, const std::vector<Tone>& played);

// The number of samples a sequence of tones takes, back to back.
std::size_t frames_of(const std::vector<Tone>& tones);

struct WavRecording {
  std::string fault;  // empty for a correct file
  std::size_t file_bytes = 0;
  std::vector<std::int16_t> samples;  // those the header counts
};

// Reads a WAV file as the tones are written to it: 16-bit mono PCM at the
// tones' rate, its sizes consistent with each other and with the file.
WavRecording read_wav(const std::string& path);

// A file of raw 16-bit samples in the machine's byte order.
std::vector<std::int16_t> read_raw_samples(const std::string& path);

// The tones of one session of the programs, in order: every pitch and
// length they use, the shortest (the cursor's end beep) twice in a row, and
// runs of equal tones that only the dip between them tells apart.
const std::vector<Tone>& session_tones();

// Standard error redirected into a file while it lives, to see that
// nothing was written there.
class StderrCapture {
 public:
  explicit StderrCapture(const std::string& file);
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  // Puts standard error back and returns what was written meanwhile.
  std::string release();

 private:
  std::string file_;
  int saved_ = -1;
};

}  // namespace splane
