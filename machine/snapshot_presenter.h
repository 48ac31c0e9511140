// A presenter that keeps pictures of the screen as PNG files while it
// passes every call on to the presenter it wraps. Given a directory, it
// saves each graphics screen as the program leaves it, as DIR/PROGRAM-N.png
// with N the next number that no file in DIR takes yet, so the pictures of
// earlier runs are kept. Whenever the snapshot key (F12) of the
// wrapped presenter is pressed, it saves the screen as it stands, into the
// directory or else the current directory. It lists what it saved (and what
// it could not save, and why) on the error stream when the program ends.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "machine/presenter.h"

namespace splane {

struct SnapshotRecord {
  std::string path;
  std::string error;  // empty when the picture was saved
};

class SnapshotPresenter : public Presenter {
 public:
  // Without a directory no screen is saved by itself, and save_snapshot
  // saves into the current directory.
  SnapshotPresenter(std::unique_ptr<Presenter> inner, std::string_view program, std::optional<std::string> directory,
                    std::ostream& report);
  // The wrapped presenter's snapshot key holds this object's address.
  SnapshotPresenter(const SnapshotPresenter&) = delete;
  SnapshotPresenter& operator=(const SnapshotPresenter&) = delete;

  std::optional<std::string> read_line(Screen& screen) override { return inner_->read_line(screen); }
  std::optional<Key> poll_key() override { return inner_->poll_key(); }
  void wait_for_key() override { inner_->wait_for_key(); }
  void present(const Screen& screen) override { inner_->present(screen); }
  void finish(const Screen& screen) override;

  void on_character(char32_t c) override { inner_->on_character(c); }
  void on_line_end() override { inner_->on_line_end(); }
  void on_wrap() override { inner_->on_wrap(); }
  void on_backspace() override { inner_->on_backspace(); }
  void on_clear() override { inner_->on_clear(); }
  void on_mode(const Screen& screen, ScreenMode from, ScreenMode to) override;

  // Saves the screen as it stands now, in either mode, as the next picture.
  SnapshotRecord save_snapshot(const Screen& screen);
  const std::vector<SnapshotRecord>& records() const { return records_; }

 private:
  void report_records();

  std::unique_ptr<Presenter> inner_;
  std::string file_stem_;
  std::string directory_;
  bool save_on_leaving_graphics_;
  std::ostream& report_;
  int next_number_ = 1;  // where the search for a free name starts
  std::vector<SnapshotRecord> records_;
  size_t reported_ = 0;  // records already listed on the report stream
};

// The program's name made a plain file name: every character but letters,
// digits, '-' and '_' becomes '_', so no name can lead out of the directory.
std::string snapshot_file_stem(std::string_view program);

// Wraps the presenter in a SnapshotPresenter reporting on standard error
// when SPLANE_SNAPSHOT_DIR names a directory, and always on a terminal, so
// its F12 saves a picture; otherwise returns it as it is.
std::unique_ptr<Presenter> with_snapshots(std::unique_ptr<Presenter> presenter, std::string_view program,
                                          bool on_terminal);

}  // namespace splane
