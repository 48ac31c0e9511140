/*
 * Plays the user's side of a pseudo-terminal and, in PtySession, starts a program on the other
 * side and follows it to its end. Bytes pass through one non-blocking master descriptor: write_all
 * polls it both ways, take_output drains it into output_ and shows each piece on the display, and
 * the display's answers gather in answers_ until send_answers types them. The waits loop over
 * short reads against a steady-clock deadline. Once note_status has cleared running_, pid_ is
 * neither signalled nor waited for again.
 */
#include "machine/testing/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

extern char** environ;

namespace splane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Cells of 10 x 20 pixels in 25 rows and 80 columns make 800 x 500 pixels; a cell size of 0 gives
// 0 pixels.
winsize window_size(int rows, int columns, const PtyWindow& window) {
  return {static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
          static_cast<unsigned short>(columns * window.cell_width),
          static_cast<unsigned short>(rows * window.cell_height)};
}

bool names_any(const std::vector<EnvironmentChange>& changes, std::initializer_list<std::string_view> names) {
  return std::any_of(changes.begin(), changes.end(), [&](const EnvironmentChange& c) {
    return std::find(names.begin(), names.end(), c.name) != names.end();
  });
}

// This process's environment with the changes made, as NAME=VALUE texts.
// The program is silent unless the changes name SPLANE_SOUND (on a
// terminal it would sound the tones on the machine the tests run on), and
// keeps no history of answers unless they say where (the user's own
// history is not the tests' or the benchmarks' to write, and one left by
// an earlier run would be under the Up key).
std::vector<std::string> changed_environment(std::vector<EnvironmentChange> changes) {
  // A change without a value names the variable too, so asking for SPLANE_SOUND to be removed does
  // not bring the default back.
  if (!names_any(changes, {"SPLANE_SOUND"})) changes.push_back({"SPLANE_SOUND", "off"});
  if (!names_any(changes, {"SPLANE_HISTORY", "XDG_STATE_HOME"})) changes.push_back({"SPLANE_HISTORY", "off"});
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    bool changed = false;
    for (const EnvironmentChange& change : changes) {
      // The equals sign ends the name, so a change to HOME drops HOME=/x and leaves HOMEPAGE=y
      // alone.
      changed = changed || variable.starts_with(change.name + "=");
    }
    if (!changed) variables.emplace_back(variable);
  }
  for (const EnvironmentChange& change : changes) {
    if (change.value) variables.push_back(change.name + "=" + *change.value);
  }
  return variables;
}

// Never negative, since poll takes a negative timeout as no limit at all; past the deadline it
// gives 0 and poll only looks.
int milliseconds_left(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

void set_close_on_exec(int fd) { ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC); }

}  // namespace

PseudoTerminal::PseudoTerminal(PtyOptions options, PtyDisplay* display)
    : options_(std::move(options)), display_(display) {
  winsize size = window_size(options_.window.rows, options_.window.columns, options_.window);
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  // A program started on the terminal gets its own copies of the side it uses.
  set_close_on_exec(master_);
  set_close_on_exec(slave_);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  ::tcgetattr(slave_, &modes_before_);
}

PseudoTerminal::~PseudoTerminal() {
  ::close(master_);
  ::close(slave_);
}

// Answers gathered while the bytes are being written go out only after the last of them, so they
// cannot land in the middle of the typed keys.
bool PseudoTerminal::type(std::string_view bytes) { return write_all(bytes) && send_answers(); }

bool PseudoTerminal::write_all(std::string_view bytes) {
  const auto deadline = Clock::now() + options_.time_limit;
  while (!bytes.empty()) {
    // Both directions are watched because a program stuck on writing its output would not get
    // round to reading its input. After an interrupted poll revents is still 0, so the loop just
    // goes round.
    pollfd p{master_, POLLIN | POLLOUT, 0};
    if (::poll(&p, 1, milliseconds_left(deadline)) < 0 && errno != EINTR) return false;
    if (p.revents & POLLIN) take_output();
    if (p.revents & POLLOUT) {
      const ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n > 0) bytes.remove_prefix(static_cast<size_t>(n));
      if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
    }
    if (!bytes.empty() && Clock::now() >= deadline) return false;
  }
  return true;
}

bool PseudoTerminal::send_answers() {
  // Taking output while an answer is written may bring further answers.
  while (!answers_.empty()) {
    // Taken out before writing, because write_all can append new answers through take_output; the
    // clear is needed as a moved-from string has no promised content.
    const std::string answers = std::move(answers_);
    answers_.clear();
    if (!write_all(answers)) return false;
  }
  return true;
}

size_t PseudoTerminal::take_output() {
  size_t total = 0;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(master_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return total;  // nothing more for now
    const std::string_view piece(chunk, static_cast<size_t>(got));
    output_.append(piece);
    total += piece.size();
    if (display_ != nullptr) {
      const std::string answers = display_->show(piece);
      if (options_.display_answers) answers_ += answers;
    }
  }
}

size_t PseudoTerminal::read_output(std::chrono::milliseconds timeout) {
  pollfd p{master_, POLLIN, 0};
  const int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
  if (ready <= 0 || (p.revents & POLLIN) == 0) return 0;
  const size_t got = take_output();
  // Output that arrives while the answers are written goes to output_ but is not in the returned
  // count.
  send_answers();
  return got;
}

// The condition is asked before the clock, so one that already holds succeeds at any limit. The
// second read, after program_ended, catches what the program sent between the first read and its
// end.
bool PseudoTerminal::wait_until(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + options_.time_limit;
  constexpr std::chrono::milliseconds kStep{50};
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    // A program that has ended and sent everything will show nothing more.
    if (read_output(kStep) == 0 && program_ended() && read_output(std::chrono::milliseconds(0)) == 0) return done();
  }
  return true;
}

void PseudoTerminal::resize(int rows, int columns) {
  // Told before the kernel is, so what the program redraws on SIGWINCH meets a display that
  // already has the new size.
  if (display_ != nullptr) display_->resize(rows, columns);
  const winsize size = window_size(rows, columns, options_.window);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

termios PseudoTerminal::modes() const {
  termios now{};
  ::tcgetattr(slave_, &now);
  return now;
}

void PseudoTerminal::set_modes(const termios& modes) { ::tcsetattr(slave_, TCSANOW, &modes); }

pid_t PseudoTerminal::foreground_group() const { return ::tcgetpgrp(master_); }

PtySession::PtySession(const fs::path& program, PtyOptions options, PtyDisplay* display)
    : PseudoTerminal(std::move(options), display) {
  // Checked here so that a missing program throws in the caller; after the fork it could only show
  // as exit status 127.
  if (!fs::is_regular_file(program)) throw std::runtime_error("no program at " + program.string());
  // Only async-signal-safe calls between fork and exec: everything the
  // child needs is made before.
  const std::string program_text = program.string();
  const std::string folder_text = this->options().folder.string();
  std::vector<std::string> variables = changed_environment(this->options().environment);
  // These pointers lead into the strings of variables, which must stay unchanged until the fork;
  // the null pointer ends the list for execve.
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  std::vector<std::string> arguments = this->options().arguments;
  std::vector<char*> argv{const_cast<char*>(program_text.c_str())};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int discard = this->options().errors_on_terminal ? -1 : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int terminal = program_side();
  int output_pipe[2] = {-1, -1};
  if (this->options().output_to_pipe && ::pipe2(output_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A session of its own, with the pseudo-terminal as its controlling
    // terminal and as standard input, output and error.
    if (::login_tty(terminal) != 0) ::_exit(126);
    if (discard >= 0 && ::dup2(discard, 2) < 0) ::_exit(126);
    if (output_pipe[1] >= 0 && ::dup2(output_pipe[1], 1) < 0) ::_exit(126);
    if (!folder_text.empty() && ::chdir(folder_text.c_str()) != 0) ::_exit(126);
    ::execve(program_text.c_str(), argv.data(), environment.data());
    ::_exit(127);
  }
  running_ = true;
  if (discard >= 0) ::close(discard);
  // The program holds the writing end now; a copy kept here would keep the pipe from ever reaching
  // its end of file.
  if (output_pipe[1] >= 0) {
    ::close(output_pipe[1]);
    pipe_ = output_pipe[0];
    ::fcntl(pipe_, F_SETFL, ::fcntl(pipe_, F_GETFL) | O_NONBLOCK);
  }
}

void PtySession::take_piped_output() {
  char chunk[65536];
  for (;;) {
    const ssize_t got = pipe_ >= 0 ? ::read(pipe_, chunk, sizeof chunk) : 0;
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    piped_.append(chunk, static_cast<size_t>(got));
  }
}

const std::string& PtySession::piped_output() {
  take_piped_output();
  return piped_;
}

PtySession::~PtySession() {
  if (running_) kill_program();
  if (pipe_ >= 0) ::close(pipe_);
}

// To be called only while the program has not yet been waited for. The second kill reaches a child
// that has not yet got as far as login_tty, when no group of its number exists.
void PtySession::kill_program() {
  // The whole session's group, so nothing it started is left behind.
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  int wait_status = 0;
  while (::wait4(pid_, &wait_status, 0, &usage_) < 0 && errno == EINTR) {
  }
  note_status(wait_status);
}

void PtySession::note_status(int wait_status) {
  running_ = false;
  ended_by_signal_ = WIFSIGNALED(wait_status);
  // Exit status 3 gives 3, and an end by SIGKILL, signal 9, gives 137.
  status_ = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

bool PtySession::program_ended() {
  // Taken as it comes, so a full pipe never holds the program up.
  take_piped_output();
  int wait_status = 0;
  // With WNOHANG wait4 gives 0 while the program runs, and its pid only once, together with its
  // resource usage; running_ prevents a second wait.
  if (running_ && ::wait4(pid_, &wait_status, WNOHANG, &usage_) == pid_) note_status(wait_status);
  return !running_;
}

int PtySession::wait_exit() {
  const auto deadline = Clock::now() + options().time_limit;
  while (!program_ended()) {
    if (Clock::now() >= deadline) {
      timed_out_ = true;
      kill_program();
      break;
    }
    read_output(std::chrono::milliseconds(50));
  }
  // The end of the program does not empty the terminal, so what it sent last is still to be read.
  while (read_output(std::chrono::milliseconds(0)) > 0) {
  }
  take_piped_output();
  return status_;
}

void PtySession::send_signal(int signal_number) {
  if (running_) ::kill(pid_, signal_number);
}

bool PtySession::wait_stopped() {
  const auto deadline = Clock::now() + options().time_limit;
  while (running_) {
    int wait_status = 0;
    if (::wait4(pid_, &wait_status, WNOHANG | WUNTRACED, &usage_) == pid_) {
      if (WIFSTOPPED(wait_status)) return true;
      // This wait has already collected the program's end, so the status must be kept here: no
      // later wait4 would give it again.
      note_status(wait_status);
      return false;
    }
    if (Clock::now() >= deadline) return false;
    read_output(std::chrono::milliseconds(50));
  }
  return false;
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

fs::path built_program(std::string_view name) {
  const char* bin = std::getenv("SPLANE_BIN");
  if (bin == nullptr) throw std::runtime_error("SPLANE_BIN is not set: run the tests through ctest");
  return fs::path(bin) / name;
}

}  // namespace splane
