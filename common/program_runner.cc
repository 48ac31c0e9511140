#include "common/program_runner.h"

namespace splane {
namespace {

void show_failure(Machine& machine, Console& console, const FailureStop& failure) {
  Screen& screen = machine.screen();
  if (screen.column() > 1) screen.line_end();
  std::string line = failure.message;
  if (!failure.place.empty()) line += " in " + failure.place;
  console.print_text(line);
  console.print_text("Hit any key to return to system");
  for (;;) {
    console.wait_for_key();
    if (!console.read_key().empty()) return;
  }
}

}  // namespace

int run_program(Machine& machine, std::string_view name, Program program, std::ostream& errors) {
  Console console(machine);
  int status = kExitFailure;
  RunEnding ending = RunEnding::normal;
  try {
    try {
      status = program(console);
    } catch (const FailureStop& failure) {
      status = kExitFailure;
      ending = RunEnding::failure_stop;
      show_failure(machine, console, failure);
    }
  } catch (const EndOfInput&) {
    machine.finish(RunEnding::input_ended);
    errors << name << ": input ended while waiting for an answer\n";
    return kExitFailure;
  }
  machine.finish(ending);
  return status;
}

}  // namespace splane
