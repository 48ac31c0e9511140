// Pseudo-terminals for the tests and the benchmarks. A PtySession runs a
// built program on one: the program gets the terminal as its controlling
// terminal and as standard input, output (and, unless told otherwise,
// error); the session types keys into it, reads everything it sends,
// changes the window's size, sends it signals, waits for it to stop and
// for its exit status. Every wait is bounded by a time limit, and a program still
// running when the session is dropped is killed, so a hang fails a test
// instead of blocking it. What the program sends can be shown on a display
// (an emulated terminal), whose answers to the program's queries are typed
// back as a terminal would send them. A PseudoTerminal alone serves a
// display and keyboard run in the test's own process.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace splane {

// The window of the terminal: its cells, and the pixels of one cell as a
// terminal that knows them tells them with the size (0: not told).
struct PtyWindow {
  int rows = 25;
  int columns = 80;
  int cell_width = 0;
  int cell_height = 0;
};

// A change to the program's environment: the variable set to the value,
// or removed where there is none.
struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;
};

struct PtyOptions {
  PtyWindow window;
  // Whether the display's answers to queries go back to the program; if
  // not, the test types the answers itself, or nothing does.
  bool display_answers = true;
  // The longest any one wait may take.
  std::chrono::milliseconds time_limit{30000};

  // For the program a PtySession starts: changes to its environment (it
  // runs with SPLANE_SOUND=off unless they name that variable, and with
  // SPLANE_HISTORY=off unless they name it or XDG_STATE_HOME), its
  // working folder (empty: this process's), and whether its standard error
  // goes to the terminal, as in a terminal window, or is discarded, so
  // that only standard output reaches it; and whether its standard output
  // goes to a pipe that the session reads (as `PROGRAM > FILE` typed at a
  // shell), the terminal staying its input and its controlling terminal.
  std::vector<EnvironmentChange> environment;
  std::filesystem::path folder;
  // The program's arguments.
  std::vector<std::string> arguments;
  bool errors_on_terminal = true;
  bool output_to_pipe = false;
};

// What the terminal's output is shown on, as a terminal window shows it:
// every piece of output in order, and each change of the window's size.
// What show() returns is the terminal's answer to queries in that output.
class PtyDisplay {
 public:
  virtual ~PtyDisplay() = default;
  virtual std::string show(std::string_view output) = 0;
  virtual void resize(int rows, int columns) = 0;
};

// A pseudo-terminal on its own: the user's side held here, the program's
// side for a program to use, in this process (a display and keyboard under test) or
// in another (see PtySession). Throws std::runtime_error where none can be
// opened.
class PseudoTerminal {
 public:
  explicit PseudoTerminal(PtyOptions options = {}, PtyDisplay* display = nullptr);
  virtual ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The program's side: its terminal for input and output.
  int program_side() const { return slave_; }

  // Types the bytes, reading the program's output meanwhile; false where
  // the program did not take them all within the time limit.
  bool type(std::string_view bytes);
  // Changes the window's size; the kernel tells the terminal's foreground
  // process group with SIGWINCH.
  void resize(int rows, int columns);

  // Reads what the program sends, waiting at most `timeout` for the first
  // byte: the count of bytes read, 0 when nothing came.
  size_t read_output(std::chrono::milliseconds timeout);
  // Reads the program's output until `done` holds; false if it still does
  // not after the time limit, or once the program has ended and sent all.
  bool wait_until(const std::function<bool()>& done);
  // Everything the program has sent so far.
  const std::string& output() const { return output_; }

  // The terminal's modes now, and as they were when it was opened.
  termios modes() const;
  // Sets the terminal's modes, as a shell does when it takes the terminal
  // back from a job that has stopped.
  void set_modes(const termios& modes);
  // The terminal's foreground process group (a job a shell runs on it).
  pid_t foreground_group() const;
  const termios& modes_before() const { return modes_before_; }

 protected:
  const PtyOptions& options() const { return options_; }
  // Whether the program on the terminal has ended, so that nothing more
  // will come than what can be read now.
  virtual bool program_ended() { return false; }

 private:
  // Takes what the program has sent and can be read at once.
  size_t take_output();
  // Writes the bytes, taking the output meanwhile so that neither side
  // waits on the other.
  bool write_all(std::string_view bytes);
  bool send_answers();

  PtyOptions options_;
  PtyDisplay* display_;
  int master_ = -1;
  // Kept open here even with the program on it in another process, so the
  // modes can be read after the program ends.
  int slave_ = -1;
  termios modes_before_{};
  std::string output_;
  std::string answers_;  // the display's answers not yet typed
};

// A built program run on a pseudo-terminal of its own.
class PtySession : public PseudoTerminal {
 public:
  // Starts the program. Throws std::runtime_error where there is no such
  // program or no pseudo-terminal can be opened.
  PtySession(const std::filesystem::path& program, PtyOptions options = {}, PtyDisplay* display = nullptr);
  ~PtySession() override;

  void send_signal(int signal_number);
  // Waits for the program to stop (by a signal), reading its output
  // meanwhile; false if it ends or the time limit passes first.
  bool wait_stopped();
  // Waits for the program to end, reading its output meanwhile, and kills
  // it at the time limit. Its exit status, or 128 + the signal that ended
  // it, as a shell shows it.
  int wait_exit();
  bool ended_by_signal() const { return ended_by_signal_; }
  bool timed_out() const { return timed_out_; }
  // The program's peak resident memory, once it has ended.
  long peak_memory_kb() const { return usage_.ru_maxrss; }
  pid_t pid() const { return pid_; }
  // Under output_to_pipe, what the program has written on its standard
  // output so far.
  const std::string& piped_output();

 private:
  bool program_ended() override;
  void take_piped_output();
  void note_status(int wait_status);
  void kill_program();

  pid_t pid_ = -1;
  int pipe_ = -1;  // the reading end of the program's standard output
  std::string piped_;
  bool running_ = false;
  int status_ = -1;
  bool ended_by_signal_ = false;
  bool timed_out_ = false;
  rusage usage_{};
};

// Whether two sets of terminal modes are the same in every flag and
// control character.
bool same_modes(const termios& a, const termios& b);

// The built program of this name, in the folder that SPLANE_BIN names (set
// by splane_test for every test). Throws std::runtime_error where it is
// not set.
std::filesystem::path built_program(std::string_view name);

}  // namespace splane
