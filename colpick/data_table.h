// The table colpick fills from its input data file, and the lines of its
// output data file. The input is a stream of values taken varCount to a row
// for 100 rows, whatever its line layout; the output is two chosen columns,
// one row to a line.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "common/real.h"

namespace splane::colpick {

inline constexpr int kRows = 100;
inline constexpr long kMaxVarCount = 6;  // columns 1 to 6 of the table

inline constexpr std::string_view kInputPastEnd = "Input past end of file";
inline constexpr std::string_view kValueTooLong = "Value too long for a number";

// Rows 1 to 100 and columns 0 to 6, all 0 at the start. Row i, column j
// holds the j-th value of the i-th row read; column 0 and the columns above
// varCount stay 0.
struct DataTable {
  std::array<std::array<Real, kMaxVarCount + 1>, kRows> cells{};

  Real& at(long row, long column) { return cells.at(row - 1).at(column); }
  Real at(long row, long column) const { return cells.at(row - 1).at(column); }
};

// The bytes of an input data file, read as they are needed: the file itself
// or, in the tests, a text.
class DataBytes {
 public:
  virtual ~DataBytes() = default;
  // Fills the start of the buffer and gives the count; 0 at the end.
  virtual size_t read_some(std::span<char> buffer) = 0;
};

// Reads exactly 100 * varCount values (varCount at most 6) and ignores the
// rest; stops with "Input past end of file" when fewer are there. A varCount
// of 0 or less reads nothing.
DataTable read_data_table(DataBytes& bytes, long varCount);

// One line of the output data file: the free form of each value with its
// trailing blank, the second starting at the next 14-column zone, then CR LF.
std::string output_line(Real indep, Real dep);

// All 100 lines of the output data file, columns 0 to 6.
std::string output_text(const DataTable& table, long indepColumn, long depColumn);

}  // namespace splane::colpick
