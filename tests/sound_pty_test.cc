// The tones on a terminal: with SPLANE_SOUND unset a program on a terminal
// sounds them through the system's sound device (here an ALSA capture
// device of the test's own), and SPLANE_SOUND=bell rings the terminal's
// bell instead, touching no device.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "common/testing/scripted_session.h"
#include "common/testing/typical_answers.h"
#include "factmul/factmul.h"
#include "machine/testing/alsa_test_device.h"
#include "machine/testing/sound_test_support.h"
#include "tests/pty_test_support.h"

namespace splane {
namespace {

// factmul sounds a tone before the linear factors, before the quadratic
// ones and before the product.
std::vector<Tone> factmul_tones() {
  ScriptedSession session(kFactmulProduct);
  EXPECT_EQ(session.run(run_factmul), 0) << session.errors();
  return session.tones();
}

PtyOptions sound_setting(std::optional<std::string> value) {
  PtyOptions options;
  options.environment.push_back({"SPLANE_SOUND", std::move(value)});
  return options;
}

TEST(SoundPty, UnsetOnATerminalTheDeviceHearsEveryTone) {
  const std::vector<Tone> tones = factmul_tones();
  ASSERT_EQ(tones.size(), 3u);
  const AlsaTestDevice device;
  TerminalRun run("factmul", sound_setting(std::nullopt));
  run.pty.type(typed(kFactmulProduct));
  EXPECT_EQ(run.pty.wait_exit(), 0);
  const std::vector<std::int16_t> samples = read_raw_samples(device.capture_path());
  EXPECT_EQ(samples.size(), frames_of(tones));
  expect_heard(hear_tones(samples), tones);
  EXPECT_FALSE(run.sent("\a"));
}

// factmul waits for answers between each two of its tones: three groups,
// three bells.
TEST(SoundPty, BellRingsOnceForEachGroupAndLeavesTheDeviceAlone) {
  const AlsaTestDevice device;
  TerminalRun run("factmul", sound_setting("bell"));
  run.pty.type(typed(kFactmulProduct));
  EXPECT_EQ(run.pty.wait_exit(), 0);
  EXPECT_EQ(std::count(run.pty.output().begin(), run.pty.output().end(), '\a'), 3);
  EXPECT_FALSE(std::filesystem::exists(device.capture_path()));
}

}  // namespace
}  // namespace splane
