/*
 * Saves screens as numbered PNG files and remembers how each save went. Both routes, a
 * graphics_left event in present and a direct call, go through save_snapshot, so they share one
 * number series and one list of records. Nothing is written to the report stream until finish.
 */
#include "machine/pictures/snapshot_saver.h"

#include <cstdlib>
#include <iostream>

#include "machine/pictures/png_snapshot.h"
#include "machine/pictures/raster.h"

namespace splane {

SnapshotSaver::SnapshotSaver(std::string_view program, const std::optional<std::string>& directory,
                             std::ostream& report)
    : file_stem_(snapshot_file_stem(program)),
      directory_(directory.value_or(".")),
      save_on_leaving_graphics_(directory.has_value()),
      report_(report) {}

void SnapshotSaver::present(const Model&, std::span<const ScreenEvent> events) {
  if (!save_on_leaving_graphics_) return;
  for (const ScreenEvent& event : events) {
    if (event.kind == ScreenEventKind::graphics_left) save_snapshot(*event.screen);
  }
}

void SnapshotSaver::finish(RunEnding) { report_records(); }

SavedFile SnapshotSaver::save_snapshot(const Screen& screen, std::string_view companion) {
  SavedFile picture = write_numbered_png(raster_of(screen), directory_, file_stem_, next_number_, companion);
  // After number 3 the next search starts at 4, so names already passed are not tried again.
  next_number_ = picture.number + 1;
  records_.push_back(std::move(picture));
  return records_.back();
}

void SnapshotSaver::report_records() {
  // reported_ outlives the call, so a second call would list only the records added since the
  // first.
  for (; reported_ < records_.size(); ++reported_) {
    report_saved_file(report_, file_stem_, "screen", records_[reported_]);
  }
  report_.flush();
}

std::unique_ptr<SnapshotSaver> snapshot_saver_for(std::string_view program, bool on_terminal) {
  const char* setting = std::getenv("SPLANE_SNAPSHOT_DIR");
  std::optional<std::string> directory;
  // An empty setting counts as unset.
  if (setting != nullptr && setting[0] != '\0') directory = setting;
  if (!directory && !on_terminal) return nullptr;
  return std::make_unique<SnapshotSaver>(program, std::move(directory), std::cerr);
}

}  // namespace splane
