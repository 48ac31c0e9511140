// The pty harness itself, on the system's cat and in this process: what is
// typed reaches the program and what it sends reaches the display, whose
// answers go back; and no wait outlasts the time limit, nor a program its
// session.
#include "machine/testing/pty_session.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace splane {
namespace {

// A display that keeps what it was shown and answers each "?" with "!".
struct RecordingDisplay : PtyDisplay {
  std::string show(std::string_view output) override {
    shown += output;
    std::string answers;
    for (const char c : output) {
      if (c == '?') answers += "!";
    }
    return answers;
  }
  void resize(int rows, int columns) override { size = {rows, columns}; }
  std::string shown;
  std::pair<int, int> size;
};

constexpr const char* kCat = "/bin/cat";

TEST(PtySession, TypedBytesReachTheProgramAndWhatItSendsReachesTheDisplay) {
  RecordingDisplay display;
  PtySession session(kCat, {}, &display);
  // The line discipline echoes what is typed, and cat sends each line
  // back; each "?" shown is answered by the display, and its answers are
  // typed in turn.
  const auto marks = [&] { return std::count(display.shown.begin(), display.shown.end(), '!'); };
  ASSERT_TRUE(session.type("ask?\r"));
  ASSERT_TRUE(session.wait_until([&] { return marks() == 2; })) << display.shown;
  ASSERT_TRUE(session.type("\r"));
  ASSERT_TRUE(session.wait_until([&] { return marks() == 4 && display.shown.ends_with("\r\n!!\r\n"); }))
      << display.shown;
  EXPECT_EQ(display.shown, session.output());
  EXPECT_TRUE(same_modes(session.modes(), session.modes_before()));

  session.resize(30, 100);
  EXPECT_EQ(display.size, (std::pair<int, int>{30, 100}));
  session.type("\x04");  // end of input at the start of a line
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_FALSE(session.ended_by_signal());
  EXPECT_FALSE(session.timed_out());
}

TEST(PtySession, NoWaitOutlastsTheTimeLimitNorAProgramItsSession) {
  PtyOptions options;
  options.time_limit = std::chrono::milliseconds(200);
  pid_t pid = -1;
  {
    PtySession session(kCat, options);
    pid = session.pid();
    EXPECT_FALSE(session.wait_until([] { return false; }));
    // cat waits for input that never comes: it is killed at the limit.
    EXPECT_EQ(session.wait_exit(), 128 + SIGKILL);
    EXPECT_TRUE(session.timed_out());
    EXPECT_TRUE(session.ended_by_signal());
  }
  {
    PtySession session(kCat, options);
    pid = session.pid();
  }
  // Dropped while running: killed and waited for, so no such process is left.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(PseudoTerminal, ServesAProgramSideInThisProcess) {
  RecordingDisplay display;
  PseudoTerminal pty({}, &display);
  // Raw, so nothing typed is echoed or kept back for a whole line.
  termios raw = pty.modes();
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(pty.program_side(), TCSANOW, &raw), 0);
  EXPECT_FALSE(same_modes(pty.modes(), pty.modes_before()));
  // Typed before the program side reads: it waits there, as type-ahead does.
  ASSERT_TRUE(pty.type("k"));
  char typed = 0;
  ASSERT_EQ(::read(pty.program_side(), &typed, 1), 1);
  EXPECT_EQ(typed, 'k');

  // What the program side writes is read here and shown, and the answer
  // goes back.
  ASSERT_EQ(::write(pty.program_side(), "?", 1), 1);
  ASSERT_TRUE(pty.wait_until([&] { return pty.output() == "?"; }));
  EXPECT_EQ(display.shown, "?");
  char answer = 0;
  ASSERT_EQ(::read(pty.program_side(), &answer, 1), 1);
  EXPECT_EQ(answer, '!');
}

TEST(PtySession, AProgramThatIsNotThereIsRefused) {
  EXPECT_THROW(PtySession("/nonexistent/program"), std::runtime_error);
}

}  // namespace
}  // namespace splane
