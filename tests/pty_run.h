// A program run on a pseudo-terminal for the tests: what it writes goes
// into an emulated terminal of the same size, which answers the program's
// queries as a terminal does (or leaves that to the test); keys are typed
// into it, the window can be resized, and the terminal's modes can be read
// before and after. Every wait is bounded, and a program still running
// when the run is dropped is killed, so a hang fails a test instead of
// blocking it.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "machine/terminal/braille_view.h"
#include "machine/testing/emulated_terminal.h"

namespace splane {

struct PtyOptions {
  // The pixels of one cell, given with the window's size as a terminal
  // that knows them does; 0 x 0: the window's pixels are not told.
  CellSize cell_pixels{};
  // Whether the emulator's own answers to queries (libvterm's device
  // attributes: a VT100 without sixel graphics) go back to the program;
  // without them the test answers, or nothing does.
  bool emulator_answers = true;
};

class PtyRun {
 public:
  PtyRun(const std::string& program, int rows, int columns, PtyOptions options = {});
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  void type(std::string_view bytes);
  void resize(int rows, int columns);
  void send_signal(int signal_number);

  // Reads the program's output until `done` holds; false if it still does
  // not after the time limit.
  bool wait_until(const std::function<bool()>& done);
  bool wait_for_text(std::string_view text);
  // Waits for the program to end, reading its output meanwhile: its exit
  // status, 1000 + the signal if a signal killed it, -1 if it had to be
  // killed after the time limit.
  int wait_exit();

  EmulatedTerminal& terminal() { return terminal_; }
  // The terminal's modes now, and as they were before the program started.
  termios modes() const;
  const termios& modes_before() const { return modes_before_; }
  // Bytes the program has written so far.
  size_t bytes_received() const { return output_.size(); }
  const std::string& output() const { return output_; }

 private:
  // Feeds what the program wrote within the timeout; false if nothing came.
  bool read_output(int timeout_ms);
  // Whether the program has ended; its wait status is then in status_.
  bool ended();

  static constexpr std::chrono::seconds kLimit{30};

  EmulatedTerminal terminal_;
  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  int status_ = 0;
  termios modes_before_{};
  PtyOptions options_;
  std::string output_;
};

// Whether two sets of terminal modes are the same in every flag and
// control character.
bool same_modes(const termios& a, const termios& b);

}  // namespace splane
