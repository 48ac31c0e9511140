// What the tests that run the built programs share: a program (or a shell
// command) driven as a script drives it, with the answers and keys from a
// file on standard input, standard output and standard error read back
// through pipes, and the exit status; and the files of the source tree,
// such as the golden transcripts.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "machine/testing/pty_session.h"

namespace splane {

// The six programs, in the order the suite lists them.
inline constexpr const char* kProgramNames[] = {"timeresp", "gainphase", "complex", "rootfind", "factmul", "colpick"};

struct ProgramRun {
  int status = -1;         // the exit status, or 128 + the signal that ended the program
  bool timed_out = false;  // still running at the time limit, and killed
  std::string output;      // standard output: the transcript
  std::string errors;      // standard error
};

// A program started with its standard output and error on pipes that this
// process reads, and its standard input from `input` (a descriptor, such
// as a script file's) or, where that is -1, from a pipe that send() writes
// into until close_input(). The program runs in a process group of its
// own, so a kill reaches whatever it started; one still running when the
// object goes is killed. Throws std::runtime_error where it cannot be
// started.
class ProgramOnPipes {
 public:
  ProgramOnPipes(const std::filesystem::path& binary, std::span<const std::string> arguments, int input,
                 const std::filesystem::path& folder = {});
  ~ProgramOnPipes();
  ProgramOnPipes(const ProgramOnPipes&) = delete;
  ProgramOnPipes& operator=(const ProgramOnPipes&) = delete;

  pid_t pid() const { return pid_; }
  // Writes the bytes to the input pipe; false once the program has stopped
  // reading it.
  bool send(std::string_view bytes);
  void close_input();
  // Reads what the program writes, waiting at most `timeout` for it: the
  // count of bytes read, 0 when nothing came, -1 once both pipes have closed.
  long read(std::chrono::milliseconds timeout);
  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }
  // Reads until both pipes close and waits for the program's end, killing
  // it at `deadline`: its exit status, or 128 + the signal that ended it.
  int wait_for_end(std::chrono::steady_clock::time_point deadline);
  bool timed_out() const { return timed_out_; }
  // The program's use of the machine, once it has ended: its processor
  // time and peak resident memory.
  const rusage& usage() const { return usage_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_fd_ = -1;
  int errors_fd_ = -1;
  std::string output_;
  std::string errors_;
  bool ended_ = false;
  bool timed_out_ = false;
  rusage usage_{};
};

// Runs the built `program`, found in the bin directory named by SPLANE_BIN
// (set by splane_test for every test), with `script` as its standard input,
// in `folder` where one is given (else in this process's working
// directory). A program still running after a generous time limit is
// killed, so a hang fails the test instead of blocking it. Throws
// std::runtime_error where SPLANE_BIN is not set or the program cannot be
// started.
ProgramRun run_program_binary(std::string_view program, std::string_view script,
                              const std::filesystem::path& folder = {});

// Likewise for the program at `binary` (an installed one, say), started
// with the given arguments.
ProgramRun run_program_at(const std::filesystem::path& binary, std::span<const std::string> arguments,
                          std::string_view script, const std::filesystem::path& folder = {});

// Runs `command` with /bin/sh in `folder`, standard input empty, as a user
// types it at a shell prompt; SPLANE_BIN and SPLANE_SOURCE stay in its
// environment. The same time limit holds for the whole command.
ProgramRun run_shell_command(std::string_view command, const std::filesystem::path& folder);

// The file at `path` below the top of the source tree (SPLANE_SOURCE, set by
// splane_test for every test), byte for byte. Throws std::runtime_error
// where it cannot be read, so a missing file fails the test that needs it.
std::string read_source_file(const std::filesystem::path& path);

// A golden transcript: PROGRAM/testdata/PROGRAM-input.txt, the answers and
// keys of a typical session, and PROGRAM-output.txt, what the program
// writes for them byte for byte.
struct GoldenSession {
  std::string input;
  std::string output;
};
GoldenSession golden_session(std::string_view program);

// The data file colpick's golden session reads as logger.dat: 100 rows of
// a time, its square and a falling count, in the mixed layout a data
// logger may write (tabs, commas, CR LF).
std::string golden_logger_data();

}  // namespace splane
