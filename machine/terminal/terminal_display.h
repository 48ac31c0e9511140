// The display of an interactive terminal. The text screen is written as a
// plain flowing transcript, so the terminal's scrollback keeps every
// result; the answer being typed is shown as it stands. The graphics screen
// is shown on the alternate screen with the cursor hidden: as images of
// the kitty graphics protocol where the terminal takes its query image, as
// a sixel picture of its points where the terminal says it draws sixel
// images, else one braille glyph or character per cell; each update sends only
// what changed, and a line typed on it shows its cursor. Pixel pictures
// are painted in the terminal's colours, and where the terminal reports
// the changes of its colour theme, they follow them. Leaving the
// graphics screen puts it into the transcript as it was. The terminal gets
// its modes, its normal screen and its cursor back on every way out, and on
// a stop; continued, the program shows its screen again as it was.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/device.h"
#include "machine/terminal/graphics_view.h"
#include "machine/terminal/graphics_view_choice.h"
#include "machine/terminal/terminal_answers.h"
#include "machine/terminal/terminal_session.h"
#include "machine/terminal/text_view.h"

namespace splane {

class TerminalDisplay : public Device {
 public:
  TerminalDisplay(TerminalSession& session, GraphicsChoice graphics);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void present(const Model& model, std::span<const ScreenEvent> events) override;
  void finish(RunEnding ending) override;

 private:
  void follow_event(const ScreenEvent& event);
  void new_line();
  // The text screen: the answer being typed as it stands, the terminal's
  // cursor at the character `cursor` counts.
  void show_typed_text(const TypedAnswer& answer, size_t cursor);
  void end_answer(const TypedAnswer& answer, ScreenMode typed_on);
  void show_graphics(const Screen& screen);
  void enter_graphics();
  void leave_graphics(const Screen& screen);
  // Asks what the terminal draws (the kitty query image, where the choice
  // is open; the cell size and the text area in pixels, the largest sixel
  // image, where sixel images may be drawn; its colours, whether it keeps
  // synchronized updates and whether it reports the changes of its colour
  // theme) and returns its answers.
  TerminalAnswers ask_for_pictures();
  // Sends what is pending, then the queries and the device attributes,
  // and waits a short time for the answers, which it returns; the keys
  // typed meanwhile stay in the input.
  TerminalAnswers ask_terminal(std::string_view queries);
  // On the graphics screen, after the terminal reported a change of its
  // colour theme, or where its reports were off for a while: asks its
  // colours again, and paints the pictures again in them if they changed.
  void follow_theme();
  // Has the terminal report the changes of its colour theme, where it
  // knows that mode and the pictures are painted in its colours.
  void start_theme_reports();
  void stop_theme_reports();
  // The cell size the terminal reported, else the one its text area gives,
  // else the window's figure.
  std::optional<CellSize> cell_size() const;
  // The point of the graphics screen a report of the mouse falls on, while
  // it is shown.
  std::optional<ScreenPoint> point_of(const MouseReport& report) const;
  void follow_window_change();
  // After a stop: the terminal shows again what it showed before.
  void follow_continue();
  // Sends everything pending in one write.
  void send();

  TerminalSession& session_;
  TerminalSize size_;
  GraphicsChoice choice_;
  // The graphics screen's view, chosen when it is first shown: only the
  // view in use keeps a picture (a pixel view's copy of what the terminal
  // shows is the screen's points, 16 KB).
  std::unique_ptr<GraphicsView> view_;
  std::optional<CellSize> reported_cell_;
  // The terminal keeps synchronized updates: each update on the graphics
  // screen is shown at once.
  bool synchronized_ = false;
  // The terminal knows mode 2031, the reports of its colour theme; they
  // are on while the graphics screen shows pixel pictures.
  bool theme_reports_known_ = false;
  bool theme_reports_on_ = false;
  // The colours the pictures are painted in, and whether they may have
  // changed unreported (the reports were off since they were asked).
  PictureColours colours_;
  bool colours_unsure_ = false;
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
  bool finished_ = false;
};

}  // namespace splane
