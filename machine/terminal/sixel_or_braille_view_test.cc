#include "machine/terminal/sixel_or_braille_view.h"

#include <gtest/gtest.h>

#include "common/testing/plot_screen.h"
#include "machine/testing/sixel_test_support.h"

namespace splane {
namespace {

bool has_braille(std::string_view bytes) {
  return bytes.find("\xe2\xa0") != std::string_view::npos || bytes.find("\xe2\xa1") != std::string_view::npos ||
         bytes.find("\xe2\xa2") != std::string_view::npos || bytes.find("\xe2\xa3") != std::string_view::npos;
}

bool has_sixel(std::string_view bytes) { return bytes.find("\x1bP") != std::string_view::npos; }

// 80 x 24 cells of 6 x 13 pixels are 480 pixels wide: the picture would
// lose its right third, while braille shows every row that holds
// something. The window grown to 120 x 40 shows the picture again, and
// back at 80 x 24 braille.
TEST(SixelOrBrailleView, BrailleWhereThePixelsCannotShowThePlotAndThePictureWhenTheWindowGrows) {
  const CellSize cell{6, 13};
  PlotScreen plot;
  SixelOrBrailleView view;
  view.resize({24, 80}, cell);
  view.reset();
  std::string out;
  view.redraw(out);
  view.update(plot.screen, std::nullopt, out);
  EXPECT_TRUE(view.braille());
  EXPECT_TRUE(has_braille(out));
  EXPECT_FALSE(has_sixel(out));
  EXPECT_EQ(out.find("Enlarge"), std::string::npos);

  out.clear();
  plot.step_right(1);
  view.update(plot.screen, std::nullopt, out);
  EXPECT_TRUE(view.braille());
  EXPECT_FALSE(has_sixel(out));
  EXPECT_LT(out.size(), 200u) << "a braille step sends only the cells that changed";

  out.clear();
  view.resize({40, 120}, cell);
  view.redraw(out);
  EXPECT_FALSE(view.braille());
  EXPECT_FALSE(has_braille(out));
  SixelCanvas canvas(40, 120, cell);
  canvas.feed(out);
  ASSERT_EQ(canvas.error(), "");
  EXPECT_EQ(first_mismatch(canvas, sixel_picture(raster_of(plot.screen))), "");

  out.clear();
  plot.step_right(2);
  view.update(plot.screen, std::nullopt, out);
  EXPECT_FALSE(has_braille(out));
  canvas.feed(out);
  EXPECT_EQ(first_mismatch(canvas, sixel_picture(raster_of(plot.screen))), "");

  out.clear();
  view.resize({24, 80}, cell);
  view.redraw(out);
  EXPECT_TRUE(view.braille());
  EXPECT_TRUE(has_braille(out));
  EXPECT_FALSE(has_sixel(out));
}

// Where braille cannot show it all either, the picture stays, with the
// size that holds it; and without the cell size, the picture is sent.
TEST(SixelOrBrailleView, ThePictureStaysWhereBrailleDoesNoBetter) {
  struct Case {
    const char* name;
    TerminalSize size;
    std::optional<CellSize> cell;
    bool hint;
  };
  for (const Case& c : {Case{"too small for both", {12, 40}, CellSize{6, 13}, true},
                        Case{"cell size unknown", {24, 80}, std::nullopt, false}}) {
    SCOPED_TRACE(c.name);
    PlotScreen plot;
    SixelOrBrailleView view;
    view.resize(c.size, c.cell);
    view.reset();
    std::string out;
    view.update(plot.screen, std::nullopt, out);
    EXPECT_FALSE(view.braille());
    EXPECT_TRUE(has_sixel(out));
    EXPECT_FALSE(has_braille(out));
    EXPECT_EQ(out.find("Enlarge") != std::string::npos, c.hint);
  }
}

}  // namespace
}  // namespace splane
