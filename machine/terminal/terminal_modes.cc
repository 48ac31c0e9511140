#include "machine/terminal/terminal_modes.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <string>

#include "machine/model/write_all.h"
#include "machine/terminal/escape_sequences.h"

namespace splane {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The bytes a signal handler sends, kept where it can reach them.
struct SignalBytes {
  char bytes[128]{};
  size_t length = 0;
};

// Everything the signal handlers need, prepared before they can run, since
// they may use nothing but async-signal-safe calls.
struct SignalState {
  int input_fd = -1;
  int output_fd = -1;
  termios saved{};
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t graphics = 0;
  volatile sig_atomic_t kitty_images = 0;
  volatile sig_atomic_t theme_reports = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t continued = 0;
  SignalBytes leave_graphics;
  SignalBytes leave_kitty_graphics;
  SignalBytes leave_text;
  SignalBytes stop_theme_reports;
  int wake_read = -1;
  int wake_write = -1;
  struct sigaction previous[sizeof kEndingSignals / sizeof kEndingSignals[0]]{};
  struct sigaction previous_winch {};
  struct sigaction previous_stop {};
  struct sigaction previous_continue {};
};

// The one process-wide object of the suite: signal handlers can reach
// nothing else.
SignalState signal_state;

// CAN first: it cancels any escape sequence (or sixel image) the
// interrupted write had left half sent.
SignalBytes prepared(std::string_view sequence) {
  std::string bytes(kCancel);
  bytes += sequence;
  SignalBytes out;
  out.length = bytes.copy(out.bytes, sizeof out.bytes);
  return out;
}

// From the graphics screen, as the program leaves it (with kitty images
// on it, every image on the screen deleted first); from the text screen,
// plain attributes and the cursor at the start of a fresh line, so the
// shell's prompt does not land after a half-typed answer.
void prepare_signal_bytes() {
  std::string graphics;
  append_leave_graphics(graphics, true);
  signal_state.leave_graphics = prepared(graphics);
  signal_state.leave_kitty_graphics = prepared(std::string(kDeleteAllKittyImages) + graphics);
  std::string text(kSelectGraphicRenditionReset);
  text += kNewLine;
  text += kShowCursor;
  signal_state.leave_text = prepared(text);
  signal_state.stop_theme_reports.length =
      kResetThemeReports.copy(signal_state.stop_theme_reports.bytes, sizeof signal_state.stop_theme_reports.bytes);
}

// Our screen left and the shell's modes back, as the signal finds them.
void give_terminal_back() {
  if (!signal_state.armed) return;
  const SignalBytes& leave = !signal_state.graphics      ? signal_state.leave_text
                             : signal_state.kitty_images ? signal_state.leave_kitty_graphics
                                                         : signal_state.leave_graphics;
  write_all(signal_state.output_fd, {leave.bytes, leave.length});
  // After the CAN that the leaving bytes start with, so no sequence left
  // half sent swallows it.
  if (signal_state.theme_reports) {
    write_all(signal_state.output_fd, {signal_state.stop_theme_reports.bytes, signal_state.stop_theme_reports.length});
  }
  ::tcsetattr(signal_state.input_fd, TCSANOW, &signal_state.saved);
}

void wake_the_loop() {
  const char byte = 'w';
  [[maybe_unused]] const ssize_t ignored = ::write(signal_state.wake_write, &byte, 1);
}

extern "C" void leave_on_signal(int signal_number) {
  give_terminal_back();
  ::_exit(128 + signal_number);
}

// Ctrl-Z or a stop asked for from outside: the terminal is given back
// first, as the shell expects it of a stopped job, then the signal is
// raised again for its default action, which stops the process as it stops
// any other. Where no shell could bring the program back (its process
// group has none), the system drops that stop and the program goes on.
// Either way the loop is woken to take the terminal again.
extern "C" void stop_on_signal(int) {
  const int saved_errno = errno;
  give_terminal_back();
  struct sigaction stop_by_default {};
  stop_by_default.sa_handler = SIG_DFL;
  sigemptyset(&stop_by_default.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop_by_default, &ours);
  sigset_t stop_signal;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_BLOCK, &stop_signal, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
  signal_state.continued = 1;
  wake_the_loop();
  errno = saved_errno;
}

// Noted for the loop, which puts the raw modes back and shows its screen
// again: after a stop, the shell had the terminal in its own modes.
extern "C" void note_continue(int) {
  const int saved_errno = errno;
  signal_state.continued = 1;
  wake_the_loop();
  errno = saved_errno;
}

extern "C" void note_window_change(int) {
  const int saved_errno = errno;
  signal_state.resized = 1;
  wake_the_loop();
  errno = saved_errno;
}

termios raw_modes(termios modes) {
  modes.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~tcflag_t(OPOST);
  // ISIG stays: Ctrl-C raises SIGINT, which restores the terminal, and
  // Ctrl-Z SIGTSTP, which gives it back before the program stops. NOFLSH:
  // a burst of them must not flush the output, which would take the bytes
  // that restore the terminal with it.
  modes.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | IEXTEN);
  modes.c_lflag |= NOFLSH;
  modes.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

void open_wake_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  signal_state.wake_read = fds[0];
  signal_state.wake_write = fds[1];
}

void close_wake_pipe() {
  if (signal_state.wake_read >= 0) ::close(signal_state.wake_read);
  if (signal_state.wake_write >= 0) ::close(signal_state.wake_write);
  signal_state.wake_read = signal_state.wake_write = -1;
}

}  // namespace

TerminalModes::TerminalModes(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {
  if (::tcgetattr(input_fd, &signal_state.saved) != 0) return;
  signal_state.input_fd = input_fd;
  signal_state.output_fd = output_fd;
  signal_state.graphics = 0;
  signal_state.theme_reports = 0;
  signal_state.resized = 0;
  signal_state.continued = 0;
  prepare_signal_bytes();
  open_wake_pipe();
  // Armed before the modes change, so a signal at any moment from here on
  // finds the way back ready.
  signal_state.armed = 1;

  struct sigaction ending {};
  ending.sa_handler = leave_on_signal;
  sigfillset(&ending.sa_mask);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], &ending, &signal_state.previous[i]);
  }
  struct sigaction winch {};
  winch.sa_handler = note_window_change;
  winch.sa_flags = SA_RESTART;
  sigemptyset(&winch.sa_mask);
  ::sigaction(SIGWINCH, &winch, &signal_state.previous_winch);
  // Where stops are ignored (started by a shell without job control),
  // they stay ignored.
  ::sigaction(SIGTSTP, nullptr, &signal_state.previous_stop);
  if (signal_state.previous_stop.sa_handler != SIG_IGN) {
    struct sigaction stop {};
    stop.sa_handler = stop_on_signal;
    sigfillset(&stop.sa_mask);
    ::sigaction(SIGTSTP, &stop, nullptr);
  }
  struct sigaction continue_action {};
  continue_action.sa_handler = note_continue;
  continue_action.sa_flags = SA_RESTART;
  sigemptyset(&continue_action.sa_mask);
  ::sigaction(SIGCONT, &continue_action, &signal_state.previous_continue);

  // Keys typed before the program was ready are kept as its first answers.
  enter_raw_modes();
  active_ = true;
}

void TerminalModes::enter_raw_modes() const {
  const termios raw = raw_modes(signal_state.saved);
  ::tcsetattr(input_fd_, TCSADRAIN, &raw);
}

TerminalModes::~TerminalModes() { restore(); }

void TerminalModes::set_graphics(bool graphics) { signal_state.graphics = graphics ? 1 : 0; }

void TerminalModes::set_kitty_images(bool kitty_images) { signal_state.kitty_images = kitty_images ? 1 : 0; }

void TerminalModes::set_theme_reports(bool theme_reports) { signal_state.theme_reports = theme_reports ? 1 : 0; }

void TerminalModes::restore() {
  if (!active_) return;
  active_ = false;
  // Type-ahead the program never read is dropped, so it does not reach the shell.
  ::tcsetattr(input_fd_, TCSAFLUSH, &signal_state.saved);
  signal_state.armed = 0;
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], &signal_state.previous[i], nullptr);
  }
  ::sigaction(SIGWINCH, &signal_state.previous_winch, nullptr);
  ::sigaction(SIGTSTP, &signal_state.previous_stop, nullptr);
  ::sigaction(SIGCONT, &signal_state.previous_continue, nullptr);
  close_wake_pipe();
}

int TerminalModes::wake_fd() const { return signal_state.wake_read; }

void TerminalModes::drain_wake() const {
  char drain[64];
  while (signal_state.wake_read >= 0 && ::read(signal_state.wake_read, drain, sizeof drain) > 0) {
  }
}

bool TerminalModes::take_resize() {
  if (!signal_state.resized) return false;
  signal_state.resized = 0;
  return true;
}

bool TerminalModes::take_continue() {
  if (!signal_state.continued) return false;
  signal_state.continued = 0;
  // Back in the raw modes before anything is shown; taken from the
  // background, this stops the program again until it is in the foreground.
  if (active_) enter_raw_modes();
  return true;
}

bool TerminalModes::continue_noted() const { return signal_state.continued != 0; }

TerminalSize TerminalModes::size() const {
  winsize window{};
  if (::ioctl(output_fd_, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 || window.ws_col == 0) return {};
  return {window.ws_row, window.ws_col};
}

std::optional<CellSize> TerminalModes::cell_size() const {
  winsize window{};
  if (::ioctl(output_fd_, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 || window.ws_col == 0) return std::nullopt;
  const int width = window.ws_xpixel / window.ws_col;
  const int height = window.ws_ypixel / window.ws_row;
  if (width < 1 || height < 1) return std::nullopt;
  return CellSize{width, height};
}

void give_terminal_back_now() { give_terminal_back(); }

}  // namespace splane
