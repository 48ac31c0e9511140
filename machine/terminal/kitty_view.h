// The graphics screen as kitty graphics images: the 640 x 200 points of the
// screen, one pixel a point, cut into one image of 640 x 8 per text row,
// each placed at its row's first cell and scaled by the terminal to the
// cells it covers. The
// picture therefore lines up with the text grid whatever size a cell has,
// and a big window shows it at a whole-number scale: k terminal cells for
// each cell of the screen, as many as fit.
//
// The view keeps a copy of what the terminal shows. An update resends only
// the rows that changed, each under its own image id, so the new image
// takes the place of the old one without a gap. The rows shown are placed
// as screen_placement.h says.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "machine/model/screen.h"
#include "machine/pictures/raster.h"
#include "machine/terminal/graphics_view.h"
#include "machine/terminal/held_cells.h"
#include "machine/terminal/pixel_picture.h"
#include "machine/terminal/screen_placement.h"
#include "machine/terminal/terminal_size.h"

namespace splane {

// Image ids of the text rows: row r is kFirstRowImage + r.
inline constexpr int kFirstRowImage = 100;

class KittyView : public GraphicsView {
 public:
  explicit KittyView(PictureColours colours = {});
  void enter(std::string&) override {}
  // The terminal has just been cleared: it shows no image.
  void reset() override;
  void resize(TerminalSize size) { size_ = size; }
  void resize(TerminalSize size, std::optional<CellSize>) override { resize(size); }
  // Appends the bytes that bring the terminal up to the screen: the rows
  // that changed, or, where the rows shown have moved, all of them again;
  // nothing where nothing changed.
  void update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) override;
  // Appends the bytes that clear the terminal and place every row shown
  // again, and the hint when the window is too small; before the first
  // update since a reset, only the clear.
  void redraw(std::string& out) override;
  // The line cursor is part of the picture, gone at the next update.
  void end_line(std::string&) override {}
  // The images are the terminal's, kept apart from its text: taken off
  // before the normal screen comes back, it comes back as it was.
  void leave(std::string& out) override;
  bool places_images() const override { return true; }
  bool paints_in_colours() const override { return true; }
  void set_colours(const PictureColours& colours) override { colours_ = colours; }
  std::optional<ScreenPoint> point_at(PointerSpot spot) const override { return point_in_cells(spot, place_); }
  // Appends the bytes that take every image placed off the terminal.
  void remove_images(std::string& out);
  // Terminal cells for one cell of the screen, each way, as the rows
  // shown now are placed.
  int scale() const { return place_.scale.across; }

 private:
  // At a whole-number scale: k terminal cells each way for a cell of the
  // screen.
  Placement place_for() const;
  int shown_columns() const;
  void append_row(std::string& out, int row);

  // The picture as shown; made at the first update, so a view that is
  // never used costs nothing.
  std::optional<PixelPicture> picture_;
  PictureColours colours_;
  // Since the last reset the picture has been placed.
  bool painted_ = false;
  TerminalSize size_;
  std::optional<LineCursor> line_cursor_;
  HeldCells held_;
  Placement place_;
  std::array<bool, kTextRows + 1> placed_{};  // by row: an image of it is on the terminal
};

}  // namespace splane
