#include "common/csv_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/testing/csv_test_support.h"
#include "machine/numbered_file.h"

namespace splane {
namespace {

TEST(CsvNumber, IsTheShortestTextOfTheSameSinglePrecisionValue) {
  struct Case {
    float value;
    const char* text;
  };
  // to_chars picks the shorter of plain and exponent form: 16777216 stays plain, while 1e-08 beats
  // its row of zeros. Negative zero keeps its sign, and the smallest subnormal needs only one
  // digit to read back.
  for (const Case& c : {Case{0.0f, "0"}, Case{-0.0f, "-0"}, Case{1.0f, "1"}, Case{-3.0f, "-3"}, Case{0.1f, "0.1"},
                        Case{0.5f, "0.5"}, Case{-0.70710677f, "-0.70710677"}, Case{1e-8f, "1e-08"},
                        Case{16777216.0f, "16777216"}, Case{3.4028235e38f, "3.4028235e+38"}, Case{1.4e-45f, "1e-45"}}) {
    EXPECT_EQ(csv_number(c.value), c.text) << c.text;
  }
}

// Over a wide spread of single-precision values: the text reads back as
// the same value, bit for bit, and is no longer than the fewest
// significant digits that read back would need.
TEST(CsvNumber, ReadsBackExactlyAndIsNoLongerThanNeeded) {
  // A fixed start and unsigned arithmetic that wraps at 32 bits give the same bit patterns on
  // every run, so a failure can be repeated.
  uint32_t bits = 12345;
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    // Patterns with all exponent bits set are infinities or NaNs, which the bitwise comparison
    // below is not meant for.
    if (!std::isfinite(value)) continue;
    const std::string text = csv_number(value);
    const float back = std::strtof(text.c_str(), nullptr);
    // Compared as bytes because == would accept 0 for -0.
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    char fewest[320];
    // Nine significant digits identify any single-precision value, so the loop ends with a text
    // that reads back. The result may be shorter still: for 20, "%.1g" gives "2e+01" where
    // csv_number gives "20".
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(fewest, sizeof fewest, "%.*g", digits, double(value));
      if (std::strtof(fewest, nullptr) == value) break;
    }
    EXPECT_LE(text.size(), std::strlen(fewest)) << text << " could be " << fewest;
  }
}

// A figure computed in double keeps all its digits, not those of a float.
TEST(CsvNumber, AFigureInDoubleReadsBackExactly) {
  EXPECT_EQ(csv_double(6), "6");
  EXPECT_EQ(csv_double(0.1), "0.1");
  EXPECT_EQ(csv_double(-20), "-20");
  EXPECT_EQ(csv_double(std::sqrt(2.0)), "1.4142135623730951");
  for (const double value : {2.0913, 0.44574569801, 1e-300, -1.7976931348623157e308}) {
    EXPECT_EQ(std::strtod(csv_double(value).c_str(), nullptr), value);
  }
}

TEST(CsvField, QuotesOnlyWhatWouldBreakTheRecord) {
  struct Case {
    const char* field;
    const char* text;
  };
  for (const Case& c :
       {Case{"", ""}, Case{"real", "real"}, Case{"-1.5e-07", "-1.5e-07"}, Case{"a,b", "\"a,b\""},
        Case{"say \"hi\"", "\"say \"\"hi\"\"\""}, Case{"two\nlines", "\"two\nlines\""}, Case{"cr\r", "\"cr\r\""}}) {
    EXPECT_EQ(csv_field(c.field), c.text) << c.field;
  }
}

TEST(CsvText, HeaderThenRowsEachEndedByALineFeedAndReadBackWhole) {
  CsvTable table;
  table.header = {"w", "gain_db", "note"};
  // The last field holds a comma, quotes and a line feed at once. Its line feed stands inside
  // quotes, so reading back must still give two rows.
  table.rows = {{"0.1", "-3.0103", ""}, {"1", "", "a, \"quoted\"\nnote"}};
  const std::string text = csv_text(table);
  EXPECT_EQ(text, "w,gain_db,note\n0.1,-3.0103,\n1,,\"a, \"\"quoted\"\"\nnote\"\n");
  const CsvTable back = parse_csv(text);
  EXPECT_EQ(back.header, table.header);
  EXPECT_EQ(back.rows, table.rows);
}

class CsvFile : public ::testing::Test {
 protected:
  CsvTable small_table() const {
    CsvTable table;
    table.header = {"real", "imag"};
    table.rows = {{"1", "0"}, {"-1", "2"}};
    return table;
  }
  // The table as the new file `name` in the folder: "" or why not.
  std::string create(const std::string& name) const {
    return create_new_file(folder_.file(name), [this](int fd) { return write_csv(fd, small_table()); });
  }
  ScratchFolder folder_;
};

TEST_F(CsvFile, IsCreatedWithTheTable) {
  EXPECT_EQ(create("roots.csv"), "");
  EXPECT_EQ(folder_.read("roots.csv"), "real,imag\n1,0\n-1,2\n");
}

TEST_F(CsvFile, NeverReplacesAFileOrFollowsALink) {
  std::ofstream(folder_.file("taken.csv")) << "someone else's data\n";
  EXPECT_EQ(create("taken.csv"), "File exists");
  EXPECT_EQ(folder_.read("taken.csv"), "someone else's data\n");
  // A link to a name that does not exist yet would create its target.
  std::filesystem::create_symlink(folder_.file("target.csv"), folder_.file("link.csv"));
  EXPECT_EQ(create("link.csv"), "File exists");
  EXPECT_FALSE(std::filesystem::exists(folder_.file("target.csv")));
}

TEST_F(CsvFile, ReportsWhyItCannotBeCreated) {
  EXPECT_EQ(create("missing/roots.csv"), "No such file or directory");
  std::ofstream(folder_.file("plain")) << "";
  EXPECT_EQ(create("plain/roots.csv"), "Not a directory");
}

// A file cut short (a full disk, a size limit) is not left behind as if it
// held the table.
TEST_F(CsvFile, AFileThatCannotBeWrittenWholeIsRemoved) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const sighandler_t previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string error = create("roots.csv");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(folder_.names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace splane
