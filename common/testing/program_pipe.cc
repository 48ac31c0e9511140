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

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The script on a file of this process's own, so test processes running
// side by side never read each other's script.
fs::path write_script(std::string_view program, std::string_view script) {
  const fs::path path =
      fs::temp_directory_path() / ("splane-script-" + std::string(program) + "-" + std::to_string(::getpid()) + ".in");
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(script.data(), static_cast<std::streamsize>(script.size()));
  if (!file.flush()) throw std::runtime_error("cannot write the script file " + path.string());
  return path;
}

// Reads both pipes as the program writes them, until it closes both or the
// time limit passes; false at the time limit.
bool read_until_closed(int& out_fd, int& err_fd, ProgramRun& run, Clock::time_point deadline) {
  char buffer[4096];
  while (out_fd >= 0 || err_fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    const int ready = ::poll(fds, 2, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) throw std::runtime_error("cannot wait for a program's output");
    int* const fd[2] = {&out_fd, &err_fd};
    std::string* const text[2] = {&run.output, &run.errors};
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(*fd[i], buffer, sizeof buffer);
      if (n > 0) {
        text[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close_fd(*fd[i]);
      }
    }
  }
  return true;
}

// In the forked child before exec: the reason goes to the error pipe, as
// far as it can.
[[noreturn]] void fail_in_child(std::string_view why) {
  if (::write(2, why.data(), why.size()) < 0) ::_exit(126);
  ::_exit(127);
}

int exit_status_of(pid_t child) {
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for a program to end");
  }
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

ProgramRun run_program_at(const fs::path& binary, std::span<const std::string> arguments, std::string_view script,
                          const fs::path& folder) {
  if (!fs::is_regular_file(binary)) throw std::runtime_error("no built program at " + binary.string());
  if (!folder.empty() && !fs::is_directory(folder)) throw std::runtime_error("no folder " + folder.string());
  const fs::path script_path = write_script(binary.filename().string(), script);
  int input = ::open(script_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) throw std::runtime_error("cannot open the script file " + script_path.string());
  Pipe out = open_pipe();
  Pipe err = open_pipe();

  // Only async-signal-safe calls between fork and exec: everything the
  // child needs is made before.
  const std::string binary_text = binary.string();
  const std::string folder_text = folder.string();
  std::vector<char*> argv = {const_cast<char*>(binary_text.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // A group of its own, so a kill reaches whatever it may have started.
    ::setpgid(0, 0);
    if (::dup2(input, 0) < 0 || ::dup2(out.write_end, 1) < 0 || ::dup2(err.write_end, 2) < 0) ::_exit(126);
    if (!folder_text.empty() && ::chdir(folder_text.c_str()) != 0) fail_in_child("cannot enter the working folder\n");
    ::execv(binary_text.c_str(), argv.data());
    fail_in_child("cannot run the program\n");
  }
  close_fd(input);
  close_fd(out.write_end);
  close_fd(err.write_end);
  if (child < 0) {
    close_fd(out.read_end);
    close_fd(err.read_end);
    fs::remove(script_path);
    throw std::runtime_error("cannot start " + binary_text);
  }

  ::setpgid(child, child);  // as the child does, whichever comes first

  ProgramRun run;
  try {
    run.timed_out = !read_until_closed(out.read_end, err.read_end, run, Clock::now() + kTimeLimit);
  } catch (const std::runtime_error&) {
    ::kill(-child, SIGKILL);  // never left running behind a failed test
    close_fd(out.read_end);
    close_fd(err.read_end);
    exit_status_of(child);
    fs::remove(script_path);
    throw;
  }
  if (run.timed_out) ::kill(-child, SIGKILL);
  close_fd(out.read_end);
  close_fd(err.read_end);
  run.status = exit_status_of(child);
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
  for (int i = 1; i <= 100; ++i) {
    text += std::to_string(i / 10) + "." + std::to_string(i % 10) + "\t" + std::to_string(i * i) + ", " +
            std::to_string(100 - i) + "\r\n";
  }
  return text;
}

}  // namespace splane
