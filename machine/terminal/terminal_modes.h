// The terminal's modes while a program runs on it: raw input (no echo, no
// line discipline, keys as they are pressed) with Ctrl-C still raising
// SIGINT, and the way back to the modes the shell had. The way back is taken
// on every way out: restore() at the end, the destructor, and the signals
// that end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT), whose handler
// sends the prepared bytes that leave our screen, puts the saved modes back
// and exits with status 128 + the signal. Ctrl-Z and SIGTSTP give the
// terminal back the same way and stop the program; when it is continued
// (SIGCONT), the raw modes are put back at take_continue(). A window change
// and a continue are noted and wake whoever waits in poll on wake_fd().
//
// One per process: a signal handler can reach only process-wide state.
#pragma once

#include <optional>

#include "machine/terminal/terminal_size.h"

namespace splane {

class TerminalModes {
 public:
  TerminalModes(int input_fd, int output_fd);
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Which screen a signal must leave: the graphics screen (the alternate
  // screen, cursor hidden) or the text transcript.
  void set_graphics(bool graphics);
  // Whether the graphics screen shows kitty images, which a signal deletes
  // before it leaves that screen.
  void set_kitty_images(bool kitty_images);
  // Whether the terminal has been asked to report the changes of its
  // colour theme, which a signal switches off along with the screen it
  // leaves.
  void set_theme_reports(bool theme_reports);
  // Puts the saved modes back and the signal handlers as they were; the
  // caller has already sent whatever leaves its screen. Safe to call twice.
  void restore();

  // Readable after a window change, a stop or a continue, until
  // drain_wake() empties it.
  int wake_fd() const;
  // Called once each time a wait finds wake_fd() readable, before the
  // notes are taken.
  void drain_wake() const;
  // True once after each window change.
  bool take_resize();
  // True once after each continue, the raw modes then put back: whatever
  // the terminal showed before is to be shown again.
  bool take_continue();
  // Whether a continue has come that take_continue() has not yet taken.
  bool continue_noted() const;
  // The window as the terminal reports it now (80 x 25 if it cannot say).
  TerminalSize size() const;
  // The size of a cell in pixels, where the terminal reports the window's
  // pixels along with its cells.
  std::optional<CellSize> cell_size() const;

 private:
  void enter_raw_modes() const;

  int input_fd_;
  int output_fd_;
  bool active_ = false;
};

// Gives the terminal back at once, as an ending signal does: the prepared
// bytes that leave our screen, then the shell's modes. For an end that no
// one expected (see machine/io/abnormal_end.h), where nothing else will run;
// async-signal-safe, allocates nothing, and does nothing where no program
// holds a terminal.
void give_terminal_back_now();

}  // namespace splane
