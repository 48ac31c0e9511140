// The screen model of the old personal computer: a 25 x 80 text grid with
// its cursor, and in graphics mode the 640 x 200 bitmap under the grid.
// Printing past column 80 wraps, a line end past row 25 scrolls, and a mode
// switch leaves an empty screen. Presenters follow the model through the
// ScreenObserver calls.
#pragma once

#include <array>
#include <string_view>

#include "machine/bitmap.h"
#include "machine/model/utf8.h"

namespace splane {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;

enum class ScreenMode { text, graphics };

class Screen;

// What a presenter is told as the model changes, in the order it happens.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void on_character(char32_t /*c*/) {}  // written at the cursor, which then advances
  virtual void on_line_end() {}                 // explicit line end
  virtual void on_wrap() {}                     // the cursor passed column 80
  virtual void on_backspace() {}                // the last character of an input line erased
  virtual void on_clear() {}
  // Called before the switch, while the screen still shows the old mode.
  virtual void on_mode(const Screen& /*screen*/, ScreenMode /*from*/, ScreenMode /*to*/) {}
};

class Screen {
 public:
  ScreenMode mode() const { return mode_; }
  int row() const { return row_; }        // 1 to 25
  int column() const { return column_; }  // 1 to 80, 81 just after writing column 80
  // The character of a cell, 0 where none was written.
  char32_t cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  Bitmap& bitmap() { return bitmap_; }
  const Bitmap& bitmap() const { return bitmap_; }

  void set_observer(ScreenObserver* observer) { observer_ = observer; }

  void clear();
  void set_mode(ScreenMode mode);
  void locate(int row, int column);
  // Writes one character at the cursor; past column 80 the line wraps first.
  void put_character(char32_t c);
  void line_end();
  // Takes back the character before the cursor (line editing).
  void backspace();
  // Columns left on the current line from the cursor.
  int columns_left() const { return kTextColumns - column_ + 1; }

 private:
  void next_row();

  std::array<std::array<char32_t, kTextColumns>, kTextRows> cells_{};
  Bitmap bitmap_;
  ScreenMode mode_ = ScreenMode::text;
  int row_ = 1;
  int column_ = 1;
  ScreenObserver* observer_ = nullptr;
};

// A character that is safe to show: C0 controls, DEL and the C1 range become
// the replacement character, so no text typed or read can steer a terminal.
char32_t visible_character(char32_t c);

}  // namespace splane
