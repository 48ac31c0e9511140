#include "common/program_main.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "common/table_export.h"
#include "machine/io/standard_io.h"
#include "machine/pictures/snapshot_saver.h"
#include "machine/sound/speaker_device.h"

namespace splane {
namespace {

// The speaker as SPLANE_SOUND asks, or none for silence. The bell goes to
// the terminal's output, which is standard output.
std::unique_ptr<SpeakerDevice> speaker_for(const StandardIo& io) {
  const char* setting = std::getenv("SPLANE_SOUND");
  std::unique_ptr<SoundDevice> sound =
      open_sound(setting == nullptr ? "" : setting, io.terminal, STDOUT_FILENO, std::cerr);
  if (!sound) return nullptr;
  return std::make_unique<SpeakerDevice>(std::move(sound));
}

}  // namespace

int run_on_standard_io(const ProgramAbout& about, Program program, int argc, const char* const* argv) {
  if (const std::optional<int> status = answer_command_line(about, argc, argv, std::cout, std::cerr)) return *status;
  const StandardIo io = open_standard_io();
  const std::unique_ptr<SnapshotSaver> snapshots = snapshot_saver_for(about.name, io.terminal);
  const std::unique_ptr<SpeakerDevice> speaker = speaker_for(io);
  Machine machine(*io.keyboard);
  machine.add_device(*io.display);
  if (snapshots) {
    machine.add_device(*snapshots);
    io.keyboard->set_snapshot_key([&] { snapshots->save_snapshot(machine.screen()); });
  }
  if (speaker) machine.add_device(*speaker);
  return run_program(machine, about.name, program, std::cerr,
                     io.terminal ? FailureReport::screen_only : FailureReport::screen_and_errors,
                     export_directory_setting());
}

}  // namespace splane
