// The presenter for an interactive terminal. The text screen is written as
// a plain flowing transcript, so the terminal's scrollback keeps every
// result; lines are read with our own small line editor (echo, backspace,
// Enter, Ctrl-D at an empty line for the end of input). The graphics screen
// is shown on the alternate screen with the cursor hidden: as a sixel
// picture of its points where the terminal says it draws sixel images,
// else one braille glyph or character per cell; each update sends only
// what changed. Keys are decoded from the terminal's escape sequences; F12
// goes to the snapshot key's action and never to the program. The terminal
// gets its modes, its normal screen and its cursor back on every way out.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/presenter.h"
#include "machine/sixel.h"
#include "machine/terminal_modes.h"
#include "machine/terminal_view.h"

namespace splane {

// How the graphics screen may be shown: as sixel pictures where the
// terminal answers that it draws them (asked when the graphics screen is
// first shown, braille otherwise), or always in braille cells, without
// asking.
enum class GraphicsChoice { automatic, braille };

class TerminalPresenter : public Presenter {
 public:
  TerminalPresenter(int input_fd, int output_fd, GraphicsChoice graphics);
  ~TerminalPresenter() override;
  TerminalPresenter(const TerminalPresenter&) = delete;
  TerminalPresenter& operator=(const TerminalPresenter&) = delete;

  std::optional<std::string> read_line(Screen& screen) override;
  std::optional<Key> poll_key() override;
  void wait_for_key() override;
  void present(const Screen& screen) override;
  void finish(const Screen& screen) override;
  void set_snapshot_key(SnapshotKeyAction action) override { snapshot_key_ = std::move(action); }

  void on_character(char32_t c) override;
  void on_line_end() override;
  void on_wrap() override;
  void on_clear() override;
  void on_mode(const Screen& screen, ScreenMode from, ScreenMode to) override;

 private:
  // Reads what the terminal has sent, waiting at most timeout_ms (-1: until
  // something comes). A window change met on the way is followed at once.
  // True when input came or has ended.
  bool fill(int timeout_ms);
  // Blocks until a byte waits or the input has ended; false at the end.
  bool wait_for_byte();
  // Asks for the device attributes (and the cell size, where the window
  // does not tell it) and waits a short time for the answer; the keys typed
  // meanwhile stay in the input.
  void ask_for_sixel();
  std::optional<CellSize> cell_size() const;
  // Takes one key off the input, waiting a short time for the rest of an
  // escape sequence. The snapshot key and the terminal's answers are dealt
  // with here and give the empty key.
  Key take_key();
  void follow_window_change();
  void redraw_graphics();
  void leave_graphics(const Screen& screen);
  void place_line_cursor(const Screen& screen);
  void show_line_cursor();
  // The answer being typed, with the bytes of each character for backspace.
  struct TypedLine {
    std::string text;
    std::vector<size_t> lengths;
  };
  // One typed character off the input: a whole UTF-8 sequence, or a single
  // byte that starts none (shown as the replacement character).
  std::string take_character();
  void add_character(Screen& screen, TypedLine& line, const std::string& character);
  void erase_last_character(Screen& screen, TypedLine& line);
  // Sends everything pending in one write.
  void send();

  int input_fd_;
  int output_fd_;
  TerminalModes modes_;
  TerminalSize size_;
  GraphicsView view_;
  SixelView sixel_view_;
  bool ask_for_pictures_;  // sixel not yet asked about
  bool sixel_ = false;
  std::optional<CellSize> reported_cell_;
  SnapshotKeyAction snapshot_key_;
  // The screen as last presented, for the snapshot key.
  const Screen* screen_ = nullptr;
  ScreenMode mode_ = ScreenMode::text;
  std::string pending_;
  std::string input_;
  bool input_ended_ = false;
  bool at_line_start_ = true;
  // While a line is read on the graphics screen, the cursor is shown where
  // the next character goes.
  bool editing_on_graphics_ = false;
  int line_cursor_row_ = 1;
  int line_cursor_column_ = 1;
  bool finished_ = false;
};

}  // namespace splane
