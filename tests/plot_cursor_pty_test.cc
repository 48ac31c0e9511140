// The plot cursor on a pseudo-terminal, under gainphase (a Bode plot of
// 101 points): the keys beyond the arrows as terminals send them, clicks
// and the wheel at every braille scale, clicks on sixel and kitty pictures
// at more than one cell size, mapped from the cell or from the pixel, and
// the mouse reports on only while the plot is shown, off on every way out.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gainphase/gainphase.h"
#include "machine/model/bitmap.h"
#include "machine/model/utf8.h"
#include "machine/pictures/raster.h"
#include "machine/pictures/sixel.h"
#include "machine/testing/kitty_decoder.h"
#include "machine/testing/sixel_test_support.h"
#include "tests/pty_test_support.h"

namespace splane {
namespace {

const std::string kAnswers = std::string(kGainphaseToTitle) + "Probe\n";
constexpr int kPoints = 101;
constexpr std::string_view kRight = "\x1b[C";
constexpr int kLeftButton = 1, kWheelUp = 4, kWheelDown = 5;

void reach_plot(TerminalRun& run) {
  ASSERT_TRUE(run.wait_for_text("* Order of N(s) : ? "));
  run.pty.type(typed(kGainphaseToTitle));
  ASSERT_TRUE(run.wait_for_text(kGainphaseTitlePrompt));
  run.pty.type("Probe\r");
  ASSERT_TRUE(run.wait_for_text(": Press ESC to exit"));
}

// The keys as a script holds them, one a line.
std::string script_of(const std::vector<std::string>& keys) {
  std::string script = kAnswers;
  for (const std::string& key : keys) script += key + "\n";
  return script;
}

std::string joined(const std::vector<std::string>& keys) {
  std::string bytes;
  for (const std::string& key : keys) bytes += key;
  return bytes;
}

// Home, then steps to the point: the keys that lead the marker there.
std::vector<std::string> keys_to(int index) {
  std::vector<std::string> keys{"\x1b[H"};
  for (int i = 1; i < index; ++i) keys.emplace_back(kRight);
  return keys;
}

// The read-out of the model's screen (rows 15 and 16, columns 1 to 15).
std::string readout_row(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= 15; ++column) {
    const char32_t c = screen.cell(row, column);
    append_utf8(text, c == 0 ? U' ' : c);  // a cell never written shows a blank
  }
  return text;
}

bool same_picture(const Screen& a, const Screen& b) {
  for (int row = 0; row < kBitmapHeight; ++row) {
    for (int column = 0; column < kBitmapWidth; ++column) {
      if (a.bitmap().point(column, row) != b.bitmap().point(column, row)) return false;
    }
  }
  return true;
}

TEST(PlotCursorPty, HomeEndPageKeysAndCtrlArrowsAtBothEndsAndInTheMiddle) {
  const std::string home = "\x1b[H", end = "\x1b[F", page_up = "\x1b[5~", page_down = "\x1b[6~";
  const std::string ctrl_left = "\x1b[1;5D", ctrl_right = "\x1b[1;5C";
  const std::vector<std::string> middle(40, std::string(kRight));
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int index;  // where the marker ends
  };
  const auto then = [](std::vector<std::string> keys, std::initializer_list<std::string> more) {
    keys.insert(keys.end(), more);
    return keys;
  };
  const Case cases[] = {
      {"Home on the first point", {home}, 1},
      {"End", {end}, kPoints},
      {"End on the last point, in SS3 form", {end, "\x1bOF"}, kPoints},
      {"Home from the last point, in SS3 form", {end, "\x1bOH"}, 1},
      {"Page Down from the first point", {page_down}, 11},
      {"Page Down on the last point", {end, page_down}, kPoints},
      {"Page Up on the first point", {page_up}, 1},
      {"Page Up from the last point", {end, page_up}, kPoints - 10},
      {"Ctrl-Right from the first point", {ctrl_right}, 11},
      {"Ctrl-Right on the last point", {end, ctrl_right}, kPoints},
      {"Ctrl-Left on the first point", {ctrl_left}, 1},
      {"Ctrl-Left from the last point", {end, ctrl_left}, kPoints - 10},
      {"the middle: Page Down, Ctrl-Left, Page Up", then(middle, {page_down, ctrl_left, page_up}), 31},
      {"the middle: End and Home", then(middle, {end, home}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalRun run("gainphase");
    ASSERT_NO_FATAL_FAILURE(reach_plot(run));
    run.pty.type(joined(c.keys));
    // The script's keys, through the one decoder, lead to the same screen
    // as the steps to the point.
    const Screen model = graphics_model(run_gainphase, script_of(c.keys));
    const Screen stepped = graphics_model(run_gainphase, script_of(keys_to(c.index)));
    EXPECT_TRUE(same_picture(model, stepped));
    EXPECT_EQ(readout_row(model, 15), readout_row(stepped, 15));
    ASSERT_TRUE(run.wait_for_model(stepped, true)) << run.terminal.differences(stepped);
    run.pty.type("\x1b");
    ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
    run.pty.type("N\r");
    EXPECT_EQ(run.pty.wait_exit(), 0);
  }
}

// The screen column of a point: the Bode plot spreads its points evenly
// from the plot's left edge (-160) to its right edge (320).
int point_column(int index) {
  Bitmap window;
  window.set_window(-399, -299, 400, 300);
  return window.column_of(-160 + (index - 1) * 4.8);
}

// The point nearest a screen column, and whether no other is as near.
struct Nearest {
  int index = 1;
  bool alone = true;
};
Nearest nearest_across(int column) {
  Nearest nearest;
  int best = std::abs(point_column(1) - column);
  for (int i = 2; i <= kPoints; ++i) {
    const int distance = std::abs(point_column(i) - column);
    if (distance < best) nearest = {i, true};
    if (distance == best) nearest.alone = false;
    best = std::min(best, distance);
  }
  return nearest;
}

// A braille window and the terminal cells of one screen cell in it.
struct BrailleWindow {
  const char* name;
  int rows, columns;
  int across, down;
};

// The point a click at a terminal column means: the middle of its cell.
int screen_column_of(const BrailleWindow& w, int terminal_column) { return (2 * terminal_column - 1) * 4 / w.across; }
int terminal_column_of(const BrailleWindow& w, int screen_column) { return screen_column * w.across / 8 + 1; }

std::vector<std::string> rows_of(const TerminalRun& run) {
  std::vector<std::string> rows;
  for (int row = 1; row <= run.terminal.rows(); ++row) rows.push_back(run.terminal.row_text(row));
  return rows;
}

// The terminal as the arrows leave it with the marker on the point, read
// once the read-out of that point is shown.
std::vector<std::string> shown_after_keys(const PtyOptions& options, int index) {
  TerminalRun run("gainphase", options);
  reach_plot(run);
  run.pty.type(joined(keys_to(index)));
  const Screen model = graphics_model(run_gainphase, script_of(keys_to(index)));
  EXPECT_TRUE(run.wait_for_text(readout_row(model, 15)));
  return rows_of(run);
}

TEST(PlotCursorPty, AClickTakesTheNearestPointAndTheWheelStepsAtEveryBrailleScale) {
  const BrailleWindow windows[] = {
      {"braille 1 x 1", 25, 80, 1, 1}, {"braille 2 x 2", 50, 160, 2, 2}, {"braille 4 x 2", 50, 320, 4, 2}};
  for (const BrailleWindow& w : windows) {
    SCOPED_TRACE(w.name);
    PtyOptions options;
    options.window = {w.rows, w.columns, 0, 0};
    options.time_limit = std::chrono::milliseconds(5000);
    const int row = 100 * w.down / 8 + 1;  // the middle of the plot
    // Left of the first point, right of the last, and in the middle, on a
    // cell whose middle is nearest to one point alone.
    int middle = terminal_column_of(w, point_column(51));
    while (!nearest_across(screen_column_of(w, middle)).alone) ++middle;
    const int clicks[] = {terminal_column_of(w, point_column(1)) - 1, terminal_column_of(w, point_column(kPoints)) + 1,
                          middle};
    for (const int column : clicks) {
      const int index = nearest_across(screen_column_of(w, column)).index;
      SCOPED_TRACE("column " + std::to_string(column) + ", point " + std::to_string(index));
      if (column != middle) {
        EXPECT_EQ(index, column < middle ? 1 : kPoints);
      }
      const std::vector<std::string> expected = shown_after_keys(options, index);
      TerminalRun run("gainphase", options);
      ASSERT_NO_FATAL_FAILURE(reach_plot(run));
      ASSERT_TRUE(run.terminal.mouse_reports());
      run.pty.type(run.terminal.mouse(row, column, kLeftButton, true));
      run.pty.type(run.terminal.mouse(row, column, kLeftButton, false));
      EXPECT_TRUE(run.pty.wait_until([&] { return rows_of(run) == expected; }));
      if (column != middle) continue;
      // The wheel: one point on towards the user, one back away from him.
      run.pty.type(run.terminal.mouse(row, column, kWheelDown, true));
      const Screen on = graphics_model(run_gainphase, script_of(keys_to(index + 1)));
      EXPECT_TRUE(run.wait_for_text(readout_row(on, 15)));
      run.pty.type(run.terminal.mouse(row, column, kWheelUp, true));
      run.pty.type(run.terminal.mouse(row, column, kWheelUp, true));
      const Screen back = graphics_model(run_gainphase, script_of(keys_to(index - 1)));
      EXPECT_TRUE(run.wait_for_text(readout_row(back, 15)));
      run.pty.type("\x1b");
      ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
      run.pty.type("N\r");
      EXPECT_EQ(run.pty.wait_exit(), 0);
      expect_terminal_restored(run);
    }
  }
}

// A terminal that says it took the reports in pixels (mode 1016) places a
// click to the point: two neighbouring points inside one cell.
TEST(PlotCursorPty, AClickReportedInPixelsTakesThePointUnderThatPixel) {
  PtyOptions options;
  options.window = {25, 80, 8, 16};
  TerminalRun run("gainphase", options);
  ASSERT_NO_FATAL_FAILURE(reach_plot(run));
  EXPECT_TRUE(run.sent("\x1b[?1016h\x1b[?1016$p"));
  run.pty.type("\x1b[?1016;1$y");
  for (const int index : {99, 100, 1, kPoints}) {
    SCOPED_TRACE(index);
    // Pixels from 1 at the top left; a cell of 8 x 16 pixels shows 8 x 8 points.
    const int x = point_column(index) + 1, y = 100 * 2 + 1;
    run.pty.type("\x1b[<0;" + std::to_string(x) + ";" + std::to_string(y) + "M");
    const Screen model = graphics_model(run_gainphase, script_of(keys_to(index)));
    EXPECT_TRUE(run.wait_for_model(model, true)) << run.terminal.differences(model);
  }
  run.pty.type("\x1b");
  ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
  run.pty.type("N\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
}

constexpr int kPictureRows = 26;  // room below the sixel picture's last row

// Terminals that draw the graphics screen as pictures, on a window of
// cells of `cell` pixels: sixel images of `scale` terminal pixels a
// picture pixel on 80 x 26 cells, or kitty images scaled to the cells,
// `scale` terminal cells a screen cell each way, on 80 x 26 cells that
// many times over.
struct PictureTerminal {
  const char* name;
  bool kitty;
  CellSize cell;
  int scale;
  // Where the window's size tells no pixels: the terminal's answer that
  // tells the cell.
  std::string_view cell_answer = {};
};

// Terminal pixels across and down one point of the screen.
double pixels_across(const PictureTerminal& t) {
  return t.kitty ? t.scale * t.cell.width / 8.0 : t.scale * kSixelPointWidth;
}
double pixels_down(const PictureTerminal& t) {
  return t.kitty ? t.scale * t.cell.height / 8.0 : t.scale * kSixelPointHeight;
}
int window_rows(const PictureTerminal& t) { return t.kitty ? kPictureRows * t.scale : kPictureRows; }
int window_columns(const PictureTerminal& t) { return t.kitty ? kTextColumns * t.scale : kTextColumns; }

// How a report counts: in cells, or in pixels (each one pixel).
struct ReportUnit {
  double across;
  double down;
};

// The report (from 1) of the spot over the middle of a screen point, and
// the screen point under the middle of what a report names.
int report_of(int point, double pixels_a_point, double unit) {
  return static_cast<int>(std::floor((point + 0.5) * pixels_a_point / unit)) + 1;
}
int point_of(int report, double pixels_a_point, double unit) {
  return static_cast<int>(std::floor((report - 0.5) * unit / pixels_a_point));
}

PtyOptions picture_window(const PictureTerminal& t) {
  PtyOptions options;
  options.window = {window_rows(t), window_columns(t), t.cell_answer.empty() ? t.cell.width : 0,
                    t.cell_answer.empty() ? t.cell.height : 0};
  options.display_answers = false;  // the test answers for the terminal
  options.time_limit = std::chrono::milliseconds(5000);
  return options;
}

// The screen as the terminal's pictures show it from `from` on, point for
// point, or nullopt with what is wrong.
std::optional<Raster> pictured_screen(const TerminalRun& run, const PictureTerminal& t, size_t from,
                                      std::string& problem) {
  const std::string_view bytes = std::string_view(run.pty.output()).substr(from);
  if (t.kitty) {
    KittyScreen screen;
    screen.feed(bytes);
    // Each image holds a screen cell's 8 x 8 points a terminal cell.
    std::optional<Raster> shown = screen.picture(kTextRows * t.scale, kTextColumns * t.scale, 8 / t.scale, 8 / t.scale);
    problem = screen.error();
    return problem.empty() ? shown : std::nullopt;
  }
  SixelCanvas canvas(kPictureRows, kTextColumns, t.cell);
  canvas.feed(bytes);
  problem = canvas.error();
  if (!problem.empty()) return std::nullopt;
  Raster shown{kBitmapWidth, kBitmapHeight, {}};
  const double across = pixels_across(t), down = pixels_down(t);
  for (int row = 0; row < kBitmapHeight; ++row) {
    for (int column = 0; column < kBitmapWidth; ++column) {
      // Every pixel of the point in one colour, or the point is not shown.
      std::optional<Colour> colour;
      for (int y = static_cast<int>(row * down); y < static_cast<int>((row + 1) * down); ++y) {
        for (int x = static_cast<int>(column * across); x < static_cast<int>((column + 1) * across); ++x) {
          const std::optional<Colour> pixel =
              y < canvas.height() && x < canvas.width() ? canvas.pixel(x, y) : std::nullopt;
          if (!pixel || (colour && *pixel != *colour)) {
            problem = "the pixel at " + std::to_string(x) + "," + std::to_string(y) + " is not its point's";
            return std::nullopt;
          }
          colour = pixel;
        }
      }
      // Sixel colours go in whole percent: the nearer of the two.
      shown.points.push_back(colour->red > (kForegroundColour.red + kBackgroundColour.red) / 2 ? 1 : 0);
    }
  }
  return shown;
}

// What differs between the pictures shown and the screen the script leads
// to (empty: they are the same, point for point).
std::string picture_problem(const TerminalRun& run, const PictureTerminal& t, size_t from, const Screen& expected) {
  std::string problem;
  const std::optional<Raster> shown = pictured_screen(run, t, from, problem);
  if (!shown) return problem;
  const Raster want = raster_of(expected);
  for (int row = 0; row < want.height; ++row) {
    for (int column = 0; column < want.width; ++column) {
      if (shown->point(column, row) != want.point(column, row)) {
        return "the point at " + std::to_string(column) + "," + std::to_string(row) + " differs";
      }
    }
  }
  return "";
}

// The plot of kAnswers as the terminal's pictures; where the graphics
// screen's output starts.
void reach_pictured_plot(TerminalRun& run, const PictureTerminal& t, size_t& graphics_start) {
  ASSERT_TRUE(run.wait_for_text("* Order of N(s) : ? "));
  run.pty.type(typed(kGainphaseToTitle));
  ASSERT_TRUE(run.wait_for_text(kGainphaseTitlePrompt));
  graphics_start = run.pty.output().size();
  run.pty.type("Probe\r");
  ASSERT_TRUE(run.pty.wait_until([&] { return run.sent("\x1b[c", graphics_start); }));
  run.pty.type(t.cell_answer);
  run.pty.type(t.kitty ? "\x1b_Gi=31;OK\x1b\\\x1b[?62;4;22c" : "\x1b[?62;4c");
  const Screen plot = graphics_model(run_gainphase, kAnswers);
  ASSERT_TRUE(run.pty.wait_until([&] { return picture_problem(run, t, graphics_start, plot).empty(); }))
      << picture_problem(run, t, graphics_start, plot);
  ASSERT_TRUE(run.terminal.mouse_reports());
}

// A click on a sixel or kitty picture, reported in cells or (where the
// terminal confirms mode 1016) in pixels, takes the point nearest the
// spot: the picture, marker and read-out alike, is the one the arrow keys
// give. The marker starts on the first point and the clicks go middle,
// last, first, so each moves it and changes the read-out.
TEST(PlotCursorPty, AClickOnASixelOrKittyPictureTakesThePointAtEitherCellSize) {
  const PictureTerminal terminals[] = {
      {"sixel, cells of 8 x 16", false, {8, 16}, 1},
      {"sixel, cells of 10 x 20", false, {10, 20}, 1},
      {"sixel, cells of 16 x 32, shown twice as large", false, {16, 32}, 2},
      {"kitty, cells of 8 x 16", true, {8, 16}, 1},
      {"kitty, cells of 10 x 20", true, {10, 20}, 1},
      {"kitty, cells of 8 x 16, shown twice as large", true, {8, 16}, 2},
      {"sixel, cells of 10 x 20 told in an answer", false, {10, 20}, 1, "\x1b[6;20;10t"},
      {"kitty, cells of 10 x 20 told in an answer", true, {10, 20}, 1, "\x1b[6;20;10t"},
  };
  for (const PictureTerminal& t : terminals) {
    for (const bool in_pixels : {false, true}) {
      SCOPED_TRACE(std::string(t.name) + (in_pixels ? ", reported in pixels" : ", reported in cells"));
      TerminalRun run("gainphase", picture_window(t));
      size_t graphics_start = 0;
      ASSERT_NO_FATAL_FAILURE(reach_pictured_plot(run, t, graphics_start));
      ASSERT_TRUE(run.sent("\x1b[?1016h\x1b[?1016$p", graphics_start)) << "the window tells its cells' pixels";
      if (in_pixels) run.pty.type("\x1b[?1016;1$y");
      const ReportUnit unit = in_pixels
                                  ? ReportUnit{1, 1}
                                  : ReportUnit{static_cast<double>(t.cell.width), static_cast<double>(t.cell.height)};
      const double across = pixels_across(t);
      const auto point_under = [&](int report) { return nearest_across(point_of(report, across, unit.across)); };
      int middle = report_of(point_column(51), across, unit.across);
      while (!point_under(middle).alone) ++middle;
      const int clicks[] = {middle, report_of(point_column(kPoints), across, unit.across) + 1,
                            report_of(point_column(1), across, unit.across) - 1};
      const int row = report_of(100, pixels_down(t), unit.down);  // the middle of the plot
      std::string previous_readout = readout_row(graphics_model(run_gainphase, kAnswers), 15);
      for (const int column : clicks) {
        const int index = point_under(column).index;
        SCOPED_TRACE("report at column " + std::to_string(column) + ", point " + std::to_string(index));
        if (column != middle) {
          EXPECT_EQ(index, column < middle ? 1 : kPoints);
        }
        const Screen stepped = graphics_model(run_gainphase, script_of(keys_to(index)));
        const std::string readout = readout_row(stepped, 15);
        EXPECT_NE(readout, previous_readout) << "a click that leaves the read-out as it was shows nothing";
        previous_readout = readout;
        const std::string at = std::to_string(column) + ";" + std::to_string(row);
        run.pty.type("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
        EXPECT_TRUE(run.pty.wait_until([&] { return picture_problem(run, t, graphics_start, stepped).empty(); }))
            << picture_problem(run, t, graphics_start, stepped);
      }
      run.pty.type("\x1b");
      run.pty.type("N\r");
      EXPECT_EQ(run.pty.wait_exit(), 0);
      expect_terminal_restored(run);
    }
  }
}

// No report of the mouse reaches a typed answer, on the text screen (where
// the terminal reports none) or at the question on the graphics screen.
TEST(PlotCursorPty, AMouseReportPastedIntoAnAnswerIsDroppedWhole) {
  TerminalRun run("gainphase");
  ASSERT_TRUE(run.wait_for_text("* Order of N(s) : ? "));
  run.pty.type(typed(kGainphaseToTitle));
  ASSERT_TRUE(run.wait_for_text(kGainphaseTitlePrompt));
  EXPECT_FALSE(run.terminal.mouse_reports());
  run.pty.type("Pro\x1b[<0;10;3M\x1b[<0;10;3m\x1b[<65;1;1Mbe\r");
  const Screen plot = graphics_model(run_gainphase, kAnswers);
  ASSERT_TRUE(run.wait_for_model(plot, true)) << run.terminal.differences(plot);
  run.pty.type("\x1b");
  ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
  run.pty.type(run.terminal.mouse(10, 40, kLeftButton, true));
  run.pty.type("\x1b[<0;40;10MN\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
  EXPECT_TRUE(run.kept(std::string(kRedrawQuestion) + "N"));
  expect_terminal_restored(run);
}

TEST(PlotCursorPty, MouseReportsAreOffAfterEveryWayOutOfThePlot) {
  struct WayOut {
    const char* name;
    std::function<void(TerminalRun&)> leave;
    int status;
  };
  const WayOut ways[] = {
      {"ESC and the question answered",
       [](TerminalRun& run) {
         run.pty.type("\x1b");
         ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
         EXPECT_TRUE(run.terminal.mouse_reports()) << "the question is on the graphics screen";
         run.pty.type("Y\r");
         ASSERT_TRUE(run.wait_for_text("* (N)ormal or (B)ode Plot : ? "));
         EXPECT_FALSE(run.terminal.mouse_reports()) << "back on the text screen";
         run.pty.type("\x04");
       },
       1},
      {"Ctrl-C", [](TerminalRun& run) { run.pty.type("\x03"); }, 130},
      {"SIGTERM", [](TerminalRun& run) { run.pty.send_signal(SIGTERM); }, 128 + SIGTERM},
      {"SIGHUP", [](TerminalRun& run) { run.pty.send_signal(SIGHUP); }, 128 + SIGHUP},
  };
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    TerminalRun run("gainphase");
    ASSERT_NO_FATAL_FAILURE(reach_plot(run));
    EXPECT_TRUE(run.terminal.mouse_reports());
    way.leave(run);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(run.pty.wait_exit(), way.status);
    expect_terminal_restored(run);
  }
}

TEST(PlotCursorPty, CtrlZSwitchesTheReportsOffAndFgOnAgainWithTheClicksWorking) {
  TerminalRun run(TerminalRun::Path{kShell}, shell_options());
  ASSERT_NO_FATAL_FAILURE(start_from_shell(run, "gainphase"));
  ASSERT_NO_FATAL_FAILURE(reach_plot(run));
  ASSERT_TRUE(run.terminal.mouse_reports());
  run.pty.type("\x1a");
  ASSERT_TRUE(run.pty.wait_until([&] { return run.terminal.shows("Stopped") && !run.terminal.alternate_screen(); }));
  EXPECT_FALSE(run.terminal.mouse_reports()) << "the shell gets a terminal that reports no mouse";
  run.pty.type("fg\r");
  ASSERT_TRUE(run.pty.wait_until([&] { return run.terminal.alternate_screen() && run.terminal.mouse_reports(); }));
  const int column = terminal_column_of({"", 25, 80, 1, 1}, point_column(kPoints)) + 1;
  run.pty.type(run.terminal.mouse(13, column, kLeftButton, true));
  const Screen last = graphics_model(run_gainphase, script_of({"\x1b[F"}));
  EXPECT_TRUE(run.wait_for_model(last, true)) << run.terminal.differences(last);
  run.pty.type("\x1b");
  ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
  run.pty.type("N\r");
  ASSERT_TRUE(run.pty.wait_until([&] { return run.terminal.row_text(run.terminal.cursor_row()) == "$"; }));
  EXPECT_FALSE(run.terminal.mouse_reports());
  run.pty.type("exit\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
}

}  // namespace
}  // namespace splane
