// What the terminal display and the terminal keyboard share while a program
// runs on an interactive terminal: the terminal's modes (raw input, and the
// way back on every way out), the bytes the terminal has sent and nobody
// has taken yet, and the way out to it. The keyboard takes keys from the
// input; the display takes from it only the answers to its own queries.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "machine/keyboard/key.h"
#include "machine/keyboard/key_decoder.h"
#include "machine/terminal/terminal_modes.h"

namespace splane {

class TerminalSession {
 public:
  TerminalSession(int input_fd, int output_fd);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  TerminalModes& modes() { return modes_; }

  // The bytes received and not yet taken.
  std::string& input() { return input_; }
  bool input_ended() const { return input_ended_; }
  // Reads what the terminal has sent, waiting at most timeout_ms (-1: until
  // something comes). A window change met on the way is followed at once,
  // by the action given for it, and so is a continue. True when input came
  // or has ended.
  bool fill(int timeout_ms);
  // Blocks until a byte waits or the input has ended; false at the end.
  bool wait_for_byte();
  void set_window_change_action(std::function<void()> action) { window_changed_ = std::move(action); }
  // What shows the terminal's screen again after the program was stopped
  // and continued (the window may have changed meanwhile too).
  void set_continue_action(std::function<void()> action) { continued_ = std::move(action); }
  // Follows a continue or a window change noted since the last time: the
  // raw modes put back, and the action given for it.
  void follow_signals();

  // Where a report of the mouse falls on the graphics screen, as the
  // display shows it: nullopt while it shows none there.
  using PointerMap = std::function<std::optional<ScreenPoint>(const MouseReport&)>;
  void set_pointer_map(PointerMap map) { pointer_map_ = std::move(map); }
  std::optional<ScreenPoint> point_of(const MouseReport& report) const {
    return pointer_map_ ? pointer_map_(report) : std::nullopt;
  }
  // Whether the terminal has said it reports the mouse in pixels.
  bool pixel_mouse_reports() const { return pixel_mouse_reports_; }
  void set_pixel_mouse_reports(bool pixels) { pixel_mouse_reports_ = pixels; }

  // The terminal's reports that its colour theme changed, as the keyboard
  // meets them in the input: noted for the display, which takes the note
  // when it next brings the terminal up to date.
  void note_theme_change() { theme_changed_ = true; }
  bool take_theme_change() { return std::exchange(theme_changed_, false); }

  // Writes the bytes to the terminal, all of them.
  void send(std::string_view bytes) const;
  // Writes bytes of the graphics screen: all of them, unless the program
  // is stopped and continued in the middle, since the screen is then drawn
  // again whole.
  void send_graphics(std::string_view bytes) const;

 private:
  void write_out(std::string_view bytes, bool graphics) const;

  int input_fd_;
  int output_fd_;
  TerminalModes modes_;
  std::string input_;
  bool input_ended_ = false;
  std::function<void()> window_changed_;
  std::function<void()> continued_;
  PointerMap pointer_map_;
  bool pixel_mouse_reports_ = false;
  bool theme_changed_ = false;
};

}  // namespace splane
