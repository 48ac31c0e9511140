// The console services through which every program talks to the user:
// clear_screen, print_text, print_number, print_formatted, input_values,
// tone, locate, read_key and set_screen_mode, over one Machine: they alone
// write its screen and speaker, and they take its keyboard's lines and
// keys. They carry
// the screen's text rules: items that do not fit start on the next line,
// 14-column print zones, "? " after every prompt, "Redo from start".
// export_table hands a computed table to the run's export service,
// export_plot_table the table of the plot about to be shown, and
// export_plot_landmarks the figures read off it.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/input_line.h"
#include "common/print_zone.h"
#include "common/real.h"
#include "machine/machine.h"

namespace splane {

// Input ended (a closed pipe, Ctrl-D at an empty line) while the program
// waited for a line or a key.
struct EndOfInput {};

enum class LineEnding { end_line, none, next_zone };

struct CsvTable;
class TableExporter;

class Console {
 public:
  // Without an exporter, export_table does nothing.
  explicit Console(Machine& machine, TableExporter* exporter = nullptr) : machine_(machine), exporter_(exporter) {}

  void clear_screen();
  void print_text(std::string_view text, LineEnding ending = LineEnding::end_line);
  // Empty lines, the spacing of every dialogue: print_text of the empty text.
  void blank_lines(int count = 1);
  // Free form of the real, one blank, then the ending.
  void print_number(Real value, LineEnding ending = LineEnding::end_line);
  // The real under the picture, then the line ends.
  void print_formatted(std::string_view picture, Real value);
  // Prompt, "? ", one line of values of the given kinds; asks again until
  // the line holds exactly those values.
  std::vector<InputValue> input_values(std::string_view prompt, std::initializer_list<ValueKind> kinds);
  Real input_real(std::string_view prompt);
  std::pair<Real, Real> input_two_reals(std::string_view prompt);
  long input_integer(std::string_view prompt);
  std::string input_text(std::string_view prompt);
  void tone(int hertz, Real ticks);
  void locate(int row, int column);
  // The key waiting now, the empty key if none. Returns at once.
  Key read_key();
  // Blocks without using the processor until a key can be read.
  void wait_for_key();
  void set_screen_mode(ScreenMode mode);
  // `what` names the table in the list of saved files ("time response");
  // `make_table` makes it only where it is written, since most runs save
  // none.
  void export_table(std::string_view what, const std::function<CsvTable()>& make_table);
  // The table of the plot about to be shown, kept with it while it is up;
  // `make_table` makes it when it is written.
  void export_plot_table(std::string_view what, std::function<CsvTable()> make_table);
  // The landmarks of that plot, kept with its table and made the same way.
  void export_plot_landmarks(std::string_view what, std::function<CsvTable()> make_table);

  Bitmap& graphics() { return machine_.screen().bitmap(); }

 private:
  // One answer line from the keyboard, shown on the screen as it is typed;
  // nullopt when input has ended.
  std::optional<std::string> read_answer();
  // Brings the devices up to date, to be shown now unless `waiting` says
  // the input already holds what is read next: a script's dialogue then
  // waits in the devices for its next real wait, and goes out in a few
  // writes instead of one a prompt, while the screen's log stays as small
  // as one prompt's.
  void present_unless(bool waiting);
  // Prints one item, on the next line when it does not fit in the rest of this one.
  void print_item(std::string_view text);
  void next_zone();

  Machine& machine_;
  TableExporter* exporter_;
};

}  // namespace splane
