// probe: what one program costs as a process, beyond what Google Benchmark
// sees. It runs the program in the current folder on a scripted session and
// prints one line of key=value figures.
//
//   probe time RUNS SCRIPT PROGRAM [FLOOR]
//                                       median wall and CPU time of RUNS sessions,
//                                       the script on standard input, the
//                                       transcript through a pipe; with FLOOR,
//                                       a run of FLOOR before each, and its median
//   probe peak SCRIPT PROGRAM           exit status and peak resident memory
//   probe pipe SECONDS SCRIPT PROGRAM   CPU and wake-ups while the program waits
//                                       SECONDS at its first prompt and, when the
//                                       script has keys, at the plot cursor; the
//                                       script fed through a pipe that stays open;
//                                       the exit status and peak memory at the end
//   probe terminal SECONDS SCRIPT PROGRAM [PICTURES [ROWSxCOLUMNS]]
//                                       the same on a pseudo-terminal of 80 x 25
//                                       (or ROWS x COLUMNS) with cells of 8 x 16
//                                       pixels, that answers as a terminal
//                                       drawing PICTURES: braille (no images,
//                                       the default), sixel or kitty; with the
//                                       bytes the program sends for the whole
//                                       plot and for each cursor step
//
// Every program runs in the probe's environment, and on the terminal with
// the sound (SPLANE_SOUND) and the history (XDG_STATE_HOME) as the probe has
// them, unlike the tests' terminals, which turn both off.
//
// A script is the program's input as it would come down a pipe: answer lines,
// and key lines that start with ESC (ESC [ C, ESC [ D, a lone ESC). On the
// terminal the answers end with Enter (CR) and the keys are sent as bare
// escape sequences, one at a time, each once the program has gone quiet.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/testing/program_pipe.h"
#include "machine/testing/pty_session.h"

namespace {

constexpr char kEscape = '\x1b';
// The program has gone quiet when it has sent nothing for this long and
// sleeps. Longer than the terminal keyboard's wait for the rest of an
// escape sequence after ESC.
constexpr int kQuietMs = 150;
// No session step takes longer than this, however slow the machine.
constexpr int kStepTimeoutMs = 10000;
// The terminal switches to its alternate screen for the graphics screen.
constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "probe: %s\n", why.c_str());
  std::exit(2);
}

double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(std::string("cannot read ") + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The script's lines without their line feeds.
std::vector<std::string> script_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool is_key_line(const std::string& line) { return !line.empty() && line[0] == kEscape; }

// The script file as a program's standard input.
int open_script(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(std::string("cannot read ") + path);
  return fd;
}

// The program started on pipes, its input from `input` (-1: a pipe the
// probe writes into).
std::unique_ptr<splane::ProgramOnPipes> start_on_pipes(const char* program, int input) {
  try {
    return std::make_unique<splane::ProgramOnPipes>(program, std::span<const std::string>{}, input);
  } catch (const std::runtime_error& error) {
    fail(error.what());
  }
}

std::chrono::steady_clock::time_point step_deadline() {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
}

double cpu_us(const rusage& usage) {
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + double(usage.ru_utime.tv_usec) +
         double(usage.ru_stime.tv_usec);
}

// ---- probe time ----

struct Timing {
  double wall_us;
  double cpu_us;
  int status;
};

Timing time_one_session(const char* script, const char* program) {
  const int input = open_script(script);
  const double start = now_ms();
  const std::unique_ptr<splane::ProgramOnPipes> run = start_on_pipes(program, input);
  close(input);
  const int status = run->wait_for_end(step_deadline());
  const double wall = (now_ms() - start) * 1e3;
  return {wall, cpu_us(run->usage()), status};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// With a floor, each run of the program follows a run of the floor (on
// empty input), so a change in the machine's load falls on both alike.
int probe_time(int runs, const char* script, const char* program, const char* floor) {
  std::vector<double> wall, cpu, floor_wall;
  // The first runs bring the programs and their libraries into the page cache.
  const int warmup = std::max(runs / 10, 3);
  for (int i = 0; i < warmup + runs; ++i) {
    std::optional<Timing> f;
    if (floor != nullptr) f = time_one_session("/dev/null", floor);
    const Timing t = time_one_session(script, program);
    if (t.status != 0 || (f && f->status != 0)) {
      std::printf("status=%d\n", t.status != 0 ? t.status : f->status);
      return 1;
    }
    if (i < warmup) continue;
    wall.push_back(t.wall_us);
    cpu.push_back(t.cpu_us);
    if (f) floor_wall.push_back(f->wall_us);
  }
  std::printf("status=0 runs=%d median_us=%.0f min_us=%.0f cpu_median_us=%.0f", runs, median(wall),
              *std::min_element(wall.begin(), wall.end()), median(cpu));
  if (floor != nullptr) std::printf(" floor_median_us=%.0f", median(floor_wall));
  std::printf("\n");
  return 0;
}

// ---- probe peak ----

// The peak is the largest resident set the child had. Between fork and exec
// the child is a copy of this small process, whose resident set is far below
// any program's, so it cannot be the figure reported.
int probe_peak(const char* script, const char* program) {
  const int input = open_script(script);
  const std::unique_ptr<splane::ProgramOnPipes> run = start_on_pipes(program, input);
  close(input);
  const int status = run->wait_for_end(step_deadline());
  std::printf("status=%d maxrss_kb=%ld\n", status, run->usage().ru_maxrss);
  return 0;
}

// ---- probe pipe / probe terminal ----

// Processor time and context switches of a running process, from /proc.
struct ProcessUse {
  double cpu_ns = 0;
  long switches = 0;
};

std::string proc_text(pid_t pid, const char* file) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The scheduler's own count in nanoseconds where the kernel keeps it, else
// user and system time in clock ticks.
double cpu_ns(pid_t pid) {
  std::istringstream schedstat(proc_text(pid, "schedstat"));
  double run_ns = 0;
  if (schedstat >> run_ns) return run_ns;
  const std::string stat = proc_text(pid, "stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::atof(field.c_str());
  }
  return ticks * 1e9 / double(sysconf(_SC_CLK_TCK));
}

long context_switches(pid_t pid) {
  std::istringstream status(proc_text(pid, "status"));
  long total = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.find("ctxt_switches:") != std::string::npos) total += std::atol(line.substr(line.find(':') + 1).c_str());
  }
  return total;
}

ProcessUse process_use(pid_t pid) { return {cpu_ns(pid), context_switches(pid)}; }

// R running, S sleeping, Z ended, ...
char process_state(pid_t pid) {
  const std::string stat = proc_text(pid, "stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? 'Z' : stat[close + 2];
}

struct Ending {
  int status = 0;
  long maxrss_kb = 0;
};

// One program run under test, waiting for its user: on pipes, or on a
// pseudo-terminal.
class Session {
 public:
  virtual ~Session() = default;
  virtual pid_t pid() const = 0;
  // Everything the program has written.
  virtual const std::string& sent() const = 0;
  // Sends the bytes to the program; the probe fails if it stops reading.
  virtual void send(const std::string& bytes) = 0;
  // Reads what the program writes, waiting at most timeout_ms: the count
  // read, 0 when nothing came, -1 once its output has closed.
  virtual long read(int timeout_ms) = 0;
  // Ends the program's input where it can be ended, and waits for its end,
  // reading its output; kills it when it does not end in time.
  virtual Ending wait_for_end() = 0;
};

class PipeSession : public Session {
 public:
  explicit PipeSession(const char* program) : run_(start_on_pipes(program, -1)) {}

  pid_t pid() const override { return run_->pid(); }
  const std::string& sent() const override { return run_->output(); }

  void send(const std::string& bytes) override {
    if (!run_->send(bytes)) fail("the program stopped reading its input");
  }

  long read(int timeout_ms) override { return run_->read(std::chrono::milliseconds(timeout_ms)); }

  Ending wait_for_end() override {
    run_->close_input();  // the end of input, for a session that asks for more
    const int status = run_->wait_for_end(step_deadline());
    return {status, run_->usage().ru_maxrss};
  }

 private:
  std::unique_ptr<splane::ProgramOnPipes> run_;
};

enum class Pictures { braille, sixel, kitty };

// The terminal of the probe's window, as far as the program asks it: it
// answers the device attributes at once, with sixel images or without,
// and the kitty graphics query with OK where it draws kitty images, so the
// plot is drawn without the program waiting out its time for an answer.
// The window tells its pixel sizes.
class AnsweringTerminal : public splane::PtyDisplay {
 public:
  explicit AnsweringTerminal(Pictures pictures) : pictures_(pictures) {}
  std::string show(std::string_view output) override {
    // A question may come split between two pieces of output.
    unseen_ += output;
    std::string answers;
    size_t answered = 0;  // the output up to here holds no question unanswered
    for (size_t at = 0; at < unseen_.size(); ++at) {
      if (unseen_.compare(at, kAskKitty.size(), kAskKitty) == 0) {
        if (pictures_ == Pictures::kitty) answers += kKittyYes;
        answered = at + kAskKitty.size();
      } else if (unseen_.compare(at, kAskDeviceAttributes.size(), kAskDeviceAttributes) == 0) {
        answers += pictures_ == Pictures::sixel ? kSixelAttributes : kDeviceAttributes;
        answered = at + kAskDeviceAttributes.size();
      }
    }
    // A question may have begun in the last bytes.
    const size_t keep = kAskKitty.size() - 1;
    unseen_.erase(0, std::max(answered, unseen_.size() > keep ? unseen_.size() - keep : 0));
    return answers;
  }
  void resize(int, int) override {}

 private:
  static constexpr std::string_view kAskDeviceAttributes = "\x1b[c";
  static constexpr std::string_view kDeviceAttributes = "\x1b[?62;22c";
  static constexpr std::string_view kSixelAttributes = "\x1b[?62;4;22c";
  static constexpr std::string_view kAskKitty = "\x1b_Gi=31,";
  static constexpr std::string_view kKittyYes = "\x1b_Gi=31;OK\x1b\\";
  Pictures pictures_;
  std::string unseen_;
};

class TerminalSession : public Session {
 public:
  TerminalSession(const char* program, Pictures pictures, splane::PtyWindow window)
      : terminal_(pictures), pty_(program, options(window), &terminal_) {}

  pid_t pid() const override { return pty_.pid(); }
  const std::string& sent() const override { return pty_.output(); }
  void send(const std::string& bytes) override {
    if (!pty_.type(bytes)) fail("the program stopped reading its input");
  }
  long read(int timeout_ms) override { return long(pty_.read_output(std::chrono::milliseconds(timeout_ms))); }
  Ending wait_for_end() override {
    const int status = pty_.wait_exit();
    return {status, pty_.peak_memory_kb()};
  }

  // The raw modes of the terminal are set once the program is
  // ready to read keys; anything typed before would be echoed by the
  // terminal's own line discipline.
  void wait_for_raw_mode() {
    const double give_up = now_ms() + kStepTimeoutMs;
    while (now_ms() < give_up) {
      if ((pty_.modes().c_lflag & ICANON) == 0) return;
      read(10);
    }
    fail("the program never put the terminal in raw mode");
  }

 private:
  // Standard error left out of the bytes counted; the sound and the
  // history as in the probe's own environment.
  static splane::PtyOptions options(splane::PtyWindow window) {
    splane::PtyOptions options;
    options.window = window;
    options.errors_on_terminal = false;
    options.time_limit = std::chrono::milliseconds(kStepTimeoutMs);
    for (const char* name : {"SPLANE_SOUND", "SPLANE_HISTORY", "XDG_STATE_HOME"}) {
      const char* value = std::getenv(name);
      options.environment.push_back({name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
    }
    return options;
  }

  AnsweringTerminal terminal_;
  splane::PtySession pty_;
};

// Reads the program's output until it has sent nothing for kQuietMs and
// sleeps (or has ended). False when it did not go quiet in time.
bool wait_until_quiet(Session& session) {
  const double give_up = now_ms() + kStepTimeoutMs;
  double last_output = now_ms();
  while (now_ms() < give_up) {
    const long got = session.read(20);
    if (got > 0) last_output = now_ms();
    const char state = process_state(session.pid());
    if (state == 'Z') return true;
    if (now_ms() - last_output >= kQuietMs && state == 'S') return true;
    if (got < 0) usleep(20000);
  }
  return false;
}

struct IdleUse {
  double cpu_us = 0;
  long wakeups = 0;
  size_t bytes = 0;
};

// What the program uses while it waits for the user for the given time.
IdleUse measure_idle(Session& session, double seconds) {
  const ProcessUse before = process_use(session.pid());
  const size_t sent_before = session.sent().size();
  const double until = now_ms() + seconds * 1e3;
  while (now_ms() < until && session.read(int(std::max(until - now_ms(), 1.0))) >= 0) {
  }
  const ProcessUse after = process_use(session.pid());
  return {(after.cpu_ns - before.cpu_ns) / 1e3, after.switches - before.switches, session.sent().size() - sent_before};
}

// A key as the terminal sends it: the escape sequence alone.
std::string terminal_key(const std::string& line) {
  std::string key = line;
  if (!key.empty() && key.back() == '\r') key.pop_back();
  return key;
}

bool is_arrow(const std::string& line) { return line.size() >= 3 && (line[2] == 'C' || line[2] == 'D'); }

void print_idle(const char* name, const IdleUse& use) {
  std::printf(" %s_cpu_us=%.0f %s_wakeups=%ld %s_bytes=%zu", name, use.cpu_us, name, use.wakeups, name, use.bytes);
}

int probe_waiting(bool on_terminal, double seconds, const char* script_path, const char* program,
                  Pictures pictures = Pictures::braille, splane::PtyWindow window = {}) {
  const std::vector<std::string> lines = script_lines(read_file(script_path));
  std::unique_ptr<Session> owned;
  if (on_terminal) {
    std::unique_ptr<TerminalSession> terminal;
    try {
      terminal = std::make_unique<TerminalSession>(program, pictures, window);
    } catch (const std::runtime_error& error) {
      fail(error.what());
    }
    terminal->wait_for_raw_mode();
    owned = std::move(terminal);
  } else {
    owned = std::make_unique<PipeSession>(program);
  }
  Session& session = *owned;
  if (!wait_until_quiet(session)) fail("the program did not come to its first prompt");
  if (session.read(0) < 0 || process_state(session.pid()) == 'Z') fail("the program ended before its first prompt");
  const IdleUse at_prompt = measure_idle(session, seconds);

  std::optional<IdleUse> at_cursor;
  size_t plot_bytes = 0;
  std::vector<size_t> step_bytes;
  std::string answers;  // answer lines not yet sent
  const std::string line_end = on_terminal ? "\r" : "\n";
  for (const std::string& line : lines) {
    if (!is_key_line(line)) {
      answers += line + line_end;
      continue;
    }
    if (!answers.empty()) {
      session.send(answers);
      answers.clear();
      if (!wait_until_quiet(session)) fail("the program did not come to the plot cursor");
    }
    if (!at_cursor) {
      const size_t screen_start = session.sent().rfind(kEnterAlternateScreen);
      if (screen_start != std::string::npos) plot_bytes = session.sent().size() - screen_start;
      at_cursor = measure_idle(session, seconds);
    }
    const size_t before = session.sent().size();
    session.send(on_terminal ? terminal_key(line) : line + "\n");
    if (!wait_until_quiet(session)) fail("the program did not come back to the plot cursor");
    if (is_arrow(line)) step_bytes.push_back(session.sent().size() - before);
  }
  if (!answers.empty()) session.send(answers);
  const Ending ending = session.wait_for_end();

  std::printf("status=%d maxrss_kb=%ld", ending.status, ending.maxrss_kb);
  print_idle("prompt", at_prompt);
  if (at_cursor) print_idle("cursor", *at_cursor);
  if (on_terminal && at_cursor) std::printf(" plot_bytes=%zu", plot_bytes);
  if (on_terminal && !step_bytes.empty()) {
    size_t total = 0;
    for (size_t b : step_bytes) total += b;
    std::printf(" steps=%zu step_bytes_max=%zu step_bytes_mean=%.0f", step_bytes.size(),
                *std::max_element(step_bytes.begin(), step_bytes.end()), double(total) / double(step_bytes.size()));
  }
  std::printf("\n");
  return 0;
}

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: probe time RUNS SCRIPT PROGRAM [FLOOR]\n"
               "       probe peak SCRIPT PROGRAM\n"
               "       probe pipe SECONDS SCRIPT PROGRAM\n"
               "       probe terminal SECONDS SCRIPT PROGRAM [braille|sixel|kitty [ROWSxCOLUMNS]]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  // A program that ends before its script is all sent closes the pipe; the
  // write then fails and says so instead of killing the probe.
  signal(SIGPIPE, SIG_IGN);
  if (argc < 2) usage();
  const std::string mode = argv[1];
  if (mode == "time" && (argc == 5 || argc == 6)) {
    return probe_time(std::atoi(argv[2]), argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
  }
  if (mode == "peak" && argc == 4) return probe_peak(argv[2], argv[3]);
  if (mode == "pipe" && argc == 5) return probe_waiting(false, std::atof(argv[2]), argv[3], argv[4]);
  if (mode == "terminal" && argc >= 5 && argc <= 7) {
    Pictures pictures = Pictures::braille;
    if (argc >= 6) {
      const std::string kind = argv[5];
      if (kind == "sixel") {
        pictures = Pictures::sixel;
      } else if (kind == "kitty") {
        pictures = Pictures::kitty;
      } else if (kind != "braille") {
        usage();
      }
    }
    splane::PtyWindow window{25, 80, 8, 16};
    if (argc == 7 && std::sscanf(argv[6], "%dx%d", &window.rows, &window.columns) != 2) usage();
    return probe_waiting(true, std::atof(argv[2]), argv[3], argv[4], pictures, window);
  }
  usage();
}
