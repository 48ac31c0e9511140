#include "common/program_main.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "common/table_export.h"
#include "machine/io/abnormal_end.h"
#include "machine/io/standard_io.h"
#include "machine/pictures/snapshot_saver.h"
#include "machine/sound/speaker_device.h"

namespace splane {
namespace {

// The speaker as SPLANE_SOUND asks, or none for silence. The bell goes to
// the terminal the dialogue is shown on: standard output, or standard
// error when only the output is sent elsewhere (never into a transcript).
std::unique_ptr<SpeakerDevice> speaker_for(std::string_view program, const StandardIo& io) {
  const char* setting = std::getenv("SPLANE_SOUND");
  const int bell_fd = ::isatty(STDOUT_FILENO) ? STDOUT_FILENO : (::isatty(STDERR_FILENO) ? STDERR_FILENO : -1);
  std::unique_ptr<SoundDevice> sound =
      open_sound(program, setting == nullptr ? "" : setting, io.terminal, bell_fd, std::cerr);
  if (!sound) return nullptr;
  return std::make_unique<SpeakerDevice>(std::move(sound));
}

// The snapshot key: the screen as a picture and, at a plot, the plot's
// table beside it under the same name and number (PROGRAM-N.csv beside
// PROGRAM-N.png), so the numbers of the picture are kept with it.
void save_snapshot_and_table(SnapshotSaver& snapshots, TableExporter& exporter, const Screen& screen) {
  const bool at_plot = screen.mode() == ScreenMode::graphics && exporter.holds_plot_table();
  const SavedFile picture = snapshots.save_snapshot(screen, at_plot ? ".csv" : "");
  if (!picture.error.empty() || !at_plot) return;
  exporter.save_plot_table(std::filesystem::path(picture.path).replace_extension(".csv").string());
}

}  // namespace

int run_on_standard_io(const ProgramAbout& about, Program program, int argc, const char* const* argv) {
  end_abnormally_as(about.name);
  if (const std::optional<int> status = answer_command_line(about, argc, argv, std::cout, std::cerr)) return *status;
  const StandardIo io = open_standard_io(about.name);
  const std::unique_ptr<SnapshotSaver> snapshots = snapshot_saver_for(about.name, io.terminal);
  const std::unique_ptr<SpeakerDevice> speaker = speaker_for(about.name, io);
  TableExporter exporter(about.name, export_directory_setting());
  Machine machine(*io.keyboard);
  machine.add_device(*io.display);
  if (io.dialogue_display) machine.add_device(*io.dialogue_display);
  if (snapshots) {
    machine.add_device(*snapshots);
    io.keyboard->set_snapshot_key([&] { save_snapshot_and_table(*snapshots, exporter, machine.screen()); });
  }
  if (speaker) machine.add_device(*speaker);
  const int status =
      run_program(machine, about.name, program, std::cerr,
                  io.errors_on_terminal ? FailureReport::screen_only : FailureReport::screen_and_errors, exporter);
  io.keyboard->report(about.name, std::cerr);
  return status;
}

}  // namespace splane
