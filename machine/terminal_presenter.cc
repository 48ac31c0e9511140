#include "machine/terminal_presenter.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "machine/byte_io.h"
#include "machine/key_decoder.h"
#include "machine/stream_presenter.h"

namespace splane {
namespace {

// The rest of an escape sequence arrives within this time; after it, an ESC
// on its own is the ESC key.
constexpr int kEscapeWaitMs = 50;
// Terminals answer the device attributes within a few milliseconds, over a
// network within a round trip; one that has not answered by then is taken
// for one without sixel graphics (an answer that comes later is dropped).
constexpr std::chrono::milliseconds kAnswerWait{200};

constexpr std::string_view kAskCellSize = "\x1b[16t";
constexpr std::string_view kAskDeviceAttributes = "\x1b[c";
// After a sixel image the cursor stays on its last text row instead of
// moving below it, so a picture down to the window's last row scrolls
// nothing.
constexpr std::string_view kSixelCursorStays = "\x1b[?8452h";

constexpr std::string_view kEnterGraphics = "\x1b[?1049h\x1b[?25l";
constexpr std::string_view kLeaveGraphics = "\x1b[0m\x1b[?1049l\x1b[?25h";
constexpr std::string_view kLeaveSixelGraphics = "\x1b[0m\x1b[?8452l\x1b[?1049l\x1b[?25h";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kNewLine = "\r\n";

constexpr unsigned char kEndOfTransmission = 4;  // Ctrl-D
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kDelete = 127;

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal has gone; nothing left to show it
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Bytes of the UTF-8 sequence a lead byte starts; 1 for a byte that starts none.
size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

size_t character_count(std::string_view bytes) {
  size_t count = 0;
  for_each_character(bytes, [&](char32_t) { ++count; });
  return count;
}

}  // namespace

TerminalPresenter::TerminalPresenter(int input_fd, int output_fd, GraphicsChoice graphics)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      modes_(input_fd, output_fd),
      size_(modes_.size()),
      ask_for_pictures_(graphics == GraphicsChoice::automatic) {
  view_.resize(size_);
  sixel_view_.resize(size_, cell_size());
}

TerminalPresenter::~TerminalPresenter() {
  if (finished_) return;
  if (mode_ == ScreenMode::graphics) {
    pending_ += leave_graphics_bytes();
  } else if (!at_line_start_) {
    pending_ += kNewLine;
  }
  send();
  modes_.restore();
}

void TerminalPresenter::send() {
  if (pending_.empty()) return;
  write_all(output_fd_, pending_);
  pending_.clear();
}

bool TerminalPresenter::fill(int timeout_ms) {
  pollfd fds[2] = {{input_fd_, POLLIN, 0}, {modes_.wake_fd(), POLLIN, 0}};
  const int ready = ::poll(fds, modes_.wake_fd() >= 0 ? 2 : 1, timeout_ms);
  if (modes_.take_resize()) follow_window_change();
  if (ready <= 0 || fds[0].revents == 0) return false;
  char chunk[4096];
  const ssize_t got = ::read(input_fd_, chunk, sizeof chunk);
  if (got > 0) {
    input_.append(chunk, static_cast<size_t>(got));
    return true;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  input_ended_ = true;  // the terminal hung up
  return true;
}

bool TerminalPresenter::wait_for_byte() {
  while (input_.empty() && !input_ended_) fill(-1);
  return !input_.empty();
}

void TerminalPresenter::ask_for_sixel() {
  // The device attributes go last: every terminal answers them, and answers
  // in order, so a cell size comes before them or not at all.
  if (!modes_.cell_size()) pending_ += kAskCellSize;
  pending_ += kAskDeviceAttributes;
  send();
  TerminalAnswers answers;
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
  for (;;) {
    take_terminal_answers(input_, answers);
    if (answers.device_attributes || input_ended_) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    fill(static_cast<int>(left));
  }
  sixel_ = answers.sixel;
  reported_cell_ = answers.cell;
}

std::optional<CellSize> TerminalPresenter::cell_size() const {
  const std::optional<CellSize> from_window = modes_.cell_size();
  return from_window ? from_window : reported_cell_;
}

Key TerminalPresenter::take_key() {
  std::optional<DecodedKey> decoded;
  while (!decoded) {
    decoded = decode_key(input_, false);
    if (!decoded && (input_ended_ || !fill(kEscapeWaitMs))) decoded = decode_key(input_, true);
  }
  input_.erase(0, decoded->length);
  if (decoded->answer) return Key{};
  if (decoded->key == Key{'\0', kScanF12}) {
    if (snapshot_key_ && screen_ != nullptr) snapshot_key_(*screen_);
    return Key{};
  }
  return decoded->key;
}

std::optional<Key> TerminalPresenter::poll_key() {
  send();
  if (modes_.take_resize()) follow_window_change();
  if (input_.empty() && !input_ended_) fill(0);
  while (!input_.empty()) {
    Key key = take_key();
    if (!key.empty()) return key;
  }
  return input_ended_ ? std::nullopt : std::optional<Key>(Key{});
}

void TerminalPresenter::wait_for_key() {
  send();
  wait_for_byte();
}

void TerminalPresenter::present(const Screen& screen) {
  screen_ = &screen;
  if (modes_.take_resize()) follow_window_change();
  if (mode_ == ScreenMode::graphics && sixel_) {
    std::optional<LineCursor> line_cursor;
    if (editing_on_graphics_) line_cursor = LineCursor{screen.row(), std::min(screen.column(), kTextColumns)};
    sixel_view_.update(screen, line_cursor, pending_);
  } else if (mode_ == ScreenMode::graphics) {
    view_.follow(editing_on_graphics_ ? std::optional<int>(screen.row()) : std::nullopt);
    view_.update(screen, pending_);
    if (editing_on_graphics_) place_line_cursor(screen);
  }
  send();
}

void TerminalPresenter::place_line_cursor(const Screen& screen) {
  line_cursor_row_ = screen.row();
  line_cursor_column_ = std::min(screen.column(), kTextColumns);
  show_line_cursor();
}

void TerminalPresenter::show_line_cursor() {
  if (!view_.visible(line_cursor_row_, line_cursor_column_)) {
    pending_ += kHideCursor;
    return;
  }
  pending_ += "\x1b[" + std::to_string(view_.terminal_row(line_cursor_row_)) + ";" +
              std::to_string(view_.terminal_column(line_cursor_row_, line_cursor_column_)) + "H";
  pending_ += kShowCursor;
}

std::string TerminalPresenter::take_character() {
  const unsigned char lead = static_cast<unsigned char>(input_[0]);
  input_.erase(0, 1);
  const size_t wanted = utf8_length(lead);
  while (input_.size() + 1 < wanted && !input_ended_ && fill(kEscapeWaitMs)) {
  }
  std::string character(1, static_cast<char>(lead));
  if (wanted == 1 || input_.size() + 1 < wanted) return character;
  std::string sequence = character;
  sequence.append(input_, 0, wanted - 1);
  if (character_count(sequence) != 1) return character;
  input_.erase(0, wanted - 1);
  return sequence;
}

void TerminalPresenter::erase_last_character(Screen& screen, TypedLine& line) {
  // The line is taken back only as far as the screen can take it back: not
  // over the start of the screen line the answer has wrapped onto.
  if (line.lengths.empty() || screen.column() == 1) return;
  line.text.resize(line.text.size() - line.lengths.back());
  line.lengths.pop_back();
  screen.backspace();
  if (mode_ == ScreenMode::text) pending_ += text_erase(screen.column(), size_);
}

void TerminalPresenter::add_character(Screen& screen, TypedLine& line, const std::string& character) {
  if (line.lengths.size() >= kLongestLine) return;
  line.text += character;
  line.lengths.push_back(character.size());
  for_each_character(character, [&](char32_t c) { screen.put_character(c); });
}

std::optional<std::string> TerminalPresenter::read_line(Screen& screen) {
  screen_ = &screen;
  editing_on_graphics_ = mode_ == ScreenMode::graphics;
  TypedLine line;
  std::optional<std::string> result;
  for (;;) {
    if (input_.empty()) {
      present(screen);
      if (!wait_for_byte()) {  // the terminal hung up
        if (!line.text.empty()) result = line.text;
        break;
      }
    }
    const unsigned char byte = static_cast<unsigned char>(input_[0]);
    if (byte == '\r' || byte == '\n') {
      input_.erase(0, 1);
      // Pasted text with CR LF line ends gives one line end per line.
      if (byte == '\r' && !input_.empty() && input_[0] == '\n') input_.erase(0, 1);
      result = line.text;
      break;
    }
    if (byte == kEscape) {
      take_key();  // cursor and function keys do not edit the line
    } else if (byte == kEndOfTransmission && line.text.empty()) {
      input_.erase(0, 1);
      break;
    } else if (byte == kBackspace || byte == kDelete) {
      input_.erase(0, 1);
      erase_last_character(screen, line);
    } else if (byte < 0x20) {
      input_.erase(0, 1);  // other control keys are not part of an answer
    } else {
      add_character(screen, line, take_character());
    }
  }
  if (editing_on_graphics_ && !sixel_) pending_ += kHideCursor;
  editing_on_graphics_ = false;
  return result;
}

void TerminalPresenter::follow_window_change() {
  size_ = modes_.size();
  view_.resize(size_);
  // A change of font changes the cell size with the window.
  sixel_view_.resize(size_, cell_size());
  if (mode_ != ScreenMode::graphics) return;  // the transcript is the terminal's own
  redraw_graphics();
  send();
}

void TerminalPresenter::redraw_graphics() {
  if (sixel_) {
    sixel_view_.redraw(pending_);
    return;
  }
  view_.redraw(pending_);
  if (editing_on_graphics_) show_line_cursor();
}

std::string_view TerminalPresenter::leave_graphics_bytes() const {
  return sixel_ ? kLeaveSixelGraphics : kLeaveGraphics;
}

void TerminalPresenter::leave_graphics(const Screen& screen) {
  pending_ += leave_graphics_bytes();
  // The picture as it was left goes into the transcript, so the scrollback
  // keeps the plot as well as the dialogue.
  if (!at_line_start_) pending_ += kNewLine;
  for (int row = 1; row <= kTextRows; ++row) {
    pending_ += transcript_row(screen, row);
    pending_ += kNewLine;
  }
  at_line_start_ = true;
  send();
  modes_.set_graphics(false);
}

void TerminalPresenter::on_mode(const Screen& screen, ScreenMode from, ScreenMode to) {
  if (from == ScreenMode::graphics && to == ScreenMode::graphics) return;  // the next update clears it
  if (from == ScreenMode::graphics) leave_graphics(screen);
  if (to == ScreenMode::text) {
    mode_ = to;
    on_clear();
    return;
  }
  // The terminal is asked what it can draw only when a program first
  // plots, so the dialogue-only programs never wait for its answer. Asked
  // while still in text mode: a window change during the wait then only
  // resizes the views, and draws nothing over the transcript.
  if (ask_for_pictures_) {
    ask_for_pictures_ = false;
    ask_for_sixel();
    sixel_view_.resize(size_, cell_size());
  }
  mode_ = to;
  // Marked first: a signal from here on leaves the alternate screen.
  modes_.set_graphics(true);
  pending_ += kEnterGraphics;
  if (sixel_) pending_ += kSixelCursorStays;
  view_.reset();
  sixel_view_.reset();
  redraw_graphics();
  send();
}

void TerminalPresenter::finish(const Screen& screen) {
  if (finished_) return;
  finished_ = true;
  if (mode_ == ScreenMode::graphics) {
    leave_graphics(screen);  // the last view stays on the normal screen
  } else if (!at_line_start_) {
    pending_ += kNewLine;
  }
  send();
  modes_.restore();
}

void TerminalPresenter::on_character(char32_t c) {
  if (mode_ != ScreenMode::text) return;
  append_utf8(pending_, terminal_glyph(c));
  at_line_start_ = false;
}

void TerminalPresenter::on_line_end() {
  if (mode_ != ScreenMode::text) return;
  pending_ += kNewLine;
  at_line_start_ = true;
}

void TerminalPresenter::on_wrap() { on_line_end(); }

void TerminalPresenter::on_clear() {
  if (mode_ != ScreenMode::text) return;
  pending_ += text_clear(size_);
  at_line_start_ = true;
}

}  // namespace splane
