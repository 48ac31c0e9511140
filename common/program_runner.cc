#include "common/program_runner.h"

#include <iostream>

#include "common/table_export.h"
#include "machine/snapshot_presenter.h"
#include "machine/standard_io.h"

namespace splane {
namespace {

void show_failure(Console& console, const FailureStop& failure) {
  Screen& screen = console.machine().screen();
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

int run_program(Machine& machine, std::string_view name, Program program, std::ostream& errors,
                std::optional<std::string> export_directory) {
  TableExporter exporter(name, std::move(export_directory));
  Console console(machine, &exporter);
  int status = kExitFailure;
  try {
    try {
      status = program(console);
    } catch (const FailureStop& failure) {
      status = kExitFailure;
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

int run_on_standard_io(std::string_view name, Program program) {
  StandardIo io = open_standard_io();
  io.presenter = with_snapshots(std::move(io.presenter), name, io.terminal);
  Machine machine(*io.presenter);
  return run_program(machine, name, program, std::cerr, export_directory_setting());
}

}  // namespace splane
