/*
 * Runs a program on a pseudo-terminal and feeds what it writes to a terminal emulator, whose
 * window the tests wait on. Output is taken in only while a wait runs, since the wait loops are
 * what call read_output. The child's process id becomes -1 once it has been reaped, and its status
 * is kept for wait_exit.
 */
#include "tests/pty_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace splane {

PtyRun::PtyRun(const std::string& program, int rows, int columns, PtyOptions options)
    : terminal_(rows, columns), options_(options) {
  // The pixel size follows from the cells: 25 rows of 80 columns with cells of 8 x 16 give 640 x
  // 400.
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
               static_cast<unsigned short>(columns * options.cell_pixels.width),
               static_cast<unsigned short>(rows * options.cell_pixels.height)};
  if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  ::tcgetattr(slave_, &modes_before_);
  child_ = ::fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    ::close(master_);
    // A session of its own, with the pseudo-terminal as its controlling
    // terminal and as standard input, output and error.
    if (::login_tty(slave_) != 0) ::_exit(126);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The slave stays open here too, so its modes can be read after the program ends.
}

PtyRun::~PtyRun() {
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  ::close(master_);
  ::close(slave_);
}

// A write may take only part of the bytes, so the rest is sent again; on a failure other than an
// interruption the rest is dropped.
void PtyRun::type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// The emulator changes first, so what the program draws in reply meets a window of the new size.
void PtyRun::resize(int rows, int columns) {
  terminal_.resize(rows, columns);
  // The kernel tells the program with SIGWINCH.
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
               static_cast<unsigned short>(columns * options_.cell_pixels.width),
               static_cast<unsigned short>(rows * options_.cell_pixels.height)};
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyRun::send_signal(int signal_number) { ::kill(child_, signal_number); }

// True only if bytes arrived; a timeout, an error and the end of output all give false.
bool PtyRun::read_output(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, timeout_ms) <= 0) return false;
  char chunk[65536];
  const ssize_t got = ::read(master_, chunk, sizeof chunk);
  if (got <= 0) return false;
  output_.append(chunk, static_cast<size_t>(got));
  terminal_.feed(std::string_view(chunk, static_cast<size_t>(got)));
  const std::string answers = terminal_.take_answers();
  if (options_.emulator_answers) type(answers);
  return true;
}

bool PtyRun::ended() {
  if (child_ > 0 && ::waitpid(child_, &status_, WNOHANG) == child_) child_ = -1;
  return child_ < 0;
}

bool PtyRun::wait_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A program that has ended and written everything will show nothing more.
    if (!read_output(50) && ended() && !read_output(0)) return done();
  }
  return true;
}

bool PtyRun::wait_for_text(std::string_view text) {
  return wait_until([&] { return terminal_.shows(text); });
}

// An exit status comes back as it is, a death by signal as 1000 plus its number (SIGTERM, 15,
// gives 1015), and a program killed at the time limit as -1.
int PtyRun::wait_exit() {
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  while (!ended()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
      child_ = -1;
      return -1;
    }
    read_output(50);
  }
  // Output can still be queued after the exit; it is drained so the window is complete.
  while (read_output(0)) {
  }
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  return WIFSIGNALED(status_) ? 1000 + WTERMSIG(status_) : -1;
}

termios PtyRun::modes() const {
  termios now{};
  ::tcgetattr(slave_, &now);
  return now;
}

// Compares the flags and control characters; line speeds are left out.
bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace splane
