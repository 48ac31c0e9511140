#include "machine/terminal/terminal_display.h"

#include <chrono>

#include "machine/model/utf8.h"
#include "machine/model/visible_text.h"
#include "machine/pictures/kitty.h"
#include "machine/terminal/cell_glyph.h"
#include "machine/terminal/escape_sequences.h"
#include "machine/terminal/text_view.h"

namespace splane {
namespace {

// Terminals answer the device attributes within a few milliseconds, over a
// network within a round trip; one that has not answered by then is taken
// for one without pixel graphics (an answer that comes later is dropped).
constexpr std::chrono::milliseconds kAnswerWait{200};

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalSession& session, GraphicsChoice graphics)
    : session_(session), size_(session.modes().size()), choice_(graphics) {
  session_.set_window_change_action([this] { follow_window_change(); });
  session_.set_continue_action([this] { follow_continue(); });
  session_.set_pointer_map([this](const MouseReport& report) { return point_of(report); });
}

TerminalDisplay::~TerminalDisplay() {
  session_.set_window_change_action(nullptr);
  session_.set_continue_action(nullptr);
  session_.set_pointer_map(nullptr);
  if (finished_) return;
  if (mode_ == ScreenMode::graphics) {
    stop_theme_reports();
    view_->leave(pending_);
  } else if (!at_line_start_) {
    pending_ += kNewLine;
  }
  // Whole, whatever happens meanwhile: these bytes restore the terminal.
  session_.send(pending_);
  session_.modes().restore();
}

void TerminalDisplay::send() {
  if (pending_.empty()) return;
  if (mode_ == ScreenMode::graphics) {
    if (synchronized_) {
      pending_.insert(0, kBeginSynchronizedUpdate);
      pending_ += kEndSynchronizedUpdate;
    }
    session_.send_graphics(pending_);
  } else {
    session_.send(pending_);
  }
  pending_.clear();
}

void TerminalDisplay::present(const Model& model, std::span<const ScreenEvent> events) {
  // First, so that a screen shown again after a stop is the one the events
  // go on from.
  session_.follow_signals();
  for (const ScreenEvent& event : events) follow_event(event);
  follow_theme();
  const Screen& screen = model.screen;
  if (mode_ == ScreenMode::graphics) {
    show_graphics(screen);
  } else if (screen.answer() != nullptr) {
    const TypedAnswer& answer = *screen.answer();
    show_typed_text(answer, character_count(std::string_view(answer.text).substr(0, answer.cursor)));
  }
  send();
}

void TerminalDisplay::follow_event(const ScreenEvent& event) {
  switch (event.kind) {
    case ScreenEventKind::text:
      pending_ += event.text;
      line_shown_ += event.text;
      at_line_start_ = false;
      break;
    case ScreenEventKind::line_end:
    case ScreenEventKind::wrap: new_line(); break;
    case ScreenEventKind::clear:
      pending_ += text_clear(size_);
      line_shown_.clear();
      at_line_start_ = true;
      break;
    case ScreenEventKind::answer_ended: end_answer(*event.answer, event.mode); break;
    case ScreenEventKind::mode_set:
      if (event.mode == ScreenMode::graphics) {
        enter_graphics();
      } else {
        pending_ += text_clear(size_);
        line_shown_.clear();
        at_line_start_ = true;
      }
      break;
    case ScreenEventKind::graphics_left: leave_graphics(*event.screen); break;
  }
}

void TerminalDisplay::new_line() {
  pending_ += kNewLine;
  line_shown_.clear();
  at_line_start_ = true;
}

void TerminalDisplay::show_typed_text(const TypedAnswer& answer, size_t cursor) {
  typed_view_.update(answer.cells, cursor, size_, pending_);
  typed_cells_ = answer.cells;
  typed_cursor_ = cursor;
  if (!answer.cells.empty()) at_line_start_ = false;
}

void TerminalDisplay::end_answer(const TypedAnswer& answer, ScreenMode typed_on) {
  if (typed_on == ScreenMode::text) {
    show_typed_text(answer, answer.cells.size());
    typed_view_.reset();
    // The answer stays on its line, as printed text.
    for (const AnswerCell& cell : answer.cells) {
      if (cell.wrapped) line_shown_.clear();
      append_utf8(line_shown_, visible_character(cell.character));
    }
    typed_cells_.clear();
    return;
  }
  if (view_) view_->end_line(pending_);
}

void TerminalDisplay::show_graphics(const Screen& screen) {
  std::optional<LineCursor> line_cursor;
  if (screen.answer() != nullptr) {
    const CellPlace place = screen.answer_cursor();
    line_cursor = LineCursor{place.row, place.column};
  }
  view_->update(screen, line_cursor, pending_);
}

TerminalAnswers TerminalDisplay::ask_for_pictures() {
  // Braille named needs no answer; kitty named needs no cell size, no
  // sixel limit and no query.
  if (choice_ == GraphicsChoice::braille) return {};
  const bool open_choice = choice_ == GraphicsChoice::automatic || choice_ == GraphicsChoice::automatic_sixel_first;
  const bool may_draw_sixel = open_choice || choice_ == GraphicsChoice::sixel;
  std::string queries;
  if (open_choice) queries += kitty_query();
  if (may_draw_sixel) {
    queries += kRequestCellSizeInPixels;
    queries += kRequestTextAreaInPixels;
    queries += kRequestSixelLimit;
  }
  queries += kRequestForegroundColour;
  queries += kRequestBackgroundColour;
  queries += kRequestSynchronizedOutputMode;
  queries += kRequestThemeReportsMode;
  const TerminalAnswers answers = ask_terminal(queries);
  reported_cell_ = answers.cell;
  // The text area holds the window's cells and nothing else; the window's
  // own figure may include its border and slack.
  if (!reported_cell_ && answers.text_area && size_.rows > 0 && size_.columns > 0) {
    const CellSize from_area{answers.text_area->width / size_.columns, answers.text_area->height / size_.rows};
    if (from_area.width >= 1 && from_area.height >= 1) reported_cell_ = from_area;
  }
  synchronized_ = answers.synchronized_output;
  theme_reports_known_ = answers.theme_reports;
  colours_ = picture_colours(answers);
  return answers;
}

TerminalAnswers TerminalDisplay::ask_terminal(std::string_view queries) {
  // The device attributes go last: every terminal answers them, and answers
  // in order, so the other answers come before them or not at all. A
  // terminal that does not know a query ignores it, as it does every
  // string and private sequence it does not know.
  send();
  std::string asked(queries);
  asked += kRequestPrimaryDeviceAttributes;
  session_.send(asked);
  TerminalAnswers answers;
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
  for (;;) {
    take_terminal_answers(session_.input(), answers);
    if (answers.device_attributes || session_.input_ended()) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    session_.fill(static_cast<int>(left));
  }
  return answers;
}

void TerminalDisplay::follow_theme() {
  // Taken whatever is shown: a report that comes on the text screen is
  // followed, with any change unreported, when the graphics screen is next
  // shown.
  const bool reported = session_.take_theme_change();
  if (mode_ != ScreenMode::graphics || !view_ || !view_->paints_in_colours()) return;
  if (!reported && !colours_unsure_) return;
  colours_unsure_ = false;
  std::string queries(kRequestForegroundColour);
  queries += kRequestBackgroundColour;
  const TerminalAnswers answers = ask_terminal(queries);
  // Both or neither, as at the first question; unanswered, the pictures
  // keep the colours they have.
  if (!answers.foreground || !answers.background) return;
  const PictureColours colours = picture_colours(answers);
  if (colours == colours_) return;
  colours_ = colours;
  view_->set_colours(colours);
  view_->redraw(pending_);
}

void TerminalDisplay::start_theme_reports() {
  if (!theme_reports_known_ || !view_->paints_in_colours()) return;
  // Marked first: a signal from here on switches them off.
  session_.modes().set_theme_reports(true);
  pending_ += kSetThemeReports;
  theme_reports_on_ = true;
}

void TerminalDisplay::stop_theme_reports() {
  if (!theme_reports_on_) return;
  pending_ += kResetThemeReports;
  theme_reports_on_ = false;
  // A change while the reports are off goes unreported.
  colours_unsure_ = true;
}

std::optional<CellSize> TerminalDisplay::cell_size() const {
  return reported_cell_ ? reported_cell_ : session_.modes().cell_size();
}

std::optional<ScreenPoint> TerminalDisplay::point_of(const MouseReport& report) const {
  if (mode_ != ScreenMode::graphics || !view_) return std::nullopt;
  const std::optional<CellSize> cell = cell_size();
  const PointerSpot spot = session_.pixel_mouse_reports() && cell
                               ? spot_of_pixel(report.x, report.y, cell->width, cell->height)
                               : spot_of_cell(report.x, report.y);
  return view_->point_at(spot);
}

void TerminalDisplay::follow_window_change() {
  size_ = session_.modes().size();
  if (!view_) return;
  // A change of font changes the cell size with the window.
  view_->resize(size_, cell_size());
  if (mode_ != ScreenMode::graphics) return;  // the transcript is the terminal's own
  view_->redraw(pending_);
  send();
}

void TerminalDisplay::follow_continue() {
  // The shell had the terminal while the program was stopped: the
  // graphics screen is put back whole, the text screen's line as it stood,
  // with the answer being typed, at the fresh line the shell left (over the
  // line itself, where nothing had stopped the program).
  if (mode_ == ScreenMode::graphics) {
    pending_ += kEnterAlternateScreen;
    pending_ += kHideCursor;
    view_->enter(pending_);
    append_mouse_reports_on(pending_, cell_size().has_value());
    // The stop switched the reports off.
    theme_reports_on_ = false;
    start_theme_reports();
    if (theme_reports_on_) colours_unsure_ = true;
  } else {
    pending_ += kCarriageReturn;
    pending_ += kEraseInLineAll;
    pending_ += line_shown_;
    // The answer is written again from its start, where the line ends now.
    typed_view_.reset();
    typed_view_.update(typed_cells_, typed_cursor_, size_, pending_);
  }
  // The window may have changed meanwhile; the graphics screen is drawn
  // again for it.
  follow_window_change();
  send();
}

void TerminalDisplay::enter_graphics() {
  // Marked first: a signal from here on leaves the alternate screen.
  session_.modes().set_graphics(true);
  pending_ += kEnterAlternateScreen;
  pending_ += kHideCursor;
  // The terminal is asked what it can draw only when a program first
  // plots, so the dialogue-only programs never wait for its answer. Asked
  // on the alternate screen before anything is drawn there: a terminal
  // that shows a query it does not know as text shows it there, and the
  // first picture clears it, so the transcript keeps none of it. Asked
  // while still in text mode: a window change during the wait then only
  // notes the new size.
  if (!view_) view_ = choose_graphics_view(choice_, ask_for_pictures());
  view_->resize(size_, cell_size());
  mode_ = ScreenMode::graphics;
  session_.modes().set_kitty_images(view_->places_images());
  view_->enter(pending_);
  view_->reset();
  view_->redraw(pending_);
  // Only while the graphics screen is shown: a click on the text screen
  // reaches nobody.
  append_mouse_reports_on(pending_, cell_size().has_value());
  start_theme_reports();
  // Sent with the first picture, at the end of the present, in one update.
}

void TerminalDisplay::leave_graphics(const Screen& screen) {
  stop_theme_reports();
  if (view_) view_->leave(pending_);
  // The picture as it was left goes into the transcript, so the scrollback
  // keeps the plot as well as the dialogue.
  if (!at_line_start_) pending_ += kNewLine;
  line_shown_.clear();
  for (int row = 1; row <= kTextRows; ++row) {
    pending_ += transcript_row(screen, row);
    pending_ += kNewLine;
  }
  at_line_start_ = true;
  mode_ = ScreenMode::text;
  send();
  session_.modes().set_graphics(false);
  session_.modes().set_theme_reports(false);
}

void TerminalDisplay::finish(RunEnding) {
  if (finished_) return;
  finished_ = true;
  if (!at_line_start_) pending_ += kNewLine;
  send();
  session_.modes().restore();
}

}  // namespace splane
