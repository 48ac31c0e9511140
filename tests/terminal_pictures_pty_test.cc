// Pictures on a pseudo-terminal, under a real program (gainphase as its
// own process): F12 saving the screen as a PNG file at any moment, and the
// graphics screen as kitty or sixel images where the terminal answers that
// it draws them. libvterm draws neither, so they are decoded from the bytes
// the program sent by the tests' own decoders; the answers to the
// program's queries are typed by the test, as a terminal would send them.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "common/testing/csv_test_support.h"
#include "common/testing/scripted_session.h"
#include "gainphase/gainphase.h"
#include "machine/pictures/kitty.h"
#include "machine/pictures/raster.h"
#include "machine/pictures/sixel.h"
#include "machine/testing/kitty_decoder.h"
#include "machine/testing/sixel_test_support.h"
#include "machine/testing/snapshot_test_support.h"
#include "tests/pty_test_support.h"

namespace splane {
namespace {

const std::string kAnswers = std::string(kGainphaseToTitle) + "Probe\n";
constexpr std::string_view kF12 = "\x1b[24~";

// Answers the dialogue up to the title of the plot; false if its prompt
// never comes.
bool reach_title_prompt(TerminalRun& run) {
  if (!run.wait_for_text("* Order of N(s) : ? ")) return false;
  run.pty.type(typed(kGainphaseToTitle));
  return run.wait_for_text(kGainphaseTitlePrompt);
}

TEST(SnapshotKeyPty, SavesTheScreenAtAnyMomentAndTheListNamesEachPicture) {
  struct Case {
    const char* name;
    bool directory_set;
    std::vector<std::string> pictures;  // text, graphics at F12, graphics as left
  };
  const Case cases[] = {
      {"without the setting, into the current directory", false, {"text", "graphics"}},
      {"with the setting, into its directory, as well as on leaving", true, {"text", "graphics", "graphics"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    PtyOptions options;
    options.folder = scratch.path();
    options.environment = {
        {"SPLANE_SNAPSHOT_DIR", c.directory_set ? std::optional(scratch.path().string()) : std::nullopt}};
    TerminalRun run("gainphase", options);
    ASSERT_TRUE(reach_title_prompt(run));
    // Pressed in the middle of an answer, which arrives whole.
    run.pty.type("Pro");
    run.pty.type(kF12);
    run.pty.type("be\r");
    ASSERT_TRUE(run.wait_for_text(": Press ESC to exit"));
    // Pressed while the cursor waits for a key, after one step.
    run.pty.type(std::string(kStep) + std::string(kF12) + "\x1b");
    ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
    run.pty.type("N\r");
    EXPECT_EQ(run.pty.wait_exit(), 0);

    Screen at_title = model_screen(run_gainphase, kGainphaseToTitle);
    for (const char32_t ch : std::u32string(U"Pro")) at_title.put_character(ch);
    const Raster text = raster_of(at_title);
    const Raster graphics = raster_of(model_screen(run_gainphase, kAnswers + std::string(kStepLine)));
    const std::string shown_dir = c.directory_set ? scratch.path().string() : ".";
    for (size_t n = 1; n <= c.pictures.size(); ++n) {
      const std::string name = "gainphase-" + std::to_string(n) + ".png";
      SCOPED_TRACE(name);
      if (n < 3) {
        EXPECT_EQ(first_mismatch(decode_png(scratch.path() / name), c.pictures[n - 1] == "text" ? text : graphics), "");
      } else {
        EXPECT_TRUE(decode_png(scratch.path() / name).read);
      }
      EXPECT_TRUE(run.terminal.shows("gainphase: screen saved as " + shown_dir + "/" + name));
    }
    const std::string after_last = "gainphase-" + std::to_string(c.pictures.size() + 1) + ".png";
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / after_last));
    EXPECT_TRUE(run.kept(std::string(kRedrawQuestion) + "N"));
  }
}

// The table the program computes for its plot and its landmarks, exported
// in-process from the same answers through a pipe.
struct PlotTables {
  std::string points;
  std::string landmarks;
};
PlotTables plot_tables(const std::string& answers) {
  ScratchFolder folder;
  ScriptedSession session(answers);
  session.export_into("gainphase", folder.path());
  session.run(run_gainphase);
  return {folder.read("gainphase-1.csv"), folder.read("gainphase-2.csv")};
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(SnapshotKeyPty, AtAPlotAlsoSavesItsTableBesideThePictureAndOnTextNone) {
  struct Case {
    const char* name;
    bool export_set;    // SPLANE_EXPORT_DIR names the same folder
    bool key_at_title;  // F12 on the text screen first
    std::vector<std::string> files;
    int at_plot;  // the number of the picture F12 saves at the plot; the next one at the redraw question
  };
  // At the plot the picture, its table and its landmarks share one number.
  const auto plot_files = [](int n) {
    const std::string stem = "gainphase-" + std::to_string(n);
    return std::vector<std::string>{stem + "-landmarks.csv", stem + ".csv", stem + ".png"};
  };
  const auto with = [](std::vector<std::string> files, const std::vector<std::string>& more) {
    files.insert(files.end(), more.begin(), more.end());
    std::sort(files.begin(), files.end());
    return files;
  };
  // The export service's own files (the points, the landmarks) take the
  // first numbers: the files at F12 move on to a number free for all.
  const Case cases[] = {
      {"without an export folder", false, true, with({"gainphase-1.png"}, with(plot_files(2), plot_files(3))), 2},
      {"with the export folder the same", true, true,
       with({"gainphase-1.csv", "gainphase-1.png", "gainphase-2.csv"}, with(plot_files(3), plot_files(4))), 3},
      {"with the export folder the same, F12 at the plot only", true, false,
       with({"gainphase-1.csv", "gainphase-2.csv"}, with(plot_files(3), plot_files(4))), 3},
  };
  const PlotTables expected = plot_tables(kAnswers + "\x1b\nN\n");
  const CsvTable plot = parse_csv(expected.points);
  ASSERT_EQ(plot.rows.size(), 101U);
  EXPECT_EQ(csv_float(plot.rows.front()[0]), 0.1F);
  EXPECT_TRUE(expected.landmarks.starts_with("landmark,frequency,value,unit\n"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    PtyOptions options;
    options.folder = scratch.path();
    options.environment = {{"SPLANE_SNAPSHOT_DIR", std::nullopt},
                           {"SPLANE_EXPORT_DIR", c.export_set ? std::optional(scratch.path().string()) : std::nullopt}};
    TerminalRun run("gainphase", options);
    ASSERT_TRUE(reach_title_prompt(run));
    if (c.key_at_title) run.pty.type(kF12);  // on the text screen: a picture alone
    run.pty.type("Probe\r");
    ASSERT_TRUE(run.wait_for_text(": Press ESC to exit"));
    run.pty.type(std::string(kStep) + std::string(kF12) + "\x1b");
    ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
    // The question is asked on the plot: the plot is still shown.
    run.pty.type(kF12);
    run.pty.type("N\r");
    EXPECT_EQ(run.pty.wait_exit(), 0);

    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.files);
    for (const int n : {c.at_plot, c.at_plot + 1}) {
      const std::string stem = "gainphase-" + std::to_string(n);
      EXPECT_EQ(file_text(scratch.path() / (stem + ".csv")), expected.points) << stem;
      EXPECT_EQ(file_text(scratch.path() / (stem + "-landmarks.csv")), expected.landmarks) << stem;
    }
    const std::string at_plot = "./gainphase-" + std::to_string(c.at_plot);
    EXPECT_TRUE(run.terminal.shows("gainphase: frequency response saved as " + at_plot + ".csv"));
  }
}

constexpr CellSize kCell{8, 16};
constexpr int kRows = 26;  // 25 rows of 16 pixels and the picture's last row of sixels

// A window of 80 x 26 cells (of kCell pixels where the window tells them),
// the terminal's answers to the program's queries typed by the test.
PtyOptions sixel_window(CellSize window_pixels = kCell) {
  PtyOptions options;
  options.window = {kRows, kTextColumns, window_pixels.width, window_pixels.height};
  options.display_answers = false;
  return options;
}

// The picture the terminal shows from the bytes the program sent since
// `from`, on a window of the given cells.
SixelCanvas canvas_of(const TerminalRun& run, size_t from, int rows, int columns) {
  SixelCanvas canvas(rows, columns, kCell);
  canvas.feed(std::string_view(run.pty.output()).substr(from));
  return canvas;
}

Raster picture_of(std::string_view script) { return sixel_picture(raster_of(model_screen(run_gainphase, script))); }

// What is wrong with the picture shown from `from` on (empty: it shows the
// expected picture, within the given width and height, every image whole).
std::string picture_problem(const TerminalRun& run, size_t from, int rows, int columns, const Raster& expected,
                            int width = -1, int height = -1) {
  const SixelCanvas canvas = canvas_of(run, from, rows, columns);
  if (!canvas.error().empty()) return canvas.error();
  const std::string mismatch = first_mismatch(canvas, expected, width, height);
  return mismatch.empty() ? "" : "the pixel at " + mismatch + " differs";
}

bool shows_picture(TerminalRun& run, size_t from, int rows, int columns, const Raster& expected, int width = -1,
                   int height = -1) {
  return run.pty.wait_until([&] { return picture_problem(run, from, rows, columns, expected, width, height).empty(); });
}

constexpr std::string_view kAskDeviceAttributes = "\x1b[c";

// Answers the dialogue, which leads gainphase to its plot, and waits for
// the question it asks the terminal on the way there; false if it never
// comes. Returns where the output of the plot starts.
bool reach_question(TerminalRun& run, size_t& graphics_start) {
  if (!reach_title_prompt(run)) return false;
  EXPECT_FALSE(run.sent(kAskDeviceAttributes)) << "asked during the text dialogue";
  graphics_start = run.pty.output().size();
  run.pty.type("Probe\r");
  return run.pty.wait_until([&] { return run.sent(kAskDeviceAttributes, graphics_start); });
}

// The plot of kAnswers shown as sixel images: the question asked, the
// terminal answering that it draws them, and the whole picture on it.
void reach_sixel_plot(TerminalRun& run, size_t& graphics_start, Raster& plot) {
  ASSERT_TRUE(reach_question(run, graphics_start));
  run.pty.type("\x1b[?62;4c");
  plot = picture_of(kAnswers);
  ASSERT_TRUE(shows_picture(run, graphics_start, kRows, 80, plot))
      << picture_problem(run, graphics_start, kRows, 80, plot);
}

std::string steps(int count) {
  std::string script = kAnswers;
  for (int i = 0; i < count; ++i) script += kStepLine;
  return script;
}

TEST(SixelPty, GraphicsScreenIsDrawnAsSixelImagesAndAStepResendsOnlyItsBands) {
  struct Case {
    const char* name;
    CellSize window_pixels;  // of a cell, as the window's size tells them
    std::string_view answer;
    bool bands;  // a step resends bands (else the whole picture)
  };
  const Case cases[] = {
      {"cell size from the window", kCell, "\x1b[?62;4;22c", true},
      {"cell size from its report", {}, "\x1b[6;16;8t\x1b[?62;4;22c", true},
      {"cell size from the text area", {}, "\x1b[4;416;640t\x1b[?62;4;22c", true},
      {"cell size unknown", {}, "\x1b[?62;4;22c", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalRun run("gainphase", sixel_window(c.window_pixels));
    size_t graphics_start = 0;
    ASSERT_TRUE(reach_question(run, graphics_start));
    // The terminal's own figures are asked for even where the window gives one.
    EXPECT_TRUE(run.sent("\x1b[16t\x1b[14t", graphics_start));
    // Keys typed while the answer comes stay typed: a step before it and one after.
    run.pty.type(std::string(kStep) + std::string(c.answer) + std::string(kStep));
    const Raster plot = picture_of(steps(2));
    ASSERT_TRUE(shows_picture(run, graphics_start, kRows, 80, plot))
        << picture_problem(run, graphics_start, kRows, 80, plot);
    EXPECT_TRUE(run.terminal.alternate_screen());
    EXPECT_TRUE(run.sent("\x1b[?8452h", graphics_start));

    const size_t step_start = run.pty.output().size();
    const size_t images_before = canvas_of(run, graphics_start, kRows, 80).images().size();
    run.pty.type(kStep);
    const Raster stepped = picture_of(steps(3));
    ASSERT_TRUE(shows_picture(run, graphics_start, kRows, 80, stepped))
        << picture_problem(run, graphics_start, kRows, 80, stepped);
    const SixelCanvas canvas = canvas_of(run, graphics_start, kRows, 80);
    const std::vector<SixelImagePlace> step(canvas.images().begin() + static_cast<long>(images_before),
                                            canvas.images().end());
    ASSERT_FALSE(step.empty());
    for (const SixelImagePlace& image : step) {
      if (c.bands) {
        EXPECT_LT(image.height, kSixelPictureHeight);
        EXPECT_EQ((image.row - 1) * kCell.height % 48, 0) << "a band off a text row of the unit, at " << image.row;
      } else {
        EXPECT_EQ(image.row, 1);
        EXPECT_EQ(image.height, kSixelPictureHeight);
      }
    }
    EXPECT_EQ(step.size() == 1 && step[0].height == kSixelPictureHeight, !c.bands);
    EXPECT_FALSE(run.sent("\xe2\xa0", step_start)) << "braille cells beside the picture";

    run.pty.type("\x1b");
    run.pty.type("N\r");
    EXPECT_EQ(run.pty.wait_exit(), 0);
    EXPECT_TRUE(run.sent("\x1b[?8452l", step_start));
    expect_terminal_restored(run);
    EXPECT_TRUE(run.kept(std::string(kRedrawQuestion) + "N"));
  }
}

TEST(SixelPty, WindowTooSmallForThePictureShowsWhatFitsAndTheSizeItNeeds) {
  TerminalRun run("gainphase", sixel_window());
  size_t graphics_start = 0;
  Raster plot;
  ASSERT_NO_FATAL_FAILURE(reach_sixel_plot(run, graphics_start, plot));

  size_t from = run.pty.output().size();
  run.pty.resize(20, 70);
  ASSERT_TRUE(run.pty.wait_until([&] {
    return run.terminal.row_text(20) == "Enlarge the terminal to 80 x 26 to see the whole screen";
  })) << run.terminal.row_text(20);
  ASSERT_TRUE(shows_picture(run, from, 20, 70, plot, 560, 300)) << picture_problem(run, from, 20, 70, plot, 560, 300);

  from = run.pty.output().size();
  run.pty.resize(kRows, kTextColumns);
  ASSERT_TRUE(shows_picture(run, from, kRows, 80, plot)) << picture_problem(run, from, kRows, 80, plot);
  EXPECT_FALSE(run.terminal.shows("Enlarge"));
  run.pty.type("\x1b");
  run.pty.type("N\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
}

TEST(SixelPty, BurstOfInterruptsDuringRedrawsStillRestoresTheTerminal) {
  // A race between the interrupts and the output: run again and again.
  for (int run_number = 1; run_number <= 20; ++run_number) {
    SCOPED_TRACE(run_number);
    TerminalRun run("gainphase", sixel_window());
    size_t graphics_start = 0;
    Raster plot;
    ASSERT_NO_FATAL_FAILURE(reach_sixel_plot(run, graphics_start, plot));
    // Each window change redraws the whole picture; the interrupts come
    // while those are still on their way out.
    for (int change = 0; change < 30; ++change) {
      if (change % 2 == 0) {
        run.pty.resize(20, 70);
      } else {
        run.pty.resize(kRows, kTextColumns);
      }
    }
    run.pty.type(std::string(20, '\x03'));
    EXPECT_EQ(run.pty.wait_exit(), 130);
    expect_terminal_restored(run);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(SixelPty, StopInTheMiddleOfRedrawsDrawsThePictureAgainWholeAndNothingElse) {
  constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";
  for (int run_number = 1; run_number <= 5; ++run_number) {
    SCOPED_TRACE(run_number);
    TerminalRun run(TerminalRun::Path{kShell}, shell_options(sixel_window()));
    ASSERT_NO_FATAL_FAILURE(start_from_shell(run, "gainphase"));
    size_t graphics_start = 0;
    Raster plot;
    ASSERT_NO_FATAL_FAILURE(reach_sixel_plot(run, graphics_start, plot));
    for (int change = 0; change < 10; ++change) run.pty.resize(change % 2 == 0 ? 20 : kRows, kTextColumns);
    // kill -TSTP to the job, which leads its process group.
    ::kill(run.pty.foreground_group(), SIGTSTP);
    ASSERT_TRUE(run.pty.wait_until([&] {
      return run.terminal.shows("Stopped") && !run.terminal.alternate_screen() && run.terminal.cursor_visible();
    }));

    // Back in the foreground, it sends the rest of no picture broken off
    // and no picture on the shell's screen, only the graphics screen again,
    // whole, once it is back on it.
    const size_t continued = run.pty.output().size();
    run.pty.type("fg\r");
    ASSERT_TRUE(shows_picture(run, continued, kRows, 80, plot)) << picture_problem(run, continued, kRows, 80, plot);
    const size_t entered = run.pty.output().find(kEnterAlternateScreen, continued);
    ASSERT_NE(entered, std::string::npos);
    const std::string before_entering = run.pty.output().substr(continued, entered - continued);
    EXPECT_EQ(before_entering.find("\x1bP"), std::string::npos) << "a picture before the graphics screen";
    EXPECT_EQ(before_entering.find('#'), std::string::npos) << "the rest of a picture";
    EXPECT_TRUE(run.terminal.alternate_screen());
    run.pty.type("\x1b");
    run.pty.type("N\r");
    ASSERT_TRUE(run.pty.wait_until([&] { return run.terminal.row_text(run.terminal.cursor_row()) == "$"; }));
    EXPECT_FALSE(run.terminal.alternate_screen());
    EXPECT_TRUE(run.terminal.cursor_visible());
    run.pty.type("exit\r");
    EXPECT_EQ(run.pty.wait_exit(), 0);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(SixelPty, WithoutSixelInTheAnswerOrWithoutAnAnswerTheScreenIsBraille) {
  struct Case {
    const char* name;
    std::string_view answer;                      // empty: none comes
    std::optional<std::string> graphics_setting;  // SPLANE_GRAPHICS
    bool asked;
  };
  const Case cases[] = {
      {"answer without sixel", "\x1b[?62;22c", std::nullopt, true},
      {"no answer", "", std::nullopt, true},
      {"braille asked for", "", "braille", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyOptions options = sixel_window();
    options.environment = {{"SPLANE_GRAPHICS", c.graphics_setting}};
    TerminalRun run("gainphase", options);
    if (c.asked) {
      size_t graphics_start = 0;
      ASSERT_TRUE(reach_question(run, graphics_start));
    } else {
      ASSERT_TRUE(reach_title_prompt(run));
      run.pty.type("Probe\r");
    }
    // Typed at once, before the program has stopped waiting for an answer.
    run.pty.type(std::string(kStep) + std::string(c.answer) + std::string(kStep));
    const Screen plot = model_screen(run_gainphase, steps(2));
    ASSERT_TRUE(run.wait_for_model(plot, true)) << run.terminal.differences(plot);
    EXPECT_EQ(run.sent(kAskDeviceAttributes), c.asked);
    EXPECT_FALSE(run.sent("\x1bP")) << "a sixel image";
    run.pty.type("\x1b");
    ASSERT_TRUE(run.wait_for_text(kRedrawQuestion));
    run.pty.type("N\r");
    EXPECT_EQ(run.pty.wait_exit(), 0);
  }
}

TEST(SixelPty, ARunThatNeverPlotsNeverAsksTheTerminal) {
  struct Case {
    const char* program;
    std::string_view first_prompt;
    std::string_view answers;
    int status;
    std::string_view last_words;
  };
  const Case cases[] = {
      // Stopped before its plot.
      {"gainphase", "* Order of N(s) : ? ", kGainphaseDivisionByZero, 1, kGainphaseStop},
      // A program of dialogue only, to its end.
      {"factmul", "a and m :  ? ", "1,1\n999,0\n2,5\n999,0\n", 0, "* Order of Polynomial :  3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TerminalRun run(c.program, sixel_window());
    ASSERT_TRUE(run.wait_for_text(c.first_prompt));
    run.pty.type(typed(c.answers));
    if (c.status != 0) {
      ASSERT_TRUE(run.wait_for_text("Hit any key to return to system"));
      run.pty.type("k");
    }
    EXPECT_EQ(run.pty.wait_exit(), c.status);
    EXPECT_TRUE(run.kept(c.last_words));
    EXPECT_FALSE(run.sent(kAskDeviceAttributes));
    EXPECT_FALSE(run.sent("\x1b[16t"));
  }
}

constexpr std::string_view kKittyYes = "\x1b_Gi=31;OK\x1b\\";
constexpr std::string_view kKittyImage = "\x1b_Ga=T";
constexpr std::string_view kDeleteImage = "\x1b_Ga=d,d=I";

// What is wrong with the kitty images shown from `from` on, at one cell of
// 8 x 16 of their pixels (empty: they make the screen's snapshot raster,
// each of its points two pixels tall, point for point), on a window of
// `rows` x `columns` cells.
std::string kitty_problem(const TerminalRun& run, size_t from, std::string_view script, int rows = kTextRows,
                          int columns = kTextColumns, const PictureColours& colours = {}) {
  KittyScreen screen(colours);
  screen.feed(std::string_view(run.pty.output()).substr(from));
  // Each image holds a cell's 8 x 8 points, scaled by the terminal to the cell.
  const std::optional<Raster> shown = screen.picture(rows, columns, 8, 8);
  if (!shown) return screen.error();
  if (!screen.error().empty()) return screen.error();
  const Raster snapshot = raster_of(model_screen(run_gainphase, script));
  for (int y = 0; y < shown->height; ++y) {
    for (int x = 0; x < shown->width; ++x) {
      if (shown->point(x, y) != snapshot.point(x, y)) {
        return "the pixel at " + std::to_string(x) + "," + std::to_string(y) + " differs";
      }
    }
  }
  return "";
}

bool shows_kitty_picture(TerminalRun& run, size_t from, std::string_view script, int rows = kTextRows,
                         int columns = kTextColumns) {
  return run.pty.wait_until([&] { return kitty_problem(run, from, script, rows, columns).empty(); });
}

size_t count_of(std::string_view bytes, std::string_view part) {
  size_t count = 0;
  for (size_t at = bytes.find(part); at != std::string_view::npos; at = bytes.find(part, at + 1)) ++count;
  return count;
}

// Sixel colours go in whole percent.
bool same_in_sixel_percent(Colour a, Colour b) {
  const auto percent = [](std::uint8_t level) { return (level * 100 + 127) / 255; };
  return percent(a.red) == percent(b.red) && percent(a.green) == percent(b.green) && percent(a.blue) == percent(b.blue);
}

// What is wrong with the sixel picture on the canvas (empty: it shows every
// pixel of `plot` at `scale`, in `colours`).
std::string colour_problem(const SixelCanvas& canvas, const Raster& plot, const PictureColours& colours,
                           int scale = 1) {
  if (!canvas.error().empty()) return canvas.error();
  for (int y = 0; y < plot.height * scale; ++y) {
    for (int x = 0; x < plot.width * scale; ++x) {
      const Colour expected = plot.point(x / scale, y / scale) ? colours.foreground : colours.background;
      const std::optional<Colour> shown = canvas.pixel(x, y);
      if (!shown || !same_in_sixel_percent(*shown, expected)) {
        return "the pixel at " + std::to_string(x) + "," + std::to_string(y) + " is " +
               (shown ? std::to_string(shown->red) + " " + std::to_string(shown->green) + " " +
                            std::to_string(shown->blue)
                      : std::string("unpainted")) +
               " of " + std::to_string(canvas.images().size()) + " images";
      }
    }
  }
  return "";
}

// Scripted terminals that answer the program's queries about their cells,
// their limit, their colours and synchronized output: the plot and a step
// shown at the cell size they state, no image above the limit they state,
// every pixel in their colours, braille where the window's pixels cannot
// show the plot, and synchronized output only where reported.
TEST(SixelPty, PicturesFitWhatTheTerminalSaysOfItself) {
  struct Case {
    const char* name;
    PtyWindow window;  // cells, and a cell's pixels as the window's size tells them
    std::string_view answers;
    CellSize cell;  // the terminal's real cell
    PictureColours colours;
    std::optional<PixelSize> limit;
    int scale;
    bool braille;
    bool synchronized;
  };
  const PictureColours dark;
  const PictureColours light{{0, 0, 0}, {255, 255, 255}};
  const Case cases[] = {
      {"the window's figure a pixel too short, the cell size stated",
       {kRows, 80, 8, 15},
       "\x1b[6;16;8t\x1b[?62;4c",
       kCell,
       dark,
       std::nullopt,
       1,
       false,
       false},
      {"a light theme",
       {kRows, 80, 8, 16},
       "\x1b]10;rgb:0000/0000/0000\x1b\\\x1b]11;rgb:ffff/ffff/ffff\a\x1b[?62;4c",
       kCell,
       light,
       std::nullopt,
       1,
       false,
       false},
      {"a wide window and a limit of 1000 x 1000",
       {60, 200, 8, 16},
       "\x1b[?2;0;1000;1000S\x1b[?62;4c",
       kCell,
       dark,
       PixelSize{1000, 1000},
       1,
       false,
       false},
      {"a wide window and no limit stated",
       {60, 200, 8, 16},
       "\x1b[?62;4c",
       kCell,
       dark,
       std::nullopt,
       2,
       false,
       false},
      {"cells of 6 x 13 pixels, 80 x 25", {25, 80, 6, 13}, "\x1b[?62;4c", {6, 13}, dark, std::nullopt, 1, true, false},
      {"synchronized output reported",
       {kRows, 80, 8, 16},
       "\x1b[?2026;2$y\x1b[?62;4c",
       kCell,
       dark,
       std::nullopt,
       1,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyOptions options = sixel_window();
    options.window = c.window;
    TerminalRun run("gainphase", options);
    size_t graphics_start = 0;
    ASSERT_TRUE(reach_question(run, graphics_start));
    run.pty.type(c.answers);
    const std::string script = steps(1);
    run.pty.type(kStep);
    if (c.braille) {
      ASSERT_TRUE(run.wait_for_model(model_screen(run_gainphase, script), true));
      EXPECT_FALSE(run.sent("\x1bP", graphics_start)) << "a sixel image";
    } else {
      const Raster plot = sixel_picture(raster_of(model_screen(run_gainphase, script)));
      // Every pixel of the picture at its scale, in the terminal's colours.
      const auto problem = [&] {
        SixelCanvas canvas(c.window.rows, c.window.columns, c.cell);
        canvas.feed(std::string_view(run.pty.output()).substr(graphics_start));
        const std::string wrong = colour_problem(canvas, plot, c.colours, c.scale);
        if (!wrong.empty()) return wrong;
        for (const SixelImagePlace& image : canvas.images()) {
          if (c.limit && (image.width > c.limit->width || image.height > c.limit->height)) {
            return std::string("an image above the limit");
          }
          if ((image.row - 1) * c.cell.height % kPixelsPerSixel != 0) return std::string("a band off its row");
        }
        return std::string();
      };
      ASSERT_TRUE(run.pty.wait_until([&] { return problem().empty(); })) << problem();
      EXPECT_FALSE(run.sent("\xe2\xa0", graphics_start)) << "braille cells beside the picture";
    }
    EXPECT_EQ(run.sent("\x1b[?2026h", graphics_start), c.synchronized);
    run.pty.type("\x1b");
    run.pty.type("N\r");
    EXPECT_EQ(run.pty.wait_exit(), 0);
    expect_terminal_restored(run);
    EXPECT_FALSE(run.kept("rgb:")) << "an answer shown as text";
  }
}

// A terminal that takes the kitty query image and draws sixel images too
// (as WezTerm and Konsole do) gets kitty images: the whole screen at first,
// then for a step only the rows it changed; leaving deletes them all.
TEST(KittyPty, ATerminalThatTakesTheQueryGetsKittyImagesAndAStepResendsOnlyItsRows) {
  TerminalRun run("gainphase", sixel_window());
  size_t graphics_start = 0;
  ASSERT_TRUE(reach_question(run, graphics_start));
  EXPECT_TRUE(run.sent(std::string(kitty_query()) + "\x1b[16t", graphics_start)) << "the kitty query goes first";
  EXPECT_TRUE(run.sent(kAskDeviceAttributes, graphics_start));
  run.pty.type(std::string(kStep) + std::string(kKittyYes) + "\x1b[?62;4;22c" + std::string(kStep));
  ASSERT_TRUE(shows_kitty_picture(run, graphics_start, steps(2))) << kitty_problem(run, graphics_start, steps(2));
  EXPECT_TRUE(run.terminal.alternate_screen());

  const size_t step_start = run.pty.output().size();
  run.pty.type(kStep);
  ASSERT_TRUE(shows_kitty_picture(run, graphics_start, steps(3))) << kitty_problem(run, graphics_start, steps(3));
  const std::string_view step = std::string_view(run.pty.output()).substr(step_start);
  const size_t rows_resent = count_of(step, kKittyImage);
  EXPECT_GE(rows_resent, 1u);
  EXPECT_LT(rows_resent, static_cast<size_t>(kTextRows) / 2) << "a step resends only the rows it changed";
  std::printf("kitty: %zu bytes for one cursor step (%zu rows)\n", step.size(), rows_resent);
  EXPECT_FALSE(run.sent("\x1bP", graphics_start)) << "a sixel image";
  EXPECT_FALSE(run.sent("\xe2\xa0", graphics_start)) << "braille cells";

  // The question after the plot is on the graphics screen, in the picture.
  run.pty.type("\x1b");
  run.pty.type("N\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
  const std::string_view left = std::string_view(run.pty.output()).substr(step_start);
  const size_t normal_screen = left.find("\x1b[?1049l");
  ASSERT_NE(normal_screen, std::string_view::npos);
  EXPECT_EQ(count_of(left.substr(0, normal_screen), kDeleteImage), static_cast<size_t>(kTextRows))
      << "every row's image deleted before the normal screen comes back";
  expect_terminal_restored(run);
  EXPECT_TRUE(run.kept(std::string(kRedrawQuestion) + "N"));
}

// iTerm2 answers the kitty query and lists sixel graphics: it gets sixel
// images. Elsewhere the same answers get kitty images.
TEST(KittyPty, ITermThatDrawsBothGetsSixelImages) {
  for (const bool iterm : {true, false}) {
    SCOPED_TRACE(iterm ? "iTerm2" : "another terminal");
    PtyOptions options = sixel_window();
    options.environment = {{"TERM_PROGRAM", iterm ? "iTerm.app" : "WezTerm"}};
    TerminalRun run("gainphase", options);
    size_t graphics_start = 0;
    ASSERT_TRUE(reach_question(run, graphics_start));
    EXPECT_TRUE(run.sent(kitty_query(), graphics_start)) << "the kitty query is asked all the same";
    run.pty.type(std::string(kKittyYes) + "\x1b[?62;4;22c");
    if (iterm) {
      const Raster plot = picture_of(kAnswers);
      ASSERT_TRUE(shows_picture(run, graphics_start, kRows, 80, plot))
          << picture_problem(run, graphics_start, kRows, 80, plot);
      EXPECT_FALSE(run.sent(kKittyImage, graphics_start)) << "a kitty image";
    } else {
      ASSERT_TRUE(shows_kitty_picture(run, graphics_start, kAnswers)) << kitty_problem(run, graphics_start, kAnswers);
      EXPECT_FALSE(run.sent("\x1bP", graphics_start)) << "a sixel image";
    }
    run.pty.type("\x1b");
    run.pty.type("N\r");
    EXPECT_EQ(run.pty.wait_exit(), 0);
    expect_terminal_restored(run);
  }
}

// Any other answer to the query leaves the choice to the attributes, and
// none of it is ever typed into the program or shown.
TEST(KittyPty, ANoALateOrAGarbledAnswerKeepsSixelOrBrailleAsTheAttributesSay) {
  struct Case {
    const char* name;
    std::string_view answers;  // typed while the program waits for them
    std::string_view later;    // typed once the plot is shown, with a step
    bool sixel;
  };
  const Case cases[] = {
      {"no, with sixel", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;4c", "", true},
      {"no answer, without sixel", "\x1b[?62;22c", "", false},
      {"late, with sixel", "\x1b[?62;4c\x1b_Gi=31;OK\x1b\\", "\x1b_Gi=31;OK\x1b\\", true},
      {"late, without sixel", "\x1b[?62c", "\x1b_Gi=31;OK\x1b\\", false},
      {"garbage, with sixel", "\x1b_Gi=31;\x01\x7f\xfe OK garbage\x1b\\\x1b[?62;4c", "\x1b_G;;zz\x1b\\", true},
      {"garbage, without sixel", "\x1b_GOK junk\x1b\\\x1b[?62c", "\x1b_Gi=31;O", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalRun run("gainphase", sixel_window());
    size_t graphics_start = 0;
    ASSERT_TRUE(reach_question(run, graphics_start));
    run.pty.type(std::string(kStep) + std::string(c.answers) + std::string(kStep));
    if (c.sixel) {
      const Raster plot = picture_of(steps(2));
      ASSERT_TRUE(shows_picture(run, graphics_start, kRows, 80, plot))
          << picture_problem(run, graphics_start, kRows, 80, plot);
    } else {
      ASSERT_TRUE(run.wait_for_model(model_screen(run_gainphase, steps(2)), true));
    }
    // An answer after the wait reaches the keyboard, which drops it: the
    // step typed after it is the only key.
    const size_t later_start = run.pty.output().size();
    run.pty.type(std::string(c.later) + std::string(kStep));
    if (c.sixel) {
      const Raster plot = picture_of(steps(3));
      ASSERT_TRUE(shows_picture(run, graphics_start, kRows, 80, plot))
          << picture_problem(run, graphics_start, kRows, 80, plot);
      std::printf("sixel: %zu bytes for one cursor step\n", run.pty.output().size() - later_start);
    } else {
      const Screen plot = model_screen(run_gainphase, steps(3));
      ASSERT_TRUE(run.wait_for_model(plot, true)) << run.terminal.differences(plot);
      std::printf("braille: %zu bytes for one cursor step\n", run.pty.output().size() - later_start);
    }
    EXPECT_FALSE(run.sent(kKittyImage)) << "a kitty image";
    EXPECT_EQ(run.sent("\x1bP"), c.sixel) << "a sixel image";
    run.pty.type("\x1b");
    run.pty.type("N\r");
    EXPECT_EQ(run.pty.wait_exit(), 0);
    EXPECT_TRUE(run.kept(std::string(kRedrawQuestion) + "N"));
    EXPECT_FALSE(run.kept("OK")) << "an answer shown as text";
    EXPECT_FALSE(run.kept("i=31")) << "an answer shown as text";
    expect_terminal_restored(run);
  }
}

// Named in the setting, the pictures are drawn without the query image,
// and without asking the cell size, which kitty images do not need.
TEST(KittyPty, KittyImagesAskedForAreDrawnWithoutTheQueryImage) {
  PtyOptions options = sixel_window();
  options.environment = {{"SPLANE_GRAPHICS", "kitty"}};
  TerminalRun run("gainphase", options);
  ASSERT_TRUE(reach_title_prompt(run));
  const size_t graphics_start = run.pty.output().size();
  run.pty.type("Probe\r");
  ASSERT_TRUE(shows_kitty_picture(run, graphics_start, kAnswers)) << kitty_problem(run, graphics_start, kAnswers);
  EXPECT_FALSE(run.sent("\x1b[16t"));
  EXPECT_FALSE(run.sent(kitty_query()));

  // A smaller window: the images placed are deleted and the rows that fit
  // placed again, the last row saying how large to make it; then all again.
  size_t from = run.pty.output().size();
  run.pty.resize(20, 70);
  ASSERT_TRUE(run.pty.wait_until([&] {
    return run.terminal.row_text(20) == "Enlarge the terminal to 80 x 25 to see the whole screen";
  })) << run.terminal.row_text(20);
  ASSERT_TRUE(shows_kitty_picture(run, from, kAnswers, 19, 70)) << kitty_problem(run, from, kAnswers, 19, 70);
  EXPECT_EQ(count_of(std::string_view(run.pty.output()).substr(from), kDeleteImage), static_cast<size_t>(kTextRows));
  from = run.pty.output().size();
  run.pty.resize(kRows, kTextColumns);
  ASSERT_TRUE(shows_kitty_picture(run, from, kAnswers)) << kitty_problem(run, from, kAnswers);
  run.pty.type("\x1b");
  run.pty.type("N\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
  expect_terminal_restored(run);
}

// Ctrl-C on the graphics screen ends the program at once; kitty images
// are deleted before the normal screen comes back, on the way out the
// signal takes.
TEST(KittyPty, CtrlCOnTheGraphicsScreenDeletesTheKittyImages) {
  for (const char* graphics : {"kitty", "braille"}) {
    SCOPED_TRACE(graphics);
    PtyOptions options = sixel_window();
    options.environment = {{"SPLANE_GRAPHICS", graphics}};
    TerminalRun run("gainphase", options);
    ASSERT_TRUE(reach_title_prompt(run));
    const size_t graphics_start = run.pty.output().size();
    run.pty.type("Probe\r");
    if (std::string_view(graphics) == "kitty") {
      ASSERT_TRUE(shows_kitty_picture(run, graphics_start, kAnswers)) << kitty_problem(run, graphics_start, kAnswers);
    } else {
      ASSERT_TRUE(run.wait_for_model(model_screen(run_gainphase, kAnswers), true));
    }
    const size_t stop_start = run.pty.output().size();
    run.pty.type("\x03");
    EXPECT_EQ(run.pty.wait_exit(), 130);
    const std::string_view stop = std::string_view(run.pty.output()).substr(stop_start);
    const size_t deleted = stop.find("\x1b_Ga=d,d=A,q=2\x1b\\");
    const size_t normal_screen = stop.find("\x1b[?1049l");
    ASSERT_NE(normal_screen, std::string_view::npos);
    if (std::string_view(graphics) == "kitty") {
      EXPECT_LT(deleted, normal_screen) << "the images deleted before the normal screen";
    } else {
      EXPECT_EQ(deleted, std::string_view::npos);
    }
    expect_terminal_restored(run);
  }
}

constexpr std::string_view kThemeReportsKnown = "\x1b[?2031;2$y";
constexpr std::string_view kSetThemeReports = "\x1b[?2031h";
// The colours asked again, with the device attributes after them.
constexpr std::string_view kAskColours = "\x1b]10;?\x1b\\\x1b]11;?\x1b\\\x1b[c";
constexpr std::string_view kDarkTheme = "\x1b[?997;1n";
constexpr std::string_view kLightTheme = "\x1b[?997;2n";
const PictureColours kLight{{0, 0, 0}, {255, 255, 255}};
const PictureColours kDark{{200, 200, 200}, {30, 30, 30}};
constexpr std::string_view kLightAnswers =
    "\x1b]10;rgb:0000/0000/0000\x1b\\\x1b]11;rgb:ffff/ffff/ffff\x1b\\\x1b[?62;4c";
constexpr std::string_view kDarkAnswers = "\x1b]10;rgb:c8c8/c8c8/c8c8\a\x1b]11;rgb:1e1e/1e1e/1e1e\a\x1b[?62;4c";

// The first `rows` text rows of a sixel picture.
Raster top_rows(Raster picture, int rows) {
  picture.height = rows * kSixelPictureHeight / kTextRows;
  picture.points.resize(static_cast<size_t>(picture.width) * picture.height);
  return picture;
}

// What is wrong with the picture shown, in sixel images from `sixel_from`
// on or in kitty images from `kitty_from` on (empty: it shows the screen
// of the script in the colours, on the first `rows` text rows).
std::string theme_problem(const TerminalRun& run, bool kitty, size_t sixel_from, size_t kitty_from,
                          std::string_view script, const PictureColours& colours, int rows = kTextRows) {
  if (kitty) {
    if (rows == kTextRows) return kitty_problem(run, kitty_from, script, kTextRows, kTextColumns, colours);
    // A line is typed on the last row: every row placed again, in the colours.
    KittyScreen screen(colours);
    screen.feed(std::string_view(run.pty.output()).substr(kitty_from));
    if (!screen.error().empty()) return screen.error();
    return screen.images().size() == static_cast<size_t>(kTextRows) ? "" : "not every row placed again";
  }
  const SixelCanvas canvas = canvas_of(run, sixel_from, kRows, kTextColumns);
  return colour_problem(canvas, top_rows(picture_of(script), rows), colours);
}

// A terminal that reports the changes of its colour theme: the pictures
// follow each change, asked its colours again, at the plot cursor and in a
// line typed on the plot; a report is never a key, and one that gets no
// answer leaves the picture as it is.
TEST(ThemePty, PicturesFollowTheTerminalsThemeAsItReportsItsChanges) {
  for (const bool kitty : {false, true}) {
    SCOPED_TRACE(kitty ? "kitty" : "sixel");
    TerminalRun run("gainphase", sixel_window());
    size_t graphics_start = 0;
    ASSERT_TRUE(reach_question(run, graphics_start));
    EXPECT_TRUE(run.sent("\x1b[?2031$p\x1b[c", graphics_start));
    run.pty.type(std::string(kThemeReportsKnown) + (kitty ? std::string(kKittyYes) : "") + std::string(kDarkAnswers));
    const auto shows = [&](size_t kitty_from, std::string_view script, const PictureColours& colours,
                           int rows = kTextRows) {
      return run.pty.wait_until(
          [&] { return theme_problem(run, kitty, graphics_start, kitty_from, script, colours, rows).empty(); });
    };
    ASSERT_TRUE(shows(graphics_start, kAnswers, kDark))
        << theme_problem(run, kitty, graphics_start, graphics_start, kAnswers, kDark);
    EXPECT_TRUE(run.sent(kSetThemeReports, graphics_start));

    // Light, at the cursor: the picture painted again in the new colours,
    // and a step after it in them too.
    size_t changed = run.pty.output().size();
    run.pty.type(kLightTheme);
    ASSERT_TRUE(run.pty.wait_until([&] { return run.sent(kAskColours, changed); }));
    run.pty.type(kLightAnswers);
    ASSERT_TRUE(shows(changed, kAnswers, kLight))
        << theme_problem(run, kitty, graphics_start, changed, kAnswers, kLight);
    run.pty.type(kStep);
    ASSERT_TRUE(shows(changed, steps(1), kLight))
        << theme_problem(run, kitty, graphics_start, changed, steps(1), kLight);

    // A report that gets no answer: asked, then nothing painted again.
    size_t unanswered = run.pty.output().size();
    run.pty.type(std::string(kDarkTheme) + std::string(kStep));
    ASSERT_TRUE(shows(changed, steps(2), kLight))
        << theme_problem(run, kitty, graphics_start, changed, steps(2), kLight);
    EXPECT_TRUE(run.sent(kAskColours, unanswered));

    // Dark again, while the question after the plot is typed on it: the
    // report comes after the key that leaves the cursor, so the line
    // being typed meets it.
    changed = run.pty.output().size();
    run.pty.type("\x1b" + std::string(kDarkTheme));
    ASSERT_TRUE(run.pty.wait_until([&] { return run.sent(kAskColours, changed); }));
    const size_t asked = run.pty.output().find(kAskColours, changed);
    run.pty.type(kDarkAnswers);
    const std::string at_question = steps(2) + "\x1b\n";
    ASSERT_TRUE(shows(asked, at_question, kDark, kTextRows - 1))
        << theme_problem(run, kitty, graphics_start, asked, at_question, kDark, kTextRows - 1);
    run.pty.type(std::string(kLightTheme) + "N\r");
    EXPECT_EQ(run.pty.wait_exit(), 0);
    EXPECT_TRUE(run.kept(std::string(kRedrawQuestion) + "N"));
    EXPECT_FALSE(run.kept("997")) << "a report shown as text";
    expect_terminal_restored(run);
  }
}

// Mode 2031 is switched off again on every way out of the plot: leaving
// it, the ending signals, and an abort, which takes the prepared way out.
TEST(ThemePty, TheThemeReportsAreSwitchedOffOnEveryWayOut) {
  struct Case {
    const char* name;
    std::function<void(TerminalRun&)> leave;
    int status;
  };
  const Case cases[] = {
      {"the plot left", [](TerminalRun& run) { run.pty.type("\x1bN\r"); }, 0},
      {"Ctrl-C", [](TerminalRun& run) { run.pty.type("\x03"); }, 128 + SIGINT},
      {"SIGTERM", [](TerminalRun& run) { run.pty.send_signal(SIGTERM); }, 128 + SIGTERM},
      {"SIGHUP", [](TerminalRun& run) { run.pty.send_signal(SIGHUP); }, 128 + SIGHUP},
      {"an abort", [](TerminalRun& run) { run.pty.send_signal(SIGABRT); }, 128 + SIGABRT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalRun run("gainphase", sixel_window());
    size_t graphics_start = 0;
    ASSERT_TRUE(reach_question(run, graphics_start));
    run.pty.type(std::string(kThemeReportsKnown) + "\x1b[?62;4c");
    ASSERT_TRUE(shows_picture(run, graphics_start, kRows, 80, picture_of(kAnswers)));
    ASSERT_TRUE(theme_reports_on(run.pty.output()));
    c.leave(run);
    EXPECT_EQ(run.pty.wait_exit(), c.status);
    EXPECT_FALSE(theme_reports_on(run.pty.output()));
    expect_terminal_restored(run);
  }
}

// Ctrl-Z gives the terminal back without the reports; back in the
// foreground they are on again, and since a change while stopped went
// unreported, the colours are asked again at the next key.
TEST(ThemePty, AStopSwitchesTheThemeReportsOffAndTheContinueAsksTheColoursAgain) {
  TerminalRun run(TerminalRun::Path{kShell}, shell_options(sixel_window()));
  ASSERT_NO_FATAL_FAILURE(start_from_shell(run, "gainphase"));
  size_t graphics_start = 0;
  ASSERT_TRUE(reach_question(run, graphics_start));
  run.pty.type(std::string(kThemeReportsKnown) + "\x1b[?62;4c");
  ASSERT_TRUE(shows_picture(run, graphics_start, kRows, 80, picture_of(kAnswers)));
  ::kill(run.pty.foreground_group(), SIGTSTP);
  ASSERT_TRUE(run.pty.wait_until([&] { return run.terminal.shows("Stopped") && !run.terminal.alternate_screen(); }));
  EXPECT_FALSE(theme_reports_on(run.pty.output()));

  const size_t continued = run.pty.output().size();
  run.pty.type("fg\r");
  ASSERT_TRUE(shows_picture(run, continued, kRows, 80, picture_of(kAnswers)));
  EXPECT_TRUE(theme_reports_on(run.pty.output()));
  const size_t stepped = run.pty.output().size();
  run.pty.type(kStep);
  ASSERT_TRUE(run.pty.wait_until([&] { return run.sent(kAskColours, stepped); }));
  run.pty.type(kLightAnswers);
  const auto problem = [&] {
    return colour_problem(canvas_of(run, continued, kRows, kTextColumns), picture_of(steps(1)), kLight);
  };
  ASSERT_TRUE(run.pty.wait_until([&] { return problem().empty(); })) << problem();
  run.pty.type("\x1bN\r");
  ASSERT_TRUE(run.pty.wait_until([&] { return run.terminal.row_text(run.terminal.cursor_row()) == "$"; }));
  EXPECT_FALSE(theme_reports_on(run.pty.output()));
  run.pty.type("exit\r");
  EXPECT_EQ(run.pty.wait_exit(), 0);
}

}  // namespace
}  // namespace splane
