// The command line of a program. A program is a dialogue and takes its
// answers from the keyboard, so it runs only without arguments; --help (or
// -h) and --version answer and end it, and anything else is refused with one line
// on standard error and status 2, so a script that passes arguments by
// mistake learns of it at once.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace splane {

inline constexpr int kExitBadArgument = 2;

// What a program says about itself in its help.
struct ProgramAbout {
  std::string_view name;     // "timeresp"
  std::string_view summary;  // what it does: whole lines, each ended by '\n'
  bool plots = false;        // it shows plots on the graphics screen
  bool exports = false;      // it writes its results as CSV files when asked
};

enum class ArgumentsAction { run, help, version, refuse };

struct ArgumentsAnswer {
  ArgumentsAction action = ArgumentsAction::run;
  std::string text;  // the help, the version line or the refusal, each ended by '\n'
};

// The answer to the arguments after the program's own name.
ArgumentsAnswer answer_arguments(const ProgramAbout& about, std::span<const std::string_view> arguments);

std::string help_text(const ProgramAbout& about);
std::string version_text(std::string_view program);

// For main(): writes the help or the version on output, or the refusal on
// errors, and returns the exit status; returns nothing when the program is
// to run. Status 1 when the help or the version could not be written.
std::optional<int> answer_command_line(const ProgramAbout& about, int argc, const char* const* argv,
                                       std::ostream& output, std::ostream& errors);

}  // namespace splane
