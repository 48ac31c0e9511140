#include "common/program_main.h"

#include <iostream>

#include "machine/io/standard_io.h"
#include "machine/pictures/snapshot_saver.h"

namespace splane {

int run_on_standard_io(std::string_view name, Program program) {
  const StandardIo io = open_standard_io();
  const std::unique_ptr<SnapshotSaver> snapshots = snapshot_saver_for(name, io.terminal);
  Machine machine(*io.keyboard);
  machine.add_device(*io.display);
  if (snapshots) {
    machine.add_device(*snapshots);
    io.keyboard->set_snapshot_key([&] { snapshots->save_snapshot(machine.screen()); });
  }
  return run_program(machine, name, program, std::cerr);
}

}  // namespace splane
