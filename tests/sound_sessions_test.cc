// The tones a whole session of each program sounds, heard from the built
// program through a pipe: written into a WAV file, and through the sound
// device (an ALSA configuration of the test's own that captures the
// samples into a file), each measured against the tones the same session
// queues in-process. The sound never changes the transcript, and without a
// setting a program through a pipe is silent.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "colpick/colpick.h"
#include "common/testing/program_pipe.h"
#include "common/testing/scripted_session.h"
#include "complex/complex.h"
#include "factmul/factmul.h"
#include "gainphase/gainphase.h"
#include "machine/testing/alsa_test_device.h"
#include "machine/testing/scratch_folder.h"
#include "machine/testing/sound_test_support.h"
#include "rootfind/rootfind.h"
#include "timeresp/timeresp.h"

namespace splane {
namespace {

struct SessionCase {
  const char* program;
  Program run;
};

const SessionCase kSessions[] = {{"timeresp", run_timeresp}, {"gainphase", run_gainphase}, {"complex", run_complex},
                                 {"rootfind", run_rootfind}, {"factmul", run_factmul},     {"colpick", run_colpick}};

// An environment variable set (or, with no value, removed) while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (before_) {
      ::setenv(name_, before_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

// A folder with the data file colpick's session reads.
class SessionFolder {
 public:
  SessionFolder() { folder_.write("logger.dat", golden_logger_data()); }
  const ScratchFolder& folder() const { return folder_; }

 private:
  ScratchFolder folder_{"splane-sound"};
};

// The working directory changed while it lives.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
  ~ScopedWorkingDirectory() { std::filesystem::current_path(before_); }
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

 private:
  std::filesystem::path before_ = std::filesystem::current_path();
};

// The tones the golden session of a program queues, run in-process in
// `folder`, where colpick finds its data file.
std::vector<Tone> queued_tones(const SessionCase& c, const std::filesystem::path& folder) {
  ScriptedSession session(golden_session(c.program).input);
  const ScopedWorkingDirectory in_folder(folder);
  EXPECT_EQ(session.run(c.run), 0) << c.program << ": " << session.errors();
  return session.tones();
}

// The built program's golden session with SPLANE_SOUND as given: its
// transcript as the golden one, nothing on standard error.
void expect_golden_run(const SessionCase& c, const std::filesystem::path& folder) {
  const GoldenSession golden = golden_session(c.program);
  const ProgramRun run = run_program_binary(c.program, golden.input, folder);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, golden.output);
}

TEST(SoundSessions, EveryProgramWritesTheTonesItQueuesIntoTheWavFile) {
  for (const SessionCase& c : kSessions) {
    SCOPED_TRACE(c.program);
    const SessionFolder session;
    const std::string wav = session.folder().file("tones.wav");
    const std::vector<Tone> tones = queued_tones(c, session.folder().path());
    ASSERT_FALSE(tones.empty());
    {
      const ScopedVariable sound("SPLANE_SOUND", wav);
      expect_golden_run(c, session.folder().path());
    }
    const WavRecording recording = read_wav(wav);
    ASSERT_EQ(recording.fault, "");
    EXPECT_EQ(recording.samples.size(), frames_of(tones));
    expect_heard(hear_tones(recording.samples), tones);
  }
}

TEST(SoundSessions, TheSoundDeviceHearsTheSessionsTones) {
  const SessionCase& c = kSessions[0];
  const SessionFolder session;
  const std::vector<Tone> tones = queued_tones(c, session.folder().path());
  ASSERT_FALSE(tones.empty());
  const AlsaTestDevice device;
  {
    const ScopedVariable sound("SPLANE_SOUND", "on");
    expect_golden_run(c, session.folder().path());
  }
  const std::vector<std::int16_t> samples = read_raw_samples(device.capture_path());
  EXPECT_EQ(samples.size(), frames_of(tones));
  expect_heard(hear_tones(samples), tones);
}

// With "on", a sound device that never opens (here the capture file is a
// FIFO no one reads) is said in one line, and the end is held no longer
// than a normal end's bound.
TEST(SoundSessions, ADeviceThatNeverOpensIsSaidAndDoesNotHoldTheEnd) {
  const SessionCase& c = kSessions[4];
  const SessionFolder session;
  const AlsaTestDevice device;
  ASSERT_EQ(::mkfifo(device.capture_path().c_str(), 0600), 0);
  const ScopedVariable sound("SPLANE_SOUND", "on");
  const GoldenSession golden = golden_session(c.program);
  const auto before = std::chrono::steady_clock::now();
  const ProgramRun run = run_program_binary(c.program, golden.input, session.folder().path());
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(2500));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, golden.output);
  EXPECT_EQ(run.errors, std::string(c.program) + ": no sound: the sound device \"default\" did not answer in time\n");
}

// Through a pipe, unset, empty, auto and off are all silent: the sound
// device is never opened and no file is written.
TEST(SoundSessions, SilentSettingsThroughAPipeChangeNothing) {
  const std::optional<std::string> settings[] = {std::nullopt, "", "auto", "off"};
  for (const std::optional<std::string>& setting : settings) {
    SCOPED_TRACE(setting.value_or("(unset)"));
    const AlsaTestDevice device;
    const ScopedVariable sound("SPLANE_SOUND", setting);
    for (const SessionCase& c : kSessions) {
      SCOPED_TRACE(c.program);
      const SessionFolder session;
      expect_golden_run(c, session.folder().path());
      const std::vector<std::string> expected = c.run == run_colpick
                                                    ? std::vector<std::string>{"logger.dat", "picked.dat"}
                                                    : std::vector<std::string>{"logger.dat"};
      EXPECT_EQ(session.folder().names(), expected);
    }
    EXPECT_FALSE(std::filesystem::exists(device.capture_path()));
  }
}

// A recording that cannot be made is said once, and the session runs on
// silent with its transcript unchanged; a FIFO in the file's place (no one
// reading it) holds nothing up.
TEST(SoundSessions, AWavFileThatCannotBeWrittenIsSaidOnce) {
  const SessionCase& c = kSessions[4];
  const SessionFolder session;
  const std::string fifo = session.folder().file("fifo.wav");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string wav;
    std::string why;
  } cases[] = {
      {session.folder().file("missing/tones.wav"), "No such file or directory"},
      {fifo, "not a regular file"},
  };
  for (const auto& w : cases) {
    SCOPED_TRACE(w.wav);
    const ScopedVariable sound("SPLANE_SOUND", w.wav);
    const GoldenSession golden = golden_session(c.program);
    const ProgramRun run = run_program_binary(c.program, golden.input, session.folder().path());
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, golden.output);
    EXPECT_EQ(run.errors, std::string(c.program) + ": cannot write " + w.wav + ": " + w.why + "\n");
  }
}

}  // namespace
}  // namespace splane
