// Titles and labels as engineers type them, in every picture of the
// graphics screen (PNG snapshot, sixel and kitty images): each cell shows
// its character's glyph, never the hollow box for a character the font
// draws, and the cells of different characters differ.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "common/testing/plot_screen.h"
#include "machine/pictures/font8x8.h"
#include "machine/pictures/kitty.h"
#include "machine/pictures/png_snapshot.h"
#include "machine/pictures/raster.h"
#include "machine/pictures/sixel.h"
#include "machine/testing/kitty_decoder.h"
#include "machine/testing/screen_text.h"
#include "machine/testing/sixel_test_support.h"
#include "machine/testing/snapshot_test_support.h"

namespace splane {
namespace {

struct Title {
  int row;
  std::u32string_view text;
};

constexpr Title kTitles[] = {
    {1, U"Step, ζ = 0.6, ω = 2 rad/s"},
    {2, U"φ (°)  τ = 5 µs  ±3 dB  ω₀ → ∞  ωn²"},
    {3, U"Réponse à l'échelon: Größe ÄÖÜ ñ Ç ¿¡"},
    {19, U"|G| ≤ 1, k ≥ 0, ≈ ≠ √2 ∫ ∑ Δt θ Ω λ ξ ψ s³"},
};

// A plot whose titles hold the characters above.
Screen titled_plot() {
  PlotScreen plot;
  for (const Title& title : kTitles) {
    plot.screen.locate(title.row, 1);
    for (const char32_t c : title.text) plot.screen.put_character(c);
  }
  return plot.screen;
}

// A picture read back as its reader shows it: whether the screen point at
// (column, row) of the 640 x 200 points is lit.
struct PictureShown {
  std::string name;
  std::function<bool(int column, int row)> point;
};

Glyph cell_of(const PictureShown& picture, int text_row, int text_column) {
  Glyph cell{};
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      if (picture.point(8 * (text_column - 1) + c, 8 * (text_row - 1) + r)) {
        cell[static_cast<size_t>(r)] = static_cast<std::uint8_t>(cell[static_cast<size_t>(r)] | (0x80u >> c));
      }
    }
  }
  return cell;
}

void expect_titles_drawn(const PictureShown& picture) {
  SCOPED_TRACE(picture.name);
  const Glyph& box = glyph_of(0xFFFD);
  std::map<char32_t, Glyph> cell_of_character;
  std::map<Glyph, char32_t> character_of_cell;
  for (const Title& title : kTitles) {
    for (size_t i = 0; i < title.text.size(); ++i) {
      const char32_t c = title.text[i];
      const Glyph cell = cell_of(picture, title.row, static_cast<int>(i) + 1);
      const std::string where = "row " + std::to_string(title.row) + " column " + std::to_string(i + 1);
      EXPECT_EQ(cell, glyph_of(c)) << where;
      if (c >= kFirstUnprintable) {
        EXPECT_NE(cell, box) << where;
      }
      const auto known = cell_of_character.emplace(c, cell).first;
      EXPECT_EQ(known->second, cell) << where << ": the same character drawn two ways";
      const auto seen = character_of_cell.emplace(cell, c).first;
      EXPECT_EQ(seen->second, c) << where << " looks like U+" << std::hex << static_cast<unsigned>(seen->second);
    }
  }
}

TEST(TextInPictures, PngSnapshotShowsEachTitleCharacter) {
  ScratchFolder scratch;
  const SavedFile saved = write_numbered_png(raster_of(titled_plot()), scratch.path().string(), "titles", 1);
  ASSERT_EQ(saved.error, "");
  const DecodedPicture png = decode_png(saved.path);
  ASSERT_TRUE(png.read);
  ASSERT_EQ(png.width, kBitmapWidth * kBlockWidth);
  ASSERT_EQ(png.height, kBitmapHeight * kBlockHeight);
  expect_titles_drawn({"PNG", [&](int column, int row) {
                         return png.pixel(column * kBlockWidth, row * kBlockHeight) == kForegroundColour;
                       }});
}

TEST(TextInPictures, SixelImageShowsEachTitleCharacter) {
  const Raster picture = sixel_picture(raster_of(titled_plot()));
  // The cursor at the top left, then one image of the whole picture.
  std::string bytes = "\x1b[1;1H\x1bP0;0;0q";
  append_sixel_data(bytes, picture, 0, picture.height, picture.width);
  bytes += "\x1b\\";
  SixelCanvas canvas(26, 80, CellSize{8, 16});
  canvas.feed(bytes);
  ASSERT_EQ(canvas.error(), "");
  expect_titles_drawn({"sixel", [&](int column, int row) {
                         return canvas.pixel(column * kSixelPointWidth, row * kSixelPointHeight) == kForegroundColour;
                       }});
}

TEST(TextInPictures, KittyImageShowsEachTitleCharacter) {
  const Raster picture = sixel_picture(raster_of(titled_plot()));
  std::string bytes;
  append_kitty_image(bytes, picture, {0, picture.height}, 1, {80, 25});
  const std::vector<KittyCommand> commands = decode_kitty_commands(bytes);
  ASSERT_EQ(commands.size(), 1u);
  const std::optional<Raster> points = kitty_image_points(commands[0]);
  ASSERT_TRUE(points);
  expect_titles_drawn({"kitty", [&](int column, int row) {
                         return points->point(column * kSixelPointWidth, row * kSixelPointHeight);
                       }});
}

}  // namespace
}  // namespace splane
