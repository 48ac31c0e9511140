/*
 * Sits between the screen and another presenter, saving pictures on the way. A mode switch, the
 * snapshot key and the end of the program all lead to save_snapshot, which numbers the files and
 * records each result; finish prints those records once the wrapped presenter is done.
 */
#include "machine/snapshot_presenter.h"

#include <cstdlib>
#include <iostream>

#include "machine/png_snapshot.h"
#include "machine/raster.h"

namespace splane {

std::string snapshot_file_stem(std::string_view program) {
  std::string stem;
  // Goes byte by byte, so a letter outside ASCII gives one '_' for each of its UTF-8 bytes: an
  // accented e (C3 A9) becomes "__".
  for (const char c : program) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    stem.push_back(plain ? c : '_');
  }
  return stem.empty() ? "screen" : stem;
}

SnapshotPresenter::SnapshotPresenter(std::unique_ptr<Presenter> inner, std::string_view program,
                                     std::optional<std::string> directory, std::ostream& report)
    : inner_(std::move(inner)),
      file_stem_(snapshot_file_stem(program)),
      directory_(directory.value_or(".")),
      save_on_leaving_graphics_(directory.has_value()),
      report_(report) {
  // The record that save_snapshot returns is dropped here; a failure on the key shows up only in
  // the closing report.
  inner_->set_snapshot_key([this](const Screen& screen) { save_snapshot(screen); });
}

void SnapshotPresenter::on_mode(const Screen& screen, ScreenMode from, ScreenMode to) {
  // Has to happen during this call, since Screen::set_mode empties the cells and the bitmap right
  // after it.
  if (from == ScreenMode::graphics && save_on_leaving_graphics_) save_snapshot(screen);
  inner_->on_mode(screen, from, to);
}

void SnapshotPresenter::finish(const Screen& screen) {
  // A program that ends in graphics makes no further mode switch, so its last picture is saved
  // here.
  if (screen.mode() == ScreenMode::graphics && save_on_leaving_graphics_) save_snapshot(screen);
  // The wrapped presenter gives the terminal back first, so the list is
  // not written into the program's screen.
  inner_->finish(screen);
  report_records();
}

SnapshotRecord SnapshotPresenter::save_snapshot(const Screen& screen) {
  NumberedPicture picture = write_numbered_png(raster_of(screen), directory_, file_stem_, next_number_);
  // Starting past the number just used spares the next search the names already tried, and a
  // failed save uses up its number too.
  next_number_ = picture.number + 1;
  records_.push_back({std::move(picture.path), std::move(picture.error)});
  return records_.back();
}

void SnapshotPresenter::report_records() {
  for (; reported_ < records_.size(); ++reported_) {
    const SnapshotRecord& record = records_[reported_];
    if (record.error.empty()) {
      report_ << file_stem_ << ": screen saved as " << record.path << '\n';
    } else {
      report_ << file_stem_ << ": screen not saved as " << record.path << ": " << record.error << '\n';
    }
  }
  report_.flush();
}

std::unique_ptr<Presenter> with_snapshots(std::unique_ptr<Presenter> presenter, std::string_view program,
                                          bool on_terminal) {
  const char* setting = std::getenv("SPLANE_SNAPSHOT_DIR");
  std::optional<std::string> directory;
  if (setting != nullptr && setting[0] != '\0') directory = setting;
  // With neither a directory nor a terminal, the caller gets back the very presenter it passed in,
  // with no layer added.
  if (!directory && !on_terminal) return presenter;
  return std::make_unique<SnapshotPresenter>(std::move(presenter), program, std::move(directory), std::cerr);
}

}  // namespace splane
