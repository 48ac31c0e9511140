/*
 * Builds the transcript in one buffer, pending_: present and follow run the events through
 * follow_event, which appends the bytes they stand for, and write_pending alone hands those to the
 * sink. at_line_start_ lasts across calls, so a graphics screen written later still knows whether
 * a line of text is open.
 */
#include "machine/io/stream_display.h"

#include "machine/model/utf8.h"
#include "machine/terminal/cell_glyph.h"

namespace splane {

namespace {

// What a script's transcript may hold back before it is written all the
// same (some sixteen screens of text), so a long script's stays small.
constexpr size_t kHeldBytes = size_t{32} * 1024;

}  // namespace

void StreamDisplay::present(const Model&, std::span<const ScreenEvent> events) {
  for (const ScreenEvent& event : events) follow_event(event);
  write_pending();
}

void StreamDisplay::follow(const Model&, std::span<const ScreenEvent> events) {
  for (const ScreenEvent& event : events) follow_event(event);
  // Tested once the whole batch is in, so one write may exceed kHeldBytes.
  if (pending_.size() >= kHeldBytes) write_pending();
}

void StreamDisplay::write_pending() {
  if (pending_.empty()) return;
  output_.write(pending_);
  pending_.clear();
}

void StreamDisplay::follow_event(const ScreenEvent& event) {
  switch (event.kind) {
    case ScreenEventKind::text:
      pending_ += event.text;
      at_line_start_ = false;
      break;
    case ScreenEventKind::line_end:
    case ScreenEventKind::wrap:
      pending_.push_back('\n');
      at_line_start_ = true;
      break;
    case ScreenEventKind::clear:
      pending_.push_back('\f');
      at_line_start_ = true;
      break;
    case ScreenEventKind::answer_ended:
      // An answer typed on the graphics screen goes out with that screen's rows; echoing it here
      // would show it twice.
      if (event.mode == ScreenMode::text) write_answer(*event.answer);
      break;
    case ScreenEventKind::mode_set: break;
    case ScreenEventKind::graphics_left: write_graphics_screen(*event.screen); break;
  }
}

void StreamDisplay::write_answer(const TypedAnswer& answer) {
  for (const AnswerCell& cell : answer.cells) {
    if (cell.wrapped) pending_.push_back('\n');
    append_utf8(pending_, cell.character);
    at_line_start_ = false;
  }
}

void StreamDisplay::write_graphics_screen(const Screen& screen) {
  // Ends an open line of text first, so that row 1 starts at the left edge.
  if (!at_line_start_) pending_.push_back('\n');
  for (int row = 1; row <= kTextRows; ++row) {
    pending_ += row_text(screen, row);
    pending_.push_back('\n');
  }
  at_line_start_ = true;
}

}  // namespace splane
