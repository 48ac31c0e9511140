#include "colpick/data_table.h"

#include <array>

#include "common/input_line.h"
#include "common/number_format.h"
#include "common/print_zone.h"

namespace splane::colpick {
namespace {

constexpr int kEnd = -1;
constexpr char kCtrlZ = 26;  // ends the file wherever it stands
// No number, however it is written, needs more characters than this; a
// longer value means the file holds no data of this kind (a device that
// never ends a value, such as one that gives only NUL bytes), and reading on
// would never end.
constexpr size_t kLongestValue = 4096;

constexpr bool is_blank(int c) { return c == ' ' || c == '\t'; }
constexpr bool is_line_end(int c) { return c == '\r' || c == '\n'; }
constexpr bool ends_value(int c) { return c == kEnd || c == ',' || is_blank(c) || is_line_end(c); }

// The bytes that end a value where it stands in the buffer: its separators
// and the byte that ends the file; one look-up a character, as a value's
// characters are the most of a file.
constexpr std::array<bool, 256> kStopsValue = [] {
  std::array<bool, 256> stops{};
  for (int c = 0; c < 256; ++c) stops[static_cast<size_t>(c)] = ends_value(c) || c == kCtrlZ;
  return stops;
}();

// The values of a data file one after another. Between two values stands one
// separator: a run of blanks, a comma, or a line end (CR LF, a line feed
// alone or a carriage return alone), with any blanks around it. A comma or
// line end with only blanks since the previous separator encloses an empty
// value, which reads as 0.
class ValueReader {
 public:
  explicit ValueReader(DataBytes& bytes) : bytes_(bytes) {}

  Real next_value() {
    skip_blanks();
    if (peek() == kEnd) stop(kInputPastEnd);
    const Real value = leading_number(value_text());
    skip_blanks();
    if (peek() == ',') {
      advance();
    } else if (is_line_end(peek())) {
      skip_line_end();
    }
    return value;
  }

 private:
  int peek() {
    if (pos_ == end_ && !ended_) {
      pos_ = 0;
      end_ = bytes_.read_some(buffer_);
      ended_ = end_ == 0;
    }
    if (pos_ == end_) return kEnd;
    if (buffer_[pos_] == kCtrlZ) {
      ended_ = true;
      end_ = pos_;
      return kEnd;
    }
    return static_cast<unsigned char>(buffer_[pos_]);
  }
  void advance() { ++pos_; }
  // Moves on over the value's characters up to the end of what the buffer
  // holds, in one go rather than one peek at a time.
  void pass_value_in_buffer() {
    while (pos_ < end_ && !kStopsValue[static_cast<unsigned char>(buffer_[pos_])]) ++pos_;
  }
  // The characters of the value that starts here: read where they stand in
  // the buffer when the value ends inside it, as nearly every value does;
  // gathered in `spill_` when it runs on past the buffer's end.
  std::string_view value_text() {
    const size_t start = pos_;
    pass_value_in_buffer();
    if (pos_ < end_ || ended_) return {buffer_.data() + start, pos_ - start};
    spill_.assign(buffer_.data() + start, pos_ - start);
    while (!ends_value(peek())) {
      const size_t from = pos_;
      pass_value_in_buffer();
      if (spill_.size() + (pos_ - from) > kLongestValue) stop(kValueTooLong);
      spill_.append(buffer_.data() + from, pos_ - from);
    }
    return spill_;
  }
  void skip_blanks() {
    while (is_blank(peek())) advance();
  }
  void skip_line_end() {
    const int first = peek();
    advance();
    if (first == '\r' && peek() == '\n') advance();
  }

  DataBytes& bytes_;
  std::array<char, 4096> buffer_{};
  size_t pos_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
  std::string spill_;
};

}  // namespace

DataTable read_data_table(DataBytes& bytes, long varCount) {
  DataTable table;
  if (varCount <= 0) return table;
  ValueReader reader(bytes);
  for (long row = 1; row <= kRows; ++row) {
    for (long column = 1; column <= varCount; ++column) table.at(row, column) = reader.next_value();
  }
  return table;
}

namespace {

// The longest line: a first value of 13 characters with its blank fills the
// first zone, so the second, of up to 13, starts at column 29.
constexpr size_t kLongestLine = 28 + 13 + 3;

// Each line goes straight onto the end of the text, each value's free form
// copied once.
void append_output_line(std::string& text, Real indep, Real dep) {
  const size_t start = text.size();
  text += free_form(indep);
  text += ' ';
  // A file gets the blanks of the next zone always, at least one; the next
  // character would stand in column (its length so far) + 1.
  const int zone = next_zone_start(static_cast<int>(text.size() - start) + 1);
  text.resize(start + static_cast<size_t>(zone - 1), ' ');
  text += free_form(dep);
  text += " \r\n";
}

}  // namespace

std::string output_line(Real indep, Real dep) {
  std::string line;
  append_output_line(line, indep, dep);
  return line;
}

std::string output_text(const DataTable& table, long indepColumn, long depColumn) {
  std::string text;
  text.reserve(kRows * kLongestLine);
  for (long row = 1; row <= kRows; ++row) {
    append_output_line(text, table.at(row, indepColumn), table.at(row, depColumn));
  }
  return text;
}

}  // namespace splane::colpick
