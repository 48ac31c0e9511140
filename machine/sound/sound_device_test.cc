#include "machine/sound/sound_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "machine/testing/alsa_test_device.h"
#include "machine/testing/sound_test_support.h"

namespace splane {
namespace {

constexpr char kTakenAsAuto[] = " is not auto, on, off, bell or a file name ending in .wav; taken as auto\n";

TEST(SoundSetting, Parse) {
  const struct {
    std::string text;
    SoundChoice choice;
    std::string path;
  } cases[] = {
      {"", SoundChoice::automatic, ""},
      {"auto", SoundChoice::automatic, ""},
      {"on", SoundChoice::on, ""},
      {"off", SoundChoice::off, ""},
      {"bell", SoundChoice::bell, ""},
      {"tones.wav", SoundChoice::wav_file, "tones.wav"},
      {"/tmp/a session.wav", SoundChoice::wav_file, "/tmp/a session.wav"},
      {".wav", SoundChoice::unknown, ""},
      // The suffix in any case: a file manager or a recorder may name it so.
      {"tones.WAV", SoundChoice::wav_file, "tones.WAV"},
      {"take.Wav", SoundChoice::wav_file, "take.Wav"},
      {".WAV", SoundChoice::unknown, ""},
      {"tones.wave", SoundChoice::unknown, ""},
      {"ON", SoundChoice::unknown, ""},
      {"on ", SoundChoice::unknown, ""},
      {"1", SoundChoice::unknown, ""},
  };
  for (const auto& c : cases) {
    const SoundSetting setting = parse_sound_setting(c.text);
    EXPECT_EQ(setting.choice, c.choice) << c.text;
    EXPECT_EQ(setting.path, c.path) << c.text;
  }
}

// Which settings sound through the system's device, on a terminal and
// through pipes, and what they say about it.
TEST(OpenSound, SettingDecidesWhetherTheDeviceSounds) {
  const struct {
    std::string setting;
    bool on_terminal;
    bool sounds;
    std::string errors;
  } cases[] = {
      {"", true, true, ""},
      {"", false, false, ""},
      {"auto", true, true, ""},
      {"auto", false, false, ""},
      {"on", true, true, ""},
      {"on", false, true, ""},
      {"off", true, false, ""},
      {"off", false, false, ""},
      {"bell", false, false, ""},
      {"loud", true, true, std::string("gainphase: SPLANE_SOUND=loud") + kTakenAsAuto},
      {"loud", false, false, std::string("gainphase: SPLANE_SOUND=loud") + kTakenAsAuto},
      // Shown by the rule every message of the suite follows (the replacement
      // character, no longer '?'), which also covers the 8-bit CSI.
      {"x\x1b]0;t\x07", false, false, std::string("gainphase: SPLANE_SOUND=x\uFFFD]0;t\uFFFD") + kTakenAsAuto},
      {"\xc2\x9b"
       "31m",
       false, false, std::string("gainphase: SPLANE_SOUND=\uFFFD31m") + kTakenAsAuto},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setting << (c.on_terminal ? " on a terminal" : " through pipes"));
    const AlsaTestDevice device;
    std::ostringstream errors;
    const std::unique_ptr<SoundDevice> sound = open_sound("gainphase", c.setting, c.on_terminal, -1, errors);
    EXPECT_EQ(sound != nullptr, c.sounds);
    if (sound) {
      sound->play({400, 7});
      sound->finish();
    }
    EXPECT_EQ(std::filesystem::exists(device.capture_path()), c.sounds);
    EXPECT_EQ(errors.str(), c.errors);
  }
}

// Without a device, only "on" says so, in one line; nothing else reaches
// standard error.
TEST(OpenSound, MissingDeviceIsReportedOnlyWhenSoundWasAskedFor) {
  const struct {
    std::string setting;
    std::string errors;
  } cases[] = {
      {"auto", ""},
      {"on", "gainphase: no sound: the sound device \"default\" did not open: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    const AlsaTestDevice device("pcm.!default { type plug slave.pcm \"splane_no_such_device\" }\n");
    StderrCapture standard_error(device.dir().file("stderr"));
    std::ostringstream errors;
    const std::unique_ptr<SoundDevice> sound = open_sound("gainphase", c.setting, true, -1, errors);
    ASSERT_NE(sound, nullptr);
    for (const Tone& tone : session_tones()) sound->play(tone);
    sound->awaiting_input();
    sound->play({400, 7});
    sound->finish();
    EXPECT_EQ(errors.str(), c.errors);
    EXPECT_EQ(standard_error.release(), "");
  }
}

TEST(OpenSound, WavFileRecordsTheSession) {
  ScratchFolder dir{"splane-sound"};
  const std::string path = dir.file("session.wav");
  std::ostringstream errors;
  const std::unique_ptr<SoundDevice> sound = open_sound("gainphase", path, false, -1, errors);
  ASSERT_NE(sound, nullptr);
  for (const Tone& tone : session_tones()) {
    sound->play(tone);
    sound->awaiting_input();
  }
  sound->finish();
  const WavRecording recording = read_wav(path);
  ASSERT_EQ(recording.fault, "");
  EXPECT_EQ(recording.samples.size(), frames_of(session_tones()));
  expect_heard(hear_tones(recording.samples), session_tones());
  EXPECT_EQ(errors.str(), "");
}

TEST(OpenSound, WavFileThatCannotBeWrittenSaysWhy) {
  ScratchFolder dir{"splane-sound"};
  const std::string path = dir.file("no-such-folder/session.wav");
  std::ostringstream errors;
  EXPECT_EQ(open_sound("gainphase", path, true, -1, errors), nullptr);
  EXPECT_EQ(errors.str(), "gainphase: cannot write " + path + ": No such file or directory\n");
}

// One bell for each group of tones: those played between two waits for
// input. No bell through pipes, where it would only be a byte in the
// transcript.
TEST(OpenSound, BellRingsOncePerGroupOfTones) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
  std::ostringstream errors;
  const std::unique_ptr<SoundDevice> bell = open_sound("gainphase", "bell", true, fds[1], errors);
  ASSERT_NE(bell, nullptr);
  for (int i = 0; i < 3; ++i) bell->play({350, 5});  // a group of three
  bell->awaiting_input();
  bell->awaiting_input();  // a wait with no tones
  bell->play({250, 0.7f});
  bell->awaiting_input();
  bell->play({400, 7});
  bell->play({450, 8});
  bell->finish();
  char bytes[16];
  const ssize_t n = ::read(fds[0], bytes, sizeof bytes);
  EXPECT_EQ(std::string(bytes, n > 0 ? static_cast<std::size_t>(n) : 0), "\a\a\a");
  EXPECT_EQ(errors.str(), "");
  ::close(fds[0]);
  ::close(fds[1]);

  EXPECT_EQ(open_sound("gainphase", "bell", false, 1, errors), nullptr);
}

}  // namespace
}  // namespace splane
