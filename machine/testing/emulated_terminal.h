// A terminal emulator for the tests: libvterm fed with the bytes a program
// or a display wrote, read back cell by cell, with what the terminal was
// told about its alternate screen, its cursor and its window title, and the
// lines it pushed into its scrollback. On a pty session it is the display
// that shows the program's output and answers its queries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/model/screen.h"
#include "machine/testing/pty_session.h"

struct VTerm;
struct VTermScreen;

namespace splane {

class EmulatedTerminal : public PtyDisplay {
 public:
  EmulatedTerminal(int rows, int columns);
  ~EmulatedTerminal() override;
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  void feed(std::string_view bytes);
  void resize(int rows, int columns) override;
  // What the terminal answered to queries in the bytes fed so far (its
  // device attributes), not yet taken.
  std::string take_answers();
  // The bytes fed, and the answers to them.
  std::string show(std::string_view output) override {
    feed(output);
    return take_answers();
  }

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // The character shown in a cell (1-based), a blank where none is.
  char32_t cell(int row, int column) const;
  // A whole row as UTF-8, blanks at its end dropped.
  std::string row_text(int row) const;
  // Whether any shown row contains the text.
  bool shows(std::string_view text) const;
  int cursor_row() const;     // 1-based
  int cursor_column() const;  // 1-based

  bool alternate_screen() const { return alternate_screen_; }
  bool cursor_visible() const { return cursor_visible_; }
  // Whether the terminal reports the mouse, in any form.
  bool mouse_reports() const { return mouse_reports_; }
  // What the terminal sends for a press (or release) of a mouse button
  // (1 the left one, 4 and 5 the wheel) at a cell (1-based): nothing
  // where it does not report the mouse, the SGR form where it was asked
  // for that.
  std::string mouse(int row, int column, int button, bool pressed);
  // Every window title the bytes asked for.
  const std::vector<std::string>& titles() const { return titles_; }
  // Rows pushed off the top of the normal screen, oldest first.
  const std::vector<std::string>& scrollback() const { return scrollback_; }

  // The cells, within the first `rows` x `columns`, where this terminal
  // differs from what the screen model shows (cell_glyph) from its row
  // `first_row` on, described for a failure message; empty when they agree.
  std::string differences(const Screen& screen, int rows = kTextRows, int columns = kTextColumns,
                          int first_row = 1) const;

  // For libvterm's callbacks.
  void note_alternate_screen(bool on) { alternate_screen_ = on; }
  void note_cursor_visible(bool on) { cursor_visible_ = on; }
  void note_mouse_reports(bool on) { mouse_reports_ = on; }
  void note_title(std::string title) { titles_.push_back(std::move(title)); }
  void note_scrolled_off(std::string line) { scrollback_.push_back(std::move(line)); }

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
  bool alternate_screen_ = false;
  bool cursor_visible_ = true;
  bool mouse_reports_ = false;
  std::string pending_answers_;  // answers read out with a mouse report, not yet taken
  std::vector<std::string> titles_;
  std::vector<std::string> scrollback_;
};

}  // namespace splane
