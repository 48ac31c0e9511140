// The graphics screen on a terminal that draws sixel images, as the
// picture of the sixel encoding at the top left of the alternate screen.
//
// The view keeps a copy of what the terminal shows. An update resends only
// the bands of pixel rows that changed, each as an image of its own placed
// with a cursor move at the text row where the band starts, so a band must
// start on a text row and be whole rows of sixels: its height is a multiple
// of both the cell height and 6 (and of the scale, so it holds whole rows
// of the picture). Where the cell size is not known, every update resends
// the whole picture. A window with room for the picture two or more times
// over shows it at the largest whole-number scale that fits, each pixel a
// square of scale x scale pixels, and no image is larger than the largest
// the terminal says it draws. The rows shown are placed as
// screen_placement.h says; where what the screen holds does not fit, a
// line typed below what fits is kept in sight by showing the picture from
// a later terminal row on, so the bands still start on terminal rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "machine/model/screen.h"
#include "machine/pictures/raster.h"
#include "machine/pictures/sixel.h"
#include "machine/terminal/graphics_view.h"
#include "machine/terminal/held_cells.h"
#include "machine/terminal/pixel_picture.h"
#include "machine/terminal/screen_placement.h"
#include "machine/terminal/terminal_size.h"

namespace splane {

// Appends one sixel image (DCS to ST) of pixel rows [top, bottom) and
// columns [0, width) of the picture.
void append_sixel_image(std::string& out, const Raster& picture, int top, int bottom, int width);

// Pixel rows [top, bottom).
struct PixelBand {
  int top = 0;
  int bottom = 0;
  friend bool operator==(const PixelBand&, const PixelBand&) = default;
};

// Where a picture changed, by pixel row (`changed`), within the pixel rows
// of `rows`: whole units of `unit` rows from its top (the last one cut at
// its bottom), neighbouring units joined into one band.
std::vector<PixelBand> changed_bands(const std::vector<bool>& changed, int unit, PixelBand rows);

class SixelView : public GraphicsView {
 public:
  // Drawn in `colours`; `limit`, where the terminal states it, the largest
  // image it draws.
  explicit SixelView(PictureColours colours = {}, std::optional<PixelSize> limit = std::nullopt);
  // After an image the cursor stands to its right: a picture down to the
  // window's last row then scrolls nothing.
  void enter(std::string& out) override;
  // The terminal has just been cleared: it shows nothing of the picture,
  // which the next update paints whole.
  void reset() override;
  void resize(TerminalSize size, std::optional<CellSize> cell) override;
  // Appends the bytes that bring the terminal up to the screen: the bands
  // that changed since the last update, or, where the part of the picture
  // shown or its scale changes, the whole view painted again once.
  void update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) override;
  void redraw(std::string& out) override;
  // The line cursor is part of the picture, gone at the next update.
  void end_line(std::string&) override {}
  void leave(std::string& out) override;
  bool places_images() const override { return false; }
  bool paints_in_colours() const override { return true; }
  void set_colours(const PictureColours& colours) override { colours_ = colours; }
  // Only where the cell size is known: the picture is placed in pixels.
  std::optional<ScreenPoint> point_at(PointerSpot spot) const override;
  // Whether the window shows all that the screen holds (assumed so while
  // the cell size is not known).
  bool fits() const { return !layout_.hint; }
  // Whether the window would show all that a screen holding `held` holds,
  // with a line typed on `typing_row` (assumed so while the cell size is
  // not known).
  bool would_fit(HeldCells held, std::optional<int> typing_row) const;
  // Pixels on the terminal per pixel of the picture, across and down.
  int scale() const { return layout_.scale; }
  // Rows of terminal pixels in one band update.
  int band_unit() const;

 private:
  // How the window shows the picture: the pixel rows of the picture from
  // `top` on, `height` of them and `width` columns, at a scale.
  struct Layout {
    int scale = 1;
    int top = 0;
    int height = kSixelPictureHeight;
    int width = kSixelPictureWidth;
    bool hint = false;
    friend bool operator==(const Layout&, const Layout&) = default;
  };
  Layout layout_for() const;
  Placement placement_for(HeldCells held, std::optional<int> typing_row) const;
  // Rows of the picture the window holds at a scale: whole rows of sixels,
  // and whole pixel rows of the picture at the scale.
  int picture_rows(int scale) const;
  // The window's pixels an image may cover, within the terminal's limit.
  int drawable_width() const;
  int drawable_height(int rows) const;
  // The layout of a window too small for what the screen holds.
  Layout hinted_layout() const;
  // The band as one image, made a row of sixels at a time from the
  // picture's points.
  void append_band(std::string& out, PixelBand band) const;
  void paint(std::string& out);

  // The picture as shown, before scaling; made at the first update, so a
  // view that is never used costs nothing.
  std::optional<PixelPicture> picture_;
  PictureColours colours_;
  std::optional<PixelSize> limit_;
  // Since the last reset the picture has been painted.
  bool painted_ = false;
  TerminalSize size_;
  std::optional<CellSize> cell_;
  std::optional<LineCursor> line_cursor_;
  HeldCells held_;
  Layout layout_;
};

// The hint on the last row of a window too small for the picture: the size
// in cells that holds it.
std::string sixel_enlarge_hint(CellSize cell);

}  // namespace splane
