/*
 * Measures recorded tones and reads back the files that hold them. hear_tones() cuts the samples
 * at the quiet dips, takes each tone's pitch from its sign changes and its length from the cuts,
 * and expect_heard() holds the result against what was played. read_wav() has the header checked
 * before it uses the data size, and leaves the samples empty on a fault. StderrCapture redirects
 * descriptor 2 itself, so writes that bypass stdio are caught too.
 */
#include "machine/testing/sound_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "machine/sound/tone_wave.h"

namespace splane {
namespace {

// The dip between two tones is where both ramps are below half level,
// some milliseconds; within a tone the level falls below half only for a
// sample or two at each edge.
constexpr std::size_t kShortestDip = kSampleRate * 3 / 2000;

// Half open: end is one past the last loud sample.
struct Span {
  std::size_t begin;
  std::size_t end;
};

// The runs of samples at half the recording's peak level or above, with
// the short gaps at the square's edges closed.
std::vector<Span> loud_spans(std::span<const std::int16_t> samples) {
  int peak = 0;
  for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  std::vector<Span> spans;
  // With a peak of 0 the test below would pass each sample as loud, so silence has to leave here.
  if (peak == 0) return spans;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (2 * std::abs(static_cast<int>(samples[i])) < peak) continue;
    // The difference counts the quiet samples since the last loud one; fewer than 1.5 ms of them,
    // 72 at a rate of 48000, leave the tone in one piece.
    if (!spans.empty() && i - spans.back().end < kShortestDip) {
      spans.back().end = i + 1;
    } else {
      spans.push_back({i, i + 1});
    }
  }
  return spans;
}

// The frequency from the zero crossings between begin and end, each found
// between two samples by straight-line interpolation.
double crossing_hertz(std::span<const std::int16_t> samples, Span span) {
  double first = -1;
  double last = -1;
  int count = 0;
  for (std::size_t i = span.begin; i + 1 < span.end; ++i) {
    const double a = samples[i];
    const double b = samples[i + 1];
    // Zero counts as positive, so a sample of exactly 0 is not counted as two crossings; past this
    // line a and b differ, and the division is sound.
    if ((a < 0) == (b < 0)) continue;
    // With a = 300 and b = -100 the crossing lies 300 / 400 = 0.75 of a sample after i.
    const double at = static_cast<double>(i) + a / (a - b);
    if (count == 0) first = at;
    last = at;
    ++count;
  }
  if (count < 2) return 0;
  // Crossings are half a period apart, so count of them span count - 1 halves: 11 crossings over
  // 441 samples at a rate of 44100 give 10 / 882 * 44100 = 500 Hz.
  return (count - 1) / (2 * (last - first)) * kSampleRate;
}

// The low byte comes first, as WAV files store numbers, whatever the machine's own order.
std::uint32_t u16_at(const std::vector<unsigned char>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t u32_at(const std::vector<unsigned char>& bytes, std::size_t at) {
  return u16_at(bytes, at) | (u16_at(bytes, at + 2) << 16);
}

// A file that cannot be opened gives no bytes, which header_fault() then reports as too short.
std::vector<unsigned char> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fault of a header, or empty.
std::string header_fault(const std::vector<unsigned char>& bytes) {
  // This comes first because the fixed offsets read below all lie within these 44 bytes.
  if (bytes.size() < 44) return "shorter than a header";
  if (std::memcmp(&bytes[0], "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) return "not RIFF WAVE";
  if (std::memcmp(&bytes[12], "fmt ", 4) != 0 || u32_at(bytes, 16) != 16) return "no 16-byte format chunk first";
  if (u16_at(bytes, 20) != 1) return "not integer PCM";
  if (u16_at(bytes, 22) != 1) return "not mono";
  if (u32_at(bytes, 24) != kSampleRate) return "sample rate " + std::to_string(u32_at(bytes, 24));
  if (u32_at(bytes, 28) != 2 * kSampleRate || u16_at(bytes, 32) != 2) return "byte rate or block size wrong";
  if (u16_at(bytes, 34) != 16) return "not 16-bit";
  if (std::memcmp(&bytes[36], "data", 4) != 0) return "no data chunk after the format";
  const std::uint32_t data = u32_at(bytes, 40);
  // The RIFF size leaves out its own first 8 bytes, so a 44-byte header adds 36 to the data.
  if (u32_at(bytes, 4) != 36 + data) return "RIFF size does not match the data size";
  if (data % 2 != 0) return "odd data size";
  if (44 + static_cast<std::size_t>(data) > bytes.size()) return "data size beyond the end of the file";
  return {};
}

}  // namespace

const std::vector<Tone>& session_tones() {
  static const std::vector<Tone> tones = {
      {450, 5}, {350, 5}, {400, 7}, {250, 5},    {250, 5},    {250, 5}, {250, 5}, {350, 5}, {250, 5},
      {350, 3}, {400, 5}, {450, 7}, {250, 0.7f}, {250, 0.7f}, {350, 5}, {400, 8}, {300, 5}, {250, 6},
  };
  return tones;
}

std::vector<HeardTone> hear_tones(std::span<const std::int16_t> samples) {
  const std::vector<Span> spans = loud_spans(samples);
  std::vector<HeardTone> heard;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    // A tone runs from the middle of the dip before it to the middle of
    // the one after; the recording's ends bound the first and the last.
    const std::size_t begin = k == 0 ? 0 : (spans[k - 1].end + spans[k].begin) / 2;
    // Neighbours share a cut: a span ending at 1000 and one beginning at 1200 meet at 1100, so the
    // lengths add up to the whole recording.
    const std::size_t end = k + 1 == spans.size() ? samples.size() : (spans[k].end + spans[k + 1].begin) / 2;
    heard.push_back(
        {crossing_hertz(samples, spans[k]), static_cast<double>(end - begin) / kSampleRate * kTicksPerSecond});
  }
  return heard;
}

void expect_heard(const std::vector<HeardTone>& heard, const std::vector<Tone>& played) {
  // A failure here leaves this function, which keeps heard[i] in range below, but the calling test
  // goes on.
  ASSERT_EQ(heard.size(), played.size()) << "tones heard";
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_NEAR(heard[i].hertz, played[i].hertz, 0.01 * played[i].hertz) << "frequency of tone " << i;
    EXPECT_NEAR(heard[i].ticks, played[i].ticks, 0.5) << "length of tone " << i;
  }
}

std::size_t frames_of(const std::vector<Tone>& tones) {
  std::size_t frames = 0;
  for (const Tone& tone : tones) frames += tone_frames(tone);
  return frames;
}

WavRecording read_wav(const std::string& path) {
  const std::vector<unsigned char> bytes = read_bytes(path);
  WavRecording recording;
  recording.file_bytes = bytes.size();
  recording.fault = header_fault(bytes);
  if (!recording.fault.empty()) return recording;
  const std::size_t count = u32_at(bytes, 40) / 2;
  for (std::size_t i = 0; i < count; ++i) {
    // The cast restores the sign: 0xFFFF becomes -1.
    recording.samples.push_back(static_cast<std::int16_t>(u16_at(bytes, 44 + 2 * i)));
  }
  return recording;
}

std::vector<std::int16_t> read_raw_samples(const std::string& path) {
  const std::vector<unsigned char> bytes = read_bytes(path);
  // An odd last byte is dropped.
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), 2 * samples.size());
  return samples;
}

StderrCapture::StderrCapture(const std::string& file) : file_(file) {
  // Text still buffered belongs to the old destination, so it is flushed before the switch.
  std::fflush(stderr);
  saved_ = ::dup(2);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (saved_ < 0 || fd < 0) throw std::runtime_error("standard error not redirected");
  ::dup2(fd, 2);
  ::close(fd);
}

StderrCapture::~StderrCapture() { release(); }

std::string StderrCapture::release() {
  // saved_ doubles as the mark that the redirection is on; a second call, or the destructor after
  // release(), only reads the file again.
  if (saved_ >= 0) {
    // Flushed while descriptor 2 still points at the file, or buffered text would miss it.
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  const std::vector<unsigned char> bytes = read_bytes(file_);
  return {bytes.begin(), bytes.end()};
}

}  // namespace splane
