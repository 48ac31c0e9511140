#include "common/input_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace splane {
namespace {

constexpr ValueKind R = ValueKind::real;
constexpr ValueKind I = ValueKind::integer;
constexpr ValueKind T = ValueKind::text;

// For refused lines the numbers stay empty and are not compared.
struct LineCase {
  const char* line;
  std::vector<ValueKind> kinds;
  LineVerdict verdict;
  std::vector<float> numbers;  // for accepted lines of numbers
};

TEST(InputLine, NumbersAreAcceptedOrRefusedAsTheDialogueRules) {
  // An empty item reads as 0 only if its place exists: "1," gives 1 and 0 for two reals, but ""
  // has no comma and is refused. "e5" is refused because an exponent is scanned only after a
  // digit. Integers are rounded before the range check, so 32767.5 becomes 32768 and overflows,
  // while 2.5 and 3.5 go to the even 2 and 4.
  const LineCase cases[] = {
      {"", {R}, LineVerdict::accepted, {0}},
      {"", {R, R}, LineVerdict::redo, {}},
      {"1,2", {R, R}, LineVerdict::accepted, {1, 2}},
      {"  1 ,  2  ", {R, R}, LineVerdict::accepted, {1, 2}},
      {"3 4", {R}, LineVerdict::accepted, {34}},
      {"3 4", {R, R}, LineVerdict::redo, {}},
      {"1,2,3", {R, R}, LineVerdict::redo, {}},
      {"1,", {R, R}, LineVerdict::accepted, {1, 0}},
      {",5", {R, R}, LineVerdict::accepted, {0, 5}},
      {"1,", {R}, LineVerdict::redo, {}},
      {"1x", {R}, LineVerdict::redo, {}},
      {"abc", {R}, LineVerdict::redo, {}},
      {"e5", {R}, LineVerdict::redo, {}},
      {"1.5.3", {R}, LineVerdict::redo, {}},
      {"--1", {R}, LineVerdict::redo, {}},
      {"1e3", {R}, LineVerdict::accepted, {1000}},
      {"-1.5E-2", {R}, LineVerdict::accepted, {-0.015f}},
      {"1 e 3", {R}, LineVerdict::accepted, {1000}},
      {"\t-\t2", {R}, LineVerdict::accepted, {-2}},
      {".5", {R}, LineVerdict::accepted, {0.5f}},
      {"+", {R}, LineVerdict::accepted, {0}},
      {"1e", {R}, LineVerdict::accepted, {1}},
      {"999,0", {R, R}, LineVerdict::accepted, {999, 0}},
      {"1e39", {R}, LineVerdict::overflow, {}},
      {"-3.5e38", {R}, LineVerdict::overflow, {}},
      {"1e-50", {R}, LineVerdict::accepted, {0}},
      {"40000", {I}, LineVerdict::overflow, {}},
      {"-32768", {I}, LineVerdict::accepted, {-32768}},
      {"32767.5", {I}, LineVerdict::overflow, {}},
      {"2.5", {I}, LineVerdict::accepted, {2}},
      {"3.5", {I}, LineVerdict::accepted, {4}},
      {"-2.5", {I}, LineVerdict::accepted, {-2}},
      {"1\x01", {R}, LineVerdict::redo, {}},
  };
  for (const auto& c : cases) {
    const ParsedLine parsed = parse_input_line(c.line, c.kinds);
    // An ASSERT, because the values are indexed below and a wrong verdict may have left fewer of
    // them.
    ASSERT_EQ(parsed.verdict, c.verdict) << '"' << c.line << '"';
    // A refused line can still carry the values read before the fault: "1,2,3" for two reals
    // leaves 1 and 2. Callers must go by the verdict.
    if (c.verdict != LineVerdict::accepted) continue;
    ASSERT_EQ(parsed.values.size(), c.numbers.size());
    for (size_t i = 0; i < c.numbers.size(); ++i) EXPECT_EQ(parsed.values[i].number.value(), c.numbers[i]) << c.line;
  }
}

TEST(InputLine, TextsAreTrimmedOrQuoted) {
  const std::vector<ValueKind> one_text{T};
  // Quotes keep their inner blanks and commas, and a missing closing quote takes the rest of the
  // line. Without quotes "a,b" is two items, one more than asked. Control characters pass through
  // unchanged here.
  struct {
    const char* line;
    LineVerdict verdict;
    const char* text;
  } cases[] = {
      {"  Step response  ", LineVerdict::accepted, "Step response"},
      {"", LineVerdict::accepted, ""},
      {"\"a, b\"", LineVerdict::accepted, "a, b"},
      {"  \" padded \"  ", LineVerdict::accepted, " padded "},
      {"\"open", LineVerdict::accepted, "open"},
      {"a,b", LineVerdict::redo, ""},
      {"\"a\" b", LineVerdict::redo, ""},
      {"\x1b[2J", LineVerdict::accepted, "\x1b[2J"},
  };
  for (const auto& c : cases) {
    const ParsedLine parsed = parse_input_line(c.line, one_text);
    ASSERT_EQ(parsed.verdict, c.verdict) << c.line;
    if (c.verdict == LineVerdict::accepted) {
      EXPECT_EQ(parsed.values[0].text, c.text);
    }
  }
}

TEST(InputLine, MixedKindsKeepTheirOrder) {
  const std::vector<ValueKind> kinds{T, I, R};
  // A text fills the text member, and both number kinds fill number; the blanks around 7 drop out.
  const ParsedLine parsed = parse_input_line("name, 7 ,2.5", kinds);
  ASSERT_EQ(parsed.verdict, LineVerdict::accepted);
  EXPECT_EQ(parsed.values[0].text, "name");
  EXPECT_EQ(parsed.values[1].number.value(), 7.0f);
  EXPECT_EQ(parsed.values[2].number.value(), 2.5f);
}

TEST(InputLine, LeadingNumberReadsTheNumberAtTheStartOfAnyText) {
  // Blanks are removed before the scan, so "- 2 e 1;" becomes "-2e1;" and gives -20. The scan then
  // stops at the first character that does not fit: "1.5.3" gives 1.5 here, although
  // parse_input_line refuses it as a whole.
  const struct {
    const char* text;
    float number;
  } cases[] = {
      {"12abc", 12}, {"1.5e2x", 150}, {"-1 2", -12}, {"1.5.3", 1.5f}, {"1e", 1},    {"1E+", 1},        {"e5", 0},
      {"-x", 0},     {"", 0},         {".", 0},      {"+.5", 0.5f},   {"1e-50", 0}, {"- 2 e 1;", -20},
  };
  for (const auto& c : cases) EXPECT_EQ(leading_number(c.text).value(), c.number) << c.text;
  // Here an overflow throws, whereas parse_input_line checks the range before it builds a Real and
  // reports a verdict.
  EXPECT_THROW(leading_number("1e39abc"), FailureStop);
}

// The numbers are read by std::from_chars where it can; each value must
// be what strtof and strtod give for the same text, bit for bit: at the
// edges of both ranges, for denormals, values that round to 0 or past the
// largest, halfway cases (ties to even) and their near neighbours, many
// digits, both exponent letters and both signs.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_read_as_strtof_and_strtod(const std::string& text) {
  EXPECT_TRUE(same_bits(single_of_text(text), std::strtof(text.c_str(), nullptr))) << text;
  EXPECT_TRUE(same_bits(double_of_text(text), std::strtod(text.c_str(), nullptr))) << text;
}

TEST(InputLine, NumbersReadAsStrtofAndStrtodReadThem) {
  const char* const texts[] = {
      "0",
      "-0",
      "+0",
      "0.0",
      "-.0e5",
      "1",
      "+1",
      "-1",
      "5.",
      ".5",
      "1.e5",
      "1E5",
      "1e+5",
      "1e-5",
      "-2.5E-3",
      "0.1",
      "3.14159274",
      "16777217",
      "16777219",
      "9007199254740993",
      "123456789012345678901234567890",
      "0.000000000000000000000000000000000000000000011754943508222875079687365372222456778186655567720875215087517"
      "06263",
      // the largest single, just past it, halfway to the next power and beyond
      "3.4028234e38",
      "3.40282347e38",
      "3.4028235e38",
      "3.40282356e38",
      "3.40282357e38",
      "3.4028236e38",
      "1e39",
      "-1e39",
      "1e308",
      "1.7976931348623157e308",
      "1.7976931348623159e308",
      "1e309",
      "-1e400",
      "1e99999",
      // the smallest normal and denormals of single precision
      "1.17549435e-38",
      "1.1754942e-38",
      "1e-40",
      "-1e-40",
      "1.4e-45",
      "1e-45",
      "-1e-45",
      "7.1e-46",
      // 2^-150, halfway between 0 and the smallest denormal: ties to 0; just above it to the denormal
      "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-"
      "46",
      "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015626e-"
      "46",
      "7e-46",
      "1e-46",
      "-1e-50",
      "4.9406564584124654e-324",
      "2.4703282292062327e-324",
      "2.4703282292062328e-324",
      "1e-330",
      "1e-99999",
      "0e99999",
      // 1 + 2^-24 and 1 + 3 * 2^-24, halfway between two singles, and their neighbours
      "1.000000059604644775390625",
      "1.000000059604644775390624999",
      "1.0000000596046447753906250001",
      "1.000000178813934326171875",
      "1.000000178813934326171874999",
      "1.00000017881393432617187500000000000001",
      // 1 + 2^-53 for double
      "1.00000000000000011102230246251565404236316680908203125",
      "1.00000000000000011102230246251565404236316680908203125000000001",
      "00000000000000000000000000012.5",
      "12.50000000000000000000000000000",
      "-0.0000000000000000000000000000000000123456789e30",
  };
  for (const char* text : texts) expect_read_as_strtof_and_strtod(text);
}

TEST(InputLine, NumbersAtRandomReadAsStrtofAndStrtodReadThem) {
  std::mt19937 random(7);
  const auto digits = [&](int count) {
    std::string d;
    for (int i = 0; i < count; ++i) d.push_back(static_cast<char>('0' + random() % 10));
    return d;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const auto sign = random() % 3;
    if (sign == 1) text += "-";
    if (sign == 2) text += "+";
    const int before = static_cast<int>(random() % 12);
    const int after = static_cast<int>(random() % 12);
    text += digits(before);
    if (after > 0 || before == 0) text += "." + digits(after == 0 && before == 0 ? 1 : after);
    if (random() % 2 == 0) {
      text += random() % 2 == 0 ? "e" : "E";
      const auto exponent_sign = random() % 3;
      if (exponent_sign == 1) text += "-";
      if (exponent_sign == 2) text += "+";
      text += std::to_string(random() % 60);
    }
    expect_read_as_strtof_and_strtod(text);
  }
  // Every single-precision value, written with the nine digits that tell it
  // apart and with one digit fewer, which falls between two of them.
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t bits = static_cast<std::uint32_t>(random()) & 0x7FFFFFFFu;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) continue;
    char text[64];
    for (const int precision : {8, 7}) {
      std::snprintf(text, sizeof text, "%.*e", precision, double(f));
      expect_read_as_strtof_and_strtod(text);
    }
  }
}

// The value a number's text must read as: what strtof gives for it with its
// blanks taken out (strtof reads the longest number at the start, as the
// reader does, for texts made of digits, points, signs and exponent letters).
float strtof_without_blanks(const std::string& text) {
  std::string packed;
  for (char c : text) {
    if (c != ' ' && c != '\t') packed.push_back(c);
  }
  return std::strtof(packed.c_str(), nullptr);
}

// leading_number, and a real answer where the text is one whole number,
// give strtof's value bit for bit, or stop at infinity.
void expect_read_as_strtof(const std::string& text, bool whole_number) {
  const float expected = strtof_without_blanks(text);
  const ValueKind real[] = {R};
  if (!std::isfinite(expected)) {
    EXPECT_THROW(leading_number(text), FailureStop) << '"' << text << '"';
    if (whole_number) {
      EXPECT_EQ(parse_input_line(text, real).verdict, LineVerdict::overflow) << '"' << text << '"';
    }
    return;
  }
  EXPECT_TRUE(same_bits(leading_number(text).value(), expected)) << '"' << text << '"';
  if (!whole_number) return;
  const ParsedLine parsed = parse_input_line(text, real);
  ASSERT_EQ(parsed.verdict, LineVerdict::accepted) << '"' << text << '"';
  EXPECT_TRUE(same_bits(parsed.values[0].number.value(), expected)) << '"' << text << '"';
}

// Short numbers are rounded from their digits as a whole number and a
// power of ten where both are exact in single precision: at most 2^24, and
// powers to 10^10. On either side of each of those edges, and with digits
// past the 19 gathered, the value is still strtof's.
TEST(InputLine, NumbersAtTheEdgesOfTheExactRangeReadAsStrtofReadsThem) {
  const char* const texts[] = {
      "16777216",
      "16777217",
      "-16777217",
      "16777215e10",
      "16777216e10",
      "16777217e10",
      "16777216e-10",
      "16777217e-10",
      "1e10",
      "1e11",
      "1e-10",
      "1e-11",
      "1.6777216",
      "1677.7217",
      "3e10",
      "33554431e-1",
      "0.1",
      "0.3",
      ".7e-9",
      "7e-11",
      "-0",
      "-0.0",
      "-0e5",
      "+0",
      "-.0e-3",
      "9999999999999999999",
      "99999999999999999999",
      "0000000000000000000016777217e-10",
      "1234567890123456789e-10",
      "0.0000000000000000001",
      "1e0000000000000000000000000005",
      "1e99999999999999999999",
      "1e-99999999999999999999",
      "1 6 7 7 7 2 1 7",
      "- 1 . 5 e - 3",
      "1\t0\te\t1",
      "0.0951626",
      "0.904837",
      "-0.0998334",
      "9.99999e-05",
      "16777216.0",
      "1677721.65",
      "1E+",
  };
  for (const char* text : texts) expect_read_as_strtof(text, true);
}

// Texts at random of the characters numbers are made of, blanks among
// them: any order reads as strtof reads its leading number.
TEST(InputLine, LeadingNumbersAtRandomReadAsStrtofReadsThem) {
  std::mt19937 random(11);
  static constexpr std::string_view kAlphabet = "0123456789012345678901234567890123456789..+-eE \t";
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    const auto length = random() % 16;
    for (unsigned k = 0; k < length; ++k) text.push_back(kAlphabet[random() % kAlphabet.size()]);
    expect_read_as_strtof(text, false);
  }
  // Whole numbers of up to 9 digits with a power within and just past the
  // exact range, with and without a point and blanks: the exact path and
  // its neighbours.
  for (int i = 0; i < 50000; ++i) {
    std::string digits = std::to_string(random() % (random() % 2 == 0 ? 16777300u : 1000000000u));
    const auto point = random() % (digits.size() + 2);
    if (point <= digits.size()) digits.insert(point, ".");
    if (random() % 4 == 0) digits.insert(random() % digits.size(), " ");
    const int power = static_cast<int>(random() % 27) - 13;
    const std::string text = (random() % 2 == 0 ? "-" : "") + digits + "e" + std::to_string(power);
    expect_read_as_strtof(text, true);
  }
}

}  // namespace
}  // namespace splane
