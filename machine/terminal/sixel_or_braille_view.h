// The graphics screen on a terminal that draws sixel images: as sixel
// images where the window's pixels show every row and column that holds
// something, and in braille where they do not but the window's cells do
// (a window of few pixels a cell). The choice is made again at each update
// and window change, so a window that grows goes back to the picture.
#pragma once

#include <optional>
#include <string>

#include "machine/model/screen.h"
#include "machine/terminal/braille_view.h"
#include "machine/terminal/graphics_view.h"
#include "machine/terminal/held_cells.h"
#include "machine/terminal/sixel_view.h"

namespace splane {

class SixelOrBrailleView : public GraphicsView {
 public:
  explicit SixelOrBrailleView(PictureColours colours = {}, std::optional<PixelSize> limit = std::nullopt);
  void enter(std::string& out) override { sixel_.enter(out); }
  void reset() override;
  void resize(TerminalSize size, std::optional<CellSize> cell) override;
  void update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) override;
  void redraw(std::string& out) override;
  void end_line(std::string& out) override;
  void leave(std::string& out) override { sixel_.leave(out); }
  bool places_images() const override { return false; }
  // In braille for now, the pictures may come back in the new colours.
  bool paints_in_colours() const override { return true; }
  void set_colours(const PictureColours& colours) override { sixel_.set_colours(colours); }
  std::optional<ScreenPoint> point_at(PointerSpot spot) const override {
    return braille_ ? braille_view_.point_at(spot) : sixel_.point_at(spot);
  }
  // Whether the screen is shown in braille now.
  bool braille() const { return braille_; }

 private:
  // Braille where the sixel picture leaves out something the screen holds
  // and braille at one cell a cell shows it all.
  bool braille_fits_better() const;
  // Clears the terminal and shows the screen in the other view.
  void switch_view(std::string& out);
  GraphicsView& shown() { return braille_ ? static_cast<GraphicsView&>(braille_view_) : sixel_; }

  SixelView sixel_;
  BrailleView braille_view_;
  bool braille_ = false;
  TerminalSize size_;
  // The screen as last updated (without its log), and the line cursor:
  // what the other view shows after a switch on a window change.
  std::optional<Screen> screen_;
  std::optional<LineCursor> line_cursor_;
};

}  // namespace splane
