#include "colpick/data_table.h"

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

bool is_blank(int c) { return c == ' ' || c == '\t'; }
bool is_line_end(int c) { return c == '\r' || c == '\n'; }
bool ends_value(int c) { return c == kEnd || c == ',' || is_blank(c) || is_line_end(c); }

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
    std::string value;
    while (!ends_value(peek())) {
      // The value's characters up to the end of what the buffer holds, in
      // one go rather than one peek at a time.
      const size_t start = pos_;
      while (pos_ < end_ && buffer_[pos_] != kCtrlZ && !ends_value(static_cast<unsigned char>(buffer_[pos_]))) ++pos_;
      if (value.size() + (pos_ - start) > kLongestValue) stop(kValueTooLong);
      value.append(buffer_.data() + start, pos_ - start);
    }
    skip_blanks();
    if (peek() == ',') {
      advance();
    } else if (is_line_end(peek())) {
      skip_line_end();
    }
    return leading_number(value);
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

std::string output_line(Real indep, Real dep) {
  std::string line = free_form(indep) + " ";
  // A file gets the blanks of the next zone always, at least one; the next
  // character would stand in column line.size() + 1.
  const int zone = next_zone_start(static_cast<int>(line.size()) + 1);
  line.resize(static_cast<size_t>(zone - 1), ' ');
  line += free_form(dep) + " \r\n";
  return line;
}

std::string output_text(const DataTable& table, long indepColumn, long depColumn) {
  std::string text;
  for (long row = 1; row <= kRows; ++row) text += output_line(table.at(row, indepColumn), table.at(row, depColumn));
  return text;
}

}  // namespace splane::colpick
