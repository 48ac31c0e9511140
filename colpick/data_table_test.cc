#include "colpick/data_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace splane::colpick {
namespace {

// A text handed out `chunk` bytes at a time, so separators fall across the
// reader's refills.
class TextBytes : public DataBytes {
 public:
  explicit TextBytes(std::string text, size_t chunk = 4096) : text_(std::move(text)), chunk_(chunk) {}
  size_t read_some(std::span<char> buffer) override {
    const size_t count = std::min({buffer.size(), chunk_, text_.size() - pos_});
    std::copy_n(text_.begin() + static_cast<std::ptrdiff_t>(pos_), count, buffer.begin());
    pos_ += count;
    return count;
  }

 private:
  std::string text_;
  size_t chunk_;
  size_t pos_ = 0;
};

DataTable read_text(const std::string& text, long varCount, size_t chunk = 4096) {
  TextBytes bytes(text, chunk);
  return read_data_table(bytes, varCount);
}

std::string stop_message(const std::string& text, long varCount) {
  try {
    read_text(text, varCount);
  } catch (const FailureStop& failure) {
    return failure.message;
  }
  return "no stop";
}

// Row i, column j of the sample table, with signs, fractions and exponents.
std::string sample_value(int row, int column) {
  const std::string magnitude = std::to_string(row) + "." + std::to_string(column) + (row % 7 == 0 ? "E2" : "");
  return (row + column) % 3 == 0 ? "-" + magnitude : magnitude;
}

float sample_number(int row, int column) { return std::stof(sample_value(row, column)); }

// 100 rows of 3 values laid out as `line_break(k)` says after the k-th value.
std::string sample_file(const std::string& (*separator)(int k)) {
  std::string text;
  int k = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= 3; ++column) text += sample_value(row, column) + separator(++k);
  }
  return text;
}

TEST(DataTable, EveryLayoutOfTheSameValuesGivesTheSameTable) {
  static const std::string comma = ",", crlf = "\r\n", lf = "\n", blank = " ", spaced_comma = "  ,  ", tab = "\t",
                           spaced_crlf = "  \r\n ";
  struct Layout {
    const char* name;
    const std::string& (*separator)(int k);
  };
  const Layout layouts[] = {
      {"all on one line", [](int) -> const std::string& { return comma; }},
      {"one per line", [](int) -> const std::string& { return crlf; }},
      {"one per line, line feeds alone", [](int) -> const std::string& { return lf; }},
      {"three per line", [](int k) -> const std::string& { return k % 3 == 0 ? crlf : comma; }},
      {"three per line, blanks", [](int k) -> const std::string& { return k % 3 == 0 ? spaced_crlf : blank; }},
      {"three per line, blanks around commas", [](int k) -> const std::string& { return k % 3 ? spaced_comma : lf; }},
      {"tabs, five per line", [](int k) -> const std::string& { return k % 5 == 0 ? crlf : tab; }},
  };
  for (const Layout& layout : layouts) {
    const std::string text = sample_file(layout.separator);
    for (size_t chunk : {size_t{4096}, size_t{1}, size_t{7}}) {
      const DataTable table = read_text(text, 3, chunk);
      for (int row = 1; row <= kRows; ++row) {
        ASSERT_EQ(table.at(row, 0), Real(0.0)) << layout.name;
        for (int column = 1; column <= 3; ++column) {
          ASSERT_EQ(table.at(row, column).value(), sample_number(row, column))
              << layout.name << ", chunk " << chunk << ", row " << row << ", column " << column;
        }
        for (int column = 4; column <= kMaxVarCount; ++column) ASSERT_EQ(table.at(row, column), Real(0.0));
      }
    }
  }
}

TEST(DataTable, EmptyValuesAndNonNumbersReadAsTheirLeadingNumber) {
  struct ValuesCase {
    std::string text;
    std::vector<float> values;  // the first values of a file of one variable
  };
  const ValuesCase cases[] = {
      {"1,,2", {1, 0, 2}},
      {"1,\r\n2", {1, 0, 2}},     // a comma at the end of a line
      {"1\r\n\r\n2", {1, 0, 2}},  // an empty line
      {"1\n  \n2", {1, 0, 2}},    // a line of blanks
      {"1 ,  , 2", {1, 0, 2}},
      {",5", {0, 5}},
      {"\r\n5", {0, 5}},
      {"   7  8", {7, 8}},       // blanks before the first value are skipped
      {"1\r2\r\n3", {1, 2, 3}},  // a carriage return alone ends a line too
      {"12abc 1.5e2x -x .5.5 1e 1E+ + . abc", {12, 150, 0, 0.5f, 1, 1, 0, 0, 0}},
      {"- 5", {0, 5}},                          // a blank separates, even after a sign
      {std::string(4096, 'x') + " 4", {0, 4}},  // the longest value taken
      {std::string(20, '7') + ",1e-50", {77777777777777777777.0f, 0}},
  };
  for (const ValuesCase& c : cases) {
    std::string text = c.text;
    for (size_t i = c.values.size(); i < kRows; ++i) text += " 9";  // the rest of the 100 rows
    const DataTable table = read_text(text, 1);
    for (size_t i = 0; i < kRows; ++i) {
      const float expected = i < c.values.size() ? c.values[i] : 9.0f;
      ASSERT_EQ(table.at(long(i) + 1, 1).value(), expected) << '"' << c.text << "\" value " << i + 1;
    }
  }
}

// A full table of values at random, of the characters numbers are made of,
// between separators at random: each reads as strtof reads its leading
// number, bit for bit, whether it ends inside the read buffer or runs on
// past a refill.
TEST(DataTable, ValuesAtRandomReadAsStrtofReadsThemAcrossEveryRefill) {
  std::mt19937 random(3);
  static constexpr std::string_view kAlphabet = "01234567890123456789..+-eE";
  const std::string separators[] = {" ", ",", "\r\n", "\t", "  ,  ", "\n", " \r\n  "};
  for (int file = 0; file < 20; ++file) {
    std::string text;
    std::vector<float> expected;
    for (int k = 0; k < kRows * kMaxVarCount; ++k) {
      std::string value;
      const auto length = 1 + random() % 12;
      for (unsigned c = 0; c < length; ++c) value.push_back(kAlphabet[random() % kAlphabet.size()]);
      if (!std::isfinite(std::strtof(value.c_str(), nullptr))) value = "1";
      expected.push_back(std::strtof(value.c_str(), nullptr));
      text += value + separators[random() % std::size(separators)];
    }
    for (size_t chunk : {size_t{4096}, size_t{1}, size_t{13}}) {
      const DataTable table = read_text(text, kMaxVarCount, chunk);
      for (size_t k = 0; k < expected.size(); ++k) {
        const float read = table.at(long(k) / kMaxVarCount + 1, long(k) % kMaxVarCount + 1).value();
        ASSERT_EQ(std::memcmp(&read, &expected[k], sizeof read), 0)
            << "file " << file << ", chunk " << chunk << ", value " << k + 1 << ": " << read << " for " << expected[k];
      }
    }
  }
}

std::string values(int count, const std::string& separator = "\r\n") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + separator;
  return text;
}

TEST(DataTable, ReadsExactlyAHundredRowsAndStopsWhenTheFileIsShort) {
  EXPECT_EQ(stop_message(values(99), 1), kInputPastEnd);
  EXPECT_EQ(stop_message(values(199, ","), 2), kInputPastEnd);
  EXPECT_EQ(stop_message("", 1), kInputPastEnd);
  EXPECT_EQ(stop_message(values(50) + "\x1a" + values(50), 1), kInputPastEnd);
}

// A file of NUL bytes (a device such as /dev/zero) never ends its first
// value; it is refused once the value is longer than any number can be.
TEST(DataTable, AValueLongerThanAnyNumberStopsTheReading) {
  EXPECT_EQ(stop_message(std::string(4097, 'x') + " 4", 1), kValueTooLong);
  EXPECT_EQ(stop_message("1 " + std::string(1 << 20, '\0'), 1), kValueTooLong);
  EXPECT_EQ(stop_message("1 " + std::string(4097, '0') + "1", 1), kValueTooLong);
  EXPECT_EQ(stop_message("1e39\r\n" + values(99), 1), "Overflow");

  // The last value needs no line end; anything after the 100th row is ignored.
  const DataTable exact = read_text(values(599) + "600", 6);
  EXPECT_EQ(exact.at(100, 6), Real(600.0));
  const DataTable longer = read_text(values(200) + "garbage" + "\x1a" + "more", 2);
  EXPECT_EQ(longer.at(1, 1), Real(1.0));
  EXPECT_EQ(longer.at(1, 2), Real(2.0));
  EXPECT_EQ(longer.at(100, 2), Real(200.0));
  const DataTable ended = read_text(values(100) + "\x1a" + "1e39", 1);
  EXPECT_EQ(ended.at(100, 1), Real(100.0));
  const DataTable last_value_before_ctrl_z = read_text(values(99) + "100\x1a", 1);
  EXPECT_EQ(last_value_before_ctrl_z.at(100, 1), Real(100.0));
}

TEST(DataTable, NoVariablesReadNothing) {
  for (long varCount : {0L, -1L, -32768L}) {
    const DataTable table = read_text("", varCount);
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 0; column <= kMaxVarCount; ++column) ASSERT_EQ(table.at(row, column), Real(0.0));
    }
  }
}

TEST(OutputLine, SecondValueStartsAtTheNextZone) {
  struct LineCase {
    float indep, dep;
    std::string line;
  };
  const LineCase cases[] = {
      {1.5f, -2.0f, " 1.5" + std::string(10, ' ') + "-2 \r\n"},
      {0.0f, 0.0f, " 0" + std::string(12, ' ') + " 0 \r\n"},
      {12345700.0f, 0.5f, " 1.23457E+07" + std::string(2, ' ') + " .5 \r\n"},      // 13 characters: one blank
      {-1.234568e-07f, 3.0f, "-1.234568E-07" + std::string(15, ' ') + " 3 \r\n"},  // fills 14: the zone at 29
      {12345678.0f, -12345678.0f, " 1.234568E+07" + std::string(15, ' ') + "-1.234568E+07 \r\n"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(output_line(Real(double(c.indep)), Real(double(c.dep))), c.line) << c.indep;
  }
  EXPECT_EQ(output_line(Real(1.5), Real(-2.0)).size(), 17u + 2u);
}

// Whatever the width of the first value, the second starts at column 15,
// or at 29 where the first value and its blank fill the first zone.
TEST(OutputLine, EveryWidthOfTheFirstValueKeepsTheSecondInItsZone) {
  struct WidthCase {
    float indep;
    size_t width;   // of the first value's free form
    size_t column;  // where the second value starts
  };
  const WidthCase cases[] = {
      {1.0f, 2, 15},       {12.0f, 3, 15},       {123.0f, 4, 15},       {1234.0f, 5, 15},      {12345.0f, 6, 15},
      {123456.0f, 7, 15},  {1234567.0f, 8, 15},  {.1234567f, 9, 15},    {-.1234567f, 9, 15},   {1.234e9f, 10, 15},
      {1.2345e9f, 11, 15}, {1.23456e9f, 12, 15}, {-1.23456e9f, 12, 15}, {1.234567e9f, 13, 29}, {-1.234567e-9f, 13, 29},
  };
  for (const WidthCase& c : cases) {
    const std::string line = output_line(Real(double(c.indep)), Real(7.0));
    EXPECT_EQ(line.find_first_not_of(' ', 1), 1u) << c.indep;
    EXPECT_EQ(line.find(' ', 1), c.width) << c.indep;
    EXPECT_EQ(line.find(" 7 \r\n"), c.column - 1) << c.indep << ": " << line;
  }
}

TEST(OutputText, WritesTheChosenColumnsOfEveryRow) {
  const DataTable table = read_text(values(300), 3);
  const std::string text = output_text(table, 3, 1);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kRows);
  EXPECT_EQ(text.substr(0, output_line(Real(3.0), Real(1.0)).size()), output_line(Real(3.0), Real(1.0)));
  EXPECT_TRUE(text.ends_with(output_line(Real(300.0), Real(298.0))));

  // Column 0 and the columns never read hold 0; one column may be chosen twice.
  EXPECT_TRUE(output_text(table, 0, 6).starts_with(output_line(Real(0.0), Real(0.0))));
  EXPECT_TRUE(output_text(table, 2, 2).ends_with(output_line(Real(299.0), Real(299.0))));
}

}  // namespace
}  // namespace splane::colpick
