#include "machine/terminal/terminal_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <memory>

#include "machine/machine.h"
#include "machine/model/utf8.h"
#include "machine/terminal/cell_glyph.h"
#include "machine/terminal/terminal_keyboard.h"
#include "machine/testing/emulated_terminal.h"
#include "machine/testing/pty_session.h"
#include "machine/testing/screen_text.h"

namespace splane {
namespace {

// Shows each state of the answer on the screen and presents it before the
// keyboard waits, as the console does.
struct ScreenEcho : LineEcho {
  explicit ScreenEcho(Machine& on) : machine(on) {}
  void show(std::string_view text, size_t cursor) override { machine.screen().show_answer(text, cursor); }
  void present() override { machine.present(); }
  Machine& machine;
};

// The terminal's display and keyboard in this process on a pseudo-terminal
// whose other side the test types into and reads. What is typed before
// they start waits in the terminal's input, as type-ahead does.
struct TerminalOnPty {
  TerminalOnPty(std::string_view typed_before_start, GraphicsChoice graphics, CellSize cell_pixels = {8, 16})
      : terminal(window_of(cell_pixels)) {
    type(typed_before_start);
    session = std::make_unique<TerminalSession>(terminal.program_side(), terminal.program_side());
    keyboard = std::make_unique<TerminalKeyboard>(*session, History());
    display = std::make_unique<TerminalDisplay>(*session, graphics);
    start_output = take_output();
    machine = std::make_unique<Machine>(*keyboard);
    machine->add_device(*display);
  }
  ~TerminalOnPty() {
    machine.reset();
    display.reset();
    keyboard.reset();
    session.reset();
  }
  static PtyOptions window_of(CellSize cell_pixels) {
    PtyOptions options;
    options.window = {26, 80, cell_pixels.width, cell_pixels.height};
    return options;
  }
  void type(std::string_view bytes) { EXPECT_TRUE(terminal.type(bytes)); }
  // What the display has sent since the last call.
  std::string take_output() {
    while (terminal.read_output(std::chrono::milliseconds(0)) > 0) {
    }
    std::string output = terminal.output().substr(taken);
    taken = terminal.output().size();
    return output;
  }
  // The keys the program is given up to and including `last`, waiting for
  // each as the plot cursor does.
  std::vector<Key> keys_until(const Key& last) {
    std::vector<Key> keys;
    while (keys.empty() || keys.back() != last) {
      machine->present();
      keyboard->wait_for_key();
      const std::optional<Key> key = keyboard->poll_key();
      if (!key) break;
      if (!key->empty()) keys.push_back(*key);
    }
    return keys;
  }

  // One line typed at a prompt, as the console reads it.
  std::optional<std::string> read_answer() {
    machine->present();
    machine->screen().begin_answer();
    ScreenEcho echo(*machine);
    std::optional<std::string> line = keyboard->read_line(echo);
    machine->screen().end_answer();
    return line;
  }

  PseudoTerminal terminal;
  size_t taken = 0;  // the bytes of the terminal's output already taken
  std::unique_ptr<TerminalSession> session;
  std::unique_ptr<TerminalKeyboard> keyboard;
  std::unique_ptr<TerminalDisplay> display;
  std::unique_ptr<Machine> machine;
  std::string start_output;
};

// Whether the bytes hold a braille glyph (U+2800 to U+28FF in UTF-8).
bool has_braille(std::string_view bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == '\xe2' && bytes[i + 1] >= '\xa0' && bytes[i + 1] <= '\xa3') return true;
  }
  return false;
}

TEST(TerminalKeyboard, SnapshotKeyGoesToItsActionAndNeverToTheProgram) {
  TerminalOnPty pty("", GraphicsChoice::braille);
  std::vector<std::string> pictures;  // the first row of the screen at each press
  pty.keyboard->set_snapshot_key([&] { pictures.push_back(row_text(pty.machine->screen(), 1)); });
  Screen& screen = pty.machine->screen();

  // In a line being typed, in each of its forms, among late answers of
  // the terminal, which are no part of the line.
  write_text(screen, " Title of Plot   ? ");
  pty.type("Pro\x1b[24~b\x1b_Gi=31;OK\x1b\\\x1b[24;5~e\x1b[24$\x1b_G\x01 garbled\x1b\\\r");
  EXPECT_EQ(pty.read_answer(), "Probe");
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0].substr(0, 22), " Title of Plot   ? Pro");
  EXPECT_EQ(pictures[1].substr(0, 23), " Title of Plot   ? Prob");
  EXPECT_EQ(pictures[2].substr(0, 24), " Title of Plot   ? Probe");

  // Among keys, and late answers of the terminal, which are no keys either.
  pty.type("\x1b[C\x1b[24~x\x1b[?62;4c\x1b_Gi=31;OK\x1b\\\x1b[24~\x1b[D");
  EXPECT_EQ(pty.keys_until(Key::named(KeyName::left)),
            (std::vector<Key>{Key::named(KeyName::right), Key::of(U'x'), Key::named(KeyName::left)}));
  EXPECT_EQ(pictures.size(), 5u);
}

TEST(TerminalDisplay, AnswerOnTheTextScreenIsShownAsItStandsOverItsWrap) {
  TerminalOnPty pty("", GraphicsChoice::braille);
  EmulatedTerminal terminal(26, kTextColumns);
  Screen& screen = pty.machine->screen();
  const std::string prompt = std::string(76, '.') + "? ";
  write_text(screen, prompt);
  screen.begin_answer();
  const auto show = [&](std::string_view answer) {
    screen.show_answer(answer, answer.size());
    pty.machine->present();
    terminal.feed(pty.take_output());
  };
  show("abcd");  // c wraps onto the next row
  EXPECT_EQ(terminal.row_text(1), prompt + "ab");
  EXPECT_EQ(terminal.row_text(2), "cd");
  show("ab");
  EXPECT_EQ(terminal.row_text(2), "");
  // Just after "b", which fills the row: the terminal waits on its last column.
  EXPECT_EQ(terminal.cursor_row(), 1);
  EXPECT_EQ(terminal.cursor_column(), 80);
  show("abé");
  EXPECT_EQ(terminal.row_text(1), prompt + "ab");
  EXPECT_EQ(terminal.row_text(2), "é");

  // Typed ahead: shown when the answer ends, with the line end after it.
  screen.end_answer();
  screen.line_end();
  write_text(screen, "? ");
  screen.begin_answer();
  screen.show_answer("x", 1);
  screen.show_answer("xy", 2);
  screen.end_answer();
  screen.line_end();
  pty.machine->present();
  terminal.feed(pty.take_output());
  EXPECT_EQ(terminal.row_text(3), "? xy");
  EXPECT_EQ(terminal.cursor_row(), 4);
  EXPECT_EQ(terminal.cursor_column(), 1);
}

constexpr std::string_view kEnterGraphics = "\x1b[?1049h\x1b[?25l";

// What the display sends on the way into graphics before it enters the
// alternate screen: nothing may be drawn over the transcript.
std::string_view before_graphics(std::string_view output) { return output.substr(0, output.find(kEnterGraphics)); }

// The questions the display asks the terminal on the way into graphics:
// what it sends on the alternate screen before the first picture clears it.
std::string_view asked(std::string_view output) {
  const size_t entered = output.find(kEnterGraphics);
  if (entered == std::string_view::npos) return "(the alternate screen never entered)";
  output.remove_prefix(entered + kEnterGraphics.size());
  return output.substr(0, std::min(output.find("\x1b[?8452h"), output.find("\x1b[0m\x1b[H\x1b[2J")));
}

constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view kKittyImage = "\x1b_Ga=T";

enum class Shown { braille, sixel, kitty };

// Which pictures the bytes hold; only one kind may be among them.
void expect_pictures(std::string_view bytes, Shown shown) {
  EXPECT_EQ(bytes.find("\x1bP") != std::string::npos, shown == Shown::sixel) << "a sixel image";
  EXPECT_EQ(bytes.find(kKittyImage) != std::string::npos, shown == Shown::kitty) << "a kitty image";
  EXPECT_EQ(has_braille(bytes), shown == Shown::braille) << "braille cells";
}

TEST(TerminalDisplay, AnswersToTheQueriesChooseThePicturesAndKeepWhatWasTypedAroundThem) {
  // The cell size, the text area and the largest sixel image where sixel
  // images may be drawn; the colours and synchronized output for any
  // pixel picture, and whether it reports the changes of its colour theme;
  // the device attributes last.
  const std::string sixel_queries = "\x1b[16t\x1b[14t\x1b[?2;4;0S";
  const std::string pixel_queries = "\x1b]10;?\x1b\\\x1b]11;?\x1b\\\x1b[?2026$p\x1b[?2031$p\x1b[c";
  const std::string kitty_and_sixel_query = std::string(kKittyQuery) + sixel_queries + pixel_queries;
  struct Case {
    const char* name;
    std::string_view answer;  // typed between two keys while graphics begin
    GraphicsChoice graphics;
    CellSize cell_pixels;  // as the window tells them
    std::string query;     // sent on the way into graphics
    Shown shown;
  };
  const Case cases[] = {
      {"sixel", "\x1b[?62;4;22c", GraphicsChoice::automatic, {8, 16}, kitty_and_sixel_query, Shown::sixel},
      {"no sixel", "\x1b[?62;22c", GraphicsChoice::automatic, {8, 16}, kitty_and_sixel_query, Shown::braille},
      {"no answer", "", GraphicsChoice::automatic, {8, 16}, kitty_and_sixel_query, Shown::braille},
      {"cell size asked",
       "\x1b[6;16;8t\x1b[?62;4c",
       GraphicsChoice::automatic,
       {0, 0},
       kitty_and_sixel_query,
       Shown::sixel},
      {"kitty query taken",
       "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c",
       GraphicsChoice::automatic,
       {8, 16},
       kitty_and_sixel_query,
       Shown::kitty},
      {"kitty query refused",
       "\x1b_Gi=31;EINVAL:no\x1b\\\x1b[?62;4c",
       GraphicsChoice::automatic,
       {8, 16},
       kitty_and_sixel_query,
       Shown::sixel},
      {"kitty answer after the attributes",
       "\x1b[?62c\x1b_Gi=31;OK\x1b\\",
       GraphicsChoice::automatic,
       {8, 16},
       kitty_and_sixel_query,
       Shown::braille},
      {"garbage for the kitty answer",
       "\x1b_G\x01;OK;\x7f\x1b\\\x1b[?62;4c",
       GraphicsChoice::automatic,
       {8, 16},
       kitty_and_sixel_query,
       Shown::sixel},
      {"kitty answer broken off",
       "\x1b_Gi=31;O\x1b[?62c",
       GraphicsChoice::automatic,
       {8, 16},
       kitty_and_sixel_query,
       Shown::braille},
      {"braille asked for", "\x1b[?62;4c", GraphicsChoice::braille, {8, 16}, "", Shown::braille},
      {"kitty asked for", "", GraphicsChoice::kitty, {8, 16}, pixel_queries, Shown::kitty},
      {"sixel asked for", "", GraphicsChoice::sixel, {8, 16}, sixel_queries + pixel_queries, Shown::sixel},
      {"sixel asked for, cell size answered",
       "\x1b[6;16;8t\x1b[?62c",
       GraphicsChoice::sixel,
       {0, 0},
       sixel_queries + pixel_queries,
       Shown::sixel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOnPty pty("", c.graphics, c.cell_pixels);
    Screen& screen = pty.machine->screen();
    // A text dialogue asks the terminal nothing.
    write_text(screen, " Title of Plot   ? ");
    pty.type("Probe\r");
    EXPECT_EQ(pty.read_answer(), "Probe");
    screen.line_end();
    screen.set_mode(ScreenMode::text);
    pty.machine->present();
    const std::string text = pty.start_output + pty.take_output();
    EXPECT_EQ(text.find("\x1b[c"), std::string::npos);
    EXPECT_EQ(text.find("\x1b[16t"), std::string::npos);

    // The terminal's answer arrives among keys typed as the plot begins.
    pty.type(std::string("\x1b[Ca") + std::string(c.answer) + "b\x1b[D");
    screen.set_mode(ScreenMode::graphics);
    screen.bitmap().draw_line({0, 0}, {639, 199});
    EXPECT_EQ(pty.keys_until(Key::named(KeyName::left)),
              (std::vector<Key>{Key::named(KeyName::right), Key::of(U'a'), Key::of(U'b'), Key::named(KeyName::left)}));
    const std::string graphics = pty.take_output();
    EXPECT_EQ(before_graphics(graphics), "");
    EXPECT_EQ(asked(graphics), c.query);
    expect_pictures(graphics, c.shown);
    EXPECT_EQ(graphics.find("\x1b[?8452h") != std::string::npos, c.shown == Shown::sixel);

    // The answer holds for the rest of the run: the next plot asks nothing.
    screen.set_mode(ScreenMode::text);
    pty.machine->present();
    const std::string left = pty.take_output();  // the plot as left, in braille in the transcript
    // Every image placed is taken off before the normal screen comes back.
    const size_t normal_screen = left.find("\x1b[?1049l");
    ASSERT_NE(normal_screen, std::string::npos);
    const std::string_view on_leaving = std::string_view(left).substr(0, normal_screen);
    int deleted = 0;
    for (size_t at = on_leaving.find("\x1b_Ga=d,d=I"); at != std::string::npos;
         at = on_leaving.find("\x1b_Ga=d,d=I", at + 1)) {
      ++deleted;
    }
    EXPECT_EQ(deleted, c.shown == Shown::kitty ? kTextRows : 0);
    screen.set_mode(ScreenMode::graphics);
    screen.bitmap().draw_line({0, 199}, {639, 0});
    pty.machine->present();
    const std::string again = pty.take_output();
    EXPECT_EQ(again.find("\x1b[c"), std::string::npos);
    EXPECT_EQ(again.find(kKittyQuery), std::string::npos);
    expect_pictures(again, c.shown);
  }
}

TEST(TerminalDisplay, WindowChangeWhileTheTerminalIsAskedIsFollowedOnTheGraphicsScreen) {
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered ? "sixel answer" : "no answer");
    TerminalOnPty pty("", GraphicsChoice::automatic);
    Screen& screen = pty.machine->screen();
    write_text(screen, "Dialogue");
    screen.line_end();
    pty.machine->present();
    pty.take_output();
    // The window shrinks just as the program starts to plot; the kernel
    // tells only a terminal's own session, so the signal is raised here.
    pty.terminal.resize(20, 70);
    ASSERT_EQ(::raise(SIGWINCH), 0);
    if (answered) pty.type("\x1b[?62;4c");
    screen.set_mode(ScreenMode::graphics);
    // Rows 1 and 25 hold something: more than the window's 20 rows hold.
    screen.locate(1, 1);
    write_text(screen, "Top");
    screen.locate(kTextRows, 1);
    write_text(screen, "Bottom");
    pty.machine->present();
    const std::string graphics = pty.take_output();
    // Nothing is drawn over the transcript while the answer is awaited.
    EXPECT_EQ(before_graphics(graphics), "");
    EXPECT_EQ(asked(graphics),
              std::string(kKittyQuery) +
                  "\x1b[16t\x1b[14t\x1b[?2;4;0S\x1b]10;?\x1b\\\x1b]11;?\x1b\\\x1b[?2026$p\x1b[?2031$p\x1b[c");
    EXPECT_EQ(graphics.find("\x1bP") != std::string::npos, answered);
    EXPECT_NE(graphics.find(answered ? "Enlarge the terminal to 80 x 26" : "Enlarge the terminal to 80 x 25"),
              std::string::npos);
  }
}

// Where the terminal reports mode 2026, each update of the graphics screen
// is held and shown at once: the first picture and a step each come
// whole between the mode's set and reset. Elsewhere the mode is never sent.
TEST(TerminalDisplay, UpdatesAreSynchronizedOnlyWhereTheTerminalReportsTheMode) {
  constexpr std::string_view kBegin = "\x1b[?2026h";
  constexpr std::string_view kEnd = "\x1b[?2026l";
  for (const std::string_view report : {"\x1b[?2026;2$y", "\x1b[?2026;1$y", "\x1b[?2026;0$y", ""}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(report)));
    const bool synchronized = report == "\x1b[?2026;2$y" || report == "\x1b[?2026;1$y";
    TerminalOnPty pty("", GraphicsChoice::automatic);
    Screen& screen = pty.machine->screen();
    pty.type(std::string(report) + "\x1b[?62;4c");
    screen.set_mode(ScreenMode::graphics);
    screen.bitmap().draw_line({0, 0}, {639, 199});
    pty.machine->present();
    const std::string entered = pty.take_output();
    screen.bitmap().draw_line({0, 199}, {639, 0});
    pty.machine->present();
    const std::string step = pty.take_output();
    const size_t asked = entered.find("\x1b[c");
    ASSERT_NE(asked, std::string::npos);
    const std::string_view drawn = std::string_view(entered).substr(asked + 3);
    ASSERT_NE(drawn.find("\x1bP"), std::string_view::npos) << "no sixel picture";
    ASSERT_NE(step.find("\x1bP"), std::string::npos) << "no sixel band for the step";
    for (const std::string_view update : {drawn, std::string_view(step)}) {
      EXPECT_EQ(update.starts_with(kBegin), synchronized);
      EXPECT_EQ(update.ends_with(kEnd), synchronized);
      EXPECT_EQ(update.find(kBegin, 1), std::string_view::npos) << "an update split in two";
    }
    EXPECT_EQ(entered.substr(0, asked).find(kBegin), std::string::npos) << "the queries wait for no answer";
  }
}

// The reports of the colour theme are switched on only for pixel pictures
// on a terminal that knows them, and off again when the graphics screen is
// left; a report among the keys is no key. A report is followed wherever
// pixel pictures are shown (asked, unanswered here, nothing painted
// again); and where the reports were off meanwhile, the colours are asked
// again when the graphics screen is next shown.
TEST(TerminalDisplay, ThemeReportsAreOnOnlyForPixelPicturesWhereTheTerminalKnowsThem) {
  constexpr std::string_view kAskColours = "\x1b]10;?\x1b\\\x1b]11;?\x1b\\\x1b[c";
  struct Case {
    const char* name;
    std::string_view answers;
    bool on;       // the reports switched on
    bool follows;  // a report is followed
  };
  const Case cases[] = {
      {"sixel, the mode reset", "\x1b[?2031;2$y\x1b[?62;4c", true, true},
      {"sixel, the mode set", "\x1b[?2031;1$y\x1b[?62;4c", true, true},
      {"sixel, the mode not known", "\x1b[?2031;0$y\x1b[?62;4c", false, true},
      {"braille, the mode known", "\x1b[?2031;2$y\x1b[?62c", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOnPty pty("", GraphicsChoice::automatic);
    Screen& screen = pty.machine->screen();
    pty.type(c.answers);
    screen.set_mode(ScreenMode::graphics);
    screen.bitmap().draw_line({0, 0}, {639, 199});
    pty.machine->present();
    EXPECT_EQ(pty.take_output().find("\x1b[?2031h") != std::string::npos, c.on);

    pty.type("\x1b[C\x1b[?997;2n\x1b[D");
    EXPECT_EQ(pty.keys_until(Key::named(KeyName::left)),
              (std::vector<Key>{Key::named(KeyName::right), Key::named(KeyName::left)}));
    pty.machine->present();
    const std::string after_report = pty.take_output();
    const size_t asked = after_report.find(kAskColours);
    EXPECT_EQ(asked != std::string::npos, c.follows);
    if (asked != std::string::npos) {
      EXPECT_EQ(after_report.find("\x1bP", asked), std::string::npos) << "painted again without new colours";
    }

    screen.set_mode(ScreenMode::text);
    pty.machine->present();
    const std::string left = pty.take_output();
    EXPECT_EQ(left.find("\x1b[?2031l") != std::string::npos, c.on);
    screen.set_mode(ScreenMode::graphics);
    pty.machine->present();
    const std::string again = pty.take_output();
    EXPECT_EQ(again.find("\x1b[?2031h") != std::string::npos, c.on);
    EXPECT_EQ(again.find(kAskColours) != std::string::npos, c.on);
  }
}

}  // namespace
}  // namespace splane
