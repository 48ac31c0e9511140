// The screen the programs are written against: a 25 x 80 text grid with its
// cursor, and in graphics mode the 640 x 200 bitmap under the grid.
// Printing past column 80 wraps, a line end past row 25 scrolls (the
// graphics screen's last row goes back to its own start instead), and a
// mode switch leaves an empty screen. The screen keeps a log of what
// happens to it, for the devices that follow it, and the answer being
// typed at a prompt.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "machine/model/bitmap.h"
#include "machine/model/screen_event.h"
#include "machine/model/screen_mode.h"
#include "machine/model/typed_answer.h"

namespace splane {

class Screen {
 public:
  ScreenMode mode() const { return mode_; }
  int row() const { return row_; }        // 1 to 25
  int column() const { return column_; }  // 1 to 80, 81 just after writing column 80
  // The character of a cell, 0 where none was written.
  char32_t cell(int row, int column) const { return line(row)[column - 1]; }
  // The cells of a row (1 to 25), as cell() gives them, left to right.
  const std::array<char32_t, kTextColumns>& row_cells(int row) const { return line(row); }
  Bitmap& bitmap() { return bitmap_; }
  const Bitmap& bitmap() const { return bitmap_; }
  // Columns left on the current line from the cursor.
  int columns_left() const { return kTextColumns - column_ + 1; }

  void clear();
  void set_mode(ScreenMode mode);
  void locate(int row, int column);
  // Writes one character at the cursor; past column 80 the line wraps first.
  void put_character(char32_t c);
  // Writes the characters of `text` (UTF-8) one after another, as
  // put_character does.
  void put_text(std::string_view text);
  void line_end();

  // An answer begins at the cursor; until it is ended, the screen shows it
  // as it stands. show_answer, end_answer and answer_cursor are called only
  // between begin_answer and end_answer.
  void begin_answer();
  // Shows the answer as it now stands: the characters from the first one
  // that changed on are taken back, over the rows the answer wrapped onto,
  // and the new ones written from there, so the cells hold the answer as
  // if it had been typed as it stands.
  void show_answer(std::string_view text, size_t cursor);
  // The answer is done; the log gets it as it stands.
  void end_answer();
  // The answer being typed, nullptr while none is.
  const TypedAnswer* answer() const { return answer_ ? &*answer_ : nullptr; }
  // The cell of the answer's cursor: the character it stands on, or where
  // the next character goes.
  CellPlace answer_cursor() const;

  // The run has ended: a graphics screen still shown counts as left, as it
  // stands.
  void finish();

  // What has happened since forget_events, in order. A picture of the
  // screen carried by an event keeps no log and no answer.
  const std::vector<ScreenEvent>& events() const { return events_; }
  void forget_events() { events_.clear(); }

 private:
  // Writes a visible character at the cursor; true when the line wrapped
  // first.
  bool write(char32_t c);
  // Empties a cell the answer had written.
  void take_back(CellPlace place);
  void next_row();
  // The cells of a row (1 to 25) of the grid as it is shown.
  std::array<char32_t, kTextColumns>& line(int row) { return cells_[(first_line_ + row - 1) % kTextRows]; }
  const std::array<char32_t, kTextColumns>& line(int row) const { return cells_[(first_line_ + row - 1) % kTextRows]; }
  // Writes printable ASCII that fits in the rest of the row, in one go.
  void write_ascii_run(std::string_view run);
  void log(ScreenEventKind kind);
  // The text event the next characters written go into.
  std::string& text_run();
  void log_character(char32_t c);
  // The graphics screen is left, showing `points`.
  void log_graphics_left(Bitmap points);

  // The rows go round: a scroll moves the first row shown on by one
  // instead of moving every row's cells up.
  std::array<std::array<char32_t, kTextColumns>, kTextRows> cells_{};
  int first_line_ = 0;
  Bitmap bitmap_;
  ScreenMode mode_ = ScreenMode::text;
  int row_ = 1;
  int column_ = 1;
  std::optional<TypedAnswer> answer_;
  // Where the answer began: the cursor then.
  CellPlace answer_start_;
  std::vector<ScreenEvent> events_;
};

}  // namespace splane
