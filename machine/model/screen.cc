#include "machine/model/screen.h"

#include <algorithm>

#include "machine/model/utf8.h"
#include "machine/model/visible_text.h"

namespace splane {

void Screen::log(ScreenEventKind kind) {
  ScreenEvent event;
  event.kind = kind;
  event.mode = mode_;
  events_.push_back(std::move(event));
}

std::string& Screen::text_run() {
  // The characters written one after another along a row are one event:
  // the log grows by the row, not by the character.
  if (events_.empty() || events_.back().kind != ScreenEventKind::text) log(ScreenEventKind::text);
  return events_.back().text;
}

void Screen::log_character(char32_t c) {
  std::string& run = text_run();
  if (c < 0x80) {
    run.push_back(static_cast<char>(c));
  } else {
    append_utf8(run, c);
  }
}

void Screen::log_graphics_left(Bitmap points) {
  // The picture keeps the cells, the cursor and the points; no log and no
  // answer.
  auto picture = std::make_shared<Screen>();
  picture->cells_ = cells_;
  picture->first_line_ = first_line_;
  picture->bitmap_ = std::move(points);
  picture->mode_ = mode_;
  picture->row_ = row_;
  picture->column_ = column_;
  ScreenEvent event;
  event.kind = ScreenEventKind::graphics_left;
  event.mode = ScreenMode::graphics;
  event.screen = std::move(picture);
  events_.push_back(std::move(event));
}

void Screen::clear() {
  for (auto& line : cells_) line.fill(0);
  bitmap_.clear();
  row_ = 1;
  column_ = 1;
  if (mode_ == ScreenMode::text) log(ScreenEventKind::clear);
}

void Screen::set_mode(ScreenMode mode) {
  // The screen is emptied next: the picture takes its points instead of a
  // copy of them.
  if (mode_ == ScreenMode::graphics) log_graphics_left(bitmap_.take_points());
  mode_ = mode;
  for (auto& line : cells_) line.fill(0);
  bitmap_.clear();
  row_ = 1;
  column_ = 1;
  log(ScreenEventKind::mode_set);
}

void Screen::locate(int row, int column) {
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, kTextColumns);
}

void Screen::next_row() {
  column_ = 1;
  if (row_ < kTextRows) {
    ++row_;
    return;
  }
  // The picture stays where it was drawn: on the graphics screen the last
  // row takes a line end by going back to its own start.
  if (mode_ == ScreenMode::graphics) return;
  first_line_ = (first_line_ + 1) % kTextRows;
  // The answer being typed moves up with its rows.
  if (answer_) {
    --answer_start_.row;
    for (AnswerCell& cell : answer_->cells) --cell.place.row;
  }
  line(kTextRows).fill(0);
}

bool Screen::write(char32_t c) {
  const bool wrapped = column_ > kTextColumns;
  if (wrapped) next_row();
  line(row_)[column_ - 1] = c;
  if (mode_ == ScreenMode::graphics) bitmap_.clear_cell(row_, column_);
  ++column_;
  return wrapped;
}

void Screen::put_character(char32_t c) {
  c = visible_character(c);
  const bool wrapped = write(c);
  if (mode_ != ScreenMode::text) return;
  if (wrapped) log(ScreenEventKind::wrap);
  log_character(c);
}

namespace {

// The bytes at the start of `text`, at most `most`, that are printable
// ASCII: each is one character, and is itself on the screen.
size_t printable_ascii_prefix(std::string_view text, size_t most) {
  const size_t end = std::min(most, text.size());
  size_t n = 0;
  // One unsigned comparison for the range from blank to tilde.
  while (n < end && static_cast<unsigned char>(text[n] - 0x20) < 0x7F - 0x20) ++n;
  return n;
}

}  // namespace

void Screen::write_ascii_run(std::string_view run) {
  std::array<char32_t, kTextColumns>& cells = line(row_);
  if (mode_ == ScreenMode::graphics) bitmap_.clear_cells(row_, column_, static_cast<int>(run.size()));
  // The column moves on once for the run: counted in the loop, it would be
  // read again after every cell written.
  std::copy(run.begin(), run.end(), cells.begin() + (column_ - 1));
  column_ += static_cast<int>(run.size());
  if (mode_ == ScreenMode::text) text_run() += run;
}

void Screen::put_text(std::string_view text) {
  while (!text.empty()) {
    // Most of what is printed is printable ASCII along a row.
    const size_t run = printable_ascii_prefix(text, static_cast<size_t>(columns_left()));
    if (run > 0) {
      write_ascii_run(text.substr(0, run));
      text.remove_prefix(run);
      continue;
    }
    const DecodedCharacter decoded = decode_character(text);
    put_character(decoded.character);
    text.remove_prefix(decoded.length);
  }
}

void Screen::line_end() {
  if (mode_ == ScreenMode::text) log(ScreenEventKind::line_end);
  next_row();
}

void Screen::take_back(CellPlace place) {
  line(place.row)[place.column - 1] = 0;
  if (mode_ == ScreenMode::graphics) bitmap_.clear_cell(place.row, place.column);
}

void Screen::begin_answer() {
  answer_ = TypedAnswer{};
  answer_start_ = {row_, column_};
}

void Screen::show_answer(std::string_view text, size_t cursor) {
  std::u32string characters;
  for_each_character(text, [&](char32_t c) { characters.push_back(visible_character(c)); });
  std::vector<AnswerCell>& cells = answer_->cells;
  size_t kept = 0;
  while (kept < cells.size() && kept < characters.size() && cells[kept].character == characters[kept]) ++kept;
  if (kept < cells.size()) {
    // Taken back newest first: on the graphics screen's last row a long
    // answer wraps back over its own start, and the cells it wrote last
    // are the ones it shows.
    for (size_t i = cells.size(); i-- > kept;) take_back(cells[i].place);
    cells.resize(kept);
    // The cursor goes back to just after the last character kept.
    if (kept == 0) {
      row_ = answer_start_.row;
      column_ = answer_start_.column;
    } else {
      row_ = cells.back().place.row;
      column_ = cells.back().place.column + 1;
    }
  }
  for (size_t i = kept; i < characters.size(); ++i) {
    const bool wrapped = write(characters[i]);
    cells.push_back({characters[i], {row_, column_ - 1}, wrapped});
  }
  answer_->text = text;
  answer_->cursor = cursor;
}

void Screen::end_answer() {
  ScreenEvent event;
  event.kind = ScreenEventKind::answer_ended;
  event.mode = mode_;
  event.answer = std::make_shared<const TypedAnswer>(std::move(*answer_));
  events_.push_back(std::move(event));
  answer_.reset();
}

CellPlace Screen::answer_cursor() const {
  const size_t index = character_count(std::string_view(answer_->text).substr(0, answer_->cursor));
  if (index < answer_->cells.size()) return answer_->cells[index].place;
  return {row_, std::min(column_, kTextColumns)};
}

void Screen::finish() {
  // The screen still stands as it was: the picture gets a copy.
  if (mode_ == ScreenMode::graphics) log_graphics_left(bitmap_);
}

}  // namespace splane
