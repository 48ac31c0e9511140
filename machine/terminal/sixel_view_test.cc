#include "machine/terminal/sixel_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "common/testing/plot_screen.h"
#include "machine/testing/screen_text.h"
#include "machine/testing/sixel_test_support.h"

namespace splane {
namespace {

constexpr CellSize kCellOf8By16{8, 16};

Raster picture_of(const Screen& screen) { return sixel_picture(raster_of(screen)); }

Raster raster_from(int width, int height, const std::vector<std::string>& rows) {
  Raster raster{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height, 0)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) raster.points[static_cast<size_t>(y * width + x)] = rows[y][x] == '#' ? 1 : 0;
  }
  return raster;
}

TEST(SixelImage, DecodesBackToThePicturePointForPoint) {
  struct Case {
    const char* name;
    Raster picture;
  };
  PlotScreen plot;
  const Case cases[] = {
      // Runs long and short, a full column, a lone pixel, a row of sixels
      // cut short by the picture's height, a blank end of a row.
      {"small", raster_from(12, 8,
                            {"#######.#...",  //
                             "............", "#.#.#.#.#...", "#...........", "#....#......", "#...........",
                             "#...........", "############"})},
      {"plot", picture_of(plot.screen)},
      {"blank", picture_of(Screen())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "\x1b[H";
    append_sixel_image(bytes, c.picture, 0, c.picture.height, c.picture.width);
    SixelCanvas canvas(c.picture.height / 16 + 2, c.picture.width / 8 + 2, kCellOf8By16);
    canvas.feed(bytes);
    EXPECT_EQ(canvas.error(), "");
    EXPECT_EQ(first_mismatch(canvas, c.picture), "");
    ASSERT_EQ(canvas.images().size(), 1u);
    EXPECT_EQ(canvas.images()[0].width, c.picture.width);
    EXPECT_EQ(canvas.images()[0].height, c.picture.height);
  }
}

TEST(SixelImage, PartOfThePictureDecodesAtItsPlace) {
  PlotScreen plot;
  const Raster picture = picture_of(plot.screen);
  // Pixel rows 96 to 192 of the first 300 columns, placed at text row 7.
  std::string bytes = "\x1b[7;1H";
  append_sixel_image(bytes, picture, 96, 192, 300);
  SixelCanvas canvas(26, 80, kCellOf8By16);
  canvas.feed(bytes);
  ASSERT_EQ(canvas.error(), "");
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const bool inside = y >= 96 && y < 192 && x < 300;
      ASSERT_EQ(canvas.pixel(x, y).has_value(), inside) << x << "," << y;
      if (inside) {
        ASSERT_EQ(*canvas.pixel(x, y) == kForegroundColour, picture.point(x, y) == 1) << x << "," << y;
      }
    }
  }
}

TEST(SixelImage, BlankPictureIsRunLengthEncoded) {
  std::string bytes;
  const Raster blank = picture_of(Screen());
  append_sixel_image(bytes, blank, 0, blank.height, blank.width);
  // One repeat a row of sixels, 67 rows.
  EXPECT_LT(bytes.size(), 67u * 10 + 60);
}

TEST(ChangedBands, WholeUnitsOfRowsJoinedWhereTheyMeet) {
  const int height = 100;
  struct Case {
    const char* name;
    std::vector<int> changed;  // pixel rows
    PixelBand rows;            // the rows shown
    std::vector<PixelBand> bands;
  };
  const Case cases[] = {
      {"nothing changed", {}, {0, height}, {}},
      {"one row", {50}, {0, height}, {{48, 96}}},
      {"first and last row of a unit", {0, 47}, {0, height}, {{0, 48}}},
      {"neighbouring units join", {10, 60}, {0, height}, {{0, 96}}},
      {"units apart stay apart", {10, 99}, {0, height}, {{0, 48}, {96, 100}}},
      {"the last unit is cut at the height", {97}, {0, height}, {{96, 100}}},
      {"below the rows shown", {105}, {0, height}, {}},
      {"rows shown from further down: the units run from there", {70}, {20, height}, {{68, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<bool> changed(height + 10);
    for (const int row : c.changed) changed[static_cast<size_t>(row)] = true;
    EXPECT_EQ(changed_bands(changed, 48, c.rows), c.bands);
  }
}

// What a terminal of the given size shows after a redraw and an update of
// the view that follows the plot through one step of its cursor.
struct StepRun {
  StepRun(TerminalSize size, std::optional<CellSize> known_cell, CellSize real_cell)
      : canvas(size.rows, size.columns, real_cell) {
    view.resize(size, known_cell);
    std::string bytes;
    view.redraw(bytes);
    view.update(plot.screen, std::nullopt, bytes);
    canvas.feed(bytes);
    before = canvas.images().size();
    bytes.clear();
    plot.step_right(1);
    view.update(plot.screen, std::nullopt, bytes);
    canvas.feed(bytes);
  }
  std::vector<SixelImagePlace> step_images() const {
    return {canvas.images().begin() + static_cast<long>(before), canvas.images().end()};
  }
  PlotScreen plot;
  SixelView view;
  SixelCanvas canvas;
  size_t before = 0;
};

TEST(SixelView, StepResendsOnlyTheBandsThatChangedAtTheirTextRows) {
  struct Case {
    CellSize cell;
    TerminalSize size;
  };
  // Cells of 8 x 16 hold the picture in 25 rows; 10 x 20 and 7 x 13 make
  // bands of 3 and 6 text rows.
  for (const Case& c : {Case{kCellOf8By16, {26, 80}}, Case{{10, 20}, {24, 80}}, Case{{7, 13}, {40, 100}}}) {
    SCOPED_TRACE(std::to_string(c.cell.width) + " x " + std::to_string(c.cell.height));
    StepRun run(c.size, c.cell, c.cell);
    ASSERT_TRUE(run.view.fits());
    EXPECT_EQ(run.canvas.error(), "");
    EXPECT_EQ(first_mismatch(run.canvas, picture_of(run.plot.screen)), "");
    const int unit = std::lcm(c.cell.height, kPixelsPerSixel);
    EXPECT_EQ(run.view.band_unit(), unit);
    int rows_sent = 0;
    for (const SixelImagePlace& image : run.step_images()) {
      EXPECT_EQ((image.row - 1) * c.cell.height % unit, 0) << "a band that starts off a unit, at row " << image.row;
      EXPECT_EQ(image.column, 1);
      rows_sent += image.height;
    }
    EXPECT_FALSE(run.step_images().empty());
    // The marker's band, and the read-out's two rows, which may straddle two bands.
    EXPECT_LE(rows_sent, 3 * unit) << "the marker and the read-out, nothing more";
    EXPECT_LT(rows_sent, kSixelPictureHeight / 2);
  }
}

TEST(SixelView, WithoutTheCellSizeEveryUpdateResendsTheWholePicture) {
  StepRun run({30, 90}, std::nullopt, {9, 18});
  EXPECT_EQ(run.canvas.error(), "");
  EXPECT_EQ(first_mismatch(run.canvas, picture_of(run.plot.screen)), "");
  ASSERT_EQ(run.step_images().size(), 1u);
  EXPECT_EQ(run.step_images()[0].row, 1);
  EXPECT_EQ(run.step_images()[0].height, kSixelPictureHeight);
}

TEST(SixelView, NothingChangedSendsNothing) {
  PlotScreen plot;
  SixelView view;
  view.resize({26, 80}, kCellOf8By16);
  std::string bytes;
  view.update(plot.screen, std::nullopt, bytes);
  bytes.clear();
  view.update(plot.screen, std::nullopt, bytes);
  EXPECT_EQ(bytes, "");
}

TEST(SixelView, SmallWindowShowsWhatFitsAboveTheHint) {
  struct Case {
    TerminalSize size;
    int width;  // pixels of the picture shown
    int height;
  };
  // The plot holds text rows 4 to 24: 19 rows above the hint are too few,
  // and 60 columns leave out columns that hold something.
  for (const Case& c : {Case{{20, 80}, 640, 300}, Case{{26, 60}, 480, 396}}) {
    SCOPED_TRACE(std::to_string(c.size.rows) + " x " + std::to_string(c.size.columns));
    PlotScreen plot;
    SixelView view;
    view.resize(c.size, kCellOf8By16);
    std::string bytes;
    view.update(plot.screen, std::nullopt, bytes);
    view.redraw(bytes);
    EXPECT_FALSE(view.fits());
    SixelCanvas canvas(c.size.rows, c.size.columns, kCellOf8By16);
    canvas.feed(bytes);
    EXPECT_EQ(canvas.error(), "");
    EXPECT_EQ(first_mismatch(canvas, picture_of(plot.screen), c.width, c.height), "");
    EXPECT_FALSE(canvas.pixel(0, c.height).has_value());
    const std::string hint = "\x1b[" + std::to_string(c.size.rows) + "H\x1b[7m" +
                             std::string("Enlarge the terminal to 80 x 26 to see the whole screen")
                                 .substr(0, static_cast<size_t>(c.size.columns));
    EXPECT_NE(bytes.find(hint), std::string::npos);
  }
  EXPECT_EQ(sixel_enlarge_hint({6, 13}), "Enlarge the terminal to 107 x 31 to see the whole screen");
}

// The picture with the line cursor under a cell: its bottom line of points.
Raster with_line_cursor(Raster picture, LineCursor cursor) {
  for (int y = cursor.row * 16 - 2; y < cursor.row * 16; ++y) {
    for (int x = 8 * (cursor.column - 1); x < 8 * cursor.column; ++x) {
      picture.points[static_cast<size_t>(y * picture.width + x)] = 1;
    }
  }
  return picture;
}

// The pixel rows of a picture from `top` down, as a window shows them when
// it shows the picture from there.
Raster rows_from(const Raster& picture, int top) {
  Raster rows{picture.width, picture.height - top, {}};
  rows.points.assign(picture.points.begin() + static_cast<long>(top) * picture.width, picture.points.end());
  return rows;
}

TEST(SixelView, ShortWindowShowsTheLineTypedBelowWhatFits) {
  struct Case {
    int rows;
    bool hint;
    int top;         // first pixel row shown while the cursor runs
    int typing_top;  // and while the answer is typed
    int band_row;    // the terminal row where the band holding the screen's row 25 then starts
  };
  // The plot holds text rows 4 to 24, and 25 once the question is asked.
  // 24 rows of 16 pixels show text rows 2 to 25 throughout, and bands of
  // 48 pixels (3 rows) run from row 2. 20 rows have room above the hint
  // for 300 pixels, whole rows of sixels: the top, then the picture moved
  // up by whole text rows until its row 25 is in.
  for (const Case c : {Case{24, false, 16, 16, 22}, Case{20, true, 0, 112, 16}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows");
    const int shown_height = c.hint ? (c.rows - 1) * 16 / 6 * 6 : kSixelPictureHeight - c.top;
    PlotScreen plot;
    SixelView view;
    view.resize({c.rows, 80}, kCellOf8By16);
    SixelCanvas canvas(c.rows, 80, kCellOf8By16);
    std::string bytes;
    view.redraw(bytes);
    view.update(plot.screen, std::nullopt, bytes);
    plot.step_right(1);
    view.update(plot.screen, std::nullopt, bytes);
    canvas.feed(bytes);
    EXPECT_EQ(view.fits(), !c.hint);
    EXPECT_EQ(first_mismatch(canvas, rows_from(picture_of(plot.screen), c.top), 640, shown_height), "")
        << "while the cursor runs";

    print_at(plot.screen, 25, 40, "Redrawing ? Type Y if yes ? ");
    bytes.clear();
    view.update(plot.screen, LineCursor{25, 68}, bytes);
    canvas.feed(bytes);
    ASSERT_EQ(canvas.error(), "");
    EXPECT_EQ(first_mismatch(canvas, rows_from(with_line_cursor(picture_of(plot.screen), {25, 68}), c.typing_top)), "");
    EXPECT_EQ(bytes.find("Enlarge the terminal to 80 x 26") != std::string::npos, c.hint);

    // A typed character, a backspace: only the question's band is sent.
    plot.screen.begin_answer();
    for (const std::string_view answer : {"n", ""}) {
      plot.screen.show_answer(answer, answer.size());
      const size_t before = canvas.images().size();
      bytes.clear();
      const LineCursor cursor{25, plot.screen.column()};
      view.update(plot.screen, cursor, bytes);
      canvas.feed(bytes);
      ASSERT_EQ(canvas.images().size(), before + 1);
      EXPECT_EQ(canvas.images().back().row, c.band_row);
      EXPECT_EQ(first_mismatch(canvas, rows_from(with_line_cursor(picture_of(plot.screen), cursor), c.typing_top)), "");
    }

    // The answer read, the rows shown while the cursor ran come back;
    // enlarged, the whole picture.
    bytes.clear();
    view.update(plot.screen, std::nullopt, bytes);
    canvas.feed(bytes);
    EXPECT_EQ(first_mismatch(canvas, rows_from(picture_of(plot.screen), c.top), 640, shown_height), "");
    view.update(plot.screen, LineCursor{25, 68}, bytes);
    view.resize({26, 80}, kCellOf8By16);
    SixelCanvas enlarged(26, 80, kCellOf8By16);
    bytes.clear();
    view.redraw(bytes);
    enlarged.feed(bytes);
    EXPECT_EQ(enlarged.error(), "");
    EXPECT_EQ(first_mismatch(enlarged, with_line_cursor(picture_of(plot.screen), {25, 68})), "");
  }
}

// The picture as a terminal shows it at a scale: each pixel a square.
Raster scaled(const Raster& picture, int scale) {
  Raster out{picture.width * scale, picture.height * scale, {}};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) out.points.push_back(picture.point(x / scale, y / scale) ? 1 : 0);
  }
  return out;
}

// The plot at every window size, through a step of its cursor: the picture
// at the largest whole-number scale whose pixels fit, the band of text
// rows that holds something where the whole does not, decoded back pixel
// for pixel; a step resends only bands of whole text rows.
TEST(SixelView, EveryWindowSizeShowsThePictureAtTheLargestScaleThatFits) {
  struct Case {
    TerminalSize size;
    CellSize cell;
    int scale;
    int top;  // first pixel row of the picture shown: the plot's text rows 1 to 3 are empty
  };
  // With cells of 8 x 16 pixels, 400 rows of the picture at a scale need
  // 6 more for the last row of sixels: 80 x 24 and 80 x 25 show text rows
  // 2 to 25, and so do 160 x 50 at twice the size and 330 x 100 at four
  // times. Cells of 10 x 20 at 160 x 50 and 7 x 13 at 330 x 100 hold the
  // whole picture two and three times over; 7 x 13 at 366 x 124, four
  // times, where a band of whole sixel rows and text rows (78 pixels) is
  // not whole rows of the picture at the scale: the bands take 156.
  const Case cases[] = {
      {{24, 80}, kCellOf8By16, 1, 16},  {{25, 80}, kCellOf8By16, 1, 16},   {{30, 100}, kCellOf8By16, 1, 0},
      {{50, 160}, kCellOf8By16, 2, 16}, {{100, 330}, kCellOf8By16, 4, 16}, {{50, 160}, {10, 20}, 2, 0},
      {{100, 330}, {7, 13}, 3, 0},      {{124, 366}, {7, 13}, 4, 0},
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.size.columns) + "x" + std::to_string(c.size.rows) + "_cell_" +
                             std::to_string(c.cell.width) + "x" + std::to_string(c.cell.height);
    SCOPED_TRACE(name);
    PlotScreen plot;
    SixelView view;
    view.resize(c.size, c.cell);
    SixelCanvas canvas(c.size.rows, c.size.columns, c.cell);
    std::string bytes;
    view.redraw(bytes);
    view.update(plot.screen, std::nullopt, bytes);
    canvas.feed(bytes);
    const size_t before = canvas.images().size();
    bytes.clear();
    plot.step_right(1);
    view.update(plot.screen, std::nullopt, bytes);
    canvas.feed(bytes);
    const size_t step_bytes = bytes.size();

    EXPECT_TRUE(view.fits());
    EXPECT_EQ(view.scale(), c.scale);
    ASSERT_EQ(canvas.error(), "");
    EXPECT_EQ(first_mismatch(canvas, scaled(rows_from(picture_of(plot.screen), c.top), c.scale)), "");
    const int unit = std::lcm(std::lcm(c.cell.height, kPixelsPerSixel), c.scale);
    EXPECT_EQ(view.band_unit(), unit);
    int rows_sent = 0;
    for (size_t i = before; i < canvas.images().size(); ++i) {
      const SixelImagePlace& image = canvas.images()[i];
      EXPECT_EQ((image.row - 1) * c.cell.height % unit, 0) << "a band that starts off a unit, at row " << image.row;
      EXPECT_EQ(image.width, kSixelPictureWidth * c.scale);
      rows_sent += image.height;
    }
    EXPECT_GT(rows_sent, 0);
    // The marker's rows and the read-out's two text rows: three bands, or,
    // where the scale makes the bands finer than 48 rows of the picture,
    // as many rows as three such bands at the scale.
    EXPECT_LE(rows_sent, 3 * std::max(unit, 48 * c.scale)) << "the marker and the read-out, nothing more";
    EXPECT_NE(bytes.find("\x1bP"), std::string::npos);
    EXPECT_EQ(bytes.find("Enlarge"), std::string::npos);
    ::testing::Test::RecordProperty("bytes_cursor_step_" + name, std::to_string(step_bytes));
  }
}

// A window change redraws at the new scale, the line cursor with it.
TEST(SixelView, WindowChangeRedrawsAtTheNewScale) {
  PlotScreen plot;
  print_at(plot.screen, 25, 40, "Redrawing ? Type Y if yes ? ");
  SixelView view;
  view.resize({26, 80}, kCellOf8By16);
  std::string bytes;
  view.update(plot.screen, LineCursor{25, 68}, bytes);
  const Raster expected = with_line_cursor(picture_of(plot.screen), {25, 68});
  struct Case {
    TerminalSize size;
    int scale;
    int top;
  };
  for (const Case c : {Case{{51, 160}, 2, 0}, Case{{100, 330}, 4, 16}, Case{{24, 80}, 1, 16}, Case{{26, 80}, 1, 0}}) {
    SCOPED_TRACE(std::to_string(c.size.columns) + "x" + std::to_string(c.size.rows));
    view.resize(c.size, kCellOf8By16);
    bytes.clear();
    view.redraw(bytes);
    SixelCanvas canvas(c.size.rows, c.size.columns, kCellOf8By16);
    canvas.feed(bytes);
    EXPECT_EQ(view.scale(), c.scale);
    ASSERT_EQ(canvas.error(), "");
    EXPECT_EQ(first_mismatch(canvas, scaled(rows_from(expected, c.top), c.scale)), "");
  }
}

TEST(SixelView, LineTypedOnTheGraphicsScreenShowsItsCursorUnderTheCell) {
  PlotScreen plot;
  SixelView view;
  view.resize({26, 80}, kCellOf8By16);
  std::string bytes;
  view.redraw(bytes);
  view.update(plot.screen, LineCursor{25, 40}, bytes);
  SixelCanvas canvas(26, 80, kCellOf8By16);
  canvas.feed(bytes);
  ASSERT_EQ(canvas.error(), "");
  Raster expected = picture_of(plot.screen);
  for (int y = 398; y < 400; ++y) {
    for (int x = 312; x < 320; ++x) expected.points[static_cast<size_t>(y * expected.width + x)] = 1;
  }
  EXPECT_EQ(first_mismatch(canvas, expected), "");
  // The line read, the cursor goes.
  bytes.clear();
  view.update(plot.screen, std::nullopt, bytes);
  canvas.feed(bytes);
  EXPECT_EQ(first_mismatch(canvas, picture_of(plot.screen)), "");
}

// A wide window would show the picture at scale 2, 1280 x 800 pixels; a
// terminal that draws no image above 1000 x 1000 gets it at scale 1, one
// that draws up to 2000 x 2000 at scale 2. In the terminal's own colours.
TEST(SixelView, NoImageAboveTheTerminalsLimitAndEveryPixelInItsColours) {
  struct Case {
    const char* name;
    std::optional<PixelSize> limit;
    int scale;
  };
  const CellSize cell{9, 18};
  const PictureColours colours{{0, 0, 0}, {255, 255, 240}};
  for (const Case& c :
       {Case{"no limit stated", std::nullopt, 2}, Case{"xterm's default", PixelSize{1000, 1000}, 1},
        Case{"a larger limit", PixelSize{2000, 2000}, 2}, Case{"too short for scale 2", PixelSize{2000, 700}, 1}}) {
    SCOPED_TRACE(c.name);
    PlotScreen plot;
    SixelView view(colours, c.limit);
    view.resize({60, 160}, cell);
    view.reset();
    SixelCanvas canvas(60, 160, cell);
    std::string bytes;
    view.redraw(bytes);
    view.update(plot.screen, std::nullopt, bytes);
    plot.step_right(1);
    view.update(plot.screen, std::nullopt, bytes);
    canvas.feed(bytes);
    ASSERT_EQ(canvas.error(), "");
    EXPECT_EQ(view.scale(), c.scale);
    ASSERT_FALSE(canvas.images().empty());
    for (const SixelImagePlace& image : canvas.images()) {
      if (!c.limit) continue;
      EXPECT_LE(image.width, c.limit->width);
      EXPECT_LE(image.height, c.limit->height);
    }
    const Raster picture = picture_of(plot.screen);
    for (int y = 0; y < kSixelPictureHeight * c.scale; ++y) {
      for (int x = 0; x < kSixelPictureWidth * c.scale; ++x) {
        const std::optional<Colour> pixel = canvas.pixel(x, y);
        ASSERT_TRUE(pixel.has_value()) << x << "," << y;
        const bool on = picture.point(x / c.scale, y / c.scale);
        ASSERT_EQ(*pixel, on ? colours.foreground : colours.background) << x << "," << y;
      }
    }
  }
}

// The terminal was just cleared: a redraw before the first update sends no
// picture, and the first update sends the whole picture once.
TEST(SixelView, TheFirstPictureIsSentOnceAndNoBlankOneBeforeIt) {
  PlotScreen plot;
  SixelView view;
  view.resize({26, 80}, kCellOf8By16);
  for (int entry = 1; entry <= 2; ++entry) {
    SCOPED_TRACE(entry == 1 ? "first graphics screen" : "graphics screen entered again");
    view.reset();
    std::string bytes;
    view.redraw(bytes);
    EXPECT_EQ(bytes.find("\x1bP"), std::string::npos) << "a picture before the screen was seen";
    view.update(plot.screen, std::nullopt, bytes);
    SixelCanvas canvas(26, 80, kCellOf8By16);
    canvas.feed(bytes);
    EXPECT_EQ(canvas.error(), "");
    ASSERT_EQ(canvas.images().size(), 1u);
    EXPECT_EQ(first_mismatch(canvas, picture_of(plot.screen)), "");
    plot.step_right(1);
  }
}

}  // namespace
}  // namespace splane
