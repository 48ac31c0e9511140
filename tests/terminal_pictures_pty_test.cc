// Pictures on a pseudo-terminal, with the probe program as its own process:
// F12 saving the screen as a PNG file at any moment, and the graphics
// screen as sixel images where the terminal answers that it draws them.
// libvterm draws no sixel images, so those are decoded from the bytes the
// program wrote by the tests' own sixel decoder; the answers to the
// program's queries are typed by the test, as a terminal would send them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/scripted_session.h"
#include "machine/pictures/raster.h"
#include "machine/pictures/sixel.h"
#include "machine/testing/sixel_test_support.h"
#include "machine/testing/snapshot_test_support.h"
#include "tests/pty_run.h"
#include "tests/terminal_probe.h"

namespace splane {
namespace {

std::string probe_path() {
  const char* bin = std::getenv("SPLANE_BIN");
  return std::string(bin ? bin : ".") + "/terminal_probe";
}

// The screen the probe shows once it has taken this script (as the stream
// keyboard reads it), stopped where the script ends.
Screen model_screen(std::string_view script) {
  ScriptedSession session(script);
  session.run(run_terminal_probe);
  return session.machine().screen();
}

const std::string kAnswers = "Probe\n40\n";
constexpr std::string_view kStep = "\x1b[C";
constexpr std::string_view kF12 = "\x1b[24~";

bool has(const PtyRun& run, std::string_view bytes, size_t from = 0) {
  return run.output().find(bytes, from) != std::string::npos;
}

// The snapshot setting and the current directory for one run of the probe.
struct SnapshotPlace {
  SnapshotPlace(const std::optional<std::string>& directory, const std::filesystem::path& current)
      : previous(std::filesystem::current_path()) {
    if (directory) {
      ::setenv("SPLANE_SNAPSHOT_DIR", directory->c_str(), 1);
    } else {
      ::unsetenv("SPLANE_SNAPSHOT_DIR");
    }
    std::filesystem::current_path(current);
  }
  ~SnapshotPlace() {
    ::unsetenv("SPLANE_SNAPSHOT_DIR");
    std::filesystem::current_path(previous);
  }
  std::filesystem::path previous;
};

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
    ScratchDirectory scratch;
    const SnapshotPlace place(c.directory_set ? std::optional(scratch.path.string()) : std::nullopt, scratch.path);
    PtyRun run(probe_path(), kTextRows, kTextColumns);
    ASSERT_TRUE(run.wait_for_text(" Title of Plot   ? "));
    // Pressed in the middle of an answer, which arrives whole.
    run.type("Pro");
    run.type(kF12);
    run.type("be\r");
    ASSERT_TRUE(run.wait_for_text("Title: Probe"));
    run.type("40\r");
    ASSERT_TRUE(run.wait_for_text(": Press ESC to exit"));
    // Pressed while the cursor waits for a key, after one step.
    run.type(std::string(kStep) + std::string(kF12) + "\x1b");
    ASSERT_TRUE(run.wait_for_text("Redrawing ? Type Y if yes ? "));
    run.type("N\r");
    EXPECT_EQ(run.wait_exit(), 0);

    Screen at_title = model_screen("");
    for (const char32_t ch : std::u32string(U"Pro")) at_title.put_character(ch);
    const Raster text = raster_of(at_title);
    const Raster graphics = raster_of(model_screen(kAnswers + std::string(kStep) + "\n"));
    const std::string shown_dir = c.directory_set ? scratch.path.string() : ".";
    for (size_t n = 1; n <= c.pictures.size(); ++n) {
      const std::string name = "terminal_probe-" + std::to_string(n) + ".png";
      SCOPED_TRACE(name);
      if (n < 3) {
        EXPECT_EQ(first_mismatch(decode_png(scratch.path / name), c.pictures[n - 1] == "text" ? text : graphics), "");
      } else {
        EXPECT_TRUE(decode_png(scratch.path / name).read);
      }
      EXPECT_TRUE(run.terminal().shows("terminal_probe: screen saved as " + shown_dir + "/" + name));
    }
    const std::string after_last = "terminal_probe-" + std::to_string(c.pictures.size() + 1) + ".png";
    EXPECT_FALSE(std::filesystem::exists(scratch.path / after_last));
    EXPECT_TRUE(run.terminal().shows("Answer: N"));
  }
}

constexpr CellSize kCell{8, 16};
constexpr int kRows = 26;  // 25 rows of 16 pixels and the picture's last row of sixels

// The picture the terminal shows from the bytes the program wrote since
// `from`, on a window of the given cells.
SixelCanvas canvas_of(const PtyRun& run, size_t from, int rows, int columns, CellSize cell) {
  SixelCanvas canvas(rows, columns, cell);
  canvas.feed(std::string_view(run.output()).substr(from));
  return canvas;
}

Raster picture_of(std::string_view script) { return sixel_picture(raster_of(model_screen(script))); }

// What is wrong with the picture shown from `from` on (empty: it shows the
// expected picture, within the given width and height, every image whole).
std::string picture_problem(const PtyRun& run, size_t from, int rows, int columns, const Raster& expected,
                            int width = -1, int height = -1) {
  const SixelCanvas canvas = canvas_of(run, from, rows, columns, kCell);
  if (!canvas.error().empty()) return canvas.error();
  const std::string mismatch = first_mismatch(canvas, expected, width, height);
  return mismatch.empty() ? "" : "the pixel at " + mismatch + " differs";
}

constexpr std::string_view kAskDeviceAttributes = "\x1b[c";

// Answers the title and the count, which leads the probe to its plot, and
// waits for the question it asks the terminal on the way there; false if
// it never comes. Returns where the output of the plot starts.
bool reach_question(PtyRun& run, size_t& graphics_start) {
  if (!run.wait_for_text(" Title of Plot   ? ")) return false;
  run.type("Probe\r");
  if (!run.wait_for_text(" Number of points ? ")) return false;
  EXPECT_FALSE(has(run, kAskDeviceAttributes)) << "asked during the text dialogue";
  graphics_start = run.output().size();
  run.type("40\r");
  return run.wait_until([&] { return has(run, kAskDeviceAttributes, graphics_start); });
}

std::string steps(int count) {
  std::string script = kAnswers;
  for (int i = 0; i < count; ++i) script += std::string(kStep) + "\n";
  return script;
}

TEST(SixelPty, GraphicsScreenIsDrawnAsSixelImagesAndAStepResendsOnlyItsBands) {
  struct Case {
    const char* name;
    CellSize window_pixels;  // of a cell, as the window's size tells them
    bool asks_cell_size;
    std::string_view answer;
    bool bands;  // a step resends bands (else the whole picture)
  };
  const Case cases[] = {
      {"cell size from the window", kCell, false, "\x1b[?62;4;22c", true},
      {"cell size from its report", {}, true, "\x1b[6;16;8t\x1b[?62;4;22c", true},
      {"cell size unknown", {}, true, "\x1b[?62;4;22c", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyRun run(probe_path(), kRows, kTextColumns, {c.window_pixels, false});
    size_t graphics_start = 0;
    ASSERT_TRUE(reach_question(run, graphics_start));
    EXPECT_EQ(has(run, "\x1b[16t\x1b[c", graphics_start), c.asks_cell_size);
    // Keys typed while the answer comes stay typed: a step before it and one after.
    run.type(std::string(kStep) + std::string(c.answer) + std::string(kStep));
    const Raster plot = picture_of(steps(2));
    ASSERT_TRUE(run.wait_until([&] { return picture_problem(run, graphics_start, kRows, 80, plot).empty(); }))
        << picture_problem(run, graphics_start, kRows, 80, plot);
    EXPECT_TRUE(run.terminal().alternate_screen());
    EXPECT_TRUE(has(run, "\x1b[?8452h", graphics_start));

    const size_t step_start = run.output().size();
    const size_t images_before = canvas_of(run, graphics_start, kRows, 80, kCell).images().size();
    run.type(kStep);
    const Raster stepped = picture_of(steps(3));
    ASSERT_TRUE(run.wait_until([&] { return picture_problem(run, graphics_start, kRows, 80, stepped).empty(); }))
        << picture_problem(run, graphics_start, kRows, 80, stepped);
    const SixelCanvas canvas = canvas_of(run, graphics_start, kRows, 80, kCell);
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
    EXPECT_FALSE(has(run, "\xe2\xa0", step_start)) << "braille cells beside the picture";

    run.type("\x1b");
    run.type("N\r");
    EXPECT_EQ(run.wait_exit(), 0);
    EXPECT_TRUE(has(run, "\x1b[?8452l", step_start));
    EXPECT_FALSE(run.terminal().alternate_screen());
    EXPECT_TRUE(run.terminal().cursor_visible());
    EXPECT_TRUE(same_modes(run.modes(), run.modes_before()));
    EXPECT_TRUE(run.terminal().shows("Answer: N"));
  }
}

TEST(SixelPty, WindowTooSmallForThePictureShowsWhatFitsAndTheSizeItNeeds) {
  PtyRun run(probe_path(), kRows, kTextColumns, {kCell, false});
  size_t graphics_start = 0;
  ASSERT_TRUE(reach_question(run, graphics_start));
  run.type("\x1b[?62;4c");
  const Raster plot = picture_of(kAnswers);
  ASSERT_TRUE(run.wait_until([&] { return picture_problem(run, graphics_start, kRows, 80, plot).empty(); }))
      << picture_problem(run, graphics_start, kRows, 80, plot);

  size_t from = run.output().size();
  run.resize(20, 70);
  ASSERT_TRUE(run.wait_until([&] {
    return run.terminal().row_text(20) == "Enlarge the terminal to 80 x 26 to see the whole screen";
  })) << run.terminal().row_text(20);
  ASSERT_TRUE(run.wait_until([&] { return picture_problem(run, from, 20, 70, plot, 560, 300).empty(); }))
      << picture_problem(run, from, 20, 70, plot, 560, 300);

  from = run.output().size();
  run.resize(kRows, kTextColumns);
  ASSERT_TRUE(run.wait_until([&] { return picture_problem(run, from, kRows, 80, plot).empty(); }))
      << picture_problem(run, from, kRows, 80, plot);
  EXPECT_FALSE(run.terminal().shows("Enlarge"));
  run.type("\x1b");
  run.type("N\r");
  EXPECT_EQ(run.wait_exit(), 0);
}

TEST(SixelPty, WithoutSixelInTheAnswerOrWithoutAnAnswerTheScreenIsBraille) {
  struct Case {
    const char* name;
    std::string_view answer;       // empty: none comes
    const char* graphics_setting;  // SPLANE_GRAPHICS, or nullptr
    bool asked;
  };
  const Case cases[] = {
      {"answer without sixel", "\x1b[?62;22c", nullptr, true},
      {"no answer", "", nullptr, true},
      {"braille asked for", "", "braille", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.graphics_setting) ::setenv("SPLANE_GRAPHICS", c.graphics_setting, 1);
    PtyRun run(probe_path(), kRows, kTextColumns, {kCell, false});
    ::unsetenv("SPLANE_GRAPHICS");
    if (c.asked) {
      size_t graphics_start = 0;
      ASSERT_TRUE(reach_question(run, graphics_start));
    } else {
      ASSERT_TRUE(run.wait_for_text(" Title of Plot   ? "));
      run.type("Probe\r40\r");
    }
    // Typed at once, before the program has stopped waiting for an answer.
    run.type(std::string(kStep) + std::string(c.answer) + std::string(kStep));
    Screen plot = model_screen(steps(2));
    ASSERT_TRUE(run.wait_until([&] {
      return run.terminal().alternate_screen() && run.terminal().differences(plot).empty();
    })) << run.terminal().differences(plot);
    EXPECT_EQ(has(run, kAskDeviceAttributes), c.asked);
    EXPECT_FALSE(has(run, "\x1bP")) << "a sixel image";
    run.type("\x1b");
    ASSERT_TRUE(run.wait_for_text("Redrawing ? Type Y if yes ? "));
    run.type("N\r");
    EXPECT_EQ(run.wait_exit(), 0);
  }
}

TEST(SixelPty, ARunThatNeverPlotsNeverAsksTheTerminal) {
  // A count of 0 stops the probe before its plot, as the dialogue-only
  // programs end without one.
  PtyRun run(probe_path(), kRows, kTextColumns, {kCell, false});
  ASSERT_TRUE(run.wait_for_text(" Title of Plot   ? "));
  run.type("Probe\r0\r");
  ASSERT_TRUE(run.wait_for_text("Hit any key to return to system"));
  run.type("k");
  EXPECT_EQ(run.wait_exit(), 1);
  EXPECT_TRUE(run.terminal().shows("Division by zero in probe spacing"));
  EXPECT_FALSE(has(run, kAskDeviceAttributes));
  EXPECT_FALSE(has(run, "\x1b[16t"));
}

}  // namespace
}  // namespace splane
