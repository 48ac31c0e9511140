#include "machine/terminal/kitty_view.h"

#include <gtest/gtest.h>

#include "common/testing/plot_screen.h"
#include "machine/testing/kitty_decoder.h"
#include "machine/testing/screen_text.h"

namespace splane {
namespace {

void take_bytes(KittyScreen& terminal, const std::string& bytes) {
  terminal.feed(bytes);
  ASSERT_EQ(terminal.error(), "");
}

// The rows of the screen's picture the terminal shows, from `first_row`
// on, as the placed images hold them.
void expect_shows(const KittyScreen& terminal, const Raster& picture, int first_row, int rows, int columns, int k) {
  for (int row = first_row; row < first_row + rows; ++row) {
    const auto found = terminal.images().find(kFirstRowImage + row);
    ASSERT_NE(found, terminal.images().end()) << "row " << row;
    const PlacedKittyImage& image = found->second;
    EXPECT_EQ(image.row, (row - first_row) * k + 1) << row;
    EXPECT_EQ(image.column, 1);
    EXPECT_EQ(image.columns, columns * k);
    EXPECT_EQ(image.rows, k);
    ASSERT_EQ(image.points.width, columns * 8);
    // One pixel a point: the picture's pixel rows come two to a point.
    ASSERT_EQ(image.points.height, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < columns * 8; ++x) {
        ASSERT_EQ(image.points.point(x, y), picture.point(x, (row - 1) * 16 + 2 * y)) << row << " " << x << "," << y;
      }
    }
  }
}

TEST(KittyView, ThePlotIsShownRowByRowAndAStepResendsOnlyWhatChanged) {
  PlotScreen plot;
  KittyView view;
  view.resize({25, 80});
  KittyScreen terminal;
  std::string out;
  view.update(plot.screen, std::nullopt, out);
  take_bytes(terminal, out);
  EXPECT_EQ(terminal.images().size(), 25u);
  expect_shows(terminal, pixel_picture(plot.screen, std::nullopt), 1, 25, 80, 1);

  plot.step_right(1);
  out.clear();
  view.update(plot.screen, std::nullopt, out);
  const size_t resent = decode_kitty_commands(out).size();
  EXPECT_GE(resent, 2u);  // the read-out's two rows at least
  EXPECT_LE(resent, 5u);  // and the marker's rows, not the whole screen
  EXPECT_LT(out.size(), 8000u) << "bytes for one cursor step";
  take_bytes(terminal, out);
  expect_shows(terminal, pixel_picture(plot.screen, std::nullopt), 1, 25, 80, 1);

  out.clear();
  view.update(plot.screen, std::nullopt, out);
  EXPECT_EQ(out, "");  // nothing changed, nothing sent
}

// The plot leaves its first row empty, so a window short of a whole
// multiple of 25 rows still shows every row that holds something, as the
// braille view does: 80 x 24 at full size, 240 x 49 at twice.
TEST(KittyView, EachWindowShowsTheHeldRowsAtTheLargestWholeNumberScale) {
  struct Case {
    TerminalSize size;
    int scale;
    int first_row;
    int rows;
  };
  const Case cases[] = {{{25, 80}, 1, 1, 25},  {{24, 80}, 1, 2, 24},  {{30, 100}, 1, 1, 25},
                        {{50, 160}, 2, 1, 25}, {{49, 240}, 2, 2, 24}, {{100, 330}, 4, 1, 25}};
  for (const Case& c : cases) {
    PlotScreen plot;
    KittyView view;
    view.resize(c.size);
    KittyScreen terminal;
    std::string out;
    view.update(plot.screen, std::nullopt, out);
    EXPECT_EQ(view.scale(), c.scale) << c.size.rows << " x " << c.size.columns;
    EXPECT_EQ(out.find("Enlarge"), std::string::npos) << c.size.rows << " x " << c.size.columns;
    take_bytes(terminal, out);
    expect_shows(terminal, pixel_picture(plot.screen, std::nullopt), c.first_row, c.rows, 80, c.scale);
    EXPECT_EQ(terminal.images().size(), static_cast<size_t>(c.rows));
  }
}

TEST(KittyView, ASmallWindowShowsWhatFitsAndTheHint) {
  PlotScreen plot;
  KittyView view;
  view.resize({20, 60});
  KittyScreen terminal;
  std::string out;
  view.redraw(out);
  view.update(plot.screen, std::nullopt, out);
  take_bytes(terminal, out);
  EXPECT_EQ(terminal.images().size(), 19u);
  expect_shows(terminal, pixel_picture(plot.screen, std::nullopt), 1, 19, 60, 1);
  EXPECT_NE(out.find("\x1b[20;1H\x1b[7mEnlarge the terminal to 80 x 25 to see"), std::string::npos);

  // A line typed on row 25 brings the rows that end there into sight.
  out.clear();
  view.update(plot.screen, LineCursor{25, 3}, out);
  terminal = KittyScreen();
  take_bytes(terminal, out);
  expect_shows(terminal, pixel_picture(plot.screen, LineCursor{25, 3}), 7, 19, 60, 1);
}

TEST(KittyView, RemovingTheImagesDeletesEveryOnePlaced) {
  PlotScreen plot;
  KittyView view;
  KittyScreen terminal;
  std::string out;
  view.update(plot.screen, std::nullopt, out);
  view.remove_images(out);
  take_bytes(terminal, out);
  EXPECT_TRUE(terminal.images().empty());
  out.clear();
  view.remove_images(out);
  EXPECT_EQ(out, "");
}

// A redraw before the first update places nothing; the first update
// places each row once, in the terminal's colours (a terminal expecting
// them rejects an image of any other colour).
TEST(KittyView, EachRowIsPlacedOnceInTheTerminalsColoursAndNoBlankOneBeforeIt) {
  const PictureColours colours{{20, 20, 20}, {250, 250, 250}};
  PlotScreen plot;
  KittyView view(colours);
  view.resize({25, 80});
  for (int entry = 1; entry <= 2; ++entry) {
    SCOPED_TRACE(entry == 1 ? "first graphics screen" : "graphics screen entered again");
    view.reset();
    std::string out;
    view.redraw(out);
    EXPECT_TRUE(decode_kitty_commands(out).empty()) << "an image before the screen was seen";
    view.update(plot.screen, std::nullopt, out);
    KittyScreen terminal(colours);
    take_bytes(terminal, out);
    EXPECT_EQ(decode_kitty_commands(out).size(), 25u);
    expect_shows(terminal, pixel_picture(plot.screen, std::nullopt), 1, 25, 80, 1);
    out.clear();
    view.leave(out);
    plot.step_right(1);
  }
}

}  // namespace
}  // namespace splane
