// The display of an interactive terminal. The text screen is written as a
// plain flowing transcript, so the terminal's scrollback keeps every
// result; the answer being typed is shown as it stands. The graphics screen
// is shown on the alternate screen with the cursor hidden: as images of
// the kitty graphics protocol where the terminal takes its query image, as
// a sixel picture of its points where the terminal says it draws sixel
// images, else one braille glyph or character per cell; each update sends only
// what changed, and a line typed on it shows its cursor. Leaving the
// graphics screen puts it into the transcript as it was. The terminal gets
// its modes, its normal screen and its cursor back on every way out, and on
// a stop; continued, the program shows its screen again as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "machine/device.h"
#include "machine/terminal/braille_view.h"
#include "machine/terminal/kitty_view.h"
#include "machine/terminal/sixel_view.h"
#include "machine/terminal/terminal_session.h"
#include "machine/terminal/text_view.h"

namespace splane {

// How the graphics screen may be shown: as the terminal's answers say
// (asked when the graphics screen is first shown: kitty images, else
// sixel, else braille), or always in the one way named, without asking
// what the terminal draws.
enum class GraphicsChoice { automatic, braille, sixel, kitty };

class TerminalDisplay : public Device {
 public:
  TerminalDisplay(TerminalSession& session, GraphicsChoice graphics);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void present(const Model& model, std::span<const ScreenEvent> events) override;
  void finish(RunEnding ending) override;

 private:
  void follow(const ScreenEvent& event);
  void new_line();
  // The text screen: the answer being typed as it stands, the terminal's
  // cursor at the character `cursor` counts.
  void show_typed_text(const TypedAnswer& answer, size_t cursor);
  void end_answer(const TypedAnswer& answer, ScreenMode typed_on);
  void show_graphics(const Screen& screen);
  void enter_graphics();
  void leave_graphics(const Screen& screen);
  // Asks what the terminal draws (the kitty query image, where the choice
  // is open, the cell size, where the window does not tell it, and the
  // device attributes) and waits a short time for the answers; the keys
  // typed meanwhile stay in the input.
  void ask_for_pictures();
  std::optional<CellSize> cell_size() const;
  void follow_window_change();
  // After a stop: the terminal shows again what it showed before.
  void follow_continue();
  void redraw_graphics();
  void show_line_cursor();
  // Sends everything pending in one write.
  void send();

  TerminalSession& session_;
  TerminalSize size_;
  BrailleView view_;
  SixelView sixel_view_;
  KittyView kitty_view_;
  GraphicsChoice choice_;
  bool ask_for_pictures_;  // the terminal not yet asked what it draws
  enum class Pictures { braille, sixel, kitty };
  Pictures pictures_ = Pictures::braille;
  std::optional<CellSize> reported_cell_;
  ScreenMode mode_ = ScreenMode::text;
  std::string pending_;
  bool at_line_start_ = true;
  // What the terminal shows of the answer typed on the text screen, and
  // the rest of the line it is typed on (to show it again after a stop).
  TypedTextView typed_view_;
  std::string line_shown_;
  // The answer being typed on the text screen as last shown, and the
  // characters of it before the editor's cursor.
  std::vector<AnswerCell> typed_cells_;
  size_t typed_cursor_ = 0;
  // While a line is read on the graphics screen, the cursor is shown where
  // the next character goes.
  bool editing_on_graphics_ = false;
  CellPlace line_cursor_;
  bool finished_ = false;
};

}  // namespace splane
