#include "common/program_main.h"

#include <iostream>

#include "common/table_export.h"
#include "machine/io/standard_io.h"
#include "machine/pictures/snapshot_saver.h"

namespace splane {

int run_on_standard_io(const ProgramAbout& about, Program program, int argc, const char* const* argv) {
  if (const std::optional<int> status = answer_command_line(about, argc, argv, std::cout, std::cerr)) return *status;
  const StandardIo io = open_standard_io(about.name);
  const std::unique_ptr<SnapshotSaver> snapshots = snapshot_saver_for(about.name, io.terminal);
  Machine machine(*io.keyboard);
  machine.add_device(*io.display);
  if (snapshots) {
    machine.add_device(*snapshots);
    io.keyboard->set_snapshot_key([&] { snapshots->save_snapshot(machine.screen()); });
  }
  return run_program(machine, about.name, program, std::cerr,
                     io.terminal ? FailureReport::screen_only : FailureReport::screen_and_errors,
                     export_directory_setting());
}

}  // namespace splane
