#include "machine/sound/wav_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>

#include "machine/sound/tone_wave.h"
#include "machine/testing/sound_test_support.h"

namespace splane {
namespace {

// Feeds the sink blocks of 960 samples, 20 ms each. The last block is usually shorter, so only
// count samples are passed on: a tone of 13187 samples makes 13 full blocks and one of 707.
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

// A name that is no regular file is refused at once, whether or not
// something reads it: a FIFO no one reads must not hold the program up
// before its first screen, and one that is read, or a device, gets no
// bytes. (A device once stood here for a full disk; it is now refused
// before anything is written.)
TEST(WavSink, FileThatCannotBeWrittenSaysWhy) {
  ScratchFolder dir{"splane-sound"};
  const std::string unread_fifo = dir.file("unread.wav");
  const std::string read_fifo = dir.file("read.wav");
  ASSERT_EQ(::mkfifo(unread_fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(read_fifo.c_str(), 0600), 0);
  const int reader = ::open(read_fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const struct {
    std::string path;
    std::string why;
  } cases[] = {
      {dir.file("no-such-folder/tones.wav"), "No such file or directory"},
      {dir.file(""), "Is a directory"},
      {unread_fifo, "not a regular file"},
      {read_fifo, "not a regular file"},
      {"/dev/full", "not a regular file"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(WavSink::create(c.path, why), nullptr) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  char byte = 0;
  EXPECT_EQ(::read(reader, &byte, 1), 0) << "the FIFO's reader got bytes";
  ::close(reader);
}

// An existing recording is emptied and begun again, not appended to.
TEST(WavSink, ExistingFileIsEmptied) {
  ScratchFolder dir{"splane-sound"};
  const std::string path = dir.file("tones.wav");
  {
    std::ofstream old(path);
    old << std::string(1000, 'x');
  }
  std::string why;
  const std::unique_ptr<WavSink> sink = WavSink::create(path, why);
  ASSERT_TRUE(sink) << why;
  const WavRecording recording = read_wav(path);
  EXPECT_EQ(recording.fault, "");
  EXPECT_EQ(recording.file_bytes, 44u);
}

}  // namespace
}  // namespace splane
