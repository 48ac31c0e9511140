#include "machine/terminal/terminal_display.h"

#include <chrono>

#include "machine/model/utf8.h"
#include "machine/terminal/cell_glyph.h"
#include "machine/terminal/escape_sequences.h"
#include "machine/terminal/terminal_answers.h"
#include "machine/terminal/text_view.h"

namespace splane {
namespace {

// Terminals answer the device attributes within a few milliseconds, over a
// network within a round trip; one that has not answered by then is taken
// for one without sixel graphics (an answer that comes later is dropped).
constexpr std::chrono::milliseconds kAnswerWait{200};

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalSession& session, GraphicsChoice graphics)
    : session_(session), size_(session.modes().size()), ask_for_pictures_(graphics == GraphicsChoice::automatic) {
  view_.resize(size_);
  sixel_view_.resize(size_, cell_size());
  session_.set_window_change_action([this] { follow_window_change(); });
  session_.set_continue_action([this] { follow_continue(); });
}

TerminalDisplay::~TerminalDisplay() {
  session_.set_window_change_action(nullptr);
  session_.set_continue_action(nullptr);
  if (finished_) return;
  if (mode_ == ScreenMode::graphics) {
    append_leave_graphics(pending_, sixel_);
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
  for (const ScreenEvent& event : events) follow(event);
  const Screen& screen = model.screen;
  if (mode_ == ScreenMode::graphics) {
    show_graphics(screen);
  } else if (screen.answer() != nullptr) {
    show_typed_text(screen.answer()->cells);
  }
  send();
}

void TerminalDisplay::follow(const ScreenEvent& event) {
  switch (event.kind) {
    case ScreenEventKind::character:
      append_utf8(pending_, terminal_glyph(event.character));
      append_utf8(line_shown_, terminal_glyph(event.character));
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

void TerminalDisplay::show_typed_text(const std::vector<AnswerCell>& cells) {
  size_t kept = 0;
  while (kept < typed_shown_.size() && kept < cells.size() && typed_shown_[kept] == cells[kept]) ++kept;
  while (typed_shown_.size() > kept) {
    pending_ += text_erase(typed_shown_.back().place.column, size_);
    typed_shown_.pop_back();
  }
  for (size_t i = kept; i < cells.size(); ++i) {
    if (cells[i].wrapped) pending_ += kNewLine;
    append_utf8(pending_, terminal_glyph(cells[i].character));
    at_line_start_ = false;
    typed_shown_.push_back(cells[i]);
  }
}

void TerminalDisplay::end_answer(const TypedAnswer& answer, ScreenMode typed_on) {
  if (typed_on == ScreenMode::text) {
    show_typed_text(answer.cells);
    // The answer stays on its line, as printed text.
    for (const AnswerCell& cell : typed_shown_) {
      if (cell.wrapped) line_shown_.clear();
      append_utf8(line_shown_, terminal_glyph(cell.character));
    }
    typed_shown_.clear();
    return;
  }
  if (!sixel_) pending_ += kHideCursor;
  editing_on_graphics_ = false;
}

void TerminalDisplay::show_graphics(const Screen& screen) {
  editing_on_graphics_ = screen.answer() != nullptr;
  if (editing_on_graphics_) line_cursor_ = screen.answer_cursor();
  if (sixel_) {
    std::optional<LineCursor> line_cursor;
    if (editing_on_graphics_) line_cursor = LineCursor{line_cursor_.row, line_cursor_.column};
    sixel_view_.update(screen, line_cursor, pending_);
    return;
  }
  view_.follow(editing_on_graphics_ ? std::optional<int>(line_cursor_.row) : std::nullopt);
  view_.update(screen, pending_);
  if (editing_on_graphics_) show_line_cursor();
}

void TerminalDisplay::show_line_cursor() {
  if (!view_.visible(line_cursor_.row, line_cursor_.column)) {
    pending_ += kHideCursor;
    return;
  }
  pending_ += kControlSequenceIntroducer;
  pending_ += std::to_string(view_.terminal_row(line_cursor_.row)) + ";" + std::to_string(line_cursor_.column);
  pending_ += kCursorPosition;
  pending_ += kShowCursor;
}

void TerminalDisplay::ask_for_sixel() {
  // The device attributes go last: every terminal answers them, and answers
  // in order, so a cell size comes before them or not at all.
  if (!session_.modes().cell_size()) pending_ += kRequestCellSizeInPixels;
  pending_ += kRequestPrimaryDeviceAttributes;
  send();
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
  sixel_ = answers.sixel;
  reported_cell_ = answers.cell;
}

std::optional<CellSize> TerminalDisplay::cell_size() const {
  const std::optional<CellSize> from_window = session_.modes().cell_size();
  return from_window ? from_window : reported_cell_;
}

void TerminalDisplay::follow_window_change() {
  size_ = session_.modes().size();
  view_.resize(size_);
  // A change of font changes the cell size with the window.
  sixel_view_.resize(size_, cell_size());
  if (mode_ != ScreenMode::graphics) return;  // the transcript is the terminal's own
  redraw_graphics();
  send();
}

void TerminalDisplay::follow_continue() {
  // The shell had the terminal while the program was stopped: the
  // graphics screen is put back whole, the text screen's line as it stood,
  // with the answer being typed, at the fresh line the shell left (over the
  // line itself, where nothing had stopped the program).
  if (mode_ == ScreenMode::graphics) {
    append_enter_graphics(pending_, sixel_);
  } else {
    pending_ += kCarriageReturn;
    pending_ += kEraseInLineAll;
    pending_ += line_shown_;
    for (const AnswerCell& cell : typed_shown_) {
      if (cell.wrapped) pending_ += kNewLine;
      append_utf8(pending_, terminal_glyph(cell.character));
    }
  }
  // The window may have changed meanwhile; the graphics screen is drawn
  // again for it.
  follow_window_change();
  send();
}

void TerminalDisplay::redraw_graphics() {
  if (sixel_) {
    sixel_view_.redraw(pending_);
    return;
  }
  view_.redraw(pending_);
  if (editing_on_graphics_) show_line_cursor();
}

void TerminalDisplay::enter_graphics() {
  // The terminal is asked what it can draw only when a program first
  // plots, so the dialogue-only programs never wait for its answer. Asked
  // while still in text mode: a window change during the wait then only
  // resizes the views, and draws nothing over the transcript.
  if (ask_for_pictures_) {
    ask_for_pictures_ = false;
    ask_for_sixel();
    sixel_view_.resize(size_, cell_size());
  }
  mode_ = ScreenMode::graphics;
  // Marked first: a signal from here on leaves the alternate screen.
  session_.modes().set_graphics(true);
  append_enter_graphics(pending_, sixel_);
  view_.reset();
  sixel_view_.reset();
  redraw_graphics();
  send();
}

void TerminalDisplay::leave_graphics(const Screen& screen) {
  append_leave_graphics(pending_, sixel_);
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
}

void TerminalDisplay::finish(RunEnding) {
  if (finished_) return;
  finished_ = true;
  if (!at_line_start_) pending_ += kNewLine;
  send();
  session_.modes().restore();
}

}  // namespace splane
