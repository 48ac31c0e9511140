/*
 * Runs lines of input through parse_input_line and checks the verdict first, then the values of
 * accepted lines. Tables of cases cover numbers and texts separately, and one line mixes the kinds
 * to show that values come back in the order asked. leading_number is tested on its own because it
 * shares the number scanner but accepts whatever follows the number.
 */
#include "common/input_line.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace splane
