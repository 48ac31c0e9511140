// The built programs driven as a script drives them: the answers and keys
// from a file on standard input, standard output and standard error read
// back through pipes, and the exit status.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "machine/testing/pty_session.h"

namespace splane {

struct ProgramRun {
  int status = -1;         // the exit status, or 128 + the signal that ended the program
  bool timed_out = false;  // still running at the time limit, and killed
  std::string output;      // standard output: the transcript
  std::string errors;      // standard error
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

}  // namespace splane
