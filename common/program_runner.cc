#include "common/program_runner.h"

#include <cerrno>
#include <cstring>

#include "common/table_export.h"

namespace splane {
namespace {

// "Division by zero in partial fractions"
std::string failure_text(const FailureStop& failure) {
  std::string line = failure.message;
  if (!failure.place.empty()) line += " in " + failure.place;
  return line;
}

void show_failure(Machine& machine, Console& console, const FailureStop& failure) {
  Screen& screen = machine.screen();
  if (screen.column() > 1) screen.line_end();
  console.print_text(failure_text(failure));
  console.print_text("Hit any key to return to system");
  for (;;) {
    console.wait_for_key();
    if (!console.read_key().empty()) return;
  }
}

int run_dialogue(Machine& machine, std::string_view name, Program program, std::ostream& errors, FailureReport report,
                 TableExporter& exporter) {
  Console console(machine, &exporter);
  int status = kExitFailure;
  RunEnding ending = RunEnding::normal;
  try {
    try {
      status = program(console);
    } catch (const FailureStop& failure) {
      status = kExitFailure;
      ending = RunEnding::failure_stop;
      // Told before the key is awaited, so a script whose input ends there
      // still learns why the program stopped; the transcript so far goes
      // out first, so the two streams merged read in order.
      if (report == FailureReport::screen_and_errors) {
        machine.present();
        errors << name << ": " << failure_text(failure) << std::endl;
      }
      show_failure(machine, console, failure);
    }
  } catch (const EndOfInput&) {
    machine.finish(RunEnding::input_ended);
    exporter.report(errors);
    errors << name << ": input ended while waiting for an answer\n";
    return kExitFailure;
  }
  machine.finish(ending);
  exporter.report(errors);
  return status;
}

}  // namespace

int run_program(Machine& machine, std::string_view name, Program program, std::ostream& errors, FailureReport report,
                TableExporter& exporter) {
  try {
    return run_dialogue(machine, name, program, errors, report, exporter);
  } catch (const OutputFailed& failure) {
    // A reader that has gone away (the end of a pipe closed early, as by
    // head) ends the program as it ends any other command: quietly.
    if (failure.error != EPIPE) errors << name << ": write error: " << std::strerror(failure.error) << "\n";
    exporter.report(errors);
    return kExitFailure;
  }
}

}  // namespace splane
