/*
 * Runs a program as a child process with its output and error text collected through pipes, and
 * reads the fixed texts that its transcripts are compared with. The run functions put the script
 * in a temporary file, open it as the child's standard input and hand it to ProgramOnPipes, whose
 * constructor forks and execs. wait_for_end then calls read until both streams have closed or the
 * deadline has passed, and only afterwards collects the exit status. Descriptors hold -1 once
 * closed, and the reading loop, the cleanup and the destructor all depend on that mark.
 */
#include "common/testing/program_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "machine/testing/pty_session.h"

namespace splane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Far beyond what any scripted run takes, even under the sanitizers: only
// a program that waits for ever gets there.
constexpr std::chrono::seconds kTimeLimit{60};

struct Pipe {
  int read_end = -1;
  int write_end = -1;
};

// Both ends close on exec, so no other program started keeps a pipe open.
Pipe open_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot open a pipe to a program");
  return {ends[0], ends[1]};
}

// Leaves -1 behind, so a second call on the same variable does nothing and cannot close a
// descriptor number that has since been reused.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The script on a file of this process's own, so test processes running
// side by side never read each other's script.
fs::path write_script(std::string_view program, std::string_view script) {
  fs::path path =
      fs::temp_directory_path() / ("splane-script-" + std::string(program) + "-" + std::to_string(::getpid()) + ".in");
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(script.data(), static_cast<std::streamsize>(script.size()));
  // The flush pushes the buffered text out before the caller opens the path again, and makes a
  // failed write show here.
  if (!file.flush()) throw std::runtime_error("cannot write the script file " + path.string());
  return path;
}

// In the forked child before exec: the reason goes to the error pipe, as
// far as it can.
[[noreturn]] void fail_in_child(std::string_view why) {
  if (::write(2, why.data(), why.size()) < 0) ::_exit(126);
  ::_exit(127);
}

// A program that returns 3 gives 3; one ended by SIGKILL, signal 9, gives 128 + 9 = 137.
int shell_status(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

fs::path source_tree() {
  const char* source = std::getenv("SPLANE_SOURCE");
  if (source == nullptr) throw std::runtime_error("SPLANE_SOURCE is not set: run the tests through ctest");
  return source;
}

}  // namespace

ProgramRun run_program_binary(std::string_view program, std::string_view script, const fs::path& folder) {
  return run_program_at(built_program(program), {}, script, folder);
}

ProgramOnPipes::ProgramOnPipes(const fs::path& binary, std::span<const std::string> arguments, int input,
                               const fs::path& folder) {
  if (!fs::is_regular_file(binary)) throw std::runtime_error("no built program at " + binary.string());
  if (!folder.empty() && !fs::is_directory(folder)) throw std::runtime_error("no folder " + folder.string());
  // With a descriptor from the caller both ends stay -1, so input_ does too; the caller still has
  // to close its own descriptor.
  Pipe in = input < 0 ? open_pipe() : Pipe{};
  Pipe out = open_pipe();
  Pipe err = open_pipe();

  // Only async-signal-safe calls between fork and exec: everything the
  // child needs is made before.
  const std::string binary_text = binary.string();
  const std::string folder_text = folder.string();
  // The pointers refer to binary_text and to the caller's strings, which must stay alive until
  // exec; execv needs the null pointer at the end.
  std::vector<char*> argv = {const_cast<char*>(binary_text.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int child_input = input < 0 ? in.read_end : input;
  pid_ = ::fork();
  if (pid_ == 0) {
    // A group of its own, so a kill reaches whatever it may have started.
    ::setpgid(0, 0);
    // The copies that dup2 makes lack the close-on-exec flag, so 0, 1 and 2 survive the exec while
    // the original pipe ends close.
    if (::dup2(child_input, 0) < 0 || ::dup2(out.write_end, 1) < 0 || ::dup2(err.write_end, 2) < 0) ::_exit(126);
    if (!folder_text.empty() && ::chdir(folder_text.c_str()) != 0) fail_in_child("cannot enter the working folder\n");
    ::execv(binary_text.c_str(), argv.data());
    fail_in_child("cannot run the program\n");
  }
  // The parent must give up its copies of the write ends, or its reads would never see end of file
  // after the child exits.
  close_fd(in.read_end);
  close_fd(out.write_end);
  close_fd(err.write_end);
  // A constructor that throws gets no destructor call, so the ends kept by the parent are closed
  // by hand.
  if (pid_ < 0) {
    close_fd(in.write_end);
    close_fd(out.read_end);
    close_fd(err.read_end);
    throw std::runtime_error("cannot start " + binary_text);
  }
  ::setpgid(pid_, pid_);  // as the child does, whichever comes first
  input_ = in.write_end;
  output_fd_ = out.read_end;
  errors_fd_ = err.read_end;
}

ProgramOnPipes::~ProgramOnPipes() {
  close_fd(input_);
  close_fd(output_fd_);
  close_fd(errors_fd_);
  if (!ended_) {
    ::kill(-pid_, SIGKILL);  // never left running behind a failed test
    int wait_status = 0;
    while (::waitpid(pid_, &wait_status, 0) < 0 && errno == EINTR) {
    }
  }
}

bool ProgramOnPipes::send(std::string_view bytes) {
  // A pipe may take only part of the bytes: if 4 of 10 are written, the remaining 6 go out on the
  // next turn.
  while (!bytes.empty()) {
    const ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void ProgramOnPipes::close_input() { close_fd(input_); }

long ProgramOnPipes::read(std::chrono::milliseconds timeout) {
  if (output_fd_ < 0 && errors_fd_ < 0) return -1;
  // poll skips negative descriptors, so a stream already closed can keep its place in the array.
  pollfd fds[2] = {{output_fd_, POLLIN, 0}, {errors_fd_, POLLIN, 0}};
  const int ready = ::poll(fds, 2, static_cast<int>(timeout.count()));
  if (ready < 0 && errno == EINTR) return 0;
  if (ready < 0) throw std::runtime_error("cannot wait for a program's output");
  int* const fd[2] = {&output_fd_, &errors_fd_};
  std::string* const text[2] = {&output_, &errors_};
  long count = 0;
  char buffer[4096];
  for (int i = 0; i < 2; ++i) {
    // Any event counts, not only POLLIN: a hang-up without data leads to a read of 0 bytes, which
    // closes that stream.
    if (fds[i].fd < 0 || fds[i].revents == 0) continue;
    const ssize_t n = ::read(*fd[i], buffer, sizeof buffer);
    if (n > 0) {
      text[i]->append(buffer, static_cast<size_t>(n));
      count += n;
    } else if (n == 0 || errno != EINTR) {
      close_fd(*fd[i]);
    }
  }
  // Also 0 when a stream has just closed without giving data; -1 comes only on a call that finds
  // both closed already.
  return count;
}

int ProgramOnPipes::wait_for_end(Clock::time_point deadline) {
  while (output_fd_ >= 0 || errors_fd_ >= 0) {
    // Recomputed each turn, since read may return early. The cast drops fractions, so 0.4 ms left
    // counts as 0 and ends the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      timed_out_ = true;
      ::kill(-pid_, SIGKILL);
      break;
    }
    read(left);
  }
  close_fd(output_fd_);
  close_fd(errors_fd_);
  int wait_status = 0;
  while (::wait4(pid_, &wait_status, 0, &usage_) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for a program to end");
  }
  // From here the pid is reaped and may be given to another process, so the destructor must not
  // signal it.
  ended_ = true;
  return shell_status(wait_status);
}

ProgramRun run_program_at(const fs::path& binary, std::span<const std::string> arguments, std::string_view script,
                          const fs::path& folder) {
  const fs::path script_path = write_script(binary.filename().string(), script);
  int input = ::open(script_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) throw std::runtime_error("cannot open the script file " + script_path.string());
  ProgramRun run;
  try {
    ProgramOnPipes program(binary, arguments, input, folder);
    // The child has its own copy by now. The variable becomes -1, so the handler below does not
    // close it twice if a later step throws.
    close_fd(input);
    run.status = program.wait_for_end(Clock::now() + kTimeLimit);
    run.timed_out = program.timed_out();
    run.output = program.output();
    run.errors = program.errors();
  } catch (const std::runtime_error&) {
    close_fd(input);
    fs::remove(script_path);
    throw;
  }
  fs::remove(script_path);
  return run;
}

ProgramRun run_shell_command(std::string_view command, const fs::path& folder) {
  const std::string arguments[] = {"-c", std::string(command)};
  return run_program_at("/bin/sh", arguments, "", folder);
}

std::string read_source_file(const fs::path& path) {
  const fs::path full = source_tree() / path;
  std::ifstream file(full, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  // A file that cannot be opened has already set its failure state; an empty one has not, and
  // comes back as an empty string.
  if (!file) throw std::runtime_error("cannot read " + full.string());
  return text.str();
}

GoldenSession golden_session(std::string_view program) {
  const fs::path folder = fs::path(program) / "testdata";
  const std::string name(program);
  return {read_source_file(folder / (name + "-input.txt")), read_source_file(folder / (name + "-output.txt"))};
}

std::string golden_logger_data() {
  std::string text;
  // Row 25 is "2.5", a tab, "625, 75"; the last row, 100, is "10.0", a tab, "10000, 0".
  for (int i = 1; i <= 100; ++i) {
    text += std::to_string(i / 10) + "." + std::to_string(i % 10) + "\t" + std::to_string(i * i) + ", " +
            std::to_string(100 - i) + "\r\n";
  }
  return text;
}

}  // namespace splane
