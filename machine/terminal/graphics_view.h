// The graphics screen as one kind of picture on the terminal's alternate
// screen. The terminal display holds one view, chosen once the terminal
// has said what it draws (graphics_view_choice.h), and drives it the same
// way whatever it draws: each view keeps a copy of what the terminal shows,
// so an update sends only what changed.
#pragma once

#include <optional>
#include <string>

#include "machine/keyboard/key.h"
#include "machine/model/screen.h"
#include "machine/pictures/png_snapshot.h"
#include "machine/terminal/pointer_spot.h"
#include "machine/terminal/terminal_size.h"

namespace splane {

// The cell where the next typed character goes while a line is read on the
// graphics screen.
struct LineCursor {
  int row = 1;
  int column = 1;
};

class GraphicsView {
 public:
  GraphicsView() = default;
  virtual ~GraphicsView() = default;
  GraphicsView(const GraphicsView&) = delete;
  GraphicsView& operator=(const GraphicsView&) = delete;

  // The alternate screen has just been entered: appends the modes the view
  // draws in.
  virtual void enter(std::string& out) = 0;
  // The terminal has just been cleared: it shows nothing of the screen.
  virtual void reset() = 0;
  // The window's size in cells, and a cell's in pixels where it is known.
  virtual void resize(TerminalSize size, std::optional<CellSize> cell) = 0;
  // Appends the bytes that bring the terminal up to the screen, with the
  // line cursor where a line is being typed.
  virtual void update(const Screen& screen, std::optional<LineCursor> line_cursor, std::string& out) = 0;
  // Appends the bytes that clear the terminal and paint the screen again
  // at the window's size, as much as fits and, when what the screen holds
  // does not fit, the hint.
  virtual void redraw(std::string& out) = 0;
  // The line typed on the graphics screen has ended.
  virtual void end_line(std::string& out) = 0;
  // Appends the bytes that take the view's pictures and modes off the
  // terminal and go back to its normal screen.
  virtual void leave(std::string& out) = 0;
  // Whether the terminal keeps the view's pictures apart from its text, so
  // that a signal ending the program must delete them.
  virtual bool places_images() const = 0;
  // Whether the view paints pictures in colours of its own (the terminal's
  // as it reported them), which a change of the terminal's colour theme
  // leaves behind; braille is drawn in the terminal's colours as they are.
  virtual bool paints_in_colours() const = 0;
  // The colours the pictures are painted in from the next redraw on.
  virtual void set_colours(const PictureColours& colours) = 0;
  // The point of the screen the window shows at a spot, as last updated;
  // nullopt where it shows none there (the hint, the window beyond it).
  virtual std::optional<ScreenPoint> point_at(PointerSpot spot) const = 0;
};

}  // namespace splane
