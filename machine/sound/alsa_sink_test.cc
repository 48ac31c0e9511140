#include "machine/sound/alsa_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "machine/sound/tone_player.h"
#include "machine/testing/alsa_test_device.h"
#include "machine/testing/sound_test_support.h"

namespace splane {
namespace {

TEST(AlsaSink, TonesReachTheDefaultDeviceAsPlayed) {
  const AlsaTestDevice device;
  TonePlayer player(alsa_sink());
  for (const Tone& tone : session_tones()) player.play(tone);
  player.finish();
  const std::vector<std::int16_t> samples = read_raw_samples(device.capture_path());
  EXPECT_EQ(samples.size(), frames_of(session_tones()));
  expect_heard(hear_tones(samples), session_tones());
}

// A program that plays no tone never opens the device.
TEST(AlsaSink, DeviceOpensAtTheFirstTone) {
  const AlsaTestDevice device;
  TonePlayer player(alsa_sink());
  EXPECT_FALSE(std::filesystem::exists(device.capture_path()));
  player.play({250, 0.7f});
  player.finish();
  EXPECT_TRUE(std::filesystem::exists(device.capture_path()));
}

// A device missing, or one that fails on every write, leaves the player
// silent or unheard, and ALSA's own complaints never reach standard error
// (the user's terminal).
TEST(AlsaSink, TroublesAreReportedOnceAndNeverOnStandardError) {
  const struct {
    const char* name;
    const char* default_device;
    std::vector<std::string> reports;
  } cases[] = {
      {"no such device",
       "pcm.!default { type plug slave.pcm \"splane_no_such_device\" }\n",
       {"the sound device \"default\" did not open: No such file or directory"}},
      {"every write fails",
       "pcm.!default { type file slave.pcm \"null\" format \"raw\" file \"/dev/full\" }\n",
       {"the sound device failed: Input/output error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AlsaTestDevice device(c.default_device);
    std::vector<std::string> reports;
    StderrCapture standard_error(device.dir().file("stderr"));
    {
      TonePlayer player(alsa_sink(), [&](const std::string& why) { reports.push_back(why); });
      for (const Tone& tone : session_tones()) player.play(tone);
      player.finish();
    }
    EXPECT_EQ(standard_error.release(), "");
    EXPECT_EQ(reports, c.reports);
  }
}

// A sound library that does not load, or lacks a function the sink calls,
// is a device that does not open: silence, and one report of why.
TEST(AlsaSink, LibraryThatCannotBeUsedLeavesThePlayerSilent) {
  const struct {
    const char* name;
    const char* library;
    std::string report;
  } cases[] = {
      {"no such library", "libsplane_no_such_sound.so.2",
       "the sound library \"libsplane_no_such_sound.so.2\" did not load: libsplane_no_such_sound.so.2: cannot open "
       "shared object file: No such file or directory"},
      {"not the sound library", "libm.so.6", "the sound library \"libm.so.6\" lacks snd_lib_error_set_local"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AlsaTestDevice device;
    std::vector<std::string> reports;
    {
      TonePlayer player(alsa_sink("default", c.library), [&](const std::string& why) { reports.push_back(why); });
      for (const Tone& tone : session_tones()) player.play(tone);
      player.finish();
    }
    EXPECT_FALSE(std::filesystem::exists(device.capture_path()));
    EXPECT_EQ(reports, std::vector<std::string>{c.report});
  }
}

// A device that takes some sound and then hangs inside ALSA (here the
// file plugin writing into a pipe nobody reads): the program's end is not
// held up beyond the player's bound.
TEST(AlsaSink, DeviceHangingInsideAlsaDoesNotHoldUpTheEnd) {
  const AlsaTestDevice device;
  ASSERT_EQ(::mkfifo(device.capture_path().c_str(), 0600), 0);
  const int never_read = ::open(device.capture_path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(never_read, 0);
  {
    TonePlayer player(alsa_sink());
    for (const Tone& tone : session_tones()) player.play(tone);
    const auto before = std::chrono::steady_clock::now();
    player.finish();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  }
  // The thread left behind in the device gets its write back, and ends.
  ::close(never_read);
}

// A device that never opens (the file plugin opening a FIFO no one
// reads): the end is held no longer than a normal end may be, and the
// report says that the device did not answer.
TEST(AlsaSink, DeviceThatNeverOpensIsSaidAndLeftBehind) {
  const AlsaTestDevice device;
  ASSERT_EQ(::mkfifo(device.capture_path().c_str(), 0600), 0);
  std::vector<std::string> reports;
  {
    TonePlayer player(alsa_sink(), [&](const std::string& why) { reports.push_back(why); });
    for (const Tone& tone : session_tones()) player.play(tone);
    const auto before = std::chrono::steady_clock::now();
    player.finish();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(2500));
  }
  EXPECT_EQ(reports, std::vector<std::string>{"the sound device \"default\" did not answer in time"});
  // The open left behind gets its reader, and the thread ends.
  const int reader = ::open(device.capture_path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  EXPECT_GE(reader, 0);
  ::close(reader);
}

}  // namespace
}  // namespace splane
