/*
 * Runs libvterm as an in-memory terminal. Bytes go in through feed(), and libvterm calls back into
 * the note_ methods for property changes and scrolled-off rows, while cells and the cursor are
 * read from it on demand. Answers wait in libvterm's output buffer, or in pending_answers_ after a
 * mouse report, until take_answers() collects both. Callers count rows and columns from 1 and
 * libvterm from 0, so positions are converted at the calls into it.
 */
#include "machine/testing/emulated_terminal.h"

#include <vterm.h>

#include "machine/model/utf8.h"
#include "machine/terminal/cell_glyph.h"

namespace splane {
namespace {

// Only the first code point of a cell is kept, so combining marks play no part in comparisons.
char32_t glyph_of(const VTermScreenCell& cell) { return cell.chars[0] == 0 ? U' ' : char32_t(cell.chars[0]); }

std::string text_of(const VTermScreenCell* cells, int count) {
  std::string line;
  for (int i = 0; i < count; ++i) append_utf8(line, glyph_of(cells[i]));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

int on_property(VTermProp property, VTermValue* value, void* user) {
  auto* terminal = static_cast<EmulatedTerminal*>(user);
  switch (property) {
    case VTERM_PROP_ALTSCREEN: terminal->note_alternate_screen(value->boolean != 0); break;
    case VTERM_PROP_CURSORVISIBLE: terminal->note_cursor_visible(value->boolean != 0); break;
    case VTERM_PROP_MOUSE: terminal->note_mouse_reports(value->number != VTERM_PROP_MOUSE_NONE); break;
    case VTERM_PROP_TITLE:
    // Icon names go into the same list as window titles, so a sequence that sets both adds two
    // entries.
    case VTERM_PROP_ICONNAME: terminal->note_title(value->string ? value->string : ""); break;
    default: break;
  }
  return 1;
}

int on_push_line(int columns, const VTermScreenCell* cells, void* user) {
  static_cast<EmulatedTerminal*>(user)->note_scrolled_off(text_of(cells, columns));
  return 1;
}

// Filled by position in libvterm's order, so the slots must not be shifted. With no callback for
// taking lines back, rows pushed to the scrollback stay there.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, on_property, nullptr, nullptr, on_push_line, nullptr,
};

}  // namespace

EmulatedTerminal::EmulatedTerminal(int rows, int columns) : rows_(rows), columns_(columns) {
  vterm_ = vterm_new(rows, columns);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // Without this libvterm has no second buffer and ignores a switch to the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  // Set before the reset, so the properties it announces are noted. libvterm keeps this pointer,
  // so the object must not move.
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_reset(screen_, 1);
}

EmulatedTerminal::~EmulatedTerminal() { vterm_free(vterm_); }

void EmulatedTerminal::feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

std::string EmulatedTerminal::take_answers() {
  std::string answers = std::move(pending_answers_);
  pending_answers_.clear();
  char chunk[256];
  for (size_t got; (got = vterm_output_read(vterm_, chunk, sizeof chunk)) > 0;) answers.append(chunk, got);
  return answers;
}

std::string EmulatedTerminal::mouse(int row, int column, int button, bool pressed) {
  // Draining first leaves only this event's bytes in the report; the earlier answers are put back
  // for the next take_answers().
  const std::string earlier = take_answers();
  vterm_mouse_move(vterm_, row - 1, column - 1, VTERM_MOD_NONE);
  vterm_mouse_button(vterm_, button, pressed, VTERM_MOD_NONE);
  const std::string report = take_answers();
  pending_answers_ += earlier;
  return report;
}

void EmulatedTerminal::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
}

char32_t EmulatedTerminal::cell(int row, int column) const {
  VTermScreenCell cell{};
  // Outside the terminal's size libvterm reports failure, and the cell reads as blank.
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell)) return U' ';
  return glyph_of(cell);
}

std::string EmulatedTerminal::row_text(int row) const {
  std::string line;
  for (int column = 1; column <= columns_; ++column) append_utf8(line, cell(row, column));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

bool EmulatedTerminal::shows(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    // Built without row_text(), so blanks at the row's end still match; text wrapped over two rows
    // is not found.
    std::string line;
    for (int column = 1; column <= columns_; ++column) append_utf8(line, cell(row, column));
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

int EmulatedTerminal::cursor_row() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int EmulatedTerminal::cursor_column() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

std::string EmulatedTerminal::differences(const Screen& screen, int rows, int columns, int first_row) const {
  std::string report;
  int shown = 0;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      // With first_row 26, terminal row 1 is compared with model row 26.
      const char32_t expected = cell_glyph(screen, first_row + row - 1, column);
      const char32_t actual = cell(row, column);
      if (expected == actual) continue;
      // Counting goes on past the limit: 15 differences give 12 lines and then "3 more cells
      // differ".
      if (++shown > 12) continue;
      std::string e, a;
      append_utf8(e, expected);
      append_utf8(a, actual);
      report += "row " + std::to_string(row) + " column " + std::to_string(column) + ": model '" + e + "' (its row " +
                std::to_string(first_row + row - 1) + ") terminal '" + a + "'\n";
    }
  }
  if (shown > 12) report += std::to_string(shown - 12) + " more cells differ\n";
  return report;
}

}  // namespace splane
