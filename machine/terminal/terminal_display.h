// The display of an interactive terminal. The text screen is written as a
// plain flowing transcript, so the terminal's scrollback keeps every
// result; the answer being typed is shown as it stands. The graphics screen
// is shown on the alternate screen with the cursor hidden: as a sixel
// picture of its points where the terminal says it draws sixel images,
// else one braille glyph or character per cell; each update sends only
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
#include "machine/terminal/sixel_view.h"
#include "machine/terminal/terminal_session.h"

namespace splane {

// How the graphics screen may be shown: as sixel pictures where the
// terminal answers that it draws them (asked when the graphics screen is
// first shown, braille otherwise), or always in braille cells, without
// asking.
enum class GraphicsChoice { automatic, braille };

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
  // The text screen: the answer being typed brought from what the terminal
  // shows of it to these cells, a character taken back or written at a time.
  void show_typed_text(const std::vector<AnswerCell>& cells);
  void end_answer(const TypedAnswer& answer, ScreenMode typed_on);
  void show_graphics(const Screen& screen);
  void enter_graphics();
  void leave_graphics(const Screen& screen);
  // Asks for the device attributes (and the cell size, where the window
  // does not tell it) and waits a short time for the answer; the keys typed
  // meanwhile stay in the input.
  void ask_for_sixel();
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
  bool ask_for_pictures_;  // sixel not yet asked about
  bool sixel_ = false;
  std::optional<CellSize> reported_cell_;
  ScreenMode mode_ = ScreenMode::text;
  std::string pending_;
  bool at_line_start_ = true;
  // What the terminal shows of the answer typed on the text screen, and of
  // the rest of the line it is typed on.
  std::vector<AnswerCell> typed_shown_;
  std::string line_shown_;
  // While a line is read on the graphics screen, the cursor is shown where
  // the next character goes.
  bool editing_on_graphics_ = false;
  CellPlace line_cursor_;
  bool finished_ = false;
};

}  // namespace splane
