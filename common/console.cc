/*
 * Carries a program's prints, prompts, key reads, tones and table exports to the machine's screen,
 * keyboard and speaker, and to an exporter that may be absent. Printed text goes through
 * print_item, which breaks the line before an item that does not fit; zones and line ends follow
 * it. Numeric and text prompts share input_values, which asks again until a line is accepted.
 * Before any read from the keyboard the screen is presented or followed, depending on whether
 * input is already waiting. Input that has run out leaves as an EndOfInput exception, except from
 * wait_for_key.
 */
#include "common/console.h"

#include <utility>

#include "common/number_format.h"
#include "common/table_export.h"
#include "machine/model/utf8.h"

namespace splane {
namespace {

// The answer being typed goes onto the screen, and to the user as the
// keyboard waits for the next key.
class AnswerEcho : public LineEcho {
 public:
  explicit AnswerEcho(Machine& machine) : machine_(machine) {}
  void show(std::string_view text, size_t cursor) override { machine_.screen().show_answer(text, cursor); }
  void present() override { machine_.present(); }

 private:
  Machine& machine_;
};

}  // namespace

void Console::clear_screen() { machine_.screen().clear(); }

void Console::print_item(std::string_view text) {
  Screen& screen = machine_.screen();
  // At column 1 no line is ended first, even for text wider than the whole line: a break there
  // would only add an empty line.
  if (screen.column() > 1 && character_count(text) > static_cast<size_t>(screen.columns_left())) {
    screen.line_end();
  }
  screen.put_text(text);
}

void Console::next_zone() {
  Screen& screen = machine_.screen();
  // A cursor already on a zone's first column moves a whole zone on: column 5 leads to 15, but
  // column 15 to 29.
  const int zone = next_zone_start(screen.column());
  // On the screen a zone too narrow for a whole value is no zone: the line ends.
  if (kTextColumns - zone + 1 < kZoneWidth) {
    screen.line_end();
    return;
  }
  while (screen.column() < zone) screen.put_character(U' ');
}

void Console::print_text(std::string_view text, LineEnding ending) {
  print_item(text);
  if (ending == LineEnding::end_line) machine_.screen().line_end();
  if (ending == LineEnding::next_zone) next_zone();
}

void Console::blank_lines(int count) {
  for (int i = 0; i < count; ++i) print_text("");
}

void Console::print_number(Real value, LineEnding ending) { print_text(free_form(value) + " ", ending); }

void Console::print_formatted(std::string_view picture, Real value) {
  print_text(format_picture(picture, value), LineEnding::end_line);
}

std::vector<InputValue> Console::input_values(std::string_view prompt, std::initializer_list<ValueKind> kinds) {
  Screen& screen = machine_.screen();
  for (;;) {
    print_text(prompt, LineEnding::none);
    print_text("? ", LineEnding::none);
    const std::optional<std::string> line = read_answer();
    // Must come before the parse: a missing line is the end of input, not an empty answer, and
    // asking again would not end.
    if (!line) throw EndOfInput{};
    screen.line_end();
    ParsedLine parsed = parse_input_line(*line, std::span<const ValueKind>(kinds.begin(), kinds.size()));
    if (parsed.verdict == LineVerdict::accepted) return std::move(parsed.values);
    if (parsed.verdict == LineVerdict::overflow) print_text("Overflow");
    print_text("Redo from start");
  }
}

Real Console::input_real(std::string_view prompt) { return input_values(prompt, {ValueKind::real})[0].number; }

std::pair<Real, Real> Console::input_two_reals(std::string_view prompt) {
  const auto values = input_values(prompt, {ValueKind::real, ValueKind::real});
  return {values[0].number, values[1].number};
}

long Console::input_integer(std::string_view prompt) {
  return round_half_even(input_values(prompt, {ValueKind::integer})[0].number);
}

std::string Console::input_text(std::string_view prompt) {
  return std::move(input_values(prompt, {ValueKind::text})[0].text);
}

void Console::tone(int hertz, Real ticks) { machine_.speaker().play(Tone{hertz, ticks.value()}); }

void Console::locate(int row, int column) { machine_.screen().locate(row, column); }

void Console::present_unless(bool waiting) {
  if (waiting) {
    machine_.follow();
  } else {
    machine_.present();
  }
}

std::optional<std::string> Console::read_answer() {
  present_unless(machine_.keyboard().line_waiting());
  Screen& screen = machine_.screen();
  // The answer is opened before read_line, as the echo draws into it while keys arrive, and closed
  // even when no line came.
  screen.begin_answer();
  AnswerEcho echo(machine_);
  std::optional<std::string> line = machine_.keyboard().read_line(echo);
  screen.end_answer();
  return line;
}

Key Console::read_key() {
  present_unless(machine_.keyboard().key_waiting());
  const std::optional<Key> key = machine_.keyboard().poll_key();
  if (!key) throw EndOfInput{};
  return *key;
}

void Console::wait_for_key() {
  present_unless(machine_.keyboard().key_waiting());
  machine_.keyboard().wait_for_key();
}

void Console::set_screen_mode(ScreenMode mode) {
  // Leaving the graphics screen leaves its plot: the snapshot key on the
  // text screen saves no table.
  if (mode == ScreenMode::text && exporter_ != nullptr) exporter_->plot_left();
  machine_.screen().set_mode(mode);
}

// The table is built only when an exporter is there and writes files, so make_table must not have
// effects the program relies on.
void Console::export_table(std::string_view what, const std::function<CsvTable()>& make_table) {
  if (exporter_ != nullptr && exporter_->writes_files()) exporter_->export_table(what, make_table());
}

// Unlike export_table, this hands the function over uncalled; whatever it captures by reference
// must live as long as the exporter may call it.
void Console::export_plot_table(std::string_view what, std::function<CsvTable()> make_table) {
  if (exporter_ != nullptr) exporter_->export_plot_table(what, std::move(make_table));
}

void Console::export_plot_landmarks(std::string_view what, std::function<CsvTable()> make_table) {
  if (exporter_ != nullptr) exporter_->export_plot_landmarks(what, std::move(make_table));
}

}  // namespace splane
