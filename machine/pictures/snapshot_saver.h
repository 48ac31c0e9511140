// Pictures of the screen as PNG files. Given a directory, the saver keeps
// each graphics screen as the program leaves it, as DIR/PROGRAM-N.png with
// N the next number that no file in DIR takes yet, so the pictures of
// earlier runs are kept; and whenever the snapshot key (F12) is
// pressed, it saves the screen as it stands, into the directory or else
// the current directory. It lists what it saved (and what it could not
// save, and why) on the report stream when the program ends.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "machine/device.h"
#include "machine/file_stem.h"
#include "machine/numbered_file.h"

namespace splane {

class SnapshotSaver : public Device {
 public:
  // Without a directory no screen is saved by itself, and save_snapshot
  // saves into the current directory.
  SnapshotSaver(std::string_view program, const std::optional<std::string>& directory, std::ostream& report);

  void present(const Model& model, std::span<const ScreenEvent> events) override;
  void finish(RunEnding ending) override;

  // Saves the screen as it stands now, in either mode, as the next picture;
  // with a companion extension, at a number that name is free at too.
  SavedFile save_snapshot(const Screen& screen, std::string_view companion = {});

 private:
  void report_records();

  std::string file_stem_;
  std::string directory_;
  bool save_on_leaving_graphics_;
  std::ostream& report_;
  int next_number_ = 1;  // where the search for a free name starts
  std::vector<SavedFile> records_;
  size_t reported_ = 0;  // records already listed on the report stream
};

// The snapshot saver of a program on this process's standard output,
// reporting on standard error: when SPLANE_SNAPSHOT_DIR names a directory,
// and always on a terminal, so its F12 saves a picture; else none.
std::unique_ptr<SnapshotSaver> snapshot_saver_for(std::string_view program, bool on_terminal);

}  // namespace splane
