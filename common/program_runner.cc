#include "common/program_runner.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "common/table_export.h"
#include "machine/snapshot_presenter.h"
#include "machine/standard_io.h"

namespace splane {
namespace {

// "Division by zero in partial fractions"
std::string failure_text(const FailureStop& failure) {
  std::string line = failure.message;
  if (!failure.place.empty()) line += " in " + failure.place;
  return line;
}

void show_failure(Console& console, const FailureStop& failure) {
  Screen& screen = console.machine().screen();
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
  try {
    try {
      status = program(console);
    } catch (const FailureStop& failure) {
      status = kExitFailure;
      // Told before the key is awaited, so a script whose input ends there
      // still learns why the program stopped.
      if (report == FailureReport::screen_and_errors) errors << name << ": " << failure_text(failure) << std::endl;
      show_failure(console, failure);
    }
  } catch (const EndOfInput&) {
    status = kExitFailure;
    machine.presenter().finish(machine.screen());
    exporter.report(errors);
    errors << name << ": input ended while waiting for an answer\n";
    return status;
  }
  machine.presenter().finish(machine.screen());
  exporter.report(errors);
  return status;
}

}  // namespace

int run_program(Machine& machine, std::string_view name, Program program, std::ostream& errors, FailureReport report,
                std::optional<std::string> export_directory) {
  TableExporter exporter(name, std::move(export_directory));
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

int run_on_standard_io(const ProgramAbout& about, Program program, int argc, const char* const* argv) {
  if (const std::optional<int> status = answer_command_line(about, argc, argv, std::cout, std::cerr)) return *status;
  StandardIo io = open_standard_io();
  io.presenter = with_snapshots(std::move(io.presenter), about.name, io.terminal);
  Machine machine(*io.presenter);
  return run_program(machine, about.name, program, std::cerr,
                     io.terminal ? FailureReport::screen_only : FailureReport::screen_and_errors,
                     export_directory_setting());
}

}  // namespace splane
