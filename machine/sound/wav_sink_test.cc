#include "machine/sound/wav_sink.h"

#include <gtest/gtest.h>

#include <array>

#include "machine/sound/tone_wave.h"
#include "machine/testing/sound_test_support.h"

namespace splane {
namespace {

void write_tone(SoundSink& sink, Tone tone) {
  const std::atomic<bool> stop = false;
  ToneWave wave(tone);
  std::array<std::int16_t, 960> block{};
  while (const std::size_t count = wave.fill(block)) ASSERT_TRUE(sink.write({block.data(), count}, stop));
}

// Read by another reader while it is being written, as after a program
// killed at that moment, the file is a correct recording of everything
// written so far.
TEST(WavSink, IsACompleteRecordingAfterEveryTone) {
  ScratchFolder dir{"splane-sound"};
  const std::string path = dir.file("tones.wav");
  std::string why;
  const std::unique_ptr<WavSink> sink = WavSink::create(path, why);
  ASSERT_TRUE(sink) << why;

  WavRecording recording = read_wav(path);
  EXPECT_EQ(recording.fault, "");
  EXPECT_EQ(recording.file_bytes, 44u);

  std::vector<Tone> so_far;
  for (const Tone& tone : session_tones()) {
    write_tone(*sink, tone);
    so_far.push_back(tone);
    recording = read_wav(path);
    ASSERT_EQ(recording.fault, "") << "after " << so_far.size() << " tones";
    EXPECT_EQ(recording.samples.size(), frames_of(so_far));
    EXPECT_EQ(recording.file_bytes, 44 + 2 * recording.samples.size());
  }
  expect_heard(hear_tones(recording.samples), session_tones());
}

TEST(WavSink, FileThatCannotBeWrittenSaysWhy) {
  ScratchFolder dir{"splane-sound"};
  const struct {
    std::string path;
    std::string why;
  } cases[] = {
      {dir.file("no-such-folder/tones.wav"), "No such file or directory"},
      {dir.file(""), "Is a directory"},
      {"/dev/full", "No space left on device"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(WavSink::create(c.path, why), nullptr) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
}

}  // namespace
}  // namespace splane
